// The customer list, picker and card as a user drives them.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

#include "platform/os/system_info.h"
#include "registries/TfrmCategorieClienti.h"
#include "registries/TfrmClienti.h"
#include "registries/TfrmClientiDett.h"
#include "registry_forms_fixture.h"
#include "shared/form_services.h"
#include "shared/print_requests.h"

namespace {

using ui::test::click;
using ui::test::type;

// Seeds two categories and three customers, opens the datasets the forms read and shows the
// customer list, so that each test starts from the same archive. The tests then click and type as
// a user would, and compare the shared form_DB datasets and the rows on file with what they
// expect. A modal form is scripted ahead: the handler given to backEnd.onModal runs when a later
// click opens that form, and messages are announced with expectMessage in the same way. Both must
// therefore be registered before the click that sets them off.
class Customers : public RegistryFormsTest {
protected:
    Customers() {
        // The tests count on these rows getting the ids 1 and 2: the customers below refer to them
        // by number, and the search on Nera expects Categoria_ID = 2.
        form_DB->Connessione.execute(
            "insert into ClientiCategoria (Descrizione, ColoreCategoria, Annullato) values "
            "('Privati', 255, false), ('Nera', 0, false)");
        // One customer has the white colour and a category, one has a colour of its own and a
        // black category, and one is cancelled and has no category. The doubled quote stores
        // D'Angelo, whose apostrophe puts the quoting of filters to the test. The ids 1 to 3
        // matter as well: later tests look for customer 1 and 2 by ID.
        form_DB->Connessione.execute(
            "insert into Clienti (Codice, NominativoVisualizzato, NominativoDocumenti, Cliente, Citta, Provincia, "
            "Cellulare, Iva, Note, Categoria_ID, NumeroColore, ColoreCategoria, IdPaese, Sede_Nazione, Via, Cap, "
            "Annullato) values "
            "('1', 'Rossi Mario', 'Rossi Mario', 'Rossi Mario', 'Bologna', 'BO', '333111', '01234567897', "
            "'buon pagatore', 1, 16777215, 255, 'IT', 'IT', 'Via Roma 1', '40100', false), "
            "('2', 'D''Angelo Srl', 'D''Angelo Srl', 'D''Angelo Srl', 'Alba', 'CN', '347222', '', 'nuovo', 2, 65280, "
            "0, 'IT', 'IT', 'Via Po 2', '12051', false), "
            "('3', 'Dante Vecchio', 'Dante Vecchio', 'Dante Vecchio', 'Modena', 'MO', '333999', '', '', null, 0, "
            "null, 'IT', 'IT', 'Via Emilia', '41121', true)");
        // Choosing Alba on the card is expected to bring the postal code 12051, so the
        // municipality must hold it before Table8 is read again below.
        form_DB->Connessione.execute("update Comuni set Cap = '12051' where Comune = 'Alba'");
        // The datasets are opened only after the inserts, so that they load the rows above.
        for (db::Query* q : {&form_DB->Table7, &form_DB->TableCategoriaClienti, &form_DB->TableModPaga}) q->open();
        form_DB->Table8.requery();
        frmClienti->show();
    }
    // Reads the open list dataset, so the result follows its current filter and sort order. Use
    // storedCustomers for what is on file whatever the list shows.
    std::vector<std::string> listed() { return column(form_DB->Table7, "NominativoVisualizzato"); }
    std::vector<std::string> storedCustomers() {
        return stored("select * from Clienti order by NominativoVisualizzato", "NominativoVisualizzato");
    }
    // Registers what the test does while the card is open. The click that opens the card comes
    // afterwards and returns only when the card has closed, so an action may safely refer to
    // locals of the test. It has to end by closing the card.
    void onCard(std::function<void(TfrmClientiDett&)> action) {
        backEnd.onModal("frmClientiDett", [action](ui::Form& f) { action(static_cast<TfrmClientiDett&>(f)); });
    }
    // Moves the list dataset to the customer, which is the row that Avanti opens and Elimina
    // deletes. The assertion sits in a void function because gtest's ASSERT macros return from the
    // function they are in; that also lets a fixture constructor call it.
    void locate(const std::string& name) {
        ASSERT_TRUE(form_DB->Table7.locate("NominativoVisualizzato", db::Value(name)));
    }
    // The query has to name its column v. Only the first row is returned, and at(0) throws when
    // there is none, so a query that finds nothing fails the test instead of passing as an empty
    // text.
    std::string storedValue(const std::string& sql) { return stored(sql, "v").at(0); }
};

TEST_F(Customers, CaptionsButtonsAndColumns) {
    auto& list = *frmClienti;
    EXPECT_EQ(list.caption(), "Clienti");
    EXPECT_EQ(list.helpContext, 1450);
    std::vector<std::string> buttons;
    // The toolbar's children are taken in their own order, so this fixes the order of the buttons
    // as well as their captions. The cast requires every child to be a SpeedButton.
    for (ui::Control* c : list.ToolBar1.children()) buttons.push_back(static_cast<ui::SpeedButton*>(c)->caption());
    EXPECT_EQ(buttons, (std::vector<std::string>{"Aiuto", "Ricarica", " Importa Vcard", "Esporta Vcard", "Copia Email",
                                                 "Invia Email", "Indietro", "Elimina", "Aggiungi", "Avanti"}));
    std::vector<std::string> titles;
    // Only the columns on show are compared. Their positions are the indexes used by the
    // title-click and row-colour tests: 1 is Cliente, 6 is Citta and 8 is Indirizzo.
    for (const ui::GridColumn& c : list.DBGrid1.shownColumns()) titles.push_back(c.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"Codice", "Cliente", "Telefono", "Fax", "Cellulare", "Email", "Citta",
                                                "Prov.", "Indirizzo"}));
    EXPECT_EQ(list.PopupMenu1.SalvaGriglia1.caption, "Salva la Griglia");

    auto& card = *frmClientiDett;
    EXPECT_EQ(card.caption(), "Clienti");
    EXPECT_EQ(card.helpContext, 1400);
    EXPECT_EQ(card.TabSheet1.caption, "  Generale  ");
    EXPECT_EQ(card.TabSheet2.caption, "  Fattrazione Elettronica");
    buttons.clear();
    for (ui::Control* c : card.ToolBar1.children()) buttons.push_back(static_cast<ui::SpeedButton*>(c)->caption());
    EXPECT_EQ(buttons,
              (std::vector<std::string>{"Annulla", "Salva", "Aiuto", "Cerca P.A.", "Stampa scheda", "Indietro"}));
    // Before any customer is opened, Annulla and Salva are hidden. Annulla is expected to appear
    // when the card holds a customer just added.
    EXPECT_FALSE(card.ToolBar1.spdAnnulla.visible());
    EXPECT_FALSE(card.ToolBar1.spdSalva.visible());
    EXPECT_EQ(card.spdPrivacy.hint, "Stampa della Privacy");
    EXPECT_EQ(card.DBEdit15.hint, "E' la percentuale di sconto che verrà applicata nei preventivi, fatture, ecc.ecc.");
}

TEST_F(Customers, TheCardsColourBoxNamesTheSixteenColours) {
    std::vector<std::string> names;
    for (const ui::ColorEntry& e : frmClientiDett->ColorBox1.entries()) names.push_back(e.name);
    // The name "Verde acqua" stands at index 6 and again at index 14, so a name alone does not
    // identify an entry. That is why entry 14 is also checked by its colour.
    EXPECT_EQ(names, (std::vector<std::string>{"Nero", "Marrone", "Verde", "Oliva", "Blu marino", "Viola",
                                               "Verde acqua", "Grigio", "Argento", "Rosso", "Verde lime", "Giallo",
                                               "Blu", "Fucsia", "Verde acqua", "Bianco"}));
    EXPECT_EQ(frmClientiDett->ColorBox1.entries()[14].color, ui::rgb(0, 255, 255));  // aqua reads as teal does
}

