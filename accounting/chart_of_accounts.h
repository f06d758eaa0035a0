#pragma once
// The rules of the chart of accounts (classes, groupings, accounts): a class or a grouping that still holds
// accounts, and an account that documents, cash-book rows, articles or the options use, are not deleted.
#include <string>
#include <vector>

#include "platform/db/connection.h"

namespace accounting {

// A column that holds an account key, and what its rows are called in a refusal.
struct AccountReference {
    const char* table;
    const char* column;
    const char* rows;
};
const std::vector<AccountReference>& accountReferences();

// What uses the account, each kind of rows once, in the order of accountReferences(); empty when nothing does.
std::vector<std::string> accountUses(db::Connection& connection, long long accountId);
int accountsOfGrouping(db::Connection& connection, long long groupingId);
int accountsOfClass(db::Connection& connection, long long classId);

inline constexpr const char* classHasAccounts =
    "Attenzione la Classe ha dei conti nei suoi raggruppamenti: per eliminarla si devono prima eliminare o "
    "spostare quei conti!!";
inline constexpr const char* groupingHasAccounts =
    "Attenzione il Raggruppamento ha dei conti: per eliminarlo si devono prima eliminare o spostare i suoi conti!!";
std::string accountInUseMessage(const std::vector<std::string>& uses);

// Why the row may not be deleted, or an empty text when it may. A class may go once none of its groupings holds
// an account; its groupings then go with it.
std::string classDeleteRefusal(db::Connection& connection, long long classId);
std::string groupingDeleteRefusal(db::Connection& connection, long long groupingId);
std::string accountDeleteRefusal(db::Connection& connection, long long accountId);
void deleteGroupingsOfClass(db::Connection& connection, long long classId);

}  // namespace accounting
