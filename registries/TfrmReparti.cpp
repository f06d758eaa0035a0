#include "registries/TfrmReparti.h"

#include "registries/TfrmRepartiDett.h"
#include "shared/Tform_DB.h"

TfrmReparti* frmReparti = nullptr;

TfrmReparti::TfrmReparti(ui::Application& app)
    : ui::Form(app, "frmReparti"), DBGrid1(this, "DBGrid1", &form_DB->SourceReparti) {
    setCaption("Reparti");
    helpContext = 1900;
    position = ui::FormPosition::ScreenCenter;
    clientWidth = 600;
    clientHeight = 480;
    borderIcons = ui::BorderIcons::helpOnly();
    conventions = {.focusColour = true, .arrowKeys = true};

    ToolBar1.arrange({&ToolBar1.spdHelp, &ToolBar1.spdAggiorna, &ToolBar1.spdIndietro, &ToolBar1.spdElimina,
                      &ToolBar1.spdInserisci, &ToolBar1.spdAvanti});
    Panel1.align = ui::Align::Bottom;
    listcard::arrangeSearchFields({{&Label1, &Edit1}}, 1, 8);
    Label1.bounds.width = 150;
    Edit1.bounds.left = 164;
    PopupMenu1.EliminaColonna1.visible = false;
    PopupMenu1.ResetGriglia1.visible = false;
    DBGrid1.align = ui::Align::Client;
    DBGrid1.readOnly = true;
    DBGrid1.addColumn("Descrizione", "Descrizione", 543);

    listcard::onAnyChange(searchBoxes(), [this] { Edit1Change(); });
    DBGrid1.onDblClick = [this] { spdAvantiClick(); };
    ToolBar1.spdAvanti.onClick = [this] { spdAvantiClick(); };
    ToolBar1.spdInserisci.onClick = [this] { spdInserisciClick(); };
    ToolBar1.spdElimina.onClick = [this] { spdEliminaClick(); };
    ToolBar1.spdAggiorna.onClick = [] { form_DB->TableReparti.requery(); };
}

void TfrmReparti::Edit1Change() { listcard::applyPrefixFilter(form_DB->TableReparti, searchBoxes()); }

void TfrmReparti::spdAvantiClick() { listcard::showCard(form_DB->TableReparti, *frmRepartiDett); }

void TfrmReparti::spdInserisciClick() {
    form_DB->TableReparti.setFilter("");
    const bool inserted = listcard::insertRow(form_DB->TableReparti, "Id", [](db::Query& reparto) {
        reparto.fieldByName("Numero").setAsString("1");
    });
    if (inserted) listcard::showCardOnNewRow(*frmRepartiDett, frmRepartiDett->ToolBar1);
}

void TfrmReparti::spdEliminaClick() {
    listcard::deleteAfterQuestion(application(), form_DB->TableReparti, "ID", "Sei sicuro di voler eliminare il Reparto?");
}
