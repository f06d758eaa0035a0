// What the body editor takes from the main archive (customer, carrier, delivery municipality) and clears again,
// the customer picker's searches, the field-help viewer, and the delete of an invoice with all its rows.
#include <sqlite3.h>

#include "billora_fixture.h"
#include "editor/TfrmDescrizioneFunzionali.h"
#include "editor/TfrmGriglia_CessionarioCommittente.h"
#include "editor/pickers.h"

namespace {

using billora::form_DB;
using billora::Form1;
using billora::TfrmModifica_PA_Body;

// Checks what the editor copies from the main archive into the invoice, what it clears again, and
// what the pickers, the help viewer and the delete do. SetUp seeds customers, carriers,
// municipalities and one invoice; inEditor() then opens that invoice and runs a test's steps
// before returning. Within the steps, testo() reads the record being edited, so copied values are
// seen before any save; outside them, joined() reads the archive. Choices pass through shared
// queries and global flags, so the tests also check that these are reset after use.
db::Query& corpo() { return form_DB->TablePA_Body; }

// Each test has one nearly empty invoice, Id 1, which the steps edit and then abandon. It lacks
// the data a save asks for, so steps that change it must cancel before they leave.
class BilloraLookupsTest : public BilloraTest {
protected:
    void SetUp() override {
        const std::string m = "archivio.mdb";
        // The columns are the name shown, the name for documents, the VAT number, public
        // administration and cancelled. The last two are SQL words and go into the statement
        // without quotes.
        const char* clienti[][5] = {{"Comune di Prova", "Comune di Prova", "00123450011", "true", "false"},
                                    {"Rossi Mario", "Mario Rossi", "01234560019", "false", "false"},
                                    {"Rossi Cessato", "Rossi Cessato", "01234569999", "false", "true"},
                                    {"D'Amico Srl", "D'Amico Srl", "09999990019", "false", "false"}};
        for (const auto& c : clienti)
            sql(std::string("insert into Clienti (NominativoVisualizzato, NominativoDocumenti, Cliente, Iva, "
                            "PubblicaAmministrazione, Annullato) values ('") +
                    quoted(c[0]) + "', '" + quoted(c[1]) + "', '" + quoted(c[0]) + "', '" + c[2] + "', " + c[3] + ", " +
                    c[4] + ")",
                m);
        sql("insert into Personale (Personale, Cognome, Nome, Iva, IdPaese, CodFisc, Titolo, CodEORI, "
            "NumeroLicenzaGuida, Annullato) values ('Trasporti Veloci', 'Bianchi', 'Luca', '07777770011', 'IT', "
            "'BNCLCU80A01F205X', 'Sig', 'IT123456789012', 'LIC-9', false)", m);
        sql("insert into Personale (Personale, Cognome, Nome, Iva, Annullato) values ('Senza Dati', 'Verdi', 'Anna', "
            "'01111110011', false)", m);
        // A cancelled carrier with a VAT number: it can be missing from the list only because it
        // is cancelled.
        sql("insert into Personale (Personale, Cognome, Nome, Iva, Annullato) values ('Cessato', 'Neri', 'Ugo', "
            "'02222220011', true)", m);
        sql("insert into Comuni (Comune, Cap, Provincia, Nazione_ID) values ('Zzborgo', '10099', 'TO', 380)", m);
        sql("insert into Comuni (Comune, Cap, Provincia) values ('Zzvilla', '99999', 'AO')", m);
        // Its country number is meant to match no country, to try the fallback to Italy when the
        // lookup finds nothing.
        sql("insert into Comuni (Comune, Cap, Provincia, Nazione_ID) values ('Zzlontano', '1', 'XX', 123456)", m);
        sql("insert into PA_FE_Body (DatiGenerali_TipoDocumento, DatiGenerali_Numero) values ('TD01', '1')");
    }
    // Doubles each apostrophe for use inside an SQL text. In "D'Amico" it is found at 1, the
    // insertion pushes it to 2, and the search resumes at 3. Resuming at 2 would find the same
    // apostrophe again and never end.
    static std::string quoted(std::string s) {
        for (std::size_t i = s.find('\''); i != std::string::npos; i = s.find('\'', i + 2)) s.insert(i, "'");
        return s;
    }
    // Registers the steps and then clicks, so the editor has opened, run them and closed when this
    // returns. The steps must therefore end by closing the window themselves.
    void inEditor(std::function<void(TfrmModifica_PA_Body&)> steps) {
        backEnd.onModal("frmModifica_PA_Body", [steps](ui::Form& f) { steps(static_cast<TfrmModifica_PA_Body&>(f)); });
        ui::test::click(Form1->spdModifica);
    }
    // Finds the list of a column and brings its tab to the front. The column must have a control;
    // one that is not a lookup list makes the cast throw std::bad_cast.
    static ui::DBLookupComboBox& elenco(TfrmModifica_PA_Body& e, const std::string& colonna) {
        auto& box = dynamic_cast<ui::DBLookupComboBox&>(*e.controllo(colonna));
        for (ui::Control* c = &box; c; c = c->parent())
            if (auto* tab = dynamic_cast<ui::TabSheet*>(c)) e.PageControl1.setActivePage(tab);
        return box;
    }
    // Reads the current record with its unsaved changes. A null column gives an empty text here,
    // so tests that care about the difference ask isNull().
    static std::string testo(const char* colonna) { return corpo().fieldByName(colonna).asString(); }
};

TEST_F(BilloraLookupsTest, ACustomerChoiceWritesItsNameAndFormatAndBackspaceEmptiesAllThree) {
    started();
    inEditor([](TfrmModifica_PA_Body& e) {
        auto& cliente = elenco(e, "CessionarioCommittente_ID");
        // A public administration gets format FPA12 and the private customer below gets FPR12, so
        // the second choice proves that the format follows the customer instead of staying at its
        // first value.
        cliente.userChoose("Comune di Prova");
        EXPECT_EQ(testo("CessionarioCommittente"), "Comune di Prova");
        EXPECT_EQ(testo("DatiTrasmissione_FormatoTrasmissione"), "FPA12");
        cliente.userChoose("Rossi Mario");
        EXPECT_EQ(testo("CessionarioCommittente"), "Mario Rossi");
        EXPECT_EQ(testo("DatiTrasmissione_FormatoTrasmissione"), "FPR12");
        EXPECT_TRUE(e.CorpoModificato);
        // The key must empty the two derived columns along with the customer, or the invoice would
        // keep the name and format of a customer it no longer has.
        ui::test::pressKey(cliente, ui::Key::Backspace);
        for (const char* c : {"CessionarioCommittente_ID", "CessionarioCommittente", "DatiTrasmissione_FormatoTrasmissione"})
            EXPECT_TRUE(corpo().fieldByName(c).isNull()) << c;
        // The record is cancelled first and the flag lowered next, so Indietro finds nothing to
        // save and closes without checks.
        corpo().cancel();
        e.CorpoModificato = false;
        ui::test::click(e.ToolBar1.spdIndietro);
    });
}

TEST_F(BilloraLookupsTest, ACarrierChoiceCopiesItsNineColumnsAndClearingItClearsThem) {
    started();
    inEditor([](TfrmModifica_PA_Body& e) {
        // The list is in order of name, not of insertion: Trasporti Veloci was inserted first but
        // comes second.
        auto& vettore = elenco(e, "Vettore_ID");
        // Only staff members not cancelled and with a VAT number are offered.
        EXPECT_EQ(vettore.listItems(), (std::vector<std::string>{"Senza Dati - Verdi Anna", "Trasporti Veloci - Bianchi Luca"}));
        vettore.userChoose("Trasporti Veloci - Bianchi Luca");
        EXPECT_EQ(testo("Vettore_IdPaese") + "|" + testo("Vettore_IdCodice") + "|" + testo("Vettore_CodiceFiscale") +
                      "|" + testo("Vettore_Denominazione") + "|" + testo("Vettore_Nome") + "|" + testo("Vettore_Cognome") +
                      "|" + testo("Vettore_Titolo") + "|" + testo("Vettore_CodEORI") + "|" +
                      testo("Vettore_NumeroLicenzaGuida"),
                  "IT|07777770011|BNCLCU80A01F205X|Trasporti Veloci|Luca|Bianchi|Sig|IT123456789012|LIC-9");
        // Another carrier overwrites every column, with empty texts where it has none.
        vettore.userChoose("Senza Dati - Verdi Anna");
        // This carrier has no such code in the main archive, so the value of the previous carrier
        // must not survive the new choice.
        EXPECT_EQ(testo("Vettore_CodEORI"), "");
        EXPECT_EQ(testo("Vettore_Denominazione"), "Senza Dati");
        ui::test::pressKey(vettore, ui::Key::Delete);
        // Null is asked for, not just an empty text, since the choice above has shown that an
        // empty text can also be the mark of a carrier without that datum.
        for (const char* c : {"Vettore_ID", "Vettore_IdPaese", "Vettore_IdCodice", "Vettore_Denominazione",
                              "Vettore_Nome", "Vettore_Cognome", "Vettore_NumeroLicenzaGuida"})
            EXPECT_TRUE(corpo().fieldByName(c).isNull()) << c;
        corpo().cancel();
        e.CorpoModificato = false;
        ui::test::click(e.ToolBar1.spdIndietro);
    });
}

TEST_F(BilloraLookupsTest, AMunicipalityGivesItsPostCodeProvinceAndCountryItalyWhenItHasNone) {
    started();
    inEditor([](TfrmModifica_PA_Body& e) {
        auto& comune = elenco(e, "Resa_Comune");
        // Three routes to the country: 380 is found and gives IT, a missing number gives IT, and
        // 123456, which finds no country, gives IT too. The post code and province are copied as
        // they are, even the one-character "1".
        const struct {
            const char* comune;
            const char* attesa;
        } cases[] = {{"Zzborgo", "10099 TO IT"}, {"Zzvilla", "99999 AO IT"}, {"Zzlontano", "1 XX IT"}};
        // The choices follow one another in the same record, so each must overwrite what the last
        // one left.
        for (const auto& c : cases) {
            comune.userChoose(c.comune);
            EXPECT_EQ(testo("Resa_Comune"), c.comune);
            EXPECT_EQ(testo("Resa_CAP") + " " + testo("Resa_Provincia") + " " + testo("Resa_Nazione"), c.attesa);
        }
        ui::test::pressKey(comune, ui::Key::Backspace);
        for (const char* c : {"Resa_Comune", "Resa_CAP", "Resa_Provincia", "Resa_Nazione"})
            EXPECT_TRUE(corpo().fieldByName(c).isNull()) << c;
        corpo().cancel();
        e.CorpoModificato = false;
        ui::test::click(e.ToolBar1.spdIndietro);
    });
}

// Two windows are nested here: the picker opens from a button of the editor. Its handler is
// therefore registered before the editor is opened.
TEST_F(BilloraLookupsTest, TheCustomerPickerSearchesLeavesOutCancelledCustomersAndIsResetAroundEachUse) {
    started();
    auto& picker = *billora::frmGriglia_CessionarioCommittente;
    db::Query& clienti = form_DB->TablePA_CessionarioCommittente;
    // Lists the customers the current filter lets through. It walks the shared query itself and
    // leaves it at the end, so a test must not count on the current customer afterwards.
    auto nomi = [&clienti] {
        std::string out;
        for (clienti.first(); !clienti.eof(); clienti.next())
            out += (out.empty() ? "" : ",") + clienti.fieldByName("NominativoVisualizzato").asString();
        return out;
    };
    backEnd.onModal("frmGriglia_CessionarioCommittente", [&](ui::Form&) {
        // The editor's step puts "Rossi" in this box just before opening the picker; finding it
        // empty proves the reset on opening.
        EXPECT_EQ(picker.Edit2.text(), "");
        EXPECT_EQ(nomi(), "Comune di Prova,D'Amico Srl,Rossi Mario");
        // Both boxes match from the start of the value and apply together. "Rossi" with "9" finds
        // nobody although Rossi Mario's number 01234560019 ends in 9. "Rossi" with "0123456" would
        // also fit Rossi Cessato, who is left out as cancelled.
        const struct {
            const char* denominazione;
            const char* iva;
            const char* attesi;
        } cases[] = {{"Rossi", "", "Rossi Mario"}, {"Rossi", "0123456", "Rossi Mario"}, {"Rossi", "9", ""},
                     {"*", "", "Comune di Prova,D'Amico Srl,Rossi Mario"}, {"D'A", "", "D'Amico Srl"},
                     {"", "0", "Comune di Prova,D'Amico Srl,Rossi Mario"}};
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.denominazione) + " / " + c.iva);
            picker.Edit2.setText(c.denominazione);
            picker.Edit3.setText(c.iva);
            EXPECT_EQ(nomi(), c.attesi);
        }
        // Narrows the list to a single customer, so that the button confirms a known one.
        picker.Edit2.setText("Comune");
        picker.Edit3.setText("");
        ui::test::click(picker.SpeedButton3);
    });
    inEditor([&](TfrmModifica_PA_Body& e) {
        e.PageControl1.setActivePageIndex(0);
        picker.Edit2.setText("Rossi");  // what was typed the last time
        // Runs the whole picker session before returning. The choice must then have the same
        // effect as one made in the drop-down list: name, format and the text shown in the box.
        ui::test::click(*e.SpeedButton95);
        EXPECT_EQ(testo("CessionarioCommittente"), "Comune di Prova");
        EXPECT_EQ(testo("DatiTrasmissione_FormatoTrasmissione"), "FPA12");
        EXPECT_EQ(dynamic_cast<ui::DBLookupComboBox&>(*e.controllo("CessionarioCommittente_ID")).text(),
                  "Comune di Prova");
        // Afterwards the list offers every customer again.
        EXPECT_EQ(picker.Edit2.text(), "");
        // The query is shared with the editor's own list, so a filter left behind would hide
        // customers there. The flag is global and must not carry this choice over to the next
        // opening.
        EXPECT_EQ(clienti.filter(), "");
        EXPECT_FALSE(billora::CessionarioScelto);
        corpo().cancel();
        e.CorpoModificato = false;
        ui::test::click(e.ToolBar1.spdIndietro);
    });
}

