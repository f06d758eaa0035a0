/*
 * Decides whether a class, a grouping or an account may be deleted by counting the rows that refer
 * to it. accountReferences lists the places where an account id is stored, accountUses queries
 * them, and the refusal functions turn the result into a message, or into an empty text when
 * nothing was found. The deletion itself does not repeat the check, so the refusal has to be asked
 * for first.
 */
#include "accounting/chart_of_accounts.h"

#include "platform/db/query.h"

namespace accounting {

namespace {

// Shared by nine tables, so a use in any of them reads as the same item in the message.
const char* const documentLines = "righe di documenti";

// The statement has to name its count Quanti. A count without grouping returns a row even when
// nothing matches, so the field is read without a test for an empty result.
int count(db::Connection& connection, const std::string& sql) {
    db::Query q(&connection);
    q.sql.setText(sql);
    q.open();
    return q.fieldByName("Quanti").asInteger();
}

}  // namespace

const std::vector<AccountReference>& accountReferences() {
    // Built on the first call and then reused. Entries with the same description have to stay next
    // to each other, because accountUses compares only with the last use it found. A new column
    // that holds an account id needs an entry here, or its rows will not stop a deletion.
    static const std::vector<AccountReference> references = [] {
        std::vector<AccountReference> r;
        for (const char* table : {"fattdett", "NotaCreditoRighe", "PreventiRighe", "OrdiniClientiRighe", "DDTRighe",
                                  "Conti", "ContrattiRighe", "Movimenti", "NotaCreditoCaricoRighe"})
            r.push_back({table, "ContabilitaConti_ID", documentLines});
        r.push_back({"finanzia", "ContabilitaConti_ID", "righe di prima nota"});
        for (const char* column : {"ContabilitaContoFattureVendita_ID", "ContabilitaContoNoteCreditoVendita_ID",
                                   "ContabilitaContoFattureAcquisto_ID", "ContabilitaContoNoteCreditoAcquisto_ID"})
            r.push_back({"prezziar", column, "articoli"});
        for (const char* column :
             {"conto_ID_Predefinito_su_FattureAcquisto_Merce", "conto_ID_Predefinito_su_FattureAcquisto_SpeseTrasporto",
              "conto_ID_Predefinito_su_FattureAcquisto_SpeseIncasso", "conto_ID_Predefinito_su_FattureVendita_Merce",
              "conto_ID_Predefinito_su_FattureVendita_SpeseTrasporto",
              "conto_ID_Predefinito_su_FattureVendita_SpeseIncasso", "conto_ID_Predefinito_su_NoteCreditoVendita_Merce",
              "conto_ID_Predefinito_su_NoteCreditoVendita_SpeseTrasporto",
              "conto_ID_Predefinito_su_NoteCreditoVendita_SpeseIncasso",
              "conto_ID_Predefinito_su_NoteCreditoAcquisto_Merce",
              "conto_ID_Predefinito_su_NoteCreditoAcquisto_SpeseTrasporto",
              "conto_ID_Predefinito_su_NoteCreditoAcquisto_SpeseIncasso", "conto_ID_Predefinito_su_Corrispettivi"})
            r.push_back({"opzioni", column, "opzioni"});
        return r;
    }();
    return references;
}

std::vector<std::string> accountUses(db::Connection& connection, long long accountId) {
    std::vector<std::string> uses;
    for (const AccountReference& r : accountReferences()) {
        // After a hit, the other entries with the same description are skipped, which saves
        // queries and avoids repeats: an account found in fattdett goes straight on to finanzia.
        if (!uses.empty() && uses.back() == r.rows) continue;
        const std::string sql = std::string("select count(*) as Quanti from ") + r.table + " where " + r.column +
                                " = " + std::to_string(accountId);
        if (count(connection, sql) > 0) uses.push_back(r.rows);
    }
    return uses;
}

int accountsOfGrouping(db::Connection& connection, long long groupingId) {
    return count(connection, "select count(*) as Quanti from ContabilitaConti where Raggruppamento_ID = " +
                                 std::to_string(groupingId));
}

int accountsOfClass(db::Connection& connection, long long classId) {
    // The class is reached through the grouping, so a class whose groupings have no accounts
    // counts 0.
    return count(connection,
                 "select count(*) as Quanti from ContabilitaConti inner join ContabilitaRaggruppamenti on "
                 "ContabilitaConti.Raggruppamento_ID = ContabilitaRaggruppamenti.Id where "
                 "ContabilitaRaggruppamenti.Classe_ID = " +
                     std::to_string(classId));
}

std::string accountInUseMessage(const std::vector<std::string>& uses) {
    std::string list;
    // The comma goes before every item but the first: two uses give "righe di documenti,
    // articoli".
    for (const std::string& u : uses) list += (list.empty() ? "" : ", ") + u;
    return "Attenzione il Conto è usato da: " + list +
           ". Per eliminarlo si deve prima togliere il conto da questi "
           "dati!!";
}

std::string classDeleteRefusal(db::Connection& connection, long long classId) {
    // Groupings without accounts do not cause a refusal; deleteGroupingsOfClass is there to remove
    // them.
    return accountsOfClass(connection, classId) > 0 ? classHasAccounts : "";
}

std::string groupingDeleteRefusal(db::Connection& connection, long long groupingId) {
    return accountsOfGrouping(connection, groupingId) > 0 ? groupingHasAccounts : "";
}

std::string accountDeleteRefusal(db::Connection& connection, long long accountId) {
    const std::vector<std::string> uses = accountUses(connection, accountId);
    return uses.empty() ? "" : accountInUseMessage(uses);
}

// Deletes the groupings whether or not accounts still belong to them, so it should run only after
// classDeleteRefusal has returned an empty text for the same class.
void deleteGroupingsOfClass(db::Connection& connection, long long classId) {
    connection.execute("delete * from ContabilitaRaggruppamenti WHERE Classe_ID = " + std::to_string(classId));
}

}  // namespace accounting
