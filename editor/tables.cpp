#include "editor/tables.h"

#include "shared/tables.h"

#include <string>

namespace editor {
namespace {

// One electronic invoice: the header data and the single-valued blocks of its body. The yes/no columns without
// a FatturaPA element of their own tell whether an optional block is written.
db::TableDef body() {
    return db::TableDef("PA_FE_Body")
        .counter("Id")
        .longInt("CessionarioCommittente_ID")
        .text("CessionarioCommittente")
        .text("DatiTrasmissione_FormatoTrasmissione")
        .text("DatiTrasmissione_ProgressivoInvio")
        .text("DatiGenerali_TipoDocumento")
        .text("DatiGenerali_Divisa")
        .dateTime("DatiGenerali_Data")
        .text("DatiGenerali_Numero")
        .yesNo("DatiGenerali_DatiBollo")
        .text("DatiGenerali_DatiBollo_BolloVirtuale")
        .doubleReal("DatiGenerali_DatiBollo_ImportoBollo")
        .doubleReal("ImportoTotaleDocumento")
        .doubleReal("Arrotondamento")
        .text("Art73")
        .yesNo("DatiTrasporto")
        .yesNo("DatiAnagraficiVettore")
        .longInt("Vettore_ID")
        .text("Vettore_IdPaese")
        .text("Vettore_IdCodice")
        .text("Vettore_CodiceFiscale")
        .text("Vettore_Denominazione")
        .text("Vettore_Nome")
        .text("Vettore_Cognome")
        .text("Vettore_Titolo")
        .text("Vettore_CodEORI")
        .text("Vettore_NumeroLicenzaGuida")
        .text("MezzoTrasporto")
        .text("CausaleTrasporto")
        .longInt("NumeroColli")
        .text("Descrizione")
        .text("UnitaMisuraPeso")
        .doubleReal("PesoLordo")
        .doubleReal("PesoNetto")
        .dateTime("DataOraRitiro")
        .dateTime("DataInizioTrasporto")
        .text("TipoResa")
        .yesNo("IndirizzoResa")
        .text("Resa_Indirizzo")
        .text("Resa_NumeroCivico")
        .text("Resa_CAP")
        .text("Resa_Comune")
        .text("Resa_Provincia")
        .text("Resa_Nazione")
        .dateTime("DataOraConsegna")
        .yesNo("FatturaPrincipale")
        .text("NumeroFatturaPrincipale")
        .dateTime("DataFatturaPrincipale")
        .yesNo("DatiVeicoli")
        .dateTime("DatiVeicoli_Data")
        .text("DatiVeicoli_TotalePercorso")
        .yesNo("Esportato")
        .money({"DatiGenerali_DatiBollo_ImportoBollo", "ImportoTotaleDocumento", "Arrotondamento"});
}

// A repeated block of an invoice: its rows are loaded and deleted by the invoice's key.
db::TableDef block(std::string name) {
    return db::TableDef(std::move(name)).counter("Id").longInt("PA_FE_Body_Id").index({"PA_FE_Body_Id"});
}

// A row of a repeated block's own rows; it carries the invoice's key too, so that deleting an invoice by its key
// reaches it.
db::TableDef subRow(std::string name, std::string parentKey) {
    return block(std::move(name)).longInt(parentKey).index({parentKey});
}

// A reference to another document (order, contract, agreement, receipt, linked invoice).
db::TableDef documentReference(const char* name) {
    return block(name)
        .text("IdDocumento")
        .dateTime("Data")
        .text("NumItem")
        .text("CodiceCommessaConvenzione")
        .text("CodiceCUP")
        .text("CodiceCIG");
}

// The references of a block to invoice lines, by line number and by the line's key.
db::TableDef lineReferences(const std::string& parent) {
    return subRow(parent + "_Riferimenti", parent + "_Id")
        .longInt("RiferimentoNumeroLinea")
        .longInt("PA_FatturaElettronica_DatiBeniServizi_Id");
}

// Descrizione is the second column: the body editor attaches its memo display to the lines by position.
db::TableDef lines() {
    return db::TableDef("PA_FE_Body_DatiBeniServizi_DettaglioLinee")
        .counter("Id")
        .memo("Descrizione")
        .longInt("PA_FE_Body_Id")
        .longInt("NumeroLinea")
        .text("TipoCessionePrestazione")
        .doubleReal("Quantita")
        .text("UnitaMisura")
        .dateTime("DataInizioPeriodo")
        .dateTime("DataFinePeriodo")
        .doubleReal("PrezzoUnitario")
        .doubleReal("PrezzoTotale")
        .doubleReal("AliquotaIva")
        .text("Ritenuta")
        .text("Natura")
        .text("RiferimentoAmministrazione")
        .money({"PrezzoUnitario", "PrezzoTotale"})
        .index({"PA_FE_Body_Id"});
}

db::TableDef paymentDetail() {
    return subRow("PA_FE_Body_DatiPagamento_Dettaglio", "PA_FE_Body_DatiPagamento_Id")
        .text("Beneficiario")
        .text("ModalitaPagamento")
        .dateTime("DataRiferimentoTerminiPagamento")
        .longInt("GiorniTerminiPagamento")
        .dateTime("DataScadenzaPagamento")
        .doubleReal("ImportoPagamento")
        .text("CodUfficioPostale")
        .text("CognomeQuietanzante")
        .text("NomeQuietanzante")
        .text("CFQuietanzante")
        .text("TitoloQuietanzante")
        .text("IstitutoFinanziario")
        .text("Iban")
        .text("Abi")
        .text("Cab")
        .text("Bic")
        .doubleReal("ScontoPagamentoAnticipato")
        .dateTime("DataLimitePagamentoAnticipato")
        .doubleReal("PenalitaPagamentiRitardati")
        .dateTime("DataDecorrenzaPenale")
        .text("CodicePagamento")
        .longInt("Banca_ID")
        .money({"ImportoPagamento", "ScontoPagamentoAnticipato", "PenalitaPagamentiRitardati"});
}

db::TableDef codeList(const char* name) { return db::TableDef(name).text("Codice").text("Descrizione"); }

}  // namespace

// Billora reads customers, company, options, VAT rates, banks, staff and places from the main archive, but those
// tables belong to other folders; everything it owns lives in the invoice archive.
void declareTables(db::SchemaRegistry&) {}

void declarePaTables(db::SchemaRegistry& schema) {
    schema.add(body());

    schema.add(block("PA_FE_Body_Causali").text("Descrizione"));
    schema.add(block("PA_FE_Body_DatiRitenuta")
                   .text("TipoRitenuta")
                   .doubleReal("ImportoRitenuta")
                   .doubleReal("AliquotaRitenuta")
                   .text("CausalePagamento", 2)
                   .money({"ImportoRitenuta"}));
    schema.add(block("PA_FE_Body_DatiCassaPrevidenziale")
                   .text("TipoCassa")
                   .doubleReal("AlCassa")
                   .doubleReal("ImportoContributoCassa")
                   .doubleReal("ImponibileCassa")
                   .doubleReal("AliquotaIva")
                   .text("Ritenuta")
                   .text("Natura")
                   .text("RiferimentoAmministrazione")
                   .money({"ImportoContributoCassa", "ImponibileCassa"}));
    schema.add(block("PA_FE_Body_ScontoMaggiorazione")
                   .text("Tipo")
                   .doubleReal("Percentuale")
                   .doubleReal("Importo")
                   .money({"Importo"}));
    for (const char* name : {"PA_FE_Body_DatiOrdineAcquisto", "PA_FE_Body_DatiContratto", "PA_FE_Body_DatiConvenzione",
                             "PA_FE_Body_DatiRicezione", "PA_FE_Body_DatiFattureCollegate"}) {
        schema.add(documentReference(name));
        schema.add(lineReferences(name));
    }
    schema.add(block("PA_FE_Body_DatiSAL").longInt("RiferimentoFase"));
    schema.add(block("PA_FE_Body_DatiDDT").text("NumeroDDT").dateTime("DataDDT"));
    schema.add(lineReferences("PA_FE_Body_DatiDDT"));

    schema.add(lines());
    const std::string lineKey = "PA_FE_Body_DatiBeniServizi_DettaglioLinee_Id";
    schema.add(subRow("PA_FE_Body_DatiBeniServizi_DettaglioLinee_Codici", lineKey)
                   .text("CodiceTipo")
                   .text("CodiceValore"));
    schema.add(subRow("PA_FE_Body_DatiBeniServizi_DettaglioLinee_Sconto", lineKey)
                   .text("Tipo")
                   .doubleReal("Percentuale")
                   .doubleReal("Importo")
                   .money({"Importo"}));
    schema.add(subRow("PA_FE_Body_DatiBeniServizi_DettaglioLinee_Altro", lineKey)
                   .text("TipoDato")
                   .text("RiferimentoTesto")
                   .doubleReal("RiferimentoNumero")
                   .dateTime("RiferimentoData"));
    schema.add(block("PA_FE_Body_DatiBeniServizi_DatiRiepilogo")
                   .doubleReal("AliquotaIva")
                   .text("Natura")
                   .doubleReal("SpeseAccessorie")
                   .doubleReal("Arrotondamento")
                   .doubleReal("ImponibileImporto")
                   .doubleReal("Imposta")
                   .text("EsigibilitaIva")
                   .text("RiferimentoNormativo", 100)
                   .money({"SpeseAccessorie", "Arrotondamento", "ImponibileImporto", "Imposta"}));

    schema.add(block("PA_FE_Body_DatiPagamento").text("CondizioniPagamento"));
    schema.add(paymentDetail());

    schema.add(block("PA_FE_Body_Allegati")
                   .text("NomeAttachment")
                   .text("AlgoritmoCompressione")
                   .text("FormatoAttachment")
                   .text("DescrizioneAttachment")
                   .text("PercorsoCompleto"));

    // FatturaPA code lists: Codice is written to the file, Descrizione shown in the lists.
    for (const char* name : {"PA_TipoDocumento", "PA_Divise", "PA_TipoResa", "PA_TipoCassa", "PA_TipoRitenuta",
                             "Pa_TipoScontoMaggiorazione", "PA_TipoCessionePrestazione", "PA_EsigibilitaIva",
                             "PA_CondizioniPagamento", "PA_SoggettoEmittente"})
        schema.add(codeList(name));
    // Descrizione is the third column and a memo: the reason picker attaches its memo display by position.
    schema.add(db::TableDef("Pa_Ritenute_CausalePagamento").counter("Id").text("Codice").memo("Descrizione"));

    // Help texts of the FatturaPA fields, by field number ("2.1.1.1").
    schema.add(db::TableDef("PA_DescrizioniFunzionali")
                   .text("Codice")
                   .text("Titolo")
                   .memo("Descrizione")
                   .index({"Codice"}));
    schema.add(db::TableDef("DettaglioVeloce").counter("Id"));

    // Grid layouts and record defaults, in the layout of the main archive's tables of the same names.
    shared::declareLayoutTables(schema);
}

}  // namespace editor
