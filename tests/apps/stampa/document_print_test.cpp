// The printed documents: each one of a small archive with known numbers, requested through the builder, exported
// by the report program to PDF and read back as text.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/db/query.h"
#include "report_program_fixture.h"

namespace {

// The first line of the text holding every one of the pieces; empty when none does.
std::string riga(const std::string& testo, std::initializer_list<const char*> pezzi) {
    // The pieces may stand in any order but must share one line. That ties an amount to its label,
    // where a search of the whole text could find the same figure elsewhere. An empty result makes
    // a later search for an amount fail, so callers need not test for it first.
    std::istringstream in(testo);
    for (std::string r; std::getline(in, r);) {
        bool tutti = true;
        for (const char* p : pezzi) tutti = tutti && r.find(p) != std::string::npos;
        if (tutti) return r;
    }
    return {};
}

// Searches the whole text, so it suits wording and codes that are unique in the document; amounts
// that recur go through riga. Missing pieces are all reported, since EXPECT does not stop the
// loop.
void contiene(const std::string& testo, const std::vector<std::string>& pezzi) {
    for (const std::string& p : pezzi) EXPECT_NE(testo.find(p), std::string::npos) << p << "\n" << testo;
}

// Fixture for the printed documents. A test inserts its rows with plain SQL, makes the document
// the current row of its query with corrente, and calls esporta with the code of the report, which
// gives back the PDF's text. The amounts are inserted ready computed, totals included, so the
// tests compare the print with stored figures.
class DocumentPrint : public ReportProgramFolder {
protected:
    // The statement goes out as it stands: text values need their quotes, and an apostrophe within
    // them must be doubled by the caller.
    void esegui(const std::string& sql) { form_DB->Connessione.execute(sql); }
    // Returns the first column of the row the query opens on, so the condition should match a
    // single row. It serves to fetch the Ids the database assigned to rows just inserted.
    long long id(const std::string& sql) {
        db::Query q(&form_DB->Connessione);
        q.sql.setText(sql);
        q.open();
        return q.fields(0).asInteger();
    }
    // nome is pasted in as a column name. The update has no condition, and TableOpzioni is closed
    // and opened again because an open table would go on holding the values read before the
    // update.
    void opzione(const std::string& nome, bool valore) {
        esegui("update opzioni set " + nome + " = " + (valore ? "true" : "false"));
        form_DB->TableOpzioni.close();
        form_DB->TableOpzioni.open();
    }
    // The document becomes the current row of its query, as its editor leaves it.
    void corrente(db::Query& q, const char* campo, int numero) {
        // Reopening makes rows inserted or changed by SQL since the last opening visible to
        // locate.
        q.close();
        q.open();
        // On failure ASSERT_TRUE leaves this helper alone; the calling test is marked as failed
        // but goes on to its export.
        ASSERT_TRUE(q.locate(campo, db::Value(numero)));
    }

    // VAT rates: 22 %, 10 % and an exempt nature; a bank with its IBAN; a payment method; a customer with VAT
    // number, fiscal code, recipient code and PEC.
    void archivioDocumenti() {
        // Call this first in a test: until then the Id members are 0, and the inserts that follow
        // build their references from them.
        esegui("insert into Iva (Descrizione, Iva, Annullato) values ('Aliquota ordinaria 22%', 22, false)");
        esegui("insert into Iva (Descrizione, Iva, Annullato) values ('Aliquota ridotta 10%', 10, false)");
        // An exempt rate is a row with rate 0 and a nature code. The documents are expected to
        // print N4 where the other rates show their percentage.
        esegui("insert into Iva (Descrizione, Iva, Pa_Natura_Codice, Annullato) values ('Esente art. 10', 0, "
               "'N4', false)");
        // The Ids are assigned by the database, so they are read back by description; the three
        // descriptions must stay distinct.
        iva22 = id("select Id from Iva where Descrizione = 'Aliquota ordinaria 22%'");
        iva10 = id("select Id from Iva where Descrizione = 'Aliquota ridotta 10%'");
        esente = id("select Id from Iva where Descrizione = 'Esente art. 10'");
        esegui("insert into Bank (Banca, Iban, Annullato) values ('Banca Lombarda', 'IT60X0542811101000000123456', "
               "false)");
        banca = id("select Id from Bank where Banca = 'Banca Lombarda'");
        // Two due dates, matching the two instalments that documentoVendita writes.
        esegui("insert into ModPagamento (Descrizione, NumeroScadenze, Annullato) values ('Bonifico 30/60 gg', 2, "
               "false)");
        pagamento = id("select Id from ModPagamento where Descrizione = 'Bonifico 30/60 gg'");
        esegui("insert into Clienti (NominativoDocumenti, NominativoVisualizzato, Iva, CodFiscale, Codice, Pec, Via, "
               "Numero, Cap, Citta, Provincia, Annullato) values ('Marmi Apuani s.r.l.', 'Marmi Apuani s.r.l.', "
               "'01987654321', '01987654321', 'M5UXCR1', 'amministrazione@pec.marmiapuani.it', 'Via Aurelia', "
               "'101', '54033', 'Carrara', 'MS', false)");
        cliente = id("select ID from Clienti where NominativoDocumenti = 'Marmi Apuani s.r.l.'");
    }

