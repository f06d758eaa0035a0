#include "registries/TfrmRepartiDett.h"

#include "registries/small_registry_forms.h"
#include "shared/Tform_DB.h"

TfrmRepartiDett* frmRepartiDett = nullptr;

TfrmRepartiDett::TfrmRepartiDett(ui::Application& app)
    : ui::Form(app, "frmRepartiDett"),
      DBEdit2(&Panel1, "DBEdit2", &form_DB->SourceReparti, "Descrizione"),
      DBEdit3(&Panel1, "DBEdit3", &form_DB->SourceReparti, "Numero"),
      salvataggio(*this, ToolBar1, form_DB->TableReparti, "Id",
                  [this] { return registries::textPresent(*this, DBEdit2, "Attenzione manca la Descrizione"); }) {
    setCaption("Reparti");
    helpContext = 1900;
    position = ui::FormPosition::ScreenCenter;
    borderIcons = ui::BorderIcons::helpOnly();
    conventions = {.focusColour = true, .arrowKeys = true, .marksModified = true};
    ToolBar1.spdSalva.setVisible(false);  // Indietro saves
    Panel1.align = ui::Align::Client;
    Panel1.bevelOuter = ui::Bevel::None;
    clientWidth = 480;
    DBEdit2.bounds.width = 320;
    DBEdit3.numeric = true;
}
