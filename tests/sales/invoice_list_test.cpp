// The sales invoice list as a user works it: new invoices numbered in one series, in two series and in the
// history, the search with texts that are not what the boxes expect, a delete that fails half way, the
// exported file of invoices of different series, Avanti and the invoice opened by its key.
#include "sales/TfrmGrigliaFatture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/os/datetime.h"
#include "platform/os/files.h"
#include "platform/os/format.h"
#include "platform/os/system_info.h"
#include "platform/ui/application.h"
#include "platform/ui/test_back_end.h"
#include "platform/ui/test_db.h"
#include "registries/forms.h"
#include "sales/forms.h"
#include "sales/series_choosers.h"
#include "shared/TfrmEmail.h"
#include "shared/Tform_DB.h"
#include "shell/quiescia_program.h"
#include "support/archive_fixture.h"

namespace {

using ui::test::click;
using ui::test::pressKey;
using ui::test::type;

// The invoice editor standing in under its instance name: what the list asked of it, and on which invoice.
struct EditorProva : ui::Form, InvoiceEditor {
    explicit EditorProva(ui::Application& app) : ui::Form(app, "Form7") {}
    void showInvoice(bool fresh) override {
        calls.push_back(std::string(fresh ? "nuova " : "apri ") + form_DB->Table3.fieldByName("Num").asString());
        if (duranteMostra) duranteMostra();
    }
    void recalculateTotals() override { calls.push_back("totali"); }
    void deleteCurrentLine() override { calls.push_back("riga"); }
    bool saveHeader() override { return true; }
    void paymentMethodChosen() override {
        calls.push_back("pagamento " + form_DB->Table3.fieldByName("Num").asString());
    }
    std::vector<std::string> calls;
    std::function<void()> duranteMostra;
};
EditorProva* Form7 = nullptr;

class InvoiceListForm : public ::testing::Test {
protected:
    struct MainWindow : ui::Form {
        explicit MainWindow(ui::Application& app) : ui::Form(app, "Form1") {}
    };

    InvoiceListForm() : InvoiceListForm(true) {}
    explicit InvoiceListForm(bool withEditor) {
        app.createForm(mainWindow);
        if (withEditor) app.createForm(Form7);
        std::vector<std::string> names{"form_DB", "frmEmail"};
        for (const auto& part : {registries::forms(), sales::forms()})
            for (const ui::FormEntry& e : part)
                if (e.name != "Form7") names.push_back(e.name);
        programForms().create(app, names);
        NomeComputerLocale = "PC1";
        form_DB->Connessione.connectionString = archive.connectionString();
        form_DB->Connessione.open();
        exec("insert into Clienti (Id, Cliente, NominativoVisualizzato, EMail, Annullato) values "
             "(1, 'Rossi Mario', 'Rossi Mario', 'rossi@example.it', false), (2, 'Verdi Anna', 'Verdi Anna', '', false)");
        exec("insert into ModPagamento (Id, Descrizione) values (2, 'Bonifico'), (4, 'Contanti')");
        exec("insert into Bank (ID, Banca, Iban, Annullato) values (3, 'Credito', 'IT60X', false)");
        exec("insert into SerieFatturazione (Serie, Descrizione) values ('A', 'Negozio'), ('B', 'Cimitero')");
        exec("update opzioni set Bank_ID = 3, ModPagamento_Id = 2, RitenutaAcconto = true");
        exec("insert into Personalizzazioni (NomeTabella, NomeCampo, Tipo, Valore) values "
             "('fattura', 'Note', 't', 'Grazie')");
        for (db::Query* q : {&form_DB->Table1, &form_DB->Table3, &form_DB->Table5, &form_DB->Table7,
                             &form_DB->Table12, &form_DB->TableModPaga, &form_DB->TableOpzioni,
                             &form_DB->TablePersonalizzazioni, &form_DB->TableSerieFatturazione,
                             &form_DB->TableTempStampa})
            q->open();
        mainWindow->show();
    }
    ~InvoiceListForm() override {
        StoricoAttivo = false;
        EXPECT_TRUE(backEnd.unmet().empty()) << (backEnd.unmet().empty() ? "" : backEnd.unmet().front());
    }

