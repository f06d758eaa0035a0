#pragma once
// The line editor every document kind shares: one line, the current row of the document editor's lines query.
// The frame is CardSaving's: Indietro saves a modified line after the kind's checks, takes the change of quantity
// of an article line out of stock for the kinds that move it, and has the document's totals recomputed; a fresh
// line can be dropped with Annulla. A kind declares its table, its rules and the fields it shows.
#include <functional>
#include <memory>
#include <optional>

#include "documents/document_services.h"
#include "documents/line_rules.h"
#include "documents/line_tables.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "shared/list_card.h"

namespace db {
class Query;
class DataSource;
}  // namespace db

namespace sales {

struct EditoreRighe {
    const char* nome;    // instance name
    const char* titolo;  // caption
    int aiuto;           // help context
    db::Query& righe;    // the document editor's lines query
    db::DataSource& sorgente;
    const TabellaRighe& tabella;
    const char* editore;  // the document editor's instance name
    // The kind's rules: the total while the line is edited (with its rule for an empty quantity), the unit price
    // from the total, the checks before a save.
    std::optional<double> (*totale)(const RigaInModifica&);
    double (*prezzoDaTotale)(const RigaInModifica&, double aliquotaIvaOpzioni);
    std::optional<RifiutoRiga> (*controlla)(const RigaInModifica&);  // none: the save checks nothing
    // What the kind shows.
    const char* etichettaNumeroRiga = "Numero di riga";
    const char* etichettaTotale = "Valore Totale";
    bool memo = false;      // the description on several lines
    bool numerici = true;   // "." types the decimal comma in the amounts
    bool note = false;         // the "Note" field
    bool reparto = true;       // the department
    bool riferimento = true;   // "Rif. Amministraz."
    int larghezzaDescrizione = 280;
    bool fuocoSulRifiuto = false;     // a refused line puts the focus on the field its check names
    bool ricalcolaSenzaIva = false;   // emptying the VAT rate recomputes the total
    bool invioNelleRicerche = true;   // Enter in a lookup moves the focus on
    bool aggiornaSulRifiuto = false;  // the document editor brought up to date after a refused save too
    // What the kind alone writes into the line, in edit, just before it is stored (a contract row's payment).
    std::function<void(db::Query& riga)> primaDiRegistrare = {};
    bool giacenzaOgniTipo = false;  // every kind of line reaches the stock rule, not only "N"
};

class EditorRigheDocumento : public ui::Form, public DocumentLineEditor {
public:
    EditorRigheDocumento(ui::Application& app, const EditoreRighe& e);

    // Annulla, Aiuto, Indietro (Salva stays hidden: Indietro saves).
    listcard::CardToolBar ToolBar1{this};
    ui::SpeedButton& spdAnnulla = ToolBar1.spdAnnulla;
    ui::SpeedButton& spdHelp = ToolBar1.spdHelp;
    ui::SpeedButton& spdIndietro = ToolBar1.spdIndietro;
    ui::Panel Panel1{this, "Panel1"};
    ui::Label Label8{&Panel1, "Label8", "Codice"};
    ui::DBEdit DBEdit8{&Panel1, "DBEdit8"};
    ui::Label Label7;
    ui::DBEdit DBEdit7{&Panel1, "DBEdit7"};
    ui::Label Label1{&Panel1, "Label1", "Descrizione"};
    std::unique_ptr<ui::DBMemo> DBMemo1;  // the description on several lines, when the kind has it
    ui::DBEdit DBEdit1{&Panel1, "DBEdit1"};
    ui::Label Label2{&Panel1, "Label2", "Quantità"};
    ui::DBEdit DBEdit2{&Panel1, "DBEdit2"};
    ui::Label Label6{&Panel1, "Label6", "Valore Unitario"};
    ui::DBEdit DBEdit6{&Panel1, "DBEdit6"};
    ui::Label Label5{&Panel1, "Label5", "Sconto"};
    ui::DBEdit DBEdit5{&Panel1, "DBEdit5"};
    ui::Label Label3{&Panel1, "Label3", "Aliquota Iva"};
    ui::DBLookupComboBox DBLookupComboBox1{&Panel1, "DBLookupComboBox1"};
    ui::Label Label4;
    ui::DBEdit DBEdit4{&Panel1, "DBEdit4"};
    ui::SpeedButton BitBtn1{&Panel1, "BitBtn1", "Calcola"};
    ui::Label Label9{&Panel1, "Label9", "Reparto"};
    ui::DBLookupComboBox DBLookupComboBox5{&Panel1, "DBLookupComboBox5"};
    ui::Label Label11{&Panel1, "Label11", "Data Inizio"};
    ui::DBEdit DBEdit9{&Panel1, "DBEdit9"};
    ui::Label Label12{&Panel1, "Label12", "Data Fine"};
    ui::DBEdit DBEdit10{&Panel1, "DBEdit10"};
    ui::Label Label13{&Panel1, "Label13", "Rif. Amministraz."};
    ui::DBEdit DBEdit11{&Panel1, "DBEdit11"};
    ui::Label Label14{&Panel1, "Label14", "Note"};
    ui::DBEdit DBEdit3{&Panel1, "DBEdit3"};

    // The frame: Indietro saves a modified line (the kind's checks, then the line with its stock, then the
    // document's totals), Annulla has the document editor drop the fresh line. The form's `modified` is the
    // line's modified flag.
    listcard::CardSaving salvataggio;
    // The last save stopped at a check or was refused by the archive: Indietro keeps the window open.
    bool& RigaRifiutata = salvataggio.failed;

    void editLine(bool fresh) override;

    void CalcoloClick();
    void BitBtn1Click();
    // A rate chosen: copied into the line, whose total is recomputed.
    void DBLookupComboBox1Click();

private:
    bool conRiga() const;
    RigaInModifica valori();
    LinesDocumentEditor* editore();
    // The document's totals (or what the kind keeps in their place) from its stored lines.
    void aggiornaEditore();
    ui::Control& campoDi(CampoRiga campo);
    // The frame's steps.
    bool controlla();
    void completaRiga();
    bool registra();
    void registrata();
    bool scarta();

    EditoreRighe e_;
    std::function<void()> copiaIva_;  // the rate lookup's choice as its field row wires it
};

}  // namespace sales
