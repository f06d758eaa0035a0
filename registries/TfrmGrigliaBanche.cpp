/*
 * Lists the banks of Table5 and lets the user search them by name, IBAN or municipality, add, open
 * and delete them. The buttons and search boxes are driven by `lista` from the settings given in
 * the constructor, with AnaBanca as the card; a reload also covers Table8, the municipalities.
 */
#include "registries/TfrmGrigliaBanche.h"

#include "registries/TAnaBanca.h"
#include "shared/Tform_DB.h"
#include "shared/record_defaults.h"

TfrmGrigliaBanche* frmGrigliaBanche = nullptr;

TfrmGrigliaBanche::TfrmGrigliaBanche(ui::Application& app)
    : ui::Form(app, "frmGrigliaBanche"),
      DBGrid1(this, "DBGrid1", &form_DB->Source5),
      lista(*this, &ToolBar1, DBGrid1,
            {.query = form_DB->Table5,
             .card = [] { return &AnaBanca->salvataggio; },
             .search = {{&Edit2, "Banca"}, {&Edit3, "Iban"}, {&Edit4, "Comune"}},
             .deleteQuestion = "Sei sicuro di voler eliminare la Banca?",
             .newRow =
                 [](db::Query& banca) {
                     // The stored defaults go in first and Annullato after them, so a new bank
                     // starts as not annulled whatever the defaults say.
                     ApplicaPersonalizzazioni("Bank", banca, form_DB->TablePersonalizzazioni);
                     banca.fieldByName("Annullato").setAsBoolean(false);
                 },
             .alsoReload = {&form_DB->Table8}}) {
    setCaption("Banche");
    helpContext = 1550;
    windowState = ui::WindowState::Maximized;
    clientWidth = 1000;
    clientHeight = 640;

    GroupBox1.align = ui::Align::Bottom;
    listcard::arrangeSearchFields({{&Label1, &Edit2}, {&Label2, &Edit4}, {&Label3, &Edit3}});
    DBGrid1.addColumn("Banca", "Banca", 350);
    DBGrid1.addColumn("Comune", "Comune", 200);
    DBGrid1.addColumn("Iban", "Iban", 194);
}
