#pragma once
// The line editor of customer credit notes: one line, the current row of the data module's TableNCRighe, opened
// by the credit-note editor (frmNotaCredito) on a line of its lines page. Left through Indietro, which saves a
// modified line after the line rules' checks, puts the change of quantity back into stock (a credit note gives
// goods back) and has the note's totals recomputed; a fresh line can be dropped with Annulla.
#include "documents/document_services.h"
#include "sales/billing_line_editor.h"

class TfrmModificaNotaCreditoRighe : public sales::EditorRigheFatturazione {
public:
    explicit TfrmModificaNotaCreditoRighe(ui::Application& app);

    bool& RigaNotaCreditoNonValida = RigaRifiutata;

};

extern TfrmModificaNotaCreditoRighe* frmModificaNotaCreditoRighe;
