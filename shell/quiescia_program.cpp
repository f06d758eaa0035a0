/*
 * Joins the form lists of the program's parts into one table, creates the forms from it and names
 * the main window. IstanzaUnica stands apart and takes the lock that keeps a second copy from
 * running.
 */
#include "shell/quiescia_program.h"

#include "accounting/forms.h"
#include "agenda/forms.h"
#include "cemetery/forms.h"
#include "einvoice/forms.h"
#include "platform/os/printers.h"
#include "purchases/credit_note_forms.h"
#include "purchases/invoice_forms.h"
#include "purchases/order_forms.h"
#include "registries/forms.h"
#include "sales/forms.h"
#include "shared/forms.h"
#include "shell/TForm1.h"
#include "shell/TfrmDitta.h"
#include "shell/TfrmImmagine.h"
#include "shell/TfrmIndirizziEmail.h"
#include "shell/TfrmOpzioni.h"
#include "shell/TfrmInsEmail.h"
#include "shell/TfrmPass.h"
#include "shell/TfrmRealizzazione.h"

namespace shell {

std::vector<ui::FormEntry> forms() {
    using ui::formEntry;
    // The first argument is the form's place in the order of the whole program, not in this list,
    // hence jumps such as 5 to 26.
    return {
        formEntry(1, "Form1", Form1),
        formEntry(3, "frmDitta", frmDitta),
        formEntry(5, "frmRealizzazione", frmRealizzazione),
        formEntry(26, "frmOpzioni", frmOpzioni),
        formEntry(44, "frmInsEmail", frmInsEmail),
        formEntry(51, "frmPass", frmPass),
        formEntry(77, "frmIndirizziEmail", frmIndirizziEmail),
        formEntry(100, "frmImmagine", frmImmagine),
    };
}

}  // namespace shell

const ui::FormTable& programForms() {
    // A local static is built once, at the first call, and so does not depend on the order in
    // which the globals of other source files are initialised.
    static const ui::FormTable table{shell::forms(),      shared::forms(),     registries::forms(), sales::forms(),
                                     accounting::forms(), einvoice::forms(), agenda::forms(),     cemetery::forms(),
                                     purchases::orderForms(), purchases::invoiceForms(),
                                     purchases::creditNoteForms()};
    return table;
}

void CreaProgramma(ui::Application& app) {
    app.title = "Quiescia";
    // A source already set, for example by a test, is kept. It is set before the forms are
    // created, so they can already use it while being built.
    if (!app.printerSource) app.printerSource = os::printerNames;
    programForms().createAll(app);
    // The splash window, made before it, is not the main window.
    app.setMainForm(Form1);
}

bool IstanzaUnica(ui::Application& app, os::SingleInstance& istanza) {
    // The lock is taken through the caller's object, not a local one, so it does not end with this
    // function.
    if (istanza.tryAcquire("Quiescia")) return true;
    app.messageBox("Quiescia e' già in esecuzione", "Messaggio di Avviso !", ui::MB_OK);
    return false;
}
