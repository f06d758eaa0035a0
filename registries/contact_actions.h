#pragma once
// What the customer and supplier lists do with their selected rows as contacts: send them an e-mail, export
// them as vCard, and import a vCard file.
#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/db_controls.h"
#include "registries/vcard_registry.h"

namespace registries {

// The e-mail form with the addresses of the selected rows (those that have one), in the selection's order;
// the grid's query stays on the last selected row.
void InviaEmailSelezionati(ui::Application& app, ui::DBGrid& griglia, db::Query& query);

// The selected rows as one vCard file, in the selection's order, under the name the user chooses (".vcf" added
// when it has no extension).
void EsportaVCardSelezionati(ui::Application& app, ui::DBGrid& griglia, db::Query& query, Anagrafica anagrafica,
                             const ui::FileDialog& dialogo);

// A vCard file chosen by the user, added to or updated in the archive as the option AzioneImportazioneVCard
// says; at the end the list's query shows every row again, re-read, and the user sees what was done.
void ImportaVCardNellaLista(ui::Application& app, db::Query& query, Anagrafica anagrafica,
                            const ui::FileDialog& dialogo);

}  // namespace registries
