/*
 * Edits one customer, the current row of Table7, across the pages of a card. Most boxes are bound
 * to the row; the colour box and the columns copied from a chosen category or municipality are
 * handled by the click handlers, mostraColore and preparaSalvataggio. CardSaving drives a save in
 * order: controlliSuperati decides whether it may go on, preparaSalvataggio completes the row and
 * updates the customer's documents, and dopoSalvataggio rereads the open document queries.
 * NominativoClienteModificato carries the news of a touched name from the key handlers to that
 * save.
 */
#include "registries/TfrmClientiDett.h"

#include <string>

#include "registries/TfrmCategorieClienti.h"
#include "registries/TfrmCategorieClienti_Griglia.h"
#include "registries/TfrmComuniDett.h"
#include "registries/TfrmGrigliaComuni.h"
#include "registries/TfrmTrovaPA.h"
#include "registries/button_messages.h"
#include "registries/card_lookups.h"
#include "registries/colour_names.h"
#include "registries/duplicate_warning.h"
#include "registries/postal_code_lookup.h"
#include "registries/registry_rules.h"
#include "shared/Tform_DB.h"
#include "shared/form_services.h"
#include "shared/print_requests.h"
#include "shared/record_persistence.h"
#include "shared/text_helpers.h"

TfrmClientiDett* frmClientiDett = nullptr;

namespace {

// The same query the customer list shows, so the card has no row of its own and follows wherever
// that query is moved.
db::Query& clienti() { return form_DB->Table7; }

// The id goes through an integer, so the text joined into the SQL statements of preparaSalvataggio
// holds nothing but a number.
std::string idCliente() { return std::to_string(clienti().fieldByName("ID").asInteger()); }

// Fixes the data source to the customer row, so the calls below name only the column to fill, the
// list, its key and the text shown.
void bindLookup(ui::DBLookupComboBox& box, const char* field, db::DataSource& list, const char* key,
                const char* shown) {
    registries::bindLookup(box, form_DB->Source7, field, list, key, shown);
}

// Copies a value into the customer row. A null source leaves the column as it was and does not
// even put the row into edit.
void setIfNotNull(const char* column, const db::Field& value) {
    if (value.isNull()) return;
    clienti().edit();
    clienti().fieldByName(column).setValue(value.value());
}

// Rereads a query that is already open; a closed one stays closed, since nothing is showing its
// rows. The rereading can lose the current row, which is why RiposizionaDopoRequery follows with
// the ID column.
void requeryIfOpen(db::Query& query) {
    if (!query.active()) return;
    query.requery();
    RiposizionaDopoRequery(query, "ID");
}

}  // namespace

