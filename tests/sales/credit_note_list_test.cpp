// The credit-note list and the invoice search as a user works them: the filter, a new numbered note handed to the
// editor, the delete with its question, the search of the reference invoice.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "documents/document_services.h"
#include "platform/db/connection.h"
#include "platform/ui/application.h"
#include "platform/ui/test_back_end.h"
#include "registries/forms.h"
#include "sales/TfrmGrigliaNoteCredito.h"
#include "sales/TfrmTrovaFattura.h"
#include "sales/forms.h"
#include "shared/Tform_DB.h"
#include "shared/form_services.h"
#include "shell/quiescia_program.h"
#include "support/archive_fixture.h"

namespace {

using ui::test::click;
using ui::test::type;

// Both halves of the delete test expect this same text, answered once with No and once with Yes.
const char* const domanda = "Sei sicuro di voler eliminare la nota di credito?";

// Every test starts from its own archive holding four credit notes and one invoice, with the forms
// created and the tables open. The tests then drive the real list and search forms through the
// global form pointers, and check what the screen shows as well as what is stored in the archive.
// What a modal form does has to be registered on backEnd before the call that opens it.
class CreditNotes : public ::testing::Test {
protected:
    struct MainWindow : ui::Form {
        explicit MainWindow(ui::Application& app) : ui::Form(app, "Form1") {}
        ui::MaskEdit maskDa{this, "maskDa", "!99/99/0000;1;_"};  // the start of the history period
    };
    // The credit-note editor as the list knows it: what it was asked, and the note current each time.
    struct Editor : ui::Form, CreditNoteEditor {
        explicit Editor(ui::Application& app) : ui::Form(app, "frmNotaCredito") {}
        void showCreditNote(bool fresh) override {
            calls.push_back(std::string(fresh ? "fresh " : "show ") +
                            form_DB->TableNotaCredito.fieldByName("Num").asString() + " lines " +
                            std::to_string(form_DB->TableNCRighe.recordCount()));
            // Runs while the list is still waiting for this call to return, which lets a test act
            // as the user would with the editor in front. It comes after the record is made, so
            // the call is listed even when the callback deletes the note.
            if (onShow) onShow();
        }
        // Kept in the same list as showCreditNote, so that a test can prove the instalments were
        // asked for before the editor was shown.
        void paymentMethodChosen() override {
            calls.push_back("payment " + form_DB->TableNotaCredito.fieldByName("Num").asString());
        }
        void recalculateTotals() override {}
        void deleteCurrentLine() override {}
        std::vector<std::string> calls;
        std::function<void()> onShow;
    };

    // The order matters: form_DB must exist before its connection can be set and opened, the rows
    // go in through that connection, and the tables are opened last so that they read the rows
    // just inserted.
    CreditNotes() {
        app.helpFile = "quiescia.chm";
        app.createForm(mainWindow);
        std::vector<std::string> names{"form_DB"};
        for (const ui::FormEntry& e : registries::forms()) names.push_back(e.name);
        for (const ui::FormEntry& e : sales::forms())
            if (e.name != "frmNotaCredito") names.push_back(e.name);  // the stand-in takes its place
        programForms().create(app, names);
        form_DB->Connessione.connectionString = archive.connectionString();
        form_DB->Connessione.open();
        sql("INSERT INTO Clienti (NominativoVisualizzato) VALUES ('Rossi Mario')");
        sql("INSERT INTO Clienti (NominativoVisualizzato) VALUES ('Bianchi Anna')");
        // The archive assigns the customer ids, so they are read back by name and not assumed.
        rossi = id("SELECT Id FROM Clienti WHERE NominativoVisualizzato = 'Rossi Mario'");
        bianchi = id("SELECT Id FROM Clienti WHERE NominativoVisualizzato = 'Bianchi Anna'");
        const std::string r = std::to_string(rossi), b = std::to_string(bianchi);
        // Dates between # are month/day/year, while the boxes of the list take day/month/year:
        // #2/10/2025# here is the 10/02/2025 typed in the filter test. The doubled quote in 'O''B'
        // stores the series O'B, which checks that a quote typed by the user does not break the
        // filter.
        for (const std::string& v : {"1, 'A', #1/10/2025#, true, " + r, "2, 'A', #2/10/2025#, true, " + r,
                                     "3, 'B', #2/11/2025#, true, " + b, "4, 'O''B', #3/1/2025#, true, " + b,
                                     "7, 'A', #1/5/2025#, false, " + r})
            sql("INSERT INTO fattura (Num, SerieFatturazione, Data, FattNota, Cliente_ID, Carico, Storico, "
                "NonNumerare) VALUES (" + v + ", false, false, false)");
        // the invoice 7 of Rossi is a sales invoice (FattNota false): it is no credit note of the list
        for (db::Query* q : {&form_DB->Table7, &form_DB->TableNotaCredito, &form_DB->TableOpzioni, &form_DB->Table12,
                             &form_DB->TablePersonalizzazioni, &form_DB->TableGriglie})
            q->open();
        mainWindow->show();
    }
    ~CreditNotes() override {
        // The history flag is a global that outlives the test, so it is put back here even when a
        // test stops before its own reset.
        StoricoAttivo = false;
        // front() is evaluated only when the expectation fails, which is when the list has at
        // least one entry.
        EXPECT_TRUE(backEnd.unmet().empty()) << backEnd.unmet().front();
    }

