#pragma once
// The line editor of supplier credit notes: one line, the current row of form_DB->TableNotaCreditoRigheFornitori.
// Leaving a price field recomputes the taxable amount and the total; the two buttons work the unit value back;
// Indietro saves a changed line through the credit-note rules (amounts, stock by the change of quantity, the
// note's totals and instalments) and the note editor shows the result; a fresh line can be dropped with Annulla.
#include "documents/document_services.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "purchases/supplier_credit_notes.h"

class TfrmModificaNotaCreditoFornitoreRighe : public ui::Form, public DocumentLineEditor {
public:
    explicit TfrmModificaNotaCreditoFornitoreRighe(ui::Application& app);

    ui::ToolBar ToolBar1{this, "ToolBar1"};
    ui::SpeedButton spdAnnulla{&ToolBar1, "spdAnnulla", "Annulla"};
    ui::SpeedButton spdSalva{&ToolBar1, "spdSalva", "Salva"};
    ui::SpeedButton spdHelp{&ToolBar1, "spdHelp", "Aiuto"};
    ui::SpeedButton spdIndietro{&ToolBar1, "spdIndietro", "Indietro"};
    ui::Button Calcolo{this, "Calcolo", "calcolo_prezzoIvato"};
    ui::Panel Panel1{this, "Panel1"};
    ui::Label Label8{&Panel1, "Label8", "Codice"};
    ui::DBEdit DBEdit8;
    ui::Label Label11{&Panel1, "Label11", "Numero riga"};
    ui::DBEdit DBEdit11;
    ui::Label Label1{&Panel1, "Label1", "Descrizione"};
    ui::DBMemo DBMemo1;
    ui::Label Label2{&Panel1, "Label2", "Quantità"};
    ui::DBEdit DBEdit2;
    ui::Label Label6{&Panel1, "Label6", "Valore Unitario"};
    ui::DBEdit DBEdit6;
    ui::Label Label5{&Panel1, "Label5", "Sconto"};
    // the four discounts on one row, "+" between them
    ui::Panel Panel2{&Panel1, "Panel2"};
    ui::DBEdit DBEdit5;
    ui::Label Label12{&Panel2, "Label12", "+"};
    ui::DBEdit DBEdit3;
    ui::Label Label13{&Panel2, "Label13", "+"};
    ui::DBEdit DBEdit7;
    ui::Label Label14{&Panel2, "Label14", "+"};
    ui::DBEdit DBEdit9;
    ui::Label Label9{&Panel1, "Label9", "Imponibile"};
    ui::DBEdit DBEdit10;
    ui::SpeedButton BitBtn2{&Panel1, "BitBtn2", "Calcola"};
    ui::Label Label3{&Panel1, "Label3", "Aliquota Iva"};
    ui::DBLookupComboBox DBLookupComboBox1{&Panel1, "DBLookupComboBox1"};
    ui::Label Label4{&Panel1, "Label4", "Valore Totale"};
    ui::DBEdit DBEdit4;
    ui::SpeedButton BitBtn1{&Panel1, "BitBtn1", "Calcola"};
    ui::Label Label10{&Panel1, "Label10", "Contabilità conto"};
    ui::DBLookupComboBox DBLookupComboBox10{&Panel1, "DBLookupComboBox10"};
    ui::SpeedButton SpeedButton14{&Panel1, "SpeedButton14", "..."};
    ui::Label Label7{&Panel1, "Label7", "Note"};
    ui::DBEdit DBEdit1;

    // RigaNotaCreditoFornitoreNonValida: the last save was refused, Indietro keeps the window open. The form's
    // `modified` is RigaNotaCreditoFornitoreModificata.
    bool RigaNonValida = false;

    // Modally on the current line; a fresh line shows Annulla and opens modified.
    void editLine(bool fresh) override;

    void CalcoloClick();
    void BitBtn1Click();
    void BitBtn2Click();
    void DBLookupComboBox1Click();
    void SpeedButton14Click();
    void spdSalvaClick();
    void spdIndietroClick();
    void spdAnnullaClick();

private:
    bool conRiga() const;
    purchases::RigaNotaCreditoFornitore valori();
};

extern TfrmModificaNotaCreditoFornitoreRighe* frmModificaNotaCreditoFornitoreRighe;
