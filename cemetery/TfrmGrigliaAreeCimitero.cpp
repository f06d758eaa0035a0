/*
 * Sets up a searchable list on the cemetery areas' table and leaves its behaviour to
 * ListaDescrizioni, which gets the card's saving state through a lambda that reads
 * frmAreeCimiteroDettaglio at each call.
 */
#include "cemetery/TfrmGrigliaAreeCimitero.h"

#include "cemetery/TfrmAreeCimiteroDettaglio.h"
#include "shared/Tform_DB.h"

TfrmGrigliaAreeCimitero* frmGrigliaAreeCimitero = nullptr;

TfrmGrigliaAreeCimitero::TfrmGrigliaAreeCimitero(ui::Application& app)
    : ui::Form(app, "frmGrigliaAreeCimitero"),
      ListaDescrizioni(
          *this, form_DB->TableAreeCimitero, form_DB->SourceAreeCimitero,
          [] { return &frmAreeCimiteroDettaglio->salvataggio; }, "Sei sicuro di voler eliminare l'Area?") {
    setCaption("Aree Cimitero");
    helpContext = 200;
}
