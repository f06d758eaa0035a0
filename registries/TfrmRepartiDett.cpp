/*
 * Binds the department card to the current row of TableReparti, the same query the list uses, so
 * the card needs no key passed to it. Its check requires only a description; the department number
 * may be left empty.
 */
#include "registries/TfrmRepartiDett.h"

#include "registries/small_registry_forms.h"
#include "shared/Tform_DB.h"

TfrmRepartiDett* frmRepartiDett = nullptr;

TfrmRepartiDett::TfrmRepartiDett(ui::Application& app)
    : ui::Form(app, "frmRepartiDett"),
      DBEdit2(&Panel1, "DBEdit2", &form_DB->SourceReparti, "Descrizione"),
      DBEdit3(&Panel1, "DBEdit3", &form_DB->SourceReparti, "Numero"),
      salvataggio(*this, ToolBar1,
                  {.query = form_DB->TableReparti,
                   .body = &Panel1,
                   .check = [this] { return registries::textPresent(*this, DBEdit2, "Attenzione manca la Descrizione"); }}) {
    setCaption("Reparti");
    Label1.focusControl = &DBEdit2;
    Label2.focusControl = &DBEdit3;
    helpContext = 1900;
    clientWidth = 480;
    DBEdit2.bounds.width = 320;
    DBEdit3.numeric = true;
}
