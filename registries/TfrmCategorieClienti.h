#pragma once
// The editor of one customer category, with its display colour: the current row of the category list's query.
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "shared/list_card.h"

class TfrmCategorieClienti : public ui::Form {
public:
    explicit TfrmCategorieClienti(ui::Application& app);

    listcard::CardToolBar ToolBar1{this};
    ui::Panel Panel1{this, "Panel1"};
    ui::Label Label1{&Panel1, "Label1", "Descrizione"};
    ui::DBEdit DBEdit2;
    ui::Label Label2{&Panel1, "Label2", "Colore visualizzazione"};
    ui::ColorBox ColorBox1{&Panel1, "ColorBox1"};

    // Salva, Indietro, Annulla; `salvataggio.failed` is the save-refused flag, `modified` the unsaved-changes flag.
    listcard::CardSaving salvataggio;

    // What every opener does before showing the editor on an existing category: the colour box on the
    // category's colour (white when it has none) and no unsaved changes.
    void mostraColoreCategoria();

private:
    // The description is required; the chosen colour goes into the row.
    bool categoriaCompleta();
};

extern TfrmCategorieClienti* frmCategorieClienti;
