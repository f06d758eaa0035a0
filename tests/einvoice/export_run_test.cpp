// The run of "Esporta xml" from the click to the last message: where it stops, what it says, and that the
// document is marked exported only once its file is completely written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "einvoice/export_fixture.h"
#include "einvoice/invoice_xml.h"
#include "platform/ui/test_back_end.h"

namespace {

namespace fs = std::filesystem;
using einvoicetest::Esportazione;

// Window titles of the messages. Tests compare them too, since the title tells an error from a
// notice.
constexpr const char* Errore = "Messaggio di errore";
constexpr const char* Avviso = "Messaggio di avviso";

// Adds one invoice, Id 50, that exports without complaint, so each test needs to break only the
// point it is about.
class EsportazioneInterrotta : public Esportazione {
protected:
    EsportazioneInterrotta() {
        // The amounts agree with each other and with the line below: 100 net plus 22 of tax at 22%
        // makes 122.
        exec("insert into fattura (Id, Num, Data, Cliente_ID, Cliente, ModPagamento_Id, TotImponibile, TotImposta, "
             "TotFattura, Carico, FattNota, Storico, EsportatoXml, DatiTrasmissione_ProgressivoInvio, "
             "DatiTrasmissione_FormatoTrasmissione) values (50, 7, #3/10/2024#, 1, 'Fiori Bianchi Snc', 1, 100, 22, "
             "122, false, false, false, false, '42', 'FPR12')");
        // Um holds the quantity: 1 times 100 is the stored net of 100.
        exec("insert into fattdett (NumFatt, NumeroRiga, Descrizione, Um, ValoreUnitario, Sconto, TotaleImponibile, "
             "AliquotaIva, Iva_ID) values (50, 1, 'Servizio', 1, 100, 0, 100, 22, 101)");
        // The base constructor opened this table before the inserts above, so it has to be read
        // again.
        form_DB->Table7.requery();
    }
    std::string esportato() { return valore("select EsportatoXml from fattura where Id = 50"); }
    // The click, with whatever the test expects to be shown already queued.
    void clic() {
        fattura(50, [](TForm7& e) { ui::test::click(e.spdFatturaElettronica); });
    }
    fs::path file() const { return cartella / "fattura.xml"; }
};

TEST_F(EsportazioneInterrotta, EachStopSaysWhyWritesNothingAndLeavesTheFlag) {
    // The case of the line net changes the invoice totals as well, to 10 + 2.2 = 12.2. They agree
    // with the stored line, so the report is about the line alone: 3 times 3.3333 is 9.9999, not
    // 10, and is shown with a decimal comma.
    const struct Caso {
        const char* nome;
        const char* sql;     // what makes the stop
        const char* opzioni;
        const char* messaggio;
        const char* titolo;
        bool dialogo;        // the save dialog is reached (and answered with the file)
    } casi[] = {
        {"no lines", "delete from fattdett", "", "Attenzione mancano le Righe di dettaglio della fattura! Prego inserirle",
         Avviso, false},
        {"a public administration without its office code",
         "update Clienti set PubblicaAmministrazione = true, CodiceUnivocoUfficio = '', Codice = 'ABC1234' "
         "where Id = 1",
         "",
         "Attenzione ! Nella scheda anagrafica del Cliente della fattura non è impostato il Codice Univoco Ufficio, "
         "necessario per le fatture elettroniche ! Prego impostarlo nella scheda anagrafica !",
         Errore, false},
        {"a customer with a VAT number and neither recipient code nor certified address",
         "update Clienti set Codice = '', Pec = '' where Id = 1", "",
         "Attenzione ! Nella scheda anagrafica del Cliente della fattura non è impostato la pec o il codice sdi. "
         "Necessarii per le fatture elettroniche verso i privati! Prego impostarlo nella scheda anagrafica !",
         Errore, false},
        {"a running number as Codice counts as no recipient code", "update Clienti set Codice = '17', Pec = '' where Id = 1",
         "",
         "Attenzione ! Nella scheda anagrafica del Cliente della fattura non è impostato la pec o il codice sdi. "
         "Necessarii per le fatture elettroniche verso i privati! Prego impostarlo nella scheda anagrafica !",
         Errore, false},
        {"a consistency report answered No", "update fattura set TotImponibile = 99 where Id = 50",
         "VerificaCoerenza_FattureElett_PrimaEsportazione = true",
         "Il totale imponibile della fattura: ha un imponibile di : 99 diverso da quello calcolato: 100\n",
         "Messaggio di errore vuoi proseguire lo stesso ?", false},
        {"a line whose stored net is not its quantity times its price",
         "update fattdett set Um = 3, ValoreUnitario = 3.3333, TotaleImponibile = 10 where NumFatt = 50; "
         "update fattura set TotImponibile = 10, TotImposta = 2.2, TotFattura = 12.2 where Id = 50",
         "VerificaCoerenza_FattureElett_PrimaEsportazione = true",
         "La riga numero:1 ha un imponibile di : 10 diverso da quello calcolato: 9,9999\n",
         "Messaggio di errore vuoi proseguire lo stesso ?", false},
        {"an empty tax regime of the company", "update ditta set RegimeFiscale = ''", "",
         "Il file della fattura elettronica non è stato scritto: il sistema di interscambio lo scarterebbe. "
         "Correggere:\n- «Regime fiscale» (scheda della Ditta) è vuoto",
         Errore, true},
        {"an attachment whose file has gone",
         "insert into Fattura_Allegati (Fattura_Id, NomeAttachment, PercorsoCompleto) values (50, 'a.pdf', "
         "'/non/esiste.pdf')",
         "", "Attenzione non è più presente il file allegato : /non/esiste.pdf", Avviso, true},
    };
    // All cases share one archive and one invoice. Each one breaks something, runs the export,
    // checks the outcome and then restores the rows, so a new case that touches another column
    // must also add its reset at the end of the loop.
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const std::string sql = c.sql;
        // Runs the statements one at a time, split at a semicolon followed by a space. That pair
        // must therefore not occur inside a quoted value.
        for (std::size_t inizio = 0, fine; inizio < sql.size(); inizio = fine + 2) {
            fine = sql.find("; ", inizio);
            exec(sql.substr(inizio, fine == std::string::npos ? std::string::npos : fine - inizio));
            // The last statement has no separator after it. Without this break, fine + 2 would
            // wrap around from npos to 1 and the loop would start again inside the text.
            if (fine == std::string::npos) break;
        }
        // An empty string means no option to change. Passing it on would produce an update with
        // nothing to set.
        if (*c.opzioni) opzione(c.opzioni);
        // The statements went straight to the database, so the open tables have to be read again
        // before the editor uses them.
        form_DB->Table7.requery();
        form_DB->Table12.requery();
        // The checks that stop before a file name is asked for must not open the dialog, so no
        // answer is queued for them.
        if (c.dialogo) backEnd.expectSaveDialog(file().string());
        // The answer No matters for the consistency reports, where it is what stops the export.
        // The other messages stop it in any case.
        backEnd.expectMessage(c.messaggio, ui::IDNO, c.titolo);
        clic();
        EXPECT_FALSE(fs::exists(file()));
        EXPECT_EQ(esportato(), "False");
        // Checked inside the loop as well as in the destructor, so that a message that was not
        // shown is reported under its own case.
        EXPECT_TRUE(backEnd.unmet().empty());
        // Back to the document that exports.
        exec("delete from Fattura_Allegati");
        // Deleted and inserted again instead of updated, since one case removes the line and
        // another changes its amounts.
        exec("delete from fattdett");
        exec("insert into fattdett (NumFatt, NumeroRiga, Descrizione, Um, ValoreUnitario, Sconto, TotaleImponibile, "
             "AliquotaIva, Iva_ID) values (50, 1, 'Servizio', 1, 100, 0, 100, 22, 101)");
        exec("update Clienti set PubblicaAmministrazione = false, Codice = 'ABC1234' where Id = 1");
        exec("update fattura set TotImponibile = 100, TotImposta = 22, TotFattura = 122 where Id = 50");
        exec("update ditta set RegimeFiscale = 'RF01'");
        opzione("VerificaCoerenza_FattureElett_PrimaEsportazione = false");
    }
}