// The callbacks given to salvataggio divide the work: all 17 checks guard a save, while the change
// of page asks only for the first 3, which concern fields of the first page. Cancelling resets
// NominativoClienteModificato, because the flag belongs to the form and would otherwise make a
// later save rebuild names that nobody touched.
TfrmClientiDett::TfrmClientiDett(ui::Application& app)
    : ui::Form(app, "frmClientiDett"),
      DBCheckBox1(&TabSheet1, "DBCheckBox1", &form_DB->Source7, "Annullato", "Annullato"),
      DBCheckBox2(&TabSheet1, "DBCheckBox2", &form_DB->Source7, "PrivacyFirmata", "Consenso Privacy"),
      DBEdit1(&TabSheet1, "DBEdit1", &form_DB->Source7, "Cliente"),
      DBEdit32(&TabSheet1, "DBEdit32", &form_DB->Source7, "Cognome"),
      DBEdit33(&TabSheet1, "DBEdit33", &form_DB->Source7, "Nome"),
      DBEdit34(&TabSheet1, "DBEdit34", &form_DB->Source7, "Titolo"),
      DBEdit35(&TabSheet1, "DBEdit35", &form_DB->Source7, "CodEORI"),
      DBEdit9(&TabSheet1, "DBEdit9", &form_DB->Source7, "Iva"),
      DBEdit11(&TabSheet1, "DBEdit11", &form_DB->Source7, "CodFiscale"),
      DBEdit6(&TabSheet1, "DBEdit6", &form_DB->Source7, "Telefono"),
      DBEdit21(&TabSheet1, "DBEdit21", &form_DB->Source7, "Telefono2"),
      DBEdit4(&TabSheet1, "DBEdit4", &form_DB->Source7, "Fax"),
      DBEdit7(&TabSheet1, "DBEdit7", &form_DB->Source7, "Cellulare"),
      DBEdit10(&TabSheet1, "DBEdit10", &form_DB->Source7, "EMail"),
      DBEdit17(&TabSheet1, "DBEdit17", &form_DB->Source7, "Skype"),
      DBEdit20(&TabSheet1, "DBEdit20", &form_DB->Source7, "Iban"),
      DBEdit22(&TabSheet1, "DBEdit22", &form_DB->Source7, "DescBanca"),
      DBEdit16(&TabSheet1, "DBEdit16", &form_DB->Source7, "Internet"),
      DBEdit15(&TabSheet1, "DBEdit15", &form_DB->Source7, "Sconto"),
      DBEdit19(&TabSheet1, "DBEdit19", &form_DB->Source7, "SaldoInizioAnno"),
      DBEdit28(&TabSheet1, "DBEdit28", &form_DB->Source7, "DataNascita"),
      DBMemo2(&TabSheet1, "DBMemo2", &form_DB->Source7, "DestinazioneMerce"),
      DBEdit13(&TabSheet1, "DBEdit13", &form_DB->Source7, "Note"),
      DBCheckBox4(&GroupBox1, "DBCheckBox4", &form_DB->Source7, "PubblicaAmministrazione", "Pubblica Amministrazione"),
      DBEdit14(&GroupBox1, "DBEdit14", &form_DB->Source7, "CodiceUnivocoUfficio"),
      DBCheckBox3(&GroupBox1, "DBCheckBox3", &form_DB->Source7, "ScissionePagamenti", "Scissione pagamenti"),
      DBEdit8(&GroupBox1, "DBEdit8", &form_DB->Source7, "Codice"),
      DBEdit23(&GroupBox1, "DBEdit23", &form_DB->Source7, "Pec"),
      DBCheckBox5(&GroupBox2, "DBCheckBox5", &form_DB->Source7, "StabileOrganizzazione", "Includi"),
      DBEdit24(&GroupBox2, "DBEdit24", &form_DB->Source7, "StabileOrganizzazione_Indirizzo"),
      DBEdit25(&GroupBox2, "DBEdit25", &form_DB->Source7, "StabileOrganizzazione_NumeroCivico"),
      DBEdit26(&GroupBox2, "DBEdit26", &form_DB->Source7, "StabileOrganizzazione_CAP"),
      DBCheckBox6(&GroupBox3, "DBCheckBox6", &form_DB->Source7, "RappresentanteFiscale", "Includi"),
      DBEdit27(&GroupBox3, "DBEdit27", &form_DB->Source7, "RappresentanteFiscale_Denominazione"),
      DBEdit29(&GroupBox3, "DBEdit29", &form_DB->Source7, "RappresentanteFiscale_Cognome"),
      DBEdit30(&GroupBox3, "DBEdit30", &form_DB->Source7, "RappresentanteFiscale_Nome"),
      DBEdit31(&GroupBox3, "DBEdit31", &form_DB->Source7, "RappresentanteFiscale_IdCodice"),
      DBEdit2(&GroupBox4, "DBEdit2", &form_DB->Source7, "Via"),
      DBEdit12(&GroupBox4, "DBEdit12", &form_DB->Source7, "Numero"),
      DBEdit3(&GroupBox4, "DBEdit3", &form_DB->Source7, "Cap"),
      DBEdit5(&GroupBox4, "DBEdit5", &form_DB->Source7, "Provincia"),
      salvataggio(*this, ToolBar1,
                  {.query = clienti(),
                   .body = &PageControl1,
                   .check = [this] { return controlliSuperati(17); },
                   .checksOnEveryLeave = true,
                   .beforeShow = [this] { PageControl1.setActivePageIndex(0); },
                   .beforePost = [this] { preparaSalvataggio(); },
                   .afterSave = [this] { dopoSalvataggio(); },
                   .onCancel = [this] { NominativoClienteModificato = false; },
                   .pages = &PageControl1,
                   .savingPage = &TabSheet2,
                   .pageCheck = [this] { return controlliSuperati(3); },
                   .otherPage = [this] { mostraColore(); }}) {
    setCaption("Clienti");
    helpContext = 1400;
    // Indietro last, after the card's own buttons. Salva stays hidden: Indietro, a change of page and the print
    // save.
    ToolBar1.spdIndietro.setParent(nullptr);
    ToolBar1.spdIndietro.setParent(&ToolBar1);
    spdCercaPa.hint = "Cerca il cliente tra la pubblica amministrazione";
    spdPrivacy.hint = "Stampa della Privacy";
    spdCercaPa.showHint = spdPrivacy.showHint = true;
    for (ui::GroupBox* g : {&GroupBox1, &GroupBox2, &GroupBox3, &GroupBox4}) g->align = ui::Align::Top;
    clientWidth = 900;
    clientHeight = 640;

    // Each pair becomes a label in the control's own container, so a control moved to another
    // group box takes its label along. The order matters as well, since the label names are
    // numbered from it.
    const std::pair<ui::Control*, const char*> labelled[] = {
        {&DBLookupComboBox4, "Categoria"}, {&DBEdit1, "Ragione sociale"}, {&DBEdit32, "Cognome"},
        {&DBEdit33, "Nome"}, {&DBEdit34, "Titolo"}, {&DBEdit35, "Cod. Eori"}, {&DBLookupComboBox5, "Nazione"},
        {&DBEdit9, "Partita iva"}, {&DBEdit11, "Codice Fiscale"}, {&ColorBox1, "Colore visualizzazione"},
        {&DBEdit6, "Telefono"}, {&DBEdit21, "Tel. 2"}, {&DBEdit4, "Fax"}, {&DBEdit7, "Cellulare"},
        {&DBEdit10, "Email"}, {&DBEdit17, "Skype"}, {&DBEdit20, "Iban"}, {&DBEdit22, "Banca"},
        {&DBEdit16, "Internet"}, {&DBLookupComboBox2, "Modalità di pagamento"}, {&DBEdit15, "% Sconto"},
        {&DBEdit19, "Saldo iniziale"}, {&DBEdit28, "Data nascita"}, {&DBLookupComboBox3, "Luogo Nasc."},
        {&DBMemo2, "Destinazione Merce"}, {&DBEdit13, "Note"}, {&DBEdit14, "Codice Univoco Pubblica Amm. "},
        {&DBEdit8, "Codice sdi"}, {&DBEdit23, "Pec"}, {&DBEdit24, "Indirizzo"}, {&DBEdit25, "N° Civico"},
        {&DBLookupComboBox9, "Comune"}, {&DBEdit26, "CAP"}, {&DBLookupComboBox10, "Provincia"},
        {&DBLookupComboBox8, "Nazione"}, {&DBLookupComboBox11, "Nazione"}, {&DBEdit27, "Rag. Sociale"},
        {&DBEdit29, "Cognome"}, {&DBEdit30, "Nome"}, {&DBEdit31, "P.Iva"}, {&DBLookupComboBox6, "Nazione"},
        {&DBEdit2, "Indirizzo"}, {&DBEdit12, "N°"}, {&DBLookupComboBox1, "Comune"}, {&DBEdit3, "Cap"},
        {&DBEdit5, "Provincia"}};
    for (const auto& [control, text] : labelled) {
        // The number is the count of labels made so far plus one: the first pair gives Label1, the
        // second Label2. A pair inserted in the middle therefore renames the labels after it.
        const std::string name = "Label" + std::to_string(labels_.size() + 1);
        labels_.push_back(std::make_unique<ui::Label>(control->parent(), name, text));
        // The raw pointer to the control is enough here, because the card holds both; the label
        // itself is owned by labels_.
        labels_.back()->focusControl = control;
    }
    // The buttons beside the lookups: open the chosen row's card, add a new row, find the postal code.
    for (ui::SpeedButton* open : {&SpeedButton4, &SpeedButton6, &SpeedButton3}) open->setCaption("...");
    for (ui::SpeedButton* add : {&SpeedButton2, &SpeedButton7, &SpeedButton5}) add->setCaption("+");
    spdTrova.setCaption("?");
    DBEdit15.hint = "E' la percentuale di sconto che verrà applicata nei preventivi, fatture, ecc.ecc.";
    DBEdit19.hint = "Indica il cliente con quale saldo comincia ad inizio anno. Utile per le stampe e resoconti.";

    // Here the customer row stores the category's ID and the box shows its description. Other
    // boxes store readable text instead, so key and shown column have to be chosen one by one.
    bindLookup(DBLookupComboBox4, "Categoria_ID", form_DB->SourceCategoriaClienti, "ID", "Descrizione");
    bindLookup(DBLookupComboBox5, "IdPaese", form_DB->SourceNazioni, "SIGLA", "DENOMINAZ");
    bindLookup(DBLookupComboBox2, "Pagamento_ID", form_DB->SourceModPaga, "Id", "Descrizione");
    // LuogoNascita holds the municipality's name, not its id. The id goes separately into
    // LuogoNascita_Id, through the box's click handler below.
    bindLookup(DBLookupComboBox3, "LuogoNascita", form_DB->Source8, "COMUNE", "COMUNE");
    bindLookup(DBLookupComboBox9, "StabileOrganizzazione_Comune", form_DB->Source8, "Comune", "Comune");
    bindLookup(DBLookupComboBox10, "StabileOrganizzazione_Provincia", form_DB->SourceProvince, "PROVINCIA",
               "CAPOLUOGO");
    bindLookup(DBLookupComboBox8, "StabileOrganizzazione_Nazione", form_DB->SourceNazioni, "SIGLA", "DENOMINAZ");
    bindLookup(DBLookupComboBox11, "RappresentanteFiscale_Nazione", form_DB->SourceNazioni, "SIGLA", "DENOMINAZ");
    bindLookup(DBLookupComboBox6, "Sede_Nazione", form_DB->SourceNazioni, "SIGLA", "DENOMINAZ");
    bindLookup(DBLookupComboBox1, "Citta", form_DB->Source8, "COMUNE", "COMUNE");
    DBLookupComboBox1.dropDownRows = DBLookupComboBox3.dropDownRows = 15;

    // Every choice in a lookup marks the card modified; some copy further columns.
    const std::initializer_list<ui::DBLookupComboBox*> lookups{
        &DBLookupComboBox4, &DBLookupComboBox5, &DBLookupComboBox2, &DBLookupComboBox3,  &DBLookupComboBox9,
        &DBLookupComboBox10, &DBLookupComboBox8, &DBLookupComboBox11, &DBLookupComboBox6, &DBLookupComboBox1};
    // This common handler has to be assigned first: the assignments below replace it for some
    // boxes, and those handlers must then set modified themselves.
    for (ui::DBLookupComboBox* box : lookups) box->onClick = [this] { modified = true; };
    DBLookupComboBox4.onClick = [this] {
        modified = true;
        clienti().edit();
        // The customer keeps its own copy of the category's colour, which the customer list reads
        // to paint the rows. It is taken from the category query's current row, so that query must
        // stand on the category just chosen.
        clienti().fieldByName("ColoreCategoria").setValue(
            form_DB->TableCategoriaClienti.fieldByName("ColoreCategoria").value());
    };
    listcard::chooseMunicipalityIn(DBLookupComboBox1, clienti(), {{"Comune_id", "Id"}});
    DBLookupComboBox3.onClick = [this] {
        // A municipality without an id leaves the earlier LuogoNascita_Id in place, while the card
        // still counts as modified because the name was chosen.
        setIfNotNull("LuogoNascita_Id", form_DB->Table8.fieldByName("Id"));
        modified = true;
    };
    DBLookupComboBox9.onClick = [this] {
        db::Query& comuni = form_DB->Table8;
        // No municipality row stands behind the choice, so postal code, province and nation keep
        // their values and the card is not marked as modified.
        if (comuni.fieldByName("ID").isNull()) return;
        clienti().edit();
        clienti().fieldByName("StabileOrganizzazione_CAP").setValue(comuni.fieldByName("CAP").value());
        clienti().fieldByName("StabileOrganizzazione_Provincia").setValue(comuni.fieldByName("Provincia").value());
        // Italy is the fallback. A municipality without Nazione_ID gives "IT", and so does an id
        // with no row in Nazioni; an id whose row has SIGLA "FR" gives "FR".
        std::string sigla = "IT";
        if (!comuni.fieldByName("Nazione_ID").isNull()) {
            db::Query nazione(&form_DB->Connessione);
            nazione.sql.setText("select SIGLA from Nazioni where Id = " +
                                std::to_string(comuni.fieldByName("Nazione_ID").asInteger()));
            nazione.open();
            if (!nazione.isEmpty()) sigla = nazione.fieldByName("SIGLA").asString();
        }
        clienti().fieldByName("StabileOrganizzazione_Nazione").setAsString(sigla);
        modified = true;
    };

    // Backspace or Delete empties a lookup's column and the columns that go with it.
    const std::pair<ui::DBLookupComboBox*, std::vector<std::string>> clearing[] = {
        {&DBLookupComboBox4, {"ColoreCategoria"}}, {&DBLookupComboBox5, {}}, {&DBLookupComboBox2, {}},
        {&DBLookupComboBox3, {"LuogoNascita_Id"}}, {&DBLookupComboBox9, {}}, {&DBLookupComboBox10, {}},
        {&DBLookupComboBox8, {}}, {&DBLookupComboBox11, {}}, {&DBLookupComboBox6, {}}};
    for (const auto& [box, columns] : clearing) {
        // The box and its columns are captured by value, because the table they come from is local
        // to the constructor and gone by the time a key is pressed.
        box->onKeyDown = [this, box, columns](ui::Key& key, ui::ShiftState) {
            if (key != ui::Key::Backspace && key != ui::Key::Delete) return;
            box->clearValue();
            // The companion columns go together with the lookup's own value. Without this, a
            // customer whose category was removed would still be painted in that category's
            // colour.
            for (const std::string& c : columns) clienti().fieldByName(c).clear();
            modified = true;
        };
    }

    for (ui::DBCheckBox* check : {&DBCheckBox1, &DBCheckBox2, &DBCheckBox3, &DBCheckBox4, &DBCheckBox5, &DBCheckBox6})
        check->onClick = [this] { modified = true; };
    registries::nameStandardColours(ColorBox1);
    ColorBox1.setSelected(ColorBox1.entries().front().color);
    ColorBox1.onClick = [this] {
        // With no customer row there is nothing the colour could be saved to.
        if (!clienti().isEmpty()) modified = true;
    };

    // A name field touched: the display names are built again on saving.
    for (ui::DBEdit* name : {&DBEdit1, &DBEdit32, &DBEdit33, &DBEdit11, &DBEdit28})
        name->onKeyPress = [this](char32_t&) { NominativoClienteModificato = true; };
    // A right click can change the text through the context menu, for example by pasting, without
    // any key press. It therefore counts as a touch even if the text stays the same; the cost is
    // only that the names are built once more.
    for (ui::DBEdit* name : {&DBEdit1, &DBEdit28})
        name->onMouseDown = [this](ui::MouseButton button, ui::ShiftState, int, int) {
            if (button == ui::MouseButton::Right) NominativoClienteModificato = true;
        };

    // The municipality of the seat and the birth place: its card, or a new one.
    for (auto [open, column] : {std::pair{&SpeedButton3, "Citta"}, std::pair{&SpeedButton6, "LuogoNascita"}})
        open->onClick = [column] {
            const std::string comune = clienti().fieldByName(column).asString();
            if (comune.empty()) return;
            // The municipality is found by its name, as stored in the customer row. The locate
            // also moves the shared Table8 to that row, which is the one the card is meant to open
            // on; when no row matches, nothing opens.
            if (form_DB->Table8.locate("COMUNE", db::Value(comune))) frmComuniDett->showModal();
        };
    SpeedButton5.onClick = SpeedButton7.onClick = [] { frmGrigliaComuni->lista.insert(); };
    // The customer's category: its card, or a new one; the lookup's list is read again either way.
    SpeedButton4.onClick = [] {
        const int categoria = clienti().fieldByName("Categoria_ID").asInteger();
        // Ids start at 1, so a smaller value means that the customer has no category to open.
        if (categoria < 1) return;
        db::Query& categorie = form_DB->TableCategoriaClienti;
        // The category editor works on whatever row this query stands on. It must not open when
        // the search fails, or the user would be editing a different category.
        if (!categorie.locate("Id", db::Value(categoria))) return;
        frmCategorieClienti->salvataggio.show();
        categorie.requery();
    };
    SpeedButton2.onClick = [] {
        frmCategorieClienti_Griglia->lista.insert();
        form_DB->TableCategoriaClienti.requery();
    };
    spdTrova.onClick = [this] { spdTrovaClick(); };
    spdPrivacy.onClick = [this] { spdPrivacyClick(); };
    spdCercaPa.onClick = [this] { spdCercaPaClick(); };
    btnAssegnoFornitori.onClick = [this] {
        // A program without the cumulative payment says so.
        auto* pagamento = dynamic_cast<CumulativePayment*>(application().findForm("frmPagaFatture"));
        // The cast also gives null when the form found does not implement CumulativePayment, so
        // both cases end in the same message.
        if (!pagamento) return registries::FunzioneNonDisponibile(application());
        pagamento->payInstalmentsOf(false, clienti().fieldByName("ID").asLargeInt());
    };
    DBEdit9.onExit = [this] { DBEdit9Exit(); };
    DBEdit11.onExit = [this] { DBEdit11Exit(); };
    onShow = [this] { mostraColore(); };
    // Whoever opens the card next finds the first page, as the list leaves it.
    onHide = [this] { PageControl1.setActivePageIndex(0); };
}