    void exec(const std::string& jet) { form_DB->Connessione.execute(jet); }
    void raw(const char* sql) {
        ASSERT_EQ(sqlite3_exec(form_DB->Connessione.handle(), sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }
    void invoices(const std::string& values) {
        exec("insert into fattura (Id, Num, Data, SerieFatturazione, Cliente_ID, Banca_ID, ModPagamento_Id, Storico, "
             "NonNumerare, FattNota, Carico, DatiTrasmissione_NumeroInterno) values " + values);
        form_DB->Table3.requery();
    }
    // Each row of the archive, read afresh, as its columns' texts joined with "|".
    std::vector<std::string> stored(const std::string& sql) {
        db::Query q(&form_DB->Connessione);
        q.sql.setText(sql);
        q.open();
        std::vector<std::string> out;
        for (q.first(); !q.eof(); q.next()) {
            std::string row;
            for (int i = 0; i < q.fieldCount(); ++i) row += (i ? "|" : "") + q.fields(i).asString();
            out.push_back(row);
        }
        return out;
    }
    // The numbers the list shows, in its order.
    static std::vector<std::string> shown() {
        std::vector<std::string> out;
        db::Query& q = form_DB->Table3;
        for (q.first(); !q.eof(); q.next()) out.push_back(q.fieldByName("Num").asString());
        q.first();
        return out;
    }
    // The list shown by the main window's launcher, with the user's steps while it is open.
    void inList(const std::function<void(TfrmGrigliaFatture&)>& steps) {
        backEnd.onModal("frmGrigliaFatture", [steps](ui::Form& f) {
            steps(static_cast<TfrmGrigliaFatture&>(f));
            f.close();
        });
        frmGrigliaFatture->lista.open();
    }
    static std::string today() { return os::dateToStr(os::today()); }

    testing_support::ArchiveFixture archive;
    ui::test::TestBackEnd backEnd;
    ui::Application app{backEnd};
    MainWindow* mainWindow = nullptr;
};

TEST_F(InvoiceListForm, TwoNewInvoicesInOneSeriesFollowTheHighestNumberAndOpenOnTheEditor) {
    // 12 is the highest numbered invoice; 40 is not numbered, 50 is archived, 60 a credit note.
    invoices("(1, 12, #3/1/2026#, null, 1, 3, 2, false, false, false, false, 30), "
             "(2, 40, #3/2/2026#, null, 1, 3, 2, false, true, false, false, 31), "
             "(3, 50, #3/2/2025#, null, 1, 3, 2, true, false, false, false, 32), "
             "(4, 60, #3/3/2026#, null, 1, 3, 2, false, false, true, false, 33)");
    inList([](TfrmGrigliaFatture& list) {
        type(list.txtDaNumero, "12");
        click(list.Filtra);
        click(list.ToolBar1.spdInserisci);
        click(list.ToolBar1.spdInserisci);
        // Aggiungi emptied the search.
        EXPECT_EQ(list.txtDaNumero.text(), "");
    });
    EXPECT_EQ(Form7->calls, (std::vector<std::string>{"pagamento 13", "nuova 13", "pagamento 14", "nuova 14"}));
    EXPECT_EQ(stored("select Num, DatiTrasmissione_NumeroInterno, DatiTrasmissione_ProgressivoInvio, Storico, "
                     "SerieFatturazione, DatiGenerali_Divisa, FattNota, NonNumerare, EsportatoXml, Data, Banca_ID, "
                     "ModPagamento_Id, RitAccontoAziende, Note from fattura where Id > 4 order by Num"),
              (std::vector<std::string>{"13|34|34|False||EUR|False|False|False|" + today() + "|3|2|True|Grazie",
                                        "14|35|35|False||EUR|False|False|False|" + today() + "|3|2|True|Grazie"}));

    // Invoices and credit notes in one sequence: after the credit note 60.
    exec("update opzioni set NumerazioneUnicaNoteCredito = true");
    form_DB->TableOpzioni.requery();
    inList([](TfrmGrigliaFatture& list) { click(list.ToolBar1.spdInserisci); });
    EXPECT_EQ(Form7->calls.back(), "nuova 61");
}

TEST_F(InvoiceListForm, WithSeveralSeriesTheChosenSeriesIsNumberedOnItsOwn) {
    exec("update ditta set FatturazioneMultipla = true");
    if (stored("select count(*) from ditta") == std::vector<std::string>{"0"})
        exec("insert into ditta (FatturazioneMultipla) values (true)");
    form_DB->Table12.requery();
    invoices("(1, 5, #3/1/2026#, 'A', 1, 3, 2, false, false, false, false, 1), "
             "(2, 2, #3/2/2026#, 'B', 1, 3, 2, false, false, false, false, 2)");
    const auto chooses = [this](const char* serie) {
        backEnd.onModal("frmSceltaSerieFatturazione", [serie](ui::Form& f) {
            if (*serie) ui::test::choose(static_cast<TfrmSceltaSerieFatturazione&>(f).DBLookupComboBox1, serie);
            f.close();
        });
    };
    inList([&](TfrmGrigliaFatture& list) {
        chooses("B");
        click(list.ToolBar1.spdInserisci);
        chooses("A");
        click(list.ToolBar1.spdInserisci);
        chooses("B");
        click(list.ToolBar1.spdInserisci);
        // No series chosen: the number follows every series.
        chooses("");
        click(list.ToolBar1.spdInserisci);
    });
    EXPECT_EQ(stored("select SerieFatturazione, Num, DatiTrasmissione_NumeroInterno from fattura where Id > 2 order by Id"),
              (std::vector<std::string>{"B|3|3", "A|6|4", "B|4|5", "|7|6"}));
    EXPECT_EQ(Form7->calls, (std::vector<std::string>{"pagamento 3", "nuova 3", "pagamento 6", "nuova 6",
                                                      "pagamento 4", "nuova 4", "pagamento 7", "nuova 7"}));
}

// History mode: the new invoice is archived, numbered after the highest number of the year shown (not 1, which
// another invoice of that year already has), no series is asked, and the editor opens on it even though the
// list shows another period.
TEST_F(InvoiceListForm, InHistoryModeANewInvoiceFollowsTheNumbersOfTheYearShown) {
    exec("update ditta set FatturazioneMultipla = true");
    form_DB->Table12.requery();
    invoices("(1, 1, #3/1/2024#, null, 1, 3, 2, true, false, false, false, 1), "
             "(2, 2, #4/1/2024#, null, 1, 3, 2, true, false, false, false, 2), "
             "(3, 9, #4/1/2025#, null, 1, 3, 2, true, false, false, false, 3), "
             "(4, 3, #1/5/2026#, null, 1, 3, 2, false, false, false, false, 4)");
    db::Query& q = form_DB->Table3;
    q.close();
    q.sql.setText("select * from fattura where Data >= #1/1/2024# and Data <= #12/31/2024 23.59.59# and FattNota = "
                  "false and Carico = false order by num");
    q.open();
    StoricoAttivo = true;
    frmGrigliaFatture->AnnoStorico = 2024;
    Form7->duranteMostra = [] {
        EXPECT_EQ(form_DB->Table3.fieldByName("Storico").asString(), "True");
        EXPECT_EQ(form_DB->Table3.fieldByName("Data").asString(), "31/12/2024");
    };
    backEnd.onModal("frmSceltaSerieFatturazione", [](ui::Form& f) {
        ADD_FAILURE() << "no series is asked in history mode";
        f.close();
    });
    backEnd.onModal("frmGrigliaFatture", [](ui::Form& f) {
        click(static_cast<TfrmGrigliaFatture&>(f).ToolBar1.spdInserisci);
        f.close();
    });
    frmGrigliaFatture->showModal();
    EXPECT_EQ(Form7->calls, (std::vector<std::string>{"pagamento 3", "nuova 3"}));
    EXPECT_EQ(stored("select Num, Storico, DatiTrasmissione_NumeroInterno, SerieFatturazione from fattura where Id > 4"),
              std::vector<std::string>{"3|True|1|"});
    // The list is back on the period it showed.
    EXPECT_EQ(shown(), (std::vector<std::string>{"1", "2", "3"}));
}

// Texts that are not what a box expects never reach the filter as typed.
TEST_F(InvoiceListForm, TheSearchReadsNumbersAsNumbersAndDatesDayMonthYear) {
    invoices("(1, 1, #3/4/2024#, 'A', 1, 3, 2, false, false, false, false, 1), "
             "(2, 2, #4/3/2024#, 'B''s', 2, 3, 4, false, false, false, false, 2), "
             "(3, 3, #4/5/2024#, 'A', 2, null, 2, false, false, false, false, 3), "
             "(4, 14, #5/6/2024#, 'A', 1, 3, 4, false, false, false, false, 4)");
    struct Case {
        const char* daNumero = "";
        const char* aNumero = "";
        const char* daData = "";
        const char* aData = "";
        const char* serie = "";
        std::vector<std::string> shown;
        const char* message = nullptr;
    };
    const std::vector<std::string> all{"1", "2", "3", "14"};
    const Case cases[] = {
        {.daNumero = "2", .aNumero = "3", .shown = {"2", "3"}},
        {.daNumero = " 3 ", .shown = {"3", "14"}},
        {.daNumero = "*", .aNumero = "*", .shown = all},
        {.daNumero = "1 or 1=1", .shown = all, .message = "Attenzione il numero della fattura deve essere un numero intero"},
        {.aNumero = "3; drop table fattura", .shown = all,
         .message = "Attenzione il numero della fattura deve essere un numero intero"},
        {.aNumero = "1.5", .shown = all, .message = "Attenzione il numero della fattura deve essere un numero intero"},
        // 04/03 is the 4th of March, not the 3rd of April.
        {.daData = "04/03/2024", .aData = "04/03/2024", .shown = {"1"}},
        {.daData = "03/04/2024", .shown = {"2", "3", "14"}},
        {.daData = "04/03/20", .shown = all},
        {.aData = "31/02/2024", .shown = all, .message = "Attenzione la data 31/02/2024 non è valida"},
        {.serie = "B's", .shown = {"2"}},
        {.serie = "A' or 'x'='x", .shown = {}},
        {.serie = "*", .shown = all},
    };
    inList([&](TfrmGrigliaFatture& list) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.daNumero) + "|" + c.aNumero + "|" + c.daData + "|" + c.aData + "|" + c.serie);
            click(list.BitBtn3);
            list.txtDaNumero.setText(c.daNumero);
            list.txtANumero.setText(c.aNumero);
            list.maskDaData.setText(c.daData);
            list.maskAData.setText(c.aData);
            list.txtSerie.setText(c.serie);  // a change of the series searches at once
            if (c.message) backEnd.expectMessage(c.message, ui::IDOK, "Messaggio di errore");
            click(list.Filtra);
            EXPECT_TRUE(backEnd.unmet().empty());
            EXPECT_EQ(shown(), c.shown);
        }
        // The lookups: a choice searches at once, Backspace empties it and searches again.
        click(list.BitBtn3);
        ui::test::choose(list.DBLookupComboBox1, "Verdi Anna");
        EXPECT_EQ(shown(), (std::vector<std::string>{"2", "3"}));
        ui::test::choose(list.DBLookupComboBox3, "Contanti");
        EXPECT_EQ(shown(), (std::vector<std::string>{"2"}));
        pressKey(list.DBLookupComboBox1, ui::Key::Backspace);
        EXPECT_EQ(shown(), (std::vector<std::string>{"2", "14"}));
        // Esc in a date empties it and searches again.
        list.maskDaData.setText("01/05/2024");
        pressKey(list.maskDaData, ui::Key::Enter);
        EXPECT_EQ(shown(), (std::vector<std::string>{"14"}));
        pressKey(list.maskDaData, ui::Key::Escape);
        EXPECT_EQ(shown(), (std::vector<std::string>{"2", "14"}));
        EXPECT_EQ(list.activeControl(), &list.DBLookupComboBox1);
    });
    // The launcher leaves the list without its search.
    EXPECT_EQ(form_DB->Table3.filter(), "");
    EXPECT_EQ(shown(), all);
}

