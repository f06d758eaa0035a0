/*
 * Builds the line editors of quotes and customer orders, each by filling one EditoreRighe record
 * and handing it to the shared EditorRigheDocumento base. The queries, table and instance names
 * come from the kind, the formulas and the check from here. Quotes are checked by
 * ControllaRigaDocumento before a line is accepted, while orders pass a null check.
 */
#include "sales/sales_line_editor.h"

#include "sales/quote_order_lines.h"
#include "sales/sales_kinds.h"

TfrmModificaPreventiviRighe* frmModificaPreventiviRighe = nullptr;
TfrmModificaOrdiniClientiRighe* frmModificaOrdiniClientiRighe = nullptr;

namespace {

sales::EditoreRighe righePreventivo() {
    sales::EditoreRighe e = sales::TipoPreventivo().righeEditor({.titolo = "Modifica Righe Preventivi",
                                                                 .aiuto = 19960,
                                                                 .totale = sales::TotaleRigaPreventivo,
                                                                 .prezzoDaTotale = sales::ValoreUnitarioPreventivoDaTotale,
                                                                 .controlla = sales::ControllaRigaDocumento});
    // righeEditor returns a new record by value, so these settings touch only the quote's editor
    // and leave the shared static TipoVendita as it was.
    e.memo = true;
    e.larghezzaDescrizione = 360;
    return e;
}

sales::EditoreRighe righeOrdine() {
    sales::EditoreRighe e = sales::TipoOrdineCliente().righeEditor(
        {.titolo = "Modifica Ordine",
         .aiuto = 14500,
         .totale = sales::TotaleRigaOrdine,
         .prezzoDaTotale = sales::ValoreUnitarioOrdineDaTotale,
         .controlla = nullptr});  // an order line is stored whatever it holds
    e.etichettaTotale = "Prezzo Finale";
    e.numerici = false;
    e.larghezzaDescrizione = 360;
    return e;
}

}  // namespace

TfrmModificaPreventiviRighe::TfrmModificaPreventiviRighe(ui::Application& app)
    : EditorRigheDocumento(app, righePreventivo()) {}

TfrmModificaOrdiniClientiRighe::TfrmModificaOrdiniClientiRighe(ui::Application& app)
    : EditorRigheDocumento(app, righeOrdine()) {}