// Loads the colour box, which is not bound to the row, when the card is shown and again through
// the page callback. Values of 0 or below appear as white, unlike in the category editor, where 0
// is black. Because a save writes the box back, a customer with 0 shown as white is stored as
// white.
void TfrmClientiDett::mostraColore() {
    const int colore = clienti().fieldByName("NumeroColore").asInteger();
    ColorBox1.setSelected(colore > 0 ? static_cast<ui::Color>(colore) : ui::clWhite);
}

// Runs the first `last` checks and stops at the first one that fails: it shows the message, brings
// up the page concerned and puts the focus where the correction is needed. It returns true only
// when none of them failed. A value of 3 covers the checks on the first page and 17 covers the
// whole table, so `last` must not exceed the number of rows.
bool TfrmClientiDett::controlliSuperati(int last) {
    const auto vuoto = [](const ui::TextControl& c) { return c.text().empty(); };
    const bool pa = DBCheckBox4.checked();
    const bool stabile = DBCheckBox5.checked();
    const bool rappresentante = DBCheckBox6.checked();
    std::string sdi = DBEdit8.text();
    // The code is compared in capitals, so "xxxxxxx" is accepted like "XXXXXXX". The cast to
    // unsigned char is needed because toupper is undefined for negative values, which accented
    // letters can have in a plain char.
    for (char& c : sdi) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    struct Controllo {
        bool fails;
        const char* message;
        ui::TabSheet* tab;
        ui::Control* focus;
    };
    // All conditions are worked out here, before the loop, and the row order is the order in which
    // the user hears of them. The rows for TabSheet1 must stay the first three, since the page
    // check counts on that, and a new row also changes the numbers passed in the constructor. Some
    // rows build on earlier ones: an empty postal code of the permanent establishment is caught as
    // missing, while "123" passes that row and fails the next for having fewer than 5 characters.
    const Controllo controlli[] = {
        {vuoto(DBEdit1) && vuoto(DBEdit32), "Attenzione manca la ragione sociale o il cognome del Cliente ",
         &TabSheet1, &DBEdit1},
        {vuoto(DBEdit1) && !vuoto(DBEdit32) && vuoto(DBEdit33), "Attenzione manca il Nome", &TabSheet1, &DBEdit33},
        {DBLookupComboBox5.text().empty(), "Attenzione manca nazionalità!", &TabSheet1, &DBLookupComboBox5},
        {DBLookupComboBox6.text().empty(), "Attenzione manca nazione della sede!", &TabSheet2, &DBLookupComboBox6},
        {DBLookupComboBox1.text().empty(), "Attenzione manca il comune della sede!", &TabSheet2, &DBLookupComboBox1},
        {vuoto(DBEdit3), "Attenzione manca il cap della sede!", &TabSheet2, &DBEdit3},
        {vuoto(DBEdit2), "Attenzione manca l'indirizzo della sede!", &TabSheet2, &DBEdit2},
        {pa && vuoto(DBEdit14), "Attenzione manca il codice destinatario - codice univoco", &TabSheet2, &DBEdit14},
        {!pa && !vuoto(DBEdit9) && DBLookupComboBox5.text() != "Italia" && sdi != "XXXXXXX",
         "Attenzione per le aziende straniere il codice destinatario deve essere XXXXXXX!", &TabSheet2, &DBEdit8},
        {stabile && vuoto(DBEdit24), "Attenzione manca l'Indirizzo dello Stabile dell'organizzazione", &TabSheet2,
         &DBEdit24},
        {stabile && vuoto(DBEdit26), "Attenzione manca il Cap dello Stabile dell'organizzazione", &TabSheet2,
         &DBEdit26},
        {stabile && DBEdit26.text().size() < 5,
         "Attenzione il Cap dello Stabile dell'organizzazione deve essere di almeno 5 Caratteri !", &TabSheet2,
         &DBEdit26},
        {stabile && DBLookupComboBox9.text().empty(), "Attenzione manca il Comune dello Stabile dell'organizzazione",
         &TabSheet2, &DBLookupComboBox9},
        {stabile && DBLookupComboBox8.text().empty(), "Attenzione manca la Nazione dello Stabile dell'organizzazione",
         &TabSheet2, &DBLookupComboBox8},
        {rappresentante && vuoto(DBEdit31), "Attenzione manca la Partita Iva", &TabSheet2, &DBEdit31},
        {rappresentante && DBLookupComboBox11.text().empty(), "Attenzione manca la Nazione", &TabSheet2,
         &DBLookupComboBox11},
        {rappresentante && vuoto(DBEdit27) && vuoto(DBEdit29) && vuoto(DBEdit30),
         "Attenzione manca la Ragione sociale oppure Nome e Cognome", &TabSheet2, nullptr},
    };
    for (int i = 0; i < last; ++i) {
        const Controllo& c = controlli[i];
        // With no company name, a surname and no first name, the first row passes and the second
        // one fails, so the user is sent to DBEdit33. With a company name filled in, neither of
        // the two rows applies.
        if (!c.fails) continue;
        application().messageBox(c.message, "Messaggio di errore", ui::MB_OK);
        // The page is brought to the front before the focus is set, because a control on a hidden
        // page cannot take it.
        PageControl1.setActivePage(c.tab);
        // The last row names no control, since either the company name or the personal names could
        // satisfy it.
        if (c.focus) c.focus->setFocus();
        return false;
    }
    return true;
}

