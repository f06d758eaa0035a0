/*
 * Edits one payment method, the current row of TableModPaga: its description, its public
 * administration type, its options and up to twelve instalments, each with a number of days.
 * Leaving the instalment count field tidies the count through DBEdit7Exit. A save first calls
 * controllaRecord, which refuses an incomplete card, or else writes the checked count and the
 * limited days into the row, ready to be posted. The table is shared with the list of payment
 * methods, so both show the same row.
 */
#include "registries/TfrmModPagamDett.h"

#include <optional>

#include "registries/registry_rules.h"
#include "shared/Tform_DB.h"

TfrmModPagamDett* frmModPagamDett = nullptr;

namespace {

// Tied to the twelve GG columns of the table and to the twelve boxes in `giorni_`; raising it
// alone would make the loops below ask for a box and a column that do not exist.
constexpr int massimoScadenze = 12;
constexpr int massimoGiorni = 360;

// Counts from 1: giorniColonna(3) gives "GG3Scadenza".
std::string giorniColonna(int n) { return "GG" + std::to_string(n) + "Scadenza"; }

}  // namespace

// The order of `giorni_` is that of the instalments, not of the box names: DBEdit3 holds the
// first, DBEdit2 the fifth and DBEdit8 the sixth. It must match the giorniColonna numbers given to
// the boxes, or the check on save would look at the wrong day.
TfrmModPagamDett::TfrmModPagamDett(ui::Application& app)
    : ui::Form(app, "frmModPagamDett"),
      DBEdit1(&Panel1, "DBEdit1", &form_DB->SourceModPaga, "Descrizione"),
      DBEdit7(&Panel1, "DBEdit7", &form_DB->SourceModPaga, "NumeroScadenze"),
      DBEdit3(&GroupBox1, "DBEdit3", &form_DB->SourceModPaga, giorniColonna(1)),
      DBEdit4(&GroupBox1, "DBEdit4", &form_DB->SourceModPaga, giorniColonna(2)),
      DBEdit5(&GroupBox1, "DBEdit5", &form_DB->SourceModPaga, giorniColonna(3)),
      DBEdit6(&GroupBox1, "DBEdit6", &form_DB->SourceModPaga, giorniColonna(4)),
      DBEdit2(&GroupBox1, "DBEdit2", &form_DB->SourceModPaga, giorniColonna(5)),
      DBEdit8(&GroupBox1, "DBEdit8", &form_DB->SourceModPaga, giorniColonna(6)),
      DBEdit9(&GroupBox1, "DBEdit9", &form_DB->SourceModPaga, giorniColonna(7)),
      DBEdit10(&GroupBox1, "DBEdit10", &form_DB->SourceModPaga, giorniColonna(8)),
      DBEdit11(&GroupBox1, "DBEdit11", &form_DB->SourceModPaga, giorniColonna(9)),
      DBEdit12(&GroupBox1, "DBEdit12", &form_DB->SourceModPaga, giorniColonna(10)),
      DBEdit13(&GroupBox1, "DBEdit13", &form_DB->SourceModPaga, giorniColonna(11)),
      DBEdit14(&GroupBox1, "DBEdit14", &form_DB->SourceModPaga, giorniColonna(12)),
      DBCheckBox1(&Panel1, "DBCheckBox1", &form_DB->SourceModPaga, "FatturaFineMese",
                  "Scadenza a Data Fattura Fine Mese"),
      DBCheckBox2(&Panel1, "DBCheckBox2", &form_DB->SourceModPaga, "AnnoCommerciale", "Anno Commerciale"),
      DBCheckBox3(&Panel1, "DBCheckBox3", &form_DB->SourceModPaga, "CalcolaScadenzeFineMeseInizio",
                  "Calcola prima Fine Mese eppoi i giorni"),
      DBCheckBox4(&Panel1, "DBCheckBox4", &form_DB->SourceModPaga, "FlagCassa", "Visualizza in prima nota cassa"),
      DBCheckBox5(&Panel1, "DBCheckBox5", &form_DB->SourceModPaga, "NonVisualizzareStampa",
                  "Nascondi scadenze in Stampa"),
      DBCheckBox6(&Panel1, "DBCheckBox6", &form_DB->SourceModPaga, "ImportatoXml",
                  "modalità di pagamento importata da fatturazione elettronica xml"),
      salvataggio(*this, ToolBar1,
                  {.query = form_DB->TableModPaga, .body = &Panel1, .check = [this] { return controllaRecord(); }}),
      giorni_{&DBEdit3, &DBEdit4, &DBEdit5,  &DBEdit6,  &DBEdit2,  &DBEdit8,
              &DBEdit9, &DBEdit10, &DBEdit11, &DBEdit12, &DBEdit13, &DBEdit14} {
    setCaption("Modalità di Pagamento");
    helpContext = 2830;

    DBLookupComboBox10.setDataSource(&form_DB->SourceModPaga);
    // The method stores the Codice of the chosen type, while the box shows its Descrizione.
    DBLookupComboBox10.setDataField("PA_ModalitaPagamento_Codice");
    DBLookupComboBox10.keyField = "Codice";
    DBLookupComboBox10.listField = "Descrizione";
    DBLookupComboBox10.setListSource(&form_DB->SourcePa_ModPagamento);
    DBLookupComboBox10.hint = "Tipologie di modalità di pagamento utilizzate dalla Pubblica Amministrazione";
    DBLookupComboBox10.showHint = true;
    DBLookupComboBox10.onClick = [this] { modified = true; };
    DBLookupComboBox10.onKeyDown = [this](ui::Key& key, ui::ShiftState) {
        if (key != ui::Key::Backspace && key != ui::Key::Delete) return;
        DBLookupComboBox10.clearValue();
        modified = true;
    };

    DBEdit7.onExit = [this] { DBEdit7Exit(); };
    for (ui::DBEdit* e : giorni_) e->numeric = true;
    DBEdit7.numeric = true;
    for (ui::DBCheckBox* check : {&DBCheckBox1, &DBCheckBox2, &DBCheckBox3, &DBCheckBox4, &DBCheckBox5, &DBCheckBox6})
        check->onClick = [this] { modified = true; };
    DBCheckBox6.onKeyPress = [this](char32_t&) { modified = true; };

    clientWidth = 560;
    DBEdit1.bounds.width = DBLookupComboBox10.bounds.width = 320;
    Label1.focusControl = &DBEdit1;
    Label2.focusControl = &DBEdit7;
    Label3.focusControl = &DBLookupComboBox10;
    for (int n = 1; n <= massimoScadenze; ++n) {
        // Label1 to Label3 are already taken by the fields above, so the instalment labels run
        // from Label4 for n = 1 to Label15 for n = 12.
        etichette_.push_back(std::make_unique<ui::Label>(&GroupBox1, "Label" + std::to_string(n + 3),
                                                         std::to_string(n) + "° Scadenza"));
        etichette_.back()->focusControl = &giorni(n);
        giorni(n).bounds.width = 60;
    }
}

