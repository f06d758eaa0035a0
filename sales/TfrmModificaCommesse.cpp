/*
 * Sets up the voucher line editor: the voucher kind supplies the basic settings, righeBuono adds
 * title, totals and checks, and EditorRigheDocumento runs the form.
 */
#include "sales/TfrmModificaCommesse.h"

#include "sales/ddt_voucher_lines.h"
#include "sales/sales_kinds.h"

TfrmModificaCommesse* frmModificaCommesse = nullptr;

namespace {

sales::EditoreRighe righeBuono() {
    sales::EditoreRighe e = sales::TipoBuono().righeEditor({.titolo = "Modifica righe Buono",
                                                            .aiuto = 19920,
                                                            .totale = sales::TotaleRigaBuono,
                                                            .prezzoDaTotale = sales::ValoreUnitarioDaTotale,
                                                            .controlla = sales::ControllaRigaBuono});
    // Changes the local copy only, before the base class receives it.
    e.etichettaNumeroRiga = "Numero riga";
    return e;
}

}  // namespace

// righeBuono() runs before the base exists, so it cannot use the form.
TfrmModificaCommesse::TfrmModificaCommesse(ui::Application& app) : sales::EditorRigheDocumento(app, righeBuono()) {}
