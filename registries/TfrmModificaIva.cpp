/*
 * Binds the VAT rate card to the current row of TableIva and supplies the check that its saving
 * protocol is given. The edits, the text and the combo box share SourceIva, so they all show and
 * change the same row, while the combo and the check box raise `modified` through their own
 * handlers. form_DB must exist before this form is constructed, because the initialisers already
 * point at its sources and queries.
 */
#include "registries/TfrmModificaIva.h"

#include "registries/small_registry_forms.h"
#include "shared/Tform_DB.h"

TfrmModificaIva* frmModificaIva = nullptr;

TfrmModificaIva::TfrmModificaIva(ui::Application& app)
    : ui::Form(app, "frmModificaIva"),
      DBEdit2(&Panel1, "DBEdit2", &form_DB->SourceIva, "Descrizione"),
      DBEdit1(&Panel1, "DBEdit1", &form_DB->SourceIva, "Iva"),
      DBEdit3(&Panel1, "DBEdit3", &form_DB->SourceIva, "NumeroRepartoFiscale"),
      DBText1(&Panel1, "DBText1", &form_DB->SourceIva, "Pa_Natura_Codice"),
      DBCheckBox4(&Panel1, "DBCheckBox4", &form_DB->SourceIva, "ImportatoXml", "importato da xml"),
      salvataggio(*this, ToolBar1,
                  {.query = form_DB->TableIva, .body = &Panel1, .check = [this] { return aliquotaCompleta(); }}) {
    setCaption("Iva");
    Label1.focusControl = &DBEdit2;
    Label2.focusControl = &DBEdit1;
    Label3.focusControl = &DBEdit3;
    Label4.focusControl = &DBLookupComboBox10;
    Label5.focusControl = &DBText1;
    helpContext = 20400;
    DBEdit1.numeric = DBEdit3.numeric = true;

    DBLookupComboBox10.hint = "Tipologia di esenzione iva";
    DBLookupComboBox10.showHint = true;
    DBLookupComboBox10.setDataSource(&form_DB->SourceIva);
    DBLookupComboBox10.setDataField("Pa_Natura_Codice");
    DBLookupComboBox10.keyField = "Codice";
    DBLookupComboBox10.listField = "Descrizione";
    DBLookupComboBox10.setListSource(&form_DB->SourcePa_Natura);
    // A click that leaves the combo without text does not count as a change.
    DBLookupComboBox10.onClick = [this] {
        if (!DBLookupComboBox10.text().empty()) modified = true;
    };
    // Backspace and Delete take the nature back to no value and mark the card as changed; any
    // other key passes through untouched.
    DBLookupComboBox10.onKeyDown = [this](ui::Key& key, ui::ShiftState) {
        if (key != ui::Key::Backspace && key != ui::Key::Delete) return;
        DBLookupComboBox10.clearValue();
        modified = true;
    };
    DBCheckBox4.valueChecked = "True";
    DBCheckBox4.valueUnchecked = "False";
    DBCheckBox4.onClick = [this] { modified = true; };

    clientWidth = 560;
    DBEdit2.bounds.width = DBLookupComboBox10.bounds.width = 320;
}

bool TfrmModificaIva::aliquotaCompleta() {
    if (!registries::textPresent(*this, DBEdit2, "Attenzione manca la Descrizione")) return false;
    if (!registries::textPresent(*this, DBEdit1, "Attenzione manca l' Aliquota Iva")) return false;
    // The fiscal department is required only when the RegistratoreCassa module is on and the
    // option RegistratoreCassa_ID is 2. In every other case an empty DBEdit3 is accepted.
    const bool repartoRichiesto = form_DB->TableModuli.fieldByName("RegistratoreCassa").asBoolean() &&
                                  form_DB->TableOpzioni.fieldByName("RegistratoreCassa_ID").asInteger() == 2;
    if (repartoRichiesto && !registries::textPresent(*this, DBEdit3, "Attenzione manca Il reparto Fiscale"))
        return false;
    db::Query& iva = form_DB->TableIva;
    iva.updateRecord();  // the rate as typed
    // The test reads the field, not the edit's text, so it depends on the updateRecord() above. A
    // rate of 0 must have a nature chosen; a rate of 22 goes on to the clearing below.
    const bool esente = iva.fieldByName("Iva").asFloat() == 0;
    if (esente && DBLookupComboBox10.text().empty()) {
        application().messageBox("Attenzione si deve specificare la natura di esenzione dell' Aliquota Iva",
                                 "Messaggio di Errore", ui::MB_OK);
        DBLookupComboBox10.setFocus();
        return false;
    }
    // A rate changed from 0 to 22 may still hold its old nature code, which is removed here. A
    // code that is already null leaves the row untouched.
    if (!esente && !iva.fieldByName("Pa_Natura_Codice").isNull()) {
        iva.edit();
        iva.fieldByName("Pa_Natura_Codice").clear();
    }
    return true;
}
