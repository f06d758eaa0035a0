/*
 * Creates four dialogs, passing createForm the global pointer of each; code that uses those
 * pointers must run after this.
 */
#include "shell/small_dialogs.h"

#include "shell/TfrmImmagine.h"
#include "shell/TfrmIndirizziEmail.h"
#include "shell/TfrmInsEmail.h"
#include "shell/TfrmRealizzazione.h"

namespace shell {

void createSmallDialogs(ui::Application& app) {
    app.createForm(frmRealizzazione);
    app.createForm(frmInsEmail);
    app.createForm(frmIndirizziEmail);
    app.createForm(frmImmagine);
}

}  // namespace shell