    void sql(const std::string& s) { form_DB->Connessione.execute(s); }
    // Gives the first field of the first row, or 0 when the query finds nothing.
    long long id(const std::string& s) {
        db::Query q(&form_DB->Connessione);
        q.sql.setText(s);
        q.open();
        return q.isEmpty() ? 0 : q.fields(0).asLargeInt();
    }
    // A missing row gives "(none)", which keeps it apart from a row whose field is empty text.
    std::string value(const std::string& s) {
        db::Query q(&form_DB->Connessione);
        q.sql.setText(s);
        q.open();
        return q.isEmpty() ? "(none)" : q.fields(0).asString();
    }
    // The numbers of the notes the list shows.
    static std::string shown() {
        // Walks the table the list itself shows, so the filter in force and its sort order both
        // count in the result.
        db::Query& q = form_DB->TableNotaCredito;
        std::string s;
        for (q.first(); !q.eof(); q.next()) s += (s.empty() ? "" : " ") + q.fieldByName("Num").asString();
        // The walk loses the current record and leaves the first one current. A test that goes on
        // to act on a particular note must locate it again.
        q.first();
        return s;
    }
    // Called first by the tests that need an editor. Without it the list finds none to hand a note
    // to, and the editor pointer stays null.
    void withEditor() { app.createForm(editor); }
    // The user's steps on the list, opened as the main window opens it.
    void inList(const std::function<void(TfrmGrigliaNoteCredito&)>& steps) {
        // The steps are registered before open(), which shows the list as a modal form and runs
        // them. Closing the form at the end is what lets open() return to the test.
        backEnd.onModal("frmGrigliaNoteCredito", [&](ui::Form& f) {
            steps(*frmGrigliaNoteCredito);
            f.close();
        });
        frmGrigliaNoteCredito->open();
    }

    testing_support::ArchiveFixture archive;
    MainWindow* mainWindow = nullptr;
    Editor* editor = nullptr;
    ui::test::TestBackEnd backEnd;
    // Declared after backEnd because it is built on it. Members are destroyed in reverse order, so
    // the application goes first, then the back end, and the archive after both.
    ui::Application app{backEnd};
    long long rossi = 0, bianchi = 0;
};

}  // namespace

TEST_F(CreditNotes, CaptionGridAndButtons) {
    TfrmGrigliaNoteCredito& l = *frmGrigliaNoteCredito;
    EXPECT_EQ(l.caption(), "Note di Credito");
    EXPECT_EQ(l.helpContext, 19100);
    std::vector<std::string> titoli;
    for (const ui::GridColumn& c : l.DBGrid1.shownColumns()) titoli.push_back(c.title);
    // The blank at the end of "Totale " belongs to the title and is compared with it.
    EXPECT_EQ(titoli, (std::vector<std::string>{"Serie", "Numero", "Data", "Num. Invio", "Cliente", "Totale "}));
    EXPECT_FALSE(l.btnRequery.visible());
    EXPECT_EQ(frmTrovaFattura->caption(), "Trova Fattura");
    EXPECT_EQ(frmTrovaFattura->helpContext, 2840);
}