TEST_F(BilloraLookupsTest, AHelpButtonShowsTheDescriptionOfItsFieldInOneViewer) {
    started();
    inEditor([this](TfrmModifica_PA_Body& e) {
        auto& viewer = *billora::frmDescrizioneFunzionali;
        // The viewer opens beside the editor, not as a modal window, so the test can go on to
        // another tab while it stays open.
        ui::test::click(*e.aiuto("DatiGenerali_TipoDocumento"));
        EXPECT_TRUE(viewer.visible());
        EXPECT_FALSE(viewer.inModal());
        EXPECT_EQ(viewer.DBEdit1.text(), "2.1.1.1");
        EXPECT_EQ(viewer.DBEdit2.text(), "TipoDocumento");
        EXPECT_FALSE(viewer.DBMemo1.text().empty());
        e.PageControl1.setActivePage(&e.tabTrasporto);
        ui::test::click(*e.aiuto("Vettore_CodEORI"));
        EXPECT_EQ(viewer.DBEdit1.text(), "2.1.9.1.3.5");
        // Two help buttons were pressed but the window was shown once: the second press moves the
        // open viewer to another description.
        EXPECT_EQ(std::count_if(backEnd.shownForms().begin(), backEnd.shownForms().end(),
                                [](const ui::test::ShownForm& f) { return f.name == "frmDescrizioneFunzionali"; }),
                  1);
        // In this window the button closes the viewer.
        ui::test::click(viewer.spdModifica);
        EXPECT_FALSE(viewer.visible());
        ui::test::click(e.ToolBar1.spdIndietro);
    });
}