    // A sales invoice or credit note of three lines and a description, worked out by hand:
    //   1 x 1.000,00 less 10 %  =   900,00 at 22 % -> 198,00
    //   2 x   150,25            =   300,50 at 10 % ->  30,05
    //   1 x    50,00            =    50,00 exempt N4
    //   taxable 1.250,50, VAT 228,05, withholding 20 % of the taxable 250,10, stamp 2,00
    //   total 1.250,50 + 228,05 - 250,10 + 2,00 = 1.230,45, in two instalments of 615,22 and 615,23.
    long long documentoVendita(const std::string& righe, const std::string& chiave, bool nota) {
        // The header goes into fattura for both kinds, with FattNota telling them apart; righe and
        // chiave name the table of the lines and its column pointing to the header. Date literals
        // are month first, so #3/12/2024# is printed as 12/03/2024. The NCFat fields, the
        // reference to invoice 7/A, are filled in for an invoice too.
        esegui("insert into fattura (Num, SerieFatturazione, Data, Cliente_ID, Cliente, Banca_ID, ModPagamento_Id, "
               "TotImponibile, TotImposta, RitenutaAcconto, RitAccontoAziende, ImportoMarcaBollo, TotFattura, Carico, "
               "FattNota, Storico, NCFattNumRif, NCFattDataRif, NCFatSerieRif) values (15, 'A', #3/12/2024#, " +
               std::to_string(cliente) + ", 'Marmi Apuani s.r.l.', " + std::to_string(banca) + ", " +
               std::to_string(pagamento) + ", 1250.5, 228.05, 250.1, true, 2, 1230.45, false, " +
               (nota ? "true" : "false") + ", false, 7, #3/5/2024#, 'A')");
        // The number alone would not tell an invoice from a credit note numbered 15, so FattNota
        // is part of the condition.
        const long long doc = id("select Id from fattura where Num = 15 and FattNota = " +
                                 std::string(nota ? "true" : "false"));
        const std::string d = std::to_string(doc);
        struct Riga {
            int n;
            const char* descrizione;
            // Holds its own SQL quotes, so that a line without a code can pass a bare null.
            const char* codice;
            const char* valori;  // Um, ValoreUnitario, Sconto, AliquotaIva, TotaleImponibile, ValoreTotale
            // 0 marks a line without a rate and is written as null, as in the purely descriptive
            // fourth line.
            long long iva;
        } tabella[] = {
            {1, "Lapide in marmo bianco", "'LAP02'", "1, 1000, 10, 22, 900, 1098", iva22},
            {2, "Posa in opera", "'POSA'", "2, 150.25, 0, 10, 300.5, 330.55", iva10},
            {3, "Diritti cimiteriali", "null", "1, 50, 0, 0, 50, 50", esente},
            {4, "Lavori eseguiti nel mese di marzo", "null", "null, null, null, null, null, null", 0},
        };
        // The fragments of the table are joined in the order of the column list; a change to that
        // list must be made in valori too. The last value of a line is taxable plus VAT: 900 + 198
        // = 1098 and 300.5 + 30.05 = 330.55.
        for (const Riga& r : tabella)
            esegui("insert into " + righe + " (" + chiave + ", NumeroRiga, Descrizione, Codice, Um, ValoreUnitario, "
                   "Sconto, AliquotaIva, TotaleImponibile, ValoreTotale, Iva_Id) values (" + d + ", " +
                   std::to_string(r.n) + ", '" + r.descrizione + "', " + r.codice + ", " + r.valori + ", " +
                   (r.iva ? std::to_string(r.iva) : "null") + ")");
        // Half of 1.230,45 is 615,225, so the second instalment takes the odd cent. Invoices and
        // credit notes share this table, and Tipo, F or N, says which kind the instalment belongs
        // to.
        for (const char* rata : {"1, #4/30/2024#, 615.22", "2, #5/31/2024#, 615.23"})
            esegui("insert into FatturaScadenze (Fattura_ID, Tipo, Numero, DataScadenza, Importo, ModPagamento_Id, "
                   "Banca_ID) values (" + d + ", '" + (nota ? "N" : "F") + "', " + rata + ", " +
                   std::to_string(pagamento) + ", " + std::to_string(banca) + ")");
        return doc;
    }

