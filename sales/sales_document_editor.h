#pragma once
// What the editors of quotes and customer orders share: their document on the header query the list positioned,
// its lines page (lines from the article picker, from a typed code and free lines, the line editor, the delete
// with its question, the article card), the totals after every change of the lines, the customer chosen and its
// card, the print and Annulla through the list. Each editor keeps one as a member and wires its controls to it.
#include <functional>
#include <string>

#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "sales/document_totals.h"
#include "sales/invoice_lines.h"

namespace sales {

struct DichiarazioneEditorDocumento {
    DocumentoVendita tipo;
    db::Query& testata;
    db::Query& righe;
    const TabellaRighe& tabella;
    const char* editorRighe;  // the line editor's instance name
    const char* lista;        // the list's instance name, whose delete Annulla uses
    // The message and caption of a typed code that no article has.
    const char* codiceNonTrovato;
    const char* titoloCodiceNonTrovato;
};

class EditorDocumento {
public:
    EditorDocumento(ui::Form& form, DichiarazioneEditorDocumento d);

    bool documentoPresente() const;
    long long id() const;
    bool conRighe() const;
    // The document's lines read into the lines query, in line order.
    void leggiRighe();

    // The totals from the stored lines into the header, the header read again and the line found again. A line
    // the line editor holds in edit is not posted by this.
    void ricalcola();

    void inserisciArticoli();
    // Enter in the code field: the line of the article with that code; nothing for an empty field.
    void aggiungiPerCodice(ui::Edit& codice);
    // F3: the line with that code.
    void trovaPerCodice(ui::Edit& codice);
    void rigaLibera();
    void modificaRiga();
    // The question first, unless EliminaSenzaConferma; no stock moves.
    void eliminaRiga();
    void schedaArticolo();

    // The customer chosen in the lookup or the picker: key and name, the withholding flag for quotes.
    void clienteScelto();
    // The customer card on the document's customer, found by its key.
    void schedaCliente();

    // The header stored without the checks, then the print request of that code.
    void stampa(int codice);
    // The document deleted with its lines through its list, without a question, and the editor closed.
    void annulla();

private:
    ui::Form& form_;
    DichiarazioneEditorDocumento d_;
};

}  // namespace sales
