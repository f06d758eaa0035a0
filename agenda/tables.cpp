#include "agenda/tables.h"

namespace agenda {
namespace {

// A staff member: identity, contacts, pay, documents and permits.
db::TableDef personale() {
    return db::TableDef("Personale")
        .counter("Id")
        .yesNo("Annullato")
        .yesNo("PrivacyFirmata")
        .longInt("CategoriaPersonale_ID")
        .text("Codice")
        .text("Personale")
        .text("Cognome")
        .text("Nome")
        .text("Titolo")
        .text("CodEORI")
        .text("CodFisc")
        .text("Iva")
        .text("IdPaese")
        .longInt("Comune_Id")
        .text("Cap")
        .text("Indirizzo")
        .text("Numero")
        .text("Tel")
        .text("Telefono2")
        .text("Fax")
        .text("Cell")
        .text("Email")
        .text("Skype")
        .text("CartellaServer")
        .text("Note")
        .doubleReal("PagaMensile")
        .doubleReal("TariffaGiornaliera")
        .doubleReal("TariffaOraria")
        .money({"PagaMensile", "TariffaGiornaliera", "TariffaOraria"})
        .text("DescBanca")
        .text("Iban")
        .dateTime("DataAssunzione")
        .dateTime("DataFineRapporto")
        .text("DocTipo")
        .text("Documento")
        .text("NumeroLicenzaGuida")
        .text("CQC")
        .text("Tachigrafo")
        .dateTime("DataNascita")
        .longInt("LuogoNascita_id")
        .text("StatoNascita")
        .text("Cittadinanza")
        .text("PermSogg_Questura")
        .text("PermSogg_Numero")
        .dateTime("PermSogg_Data")
        .dateTime("PermSogg_Scadenza")
        .text("Passaporto_Numero")
        .dateTime("Passaporto_DataRilascio")
        .index({"Personale"});
}

// The first columns of a staff member's costs, deadlines and salaries.
db::TableDef staffRows(const char* name) {
    return db::TableDef(name).counter("ID").longInt("Personale_ID").index({"Personale_ID"});
}

// A lookup table of descriptions.
db::TableDef described(const char* name) { return db::TableDef(name).counter("Id").text("Descrizione"); }

}  // namespace

void declareTables(db::SchemaRegistry& schema) {
    schema.add(personale());

    schema.add(staffRows("PersonaleCosti")
                   .dateTime("Data")
                   .doubleReal("Importo")
                   .money({"Importo"})
                   .longInt("TipologiaCosto_id")
                   .text("TipologiaCosto")
                   .text("Note"));
    schema.add(staffRows("PersonaleScadenze")
                   .text("Tipologia")
                   .text("Descrizione")
                   .dateTime("DataScadenza")
                   .dateTime("DataAvviso")
                   .yesNo("Validato")
                   .text("Note"));
    // TotaleParziale = Base + Trasferta + Addebiti - Accrediti, kept as computed.
    schema.add(staffRows("PersonaleStipendi")
                   .longInt("Anno")
                   .text("Mese")
                   .dateTime("DataPagamento")
                   .doubleReal("ImportoBonifico")
                   .doubleReal("Giorni")
                   .doubleReal("Base")
                   .doubleReal("Trasferta")
                   .doubleReal("Addebiti")
                   .doubleReal("Accrediti")
                   .doubleReal("Assegni")
                   .doubleReal("TotaleParziale")
                   .money({"ImportoBonifico", "Base", "Trasferta", "Addebiti", "Accrediti", "Assegni", "TotaleParziale"})
                   .memo("Addebiti_Descrizione")
                   .memo("Accrediti_Descrizione")
                   .text("Note"));

    // Staff categories are referred to by Id; the other types are copied by Descrizione into the rows.
    for (const char* name : {"CategoriePersonale", "TipoDocumenti", "TipologiaCalendario", "TipologiaCostiPersonale",
                             "TipologiaScadenzePersonale"})
        schema.add(described(name));

    // Appointments; Personale and Cliente are copies of the names, kept in step by the staff and customer cards.
    schema.add(db::TableDef("Calendario")
                   .counter("Id")
                   .dateTime("Data")
                   .dateTime("DataAvviso")
                   .yesNo("Conclusa")
                   .yesNo("Storico")
                   .longInt("Personale_Id")
                   .text("Personale")
                   .longInt("Cliente_ID")
                   .text("Cliente")
                   .text("TipologiaCalendario")
                   .text("Note")
                   .index({"Data"})
                   .index({"Personale_Id"})
                   .index({"Cliente_ID"}));

    // Notice templates, and the notice being composed with its chosen customers, one set per workstation.
    schema.add(db::TableDef("Avvisi").counter("Id").text("Descrizione").memo("Testo"));
    schema.add(db::TableDef("TempAvvisi").counter("Id").text("NomeComputer").memo("Testo").index({"NomeComputer"}));
    schema.add(db::TableDef("TempAvvisiClienti").text("NomeComputer").longInt("Cliente_ID").index({"NomeComputer"}));

    // What a delete must respect: a staff member's records and the appointments keep whom they name; categories
    // and types only group, and are cleared from the rows.
    schema.clearOnDelete("Personale", "CategoriaPersonale_ID", "CategoriePersonale");
    schema.clearOnDelete("Personale", "Comune_Id", "Comuni");
    schema.clearOnDelete("Personale", "LuogoNascita_id", "Comuni");
    schema.refuseDelete("PersonaleCosti", "Personale_ID", "Personale", "costi del personale");
    schema.clearOnDelete("PersonaleCosti", "TipologiaCosto_id", "TipologiaCostiPersonale");
    schema.refuseDelete("PersonaleScadenze", "Personale_ID", "Personale", "scadenze del personale");
    schema.refuseDelete("PersonaleStipendi", "Personale_ID", "Personale", "stipendi del personale");
    schema.refuseDelete("Calendario", "Personale_Id", "Personale", "appuntamenti del calendario");
    schema.refuseDelete("Calendario", "Cliente_ID", "Clienti", "appuntamenti del calendario");
}

// The indexes of this folder's tables: the standard filter's Annullato, the columns the screens search,
// the references to other tables and what the program's start-up reads and updates.
void declareIndexes(db::SchemaRegistry& schema) {
    schema.addIndexes("Personale", {{"Annullato"}, {"CategoriaPersonale_ID"}, {"Comune_Id"}, {"LuogoNascita_id"}});
    schema.addIndex("PersonaleCosti", {"TipologiaCosto_id"});
    // The start-up's history flags, and the reminder of notices due.
    schema.addIndexes("Calendario", {{"Storico", "Data"}, {"Conclusa", "DataAvviso"}});
    schema.addIndex("TempAvvisiClienti", {"Cliente_ID"});
}

}  // namespace agenda
