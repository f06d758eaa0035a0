#include "shared/tables.h"

namespace shared {

void declareLayoutTables(db::SchemaRegistry& schema) {
    // Grid layouts per workstation and grid; the lists are "|"-terminated items and may be long.
    schema.add(db::TableDef("griglie")
                   .text("NomeComputer")
                   .text("NomeGriglia")
                   .memo("CampiUtente")
                   .memo("WidthUtente")
                   .memo("CaptionUtente")
                   .memo("CampiPredefiniti")
                   .memo("WidthPredefiniti")
                   .memo("CaptionPredefiniti")
                   .longInt("TotaleCampiPredefiniti")
                   .text("CampoOrdinamento")
                   .yesNo("Annullato")
                   .index({"NomeComputer", "NomeGriglia"}));

    // Values that new records of a table receive.
    schema.add(db::TableDef("Personalizzazioni")
                   .text("NomeTabella")
                   .text("NomeCampo")
                   .text("Tipo")
                   .text("Valore")
                   .yesNo("Annullato")
                   .index({"NomeTabella", "NomeCampo"}));
}

void declareTables(db::SchemaRegistry& schema) {
    // One print request per workstation, read by the external report program.
    schema.add(db::TableDef("TempStampa")
                   .text("NomeProgramma")
                   .text("NomeReport")
                   .text("NomeReportLandscape")
                   .memo("Query")
                   .memo("QuerySottoreport1")
                   .memo("QuerySottoreport2")
                   .memo("QuerySottoreport3")
                   .yesNo("Filtro")
                   .text("Parametro")
                   .yesNo("Setup")
                   .yesNo("PresenzaTestata")
                   .text("NomeComputer")
                   .yesNo("Esportazione")
                   .text("FileEsportazione")
                   .longInt("TipoEsportazione")
                   .index({"NomeComputer"}));

    declareLayoutTables(schema);
}

}  // namespace shared
