// The supplier list, picker and card as a user drives them.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

#include "platform/os/system_info.h"
#include "registries/TFornitori.h"
#include "registries/TfrmCategorieFornitori.h"
#include "registries/TfrmFornitDett.h"
#include "registries/TfrmModPagamDett.h"
#include "registry_forms_fixture.h"
#include "shared/print_requests.h"
#include "registries/vcard_registry.h"
#include "shared/form_services.h"

namespace {

using ui::test::click;
using ui::test::type;

// The shell's address list, as the registries know it: a form named frmIndirizziEmail that shows lines.
struct Collector : ui::Form, AddressCollector {
    explicit Collector(ui::Application& app) : ui::Form(app, "frmIndirizziEmail") {}
    // Each call is kept as its own entry, so a test can check how often the list was shown as well
    // as what it held.
    void showAddresses(const std::vector<std::string>& lines) override { shown.push_back(lines); }
    std::vector<std::vector<std::string>> shown;
};
// Null until a test creates the form; the other tests run without an address list in the
// application.
Collector* collector = nullptr;

// Seeds the archive, opens the supplier queries and shows the list, which the tests then drive by
// typing and clicking. A card opens modally, so its script is registered before the click that
// opens it and runs inside that click; what follows the click sees the card closed. Results are
// read in two ways: from the form's own query, with its filter and current row, and afresh from
// the archive, which shows what was really saved.
class Suppliers : public RegistryFormsTest {
protected:
    Suppliers() {
        // The ids follow the order of insertion: Marmisti is 1, Fioristi 2 and Vuota 3. The
        // suppliers below and the filters expected in the tests rely on these numbers.
        form_DB->Connessione.execute(
            "insert into FornitorCategoria (Descrizione) values ('Marmisti'), ('Fioristi'), ('Vuota')");
        // The suppliers get ids 1, 2 and 3 in this order. One has an apostrophe in its name, and
        // Marmi Vecchi is cancelled and has no email, which the picker and the address list must
        // notice.
        form_DB->Connessione.execute(
            "insert into Fornitor (Fornitore, Comune, Provincia, Cellulare, Note, Email, Categoria_ID, IdPaese, "
            "Annullato) values "
            "('Marmi Rossi', 'Bologna', 'BO', '333111', 'puntuale', 'info@marmi.it', 1, 'IT', false), "
            "('D''Angelo Fiori', 'Alba', 'CN', '347222', 'nuovo', 'fiori@dangelo.it', 2, 'IT', false), "
            "('Marmi Vecchi', 'Modena', 'MO', '333999', '', '', 1, 'IT', true)");
        form_DB->Connessione.execute(
            "insert into ModPagamento (Descrizione, NumeroScadenze, PA_ModalitaPagamento_Codice) values "
            "('Rimessa diretta', 0, 'MP01')");
        // Gives Alba a known postal code, which the card must copy when that municipality is
        // chosen.
        form_DB->Connessione.execute("update Comuni set Cap = '12051' where Comune = 'Alba'");
        for (db::Query* q : {&form_DB->Table9, &form_DB->TableCategorieFornitori, &form_DB->TableModPaga,
                             &form_DB->TablePa_ModPagamento})
            q->open();
        // The base fixture opened this query before the postal code was changed, so it has to be
        // read again.
        form_DB->Table8.requery();
        Fornitori->show();
    }
    // What the list shows: the rows its query lets through, in its order.
    std::vector<std::string> listed() { return column(form_DB->Table9, "Fornitore"); }
    // What the archive holds, whatever filter the list has on.
    std::vector<std::string> storedSuppliers() {
        return stored("select * from Fornitor order by Fornitore", "Fornitore");
    }
    // To be called before the click that opens the card; the action has to close the card itself.
    void onCard(std::function<void(TfrmFornitDett&)> action) {
        backEnd.onModal("frmFornitDett", [action](ui::Form& f) { action(static_cast<TfrmFornitDett&>(f)); });
    }
    // Puts the list on the named supplier. It must return void, because a failing ASSERT leaves
    // the function with a plain return.
    void locate(const std::string& name) { ASSERT_TRUE(form_DB->Table9.locate("Fornitore", db::Value(name))); }
    // The SQL has to name its column v. With no row, at(0) throws instead of giving an empty text.
    std::string storedValue(const std::string& sql) { return stored(sql, "v").at(0); }
    // The cast is unchecked, so the bar may hold nothing but speed buttons.
    static std::vector<std::string> captions(ui::ToolBar& bar, bool visibleOnly = false) {
        std::vector<std::string> out;
        for (ui::Control* c : bar.children())
            if (!visibleOnly || c->visible()) out.push_back(static_cast<ui::SpeedButton*>(c)->caption());
        return out;
    }
};

TEST_F(Suppliers, CaptionsButtonsColumnsAndLabels) {
    auto& list = *Fornitori;
    EXPECT_EQ(list.caption(), "Fornitori");
    EXPECT_EQ(list.helpContext, 1300);
    EXPECT_EQ(list.windowState, ui::WindowState::Maximized);
    EXPECT_EQ(captions(list.ToolBar1), (std::vector<std::string>{"Aiuto", "Ricarica", "Importa Vcard", "Esporta Vcard",
                                                                 "Copia Email", "Invia Email", "Indietro", "Elimina",
                                                                 "Aggiungi", "Avanti"}));
    std::vector<std::string> columns;
    // Field, title and width are joined into one text, so a column that differs shows up whole in
    // the failure message.
    for (const ui::GridColumn& c : list.DBGrid1.shownColumns())
        columns.push_back(c.fieldName + ":" + c.title + ":" + std::to_string(c.width));
    EXPECT_EQ(columns, (std::vector<std::string>{"Fornitore:Fornitore:303", "Comune:Comune:179", "Provincia:Prov.:44",
                                                 "Email:Email:202", "Telefono:Telefono:120",
                                                 "Cellulare:Cellulare:134"}));
    std::vector<std::string> menu;
    for (const ui::MenuItem* item : list.PopupMenu1.items()) menu.push_back(item->caption);
    EXPECT_EQ(menu, (std::vector<std::string>{"Salva la Griglia", "Elimina Colonna", "Reset Griglia", "Seleziona Tutti"}));
    EXPECT_EQ(list.Label2.caption(), "Ricerca per Fornitore");
    EXPECT_EQ(list.Label2.focusControl, &list.Edit1);
    EXPECT_EQ(list.Label6.caption(), "Per Note");
    EXPECT_EQ(list.Label6.focusControl, &list.Edit5);

    auto& card = *frmFornitDett;
    EXPECT_EQ(card.caption(), "Fornitori");
    EXPECT_EQ(card.helpContext, 1100);
    EXPECT_EQ(card.TabSheet1.caption, "  Generale  ");
    EXPECT_EQ(card.TabSheet2.caption, "  Dati Economici  ");
    EXPECT_EQ(captions(card.ToolBar1), (std::vector<std::string>{"Annulla", "salva", "Aiuto", "Stampa scheda",
                                                                 "Indietro"}));
    // Annulla and salva are on the bar but hidden, as no supplier is being added or changed.
    EXPECT_EQ(captions(card.ToolBar1, true), (std::vector<std::string>{"Aiuto", "Stampa scheda", "Indietro"}));
    EXPECT_EQ(card.spdStampa.hint, "Stampa Privacy");
    EXPECT_EQ(card.SpeedButton23.hint, "Cerca il tipo di Conto");
    EXPECT_EQ(card.DBCheckBox4.caption, "importato da xml");
    // Each label names its field.
    const std::pair<ui::Control*, const char*> labelled[] = {
        {&card.DBEdit1, "Rag. Sociale"}, {&card.DBEdit2, "Via / Piazza"},
        {&card.DBEdit15, "Telefono 2"}, {&card.DBLookupComboBox2, "Modalità di pagamento"},
        {&card.DBEdit28, "Saldo inizio anno"}, {&card.DBEdit17, "Banca"}};
    // The label is looked up among the field's siblings by the control it gives the focus to, so
    // both the text and the link to the field are checked.
    for (const auto& [field, text] : labelled) {
        const ui::Label* label = nullptr;
        for (ui::Control* c : field->parent()->children())
            if (auto* l = dynamic_cast<ui::Label*>(c); l && l->focusControl == field) label = l;
        ASSERT_NE(label, nullptr) << text;
        EXPECT_EQ(label->caption(), text);
    }
}

TEST_F(Suppliers, SearchJoinsTheBoxesAndTheCategoryOfTheCombo) {
    struct Case {
        std::function<void(TFornitori&)> fill;
        const char* filter;
        std::vector<std::string> rows;
    };
    // Filled boxes become "begins with" conditions joined by "and", and a lone "*" adds none.
    // "333" fits both marble suppliers, and "MO" leaves only Marmi Vecchi. The category's
    // description is turned into its id, whether chosen from the combo or typed in full.
    const Case cases[] = {
        {[](TFornitori& f) { type(f.Edit1, "marmi"); }, "Fornitore like 'marmi*'", {"Marmi Rossi", "Marmi Vecchi"}},
        {[](TFornitori& f) { type(f.Edit1, "D'"); }, "Fornitore like 'D''*'", {"D'Angelo Fiori"}},
        {[](TFornitori& f) { type(f.Edit1, "*"), type(f.Edit2, "Bol"); }, "Comune like 'Bol*'", {"Marmi Rossi"}},
        {[](TFornitori& f) { type(f.Edit4, "333"), type(f.Edit3, "MO"), type(f.Edit5, "*"); },
         "Cellulare like '333*' and Provincia like 'MO*'", {"Marmi Vecchi"}},
        {[](TFornitori& f) { ui::test::choose(f.cboCategorie, "Fioristi"); }, "Categoria_ID = 2", {"D'Angelo Fiori"}},
        {[](TFornitori& f) { type(f.Edit1, "Marmi"), type(f.cboCategorie, "Marmisti"); },
         "Fornitore like 'Marmi*' and Categoria_ID = 1", {"Marmi Rossi", "Marmi Vecchi"}},
        // A description that is no category's: category 0, nobody.
        {[](TFornitori& f) { type(f.cboCategorie, "Nessuna"); }, "Categoria_ID = 0", {}},
    };
    auto& f = *Fornitori;
    for (const Case& c : cases) {
        // Empties all the boxes first, so no case inherits the text of the one before.
        click(f.BitBtn3);
        c.fill(f);
        click(f.Filtra);
        // The filter's text is checked besides the rows, since different conditions could let the
        // same rows through.
        EXPECT_EQ(form_DB->Table9.filter(), c.filter);
        EXPECT_EQ(listed(), c.rows) << c.filter;
    }
    // Delete in the combo empties it and searches again without the category.
    click(f.BitBtn3);
    ui::test::choose(f.cboCategorie, "Fioristi");
    ui::test::pressKey(f.cboCategorie, ui::Key::Delete);
    EXPECT_EQ(f.cboCategorie.text(), "");
    // All three suppliers are back, the cancelled one included: the main list does not hide it.
    EXPECT_EQ(listed().size(), 3u);
    // Enter in a box searches.
    type(f.Edit1, "Marmi R");
    ui::test::pressKey(f.Edit1, ui::Key::Enter);
    EXPECT_EQ(listed(), (std::vector<std::string>{"Marmi Rossi"}));
    click(f.BitBtn3);
    EXPECT_EQ(f.Edit1.text(), "");
    EXPECT_EQ(form_DB->Table9.filter(), "");
}

TEST_F(Suppliers, TheCategoryComboIsFilledOncePerRun) {
    auto& f = *Fornitori;
    ui::test::activate(f);
    // In alphabetical order, not in the order of insertion.
    EXPECT_EQ(f.cboCategorie.items(), (std::vector<std::string>{"Fioristi", "Marmisti", "Vuota"}));
    form_DB->Connessione.execute("insert into FornitorCategoria (Descrizione) values ('Trasporti')");
    form_DB->TableCategorieFornitori.requery();
    // Another window becomes active in between, so the list is activated a second time, as when a
    // user comes back to it.
    mainWindow->show();
    ui::test::activate(*mainWindow);
    ui::test::activate(f);
    // Still three although the query now holds four categories: the combo is not filled again.
    EXPECT_EQ(f.cboCategorie.items().size(), 3u);
}

TEST_F(Suppliers, ThePickerShowsOnlySuppliersNotCancelledAndTellsTheChoice) {
    auto& f = *Fornitori;
    // Import, export, the two email buttons, delete and add: none of them may be used while a
    // supplier is being picked.
    const std::initializer_list<ui::Control*> notForPicking{&f.btImportaVCard,      &f.btEsportaVCard,
                                                            &f.spdCopyEmail,        &f.spdEmail,
                                                            &f.ToolBar1.spdElimina, &f.ToolBar1.spdInserisci};
    // Runs inside pick() below, while the list is shown modally, so capturing the locals by
    // reference is fine.
    backEnd.onModal("Fornitori", [&](ui::Form&) {
        EXPECT_TRUE(f.SelezioneFornitore);
        for (ui::Control* c : notForPicking) EXPECT_FALSE(c->enabled()) << c->name();
        // Marmi Vecchi is cancelled and so not offered.
        EXPECT_EQ(listed(), (std::vector<std::string>{"D'Angelo Fiori", "Marmi Rossi"}));
        // Rows count from 1, so this is Marmi Rossi.
        ui::test::clickRow(f.DBGrid1, 2);
        click(f.ToolBar1.spdAvanti);
    });
    // True because Avanti closed the list; the choice itself is read from the query's current row.
    EXPECT_TRUE(f.lista.pick());
    EXPECT_EQ(form_DB->Table9.fieldByName("Fornitore").asString(), "Marmi Rossi");
    // The form is the same one used as the main list, so the picking mode has to be undone and the
    // buttons enabled again.
    EXPECT_FALSE(f.SelezioneFornitore);
    for (ui::Control* c : notForPicking) EXPECT_TRUE(c->enabled()) << c->name();
}

TEST_F(Suppliers, AggiungiStoresANewSupplierThatIndietroSavesOnlyWithAName) {
    // A search is left on, to see that adding a supplier clears it; otherwise the filter could
    // hide the new row.
    type(Fornitori->Edit1, "Marmi");
    click(Fornitori->Filtra);
    onCard([this](TfrmFornitDett& card) {
        // The row is already in the archive while the card is open, before anything is typed.
        EXPECT_EQ(storedSuppliers().size(), 4u);
        EXPECT_EQ(Fornitori->Edit1.text(), "");
        EXPECT_EQ(form_DB->Table9.filter(), "");
        EXPECT_TRUE(card.ToolBar1.spdAnnulla.visible());
        EXPECT_TRUE(card.modified);
        // The country is preset: the key stored is IT, and the lookup shows its description.
        EXPECT_EQ(card.DBLookupComboBox6.text(), "Italia");
        EXPECT_EQ(card.DBEdit13.text(), "");  // no code number
        // Surname and name are no supplier name.
        type(card.DBEdit35, "Verdi");
        type(card.DBEdit37, "Luca");
        backEnd.expectMessage("Attenzione manca la denominazione del fornitore", ui::IDOK, "Messaggio di errore");
        click(card.ToolBar1.spdIndietro);
        EXPECT_TRUE(card.visible());
        // The refused save keeps the card open, raises the flag and moves the focus to the missing
        // name.
        EXPECT_TRUE(card.salvataggio.failed);
        EXPECT_EQ(card.activeControl(), &card.DBEdit1);
        type(card.DBEdit1, "Verdi Trasporti");
        // Choosing the municipality also fills in the postal code and the province.
        ui::test::choose(card.DBLookupComboBox1, "Alba");
        EXPECT_EQ(card.DBEdit5.text(), "12051");
        EXPECT_EQ(card.DBEdit6.text(), "CN");
        ui::test::choose(card.DBLookupComboBox4, "Fioristi");
        click(card.ToolBar1.spdIndietro);
    });
    // Returns only after the script above has closed the card.
    click(Fornitori->ToolBar1.spdInserisci);
    EXPECT_FALSE(frmFornitDett->visible());
    EXPECT_FALSE(frmFornitDett->ToolBar1.spdAnnulla.visible());
    // A query of its own, so the values come from the archive and not from the card's buffers.
    db::Query nuovo(&form_DB->Connessione);
    nuovo.sql.setText("select * from Fornitor where Fornitore = 'Verdi Trasporti'");
    nuovo.open();
    ASSERT_EQ(nuovo.recordCount(), 1);
    EXPECT_EQ(nuovo.fieldByName("Cognome").asString(), "Verdi");
    EXPECT_EQ(nuovo.fieldByName("IdPaese").asString(), "IT");
    EXPECT_FALSE(nuovo.fieldByName("Annullato").asBoolean());
    EXPECT_TRUE(nuovo.fieldByName("Codice").isNull());
    EXPECT_EQ(nuovo.fieldByName("Cap").asString(), "12051");
    // The municipality query is still on Alba, the row chosen in the card, so its id is the one
    // expected.
    EXPECT_EQ(nuovo.fieldByName("Comune_id").asInteger(), form_DB->Table8.fieldByName("Id").asInteger());
    EXPECT_EQ(nuovo.fieldByName("Categoria_ID").asInteger(), 2);

    // Annulla takes a fresh supplier away.
    onCard([](TfrmFornitDett& card) { click(card.ToolBar1.spdAnnulla); });
    click(Fornitori->ToolBar1.spdInserisci);
    // Four as before: the three of the fixture and Verdi Trasporti. The row stored by this second
    // click was removed again.
    EXPECT_EQ(storedSuppliers().size(), 4u);
}

TEST_F(Suppliers, TheRecordDefaultsOfANewSupplierComeLast) {
    // A default from the archive for the same field the program presets to IT. FR must win, so
    // these defaults have to be applied after the built-in ones.
    form_DB->Connessione.execute(
        "insert into Personalizzazioni (NomeTabella, NomeCampo, Tipo, Valore) values ('Fornitor', 'IdPaese', 't', 'FR')");
    // The base fixture opened this query before the row existed.
    form_DB->TablePersonalizzazioni.requery();
    onCard([](TfrmFornitDett& card) {
        EXPECT_EQ(form_DB->Table9.fieldByName("IdPaese").asString(), "FR");
        click(card.ToolBar1.spdAnnulla);
    });
    click(Fornitori->ToolBar1.spdInserisci);
}

// Adds the documents that carry a copy of the supplier's name: an invoice, a credit note marked by
// FattNota, and an order, all for supplier 1, on which the list is left.
class SupplierDocuments : public Suppliers {
protected:
    SupplierDocuments() {
        form_DB->Connessione.execute(
            "insert into fattura (Fornitore_ID, Fornitore, Carico, FattNota) values (1, 'Marmi Rossi', true, false), "
            "(1, 'Marmi Rossi', true, true)");
        form_DB->Connessione.execute("insert into OrdiniTestata (Fornitore_ID, Fornitore) values (1, 'Marmi Rossi')");
        locate("Marmi Rossi");
    }
    // The invoice and the credit note come first, by id, and the order last, so the third name is
    // always the order's.
    std::vector<std::string> documentNames() {
        std::vector<std::string> out = stored("select * from fattura order by Id", "Fornitore");
        out.push_back(storedValue("select Fornitore as v from OrdiniTestata"));
        return out;
    }
};

TEST_F(SupplierDocuments, ANewNameReachesTheInvoicesAndCreditNotesButNotTheOrders) {
    onCard([](TfrmFornitDett& card) {
        // Only the telephone changes here, so the names in the documents must stay as they are.
        type(card.DBEdit7, "051 1");
        click(card.ToolBar1.spdIndietro);
    });
    click(Fornitori->ToolBar1.spdAvanti);
    EXPECT_EQ(storedValue("select Telefono as v from Fornitor where ID = 1"), "051 1");
    EXPECT_EQ(documentNames(), std::vector<std::string>(3, "Marmi Rossi"));

    onCard([](TfrmFornitDett& card) {
        // Emptied first, so that what is typed is the whole name.
        card.DBEdit1.clear();
        type(card.DBEdit1, "Marmi Rossi & C.");
        click(card.ToolBar1.spdIndietro);
    });
    click(Fornitori->ToolBar1.spdAvanti);
    // The order keeps the name it was written with; only the two rows of fattura follow the
    // supplier.
    EXPECT_EQ(documentNames(), (std::vector<std::string>{"Marmi Rossi & C.", "Marmi Rossi & C.", "Marmi Rossi"}));
    // The flag is down again after the save, so a later save does not start out as a rename.
    EXPECT_FALSE(frmFornitDett->NominativoFornitoreModificato);
}

TEST_F(SupplierDocuments, ARenameWhoseCopyFailsLeavesEveryRowAsItWas) {
    // The trigger makes every update of fattura fail with a known text. It is set through the raw
    // SQLite handle, past the program's own SQL layer.
    const auto breakInvoices = [](bool broken) {
        const char* sql = broken ? "CREATE TRIGGER guasto BEFORE UPDATE ON fattura BEGIN "
                                   "SELECT RAISE(ABORT, 'disco pieno'); END"
                                 : "DROP TRIGGER guasto";
        ASSERT_EQ(sqlite3_exec(form_DB->Connessione.handle(), sql, nullptr, nullptr, nullptr), SQLITE_OK);
    };
    breakInvoices(true);
    onCard([&](TfrmFornitDett& card) {
        card.DBEdit1.clear();
        type(card.DBEdit1, "Marmi Bianchi");
        // Expected before the click, because the message appears while the click is still running.
        backEnd.expectMessage("Il record non è stato salvato:\ndisco pieno", ui::IDOK, "Messaggio di errore");
        click(card.ToolBar1.spdIndietro);
        EXPECT_TRUE(card.visible());
        EXPECT_EQ(card.DBEdit1.text(), "Marmi Bianchi");
        // The supplier's own row is unchanged as well, though the write that failed was the one on
        // the invoices: both belong to one save.
        EXPECT_EQ(storedValue("select Fornitore as v from Fornitor where ID = 1"), "Marmi Rossi");
        EXPECT_EQ(documentNames(), std::vector<std::string>(3, "Marmi Rossi"));
        // The fault is removed while the card is still open, so the same typing can be saved by a
        // second click.
        breakInvoices(false);
        click(card.ToolBar1.spdIndietro);
    });
    click(Fornitori->ToolBar1.spdAvanti);
    EXPECT_EQ(storedValue("select Fornitore as v from Fornitor where ID = 1"), "Marmi Bianchi");
    EXPECT_EQ(documentNames(), (std::vector<std::string>{"Marmi Bianchi", "Marmi Bianchi", "Marmi Rossi"}));
}

TEST_F(SupplierDocuments, EliminaIsRefusedWhileDocumentsNameTheSupplier) {
    const std::string question = "Sei sicuro di voler eliminare il Fornitore?";
    // First the answer is no, and nothing may be deleted.
    backEnd.expectMessage(question, ui::IDNO, "Messaggio di avviso");
    click(Fornitori->ToolBar1.spdElimina);
    EXPECT_EQ(storedSuppliers().size(), 3u);
    backEnd.expectMessage(question, ui::IDYES, "Messaggio di avviso");
    // The second message follows the yes: the references are checked after the question, and the
    // refusal names the table and column that still point to the supplier.
    backEnd.expectMessage(
        "Impossibile eliminare: ci sono ancora fatture e note di credito che vi fanno riferimento "
        "(fattura.Fornitore_ID).");
    click(Fornitori->ToolBar1.spdElimina);
    EXPECT_EQ(storedSuppliers().size(), 3u);
    // The refused delete leaves the list on the same supplier.
    EXPECT_EQ(form_DB->Table9.fieldByName("Fornitore").asString(), "Marmi Rossi");

    // A supplier nothing names goes.
    locate("D'Angelo Fiori");
    backEnd.expectMessage(question, ui::IDYES, "Messaggio di avviso");
    click(Fornitori->ToolBar1.spdElimina);
    // Two are left, so the delete went through without a further message.
    EXPECT_EQ(storedSuppliers(), (std::vector<std::string>{"Marmi Rossi", "Marmi Vecchi"}));
}

TEST_F(Suppliers, StampaSchedaPrintsTheSavedRow) {
    // The fixtures do not open these two queries, which hold the options and the print request.
    form_DB->TableOpzioni.open();
    form_DB->TableTempStampa.open();
    const std::string program = os::programFolder() + "Stampa";
    // Without the print program on disk the launch is bound to fail, which gives a message to
    // expect and starts nothing.
    std::filesystem::remove(program);
    locate("D'Angelo Fiori");
    onCard([&](TfrmFornitDett& card) {
        type(card.DBEdit7, "0173 1");
        backEnd.expectMessage("Impossibile avviare il programma di stampa:\n" + program, ui::IDOK, "Stampa");
        click(card.spdStampa);
        // The card saves before printing, so the request below, which reads the supplier by id
        // from the archive, sees the new telephone.
        EXPECT_FALSE(card.modified);
        EXPECT_EQ(storedValue("select Telefono as v from Fornitor where ID = 2"), "0173 1");
        // The request is stored although the launch failed, so its query and report can be checked
        // here.
        EXPECT_EQ(storedValue("select Query as v from TempStampa"),
                  "SELECT Fornitor.* FROM Fornitor WHERE Fornitor.ID = 2");
        EXPECT_EQ(storedValue("select NomeReport as v from TempStampa"), os::programFolder() + "PrivacyFornitori.rpt");
        // Nothing printed while the name is missing.
        card.DBEdit1.clear();
        ui::test::rightClick(card.DBEdit1);
        backEnd.expectMessage("Attenzione manca la denominazione del fornitore", ui::IDOK, "Messaggio di errore");
        click(card.spdStampa);
        EXPECT_EQ(CodiceStampa, 50);
        type(card.DBEdit1, "D'Angelo");
        click(card.ToolBar1.spdIndietro);
    });
    // This variable is shared by the whole program. It is set to 0 just before the card opens, so
    // the 50 found by the script was put there while the card was open.
    CodiceStampa = 0;
    click(Fornitori->ToolBar1.spdAvanti);
}

TEST_F(Suppliers, ContactButtonsAskForASelectionAndExchangeTheSelectedAsVCards) {
    auto& f = *Fornitori;
    struct Case {
        ui::SpeedButton* button;
        const char* message;
    };
    // Nothing is selected yet. The row under the cursor does not count as a selection, so each
    // button only shows its message.
    const Case cases[] = {{&f.spdCopyEmail, "Attenzione devi selezionare i contatti da copiare le email"},
                          {&f.spdEmail, "Attenzione devi selezionare i contatti da copiare le email"},
                          {&f.btEsportaVCard, "Attenzione devi selezionare i contatti da Esportare"}};
    for (const Case& c : cases) {
        backEnd.expectMessage(c.message, ui::IDOK, "Messaggio di errore");
        click(*c.button);
    }
    // Copia Email gives the addresses of the selected suppliers to the address list.
    app.createForm(collector);
    f.DBGrid1.selectAll();
    click(f.spdCopyEmail);
    ASSERT_EQ(collector->shown.size(), 1u);
    // One line for each address, with a comma and a space at its end. Marmi Vecchi is selected
    // too, but has no email and gives no line.
    EXPECT_EQ(collector->shown[0], (std::vector<std::string>{"fiori@dangelo.it, ", "info@marmi.it, "}));

    // The selected suppliers as vCards, and back: found again by their key, updated, none added.
    const std::string file = (archive.folder() / "fornitori").string();
    // The name is given without an extension; the export adds ".vcf" itself.
    backEnd.expectSaveDialog(file);
    click(f.btEsportaVCard);
    ASSERT_TRUE(std::filesystem::exists(file + ".vcf"));
    // With the mobile numbers wiped, finding them again at the end proves that the import wrote
    // them.
    form_DB->Connessione.execute("update Fornitor set Cellulare = null");
    // With this option at 2 the suppliers found again are updated: three updated, none added and
    // none skipped.
    form_DB->Connessione.execute("update opzioni set AzioneImportazioneVCard = 2");
    // Opened only now, so the option just changed is the one read.
    form_DB->TableOpzioni.open();
    backEnd.expectOpenDialog(file + ".vcf");
    // The expected text is built by the program's own function, so only the three counts are fixed
    // here.
    backEnd.expectMessage(registries::TestoRiepilogo({.aggiunti = 0, .aggiornati = 3, .saltati = 0}), ui::IDOK,
                          "Messaggio di avviso");
    click(f.btImportaVCard);
    EXPECT_EQ(storedSuppliers().size(), 3u);
    EXPECT_EQ(stored("select * from Fornitor order by ID", "Cellulare"),
              (std::vector<std::string>{"333111", "347222", "333999"}));
}

TEST_F(Suppliers, TheCardsButtonsOpenOrAddItsCategoryPaymentMethodAndMunicipality) {
    locate("Marmi Rossi");
    // One long script in which each inner card gets its own script just before the button that
    // opens it. A button expected to open nothing gets none.
    onCard([this](TfrmFornitDett& card) {
        // The category's card on the supplier's category.
        backEnd.onModal("frmCategorieFornitori", [](ui::Form& f) {
            EXPECT_EQ(form_DB->TableCategorieFornitori.fieldByName("Descrizione").asString(), "Marmisti");
            click(static_cast<TfrmCategorieFornitori&>(f).ToolBar1.spdIndietro);
        });
        click(card.SpeedButton4);
        // A new payment method, then its card once chosen.
        card.PageControl1.userSelect(card.TabSheet2);
        backEnd.onModal("frmModPagamDett", [](ui::Form& f) {
            auto& m = static_cast<TfrmModPagamDett&>(f);
            // Annulla is visible because the payment method was only just added; on an existing
            // one, further down, it must be hidden.
            EXPECT_TRUE(m.ToolBar1.spdAnnulla.visible());
            type(m.DBEdit1, "Bonifico");
            ui::test::choose(m.DBLookupComboBox10, "bonifico");
            click(m.ToolBar1.spdIndietro);
        });
        click(card.SpeedButton5);
        // The new method is stored, but the supplier does not take it over: it still has to be
        // chosen on the card.
        EXPECT_EQ(stored("select * from ModPagamento order by Descrizione", "Descrizione"),
                  (std::vector<std::string>{"Bonifico", "Rimessa diretta"}));
        click(card.SpeedButton2);  // no method chosen yet: nothing opens
        ui::test::choose(card.DBLookupComboBox2, "Bonifico");
        backEnd.onModal("frmModPagamDett", [](ui::Form& f) {
            EXPECT_EQ(form_DB->TableModPaga.fieldByName("Descrizione").asString(), "Bonifico");
            EXPECT_FALSE(static_cast<TfrmModPagamDett&>(f).ToolBar1.spdAnnulla.visible());
            click(static_cast<TfrmModPagamDett&>(f).ToolBar1.spdIndietro);
        });
        click(card.SpeedButton2);
        // Without the cumulative-payment form in the program, Paga fatture says so.
        backEnd.expectMessage("Funzione non ancora disponibile", ui::IDOK, "Messaggio di avviso");
        click(card.btnAssegnoFornitori);
        // Backspace clears a lookup's key.
        ui::test::pressKey(card.DBLookupComboBox2, ui::Key::Backspace);
        // The key becomes null, not 0 or an empty text, so the supplier has no payment method at
        // all.
        EXPECT_TRUE(form_DB->Table9.fieldByName("Pagamento_ID").isNull());
        card.PageControl1.userSelect(card.TabSheet1);
        ui::test::pressKey(card.DBLookupComboBox4, ui::Key::Delete);
        EXPECT_TRUE(form_DB->Table9.fieldByName("Categoria_ID").isNull());
        // The municipality: no key yet, nothing opens; once chosen its card opens on it.
        click(card.SpeedButton8);
        // The supplier was stored with "Bologna" as text only. Choosing from the lookup is what
        // gives it a municipality key, which the button needs.
        ui::test::choose(card.DBLookupComboBox1, "Alba");
        backEnd.onModal("frmComuniDett", [](ui::Form& f) {
            EXPECT_EQ(form_DB->Table8.fieldByName("Comune").asString(), "Alba");
            f.close();
        });
        click(card.SpeedButton8);
        click(card.ToolBar1.spdIndietro);
    });
    click(Fornitori->ToolBar1.spdAvanti);
    // The text and the postal code are stored along with the key, and replace the old "Bologna".
    EXPECT_EQ(storedValue("select Comune as v from Fornitor where ID = 1"), "Alba");
    EXPECT_EQ(storedValue("select Cap as v from Fornitor where ID = 1"), "12051");
}

TEST_F(Suppliers, ADuplicateVatNumberOrTaxCodeOnlyWarns) {
    // The numbers go to Marmi Vecchi, which is cancelled: cancelled suppliers count as duplicates
    // too.
    form_DB->Connessione.execute("update Fornitor set Iva = '01234567897', CodFiscale = 'RSSMRA' where ID = 3");
    locate("Marmi Rossi");
    onCard([this](TfrmFornitDett& card) {
        type(card.DBEdit10, "01234567897");
        // Expected between the typing and the change of focus, because the check runs on leaving
        // the field.
        backEnd.expectMessage("Attenzione la partita Iva 01234567897 è già presente in altri 1 Record.", ui::IDOK,
                              "Attenzione si è caricato un fornitore già presente in archivio");
        ui::test::focus(card.DBEdit11);
        type(card.DBEdit11, "RSSMRA");
        backEnd.expectMessage("Attenzione il Codice fiscale RSSMRA è già presente in altri 1 Record.", ui::IDOK,
                              "Attenzione si è caricato un fornitore già presente in archivio");
        // Leaving the tax code's box runs its own check, apart from the one on the VAT number.
        ui::test::focus(card.DBEdit1);
        click(card.ToolBar1.spdIndietro);
    });
    click(Fornitori->ToolBar1.spdAvanti);
    // The number was saved in spite of the warning.
    EXPECT_EQ(storedValue("select Iva as v from Fornitor where ID = 1"), "01234567897");
}

}  // namespace
