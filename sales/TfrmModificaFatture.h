#pragma once
// The line editor of sales invoices: one line, the current row of the data module's Table4, opened by the invoice
// editor (Form7) on a line of its lines page. Left through Indietro, which saves a modified line after its checks,
// moves the article's stock by the change of quantity and has the invoice's totals recomputed; a fresh line can be
// dropped with Annulla. F12 in "Valore Unitario" tells the last price the customer was invoiced for the article.
#include "documents/document_services.h"
#include "sales/billing_line_editor.h"

class TfrmModificaFatture : public sales::EditorRigheFatturazione {
public:
    explicit TfrmModificaFatture(ui::Application& app);

    bool& RigaFatturaNonValida = RigaRifiutata;

    void DBEdit6KeyDown(ui::Key& key);
};

extern TfrmModificaFatture* frmModificaFatture;
