/*
 * Builds the card of one municipality and wires its controls to the row Table8 stands on, reached
 * through form_DB. Edit boxes and check boxes are bound in the constructor's initialiser list, the
 * three lookup boxes in its body. The handlers set the form's modified flag, and salvataggio calls
 * back into descrizionePresente as its check. form_DB must exist before the card is built, because
 * the initialisers already dereference it.
 */
#include "registries/TfrmComuniDett.h"

#include "shared/Tform_DB.h"

TfrmComuniDett* frmComuniDett = nullptr;

namespace {

// The list's key column goes into `field` of the edited row, while the user sees the `shown`
// column: for the province, PROVINCIA is stored and CAPOLUOGO displayed.
void bindLookup(ui::DBLookupComboBox& box, const char* field, db::DataSource& list, const char* key,
                const char* shown) {
    box.setDataSource(&form_DB->Source8);
    box.setDataField(field);
    box.keyField = key;
    box.listField = shown;
    box.setListSource(&list);
}

}  // namespace

TfrmComuniDett::TfrmComuniDett(ui::Application& app)
    : ui::Form(app, "frmComuniDett"),
      DBEdit1(&Panel1, "DBEdit1", &form_DB->Source8, "Comune"),
      DBEdit2(&Panel1, "DBEdit2", &form_DB->Source8, "Cap"),
      DBEdit5(&Panel1, "DBEdit5", &form_DB->Source8, "COD_ISTAT"),
      DBEdit11(&Panel1, "DBEdit11", &form_DB->Source8, "CODICE_F"),
      DBEdit3(&Panel1, "DBEdit3", &form_DB->Source8, "PrefNaz"),
      DBEdit4(&Panel1, "DBEdit4", &form_DB->Source8, "Longitudine"),
      DBEdit6(&Panel1, "DBEdit6", &form_DB->Source8, "Latitudine"),
      DBCheckBox1(&Panel1, "DBCheckBox1", &form_DB->Source8, "Capoluogo", "Capoluogo"),
      DBCheckBox2(&Panel1, "DBCheckBox2", &form_DB->Source8, "ImportatoXml", "importato da xml"),
      salvataggio(*this, ToolBar1,
                  {.query = form_DB->Table8, .body = &Panel1, .check = [this] { return descrizionePresente(); }}) {
    setCaption("Comuni");
    Label1.focusControl = &DBEdit1;
    Label2.focusControl = &DBEdit2;
    Label3.focusControl = &DBEdit5;
    Label4.focusControl = &DBEdit11;
    Label5.focusControl = &DBEdit3;
    Label6.focusControl = &DBLookupComboBox1;
    Label7.focusControl = &DBLookupComboBox2;
    Label8.focusControl = &DBLookupComboBox3;
    Label9.focusControl = &DBEdit4;
    Label10.focusControl = &DBEdit6;
    helpContext = 1750;

    bindLookup(DBLookupComboBox1, "Provincia", form_DB->SourceProvince, "PROVINCIA", "CAPOLUOGO");
    bindLookup(DBLookupComboBox2, "Regione_ID", form_DB->SourceRegioni, "IDRegione", "Descrizione");
    bindLookup(DBLookupComboBox3, "Nazione_ID", form_DB->SourceNazioni, "IDNazione", "DENOMINAZ");
    DBLookupComboBox1.onClick = [this] { DBLookupComboBox1Click(); };
    DBLookupComboBox2.onClick = DBLookupComboBox3.onClick = [this] { modified = true; };
    // The lookup boxes keep Enter and the arrows for their lists: the form's conventions are theirs only in
    // part, so the colour and the modified flag are set here.
    for (ui::DBLookupComboBox* box : {&DBLookupComboBox1, &DBLookupComboBox2, &DBLookupComboBox3}) {
        box->followsConventions = false;
        // The pointer is captured by value because the loop variable is gone when the event fires;
        // a reference to it would dangle.
        box->onEnter = [box] { box->color = ui::clAqua; };
        box->onExit = [box] { box->color = ui::clWhite; };
        box->onKeyPress = [this](char32_t&) { modified = true; };
        // Backspace or Delete empties the box's own column.
        box->onKeyDown = [this, box](ui::Key& key, ui::ShiftState) {
            // Other keys leave the column alone here. Clearing the province this way does not
            // touch Regione_ID in this handler.
            if (key != ui::Key::Backspace && key != ui::Key::Delete) return;
            box->clearValue();
            modified = true;
        };
    }

    for (ui::DBCheckBox* check : {&DBCheckBox1, &DBCheckBox2}) {
        check->valueChecked = "True";
        check->valueUnchecked = "False";
        check->onClick = [this] { modified = true; };
    }
    DBCheckBox2.tabStop = false;
    clientWidth = 560;
    for (ui::Control* c : std::initializer_list<ui::Control*>{&DBEdit1, &DBLookupComboBox1, &DBLookupComboBox2,
                                                               &DBLookupComboBox3})
        c->bounds.width = 320;
}

// Copies Regione_ID from the row TableProvince stands on, so that row must already be the chosen
// province. A province without a region leaves the municipality's region as it was.
void TfrmComuniDett::DBLookupComboBox1Click() {
    const db::Field& regione = form_DB->TableProvince.fieldByName("Regione_ID");
    if (!regione.isNull()) {
        // The row is put in edit state before its field is assigned.
        form_DB->Table8.edit();
        form_DB->Table8.fieldByName("Regione_ID").setValue(regione.value());
    }
    // Set even when no region was copied, since the province itself was picked.
    modified = true;
}

// On an empty description it tells the user, puts the focus back on DBEdit1 and returns false.
bool TfrmComuniDett::descrizionePresente() {
    if (!DBEdit1.text().empty()) return true;
    application().messageBox("Attenzione manca la Descrizione del Comune", "Messaggio di errore", ui::MB_OK);
    DBEdit1.setFocus();
    return false;
}