// Every "?" of the editor has its description, and so have the fields of the detail windows.
TEST_F(BilloraLookupsTest, EveryHelpCodeHasItsDescription) {
    started();
    std::vector<std::string> codici;
    // Walks the tree of controls and collects the hint of each "?" button, which holds its help
    // code. It is a std::function so that it can call itself for the children.
    std::function<void(ui::Control&)> visita = [&](ui::Control& c) {
        if (auto* b = dynamic_cast<ui::SpeedButton*>(&c); b && b->caption() == "?") codici.push_back(b->hint);
        for (ui::Control* k : c.children()) visita(*k);
    };
    visita(*billora::frmModifica_PA_Body);
    // Pins the number of help buttons, so that a walk that finds too few cannot pass unnoticed.
    // Adding or removing a "?" means changing it.
    EXPECT_EQ(codici.size(), 42u);
    for (const char* blocco : {"2.1.2", "2.1.3", "2.1.4", "2.1.5", "2.1.6"})
        for (int i = 1; i <= 7; ++i) codici.push_back(std::string(blocco) + "." + std::to_string(i));
    for (const char* c : {"2.1.1.5.1", "2.1.1.5.2", "2.1.1.5.3", "2.1.1.5.4", "2.1.1.7.1", "2.1.1.7.2", "2.1.1.7.3",
                          "2.1.1.7.4", "2.1.1.7.5", "2.1.1.7.6", "2.1.1.7.7", "2.1.1.7.8", "2.1.1.8.1", "2.1.1.8.2",
                          "2.1.1.8.3", "2.1.1.11", "2.1.7.1", "2.1.8.1", "2.1.8.2", "2.1.8.3", "2.2.1.1", "2.2.1.2",
                          "2.2.1.3.1", "2.2.1.3.2", "2.2.1.4", "2.2.1.16.1", "2.2.1.16.4", "2.2.2.1", "2.2.2.8",
                          "2.4.1", "2.4.2.2", "2.4.2.13", "2.4.2.21", "2.5.1", "2.5.5"})
        codici.push_back(c);
    for (const std::string& codice : codici) {
        SCOPED_TRACE(codice);
        // An empty result means either no row for the code or a row without a title; both fail.
        EXPECT_EQ(joined("select Titolo from PA_DescrizioniFunzionali where Codice = '" + codice + "'").empty(), false);
    }
}

