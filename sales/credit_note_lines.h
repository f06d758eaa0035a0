#pragma once
// The lines of a customer credit note for the lines page's operations: a credit note gives goods back, so an
// article line's quantity goes into stock and leaves it again when the line is deleted.
#include "documents/line_tables.h"
#include "sales/credit_note_import.h"

namespace sales {

const TabellaRighe& RigheNotaCredito();

// What "Importa Righe" reads from the options: the credit-note accounts, the line numbering, the totals' options
// and whether the cash book follows the documents.
OpzioniImportazione LeggiOpzioniImportazioneNotaCredito(db::Connection& c);

}  // namespace sales