    // Ids of the rows written by archivioDocumenti, 0 before it has run.
    long long iva22 = 0, iva10 = 0, esente = 0, banca = 0, pagamento = 0, cliente = 0;
};

// What the sales invoice and the credit note show alike.
void DocumentoDiVendita(const std::string& testo) {
    // Checks the parts common to both documents. The title, the label of the final total and the
    // VAT of a line differ by document or layout and are left to the tests.
    for (const char* p : {"Marmi Apuani s.r.l.", "Via Aurelia 101", "54033 Carrara (MS)", "P. IVA 01987654321",
                          "Codice fiscale 01987654321", "Codice destinatario M5UXCR1",
                          "PEC amministrazione@pec.marmiapuani.it", "n. 15/A del 12/03/2024",
                          "Onoranze Bianchi s.r.l.", "Lapide in marmo bianco", "Lavori eseguiti nel mese di marzo"})
        EXPECT_NE(testo.find(p), std::string::npos) << p << "\n" << testo;
    // The lines: code, quantity, price, discount, rate or nature, amount.
    const std::string r1 = riga(testo, {"LAP02", "Lapide"});
    // Sought on the article's own line, because 900,00 and 22% also belong to the VAT summary.
    for (const char* p : {"1.000,00", "10%", "22%", "900,00"}) EXPECT_NE(r1.find(p), std::string::npos) << p << ": " << r1;
    const std::string r3 = riga(testo, {"Diritti cimiteriali"});
    // The exempt line shows its nature code in place of a percentage.
    for (const char* p : {"N4", "50,00"}) EXPECT_NE(r3.find(p), std::string::npos) << p << ": " << r3;
    // The VAT summary: each rate and nature with its taxable amount and VAT.
    struct {
        // The description finds the summary row, and the amounts must then stand on that same row:
        // 300,50 at 10 % with 30,05 of VAT, for instance.
        const char* descrizione;
        std::vector<const char*> importi;
    } riepilogo[] = {{"Aliquota ordinaria 22%", {"22%", "900,00", "198,00"}},
                     {"Aliquota ridotta 10%", {"10%", "300,50", "30,05"}},
                     {"Esente art. 10", {"N4", "50,00", "0,00"}}};
    for (const auto& g : riepilogo) {
        const std::string r = riga(testo, {g.descrizione});
        // Stops here with the whole text when the row is missing, instead of reporting each of its
        // amounts against an empty line.
        ASSERT_FALSE(r.empty()) << g.descrizione << "\n" << testo;
        for (const char* p : g.importi) EXPECT_NE(r.find(p), std::string::npos) << p << ": " << r;
    }
    // The totals.
    struct {
        // Label and amount have to share a line. The grand total is not listed, since an invoice
        // calls it "Totale fattura" and a credit note "Totale nota di credito".
        const char* etichetta;
        const char* importo;
    } totali[] = {{"Totale imponibile", "1.250,50"}, {"Totale IVA", "228,05"},
                  {"Ritenuta d'acconto", "250,10"},   {"Imposta di bollo", "2,00"}};
    for (const auto& t : totali)
        EXPECT_NE(riga(testo, {t.etichetta}).find(t.importo), std::string::npos)
            << t.etichetta << "\n" << testo;
}

TEST_F(DocumentPrint, TheSalesInvoiceShowsItsBlocksLinesVatSummaryTotalsInstalmentsAndIban) {
    archivioDocumenti();
    documentoVendita("fattdett", "NumFatt", false);
    // Needed after the inserts: the export takes no document number, so the current row of Table3
    // is what selects the invoice.
    corrente(form_DB->Table3, "Num", 15);
    // The same report code gives either layout; the option alone decides which, and the trace
    // names the layout in a failure.
    for (const bool conIva : {false, true}) {
        SCOPED_TRACE(conIva ? "Fatture.rpt" : "FattureNoRigaIva.rpt");
        opzione("DocumentiRigaIvato", conIva);
        const std::string testo = esporta(8);
        DocumentoDiVendita(testo);
        EXPECT_NE(riga(testo, {"Totale fattura"}).find("1.230,45"), std::string::npos) << testo;
        // The VAT of each line only in the layout that shows it.
        const std::string intestazione = riga(testo, {"Descrizione", "Prezzo"});
        // An equality of two conditions checks both ways: the heading must be there with the
        // option on and absent with it off.
        EXPECT_EQ(intestazione.find("Imposta") != std::string::npos, conIva) << intestazione;
        // 198,00 is also in the VAT summary of both layouts, so the check looks at the article's
        // line alone.
        EXPECT_EQ(riga(testo, {"LAP02"}).find("198,00") != std::string::npos, conIva);
        // The instalments and the bank.
        EXPECT_NE(riga(testo, {"30/04/2024"}).find("615,22"), std::string::npos) << testo;
        // The due date picks out the instalment's line, which must hold its amount.
        EXPECT_NE(riga(testo, {"31/05/2024"}).find("615,23"), std::string::npos) << testo;
        contiene(testo, {"Banca: Banca Lombarda", "IBAN IT60X0542811101000000123456", "Bonifico 30/60 gg"});
        // Neither flag has been set yet, so neither statement may appear; the last export of the
        // test, after the update, expects both.
        EXPECT_EQ(testo.find("Scissione dei pagamenti"), std::string::npos);
        EXPECT_EQ(testo.find("assolta in modo virtuale"), std::string::npos);
    }
    // Split payment and the virtual stamp are stated on the invoice.
    esegui("update fattura set ScissionePagamenti = true, MarcaBolloVirtuale = true where Num = 15");
    // Table3 is not reopened after the update: the row stays current, and the export is expected
    // to show the new flags.
    contiene(esporta(8), {"Scissione dei pagamenti (art. 17-ter del DPR 633/1972)",
                          "Imposta di bollo assolta in modo virtuale."});
}

// An invoice above 2^31 cents as the editor stores it: 1.500 x 12.345,677 less 3,25 % = 17.916.663,74625 taxable
// (17.916.663,75), VAT 22 % 3.941.666,02, total 21.858.329,77 in three instalments of 7.286.109,92, 7.286.109,92
// and 7.286.109,93. Every amount is printed whole.
TEST_F(DocumentPrint, AnInvoiceAboveTwentyOneMillionPrintsEveryAmountWhole) {
    archivioDocumenti();
    // No withholding and no stamp, so the total is simply 17.916.663,75 + 3.941.666,02. The header
    // holds amounts rounded to the cent.
    esegui("insert into fattura (Num, Data, Cliente_ID, Cliente, Banca_ID, ModPagamento_Id, TotImponibile, TotImposta, "
           "RitenutaAcconto, RitAccontoAziende, ImportoMarcaBollo, TotFattura, Carico, FattNota, Storico) values (16, "
           "#3/12/2024#, " + std::to_string(cliente) + ", 'Marmi Apuani s.r.l.', " + std::to_string(banca) + ", " +
           std::to_string(pagamento) + ", 17916663.75, 3941666.02, 0, false, 0, 21858329.77, false, false, false)");
    const std::string d = std::to_string(id("select Id from fattura where Num = 16"));
    // The line keeps its taxable amount with five decimals, 17916663.74625, while the header has
    // it rounded to 17916663.75; the print must show the latter as the total.
    esegui("insert into fattdett (NumFatt, NumeroRiga, Descrizione, Codice, Um, ValoreUnitario, Sconto, AliquotaIva, "
           "TotaleImponibile, ValoreTotale, Iva_Id) values (" + d + ", 1, 'Impianto', 'M1', 1500, 12345.677, 3.25, 22, "
           "17916663.74625, 21858329.77, " + std::to_string(iva22) + ")");
    // Three times 7.286.109,92 is a cent short of 21.858.329,77, so the last instalment carries
    // it.
    for (const char* rata : {"1, #4/30/2024#, 7286109.92", "2, #5/31/2024#, 7286109.92", "3, #6/30/2024#, 7286109.93"})
        esegui("insert into FatturaScadenze (Fattura_ID, Tipo, Numero, DataScadenza, Importo, ModPagamento_Id, "
               "Banca_ID) values (" + d + ", 'F', " + rata + ", " + std::to_string(pagamento) + ", " +
               std::to_string(banca) + ")");
    corrente(form_DB->Table3, "Num", 16);
    const std::string testo = esporta(8);
    for (const auto& [etichetta, importo] : {std::pair{"Totale imponibile", "17.916.663,75"},
                                             std::pair{"Totale IVA", "3.941.666,02"},
                                             std::pair{"Totale fattura", "21.858.329,77"}})
        EXPECT_NE(riga(testo, {etichetta}).find(importo), std::string::npos) << etichetta << "\n" << testo;
    EXPECT_NE(riga(testo, {"Aliquota ordinaria 22%"}).find("3.941.666,02"), std::string::npos) << testo;
    // The price has three decimals in the archive, 12345.677, and is printed with two.
    EXPECT_NE(riga(testo, {"M1", "Impianto"}).find("12.345,68"), std::string::npos) << testo;
    // The first and the last instalment are checked, which differ by the cent left over from the
    // division.
    EXPECT_NE(riga(testo, {"30/04/2024"}).find("7.286.109,92"), std::string::npos) << testo;
    EXPECT_NE(riga(testo, {"30/06/2024"}).find("7.286.109,93"), std::string::npos) << testo;
}

TEST_F(DocumentPrint, ALongInvoiceGoesOnOverPagesWithItsColumnHeadings) {
    archivioDocumenti();
    const std::string d = std::to_string(documentoVendita("fattdett", "NumFatt", false));
    // Numbering goes on from the four lines already written, giving seventy. The added lines have
    // zero amounts, so the stored totals of the invoice still agree with its lines.
    for (int n = 5; n <= 70; ++n)
        esegui("insert into fattdett (NumFatt, NumeroRiga, Descrizione, Um, ValoreUnitario, Sconto, AliquotaIva, "
               "TotaleImponibile, ValoreTotale, Iva_Id) values (" + d + ", " + std::to_string(n) + ", 'Riga " +
               std::to_string(n) + "', 0, 0, 0, 22, 0, 0, " + std::to_string(iva22) + ")");
    corrente(form_DB->Table3, "Num", 15);
    const std::string testo = esporta(8);
    contiene(testo, {"Fattura - n. 15/A del 12/03/2024 (segue)", "Pagina 2 di", "Riga 70",
                     "IBAN IT60X0542811101000000123456"});
    // The mark stands in the heading of a continued page, so a column heading found from here on
    // belongs to a later page and not to the first.
    const size_t seconda = testo.find("(segue)");
    EXPECT_NE(testo.find("Descrizione", seconda), std::string::npos) << "the headings again";
    // Positions in the text follow the printed order: the totals must come after the last line,
    // not at the foot of the first page.
    EXPECT_GT(testo.find("Totale fattura"), testo.find("Riga 70"));
}

TEST_F(DocumentPrint, TheCreditNoteIsTheInvoicesTwinWithItsReference) {
    archivioDocumenti();
    // Same header values as the invoice, but the lines go to the credit notes' own table; this is
    // why the query made current is TableNotaCredito and not Table3.
    documentoVendita("NotaCreditoRighe", "NotaCredito_ID", true);
    corrente(form_DB->TableNotaCredito, "Num", 15);
    for (const bool conIva : {false, true}) {
        SCOPED_TRACE(conIva ? "NoteCredito.rpt" : "NoteCreditoNoRigaIva.rpt");
        opzione("DocumentiRigaIvato", conIva);
        const std::string testo = esporta(4);
        DocumentoDiVendita(testo);
        // The reference is put together from the number, series and date in the NCFat fields of
        // the header: 7, A and 5 March 2024.
        contiene(testo, {"Nota di credito n. 15/A", "Riferita alla fattura n. 7/A del 05/03/2024",
                         "IBAN IT60X0542811101000000123456"});
        EXPECT_NE(riga(testo, {"Totale nota di credito"}).find("1.230,45"), std::string::npos) << testo;
        // As for the invoice, the line's VAT depends on DocumentiRigaIvato, here with report code
        // 4 for both layouts.
        EXPECT_EQ(riga(testo, {"LAP02"}).find("198,00") != std::string::npos, conIva);
        EXPECT_NE(riga(testo, {"30/04/2024"}).find("615,22"), std::string::npos) << testo;
        EXPECT_EQ(testo.find("Verdi Lucia"), std::string::npos) << "another credit note";
    }
}

// A contract of three rows, one of them closed, with one deceased person:
//   1 x 2.000,00 at 22 %  = 2.000,00 + 440,00 = 2.440,00   open
//   1 x    40,98 at 22 %  =    40,98 +   9,02 =    50,00   closed
//   1 x    15,00 exempt   =    15,00           =    15,00   open
//   the contract: taxable 2.055,98, VAT 449,02, total 2.505,00; the receipt (open rows): 2.015,00, 440,00, 2.455,00.
TEST_F(DocumentPrint, TheContractShowsEveryRowAndTheReceiptTheOpenOnes) {
    archivioDocumenti();
    // The receipt is not a row of its own: its number and date, 21 of 3 February, are fields of
    // the contract.
    esegui("insert into ContrattiTestata (Numero, Data, Cliente_ID, Cliente, Note, Storico, NumeroRicevuta, "
           "DataRicevuta) values (9, #2/1/2024#, " + std::to_string(cliente) +
           ", 'Marmi Apuani s.r.l.', 'Loculo fila 3', false, 21, #2/3/2024#)");
    const std::string contratto = std::to_string(id("select Id from ContrattiTestata where Numero = 9"));
    struct {
        int n;
        const char* descrizione;
        // The last value, Chiuso, decides whether the receipt shows the row; the contract prints
        // it either way.
        const char* valori;  // Um, ValoreUnitario, AliquotaIva, TotaleImponibile, ValoreTotale, Chiuso
        long long iva;
    } righe[] = {{1, "Concessione loculo trentennale", "1, 2000, 22, 2000, 2440, false", iva22},
                 {2, "Illuminazione votiva 2024", "1, 40.98, 22, 40.98, 50, true", iva22},
                 {3, "Diritti di segreteria", "1, 15, 0, 15, 15, false", esente}};
    // Row 2 is rounded to the cent: 22 % of 40,98 is 9,0156, hence 9,02 and a total of 50,00.
    for (const auto& r : righe)
        esegui("insert into ContrattiRighe (Testata_ID, NumeroRiga, Descrizione, Um, ValoreUnitario, AliquotaIva, "
               "TotaleImponibile, ValoreTotale, Chiuso, Iva_Id) values (" + contratto + ", " + std::to_string(r.n) +
               ", '" + r.descrizione + "', " + r.valori + ", " + std::to_string(r.iva) + ")");
    // The person must be stored before the link below, which looks up the Id by surname. The date
    // of death and the position are given here alone, so the contract has to fetch them through
    // that link.
    esegui("insert into Defunti (Cognome, Nome, NominativoDocumenti, NominativoVisualizzato, DataMorte, Posizione) "
           "values ('Apuani', 'Pietro', 'Apuani Pietro', 'Apuani Pietro', #1/28/2024#, 'Loculo 3/12')");
    esegui("insert into ContrattiDefunti (Testata_ID, Defunto_ID, Defunto) values (" + contratto + ", " +
           std::to_string(id("select Id from Defunti where Cognome = 'Apuani'")) + ", 'Apuani Pietro')");
    // Set once for both exports: contract and receipt are two prints of the same current row.
    corrente(form_DB->TableContrattiTestata, "Numero", 9);

    const std::string contrattoPdf = esporta(68);
    contiene(contrattoPdf, {"Contratto", "n. 9 del 01/02/2024", "Marmi Apuani s.r.l.", "Via Aurelia 101",
                            "Ricevuta n. 21 del 03/02/2024", "Apuani Pietro", "28/01/2024", "Loculo 3/12",
                            "Illuminazione votiva 2024", "Note: Loculo fila 3", "Il cliente", "Per la ditta"});
    // Has a name, unlike the other small tables of these tests, because the lambda below takes a
    // vector of it.
    struct Gruppo {
        const char* descrizione;
        std::vector<const char*> importi;
    };
    // Used for both prints. A missing row ends the lambda, not the test, so the checks after the
    // call still run.
    auto riepilogo = [](const std::string& testo, const std::vector<Gruppo>& gruppi) {
        for (const auto& g : gruppi) {
            const std::string r = riga(testo, {g.descrizione});
            ASSERT_FALSE(r.empty()) << g.descrizione << "\n" << testo;
            for (const char* p : g.importi) EXPECT_NE(r.find(p), std::string::npos) << p << ": " << r;
        }
    };
    // The 22 % group joins the open and the closed row: 2.000,00 + 40,98 = 2.040,98 taxable and
    // 440,00 + 9,02 = 449,02 of VAT.
    riepilogo(contrattoPdf, {{"Aliquota ordinaria 22%", {"22%", "2.040,98", "449,02", "2.490,00"}},
                             {"Esente art. 10", {"N4", "15,00"}}});
    // "Totale" alone could match another line, so the VAT amount is added to single out the row of
    // grand totals.
    EXPECT_NE(riga(contrattoPdf, {"Totale", "449,02"}).find("2.505,00"), std::string::npos) << contrattoPdf;

    const std::string ricevuta = esporta(7);
    contiene(ricevuta, {"Ricevuta", "n. 21 del 03/02/2024", "contratto n. 9 del 01/02/2024", "Marmi Apuani s.r.l.",
                        "Apuani Pietro", "Concessione loculo trentennale", "Diritti di segreteria", "Per ricevuta"});
    // The contract above must show this row, so its absence here comes from Chiuso and not from
    // missing data.
    EXPECT_EQ(ricevuta.find("Illuminazione votiva"), std::string::npos) << "a closed row";
    // Without the closed row the group falls to 2.000,00 and 440,00, and the receipt to 2.440,00 +
    // 15,00 = 2.455,00.
    riepilogo(ricevuta, {{"Aliquota ordinaria 22%", {"22%", "2.000,00", "440,00", "2.440,00"}},
                         {"Esente art. 10", {"N4", "15,00"}}});
    EXPECT_NE(riga(ricevuta, {"Totale", "440,00"}).find("2.455,00"), std::string::npos) << ricevuta;
}

TEST_F(DocumentPrint, TheMissingPaymentsListTheCustomersOfThisWorkstationOnly) {
    archivioDocumenti();
    esegui("insert into TempPagamentiMancanti (Cliente_ID, UltimaDataPagamento, ContrattoNumero, NomeComputer) "
           "values (" + std::to_string(cliente) + ", #6/15/2022#, 9, '" + NomeComputerLocale + "')");
    // This row has no date of last payment, yet its customer must be listed and counted.
    esegui("insert into TempPagamentiMancanti (Cliente_ID, ContrattoNumero, NomeComputer) values (1, 4, '" +
           NomeComputerLocale + "')");
    esegui("insert into TempPagamentiMancanti (Cliente_ID, ContrattoNumero, NomeComputer) values (2, 5, "
           "'ALTRAPOSTAZIONE')");
    // No corrente before this export: the rows come from the temporary table, picked by
    // workstation name. The count of 2 leaves out the third row.
    const std::string testo = esporta(12);
    contiene(testo, {"Contratti senza pagamenti", "Rossi Mario", "Clienti da sollecitare: 2"});
    const std::string marmi = riga(testo, {"Marmi Apuani s.r.l."});
    // The space before the 9 asks for a number that starts with it, so a 9 inside another figure
    // does not match.
    for (const char* p : {"Via Aurelia 101", "15/06/2022", " 9"}) EXPECT_NE(marmi.find(p), std::string::npos) << p << ": " << marmi;
    EXPECT_EQ(testo.find("Verdi Lucia"), std::string::npos) << "another workstation's row";
}

// The lines of a quote, order, delivery note or voucher, with their VAT rates by description.
struct RigaSemplice {
    // Put between quotes by the insert, whereas valori goes in bare as six SQL values.
    const char* descrizione;
    const char* valori;  // Um, ValoreUnitario, Sconto, AliquotaIva, TotaleImponibile, ValoreTotale
    const char* iva;     // the VAT rate's description
};

// Adds to the fixture a writer of lines for the documents whose line tables share the same
// columns; the test inserts the header itself and passes its Id.
class OtherDocumentPrint : public DocumentPrint {
protected:
    // tabella and chiave name the line table and its column pointing to the header, testata is the
    // header's Id. Rates are looked up by description, so archivioDocumenti must have run and the
    // text must match it exactly.
    void righe(const std::string& tabella, const std::string& chiave, long long testata,
               std::initializer_list<RigaSemplice> righe) {
        int n = 0;
        // Lines are numbered from 1 in the order given, as ++n counts before its value is used.
        for (const RigaSemplice& r : righe)
            esegui("insert into " + tabella + " (" + chiave + ", NumeroRiga, Descrizione, Um, ValoreUnitario, Sconto, "
                   "AliquotaIva, TotaleImponibile, ValoreTotale, Iva_Id) values (" + std::to_string(testata) + ", " +
                   std::to_string(++n) + ", '" + r.descrizione + "', " + r.valori + ", " +
                   std::to_string(id(std::string("select Id from Iva where Descrizione = '") + r.iva + "'")) + ")");
    }
};

// A quote of 1 x 800,00 at 22 % (176,00) and 1 x 100,00 exempt: taxable 900,00, VAT 176,00, withholding 20 %
// 180,00, stamp 2,00, total 900,00 + 176,00 - 180,00 + 2,00 = 898,00.
TEST_F(OtherDocumentPrint, TheQuoteInEachLayoutAndHalf) {
    archivioDocumenti();
    esegui("insert into PreventiTestata (Numero, Data, Cliente_ID, Cliente, TotImponibile, TotImposta, "
           "RitenutaAcconto, RitAccontoAziende, ImportoMarcaBollo, TotalePreventivo, Storico) values (12, #3/20/2024#, " +
           std::to_string(cliente) + ", 'Marmi Apuani s.r.l.', 900, 176, 180, true, 2, 898, false)");
    // The shared customer has no telephone numbers; they are added here for the half-page layout,
    // the one expected to print them.
    esegui("update Clienti set Telefono = '0585 123456', Cellulare = '333 1234567' where ID = " +
           std::to_string(cliente));
    righe("PreventiRighe", "Prev_ID", id("select Id from PreventiTestata where Numero = 12"),
          {{"Monumento in granito", "1, 800, 0, 22, 800, 976", "Aliquota ordinaria 22%"},
           {"Pratica comunale", "1, 100, 0, 0, 100, 100", "Esente art. 10"}});
    corrente(form_DB->Table16, "Numero", 12);
    struct {
        const char* nome;
        int codice;
        // The two options set before the export. With code 5 they choose among three layouts; the
        // half page has its own code, 6.
        bool rigaIvato, prezzo;
        // What the layout must show: prices on the lines, VAT on the lines, the summary by rate,
        // the customer's telephone numbers.
        bool prezzi, impostaRiga, riepilogo, telefoni;
    } casi[] = {
        {"Preventivi.rpt", 5, true, true, true, true, true, false},
        {"PreventiviNoRigaIva.rpt", 5, false, true, true, false, true, false},
        {"Preventivi2.rpt", 5, true, false, false, false, true, false},
        {"PreventiviMeta.rpt", 6, true, true, true, false, false, true},
    };
    // Both options are set anew in each round, so no case depends on what the one before it left
    // behind.
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        opzione("DocumentiRigaIvato", c.rigaIvato);
        opzione("PrezzoPreventivo", c.prezzo);
        const std::string testo = esporta(c.codice);
        contiene(testo, {"Preventivo", "n. 12 del 20/03/2024", "Marmi Apuani s.r.l.", "Via Aurelia 101",
                         "P. IVA 01987654321", "Monumento in granito", "Pratica comunale", "Per accettazione"});
        // These totals are due in all four layouts, even in the one without prices on its lines.
        // Writing std::pair for the first element lets the type of the list be deduced; the others
        // can then be plain braces.
        for (const auto& [etichetta, importo] : {std::pair{"Totale imponibile", "900,00"}, {"Totale IVA", "176,00"},
                                                 {"Ritenuta d'acconto", "180,00"}, {"Imposta di bollo", "2,00"},
                                                 {"Totale preventivo", "898,00"}})
            EXPECT_NE(riga(testo, {etichetta}).find(importo), std::string::npos) << etichetta << "\n" << testo;
        const std::string monumento = riga(testo, {"Monumento in granito"});
        // Looked up on the line itself, since 800,00 also stands in the VAT summary and would be
        // found there in the layout without prices.
        EXPECT_EQ(monumento.find("800,00") != std::string::npos, c.prezzi) << monumento;
        EXPECT_EQ(monumento.find("176,00") != std::string::npos, c.impostaRiga) << monumento;
        // riga returns an empty string unless description, taxable amount and VAT share a line, so
        // an empty result means that there is no summary row.
        EXPECT_EQ(riga(testo, {"Aliquota ordinaria 22%", "800,00", "176,00"}).empty(), !c.riepilogo) << testo;
        EXPECT_EQ(testo.find("Tel. 0585 123456 - Cell. 333 1234567") != std::string::npos, c.telefoni) << testo;
    }
}

