/*
 * These tests check a freshly declared archive in three steps: that it holds exactly the expected
 * tables, that rows built from column defaults pass the Annullato filter, and that a list of SQL
 * texts finds the tables and columns it names. The tests share a fixture but no data, because
 * GoogleTest builds a new fixture object, and so a new archive, for each test. Nothing here
 * depends on the order in which the tests run. A renamed table can fail all three, while a renamed
 * column shows up mainly in the statement list.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>

#include "registries/tables.h"
#include "support/declared_archive.h"

namespace {

// A new archive of this folder's tables, opened raw.
class RegistriesTables : public ::testing::Test {
protected:
    // The archive is built from declareTables when the fixture is constructed, before the test
    // body starts. Rows inserted by one test therefore cannot change the counts seen by another.
    testing_support::DeclaredArchive archive{registries::declareTables};
};

TEST_F(RegistriesTables, ArchiveHoldsEveryDeclaredTable) {
    // These names are compared as C++ strings, so their case matters: prezziar and regioni must
    // stay in lower case here, whatever spelling the SQL texts use. A table added to declareTables
    // needs an entry in this list too, or the size check below fails.
    const std::string tables[] = {"Clienti", "Fornitor", "ClientiCategoria", "FornitorCategoria",
                                  "PA_Amministrazioni_FatturaElettronica", "prezziar", "PrezziarCategorie", "Iva",
                                  "PA_Natura", "Reparti", "FatturaAspetto", "FatturaPorto", "Vettore", "Bank",
                                  "ModPagamento", "PA_ModalitaPagamento", "Comuni", "Province", "regioni", "Nazioni",
                                  "Indirizzi"};
    // The count catches a declared table that is missing from the list, which the name loop alone
    // would not notice. The loop covers the reverse case: if one of the 21 tables is renamed, the
    // count is still 21 but the old name is no longer found. The list must hold no duplicates,
    // since a repeated entry would raise the expected size without naming another table.
    EXPECT_EQ(archive.schema().tables().size(), std::size(tables));
    const std::set<std::string> names = archive.tableNames();
    // EXPECT lets the loop go on after a miss, so one run reports every absent table, and the
    // streamed name tells which one failed.
    for (const std::string& t : tables) EXPECT_EQ(names.count(t), 1u) << t;
}

// Queries that the data module filters on "Annullato = false": a fresh row passes the filter.
TEST_F(RegistriesTables, StandardFilterShowsNewRows) {
    // Four declared tables are left out: PA_Amministrazioni_FatturaElettronica, PA_Natura,
    // PA_ModalitaPagamento and Comuni. The other 17 must each have an Annullato column whose
    // default is zero. A new table that is read through this filter belongs in this list.
    for (const char* table : {"prezziar", "Bank", "Clienti", "Fornitor", "Iva", "Vettore", "ModPagamento", "Province",
                              "regioni", "Reparti", "FatturaAspetto", "FatturaPorto", "ClientiCategoria",
                              "FornitorCategoria", "Nazioni", "Indirizzi", "PrezziarCategorie"}) {
        const std::string t = table;
        // The insert names no columns, so it succeeds only if each mandatory column has a default
        // or is filled in by the database. A new NOT NULL column without a default would break it.
        // ASSERT ends the whole test at the first failed insert, because the count that follows
        // would say nothing about the default; tables later in the list then go unchecked.
        ASSERT_EQ(archive.exec("INSERT INTO " + t + " DEFAULT VALUES"), "") << t;
        // A missing default would leave Annullato null, and in SQL the comparison NULL = 0 is not
        // true, so the new row would be hidden and the count would be 0. Expecting exactly 1 also
        // means that no other row of the table passes the filter, so seeding such rows in
        // declareTables would make this fail.
        EXPECT_EQ(archive.scalar("SELECT count(*) FROM " + t + " WHERE Annullato = 0"), "1") << t;
    }
}

TEST_F(RegistriesTables, StatementsFindTheirColumns) {
    // The texts mix spellings such as Iva_Id and Iva_ID, or VIA and Via, and so rely on SQL
    // matching column names without regard to case. In the joins, a bare column name works only
    // while a single joined table has it. Comuni and Province both have Capoluogo, so the
    // municipality query qualifies it, but it reads Cap bare: adding a Cap column to Province,
    // regioni or Nazioni would make that query ambiguous. Literals such as 'Roma' or Id = 1 need
    // no matching row.
    const char* statements[] = {
        // Office search of the public administrations.
        "SELECT PA_Amministrazioni_FatturaElettronica.DescrizionePA, "
        "PA_Amministrazioni_FatturaElettronica.DescrizioneUfficio, "
        "PA_Amministrazioni_FatturaElettronica.codice_Amministrazione, PA_Amministrazioni_FatturaElettronica.cod_ou, "
        "PA_Amministrazioni_FatturaElettronica.codice_univoco, PA_Amministrazioni_FatturaElettronica.indirizzo, "
        "PA_Amministrazioni_FatturaElettronica.cap, PA_Amministrazioni_FatturaElettronica.cf, Comuni.Comune, "
        "Comuni.Provincia, PA_Amministrazioni_FatturaElettronica.tipologia_istat, Comuni.Id as Comune_id "
        "FROM PA_Amministrazioni_FatturaElettronica INNER JOIN Comuni "
        "ON PA_Amministrazioni_FatturaElettronica.Comune_Id = Comuni.ID "
        "where Comuni.Comune like '%ro%' and Comuni.Provincia like 'RM' "
        "ORDER BY Comuni.Comune, PA_Amministrazioni_FatturaElettronica.DescrizionePA, "
        "PA_Amministrazioni_FatturaElettronica.DescrizioneUfficio",
        // Postal codes of a municipality, and its street list.
        "SELECT Indirizzi.CAP,Indirizzi.Frazione FROM Indirizzi INNER JOIN Comuni ON Indirizzi.Comune_ID = Comuni.ID "
        "where Comuni.Comune = 'Roma'",
        "SELECT id_cap, Frazione, NumeroCivico, Indirizzi.Cap, Comune_ID, Indirizzo, Comuni.Comune FROM Indirizzi "
        "INNER JOIN Comuni ON Indirizzi.Comune_ID = Comuni.ID WHERE Comuni.Comune = 'Roma' "
        "ORDER BY Frazione, Indirizzo",
        "SELECT count(Id) as nume from Clienti where Annullato = 0",
        "SELECT * FROM Clienti WHERE (((Clienti.Annullato)=0)) order by Clienti.NominativoDocumenti",
        // The customer card's columns.
        "SELECT Categoria_ID, ColoreCategoria, Annullato, PrivacyFirmata, Cliente, Cognome, Nome, Titolo, CodEORI, "
        "IdPaese, Iva, CodFiscale, NumeroColore, Telefono, Telefono2, Fax, Cellulare, EMail, Skype, Iban, DescBanca, "
        "Internet, Pagamento_ID, Sconto, SaldoInizioAnno, DataNascita, LuogoNascita, LuogoNascita_Id, "
        "DestinazioneMerce, Note, PubblicaAmministrazione, CodiceUnivocoUfficio, ScissionePagamenti, Codice, Pec, "
        "StabileOrganizzazione, StabileOrganizzazione_Indirizzo, StabileOrganizzazione_NumeroCivico, "
        "StabileOrganizzazione_Comune, StabileOrganizzazione_CAP, StabileOrganizzazione_Provincia, "
        "StabileOrganizzazione_Nazione, RappresentanteFiscale, RappresentanteFiscale_Nazione, "
        "RappresentanteFiscale_Denominazione, RappresentanteFiscale_Cognome, RappresentanteFiscale_Nome, "
        "RappresentanteFiscale_IdCodice, Sede_Nazione, Via, Numero, Citta, Comune_id, Cap, Provincia, "
        "NominativoDocumenti, NominativoVisualizzato FROM Clienti WHERE id = 1",
        // The supplier columns that documents and the e-invoice import use.
        "SELECT Id, Fornitore, Annullato, Pagamento_ID, ImportaArticoliFatture, Iva, CodFiscale, VIA, Numero, Cap, "
        "Comune, Provincia, Telefono, Telefono2, Cellulare, Fax, Email, Pec, Skype, Internet, ImportatoXml, Cognome, "
        "Nome, CodEORI, IdPaese, Titolo, Comune_id, Codice, Categoria_ID, PrivacyFirmata, DestinazioneMerce, Note, "
        "Iban, DescBanca, SaldoInizioAnno FROM Fornitor",
        // vCard export of a customer and of a supplier.
        "SELECT Clienti.Cliente, Clienti.Cognome,Clienti.Nome, ClientiCategoria.descrizione AS Categoria, "
        "Clienti.Telefono, Clienti.Cellulare, Clienti.EMail, Clienti.Citta, Clienti.Via, Clienti.Numero, Clienti.Cap, "
        "Clienti.Internet,  Clienti.Fax, Clienti.Note, Clienti.ID as Ide, Clienti.DestinazioneMerce "
        "FROM (Clienti LEFT JOIN ClientiCategoria ON Clienti.Categoria_ID = ClientiCategoria.Id) where Clienti.Id = 1",
        "SELECT Fornitor.Fornitore, FornitorCategoria.descrizione AS Categoria, Fornitor.Telefono, Fornitor.Cellulare, "
        "Fornitor.EMail, Fornitor.Comune, Fornitor.Via, Fornitor.Numero, Fornitor.Cap, Fornitor.Internet, "
        "Fornitor.Fax, Fornitor.Note, Fornitor.ID as Ide FROM (Fornitor LEFT JOIN FornitorCategoria "
        "ON Fornitor.Categoria_ID = FornitorCategoria.Id) where Fornitor.Id = 1",
        "UPDATE Clienti SET ColoreCategoria = null WHERE Clienti.Categoria_ID = 1",
        "select * from prezziar where annullato = 0 and Giacenza < QuaMinima and Fornitore_ID = 1",
        // An article's copy, and the columns the synchroniser exchanges.
        "SELECT Immagine, Note, Codice, Categoria, Descrizione, Reparto, categoria_id, Iva_Id, AliquotaIva, Sconto, "
        "Prezzo, Giacenza, PrezzoCompleto, Annullato, PrezzoImposto, ContabilitaContoFattureVendita_ID, "
        "ContabilitaContoNoteCreditoVendita_ID, ContabilitaContoFattureAcquisto_ID, "
        "ContabilitaContoNoteCreditoAcquisto_ID, Reparto_id, DataInserimento FROM prezziar WHERE Id = 1",
        "SELECT Barre, Codice, Descrizione, Fornitore, Reparto, Scaffale, TipoColli, Modello, Immagine, Note, Barre2, "
        "Prezzo, Giacenza, PrezzoCompleto, Sconto, AliquotaIva, QuaMinima, PrezzoFornitore, NumColli, Peso, "
        "Fornitore_ID, Iva_ID, Annullato, DataInserimento, Taglia, Colore, marca FROM prezziar",
        "UPDATE prezziar SET AliquotaIva = 22, Iva_Id = 1, Fornitore_AliquotaIva = 22, Fornitore_Iva_id = 1, "
        "PrezzoFornitore = Fornitore_ValoreUnitario * (1 - Fornitore_Sconto1 / 100) * (1 - Fornitore_Sconto2 / 100) "
        "* (1 - Fornitore_Sconto3 / 100) * (1 - Fornitore_Sconto4 / 100), PercentualeRicarico = 0 WHERE QuaMinima > 0",
        // Due dates of a payment method.
        "SELECT NumeroScadenze, GG1Scadenza, GG2Scadenza, GG3Scadenza, GG4Scadenza, GG5Scadenza, GG6Scadenza, "
        "GG7Scadenza, GG8Scadenza, GG9Scadenza, GG10Scadenza, GG11Scadenza, GG12Scadenza, FatturaFineMese, "
        "AnnoCommerciale, CalcolaScadenzeFineMeseInizio, FlagCassa, NonVisualizzareStampa, "
        "PA_ModalitaPagamento_Codice, ImportatoXml FROM ModPagamento order by descrizione",
        "SELECT Descrizione, Iva, NumeroRepartoFiscale, Pa_Natura_Codice, ImportatoXml, NonEliminabile FROM Iva "
        "WHERE Iva = 0 ORDER BY descrizione",
        "SELECT Codice, Descrizione FROM PA_Natura UNION ALL SELECT Codice, Descrizione FROM PA_ModalitaPagamento",
        "SELECT Descrizione, parent_id, Immagine, DaAggiornareWeb FROM PrezziarCategorie Order by Descrizione",
        // The municipality card and its lookups; a country found from a municipality.
        "SELECT Comune, Cap, COD_ISTAT, CODICE_F, PrefNaz, Comuni.Provincia, Province.CAPOLUOGO, "
        "regioni.Descrizione, DENOMINAZ, Longitudine, Latitudine, Comuni.Capoluogo, ImportatoXml FROM Comuni "
        "LEFT JOIN Province ON Comuni.Provincia = Province.PROVINCIA "
        "LEFT JOIN regioni ON Comuni.Regione_ID = regioni.IDRegione "
        "LEFT JOIN Nazioni ON Comuni.Nazione_ID = Nazioni.IDNazione",
        "SELECT SIGLA FROM Nazioni WHERE Id = (SELECT Nazione_ID FROM Comuni WHERE Id = 1)",
        "SELECT PROVINCIA, CAPOLUOGO, CODPROV, Regione_ID FROM Province",
        "SELECT Banca, Via, Numero, Comune, Cap, Provincia, Telefono, Fax, Email, Iban, SaldoInizioAnno, Beneficiario "
        "FROM Bank Where annullato = 0 order by Banca",
        "SELECT ClientiCategoria.Descrizione, ClientiCategoria.ColoreCategoria FROM Clienti "
        "INNER JOIN ClientiCategoria ON Clienti.Categoria_ID = ClientiCategoria.Id",
        "SELECT FornitorCategoria.Descrizione FROM Fornitor INNER JOIN FornitorCategoria "
        "ON Fornitor.Categoria_ID = FornitorCategoria.Id",
        "SELECT FatturaPorto.Codice, FatturaPorto.Descrizione, FatturaAspetto.Descrizione, Vettore.Descrizione, "
        "Reparti.Numero FROM FatturaPorto, FatturaAspetto, Vettore, Reparti",
    };
    // Only the outcome of prepares() is checked, so no rows are set up and no results are
    // compared: a query with the right columns but the wrong logic still passes. The SQL text is
    // streamed because all the statements share this one line, and it is what identifies the one
    // that failed.
    for (const char* sql : statements) EXPECT_EQ(archive.prepares(sql), "") << sql;
}

}  // namespace