// The box whose text stops the search takes the focus once the message is told; the list keeps its filter.
TEST_F(InvoiceListForm, TheBoxThatStopsTheSearchTakesTheFocus) {
    invoices("(1, 1, #3/4/2024#, 'A', 1, 3, 2, false, false, false, false, 1), "
             "(2, 2, #4/3/2024#, 'A', 2, 3, 4, false, false, false, false, 2)");
    inList([&](TfrmGrigliaFatture& list) {
        list.txtDaNumero.setText("2");
        click(list.Filtra);
        const struct {
            ui::TextControl* box;
            const char* text;
            const char* message;
        } cases[] = {
            {&list.txtDaNumero, "x", "Attenzione il numero della fattura deve essere un numero intero"},
            {&list.txtANumero, "1.5", "Attenzione il numero della fattura deve essere un numero intero"},
            {&list.maskDaData, "31/02/2024", "Attenzione la data 31/02/2024 non è valida"},
            {&list.maskAData, "30/02/2024", "Attenzione la data 30/02/2024 non è valida"},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.text);
            const std::string before = c.box->text();
            c.box->setText(c.text);
            list.DBLookupComboBox2.setFocus();
            backEnd.expectMessage(c.message, ui::IDOK, "Messaggio di errore");
            click(list.Filtra);
            EXPECT_TRUE(backEnd.unmet().empty());
            EXPECT_EQ(backEnd.shownMessages().back().flags, ui::MB_OK);
            EXPECT_EQ(list.activeControl(), c.box);
            EXPECT_EQ(shown(), (std::vector<std::string>{"2"}));
            c.box->setText(before);
        }
    });
}