// Each box that holds text should add one clause, and the clauses are joined with "and". A
// trailing star makes a text box match from the start of the column, while the category is
// compared by id.
TEST_F(Customers, SearchJoinsThePanelsFieldsAndShowsCancelledCustomersToo) {
    struct Case {
        const char* cliente;
        const char* citta;
        const char* note;
        const char* categoria;
        const char* filter;
        std::vector<std::string> rows;
    };
    // With "D*o" and "Mo" the filter becomes 'D*o*' and 'Mo*'. D'Angelo Srl also fits the first
    // pattern, but its town is Alba, so only Dante Vecchio in Modena remains. A lone star gives no
    // clause at all. Quotes in the typed text are doubled, so the row with "or" in it stays one
    // long name that matches nobody.
    const Case cases[] = {
        {"D", "", "", "", "NominativoVisualizzato like 'D*'", {"D'Angelo Srl", "Dante Vecchio"}},
        {"D'", "", "", "", "NominativoVisualizzato like 'D''*'", {"D'Angelo Srl"}},
        {"*", "", "", "", "", {"D'Angelo Srl", "Dante Vecchio", "Rossi Mario"}},
        {"D*o", "Mo", "", "", "NominativoVisualizzato like 'D*o*' and Citta like 'Mo*'", {"Dante Vecchio"}},
        {"", "*", "buon", "", "Note like 'buon*'", {"Rossi Mario"}},
        {"", "", "", "Nera", "Categoria_ID = 2", {"D'Angelo Srl"}},
        {"R", "", "", "Privati", "NominativoVisualizzato like 'R*' and Categoria_ID = 1", {"Rossi Mario"}},
        {"x' or '1'='1", "", "", "", "NominativoVisualizzato like 'x'' or ''1''=''1*'", {}},
        {"", "", "", "", "", {"D'Angelo Srl", "Dante Vecchio", "Rossi Mario"}},
    };
    auto& f = *frmClienti;
    // Starts with the cancelled customer hidden. The filters expected below hold nothing but the
    // panel's clauses, so searching must replace this one, and Dante Vecchio turns up in the first
    // case.
    form_DB->Table7.setFilter("Annullato = 0");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        // Empties the boxes left over from the case before. Without it, old text would add clauses
        // the next case does not expect.
        click(f.BitBtn3);
        type(f.Edit1, c.cliente);
        type(f.Edit2, c.citta);
        type(f.Edit5, c.note);
        if (*c.categoria) ui::test::choose(f.DBLookupComboBox1, c.categoria);
        click(f.Filtra);
        EXPECT_EQ(form_DB->Table7.filter(), c.filter);
        EXPECT_EQ(listed(), c.rows);
    }
    // Enter in a search box searches; Delete in the category box empties it and searches again.
    click(f.BitBtn3);
    // Here the choice alone runs the search: the list is already down to one customer with no
    // click on Filtra.
    ui::test::choose(f.DBLookupComboBox1, "Nera");
    EXPECT_EQ(listed(), (std::vector<std::string>{"D'Angelo Srl"}));
    ui::test::pressKey(f.DBLookupComboBox1, ui::Key::Delete);
    EXPECT_EQ(listed().size(), 3u);
    type(f.Edit6, "0123");
    ui::test::pressKey(f.Edit6, ui::Key::Enter);
    EXPECT_EQ(form_DB->Table7.filter(), "Iva like '0123*'");
}

// The direction belongs to the grid and not to the column. After ASC, DESC, ASC on Cliente, the
// first click on Citta gives DESC because it simply takes the next turn. The Cliente title sorts
// by NominativoVisualizzato, so a title and its field can have different names.
TEST_F(Customers, TitleClicksAlternateTheDirection) {
    const std::pair<int, const char*> steps[] = {{1, "NominativoVisualizzato ASC"},
                                                 {1, "NominativoVisualizzato DESC"},
                                                 {1, "NominativoVisualizzato ASC"},
                                                 {6, "Citta DESC"}};
    for (const auto& [column, sort] : steps) {
        ui::test::clickTitle(frmClienti->DBGrid1, column);
        EXPECT_EQ(form_DB->Table7.sort(), sort);
    }
    // Towns in descending order are Modena, Bologna, Alba, which gives Dante, Rossi, D'Angelo. No
    // filter is set, so the cancelled customer is in the list too.
    EXPECT_EQ(listed(), (std::vector<std::string>{"Dante Vecchio", "Rossi Mario", "D'Angelo Srl"}));
}

TEST_F(Customers, RowColourIsTheCustomersElseTheCategorysNeverBlack) {
    struct Case {
        const char* numero;
        const char* categoria;
        ui::Color fill;
    };
    // The customer's own colour wins unless it is null, 0 or white (16777215). The category's
    // colour comes next, and white is used when that is null or 0 as well. So 65280 with 255 gives
    // 65280, 16777215 with 255 gives 255, and null with 0 gives white.
    const Case cases[] = {
        {"65280", "255", 65280},
        {"16777215", "255", 255},
        {"0", "255", 255},
        {"null", "255", 255},
        {"null", "0", ui::clWhite},
        {"0", "null", ui::clWhite},
        {"16777215", "16777215", ui::clWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.numero) + " " + c.categoria);
        // The values are pasted into the statement as text, so that "null" becomes a real SQL null
        // and not a string.
        form_DB->Connessione.execute(std::string("update Clienti set NumeroColore = ") + c.numero +
                                     ", ColoreCategoria = " + c.categoria + " where Codice = '1'");
        // The update went past the open dataset, so it has to be read again. The customer is then
        // located once more, because the cell style is asked for the current row.
        form_DB->Table7.requery();
        locate("Rossi Mario");
        // The first and the last of the nine shown columns stand for the whole row, which must
        // have one background and black text throughout.
        for (int col : {0, 8}) {
            const ui::CellStyle style = frmClienti->DBGrid1.cellStyle(col);
            EXPECT_EQ(style.background, c.fill);
            EXPECT_EQ(style.font.color, ui::clBlack);
        }
    }
}

TEST_F(Customers, ThePickerShowsOnlyCustomersNotCancelledAndTellsTheChoice) {
    auto& f = *frmClienti;
    // These controls change, send or export customers, and are switched off for as long as the
    // list serves as a picker.
    const std::initializer_list<ui::Control*> notForPicking{&f.btImportaVCard,      &f.btEsportaVCard,
                                                            &f.spdCopyEmail,        &f.spdEmail,
                                                            &f.ToolBar1.spdElimina, &f.ToolBar1.spdInserisci};
    // Typed before the picker opens, to show that picking starts from an empty search panel and
    // not from the last search.
    type(f.Edit1, "Rossi");
    backEnd.onModal("frmClienti", [&](ui::Form&) {
        EXPECT_TRUE(f.SelezioneCliente);
        EXPECT_EQ(f.Edit1.text(), "");
        for (ui::Control* c : notForPicking) EXPECT_FALSE(c->enabled()) << c->name();
        EXPECT_EQ(listed(), (std::vector<std::string>{"D'Angelo Srl", "Rossi Mario"}));
        // Rows are counted from 1 here. With the cancelled customer left out, row 1 is D'Angelo
        // and row 2 is Rossi.
        ui::test::clickRow(f.DBGrid1, 2);
        click(f.ToolBar1.spdAvanti);
    });
    // The handler above runs inside this call. The result says whether a customer was chosen, and
    // the choice itself is read from Table7, which must stay on the chosen row even though the
    // picker's filter is removed.
    EXPECT_TRUE(f.lista.pick());
    EXPECT_EQ(form_DB->Table7.fieldByName("NominativoVisualizzato").asString(), "Rossi Mario");
    // Picker mode ends with the list reset for its other uses.
    EXPECT_FALSE(f.SelezioneCliente);
    // The flag is already lowered when pick returns, so a caller must rely on the returned value
    // and not on this field.
    EXPECT_FALSE(f.ClienteScelto);
    for (ui::Control* c : notForPicking) EXPECT_TRUE(c->enabled()) << c->name();
    EXPECT_EQ(form_DB->Table7.filter(), "");

    // An empty list closes without a choice.
    backEnd.onModal("frmClienti", [&](ui::Form&) {
        type(f.Edit1, "Nessuno");
        click(f.Filtra);
        click(f.ToolBar1.spdAvanti);
    });
    // The search for "Nessuno" leaves no row, so Avanti closes the picker with nothing to report.
    EXPECT_FALSE(f.lista.pick());
    EXPECT_EQ(f.Edit1.text(), "");
}

