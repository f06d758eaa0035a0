#pragma once
// The steps the sales document editors share on their instalments, attachments and lines pages, each on the
// data-module queries those pages show (form_DB->TableFatturaScadenze, TableFatturaAllegati) and the document's
// header query; the editors wire their buttons to them.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/application.h"
#include "sales/invoice_lines.h"
#include "shared/list_card.h"

namespace db {
class Query;
}

namespace sales {

// A new instalment of the document (kind "F" for an invoice, "N" for a credit note), numbered after the others,
// due today with the document's payment method, bank and customer, stored and opened in the instalment card.
void AggiungiScadenza(db::Query& testata, const char* tipo);
// The current instalment in its card; nothing without one.
void ModificaScadenza();
// The current instalment deleted after the question, with its cash-book row when the cash book follows the
// documents, in one transaction.
void EliminaScadenza(ui::Application& app, bool duplicaPrimaNota);

// Attachments: a new row of the document posted and the attachment form shown on it (with its Annulla), the
// form on the current row; the delete asks first.
void AggiungiAllegato(ui::Application& app, db::Query& testata);
void ModificaAllegato(ui::Application& app);
void EliminaAllegato(ui::Application& app);

// The articles chosen in the article list become lines of the document (the list reset after); their keys.
std::vector<long long> AggiungiArticoliScelti(const TabellaRighe& t, db::Query& testata);
// The line of the article with the code; nullopt after telling the user (no such article, or refused).
std::optional<long long> AggiungiArticoloPerCodice(ui::Application& app, const TabellaRighe& t, db::Query& testata,
                                                   const std::string& codice);
// A free line "Articolo da inserire"; nullopt when the archive refused it (the user was told).
std::optional<long long> AggiungiArticoloLibero(const TabellaRighe& t, db::Query& testata);

// Save of a document's header: its checks unless `senzaControlli` (the refused mark then stays as the last checked
// save left it), then the header stored when the editor holds changes; false when the header stays refused.
bool SalvaTestataDocumento(ui::Form& editor, listcard::CardSaving& salvataggio, bool senzaControlli,
                           const std::function<bool()>& controlli);

// The deletion run with EliminaSenzaConferma set, cleared afterwards whatever happens.
void EliminaSenzaChiedere(const std::function<void()>& elimina);

// Annulla of a document its list has just added: what was typed dropped, the document deleted with its cascade by
// the list's own delete (`elimina`, on the list `lista`, run without its question), the editor closed. While the
// program lacks the list, the function is said not to be available.
void AnnullaDocumentoNuovo(ui::Form& editor, listcard::CardSaving& salvataggio, const char* lista,
                           const std::function<void(ui::Form& lista)>& elimina);

}  // namespace sales