// An order of 3 x 120,00 at 10 %: taxable 360,00, VAT 36,00, total 396,00; with its CIG and CUP.
TEST_F(OtherDocumentPrint, TheCustomerOrderWithItsCigAndCup) {
    archivioDocumenti();
    esegui("insert into OrdiniClientiTestata (Numero, Data, Cliente_ID, Cliente, CodiceCig, CodiceCup, TotImponibile, "
           "TotImposta, TotaleOrdine, Storico) values (5, #3/18/2024#, " + std::to_string(cliente) +
           ", 'Marmi Apuani s.r.l.', 'ZA1B2C3D4E', 'J41E20000010001', 360, 36, 396, false)");
    // 3 x 120,00 gives 360,00, and 10 % of it 36,00: the line total of 396 equals the order's,
    // this being its single line.
    righe("OrdiniClientiRighe", "Ordine_ID", id("select Id from OrdiniClientiTestata where Numero = 5"),
          {{"Vaso portafiori in bronzo", "3, 120, 0, 10, 360, 396", "Aliquota ridotta 10%"}});
    corrente(form_DB->TableOrdiniClientiTestata, "Numero", 5);
    const std::string testo = esporta(89);
    contiene(testo, {"Ordine del cliente", "n. 5 del 18/03/2024", "Marmi Apuani s.r.l.", "CIG ZA1B2C3D4E",
                     "CUP J41E20000010001", "Codice destinatario M5UXCR1"});
    // The four pieces must meet on one line, which proves the summary row; the order's total is
    // checked on its own label below.
    EXPECT_FALSE(riga(testo, {"Aliquota ridotta 10%", "360,00", "36,00", "396,00"}).empty()) << testo;
    EXPECT_NE(riga(testo, {"Totale ordine"}).find("396,00"), std::string::npos) << testo;
}

