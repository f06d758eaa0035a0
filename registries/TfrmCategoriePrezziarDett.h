#pragma once
// The card of one article category: the current row of the category query, with its higher category chosen by
// description.
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "shared/list_card.h"

class TfrmCategoriePrezziarDett : public ui::Form {
public:
    explicit TfrmCategoriePrezziarDett(ui::Application& app);

    listcard::CardToolBar ToolBar1{this};
    ui::Panel Panel1{this, "Panel1"};
    ui::Label Label1{&Panel1, "Label1", "Descrizione"};
    ui::DBEdit DBEdit2;
    ui::Label Label2{&Panel1, "Label2", "Categoria superiore"};
    ui::ComboBox ComboBox1{&Panel1, "ComboBox1"};
    ui::Label Label3{&Panel1, "Label3", "Immagine"};
    ui::DBEdit DBEdit16;
    ui::Button Button4{&Panel1, "Button4", "Trova"};
    ui::Button Button2{&Panel1, "Button2", "Vedi"};
    ui::DBCheckBox DBCheckBox3;

    // Salva, Indietro, Annulla; `salvataggio.failed` is the category's save-refused flag, the form's `modified`
    // its unsaved-changes flag.
    listcard::CardSaving salvataggio;

    // Fills "Categoria superiore" with the other categories and selects the current higher one.
    void FormActivate();
    // Chooses the picture file.
    void Button4Click();
    // The picture in the picture viewer, when its file exists.
    void Button2Click();

private:
    bool controllaRecord();
};

extern TfrmCategoriePrezziarDett* frmCategoriePrezziarDett;
