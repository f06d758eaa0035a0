/*
 * Lists the payment methods of TableModPaga with a search by description, and shows for each one
 * the number of instalments and the days of all twelve. `lista` runs the buttons and opens
 * frmModPagamDett as the card, while addRow and pickRow offer the list to other screens.
 */
#include "registries/TfrmModPagam.h"

#include "registries/TfrmModPagamDett.h"
#include "shared/Tform_DB.h"
#include "shared/record_defaults.h"

TfrmModPagam* frmModPagam = nullptr;

TfrmModPagam::TfrmModPagam(ui::Application& app)
    : ui::Form(app, "frmModPagam"),
      DBGrid1(this, "DBGrid1", &form_DB->SourceModPaga),
      lista(*this, &ToolBar1, DBGrid1,
            {.query = form_DB->TableModPaga,
             .card = [] { return &frmModPagamDett->salvataggio; },
             .search = {{&Edit1, "Descrizione"}},
             .deleteQuestion = "Sei sicuro di voler eliminare la modalità di pagamento?",
             .newRow =
                 [](db::Query& metodo) {
                     // Written before the stored defaults, so that a default for this column can
                     // still replace it.
                     metodo.fieldByName("FatturaFineMese").setAsBoolean(false);
                     ApplicaPersonalizzazioni("ModPagamento", metodo, form_DB->TablePersonalizzazioni);
                 },
             .insertKeepsSearch = true}) {
    setCaption("Modalità di Pagamento");
    helpContext = 1950;
    windowState = ui::WindowState::Maximized;
    clientWidth = 1000;
    clientHeight = 640;

    Panel1.align = ui::Align::Bottom;
    listcard::arrangeSearchFields({{&Label1, &Edit1}});
    DBGrid1.addColumn("Descrizione", "Descrizione", 439);
    DBGrid1.addColumn("NumeroScadenze", "n°scadenze", 70);
    DBGrid1.addColumn("GG1Scadenza", "1°scadenza", 70);
    const int widths[] = {34, 34, 36, 37, 34, 39, 31, 31, 32, 31, 35};
    // The first instalment has its own column above, so the widths start at the second: n = 2
    // takes widths[0], 34, and n = 12 takes widths[10], 35. A higher limit needs one more width.
    for (int n = 2; n <= 12; ++n)
        DBGrid1.addColumn("GG" + std::to_string(n) + "Scadenza", std::to_string(n) + "°", widths[n - 2]);

    onActivate = [this] { DBGrid1.bounds.width = clientWidth - 50; };
}
