/*
 * Edits the description and display colour of the customer category that TableCategoriaClienti
 * currently stands on. The description is bound to the row but the colour box is not:
 * mostraColoreCategoria loads it before the card is shown, and categoriaCompleta copies it back as
 * part of the save check.
 */
#include "registries/TfrmCategorieClienti.h"

#include "registries/colour_names.h"
#include "registries/small_registry_forms.h"
#include "shared/Tform_DB.h"

TfrmCategorieClienti* frmCategorieClienti = nullptr;

TfrmCategorieClienti::TfrmCategorieClienti(ui::Application& app)
    : ui::Form(app, "frmCategorieClienti"),
      DBEdit2(&Panel1, "DBEdit2", &form_DB->SourceCategoriaClienti, "Descrizione"),
      salvataggio(*this, ToolBar1,
                  {.query = form_DB->TableCategoriaClienti,
                   .body = &Panel1,
                   .check = [this] { return categoriaCompleta(); },
                   .beforeShow = [this] { mostraColoreCategoria(); }}) {
    setCaption("Categorie Clienti");
    Label1.focusControl = &DBEdit2;
    Label2.focusControl = &ColorBox1;
    helpContext = 2600;
    ToolBar1.spdHelp.setVisible(false);
    clientWidth = 480;
    DBEdit2.bounds.width = 320;
    registries::nameStandardColours(ColorBox1);
    ColorBox1.setSelected(ColorBox1.entries().front().color);
    ColorBox1.onChange = [this] {
        // Without a row there is nothing to save, so a colour picked on an empty query does not
        // count as a change.
        if (!form_DB->TableCategoriaClienti.isEmpty()) modified = true;
    };
}

void TfrmCategorieClienti::mostraColoreCategoria() {
    // Black is stored as 0 and shown as black; only a category without a colour shows white.
    const db::Field& colore = form_DB->TableCategoriaClienti.fieldByName("ColoreCategoria");
    ColorBox1.setSelected(colore.isNull() ? ui::clWhite : static_cast<ui::Color>(colore.asInteger()));
    modified = false;
}

bool TfrmCategorieClienti::categoriaCompleta() {
    if (!registries::textPresent(*this, DBEdit2, "Attenzione manca la Descrizione")) return false;
    db::Query& categoria = form_DB->TableCategoriaClienti;
    categoria.edit();
    // Written only once the description has passed, so a refused save leaves the row's colour as
    // it was.
    categoria.fieldByName("ColoreCategoria").setAsInteger(static_cast<int>(ColorBox1.selected()));
    return true;
}
