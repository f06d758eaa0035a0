#pragma once
// The line editor of sales invoices: one line, the current row of the data module's Table4, opened by the invoice
// editor (Form7) on a line of its lines page. Left through Indietro, which saves a modified line after its checks,
// moves the article's stock by the change of quantity and has the invoice's totals recomputed; a fresh line can be
// dropped with Annulla. F12 in "Valore Unitario" tells the last price the customer was invoiced for the article.
#include "documents/document_services.h"
#include "documents/line_account.h"
#include "documents/line_editor.h"

class TfrmModificaFatture : public sales::EditorRigheDocumento, public InvoiceLineEditor {
public:
    explicit TfrmModificaFatture(ui::Application& app);

    sales::ContoRiga conto;
    ui::DBMemo& DBMemo1 = *EditorRigheDocumento::DBMemo1;  // the kind always has the memo
    ui::Label& Label10 = conto.Label10;
    ui::DBLookupComboBox& DBLookupComboBox10 = conto.DBLookupComboBox10;
    ui::SpeedButton& SpeedButton14 = conto.SpeedButton14;
    bool& RigaFatturaNonValida = RigaRifiutata;

    void editLine(bool fresh) override { EditorRigheDocumento::editLine(fresh); }
    void DBEdit6KeyDown(ui::Key& key);
};

extern TfrmModificaFatture* frmModificaFatture;
