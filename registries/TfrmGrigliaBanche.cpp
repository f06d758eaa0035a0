#include "registries/TfrmGrigliaBanche.h"

#include "registries/TAnaBanca.h"
#include "shared/Tform_DB.h"
#include "shared/record_defaults.h"

TfrmGrigliaBanche* frmGrigliaBanche = nullptr;

TfrmGrigliaBanche::TfrmGrigliaBanche(ui::Application& app)
    : ui::Form(app, "frmGrigliaBanche"), DBGrid1(this, "DBGrid1", &form_DB->Source5) {
    setCaption("Banche");
    helpContext = 1550;
    windowState = ui::WindowState::Maximized;
    clientWidth = 1000;
    clientHeight = 640;
    borderIcons = ui::BorderIcons::helpOnly();
    conventions = {.focusColour = true, .arrowKeys = true};

    GroupBox1.align = ui::Align::Bottom;
    listcard::arrangeSearchFields({{&Label1, &Edit2}, {&Label2, &Edit4}, {&Label3, &Edit3}}, 3, 8);
    DBGrid1.align = ui::Align::Client;
    DBGrid1.readOnly = true;
    DBGrid1.addColumn("Banca", "Banca", 350);
    DBGrid1.addColumn("Comune", "Comune", 200);
    DBGrid1.addColumn("Iban", "Iban", 194);

    listcard::onAnyChange(searchBoxes(), [this] { Edit4Change(); });
    listcard::sortOnTitleClick(DBGrid1);
    DBGrid1.onDblClick = [this] { spdAvantiClick(); };
    ToolBar1.spdAvanti.onClick = [this] { spdAvantiClick(); };
    ToolBar1.spdInserisci.onClick = [this] { spdInserisciClick(); };
    ToolBar1.spdElimina.onClick = [this] { spdEliminaClick(); };
    ToolBar1.spdAggiorna.onClick = [this] { spdAggiornaClick(); };
}

void TfrmGrigliaBanche::Edit4Change() { listcard::applyPrefixFilter(form_DB->Table5, searchBoxes()); }

void TfrmGrigliaBanche::spdAvantiClick() { listcard::showCard(form_DB->Table5, *AnaBanca); }

void TfrmGrigliaBanche::spdInserisciClick() {
    for (listcard::SearchBox& s : searchBoxes()) s.box->clear();
    form_DB->Table5.setFilter("");
    const bool inserted = listcard::insertRow(form_DB->Table5, "Id", [](db::Query& banca) {
        ApplicaPersonalizzazioni("Bank", banca, form_DB->TablePersonalizzazioni);
        banca.fieldByName("Annullato").setAsBoolean(false);
    });
    if (inserted) listcard::showCardOnNewRow(*AnaBanca, AnaBanca->ToolBar1);
}

void TfrmGrigliaBanche::spdEliminaClick() {
    listcard::deleteAfterQuestion(application(), form_DB->Table5, "ID", "Sei sicuro di voler eliminare la Banca?");
}

void TfrmGrigliaBanche::spdAggiornaClick() {
    form_DB->Table5.requery();
    form_DB->Table8.requery();
}
