#pragma once
// The line editor of supplier credit notes: one line, the current row of form_DB->TableNotaCreditoRigheFornitori,
// on the shared purchase line editor with the description on several lines and the note. Indietro saves a changed
// line through the credit-note rules (amounts, stock by the change of quantity, the note's totals and instalments)
// and the note editor shows the result.
#include "purchases/purchase_line_editor.h"
#include "purchases/supplier_credit_notes.h"

class TfrmModificaNotaCreditoFornitoreRighe : public purchases::EditorRigheAcquisto {
public:
    explicit TfrmModificaNotaCreditoFornitoreRighe(ui::Application& app);

    ui::DBEdit& DBEdit11 = *numeroRiga;
    ui::DBMemo& DBMemo1 = *memo;
    ui::Label& Label9 = *etichettaImponibile;
    ui::DBEdit& DBEdit10 = *imponibile;
    ui::Label& Label10 = *etichettaConto;
    ui::DBLookupComboBox& DBLookupComboBox10 = *conto;
    ui::Label& Label7 = *etichettaNote;
    ui::DBEdit& DBEdit1 = *note;

    // RigaNotaCreditoFornitoreNonValida: the last save was refused, Indietro keeps the window open. The form's
    // `modified` is RigaNotaCreditoFornitoreModificata.
    bool& RigaNonValida = rifiutata;

    void BitBtn1Click() override;
    void spdSalvaClick() override;

private:
    purchases::RigaNotaCreditoFornitore valori();
    void eliminaRigaNuova() override;
};

extern TfrmModificaNotaCreditoFornitoreRighe* frmModificaNotaCreditoFornitoreRighe;
