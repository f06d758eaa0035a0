#include "registries/TfrmCategoriePrezziar.h"

#include "registries/TfrmCategoriePrezziarDett.h"
#include "shared/Tform_DB.h"

TfrmCategoriePrezziar* frmCategoriePrezziar = nullptr;

TfrmCategoriePrezziar::TfrmCategoriePrezziar(ui::Application& app)
    : ui::Form(app, "frmCategoriePrezziar"), DBGrid1(this, "DBGrid1", &form_DB->SourceCategoriePrezziar) {
    setCaption("Categorie Articoli");
    helpContext = 2600;
    position = ui::FormPosition::ScreenCenter;
    clientWidth = 720;
    clientHeight = 520;
    borderIcons = ui::BorderIcons::helpOnly();
    conventions = {.focusColour = true, .arrowKeys = true};

    ToolBar1.arrange({&ToolBar1.spdHelp, &ToolBar1.spdAggiorna, &ToolBar1.spdIndietro, &ToolBar1.spdElimina,
                      &ToolBar1.spdInserisci, &ToolBar1.spdAvanti});
    PopupMenu1.EliminaColonna1.visible = PopupMenu1.ResetGriglia1.visible = false;
    Panel1.align = ui::Align::Bottom;
    listcard::arrangeSearchFields({{&Label1, &Edit1}}, 1, 8);
    Label1.bounds.width = 160;
    Edit1.bounds.left = 174;
    DBGrid1.align = ui::Align::Client;
    DBGrid1.readOnly = true;
    DBGrid1.addColumn("Descrizione", "Descrizione", 651);

    listcard::onAnyChange(searchBoxes(), [this] { Edit1Change(); });
    DBGrid1.onDblClick = [this] { spdAvantiClick(); };
    ToolBar1.spdAvanti.onClick = [this] { spdAvantiClick(); };
    ToolBar1.spdInserisci.onClick = [this] { spdInserisciClick(); };
    ToolBar1.spdElimina.onClick = [this] { spdEliminaClick(); };
    ToolBar1.spdAggiorna.onClick = [] { form_DB->TableCategoriePrezziar.requery(); };
}

void TfrmCategoriePrezziar::Edit1Change() {
    listcard::applyPrefixFilter(form_DB->TableCategoriePrezziar, searchBoxes());
}

void TfrmCategoriePrezziar::spdAvantiClick() {
    listcard::showCard(form_DB->TableCategoriePrezziar, *frmCategoriePrezziarDett);
}

void TfrmCategoriePrezziar::spdInserisciClick() {
    // The search box keeps its text.
    form_DB->TableCategoriePrezziar.setFilter("");
    const bool inserted = listcard::insertRow(form_DB->TableCategoriePrezziar, "Id", [](db::Query& categoria) {
        categoria.fieldByName("DaAggiornareWeb").setAsBoolean(true);
        categoria.fieldByName("parent_id").setAsInteger(0);
    });
    if (inserted) listcard::showCardOnNewRow(*frmCategoriePrezziarDett, frmCategoriePrezziarDett->ToolBar1);
}

void TfrmCategoriePrezziar::spdEliminaClick() {
    listcard::deleteAfterQuestion(application(), form_DB->TableCategoriePrezziar, "ID",
                                  "Sei sicuro di voler eliminare la Categoria?");
}