// Builds the two display names from the five name boxes and writes them into the customer row. The
// row must already be in edit, which preparaSalvataggio sees to. The argument is the row as stored
// in the database now, empty for a customer not stored yet.
void TfrmClientiDett::aggiornaNominativi(db::Query& memorizzato) {
    db::Query& cliente = clienti();
    db::Field& documenti = cliente.fieldByName("NominativoDocumenti");
    db::Field& visualizzato = cliente.fieldByName("NominativoVisualizzato");
    // What the card changed, over what the stored row holds now (another workstation may have changed the rest).
    const auto nome = [&](ui::DBEdit& casella) {
        // oldValue is what the card read when it loaded the row, so a box that still equals it was
        // not changed here. If the card read A and another workstation has since stored B, an
        // untouched box yields B; a box changed to C yields C.
        const std::string letto = cliente.fieldByName(casella.dataField()).oldValue().asString();
        if (memorizzato.isEmpty() || casella.text() != letto) return casella.text();
        return memorizzato.fieldByName(casella.dataField()).asString();
    };
    // The sizes of the two target columns go along with the five parts, so the rule that joins
    // them knows how much room each name has.
    const registries::CustomerNames nomi =
        registries::customerNames(nome(DBEdit1), nome(DBEdit32), nome(DBEdit33), nome(DBEdit11), nome(DBEdit28),
                                  documenti.size(), visualizzato.size());
    documenti.setAsString(nomi.documenti);
    visualizzato.setAsString(nomi.visualizzato);
}

