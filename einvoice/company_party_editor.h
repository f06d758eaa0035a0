#pragma once
// The editor of one party of the company row (fiscal representative, intermediary): nine fields on the current
// row of the data module's Table12, left only through Indietro, which saves what was touched after the checks.
#include <string>

#include "einvoice/company_party.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/form.h"

namespace einvoice {

struct ColonneSoggetto {
    std::string nomeForm;
    std::string caption;
    std::string interruttore;  // the Yes/No column ("Includi")
    std::string prefisso;      // the text columns: prefisso + "_IdPaese", "_IdCodice" …
    bool partitaIvaObbligatoria = true;
    bool tastoSuIncludiModifica = true;  // a character typed on "Includi" counts as a change
};

class EditorSoggettoDitta : public ui::Form {
public:
    EditorSoggettoDitta(ui::Application& app, ColonneSoggetto colonne);

    ui::ToolBar ToolBar1{this, "ToolBar1"};
    ui::SpeedButton spdSalva{&ToolBar1, "spdSalva", "Salva"};
    ui::SpeedButton spdIndietro{&ToolBar1, "spdIndietro", "Indietro"};
    ui::Panel Panel1{this, "Panel1"};
    ui::DBCheckBox DBCheckBox2;
    ui::Label Label1{&Panel1, "Label1", "Nazione"};
    ui::DBLookupComboBox DBLookupComboBox3{&Panel1, "DBLookupComboBox3"};
    ui::Label Label2{&Panel1, "Label2", "P.Iva"};
    ui::DBEdit DBEdit1;
    ui::Label Label3{&Panel1, "Label3", "Codice Fiscale"};
    ui::DBEdit DBEdit2;
    ui::Label Label4{&Panel1, "Label4", "Rag. Sociale"};
    ui::DBEdit DBEdit3;
    ui::Label Label5{&Panel1, "Label5", "Cognome"};
    ui::DBEdit DBEdit4;
    ui::Label Label6{&Panel1, "Label6", "Nome"};
    ui::DBEdit DBEdit5;
    ui::Label Label7{&Panel1, "Label7", "Titolo"};
    ui::DBEdit DBEdit6;
    ui::Label Label8{&Panel1, "Label8", "Cod. Eori"};
    ui::DBEdit DBEdit7;

    // The last save stopped at a check: Indietro keeps the form open. `modified` is the touched flag.
    bool NonValido = false;

    void spdSalvaClick();
    void spdIndietroClick();

private:
    ColonneSoggetto colonne_;
};

}  // namespace einvoice
