/*
 * Registers the sales tables with the schema registry in two steps: declareTables gives the
 * columns and the delete rules, declareIndexes the indexes on those same columns. Invoices and
 * credit notes of both sides share one header table and are told apart by two flags, while quotes,
 * orders, delivery notes and vouchers each have their own header and line tables. Tables and
 * columns are tied together only by names in strings, which the compiler doesn't check, so a
 * renamed column must be followed through both functions.
 */
#include "sales/tables.h"

#include <string>
#include <utility>
#include <vector>

#include "shared/line_tables.h"

namespace sales {
namespace {

using Description = shared::LineDescription;

// The columns every sales document line shares.
db::TableDef documentLine(std::string table, std::string key, std::string parent, Description description) {
    // The shared helper starts the table from its key, its parent column and the kind of
    // description, and the columns below are added to that. Each caller then chains its own extras
    // onto the returned definition. Annullato is left to the callers, since order lines are
    // declared without it.
    db::TableDef t = shared::documentLineTable(std::move(table), std::move(key), std::move(parent), description);
    t.text("TipoRiga")
        .text("Reparto")
        .longInt("ContabilitaConti_ID")
        .dateTime("DataInizioPeriodo")
        .dateTime("DataFinePeriodo")
        .text("RiferimentoAmministrazione")
        .text("Note")
        .yesNo("Storico");
    return t;
}

// Every document header of both sides: sales invoices (Carico and FattNota false), customer credit notes (FattNota),
// purchase invoices (Carico) and supplier credit notes (both).
db::TableDef fattura() {
    // The closing money call names again the five amounts already declared with doubleReal. A new
    // amount column therefore needs both entries to be treated like the others, and the same
    // pattern holds for the other tables with amounts.
    return db::TableDef("fattura")
        .counter("Id")
        .dateTime("Data")
        .longInt("Num")
        .text("SerieFatturazione")
        .longInt("Cliente_ID")
        .text("Cliente")
        .longInt("Banca_ID")
        .longInt("ModPagamento_Id")
        .doubleReal("TotImponibile")
        .doubleReal("TotImposta")
        .doubleReal("RitenutaAcconto")
        .yesNo("RitAccontoAziende")
        .text("IdMarcaBollo")
        .doubleReal("ImportoMarcaBollo")
        .yesNo("MarcaBolloVirtuale")
        .doubleReal("TotFattura")
        .yesNo("NonNumerare")
        .yesNo("ScissionePagamenti")
        .yesNo("ConaiAssolto")
        .yesNo("Depositata")
        .text("Causale")
        .text("Note")
        .yesNo("Carico")
        .yesNo("FattNota")
        .yesNo("Storico")
        .yesNo("Annullato")
        .longInt("Finanzia_id")
        // transport
        .longInt("Colli")
        .longInt("Porto_ID")
        .longInt("Aspetto_ID")
        .longInt("Personale_ID")
        .longInt("Vettore_ID")
        .dateTime("datatrasporto")
        .yesNo("DatiTrasporto")
        .yesNo("DatiAnagraficiVettore")
        // electronic invoice
        .yesNo("EsportatoXml")
        .yesNo("ImportatoXml")
        .longInt("DatiTrasmissione_NumeroInterno")
        .text("DatiTrasmissione_ProgressivoInvio")
        .text("DatiTrasmissione_FormatoTrasmissione")
        .text("DatiGenerali_Divisa")
        // the invoice a credit note refers to
        .longInt("NCFattIDRif")
        .longInt("NCFattNumRif")
        .dateTime("NCFattDataRif")
        .text("NCFatSerieRif")
        .text("NCFattNumRifCarico")
        // purchase documents
        .longInt("Fornitore_ID")
        .text("Fornitore")
        .text("NumeroCarico")
        .longInt("ProgressivoCarico")
        .dateTime("DataRegistrazione")
        .text("Immagine")
        .money({"TotImponibile", "TotImposta", "RitenutaAcconto", "ImportoMarcaBollo", "TotFattura"});
}

}  // namespace

// All tables of this function are added before the first delete rule names them. A rule reads as:
// the column of the first table names a row of the other table, and that row can't be deleted
// while it is named. Tables such as Clienti, Iva and prezziar are referred to by name here but not
// added here.
void declareTables(db::SchemaRegistry& schema) {
    schema.add(fattura());

    // NumFatt is the link to the fattura header, as the delete rules below show, although it reads
    // like the invoice number, which is Num on the header. Of the three further links only
    // ContrattoRiga_ID gets a delete rule; Prev_ID and Scarico_ID are just indexed.
    schema.add(documentLine("fattdett", "IDX", "NumFatt", Description::Memo)
                   .longInt("ContrattoRiga_ID")
                   .longInt("Prev_ID")
                   .longInt("Scarico_ID")
                   .text("Scaffale")
                   .yesNo("Annullato"));

    // Both links lead to fattura, because a credit note is itself a row there: NotaCredito_ID is
    // the note the line belongs to, Fattura_ID another document the line names. A line with
    // NotaCredito_ID 12 and Fattura_ID 7 holds back the deletion of both row 12 and row 7.
    schema.add(documentLine("NotaCreditoRighe", "IDX", "NotaCredito_ID", Description::Memo)
                   .longInt("Fattura_ID")
                   .yesNo("Annullato"));

    // Instalments of every document kind: Tipo "F" sales invoice, "N" customer credit note, "C" purchase invoice,
    // "B" supplier credit note.
    schema.add(db::TableDef("FatturaScadenze")
                   .counter("Id")
                   .longInt("Fattura_ID")
                   .text("Tipo")
                   .longInt("Numero")
                   .text("Operazione", 200)
                   .dateTime("DataScadenza")
                   .doubleReal("Importo")
                   .yesNo("Pagato")
                   .dateTime("DataPagamento")
                   .longInt("ModPagamento_Id")
                   .longInt("Banca_ID")
                   .longInt("Cliente_id")
                   .longInt("Fornitore_id")
                   .longInt("Finanzia_id")
                   .text("Dettagli")
                   .text("Note")
                   .text("File")
                   .yesNo("TemporaneaSelezionata")
                   .yesNo("Annullato")
                   .money({"Importo"}));

    // Instalments chosen for a cumulative payment, one set of rows per workstation.
    schema.add(db::TableDef("TempFatturaScadenzeCumulativo")
                   .counter("id")
                   .text("NomeComputer")
                   .longInt("Scadenza_Id"));

    // Invoices and delivery notes store the series as text and not this table's Id, and the
    // choosers use Serie as their key. That is why no delete rule refers to this table, and why
    // changing Serie in a row here leaves the documents already written with their old text.
    schema.add(db::TableDef("SerieFatturazione")
                   .counter("Id")
                   .text("Serie")
                   .text("Descrizione")
                   .text("Note")
                   .yesNo("Annullato"));

    // Links of an invoice to what was imported into it or billed with it.
    schema.add(db::TableDef("FatturaPreventiviRighe")
                   .counter("Id")
                   .longInt("Fattura_ID")
                   .longInt("Preventivo_Id")
                   .longInt("Numero")
                   .dateTime("Data"));
    // Goes down to the single contract line: Contratto_Id names the contract and Riga_ID its line,
    // with the dates of the period kept on the link itself. Nothing declared here limits a line to
    // one link, so the same Riga_ID can stand under several invoices with different periods.
    schema.add(db::TableDef("FatturaContrattiRighe")
                   .counter("Id")
                   .longInt("Fattura_ID")
                   .longInt("Contratto_Id")
                   .longInt("Riga_ID")
                   .longInt("Numero")
                   .dateTime("Data")
                   .longInt("NumeroRiga")
                   .dateTime("DataInizioPeriodo")
                   .dateTime("DataFinePeriodo"));
    // A bare pair of links with no counter of its own, so a row can be addressed only by its two
    // columns, and the declaration doesn't stop the same pair from being stored twice. Conto_ID
    // names a voucher header in TotaliCo, not a line in Conti.
    schema.add(db::TableDef("FatturaContiRighe").longInt("Fattura_ID").longInt("Conto_ID"));

    // The grand total has a different name from header to header: TotalePreventivo here,
    // TotaleOrdine on orders, TotDDT on delivery notes, TotFattura on invoices and vouchers. The
    // recount of totals writes to the columns named in the kind's TabelleDocumento record, so
    // renaming one here means changing that record too.
    schema.add(db::TableDef("PreventiTestata")
                   .counter("Id")
                   .longInt("Numero")
                   .dateTime("Data")
                   .longInt("Cliente_ID")
                   .text("Cliente")
                   .text("Note")
                   .doubleReal("TotImponibile")
                   .doubleReal("TotImposta")
                   .doubleReal("RitenutaAcconto")
                   .doubleReal("ImportoMarcaBollo")
                   .doubleReal("TotalePreventivo")
                   .yesNo("RitAccontoAziende")
                   .yesNo("Fatturato")
                   .yesNo("Storico")
                   .yesNo("Annullato")
                   .money({"TotImponibile", "TotImposta", "RitenutaAcconto", "ImportoMarcaBollo", "TotalePreventivo"}));
    // Prev_ID is the parent link of a quote line. fattdett has a column of the same name, but
    // there the parent is NumFatt, so the two must not be treated alike.
    schema.add(documentLine("PreventiRighe", "Id", "Prev_ID", Description::Memo)
                   .text("Scaffale")
                   .yesNo("Annullato"));

    // Unlike the quote's header, this one has neither Annullato nor RitenutaAcconto, so code that
    // runs over several kinds can't count on either column. Numero is text and sorts as text, with
    // "10" before "9"; NumeroInterno is the numeric one.
    schema.add(db::TableDef("OrdiniClientiTestata")
                   .counter("Id")
                   .text("Numero")  // the order's number as the customer gave it
                   .longInt("NumeroInterno")
                   .dateTime("Data")
                   .longInt("Cliente_ID")
                   .text("Cliente")
                   .text("CodiceCig")
                   .text("CodiceCup")
                   .text("CodiceCommessaConvenzione")
                   .text("Note")
                   .doubleReal("TotImponibile")
                   .doubleReal("TotImposta")
                   .doubleReal("ImportoMarcaBollo")
                   .doubleReal("TotaleOrdine")
                   .yesNo("Fatturato")
                   .yesNo("Storico")
                   .money({"TotImponibile", "TotImposta", "ImportoMarcaBollo", "TotaleOrdine"}));
    schema.add(documentLine("OrdiniClientiRighe", "Id", "Ordine_ID", Description::Memo));

    // Quantita on the header is text, like Natura and Qualita, so it can hold wording as well as a
    // figure and can't be summed as it stands. The time is kept in Ora as text, apart from Data.
    schema.add(db::TableDef("Ddt")
                   .counter("ID")
                   .longInt("Numero")
                   .dateTime("Data")
                   .text("Ora")
                   .text("SerieFatturazione")
                   .longInt("Cliente_ID")
                   .text("Cliente")
                   .memo("DestinazioneMerce")
                   .longInt("Personale_ID")
                   .longInt("Vettore_ID")
                   .text("Natura")
                   .text("Qualita")
                   .text("Quantita")
                   .yesNo("Fatturato")
                   .doubleReal("ImportoMarcaBollo")
                   .text("Note")
                   .doubleReal("TotImponibile")
                   .doubleReal("TotImposta")
                   .doubleReal("TotDDT")
                   .yesNo("Storico")
                   .yesNo("Annullato")
                   .money({"ImportoMarcaBollo", "TotImponibile", "TotImposta", "TotDDT"}));
    // Delivery note and voucher lines ask for a Text description, the other four line tables for a
    // Memo. A description copied from a quote or order line into one of these two therefore lands
    // in a different type of column.
    schema.add(documentLine("DDTRighe", "ID", "DDT_ID", Description::Text).yesNo("Annullato"));

    // Vouchers ("Buoni") and their lines.
    schema.add(db::TableDef("TotaliCo")
                   .counter("Id")
                   .longInt("Numero")
                   .dateTime("Data")
                   .longInt("Cliente_Id")
                   .doubleReal("ImportoMarcaBollo")
                   .doubleReal("TotImponibile")
                   .doubleReal("TotImposta")
                   .doubleReal("TotFattura")
                   .text("Note")
                   .yesNo("Fatturato")
                   .yesNo("Pagato")
                   .yesNo("Storico")
                   .yesNo("Annullato")
                   .money({"ImportoMarcaBollo", "TotImponibile", "TotImposta", "TotFattura"}));
    // Despite the short name these are the voucher's lines; the header is TotaliCo, reached
    // through Testata_ID. That header keeps only Cliente_Id, without the copy of the customer's
    // name that the other headers carry, so the name has to be read through the key.
    schema.add(documentLine("Conti", "IDX", "Testata_ID", Description::Text).text("Scaffale").yesNo("Annullato"));

    // What a delete must respect: documents, their lines and instalments keep what they name.
    schema.refuseDelete("fattura",
                        {{"Cliente_ID", "Clienti"}, {"Fornitore_ID", "Fornitor"}, {"Banca_ID", "Bank"},
                         {"ModPagamento_Id", "ModPagamento"}, {"Porto_ID", "FatturaPorto"},
                         {"Aspetto_ID", "FatturaAspetto"}, {"Vettore_ID", "Vettore"}, {"Personale_ID", "Personale"}},
                        "fatture e note di credito");
    // The table refers to itself here: an invoice can't be deleted while a credit note names it in
    // NCFattIDRif. The number, date and series stored beside that key are plain copies and protect
    // nothing. The rule stands apart from the group above because it carries its own description.
    schema.refuseDelete("fattura", "NCFattIDRif", "fattura", "note di credito");
    // The opposite of a refusal: deleting the finanzia row goes ahead and the invoice stays, with
    // only its link emptied. The instalments get the same treatment further down.
    schema.clearOnDelete("fattura", "Finanzia_id", "finanzia");

    // One row for each line table: document is the column of the line that holds the link, header
    // the table it leads to, and description the wording passed with the rules.
    struct Lines {
        const char* table;
        const char* document;
        const char* header;
        const char* description;
    };
    // The same six tables and parent columns are listed again in declareIndexes, so a new kind of
    // line has to be entered in both lists to get its delete rules and its indexes.
    const Lines lines[] = {
        {"fattdett", "NumFatt", "fattura", "righe di fatture"},
        {"NotaCreditoRighe", "NotaCredito_ID", "fattura", "righe di note di credito"},
        {"PreventiRighe", "Prev_ID", "PreventiTestata", "righe di preventivi"},
        {"OrdiniClientiRighe", "Ordine_ID", "OrdiniClientiTestata", "righe di ordini dei clienti"},
        {"DDTRighe", "DDT_ID", "Ddt", "righe di documenti di trasporto"},
        {"Conti", "Testata_ID", "TotaliCo", "righe di buoni"},
    };
    // Each pass adds four rules, 24 for the six tables. For Conti they hold back the voucher
    // header, the article, the VAT rate and the account named by a voucher line. Since the header
    // is covered too, deleting a document means removing its lines first.
    for (const Lines& l : lines) {
        schema.refuseDelete(l.table, l.document, l.header, l.description);
        schema.refuseDelete(l.table, "Articolo_ID", "prezziar", l.description);
        schema.refuseDelete(l.table, "Iva_Id", "Iva", l.description);
        schema.refuseDelete(l.table, "ContabilitaConti_ID", "ContabilitaConti", l.description);
    }
    schema.refuseDelete("fattdett", "ContrattoRiga_ID", "ContrattiRighe", "righe di fatture");
    schema.refuseDelete("NotaCreditoRighe", "Fattura_ID", "fattura", "righe di note di credito");

    // One rule on Fattura_ID serves all four values of Tipo, because invoices and credit notes of
    // both sides are rows of fattura. A document with instalments therefore can't be deleted
    // before they are, whichever side it belongs to.
    schema.refuseDelete("FatturaScadenze",
                        {{"Fattura_ID", "fattura"}, {"ModPagamento_Id", "ModPagamento"}, {"Banca_ID", "Bank"},
                         {"Cliente_id", "Clienti"}, {"Fornitore_id", "Fornitor"}},
                        "scadenze");
    schema.clearOnDelete("FatturaScadenze", "Finanzia_id", "finanzia");

    // Link rows protect both of their ends. If invoice 30 is linked to quote 8, neither can be
    // deleted until the link row is gone; the contract and voucher links below work the same way.
    schema.refuseDelete("FatturaPreventiviRighe", "Fattura_ID", "fattura", "collegamenti tra fatture e preventivi");
    schema.refuseDelete("FatturaPreventiviRighe", "Preventivo_Id", "PreventiTestata",
                        "collegamenti tra fatture e preventivi");
    schema.refuseDelete("FatturaContrattiRighe", "Fattura_ID", "fattura", "collegamenti tra fatture e contratti");
    schema.refuseDelete("FatturaContrattiRighe", "Contratto_Id", "ContrattiTestata",
                        "collegamenti tra fatture e contratti");
    schema.refuseDelete("FatturaContrattiRighe", "Riga_ID", "ContrattiRighe", "collegamenti tra fatture e contratti");
    schema.refuseDelete("FatturaContiRighe", "Fattura_ID", "fattura", "conti delle fatture");
    schema.refuseDelete("FatturaContiRighe", "Conto_ID", "TotaliCo", "conti delle fatture");
    // These rules concern the headers, so a customer with a single quote and no lines on it is
    // already held. Delivery notes add their Personale and Vettore links, which quotes, orders and
    // vouchers don't have.
    schema.refuseDelete("PreventiTestata", "Cliente_ID", "Clienti", "preventivi");
    schema.refuseDelete("OrdiniClientiTestata", "Cliente_ID", "Clienti", "ordini dei clienti");
    schema.refuseDelete("Ddt", "Cliente_ID", "Clienti", "documenti di trasporto");
    schema.refuseDelete("Ddt", "Personale_ID", "Personale", "documenti di trasporto");
    schema.refuseDelete("Ddt", "Vettore_ID", "Vettore", "documenti di trasporto");
    schema.refuseDelete("TotaliCo", "Cliente_Id", "Clienti", "buoni");
}

// The indexes of this folder's tables: the standard filter's Annullato, the columns the screens search,
// the references to other tables and what the program's start-up reads and updates.
void declareIndexes(db::SchemaRegistry& schema) {
    // Invoices and credit notes of both sides: the lists' statements (current documents of one kind in number
    // order), the start-up's history flags by date, the references.
    schema.addIndexes("fattura", {{"Annullato"}, {"Storico", "Data"}, {"Storico", "DataRegistrazione"},
                                  {"Storico", "Carico", "FattNota", "Num"},
                                  {"Storico", "Carico", "FattNota", "ProgressivoCarico"},
                                  {"Carico", "FattNota", "DataRegistrazione", "ProgressivoCarico"}, {"Cliente_ID"},
                                  {"Fornitore_ID"}, {"Banca_ID"}, {"ModPagamento_Id"}, {"Finanzia_id"}, {"Porto_ID"},
                                  {"Aspetto_ID"}, {"Personale_ID"}, {"Vettore_ID"}});
    // The customers' current credit notes, few among the invoices, in key order: the data module's statement of
    // them has no order of its own, and reads its first rows by key.
    schema.addPartialIndex("fattura", "NoteCreditoClienti", {"ID"}, "Storico = 0 AND FattNota = 1 AND Carico = 0");
    // Lines: a document's lines in their order, the first line by number, the references.
    const std::pair<const char*, const char*> lines[] = {{"fattdett", "NumFatt"},          {"NotaCreditoRighe", "NotaCredito_ID"},
                                                         {"PreventiRighe", "Prev_ID"},       {"OrdiniClientiRighe", "Ordine_ID"},
                                                         {"DDTRighe", "DDT_ID"},             {"Conti", "Testata_ID"}};
    // The pair of parent and NumeroRiga finds one document's lines already in line order, and its
    // leading column also serves searches by the parent alone. NumeroRiga needs its own index
    // because a search by number without a document can't make use of its second place in the
    // pair.
    for (auto [table, parent] : lines)
        schema.addIndexes(table, {{parent, "NumeroRiga"}, {"NumeroRiga"}, {"Articolo_ID"}, {"Iva_Id"}, {"ContabilitaConti_ID"}});
    // These are the columns that only some line tables have, which the common loop can't cover.
    // The index on ContrattoRiga_ID also lets the delete rule on contract lines find a naming row
    // without reading the whole table.
    schema.addIndexes("fattdett", {{"Annullato"}, {"ContrattoRiga_ID"}, {"Prev_ID"}, {"Scarico_ID"}});
    schema.addIndexes("NotaCreditoRighe", {{"Annullato"}, {"Fattura_ID"}});
    // OrdiniClientiRighe is absent because it declares no Annullato column to index; fattdett and
    // NotaCreditoRighe got theirs just above.
    for (const char* t : {"PreventiRighe", "DDTRighe", "Conti"}) schema.addIndex(t, {"Annullato"});
    // Instalments: the start-up's paid flags, the reminder of unpaid ones due, the cumulative payments of one
    // kind, the list in date order, the references.
    schema.addIndexes("FatturaScadenze", {{"Annullato"}, {"Pagato", "DataPagamento"}, {"DataPagamento", "DataScadenza"},
                                          {"Tipo", "Pagato", "DataScadenza"}, {"DataScadenza", "Numero"}, {"Fattura_ID"},
                                          {"ModPagamento_Id"}, {"Banca_ID"}, {"Cliente_id"}, {"Fornitore_id"},
                                          {"Finanzia_id"}});
    // The paid and the open instalments of each side, as the four due-date lists select them: in the lists' order
    // (the key breaks ties) with the columns that tell them apart, so that those lists walk their rows in the index
    // alone; and the narrowest index that holds those columns. Their number is kept, so those lists count
    // nothing.
    const std::pair<const char*, const char*> dueDateLists[] = {
        {"PagateClienti", "DataPagamento IS NOT NULL AND Tipo <> 'C' AND Tipo <> 'B'"},
        {"PagateFornitori", "DataPagamento IS NOT NULL AND (Tipo = 'C' OR Tipo = 'B')"},
        {"AperteClienti", "DataPagamento IS NULL AND Tipo <> 'C' AND Tipo <> 'B'"},
        {"AperteFornitori", "DataPagamento IS NULL AND (Tipo = 'C' OR Tipo = 'B')"}};
    // The four conditions divide the instalments by payment date and by side. An unpaid one of
    // Tipo "B" falls in AperteFornitori, and filling in its DataPagamento moves it to
    // PagateFornitori. The date decides, not the Pagato flag. A row whose Tipo is null falls in
    // none of them, since SQL comparisons with null are not true.
    for (auto [rows, condition] : dueDateLists) {
        schema.addPartialIndex("FatturaScadenze", rows, {"DataScadenza", "Numero", "Id", "DataPagamento", "Tipo"}, condition);
        schema.addPartialIndex("FatturaScadenze", rows, {"Tipo", "DataPagamento"}, condition);
        // The indexes and the count all rest on the same condition text. A partial index can serve
        // a query only if the query's own condition implies the index's, so a change to the
        // conditions above must be matched in the statements of the due-date lists.
        schema.addCountedRows("FatturaScadenze", rows, condition);
    }
    // NomeComputer tells one workstation's choice from another's. Scadenza_Id has an index but no
    // delete rule, so a row left over from an earlier choice doesn't hold back the deletion of its
    // instalment.
    schema.addIndexes("TempFatturaScadenzeCumulativo", {{"NomeComputer"}, {"Scadenza_Id"}});
    schema.addIndex("SerieFatturazione", {"Annullato"});
    schema.addIndexes("FatturaPreventiviRighe", {{"Fattura_ID"}, {"Preventivo_Id"}});
    // The three links are indexed one by one because each is searched from its own side: by
    // invoice, by contract and by contract line. Data with NumeroRiga gives the rows by date and,
    // within one date, by line number.
    schema.addIndexes("FatturaContrattiRighe", {{"Fattura_ID"}, {"Contratto_Id"}, {"Riga_ID"}, {"Data", "NumeroRiga"}});
    schema.addIndexes("FatturaContiRighe", {{"Fattura_ID"}, {"Conto_ID"}});
    // Document headers: the current ones in the lists' order, the start-up's history flags by date.
    schema.addIndexes("PreventiTestata", {{"Annullato"}, {"Cliente_ID"}, {"Storico", "Data"}, {"Storico", "Numero"}});
    // There is no index on Annullato because this header lacks the column, and none on Numero,
    // which here is the customer's text.
    schema.addIndexes("OrdiniClientiTestata", {{"Cliente_ID"}, {"Storico", "Data"}});
    schema.addIndexes("Ddt", {{"Annullato"}, {"Cliente_ID"}, {"Personale_ID"}, {"Vettore_ID"}, {"Storico", "Data"}});
    // Storico comes first in both pairs, so once it is fixed to one value the rows follow in Data
    // or Numero order without a sort. A query that leaves Storico open doesn't get that order from
    // them.
    schema.addIndexes("TotaliCo", {{"Annullato"}, {"Cliente_Id"}, {"Storico", "Data"}, {"Storico", "Numero"}});
}

}  // namespace sales
