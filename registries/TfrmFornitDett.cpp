/*
 * Edits the supplier on the current row of Table9, with every bound field reading and writing
 * through Source9. The constructor wires the controls and hands `salvataggio` its hooks: the name
 * check, the work before the post and the follow-up after a save. A touched name raises
 * NominativoFornitoreModificato; preparaSalvataggio copies that into nomeCambiato_ and renames the
 * purchase documents, then dopoSalvataggio lowers the flag and refreshes the open document lists.
 * Printing goes through the same save first, and leaving the VAT number or tax code field starts a
 * search for duplicates.
 */
#include "registries/TfrmFornitDett.h"

#include <string>

#include "registries/TfrmCategorieFornitori.h"
#include "registries/TfrmCategorieFornitori_Griglia.h"
#include "registries/TfrmComuniDett.h"
#include "registries/TfrmGrigliaComuni.h"
#include "registries/TfrmModPagam.h"
#include "registries/TfrmModPagamDett.h"
#include "registries/button_messages.h"
#include "registries/card_lookups.h"
#include "registries/duplicate_warning.h"
#include "registries/postal_code_lookup.h"
#include "shared/Tform_DB.h"
#include "shared/form_services.h"
#include "shared/print_requests.h"
#include "shared/record_persistence.h"
#include "shared/text_helpers.h"

TfrmFornitDett* frmFornitDett = nullptr;

namespace {

// The same shared query that Source9 shows: moving or editing it through this reference changes
// what the whole card displays.
db::Query& fornitori() { return form_DB->Table9; }

// Read as an integer before it becomes text, so what is joined to an SQL string is a plain number
// whatever the column holds.
std::string idFornitore() { return std::to_string(fornitori().fieldByName("ID").asInteger()); }

void bindLookup(ui::DBLookupComboBox& box, const char* field, db::DataSource& list, const char* key,
                const char* shown) {
    // The registries:: prefix is needed: without it the name would mean this local helper, which
    // has no parameter for the data source.
    registries::bindLookup(box, form_DB->Source9, field, list, key, shown);
}

void requeryIfOpen(db::Query& query) {
    // A closed list stays closed, as it will read the new data when it is next opened; only an
    // open one holds old rows.
    if (query.active()) RiposizionaDopoRequery(query, "ID");
}

// Shows the card of the row of `list` whose `key` is the supplier's `column`, when it has one.
void apriScheda(const char* column, db::Query& list, const char* key, listcard::CardSaving& card) {
    // An id below 1 counts as nothing chosen and ends here without a search. Otherwise locate does
    // two jobs: it tells whether the row exists and makes it the current row of `list`, so it has
    // to run before the card is shown.
    const int id = fornitori().fieldByName(column).asInteger();
    if (id < 1 || !list.locate(key, db::Value(id))) return;
    card.show();
}

}  // namespace