// Completes the row just before it is posted and brings the customer's documents into line. The
// order is essential: the stored row is read while it still holds the old values, then the names
// are built, and only then are the documents updated from them. The two flags it sets,
// formatoCambiato_ and nominativiCambiati_, tell dopoSalvataggio which queries to reread.
void TfrmClientiDett::preparaSalvataggio() {
    db::Query& cliente = clienti();
    const std::string id = idCliente();
    // The assignments below write straight into the row, so it has to be in edit even when the
    // user changed nothing but the unbound colour box.
    cliente.edit();
    cliente.fieldByName("Annullato").setAsBoolean(DBCheckBox1.checked());
    cliente.fieldByName("NumeroColore").setAsInteger(static_cast<int>(ColorBox1.selected()));

    // The stored row, read inside the save's transaction: it tells whether the public-administration flag
    // changed, and the names are built from it.
    db::Query memorizzato(&form_DB->Connessione);
    // After the post this query would return the new public-administration flag, and the
    // comparison below could no longer find a change.
    memorizzato.sql.setText("select * from Clienti where id=" + id);
    memorizzato.open();
    // Skipped when no name box was touched, so an unrelated change leaves the names of the
    // customer and its documents as they are.
    if (NominativoClienteModificato) aggiornaNominativi(memorizzato);
    const bool pa = DBCheckBox4.checked();
    // For a customer not stored yet the result is false: there is no earlier flag to compare with
    // and no invoice to correct.
    formatoCambiato_ =
        !memorizzato.isEmpty() && memorizzato.fieldByName("PubblicaAmministrazione").asBoolean() != pa;
    // An invoice or credit note already exported keeps the name and format it was sent with.
    const std::string nonEsportate = " AND (EsportatoXml = False OR EsportatoXml Is Null)";
    // Switching the flag on gives the customer's invoices FPA12, switching it off gives FPR12. The
    // restriction added at the end also names Null, because in SQL a Null is not equal to False
    // and invoices with an empty export mark would be passed over.
    if (formatoCambiato_)
        form_DB->Connessione.execute(std::string("UPDATE fattura SET DatiTrasmissione_FormatoTrasmissione = '") +
                                     (pa ? "FPA12" : "FPR12") + "' WHERE Cliente_ID = " + id + nonEsportate);
    // Every other document of the customer, of every year, takes the name the row is about to store.
    nominativiCambiati_ = NominativoClienteModificato;
    // The decision is kept in a second flag because NominativoClienteModificato itself is cleared
    // only after a successful save. If the save fails, the names are built and spread again at the
    // next attempt.
    if (nominativiCambiati_) {
        // Read after aggiornaNominativi has filled the column, so the customer and its documents
        // carry exactly the same text.
        const std::string nome = cliente.fieldByName("NominativoDocumenti").asString();
        // Only fattura gets the export restriction, since that mark is a column of the invoices;
        // for the other tables, such as Ddt, the customer id is the whole condition. The name is
        // bound as :nome because it may contain an apostrophe.
        for (const char* t : {"fattura", "Calendario", "PreventiTestata", "ContrattiTestata", "OrdiniClientiTestata",
                              "Ddt"})
            form_DB->Connessione.execute(std::string("UPDATE ") + t + " SET Cliente = :nome WHERE Cliente_ID = " + id +
                                             (std::string_view(t) == "fattura" ? nonEsportate : std::string()),
                                         {{"nome", nome}});
    }
}