// A delete that fails half way (the lines refuse to go, after the instalments and cash-book rows went) leaves
// everything as it was and tells the user; once the cause is gone the same delete goes through.
TEST_F(InvoiceListForm, ADeleteThatFailsHalfWayChangesNothingAndSaysSo) {
    invoices("(1, 7, #3/1/2026#, null, 1, 3, 2, false, false, false, false, 1), "
             "(2, 8, #3/2/2026#, null, 1, 3, 2, false, false, false, false, 2)");
    exec("insert into prezziar (Id, Descrizione, Giacenza) values (5, 'Vite', 10)");
    exec("insert into fattdett (NumFatt, Articolo_ID, TipoRiga, Um, ContrattoRiga_ID) values (1, 5, 'N', 3, 0)");
    exec("insert into FatturaScadenze (Fattura_ID, Numero, Importo, Pagato) values (1, 1, 100, false)");
    exec("insert into finanzia (Fattura_ID, Tipo, Entrata) values (1, '1', 100)");
    const auto state = [this] {
        return stored("select (select count(*) from fattura), (select count(*) from fattdett), (select count(*) from "
                      "FatturaScadenze), (select count(*) from finanzia), (select Giacenza from prezziar)");
    };
    const auto before = state();
    raw("CREATE TRIGGER rifiuta BEFORE DELETE ON fattdett BEGIN SELECT RAISE(ABORT, 'riga bloccata'); END");
    inList([&](TfrmGrigliaFatture& list) {
        ASSERT_TRUE(form_DB->Table3.locate("Num", db::Value(7)));
        backEnd.expectMessage("Sei sicuro di voler eliminare la fattura?", ui::IDYES, "Messaggio di avviso");
        backEnd.expectMessage("Impossibile eliminare la fattura: nulla è stato modificato.\nriga bloccata", ui::IDOK,
                              "Messaggio di errore");
        click(list.ToolBar1.spdElimina);
        EXPECT_TRUE(backEnd.unmet().empty());
        EXPECT_EQ(state(), before);
        EXPECT_EQ(shown(), (std::vector<std::string>{"7", "8"}));

        // Answering No deletes nothing.
        raw("DROP TRIGGER rifiuta");
        ASSERT_TRUE(form_DB->Table3.locate("Num", db::Value(7)));
        backEnd.expectMessage("Sei sicuro di voler eliminare la fattura?", ui::IDNO, "Messaggio di avviso");
        click(list.ToolBar1.spdElimina);
        EXPECT_EQ(state(), before);

        // The editor's Annulla deletes without the question.
        static_cast<::InvoiceList&>(list).deleteInvoice(false);
    });
    EXPECT_EQ(state(), (std::vector<std::string>{"1|0|0|0|13"}));
    EXPECT_EQ(shown(), std::vector<std::string>{"8"});
}