TEST_F(EsportazioneInterrotta, AnEmptyProgressiveStopsFirstOnTheFirstPage) {
    exec("update fattura set DatiTrasmissione_ProgressivoInvio = '' where Id = 50");
    // Two things are now wrong, the progressive and the lines. Only the message about the
    // progressive is queued, which proves that it is checked first.
    exec("delete from fattdett");
    fattura(50, [&](TForm7& e) {
        e.modified = true;
        // Starts from another page, so that the move to the first page and to the field can be
        // seen.
        e.PageControl1.setActivePage(&e.TabSheet6);
        backEnd.expectMessage("Attenzione manca il numero progressivo di trasmissione", ui::IDOK, Errore);
        ui::test::click(e.spdFatturaElettronica);
        EXPECT_EQ(e.PageControl1.activePage(), &e.TabSheet1);
        EXPECT_EQ(e.activeControl(), &e.DBEdit10);
        // Cleared so that the closing click in fattura finds no changes to save.
        e.modified = false;
    });
    EXPECT_EQ(esportato(), "False");
}

// An export with changes pending saves them first. When that save is refused the export must end
// there, so no second message and no save dialog are queued.
TEST_F(EsportazioneInterrotta, ARefusedSaveShowsOnlyItsOwnMessage) {
    fattura(50, [&](TForm7& e) {
        e.DBEdit2.setText("");
        e.modified = true;
        backEnd.expectMessage("Attenzione manca il numero di fattura", ui::IDOK, Errore);
        ui::test::click(e.spdFatturaElettronica);
        EXPECT_TRUE(e.salvataggio.failed);
        // Drops the rejected edit, and the two flags after it are put back so that the helper can
        // close the editor normally.
        form_DB->Table3.cancel();
        e.modified = false;
        e.salvataggio.failed = false;
    });
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_EQ(esportato(), "False");
}

