#pragma once
// The line editor of sales invoices: one line, the current row of the data module's Table4, opened by the invoice
// editor (Form7) on a line of its lines page. Left through Indietro, which saves a modified line after its checks,
// moves the article's stock by the change of quantity and has the invoice's totals recomputed; a fresh line can be
// dropped with Annulla.
#include <vector>

#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "sales/document_forms.h"
#include "sales/line_editor_rules.h"

class TfrmModificaFatture : public ui::Form, public InvoiceLineEditor {
public:
    explicit TfrmModificaFatture(ui::Application& app);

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
    ui::Label Label10{&Panel1, "Label10", "Contabilità Conto"};
    ui::DBLookupComboBox DBLookupComboBox10{&Panel1, "DBLookupComboBox10"};
    ui::SpeedButton SpeedButton14{&Panel1, "SpeedButton14", "..."};
    ui::Label Label11{&Panel1, "Label11", "Data Inizio"};
    ui::DBEdit DBEdit9;
    ui::Label Label12{&Panel1, "Label12", "Data Fine"};
    ui::DBEdit DBEdit10;
    ui::Label Label13{&Panel1, "Label13", "Rif. Amministraz."};
    ui::DBEdit DBEdit11;
    ui::Label Label14{&Panel1, "Label14", "Note"};
    ui::DBEdit DBEdit3;

    // The last save stopped at a check or was refused by the archive: Indietro keeps the window open. The form's
    // `modified` is the line's modified flag.
    bool RigaFatturaNonValida = false;

    // Shown modally on the current line; a fresh line opens modified, with Annulla.
    void editLine(bool fresh) override;

    void CalcoloClick();
    void BitBtn1Click();
    void DBLookupComboBox1Click();
    void SpeedButton14Click();
    void DBEdit6KeyDown(ui::Key& key);
    void spdSalvaClick();
    void spdIndietroClick();
    void spdAnnullaClick();

private:
    void clearOnKey(ui::DBLookupComboBox& box, const std::vector<const char*>& columns, bool recompute);
};

extern TfrmModificaFatture* frmModificaFatture;
