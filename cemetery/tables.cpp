/*
 * Describes the cemetery tables to the schema registry, together with what happens to their
 * references on a delete and the indexes they need. declareTables first adds the tables and then
 * the delete rules that name them. declareIndexes is a separate step because it runs once the
 * tables of every folder are declared. Both only fill the registry they are given.
 */
#include "cemetery/tables.h"

#include "shared/line_tables.h"

namespace cemetery {

void declareTables(db::SchemaRegistry& schema) {
    // Chiuso on the header follows the Chiuso of the contract's rows, so a change to a row's state
    // has to be carried up here.
    schema.add(db::TableDef("ContrattiTestata")
                   .counter("Id")
                   .longInt("Numero")
                   .dateTime("Data")
                   .longInt("Cliente_ID")
                   .text("Cliente")
                   .longInt("ModPagamento_Id")
                   .text("Note")
                   .yesNo("Chiuso")
                   .yesNo("Storico")
                   .longInt("NumeroRicevuta")
                   .dateTime("DataRicevuta"));

    // The highest contract number ever given, so that a deleted contract's number is not given again.
    schema.add(db::TableDef("ContrattiNumerazione").longInt("UltimoNumero"));

    // Links contracts and deceased many to many: a contract can name several people and a person
    // can appear in several contracts. The name is stored beside the key.
    schema.add(db::TableDef("ContrattiDefunti")
                   .counter("IDX")
                   .longInt("Testata_ID")
                   .longInt("Defunto_ID")
                   .text("Defunto"));

    // NumeroRiga, Articolo_ID and Iva_Id, which the rules and indexes below rely on, are not added
    // here: they come from the shared line table. Only the contract's own columns follow.
    schema.add(shared::documentLineTable("ContrattiRighe", "IDX", "Testata_ID", shared::LineDescription::Memo)
                   .text("Reparto")
                   .text("TipoRiga")
                   .longInt("ContabilitaConti_ID")
                   .dateTime("DataInizioPeriodo")
                   .dateTime("DataFinePeriodo")
                   .dateTime("DataPagamento")
                   .yesNo("Pagato")
                   .yesNo("Chiuso")
                   .yesNo("Fatturato")
                   .longInt("Fattura_ID")
                   .yesNo("Storico")
                   .text("Note"));

    // Print table of the missing contract payments, one set of rows per workstation.
    schema.add(db::TableDef("TempPagamentiMancanti")
                   .longInt("Cliente_ID")
                   .dateTime("UltimaDataPagamento")
                   .longInt("ContrattoNumero")
                   .text("NomeComputer"));

    // The two Nominativo columns are stored text, not worked out on reading, so a changed surname,
    // name, tax code or birth date needs them written again. ColoreCategoria likewise sits here
    // beside the category's key.
    schema.add(db::TableDef("Defunti")
                   .counter("Id")
                   .text("Cognome")
                   .text("Nome")
                   .text("Codice")
                   .text("CodFiscale")
                   .text("Sesso")
                   .longInt("Categoria_ID")
                   .longInt("ColoreCategoria")
                   .longInt("Area_Id")
                   .text("Posizione")
                   .text("Note")
                   .text("IdPaese_Nascita")
                   .text("IdPaese_Morte")
                   .longInt("LuogoNascita_Id")
                   .longInt("LuogoMorte_id")
                   .text("LuogoNascita")
                   .text("LuogoMorte")
                   .dateTime("DataNascita")
                   .dateTime("DataMorte")
                   .longInt("NumeroColore")
                   .text("Immagine")
                   .text("NominativoDocumenti")
                   .text("NominativoVisualizzato"));

    schema.add(db::TableDef("AreeCimitero").counter("Id").text("Descrizione"));

    schema.add(db::TableDef("CategoriaDefunti").counter("ID").text("Descrizione").longInt("ColoreCategoria"));

    // What a delete must respect: contracts keep what they name; a deceased person's category and area only
    // group, and are cleared from them.
    schema.refuseDelete("ContrattiTestata", "Cliente_ID", "Clienti", "contratti");
    // A payment method stays as long as one contract uses it.
    schema.refuseDelete("ContrattiTestata", "ModPagamento_Id", "ModPagamento", "contratti");
    // Links and rows both hold on to their header, so deleting a contract has to remove them
    // before the header itself.
    schema.refuseDelete("ContrattiDefunti", "Testata_ID", "ContrattiTestata", "defunti dei contratti");
    schema.refuseDelete("ContrattiDefunti", "Defunto_ID", "Defunti", "contratti");
    // One call covers five references: a header, article, VAT rate, account or invoice cannot go
    // while a contract row points to it.
    schema.refuseDelete("ContrattiRighe",
                        {{"Testata_ID", "ContrattiTestata"}, {"Articolo_ID", "prezziar"}, {"Iva_Id", "Iva"},
                         {"ContabilitaConti_ID", "ContabilitaConti"}, {"Fattura_ID", "fattura"}},
                        "righe di contratti");
    // The colour is cleared with the key; otherwise deceasedRowColour would go on painting the row
    // in the colour of a category that no longer exists.
    schema.clearOnDelete("Defunti", "Categoria_ID", "CategoriaDefunti", {"ColoreCategoria"});
    schema.clearOnDelete("Defunti", "Area_Id", "AreeCimitero");
    // The place names in LuogoNascita and LuogoMorte are not listed in these two rules, which name
    // only the keys.
    schema.clearOnDelete("Defunti", "LuogoNascita_Id", "Comuni");
    schema.clearOnDelete("Defunti", "LuogoMorte_id", "Comuni");
}

// The indexes of this folder's tables: the standard filter's Annullato, the columns the screens search,
// the references to other tables and what the program's start-up reads and updates.
void declareIndexes(db::SchemaRegistry& schema) {
    // Storico with Data serves a list split by archived state and ordered or limited by date.
    // Numero helps to find the highest contract number, DataRicevuta the receipts of one year.
    schema.addIndexes("ContrattiTestata", {{"Cliente_ID"}, {"ModPagamento_Id"}, {"Storico", "Data"}, {"Numero"},
                                           {"DataRicevuta"}});
    schema.addIndexes("ContrattiDefunti", {{"Testata_ID"}, {"Defunto_ID"}});
    // The first index gives one contract's rows in order; it cannot serve a search on NumeroRiga
    // alone, its second column, hence the separate index.
    schema.addIndexes("ContrattiRighe", {{"Testata_ID", "NumeroRiga"}, {"NumeroRiga"}, {"Articolo_ID"}, {"Iva_Id"},
                                         {"ContabilitaConti_ID"}, {"Fattura_ID"}});
    // Each workstation replaces its own rows, found by NomeComputer.
    schema.addIndexes("TempPagamentiMancanti", {{"NomeComputer"}, {"Cliente_ID"}});
    // The reference columns are indexed so that deleting a category, area or town need not scan
    // every deceased person to clear them.
    schema.addIndexes("Defunti", {{"NominativoVisualizzato"}, {"Categoria_ID"}, {"Area_Id"}, {"LuogoNascita_Id"},
                                  {"LuogoMorte_id"}});
}

}  // namespace cemetery
