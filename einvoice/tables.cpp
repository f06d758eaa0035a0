#include "einvoice/tables.h"

namespace einvoice {

void declareTables(db::SchemaRegistry& schema) {
    // Files attached to a sales invoice or credit note, embedded in its FatturaPA file.
    schema.add(db::TableDef("Fattura_Allegati")
                   .counter("ID")
                   .longInt("Fattura_Id")
                   .text("NomeAttachment")
                   .text("AlgoritmoCompressione")
                   .text("FormatoAttachment")
                   .text("DescrizioneAttachment")
                   .text("PercorsoCompleto"));

    // Links between a sales document and the customer orders it names.
    schema.add(db::TableDef("FatturaOrdiniClientiRighe").longInt("Fattura_ID").longInt("Ordine_ID"));

    // Rejection codes of the exchange system; the rows come with the archive.
    db::TableDef errori("PA_Errori");
    errori.text("Codice").text("Titolo").text("Descrizione").text("Suggerimenti");
    // An archive made before the list came with it gets the list on its upgrade.
    errori.fillWhenEmpty = true;
    schema.add(std::move(errori));

    // Work rows of the import of one document body: its lines, its linked invoices and its payments.
    schema.add(db::TableDef("TempXml_FatturaRighe")
                   .counter("Id")
                   .longInt("Fornitore_ID")
                   .yesNo("Valido")
                   .text("NomeComputer")
                   .longInt("NumeroRiga")
                   .text("Descrizione")
                   .doubleReal("Quantita")
                   .text("UnitaMisura")
                   .doubleReal("PrezzoUnitario")
                   .money({"PrezzoUnitario"})
                   .doubleReal("Sconto_1")
                   .doubleReal("Sconto_2")
                   .doubleReal("Sconto_3")
                   .doubleReal("Sconto_4")
                   .yesNo("AggiornaQuantita")
                   .doubleReal("TotaleImponibile")
                   .money({"TotaleImponibile"})
                   .doubleReal("AliquotaIVA")
                   .yesNo("RitenutaAcconto")
                   .text("NaturaEsclusioneIva")
                   .text("RiferimentoAmministrazione")
                   // Every management-data block of the line packed together: no length limit.
                   .memo("AltriDatiGestionali")
                   .longInt("AliquotaIVA_ID")
                   .longInt("Prezziar_Id")
                   .text("CodiceValore"));
    schema.add(db::TableDef("TempXml_NotaCredito")
                   .counter("Id")
                   .longInt("Fornitore_ID")
                   .yesNo("Valido")
                   .text("NomeComputer")
                   .text("Numero")
                   .longInt("NumeroRiga")
                   .dateTime("Data")
                   .longInt("FattRif_Id")
                   .longInt("FattRif_Num"));
    schema.add(db::TableDef("TempXml_Pagamenti")
                   .counter("Id")
                   .text("CondizioniPagamento")
                   .text("Beneficiario")
                   .text("ModalitaPagamento")
                   .longInt("ModPagamento_ID")
                   .dateTime("DataRiferimentoTerminiPagamento")
                   .longInt("GiorniTerminiPagamento")
                   .dateTime("DataScadenzaPagamento")
                   .doubleReal("ImportoPagamento")
                   .money({"ImportoPagamento"})
                   .text("IstitutoFinanziario")
                   .text("IBAN")
                   .text("CodicePagamento")
                   .longInt("Fattura_Id")
                   .yesNo("Valido")
                   .longInt("Fornitore_ID")
                   .text("DescrizioneModPagamento")
                   .text("NomeComputer"));

    // What a delete must respect.
    schema.refuseDelete("Fattura_Allegati", "Fattura_Id", "fattura", "allegati delle fatture");
    schema.refuseDelete("FatturaOrdiniClientiRighe", "Fattura_ID", "fattura", "collegamenti tra fatture e ordini");
    schema.refuseDelete("FatturaOrdiniClientiRighe", "Ordine_ID", "OrdiniClientiTestata",
                        "collegamenti tra fatture e ordini");
}

// The indexes of this folder's tables: the standard filter's Annullato, the columns the screens search,
// the references to other tables and what the program's start-up reads and updates.
void declareIndexes(db::SchemaRegistry& schema) {
    schema.addIndex("Fattura_Allegati", {"Fattura_Id"});
    schema.addIndexes("FatturaOrdiniClientiRighe", {{"Fattura_ID"}, {"Ordine_ID"}});
    schema.addIndexes("TempXml_FatturaRighe", {{"NomeComputer"}, {"Fornitore_ID"}, {"AliquotaIVA_ID"}, {"Prezziar_Id"}});
    schema.addIndexes("TempXml_NotaCredito", {{"NomeComputer"}, {"Fornitore_ID"}, {"FattRif_Id"}});
    schema.addIndexes("TempXml_Pagamenti", {{"NomeComputer"}, {"ModPagamento_ID"}, {"Fattura_Id"}, {"Fornitore_ID"}});
}

}  // namespace einvoice
