/*
 * Edits one credit note line through the shared billing line editor, set up for TableNCRighe, with
 * its own rule for the total of a line without quantity.
 */
#include "sales/TfrmModificaNotaCreditoRighe.h"

#include "sales/credit_note_lines.h"
#include "shared/Tform_DB.h"

TfrmModificaNotaCreditoRighe* frmModificaNotaCreditoRighe = nullptr;

namespace {

// An empty quantity counts as one piece while the line is edited.
std::optional<double> totaleRigaNota(const sales::RigaInModifica& r) {
    // The default goes into a copy, so the line itself keeps its empty quantity and only the total
    // is worked out for one piece.
    sales::RigaInModifica v = r;
    if (!v.quantita) v.quantita = 1;
    return sales::TotaleRigaInModifica(v);
}

sales::EditoreRighe righeNota() {
    sales::EditoreRighe e = sales::EditoreRigheFatturazione("frmModificaNotaCreditoRighe", "Modifica Nota di Credito",
                                                            2850, form_DB->TableNCRighe, form_DB->SourceNCRighe,
                                                            sales::RigheNotaCredito(), "frmNotaCredito");
    // Must follow the call above, whose result it adjusts.
    e.totale = totaleRigaNota;
    e.giacenzaOgniTipo = true;
    return e;
}

}  // namespace

TfrmModificaNotaCreditoRighe::TfrmModificaNotaCreditoRighe(ui::Application& app)
    : EditorRigheFatturazione(app, righeNota(), "Contabilità conto") {}