// Each box adds its condition; an incomplete date, "*" and a text that is not a number add none.
TEST_F(CreditNotes, TheBoxesFilterTheNotes) {
    inList([&](TfrmGrigliaNoteCredito& l) {
        struct Caso {
            const char* numero;
            const char* da;
            const char* a;
            const char* serie;
            const char* atteso;
        } casi[] = {
            {"", "", "", "", "1 2 3 4"},
            {"2", "", "", "", "2"},
            {"*", "", "", "*", "1 2 3 4"},
            {"due", "", "", "", "1 2 3 4"},
            {"", "10/02/2025", "", "", "2 3 4"},
            {"", "10/02/2025", "11/02/2025", "", "2 3"},
            {"", "", "10/02/2025", "", "1 2"},  // the whole last day
            {"", "10/02", "", "", "1 2 3 4"},
            {"", "", "", "A", "1 2"},
            {"", "", "", "O'B", "4"},
        };
        for (const Caso& c : casi) {
            // All the cases share one open list, so each starts by emptying the boxes. The series
            // box is cleared separately, or the "*" or "A" of one case could weigh on the next.
            l.lista.reset();
            l.txtSerie.clear();
            type(l.Edit2, c.numero);
            type(l.maskDaData, c.da);
            type(l.maskAData, c.a);
            type(l.txtSerie, c.serie);
            EXPECT_EQ(shown(), c.atteso) << c.numero << " " << c.da << " " << c.a << " " << c.serie;
        }
        // A whole date with a year below 1000 is refused with its message and filters nothing.
        for (const char* data : {"01/03/0112", "01030024"}) {
            l.lista.reset();
            l.txtSerie.clear();
            // The message quotes the date as the mask shows it. "01/03/0112" already has its
            // slashes at index 2 and is expected unchanged; "01030024" has a digit there, and the
            // mask turns it into 01/03/0024.
            backEnd.expectMessage(std::string("Attenzione la data ") + (data[2] == '/' ? data : "01/03/0024") +
                                      " non è valida",
                                  ui::IDOK, "Messaggio di errore");
            type(l.maskDaData, data);
            EXPECT_EQ(shown(), "1 2 3 4") << data;
        }
        // The customer box, and Esc in a date box, which empties it and filters again.
        l.lista.reset();
        l.txtSerie.clear();
        // Leaves notes 3 and 4, dated 11/02 and 01/03. Both belong to the customer chosen next, so
        // adding that condition does not change the result.
        type(l.maskDaData, "11/02/2025");
        form_DB->Table7.locate("Id", db::Value(bianchi));
        l.DBLookupComboBox1.setKeyValue(db::Value(bianchi));
        // The handler is called directly to play the user's choice in the box, after the key value
        // has been set.
        l.DBLookupComboBox1.onClick();
        EXPECT_EQ(shown(), "3 4");
        ui::test::pressKey(l.maskDaData, ui::Key::Escape);
        EXPECT_TRUE(l.maskDaData.empty());
        // The date condition is gone but the customer one still holds, hence the same two notes.
        // Only the Delete key in the customer box, next, brings all four back.
        EXPECT_EQ(shown(), "3 4");
        ui::test::pressKey(l.DBLookupComboBox1, ui::Key::Delete);
        EXPECT_EQ(shown(), "1 2 3 4");
    });
}

TEST_F(CreditNotes, WithoutTheEditorTheButtonsSaySoAndAddNothing) {
    // Counts the whole table and not the list, so that a row added but hidden by the filter would
    // be noticed too.
    const std::string prima = value("SELECT count(*) FROM fattura");
    inList([&](TfrmGrigliaNoteCredito& l) {
        backEnd.expectMessage("Funzione non ancora disponibile");
        click(l.ToolBar1.spdInserisci);
        backEnd.expectMessage("Funzione non ancora disponibile");
        click(l.ToolBar1.spdAvanti);
    });
    EXPECT_EQ(value("SELECT count(*) FROM fattura"), prima);
}

