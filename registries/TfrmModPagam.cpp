#include "registries/TfrmModPagam.h"

#include "registries/TfrmModPagamDett.h"
#include "shared/Tform_DB.h"
#include "shared/record_defaults.h"

TfrmModPagam* frmModPagam = nullptr;

TfrmModPagam::TfrmModPagam(ui::Application& app)
    : ui::Form(app, "frmModPagam"), DBGrid1(this, "DBGrid1", &form_DB->SourceModPaga) {
    setCaption("Modalità di Pagamento");
    helpContext = 1950;
    windowState = ui::WindowState::Maximized;
    clientWidth = 1000;
    clientHeight = 640;
    borderIcons = ui::BorderIcons::helpOnly();
    conventions = {.focusColour = true, .arrowKeys = true};

    Panel1.align = ui::Align::Bottom;
    listcard::arrangeSearchFields({{&Label1, &Edit1}}, 1, 8);
    Label1.bounds.width = 160;
    Edit1.bounds.left = 174;
    DBGrid1.align = ui::Align::Client;
    DBGrid1.readOnly = true;
    DBGrid1.addColumn("Descrizione", "Descrizione", 439);
    DBGrid1.addColumn("NumeroScadenze", "n°scadenze", 70);
    DBGrid1.addColumn("GG1Scadenza", "1°scadenza", 70);
    const int widths[] = {34, 34, 36, 37, 34, 39, 31, 31, 32, 31, 35};
    for (int n = 2; n <= 12; ++n)
        DBGrid1.addColumn("GG" + std::to_string(n) + "Scadenza", std::to_string(n) + "°", widths[n - 2]);

    onActivate = [this] { DBGrid1.bounds.width = clientWidth - 50; };
    listcard::onAnyChange(searchBoxes(), [this] { Edit1Change(); });
    listcard::sortOnTitleClick(DBGrid1);
    DBGrid1.onDblClick = [this] { spdAvantiClick(); };
    ToolBar1.spdAvanti.onClick = [this] { spdAvantiClick(); };
    ToolBar1.spdInserisci.onClick = [this] { spdInserisciClick(); };
    ToolBar1.spdElimina.onClick = [this] { spdEliminaClick(); };
    ToolBar1.spdAggiorna.onClick = [] { form_DB->TableModPaga.requery(); };
}

void TfrmModPagam::Edit1Change() { listcard::applyPrefixFilter(form_DB->TableModPaga, searchBoxes()); }

void TfrmModPagam::spdAvantiClick() { listcard::showCard(form_DB->TableModPaga, *frmModPagamDett); }

void TfrmModPagam::spdInserisciClick() {
    // The search box keeps its text.
    form_DB->TableModPaga.setFilter("");
    const bool inserted = listcard::insertRow(form_DB->TableModPaga, "Id", [](db::Query& metodo) {
        metodo.fieldByName("FatturaFineMese").setAsBoolean(false);
        ApplicaPersonalizzazioni("ModPagamento", metodo, form_DB->TablePersonalizzazioni);
    });
    if (inserted) listcard::showCardOnNewRow(*frmModPagamDett, frmModPagamDett->ToolBar1);
}

void TfrmModPagam::spdEliminaClick() {
    listcard::deleteAfterQuestion(application(), form_DB->TableModPaga, "ID",
                                  "Sei sicuro di voler eliminare la modalità di pagamento?");
}
