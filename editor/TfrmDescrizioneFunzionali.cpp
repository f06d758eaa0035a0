/*
 * Shows one row of the functional descriptions, read-only, through three controls bound to
 * SourcePA_DescrizioniFunzionali. The form picks no row itself: it displays whatever that source
 * stands on, so a caller filters the table first and then shows the form. The constructor goes
 * through form_DB, which must therefore exist earlier.
 */
#include "editor/TfrmDescrizioneFunzionali.h"

#include "editor/Tform_DB.h"

namespace billora {

TfrmDescrizioneFunzionali* frmDescrizioneFunzionali = nullptr;

TfrmDescrizioneFunzionali::TfrmDescrizioneFunzionali(ui::Application& app)
    : ui::Form(app, "frmDescrizioneFunzionali"),
      DBEdit1(&Panel1, "DBEdit1", &form_DB->SourcePA_DescrizioniFunzionali, "Codice"),
      DBEdit2(&Panel1, "DBEdit2", &form_DB->SourcePA_DescrizioniFunzionali, "Titolo"),
      DBMemo1(&Panel1, "DBMemo1", &form_DB->SourcePA_DescrizioniFunzionali, "Descrizione") {
    setCaption("Descrizione delle funzioni");
    position = ui::FormPosition::ScreenCenter;
    // With every border icon off, the tool bar button closes the window.
    borderIcons = {false, false, false, false};
    clientWidth = 560;
    clientHeight = 380;
    ToolBar1.align = ui::Align::Top;
    spdModifica.hint = "Torna indietro";
    spdModifica.showHint = true;
    spdModifica.onClick = [this] { spdModificaClick(); };
    Panel1.align = ui::Align::Client;
    Label1.focusControl = &DBEdit1;
    Label2.focusControl = &DBEdit2;
    Label3.focusControl = &DBMemo1;
    DBEdit1.readOnly = DBEdit2.readOnly = DBMemo1.readOnly = true;
    DBEdit2.bounds.width = 400;
    DBMemo1.bounds = {0, 0, 400, 220};
}

void TfrmDescrizioneFunzionali::spdModificaClick() { close(); }

}  // namespace billora
