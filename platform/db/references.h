#pragma once
// References between declared tables: a column of one table holds the key of a row of another. The archive keeps
// them on every delete, whichever statement or program deletes:
//   - Refuse: a row still referred to cannot be deleted; the delete fails with a message that says what refers
//     to it ("Impossibile eliminare: ci sono ancora fatture e note di credito che vi fanno riferimento
//     (fattura.Cliente_ID).") and nothing is deleted;
//   - Clear: the row may be deleted, and in the same statement the rows that named it have the column (and the
//     copies of the row's data named with it) set to null.
//
//     schema.refuseDelete("fattura", "Cliente_ID", "Clienti", "fatture e note di credito");
//     schema.clearOnDelete("prezziar", "categoria_id", "PrezziarCategorie", {"categoria"});
//
// A reference is declared after its referring table, in the folder that owns that table; the table referred to
// may be declared later or by another folder. An archive keeps the references whose tables it holds.
#include <string>
#include <vector>

namespace db {

enum class OnDelete { Refuse, Clear };

struct ReferenceDef {
    std::string table;         // the referring rows
    std::string column;        // their column holding the key
    std::string target;        // the table referred to
    std::string targetColumn;  // its key column; empty for its counter
    OnDelete onDelete = OnDelete::Refuse;
    std::vector<std::string> alsoCleared;  // Clear: further columns of the referring rows set to null with it
    std::string description;               // Refuse: the referring rows in Italian, plural ("righe di fattura")
};

// Names of the triggers that keep references begin so; nothing else in an archive may use it.
inline constexpr const char* kReferenceTriggerPrefix = "ref ";

// The name of the trigger that keeps a reference, and its statement, whose target key column is `targetColumn`.
std::string referenceTriggerName(const ReferenceDef& reference);
std::string referenceTriggerSql(const ReferenceDef& reference, const std::string& targetColumn);
// The message of a refused delete.
std::string refusedDeleteMessage(const ReferenceDef& reference);

}  // namespace db
