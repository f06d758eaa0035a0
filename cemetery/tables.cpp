#include "cemetery/tables.h"

#include "shared/line_tables.h"

namespace cemetery {

void declareTables(db::SchemaRegistry& schema) {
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

    schema.add(db::TableDef("ContrattiDefunti")
                   .counter("IDX")
                   .longInt("Testata_ID")
                   .longInt("Defunto_ID")
                   .text("Defunto"));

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
}

}  // namespace cemetery