TEST_F(Customers, AggiungiPostsTheNewCustomerAndIndietroSavesItsNames) {
    // Leaves a search active on purpose. The new row has no name yet and would not match 'Ro*', so
    // Aggiungi has to clear both the filter and the box.
    type(frmClienti->Edit1, "Ro");
    click(frmClienti->Filtra);
    onCard([this](TfrmClientiDett& card) {
        // The row is already on file when the card opens. That is why Annulla, tested below, has
        // to delete it and cannot merely drop an edit.
        EXPECT_EQ(storedCustomers().size(), 4u);
        EXPECT_EQ(form_DB->Table7.filter(), "");
        EXPECT_EQ(frmClienti->Edit1.text(), "");
        EXPECT_TRUE(card.ToolBar1.spdAnnulla.visible());
        EXPECT_TRUE(card.modified);
        EXPECT_EQ(card.PageControl1.activePageIndex(), 0);
        EXPECT_EQ(card.ColorBox1.selected(), ui::clWhite);
        // Two customers are not cancelled: the running number is 3.
        EXPECT_EQ(form_DB->Table7.fieldByName("Codice").asString(), "3");
        EXPECT_EQ(card.DBLookupComboBox5.text(), "Italia");
        type(card.DBEdit32, "Bianchi");
        type(card.DBEdit33, "Anna");
        type(card.DBEdit11, "BNCNNA80A41A944X");
        card.PageControl1.userSelect(card.TabSheet2);
        // Choosing the municipality also fills the postal code and the province, which is checked
        // before anything else is typed on the page.
        ui::test::choose(card.DBLookupComboBox1, "Alba");
        EXPECT_EQ(card.DBEdit3.text(), "12051");
        EXPECT_EQ(card.DBEdit5.text(), "CN");
        type(card.DBEdit2, "Via Nuova 3");
        click(card.ToolBar1.spdIndietro);
    });
    click(frmClienti->ToolBar1.spdInserisci);
    EXPECT_FALSE(frmClientiDett->visible());
    EXPECT_FALSE(frmClientiDett->ToolBar1.spdAnnulla.visible());
    EXPECT_FALSE(frmClientiDett->modified);
    EXPECT_EQ(frmClientiDett->PageControl1.activePageIndex(), 0);

    // A separate query reads the row back from the archive, so these checks do not depend on what
    // the card or the list still holds.
    db::Query nuovo(&form_DB->Connessione);
    nuovo.sql.setText("select * from Clienti where Cognome = 'Bianchi'");
    nuovo.open();
    ASSERT_EQ(nuovo.recordCount(), 1);
    EXPECT_EQ(nuovo.fieldByName("NominativoDocumenti").asString(), "Bianchi Anna");
    // The display name adds the tax code after " - ", while the name for documents stays plain.
    EXPECT_EQ(nuovo.fieldByName("NominativoVisualizzato").asString(), "Bianchi Anna - BNCNNA80A41A944X");
    EXPECT_EQ(nuovo.fieldByName("Citta").asString(), "Alba");
    // Table8 still stands on Alba, the municipality chosen on the card, so its current Id is the
    // one the customer must have been given.
    EXPECT_EQ(nuovo.fieldByName("Comune_id").asInteger(), form_DB->Table8.fieldByName("Id").asInteger());
    EXPECT_EQ(nuovo.fieldByName("Sede_Nazione").asString(), "IT");
    EXPECT_EQ(nuovo.fieldByName("NumeroColore").asInteger(), 16777215);
    EXPECT_FALSE(nuovo.fieldByName("ScissionePagamenti").asBoolean());
    EXPECT_FALSE(nuovo.fieldByName("Annullato").asBoolean());
    EXPECT_EQ(listed().size(), 4u);
}

// Three customers remain because the row that Aggiungi had posted is deleted again. Both flags
// must go down with it, or the next card opened would start out as already changed.
TEST_F(Customers, AnnullaRemovesTheFreshCustomer) {
    onCard([](TfrmClientiDett& card) {
        type(card.DBEdit1, "Da scartare");
        click(card.ToolBar1.spdAnnulla);
    });
    click(frmClienti->ToolBar1.spdInserisci);
    EXPECT_EQ(storedCustomers(), (std::vector<std::string>{"D'Angelo Srl", "Dante Vecchio", "Rossi Mario"}));
    EXPECT_FALSE(frmClientiDett->modified);
    EXPECT_FALSE(frmClientiDett->NominativoClienteModificato);
}

TEST_F(Customers, EliminaAsksAndDeletesOnlyOnYes) {
    const std::string question = "Sei sicuro di voler eliminare il cliente?";
    locate("Rossi Mario");
    backEnd.expectMessage(question, ui::IDNO, "Messaggio di avviso");
    click(frmClienti->ToolBar1.spdElimina);
    // The flags can carry more than the buttons, so the mask isolates that part before it is
    // compared with Yes/No.
    EXPECT_EQ(backEnd.shownMessages().back().flags & ui::MB_BUTTONS_MASK, ui::MB_YESNO);
    EXPECT_EQ(storedCustomers().size(), 3u);
    backEnd.expectMessage(question, ui::IDYES, "Messaggio di avviso");
    click(frmClienti->ToolBar1.spdElimina);
    EXPECT_EQ(storedCustomers(), (std::vector<std::string>{"D'Angelo Srl", "Dante Vecchio"}));
    // Nothing to ask on an empty list.
    type(frmClienti->Edit1, "Nessuno");
    click(frmClienti->Filtra);
    click(frmClienti->ToolBar1.spdElimina);
    click(frmClienti->ToolBar1.spdAvanti);
    // Both clicks on the empty list add no message, so the count stays at the two questions
    // answered above.
    EXPECT_EQ(backEnd.shownMessages().size(), 2u);
}