TEST_F(BilloraLookupsTest, DeletingAnInvoiceRemovesItsRowsInEveryChildTableAndOnlyThem) {
    sql("insert into PA_FE_Body (DatiGenerali_TipoDocumento, DatiGenerali_Numero) values ('TD01', '2')");
    // Both invoices get a row in each table of the program's own list, so a table added to that
    // list is covered without touching the test.
    for (const std::string& tabella : billora::TabelleFiglie())
        for (int id : {1, 2}) sql("insert into " + tabella + " (PA_FE_Body_Id) values (" + std::to_string(id) + ")");
    started();
    // The delete acts on the current record of the list, so the invoice to delete is made current
    // first.
    corpo().locate("Id", db::Value(1));
    // The refusal comes first, on the same record, to show that a No leaves both invoices in place
    // before the Yes removes one.
    backEnd.expectMessage("Sei sicuro di voler eliminare il Record ?", ui::IDNO, "Messaggio di avviso");
    ui::test::click(Form1->spdElimina);
    EXPECT_EQ(joined("select Id from PA_FE_Body order by Id"), "1,2");

    backEnd.expectMessage("Sei sicuro di voler eliminare il Record ?", ui::IDYES, "Messaggio di avviso");
    ui::test::click(Form1->spdElimina);
    EXPECT_EQ(joined("select Id from PA_FE_Body"), "2");
    EXPECT_EQ(corpo().recordCount(), 1);
    // Only the row of invoice 2 may remain. A delete without the invoice's Id would empty the
    // table, and a skipped table would still show 1.
    for (const std::string& tabella : billora::TabelleFiglie())
        EXPECT_EQ(joined("select PA_FE_Body_Id from " + tabella), "2") << tabella;
}

