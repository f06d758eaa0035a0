#pragma once
// The lines page of the delivery-note and voucher editors: lines from the article picker, by code, as charge
// lines or free lines, opened in the line editor, deleted after a question, and the article card of a line. The
// editor names its queries, its line table, its line editor and its totals; each change of the lines ends with
// the totals.
#include <functional>
#include <string>

#include "platform/ui/application.h"
#include "sales/ddt_voucher_lines.h"

namespace db {
class Query;
}

namespace sales {

class PaginaRighe {
public:
    PaginaRighe(ui::Form& form, db::Query& testata, db::Query& righe, const TabellaRighe& tabella,
                std::string editorRighe, std::function<void()> totali);

    bool documentoPresente() const;
    bool righePresenti() const;
    // The lines read again for the document, in their order, on the line of that key when given.
    void rileggi(std::optional<long long> riga = std::nullopt);

    void aggiungiDaArticoli();
    // The article line of the code, its key; none, after `nonTrovato` (caption `titolo`), when no article has it.
    std::optional<long long> aggiungiPerCodice(const std::string& codice, const char* nonTrovato, const char* titolo);
    // A charge or free line, then the line editor on it as a fresh line.
    void aggiungiSpesa(Spesa s);
    void aggiungiRigaLibera();
    void modifica();
    // The current line, after the question unless EliminaSenzaConferma, with its stock given back.
    void elimina();
    void schedaArticolo();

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
