#pragma once
// The editor every kind of document shares: its document on the header query the list positioned, its lines page
// (documents/lines_page.h), the tool bar (Annulla through the list, Aiuto, Indietro last), the party the kind
// declares (a customer, a supplier) chosen, cleared, searched, added and its card, and the print. Each editor
// keeps one as a member, declares its kind and wires its controls to it; what only that kind does stays in the
// editor.
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "documents/document_kind.h"
#include "documents/header_checks.h"
#include "documents/lines_page.h"
#include "documents/numbering.h"
#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "shared/list_card.h"

namespace db {
class DataSource;
}  // namespace db

namespace sales {

// Where the parties of one side stand (the customers, the suppliers): their list in the data module, the list's
// column the header takes the name from, the forms that pick, add and show one, and the hints of their buttons.
struct LatoParte {
    db::Query& (*elenco)();
    db::DataSource& (*sorgente)();
    const char* nominativo;  // the list's column copied into the header's name
    const char* formElenco;  // a RegistryList: picked from, added to
    const char* formScheda;  // a RegistryCard
    const char* suggerimentoCerca;  // none leaves the button's hint as it is
    const char* suggerimentoNuovo;
    const char* suggerimentoScheda;
    const char* filtroScelta = nullptr;  // the list's filter set before a pick
    // The forms may be missing from the program: the pick and the card say "Funzione non ancora disponibile", a
    // new one does nothing; otherwise a missing form is a fault of the program.
    bool formeFacoltative = false;
    // The card opens on a header without a party too (on the list's current row).
    bool schedaSenzaParte = false;
    // A choice with nothing current in the list clears the header's name.
    bool sceltaVuotaSvuota = false;
};
extern const LatoParte kClienti;    // Table7, "frmClienti", "frmClientiDett"
extern const LatoParte kFornitori;  // Table9, "Fornitori", "frmFornitDett"

// The party a kind of document names (its customer, its supplier): the side it stands on, the header's columns,
// the list's column the lookup shows, and what the header copies from the party chosen. Unless the kind says
// otherwise, the customer in Cliente_ID and Cliente; a purchase kind declares the supplier on kFornitori.
struct ParteDocumento {
    const LatoParte* lato = &kClienti;
    const char* chiave = "Cliente_ID";
    const char* nominativo = "Cliente";  // the name for documents; none when the header keeps only the key
    const char* mostrato = "NominativoVisualizzato";  // the list's column the lookup shows
    std::vector<std::pair<const char*, const char*>> copie = {};  // header column, party's column
    // What else the kind takes from the party chosen (the header in edit, the party current in its list).
    std::function<void(db::Query& testata, db::Query& parte)> scelto = {};
    std::vector<const char*> svuotaAnche = {};  // header columns cleared with the party besides its key and name
};

struct DichiarazioneEditorDocumento {
    DocumentKind documento;
    db::DataSource& sorgente;  // the header's source, whose row the party's lookup edits
    ParteDocumento parte;
    // The message and caption of a typed code that no article has.
    const char* codiceNonTrovato;
    const char* titoloCodiceNonTrovato;
    // The editor's frame, whose pages and first page (the header, where its checks go back to) it names.
    listcard::CardSaving& salvataggio;
    // The code field: F3 finds the line with the code; the totals run after a code no article has as well.
    bool trovaConF3 = true;
    bool totaliAncheSenzaRiga = false;
    // Told, with its caption, at Enter in the code field before the document is stored; none says nothing.
    const char* senzaDocumento = nullptr;
    const char* titoloSenzaDocumento = nullptr;
};

// The controls an editor wires to its document; an editor without a button passes none, one that handles the
// code field itself passes no field.
struct ControlliParte {
    ui::DBLookupComboBox& parte;
    ui::SpeedButton* cerca;
    ui::SpeedButton* nuova;
    ui::SpeedButton* scheda;
};

struct ControlliEditorDocumento {
    listcard::CardToolBar& barra;
    ui::DBLookupComboBox& parte;
    ui::SpeedButton& cercaParte;
    ui::SpeedButton* nuovaParte;
    ui::SpeedButton* schedaParte;
    ControlliRighe righe;
    ui::Edit* codice;
    std::vector<ui::DBCheckBox*> caselle = {};  // a click marks the document modified
};

class EditorDocumento {
public:
    EditorDocumento(ui::Form& form, DichiarazioneEditorDocumento d);

    // The tool bar (Indietro last), the party's lookup and buttons, the lines page's buttons, code and grid.
    void collega(const ControlliEditorDocumento& c);
    // Apart, for a kind that wires its lines page itself: the tool bar (Annulla through the list, Aiuto, Indietro
    // last, the hints); the party's lookup (chosen, cleared with Backspace or Delete) and buttons.
    void collegaBarra(listcard::CardToolBar& barra);
    void collegaParte(const ControlliParte& c);

    bool documentoPresente() const;
    long long id() const;
    // Shown modally on the header page, its lines read first; a fresh document opens modified, with Annulla.
    void mostra(bool nuovo);
    // The first check that fails, told with that caption, back on the header page; false then.
    bool controlli(std::initializer_list<ControlloTestata> c, const char* titolo);
    // Enter adds the line of the typed code, F3 (when the kind has it) finds the line with it.
    void tastoCodice(ui::Edit& codice, ui::Key& key);
    // Enter in the code field: the line of the article with that code; nothing for an empty field.
    void aggiungiPerCodice(ui::Edit& codice);
    // F3: the line with that code.
    void trovaPerCodice(ui::Edit& codice);

    // The lines page.
    PaginaRighe righe;

    // The party chosen in the lookup or the picker: its key, its name and what the kind copies.
    void parteScelta();
    // The party's list as a picker, then the party chosen.
    void cercaParte();
    // The party's card on the document's party, found by its key.
    void schedaParte();
    // A new party through its list.
    void nuovaParte();

    // The header stored without the checks, then the print request of that code.
    void stampa(int codice);
    // The date-order warning of a modified document: said when the date typed comes before the date of an
    // earlier number of its sequence.
    void controllaData(DocumentoOrdinato tipo, const std::string& data, const std::string& numero,
                       const std::string& serie);
    // The document deleted with its lines through its list, without a question, and the editor closed.
    void annulla();

private:
    // The form of the party's side offering that service; null, after saying so when the side's forms may be
    // missing, when the program has none.
    template <class Servizio>
    Servizio* formaDellaParte(const char* nome, bool diceNonDisponibile) const;
    ui::PageControl& pagine() const;
    ui::TabSheet& paginaTestata() const;
    ui::Form& form_;
    DichiarazioneEditorDocumento d_;
};

}  // namespace sales
