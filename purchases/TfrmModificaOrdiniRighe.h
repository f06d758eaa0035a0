#pragma once
// The line editor of supplier orders: one line, the current row of form_DB->TableOrdiniRighe. Leaving a price
// field recomputes the VAT-inclusive price; Indietro saves a changed line with its amounts and has the order's
// totals recomputed through the order editor's lines page; a fresh line can be dropped with Annulla. An order moves
// no stock.
#include "documents/document_services.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "purchases/supplier_orders.h"

class TfrmModificaOrdiniRighe : public ui::Form, public DocumentLineEditor {
public:
    explicit TfrmModificaOrdiniRighe(ui::Application& app);

    ui::ToolBar ToolBar1{this, "ToolBar1"};
    ui::SpeedButton spdAnnulla{&ToolBar1, "spdAnnulla", "Annulla"};
    ui::SpeedButton spdHelp{&ToolBar1, "spdHelp", "Aiuto"};
    ui::SpeedButton spdIndietro{&ToolBar1, "spdIndietro", "Indietro"};
    ui::Panel Panel1{this, "Panel1"};
    ui::Label Label8{&Panel1, "Label8", "Codice"};
    ui::DBEdit DBEdit8;
    ui::Label Label1{&Panel1, "Label1", "Descrizione"};
    ui::DBEdit DBEdit1;
    ui::Label Label2{&Panel1, "Label2", "Quantità"};
    ui::DBEdit DBEdit2;
    ui::Label Label6{&Panel1, "Label6", "Valore Unitario"};
    ui::DBEdit DBEdit6;
    ui::Label Label5{&Panel1, "Label5", "Sconto"};
    // the four discounts on one row, "+" between them
    ui::Panel Panel2{&Panel1, "Panel2"};
    ui::DBEdit DBEdit5;
    ui::Label Label10{&Panel2, "Label10", "+"};
    ui::DBEdit DBEdit3;
    ui::Label Label11{&Panel2, "Label11", "+"};
    ui::DBEdit DBEdit7;
    ui::Label Label12{&Panel2, "Label12", "+"};
    ui::DBEdit DBEdit9;
    ui::Label Label3{&Panel1, "Label3", "Aliquota Iva"};
    ui::DBLookupComboBox DBLookupComboBox1{&Panel1, "DBLookupComboBox1"};
    ui::Label Label4{&Panel1, "Label4", "Prezzo Finale"};
    ui::DBEdit DBEdit4;
    ui::SpeedButton BitBtn1{&Panel1, "BitBtn1", "Calcola"};
    ui::Label Label9{&Panel1, "Label9", "Reparto"};
    ui::DBLookupComboBox DBLookupComboBox5{&Panel1, "DBLookupComboBox5"};

    // The last save was refused: Indietro keeps the window open. The form's `modified` is RigaOrdineModificata.
    bool RigaRifiutata = false;

    // Modally on the current line; a fresh line shows Annulla, `modificata` marks it changed.
    void editLine(bool fresh, bool modificata);
    // DocumentLineEditor: a fresh line opens modified.
    void editLine(bool fresh) override { editLine(fresh, fresh); }

    void CalcoloClick();
    void BitBtn1Click();
    void DBLookupComboBox1Click();
    void spdSalvaClick();
    void spdIndietroClick();
    void spdAnnullaClick();

private:
    bool conRiga() const;
    purchases::RigaOrdine valori();
    LinesDocumentEditor* editore();
};

extern TfrmModificaOrdiniRighe* frmModificaOrdiniRighe;
