/*
 * Fills an archive with one linked set of business records by running a fixed list of insert
 * statements over a connection of its own. The master rows come first (payment terms, bank,
 * customer, supplier, article), then the documents that refer to them by Id, with their lines and
 * instalments. The statements run in the order of the list, so a row that others point to is there
 * before them. The texts are long and most amounts have seven digits before the decimal point,
 * which makes the rows useful for checking widths.
 */
#include "support/rows_fixture.h"

#include "platform/db/connection.h"

namespace testing_support {

// The Ids are written into the statements, so the function expects an archive that does not hold
// them yet; a second call would offer the same Ids again. They also tie the rows together:
// customer 1 and supplier 1 use payment terms 2, article 1 names supplier 1, and invoice 10 names
// customer 1, terms 2 and bank 3. When an Id changes, the rows that refer to it have to change
// with it.
void fillWithLongRows(const std::string& connectionString) {
    db::Connection c;
    c.connectionString = connectionString;
    // The connection is local to this call, so a test reads the rows through a connection of its
    // own. No transaction is opened around the inserts.
    c.open();
    // Neighbouring literals join into one statement and only the comma ends it, so a lost comma
    // would merge two inserts. Inside the SQL a doubled quote stands for one: 'dell''Emilia' is
    // stored as dell'Emilia. Dates between # signs put the month first, so #12/27/2026# is the
    // 27/12/2026 named in the descriptions. The document totals agree: 1011940.89 plus 222627 is
    // 1234567.89, the tax being 22% rounded to cents. The article's full price follows the same
    // rate: 1234567.89 times 1.22 gives 1506172.83.
    const char* const statements[] = {
        "insert into ModPagamento (Id, Descrizione, NumeroScadenze, GG1Scadenza, GG2Scadenza) values "
        "(2, 'Bonifico bancario a 30 e 60 giorni fine mese data fattura', 2, 30, 60)",
        "insert into Bank (Id, Banca, Iban, SaldoInizioAnno, Annullato) values (3, 'Banca Popolare dell''Emilia "
        "Romagna - Filiale di Sassuolo', 'IT60X0542811101000000123456', 1234567.89, false)",
        "insert into Clienti (Id, Codice, Cliente, NominativoVisualizzato, NominativoDocumenti, Iva, CodFiscale, Via, "
        "Citta, Cap, Provincia, Pagamento_ID, SaldoInizioAnno, PubblicaAmministrazione, ScissionePagamenti, "
        "Annullato) values (1, 'C000123', 'Onoranze Funebri Fratelli Bertolazzi di Bertolazzi Massimiliano & C. "
        "S.n.c.', 'Onoranze Funebri Fratelli Bertolazzi di Bertolazzi Massimiliano & C. S.n.c.', 'Onoranze Funebri "
        "Fratelli Bertolazzi di Bertolazzi Massimiliano & C. S.n.c.', '01234567897', 'BRTMSM70A01F257X', 'Via "
        "Circonvallazione Nord-Est 1234/B', 'San Michele dei Mucchietti', '41049', 'MO', 2, 1234567.89, false, false, "
        "false)",
        "insert into Fornitor (Id, Codice, Fornitore, Iva, Comune, Pagamento_ID, SaldoInizioAnno, Annullato) values "
        "(1, 'F000045', 'Marmi e Graniti Lavorati dell''Appennino Tosco-Emiliano S.p.A.', '09876543210', "
        "'Castelnovo ne'' Monti', 2, 1234567.89, false)",
        "insert into prezziar (Id, Codice, Barre, Descrizione, Prezzo, PrezzoCompleto, Sconto, AliquotaIva, Iva_Id, "
        "Giacenza, PrezzoFornitore, Fornitore_ID, Fornitore, DataInserimento, Annullato) values (1, 'LAP-GRA-0001', "
        "'8001234567890', 'Lapide in granito nero assoluto lucidato con incisione a mano e lettere in bronzo', "
        "1234567.89, 1506172.83, 12.5, 22, 1, 1234.5, 987654.32, 1, 'Marmi e Graniti Lavorati dell''Appennino "
        "Tosco-Emiliano S.p.A.', #12/27/2026#, false)",
        "insert into fattura (Id, Num, Data, SerieFatturazione, Cliente_ID, Cliente, ModPagamento_Id, Banca_ID, "
        "TotImponibile, TotImposta, TotFattura, Carico, FattNota, Storico, Annullato, "
        "DatiTrasmissione_ProgressivoInvio) values (10, 1234, #12/27/2026#, 'A', 1, 'Onoranze Funebri Fratelli "
        "Bertolazzi di Bertolazzi Massimiliano & C. S.n.c.', 2, 3, 1011940.89, 222627, 1234567.89, false, false, "
        "false, false, '00123'), (11, 12, #12/28/2026#, '', 1, 'Onoranze Funebri Fratelli Bertolazzi di Bertolazzi "
        "Massimiliano & C. S.n.c.', 2, 3, 1011940.89, 222627, 1234567.89, false, true, false, false, '00124')",
        "insert into fattdett (NumFatt, NumeroRiga, Data, Articolo_ID, Codice, Descrizione, Um, ValoreUnitario, "
        "Sconto, AliquotaIva, Iva_Id, TotaleImponibile, ValoreTotale, TipoRiga) values (10, 1, #12/27/2026#, 1, "
        "'LAP-GRA-0001', 'Lapide in granito nero assoluto lucidato con incisione a mano e lettere in bronzo', "
        "1234.5, 1234567.8912, 12.5, 22, 1, 1011940.89, 1234567.89, 'N')",
        "insert into NotaCreditoRighe (NotaCredito_ID, NumeroRiga, Data, Codice, Descrizione, Um, ValoreUnitario, "
        "Sconto, AliquotaIva, TotaleImponibile, ValoreTotale, TipoRiga) values (11, 1, #12/28/2026#, "
        "'LAP-GRA-0001', 'Storno lapide in granito nero assoluto lucidato', 1234.5, 1234567.8912, 12.5, 22, "
        "1011940.89, 1234567.89, 'N')",
        "insert into FatturaScadenze (Fattura_ID, Tipo, Numero, Operazione, DataScadenza, Importo, Pagato, "
        "DataPagamento, Cliente_id, ModPagamento_Id, Banca_ID) values (10, 'F', 1, 'Rata 1 della fattura n. 1234 "
        "del 27/12/2026 - Onoranze Funebri Fratelli Bertolazzi', #1/31/2027#, 1234567.89, true, #1/31/2027#, 1, 2, "
        "3), (10, 'F', 2, 'Rata 2 della fattura n. 1234 del 27/12/2026', #2/28/2027#, 1234567.89, false, null, 1, 2, "
        "3)",
        "insert into finanzia (Data, Operazione, Entrata, Uscita, Tipo, Cliente_id, Fornitore_id, ModPagamento_Id, "
        "Banca_ID, Reparto, Storico, Annullato) values (#12/27/2026#, 'Incasso fattura n. 1234 del 27/12/2026 - "
        "Onoranze Funebri Fratelli Bertolazzi', 1234567.89, 0, 'E', 1, 0, 2, 3, 'Lapidi', false, false), "
        "(#12/28/2026#, 'Pagamento fattura fornitore n. 98765/2026', 0, 1234567.89, 'U', 0, 1, 2, 3, 'Lapidi', false, "
        "false)",
        "insert into PreventiTestata (Id, Numero, Data, Cliente_ID, Cliente, TotImponibile, TotImposta, "
        "TotalePreventivo, Fatturato, Storico, Annullato) values (1, 1234, #12/27/2026#, 1, 'Onoranze Funebri "
        "Fratelli Bertolazzi di Bertolazzi Massimiliano & C. S.n.c.', 1011940.89, 222627, 1234567.89, false, false, "
        "false)",
        "insert into PreventiRighe (Prev_ID, NumeroRiga, Codice, Descrizione, Um, ValoreUnitario, Sconto, AliquotaIva, "
        "TotaleImponibile, ValoreTotale, TipoRiga) values (1, 1, 'LAP-GRA-0001', 'Lapide in granito nero assoluto "
        "lucidato con incisione a mano e lettere in bronzo', 1234.5, 1234567.8912, 12.5, 22, 1011940.89, "
        "1234567.89, 'N')",
        "insert into OrdiniClientiTestata (Id, Numero, NumeroInterno, Data, Cliente_ID, Cliente, TotImponibile, "
        "TotImposta, TotaleOrdine, Fatturato, Storico) values (1, 'ORD-2026/001234', 1234, #12/27/2026#, 1, "
        "'Onoranze Funebri Fratelli Bertolazzi di Bertolazzi Massimiliano & C. S.n.c.', 1011940.89, 222627, "
        "1234567.89, false, false)",
        "insert into Ddt (ID, Numero, Data, Cliente_ID, Cliente, TotImponibile, TotImposta, TotDDT, Fatturato, "
        "Storico, Annullato) values (1, 1234, #12/27/2026#, 1, 'Onoranze Funebri Fratelli Bertolazzi di Bertolazzi "
        "Massimiliano & C. S.n.c.', 1011940.89, 222627, 1234567.89, false, false, false)",
        "insert into TotaliCo (Id, Numero, Data, Cliente_Id, TotImponibile, TotImposta, TotFattura, Fatturato, Pagato, "
        "Storico, Annullato) values (1, 1234, #12/27/2026#, 1, 1011940.89, 222627, 1234567.89, false, false, false, "
        "false)",
        "insert into ContrattiTestata (Id, Numero, Data, Cliente_ID, Cliente, ModPagamento_Id, Note, Chiuso, Storico) "
        "values (1, 1234, #12/27/2026#, 1, 'Onoranze Funebri Fratelli Bertolazzi di Bertolazzi Massimiliano & C. "
        "S.n.c.', 2, 'Concessione trentennale del loculo nel campo B', false, false)",
        "insert into ContrattiRighe (Testata_ID, NumeroRiga, Data, Codice, Descrizione, Um, ValoreUnitario, Sconto, "
        "AliquotaIva, TotaleImponibile, ValoreTotale, TipoRiga, DataInizioPeriodo, DataFinePeriodo, DataPagamento, "
        "Pagato, Chiuso, Fatturato, Storico) values (1, 1, #12/27/2026#, 'LAP-GRA-0001', 'Illuminazione votiva "
        "annuale del loculo n. 1234 nel campo B, fila 12', 1234.5, 1234567.8912, 12.5, 22, 1011940.89, 1234567.89, "
        "'N', #1/1/2027#, #12/31/2027#, #12/27/2026#, true, false, false, false)",
        "insert into Vettore (Descrizione) values ('Trasporti Funebri Internazionali dell''Emilia Occidentale S.r.l.')",
    };
    // The order of the list matters here. Row 10 of fattura comes before its line in fattdett and
    // its two instalments, one paid with a date and one unpaid with a null date. Row 11, the one
    // with FattNota true, comes before the NotaCreditoRighe line that points to it. An exception
    // from execute would leave the loop, and the statements after it would not run.
    for (const char* s : statements) c.execute(s);
}

}  // namespace testing_support
