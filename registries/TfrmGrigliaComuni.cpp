/*
 * Lists the municipalities of Table8, with six search boxes each tied to one column. `lista`
 * carries out the searching, adding and deleting from the constructor's settings and opens
 * frmComuniDett as the card. Other screens reach the same list through addRow and pickRow, and an
 * insert leaves the typed search in place.
 */
#include "registries/TfrmGrigliaComuni.h"

#include "registries/TfrmComuniDett.h"
#include "shared/Tform_DB.h"

TfrmGrigliaComuni* frmGrigliaComuni = nullptr;

TfrmGrigliaComuni::TfrmGrigliaComuni(ui::Application& app)
    : ui::Form(app, "frmGrigliaComuni"),
      DBGrid1(this, "DBGrid1", &form_DB->Source8),
      lista(*this, &ToolBar1, DBGrid1,
            {.query = form_DB->Table8,
             .card = [] { return &frmComuniDett->salvataggio; },
             .search = {{&Edit2, "Comune"},
                        {&Edit3, "COD_ISTAT"},
                        {&Edit1, "CODICE_F"},
                        {&Edit4, "Provincia"},
                        {&Edit5, "PrefNaz"},
                        {&txtCap, "Cap"}},
             .deleteQuestion = "Sei sicuro di voler eliminare il Comune ?",
             .newRow =
                 [](db::Query& comune) {
                     // The row must be in edit mode before the field is written. The postal code
                     // is text, so the starting value keeps its five zeros; as a number it would
                     // shrink to 0.
                     comune.edit();
                     comune.fieldByName("Cap").setAsString("00000");
                 },
             .insertKeepsSearch = true}) {
    setCaption("Comuni");
    helpContext = 1700;
    windowState = ui::WindowState::Maximized;
    clientWidth = 1000;
    clientHeight = 640;

    ToolBar1.arrange({&ToolBar1.spdHelp, &ToolBar1.spdAggiorna, &ToolBar1.spdIndietro, &ToolBar1.spdElimina,
                      &ToolBar1.spdInserisci, &ToolBar1.spdAvanti});
    Panel1.align = ui::Align::Bottom;
    Panel1.color = ui::clMoneyGreen;
    Label1.font.bold = true;
    // This order sets only the layout of the panel. Which column a box searches is decided by the
    // `search` pairs above, so the two lists may be reordered independently.
    listcard::arrangeSearchFields({{&Label2, &Edit2}, {&Label3, &Edit4}, {&Label4, &txtCap}, {&Label5, &Edit3},
                                   {&Label6, &Edit1}, {&Label7, &Edit5}});
    DBGrid1.addColumn("Comune", "Comune", 250);
    DBGrid1.addColumn("Provincia", "Prov.", 45);
    DBGrid1.addColumn("Cap", "Cap", 60);
    DBGrid1.addColumn("COD_ISTAT", "Cod. Istat", 80);
    DBGrid1.addColumn("CODICE_F", "Cod. Belfiore", 90);
    DBGrid1.addColumn("PrefNaz", "Prefisso Tel.", 90);
}
