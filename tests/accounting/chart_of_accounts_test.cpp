// The chart of accounts keeps what the rest of the archive points at: a class or grouping that holds accounts,
// and an account that is used, are not deleted.
#include "accounting/chart_of_accounts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "accounting_archive.h"
#include "apps/common/archive_schema.h"

namespace {

using namespace accounting;

// Tells whether the text, lowercased, starts with the prefix. The prefix itself is not lowercased,
// so callers must pass it in small letters. The unsigned char parameter matters because tolower is
// undefined for negative values.
bool lower(std::string a, const std::string& prefix) {
    std::transform(a.begin(), a.end(), a.begin(), [](unsigned char c) { return std::tolower(c); });
    return a.rfind(prefix, 0) == 0;
}

// Every column of the archive that holds an account key is looked at, except the print tables of a
// workstation, which are rewritten at every print.
TEST(AccountReferences, EveryColumnOfTheArchiveHoldingAnAccount) {
    db::SchemaRegistry schema;
    apps::declareMainArchive(schema);
    // Comparing two sets catches both directions: a column added to the schema but missing from
    // the list, and a listed column the schema no longer has.
    std::set<std::string> declared, listed;
    for (const db::TableDef& t : schema.tables()) {
        if (lower(t.name, "temp")) continue;
        for (const db::ColumnDef& c : t.columns) {
            // Account columns are recognised by name: the plain key, the option defaults such as
            // conto_ID_Predefinito_su_Corrispettivi, and the article columns such as
            // ContabilitaContoFattureVendita_ID. A new column named outside these patterns would
            // escape this test.
            const bool account = c.name == "ContabilitaConti_ID" || lower(c.name, "conto_id_predefinito") ||
                                 (lower(c.name, "contabilitaconto") && c.name != "ContabilitaConti_ID");
            if (account) declared.insert(t.name + "." + c.name);
        }
    }
    for (const AccountReference& r : accountReferences()) listed.insert(std::string(r.table) + "." + r.column);
    EXPECT_EQ(listed, declared);
}

// Works on the archive alone, without forms. The data holds a class with no accounts (3), an empty
// grouping inside a used class (11), and a grouping without a class that still holds an account
// (40).
class ChartOfAccounts : public AccountingArchive {
protected:
    ChartOfAccounts() {
        exec("insert into ContabilitaClassi (Id, Descrizione) values (1, 'Costi'), (2, 'Ricavi'), (3, 'Vuota')");
        exec(
            "insert into ContabilitaRaggruppamenti (Id, Descrizione, Classe_ID) values (10, 'Acquisti', 1), "
            "(11, 'Servizi', 1), (20, 'Vendite', 2), (30, 'Senza conti', 3), (31, 'Anche', 3), (40, 'Orfano', 0)");
        exec(
            "insert into ContabilitaConti (ID, Descrizione, Raggruppamento_ID) values (100, 'Merci', 10), "
            "(200, 'Prestazioni', 20), (201, 'Libero', 20), (400, 'Senza classe', 40)");
    }
    std::vector<std::string> ids(const std::string& table) {
        return column("select * from " + table + " order by Id", "Id");
    }
};

// An empty refusal means the delete may go ahead. Grouping 11 may go although its class is in use,
// while grouping 40 may not, because its account counts even without a class above it.
TEST_F(ChartOfAccounts, AClassOrGroupingWithAccountsIsRefused) {
    struct Case {
        long long id;
        bool isClass;
        const char* refusal;
    };
    const Case cases[] = {
        {1, true, classHasAccounts},
        {2, true, classHasAccounts},
        {3, true, ""},
        {10, false, groupingHasAccounts},
        {40, false, groupingHasAccounts},
        {11, false, ""},
        {30, false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.isClass ? classDeleteRefusal(connection, c.id) : groupingDeleteRefusal(connection, c.id), c.refusal)
            << c.id;
    // A class reaches its accounts through its groupings: class 2 has grouping 20, which holds
    // accounts 200 and 201.
    EXPECT_EQ(accountsOfClass(connection, 2), 2);
    EXPECT_EQ(accountsOfClass(connection, 3), 0);
    EXPECT_EQ(accountsOfGrouping(connection, 20), 2);
    // A class that may go takes its groupings, and only its own.
    deleteGroupingsOfClass(connection, 3);
    // Groupings 30 and 31 went with class 3. Grouping 40, whose class key is 0, belongs to no
    // class and stays.
    EXPECT_EQ(ids("ContabilitaRaggruppamenti"), (std::vector<std::string>{"10", "11", "20", "40"}));
}

// The cases build on one another: a statement adds one more use of account 201 and the earlier
// ones remain, so the expected list grows.
TEST_F(ChartOfAccounts, AnAccountInUseIsRefusedNamingItsUses) {
    struct Case {
        const char* use;  // a statement making the account used, or empty
        std::vector<std::string> uses;
    };
    // Invoice rows and Movimenti rows share one description, which is named once even when both
    // tables use the account. The order of the descriptions is fixed, since the message lists them
    // in it.
    const Case cases[] = {
        {"", {}},
        {"insert into fattdett (NumFatt, ContabilitaConti_ID) values (1, 201)", {"righe di documenti"}},
        {"insert into Movimenti (ContabilitaConti_ID) values (201)", {"righe di documenti"}},
        {"insert into finanzia (ContabilitaConti_ID) values (201)", {"righe di documenti", "righe di prima nota"}},
        {"insert into prezziar (Descrizione, ContabilitaContoNoteCreditoAcquisto_ID) values ('Fiori', 201)",
         {"righe di documenti", "righe di prima nota", "articoli"}},
        {"update opzioni set conto_ID_Predefinito_su_Corrispettivi = 201",
         {"righe di documenti", "righe di prima nota", "articoli", "opzioni"}},
    };
    for (const Case& c : cases) {
        // Tests the first character, so the empty statement of the first case is skipped and the
        // account is checked while unused.
        if (*c.use) exec(c.use);
        EXPECT_EQ(accountUses(connection, 201), c.uses) << c.use;
    }
    // A second account shows that uses are counted by key: the rows and the option pointing at 201
    // do not appear here.
    exec("insert into prezziar (Descrizione, ContabilitaContoFattureVendita_ID) values ('Lapide', 200)");
    EXPECT_EQ(accountUses(connection, 200), (std::vector<std::string>{"articoli"}));
    // The complete wording is written out once here; the check below it, and the forms' tests,
    // build their expected text with accountInUseMessage.
    EXPECT_EQ(
        accountDeleteRefusal(connection, 201),
        "Attenzione il Conto è usato da: righe di documenti, righe di prima nota, articoli, opzioni. Per eliminarlo "
        "si deve prima togliere il conto da questi dati!!");
    EXPECT_EQ(accountDeleteRefusal(connection, 200), accountInUseMessage({"articoli"}));
    // Account 100 is in a grouping but on no row elsewhere, and belonging to a grouping is not a
    // use.
    EXPECT_EQ(accountDeleteRefusal(connection, 100), "");
}

}  // namespace
