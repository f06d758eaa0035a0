#pragma once
// The instalments and attachments pages of a document's editor, on the data-module queries they show
// (form_DB->TableFatturaScadenze, TableFatturaAllegati) and the document's header query: their grids (columns,
// hints, the paid instalments in aqua), buttons and double-click, wired once; each kind declares what differs.
#include <functional>

#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"

namespace db {
class Query;
}

namespace sales {

// What a kind's instalments page declares.
struct DichiarazioneScadenze {
    db::Query& testata;
    const char* tipo;  // Tipo of a new instalment ("F" invoice, "N" credit note, "C", "B" on the supplier's side)
    // The customer's side: the instalment card opens on a customer's instalment, a new one takes the header's
    // keys as numbers (none as 0), and a refused delete goes up to the caller as it is. The supplier's side: the
    // card may be missing ("Funzione non ancora disponibile"), a new instalment takes the keys as they are, and a
    // refused delete is told as a refused save, the instalments read again.
    bool cliente;
    const char* parte;         // the header's party key
    const char* parteScadenza; // the instalment's column for it
    // The cash book follows the documents: an instalment deleted takes its cash-book row with it.
    std::function<bool()> duplicaPrimaNota;
};

// The page's controls, with how the kind shows its grid.
struct ControlliScadenze {
    ui::DBGrid& griglia;
    ui::SpeedButton& aggiungi;
    ui::SpeedButton& modifica;
    ui::SpeedButton& elimina;
    const char* suggerimento;  // the grid's hint
    int altezza;               // the grid's height
    int larghezzaOperazione = 330;
};

class PaginaScadenze {
public:
    PaginaScadenze(ui::Form& form, DichiarazioneScadenze d);

    void collega(const ControlliScadenze& c);

    // A new instalment of the document, numbered after the others, due today with the document's payment
    // method, bank and party, stored and opened in the instalment card.
    void aggiungi();
    // The current instalment in its card; nothing without one.
    void modifica();
    // The current instalment deleted after the question, with its cash-book row when the cash book follows the
    // documents, in one transaction.
    void elimina();

private:
    ui::Form& form_;
    DichiarazioneScadenze d_;
};

struct ControlliAllegati {
    ui::DBGrid& griglia;
    ui::SpeedButton& aggiungi;
    ui::SpeedButton& modifica;
    ui::SpeedButton& elimina;
};

class PaginaAllegati {
public:
    PaginaAllegati(ui::Form& form, db::Query& testata);

    void collega(const ControlliAllegati& c);

    // A new row of the document posted and the attachment card shown on it (with its Annulla); the card on the
    // current row; the delete asks first.
    void aggiungi();
    void modifica();
    void elimina();

private:
    ui::Form& form_;
    db::Query& testata_;
};

}  // namespace sales