// form_DB must exist before this form is built, because the initialisers take the address of its
// Source9 and a reference to its Table9. In the save hooks, cancelling lowers the name flag, so
// that a name typed and then given up is not copied into the documents by a later save.
TfrmFornitDett::TfrmFornitDett(ui::Application& app)
    : ui::Form(app, "frmFornitDett"),
      DBCheckBox1(&TabSheet1, "DBCheckBox1", &form_DB->Source9, "Annullato", "Annullato"),
      DBCheckBox2(&TabSheet1, "DBCheckBox2", &form_DB->Source9, "PrivacyFirmata", "Consenso Privacy"),
      DBCheckBox4(&TabSheet1, "DBCheckBox4", &form_DB->Source9, "ImportatoXml", "importato da xml"),
      DBEdit13(&TabSheet1, "DBEdit13", &form_DB->Source9, "Codice"),
      DBEdit1(&TabSheet1, "DBEdit1", &form_DB->Source9, "Fornitore"),
      DBEdit35(&TabSheet1, "DBEdit35", &form_DB->Source9, "Cognome"),
      DBEdit37(&TabSheet1, "DBEdit37", &form_DB->Source9, "Nome"),
      DBEdit36(&TabSheet1, "DBEdit36", &form_DB->Source9, "Titolo"),
      DBEdit38(&TabSheet1, "DBEdit38", &form_DB->Source9, "CodEORI"),
      DBEdit10(&TabSheet1, "DBEdit10", &form_DB->Source9, "Iva"),
      DBEdit11(&TabSheet1, "DBEdit11", &form_DB->Source9, "CodFiscale"),
      DBEdit2(&TabSheet1, "DBEdit2", &form_DB->Source9, "VIA"),
      DBEdit3(&TabSheet1, "DBEdit3", &form_DB->Source9, "Numero"),
      DBEdit5(&TabSheet1, "DBEdit5", &form_DB->Source9, "Cap"),
      DBEdit6(&TabSheet1, "DBEdit6", &form_DB->Source9, "Provincia"),
      DBEdit7(&TabSheet1, "DBEdit7", &form_DB->Source9, "Telefono"),
      DBEdit15(&TabSheet1, "DBEdit15", &form_DB->Source9, "Telefono2"),
      DBEdit4(&TabSheet1, "DBEdit4", &form_DB->Source9, "Cellulare"),
      DBEdit8(&TabSheet1, "DBEdit8", &form_DB->Source9, "Fax"),
      DBEdit9(&TabSheet1, "DBEdit9", &form_DB->Source9, "Email"),
      DBEdit23(&TabSheet1, "DBEdit23", &form_DB->Source9, "Pec"),
      DBEdit19(&TabSheet1, "DBEdit19", &form_DB->Source9, "Skype"),
      DBEdit16(&TabSheet1, "DBEdit16", &form_DB->Source9, "Internet"),
      DBMemo2(&TabSheet1, "DBMemo2", &form_DB->Source9, "DestinazioneMerce"),
      DBEdit12(&TabSheet1, "DBEdit12", &form_DB->Source9, "Note"),
      DBEdit14(&TabSheet2, "DBEdit14", &form_DB->Source9, "Iban"),
      DBEdit17(&TabSheet2, "DBEdit17", &form_DB->Source9, "DescBanca"),
      DBEdit28(&TabSheet2, "DBEdit28", &form_DB->Source9, "SaldoInizioAnno"),
      salvataggio(*this, ToolBar1,
                  {.query = fornitori(),
                   .body = &PageControl1,
                   .check = [this] { return nomePresente(); },
                   .beforeShow = [this] { PageControl1.setActivePageIndex(0); },
                   .beforePost = [this] { preparaSalvataggio(); },
                   .afterSave = [this] { dopoSalvataggio(); },
                   .onCancel = [this] { NominativoFornitoreModificato = false; }}) {
    setCaption("Fornitori");
    helpContext = 1100;
    // Indietro last, after the card's own buttons.
    ToolBar1.spdIndietro.setParent(nullptr);
    ToolBar1.spdIndietro.setParent(&ToolBar1);
    ToolBar1.spdSalva.setCaption("salva");
    spdStampa.hint = "Stampa Privacy";
    spdStampa.showHint = true;
    clientWidth = 900;
    clientHeight = 640;

    // The order here fixes the label names: "Codice sdi" becomes Label1 and "Saldo inizio anno"
    // Label29. An entry put in the middle renames all the labels after it.
    const std::pair<ui::Control*, const char*> labelled[] = {
        {&DBEdit13, "Codice sdi"}, {&DBLookupComboBox4, "Categoria"}, {&DBEdit1, "Rag. Sociale"},
        {&DBEdit35, "Cognome"}, {&DBEdit37, "Nome"}, {&DBEdit36, "Titolo"}, {&DBEdit38, "Cod. Eori"},
        {&DBEdit10, "Partita Iva"}, {&DBEdit11, "Codice Fiscale"}, {&DBLookupComboBox6, "Nazione"},
        {&DBEdit2, "Via / Piazza"}, {&DBEdit3, "N°"}, {&DBLookupComboBox1, "Comune"}, {&DBEdit5, "Cap"},
        {&DBEdit6, "Provincia"}, {&DBEdit7, "Telefono"}, {&DBEdit15, "Telefono 2"}, {&DBEdit4, "Cellulare"},
        {&DBEdit8, "Fax"}, {&DBEdit9, "Email"}, {&DBEdit23, "Pec"}, {&DBEdit19, "Skype"}, {&DBEdit16, "Internet"},
        {&DBMemo2, "Destinazione Merce"}, {&DBEdit12, "Note"}, {&DBLookupComboBox2, "Modalità di pagamento"},
        {&DBEdit14, "Iban"}, {&DBEdit17, "Banca"}, {&DBEdit28, "Saldo inizio anno"}};
    for (const auto& [control, text] : labelled) {
        const std::string name = "Label" + std::to_string(labels_.size() + 1);
        // The label takes its control's parent, so it lands on the right page without the table
        // having to say which.
        labels_.push_back(std::make_unique<ui::Label>(control->parent(), name, text));
        labels_.back()->focusControl = control;
    }
    SpeedButton23.hint = "Cerca il tipo di Conto";
    SpeedButton23.showHint = true;
    DBEdit28.numeric = true;

    // The third argument is the list, the fourth the column whose value is stored in the supplier.
    // The country is stored by its SIGLA and the municipality by its name, while category and
    // payment method are stored by key.
    bindLookup(DBLookupComboBox4, "Categoria_ID", form_DB->SourceCategoriaFornitori, "ID", "Descrizione");
    bindLookup(DBLookupComboBox6, "IdPaese", form_DB->SourceNazioni, "SIGLA", "DENOMINAZ");
    bindLookup(DBLookupComboBox1, "Comune", form_DB->Source8, "Comune", "Comune");
    bindLookup(DBLookupComboBox2, "Pagamento_ID", form_DB->SourceModPaga, "Id", "Descrizione");

    // A choice in a lookup marks the card modified; Backspace or Delete empties its column. The municipality
    // also brings its postal code, province and key, and takes them away.
    for (ui::DBLookupComboBox* box : {&DBLookupComboBox4, &DBLookupComboBox6, &DBLookupComboBox2}) {
        box->onClick = [this] { modified = true; };
        // `box` is captured by value, since the loop variable no longer exists when a key is
        // pressed. Keys other than the two tested pass through without marking the card.
        box->onKeyDown = [this, box](ui::Key& key, ui::ShiftState) {
            if (key != ui::Key::Backspace && key != ui::Key::Delete) return;
            box->clearValue();
            modified = true;
        };
    }
    // The lookup itself stores just the municipality's name. The extra pair fills Comune_id from
    // the list's Id, and the "..." button beside the box needs that key to find the municipality's
    // card.
    listcard::chooseMunicipalityIn(DBLookupComboBox1, fornitori(), {{"Comune_id", "Id"}});
    for (ui::DBCheckBox* check : {&DBCheckBox1, &DBCheckBox2, &DBCheckBox4}) check->onClick = [this] { modified = true; };
    PageControl1.onMouseDown = [this](ui::MouseButton button, ui::ShiftState, int, int) {
        if (button == ui::MouseButton::Right) modified = true;
    };
    // The name touched: saving copies it into the documents.
    DBEdit1.onKeyPress = [this](char32_t&) { NominativoFornitoreModificato = true; };
    // A right click can lead to a paste with no key press, so it counts as touching the name. If
    // nothing is changed after it, the cost is one more UPDATE with the current name.
    DBEdit1.onMouseDown = [this](ui::MouseButton button, ui::ShiftState, int, int) {
        if (button == ui::MouseButton::Right) NominativoFornitoreModificato = true;
    };

    // The category, the payment method and the municipality: the card of the chosen one, or a new one.
    SpeedButton4.onClick = [] {
        // The global form pointer is read at the click, not while this constructor runs, so the
        // category card may be created later than this form. It must exist by the click even if no
        // category is chosen, as its `salvataggio` is passed before the id is tested. The requery
        // that follows runs whether or not a card was shown.
        apriScheda("Categoria_ID", form_DB->TableCategorieFornitori, "Id", frmCategorieFornitori->salvataggio);
        form_DB->TableCategorieFornitori.requery();
    };
    SpeedButton3.onClick = [] { frmCategorieFornitori_Griglia->lista.insert(); };
    SpeedButton2.onClick = [] { apriScheda("Pagamento_ID", form_DB->TableModPaga, "Id", frmModPagamDett->salvataggio); };
    SpeedButton5.onClick = [] { frmModPagam->lista.insert(); };
    SpeedButton8.onClick = [] { apriScheda("Comune_id", form_DB->Table8, "Id", frmComuniDett->salvataggio); };
    SpeedButton9.onClick = [] { frmGrigliaComuni->lista.insert(); };
    SpeedButton23.onClick = [this] { SpeedButton23Click(); };
    btnAssegnoFornitori.onClick = [this] {
        // A program without the cumulative payment says so.
        auto* pagamento = dynamic_cast<CumulativePayment*>(application().findForm("frmPagaFatture"));
        // The cast gives null both when no such form is found and when the form found does not
        // implement CumulativePayment, so one test covers the two cases.
        if (!pagamento) return registries::FunzioneNonDisponibile(application());
        pagamento->payInstalmentsOf(true, fornitori().fieldByName("ID").asLargeInt());
    };
    spdStampa.onClick = [this] { spdStampaClick(); };
    DBEdit10.onExit = [this] { DBEdit10Exit(); };
    DBEdit11.onExit = [this] { DBEdit11Exit(); };
    // Whoever opens the card next finds the first page.
    onHide = [this] { PageControl1.setActivePageIndex(0); };
}

