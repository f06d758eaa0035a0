#pragma once
// The checks of a document's header, as the editors run them in order before a save, the header's save, its
// print and the Annulla of a new document.
#include <functional>
#include <vector>

#include "shared/list_card.h"

namespace db {
class Query;
}

namespace ui {
class Control;
class Form;
class PageControl;
class TabSheet;
}  // namespace ui

namespace sales {

// When `manca`, the message is shown and the focus goes to the field.
struct ControlloTestata {
    bool manca;
    ui::Control* campo;
    const char* messaggio;
};

// The first check that fails says so (with the caption given), brings the first page forward and puts the focus
// on its field; false then.
bool ControlliTestataSuperati(ui::Form& form, ui::PageControl& pagine, ui::TabSheet& prima,
                              const std::vector<ControlloTestata>& controlli,
                              const char* titolo = "Messaggio di errore");

// Save of a document's header: its checks unless `senzaControlli` (the refused mark then stays as the last checked
// save left it), then the header stored when the editor holds changes; false when the header stays refused.
bool SalvaTestataDocumento(ui::Form& editor, listcard::CardSaving& salvataggio, bool senzaControlli,
                           const std::function<bool()>& controlli);

// The print of that code in the report program, for the document the data module's queries stand on.
bool StampaCodice(int codice);
// The document of the header query stored as typed, without the checks, then printed with that code; nothing
// without a document or when the archive refused the header.
void StampaDocumento(db::Query& testata, int codice);

// Annulla of a document its list has just added: what was typed dropped, the document deleted with its cascade by
// the list's own delete (`elimina`, on the list `lista`, told not to ask), the editor closed. While the program
// lacks the list, the function is said not to be available.
void ChiudiDocumentoNuovo(ui::Form& editor, listcard::CardSaving& salvataggio, const char* lista,
                          const std::function<void(ui::Form& lista)>& elimina);

}  // namespace sales
