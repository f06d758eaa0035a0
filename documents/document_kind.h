#pragma once
// What a kind of document declares once: for its editor's lines page and its line editor, where its header and
// lines stand, how a line of it is kept and edited, how its totals are computed and which lists its pages need
// (DocumentKind, LineKind); for its list, the window, its party, the rows its editor reads, its numbering with the
// history and the series, its delete and its print code (ListKind, documents/document_list.h). A new kind is these
// declarations plus the code only that kind has.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/os/datetime.h"

#include "documents/line_tables.h"

namespace db {
class Connection;
class Query;
}  // namespace db
namespace ui {
class Form;
}
class DocumentEditor;

namespace sales {

// The order a kind's lines are read in unless it says otherwise.
inline constexpr const char* kOrdineRighe = "NumeroRiga";

// A column of a grid: of the list's, of the lines' on the editor's lines page.
struct ColonnaElenco {
    const char* campo;
    const char* titolo;
    int larghezza = 64;
    bool importo = false;
};

// A kind of line: its table, the form that edits one, what a new free line carries and how the grid shows it.
struct LineKind {
    const TabellaRighe& tabella;
    const char* editor;                      // the line editor's instance name
    const char* codiceRigaLibera = nullptr;  // written into a new free line; none leaves its code empty
    bool descrizioneBreve = false;           // the grid shows the description's first characters
    std::vector<ColonnaElenco> colonne = {};  // the grid's columns, in their order
    const char* ordine = kOrdineRighe;       // the column the lines are read in the order of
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

    // Kinds whose editor does more around the shared steps (invoices, credit notes).
    // In place of `totali`: the totals, and what they have to say (told after).
    std::function<std::string(db::Connection&, long long)> totaliConAvviso = {};
    // After the totals, the header read again (the kind's own pages read again).
    std::function<void()> dopoTotali = {};
    // The kind's own pages read for the document of that Id, before the editor shows.
    std::function<void(long long)> apri = {};
    // Annulla's delete through the list, told not to ask (in place of the documents list's own).
    std::function<void(ui::Form& lista)> eliminaDallaLista = {};

    // The list reads the lines before the editor shows, and may stand on one of them (a contract found by a
    // row): the editor shows them as they are.
    bool righeDallaLista = false;
};

// ---------------------------------------------------------------------------------------------------------------
// The kind's list.

// A query of the document's own rows, read for its editor by the document's key (bound, never joined into the
// text): those of `tabella` whose `colonna` holds the key, in `ordine`.
struct RigheDelDocumento {
    db::Query& query;
    std::string tabella;
    std::string colonna;
    std::string ordine;
};

// The statement of such rows; its parameter :documento is the document's key. The lines page reads its lines
// with it too.
inline std::string SqlRigheDelDocumento(const std::string& tabella, const std::string& colonna,
                                        const std::string& ordine) {
    return "select * from " + tabella + " where " + colonna + " = :documento order by " + ordine;
}

// A kind's lines, from its line table, in the order its lines page reads them.
inline RigheDelDocumento RigheDellaTabella(db::Query& query, const TabellaRighe& t, const char* ordine = kOrdineRighe) {
    return {query, t.tabella, t.documento, ordine};
}

// What a new document is numbered and dated by.
struct NuovoDocumento {
    bool storico = false;  // the main window shows the archive (StoricoAttivo): the document is archived
    int annoStorico = 0;   // the year the archive shows
    bool perSerie = false; // numbered within its series (the company's FatturazioneMultipla)
    std::optional<std::string> serie;  // the one chosen
    os::DateTime adesso;
    db::Query& elenco;  // the list's header query, on the period it shows
};

// What "Esporta ed invia" writes (the e-mail goes to the party's address).
struct DocumentoEsportato {
    std::string file, oggetto;
};

struct ListKind {
    const char* titolo;
    int aiuto;
    std::vector<ColonnaElenco> colonne;
    const char* tabella;              // the header's table
    const char* chiave = "Id";        // its key
    const char* parte = "Cliente_ID";  // the header's party: the customer, to whom the export is mailed
    // The rows the editor shows, read before it opens (and after a delete), in this order.
    std::vector<RigheDelDocumento> righe;
    // The editor's instance name, and how its form is seen as the kind's editor (the interface it offers).
    const char* editore;
    DocumentEditor* (*comeEditore)(ui::Form*);
    // Aggiungi: first (emptying the list's filter, or its whole search), then the series chooser's instance name
    // when the company numbers per series (also in history mode with `serieNelloStorico`), then `crea`: the new
    // document numbered and stored under one write transaction, its key. `nonCreato` begins the message of a
    // refusal; none lets the archive's refusal be told as a refused save.
    std::function<void()> primaDiAggiungere;
    const char* sceltaSerie = nullptr;
    bool serieNelloStorico = false;
    std::function<long long(const NuovoDocumento&)> crea;
    const char* nonCreato = nullptr;
    // The year the archive shows in history mode; none: the year of the main window's period.
    const int* annoStorico = nullptr;
    std::function<os::DateTime()> adesso;
    // Elimina: the question, the delete in one transaction, the beginning of the message of a refusal, and the
    // queries read again after it when they are open.
    const char* domanda;
    std::function<void(db::Connection&, long long)> elimina;
    const char* nonEliminato;
    std::vector<db::Query*> dopoEliminazione;
    // Esporta ed invia: the print code (none: no such button) and what it writes.
    int codiceStampa = 0;
    std::function<DocumentoEsportato(db::Query&)> esportazione;
    // Around the editor.
    std::function<void()> primaDellEditore, dopoLEditore;
};

}  // namespace sales