// An empty result means there is nothing to replace and the typed text stays. Otherwise the table
// is put in edit mode before the box is rewritten, since the box is bound to it.
void TfrmModPagamDett::DBEdit7Exit() {
    const std::optional<int> numero = registries::instalmentCountOnExit(DBEdit7.text());
    if (!numero) return;
    form_DB->TableModPaga.edit();
    DBEdit7.setText(std::to_string(*numero));
}

// Tests run in a fixed order and stop at the first failure, with one message and the focus moved,
// so the user meets one problem at a time. The row is not touched until the type, the description
// and the count have passed.
bool TfrmModPagamDett::controllaRecord() {
    if (DBLookupComboBox10.text().empty()) {
        application().messageBox("Attenzione manca la Tipologia", "Messaggio di errore", ui::MB_OK);
        DBLookupComboBox10.setFocus();
        return false;
    }
    if (DBEdit1.text().empty()) {
        application().messageBox("Attenzione manca la Descrizione", "Messaggio di Errore", ui::MB_OK);
        DBEdit1.setFocus();
        return false;
    }
    // The instalment generators read one day column per instalment: there are no more than twelve, nor fewer
    // than none.
    const std::optional<int> scadenze = registries::instalmentCount(DBEdit7.text());
    // This tests whether a count was obtained, not whether it differs from zero: 0 is a valid
    // count and goes on.
    if (!scadenze) {
        application().messageBox("Attenzione il numero delle scadenze deve essere un numero intero da 0 a 12",
                                 "Messaggio di Errore", ui::MB_OK);
        DBEdit7.setFocus();
        return false;
    }
    db::Query& metodo = form_DB->TableModPaga;
    metodo.edit();
    metodo.updateRecord();  // what is typed in the focused field counts
    // Stores the number that was checked, so the column agrees with the count used by the loop
    // below.
    metodo.fieldByName("NumeroScadenze").setAsInteger(*scadenze);
    const int k = *scadenze;
    // Only the first k boxes must be filled: with 3 instalments the boxes from 4 to 12 may stay
    // empty, and with 0 the loop does not run.
    for (int n = 1; n <= k; ++n) {
        if (!giorni(n).text().empty()) continue;
        application().messageBox(k == 1 ? "Attenzione manca il numero dei Giorni di scadenza Pagamento"
                                        : "Attenzione manca un numero dei Giorni di scadenza Pagamento",
                                 "Messaggio di Errore", ui::MB_OK);
        giorni(k).setFocus();
        return false;
    }
    // Goes through all twelve columns, even those past the count, so a leftover value is limited
    // too. 400 becomes 360, 360 stays, and a null stays null instead of turning into a number. It
    // relies on updateRecord above having moved the typed days into the fields.
    for (int n = 1; n <= massimoScadenze; ++n) {
        db::Field& gg = metodo.fieldByName(giorniColonna(n));
        if (!gg.isNull() && gg.asInteger() > massimoGiorni) gg.setAsInteger(massimoGiorni);
    }
    // The row is left in edit mode with the changes made here; posting it is up to the save that
    // called this check.
    return true;
}
