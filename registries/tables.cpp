/*
 * Declares the registries' tables, their delete rules and their indexes to the schema registry.
 * Small builders in the unnamed namespace describe the larger tables; declareTables adds these and
 * the short ones, then states what happens to referring rows when a row is deleted. declareIndexes
 * adds further indexes on the same tables. Column names are plain strings repeated across all
 * three parts and in the queries of the other sources, so a rename must be carried through
 * everywhere.
 */
#include "registries/tables.h"

#include <initializer_list>
#include <string>

namespace registries {

namespace {

void texts(db::TableDef& table, std::initializer_list<const char*> names) {
    for (const char* name : names) table.text(name);
}

// Puts the prefix before each name, so "StabileOrganizzazione_" with "CAP" declares
// StabileOrganizzazione_CAP, distinct from the plain Cap of the seat.
void texts(db::TableDef& table, const std::string& prefix, std::initializer_list<const char*> names) {
    for (const char* name : names) table.text(prefix + name);
}

db::TableDef clienti() {
    db::TableDef t("Clienti");
    t.counter("ID");
    texts(t, {"Codice", "NominativoVisualizzato", "NominativoDocumenti", "Cliente", "Cognome", "Nome", "Titolo",
              "CodEORI", "IdPaese", "Iva", "CodFiscale", "Telefono", "Telefono2", "Fax", "Cellulare", "EMail",
              "Skype", "Iban", "DescBanca", "Internet"});
    // ColoreCategoria has the name of a column in ClientiCategoria; the delete rule clears it
    // together with Categoria_ID.
    t.longInt("Categoria_ID")
        .longInt("NumeroColore")
        .longInt("ColoreCategoria")
        .longInt("Pagamento_ID")
        .doubleReal("Sconto")
        .doubleReal("SaldoInizioAnno")
        .dateTime("DataNascita")
        .text("LuogoNascita")
        .longInt("LuogoNascita_Id")
        .memo("DestinazioneMerce")
        .text("Note")
        .yesNo("PrivacyFirmata")
        .yesNo("PubblicaAmministrazione")
        .text("CodiceUnivocoUfficio")
        .yesNo("ScissionePagamenti")
        .text("Pec")
        .yesNo("StabileOrganizzazione");
    texts(t, "StabileOrganizzazione_", {"Indirizzo", "NumeroCivico", "Comune", "CAP", "Provincia", "Nazione"});
    t.yesNo("RappresentanteFiscale");
    texts(t, "RappresentanteFiscale_", {"Nazione", "Denominazione", "Cognome", "Nome", "IdCodice"});
    // The seat.
    texts(t, {"Sede_Nazione", "Via", "Numero", "Citta", "Cap", "Provincia"});
    // money names SaldoInizioAnno, already declared as a double above, so the column appears twice
    // in this chain without being two columns.
    t.longInt("Comune_id").yesNo("Annullato").money({"SaldoInizioAnno"});
    return t;
}

// Close to Clienti but not identical in its names: the town is Comune here and Citta there, and
// the name is in Fornitore. Statements meant for both tables must allow for this, as the two index
// lists do.
db::TableDef fornitor() {
    db::TableDef t("Fornitor");
    t.counter("ID").yesNo("Annullato").yesNo("PrivacyFirmata").yesNo("ImportatoXml").yesNo("ImportaArticoliFatture");
    texts(t, {"Codice", "Fornitore", "Cognome", "Nome", "Titolo", "CodEORI", "Iva", "CodFiscale", "IdPaese", "VIA",
              "Numero", "Comune", "Cap", "Provincia", "Telefono", "Telefono2", "Cellulare", "Fax", "Email", "Pec",
              "Skype", "Internet"});
    t.longInt("Categoria_ID")
        .longInt("Comune_id")
        .memo("DestinazioneMerce")
        .text("Note")
        .longInt("Pagamento_ID")
        .text("Iban")
        .text("DescBanca")
        .doubleReal("SaldoInizioAnno")
        .money({"SaldoInizioAnno"});
    return t;
}

// Keeps a text beside some references: Reparto with Reparto_id, categoria with categoria_id,
// Fornitore with Fornitore_ID. A write that changes one of a pair has to consider the other.
db::TableDef prezziar() {
    db::TableDef t("prezziar");
    t.counter("Id");
    texts(t, {"Codice", "Barre", "Barre2", "Descrizione", "Note"});
    t.doubleReal("Prezzo")
        .doubleReal("PrezzoCompleto")
        .doubleReal("Sconto")
        .yesNo("PrezzoImposto")
        .longInt("Iva_Id")
        .doubleReal("AliquotaIva")
        .text("Reparto")
        .longInt("Reparto_id")
        .text("categoria")
        .longInt("categoria_id");
    // Accounts forced on the article's lines, per document kind.
    for (const char* document : {"FattureVendita", "NoteCreditoVendita", "FattureAcquisto", "NoteCreditoAcquisto"})
        t.longInt(std::string("ContabilitaConto") + document + "_ID");
    // Of the many doubles, the closing money call names four prices; discounts, rates, quantities
    // and weight stay plain doubles.
    t.dateTime("DataInserimento")
        .yesNo("Annullato")
        .text("Immagine")
        .doubleReal("Giacenza")
        .doubleReal("QuaMinima")
        .longInt("Fornitore_ID")
        .text("Fornitore")
        // The last purchase conditions.
        .doubleReal("PrezzoFornitore")
        .doubleReal("Fornitore_ValoreUnitario")
        .doubleReal("Fornitore_Sconto1")
        .doubleReal("Fornitore_Sconto2")
        .doubleReal("Fornitore_Sconto3")
        .doubleReal("Fornitore_Sconto4")
        .longInt("Fornitore_Iva_id")
        .doubleReal("Fornitore_AliquotaIva")
        .doubleReal("PercentualeRicarico")
        .text("Scaffale")
        .text("TipoColli")
        .doubleReal("NumColli")
        .text("Modello")
        .doubleReal("Peso")
        .text("Taglia")
        .text("Colore")
        .text("marca")
        .money({"Prezzo", "PrezzoCompleto", "PrezzoFornitore", "Fornitore_ValoreUnitario"});
    return t;
}

db::TableDef modPagamento() {
    db::TableDef t("ModPagamento");
    t.counter("Id").text("Descrizione").longInt("NumeroScadenze");
    // Gives GG1Scadenza to GG12Scadenza. The twelve columns match the limit of 12 in the
    // instalment rules, so a higher limit needs more columns here.
    for (int n = 1; n <= 12; ++n) t.longInt("GG" + std::to_string(n) + "Scadenza");
    t.yesNo("FatturaFineMese")
        .yesNo("AnnoCommerciale")
        .yesNo("CalcolaScadenzeFineMeseInizio")
        .yesNo("FlagCassa")
        .yesNo("NonVisualizzareStampa")
        .text("PA_ModalitaPagamento_Codice")
        .yesNo("ImportatoXml")
        .yesNo("Annullato");
    return t;
}

// A list of an AutoNumber key, a description and the soft-delete flag.
db::TableDef described(const char* name, const char* key) {
    // The result is a table definition that callers can extend: for Reparti, Numero follows the
    // key, Descrizione and Annullato.
    return db::TableDef(name).counter(key).text("Descrizione").yesNo("Annullato");
}

// Has neither a counter key nor an Annullato flag, so a filter on Annullato cannot be used on
// these lists.
db::TableDef codeList(const char* name) { return db::TableDef(name).text("Codice").text("Descrizione"); }

}  // namespace

// Adds its tables first and the delete rules after them, so the rules can refer to tables already
// described.
void declareTables(db::SchemaRegistry& schema) {
    schema.add(clienti());
    schema.add(fornitor());
    schema.add(described("ClientiCategoria", "Id").longInt("ColoreCategoria"));
    schema.add(described("FornitorCategoria", "Id"));

    // Offices of the public administrations, read only.
    db::TableDef uffici("PA_Amministrazioni_FatturaElettronica");
    // The office search selects these nine columns by name and joins on Comune_Id, which is
    // indexed along with the table.
    texts(uffici, {"DescrizionePA", "DescrizioneUfficio", "codice_Amministrazione", "cod_ou", "codice_univoco",
                   "indirizzo", "cap", "cf", "tipologia_istat"});
    schema.add(uffici.longInt("Comune_Id").index({"Comune_Id"}));

    schema.add(prezziar());
    // parent_id points to another row of this same table, which makes the categories a tree.
    schema.add(described("PrezziarCategorie", "Id").longInt("parent_id").text("Immagine").yesNo("DaAggiornareWeb"));
    // The table and its rate column share the name Iva, so statements joining it need the table
    // name in front.
    schema.add(described("Iva", "Id")
                   .doubleReal("Iva")
                   .longInt("NumeroRepartoFiscale")
                   .text("Pa_Natura_Codice")
                   .yesNo("ImportatoXml")
                   .yesNo("NonEliminabile"));
    schema.add(codeList("PA_Natura"));
    schema.add(described("Reparti", "Id").longInt("Numero"));
    schema.add(described("FatturaAspetto", "Id"));
    // The key is spelled "ID" here, unlike the other lists made by described.
    schema.add(described("FatturaPorto", "ID").text("Codice"));
    schema.add(described("Vettore", "Id"));

    db::TableDef bank("Bank");
    bank.counter("Id");
    texts(bank, {"Banca", "Via", "Numero", "Comune", "Cap", "Provincia", "Telefono", "Fax", "Email", "Iban"});
    schema.add(bank.doubleReal("SaldoInizioAnno").text("Beneficiario").yesNo("Annullato").money({"SaldoInizioAnno"}));

    schema.add(modPagamento());
    schema.add(codeList("PA_ModalitaPagamento"));

    // The index on Comune is declared with the table, which is why declareIndexes leaves that
    // column out. There is no Annullato column.
    db::TableDef comuni("Comuni");
    comuni.counter("Id");
    texts(comuni, {"Comune", "Cap", "Provincia", "COD_ISTAT", "CODICE_F", "PrefNaz"});
    schema.add(comuni.longInt("Regione_ID")
                   .longInt("Nazione_ID")
                   .yesNo("Capoluogo")
                   .yesNo("ImportatoXml")
                   .doubleReal("Longitudine")
                   .doubleReal("Latitudine")
                   .index({"Comune"}));
    schema.add(db::TableDef("Province")
                   .text("PROVINCIA")
                   .text("CAPOLUOGO")
                   .text("CODPROV")
                   .longInt("Regione_ID")
                   .yesNo("Annullato"));
    // The key is IDRegione, a plain number instead of a counter, and there is no Id column; the
    // delete rules on regions must name it.
    schema.add(db::TableDef("regioni").longInt("IDRegione").text("Descrizione").yesNo("Annullato"));
    // Readers reach a country both as IDNazione and as Id: the reference rows give both the same value.
    schema.add(db::TableDef("Nazioni")
                   .longInt("IDNazione")
                   .longInt("Id")
                   .text("SIGLA")
                   .text("DENOMINAZ")
                   .yesNo("Annullato"));
    // Street index, delivered with the archive.
    schema.add(db::TableDef("Indirizzi")
                   .longInt("id_cap")
                   .text("Frazione")
                   .text("Indirizzo")
                   .text("NumeroCivico")
                   .text("Cap")
                   .longInt("Comune_ID")
                   .yesNo("Annullato")
                   .index({"Comune_ID"}));

    // What a delete must respect. Registry rows that only group or place others are cleared from them.
    schema.clearOnDelete("Clienti", "Categoria_ID", "ClientiCategoria", {"ColoreCategoria"});
    // Deleting a payment method leaves its customers in place without one; suppliers are treated
    // alike.
    schema.clearOnDelete("Clienti", "Pagamento_ID", "ModPagamento");
    schema.clearOnDelete("Clienti", "Comune_id", "Comuni");
    // A municipality is referred to twice by a customer, as seat and as birthplace, and each
    // reference needs its own rule.
    schema.clearOnDelete("Clienti", "LuogoNascita_Id", "Comuni");
    schema.clearOnDelete("Fornitor", "Categoria_ID", "FornitorCategoria");
    schema.clearOnDelete("Fornitor", "Pagamento_ID", "ModPagamento");
    schema.clearOnDelete("Fornitor", "Comune_id", "Comuni");
    // The office search uses an inner join, so an office whose municipality were gone would drop
    // out of its results. The last text names the rows that stand in the way.
    schema.refuseDelete("PA_Amministrazioni_FatturaElettronica", "Comune_Id", "Comuni",
                        "uffici della pubblica amministrazione");
    // The two VAT references differ: an article's Iva_Id blocks the delete of the rate, while its
    // Fornitore_Iva_id is merely cleared.
    schema.refuseDelete("prezziar", "Iva_Id", "Iva", "articoli");
    schema.clearOnDelete("prezziar", "Fornitore_Iva_id", "Iva");
    // The braces name the text kept beside the id, so that an article does not go on showing a
    // deleted department.
    schema.clearOnDelete("prezziar", "Reparto_id", "Reparti", {"Reparto"});
    schema.clearOnDelete("prezziar", "categoria_id", "PrezziarCategorie", {"categoria"});
    schema.clearOnDelete("prezziar", "Fornitore_ID", "Fornitor");
    // Builds the same four column names as prezziar(): "FattureVendita" gives
    // ContabilitaContoFattureVendita_ID. The two lists must stay equal.
    for (const char* document : {"FattureVendita", "NoteCreditoVendita", "FattureAcquisto", "NoteCreditoAcquisto"})
        schema.clearOnDelete("prezziar", std::string("ContabilitaConto") + document + "_ID", "ContabilitaConti");
    // Deleting a category leaves its direct children without a parent instead of deleting them.
    schema.clearOnDelete("PrezziarCategorie", "parent_id", "PrezziarCategorie");
    // The last argument names the key column the reference points to, since regioni has no Id.
    schema.clearOnDelete("Comuni", "Regione_ID", "regioni", {}, "IDRegione");
    // Nazioni has both IDNazione and Id, so the one meant is stated.
    schema.clearOnDelete("Comuni", "Nazione_ID", "Nazioni", {}, "Id");
    schema.clearOnDelete("Province", "Regione_ID", "regioni", {}, "IDRegione");
    // The postal-code lookup reaches streets through an inner join with Comuni, so a street
    // without its municipality could no longer be found there.
    schema.refuseDelete("Indirizzi", "Comune_ID", "Comuni", "indirizzi dello stradario");
}

// The indexes of this folder's tables: the standard filter's Annullato, the columns the screens search,
// the references to other tables and what the program's start-up reads and updates.
void declareIndexes(db::SchemaRegistry& schema) {
    // Each inner list is an index of its own, here with one column. The four columns that the
    // delete rules clear by reference are among them, and Iva also serves the duplicate count.
    schema.addIndexes("Clienti", {{"Annullato"}, {"NominativoVisualizzato"}, {"Citta"}, {"Cellulare"}, {"Provincia"},
                                  {"Note"}, {"Iva"}, {"CodFiscale"}, {"Categoria_ID"}, {"Pagamento_ID"}, {"Comune_id"},
                                  {"LuogoNascita_Id"}});
    schema.addIndexes("Fornitor", {{"Annullato"}, {"Fornitore"}, {"Comune"}, {"Cellulare"}, {"Provincia"}, {"Note"},
                                   {"Iva"}, {"CodFiscale"}, {"Categoria_ID"}, {"Comune_id"}, {"Pagamento_ID"}});
    // The four account columns are written out in full here but built by loops above; a change to
    // the document kinds has to reach this list too.
    schema.addIndexes("prezziar", {{"Annullato"}, {"Descrizione"}, {"Codice"}, {"Reparto"}, {"Note"}, {"categoria"},
                                   {"Barre"}, {"Iva_Id"}, {"Reparto_id"}, {"categoria_id"}, {"Fornitore_ID"},
                                   {"Fornitore_Iva_id"}, {"ContabilitaContoFattureVendita_ID"},
                                   {"ContabilitaContoNoteCreditoVendita_ID"}, {"ContabilitaContoFattureAcquisto_ID"},
                                   {"ContabilitaContoNoteCreditoAcquisto_ID"}});
    // These six tables all have both columns; a table without one of them cannot join the loop.
    for (const char* t : {"ModPagamento", "ClientiCategoria", "FornitorCategoria", "PrezziarCategorie", "Iva", "Reparti"})
        schema.addIndexes(t, {{"Annullato"}, {"Descrizione"}});
    // Adds to the two indexes the loop has just given PrezziarCategorie; it serves the search for
    // a category's children.
    schema.addIndex("PrezziarCategorie", {"parent_id"});
    for (const char* t : {"FatturaAspetto", "FatturaPorto", "Vettore", "regioni", "Nazioni"}) schema.addIndex(t, {"Annullato"});
    schema.addIndexes("Bank", {{"Annullato"}, {"Banca"}, {"Iban"}, {"Comune"}});
    // Neither Annullato, which the table lacks, nor Comune, indexed with the table itself, belongs
    // in this list.
    schema.addIndexes("Comuni", {{"COD_ISTAT"}, {"CODICE_F"}, {"Provincia"}, {"PrefNaz"}, {"Cap"}, {"Regione_ID"},
                                 {"Nazione_ID"}});
    schema.addIndexes("Province", {{"Annullato"}, {"Regione_ID"}});
    // Comune_ID is missing because its index comes with the table's declaration.
    schema.addIndexes("Indirizzi", {{"Annullato"}, {"Frazione"}, {"Indirizzo"}});
}

}  // namespace registries