// The save's gate: false refuses it. Only an empty text is refused, so a name made of spaces
// passes.
bool TfrmFornitDett::nomePresente() {
    if (!DBEdit1.text().empty()) return true;
    application().messageBox("Attenzione manca la denominazione del fornitore", "Messaggio di errore", ui::MB_OK);
    // The save can be started from the second page, while the name field sits on the first: the
    // page is brought forward before the field gets the focus.
    PageControl1.setActivePage(&TabSheet1);
    DBEdit1.setFocus();
    return false;
}

// Works on the row just before it is posted. edit() comes first because the field writes below
// need the query in edit mode.
void TfrmFornitDett::preparaSalvataggio() {
    db::Query& fornitore = fornitori();
    fornitore.edit();
    // Taken from the box, so a column that was null is stored as a plain false when the box is not
    // ticked.
    fornitore.fieldByName("Annullato").setAsBoolean(DBCheckBox1.checked());
    // Purchase invoices and supplier credit notes of every year take the new name; the supplier orders keep the
    // one they were written with.
    nomeCambiato_ = NominativoFornitoreModificato;
    if (nomeCambiato_) {
        // Moves the text still in the edit box into the field; without it the UPDATE below could
        // read the old name from the row.
        fornitore.updateRecord();
        db::Query nome(&form_DB->Connessione);
        // Rows are matched by Fornitore_ID, not by the old name, so documents carrying differing
        // spellings are all brought to the new one. The name travels as a parameter, which lets it
        // contain an apostrophe without breaking the statement.
        nome.sql.setText("UPDATE fattura SET Fornitore = :fornitore WHERE Fornitore_ID = " + idFornitore());
        nome.bind("fornitore", fornitore.fieldByName("Fornitore").asString());
        nome.execSQL();
    }
}

