#include "registries/TfrmGrigliaComuni.h"

#include "registries/TfrmComuniDett.h"
#include "shared/Tform_DB.h"

TfrmGrigliaComuni* frmGrigliaComuni = nullptr;

TfrmGrigliaComuni::TfrmGrigliaComuni(ui::Application& app)
    : ui::Form(app, "frmGrigliaComuni"), DBGrid1(this, "DBGrid1", &form_DB->Source8) {
    setCaption("Comuni");
    helpContext = 1700;
    windowState = ui::WindowState::Maximized;
    clientWidth = 1000;
    clientHeight = 640;
    borderIcons = ui::BorderIcons::helpOnly();
    conventions = {.focusColour = true, .arrowKeys = true};

    ToolBar1.arrange({&ToolBar1.spdHelp, &ToolBar1.spdAggiorna, &ToolBar1.spdIndietro, &ToolBar1.spdElimina,
                      &ToolBar1.spdInserisci, &ToolBar1.spdAvanti});
    Panel1.align = ui::Align::Bottom;
    Panel1.color = ui::clMoneyGreen;
    Label1.font.bold = true;
    Label1.bounds = {10, 6, 120, 17};
    listcard::arrangeSearchFields({{&Label2, &Edit2}, {&Label3, &Edit4}, {&Label4, &txtCap}, {&Label5, &Edit3},
                                   {&Label6, &Edit1}, {&Label7, &Edit5}},
                                  3, 28);
    DBGrid1.align = ui::Align::Client;
    DBGrid1.readOnly = true;
    DBGrid1.addColumn("Comune", "Comune", 250);
    DBGrid1.addColumn("Provincia", "Prov.", 45);
    DBGrid1.addColumn("Cap", "Cap", 60);
    DBGrid1.addColumn("COD_ISTAT", "Cod. Istat", 80);
    DBGrid1.addColumn("CODICE_F", "Cod. Belfiore", 90);
    DBGrid1.addColumn("PrefNaz", "Prefisso Tel.", 90);

    listcard::onAnyChange(searchBoxes(), [this] { Edit1Change(); });
    listcard::sortOnTitleClick(DBGrid1);
    DBGrid1.onDblClick = [this] { spdAvantiClick(); };
    ToolBar1.spdAvanti.onClick = [this] { spdAvantiClick(); };
    ToolBar1.spdInserisci.onClick = [this] { spdInserisciClick(); };
    ToolBar1.spdElimina.onClick = [this] { spdEliminaClick(); };
    ToolBar1.spdAggiorna.onClick = [] { form_DB->Table8.requery(); };
}

void TfrmGrigliaComuni::Edit1Change() { listcard::applyPrefixFilter(form_DB->Table8, searchBoxes()); }

void TfrmGrigliaComuni::spdAvantiClick() { listcard::showCard(form_DB->Table8, *frmComuniDett); }

void TfrmGrigliaComuni::spdInserisciClick() {
    // The search boxes keep their text.
    form_DB->Table8.setFilter("");
    const bool inserted = listcard::insertRow(form_DB->Table8, "Id", [](db::Query& comune) {
        comune.edit();
        comune.fieldByName("Cap").setAsString("00000");
    });
    if (inserted) listcard::showCardOnNewRow(*frmComuniDett, frmComuniDett->ToolBar1);
}

void TfrmGrigliaComuni::spdEliminaClick() {
    listcard::deleteAfterQuestion(application(), form_DB->Table8, "ID", "Sei sicuro di voler eliminare il Comune ?");
}
