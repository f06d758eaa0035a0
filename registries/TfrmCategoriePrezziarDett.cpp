/*
 * Edits one article category: its description, picture path, web flag and higher category. The
 * first three are bound to the current row of TableCategoriePrezziar, but the higher category is
 * not: FormActivate turns parent_id into a description in the combo box, and controllaRecord turns
 * the chosen description back into an id when the card is saved.
 */
#include "registries/TfrmCategoriePrezziarDett.h"

#include <filesystem>

#include "shared/Tform_DB.h"
#include "shared/form_services.h"
#include "shared/text_helpers.h"

TfrmCategoriePrezziarDett* frmCategoriePrezziarDett = nullptr;

TfrmCategoriePrezziarDett::TfrmCategoriePrezziarDett(ui::Application& app)
    : ui::Form(app, "frmCategoriePrezziarDett"),
      DBEdit2(&Panel1, "DBEdit2", &form_DB->SourceCategoriePrezziar, "Descrizione"),
      DBEdit16(&Panel1, "DBEdit16", &form_DB->SourceCategoriePrezziar, "Immagine"),
      DBCheckBox3(&Panel1, "DBCheckBox3", &form_DB->SourceCategoriePrezziar, "DaAggiornareWeb",
                  "Da aggiornare su web"),
      salvataggio(*this, ToolBar1,
                  {.query = form_DB->TableCategoriePrezziar,
                   .body = &Panel1,
                   .check = [this] { return controllaRecord(); }}) {
    setCaption("Categorie Articoli");
    Label1.focusControl = &DBEdit2;
    Label2.focusControl = &ComboBox1;
    Label3.focusControl = &DBEdit16;
    helpContext = 2600;
    ToolBar1.spdHelp.setVisible(false);

    ComboBox1.style = ui::ComboStyle::DropDownList;
    ComboBox1.setSorted(true);
    ComboBox1.onClick = [this] { modified = true; };
    ComboBox1.onKeyDown = [this](ui::Key& key, ui::ShiftState) {
        if (key != ui::Key::Backspace && key != ui::Key::Delete) return;
        // Item 0 is also what FormActivate falls back to when the higher category is not found in
        // the list.
        ComboBox1.setItemIndex(0);
        modified = true;
    };
    DBCheckBox3.onClick = [this] { modified = true; };
    Button4.onClick = [this] { Button4Click(); };
    Button2.onClick = [this] { Button2Click(); };
    onActivate = [this] { FormActivate(); };

    clientWidth = 560;
    DBEdit2.bounds.width = ComboBox1.bounds.width = DBEdit16.bounds.width = 320;
}

void TfrmCategoriePrezziarDett::FormActivate() {
    db::Query& categoria = form_DB->TableCategoriePrezziar;
    const int id = categoria.fieldByName("Id").asInteger();
    // Without a valid id there is no row to exclude or to look up, so the combo box keeps its
    // present contents.
    if (id <= 0) return;
    const int superiore = categoria.fieldByName("parent_id").asInteger();
    ComboBox1.clearItems();
    ComboBox1.addItem("");  // no higher category
    db::Query altre(&form_DB->Connessione);
    // The category itself is left out, so it cannot be chosen as its own higher category.
    altre.sql.setText("SELECT * from PrezziarCategorie WHERE Id <> " + std::to_string(id) + " order by Descrizione");
    altre.open();
    std::string scelta;
    for (; !altre.eof(); altre.next()) {
        const std::string descrizione = altre.fieldByName("Descrizione").asString();
        ComboBox1.addItem(descrizione);
        if (superiore > 0 && altre.fieldByName("Id").asInteger() == superiore) scelta = descrizione;
    }
    // The list is sorted, so an entry's position need not follow the order in which it was added.
    // The selection is therefore looked up by description once the list is complete.
    const int posizione = ComboBox1.indexOf(scelta);
    ComboBox1.setItemIndex(posizione < 0 ? 0 : posizione);
}

void TfrmCategoriePrezziarDett::Button4Click() {
    PictureDialog& dialogo = form_DB->OpenPictureDialog;
    if (!dialogo.execute(application()) || dialogo.settings.fileName.empty()) return;
    // The path is written from code and not typed into the bound box, so the row is put into edit
    // and modified is set by hand.
    form_DB->TableCategoriePrezziar.edit();
    form_DB->TableCategoriePrezziar.fieldByName("Immagine").setAsString(dialogo.settings.fileName);
    modified = true;
}

void TfrmCategoriePrezziarDett::Button2Click() {
    const std::string immagine = form_DB->TableCategoriePrezziar.fieldByName("Immagine").asString();
    std::error_code errore;
    // Passing the error code keeps an unreadable path from throwing; it simply counts as no file
    // and nothing opens.
    if (immagine.empty() || !std::filesystem::is_regular_file(immagine, errore)) return;
    formOffering<PictureViewer>(application(), "frmImmagine").showPicture(immagine);
}

bool TfrmCategoriePrezziarDett::controllaRecord() {
    if (DBEdit2.text().empty()) {
        application().messageBox("Attenzione manca la Descrizione", "Messaggio di Errore", ui::MB_OK);
        DBEdit2.setFocus();
        return false;
    }
    db::Query& categoria = form_DB->TableCategoriePrezziar;
    categoria.edit();
    db::Field& superiore = categoria.fieldByName("parent_id");
    // Cleared before the lookup, so an empty choice or a description without a match leaves the
    // category with no higher one. If the chosen description belongs to the row with Id 7,
    // parent_id becomes 7.
    superiore.clear();
    if (ComboBox1.text().empty()) return true;
    db::Query scelta(&form_DB->Connessione);
    scelta.sql.setText("SELECT * from PrezziarCategorie WHERE Descrizione = :descrizione");
    // Bound as a parameter because a description may contain an apostrophe, which would end a
    // quoted SQL text.
    scelta.bind("descrizione", ComboBox1.text());
    scelta.open();
    if (!scelta.isEmpty()) superiore.setAsInteger(scelta.fieldByName("Id").asInteger());
    return true;
}
