/*
 * Sets up the delivery note line editor from the delivery note kind's settings and a few switches,
 * and leaves the running of the form to EditorRigheDocumento.
 */
#include "sales/TfrmModificaDDTRighe.h"

#include "sales/ddt_voucher_lines.h"
#include "sales/sales_kinds.h"

TfrmModificaDDTRighe* frmModificaDDTRighe = nullptr;

namespace {

sales::EditoreRighe righeDdt() {
    sales::EditoreRighe e = sales::TipoDdt().righeEditor({.titolo = "Modifica DDT righe",
                                                          .aiuto = 19930,
                                                          .totale = sales::TotaleRigaDdt,
                                                          .prezzoDaTotale = sales::ValoreUnitarioDaTotale,
                                                          .controlla = sales::ControllaRigaDdt});
    // These switches go on a local copy and must be set before the return, since the base class
    // takes the settings when it is constructed.
    e.note = true;
    e.reparto = false;
    e.fuocoSulRifiuto = true;
    e.ricalcolaSenzaIva = true;
    return e;
}

}  // namespace

TfrmModificaDDTRighe::TfrmModificaDDTRighe(ui::Application& app) : sales::EditorRigheDocumento(app, righeDdt()) {}