// A new note takes the next number of the notes (or of the shared sequence), the defaults of the options and of
// the table, and goes to the editor: instalments first, then the editor with Annulla.
TEST_F(CreditNotes, ANewNoteIsNumberedAndHandedToTheEditor) {
    withEditor();
    // An invoice with a number above those of the notes tells the two sequences apart: the notes'
    // own goes from 4 to 5, the shared one from 9 to 10. Its transmission number 9 is also the one
    // the new note must follow with 10.
    sql("INSERT INTO fattura (Num, Data, FattNota, Carico, Storico, NonNumerare, DatiTrasmissione_NumeroInterno) "
        "VALUES (9, #1/3/2025#, false, false, false, false, 9)");
    sql("INSERT INTO Personalizzazioni (NomeTabella, NomeCampo, Tipo, Valore) VALUES ('fatturaNotaCredito', "
        "'Causale', 't', 'Reso merce')");
    // The row was inserted by SQL after the table had been opened, so the open table must read
    // again to see it. The same holds for the options below.
    form_DB->TablePersonalizzazioni.requery();
    sql("UPDATE opzioni SET RitenutaAcconto = true, NumerazioneUnicaNoteCredito = false");
    form_DB->TableOpzioni.requery();
    inList([&](TfrmGrigliaNoteCredito& l) {
        // A filter on number 2 would hide the new note 5. It is set on purpose, to check below
        // that the list has dropped it.
        type(l.Edit2, "2");
        click(l.ToolBar1.spdInserisci);
        EXPECT_EQ(editor->calls, (std::vector<std::string>{"payment 5", "fresh 5 lines 0"}));
        const std::string nuova = "SELECT %s FROM fattura WHERE FattNota = true AND Num = 5";
        auto col = [&](const char* c) {
            // Works on a copy, so the pattern keeps its %s for the next column.
            std::string s = nuova;
            return value(s.replace(s.find("%s"), 2, c));
        };
        EXPECT_EQ(col("Causale"), "Reso merce");
        EXPECT_EQ(col("RitAccontoAziende"), "True");
        EXPECT_EQ(col("DatiGenerali_Divisa"), "EUR");
        EXPECT_EQ(col("DatiTrasmissione_NumeroInterno"), "10");
        EXPECT_EQ(col("Storico"), "False");
        EXPECT_EQ(form_DB->TableNotaCredito.filter(), "");

        sql("UPDATE opzioni SET NumerazioneUnicaNoteCredito = true");
        form_DB->TableOpzioni.requery();
        editor->calls.clear();
        click(l.ToolBar1.spdInserisci);
        EXPECT_EQ(editor->calls, (std::vector<std::string>{"payment 10", "fresh 10 lines 0"}));  // after invoice 9
    });
}

// Another workstation holding the archive's write lock past the wait: the note is not created and the user is told.
TEST_F(CreditNotes, ANoteTheArchiveCannotNumberIsNotCreatedAndTheUserIsTold) {
    withEditor();
    const std::string note = value("SELECT count(*) FROM fattura WHERE FattNota = true");
    db::Connection altra;
    // A second connection to the same archive plays the other workstation.
    altra.connectionString = form_DB->Connessione.connectionString;
    altra.open();
    altra.beginTransaction();
    // Sets a column to its own value: no data changes, but the write takes the lock, and the open
    // transaction holds it until the rollback.
    altra.execute("UPDATE opzioni SET RitenutaAcconto = RitenutaAcconto");
    inList([&](TfrmGrigliaNoteCredito& l) {
        backEnd.expectMessage("La nota di credito non è stata creata:\nL'archivio '" +
                                  std::filesystem::weakly_canonical(archive.archivePath()).string() +
                                  "' è bloccato da un'altra postazione o da un altro programma: l'operazione non è "
                                  "stata eseguita. Riprovare tra poco; se il blocco resta, chiudere gli altri "
                                  "programmi che lo usano.",
                              ui::IDOK, "Messaggio di errore");
        click(l.ToolBar1.spdInserisci);
        EXPECT_TRUE(editor->calls.empty());
        // The table must not be left in the middle of an insert after the refusal, or the list
        // would go on with a half-made record.
        EXPECT_EQ(form_DB->TableNotaCredito.state(), db::DataSetState::Browse);
    });
    // Frees the archive before the final count, which must equal the one taken at the start.
    altra.rollback();
    EXPECT_EQ(value("SELECT count(*) FROM fattura WHERE FattNota = true"), note);
}

