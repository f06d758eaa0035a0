/*
 * Builds the SQL of the trigger that keeps one reference, with its name and the message of a
 * refused delete. Nothing is executed here: the functions return text for a caller to run.
 * Identifiers and the message go through quoted, so that a name with a space or a quote stays one
 * token.
 */
#include "platform/db/references.h"

namespace db {
namespace {

// A quote inside the text is doubled, as SQL escapes it: L'uno quoted with ' gives 'L''uno'.
std::string quoted(std::string_view text, char quote) {
    std::string out(1, quote);
    for (char c : text) {
        out += c;
        if (c == quote) out += c;
    }
    return out + quote;
}

std::string name(std::string_view identifier) { return quoted(identifier, '"'); }

}  // namespace

std::string refusedDeleteMessage(const ReferenceDef& r) {
    return "Impossibile eliminare: ci sono ancora " + r.description + " che vi fanno riferimento (" + r.table + "." +
           r.column + ").";
}

std::string referenceTriggerName(const ReferenceDef& r) { return kReferenceTriggerPrefix + r.table + "." + r.column; }

std::string referenceTriggerSql(const ReferenceDef& r, const std::string& targetColumn) {
    const std::string trigger = name(referenceTriggerName(r));
    // OLD is the row being deleted. A null in the referring column equals nothing in SQL, so such
    // rows neither block a delete nor get updated.
    const std::string matches = name(r.column) + " = OLD." + name(targetColumn);
    if (r.onDelete == OnDelete::Refuse)
        // Before the row goes: the statement fails and deletes nothing.
        return "CREATE TRIGGER " + trigger + " BEFORE DELETE ON " + name(r.target) +
               " FOR EACH ROW WHEN EXISTS (SELECT 1 FROM " + name(r.table) + " WHERE " + matches +
               ") BEGIN SELECT RAISE(ABORT, " + quoted(refusedDeleteMessage(r), '\'') + "); END";
    std::string cleared = name(r.column) + " = NULL";
    for (const std::string& c : r.alsoCleared) cleared += ", " + name(c) + " = NULL";
    return "CREATE TRIGGER " + trigger + " AFTER DELETE ON " + name(r.target) + " FOR EACH ROW BEGIN UPDATE " +
           name(r.table) + " SET " + cleared + " WHERE " + matches + "; END";
}

}  // namespace db
