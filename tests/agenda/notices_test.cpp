// Notices to customers: the templates, the wizard's filters over a fixture of customers (hostile texts in every
// box and in the rows), the chosen customers of this workstation and the code-101 print read back from its PDF.
#include <gtest/gtest.h>

#include <filesystem>

#include "agenda/notice_rules.h"
#include "agenda_forms_fixture.h"
#include "platform/os/process.h"
#include "platform/os/system_info.h"
#include "platform/os/text_file.h"
#include "shared/print_requests.h"
#include "shared/text_helpers.h"

namespace {

using ui::test::click;
using ui::test::choose;
using ui::test::pressKey;
using ui::test::type;

// Follows a notice from its template through the wizard's filters and customer list to the stored
// choice and the printed PDF. The fixture seeds customers and due dates, id() finds a customer's
// key by name, and listed() runs the filter step and returns what the next step offers. The
// wizard's later steps are modal, so their scripts are registered, nested where needed, before the
// click that opens them. Rows of a second workstation, PC2, lie beside the tested ones to show
// that they are left alone.
class Notices : public AgendaFormsTest {
protected:
    Notices() {
        sql("insert into ModPagamento (Descrizione) values ('Bonifico'), ('Contanti')");
        sql("insert into ClientiCategoria (Descrizione) values ('Privati'), ('Enti')");
        // Keys are read back rather than assumed, so the fixture does not depend on how the
        // archive numbers its rows.
        const std::string bologna = rows("select ID from Comuni where Comune = 'Bologna'");
        const std::string modena = rows("select ID from Comuni where Comune = 'Modena'");
        const std::string bonifico = rows("select Id from ModPagamento where Descrizione = 'Bonifico'");
        const std::string privati = rows("select Id from ClientiCategoria where Descrizione = 'Privati'");
        // Four of the six can be listed: Delta is cancelled and "Senza nome" has an empty display
        // name. The others differ in payment, category, town, province and notes, so that a filter
        // can single one out; quotes and bars in names, notes and a province must pass through as
        // plain text.
        sql("insert into Clienti (NominativoVisualizzato, NominativoDocumenti, Annullato, Pagamento_ID, Categoria_ID, "
            "Comune_id, Provincia, PubblicaAmministrazione, Note, Via, Cap, Citta) values "
            "('Alfa Srl', 'Alfa Srl', false, " + bonifico + ", " + privati + ", " + bologna +
            ", 'BO', false, 'cliente storico dal 1990', 'Via Emilia', '40100', 'Bologna'), "
            "('Beta O''Neil', 'Beta O''Neil', false, null, null, " + modena +
            ", 'MO', true, 'nuovo | prova', 'Via Giardini', '41121', 'Modena'), "
            "('Gamma|7', 'Gamma|7', false, null, null, null, 'BO', false, null, null, null, null), "
            "('Delta', 'Delta', true, null, null, null, 'BO', false, null, null, null, null), "
            "('', 'Senza nome', false, null, null, null, 'BO', false, null, null, null, null), "
            "('x'' or ''1''=''1', 'x'' or ''1''=''1', false, null, null, null, 'BO'' OR ''x''=''x', false, "
            "'%'' --', null, null, null)");
        // Doubling the quotes lets names such as Beta O'Neil stand inside the statement's literal.
        id = [this](const std::string& name) {
            return rows("select ID from Clienti where NominativoDocumenti = '" + DuplicaApici(name) + "'");
        };
        // Beta has one paid date, 13 March, and two unpaid ones, 31 March at 23:00 and 30 April;
        // Alfa has a single unpaid one, 10 March. The date filters are judged against these.
        sql("insert into FatturaScadenze (Cliente_id, DataScadenza, DataPagamento) values "
            "(" + id("Alfa Srl") + ", #3/10/2026#, null), "
            "(" + id("Beta O'Neil") + ", #3/13/2026#, #3/20/2026#), "
            "(" + id("Beta O'Neil") + ", #3/31/2026 23:00:00#, null), "
            "(" + id("Beta O'Neil") + ", #4/30/2026#, null)");
        // The fixture's base class opened these queries before the rows above existed; without a
        // requery the lookup boxes would not offer the new payments and categories.
        for (db::Query* q : {&form_DB->Table7, &form_DB->Table8, &form_DB->TableModPaga,
                             &form_DB->TableCategoriaClienti})
            q->requery();
    }
    // What step 3 lists after step 2's Continua, with every item checked.
    std::vector<std::string> listed(TfrmAvvisiClienti_Filtri& f) {
        std::vector<std::string> items;
        // Capturing the local vector by reference works because the script runs inside the click
        // below, before this method returns.
        onModal<TfrmAvvisiClienti_Griglia>("frmAvvisiClienti_Griglia", [&items](TfrmAvvisiClienti_Griglia& g) {
            for (int i = 0; i < g.CheckListBox1.count(); ++i) {
                EXPECT_TRUE(g.CheckListBox1.checked(i));
                items.push_back(g.CheckListBox1.items()[static_cast<size_t>(i)]);
            }
            // The keys are kept in a list parallel to the items, so a difference in length would
            // pair customers with the wrong keys.
            EXPECT_EQ(g.clienti.size(), items.size());
            // Closes the modal list; only then does the click on Continua return and the next case
            // can start.
            click(g.spdIndietro);
        });
        click(f.btnContinua);
        return items;
    }
    std::function<std::string(const std::string&)> id;
};

TEST_F(Notices, EveryFilterChoosesItsCustomersAndNoTypedTextBecomesSql) {
    auto& f = *frmAvvisiClienti_Filtri;
    f.show();
    using V = std::vector<std::string>;
    struct Case {
        std::function<void()> set;
        V customers;
    };
    // The three leading spaces belong to each item's text, and the comparison includes them and
    // the order.
    const V everyone{"   Alfa Srl", "   Beta O'Neil", "   Gamma|7", "   x' or '1'='1"};
    // A star in the notes box stands for any text between, so "cliente*1990" finds "cliente
    // storico dal 1990", and case does not matter, as "NUOVO |" shows. Quotes, percent signs and
    // dashes are looked for literally: "%' --" finds only the customer whose notes hold it, and
    // "x' or '1'='1" finds none, as that text is in a name and not in any notes.
    const Case cases[] = {
        {[] {}, everyone},
        {[&] { f.DBLookupComboBox1.userChoose("Bonifico"); }, {"   Alfa Srl"}},
        {[&] {
             // Backspace empties the lookup box again, which must lift the filter and bring
             // everyone back.
             f.DBLookupComboBox1.userChoose("Bonifico");
             pressKey(f.DBLookupComboBox1, ui::Key::Backspace);
         },
         everyone},
        {[&] { f.DBLookupComboBox3.userChoose("Privati"); }, {"   Alfa Srl"}},
        {[&] { f.DBLookupComboBox4.userChoose("Modena"); }, {"   Beta O'Neil"}},
        {[&] { f.DBLookupComboBox2.userChoose("BO"); }, {"   Alfa Srl", "   Gamma|7"}},
        {[&] { type(f.Edit4, "cliente*1990"); }, {"   Alfa Srl"}},
        {[&] { type(f.Edit4, "NUOVO |"); }, {"   Beta O'Neil"}},
        {[&] { type(f.Edit4, "x' or '1'='1"); }, {}},
        {[&] { type(f.Edit4, "%' --"); }, {"   x' or '1'='1"}},
        {[&] { f.CheckBox1.setChecked(true); }, {"   Beta O'Neil"}},
        {[&] { f.CheckBox2.setChecked(true); }, {"   Beta O'Neil"}},
        {[&] {
             // Alfa's 10 March falls within 1 to 12 March. Read month first, the range would run
             // from 3 January to 3 December and take in Beta too.
             f.maskDa.setText("01/03/2026");
             f.maskA.setText("12/03/2026");
         },
         {"   Alfa Srl"}},
        {[&] {
             f.maskDa.setText("13/03/2026");
             f.maskA.setText("31/03/2026");
         },
         {"   Beta O'Neil"}},  // unpaid on the last day, late in the evening; listed once
        {[&] {
             // An end date without a start, together with both check boxes: the conditions add up,
             // and Alfa's date of 10 March is not enough to list it.
             f.maskA.setText("31/03/2026");
             f.CheckBox2.setChecked(true);
             f.CheckBox1.setChecked(true);
         },
         {"   Beta O'Neil"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n++);
        // Clears what the previous case set, so each case is judged on its own filter.
        f.Azzera();
        c.set();
        EXPECT_EQ(listed(f), c.customers);
    }
    // A date typed in part is told, and the wizard stays on its filters.
    f.Azzera();
    f.maskDa.setText("31/03/20__");
    backEnd.expectMessage("Attenzione: Da data scadenza non è una data valida (31/03/20__)", ui::IDOK,
                          "Messaggio di errore");
    click(f.btnContinua);
    // None of the texts typed above changed the table: all six customers are still there.
    EXPECT_EQ(rows("select count(*) from Clienti"), "6");
}

TEST_F(Notices, TheThreeStepsStoreTheTextAndTheCheckedCustomersOfThisWorkstation) {
    sql("insert into Avvisi (Descrizione, Testo) values ('Chiusura', 'Vi informiamo che l''ufficio resterà chiuso "
        "il 2 giugno.')");
    // PC1 starts with an empty text, so the first Continua has to be refused; PC2's text must come
    // through unchanged.
    sql("insert into TempAvvisi (NomeComputer, Testo) values ('PC1', ''), ('PC2', 'altro testo')");
    sql("insert into TempAvvisiClienti (NomeComputer, Cliente_ID) values ('PC2', " + id("Alfa Srl") + ")");
    form_DB->TableAvvisi.requery();
    form_DB->TableTempAvvisi.requery();
    auto& campi = *frmAvvisiClienti_Campi;
    campi.show();
    backEnd.expectMessage("Attenzione manca il testo", ui::IDOK, "Messaggio di Errore");
    click(campi.btnContinua);
    // The memo is still empty, so the template is copied without a question.
    campi.DBLookupComboBox1.userChoose("Chiusura");
    EXPECT_EQ(campi.DBMemo1.text(), "Vi informiamo che l'ufficio resterà chiuso il 2 giugno.");
    // With a text there, the template replaces it only when the user says so.
    backEnd.expectMessage("Sei sicuro di voler importare il tipo di avviso ?", ui::IDNO, "Messaggio di avviso");
    campi.DBLookupComboBox1.userChoose("Chiusura");
    onModal<TfrmAvvisiClienti_Filtri>("frmAvvisiClienti_Filtri", [this](TfrmAvvisiClienti_Filtri& f) {
        EXPECT_EQ(f.DBLookupComboBox1.text(), "");
        // The province leaves Alfa and Gamma, both checked at first; the exact match also leaves
        // out the customer whose province merely begins with BO.
        f.DBLookupComboBox2.userChoose("BO");
        onModal<TfrmAvvisiClienti_Griglia>("frmAvvisiClienti_Griglia", [this](TfrmAvvisiClienti_Griglia& g) {
            ASSERT_EQ(g.CheckListBox1.count(), 2);
            g.CheckListBox1.userToggle(0);  // Alfa out
            expectPrint();
            click(g.btnStampa);
            EXPECT_EQ(CodiceStampa, 101);
            // The name holding "|" is stored by the key beside its item.
            EXPECT_EQ(rows("select Cliente_ID from TempAvvisiClienti where NomeComputer = 'PC1'"), id("Gamma|7"));
            // Clears the whole selection, then checks Alfa alone, so the second print must replace
            // Gamma's row instead of adding to it.
            click(g.NessunaSelezione);
            g.CheckListBox1.userToggle(0);
            expectPrint();
            click(g.btnStampa);  // printed again: only the second choice stays
            click(g.spdIndietro);
        });
        click(f.btnContinua);
        click(f.spdIndietro);
    });
    click(campi.btnContinua);
    EXPECT_EQ(rows("select NomeComputer, Testo from TempAvvisi order by NomeComputer"),
              "PC1|Vi informiamo che l'ufficio resterà chiuso il 2 giugno.;PC2|altro testo");
    // PC1 holds only the last choice, and PC2 still has the row it was given at the start.
    EXPECT_EQ(rows("select NomeComputer, Cliente_ID from TempAvvisiClienti order by NomeComputer"),
              "PC1|" + id("Alfa Srl") + ";PC2|" + id("Alfa Srl"));
    // The report reads this workstation's rows alone.
    bool stop = false;
    // Asks for the print request directly, without starting the report program, to see which rows
    // its query selects.
    const auto request = RichiestaPerCodice(*form_DB, 101, stop);
    ASSERT_TRUE(request);
    EXPECT_NE(request->query.find("WHERE TempAvvisiClienti.NomeComputer = 'PC1'"), std::string::npos);
}

// Whatever a workstation's name holds, its chosen customers replace only its own rows.
TEST_F(Notices, AHostileWorkstationNameReplacesOnlyItsOwnCustomers) {
    const std::string alfa = id("Alfa Srl"), gamma = id("Gamma|7");
    for (const std::string pc : {"PC' or '1'='1", "x'); delete from TempAvvisiClienti; --", "Sala d'attesa"}) {
        sql("delete from TempAvvisiClienti");
        sql("insert into TempAvvisiClienti (NomeComputer, Cliente_ID) values ('PC2', " + alfa + ")");
        // Two calls in a row for the same workstation: the second must remove Alfa before storing
        // Gamma, while PC2's Alfa stays.
        agenda::RegistraClientiAvvisi(form_DB->Connessione, pc, {std::stoll(alfa)});
        agenda::RegistraClientiAvvisi(form_DB->Connessione, pc, {std::stoll(gamma)});
        // The order of insertion puts PC2's untouched row first, whatever characters the other
        // name begins with.
        EXPECT_EQ(rows("select NomeComputer, Cliente_ID from TempAvvisiClienti order by rowid"),
                  "PC2|" + alfa + ";" + pc + "|" + gamma)
            << pc;
    }
}

// The card checks the description first and the text second, staying open after each refusal. Of
// the 450 characters stored, the list shows 400, while the card and the table keep them all.
TEST_F(Notices, TemplatesNeedADescriptionAndATextAndTheListShowsTheTextsBeginning) {
    frmGrigliaAvvisi->show();
    onModal<TfrmAvvisi>("frmAvvisi", [this](TfrmAvvisi& c) {
        backEnd.expectMessage("Attenzione manca la Descrizione", ui::IDOK, "Messaggio di Errore");
        click(c.ToolBar1.spdIndietro);
        type(c.DBEdit2, "Lungo");
        backEnd.expectMessage("Attenzione manca il testo", ui::IDOK, "Messaggio di Errore");
        click(c.ToolBar1.spdIndietro);
        type(c.DBMemo1, std::string(450, 'a'));
        click(c.ToolBar1.spdIndietro);
    });
    click(frmGrigliaAvvisi->ToolBar1.spdInserisci);
    EXPECT_EQ(rows("select Descrizione from Avvisi"), "Lungo");
    EXPECT_EQ(rows("select Testo from Avvisi"), std::string(450, 'a'));
    EXPECT_EQ(frmGrigliaAvvisi->DBGrid1.cellStyle(1).text, std::string(400, 'a'));
    onModal<TfrmAvvisi>("frmAvvisi", [](TfrmAvvisi& c) {
        EXPECT_EQ(c.DBMemo1.text().size(), 450u);
        // Leaves by whichever button is available; either way the text must be unchanged
        // afterwards.
        click(c.ToolBar1.spdAnnulla.visible() ? c.ToolBar1.spdAnnulla : c.ToolBar1.spdIndietro);
    });
    click(frmGrigliaAvvisi->ToolBar1.spdAvanti);
    EXPECT_EQ(rows("select Testo from Avvisi"), std::string(450, 'a'));
}

// The report program beside the test program, on this archive, as an installation lays it out.
class PrintedNotices : public Notices {
protected:
    PrintedNotices() {
        namespace fs = std::filesystem;
        // Overwriting lets the test run even if an earlier run left its copy behind.
        fs::copy_file(fs::path(TEST_PROGRAM_DIR) / "Stampa", cartella + "Stampa", fs::copy_options::overwrite_existing);
        copied.push_back(cartella + "Stampa");
        for (const char* report : {"Avvisi.rpt"}) {
            fs::copy_file(std::string(TEST_SOURCE_DIR) + "/apps/stampa/reports/" + report, cartella + report,
                          fs::copy_options::overwrite_existing);
            copied.push_back(cartella + report);
        }
        // Points the report program at this test's archive.
        os::writeTextFile(cartella + "percorso.txt", archive.archivePath() + "\r\n", os::TextEncoding::Utf8);
        copied.push_back(cartella + "percorso.txt");
        // The report program finds the request of the workstation it runs on.
        NomeComputerLocale = pc;
        // The base fixture opened this query for PC1. It is closed, pointed at the real computer
        // name and reopened, so that the request goes into the row of the workstation where the
        // report program looks for it.
        form_DB->TableTempStampa.close();
        form_DB->TableTempStampa.sql.setText("select * from TempStampa where NomeComputer ='" + DuplicaApici(pc) + "'");
        form_DB->TableTempStampa.open();
    }
    // Runs even when an ASSERT ends the test early. The export flag is global and would carry over
    // into later tests, and the copied program has to go because other tests here expect the
    // message that Stampa could not be started.
    ~PrintedNotices() override {
        ModalitaEsportazione = false;
        for (const std::string& f : copied) std::filesystem::remove(f);
    }
    const std::string cartella = os::programFolder();
    const std::string pc = os::computerName();
    std::vector<std::string> copied;
};

TEST_F(PrintedNotices, OneNoticePerCheckedCustomerOfThisWorkstationInThePdf) {
    // PC2 gets its own text and, below, its own customer; neither may appear in the document
    // printed for this workstation.
    sql("insert into TempAvvisi (NomeComputer, Testo) values ('" + DuplicaApici(pc) +
        "', 'Gentile cliente, il nostro ufficio resterà chiuso dal 10 al 20 agosto.'), ('PC2', 'Testo di un altro "
        "posto di lavoro')");
    sql("insert into TempAvvisiClienti (NomeComputer, Cliente_ID) values ('PC2', " + id("Gamma|7") + ")");
    form_DB->TableTempAvvisi.requery();
    auto& f = *frmAvvisiClienti_Filtri;
    f.show();
    f.Azzera();
    // Modena leaves Beta as the only customer, already checked when the list opens.
    f.DBLookupComboBox4.userChoose("Modena");
    const std::string pdf = archive.folder().string() + "/avvisi.pdf";
    onModal<TfrmAvvisiClienti_Griglia>("frmAvvisiClienti_Griglia", [&pdf](TfrmAvvisiClienti_Griglia& g) {
        // The flag and the file name are globals, set before the click that prints; the flag is
        // lowered right after it, so only this print goes to the file.
        ModalitaEsportazione = true;
        FileDocumentoEsportato = pdf;
        click(g.btnStampa);
        ModalitaEsportazione = false;
        click(g.spdIndietro);
    });
    click(f.btnContinua);
    const std::string txt = pdf + ".txt";
    // The -layout option keeps words on the lines where the page shows them, so postcode, town and
    // province can be found as one string. Without the converted file the checks below would have
    // nothing to read, hence ASSERT.
    ASSERT_EQ(os::runAndWait("pdftotext", {"-layout", pdf, txt}), 0);
    const std::string text = os::readTextFile(txt);
    EXPECT_NE(text.find("Beta O'Neil"), std::string::npos) << text;
    EXPECT_NE(text.find("Via Giardini"), std::string::npos) << text;
    EXPECT_NE(text.find("41121 Modena (MO)"), std::string::npos) << text;
    EXPECT_NE(text.find("il nostro ufficio resterà chiuso dal 10 al 20 agosto."), std::string::npos) << text;
    // Gamma was chosen only by PC2, so its name here would mean that the report mixed two
    // workstations' rows.
    EXPECT_EQ(text.find("Gamma"), std::string::npos) << text;
    EXPECT_EQ(text.find("altro posto di lavoro"), std::string::npos) << text;
}

}  // namespace
