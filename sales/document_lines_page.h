#pragma once
// The lines page of the delivery-note and voucher editors: lines from the article picker, by code, as charge
// lines or free lines, opened in the line editor, deleted after a question, and the article card of a line. The
// editor names its queries, its line table, its line editor and its totals; each change of the lines ends with
// the totals.
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "documents/header_checks.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "sales/ddt_voucher_lines.h"
#include "shared/list_card.h"

namespace db {
class Connection;
class Query;
}  // namespace db

namespace sales {

// The controls of a lines page that work the same in both editors.
struct ControlliRighe {
    ui::SpeedButton& elimina;
    ui::SpeedButton& aggiungi;
    ui::SpeedButton& trasporto;
    ui::SpeedButton& incasso;
    ui::SpeedButton& rigaLibera;
    ui::SpeedButton& modifica;
    ui::SpeedButton& schedaArticolo;
    ui::SpeedButton& nuovoArticolo;
    ui::DBGrid& griglia;
};


// The new document dropped by Annulla through its list's delete, which asks nothing meanwhile; what was typed
// goes with it, and the editor closes.
void AnnullaDocumentoNuovo(ui::Form& editor, listcard::CardSaving& salvataggio, const char* lista);

class PaginaRighe {
public:
    PaginaRighe(ui::Form& form, db::Query& testata, db::Query& righe, const TabellaRighe& tabella,
                std::string editorRighe, std::function<void()> totali);

    // The buttons and the grid wired to the operations below.
    void collega(const ControlliRighe& c);

    // The editor shown modally on its first page over the list's current document, its lists opened and its lines
    // read; a new document opens modified, with Annulla.
    void mostra(listcard::CardSaving& salvataggio, ui::PageControl& pagine, ui::TabSheet& prima, bool nuovo,
                std::initializer_list<db::Query*> elenchi);

    bool documentoPresente() const;
    bool righePresenti() const;
    // The lines read again for the document, in their order, on the line of that key when given.
    void rileggi(std::optional<long long> riga = std::nullopt);

    void aggiungiDaArticoli();
    // The article line of the code, its key; none, after `nonTrovato` (caption `titolo`), when no article has it.
    // `completa` finishes the new line in the same write: when it fails, no line is left.
    std::optional<long long> aggiungiPerCodice(const std::string& codice, const char* nonTrovato, const char* titolo,
                                               const std::function<void(db::Connection&, long long)>& completa = {});
    // A charge or free line, then the line editor on it as a fresh line.
    void aggiungiSpesa(Spesa s);
    void aggiungiRigaLibera();
    void modifica();
    // The current line, after the question unless EliminaSenzaConferma, with its stock given back.
    void elimina();
    void schedaArticolo();
    // The header as typed stored, the document's totals computed from its stored lines by `calcola` and the header
    // read again, the current line kept.
    void ricalcola(const std::function<void(db::Connection&, long long)>& calcola);

private:
    DocumentoRighe documento() const;
    void apriEditorRighe(long long riga);

    ui::Form& form_;
    db::Query& testata_;
    db::Query& righe_;
    const TabellaRighe& t_;
    std::string editorRighe_;
    std::function<void()> totali_;
};

}  // namespace sales
