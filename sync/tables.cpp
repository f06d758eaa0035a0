#include "sync/tables.h"

namespace tidewell {

void declareTables(db::SchemaRegistry& schema) {
    // The points of sale of the firm; predefinito marks the row of this installation.
    schema.add(db::TableDef("PuntiVendita")
                   .counter("Id")
                   .yesNo("predefinito")
                   .text("Descrizione")
                   .dateTime("DataUltimoUpload")
                   .dateTime("DataUltimoDownload")
                   .longInt("Azienda_ID"));

    // Stock of the other points of sale, refilled from the online database.
    schema.add(db::TableDef("giacenza")
                   .doubleReal("Quantita")
                   .longInt("PuntoVendita_ID")
                   .text("Barre")
                   .text("Codice")
                   .text("Descrizione")
                   .doubleReal("Prezzo")
                   .money({"Prezzo"}));

    // Repair tickets, written by the warehouse program and published online.
    schema.add(db::TableDef("Assistenza")
                   .counter("ID")
                   .text("Articolo")
                   .text("Codice")
                   .longInt("Cliente_ID")
                   .text("Guasto")
                   .text("NoteTecniche")
                   .text("Note")
                   .dateTime("DataConsegnaNegozio")
                   .dateTime("DataConsegnaCliente")
                   .doubleReal("ValoreTotale")
                   .money({"ValoreTotale"})
                   .yesNo("Garanzia")
                   .longInt("Assistenza_StatoServizio_id")
                   .yesNo("trasferito_Online")
                   .yesNo("Storico"));  // the start-up's history flag of old tickets

    // The condition of a ticket's item; its Id is the ticket's ID, so at most one row per ticket.
    schema.add(db::TableDef("StatoUso").longInt("Id").text("Descrizione").uniqueIndex({"Id"}));

    // What a delete must respect.
    schema.refuseDelete("Assistenza", "Cliente_ID", "Clienti", "schede di assistenza");
}

// The indexes of this folder's tables: the standard filter's Annullato, the columns the screens search,
// the references to other tables and what the program's start-up reads and updates.
void declareIndexes(db::SchemaRegistry& schema) {
    schema.addIndex("PuntiVendita", {"Azienda_ID"});
    schema.addIndex("giacenza", {"PuntoVendita_ID"});
    schema.addIndexes("Assistenza", {{"Cliente_ID"}, {"Assistenza_StatoServizio_id"}, {"Storico", "DataConsegnaCliente"}});
}

}  // namespace tidewell
