/*
 * Opens a card on a single row of a table and brings the list back into step afterwards. Both
 * public functions settle the id, from the list's current row or from a row just inserted, and
 * leave the rest to showOn.
 */
#include "accounting/chart_lists.h"

namespace accounting {

namespace {

long long idOf(db::Query& q) { return q.fieldByName("Id").asLargeInt(); }

void reopenOn(db::Query& q, const std::string& table, long long id) {
    q.close();
    q.sql.clear();
    q.sql.add("select * from " + table + " where ID = " + std::to_string(id));
    q.open();
}

// The card on one row, then the list read again and put back on it unless the card removed it.
void showOn(db::Query& list, db::Query& card, const std::string& table, listcard::CardSaving& cardSaving, long long id,
            bool fresh) {
    reopenOn(card, table, id);
    if (fresh)
        cardSaving.showOnNewRow();
    else
        cardSaving.show();
    list.requery();
    // An empty card query means its row is gone, so there is no id to look for.
    if (!card.isEmpty()) list.locate("Id", db::Value(idOf(card)));
}

}  // namespace

void showOnOneRow(db::Query& list, db::Query& card, const std::string& table, listcard::CardSaving& cardSaving) {
    if (!list.isEmpty()) showOn(list, card, table, cardSaving, idOf(list), false);
}

void addOnOneRow(db::Query& list, db::Query& card, const std::string& table, listcard::CardSaving& cardSaving,
                 const std::function<void(db::Query&)>& initialValues) {
    // Emptied first, since a filter could hide the new row from the locate in showOn.
    list.setFilter("");
    if (!listcard::insertRow(card, "Id", initialValues)) return;
    showOn(list, card, table, cardSaving, idOf(card), true);
}

}  // namespace accounting