class InvoiceExport : public InvoiceListForm {
protected:
    InvoiceExport() { std::filesystem::remove(program); }
    ~InvoiceExport() override {
        std::filesystem::remove(program);
        for (const auto& f : written) std::filesystem::remove(f);
    }
    // A stand-in report program that writes "pdf" into `file`, or nothing.
    void reportProgram(const std::string& file) {
        {
            std::ofstream script(program);
            script << "#!/bin/sh\n";
            if (!file.empty()) script << "printf 'pdf' > '" << file << "'\n";
        }
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        if (!file.empty()) written.push_back(file);
    }
    const std::string folder = os::programFolder();
    const std::string program = folder + "Stampa";
    std::vector<std::string> written;
};

// Invoices 7 of two series and of none go to three files, each in the export folder; a series with a folder's
// separator in it stays in the folder.
TEST_F(InvoiceExport, InvoicesOfDifferentSeriesGetFilesOfTheirOwn) {
    const std::string exportFolder = archive.folder().string() + "/documenti";
    std::filesystem::create_directory(exportFolder);
    exec("update opzioni set CartellaEsportazioneDocumenti = '" + exportFolder + "', EstensioneEsportazione = 'pdf'");
    form_DB->TableOpzioni.requery();
    invoices("(1, 7, #3/5/2024#, 'A', 1, 3, 2, false, false, false, false, 1), "
             "(2, 7, #3/6/2024#, 'B', 1, 3, 2, false, false, false, false, 2), "
             "(3, 7, #3/7/2024#, null, 2, 3, 2, false, false, false, false, 3), "
             "(4, 8, #3/8/2024#, '../x', 2, 3, 2, false, false, false, false, 4)");
    reportProgram("");
    const struct {
        long long id;
        std::string file;
    } cases[] = {{1, exportFolder + "/Fattura_7_A_2024.pdf"},
                 {2, exportFolder + "/Fattura_7_B_2024.pdf"},
                 {3, exportFolder + "/Fattura_7_2024.pdf"},
                 {4, exportFolder + "/Fattura_8_%2E%2E%2Fx_2024.pdf"}};
    inList([&](TfrmGrigliaFatture& list) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.file);
            ASSERT_TRUE(form_DB->Table3.locate("ID", db::Value(c.id)));
            // The report program that writes nothing: the user is told which file is missing, no e-mail opens.
            backEnd.expectMessage("Esportazione non riuscita:\nil file " + c.file + " non è stato scritto.", ui::IDOK,
                                  "Stampa");
            click(list.spdEsportaDocumento);
            EXPECT_TRUE(backEnd.unmet().empty());
            EXPECT_EQ(FileDocumentoEsportato, c.file);
            EXPECT_EQ(CodiceStampa, 8);
        }

        // Written: the e-mail form gets the subject, the customer's address and the file.
        ASSERT_TRUE(form_DB->Table3.locate("ID", db::Value(2)));
        reportProgram(cases[1].file);
        bool mailed = false;
        backEnd.onModal("frmEmail", [&](ui::Form& f) {
            mailed = true;
            EXPECT_EQ(frmEmail->txtOggetto.text(), "Fattura numero7 del : 06/03/2024");
            EXPECT_EQ(frmEmail->txtDestinatario.items(), std::vector<std::string>{"rossi@example.it"});
            EXPECT_EQ(frmEmail->txtAllegati.items(), std::vector<std::string>{cases[1].file});
            f.close();
        });
        click(list.spdEsportaDocumento);
        EXPECT_TRUE(mailed);
        EXPECT_FALSE(ModalitaEsportazione);
        EXPECT_FALSE(os::fileExists(cases[0].file));
    });
}

