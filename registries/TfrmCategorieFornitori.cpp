#include "registries/TfrmCategorieFornitori.h"

#include "registries/small_registry_forms.h"
#include "shared/Tform_DB.h"

TfrmCategorieFornitori* frmCategorieFornitori = nullptr;

TfrmCategorieFornitori::TfrmCategorieFornitori(ui::Application& app)
    : ui::Form(app, "frmCategorieFornitori"),
      DBEdit2(&Panel1, "DBEdit2", &form_DB->SourceCategoriaFornitori, "Descrizione"),
      salvataggio(*this, ToolBar1, form_DB->TableCategorieFornitori, "Id",
                  [this] { return registries::textPresent(*this, DBEdit2, "Attenzione manca la Descrizione"); }) {
    setCaption("Categorie");
    helpContext = 2600;
    position = ui::FormPosition::ScreenCenter;
    borderIcons = ui::BorderIcons::helpOnly();
    conventions = {.focusColour = true, .arrowKeys = true, .marksModified = true};
    ToolBar1.spdSalva.setVisible(false);  // Indietro saves
    ToolBar1.spdHelp.setVisible(false);
    Panel1.align = ui::Align::Client;
    Panel1.bevelOuter = ui::Bevel::None;
    clientWidth = 480;
    DBEdit2.bounds.width = 320;
}
