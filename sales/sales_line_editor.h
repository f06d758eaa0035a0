#pragma once
// The line editors of quotes and customer orders: one line, the current row of the document's lines query, opened
// by the document's editor. Indietro saves a modified line after its checks and has the document's totals
// recomputed (these lines never move stock); a fresh line can be dropped with Annulla.
#include <memory>
#include <optional>
#include <vector>

#include "documents/line_rules.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "sales/quote_order_forms.h"

namespace sales {

struct DichiarazioneRigaDocumento {
    const char* nome;     // the form's instance name
    const char* titolo;
    int aiuto;
    db::Query& riga;
    db::DataSource& sorgente;
    const char* chiave;   // the line's key column
    const char* editor;   // the document editor's instance name
    bool memo;            // the description on several lines (DBMemo1) or on one (DBEdit1)
    bool separatoreDecimale;  // "." types the decimal comma in the amounts
    const char* etichettaTotale;
    std::optional<double> (*totale)(const RigaInModifica&);
    double (*prezzoDaTotale)(const RigaInModifica&, double aliquotaIvaOpzioni);
    bool controlli = true;  // the save refuses an empty quantity, unit price or VAT rate (the order's checks nothing)
};

class RigaDocumentoInModifica : public ui::Form, public SalesLineEditor {
public:
    RigaDocumentoInModifica(ui::Application& app, DichiarazioneRigaDocumento d);

    ui::ToolBar ToolBar1{this, "ToolBar1"};
    ui::SpeedButton spdAnnulla{&ToolBar1, "spdAnnulla", "Annulla"};
    ui::SpeedButton spdHelp{&ToolBar1, "spdHelp", "Aiuto"};
    ui::SpeedButton spdIndietro{&ToolBar1, "spdIndietro", "Indietro"};
    ui::Panel Panel1{this, "Panel1"};
    ui::Label Label8{&Panel1, "Label8", "Codice"};
    ui::DBEdit DBEdit8;
    ui::Label Label7{&Panel1, "Label7", "Numero di riga"};
    ui::DBEdit DBEdit7;
    ui::Label Label1{&Panel1, "Label1", "Descrizione"};
    std::unique_ptr<ui::DBMemo> DBMemo1;  // one of the two, as the declaration says
    std::unique_ptr<ui::DBEdit> DBEdit1;
    ui::Label Label2{&Panel1, "Label2", "Quantità"};
    ui::DBEdit DBEdit2;
    ui::Label Label6{&Panel1, "Label6", "Valore Unitario"};
    ui::DBEdit DBEdit6;
    ui::Label Label5{&Panel1, "Label5", "Sconto"};
    ui::DBEdit DBEdit5;
    ui::Label Label3{&Panel1, "Label3", "Aliquota Iva"};
    ui::DBLookupComboBox DBLookupComboBox1{&Panel1, "DBLookupComboBox1"};
    ui::Label Label4;
    ui::DBEdit DBEdit4;
    ui::SpeedButton BitBtn1{&Panel1, "BitBtn1", "Calcola"};
    ui::Label Label9{&Panel1, "Label9", "Reparto"};
    ui::DBLookupComboBox DBLookupComboBox5{&Panel1, "DBLookupComboBox5"};
    ui::Label Label11{&Panel1, "Label11", "Data Inizio"};
    ui::DBEdit DBEdit9;
    ui::Label Label12{&Panel1, "Label12", "Data Fine"};
    ui::DBEdit DBEdit10;
    ui::Label Label13{&Panel1, "Label13", "Rif. Amministraz."};
    ui::DBEdit DBEdit11;

    // The last save stopped at a check or was refused by the archive: Indietro keeps the window open. The form's
    // `modified` is the line's modified flag.
    bool RigaRifiutata = false;

    void editLine(bool fresh) override;

    void CalcoloClick();
    void BitBtn1Click();
    void DBLookupComboBox1Click();
    void spdSalvaClick();
    void spdIndietroClick();
    void spdAnnullaClick();

private:
    bool conRiga() const;
    RigaInModifica valori();
    void svuota(ui::DBLookupComboBox& box, const std::vector<const char*>& colonne);
    DichiarazioneRigaDocumento d_;
};

}  // namespace sales

class TfrmModificaPreventiviRighe : public sales::RigaDocumentoInModifica {
public:
    explicit TfrmModificaPreventiviRighe(ui::Application& app);
};

class TfrmModificaOrdiniClientiRighe : public sales::RigaDocumentoInModifica {
public:
    explicit TfrmModificaOrdiniClientiRighe(ui::Application& app);
};

extern TfrmModificaPreventiviRighe* frmModificaPreventiviRighe;
extern TfrmModificaOrdiniClientiRighe* frmModificaOrdiniClientiRighe;