// The name flag is lowered here and not in preparaSalvataggio: a save that stops in between leaves
// it raised, and the next attempt repeats the UPDATE. nomeCambiato_ needs no reset, since each
// preparaSalvataggio overwrites it.
void TfrmFornitDett::dopoSalvataggio() {
    if (!nomeCambiato_) return;
    NominativoFornitoreModificato = false;
    requeryIfOpen(form_DB->TableMovimentiCaricoTestata);
    requeryIfOpen(form_DB->TableNotaCreditoFornitore);
}

void TfrmFornitDett::spdStampaClick() {
    if (fornitori().isEmpty()) return;
    // The printed form shows the stored row: what is on the card is saved first.
    if (modified) {
        salvataggio.save();
        // A refused save, for example with the name missing, ends the print too; otherwise the
        // paper would show the older stored data.
        if (salvataggio.failed) return;
    }
    // Button2Click takes no argument: the choice of print is passed through CodiceStampa, which
    // must be set before the call.
    CodiceStampa = 50;
    form_DB->Button2Click();
}

void TfrmFornitDett::SpeedButton23Click() { registries::CercaCap(*this, DBLookupComboBox1, fornitori()); }

// Adds the supplier's own ID and the fixed warning text to the search; the caller chooses the
// column, the value and the words that describe it.
void TfrmFornitDett::contaDuplicati(const std::string& column, const std::string& value, const std::string& what) {
    registries::AvvisaDuplicati(application(), "Fornitor", column, value, fornitori().fieldByName("ID").asInteger(), what,
                                "Attenzione si è caricato un fornitore già presente in archivio");
}

// Hands over the text of the box as it stands, even when empty, so any filtering of the value is
// left to the called function.
void TfrmFornitDett::DBEdit10Exit() {
    registries::ControllaPartitaIvaInserita(application(), "Fornitor", DBEdit10.text(), fornitori().fieldByName("ID").asLargeInt(),
                                            "Attenzione si è caricato un fornitore già presente in archivio");
}

void TfrmFornitDett::DBEdit11Exit() {
    const std::string codice = DBEdit11.text();
    // Both the box and the row must hold a tax code: an empty box or a null column ends here with
    // no search.
    if (codice.empty() || fornitori().fieldByName("CodFiscale").isNull()) return;
    contaDuplicati("CodFiscale", codice, "il Codice fiscale");
}