// Runs once the row has been saved and rereads the open queries whose rows preparaSalvataggio
// changed behind their backs. Without it their screens would go on showing the earlier names and
// formats.
void TfrmClientiDett::dopoSalvataggio() {
    // The format update touches only fattura, so just the invoice and credit note queries are
    // reread here.
    if (formatoCambiato_) {
        requeryIfOpen(form_DB->Table3);
        requeryIfOpen(form_DB->TableNotaCredito);
    }
    if (nominativiCambiati_) {
        // Reset only now that the names are stored, so the next save starts with no pending name
        // change.
        NominativoClienteModificato = false;
        for (db::Query* q : {&form_DB->Table3, &form_DB->TableNotaCredito, &form_DB->TableCalendario,
                             &form_DB->Table16, &form_DB->TableContrattiTestata, &form_DB->TableOrdiniClientiTestata,
                             &form_DB->Table13})
            requeryIfOpen(*q);
    }
}

// Prints the privacy form for the current customer. Pending changes are stored first, so the print
// does not show older data than the card, and a refused save ends the action before anything is
// printed.
void TfrmClientiDett::spdPrivacyClick() {
    if (clienti().isEmpty()) return;
    if (modified) {
        salvataggio.store();
        if (salvataggio.failed) return;
    }
    // CodiceStampa has to be set before Button2Click is called, as the call itself carries no
    // argument to say what to print.
    CodiceStampa = 49;
    form_DB->Button2Click();
}

