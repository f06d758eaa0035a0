#pragma once
// The window that edits one line of a sales document, the current row of the document's line query: its fields,
// the line total recomputed while it is edited, the unit price worked back from the total, the account picker,
// and the save (the line rules' checks, the stock moved by the change of quantity, the document's totals). The
// line editors of invoices and credit notes are this window with their own line table and differences.
#include <vector>

#include "documents/line_rules.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"

namespace db {
class DataSource;
class Query;
}  // namespace db

namespace sales {

// What sets one document kind's line editor apart.
struct TipoEditorRiga {
    const char* istanza;         // "frmModificaFatture"
    const char* titolo;          // caption
    int contestoAiuto = 0;
    const char* etichettaConto;  // "Contabilità Conto"
    const char* nomeNote;        // the name of the "Note" edit
    const char* tabella;         // the line table the stored quantity is read from
    db::Query& (*righe)();       // the line query (a data-module query)
    db::DataSource& (*sorgente)();
    int direzioneGiacenza = 0;   // where a change of quantity moves the stock
    bool soloTipoN = false;      // only lines of kind "N" exactly reach the stock rule (which also takes "n")
    bool quantitaVuotaUno = false;       // the recomputation takes an empty quantity as one piece
    bool svuotaIvaRicalcola = false;     // clearing the VAT rate recomputes the total
};

class LineEditorForm : public ui::Form {
public:
    LineEditorForm(ui::Application& app, const TipoEditorRiga& tipo);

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
    ui::DBMemo DBMemo1;
    ui::Label Label2{&Panel1, "Label2", "Quantità"};
    ui::DBEdit DBEdit2;
    ui::Label Label6{&Panel1, "Label6", "Valore Unitario"};
    ui::DBEdit DBEdit6;
    ui::Label Label5{&Panel1, "Label5", "Sconto"};
    ui::DBEdit DBEdit5;
    ui::Label Label3{&Panel1, "Label3", "Aliquota Iva"};
    ui::DBLookupComboBox DBLookupComboBox1{&Panel1, "DBLookupComboBox1"};
    ui::Label Label4{&Panel1, "Label4", "Valore Totale"};
    ui::DBEdit DBEdit4;
    ui::SpeedButton BitBtn1{&Panel1, "BitBtn1", "Calcola"};
    ui::Label Label9{&Panel1, "Label9", "Reparto"};
    ui::DBLookupComboBox DBLookupComboBox5{&Panel1, "DBLookupComboBox5"};
    ui::Label Label10;
    ui::DBLookupComboBox DBLookupComboBox10{&Panel1, "DBLookupComboBox10"};
    ui::SpeedButton SpeedButton14{&Panel1, "SpeedButton14", "..."};
    ui::Label Label11{&Panel1, "Label11", "Data Inizio"};
    ui::DBEdit DBEdit9;
    ui::Label Label12{&Panel1, "Label12", "Data Fine"};
    ui::DBEdit DBEdit10;
    ui::Label Label13{&Panel1, "Label13", "Rif. Amministraz."};
    ui::DBEdit DBEdit11;
    ui::Label Label14{&Panel1, "Label14", "Note"};
    ui::DBEdit DBEditNote;

    // The last save stopped at a check or was refused by the archive: Indietro keeps the window open. The form's
    // `modified` is the line's modified flag.
    bool rigaNonValida = false;

    // Shown modally on the current line; a fresh line opens modified, with Annulla.
    void mostraRiga(bool fresh);

    void CalcoloClick();
    void BitBtn1Click();
    void DBLookupComboBox1Click();
    void SpeedButton14Click();
    void spdSalvaClick();
    void spdIndietroClick();
    void spdAnnullaClick();

protected:
    // The document's totals after a stored line.
    virtual void totaliDocumento() = 0;
    // The current line deleted through the document's editor without a question; false without that editor.
    virtual bool eliminaRigaDalDocumento() = 0;
    bool conRiga() const;
    db::Query& riga() const { return tipo_.righe(); }

private:
    sales::RigaInModifica valori();
    void clearOnKey(ui::DBLookupComboBox& box, const std::vector<const char*>& columns, bool recompute);
    const TipoEditorRiga& tipo_;
};

}  // namespace sales
