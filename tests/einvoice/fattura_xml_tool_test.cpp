// build/tools/fattura_xml: the file of each document as "Esporta xml" writes it, without the dialogs and without
// marking the document exported; whatever would give a file the schema or the exchange system refuses stops the
// document, and standard error names the field and the card where it is filled.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "einvoice/export_fixture.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "support/archive_fixture.h"

namespace {

namespace fs = std::filesystem;

// Outcome of one run of the tool: its exit status, or -1 when it did not end by itself, and the
// text it wrote to standard error.
struct Esito {
    int stato;
    std::string errori;
};

// Runs the tool as a separate process on an archive filled through a plain connection, without any
// form.
class StrumentoFatturaXml : public ::testing::Test {
protected:
    void SetUp() override {
        c.connectionString = archive.connectionString();
        c.open();
        uscita = archive.folder() / "uscita";
        fs::create_directories(uscita);
        // The last digit of an Italian VAT number is a check digit. For 0123456789 the digits in
        // odd places add up to 20 and the doubled ones in even places, less 9 when above 9, to 23.
        // The sum is 43, and 7 brings it to 50, hence 01234567897. The refused case below ends in
        // 0 instead.
        c.execute("update ditta set RagSoc = 'Onoranze Quiete Srl', PIva = '01234567897', IdPaese = 'IT', "
                  "RegimeFiscale = 'RF01', Via = 'Via Roma', Cap = '12051', Comune = 'Alba', Provincia = 'CN', "
                  "FatturaAnno = true");
        // The ampersand in the name has to come out escaped in the file.
        c.execute("insert into Clienti (Id, Cliente, Iva, IdPaese, Via, Cap, Citta, Codice, "
                  "PubblicaAmministrazione, CodiceUnivocoUfficio) values (1, 'Fiori & Figli', '12345678903', 'IT', "
                  "'Via Po', '10121', 'Torino', 'ABC1234', false, '')");
        // Codes 106 and 108 are not used by the invoice. Cases below point the line at them to get
        // a zero rate with no nature and one with the plain N2.
        c.execute("insert into Iva (Id, Descrizione, Iva, Pa_Natura_Codice) values (101, 'Iva 22%', 22, ''), "
                  "(106, 'Esente senza natura', 0, ''), (108, 'Non soggetta generica', 0, 'N2')");
        c.execute("insert into ModPagamento (Id, Descrizione, NumeroScadenze, PA_ModalitaPagamento_Codice) values "
                  "(1, 'Rimessa diretta', 0, 'MP01'), (3, 'Contanti', 0, '')");
        c.execute("insert into fattura (Id, Num, Data, Cliente_ID, ModPagamento_Id, TotImponibile, TotImposta, "
                  "TotFattura, Carico, FattNota, Storico, EsportatoXml, DatiTrasmissione_ProgressivoInvio, "
                  "DatiTrasmissione_FormatoTrasmissione) values (50, 7, #3/10/2024#, 1, 1, 100, 22, 122, false, "
                  "false, false, false, '42', 'FPR12')");
        // The angle brackets and the ampersand test the escaping of text. The amounts agree with
        // the invoice: 1 times 100, at 22%.
        c.execute("insert into fattdett (NumFatt, NumeroRiga, Descrizione, Um, ValoreUnitario, Sconto, "
                  "TotaleImponibile, AliquotaIva, Iva_ID) values (50, 1, 'Corona <rose> & gigli', 1, 100, 0, 100, "
                  "22, 101)");
        // One instalment for the whole 122. A case below gives it method 3, which has no
        // electronic payment code.
        c.execute("insert into FatturaScadenze (Fattura_ID, Numero, DataScadenza, Importo, Tipo, Pagato, "
                  "ModPagamento_Id) values (50, 1, #3/10/2024#, 122, 'F', false, 0)");
    }

    // Builds a shell command and collects what the tool prints on standard error.
    Esito esegui(const std::vector<std::string>& argomenti) {
        std::string comando = std::string(TEST_PROGRAM_DIR) + "/../tools/fattura_xml";
        // Single quotes keep paths with spaces in one piece. An argument must not contain a single
        // quote itself.
        for (const std::string& a : argomenti) comando += " '" + a + "'";
        // The order counts: standard error is first sent to the pipe, then standard output is
        // thrown away. The other way round, both would be discarded and errori would always be
        // empty.
        comando += " 2>&1 >/dev/null";
        FILE* p = popen(comando.c_str(), "r");
        std::string out;
        char buf[512];
        while (std::fgets(buf, sizeof buf, p)) out += buf;
        // Called after the output has been read to its end. It returns a wait status, from which
        // the exit code still has to be extracted.
        const int s = pclose(p);
        return {WIFEXITED(s) ? WEXITSTATUS(s) : -1, out};
    }
    Esito esporta(long long id = 50) { return esegui({archive.archivePath(), std::to_string(id), uscita.string()}); }
    // Country code, VAT number and the progressive 42 padded to five characters. The tool chooses
    // this name itself, since it is given only a folder.
    fs::path file() const { return uscita / "IT01234567897_00042.xml"; }

