// The sales invoice screens of the whole program as a user goes through them: from the main window's
// "Fatture" to the list, a new invoice filled in the editor and the line editor, totalled, kept and deleted; a
// new invoice given up with Annulla; a quote and a contract row imported on the editor's "Importazioni" page and
// undone; the printed invoice exported by the report program and read back.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/os/datetime.h"
#include "platform/os/format.h"
#include "platform/os/process.h"
#include "platform/os/system_info.h"
#include "platform/os/text_file.h"
#include "platform/ui/test_db.h"
#include "sales/TForm7.h"
#include "sales/TfrmGrigliaFatture.h"
#include "sales/TfrmModificaFatture.h"
#include "startup_fixture.h"

namespace {

using ui::test::click;
using ui::test::pressKey;
using ui::test::type;

// On the archive's VAT rates 1 (22 %) and 2 (10 %): a vase (stock 10) and a service at 10 % (stock 0), customer Rossi
// paying by a 30/60 days transfer (also the default of a new invoice), and a second customer, Bianchi.
class InvoiceScreens : public StartupTest {
protected:
    // The program starts on the archive once the fixture's rows are in.
    explicit InvoiceScreens(bool starts = true) {
        sql("insert into prezziar (Id, Codice, Descrizione, Prezzo, Sconto, AliquotaIva, Iva_Id, Giacenza, "
            "ContabilitaContoFattureVendita_ID, Annullato) values (1, 'VAS', 'Vaso', 50, 0, 22, 1, 10, 0, false), "
            "(2, 'SRV', 'Servizio', 20, 0, 10, 2, 0, 0, false)");
        sql("insert into ModPagamento (Id, Descrizione, NumeroScadenze, GG1Scadenza, GG2Scadenza) values "
            "(2, 'Bonifico 30 60', 2, 30, 60)");
        sql("insert into Clienti (Id, Cliente, NominativoVisualizzato, NominativoDocumenti, Iva, Pagamento_ID, "
            "PubblicaAmministrazione, ScissionePagamenti, Annullato) values "
            "(1, 'Rossi', 'Rossi Mario', 'Mario Rossi', '01234567897', 2, false, false, false), "
            "(2, 'Bianchi', 'Bianchi Anna', 'Anna Bianchi', '', 2, false, false, false)");
        sql("update opzioni set ModPagamento_Id = 2, IncrementaNumeroRigaArticoli = true, RitenutaAcconto = false, "
            "MarcaDaBolloDocumenti = false, DuplicaFatturazioneInPrimaNota = false, Iva_Id = 1, AliquotaIva = 22");
        if (starts) start();
    }
    ~InvoiceScreens() override {
        StoricoAttivo = false;
    }

