#pragma once
// The line editor of sales invoices: one line, the current row of the data module's Table4, opened by the invoice
// editor (Form7) on a line of its lines page. Left through Indietro, which saves a modified line after its checks,
// moves the article's stock by the change of quantity and has the invoice's totals recomputed; a fresh line can be
// dropped with Annulla. F12 in "Valore Unitario" tells the last price the customer was invoiced for the article.
#include "documents/document_services.h"
#include "sales/line_editor_form.h"

class TfrmModificaFatture : public sales::LineEditorForm, public InvoiceLineEditor {
public:
    explicit TfrmModificaFatture(ui::Application& app);

    ui::DBEdit& DBEdit3 = DBEditNote;
    bool& RigaFatturaNonValida = rigaNonValida;

    void editLine(bool fresh) override { mostraRiga(fresh); }
    void DBEdit6KeyDown(ui::Key& key);

protected:
    void totaliDocumento() override;
    bool eliminaRigaDalDocumento() override;
};

extern TfrmModificaFatture* frmModificaFatture;
