/*
 * Checks that the tables declared by shell::declareTables can answer the statements listed here.
 * Each test gets a fixture whose archive member builds a new database file from that declaration,
 * then works on it in SQLite's own SQL, with no Jet translation. One test compares the set of
 * tables, one inserts a default row and counts it through a filter, and one only prepares
 * statements, so that a missing column shows up as SQLite's error text.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>

#include "shell/tables.h"
#include "support/declared_archive.h"

namespace {

// A new archive of this folder's tables, opened raw.
class ShellTables : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each TEST_F, so rows inserted by one test are not seen
    // by another. If the archive cannot be created or opened, this initialiser throws and the test
    // fails before its body runs.
    testing_support::DeclaredArchive archive{shell::declareTables};
};

TEST_F(ShellTables, ArchiveHoldsEveryDeclaredTable) {
    const std::string tables[] = {"opzioni", "ditta", "ApplicazioneModuli", "TipoEsportazioniCrystalReport",
                                  "PA_RegimeFiscale", "PA_IscrizRea_SocioUnico", "PA_IscrizRea_StatoLiquidazione"};
    // The registry's size catches a table added to the declaration but not to this list. The file
    // is not counted instead, because sqlite_master can also list SQLite's own tables, such as
    // sqlite_sequence.
    EXPECT_EQ(archive.schema().tables().size(), std::size(tables));
    const std::set<std::string> names = archive.tableNames();
    // The set compares names exactly, while SQLite ignores their case in statements: a table
    // created as Ditta would answer the queries below but fail here.
    for (const std::string& t : tables) EXPECT_EQ(names.count(t), 1u) << t;
}

// Queries that the data module filters on "Annullato = false": a fresh row passes the filter.
TEST_F(ShellTables, StandardFilterShowsNewRows) {
    for (const char* table : {"ditta", "ApplicazioneModuli"}) {
        const std::string t = table;
        // The insert gives no values, so an ordinary NOT NULL column without a default makes it
        // fail with SQLite's message. ASSERT then ends the test, as the count below means nothing
        // without the row.
        ASSERT_EQ(archive.exec("INSERT INTO " + t + " DEFAULT VALUES"), "") << t;
        // If Annullato defaulted to NULL the count would be 0, because NULL = 0 is not true in
        // SQL. A count of 1 also needs the table to start with no row that passes the filter.
        EXPECT_EQ(archive.scalar("SELECT count(*) FROM " + t + " WHERE Annullato = 0"), "1") << t;
    }
}

TEST_F(ShellTables, StatementsFindTheirColumns) {
    // Adjacent literals join into one statement and a comma outside the quotes ends it, so a comma
    // lost between two entries would fuse them into one.
    const char* statements[] = {
        // The seller of an electronic invoice.
        "SELECT Trasmissione_CodFisc, Contatti, StabileOrganizzazione, Iscrizione_REA, RappresentanteFiscale, "
        "TerzoIntermediarioOSoggettoEmittente, TerzoIntermediarioOSoggettoEmittente_IdFiscaleIVA, DataIscrizioneAlbo, "
        "Iscrizione_REA_CapitaleSociale, IdPaese, CodFisc, PIva, Tel, Fax, Email, RagSoc, Nome, Cognome, Titolo, "
        "CodEori, AlboProfessionale, ProvinciaAlbo, NumeroIscrizioneAlbo, RegimeFiscale, Via, Numero, CAP, Comune, "
        "Provincia, StabileOrganizzazione_Indirizzo, StabileOrganizzazione_NumeroCivico, StabileOrganizzazione_CAP, "
        "StabileOrganizzazione_Comune, StabileOrganizzazione_Provincia, StabileOrganizzazione_Nazione, "
        "Iscrizione_REA_Ufficio, Iscrizione_REA_NumeroREA, Iscrizione_REA_SocioUnico, "
        "Iscrizione_REA_StatoLiquidazione, RiferimentoAmministrazione, RappresentanteFiscale_DatiAnagrafici_IdPaese, "
        "RappresentanteFiscale_DatiAnagrafici_IdCodice, RappresentanteFiscale_DatiAnagrafici_CodiceFiscale, "
        "RappresentanteFiscale_DatiAnagrafici_Denominazione, RappresentanteFiscale_DatiAnagrafici_Nome, "
        "RappresentanteFiscale_DatiAnagrafici_Cognome, RappresentanteFiscale_DatiAnagrafici_Titolo, "
        "RappresentanteFiscale_DatiAnagrafici_CodEORI, TerzoIntermediarioOSoggettoEmittente_IdPaese, "
        "TerzoIntermediarioOSoggettoEmittente_IdCodice, TerzoIntermediarioOSoggettoEmittente_CodiceFiscale, "
        "TerzoIntermediarioOSoggettoEmittente_Denominazione, TerzoIntermediarioOSoggettoEmittente_Nome, "
        "TerzoIntermediarioOSoggettoEmittente_Cognome, TerzoIntermediarioOSoggettoEmittente_Titolo, "
        "TerzoIntermediarioOSoggettoEmittente_CodEORI, SoggettoEmittente, FatturaAnno, FatturazioneMultipla, "
        "CodiceSdi, Pec FROM ditta",
        // The company window's own columns and the synchroniser's settings.
        "SELECT Cell, Internet, ResponsabileDati, AltriDati, Logo, NoCampoUnivoco, PrezziarCampoUnico, "
        "NomeHostOnline, NomeDbOnline, UtenteDbOnline, PasswordDbOnline FROM ditta",
        "UPDATE opzioni SET UltimoDownloadEffettuato = '2024-03-05', UltimoUploadEffettuato = '2024-03-05'",
        // The options that prints, e-mail, documents and accounting read.
        "SELECT PasswordAmministratore, TabIniziale, AzioneImportazioneVCard, ModPagamento_Id, Carico_ModPagamento_Id, "
        "PromemoriaScadenze, IncrementaNumeroRigaArticoli, CartellaImmagini, Iva_Id, AliquotaIva, "
        "SaldoInizialePrimaNota, Bank_ID, NumerazioneUnicaNoteCredito, MarcaDaBolloDocumenti, ImportoMarcaBollo, "
        "LimiteMaxMarcaBollo, MarcaBolloVirtuale, DuplicaFatturazioneInPrimaNota, RitenutaAcconto, "
        "ChiusuraIvaMensile, VerificaCoerenza_FattureElett_PrimaEsportazione, PrezzoPreventivo, DocumentiRigaIvato, "
        "StampanteDefault, SmtpHost, SmtpPorta, SmtpUserName, SmtpPassword, SmtpMittenteEmail, "
        "SmtpAutenticazioneServer, SmtpCriptato, SmtpCriptaggioTipo, EmailTestoDefault, "
        "CartellaEsportazioneFattureElettroniche, AggiornaAutomaticamenteInformazioniDaXml, TipoEsportazione, "
        "EstensioneEsportazione, CartellaEsportazioneDocumenti, AggiornaPrezzi_FatturaAcquisto, "
        "AggiornaDataInserimento_DocumentiAcquisto, CaricoFiltraFornitore, PrezzoOrdini, RegistratoreCassa_ID, "
        "Spese_di_Trasporto, SpeseTrasporto_Percentuale, SpeseTrasporto_Percentuale_Valore, Spese_di_Incasso "
        "FROM opzioni",
        "SELECT conto_ID_Predefinito_su_FattureAcquisto_Merce, conto_ID_Predefinito_su_FattureAcquisto_SpeseTrasporto, "
        "conto_ID_Predefinito_su_FattureAcquisto_SpeseIncasso, conto_ID_Predefinito_su_FattureVendita_Merce, "
        "conto_ID_Predefinito_su_FattureVendita_SpeseTrasporto, conto_ID_Predefinito_su_FattureVendita_SpeseIncasso, "
        "conto_ID_Predefinito_su_NoteCreditoVendita_Merce, conto_ID_Predefinito_su_NoteCreditoVendita_SpeseTrasporto, "
        "conto_ID_Predefinito_su_NoteCreditoVendita_SpeseIncasso, conto_ID_Predefinito_su_NoteCreditoAcquisto_Merce, "
        "conto_ID_Predefinito_su_NoteCreditoAcquisto_SpeseTrasporto, "
        "conto_ID_Predefinito_su_NoteCreditoAcquisto_SpeseIncasso, conto_ID_Predefinito_su_Corrispettivi "
        "FROM opzioni WHERE Id = 1",
        "select * from TipoEsportazioniCrystalReport where Attivo=1 Order by Descrizione",
        "SELECT Numero, Estensione FROM TipoEsportazioniCrystalReport",
        "select Codice, Descrizione from PA_RegimeFiscale",
        "select Codice, Descrizione from PA_IscrizRea_SocioUnico order by Descrizione",
        "select Codice, Descrizione from PA_IscrizRea_StatoLiquidazione order by Descrizione",
        // Module switches.
        "SELECT Contabilita, Contratti, FattureAcquisto, FattureVendita, PrimaNota, preventivi, ddtClienti, Buoni, "
        "NoteCreditoClienti, NoteCreditoFornitori, Scadenziario, Ordini, OrdiniClienti, Assistenza, Scarico, "
        "RegistratoreCassa FROM ApplicazioneModuli",
    };
    // Preparing resolves the table and column names without running anything, so empty tables are
    // enough and the UPDATE changes nothing. The "select *" entry checks only the columns it
    // names, Attivo and Descrizione. EXPECT lets the loop go on, so one run reports every failing
    // statement.
    for (const char* sql : statements) EXPECT_EQ(archive.prepares(sql), "") << sql;
}

}  // namespace