    testing_support::ArchiveFixture archive;
    // Declared after archive, so it is destroyed before the archive it is connected to.
    db::Connection c;
    fs::path uscita;
};

TEST_F(StrumentoFatturaXml, WritesTheFileUnderItsProposedNameWithoutMarkingTheDocument) {
    const Esito e = esporta();
    // The error text is added to a failure, since it says why the tool refused the document.
    EXPECT_EQ(e.stato, 0) << e.errori;
    ASSERT_TRUE(fs::exists(file()));
    einvoicetest::FileXml f(file().string());
    EXPECT_EQ(f.errori(), std::vector<std::string>{});
    einvoicetest::ControlliDiContenuto(f);
    // Text is escaped, the root alone carries the prefix, UTF-8.
    std::ifstream in(file());
    const std::string testo((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // rfind with position 0 can match only at the start, so this checks that the file begins with
    // the declaration, with nothing before it.
    EXPECT_EQ(testo.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);
    // The space at the end matters: it selects the root element with its attributes and not an
    // element whose name merely begins the same way.
    const std::size_t radice = testo.find("<p:FatturaElettronica ");
    ASSERT_NE(radice, std::string::npos);
    // The opening tag from its start up to its first closing bracket, so the attributes are looked
    // for in the root and not elsewhere in the file.
    const std::string apertura = testo.substr(radice, testo.find('>', radice) - radice);
    EXPECT_NE(apertura.find("versione=\"FPR12\""), std::string::npos) << apertura;
    EXPECT_NE(apertura.find("xmlns:p=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2\""),
              std::string::npos) << apertura;
    EXPECT_NE(testo.find("</p:FatturaElettronica>"), std::string::npos);
    // Matches only an element without a prefix, because the bracket comes right before the name.
    EXPECT_NE(testo.find("<FatturaElettronicaHeader>"), std::string::npos);
    EXPECT_NE(testo.find("Corona &lt;rose&gt; &amp; gigli"), std::string::npos);
    EXPECT_NE(testo.find("Fiori &amp; Figli"), std::string::npos);
    // Reads the flag from the archive the tool worked on: it must still be off although the file
    // was written.
    db::Query q(&c);
    q.sql.setText("select EsportatoXml from fattura where Id = 50");
    q.open();
    EXPECT_FALSE(q.fields(0).asBoolean());
}

TEST_F(StrumentoFatturaXml, WhatTheSchemaOrTheExchangeSystemWouldRefuseStopsTheDocumentAndIsNamed) {
    // Attachments are carried in the file as base64, which turns 3 bytes into 4 characters. These
    // 4,000,000 bytes become 5,333,336 characters, past 5 MB, although the file on disk is below
    // that limit.
    const fs::path grande = archive.folder() / "grande.bin";
    {
        // Opened in a block of its own, so the stream is flushed and closed before the tool reads
        // the file.
        std::ofstream out(grande, std::ios::binary);
        out << std::string(4 * 1000 * 1000, 'a');
    }
    // atteso is a part of the expected message, usually the field and the card where the user
    // fills it in. sql is a std::string because two cases insert paths known only at run time.
    const struct Caso {
        const char* nome;
        std::string sql;
        const char* atteso;
    } casi[] = {
        {"empty description", "update fattdett set Descrizione = ''", "«Descrizione» (riga 1 della fattura) è vuoto"},
        {"empty tax regime", "update ditta set RegimeFiscale = ''", "«Regime fiscale» (scheda della Ditta) è vuoto"},
        {"postal code of three digits", "update Clienti set Cap = '123'",
         "«CAP» (scheda del Cliente) deve essere di cinque cifre"},
        {"issuer neither CC nor TZ", "update ditta set SoggettoEmittente = 'XX'",
         "«Soggetto emittente» (scheda della Ditta) deve essere vuoto, CC o TZ"},
        {"nameless buyer", "update Clienti set Cliente = '', Nome = 'Mario', Cognome = ''",
         "«Ragione sociale» (scheda del Cliente) è vuota e manca il nome o il cognome"},
        {"instalment method without its code", "update FatturaScadenze set ModPagamento_Id = 3",
         "«Modalità di pagamento fattura elettronica» (scheda della modalità di pagamento «Contanti») è vuota"},
        {"empty transmission format", "update fattura set DatiTrasmissione_FormatoTrasmissione = ''",
         "«Formato trasmissione» (testata della fattura) deve essere FPA12"},
        {"zero rate whose VAT code has no nature",
         "update fattdett set AliquotaIva = 0, Iva_ID = 106",
         "«Natura» (scheda dell'aliquota IVA «Esente senza natura») è vuota"},
        {"the plain nature N2", "update fattdett set AliquotaIva = 0, Iva_ID = 108",
         "è N2, che il sistema di interscambio non accetta più"},
        {"a euro sign", "update fattdett set Descrizione = 'Corona da 100 €'",
         "«Descrizione» (riga 1 della fattura) contiene il carattere «€»"},
        {"a typographic apostrophe", "update Clienti set Cliente = 'L’Angelo Snc'",
         "«Ragione sociale» (scheda del Cliente) contiene il carattere «’»"},
        {"a company VAT number that fails its check", "update ditta set PIva = '01234567890'",
         "«Partita IVA» (scheda della Ditta) non è una partita IVA italiana valida"},
        {"a date after today", "update fattura set Data = #1/1/2099#",
         "«Data» (testata della fattura) è successiva a oggi"},
        {"a line total that is not price times quantity", "update fattdett set TotaleImponibile = 90",
         "«Totale imponibile» (riga 1 della fattura) non è il prezzo unitario"},
        {"an office code of seven characters for a public administration",
         "update fattura set DatiTrasmissione_FormatoTrasmissione = 'FPA12'; "
         "update Clienti set PubblicaAmministrazione = true, CodiceUnivocoUfficio = 'ABC1234'",
         "«Codice Univoco Ufficio» (scheda del Cliente) deve essere di sei lettere"},
        {"a buyer with neither VAT number nor tax code", "update Clienti set Iva = '', CodFiscale = ''",
         "«Partita IVA» (scheda del Cliente) e «Codice fiscale» sono vuoti"},
        {"an attachment whose file has gone",
         "insert into Fattura_Allegati (Fattura_Id, NomeAttachment, PercorsoCompleto) values (50, 'a.pdf', "
         "'/non/esiste.pdf')",
         "Attenzione non è più presente il file allegato : /non/esiste.pdf"},
        {"attachments past 5 MB",
         "insert into Fattura_Allegati (Fattura_Id, NomeAttachment, PercorsoCompleto) values (50, 'grande.bin', '" +
             grande.string() + "')",
         "«Percorso» (allegato «grande.bin») porta il file della fattura oltre i 5 MB"},
        {"a folder as attachment",
         "insert into Fattura_Allegati (Fattura_Id, NomeAttachment, PercorsoCompleto) values (50, 'cartella', '" +
             archive.folder().string() + "')",
         "«Percorso» (allegato «cartella») non è un file"},
        {"an empty progressive", "update fattura set DatiTrasmissione_ProgressivoInvio = ''",
         "Attenzione manca il numero progressivo di trasmissione"},
        {"no lines", "delete from fattdett", "Attenzione mancano le Righe di dettaglio della fattura! Prego inserirle"},
        {"a customer with a VAT number, no recipient code and no certified address",
         "update Clienti set Codice = '12', Pec = ''",
         "non è impostato la pec o il codice sdi"},
    };
    // Closed before the archive file is copied, so that the copies are not taken while this
    // connection still has it open.
    c.close();
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        // Each case on its own copy of the archive.
        const fs::path copia = archive.folder() / "caso.mdb";
        // The same name is used for every case, so from the second one on the copy has to replace
        // the previous one. Starting again from the untouched archive is why the cases need no
        // reset.
        fs::copy_file(archive.archivePath(), copia, fs::copy_options::overwrite_existing);
        {
            // Lives in an inner block, so the connection is gone before the tool opens the same
            // copy.
            db::Connection d;
            d.connectionString = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + copia.string();
            d.open();
            std::size_t inizio = 0;
            while (inizio < k.sql.size()) {
                const std::size_t fine = k.sql.find("; ", inizio);
                // Statements are separated by a semicolon and a space and run one by one. The case
                // of the office code has two: the first sets the format to FPA12, the second makes
                // the customer a public administration with a code of seven characters.
                d.execute(k.sql.substr(inizio, fine == std::string::npos ? std::string::npos : fine - inizio));
                // The last statement ends the loop here. Adding 2 to npos would wrap around to 1
                // instead.
                if (fine == std::string::npos) break;
                inizio = fine + 2;
            }
        }
        const Esito e = esegui({copia.string(), "50", uscita.string()});
        EXPECT_EQ(e.stato, 1);
        // The error text must begin with the number of the document, so that a run over several
        // documents tells which one was stopped.
        EXPECT_EQ(e.errori.rfind("documento 50: ", 0), 0u) << e.errori;
        EXPECT_NE(e.errori.find(k.atteso), std::string::npos) << e.errori;
        // No file, not even a partial one, may remain after a refusal. The folder is shared by the
        // cases, so a file left by one would also fail those after it.
        EXPECT_TRUE(fs::is_empty(uscita));
    }
}

TEST_F(StrumentoFatturaXml, ExitsWithOneWhenAnyDocumentIsNotWritten) {
    // 999 is not in the archive. The run must report it and still write 50: one bad document
    // changes the exit status but does not hold back the others.
    const Esito e = esegui({archive.archivePath(), "50", "999", uscita.string()});
    EXPECT_EQ(e.stato, 1);
    EXPECT_NE(e.errori.find("documento 999: non è una fattura o una nota di credito di vendita"), std::string::npos)
        << e.errori;
    EXPECT_TRUE(fs::exists(file()));
    // The document itself is good here. The folder does not exist, and that too must end with 1.
    EXPECT_EQ(esegui({archive.archivePath(), "50", (archive.folder() / "manca").string()}).stato, 1);
}

}  // namespace
