#pragma once
// The repeated blocks of an invoice body, declared once: each block's table and query, its own rows, its defaults
// and its delete question; the add, modify, delete and sort steps of the body editor's grids work from them.
#include <functional>
#include <string>
#include <vector>

#include "platform/db/query.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/form.h"

namespace billora {

class Tform_DB;

// Rows of a block's row, keyed by the parent's Id in `chiavePadre`, read in the order of `ordine`.
struct RigheFiglie {
    db::Query Tform_DB::*query;
    std::string tabella;
    std::string chiavePadre;
    std::string ordine;
};

struct DefinizioneBlocco {
    const char* tabella;
    db::Query Tform_DB::*query;
    const char* domanda;  // the delete question
    std::vector<RigheFiglie> figlie;
    // The filter goes before the add; the installation's defaults of the table are applied after the block's.
    bool togliFiltro = false;
    bool personalizzazioni = false;
    // Leaving the detail form of a new row validates and saves it.
    bool segnaModificato = false;
    // The block's own defaults of a new row (besides the invoice's key).
    std::function<void(db::Query& riga, db::Query& corpo)> predefiniti;
    // The detail form's instance name.
    const char* dettaglio;
    bool ordinabile = true;
    bool doppioClic = true;
};

// The fifteen blocks, in the order of the editor's tabs.
const std::vector<DefinizioneBlocco>& BlocchiCorpo();
const DefinizioneBlocco& BloccoDi(const std::string& tabella);

// The next line number of an invoice: one more than the highest stored, 1 for the first.
int ProssimoNumeroLinea(db::Connection& connessione, long long idCorpo);

// The references of every block of an invoice that point at one of its line numbers (the line is gone).
void EliminaRiferimentiLinea(db::Connection& connessione, long long idCorpo, long long numeroLinea);

// The steps of a block's three buttons and its grid title, on the current invoice of the data module.
// Add: false when the new row could not be saved (nothing is opened then).
bool AggiungiRigaBlocco(ui::Application& app, const DefinizioneBlocco& b);
void ModificaRigaBlocco(ui::Application& app, const DefinizioneBlocco& b);
// Delete: the question first when `chiedi`, or when the block has no rows of its own.
void EliminaRigaBlocco(ui::Application& app, const DefinizioneBlocco& b, bool chiedi);
// The sort after a click on a column title: the column ascending, or descending right after an ascending sort.
std::string OrdinamentoDopoClic(const std::string& ordineAttuale, const std::string& colonna);

// The VAT summary of the invoice rebuilt from its stored lines and pension-fund rows: one row per rate and nature,
// in one transaction. Returns the rows made.
int RicostruisciRiepilogo(db::Connection& connessione, long long idCorpo, const std::string& formatoTrasmissione);

}  // namespace billora