TEST_F(BilloraLookupsTest, ADeleteTheArchiveRefusesHalfWayLeavesTheInvoiceWhole) {
    // The rows are needed for the refusal as well: the trigger below fires once per deleted row,
    // so an empty table would let the delete go through.
    for (const std::string& tabella : billora::TabelleFiglie()) sql("insert into " + tabella + " (PA_FE_Body_Id) values (1)");
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((folder() + "archivioPa.mdb").c_str(), &db), SQLITE_OK);
        // Makes one child table refuse its delete. Whatever was removed from other tables before
        // that must be put back, so the delete has to succeed or fail as a whole.
        sqlite3_exec(db, "CREATE TRIGGER blocca BEFORE DELETE ON PA_FE_Body_DatiSAL BEGIN SELECT RAISE(ABORT, "
                         "'bloccato'); END;", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    started();
    backEnd.expectMessage("Sei sicuro di voler eliminare il Record ?", ui::IDYES, "Messaggio di avviso");
    // The text is the trigger's own, shown to the user after the confirmation.
    backEnd.expectMessage("bloccato", ui::IDOK);
    ui::test::click(Form1->spdElimina);
    EXPECT_EQ(joined("select Id from PA_FE_Body"), "1");
    for (const std::string& tabella : billora::TabelleFiglie())
        EXPECT_EQ(joined("select PA_FE_Body_Id from " + tabella), "1") << tabella;
}

}  // namespace

