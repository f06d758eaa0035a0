#include "registries/TfrmCategorieClienti_Griglia.h"

#include "registries/TfrmCategorieClienti.h"
#include "registries/small_registry_forms.h"
#include "shared/Tform_DB.h"
#include "shared/record_persistence.h"

TfrmCategorieClienti_Griglia* frmCategorieClienti_Griglia = nullptr;

TfrmCategorieClienti_Griglia::TfrmCategorieClienti_Griglia(ui::Application& app)
    : ui::Form(app, "frmCategorieClienti_Griglia"), DBGrid1(this, "DBGrid1", &form_DB->SourceCategoriaClienti) {
    setCaption("Categorie Clienti");
    helpContext = 2600;
    windowState = ui::WindowState::Maximized;
    clientWidth = 800;
    clientHeight = 600;
    registries::arrangeDescriptionList(*this, ToolBar1, Label1, Edit1, DBGrid1, PopupMenu1, 610);

    listcard::onAnyChange(searchBoxes(), [this] { Edit1Change(); });
    DBGrid1.onDblClick = [this] { spdAvantiClick(); };
    ToolBar1.spdAvanti.onClick = [this] { spdAvantiClick(); };
    ToolBar1.spdInserisci.onClick = [this] { spdInserisciClick(); };
    ToolBar1.spdElimina.onClick = [this] { spdEliminaClick(); };
    ToolBar1.spdAggiorna.onClick = [] { form_DB->TableCategoriaClienti.requery(); };
}

void TfrmCategorieClienti_Griglia::Edit1Change() {
    listcard::applyPrefixFilter(form_DB->TableCategoriaClienti, searchBoxes());
}

void TfrmCategorieClienti_Griglia::spdAvantiClick() {
    if (form_DB->TableCategoriaClienti.isEmpty()) return;
    frmCategorieClienti->mostraColoreCategoria();
    frmCategorieClienti->showModal();
}

void TfrmCategorieClienti_Griglia::spdInserisciClick() {
    form_DB->TableCategoriaClienti.setFilter("");
    const bool inserted = listcard::insertRow(form_DB->TableCategoriaClienti, "Id", [](db::Query& categoria) {
        categoria.fieldByName("ColoreCategoria").setAsInteger(static_cast<int>(ui::clWhite));
    });
    if (!inserted) return;
    frmCategorieClienti->ColorBox1.setSelected(ui::clWhite);
    listcard::showCardOnNewRow(*frmCategorieClienti, frmCategorieClienti->ToolBar1);
}

void TfrmCategorieClienti_Griglia::spdEliminaClick() {
    db::Query& categoria = form_DB->TableCategoriaClienti;
    if (categoria.isEmpty()) return;
    if (application().messageBox("Sei sicuro di voler eliminare la Categoria?", "Messaggio di avviso",
                                 ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES)
        return;
    form_DB->Connessione.execute(
        "UPDATE Clienti INNER JOIN ClientiCategoria ON Clienti.Categoria_ID = ClientiCategoria.ID SET "
        "Clienti.ColoreCategoria = null WHERE Clienti.Categoria_ID = " +
        std::to_string(categoria.fieldByName("ID").asLargeInt()));
    EliminaRecord(categoria, "ID");
}
