// The rows of a contract on an archive: what a new row holds, by code and free, and when a row counts as paid.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "cemetery/contract_rows.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/os/datetime.h"
#include "support/archive_fixture.h"

namespace {

// Each test runs on its own archive with one contract header, whose id goes into documento.id so
// that the rows under test belong to it. The connection is declared after the archive, so it is
// destroyed first.
class ContractRows : public ::testing::Test {
protected:
    ContractRows() {
        connection.connectionString = archive.connectionString();
        connection.open();
        connection.execute("INSERT INTO ContrattiTestata (Numero, Storico) VALUES (1, false)");
        documento.id = connection.lastInsertId();
    }
    std::string row(long long idx) {
        // Joins the sixteen columns with bars, so one comparison covers the whole row; a null
        // column comes out as empty text.
        db::Query q(&connection);
        q.sql.setText("SELECT Testata_ID, TipoRiga, Codice, Descrizione, Um, ValoreUnitario, AliquotaIva, "
                      "ValoreTotale, Data, DataInizioPeriodo, DataFinePeriodo, Pagato, Chiuso, Fatturato, Storico, "
                      "TotaleImponibile "
                      "FROM ContrattiRighe WHERE IDX = " + std::to_string(idx));
        q.open();
        std::string out;
        for (int i = 0; i < q.fieldCount(); ++i) out += (i ? "|" : "") + q.fields(i).asString();
        return out;
    }

    testing_support::ArchiveFixture archive;
    db::Connection connection;
    sales::DocumentoRighe documento;
    // Fixed, so the expected period 01/01/2026 to 31/12/2026 does not depend on the clock.
    const os::DateTime oggi = os::encodeDate(2026, 7, 14);
};

// The free row's total follows the options' rate (the rows of contracts once took 1,22 whatever the rate).
TEST_F(ContractRows, AFreeRowsTotalFollowsTheOptionsVatRate) {
    // A unit price of 1 at 10 per cent gives 1,1. A missing rate totals 1 just as a rate of 0
    // does, but the row's own rate column stays empty instead of holding 0.
    const struct {
        std::optional<int> aliquota;
        const char* totale;
    } cases[] = {{22, "1,22"}, {10, "1,1"}, {4, "1,04"}, {0, "1"}, {std::nullopt, "1"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.totale);
        connection.execute("UPDATE opzioni SET AliquotaIva = " + (k.aliquota ? std::to_string(*k.aliquota) : "Null"));
        const long long riga = cemetery::AggiungiRigaContrattoLibera(connection, documento, oggi);
        EXPECT_EQ(row(riga), std::to_string(documento.id) + "|A||Articolo da inserire|1|1|" +
                                 (k.aliquota ? std::to_string(*k.aliquota) : "") + "|" + k.totale +
                                 "|14/07/2026|01/01/2026|31/12/2026|False|False|False|False|");  // no net amount yet
    }
}

TEST_F(ContractRows, ARowByCodeIsOpenUnpaidAndNotBilledForTheCurrentYear) {
    connection.execute("INSERT INTO prezziar (Codice, Descrizione, Prezzo, Sconto, AliquotaIva, Annullato) VALUES "
                       "('L1', 'Lume', 10, 0, 22, false), ('V', 'Vecchio', 5, 0, 22, true)");
    // Another year than today's, to tell the two dates apart: the row takes its date from the
    // document, its period from oggi.
    documento.data = os::encodeDate(2025, 3, 1);
    const long long riga = cemetery::AggiungiRigaContrattoDaCodice(connection, documento, "L1", oggi);
    EXPECT_EQ(row(riga), std::to_string(documento.id) +
                             "|N|L1|Lume|1|10|22|12,2|01/03/2025|01/01/2026|31/12/2026|False|False|False|False|10");
    // V is cancelled. The other code, if pasted into the statement's text, would make the
    // condition true for every article; compared as plain text it matches none.
    for (const char* codice : {"V", "l1 ' or ''='"})
        EXPECT_THROW(cemetery::AggiungiRigaContrattoDaCodice(connection, documento, codice, oggi),
                     sales::RigaNonAggiunta)
            << codice;
}

TEST(ContractRowPayment, PaidExactlyWhenThePaymentDateHoldsText) {
    for (auto [testo, pagato] : {std::pair{"", false}, {"   ", false}, {"14/07/2026", true}})
        EXPECT_EQ(cemetery::PagatoDaDataPagamento(testo), pagato) << '"' << testo << '"';
}

}  // namespace
