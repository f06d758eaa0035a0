// The import of received FatturaPA files: our own samples, plain and signed, with the rows each must store worked
// out by hand; hostile files; the same file twice; two workstations.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "einvoice/import_read.h"
#include "einvoice/invoice_rows.h"
#include "einvoice/invoice_xml.h"
#include "fatturapa/document.h"
#include "einvoice/import_store.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/os/datetime.h"
#include "support/archive_fixture.h"

namespace {

namespace fs = std::filesystem;

// Absolute path of a sample, built from the TEST_SOURCE_DIR macro so that the tests don't depend
// on the directory they are started from.
std::string campione(const std::string& nome) { return std::string(TEST_SOURCE_DIR) + "/tests/einvoice/ricevute/" + nome; }

// Whole file as raw bytes. Binary mode keeps line ends and the bytes of a DER envelope as they are
// on disk. A file that cannot be opened gives an empty string and no error, so a wrong path shows
// up only in the checks that follow.
std::string leggi(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The temporary stream is flushed and closed at the end of this statement, so the importer or an
// external program can open the file on the very next line. An existing file of that name is
// overwritten, which the loops over broken files rely on.
void scrivi(const fs::path& p, const std::string& testo) { std::ofstream(p, std::ios::binary) << testo; }

// Common ground of the tests: an archive of its own for each test, since GoogleTest builds a new
// fixture object every time, a connection to it, and helpers to import a file and query what was
// stored. The imports made through importa and the queries of valore and conta share the
// connection c, so c must be open whenever they are called.
class Importazione : public ::testing::Test {
protected:
    testing_support::ArchiveFixture archivio;
    db::Connection c;
    // Ids of the two payment methods added by SetUp, kept so that tests can say which one an
    // imported document must have been given.
    long long rate2 = 0, rimessa = 0;
    // How many times the importer has asked for confirmation since the test began. It is not reset
    // between imports, so a second question in the same test brings it to 2.
    int domande = 0;
    // The answer given to each question. A test may change it between two imports, because the
    // callback reads it at the moment it is asked.
    bool risposta = true;

    void SetUp() override {
        c.connectionString = archivio.connectionString();
        c.open();
        // The number the samples are addressed to, in both columns: some samples name the company
        // by VAT number, others by tax code. With either one missing, those imports would ask for
        // confirmation and the checks that domande is 0 would fail.
        c.execute("update ditta set PIva = '09876543210', CodFisc = '09876543210'");
        // With this option on, the import adds or updates suppliers and other archive rows from
        // the file. Most tests expect that; the test of an unknown sender without the option turns
        // it off again.
        c.execute("update opzioni set AggiornaAutomaticamenteInformazioniDaXml = true");
        // The two methods differ both in code and in number of instalments, the two things a
        // file's payment is matched on: MP05 in two instalments must find the first, MP01 in one
        // must find the second, and MP05 in one must find neither.
        c.execute("insert into ModPagamento (Descrizione, NumeroScadenze, PA_ModalitaPagamento_Codice) values "
                  "('Bonifico 30/60', 2, 'MP05')");
        // Read right after its own insert, because the next insert replaces the last id.
        rate2 = c.lastInsertId();
        c.execute("insert into ModPagamento (Descrizione, NumeroScadenze, PA_ModalitaPagamento_Codice) values "
                  "('Rimessa diretta', 1, 'MP01')");
        rimessa = c.lastInsertId();
    }

    // Runs the import in its two steps, reading the file and then storing it. If reading fails,
    // the database is never touched and the reader's error is handed back in an otherwise default
    // result, so that a test checks riuscito and errore the same way whichever step refused the
    // file.
    einvoice::EsitoImportazione importa(const std::string& percorso, const std::string& postazione = "PC1") {
        const einvoice::LetturaFile letto = einvoice::LeggiFileRicevuto(percorso);
        if (!letto.file) {
            einvoice::EsitoImportazione e;
            e.errore = letto.errore;
            return e;
        }
        // The callback stands in for the user: it counts the question, ignores its text and gives
        // the prepared answer.
        return einvoice::ImportaFileRicevuto(c, *letto.file, postazione, [&](const std::string&) {
            ++domande;
            return risposta;
        });
    }

    // First field of the first row of a query, or a default Value when there is no row. Meant for
    // queries that yield a single value; further rows and columns are ignored.
    db::Value valore(const std::string& sql) {
        db::Query q(&c);
        q.sql.setText(sql);
        q.open();
        return q.isEmpty() ? db::Value() : q.fields(0).value();
    }
    // The argument is pasted after "from", so it may carry a condition too, as in "Iva where
    // ImportatoXml = true".
    long long conta(const std::string& tabella) { return valore("select count(*) from " + tabella).asInteger(); }

    // A signed envelope of the file made with a test certificate: "DER", "PEM" or "B64" (Base64 without armour).
    fs::path firma(const std::string& file, const std::string& forma) {
        const fs::path cartella = archivio.folder();
        const fs::path chiave = cartella / "chiave.pem", cert = cartella / "cert.pem";
        // Key and certificate are made at the first signature and found again by the later ones in
        // the same folder, which spares a test that signs many times the cost of a new RSA key
        // each time.
        if (!fs::exists(cert)) {
            const std::string cmd = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=Firmatario -keyout " +
                                    chiave.string() + " -out " + cert.string() + " >/dev/null 2>&1";
            // EXPECT and not ASSERT, here and below: an ASSERT returns without a value, which a
            // function returning a path does not allow.
            EXPECT_EQ(std::system(cmd.c_str()), 0);
        }
        // Intermediate envelope, written only for "B64": openssl signs to DER first and a second
        // command encodes that file as Base64 without the PEM header and footer lines.
        const fs::path der = cartella / (fs::path(file).filename().string() + ".der");
        const fs::path out = cartella / (fs::path(file).filename().string() + "." + forma + ".p7m");
        // The option -nodetach puts the invoice inside the envelope, without which there would be
        // nothing to import, and -binary stops openssl from converting line ends, so the content
        // that comes out is byte for byte the sample.
        std::string cmd = "openssl cms -sign -nodetach -binary -in " + file + " -signer " + cert.string() + " -inkey " +
                          chiave.string() + " -outform " + (forma == "PEM" ? "PEM" : "DER") + " -out " +
                          (forma == "B64" ? der : out).string() + " >/dev/null 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        if (forma == "B64") {
            cmd = "openssl base64 -in " + der.string() + " -out " + out.string();
            EXPECT_EQ(std::system(cmd.c_str()), 0);
        }
        return out;
    }
};

// The ordinary invoice, as a user imports it plain or signed: every row worked out by hand.
class Ordinaria : public Importazione, public ::testing::WithParamInterface<std::string> {};

TEST_P(Ordinaria, StoresExactlyWhatTheFileSays) {
    const std::string forma = GetParam();
    // "XML" imports the sample as it is; the other three forms go through firma first. All the
    // checks below are the same for the four, so an envelope must not change a single stored
    // value.
    const std::string file = forma == "XML" ? campione("ordinaria.xml") : firma(campione("ordinaria.xml"), forma).string();
    const einvoice::EsitoImportazione e = importa(file);
    ASSERT_TRUE(e.riuscito) << e.errore;
    EXPECT_EQ(domande, 0);  // addressed to the company by its VAT number
    // Has to stop the test if it fails, since the next line reads the first element.
    ASSERT_EQ(e.documenti.size(), 1u);
    const std::string id = std::to_string(e.documenti[0]);
    const std::string fornitore = std::to_string(e.fornitoreId);

    EXPECT_EQ(valore("select Fornitore from Fornitor where Id = " + fornitore).asString(), "Alfa Forniture S.r.l.");
    EXPECT_EQ(valore("select Iva from Fornitor where Id = " + fornitore).asString(), "01879020517");
    EXPECT_TRUE(valore("select ImportaArticoliFatture from Fornitor where Id = " + fornitore).asBoolean());
    EXPECT_EQ(valore("select Email from Fornitor where Id = " + fornitore).asString(), "ordini@alfa.example");

    // Reads one column of the header row just stored, one query per column.
    auto testata = [&](const std::string& col) { return valore("select " + col + " from fattura where ID = " + id); };
    EXPECT_TRUE(testata("Carico").asBoolean());
    EXPECT_FALSE(testata("FattNota").asBoolean());
    EXPECT_TRUE(testata("ImportatoXml").asBoolean());
    EXPECT_EQ(testata("NumeroCarico").asString(), "FA-123");
    EXPECT_EQ(testata("Data").asDateTime().value, os::encodeDate(2026, 1, 15).value);
    EXPECT_EQ(testata("ProgressivoCarico").asInteger(), 1);
    EXPECT_EQ(testata("Fornitore").asString(), "Alfa Forniture S.r.l.");
    EXPECT_TRUE(testata("RitAccontoAziende").asBoolean());
    EXPECT_DOUBLE_EQ(testata("RitenutaAcconto").asFloat(), 25.00);
    // The sum of the four lines: 43.20 + 23.00 + 2.00 + 90.00 = 158.20.
    EXPECT_DOUBLE_EQ(testata("TotImponibile").asFloat(), 158.20);
    // 22 % on 43.20 + 23.00 = 66.20 gives 14.56, 10 % on 90.00 gives 9.00, and the zero-rate line
    // adds nothing: 23.56.
    EXPECT_DOUBLE_EQ(testata("TotImposta").asFloat(), 23.56);
    // The withholding is taken off the total: 158.20 + 23.56 - 25.00 = 156.76.
    EXPECT_DOUBLE_EQ(testata("TotFattura").asFloat(), 156.76);
    // The file pays with MP05 in two instalments, so the method with that code and that number of
    // instalments is chosen.
    EXPECT_EQ(testata("ModPagamento_Id").asInteger(), rate2);

    // Quantity, price after surcharges and discounts by amount, the four discounts, taxable, with VAT.
    struct Riga {
        int numero;
        std::string descrizione;
        double um, valore, sconto, sconto2, imponibile, aliquota, completo;
    };
    // First line: 10 pieces at 5 are 50; 10 % off leaves 45, and 4 % off that leaves 43.20, so the
    // second discount applies to what the first has left. With 22 % VAT, 43.20 becomes 52.704,
    // stored as 52.70.
    const std::vector<Riga> attese = {{1, "Carta A4 riciclata qualità extra", 10, 5, 10, 4, 43.20, 22, 52.70},
                                      {2, "Trasporto", 1, 23, 0, 0, 23.00, 22, 28.06},
                                      {3, "Spese anticipate", 1, 2, 0, 0, 2.00, 0, 2.00},
                                      {4, "Consulenza", 1, 90, 0, 0, 90.00, 10, 99.00}};
    db::Query righe(&c);
    righe.sql.setText("select * from Movimenti where Fattura_ID = " + id + " order by NumeroRiga");
    righe.open();
    // Stops here on a different count, because the loop below steps through the rows in parallel
    // with the expected ones and never checks for the end.
    ASSERT_EQ(righe.recordCount(), 4);
    for (const Riga& r : attese) {
        SCOPED_TRACE(r.numero);
        EXPECT_EQ(righe.fieldByName("NumeroRiga").asInteger(), r.numero);
        EXPECT_EQ(righe.fieldByName("Descrizione").asString(), r.descrizione);
        EXPECT_DOUBLE_EQ(righe.fieldByName("Um").asFloat(), r.um);
        EXPECT_DOUBLE_EQ(righe.fieldByName("ValoreUnitario").asFloat(), r.valore);
        EXPECT_DOUBLE_EQ(righe.fieldByName("Sconto").asFloat(), r.sconto);
        EXPECT_DOUBLE_EQ(righe.fieldByName("Sconto2").asFloat(), r.sconto2);
        EXPECT_DOUBLE_EQ(righe.fieldByName("TotaleImponibile").asFloat(), r.imponibile);
        EXPECT_DOUBLE_EQ(righe.fieldByName("AliquotaIva").asFloat(), r.aliquota);
        EXPECT_DOUBLE_EQ(righe.fieldByName("PrezzoCompleto").asFloat(), r.completo);
        EXPECT_EQ(righe.fieldByName("TipoRiga").asString(), "A");
        EXPECT_TRUE(righe.fieldByName("ImportatoXml").asBoolean());
        // The id of the VAT row is not fixed by the test. Following it to the row and comparing
        // the rate proves that the link points to a suitable one.
        const long long iva = righe.fieldByName("Iva_ID").asInteger();
        EXPECT_DOUBLE_EQ(valore("select Iva from Iva where Id = " + std::to_string(iva)).asFloat(), r.aliquota);
        righe.next();
    }
    EXPECT_EQ(valore("select Codice from Movimenti where NumeroRiga = 1 and Fattura_ID = " + id).asString(), "CARTA-A4");
    // The zero-rate line took the archive's N1 row, the 22 % lines its 22 % row: nothing added.
    EXPECT_EQ(conta("Iva where ImportatoXml = true"), 0);

    // The file's instalments, with its amounts, dates and codes; none marked paid.
    db::Query rate(&c);
    rate.sql.setText("select * from FatturaScadenze where Fattura_ID = " + id + " order by Numero");
    rate.open();
    ASSERT_EQ(rate.recordCount(), 2);
    const os::DateTime scadenze[] = {os::encodeDate(2026, 2, 28), os::encodeDate(2026, 3, 31)};
    // The two amounts add up to the document's total, 2 x 78.38 = 156.76. Numbering starts at 1,
    // hence n + 1.
    for (int n = 0; n < 2; ++n) {
        EXPECT_EQ(rate.fieldByName("Numero").asInteger(), n + 1);
        EXPECT_EQ(rate.fieldByName("Tipo").asString(), "C");
        EXPECT_FALSE(rate.fieldByName("Pagato").asBoolean());
        EXPECT_DOUBLE_EQ(rate.fieldByName("Importo").asFloat(), 78.38);
        EXPECT_EQ(rate.fieldByName("DataScadenza").asDateTime().value, scadenze[n].value);
        EXPECT_EQ(rate.fieldByName("Dettagli").asString(), n == 0 ? "RATA-A1" : "RATA-A2");
        EXPECT_EQ(rate.fieldByName("Operazione").asString(), "Bonifico 30/60");
        EXPECT_EQ(rate.fieldByName("ModPagamento_Id").asInteger(), rate2);
        rate.next();
    }
    // The work rows of the last body, for this workstation.
    EXPECT_EQ(conta("TempXml_FatturaRighe where NomeComputer = 'PC1'"), 4);
    EXPECT_EQ(conta("TempXml_Pagamenti where NomeComputer = 'PC1'"), 2);
}

// Each value becomes a test of its own with its own archive. The strings are the ones
// StoresExactlyWhatTheFileSays and firma compare against, so a new form must be handled there as
// well.
INSTANTIATE_TEST_SUITE_P(PianoEFirmato, Ordinaria, ::testing::Values("XML", "DER", "PEM", "B64"));

// To a public administration, with withholding and a pension fund the lines do not carry.
TEST_F(Importazione, APublicAdministrationInvoiceWithWithholdingAndPensionFund) {
    const einvoice::EsitoImportazione e = importa(campione("pubblica_amministrazione.xml"));
    ASSERT_TRUE(e.riuscito) << e.errore;
    EXPECT_EQ(domande, 0);  // addressed by the company's tax code
    ASSERT_EQ(e.documenti.size(), 1u);
    const std::string id = std::to_string(e.documenti[0]);
    auto testata = [&](const std::string& col) { return valore("select " + col + " from fattura where ID = " + id); };
    EXPECT_EQ(testata("NumeroCarico").asString(), "31/PA");
    // The withholding lowers the stored total: 1000 + 220 - 200 = 1020.
    EXPECT_DOUBLE_EQ(testata("RitenutaAcconto").asFloat(), 200);
    EXPECT_DOUBLE_EQ(testata("TotImponibile").asFloat(), 1000);
    EXPECT_DOUBLE_EQ(testata("TotImposta").asFloat(), 220);
    EXPECT_DOUBLE_EQ(testata("TotFattura").asFloat(), 1020);
    // The file declares 48.80 more than its lines add up to. The import still succeeds and stores
    // the total of the lines; the difference is only reported in the final message, with amounts
    // written the Italian way, with a decimal comma.
    EXPECT_NE(einvoice::MessaggioFinale(e).find("il totale del file (1268,80) differisce da quello delle righe (1220,00)"),
              std::string::npos)
        << einvoice::MessaggioFinale(e);
    EXPECT_TRUE(valore("select RitenutaAcconto from TempXml_FatturaRighe where NomeComputer = 'PC1'").asBoolean());
    EXPECT_EQ(valore("select RiferimentoAmministrazione from TempXml_FatturaRighe").asString(), "CAP.12");
    // MP05 in one payment matches no method of one instalment or none: the default of supplier documents.
    EXPECT_EQ(testata("ModPagamento_Id").asInteger(), valore("select Carico_ModPagamento_Id from opzioni").asInteger());
    // The amount written in the file is kept even though it is not the stored total of 1020:
    // instalments are not recomputed.
    EXPECT_DOUBLE_EQ(valore("select Importo from FatturaScadenze where Fattura_ID = " + id).asFloat(), 840);
}

// Every sample signed reads as its plain file does, accented letters included.
TEST_F(Importazione, EverySampleSignedReadsAsItsPlainFile) {
    // Only the reading step is compared here, four samples by three forms, and nothing is stored.
    // The plain file is the reference, so no expected values have to be kept for each sample.
    for (const char* nome : {"ordinaria.xml", "nota_credito.xml", "due_corpi.xml", "pubblica_amministrazione.xml"})
        for (const char* forma : {"DER", "PEM", "B64"}) {
            SCOPED_TRACE(std::string(nome) + " " + forma);
            const einvoice::LetturaFile piano = einvoice::LeggiFileRicevuto(campione(nome));
            const einvoice::LetturaFile firmato = einvoice::LeggiFileRicevuto(firma(campione(nome), forma).string());
            // Both results must hold a file before they are dereferenced; on failure the two error
            // texts are printed.
            ASSERT_TRUE(piano.file && firmato.file) << piano.errore << firmato.errore;
            EXPECT_EQ(firmato.file->mittente.ragioneSociale(), piano.file->mittente.ragioneSociale());
            // The sizes are asserted because the loop uses one index for both lists; with fewer
            // bodies in the signed file it would read past the end. The same goes for the lines
            // below.
            ASSERT_EQ(firmato.file->corpi.size(), piano.file->corpi.size());
            for (std::size_t i = 0; i < piano.file->corpi.size(); ++i) {
                const auto &p = piano.file->corpi[i], &f = firmato.file->corpi[i];
                EXPECT_EQ(f.numero, p.numero);
                ASSERT_EQ(f.righe.size(), p.righe.size());
                for (std::size_t r = 0; r < p.righe.size(); ++r) {
                    EXPECT_EQ(f.righe[r].descrizione, p.righe[r].descrizione);
                    EXPECT_EQ(f.righe[r].totaleImponibile, p.righe[r].totaleImponibile);
                }
                EXPECT_EQ(f.pagamenti.size(), p.pagamenti.size());
            }
        }
}

// A repeated file counts as a success, not an error: documenti stays empty and the document is
// listed in duplicati instead. The row counts must be those of a single import, covering lines,
// instalments and the supplier as well as the header.
TEST_F(Importazione, TheSameFileTwiceIsFoundAndNothingIsDoubled) {
    ASSERT_TRUE(importa(campione("ordinaria.xml")).riuscito);
    const einvoice::EsitoImportazione seconda = importa(campione("ordinaria.xml"));
    ASSERT_TRUE(seconda.riuscito) << seconda.errore;
    EXPECT_TRUE(seconda.documenti.empty());
    EXPECT_EQ(seconda.duplicati.size(), 1u);
    EXPECT_EQ(conta("fattura"), 1);
    EXPECT_EQ(conta("Movimenti"), 4);
    EXPECT_EQ(conta("FatturaScadenze"), 2);
    EXPECT_EQ(conta("Fornitor"), 1);
    EXPECT_NE(einvoice::MessaggioFinale(seconda).find("già importato"), std::string::npos);
}

TEST_F(Importazione, ACreditNoteNamesTheInvoiceItCorrects) {
    // The invoice goes first, so that the reference in the credit note has a stored document to
    // resolve to. Its id, number and date are then expected in the note's NCFatt columns.
    const einvoice::EsitoImportazione fattura = importa(campione("ordinaria.xml"));
    ASSERT_TRUE(fattura.riuscito);
    const einvoice::EsitoImportazione nota = importa(campione("nota_credito.xml"));
    ASSERT_TRUE(nota.riuscito) << nota.errore;
    ASSERT_EQ(nota.documenti.size(), 1u);
    EXPECT_EQ(nota.fornitoreId, fattura.fornitoreId);
    const std::string id = std::to_string(nota.documenti[0]);
    auto testata = [&](const std::string& col) { return valore("select " + col + " from fattura where ID = " + id); };
    EXPECT_TRUE(testata("FattNota").asBoolean());
    // The link is checked against the id returned by the first import, not just against the
    // number, which another supplier's invoice could share.
    EXPECT_EQ(testata("NCFattIDRif").asInteger(), fattura.documenti[0]);
    EXPECT_EQ(testata("NCFattNumRifCarico").asString(), "FA-123");
    EXPECT_EQ(testata("NCFattDataRif").asDateTime().value, os::encodeDate(2026, 1, 15).value);
    // The invoice already holds 1 in its own series, so a shared numbering would give 2 here.
    EXPECT_EQ(testata("ProgressivoCarico").asInteger(), 1);  // credit notes count on their own
    EXPECT_DOUBLE_EQ(testata("TotImponibile").asFloat(), 8.64);
    EXPECT_DOUBLE_EQ(testata("TotImposta").asFloat(), 1.90);
    EXPECT_EQ(testata("ModPagamento_Id").asInteger(), rimessa);
    EXPECT_EQ(conta("NotaCreditoCaricoRighe where NotaCredito_ID = " + id), 1);
    // Taxable plus VAT of the note's single line: 8.64 + 1.90 = 10.54.
    EXPECT_DOUBLE_EQ(valore("select ValoreTotale from NotaCreditoCaricoRighe where NotaCredito_ID = " + id).asFloat(),
                     10.54);
    // The instalments of a credit note are told apart by type: "B" here, "C" for the purchase
    // invoice.
    EXPECT_EQ(valore("select Tipo from FatturaScadenze where Fattura_ID = " + id).asString(), "B");
    EXPECT_EQ(valore("select Dettagli from FatturaScadenze where Fattura_ID = " + id).asString(), "NC9");
    EXPECT_EQ(conta("Movimenti"), 4);  // the invoice's lines only
    // Its one instalment has no due date: stored with the zero date, and said.
    EXPECT_EQ(valore("select DataScadenza from FatturaScadenze where Fattura_ID = " + id).asDateTime().value, 0);
    EXPECT_NE(einvoice::MessaggioFinale(nota).find("la rata 1 non ha la data di scadenza"), std::string::npos);
}

TEST_F(Importazione, ADescriptionLongerThanItsColumnIsCutAndSaid) {
    std::string testo = leggi(campione("ordinaria.xml"));
    std::string lunga;
    // Each repetition is 10 characters but 11 bytes, because "à" takes two bytes in UTF-8. This is
    // what separates a cut by characters from a cut by bytes.
    for (int i = 0; i < 30; ++i) lunga += "àbcdefghi ";  // 300 characters, accented ones included
    testo.replace(testo.find("Trasporto"), 9, lunga);
    const fs::path p = archivio.folder() / "lunga.xml";
    scrivi(p, testo);
    const einvoice::EsitoImportazione e = importa(p.string());
    ASSERT_TRUE(e.riuscito) << e.errore;
    const std::string descrizione =
        valore("select Descrizione from Movimenti where NumeroRiga = 2 and Fattura_ID = " + std::to_string(e.documenti[0]))
            .asString();
    // In bytes: 25 x 11 = 275 for the whole words, then 6 for "àbcde", 281 in all for 255
    // characters. A cut at 255 bytes would lose 26 bytes too many, and could split an accented
    // letter in two.
    EXPECT_EQ(descrizione, lunga.substr(0, 25 * 11 + 5 * 1 + 1));  // 255 characters: 25 whole words and "àbcde"
    EXPECT_NE(einvoice::MessaggioFinale(e).find("riga 2: descrizione accorciata a 255 caratteri"), std::string::npos);
}

TEST_F(Importazione, PrefixedBodiesPersonalNameAndKindsNotImported) {
    // Three bodies in one file, of which one is of a kind that is not imported. That body is
    // reported in the message and does not stop the other two from being stored.
    const einvoice::EsitoImportazione e = importa(campione("due_corpi.xml"));
    ASSERT_TRUE(e.riuscito) << e.errore;
    EXPECT_EQ(domande, 0);  // addressed by the company's tax code
    ASSERT_EQ(e.documenti.size(), 2u);  // TD01 and TD24; the TD02 is named as not imported
    const std::string messaggio = einvoice::MessaggioFinale(e);
    // Searching backwards from position 0 can match only at the very beginning, so this checks
    // that the message starts with the closing phrase and that the notes come after it.
    EXPECT_EQ(messaggio.rfind(einvoice::TermineImportazione, 0), 0u);
    EXPECT_NE(messaggio.find("documento 2 n. 8: tipo documento TD02 non importato"), std::string::npos) << messaggio;
    EXPECT_EQ(valore("select Fornitore from Fornitor where Id = " + std::to_string(e.fornitoreId)).asString(),
              "Mario Rossi");
    EXPECT_EQ(valore("select Fornitore from fattura where ID = " + std::to_string(e.documenti[0])).asString(),
              "Mario Rossi");
    // The quantity must keep its decimals.
    EXPECT_DOUBLE_EQ(valore("select Um from Movimenti where NumeroRiga = 2 and Fattura_ID = " +
                            std::to_string(e.documenti[0]))
                         .asFloat(),
                     2.5);
    // The second stored document is the file's third body. It takes number 2, so the skipped body
    // leaves no gap in the numbering.
    EXPECT_EQ(valore("select ProgressivoCarico from fattura where ID = " + std::to_string(e.documenti[1])).asInteger(), 2);
    // Both N2.2 lines on the archive's N2.2 row; the old N6 gets a row of its own.
    EXPECT_EQ(conta("Iva where Pa_Natura_Codice = 'N2.2'"), 1);
    EXPECT_EQ(valore("select Descrizione from Iva where Pa_Natura_Codice = 'N6'").asString(), "inversione contabile");
    // No method for one MP01 instalment of another supplier's... the rimessa diretta has one: it matches.
    EXPECT_EQ(valore("select ModPagamento_Id from fattura where ID = " + std::to_string(e.documenti[1])).asInteger(),
              rimessa);
    EXPECT_EQ(conta("FatturaScadenze where Fattura_ID = " + std::to_string(e.documenti[1])), 1);
}

TEST_F(Importazione, NotAddressedToTheCompanyAsksFirst) {
    // A number that the sample does not carry, so the import has to ask before going on.
    c.execute("update ditta set PIva = '11111111111', CodFisc = '11111111111'");
    risposta = false;
    einvoice::EsitoImportazione e = importa(campione("ordinaria.xml"));
    EXPECT_EQ(domande, 1);
    EXPECT_TRUE(e.fermatoDallUtente);
    EXPECT_EQ(conta("fattura"), 0);
    // The same file again, this time with a yes. The refusal must have left nothing behind that
    // would make the document look already imported, so one document is stored now. The counter
    // goes to 2 because it runs on from the first attempt.
    risposta = true;
    e = importa(campione("ordinaria.xml"));
    EXPECT_EQ(domande, 2);
    EXPECT_EQ(e.documenti.size(), 1u);
}

TEST_F(Importazione, SupplierMatchedByItsNumberNeverByAnEmptyOneNorACancelledOneFirst) {
    // The order of the three inserts matters: the row without numbers and the cancelled one come
    // before the active one, so a search that simply took the first match would pick the wrong
    // supplier.
    c.execute("insert into Fornitor (Fornitore, Iva, CodFiscale, Annullato) values ('Vuoto', '', '', false)");
    c.execute("insert into Fornitor (Fornitore, Iva, Annullato) values ('Alfa vecchia', '01879020517', true)");
    c.execute("insert into Fornitor (Fornitore, Iva, Annullato) values ('Alfa', '01879020517', false)");
    const long long attivo = c.lastInsertId();
    const einvoice::EsitoImportazione e = importa(campione("ordinaria.xml"));
    ASSERT_TRUE(e.riuscito) << e.errore;
    EXPECT_EQ(e.fornitoreId, attivo);
    // The matched row is updated with the name in the file, "Alfa" becoming the full company name,
    // and no fourth supplier is added.
    EXPECT_EQ(valore("select Fornitore from Fornitor where Id = " + std::to_string(attivo)).asString(),
              "Alfa Forniture S.r.l.");
    EXPECT_EQ(conta("Fornitor"), 3);
}

// Each case damages the good sample in one place, so that the refusal can come only from that
// damage. A refused file must leave the archive empty and give a reason.
TEST_F(Importazione, HostileOrBrokenFilesStoreNothingAndSayWhy) {
    const std::string ordinaria = leggi(campione("ordinaria.xml"));
    const fs::path segreto = archivio.folder() / "segreto.txt";
    scrivi(segreto, "SEGRETO");
    std::string risate = "<!DOCTYPE lolz [<!ENTITY lol \"lol\">";
    risate += "<!ENTITY l1 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">";
    // Each level is ten references to the one before. With l1 already worth ten "lol", l9 would
    // expand to 10^9 copies, about 3 GB of text from a declaration of a few hundred bytes.
    for (int i = 2; i <= 9; ++i)
        risate += "<!ENTITY l" + std::to_string(i) + " \"" + [&] {
            std::string s;
            for (int k = 0; k < 10; ++k) s += "&l" + std::to_string(i - 1) + ";";
            return s;
        }() + "\">";
    risate += "]>";
    // Puts a document type declaration in front of the root element and an entity reference in
    // place of a line description, so that the entity is really used. The description is searched
    // for after the insertion, which has moved it.
    auto conDichiarazione = [&](const std::string& doctype, const std::string& descrizione) {
        std::string t = ordinaria;
        t.insert(t.find("<p:FatturaElettronica "), doctype);
        const std::size_t d = t.find("Trasporto");
        t.replace(d, 9, descrizione);
        return t;
    };
    std::string grande = ordinaria;
    // One text of 52,428,800 bytes in an otherwise valid file, to reach the limit on size and not
    // some other check.
    grande.replace(grande.find("Trasporto"), 9, std::string(50 * 1024 * 1024, 'x'));
    std::string nonUtf8 = ordinaria;
    // 0xC3 opens a two-byte UTF-8 sequence and must be followed by a byte from 0x80 to 0xBF; 0x28
    // is a plain "(".
    nonUtf8.replace(nonUtf8.find("Trasporto"), 9, "Tras\xC3\x28porto");
    std::string senzaData = ordinaria;
    // 23 is the length of the searched text. If the sample's date changed, the search would fail
    // and erase would throw, so the case cannot quietly turn into a valid file. The replacements
    // above and below behave the same way.
    senzaData.erase(senzaData.find("<Data>2026-01-15</Data>"), 23);
    std::string numeroErrato = ordinaria;
    // XML decimals use a point, so the comma must be refused and not read as 20 or 2000.
    numeroErrato.replace(numeroErrato.find("<PrezzoUnitario>20.00"), 21, "<PrezzoUnitario>20,00");

    struct Caso {
        const char* nome;
        std::string testo;
    };
    const std::vector<Caso> casi = {
        {"entità esterna", conDichiarazione("<!DOCTYPE x [<!ENTITY s SYSTEM \"file://" + segreto.string() + "\">]>", "&s;")},
        {"miliardo di risate", conDichiarazione(risate, "&l9;")},
        {"testo di 50 MB", grande},
        {"UTF-8 non valido", nonUtf8},
        {"corpo senza data", senzaData},
        {"numero con la virgola", numeroErrato},
        {"troncato", ordinaria.substr(0, ordinaria.size() / 2)},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // Every case overwrites the same file. The counts can be compared with 0 each time because
        // none of the previous cases may have stored anything.
        const fs::path p = archivio.folder() / "ostile.xml";
        scrivi(p, caso.testo);
        const einvoice::EsitoImportazione e = importa(p.string());
        EXPECT_FALSE(e.riuscito);
        EXPECT_FALSE(e.errore.empty());
        // The error text must not carry the content of the file the entity points to.
        EXPECT_EQ(e.errore.find("SEGRETO"), std::string::npos);
        EXPECT_EQ(conta("fattura"), 0);
        EXPECT_EQ(conta("Fornitor"), 0);  // the supplier of a refused file is not kept either
        EXPECT_EQ(conta("Movimenti"), 0);
    }
    // Envelopes: truncated, and bytes that are no envelope at all.
    const std::string der = leggi(firma(campione("ordinaria.xml"), "DER"));
    // The second one looks like the start of an envelope: 0x30 0x82 announces a DER sequence whose
    // length is in the next two bytes. Here these are "ga", 0x6761, or 26465 bytes, while only 5
    // follow. The explicit length 9 counts the two bytes plus "garbage". The third is the plain
    // invoice under a .p7m name, which must be refused too.
    for (const std::string& busta : {der.substr(0, der.size() / 2), std::string("\x30\x82garbage", 9), ordinaria}) {
        const fs::path p = archivio.folder() / "rotta.xml.p7m";
        scrivi(p, busta);
        const einvoice::EsitoImportazione e = importa(p.string());
        EXPECT_FALSE(e.riuscito);
        EXPECT_FALSE(e.errore.empty());
        EXPECT_EQ(conta("fattura"), 0);
    }
}

TEST_F(Importazione, TwoWorkstationsKeepTheirOwnWorkRows) {
    // A second connection to the same archive, as another workstation would have. The helper
    // importa always uses c, so the import for PC2 is written out in its two steps.
    db::Connection altra;
    altra.connectionString = archivio.connectionString();
    altra.open();
    ASSERT_TRUE(importa(campione("ordinaria.xml"), "PC1").riuscito);
    const einvoice::LetturaFile letto = einvoice::LeggiFileRicevuto(campione("due_corpi.xml"));
    ASSERT_TRUE(letto.file);
    const einvoice::EsitoImportazione e =
        einvoice::ImportaFileRicevuto(altra, *letto.file, "PC2", [](const std::string&) { return true; });
    ASSERT_TRUE(e.riuscito) << e.errore;
    // The import made by PC2 must clear and fill only its own work rows; those of PC1 are still
    // the ones of its earlier import.
    EXPECT_EQ(conta("TempXml_FatturaRighe where NomeComputer = 'PC1'"), 4);
    EXPECT_EQ(conta("TempXml_Pagamenti where NomeComputer = 'PC1'"), 2);
    EXPECT_EQ(conta("TempXml_FatturaRighe where NomeComputer = 'PC2'"), 1);  // its last body's
    // One numbering across the two workstations.
    EXPECT_EQ(valore("select max(ProgressivoCarico) from fattura where FattNota = false").asInteger(), 3);
}

TEST_F(Importazione, TwoWorkstationsImportingAtOnceStoreBothFilesWhole) {
    // Both files are read beforehand, so the threads compete only in the storing step.
    const einvoice::LetturaFile a = einvoice::LeggiFileRicevuto(campione("ordinaria.xml"));
    const einvoice::LetturaFile b = einvoice::LeggiFileRicevuto(campione("due_corpi.xml"));
    ASSERT_TRUE(a.file && b.file);
    // The threads work on connections of their own. The fixture's one is closed meanwhile and
    // opened again before the checks, which go through it.
    c.close();
    einvoice::EsitoImportazione ea, eb;
    // Work of one workstation. The connection is opened inside, so that no connection is shared
    // between threads. The result is overwritten at each pass, so the caller sees that of the
    // third.
    auto lavora = [&](const einvoice::FileRicevuto& f, const std::string& postazione, einvoice::EsitoImportazione& e) {
        db::Connection propria;
        propria.connectionString = archivio.connectionString();
        propria.open();
        for (int volta = 0; volta < 3; ++volta)  // the second and third time the documents are found
            e = einvoice::ImportaFileRicevuto(propria, f, postazione, [](const std::string&) { return true; });
    };
    // std::thread copies its arguments unless they are wrapped: std::ref is needed to get the
    // results back. Each thread writes only its own result, and the results are read after both
    // joins, so no lock is needed.
    std::thread pc1(lavora, std::cref(*a.file), "PC1", std::ref(ea));
    std::thread pc2(lavora, std::cref(*b.file), "PC2", std::ref(eb));
    pc1.join();
    pc2.join();
    c.open();
    ASSERT_TRUE(ea.riuscito) << ea.errore;
    ASSERT_TRUE(eb.riuscito) << eb.errore;
    EXPECT_EQ(conta("fattura"), 3);
    // Four lines from the ordinary invoice, two and one from the two imported bodies of the other
    // file. Repeated passes must add none.
    EXPECT_EQ(conta("Movimenti"), 4 + 2 + 1);
    EXPECT_EQ(conta("Fornitor"), 2);
    // Three invoices numbered 1, 2 and 3, whichever workstation came first.
    EXPECT_EQ(valore("select count(*) from fattura where ProgressivoCarico between 1 and 3").asInteger(), 3);
    EXPECT_EQ(valore("select max(ProgressivoCarico) from fattura").asInteger(), 3);
    // The later passes find only duplicates, and the work rows must still be there once, not three
    // times.
    EXPECT_EQ(conta("TempXml_FatturaRighe where NomeComputer = 'PC1'"), 4);
    EXPECT_EQ(conta("TempXml_FatturaRighe where NomeComputer = 'PC2'"), 1);
}

TEST_F(Importazione, WithoutTheOptionAnUnknownSenderGetsNoRowAndItsDocumentsTheSendersName) {
    // Overrides what SetUp has switched on.
    c.execute("update opzioni set AggiornaAutomaticamenteInformazioniDaXml = false");
    const einvoice::EsitoImportazione e = importa(campione("ordinaria.xml"));
    ASSERT_TRUE(e.riuscito) << e.errore;
    // No supplier is matched or created, so the id stays 0. The import still succeeds, and the
    // document keeps the sender's name as plain text taken from the file.
    EXPECT_EQ(e.fornitoreId, 0);
    EXPECT_EQ(conta("Fornitor"), 0);
    ASSERT_EQ(e.documenti.size(), 1u);
    EXPECT_EQ(valore("select Fornitore from fattura where ID = " + std::to_string(e.documenti[0])).asString(),
              "Alfa Forniture S.r.l.");
    EXPECT_EQ(conta("Iva where ImportatoXml = true"), 0);
}

TEST_F(Importazione, ASenderAbroadFoundNowhereGetsAMunicipalityOfItsCountry) {
    std::string testo = leggi(campione("ordinaria.xml"));
    // Turns the Roman address into a Paris one. The searched text is 83 characters long and must
    // match the sample exactly: if it were not found, replace would throw and the test would fail.
    testo.replace(testo.find("<CAP>00100</CAP><Comune>ROMA</Comune><Provincia>RM</Provincia><Nazione>IT</Nazione>"), 83,
                  "<CAP>75001</CAP><Comune>Paris</Comune><Nazione>FR</Nazione>");
    const fs::path p = archivio.folder() / "estero.xml";
    scrivi(p, testo);
    const einvoice::EsitoImportazione e = importa(p.string());
    ASSERT_TRUE(e.riuscito) << e.errore;
    const long long comune =
        valore("select Comune_id from Fornitor where Id = " + std::to_string(e.fornitoreId)).asInteger();
    ASSERT_GT(comune, 0);
    // Common tail of the three queries below, each of which puts its own column in front.
    const std::string riga = "from Comuni where Id = " + std::to_string(comune);
    EXPECT_EQ(valore("select Comune " + riga).asString(), "Paris");
    EXPECT_TRUE(valore("select ImportatoXml " + riga).asBoolean());
    // The new municipality must hang from the French row of Nazioni, looked up by its code so that
    // the test does not depend on the id.
    EXPECT_EQ(valore("select Nazione_ID " + riga).asInteger(),
              valore("select IDNazione from Nazioni where SIGLA = 'FR'").asInteger());
}

TEST_F(Importazione, TheToolPrintsWhatEachFileStored) {
    // The tool is a separate process that opens the archive by itself, so the test lets go of its
    // own connection first.
    c.close();
    const fs::path rotto = archivio.folder() / "rotto.xml";
    // A tag that never ends, so the file fails already as XML.
    scrivi(rotto, "<non chiuso");
    const fs::path uscita = archivio.folder() / "uscita.txt";
    // The archive comes first, then any number of files. The good file precedes the broken one,
    // and both must have their line in the output.
    const std::string cmd = std::string(TEST_PROGRAM_DIR) + "/../tools/importa_xml " + archivio.archivePath() + " " +
                            campione("ordinaria.xml") + " " + rotto.string() + " > " + uscita.string();
    const int rc = std::system(cmd.c_str());
    EXPECT_NE(rc, 0);  // not every file stored
    const std::string testo = leggi(uscita);
    // Both ids are 1 because the archive starts without suppliers and documents.
    EXPECT_NE(testo.find("ordinaria.xml: fornitore 1, documento 1"), std::string::npos) << testo;
    EXPECT_NE(testo.find("rotto.xml: nessun documento importato"), std::string::npos) << testo;
}

// An invoice written by the export on one archive and imported as a purchase on another.
TEST_F(Importazione, ARoundTripThroughTheExportGivesTheSameLinesVatAndInstalments) {
    // The seller's archive, separate from the fixture's, which plays the buyer. The same invoice
    // is a sale in one and a purchase in the other, so ids in the two have nothing to do with each
    // other.
    testing_support::ArchiveFixture vendite;
    db::Connection v;
    v.connectionString = vendite.connectionString();
    v.open();
    v.execute("update ditta set RagSoc = 'Onoranze Quiete Srl', PIva = '01234567897', IdPaese = 'IT', "
              "RegimeFiscale = 'RF01', Via = 'Via Roma', Cap = '12051', Comune = 'Alba', Provincia = 'CN', "
              "FatturaAnno = true");
    // The customer has the VAT number that SetUp gave to the fixture's company, so the import
    // recognises the invoice as its own and does not ask.
    v.execute("insert into Clienti (Id, Cliente, Iva, IdPaese, Via, Cap, Citta, Codice, PubblicaAmministrazione, "
              "CodiceUnivocoUfficio) values (1, 'Ditta di prova', '09876543210', 'IT', 'Via Po', '10121', 'Torino', "
              "'ABC1234', false, '')");
    v.execute("insert into Iva (Id, Descrizione, Iva, Pa_Natura_Codice) values (101, 'Iva 22%', 22, ''), "
              "(102, 'Iva 10%', 10, '')");
    v.execute("insert into ModPagamento (Id, Descrizione, NumeroScadenze, PA_ModalitaPagamento_Codice) values "
              "(1, 'Bonifico 30/60', 2, 'MP05')");
    // Figures that agree with the lines below: 100 + 27 = 127 taxable, 22 + 2.70 = 24.70 VAT,
    // 151.70 in all. Date literals between # signs have the month first, so this is 10 March 2024.
    v.execute("insert into fattura (Id, Num, Data, Cliente_ID, ModPagamento_Id, TotImponibile, TotImposta, TotFattura, "
              "Carico, FattNota, Storico, EsportatoXml, DatiTrasmissione_ProgressivoInvio, "
              "DatiTrasmissione_FormatoTrasmissione) values (50, 7, #3/10/2024#, 1, 1, 127, 24.7, 151.7, false, "
              "false, false, false, '42', 'FPR12')");
    // Second line: 2 x 15 = 30, less 10 % is 27.
    v.execute("insert into fattdett (NumFatt, NumeroRiga, Descrizione, Um, ValoreUnitario, Sconto, TotaleImponibile, "
              "AliquotaIva, Iva_ID) values (50, 1, 'Corona di rose', 1, 100, 0, 100, 22, 101), "
              "(50, 2, 'Vaso', 2, 15, 10, 27, 10, 102)");
    // Two halves of the total, 2 x 75.85 = 151.70.
    v.execute("insert into FatturaScadenze (Fattura_ID, Numero, DataScadenza, Importo, Tipo, Pagato, ModPagamento_Id) "
              "values (50, 1, #4/10/2024#, 75.85, 'F', false, 1), (50, 2, #5/10/2024#, 75.85, 'F', false, 1)");
    const std::optional<einvoice::DatiFattura> d = einvoice::LeggiFattura(v, 50);
    ASSERT_TRUE(d);
    const einvoice::FileFattura scritto = einvoice::ScriviFattura(*d, os::today());
    ASSERT_TRUE(scritto.documento) << (scritto.problemi.empty() ? "" : scritto.problemi.front().testo);
    const fs::path file = archivio.folder() / "IT01234567897_00042.xml";
    // salva gives a value that tests false when the file has been written, hence the ASSERT_FALSE.
    ASSERT_FALSE(scritto.documento->salva(file.string()));

    const einvoice::EsitoImportazione e = importa(file.string());
    ASSERT_TRUE(e.riuscito) << e.errore;
    ASSERT_EQ(e.documenti.size(), 1u);
    const std::string id = std::to_string(e.documenti[0]);
    db::Query venduto(&v), comprato(&c);
    // The two column lists must stay in the same order: the loop below compares the fields by
    // position, not by name.
    venduto.sql.setText("select Descrizione, Um, ValoreUnitario, Sconto, TotaleImponibile, AliquotaIva from fattdett "
                        "where NumFatt = 50 order by NumeroRiga");
    comprato.sql.setText("select Descrizione, Um, ValoreUnitario, Sconto, TotaleImponibile, AliquotaIva from Movimenti "
                         "where Fattura_ID = " + id + " order by NumeroRiga");
    venduto.open();
    comprato.open();
    ASSERT_EQ(comprato.recordCount(), 2);
    // The sold lines drive the loop and the bought ones follow; the count asserted above ensures
    // there are two of the latter. Comparing as text covers descriptions and numbers with one
    // check, and the field name tells which column differs.
    for (; !venduto.eof(); venduto.next(), comprato.next())
        for (int i = 0; i < venduto.fieldCount(); ++i)
            EXPECT_EQ(comprato.fields(i).asString(), venduto.fields(i).asString()) << venduto.fields(i).fieldName();
    // Counterpart of valore on the seller's connection, since valore always queries the fixture's
    // archive.
    auto venduta = [&](const std::string& col) {
        db::Query q(&v);
        q.sql.setText("select " + col + " from fattura where Id = 50");
        q.open();
        return q.fields(0).asFloat();
    };
    for (const char* col : {"TotImponibile", "TotImposta", "TotFattura"})
        EXPECT_DOUBLE_EQ(valore(std::string("select ") + col + " from fattura where ID = " + id).asFloat(),
                         venduta(col))
            << col;
    db::Query rate(&c);
    rate.sql.setText("select Importo, DataScadenza from FatturaScadenze where Fattura_ID = " + id + " order by Numero");
    rate.open();
    ASSERT_EQ(rate.recordCount(), 2);
    EXPECT_DOUBLE_EQ(rate.fields(0).asFloat(), 75.85);
    // 10 April, from the literal #4/10/2024# with the month first. Reading it the other way round
    // would give 4 October.
    EXPECT_EQ(rate.fields(1).asDateTime().value, os::encodeDate(2024, 4, 10).value);
    rate.next();
    EXPECT_DOUBLE_EQ(rate.fields(0).asFloat(), 75.85);
    EXPECT_EQ(rate.fields(1).asDateTime().value, os::encodeDate(2024, 5, 10).value);
    // The method is recognised again on the buyer's side from code and number of instalments, MP05
    // and two, and the id must be the buyer's own row, not the seller's.
    EXPECT_EQ(valore("select ModPagamento_Id from fattura where ID = " + id).asInteger(), rate2);
}

}  // namespace
