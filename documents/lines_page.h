#pragma once
// The lines page every document editor shares: lines from the article picker, by code, as charge lines or free
// lines, opened in the line editor, deleted after a question, and the article card of a line, all on what the
// kind of document declares (documents/document_kind.h); each change of the lines ends with the totals.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "documents/charge_lines.h"
#include "documents/document_kind.h"
#include "documents/header_checks.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "shared/list_card.h"

namespace db {
class Connection;
class Query;
}  // namespace db

namespace sales {

// The controls of a lines page; a kind without charge lines has no buttons for them, one whose buttons stand on
// the group itself no tool bar.
struct ControlliRighe {
    ui::GroupBox& gruppo;
    ui::ToolBar* barra = nullptr;
    ui::SpeedButton& elimina;
    ui::SpeedButton& aggiungi;
    ui::SpeedButton* trasporto = nullptr;
    ui::SpeedButton* incasso = nullptr;
    ui::SpeedButton& rigaLibera;
    ui::SpeedButton& modifica;
    ui::SpeedButton& schedaArticolo;
    ui::SpeedButton& nuovoArticolo;
    ui::DBGrid& griglia;
};

// A click on a column's title sorts the grid's rows by it, up then down; not on the description, which the grid
// shows as a memo's first characters.
void OrdinaSenzaDescrizione(ui::DBGrid& griglia);

// The new document dropped by Annulla through its list's delete (a DocumentList), which asks nothing meanwhile;
// what was typed goes with it, and the editor closes.
void AnnullaDocumentoNuovo(ui::Form& editor, listcard::CardSaving& salvataggio, const char* lista);

// The article list shown to choose among the articles not cancelled (the list reset after); `aggiungi` makes the
// chosen ones, in the list's order, rows of the document in one go. Nullopt when nothing was chosen or the chosen
// articles could not be read; otherwise the new rows' keys, none when the archive refused them (the user was told).
using AggiuntaArticoli = std::function<std::vector<long long>(db::Connection&, const std::vector<long long>&)>;
std::optional<std::vector<long long>> ArticoliSceltiInRighe(ui::Application& app, const AggiuntaArticoli& aggiungi);
// The article card (Form3) on the article of the current line; nothing for a line without one.
void SchedaArticoloDellaRiga(ui::Application& app, db::Query& righe);
// The articles chosen in the article list become lines of the document (the list reset after); their keys.
std::vector<long long> AggiungiArticoliScelti(const TabellaRighe& t, db::Query& testata);
// The line of the article with the code; nullopt after telling the user (no such article, or refused).
std::optional<long long> AggiungiArticoloPerCodice(ui::Application& app, const TabellaRighe& t, db::Query& testata,
                                                   const std::string& codice);
// A free line "Articolo da inserire"; nullopt when the archive refused it (the user was told).
std::optional<long long> AggiungiArticoloLibero(const TabellaRighe& t, db::Query& testata);

class PaginaRighe {
public:
    PaginaRighe(ui::Form& form, DocumentKind tipo);

    // The buttons and the grid wired to the operations below, the grid with the kind's columns.
    void collega(const ControlliRighe& c);
    // The grid alone, for a kind that wires its lines' buttons itself: the kind's columns, read-only, filling its
    // group, a double-click opening the line, a click on a title sorting.
    void collegaGriglia(ui::DBGrid& griglia);

    // The editor shown modally on its first page over the list's current document, its lists opened and its lines
    // read; a new document opens modified, with Annulla.
    void mostra(listcard::CardSaving& salvataggio, ui::PageControl& pagine, ui::TabSheet& prima, bool nuovo);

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
    // The current line, with its stock given back when the kind moves stock; first the kind's question, if it
    // has one, when `chiedi`.
    void elimina(bool chiedi = true);
    void schedaArticolo();
    // The header as typed stored, the document's totals computed from its stored lines and the header read again,
    // the current line kept, then what the totals had to say. A line the line editor holds in edit is not posted
    // by this.
    void ricalcola();

private:
    DocumentoRighe documento() const;
    // The grid shows the first characters of a line's description, for the kinds that say so.
    void descrizioneBreve();
    // A line added by `aggiungi` (nothing without a document; the user told when the archive refused it), then
    // opened in the line editor.
    void aggiungiEModifica(const std::function<long long(db::Connection&)>& aggiungi);
    void apriEditorRighe(long long riga);

    ui::Form& form_;
    DocumentKind k_;
    db::Query& testata_;
    db::Query& righe_;
    const TabellaRighe& t_;
};

}  // namespace sales