// A supplier order of 2 x 10,00 less 10 % then 5 % at 22 %: taxable 17,10, VAT 3,76, total 20,86, addressed to the
// supplier.
TEST_F(OtherDocumentPrint, TheSupplierOrderWithItsSupplierAndTotals) {
    archivioDocumenti();
    // The order copies the supplier's name but not the address or the VAT number, so the print has
    // to reach them through Fornitore_ID.
    esegui("insert into Fornitor (Fornitore, VIA, Numero, Cap, Comune, Provincia, Iva) values ('Ferramenta Rossi', "
           "'Via Roma', '3', '54100', 'Massa', 'MS', '01234567897')");
    esegui("insert into OrdiniTestata (Numero, Data, Fornitore_ID, Fornitore, TotImponibile, TotImposta, TotaleOrdine, "
           "Storico) values (7, #3/22/2024#, " + std::to_string(id("select ID from Fornitor where Fornitore = "
           "'Ferramenta Rossi'")) + ", 'Ferramenta Rossi', 17.1, 3.76, 20.86, false)");
    // Written without righe, as this table also takes a code and a second discount. The discounts
    // apply in turn: 20,00 less 10 % is 18,00, less 5 % is 17,10; a single 15 % would give 17,00.
    esegui("insert into OrdiniRighe (Ordine_ID, Codice, Descrizione, Um, ValoreUnitario, Sconto, Sconto2, AliquotaIva, "
           "TotaleImponibile, ValoreTotale) values (" + std::to_string(id("select ID from OrdiniTestata where Numero = 7")) +
           ", 'V1', 'Vite a legno', 2, 10, 10, 5, 22, 17.1, 20.86)");
    corrente(form_DB->TableOrdiniTestata, "Numero", 7);
    const std::string testo = esporta(110);
    contiene(testo, {"Ordine al fornitore", "n. 7 del 22/03/2024", "Ferramenta Rossi", "Via Roma 3",
                     "54100 Massa (MS)", "P. IVA 01234567897", "Vite a legno"});
    for (const auto& [etichetta, importo] :
         {std::pair{"Totale imponibile", "17,10"}, {"Totale IVA", "3,76"}, {"Totale ordine", "20,86"}})
        EXPECT_NE(riga(testo, {etichetta}).find(importo), std::string::npos) << etichetta << "\n" << testo;
}