TEST_F(EsportazioneInterrotta, AReportAnsweredYesGoesOnToTheFile) {
    exec("update fattura set TotImponibile = 99 where Id = 50");
    opzione("VerificaCoerenza_FattureElett_PrimaEsportazione = true");
    backEnd.expectMessage("Il totale imponibile della fattura: ha un imponibile di : 99 diverso da quello calcolato: "
                          "100\n",
                          ui::IDYES, "Messaggio di errore vuoi proseguire lo stesso ?");
    // Reaching the dialog is the proof that Yes let the export continue. It is then cancelled,
    // which is why the flag is still off at the end.
    backEnd.expectSaveDialog(std::nullopt);
    clic();
    EXPECT_EQ(esportato(), "False");
}

// Three exports of the same invoice: dialog cancelled, existing file kept, existing file replaced.
// Only the last may set the flag.
TEST_F(EsportazioneInterrotta, TheDialogCancelledAndAnExistingFileKeptLeaveEverythingAsItWas) {
    backEnd.expectSaveDialog(std::nullopt);
    clic();
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_EQ(esportato(), "False");
    const auto& dialogo = backEnd.shownDialogs().back();
    EXPECT_EQ(dialogo.title, "Scegli il file xml");
    EXPECT_EQ(dialogo.filter, "Archivi Xml|*.xml");

    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the export looks at the file.
    std::ofstream(file()) << "vecchio";
    backEnd.expectSaveDialog(file().string());
    backEnd.expectMessage("Il file e' gia' presente ! Sovrascriverlo ?", ui::IDNO, Avviso);
    clic();
    std::ifstream in(file());
    std::string contenuto;
    std::getline(in, contenuto);
    // The old content has to survive the answer No, so the file must not be opened for writing
    // before the question.
    EXPECT_EQ(contenuto, "vecchio");
    EXPECT_EQ(esportato(), "False");

    backEnd.expectSaveDialog(file().string());
    backEnd.expectMessage("Il file e' gia' presente ! Sovrascriverlo ?", ui::IDYES, Avviso);
    backEnd.expectMessage("Fattura esportata con successo !", ui::IDOK, Avviso);
    clic();
    // Parsing the whole file also shows that nothing of the old content was left in it.
    einvoicetest::FileXml f(file().string());
    EXPECT_EQ(f.errori(), std::vector<std::string>{});
    EXPECT_EQ(esportato(), "True");
}

TEST_F(EsportazioneInterrotta, AFolderThatCannotBeWrittenLeavesTheDocumentUnmarked) {
    // The folder does not exist, so the failure comes at the writing step, after the checks and
    // the dialog have passed. The message carries the system's own reason.
    backEnd.expectSaveDialog("/non/esiste/fattura.xml");
    backEnd.expectMessage("Impossibile scrivere nella cartella /non/esiste: No such file or directory\n"
                          "Il documento non è stato segnato come esportato.",
                          ui::IDOK, Errore);
    clic();
    EXPECT_EQ(esportato(), "False");
    // No file may be left in the usual output folder either.
    EXPECT_TRUE(fs::is_empty(cartella));
}

// The progressive is padded with zeros on the left to five characters, so 42 becomes 00042, and a
// longer one is cut after the fifth, so 123456 becomes 12345. Two progressives with the same first
// five characters therefore give the same name.
TEST(NomeFileFattura, CountryCodeSenderAndTheFirstFiveCharactersOfTheProgressive) {
    const struct Caso {
        bool codiceFiscale;
        const char* progressivo;
        const char* atteso;
    } casi[] = {
        {false, "42", "IT01234567897_00042.xml"},
        {false, "7", "IT01234567897_00007.xml"},
        {false, "123456", "IT01234567897_12345.xml"},
        {true, "42", "ITRSSMRA80A01H501U_00042.xml"},
    };
    for (const Caso& c : casi) {
        einvoice::Riga ditta, documento;
        ditta.imposta("IdPaese", "IT");
        ditta.imposta("PIva", "01234567897");
        // Given in lower case: the name must contain it in capitals.
        ditta.imposta("CodFisc", "rssmra80a01h501u");
        // Chooses the sender's identifier in the name: the tax code when true, the VAT number when
        // false.
        ditta.imposta("Trasmissione_CodFisc", c.codiceFiscale);
        documento.imposta("DatiTrasmissione_ProgressivoInvio", c.progressivo);
        EXPECT_EQ(einvoice::NomeFileFattura(ditta, documento), c.atteso);
    }
}

}  // namespace