// With several series the note is numbered in the one chosen; in history mode after the archived notes of the
// period's year, archived itself, with transmission number 1.
TEST_F(CreditNotes, ANewNoteInASeriesAndInHistoryMode) {
    withEditor();
    sql("UPDATE ditta SET FatturazioneMultipla = true");
    form_DB->Table12.requery();
    // Plays the user choosing series B: the choice is written straight into the current record of
    // the notes table before the dialog closes.
    backEnd.onModal("frmSceltaFatturazioneNotaCr", [](ui::Form& f) {
        form_DB->TableNotaCredito.fieldByName("SerieFatturazione").setAsString("B");
        f.close();
    });
    inList([&](TfrmGrigliaNoteCredito& l) { click(l.ToolBar1.spdInserisci); });
    EXPECT_EQ(editor->calls.back(), "fresh 4 lines 0");  // after note 3 of series B
    // The series is part of the condition because the fixture already holds a note 4, in series
    // O'B. That note must not push the new one to 5, since each series counts by itself.
    EXPECT_EQ(value("SELECT SerieFatturazione FROM fattura WHERE FattNota = true AND Num = 4 AND "
                    "SerieFatturazione = 'B'"),
              "B");

    sql("INSERT INTO fattura (Num, Data, FattNota, Carico, Storico, NonNumerare) VALUES (6, #5/5/2024#, true, false, "
        "true, false)");
    // The year of the history period is read from this box of the main window, so 2024 makes the
    // archived note 6 the one to follow.
    mainWindow->maskDa.setText("01/01/2024");
    StoricoAttivo = true;
    // No steps this time, so no series is chosen. Note 6, which the new note follows, has none
    // either.
    backEnd.onModal("frmSceltaFatturazioneNotaCr", {});
    editor->calls.clear();
    inList([&](TfrmGrigliaNoteCredito& l) { click(l.ToolBar1.spdInserisci); });
    StoricoAttivo = false;
    EXPECT_EQ(editor->calls, (std::vector<std::string>{"payment 7", "fresh 7 lines 0"}));
    EXPECT_EQ(value("SELECT Storico FROM fattura WHERE FattNota = true AND Num = 7"), "True");
    EXPECT_EQ(value("SELECT DatiTrasmissione_NumeroInterno FROM fattura WHERE FattNota = true AND Num = 7"), "1");
    // Dated within the year shown, so that the next note of that year follows it instead of taking 7 again.
    EXPECT_EQ(value("SELECT Year(Data) FROM fattura WHERE FattNota = true AND Num = 7"), "2024");
    StoricoAttivo = true;
    inList([&](TfrmGrigliaNoteCredito& l) { click(l.ToolBar1.spdInserisci); });
    StoricoAttivo = false;
    EXPECT_EQ(editor->calls.back(), "fresh 8 lines 0");
    // The list's own statement is back, without the archived note.
    EXPECT_EQ(shown(), "1 2 3 4 4");
}

// Avanti reads the note's lines first; the editor's Annulla deletes its fresh note without a question.
TEST_F(CreditNotes, AvantiAndTheEditorsAnnulla) {
    withEditor();
    const long long nota2 = id("SELECT Id FROM fattura WHERE FattNota = true AND Num = 2");
    sql("INSERT INTO NotaCreditoRighe (NotaCredito_ID, NumeroRiga) VALUES (" + std::to_string(nota2) + ", 1)");
    inList([&](TfrmGrigliaNoteCredito& l) {
        // Avanti works on the current note, so note 2 is made current before the filter is typed.
        form_DB->TableNotaCredito.locate("Id", db::Value(nota2));
        type(l.Edit2, "2");
        click(l.ToolBar1.spdAvanti);
        // The count of 1 is the line inserted above, so the lines had been read before the editor
        // was called.
        EXPECT_EQ(editor->calls, (std::vector<std::string>{"show 2 lines 1"}));
        EXPECT_EQ(form_DB->TableNotaCredito.filter(), "");  // the boxes keep their text

        editor->calls.clear();
        // Set only after the Avanti step, since it runs at each showing and would have deleted
        // note 2. It reaches the list through the interface it offers, as an editor does, and
        // passes false so that no question is asked; no message is expected here.
        editor->onShow = [this] {
            formOffering<CreditNoteList>(app, "frmGrigliaNoteCredito").deleteCreditNote(false);
        };
        click(l.ToolBar1.spdInserisci);
        EXPECT_EQ(value("SELECT count(*) FROM fattura WHERE FattNota = true AND Num = 5"), "0");
        EXPECT_EQ(shown(), "1 2 3 4");
    });
}

