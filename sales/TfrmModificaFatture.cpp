/*
 * Edits one sales invoice line through the shared billing line editor, set up for Table4, and adds
 * an F12 key in DBEdit6 that shows the last price invoiced to the customer.
 */
#include "sales/TfrmModificaFatture.h"

#include "documents/line_tables.h"
#include "shared/Tform_DB.h"

TfrmModificaFatture* frmModificaFatture = nullptr;

namespace {

sales::EditoreRighe righeFattura() {
    sales::EditoreRighe e = sales::EditoreRigheFatturazione("frmModificaFatture", "Modifica righe Fattura", 19940,
                                                            form_DB->Table4, form_DB->Source4, sales::RigheFattura(),
                                                            "Form7");
    e.ricalcolaSenzaIva = true;
    return e;
}

}  // namespace

TfrmModificaFatture::TfrmModificaFatture(ui::Application& app)
    : EditorRigheFatturazione(app, righeFattura(), "Contabilità Conto") {
    // The shift state is dropped, so F12 works the same with Shift or Ctrl held.
    DBEdit6.onKeyDown = [this](ui::Key& key, ui::ShiftState) { DBEdit6KeyDown(key); };
}

void TfrmModificaFatture::DBEdit6KeyDown(ui::Key& key) {
    db::Query& riga = form_DB->Table4;
    // The row must exist before its article is read below.
    if (key != ui::Key::F12 || !riga.active() || riga.isEmpty()) return;
    db::Query& fattura = form_DB->Table3;
    // With no invoice at hand, customer and invoice id are passed as 0; the lookup still runs and
    // its message is still shown.
    const bool conFattura = fattura.active() && !fattura.isEmpty();
    const long long cliente = conFattura ? fattura.fieldByName("Cliente_ID").asLargeInt() : 0;
    const long long id = conFattura ? fattura.fieldByName("Id").asLargeInt() : 0;
    const long long articolo = riga.fieldByName("Articolo_ID").asLargeInt();
    application().messageBox(
        sales::MessaggioUltimoPrezzo(sales::UltimoPrezzoCliente(form_DB->Connessione, cliente, id, articolo)),
        "Messaggio di avviso", ui::MB_OK);
}