// Each case adds a customer, fills in enough to pass, makes one fault and tries to leave. The card
// must show the message, turn to the page of the faulty field and put the focus there.
TEST_F(Customers, LeaveChecksKeepTheCardOpenOnTheFieldToCorrect) {
    struct Case {
        std::function<void(TfrmClientiDett&)> edit;
        const char* message;
        int tab;
        std::function<ui::Control*(TfrmClientiDett&)> focus;
        // The fault is made on the general tab, though found on the other.
        bool onGenerale = false;
    };
    using C = TfrmClientiDett;
    // Several rows go through one chain of checks a step at a time. For the DBCheckBox5 group, no
    // address is reported first, then no postal code, then "123" as shorter than five characters;
    // with "12345" the check passes on to the missing municipality. The last row names no control,
    // because more than one field could supply the missing name.
    const Case cases[] = {
        {[](C& c) { c.DBEdit1.clear(); }, "Attenzione manca la ragione sociale o il cognome del Cliente ", 0,
         [](C& c) { return &c.DBEdit1; }},
        {[](C& c) { c.DBEdit1.clear(), c.DBEdit32.setText("Verdi"); }, "Attenzione manca il Nome", 0,
         [](C& c) { return &c.DBEdit33; }},
        {[](C& c) { ui::test::pressKey(c.DBLookupComboBox5, ui::Key::Delete); }, "Attenzione manca nazionalità!", 0,
         [](C& c) { return &c.DBLookupComboBox5; }},
        {[](C& c) { ui::test::pressKey(c.DBLookupComboBox6, ui::Key::Backspace); },
         "Attenzione manca nazione della sede!", 1, [](C& c) { return &c.DBLookupComboBox6; }},
        {[](C& c) { ui::test::pressKey(c.DBLookupComboBox1, ui::Key::Delete); },
         "Attenzione manca il comune della sede!", 1, [](C& c) { return &c.DBLookupComboBox1; }},
        {[](C& c) { c.DBEdit3.clear(); }, "Attenzione manca il cap della sede!", 1, [](C& c) { return &c.DBEdit3; }},
        {[](C& c) { c.DBEdit2.clear(); }, "Attenzione manca l'indirizzo della sede!", 1,
         [](C& c) { return &c.DBEdit2; }},
        {[](C& c) { click(c.DBCheckBox4); }, "Attenzione manca il codice destinatario - codice univoco", 1,
         [](C& c) { return &c.DBEdit14; }},
        {[](C& c) { ui::test::choose(c.DBLookupComboBox5, "Francia"); },
         "Attenzione per le aziende straniere il codice destinatario deve essere XXXXXXX!", 1,
         [](C& c) { return &c.DBEdit8; }, true},
        {[](C& c) { click(c.DBCheckBox5); }, "Attenzione manca l'Indirizzo dello Stabile dell'organizzazione", 1,
         [](C& c) { return &c.DBEdit24; }},
        {[](C& c) { click(c.DBCheckBox5), c.DBEdit24.setText("Via A"); },
         "Attenzione manca il Cap dello Stabile dell'organizzazione", 1, [](C& c) { return &c.DBEdit26; }},
        {[](C& c) { click(c.DBCheckBox5), c.DBEdit24.setText("Via A"), c.DBEdit26.setText("123"); },
         "Attenzione il Cap dello Stabile dell'organizzazione deve essere di almeno 5 Caratteri !", 1,
         [](C& c) { return &c.DBEdit26; }},
        {[](C& c) { click(c.DBCheckBox5), c.DBEdit24.setText("Via A"), c.DBEdit26.setText("12345"); },
         "Attenzione manca il Comune dello Stabile dell'organizzazione", 1, [](C& c) { return &c.DBLookupComboBox9; }},
        {[](C& c) { click(c.DBCheckBox6); }, "Attenzione manca la Partita Iva", 1, [](C& c) { return &c.DBEdit31; }},
        {[](C& c) { click(c.DBCheckBox6), c.DBEdit31.setText("FR123"); }, "Attenzione manca la Nazione", 1,
         [](C& c) { return &c.DBLookupComboBox11; }},
        {[](C& c) {
             click(c.DBCheckBox6), c.DBEdit31.setText("FR123"), ui::test::choose(c.DBLookupComboBox11, "Francia");
         },
         "Attenzione manca la Ragione sociale oppure Nome e Cognome", 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        onCard([&](TfrmClientiDett& card) {
            // A customer that passes every check, then the one fault.
            type(card.DBEdit1, "Prova Srl");
            // The number needs a valid check digit. For 1234567890 the odd places add up to 25 and
            // the doubled even places to 22, which makes 47, and the final 3 completes it to 50.
            card.DBEdit9.setText("12345678903");
            card.PageControl1.setActivePageIndex(1);
            ui::test::choose(card.DBLookupComboBox1, "Alba");
            type(card.DBEdit2, "Via Prova");
            // Sets the page directly, without the checks that userSelect runs when a user changes
            // page. The first cases need this, since they move away from the general page with the
            // name missing and expect the message only on leaving.
            card.PageControl1.setActivePageIndex(c.onGenerale ? 0 : c.tab);
            c.edit(card);
            // Leaves from the page that does not hold the fault, so the card itself has to turn
            // back to the right one: from 1 to 0 or from 0 to 1.
            card.PageControl1.setActivePageIndex(c.tab == 0 ? 1 : 0);
            backEnd.expectMessage(c.message, ui::IDOK, "Messaggio di errore");
            click(card.ToolBar1.spdIndietro);
            EXPECT_TRUE(card.visible());
            EXPECT_EQ(card.PageControl1.activePageIndex(), c.tab);
            if (c.focus) {
                EXPECT_EQ(card.activeControl(), c.focus(card));
            }
            // Removes the half-made customer, so each case begins with the same three rows and the
            // count after the loop holds.
            click(card.ToolBar1.spdAnnulla);
        });
        click(frmClienti->ToolBar1.spdInserisci);
    }
    EXPECT_EQ(storedCustomers().size(), 3u);
}

// Gives customer 1 one row in each of the six document tables, each with its own copy of the name.
// The tests can then see which copies a save on the card rewrites. The customer is made current,
// so Avanti opens its card directly.
class CustomerDocuments : public Customers {
protected:
    CustomerDocuments() {
        for (const char* table :
             {"fattura", "Calendario", "PreventiTestata", "ContrattiTestata", "OrdiniClientiTestata", "Ddt"})
            form_DB->Connessione.execute(std::string("insert into ") + table +
                                         " (Cliente_ID, Cliente) values (1, 'Rossi Mario')");
        // FPR12 is the transmission format for private customers in the Italian electronic
        // invoice, and FPA12 the one for the public administration. Starting from FPR12 makes a
        // change of the flag visible.
        form_DB->Connessione.execute("update fattura set DatiTrasmissione_FormatoTrasmissione = 'FPR12'");
        locate("Rossi Mario");
    }
    // Returns one name per table, in the order listed. It takes only the first row of each, so a
    // test that adds a second invoice has to query the invoices itself.
    std::vector<std::string> documentNames() {
        std::vector<std::string> out;
        for (const char* table :
             {"fattura", "Calendario", "PreventiTestata", "ContrattiTestata", "OrdiniClientiTestata", "Ddt"})
            out.push_back(storedValue(std::string("select Cliente as v from ") + table));
        return out;
    }
    std::string format() { return storedValue("select DatiTrasmissione_FormatoTrasmissione as v from fattura"); }
};

TEST_F(CustomerDocuments, ANewNameReachesEveryDocumentOnlyWhenANameFieldChanged) {
    // Changes the telephone number alone: the save must reach the customer while names and format
    // in the documents stay as they were.
    onCard([](TfrmClientiDett& card) {
        type(card.DBEdit6, "051 123");
        click(card.ToolBar1.spdIndietro);
    });
    click(frmClienti->ToolBar1.spdAvanti);
    EXPECT_EQ(storedValue("select Telefono as v from Clienti where ID = 1"), "051 123");
    EXPECT_EQ(documentNames(), std::vector<std::string>(6, "Rossi Mario"));
    EXPECT_EQ(format(), "FPR12");

    onCard([](TfrmClientiDett& card) {
        card.DBEdit1.clear();
        type(card.DBEdit1, "R");
        type(card.DBEdit32, "Rossi");
        type(card.DBEdit33, "Maria");
        type(card.DBEdit28, "01/02/1970");
        click(card.ToolBar1.spdIndietro);
    });
    click(frmClienti->ToolBar1.spdAvanti);
    // One character is no company name: the customer is named as a person.
    EXPECT_EQ(storedValue("select NominativoVisualizzato as v from Clienti where ID = 1"), "Rossi Maria - 01/02/1970");
    EXPECT_EQ(documentNames(), std::vector<std::string>(6, "Rossi Maria"));
}

TEST_F(CustomerDocuments, ThePublicAdministrationFlagRewritesTheInvoicesFormat) {
    const std::pair<bool, const char*> steps[] = {{true, "FPA12"}, {false, "FPR12"}};
    for (const auto& [pa, expected] : steps) {
        onCard([](TfrmClientiDett& card) {
            card.PageControl1.userSelect(card.TabSheet2);
            // The click toggles the flag, so the same script turns it on in the first pass and off
            // in the second. The recipient code is typed because a public administration cannot be
            // saved without one.
            click(card.DBCheckBox4);
            type(card.DBEdit14, "UFABCD");
            click(card.ToolBar1.spdIndietro);
        });
        click(frmClienti->ToolBar1.spdAvanti);
        EXPECT_EQ(storedValue("select PubblicaAmministrazione as v from Clienti where ID = 1"), pa ? "True" : "False");
        EXPECT_EQ(format(), expected);
    }
}

// An invoice already exported to the exchange system keeps the name and format it was sent with; the customer's
// other invoice, not exported, follows the card.
TEST_F(CustomerDocuments, AnExportedInvoiceKeepsItsNameAndFormat) {
    // Marks the fixture's invoice as exported and then adds one that is not, both for the same
    // customer and with the same name and format. The mark is the only difference that can decide
    // which one follows the card.
    form_DB->Connessione.execute("update fattura set EsportatoXml = true");
    form_DB->Connessione.execute("insert into fattura (Cliente_ID, Cliente, DatiTrasmissione_FormatoTrasmissione, "
                                 "EsportatoXml) values (1, 'Rossi Mario', 'FPR12', false)");
    onCard([](TfrmClientiDett& card) {
        card.DBEdit1.clear();
        type(card.DBEdit1, "R");
        type(card.DBEdit32, "Rossi");
        type(card.DBEdit33, "Maria");
        card.PageControl1.userSelect(card.TabSheet2);
        click(card.DBCheckBox4);
        type(card.DBEdit14, "UFABCD");
        click(card.ToolBar1.spdIndietro);
    });
    click(frmClienti->ToolBar1.spdAvanti);
    // Joins name and format into one value, so a single comparison shows whether either changed.
    // The condition on EsportatoXml picks exactly one of the two invoices.
    EXPECT_EQ(storedValue("select Cliente & '|' & DatiTrasmissione_FormatoTrasmissione as v from fattura where "
                          "EsportatoXml"),
              "Rossi Mario|FPR12");
    EXPECT_EQ(storedValue("select Cliente & '|' & DatiTrasmissione_FormatoTrasmissione as v from fattura where "
                          "not EsportatoXml"),
              "Rossi Maria|FPA12");
    // The exception is for exported invoices only: the Ddt row takes the new name.
    EXPECT_EQ(storedValue("select Cliente as v from Ddt"), "Rossi Maria");
}

// The checks run when the focus leaves the field, hence the move to DBEdit6 after each entry. They
// only inform: the card can still be saved with the repeated tax code.
TEST_F(Customers, ADuplicateVatNumberOrTaxCodeOnlyWarns) {
    locate("D'Angelo Srl");
    onCard([this](TfrmClientiDett& card) {
        // The same number as a cancelled customer's counts too.
        form_DB->Connessione.execute("update Clienti set Iva = '01234567897', CodFiscale = 'X''Y' where Codice <> '2'");
        backEnd.expectMessage("Attenzione la partita Iva 01234567897 è già presente in altri 2 Record.", ui::IDOK,
                              "Attenzione si è caricato un cliente già presente in archivio");
        type(card.DBEdit9, "01234567897");
        ui::test::focus(card.DBEdit6);
        // By the check digit rule, 0123456789 must be followed by 7. 01234567897 is therefore
        // valid and only repeated, while 01234567890 is refused as a number.
        backEnd.expectMessage("Attenzione la partita Iva appena inserita non è valida!!!");
        card.DBEdit9.clear();
        type(card.DBEdit9, "01234567890");
        ui::test::focus(card.DBEdit6);
        backEnd.expectMessage("Attenzione il Codice fiscale X'Y è già presente in altri 2 Record.", ui::IDOK,
                              "Attenzione si è caricato un cliente già presente in archivio");
        type(card.DBEdit11, "X'Y");
        ui::test::focus(card.DBEdit6);
        click(card.ToolBar1.spdIndietro);
    });
    click(frmClienti->ToolBar1.spdAvanti);
    EXPECT_EQ(storedValue("select CodFiscale as v from Clienti where Codice = '2'"), "X'Y");
}

TEST_F(Customers, PostalCodeLookupOfTheSeat) {
    // Bologna gets a single street row and Modena gets two, which are the two ways the lookup
    // button can go: fill in the code at once, or open the search form.
    form_DB->Connessione.execute(
        "insert into Indirizzi (id_cap, Frazione, Indirizzo, NumeroCivico, Cap, Comune_ID) "
        "select 1, '', 'Via Unica', '', '40121', Id from Comuni where Comune = 'Bologna'");
    form_DB->Connessione.execute(
        "insert into Indirizzi (id_cap, Frazione, Indirizzo, NumeroCivico, Cap, Comune_ID) "
        "select 2, 'Centro', 'Via Po', '', '41121', Id from Comuni where Comune = 'Modena' union all "
        "select 3, 'Sud', 'Via Emilia', '', '41126', Id from Comuni where Comune = 'Modena'");
    locate("Rossi Mario");
    onCard([this](TfrmClientiDett& card) {
        card.PageControl1.setActivePageIndex(1);
        // One street row: its postal code at once.
        click(card.spdTrova);
        EXPECT_EQ(card.DBEdit3.text(), "40121");
        // Several: the user chooses, or leaves without a choice.
        ui::test::choose(card.DBLookupComboBox1, "Modena");
        // Leaves old text in the search form, which must be empty again when the lookup opens it.
        frmTrovaCap->Edit1.setText("x");
        backEnd.onModal("frmTrovaCap", [](ui::Form&) {
            EXPECT_EQ(frmTrovaCap->Edit1.text(), "");
            EXPECT_EQ(column(form_DB->TableIndirizzi, "Indirizzo"), (std::vector<std::string>{"Via Po", "Via Emilia"}));
            // The second row is Via Emilia, so the double click brings back its code, 41126, and
            // not the 41121 of Via Po.
            ui::test::dblClickRow(frmTrovaCap->DBGrid1, 2);
        });
        click(card.spdTrova);
        EXPECT_EQ(card.DBEdit3.text(), "41126");
        // Leaving the search without a choice must not touch the code typed on the card, here
        // 41100.
        backEnd.onModal("frmTrovaCap", [](ui::Form&) { click(frmTrovaCap->spdIndietro); });
        card.DBEdit3.clear();
        type(card.DBEdit3, "41100");
        click(card.spdTrova);
        EXPECT_EQ(card.DBEdit3.text(), "41100");
        // A municipality without street rows, and one with an apostrophe, open the empty search.
        ui::test::choose(card.DBLookupComboBox1, "Campione d'Italia");
        backEnd.onModal("frmTrovaCap", [](ui::Form&) {
            EXPECT_TRUE(form_DB->TableIndirizzi.isEmpty());
            click(frmTrovaCap->spdIndietro);
        });
        click(card.spdTrova);
        // Emptying the municipality takes the postal code with it. The lookup then has no town to
        // search in, so it asks for one and puts the focus on that box.
        ui::test::pressKey(card.DBLookupComboBox1, ui::Key::Delete);
        EXPECT_EQ(card.DBEdit3.text(), "");
        backEnd.expectMessage("Prima devi selezionare la Città !", ui::IDOK, "Messaggio di avviso");
        click(card.spdTrova);
        EXPECT_EQ(card.activeControl(), &card.DBLookupComboBox1);
        // Ends the test without saving: the pending values of the row are dropped and the flag
        // lowered before the card is closed.
        form_DB->Table7.cancel();
        card.modified = false;
        card.close();
    });
    click(frmClienti->ToolBar1.spdAvanti);
}

TEST_F(Customers, MunicipalityButtonsOpenItsCardOrAddOne) {
    locate("Rossi Mario");
    onCard([this](TfrmClientiDett& card) {
        card.PageControl1.setActivePageIndex(1);
        backEnd.onModal("frmComuniDett", [](ui::Form&) {
            EXPECT_EQ(form_DB->Table8.fieldByName("Comune").asString(), "Bologna");
            click(frmComuniDett->ToolBar1.spdIndietro);
        });
        // Opens the municipality of the customer's seat, so Table8 has to be moved to Bologna
        // before the form appears.
        click(card.SpeedButton3);
        // No birth place: nothing to open.
        card.PageControl1.setActivePageIndex(0);
        // No handler is registered for this click, and a form opened by mistake would also raise
        // the count of shown forms at the end from 5 to 6.
        click(card.SpeedButton6);
        card.PageControl1.setActivePageIndex(1);
        backEnd.onModal("frmComuniDett", [](ui::Form&) {
            EXPECT_TRUE(frmComuniDett->ToolBar1.spdAnnulla.visible());
            click(frmComuniDett->ToolBar1.spdAnnulla);
        });
        // This button adds a municipality. A visible Annulla is the sign of a row just added, and
        // clicking it discards the row again.
        click(card.SpeedButton5);
        form_DB->Table7.cancel();
        card.modified = false;
        card.close();
    });
    click(frmClienti->ToolBar1.spdAvanti);
    EXPECT_EQ(backEnd.shownForms().size(), 5u);  // main window, list, card, two municipality cards
}

TEST_F(Customers, ANewCustomerRefusedForOneFieldKeepsEverythingTypedAndIsStoredWhenItIsCorrected) {
    onCard([this](TfrmClientiDett& card) {
        type(card.DBEdit32, "Bianchi");
        type(card.DBEdit33, "Luca");
        type(card.DBEdit6, "051 654321");
        card.PageControl1.userSelect(card.TabSheet2);  // reaching the page stores the row so far
        ui::test::choose(card.DBLookupComboBox1, "Alba");
        type(card.DBEdit2, "Via Nuova 3");
        card.PageControl1.userSelect(card.TabSheet1);
        // The discount is a number, so "10%" is refused when the row is posted, not while it is
        // being typed.
        type(card.DBEdit15, "10%");
        backEnd.expectMessage("Il record non è stato salvato:\n'10%' non è un valore numerico valido", ui::IDOK,
                              "Messaggio di errore");
        click(card.ToolBar1.spdIndietro);
        // On failure this returns from the handler only. If the card is no longer modal, the
        // checks that follow would say nothing useful.
        ASSERT_TRUE(card.inModal());
        // The boxes must keep what was stored on the page change, what was typed after it and the
        // refused text itself. The first element spells out std::pair so that the type of the list
        // can be deduced and the others can be plain braces.
        for (auto [box, text] : {std::pair{&card.DBEdit32, "Bianchi"}, {&card.DBEdit33, "Luca"},
                                 {&card.DBEdit6, "051 654321"}, {&card.DBEdit2, "Via Nuova 3"},
                                 {&card.DBEdit3, "12051"}, {&card.DBEdit15, "10%"}})
            EXPECT_EQ(box->text(), text) << box->name();
        EXPECT_EQ(card.DBLookupComboBox1.text(), "Alba");
        // The box is cleared first because typing adds to the text that is already there.
        card.DBEdit15.clear();
        type(card.DBEdit15, "10");
        click(card.ToolBar1.spdIndietro);
    });
    click(frmClienti->ToolBar1.spdInserisci);
    EXPECT_FALSE(frmClientiDett->visible());
    db::Query nuovo(&form_DB->Connessione);
    nuovo.sql.setText("select * from Clienti where Nome = 'Luca'");
    nuovo.open();
    ASSERT_EQ(nuovo.recordCount(), 1);
    EXPECT_EQ(nuovo.fieldByName("Cognome").asString(), "Bianchi");
    EXPECT_EQ(nuovo.fieldByName("Telefono").asString(), "051 654321");
    EXPECT_EQ(nuovo.fieldByName("Via").asString(), "Via Nuova 3");
    EXPECT_EQ(nuovo.fieldByName("Citta").asString(), "Alba");
    EXPECT_EQ(nuovo.fieldByName("Cap").asString(), "12051");
    EXPECT_EQ(nuovo.fieldByName("Sconto").asInteger(), 10);
    EXPECT_EQ(nuovo.fieldByName("NominativoDocumenti").asString(), "Bianchi Luca");
}

TEST_F(Customers, StampaSchedaSavesThenAsksForTheCustomersPrivacyForm) {
    // The print request needs the options and the temporary print table open; the request is read
    // back from TempStampa below.
    form_DB->TableOpzioni.open();
    form_DB->TableTempStampa.open();
    const std::string program = os::programFolder() + "Stampa";
    // Takes the print program away, so starting it fails with a known message and nothing is
    // launched during the test. A file that is not there is no error for remove.
    std::filesystem::remove(program);
    locate("D'Angelo Srl");
    onCard([&](TfrmClientiDett& card) {
        type(card.DBEdit6, "0173 1");
        backEnd.expectMessage("Impossibile avviare il programma di stampa:\n" + program, ui::IDOK, "Stampa");
        click(card.spdPrivacy);
        // The change must be on file by now, since the print program reads the customer from the
        // archive through the query checked below. D'Angelo is the second customer inserted, hence
        // ID 2.
        EXPECT_FALSE(card.modified);
        EXPECT_EQ(storedValue("select Telefono as v from Clienti where Codice = '2'"), "0173 1");
        EXPECT_EQ(storedValue("select Query as v from TempStampa"),
                  "SELECT Clienti.* FROM Clienti WHERE Clienti.ID = 2");
        EXPECT_EQ(storedValue("select NomeReport as v from TempStampa"), os::programFolder() + "PrivacyClienti.rpt");
        click(card.ToolBar1.spdIndietro);
    });
    click(frmClienti->ToolBar1.spdAvanti);
    EXPECT_EQ(CodiceStampa, 49);
}

// Changes the name and the public administration flag together with a discount that is no number.
// Customer, names and format have to be stored together or not at all.
TEST_F(CustomerDocuments, ARefusedSaveKeepsTheCardOpenAndTheDocumentsUntouched) {
    onCard([this](TfrmClientiDett& card) {
        card.PageControl1.userSelect(card.TabSheet2);
        card.DBCheckBox4.userClick();  // a public administration now
        type(card.DBEdit14, "UFABCD");
        card.PageControl1.userSelect(card.TabSheet1);
        card.DBEdit1.clear();
        type(card.DBEdit1, "Rossi Mario Srl");
        type(card.DBEdit15, "cento");
        backEnd.expectMessage("Il record non è stato salvato:\n'cento' non è un valore numerico valido", ui::IDOK,
                              "Messaggio di errore");
        click(card.ToolBar1.spdIndietro);
        EXPECT_TRUE(card.visible());
        EXPECT_TRUE(card.modified);
        // The flag must survive the refusal. It is what tells the next attempt that the documents
        // still need the new name, which the checks at the end confirm.
        EXPECT_TRUE(card.NominativoClienteModificato);
        // The documents' rewrites went with the refused row.
        EXPECT_EQ(documentNames(), std::vector<std::string>(6, "Rossi Mario"));
        EXPECT_EQ(format(), "FPR12");
        card.DBEdit15.clear();
        type(card.DBEdit15, "10");
        click(card.ToolBar1.spdIndietro);
    });
    click(frmClienti->ToolBar1.spdAvanti);
    EXPECT_FALSE(frmClientiDett->visible());
    EXPECT_EQ(storedValue("select Sconto as v from Clienti where ID = 1"), "10");
    EXPECT_EQ(storedValue("select Cliente as v from Clienti where ID = 1"), "Rossi Mario Srl");
    EXPECT_EQ(documentNames(), std::vector<std::string>(6, "Rossi Mario Srl"));
    EXPECT_EQ(format(), "FPA12");
}

TEST_F(CustomerDocuments, ARenameWhoseSecondCopyFailsLeavesEveryRowAsItWas) {
    // A fault of the archive, put straight on the file: every update of the appointments fails.
    const auto breakAppointments = [](bool broken) {
        const char* sql = broken ? "CREATE TRIGGER guasto BEFORE UPDATE ON Calendario BEGIN "
                                   "SELECT RAISE(ABORT, 'disco pieno'); END"
                                 : "DROP TRIGGER guasto";
        ASSERT_EQ(sqlite3_exec(form_DB->Connessione.handle(), sql, nullptr, nullptr, nullptr), SQLITE_OK);
    };
    breakAppointments(true);
    onCard([&](TfrmClientiDett& card) {
        card.DBEdit1.clear();
        type(card.DBEdit1, "Rossi Mario Srl");
        type(card.DBEdit6, "051 22");
        backEnd.expectMessage("Il record non è stato salvato:\ndisco pieno", ui::IDOK, "Messaggio di errore");
        click(card.ToolBar1.spdIndietro);
        // The invoices took the name before the appointments refused it: that is undone too.
        EXPECT_TRUE(card.visible());
        // All six copies are compared, so an invoice left with the new name would show up here.
        // The customer's own name and telephone are checked next for the same reason.
        EXPECT_EQ(documentNames(), std::vector<std::string>(6, "Rossi Mario"));
        EXPECT_EQ(storedValue("select Cliente as v from Clienti where ID = 1"), "Rossi Mario");
        EXPECT_EQ(storedValue("select Telefono as v from Clienti where ID = 1"), "");
        EXPECT_EQ(card.DBEdit1.text(), "Rossi Mario Srl");
        EXPECT_EQ(card.DBEdit6.text(), "051 22");
        // A failed save must leave no transaction open, or the next attempt would not start from a
        // clean state.
        EXPECT_EQ(form_DB->Connessione.transactionDepth(), 0);
        // Once the fault is gone, leaving again stores all of it.
        breakAppointments(false);
        click(card.ToolBar1.spdIndietro);
    });
    click(frmClienti->ToolBar1.spdAvanti);
    EXPECT_FALSE(frmClientiDett->visible());
    EXPECT_EQ(documentNames(), std::vector<std::string>(6, "Rossi Mario Srl"));
    EXPECT_EQ(storedValue("select Telefono as v from Clienti where ID = 1"), "051 22");
}

// Two workstations on one customer: B opens "Rossi Mario", A saves meanwhile, then B saves its own change.
class TwoWorkstationsOnACustomer : public CustomerDocuments {
protected:
    TwoWorkstationsOnACustomer() {
        // Turns the customer into a person with surname and given name and no company name, so
        // that a change of either one changes the names built from them.
        form_DB->Connessione.execute("update Clienti set Cliente = '', Cognome = 'Rossi', Nome = 'Mario' where ID = 1");
        // The list had already loaded the old values. It is read again so that B's card starts
        // from the row as stored, and located again because the row to open must be current.
        form_DB->Table7.requery();
        locate("Rossi Mario");
        // A second connection to the same database plays workstation A, so its saves are not seen
        // by the datasets already loaded through form_DB.
        other.connectionString = form_DB->Connessione.connectionString;
        other.open();
    }
    // Workstation A saves the given name "Luigi", with the names its card builds when `names` is set.
    void otherSavesTheGivenName(bool names) {
        db::Query a(&other);
        a.sql.setText("select * from Clienti where ID = 1");
        a.open();
        a.edit();
        a.fieldByName("Nome").setAsString("Luigi");
        if (names) {
            a.fieldByName("NominativoDocumenti").setAsString("Rossi Luigi");
            a.fieldByName("NominativoVisualizzato").setAsString("Rossi Luigi");
        }
        a.post();
    }
    // Puts surname, given name and both built names into one text, so a row written partly by A
    // and partly by B cannot pass unnoticed.
    std::string customer() {
        return storedValue("select Cognome || '|' || Nome || '|' || NominativoDocumenti || '|' || "
                           "NominativoVisualizzato as v from Clienti where ID = 1");
    }
    db::Connection other;
};

// A's save includes the two built names, which B's save would rewrite as well, and that is the
// conflict that gets refused. In the next test A changes Nome alone, a column B does not touch,
// and B's save goes through.
TEST_F(TwoWorkstationsOnACustomer, TheSecondSaveIsToldAndOverwritesNothing) {
    onCard([this](TfrmClientiDett& card) {
        // Runs once B's card is open, so B has already read the row with "Mario" when A changes
        // it.
        otherSavesTheGivenName(true);
        card.DBEdit32.clear();
        type(card.DBEdit32, "Bianchi");
        backEnd.expectMessage(
            "Il record non è stato salvato:\nIl record è stato modificato da un'altra postazione: ricaricare la "
            "scheda.",
            ui::IDOK, "Messaggio di errore");
        click(card.ToolBar1.spdIndietro);
        EXPECT_TRUE(card.visible());
        EXPECT_TRUE(card.modified);
        // B's typing stays on the card, while the archive keeps A's row and the documents keep the
        // old name. Closing afterwards stores nothing.
        EXPECT_EQ(card.DBEdit32.text(), "Bianchi");
        EXPECT_EQ(customer(), "Rossi|Luigi|Rossi Luigi|Rossi Luigi");
        EXPECT_EQ(documentNames(), std::vector<std::string>(6, "Rossi Mario"));
        EXPECT_EQ(form_DB->Connessione.transactionDepth(), 0);
        card.close();
    });
    click(frmClienti->ToolBar1.spdAvanti);
    EXPECT_EQ(customer(), "Rossi|Luigi|Rossi Luigi|Rossi Luigi");
}

// A's change left the names as they were (another screen changed the given name alone): B's save goes through,
// and the names B builds, and copies into the documents, are those of the row as it is stored.
TEST_F(TwoWorkstationsOnACustomer, TheNamesAreBuiltFromTheStoredRow) {
    onCard([this](TfrmClientiDett& card) {
        otherSavesTheGivenName(false);
        card.DBEdit32.clear();
        type(card.DBEdit32, "Bianchi");
        click(card.ToolBar1.spdIndietro);
        EXPECT_FALSE(card.visible());
    });
    click(frmClienti->ToolBar1.spdAvanti);
    // B had read "Mario", so names built from the card's own copy would have come out as "Bianchi
    // Mario". Luigi comes from the row on file.
    EXPECT_EQ(customer(), "Bianchi|Luigi|Bianchi Luigi|Bianchi Luigi");
    EXPECT_EQ(documentNames(), std::vector<std::string>(6, "Bianchi Luigi"));
}

TEST_F(Customers, TheCategoryButtonsOpenTheCustomersCategoryOrAddOne) {
    locate("Rossi Mario");
    form_DB->TableCategoriaClienti.open();
    onCard([this](TfrmClientiDett& card) {
        backEnd.onModal("frmCategorieClienti", [](ui::Form& f) {
            auto& editor = static_cast<TfrmCategorieClienti&>(f);
            EXPECT_EQ(editor.DBEdit2.text(), "Privati");
            EXPECT_EQ(editor.ColorBox1.selected(), 255u);  // the category's colour, nothing changed yet
            EXPECT_FALSE(editor.modified);
            // Annulla hidden means an existing category is being edited; in the second visit below
            // it is visible because the category has just been added.
            EXPECT_FALSE(editor.ToolBar1.spdAnnulla.visible());
            editor.DBEdit2.clear();
            type(editor.DBEdit2, "Privati cittadini");
            click(editor.ToolBar1.spdIndietro);
        });
        click(card.SpeedButton4);
        // The card must show the new description at once, without being reopened.
        EXPECT_EQ(card.DBLookupComboBox4.text(), "Privati cittadini");
        backEnd.onModal("frmCategorieClienti", [](ui::Form& f) {
            auto& editor = static_cast<TfrmCategorieClienti&>(f);
            EXPECT_TRUE(editor.ToolBar1.spdAnnulla.visible());
            type(editor.DBEdit2, "Enti");
            click(editor.ToolBar1.spdIndietro);
        });
        click(card.SpeedButton2);
        ui::test::choose(card.DBLookupComboBox4, "Enti");
        // Without a category the card's button opens nothing.
        ui::test::pressKey(card.DBLookupComboBox4, ui::Key::Delete);
        click(card.SpeedButton4);
        // Without the cumulative-payment form in the program, Paga fatture says so.
        backEnd.expectMessage("Funzione non ancora disponibile", ui::IDOK, "Messaggio di avviso");
        click(card.btnAssegnoFornitori);
        click(card.ToolBar1.spdIndietro);
    });
    click(frmClienti->ToolBar1.spdAvanti);
    EXPECT_EQ(stored("select * from ClientiCategoria order by Descrizione", "Descrizione"),
              (std::vector<std::string>{"Enti", "Nera", "Privati cittadini"}));
}

// Surname and given name of 200 characters each make 401 with the space between them. The names
// must be cut at 255, which leaves 200 + 1 + 54, and the save must go through.
TEST_F(Customers, DisplayNamesBuiltFromLongNamesFitTheirColumns) {
    locate("Dante Vecchio");
    const std::string cognome(200, 'c'), nome(200, 'n');
    onCard([&](TfrmClientiDett& card) {
        card.DBEdit1.clear();
        type(card.DBEdit32, cognome);
        type(card.DBEdit33, nome);
        click(card.ToolBar1.spdIndietro);
    });
    click(frmClienti->ToolBar1.spdAvanti);
    EXPECT_FALSE(frmClientiDett->visible());
    const std::string expected = cognome + " " + std::string(54, 'n');
    EXPECT_EQ(storedValue("select NominativoDocumenti as v from Clienti where Codice = '3'"), expected);
    EXPECT_EQ(storedValue("select NominativoVisualizzato as v from Clienti where Codice = '3'"), expected);
}

// A stored 0 does not mean a black customer: the card shows it as white, and the list passes over
// it to the category's colour, as the row-colour test shows.
TEST_F(Customers, BlackIsStoredAsZeroAndShownAsWhite) {
    locate("D'Angelo Srl");
    onCard([](TfrmClientiDett& card) {
        EXPECT_EQ(card.ColorBox1.selected(), 65280u);
        card.ColorBox1.userChoose(ui::clBlack);
        click(card.ColorBox1);
        EXPECT_TRUE(card.modified);
        click(card.ToolBar1.spdIndietro);
    });
    click(frmClienti->ToolBar1.spdAvanti);
    EXPECT_EQ(storedValue("select NumeroColore as v from Clienti where Codice = '2'"), "0");
    onCard([](TfrmClientiDett& card) {
        EXPECT_EQ(card.ColorBox1.selected(), ui::clWhite);
        click(card.ToolBar1.spdIndietro);
    });
    click(frmClienti->ToolBar1.spdAvanti);
}

TEST_F(Customers, LookupsCopyWhatGoesWithTheirChoice) {
    form_DB->Connessione.execute("update Comuni set CAP = '41100' where Comune = 'Modena'");
    // The lookup takes the postal code from Table8, so the dataset must be read again after the
    // update.
    form_DB->Table8.requery();
    locate("Rossi Mario");
    onCard([](TfrmClientiDett& card) {
        db::Query& cliente = form_DB->Table7;
        ui::test::choose(card.DBLookupComboBox4, "Nera");
        EXPECT_EQ(cliente.fieldByName("Categoria_ID").asInteger(), 2);
        // The category's colour is copied into the customer together with its id, and emptying the
        // box must set both to null, so that no colour remains from a category the customer no
        // longer has.
        EXPECT_EQ(cliente.fieldByName("ColoreCategoria").asInteger(), 0);
        ui::test::pressKey(card.DBLookupComboBox4, ui::Key::Backspace);
        EXPECT_TRUE(cliente.fieldByName("Categoria_ID").isNull());
        EXPECT_TRUE(cliente.fieldByName("ColoreCategoria").isNull());
        ui::test::choose(card.DBLookupComboBox3, "Alba");
        EXPECT_EQ(cliente.fieldByName("LuogoNascita_Id").asInteger(), form_DB->Table8.fieldByName("Id").asInteger());
        card.PageControl1.setActivePageIndex(1);
        ui::test::choose(card.DBLookupComboBox9, "Modena");
        // A single choice in this box fills postal code, province and country of the
        // StabileOrganizzazione columns. Only the municipality itself was chosen by the user.
        EXPECT_EQ(cliente.fieldByName("StabileOrganizzazione_CAP").asString(), "41100");
        EXPECT_EQ(cliente.fieldByName("StabileOrganizzazione_Provincia").asString(), "MO");
        EXPECT_EQ(cliente.fieldByName("StabileOrganizzazione_Nazione").asString(), "IT");
        EXPECT_EQ(card.DBLookupComboBox8.text(), "Italia");
        ui::test::pressKey(card.DBLookupComboBox1, ui::Key::Delete);
        // Emptying the seat's municipality clears all four columns that came with it, not just the
        // visible name.
        for (const char* column : {"Citta", "Comune_id", "Cap", "Provincia"})
            EXPECT_TRUE(cliente.fieldByName(column).isNull()) << column;
        // Everything above was checked on the row being edited. It is dropped here, since the
        // customer has no seat any more.
        cliente.cancel();
        card.modified = false;
        card.close();
    });
    click(frmClienti->ToolBar1.spdAvanti);
}

TEST_F(Customers, TheSecondTabAsksForTheNameAndNationalityFirst) {
    locate("Rossi Mario");
    onCard([this](TfrmClientiDett& card) {
        card.DBEdit1.clear();
        backEnd.expectMessage("Attenzione manca la ragione sociale o il cognome del Cliente ", ui::IDOK,
                              "Messaggio di errore");
        // Changes page as a user does, which runs the checks: with no name the card stays on the
        // first page and puts the focus on the name.
        card.PageControl1.userSelect(card.TabSheet2);
        EXPECT_EQ(card.PageControl1.activePageIndex(), 0);
        EXPECT_EQ(card.activeControl(), &card.DBEdit1);
        type(card.DBEdit1, "Rossi Mario Spa");
        card.PageControl1.userSelect(card.TabSheet2);
        EXPECT_EQ(card.PageControl1.activePageIndex(), 1);
        // Arriving there saved the row.
        EXPECT_FALSE(card.modified);
        EXPECT_EQ(storedValue("select NominativoVisualizzato as v from Clienti where ID = 1"), "Rossi Mario Spa");
        click(card.ToolBar1.spdIndietro);
    });
    click(frmClienti->ToolBar1.spdAvanti);
}

// The shell's address list, as the registries know it: a form named frmIndirizziEmail that shows lines.
struct Collector : ui::Form, AddressCollector {
    explicit Collector(ui::Application& app) : ui::Form(app, "frmIndirizziEmail") {}
    void showAddresses(const std::vector<std::string>& lines) override { shown.push_back(lines); }
    std::vector<std::vector<std::string>> shown;
};
Collector* collector = nullptr;

TEST_F(Customers, CopiaEmailListsTheSelectedCustomersAddresses) {
    // The form must exist before the first click, and the call also sets the collector pointer
    // that the checks below read.
    app.createForm(collector);
    backEnd.expectMessage("Attenzione devi selezionare i contatti da copiare le email", ui::IDOK,
                          "Messaggio di errore");
    click(frmClienti->spdCopyEmail);
    EXPECT_TRUE(collector->shown.empty());

    form_DB->Connessione.execute("update Clienti set EMail = 'rossi@esempio.it' where Codice = '1'");
    form_DB->Connessione.execute("update Clienti set EMail = 'dante@esempio.it' where Codice = '3'");
    form_DB->Table7.requery();
    // D'Angelo (no address), then Rossi, then Dante, in the order they were picked.
    ui::test::clickRow(frmClienti->DBGrid1, 1);
    ui::test::clickRow(frmClienti->DBGrid1, 3, {.ctrl = true});
    ui::test::clickRow(frmClienti->DBGrid1, 2, {.ctrl = true});
    click(frmClienti->spdCopyEmail);
    ASSERT_EQ(collector->shown.size(), 1u);
    // Customers without an address are left out, and each line ends with a comma and a space, the
    // last one included.
    EXPECT_EQ(collector->shown[0], (std::vector<std::string>{"rossi@esempio.it, ", "dante@esempio.it, "}));
}

TEST_F(Customers, SelezionaTuttiSelectsEveryRow) {
    click(frmClienti->Selezionatutti1);
    // No filter is set in a new fixture, so the three rows include the cancelled customer.
    EXPECT_EQ(frmClienti->DBGrid1.selectedRows().size(), 3u);
}

}  // namespace
