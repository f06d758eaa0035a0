/*
 * Builds the definitions of the single-row settings tables and of the code lists beside them, and
 * hands them to the schema registry. Each builder starts a db::TableDef, adds columns in chained
 * calls or loops and returns it by value. declareTables adds the tables first and then registers
 * which rows of other tables may not be deleted while the options point at them. Several column
 * names are joined from parts, so a search for the full name may find nothing here.
 */
#include "shell/tables.h"

#include <initializer_list>
#include <string>

namespace shell {

namespace {

// Adds a text column for each name, with the prefix joined in front as it stands:
// "StabileOrganizzazione_" and "CAP" give StabileOrganizzazione_CAP. The prefix has to bring its
// own underscore.
void texts(db::TableDef& table, const std::string& prefix, std::initializer_list<const char*> names) {
    for (const char* name : names) table.text(prefix + name);
}

// The options of the installation: one row shared by every workstation.
db::TableDef opzioni() {
    db::TableDef t("opzioni");
    t.counter("Id")
        .text("PasswordAmministratore")  // a salted one-way hash, never the password
        .longInt("TabIniziale")
        .longInt("AzioneImportazioneVCard")
        .longInt("ModPagamento_Id")
        .longInt("Carico_ModPagamento_Id")
        .yesNo("PromemoriaScadenze")
        .yesNo("IncrementaNumeroRigaArticoli")
        .text("CartellaImmagini");
    // Default accounts (ContabilitaConti keys) per document kind and line kind.
    for (const char* document : {"FattureAcquisto", "FattureVendita", "NoteCreditoVendita", "NoteCreditoAcquisto"})
        for (const char* line : {"Merce", "SpeseTrasporto", "SpeseIncasso"})
            t.longInt(std::string("conto_ID_Predefinito_su_") + document + "_" + line);
    // The loops above have added twelve columns, four document kinds times three line kinds, such
    // as conto_ID_Predefinito_su_FattureVendita_Merce. In the chain that follows, the five amounts
    // appear twice: once as doubleReal and again by name in money at the end. AliquotaIva is a
    // doubleReal too but is not in that list, being a rate and not an amount.
    t.longInt("conto_ID_Predefinito_su_Corrispettivi")
        .longInt("Iva_Id")
        .doubleReal("AliquotaIva")
        .doubleReal("SaldoInizialePrimaNota")
        .longInt("Bank_ID")
        .yesNo("NumerazioneUnicaNoteCredito")
        .yesNo("MarcaDaBolloDocumenti")
        .doubleReal("ImportoMarcaBollo")
        .doubleReal("LimiteMaxMarcaBollo")
        .yesNo("MarcaBolloVirtuale")
        .yesNo("DuplicaFatturazioneInPrimaNota")
        .yesNo("RitenutaAcconto")
        .yesNo("ChiusuraIvaMensile")
        .yesNo("VerificaCoerenza_FattureElett_PrimaEsportazione")
        .yesNo("PrezzoPreventivo")
        .yesNo("DocumentiRigaIvato")
        .yesNo("StampanteDefault")
        .text("SmtpHost")
        .longInt("SmtpPorta")
        .text("SmtpUserName")
        .text("SmtpPassword")  // encrypted with a key kept outside the archive
        .text("SmtpMittenteEmail")
        .yesNo("SmtpAutenticazioneServer")
        .yesNo("SmtpCriptato")
        .longInt("SmtpCriptaggioTipo")
        .memo("EmailTestoDefault")
        .text("CartellaEsportazioneFattureElettroniche")
        .yesNo("AggiornaAutomaticamenteInformazioniDaXml")
        .longInt("TipoEsportazione")
        .text("EstensioneEsportazione")
        .text("CartellaEsportazioneDocumenti")
        .yesNo("AggiornaPrezzi_FatturaAcquisto")
        .yesNo("AggiornaDataInserimento_DocumentiAcquisto")
        .yesNo("CaricoFiltraFornitore")
        .yesNo("PrezzoOrdini")
        .longInt("RegistratoreCassa_ID")
        .doubleReal("Spese_di_Trasporto")
        .yesNo("SpeseTrasporto_Percentuale")
        .longInt("SpeseTrasporto_Percentuale_Valore")
        .doubleReal("Spese_di_Incasso")
        .dateTime("UltimoDownloadEffettuato")
        .dateTime("UltimoUploadEffettuato")
        .money({"SaldoInizialePrimaNota", "ImportoMarcaBollo", "LimiteMaxMarcaBollo", "Spese_di_Trasporto",
                "Spese_di_Incasso"});
    return t;
}

// The company: one row.
db::TableDef ditta() {
    db::TableDef t("ditta");
    t.text("RagSoc")
        .text("PIva")
        .text("CodFisc")
        .yesNo("Trasmissione_CodFisc")
        .text("Titolo")
        .text("Cognome")
        .text("Nome")
        .text("CodEori")
        .text("RegimeFiscale")
        .text("RiferimentoAmministrazione")
        .text("SoggettoEmittente")
        .text("CodiceSdi")
        .text("Pec")
        .text("Cell")
        .text("Internet")
        .text("ResponsabileDati")
        .text("AltriDati")
        .yesNo("FatturazioneMultipla")
        .yesNo("FatturaAnno")
        .text("PrezziarCampoUnico")
        .yesNo("NoCampoUnivoco")
        // Online database of the archive synchroniser; the password is encrypted with a key kept outside
        // the archive.
        .text("NomeHostOnline")
        .text("NomeDbOnline")
        .text("UtenteDbOnline")
        .text("PasswordDbOnline")
        .text("IdPaese")
        .text("Via")
        .text("Numero")
        .text("Comune")
        .text("Cap")
        .text("Provincia")
        .text("Tel")
        .text("Fax")
        .text("Email")
        .yesNo("Contatti")
        .text("ProvinciaAlbo")
        .text("AlboProfessionale")
        .text("NumeroIscrizioneAlbo")
        .dateTime("DataIscrizioneAlbo")
        .yesNo("StabileOrganizzazione");
    // The plain StabileOrganizzazione column, added just before, is the yes/no flag of this group;
    // the six texts under its prefix hold the details. The groups below follow the same pattern of
    // a flag followed by prefixed columns.
    texts(t, "StabileOrganizzazione_", {"Nazione", "Indirizzo", "NumeroCivico", "Comune", "CAP", "Provincia"});
    t.yesNo("Iscrizione_REA").text("Iscrizione_REA_Ufficio").text("Iscrizione_REA_NumeroREA");
    // The column is declared before money names it, and the name must be spelled alike in both
    // calls.
    t.doubleReal("Iscrizione_REA_CapitaleSociale").money({"Iscrizione_REA_CapitaleSociale"});
    texts(t, "Iscrizione_REA_", {"SocioUnico", "StatoLiquidazione"});
    t.binary("Logo");  // a Windows bitmap
    t.yesNo("RappresentanteFiscale");
    // This group and the TerzoIntermediarioOSoggettoEmittente one carry the same eight names under
    // different prefixes. The lists are written out separately, so a name added to one does not
    // reach the other.
    texts(t, "RappresentanteFiscale_DatiAnagrafici_",
          {"IdPaese", "IdCodice", "CodiceFiscale", "Denominazione", "Nome", "Cognome", "Titolo", "CodEORI"});
    t.yesNo("TerzoIntermediarioOSoggettoEmittente").yesNo("TerzoIntermediarioOSoggettoEmittente_IdFiscaleIVA");
    texts(t, "TerzoIntermediarioOSoggettoEmittente_",
          {"IdPaese", "IdCodice", "CodiceFiscale", "Denominazione", "Nome", "Cognome", "Titolo", "CodEORI"});
    t.yesNo("Annullato");
    return t;
}

// Module switches of the installation: one row.
db::TableDef applicazioneModuli() {
    // The strings are the column names themselves, including the lower-case first letters of
    // preventivi and ddtClienti. Annullato comes out of the same loop because it is a yes/no
    // column too.
    db::TableDef t("ApplicazioneModuli");
    for (const char* module : {"Contabilita", "Contratti", "FattureAcquisto", "FattureVendita", "PrimaNota",
                               "preventivi", "ddtClienti", "Buoni", "NoteCreditoClienti", "NoteCreditoFornitori",
                               "Scadenziario", "Ordini", "OrdiniClienti", "Assistenza", "Scarico",
                               "RegistratoreCassa", "Annullato"})
        t.yesNo(module);
    return t;
}

// Shared shape of the three PA_ lists: a code and its description, both text, so a code with
// leading zeros keeps them.
db::TableDef codeList(const char* name) { return db::TableDef(name).text("Codice").text("Descrizione"); }

}  // namespace

void declareTables(db::SchemaRegistry& schema) {
    schema.add(opzioni());
    schema.add(ditta());
    schema.add(applicazioneModuli());
    // Export formats of the report program; Numero is what the options store.
    schema.add(db::TableDef("TipoEsportazioniCrystalReport")
                   .longInt("Numero")
                   .text("Descrizione")
                   .text("Estensione")
                   .yesNo("Attivo")
                   .uniqueIndex({"Numero"}));
    schema.add(codeList("PA_RegimeFiscale"));
    schema.add(codeList("PA_IscrizRea_SocioUnico"));
    schema.add(codeList("PA_IscrizRea_StatoLiquidazione"));

    // What a delete must respect: the defaults of the options.
    const char* const options = "impostazioni delle opzioni";
    // Each rule names the table and column that point, the table pointed at, and the words that
    // describe the user of the row. ModPagamento is reached from two columns and so needs two
    // rules: with only the first, a payment method used only by Carico_ModPagamento_Id would not
    // be covered.
    schema.refuseDelete("opzioni", "ModPagamento_Id", "ModPagamento", options);
    schema.refuseDelete("opzioni", "Carico_ModPagamento_Id", "ModPagamento", options);
    schema.refuseDelete("opzioni", "Iva_Id", "Iva", options);
    schema.refuseDelete("opzioni", "Bank_ID", "Bank", options);
    schema.refuseDelete("opzioni", "conto_ID_Predefinito_su_Corrispettivi", "ContabilitaConti", options);
    // These loops must run over the same two lists as those in opzioni(), since they rebuild its
    // twelve column names. A document or line kind added there needs adding here as well, or its
    // default account gets no rule.
    for (const char* document : {"FattureAcquisto", "FattureVendita", "NoteCreditoVendita", "NoteCreditoAcquisto"})
        for (const char* line : {"Merce", "SpeseTrasporto", "SpeseIncasso"})
            schema.refuseDelete("opzioni", std::string("conto_ID_Predefinito_su_") + document + "_" + line,
                                "ContabilitaConti", options);
}

}  // namespace shell