// Asks before starting, because the search can overwrite this customer's data. The search form's
// BitBtn3Click runs before the window is shown, so the user finds it already prepared.
void TfrmClientiDett::spdCercaPaClick() {
    if (application().messageBox("Attenzione la ricerca del cliente della pubblica amministrazione potrebbe "
                                 "sovrascrivere i dati di questo cliente ! Vuoi proseguire ?",
                                 "Messaggio di avviso", ui::MB_YESNO) == ui::IDYES) {
        frmTrovaPA->BitBtn3Click();
        frmTrovaPA->showModal();
    }
    // Closed on both answers, so the search results do not stay open once the card is in use
    // again.
    form_DB->TablePA_fatturazioneElettronica.close();
}

void TfrmClientiDett::spdTrovaClick() { registries::CercaCap(*this, DBLookupComboBox1, clienti()); }

// Passes the customer's own id together with the value, so the shared routine can tell this row
// from another one holding the same value.
void TfrmClientiDett::contaDuplicati(const std::string& column, const std::string& value, const std::string& what) {
    registries::AvvisaDuplicati(application(), "Clienti", column, value, clienti().fieldByName("ID").asInteger(), what,
                                "Attenzione si è caricato un cliente già presente in archivio");
}

// Runs when the VAT number box loses the focus and hands over its text as it stands, even if
// empty. It reports to the user but returns nothing, so it does not hold back a save.
void TfrmClientiDett::DBEdit9Exit() {
    registries::ControllaPartitaIvaInserita(application(), "Clienti", DBEdit9.text(), clienti().fieldByName("ID").asLargeInt(),
                                            "Attenzione si è caricato un cliente già presente in archivio");
}

void TfrmClientiDett::DBEdit11Exit() {
    const std::string codice = DBEdit11.text();
    // An empty box or a tax code column that is still null has nothing to compare, so merely
    // passing through the box raises no warning.
    if (codice.empty() || clienti().fieldByName("CodFiscale").isNull()) return;
    contaDuplicati("CodFiscale", codice, "il Codice fiscale");
}
