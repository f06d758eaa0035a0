#include "purchases/tables.h"

namespace purchases {

namespace {

// Quantity, unit value before VAT and the four discounts applied one after the other.
db::TableDef& amounts(db::TableDef& t) {
    return t.doubleReal("Um")
        .doubleReal("ValoreUnitario")
        .doubleReal("Sconto")
        .doubleReal("Sconto2")
        .doubleReal("Sconto3")
        .doubleReal("Sconto4");
}

}  // namespace

void declareTables(db::SchemaRegistry& schema) {
    // Lines of purchase invoices; the sister warehouse program writes its stock unloads here too (Scarico).
    db::TableDef movimenti("Movimenti");
    movimenti.counter("ID")
        .longInt("Fattura_ID")
        .longInt("NumeroRiga")
        .dateTime("Data")
        .text("Codice")
        .text("Descrizione");
    amounts(movimenti)
        .doubleReal("TotaleImponibile")
        .longInt("Iva_ID")
        .doubleReal("AliquotaIva")
        .doubleReal("PrezzoCompleto")
        .text("Reparto")
        .yesNo("Omaggio")
        .longInt("ContabilitaConti_ID")
        .longInt("Articolo_ID")
        .text("TipoRiga")
        .yesNo("Storico")
        .yesNo("Scarico")
        .yesNo("Fatturato")
        .yesNo("ImportatoXml")
        .text("Note")
        .yesNo("Annullato")
        .money({"ValoreUnitario", "TotaleImponibile", "PrezzoCompleto"});
    schema.add(std::move(movimenti));

    // Lines of supplier credit notes.
    db::TableDef notaCredito("NotaCreditoCaricoRighe");
    notaCredito.counter("IDX")
        .longInt("NotaCredito_ID")
        .longInt("Fattura_ID")
        .longInt("NumeroRiga")
        .dateTime("Data")
        .text("Codice")
        .memo("Descrizione");
    amounts(notaCredito)
        .doubleReal("TotaleImponibile")
        .doubleReal("AliquotaIva")
        .longInt("Iva_Id")
        .doubleReal("ValoreTotale")
        .text("TipoRiga", 1)
        .longInt("Articolo_ID")
        .longInt("ContabilitaConti_ID")
        .text("Note")
        .yesNo("Storico")
        .yesNo("ImportatoXml")
        .yesNo("Fatturato")
        .money({"ValoreUnitario", "TotaleImponibile", "ValoreTotale"});
    schema.add(std::move(notaCredito));

    // Supplier orders and their lines.
    schema.add(db::TableDef("OrdiniTestata")
                   .counter("ID")
                   .longInt("Numero")
                   .dateTime("Data")
                   .longInt("Fornitore_ID")
                   .text("Fornitore")
                   .doubleReal("TotImponibile")
                   .doubleReal("TotImposta")
                   .doubleReal("TotaleOrdine")
                   .yesNo("Fatturato")
                   .text("Note")
                   .yesNo("Storico")
                   .yesNo("Annullato")
                   .money({"TotImponibile", "TotImposta", "TotaleOrdine"}));
    db::TableDef ordiniRighe("OrdiniRighe");
    ordiniRighe.counter("Id")
        .longInt("Ordine_ID")
        .longInt("Articolo_ID")
        .text("Codice")
        .text("Descrizione")
        .text("Reparto");
    amounts(ordiniRighe)
        .doubleReal("AliquotaIva")
        .longInt("Iva_ID")
        .doubleReal("TotaleImponibile")
        .doubleReal("ValoreTotale")
        .text("TipoRiga", 1)
        .yesNo("Storico")
        .dateTime("Data")
        .yesNo("Annullato")
        .money({"ValoreUnitario", "TotaleImponibile", "ValoreTotale"});
    schema.add(std::move(ordiniRighe));

    // Cash-register receipts of the sister program; here only their history flag is moved at start-up.
    schema.add(db::TableDef("RegCassaTestata").dateTime("Data").yesNo("Storico"));

    // What a delete must respect: purchase lines and supplier orders keep what they name.
    schema.refuseDelete("Movimenti",
                        {{"Fattura_ID", "fattura"}, {"Iva_ID", "Iva"}, {"ContabilitaConti_ID", "ContabilitaConti"},
                         {"Articolo_ID", "prezziar"}},
                        "righe di fatture di acquisto");
    schema.refuseDelete("NotaCreditoCaricoRighe",
                        {{"NotaCredito_ID", "fattura"}, {"Fattura_ID", "fattura"}, {"Iva_Id", "Iva"},
                         {"Articolo_ID", "prezziar"}, {"ContabilitaConti_ID", "ContabilitaConti"}},
                        "righe di note di credito dei fornitori");
    schema.refuseDelete("OrdiniTestata", "Fornitore_ID", "Fornitor", "ordini ai fornitori");
    schema.refuseDelete("OrdiniRighe", {{"Ordine_ID", "OrdiniTestata"}, {"Articolo_ID", "prezziar"}, {"Iva_ID", "Iva"}},
                        "righe di ordini ai fornitori");
}

// The indexes of this folder's tables: the standard filter's Annullato, the columns the screens search,
// the references to other tables and what the program's start-up reads and updates.
void declareIndexes(db::SchemaRegistry& schema) {
    schema.addIndexes("Movimenti", {{"Fattura_ID", "NumeroRiga"}, {"NumeroRiga"}, {"Iva_ID"}, {"ContabilitaConti_ID"},
                                    {"Articolo_ID"}, {"Annullato"}, {"Storico", "Data"}});
    schema.addIndexes("NotaCreditoCaricoRighe", {{"NotaCredito_ID", "NumeroRiga"}, {"NumeroRiga"}, {"Fattura_ID"},
                                                 {"Iva_Id"}, {"Articolo_ID"}, {"ContabilitaConti_ID"}});
    schema.addIndexes("OrdiniTestata", {{"Annullato"}, {"Fornitore_ID"}, {"Storico", "Data"}});
    schema.addIndexes("OrdiniRighe", {{"Ordine_ID"}, {"Articolo_ID"}, {"Iva_ID"}, {"Annullato"}});
    schema.addIndex("RegCassaTestata", {"Storico", "Data"});
}

}  // namespace purchases