TEST_F(InvoiceListForm, AvantiAndTheInvoiceOfAKeyOpenTheEditorAndLeaveTheListAsItWas) {
    invoices("(1, 7, #3/1/2026#, null, 1, 3, 2, false, false, false, false, 1), "
             "(2, 8, #3/2/2026#, null, 1, 3, 2, true, false, false, false, 2)");
    exec("insert into fattdett (NumFatt, Descrizione) values (1, 'riga della 7'), (2, 'riga della 8')");
    inList([&](TfrmGrigliaFatture& list) {
        Form7->duranteMostra = [] {
            EXPECT_EQ(form_DB->Table4.fieldByName("Descrizione").asString(), "riga della 7");
            EXPECT_EQ(form_DB->Table1.filter(), "Annullato = false");
        };
        ui::test::dblClickRow(list.DBGrid1, 1);
        Form7->duranteMostra = nullptr;
    });
    // The archived invoice 8 is not among the list's rows, yet its key opens it.
    frmGrigliaFatture->showInvoiceById(2);
    EXPECT_EQ(Form7->calls, (std::vector<std::string>{"apri 7", "apri 8"}));
    EXPECT_EQ(shown(), std::vector<std::string>{"7"});
}

class WithoutEditor : public InvoiceListForm {
protected:
    WithoutEditor() : InvoiceListForm(false) {}
};