// A delivery note of 2 x 500,00 and a transport charge of 30,00, both at 22 %: taxable 1.030,00, VAT 226,60,
// total 1.256,60.
TEST_F(OtherDocumentPrint, TheDeliveryNoteWithItsGoodsAndTransport) {
    archivioDocumenti();
    // Comes before the delivery note, which refers to the carrier by Id.
    esegui("insert into Vettore (Descrizione, Annullato) values ('Trasporti Rapidi s.n.c.', false)");
    // The hour is stored as text and printed as it is, 09.05; the series B joins the number as
    // 8/B.
    esegui("insert into Ddt (Numero, Data, Ora, SerieFatturazione, Cliente_ID, Cliente, DestinazioneMerce, "
           "Vettore_ID, Natura, Qualita, Quantita, TotImponibile, TotImposta, TotDDT, Storico) values (8, #3/14/2024#, "
           "'09.05', 'B', " + std::to_string(cliente) + ", 'Marmi Apuani s.r.l.', 'Cimitero di Turigliano, Carrara', " +
           std::to_string(id("select Id from Vettore where Descrizione = 'Trasporti Rapidi s.n.c.'")) +
           ", 'Lastre di marmo', 'Bianco Carrara', '2 colli', 1030, 226.6, 1256.6, false)");
    // Transport is a line like any other: 1.000,00 + 30,00 makes the taxable 1.030,00, and
    // 1.220,00 + 36,60 the total of 1.256,60.
    righe("DDTRighe", "DDT_ID", id("select ID from Ddt where Numero = 8"),
          {{"Lastra in marmo bianco", "2, 500, 0, 22, 1000, 1220", "Aliquota ordinaria 22%"},
           {"Spese di trasporto", "1, 30, 0, 22, 30, 36.6", "Aliquota ordinaria 22%"}});
    corrente(form_DB->Table13, "Numero", 8);
    const std::string testo = esporta(106);
    contiene(testo, {"Documento di trasporto", "n. 8/B del 14/03/2024 ore 09.05", "Marmi Apuani s.r.l.",
                     "Cimitero di Turigliano, Carrara", "Natura dei beni: Lastre di marmo", "Quantità: 2 colli",
                     "Vettore: Trasporti Rapidi s.n.c.", "Firma del conducente", "Firma del destinatario"});
    // The charge must appear among the lines with its own amount, not just within the totals.
    EXPECT_NE(riga(testo, {"Spese di trasporto"}).find("30,00"), std::string::npos) << testo;
    for (const auto& [etichetta, importo] : {std::pair{"Totale imponibile", "1.030,00"}, {"Totale IVA", "226,60"},
                                             {"Totale documento", "1.256,60"}})
        EXPECT_NE(riga(testo, {etichetta}).find(importo), std::string::npos) << etichetta << "\n" << testo;
}

