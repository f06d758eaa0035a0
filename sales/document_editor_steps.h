#pragma once
// The steps the invoice and credit-note editors share on their instalments and attachments pages, each on the
// data-module queries those pages show (form_DB->TableFatturaScadenze, TableFatturaAllegati) and the document's
// header query; the editors wire their buttons to them. The header's and the lines' steps are the documents'
// (documents/header_checks.h, documents/lines_page.h).
#include "documents/header_checks.h"
#include "documents/lines_page.h"
#include "platform/ui/application.h"

namespace db {
class Query;
}

namespace sales {

// A new instalment of the document (kind "F" for an invoice, "N" for a credit note), numbered after the others,
// due today with the document's payment method, bank and customer, stored and opened in the instalment card.
void AggiungiScadenza(ui::Application& app, db::Query& testata, const char* tipo);
// The current instalment in its card; nothing without one.
void ModificaScadenza(ui::Application& app);
// The current instalment deleted after the question, with its cash-book row when the cash book follows the
// documents, in one transaction.
void EliminaScadenza(ui::Application& app, bool duplicaPrimaNota);

// Attachments: a new row of the document posted and the attachment form shown on it (with its Annulla), the
// form on the current row; the delete asks first.
void AggiungiAllegato(ui::Application& app, db::Query& testata);
void ModificaAllegato(ui::Application& app);
void EliminaAllegato(ui::Application& app);

}  // namespace sales
