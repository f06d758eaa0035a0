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

    // A kind whose new lines carry its own columns (a contract row's period and paid state): the lines of the
    // chosen articles, the line of a typed code (RigaNonAggiunta when no article has it), each written for the
    // document in place of the shared addition; their keys.
    std::function<std::vector<long long>(db::Connection&, const DocumentoRighe&, const std::vector<long long>&)>
        righeDaArticoli = {};
    std::function<long long(db::Connection&, const DocumentoRighe&, const std::string& codice)> rigaDaCodice = {};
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

    // The list reads the lines before the editor shows, and may stand on one of them (a contract found by a
    // row): the editor shows them as they are.
    bool righeDallaLista = false;
};

}  // namespace sales