// A voucher of 1 x 50,00 at 22 %: 50,00 + 11,00 = 61,00; paid, then not.
TEST_F(OtherDocumentPrint, TheVoucherPaidAndUnpaid) {
    archivioDocumenti();
    esegui("insert into TotaliCo (Numero, Data, Cliente_Id, TotImponibile, TotImposta, TotFattura, Pagato, Storico) "
           "values (3, #3/22/2024#, " + std::to_string(cliente) + ", 50, 11, 61, true, false)");
    // The voucher's lines are kept in Conti and its header in TotaliCo, linked by Testata_ID.
    righe("Conti", "Testata_ID", id("select Id from TotaliCo where Numero = 3"),
          {{"Fiori recisi", "1, 50, 0, 22, 50, 61", "Aliquota ordinaria 22%"}});
    // One voucher serves both cases: its flag is rewritten in each round and the rest stays the
    // same.
    for (const bool pagato : {true, false}) {
        SCOPED_TRACE(pagato);
        esegui(std::string("update TotaliCo set Pagato = ") + (pagato ? "true" : "false"));
        // Inside the loop because Table15 must be read again after the update, or the row would
        // still hold the previous value of Pagato.
        corrente(form_DB->Table15, "Numero", 3);
        const std::string testo = esporta(107);
        contiene(testo, {"Buono", "n. 3 del 22/03/2024", "Marmi Apuani s.r.l.", "Fiori recisi",
                         pagato ? "Pagato: Sì" : "Pagato: No"});
        // The summary row must hold the rate with 50,00, 11,00 and 61,00 whether or not the
        // voucher is paid.
        EXPECT_FALSE(riga(testo, {"Aliquota ordinaria 22%", "50,00", "11,00", "61,00"}).empty()) << testo;
        EXPECT_NE(riga(testo, {"Totale buono"}).find("61,00"), std::string::npos) << testo;
    }
}

}  // namespace
