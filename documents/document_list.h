#pragma once
// The list every kind of document shares, on the list protocol: the form keeps its tool bar, grid, search controls
// and ListProtocol as members and declares its kind (ListKind, documents/document_kind.h); ElencoDocumenti wires
// the rest once:
//   Avanti    (and a double click) the rows of the current document read (unless the editor reads them itself),
//             then its editor shown on it;
//   Aggiungi  the series chosen when the company numbers per series, the document numbered and stored, its rows
//             read so, the editor told of it (DocumentEditor::documentMade) and shown with Annulla; a document the
//             list's statement does not show (one of the archive dated outside the period) is shown on a
//             statement of its own, and the list's is back afterwards;
//   Elimina   the question (unless an editor's Annulla asks it not to), the document deleted in one transaction,
//             the list on the document before it;
//   Esporta   the document written by its print code and handed to the e-mail form.
// Without the editor in the program Avanti and Aggiungi say "Funzione non ancora disponibile".
//
//     sales::ElencoDocumenti documenti{*this, {ToolBar1, DBGrid1, lista, btnRequery, &spdEsportaDocumento},
//                                      {.titolo = "Preventivi", .aiuto = 18200, ...}};
#include <functional>
#include <stdexcept>

#include "documents/document_kind.h"
#include "documents/document_services.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "shared/list_card.h"

namespace sales {

// The form's controls that the list wires.
struct ControlliElenco {
    listcard::ListToolBar& barra;
    ui::DBGrid& griglia;
    listcard::ListProtocol& lista;
    ui::Control& rileggi;             // the hidden button that reads the current document's rows
    ui::SpeedButton* esporta = nullptr;  // "Esporta ed invia", for a kind with a print code
};

// A delete the kind refuses by its own rule (a contract with a billed row): its message, caption "Messaggio di
// avviso"; nothing was changed.
class EliminazioneRifiutata : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The rows a billing document's editor shows beside its lines, read by its key: its instalments by due date and
// number, its attachments by name.
RigheDelDocumento ScadenzeDelDocumento();
RigheDelDocumento AllegatiDelDocumento();

// The interface an editor offers its kind's list, as DocumentEditor.
template <class Interfaccia>
DocumentEditor* EditoreCome(ui::Form* f) {
    return dynamic_cast<Interfaccia*>(f);
}

// An editor that offers its list only `mostra(bool nuovo)`, seen as a DocumentEditor that shows through it.
template <class Editore>
DocumentEditor* EditoreConMostra(ui::Form* f) {
    struct Tramite final : DocumentEditor {
        Editore* editore = nullptr;
        void showDocument(bool nuovo) override { editore->mostra(nuovo); }
    };
    static Tramite tramite;
    tramite.editore = dynamic_cast<Editore*>(f);
    return tramite.editore ? &tramite : nullptr;
}

class ElencoDocumenti {
public:
    ElencoDocumenti(ui::Form& form, const ControlliElenco& c, ListKind kind);
    ElencoDocumenti(const ElencoDocumenti&) = delete;
    ElencoDocumenti& operator=(const ElencoDocumenti&) = delete;

    void avanti();
    void aggiungi();
    void elimina(bool chiedi);
    // The current document's rows read afresh (those of none on an empty list).
    void rileggiRighe();
    void esporta();
    // The header query on the document of that key alone while `azione` runs; then its own statement and filter
    // again, on that document.
    void sulDocumento(long long id, const std::function<void()>& azione);

    db::Query& testata() const { return lista_.query(); }
    const ListKind& kind() const { return k_; }

private:
    // The editor, or the notice that it is not part of the program yet (null).
    DocumentEditor* editore();
    void mostra(DocumentEditor& e, bool nuovo);
    int annoStorico() const;
    bool presente() const;
    ui::Form& form_;
    listcard::ListProtocol& lista_;
    ListKind k_;
};

}  // namespace sales
