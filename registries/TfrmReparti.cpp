#include "registries/TfrmReparti.h"

#include "registries/TfrmRepartiDett.h"
#include "registries/small_registry_forms.h"
#include "shared/Tform_DB.h"

TfrmReparti* frmReparti = nullptr;

TfrmReparti::TfrmReparti(ui::Application& app)
    : ui::Form(app, "frmReparti"), DBGrid1(this, "DBGrid1", &form_DB->SourceReparti) {
    setCaption("Reparti");
    helpContext = 1900;
    position = ui::FormPosition::ScreenCenter;
    clientWidth = 600;
    clientHeight = 480;
    registries::arrangeDescriptionList(*this, ToolBar1, Label1, Edit1, DBGrid1, PopupMenu1, 543);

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
    listcard::deleteAfterQuestion(application(), form_DB->TableReparti, "ID",
                                  "Sei sicuro di voler eliminare il Reparto?");
}