namespace {

TEST_F(BilloraLookupsTest, HelpOpensAtEachWindowsContextAndACancelledExportChangesNothing) {
    started();
    ui::test::click(Form1->spdHelp);
    inEditor([this](TfrmModifica_PA_Body& e) {
        ui::test::click(e.ToolBar1.spdHelp);
        // An empty answer stands for a user who closes the save dialog without a file name. The
        // invoice must then not be marked as exported.
        backEnd.expectSaveDialog(std::nullopt);
        ui::test::click(e.ToolBar1.spdFatturaElettronica);
        EXPECT_TRUE(e.visible());
        ui::test::click(e.ToolBar1.spdIndietro);
    });
    EXPECT_EQ(joined("select count(*) from PA_FE_Body where Esportato = true"), "0");
    // Stops the test here if the number differs, since the lines below index into the list. The
    // requests come in the order of the clicks: 100 from the list, 200 from the editor.
    ASSERT_EQ(backEnd.helpRequests().size(), 2u);
    EXPECT_EQ(backEnd.helpRequests()[0], (ui::test::HelpRequest{folder() + "help-billora", 100}));
    EXPECT_EQ(backEnd.helpRequests()[1], (ui::test::HelpRequest{folder() + "help-billora", 200}));
}

}  // namespace

namespace {

TEST_F(BilloraLookupsTest, TheReasonAndLinePickersReportAChoiceOnlyThroughSalva) {
    sql("insert into PA_FE_Body_DatiBeniServizi_DettaglioLinee (PA_FE_Body_Id, NumeroLinea, Descrizione) values "
        "(1, 1, 'Prima')");
    started();
    auto& causali = *billora::frmGrigliaRitenute_CausalePagamento;
    db::Query& q = form_DB->TablePa_Ritenute_CausalePagamento;
    backEnd.onModal("frmGrigliaRitenute_CausalePagamento", [&](ui::Form&) {
        // The picker returns its choice as the current record of the query, together with the
        // flag; the caller reads the code from there afterwards.
        q.locate("Codice", db::Value("B"));
        ui::test::click(causali.spdSalva);
    });
    billora::CausaleScelta = false;
    causali.showModal();
    EXPECT_TRUE(billora::CausaleScelta);
    EXPECT_EQ(q.fieldByName("Codice").asString(), "B");
    // The flag is still true from the first use, so it becomes false only if the picker lowers it
    // when left without a choice.
    backEnd.onModal("frmGrigliaRitenute_CausalePagamento", [&](ui::Form&) { ui::test::click(causali.spdModifica); });
    causali.showModal();
    EXPECT_FALSE(billora::CausaleScelta);

    auto& linee = *billora::frmGriglia_CercaLineeFattura;
    // The line picker shows whatever its query holds, so the caller sets the statement for one
    // invoice and opens it before showing the window.
    form_DB->TableCercaLinee.sql.setText(
        "select * from PA_FE_Body_DatiBeniServizi_DettaglioLinee where PA_FE_Body_Id = 1 order by NumeroLinea");
    form_DB->TableCercaLinee.open();
    // A double click on the grid row also counts as a choice and closes the window.
    backEnd.onModal("frmGriglia_CercaLineeFattura", [&](ui::Form&) { ui::test::dblClick(linee.DBGrid1); });
    billora::LineaScelta = false;
    linee.showModal();
    EXPECT_TRUE(billora::LineaScelta);
    EXPECT_EQ(form_DB->TableCercaLinee.fieldByName("Descrizione").asString(), "Prima");
}

}  // namespace
