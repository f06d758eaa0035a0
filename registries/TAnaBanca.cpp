/*
 * Edits one bank record through controls bound to Source5 of form_DB, while salvataggio runs the
 * toolbar and works on Table5. form_DB has to exist before this form is constructed, because the
 * bindings take addresses inside it. The bank's name is the one field the form itself insists on,
 * through the check it hands to salvataggio.
 */
#include "registries/TAnaBanca.h"

#include "shared/Tform_DB.h"

TAnaBanca* AnaBanca = nullptr;

// The `check` lambda captures `this`; salvataggio is a member of the form, so the pointer stays
// valid for as long as the lambda is held there.
TAnaBanca::TAnaBanca(ui::Application& app)
    : ui::Form(app, "AnaBanca"),
      DBEdit1(&Panel1, "DBEdit1", &form_DB->Source5, "Banca"),
      DBEdit5(&Panel1, "DBEdit5", &form_DB->Source5, "Via"),
      DBEdit6(&Panel1, "DBEdit6", &form_DB->Source5, "Numero"),
      DBEdit9(&Panel1, "DBEdit9", &form_DB->Source5, "Telefono"),
      DBEdit10(&Panel1, "DBEdit10", &form_DB->Source5, "Fax"),
      DBEdit11(&Panel1, "DBEdit11", &form_DB->Source5, "Email"),
      DBEdit7(&Panel1, "DBEdit7", &form_DB->Source5, "Cap"),
      DBEdit8(&Panel1, "DBEdit8", &form_DB->Source5, "Provincia"),
      DBEdit14(&Panel1, "DBEdit14", &form_DB->Source5, "Iban"),
      DBEdit28(&Panel1, "DBEdit28", &form_DB->Source5, "SaldoInizioAnno"),
      DBEdit2(&Panel1, "DBEdit2", &form_DB->Source5, "Beneficiario"),
      salvataggio(*this, ToolBar1,
                  {.query = form_DB->Table5, .body = &Panel1, .check = [this] { return denominazionePresente(); }}) {
    setCaption("Anagrafica Banche");
    Label1.focusControl = &DBEdit1;
    Label2.focusControl = &DBEdit5;
    Label3.focusControl = &DBEdit6;
    Label4.focusControl = &DBLookupComboBox1;
    Label5.focusControl = &DBEdit9;
    Label6.focusControl = &DBEdit10;
    Label7.focusControl = &DBEdit11;
    Label8.focusControl = &DBEdit7;
    Label9.focusControl = &DBEdit8;
    Label10.focusControl = &DBEdit14;
    Label11.focusControl = &DBEdit28;
    Label12.focusControl = &DBEdit2;
    helpContext = 1500;

    // The municipality's name itself goes into the bank's Comune, not a key: Source5 holds the
    // value, Source8 only supplies the list.
    DBLookupComboBox1.setDataSource(&form_DB->Source5);
    DBLookupComboBox1.setDataField("Comune");
    DBLookupComboBox1.keyField = "Comune";
    DBLookupComboBox1.listField = "Comune";
    DBLookupComboBox1.setListSource(&form_DB->Source8);
    listcard::chooseMunicipalityIn(DBLookupComboBox1, form_DB->Table5);

    clientWidth = 560;
    const std::initializer_list<ui::Control*> wide{&DBEdit1,  &DBEdit5,  &DBLookupComboBox1,
                                                   &DBEdit11, &DBEdit14, &DBEdit2};
    for (ui::Control* c : wide) c->bounds.width = 320;
    DBEdit28.numeric = true;
    // An IBAN is kept without spaces.
    DBEdit14.onKeyPress = [](char32_t& key) {
        // A key of 0 drops the keystroke, so typing "IT60 X" leaves "IT60X".
        if (key == ' ') key = 0;
    };
}

// Looks at the text in the box, not at the stored field, so a name just typed counts.
bool TAnaBanca::denominazionePresente() {
    if (!DBEdit1.text().empty()) return true;
    application().messageBox("Attenzione manca la denominazione della Banca", "Messaggio di errore", ui::MB_OK);
    DBEdit1.setFocus();
    return false;
}