// Without the invoice editor in the program, Aggiungi and Avanti say so and no invoice is made.
TEST_F(WithoutEditor, NothingIsMadeAndTheUserIsTold) {
    invoices("(1, 7, #3/1/2026#, null, 1, 3, 2, false, false, false, false, 1)");
    inList([&](TfrmGrigliaFatture& list) {
        for (ui::Control* b : {static_cast<ui::Control*>(&list.ToolBar1.spdInserisci),
                               static_cast<ui::Control*>(&list.ToolBar1.spdAvanti)}) {
            backEnd.expectMessage("Funzione non ancora disponibile", ui::IDOK, "Messaggio di avviso");
            click(*b);
        }
    });
    EXPECT_EQ(stored("select count(*) from fattura"), std::vector<std::string>{"1"});
}

}  // namespace

namespace {

// Numbers and series that could meet in one name if the series were written as typed: every pair gets a name of
// its own, and none holds a folder separator or a dot.
TEST(InvoiceFileName, EverySeriesAndNumberGetsANameOfItsOwnWithinTheFolder) {
    const std::pair<long long, std::string> invoices[] = {
        {7, ""},     {7, "A"},     {7, "B"},  {7, "a"},      {1, "7"},    {17, ""},  {1, "7_A"},
        {7, "A_"},   {7, "A%5F"},  {7, "A/"}, {7, "../x"},   {7, ".."},   {7, "À"},  {7, "A B"},
    };
    std::set<std::string> names;
    for (const auto& [num, serie] : invoices) {
        const std::string name = sales::NumeroNelNomeFile(num, serie);
        SCOPED_TRACE(name);
        EXPECT_EQ(name.find('/'), std::string::npos);
        EXPECT_EQ(name.find('.'), std::string::npos);
        EXPECT_TRUE(names.insert(name + "_2024").second);
    }
    EXPECT_EQ(sales::NumeroNelNomeFile(7, ""), "7");
    EXPECT_EQ(sales::NumeroNelNomeFile(7, "A/B"), "7_A%2FB");
}

}  // namespace
