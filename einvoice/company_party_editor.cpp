/*
 * Edits one party stored on the company row, with the column names and rules handed in by the
 * derived form. Every control is bound to the same source, so typing goes towards that row and
 * saving means checking the fields, then posting it. Indietro is the usual path: it saves if
 * something was modified and closes unless NonValido reports a refusal. The two flags therefore
 * have to be kept right by each handler.
 */
#include "einvoice/company_party_editor.h"

#include "shared/Tform_DB.h"
#include "shared/company_row.h"
#include "shared/list_card.h"

namespace einvoice {

// Column names are the prefix plus a fixed suffix: "RappresentanteFiscale_DatiAnagrafici" gives
// "RappresentanteFiscale_DatiAnagrafici_IdCodice". A new party needs columns with these same
// suffixes.
EditorSoggettoDitta::EditorSoggettoDitta(ui::Application& app, ColonneSoggetto colonne)
    : ui::Form(app, colonne.nomeForm),
      DBCheckBox2(&Panel1, "DBCheckBox2", &form_DB->Source12, colonne.interruttore, "Includi"),
      DBEdit1(&Panel1, "DBEdit1", &form_DB->Source12, colonne.prefisso + "_IdCodice"),
      DBEdit2(&Panel1, "DBEdit2", &form_DB->Source12, colonne.prefisso + "_CodiceFiscale"),
      DBEdit3(&Panel1, "DBEdit3", &form_DB->Source12, colonne.prefisso + "_Denominazione"),
      DBEdit4(&Panel1, "DBEdit4", &form_DB->Source12, colonne.prefisso + "_Cognome"),
      DBEdit5(&Panel1, "DBEdit5", &form_DB->Source12, colonne.prefisso + "_Nome"),
      DBEdit6(&Panel1, "DBEdit6", &form_DB->Source12, colonne.prefisso + "_Titolo"),
      DBEdit7(&Panel1, "DBEdit7", &form_DB->Source12, colonne.prefisso + "_CodEORI"),
      colonne_(std::move(colonne)) {
    // The body reads colonne_ from here on, since the parameter has been moved from.
    setCaption(colonne_.caption);
    position = ui::FormPosition::ScreenCenter;
    borderIcons = ui::BorderIcons::helpOnly();
    borderIcons.help = false;
    conventions = {.focusColour = true, .arrowKeys = true, .marksModified = true};
    clientWidth = 480;

    ToolBar1.align = ui::Align::Top;
    Panel1.align = ui::Align::Client;
    spdSalva.hint = listcard::hintSalva;
    spdSalva.setVisible(false);
    spdSalva.onClick = [this] { spdSalvaClick(); };
    spdIndietro.onClick = [this] { spdIndietroClick(); };

    DBLookupComboBox3.setDataSource(&form_DB->Source12);
    DBLookupComboBox3.setDataField(colonne_.prefisso + "_IdPaese");
    // The row stores the country's SIGLA while the list shows DENOMINAZ.
    DBLookupComboBox3.keyField = "SIGLA";
    DBLookupComboBox3.listField = "DENOMINAZ";
    DBLookupComboBox3.setListSource(&form_DB->SourceNazioni);
    DBLookupComboBox3.onClick = [this] { modified = true; };
    // Backspace or Delete empties the country, which picking from the list cannot do; other keys
    // pass through unchanged.
    DBLookupComboBox3.onKeyDown = [this](ui::Key& key, ui::ShiftState) {
        if (key != ui::Key::Backspace && key != ui::Key::Delete) return;
        DBLookupComboBox3.clearValue();
        modified = true;
    };
    DBLookupComboBox3.bounds.width = 280;

    DBCheckBox2.onClick = [this] { modified = true; };
    // The check box and the country list keep their own keys.
    DBCheckBox2.followsConventions = false;
    if (colonne_.tastoSuIncludiModifica) DBCheckBox2.onKeyPress = [this](char32_t&) { modified = true; };

    const std::pair<ui::Label*, ui::Control*> etichette[] = {
        {&Label1, &DBLookupComboBox3}, {&Label2, &DBEdit1}, {&Label3, &DBEdit2}, {&Label4, &DBEdit3},
        {&Label5, &DBEdit4},           {&Label6, &DBEdit5}, {&Label7, &DBEdit6}, {&Label8, &DBEdit7}};
    for (auto [etichetta, campo] : etichette) etichetta->focusControl = campo;
    for (ui::DBEdit* e : {&DBEdit1, &DBEdit2, &DBEdit3, &DBEdit4, &DBEdit5, &DBEdit6, &DBEdit7})
        e->bounds.width = 280;
    // Tab order: Includi, Nazione, then the text fields.
    int ordine = 0;
    for (ui::Control* c : std::initializer_list<ui::Control*>{&DBCheckBox2, &DBLookupComboBox3, &DBEdit1, &DBEdit2,
                                                             &DBEdit3, &DBEdit4, &DBEdit5, &DBEdit6, &DBEdit7})
        c->tabOrder = ordine++;
    // Indietro closes only while NonValido is false, and only a save resets it, so a refusal left
    // from an earlier showing would hold an untouched form open.
    onShow = [this] { NonValido = false; };
}

void EditorSoggettoDitta::spdSalvaClick() {
    NonValido = false;
    // With Includi unchecked the fields are not checked, so an incomplete party can be saved as
    // long as it is left out.
    if (DBCheckBox2.checked()) {
        // The values are matched by position to the members of DatiSoggetto. All are strings, so a
        // swapped pair would still compile and be checked under the wrong rule.
        const DatiSoggetto dati{DBEdit1.text(), DBLookupComboBox3.text(), DBEdit2.text(), DBEdit3.text(),
                                DBEdit4.text(), DBEdit5.text(),           DBEdit6.text(), DBEdit7.text()};
        if (auto rifiuto = ControllaSoggetto(dati, colonne_.partitaIvaObbligatoria)) {
            application().messageBox(rifiuto->messaggio, "Messaggio di errore", ui::MB_OK);
            NonValido = true;
            switch (rifiuto->campo) {
                case CampoSoggetto::PartitaIva: DBEdit1.setFocus(); break;
                case CampoSoggetto::Nazione: DBLookupComboBox3.setFocus(); break;
                case CampoSoggetto::CodiceFiscale: DBEdit2.setFocus(); break;
                case CampoSoggetto::Titolo: DBEdit6.setFocus(); break;
                case CampoSoggetto::Eori: DBEdit7.setFocus(); break;
                // The missing name concerns three fields at once, so the focus stays where it was.
                case CampoSoggetto::Nessuno: break;
            }
            return;
        }
    }
    // A refused post keeps the form open on what was typed.
    if (!SalvaRigaDitta()) {
        NonValido = true;
        return;
    }
    // Cleared only after a successful post; after a refusal it stays set, so the next Indietro
    // tries the save again.
    modified = false;
}

void EditorSoggettoDitta::spdIndietroClick() {
    if (modified) spdSalvaClick();
    // NonValido is read after the save has had its chance to set it; a refused save keeps the form
    // open.
    if (!NonValido) close();
}

}  // namespace einvoice
