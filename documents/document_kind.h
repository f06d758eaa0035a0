#pragma once
// What a kind of document declares once, for its editor's lines page and its line editor: where its header and
// lines stand, how a line of it is kept and edited, how its totals are computed and which lists its pages need.
// A new kind is one DocumentKind (with its LineKind) plus the code only that kind has.
#include <functional>
#include <string>
#include <vector>

#include "documents/line_tables.h"

namespace db {
class Connection;
class Query;
}  // namespace db

namespace ui {
class Form;
}

namespace sales {

// A kind of line: its table, the form that edits one, what a new free line carries and how the grid shows it.
struct LineKind {
    const TabellaRighe& tabella;
    const char* editor;                      // the line editor's instance name
    const char* codiceRigaLibera = nullptr;  // written into a new free line; none leaves its code empty
    bool descrizioneBreve = false;           // the grid shows the description's first characters
    const char* ordine = "NumeroRiga";       // the column the lines are read in the order of
    // A kind whose free line is its own: the new line written for the document, its key (in place of the
    // shared "Articolo da inserire").
    std::function<long long(db::Connection&, const DocumentoRighe&)> nuovaRigaLibera = {};
    // A kind whose lines go by its own rules: the line of that key deleted (in place of the shared delete).
    std::function<void(db::Connection&, long long)> eliminaRiga = {};

    // Kinds whose line operations do more (invoices, credit notes).
    const char* domandaElimina = nullptr;  // asked before a line is deleted; none deletes it at once
    std::function<void()> eliminata = {};  // after a line is deleted, before the totals
    bool sceltiInEditor = false;           // the articles chosen open the line editor on the last new line
    bool codiceTenuto = false;             // the code field keeps the code of a line added by it
};

// A kind of document, on the data-module queries its list positioned.
struct DocumentKind {
    db::Query& testata;
    db::Query& righe;
    LineKind linee;
    const char* lista;  // the list's instance name, whose delete Annulla uses
    // The totals from the stored lines into the header of that Id.
    std::function<void(db::Connection&, long long)> totali;
    // The queries the editor's pages show, opened before it is.
    std::vector<db::Query*> elenchi;

    // Kinds whose editor does more around the shared steps (invoices, credit notes).
    // In place of `totali`: the totals, and what they have to say (told after).
    std::function<std::string(db::Connection&, long long)> totaliConAvviso = {};
    // After the totals, the header read again (the kind's own pages read again).
    std::function<void()> dopoTotali = {};
    // The kind's own pages read for the document of that Id, before the editor shows.
    std::function<void(long long)> apri = {};
    // Annulla's delete through the list, told not to ask (in place of the documents list's own).
    std::function<void(ui::Form& lista)> eliminaDallaLista = {};
};

}  // namespace sales
