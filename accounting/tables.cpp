#include "accounting/tables.h"

#include <string>
#include <utility>

namespace accounting {

namespace {

db::TableDef idAndDescription(std::string table) {
    return std::move(db::TableDef(std::move(table)).counter("Id").text("Descrizione"));
}

// A VAT settlement of one period: a quarter or a month.
db::TableDef settlement(std::string table, bool monthly) {
    db::TableDef t(std::move(table));
    t.counter("Id").longInt("Anno").longInt(monthly ? "Mese" : "Trimestre");
    if (monthly) t.text("DescrizioneMese");
    const char* credit = monthly ? "CreditoResiduoMesePassato" : "CreditoResiduoTrimestrePassato";
    t.doubleReal(credit).money({credit});
    for (const char* amount : {"TotaleIvaDebito", "TotaleIvaCredito", "AcquistiImponibile", "AcquistiImposta",
                               "VenditaImponibile", "VenditaImposta", "CorrispettiviImponibile", "CorrispettiviImposta",
                               "AcquistiImponibileNonSoggetta", "VenditaImponibileNonSoggetta",
                               "CorrispettiviImponibileNonSoggetta"})
        t.doubleReal(amount).money({amount});
    return t;
}

// The rows of one settlement, one per VAT rate and kind (purchases, sales, takings).
db::TableDef settlementRows(std::string table, std::string settlementKey) {
    return std::move(db::TableDef(std::move(table))
                         .longInt(std::move(settlementKey))
                         .longInt("Iva_ID")
                         .text("IvaDescrizione")
                         .yesNo("Carico")
                         .yesNo("Corrispettivi")
                         .doubleReal("TotaleImponibile")
                         .doubleReal("TotaleIva")
                         .money({"TotaleImponibile", "TotaleIva"}));
}

// This workstation's rows of a VAT register: one per document, account and rate.
db::TableDef registerRows(std::string table) {
    return std::move(db::TableDef(std::move(table))
                         .longInt("TempTrimestreNumero")
                         .longInt("ContabilitaConti_ID")
                         .longInt("Fattura_ID")
                         .text("NomeComputer")
                         .longInt("Iva_ID")
                         .doubleReal("TotaleImponibile")
                         .doubleReal("TotaleImposta")
                         .doubleReal("Totale")
                         .money({"TotaleImponibile", "TotaleImposta", "Totale"}));
}

// The quarter totals of a VAT register, four rows per run of a workstation.
db::TableDef registerQuarters(std::string table) {
    return std::move(db::TableDef(std::move(table))
                         .text("NomeComputer")
                         .longInt("NumeroTrimestre")
                         .dateTime("Data")
                         .text("Descrizione")
                         .doubleReal("TotaleImponibile")
                         .doubleReal("TotaleImposta")
                         .doubleReal("TotaleTrimestre")
                         .money({"TotaleImponibile", "TotaleImposta", "TotaleTrimestre"}));
}

}  // namespace

void declareTables(db::SchemaRegistry& schema) {
    // The cash book.
    schema.add(db::TableDef("finanzia")
                   .counter("ID")
                   .dateTime("Data")
                   .text("Operazione")
                   .doubleReal("Entrata")
                   .doubleReal("Uscita")
                   .text("Note")
                   .text("Tipo", 1)
                   .longInt("Cliente_id")
                   .longInt("Fornitore_id")
                   .longInt("ModPagamento_Id")
                   .longInt("Banca_ID")
                   .text("Reparto")
                   .longInt("Tipologia_ID")
                   .longInt("ContabilitaConti_ID")
                   .yesNo("Corrispettivi")
                   .longInt("Iva_Id")
                   .doubleReal("AliquotaIva")
                   .longInt("Fattura_ID")
                   .longInt("FatturaScadenze_Id")
                   .yesNo("Storico")
                   .yesNo("Annullato")
                   .money({"Entrata", "Uscita"}));
    schema.add(idAndDescription("TipologiaPrimaNota"));
    schema.add(idAndDescription("TipologiaContabilitaCorrispettivi"));

    // The chart of accounts: classes, groupings, accounts.
    schema.add(idAndDescription("ContabilitaClassi"));
    schema.add(idAndDescription("ContabilitaRaggruppamenti").longInt("Classe_ID"));
    schema.add(db::TableDef("ContabilitaConti").counter("ID").text("Descrizione").longInt("Raggruppamento_ID"));

    // The movements of one account, per workstation.
    schema.add(db::TableDef("TempContabilitaConto")
                   .longInt("ContabilitaConti_ID")
                   .doubleReal("TotaleImponibile")
                   .text("Descrizione")
                   .longInt("Tipologia")
                   .text("DescrizioneTipologia")
                   .text("NumeroDocumento")
                   .text("SerieFatturazione")
                   .dateTime("DataDocumento")
                   .dateTime("DataRegistrazione")
                   .longInt("ProgressivoCarico")
                   .text("NomeComputer")
                   .text("DescrizioneData")
                   .money({"TotaleImponibile"}));

    // The accounting history: the accounts chosen per workstation, and the lines of the last history printed.
    schema.add(db::TableDef("tempStoriaContabilitaTestata")
                   .counter("id")
                   .longInt("ContabilitaConti_ID")
                   .text("NomeComputer"));
    schema.add(db::TableDef("tempStoriaContabilitaRighe")
                   .longInt("ContabilitaConti_ID")
                   .doubleReal("Imponibile")
                   .doubleReal("ValoreTotale")
                   .text("TipologiaOperazione")
                   .longInt("TipoRiga")
                   .longInt("DocumentoNumero")
                   .text("DocumentoSerie")
                   .longInt("DocumentoNumeroRegistrazione")
                   .dateTime("DocumentoData")
                   .dateTime("DocumentoDataRegistrazione")
                   .text("NomeComputer")
                   .money({"Imponibile", "ValoreTotale"}));

    // VAT settlements by quarter and by month, with their rows of taxable and of not subject operations.
    schema.add(settlement("ContabilitaChiusuraIvaTrimestre", false));
    schema.add(settlement("ContabilitaChiusuraIvaMensile", true));
    schema.add(settlementRows("ContabilitaChiusuraIvaTrimestreRighe", "ContabilitaChiusuraIvaTrimestre_ID"));
    schema.add(settlementRows("ContabilitaChiusuraIvaMensileRighe", "ContabilitaChiusuraIvaMensile_ID"));
    schema.add(settlementRows("ContabilitaChiusuraIvaTrimestreRigheNonSoggetta", "ContabilitaChiusuraIvaTrimestre_ID"));
    schema.add(settlementRows("ContabilitaChiusuraIvaMensileRigheNonSoggetta", "ContabilitaChiusuraIvaMensile_ID"));
    schema.add(db::TableDef("ContabilitaTrimestri").longInt("Numero").text("Descrizione"));
    schema.add(db::TableDef("Mesi").longInt("Numero").text("Mese"));

    // VAT registers; the start-up opens the sales ones under these names.
    schema.add(registerRows("TempContabilitaRegistroAcquisti"));
    schema.add(registerQuarters("TempContabilitaRegistroAcquistiTrimestre"));
    schema.add(registerRows("TempContabilitaRegistroVendite"));
    schema.add(registerQuarters("TempContabilitaRegistroVenditeTrimestre"));

    // The balance by account, per workstation.
    schema.add(db::TableDef("TempBilancio")
                   .longInt("ContabilitaConti_ID")
                   .doubleReal("TotaleImponibile")
                   .text("NomeComputer")
                   .text("DescrizioneData")
                   .money({"TotaleImponibile"}));

    // What a delete must respect: cash-book and settlement rows keep what they name; the chart of accounts only
    // groups, and a class or grouping that goes is cleared from the rows under it.
    schema.refuseDelete("finanzia",
                        {{"Cliente_id", "Clienti"}, {"Fornitore_id", "Fornitor"}, {"ModPagamento_Id", "ModPagamento"},
                         {"Banca_ID", "Bank"}, {"Tipologia_ID", "TipologiaPrimaNota"},
                         {"ContabilitaConti_ID", "ContabilitaConti"}, {"Iva_Id", "Iva"}, {"Fattura_ID", "fattura"}},
                        "movimenti di prima nota");
    // A payment row outlives an instalment deleted by hand without the cash-book option; it loses the link.
    schema.clearOnDelete("finanzia", "FatturaScadenze_Id", "FatturaScadenze");
    schema.clearOnDelete("ContabilitaRaggruppamenti", "Classe_ID", "ContabilitaClassi");
    schema.clearOnDelete("ContabilitaConti", "Raggruppamento_ID", "ContabilitaRaggruppamenti");
    for (const char* period : {"Trimestre", "Mensile"})
        for (const char* rows : {"Righe", "RigheNonSoggetta"}) {
            const std::string settlement = std::string("ContabilitaChiusuraIva") + period;
            schema.refuseDelete(settlement + rows, settlement + "_ID", settlement, "righe di chiusure IVA");
            schema.refuseDelete(settlement + rows, "Iva_ID", "Iva", "righe di chiusure IVA");
        }
}

// The indexes of this folder's tables: the standard filter's Annullato, the columns the screens search,
// the references to other tables and what the program's start-up reads and updates.
void declareIndexes(db::SchemaRegistry& schema) {
    schema.addIndexes("finanzia", {{"Annullato"}, {"Storico", "Data"}, {"Cliente_id"}, {"Fornitore_id"}, {"ModPagamento_Id"},
                                   {"Banca_ID"}, {"Tipologia_ID"}, {"ContabilitaConti_ID"}, {"Iva_Id"}, {"Fattura_ID"},
                                   {"FatturaScadenze_Id"}});
    schema.addIndex("ContabilitaRaggruppamenti", {"Classe_ID"});
    schema.addIndex("ContabilitaConti", {"Raggruppamento_ID"});
    for (const char* t : {"TempContabilitaConto", "tempStoriaContabilitaTestata", "TempBilancio"})
        schema.addIndexes(t, {{"NomeComputer"}, {"ContabilitaConti_ID"}});
    schema.addIndexes("tempStoriaContabilitaRighe", {{"NomeComputer"}, {"ContabilitaConti_ID"}});
    const std::pair<const char*, const char*> settlements[] = {
        {"ContabilitaChiusuraIvaTrimestreRighe", "ContabilitaChiusuraIvaTrimestre_ID"},
        {"ContabilitaChiusuraIvaMensileRighe", "ContabilitaChiusuraIvaMensile_ID"},
        {"ContabilitaChiusuraIvaTrimestreRigheNonSoggetta", "ContabilitaChiusuraIvaTrimestre_ID"},
        {"ContabilitaChiusuraIvaMensileRigheNonSoggetta", "ContabilitaChiusuraIvaMensile_ID"}};
    for (auto [table, settlement] : settlements) schema.addIndexes(table, {{settlement}, {"Iva_ID"}});
    for (const char* t : {"TempContabilitaRegistroAcquisti", "TempContabilitaRegistroVendite"})
        schema.addIndexes(t, {{"NomeComputer"}, {"Fattura_ID"}, {"ContabilitaConti_ID"}, {"Iva_ID"}});
    for (const char* t : {"TempContabilitaRegistroAcquistiTrimestre", "TempContabilitaRegistroVenditeTrimestre"})
        schema.addIndex(t, {"NomeComputer"});
}

}  // namespace accounting