TEST_F(CreditNotes, DeleteAsksAndTakesTheWholeNote) {
    const long long nota3 = id("SELECT Id FROM fattura WHERE FattNota = true AND Num = 3");
    const std::string n = std::to_string(nota3);
    sql("INSERT INTO prezziar (Descrizione, Giacenza) VALUES ('Vite', 10)");
    // A line of type N for 4 pieces of the article just inserted, which max(Id) picks out. The
    // line is written by SQL, so the stock stays at 10 until the note is deleted.
    sql("INSERT INTO NotaCreditoRighe (NotaCredito_ID, Articolo_ID, TipoRiga, Um) VALUES (" + n +
        ", (SELECT max(Id) FROM prezziar), 'N', 4)");
    sql("INSERT INTO FatturaScadenze (Fattura_ID, Tipo, Importo) VALUES (" + n + ", 'N', 10)");
    sql("INSERT INTO finanzia (Fattura_ID, Tipo, Entrata) VALUES (" + n + ", '2', 10)");
    sql("INSERT INTO Fattura_Allegati (Fattura_Id, NomeAttachment) VALUES (" + n + ", 'reso.pdf')");
    inList([&](TfrmGrigliaNoteCredito& l) {
        form_DB->TableNotaCredito.locate("Id", db::Value(nota3));

        backEnd.expectMessage(domanda, ui::IDNO, "Messaggio di avviso");
        click(l.ToolBar1.spdElimina);
        EXPECT_EQ(shown(), "1 2 3 4");

        // shown() has moved back to the first record, so without this the second click would
        // delete note 1.
        form_DB->TableNotaCredito.locate("Id", db::Value(nota3));
        backEnd.expectMessage(domanda, ui::IDYES, "Messaggio di avviso");
        click(l.ToolBar1.spdElimina);
        EXPECT_EQ(shown(), "1 2 4");
        for (const char* t : {"NotaCreditoRighe WHERE NotaCredito_ID", "FatturaScadenze WHERE Fattura_ID",
                              "finanzia WHERE Fattura_ID", "Fattura_Allegati WHERE Fattura_Id"})
            EXPECT_EQ(value(std::string("SELECT count(*) FROM ") + t + " = " + n), "0") << t;
        // The 4 pieces the note had brought back leave the stock again: 10 - 4 = 6.
        EXPECT_EQ(value("SELECT Giacenza FROM prezziar"), "6");
    });
}

// The customer's invoices, oldest first, archived ones included; only Avanti chooses.
TEST_F(CreditNotes, TheSearchOfTheReferenceInvoice) {
    sql("INSERT INTO fattura (Num, Data, FattNota, Carico, Cliente_ID, Storico, TotFattura) VALUES (12, #3/2/2025#, "
        "false, false, " + std::to_string(rossi) + ", false, 122)");
    sql("INSERT INTO fattura (Num, Data, FattNota, Carico, Cliente_ID, Storico, TotFattura) VALUES (5, #6/2/2024#, "
        "false, false, " + std::to_string(rossi) + ", true, 61)");
    // An invoice of the other customer, which the search must leave out.
    sql("INSERT INTO fattura (Num, Data, FattNota, Carico, Cliente_ID) VALUES (13, #3/3/2025#, false, false, " +
        std::to_string(bianchi) + ")");
    db::Query& trovate = form_DB->TableTrovaFattura;

    backEnd.onModal("frmTrovaFattura", [&](ui::Form&) {
        std::string numeri;
        for (trovate.first(); !trovate.eof(); trovate.next()) numeri += trovate.fieldByName("Numero").asString() + " ";
        // By date: 5 is of June 2024 and archived, 7 of January 2025 comes from the fixture, 12 is
        // of March 2025.
        EXPECT_EQ(numeri, "5 7 12 ");
        // Avanti chooses the current row, so 12 is made current before the click.
        trovate.locate("Numero", db::Value(12));
        click(frmTrovaFattura->spdAvanti);
    });
    EXPECT_TRUE(frmTrovaFattura->scegliFattura(rossi));
    // The table still stands on the chosen invoice after the form has closed, and this is where a
    // caller reads its data.
    EXPECT_EQ(trovate.fieldByName("TotaleFattura").asString(), "122");
    EXPECT_FALSE(RicercaFatturaAnnullata);

    backEnd.onModal("frmTrovaFattura", [](ui::Form&) { click(frmTrovaFattura->spdIndietro); });
    EXPECT_FALSE(frmTrovaFattura->scegliFattura(rossi));
    // Closed by its frame after a search that chose: nothing is chosen.
    backEnd.onModal("frmTrovaFattura", [](ui::Form&) { click(frmTrovaFattura->spdAvanti); });
    // A search that succeeds first, so that the refusal below cannot come from the starting state:
    // each search has to reset the earlier outcome.
    EXPECT_TRUE(frmTrovaFattura->scegliFattura(rossi));
    backEnd.onModal("frmTrovaFattura", [](ui::Form& f) { f.close(); });
    EXPECT_FALSE(frmTrovaFattura->scegliFattura(rossi));
    EXPECT_TRUE(RicercaFatturaAnnullata);
}
