#include "registries/TfrmCategorieFornitori_Griglia.h"

#include "registries/TfrmCategorieFornitori.h"
#include "registries/small_registry_forms.h"
#include "shared/Tform_DB.h"

TfrmCategorieFornitori_Griglia* frmCategorieFornitori_Griglia = nullptr;

TfrmCategorieFornitori_Griglia::TfrmCategorieFornitori_Griglia(ui::Application& app)
    : ui::Form(app, "frmCategorieFornitori_Griglia"), DBGrid1(this, "DBGrid1", &form_DB->SourceCategoriaFornitori) {
    setCaption("Categorie Fornitori");
    helpContext = 2600;
    windowState = ui::WindowState::Maximized;
    clientWidth = 800;
    clientHeight = 600;
    registries::arrangeDescriptionList(*this, ToolBar1, Label1, Edit1, DBGrid1, PopupMenu1, 589);

    listcard::onAnyChange(searchBoxes(), [this] { Edit1Change(); });
    DBGrid1.onDblClick = [this] { spdAvantiClick(); };
    ToolBar1.spdAvanti.onClick = [this] { spdAvantiClick(); };
    ToolBar1.spdInserisci.onClick = [this] { spdInserisciClick(); };
    ToolBar1.spdElimina.onClick = [this] { spdEliminaClick(); };
    ToolBar1.spdAggiorna.onClick = [] { form_DB->TableCategorieFornitori.requery(); };
}

void TfrmCategorieFornitori_Griglia::Edit1Change() {
    listcard::applyPrefixFilter(form_DB->TableCategorieFornitori, searchBoxes());
}

void TfrmCategorieFornitori_Griglia::spdAvantiClick() {
    listcard::showCard(form_DB->TableCategorieFornitori, *frmCategorieFornitori);
}

void TfrmCategorieFornitori_Griglia::spdInserisciClick() {
    db::Query& categoria = form_DB->TableCategorieFornitori;
    categoria.setFilter("");
    // Stored with a blank description, shown with none: the editor requires one.
    const bool inserted = listcard::insertRow(categoria, "Id", [](db::Query& nuova) {
        nuova.fieldByName("Descrizione").setAsString(" ");
    });
    if (!inserted) return;
    categoria.edit();
    categoria.fieldByName("Descrizione").setAsString("");
    listcard::showCardOnNewRow(*frmCategorieFornitori, frmCategorieFornitori->ToolBar1);
}

void TfrmCategorieFornitori_Griglia::spdEliminaClick() {
    listcard::deleteAfterQuestion(application(), form_DB->TableCategorieFornitori, "ID",
                                  "Sei sicuro di voler eliminare la Categoria?");
}
