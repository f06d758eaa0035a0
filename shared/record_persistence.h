#pragma once
// Saving, creating, deleting and re-reading rows of a query whose table has an AutoNumber key. The key column
// is named by the caller (any case); a null key counts as 0, no key yet.
#include <string>

#include "platform/db/errors.h"
#include "platform/db/query.h"
#include "platform/ui/application.h"

// Posts the current row, then edits it again with the data-aware controls' pending values in it.
void RegistraRecord(db::Query& query);
// Posts the current row and leaves the query editing it. When the archive refuses the row, the user is told why
// and the result is false; the row stays pending, with every value the user typed, so that a corrected save
// stores them all. Only a row that is no longer in the archive is dropped: the query is re-read and put back
// where it was.
bool SalvaRecord(db::Query& query, const std::string& chiave);
// Posts the row being inserted, reads back its key, re-reads the query and makes the new row current. When the
// archive refuses the row, the user is told why and the result is false; the row stays pending as typed, as with
// SalvaRecord. When a later step fails, the query is reopened on its own statement and put back where it was.
bool SalvaNuovoRecord(db::Query& query, const std::string& chiave);
// Deletes the current row and leaves the query on the row before it (on the next one for the first row).
void EliminaRecord(db::Query& query, const std::string& chiave);
// The program whose message boxes tell of a refused save: a program without the main data module sets its own
// application here for as long as it runs.
inline ui::Application* ApplicazioneSalvataggi = nullptr;
// Tells the user that the row was not saved, and why (caption "Messaggio di errore").
void SegnalaSalvataggioFallito(const db::DatabaseError& errore);
// Re-reads the query and goes back to the current row; nothing for a row without a key.
void RiposizionaDopoRequery(db::Query& query, const std::string& chiave);