    // The invoice list opened by the main window's "Fatture", with the user's steps while it is open.
    void inList(const std::function<void(TfrmGrigliaFatture&)>& steps) {
        backEnd.onModal("frmGrigliaFatture", [steps](ui::Form& f) {
            steps(static_cast<TfrmGrigliaFatture&>(f));
            f.close();
        });
        Form1->pgcBarra.userSelect(Form1->tabDocClienti);
        click(Form1->btnFattureClienti);
    }
    // The list's Aggiungi, with the steps on the editor it opens.
    void newInvoice(TfrmGrigliaFatture& list, const std::function<void(TForm7&)>& steps) {
        backEnd.onModal("Form7", [steps](ui::Form& f) { steps(static_cast<TForm7&>(f)); });
        click(list.ToolBar1.spdInserisci);
    }
    // The steps on the line editor opened by the editor's "Modifica" on the grid's current line.
    void editLine(TForm7& e, const std::function<void(TfrmModificaFatture&)>& steps) {
        backEnd.onModal("frmModificaFatture", [steps](ui::Form& f) { steps(static_cast<TfrmModificaFatture&>(f)); });
        click(e.spdAvantiDett);
    }
    static void retype(ui::Control& edit, const std::string& text) {
        ui::test::focus(edit);
        static_cast<ui::DBEdit&>(edit).clear();
        type(edit, text);
    }
    std::string rows(const std::string& select) {
        db::Connection c;
        c.connectionString = archive.connectionString();
        c.open();
        db::Query q(&c);
        q.sql.setText(select);
        std::string out;
        for (q.open(); !q.eof(); q.next()) {
            if (!out.empty()) out += ";";
            for (int i = 0; i < q.fieldCount(); ++i) out += (i ? "|" : "") + q.fields(i).asString();
        }
        return out;
    }
    // Everything of the archive that hangs on an invoice.
    std::string everyChildRow() {
        return rows("select (select count(*) from fattdett) + (select count(*) from FatturaScadenze) + "
                    "(select count(*) from FatturaPreventiviRighe) + (select count(*) from FatturaContrattiRighe) + "
                    "(select count(*) from Fattura_Allegati) + (select count(*) from finanzia)");
    }
};

// Vase: 3 x 40,00 less 10 % = 108,00 at 22 %, VAT 23,76, total 131,76 in two instalments of 65,88. The line
// added by its code moves no stock; the line editor's save takes the change of quantity (1 to 3) out: 10 - 2 = 8.
TEST_F(InvoiceScreens, ANewInvoiceIsNumberedFilledTotalledKeptAndDeleted) {
    const std::string today = os::dateToStr(os::today());
    inList([&](TfrmGrigliaFatture& list) {
        newInvoice(list, [&](TForm7& e) {
            EXPECT_TRUE(e.ToolBar1.spdAnnulla.visible());
            EXPECT_EQ(e.DBEdit2.text(), "1");
            EXPECT_EQ(e.DBEdit1.text(), today);
            e.DBLookupComboBox2.userChoose("Rossi Mario");
            EXPECT_EQ(e.DBLookupComboBox6.text(), "Bonifico 30 60");

            e.PageControl1.userSelect(e.TabSheet2);
            EXPECT_TRUE(e.GroupBox2.visible());
            type(e.Edit1, "VAS");
            pressKey(e.Edit1, ui::Key::Enter);
            EXPECT_EQ(rows("select Um, Codice, Descrizione, ValoreUnitario from fattdett"), "1|VAS|Vaso|50");
            // The new line's one piece leaves the stock of 10 with it.
            EXPECT_EQ(rows("select Giacenza from prezziar where Id = 1"), "9");
            editLine(e, [&](TfrmModificaFatture& r) {
                EXPECT_FALSE(r.spdAnnulla.visible());
                retype(r.DBEdit2, "3");
                retype(r.DBEdit6, "40");
                retype(r.DBEdit5, "10");
                ui::test::focus(r.DBEdit4);
                EXPECT_EQ(r.DBEdit4.text(), "131,76");
                click(r.spdIndietro);
            });
            e.PageControl1.userSelect(e.TabSheet1);
            EXPECT_EQ(e.DBEdit3.text(), "108,00");
            EXPECT_EQ(e.DBEdit4.text(), "23,76");
            EXPECT_EQ(e.DBEdit5.text(), "131,76");
            click(e.ToolBar1.spdIndietro);
            EXPECT_FALSE(e.visible());
        });
        EXPECT_FALSE(Form7->ToolBar1.spdAnnulla.visible());
    });
    EXPECT_EQ(rows("select Num, Cliente, Cliente_ID, ModPagamento_Id, TotImponibile, TotImposta, TotFattura, "
                   "DatiTrasmissione_FormatoTrasmissione from fattura"),
              "1|Mario Rossi|1|2|108|23,76|131,76|FPR12");
    EXPECT_EQ(rows("select Um, ValoreUnitario, Sconto, TotaleImponibile, ValoreTotale, AliquotaIva, NumeroRiga "
                   "from fattdett"),
              "3|40|10|108|131,76|22|1");
    EXPECT_EQ(rows("select Importo from FatturaScadenze order by Numero"), "65,88;65,88");
    EXPECT_EQ(rows("select Giacenza from prezziar where Id = 1"), "7");

    // Deleted from the list, after asking: the lines and the instalments go, the line's whole quantity comes back.
    const int stock = std::stoi(rows("select Giacenza from prezziar where Id = 1"));
    inList([&](TfrmGrigliaFatture& list) {
        backEnd.expectMessage("Sei sicuro di voler eliminare la fattura?", ui::IDYES, "Messaggio di avviso");
        click(list.ToolBar1.spdElimina);
    });
    EXPECT_EQ(rows("select count(*) from fattura"), "0");
    EXPECT_EQ(everyChildRow(), "0");
    EXPECT_EQ(rows("select Giacenza from prezziar where Id = 1"), std::to_string(stock + 3));
}

TEST_F(InvoiceScreens, ANewInvoiceGivenUpWithAnnullaLeavesNothingBehind) {
    int stock = 0;
    inList([&](TfrmGrigliaFatture& list) {
        newInvoice(list, [&](TForm7& e) {
            e.DBLookupComboBox2.userChoose("Bianchi Anna");
            e.PageControl1.userSelect(e.TabSheet2);
            type(e.Edit1, "VAS");
            pressKey(e.Edit1, ui::Key::Enter);
            editLine(e, [&](TfrmModificaFatture& r) {
                retype(r.DBEdit2, "4");
                click(r.spdIndietro);
            });
            EXPECT_EQ(rows("select Giacenza from prezziar where Id = 1"), "6");
            stock = 6;
            click(e.ToolBar1.spdAnnulla);
            EXPECT_FALSE(e.visible());
        });
    });
    EXPECT_EQ(rows("select count(*) from fattura"), "0");
    EXPECT_EQ(everyChildRow(), "0");
    EXPECT_EQ(rows("select Giacenza from prezziar where Id = 1"), std::to_string(stock + 4));
}

// On a new archive the options name no payment method and Bianchi has none: Aggiungi says nothing about it; choosing
// Bianchi says once that the instalments were not made, and choosing a method makes them.
class InvoiceScreensWithoutAMethod : public InvoiceScreens {
protected:
    InvoiceScreensWithoutAMethod() : InvoiceScreens(false) {
        sql("update opzioni set ModPagamento_Id = null");
        sql("update Clienti set Pagamento_ID = 0 where Id = 2");
        start();
    }
};

TEST_F(InvoiceScreensWithoutAMethod, APaymentMethodIsAskedForOnlyOnceACustomerWithoutOneIsChosen) {
    inList([&](TfrmGrigliaFatture& list) {
        newInvoice(list, [&](TForm7& e) {
            EXPECT_TRUE(backEnd.unmet().empty());
            EXPECT_EQ(e.DBLookupComboBox6.text(), "");
            backEnd.expectMessage("Attenzione: la fattura non ha una modalità di pagamento, le scadenze non sono "
                                  "state generate.",
                                  ui::IDOK, "Messaggio di avviso");
            e.DBLookupComboBox2.userChoose("Bianchi Anna");
            EXPECT_TRUE(backEnd.unmet().empty());
            e.DBLookupComboBox6.userChoose("Bonifico 30 60");
            EXPECT_EQ(rows("select count(*) from FatturaScadenze"), "2");
            click(e.ToolBar1.spdAnnulla);
        });
    });
    EXPECT_EQ(rows("select count(*) from fattura"), "0");
}

// Customer Rossi's invoice 1 (one service line, 1 x 20,00 at 10 %), his quote 3 of two lines (2 vases at 50,00 and a
// transport charge of 5,00, both at 22 %), a quote of Bianchi and an invoiced quote of Rossi that are not offered,
// and two rows of his contract 12 (300,00 at 22 %, and one already invoiced).
class InvoiceImportsPage : public InvoiceScreens {
protected:
    InvoiceImportsPage() : InvoiceScreens(false) {
        sql("insert into fattura (Id, Num, Data, Cliente_ID, Cliente, ModPagamento_Id, Carico, FattNota, Storico) "
            "values (1, 1, #3/10/2026#, 1, 'Mario Rossi', 2, false, false, false)");
        sql("insert into fattdett (NumFatt, NumeroRiga, Articolo_ID, Codice, Descrizione, TipoRiga, Um, "
            "ValoreUnitario, Sconto, AliquotaIva, Iva_Id) values (1, 1, 2, 'SRV', 'Servizio', 'N', 1, 20, 0, 10, 2)");
        sql("insert into PreventiTestata (Id, Numero, Data, Cliente_ID, Fatturato) values "
            "(1, 3, #3/5/2026#, 1, false), (2, 4, #3/6/2026#, 2, false), (3, 1, #1/5/2026#, 1, true)");
        sql("insert into PreventiRighe (Prev_ID, NumeroRiga, Articolo_ID, Codice, Descrizione, TipoRiga, Um, "
            "ValoreUnitario, Sconto, AliquotaIva, Iva_Id) values (1, 1, 1, 'VAS', 'Vaso', 'N', 2, 50, 0, 22, 1), "
            "(1, 2, null, null, 'Trasporto', 'T', 1, 5, 0, 22, 1)");
        sql("insert into ContrattiTestata (Id, Numero, Data, Cliente_ID) values (1, 12, #1/2/2026#, 1)");
        sql("insert into ContrattiRighe (IDX, Testata_ID, NumeroRiga, DataInizioPeriodo, DataFinePeriodo, "
            "Descrizione, TipoRiga, Um, ValoreUnitario, Sconto, AliquotaIva, Iva_Id, Fatturato) values "
            "(1, 1, 1, #1/1/2026#, #12/31/2026#, 'Canone 2026', 'A', 1, 300, 0, 22, 1, false), "
            "(2, 1, 2, #1/1/2025#, #12/31/2025#, 'Canone 2025', 'A', 1, 300, 0, 22, 1, true)");
        start();
    }
    // Invoice 1 in the editor, opened from the list, with the steps on it.
    void onInvoice(const std::function<void(TForm7&)>& steps) {
        inList([&](TfrmGrigliaFatture& list) {
            backEnd.onModal("Form7", [steps](ui::Form& f) { steps(static_cast<TForm7&>(f)); });
            click(list.ToolBar1.spdAvanti);
        });
    }
    std::string sources() {
        return rows("select Fatturato from PreventiTestata where Id = 1") + "|" +
               rows("select Fatturato, Fattura_ID from ContrattiRighe where IDX = 1") + "|" +
               rows("select Giacenza from prezziar where Id = 1") + "|" +
               rows("select count(*) from FatturaPreventiviRighe") + "|" +
               rows("select count(*) from FatturaContrattiRighe");
    }
};

// The quote adds 100,00 + 5,00 at 22 %: taxable 125,00, VAT 2,00 + 23,10 = 25,10, total 150,10; the contract row
// 300,00 more at 22 %: 425,00, VAT 91,10, total 516,10.
TEST_F(InvoiceImportsPage, AQuoteAndAContractRowAreImportedAndUndoneWithStockAndLinksBackAsTheyWere) {
    const std::string before = sources();
    ASSERT_EQ(before, "False|False||10|0|0");
    onInvoice([&](TForm7& e) {
        e.PageControl1.userSelect(e.TabSheet4);
        EXPECT_EQ(e.DBLookupComboBox1.listItems(), (std::vector<std::string>{"N° 3 Data: 05/03/2026"}));
        EXPECT_EQ(e.DBLookupComboBox13.listItems(),
                  (std::vector<std::string>{" Num. Riga: 1 Data inizio:01/01/2026 data fine: 31/12/2026"}));

        backEnd.expectMessage("Preventivo n° 3 importato: 2 righe.\nGiacenza aggiornata per 1 articolo.",
                              ui::IDOK, "Messaggio di avviso");
        e.DBLookupComboBox1.userChoose("N° 3 Data: 05/03/2026");
        EXPECT_TRUE(e.DBLookupComboBox1.listItems().empty());
        EXPECT_EQ(form_DB->TableFatturaPreventiviRighe.recordCount(), 1);
        EXPECT_EQ(e.DBEdit5.text(), "150,10");
        EXPECT_EQ(rows("select NumeroRiga, Descrizione, Prev_ID, Note from fattdett order by NumeroRiga"),
                  "1|Servizio||;2|Vaso|1|Preventivo n° 3;3|Trasporto|1|Preventivo n° 3");

        backEnd.expectMessage("Riga 1 del Contratto n° 12 importata: 1 riga.", ui::IDOK, "Messaggio di avviso");
        e.DBLookupComboBox13.userChoose(" Num. Riga: 1 Data inizio:01/01/2026 data fine: 31/12/2026");
        EXPECT_TRUE(e.DBLookupComboBox13.listItems().empty());
        EXPECT_EQ(e.DBEdit5.text(), "516,10");
        EXPECT_EQ(form_DB->Table4.recordCount(), 4);
        EXPECT_EQ(sources(), "True|True|1|8|1|1");
        EXPECT_EQ(rows("select Importo from FatturaScadenze order by Numero"), "258,05;258,05");

        // Each undo asks first: No changes nothing.
        backEnd.expectMessage("Sei sicuro di voler annullare l'importazione del Preventivo n° 3 ?", ui::IDNO,
                              "Messaggio di avviso");
        click(e.BitBtn1);
        EXPECT_EQ(sources(), "True|True|1|8|1|1");
        backEnd.expectMessage("Sei sicuro di voler annullare l'importazione del Preventivo n° 3 ?", ui::IDYES,
                              "Messaggio di avviso");
        backEnd.expectMessage("Importazione del Preventivo n° 3 annullata: eliminate 2 righe.\nGiacenza aggiornata "
                              "per 1 articolo.",
                              ui::IDOK, "Messaggio di avviso");
        click(e.BitBtn1);
        backEnd.expectMessage("Sei sicuro di voler annullare l'importazione della riga 1 del Contratto n° 12 ?",
                              ui::IDYES, "Messaggio di avviso");
        backEnd.expectMessage("Importazione della riga 1 del Contratto n° 12 annullata: eliminate 1 riga.", ui::IDOK,
                              "Messaggio di avviso");
        click(e.BitBtn4);
        EXPECT_EQ(e.DBLookupComboBox1.listItems().size(), 1u);
        EXPECT_EQ(e.DBLookupComboBox13.listItems().size(), 1u);
        EXPECT_EQ(form_DB->Table4.recordCount(), 1);
        EXPECT_EQ(e.DBEdit5.text(), "22,00");
        // With no link left, "Elimina Riga" does nothing and says nothing.
        click(e.BitBtn1);
        click(e.BitBtn4);
        click(e.ToolBar1.spdIndietro);
    });
    EXPECT_EQ(sources(), before);
    EXPECT_EQ(rows("select TotImponibile, TotImposta, TotFattura from fattura"), "20|2|22");
    EXPECT_EQ(rows("select count(*) from fattdett"), "1");
}

// The lists are filled for the customer the invoice has when the page is shown.
TEST_F(InvoiceImportsPage, ThePageOffersTheSourcesOfTheCustomerChosenLast) {
    onInvoice([&](TForm7& e) {
        e.PageControl1.userSelect(e.TabSheet4);
        EXPECT_EQ(e.DBLookupComboBox1.listItems().size(), 1u);
        e.PageControl1.userSelect(e.TabSheet1);
        e.DBLookupComboBox2.userChoose("Bianchi Anna");
        e.PageControl1.userSelect(e.TabSheet4);
        EXPECT_EQ(e.DBLookupComboBox1.listItems(), (std::vector<std::string>{"N° 4 Data: 06/03/2026"}));
        EXPECT_TRUE(e.DBLookupComboBox13.listItems().empty());
        click(e.ToolBar1.spdIndietro);
    });
    EXPECT_EQ(rows("select Cliente from fattura"), "Anna Bianchi");
}

// The report program beside the test program, on this archive, as an installation lays it out.
class PrintedInvoice : public InvoiceScreens {
protected:
    PrintedInvoice() {
        namespace fs = std::filesystem;
        fs::copy_file(fs::path(TEST_PROGRAM_DIR) / "Stampa", cartella + "Stampa", fs::copy_options::overwrite_existing);
        for (const auto& f : fs::directory_iterator(std::string(TEST_SOURCE_DIR) + "/apps/stampa/reports/")) {
            fs::copy_file(f.path(), cartella + f.path().filename().string(), fs::copy_options::overwrite_existing);
            copied.push_back(cartella + f.path().filename().string());
        }
        os::writeTextFile(cartella + "percorso.txt", archive.archivePath() + "\r\n", os::TextEncoding::Utf8);
        copied.push_back(cartella + "Stampa");
        copied.push_back(cartella + "percorso.txt");
    }
    ~PrintedInvoice() override {
        ModalitaEsportazione = false;
        for (const std::string& f : copied) std::filesystem::remove(f);
    }
    const std::string cartella = os::programFolder();
    std::vector<std::string> copied;
};

// Two vases at 50,00 (22 %) and 3 services at 20,00 (10 %): taxable 100,00 + 60,00, VAT 22,00 + 6,00, total 188,00.
TEST_F(PrintedInvoice, TheInvoiceMadeOnTheScreensPrintsItsNumberCustomerVatRatesAndTotal) {
    const std::string pdf = cartella + "fattura_schermi.pdf";
    std::filesystem::remove(pdf);
    inList([&](TfrmGrigliaFatture& list) {
        newInvoice(list, [&](TForm7& e) {
            e.DBLookupComboBox2.userChoose("Rossi Mario");
            e.PageControl1.userSelect(e.TabSheet2);
            for (const auto& [code, quantity] : {std::pair{"VAS", "2"}, std::pair{"SRV", "3"}}) {
                type(e.Edit1, code);
                pressKey(e.Edit1, ui::Key::Enter);
                editLine(e, [quantity = quantity](TfrmModificaFatture& r) {
                    retype(r.DBEdit2, quantity);
                    click(r.spdIndietro);
                });
            }
            EXPECT_EQ(e.DBEdit5.text(), "188,00");
            ModalitaEsportazione = true;
            FileDocumentoEsportato = pdf;
            click(e.SpeedButton1);
            ModalitaEsportazione = false;
            click(e.ToolBar1.spdIndietro);
        });
    });
    const std::string txt = pdf + ".txt";
    std::filesystem::remove(txt);
    ASSERT_EQ(os::runAndWait("pdftotext", {"-layout", pdf, txt}), 0);
    const std::string text = os::readTextFile(txt);
    const auto line = [&text](const std::string& with) {
        const size_t at = text.find(with);
        if (at == std::string::npos) return std::string();
        const size_t start = text.rfind('\n', at) + 1;
        return text.substr(start, text.find('\n', at) - start);
    };
    // the number beside the customer's block
    EXPECT_NE(line("Fattura n.").find("Fattura n. 1 "), std::string::npos) << text;
    EXPECT_NE(line("Fattura n.").find("Mario Rossi"), std::string::npos) << text;
    EXPECT_NE(text.find("P. IVA 01234567897"), std::string::npos) << text;
    EXPECT_NE(line("Totale fattura").find("188,00"), std::string::npos) << text;
    // each rate's taxable and VAT on its own line of the summary
    for (const auto& [taxable, vat] : {std::pair{"100,00", "22,00"}, std::pair{"60,00", "6,00"}}) {
        const std::string summary = line(std::string(taxable) + " ");
        EXPECT_NE(summary.find(vat), std::string::npos) << taxable << "\n" << text;
    }
    std::filesystem::remove(txt);
    std::filesystem::remove(pdf);
}

}  // namespace
