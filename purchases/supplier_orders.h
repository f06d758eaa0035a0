#pragma once
// What the supplier orders decide: the list's filter, the number of a new order, its totals, the delete of an
// order with its lines, the five kinds of new line and the text of the order's e-mail. Each write is one
// transaction; texts typed by the user are read as numbers and dates, never pasted into a filter or a statement.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/os/datetime.h"

namespace db {
class Connection;
class Query;
}  // namespace db

namespace purchases {

// The list's search controls as typed: number, the two date masks (dd/mm/yyyy), the chosen supplier.
struct CriteriOrdini {
    std::string numero, daData, aData;
    std::optional<long long> fornitore;
};
// The filter joined with " and " in the order number, from date, to date, supplier; empty when nothing is asked.
// An empty box or "*" asks nothing, nor does a date mask not typed to its end; a number that is not a whole
// number, or a date that is not a day, lets no order through.
std::string FiltroOrdini(const CriteriOrdini& k);

struct NuovoOrdine {
    long long id = 0;
    long long numero = 0;
};
// The number of a new order within the caller's write transaction: after the highest number of the orders not
// archived; 1 when there is none.
long long ProssimoNumeroOrdine(db::Connection& c);
// A new order numbered after the highest number of the orders not archived, dated, not archived, inserted in one
// write transaction with the number read; `completa` sets the table's defaults on the new row before it is stored.
NuovoOrdine CreaOrdineNumerato(db::Connection& c, os::DateTime data,
                               const std::function<void(db::Query&)>& completa = {});

// The order's totals: net and VAT summed over its stored lines unrounded, at each line's exact rate, then each sum
// rounded to cents once.
struct TotaliOrdine {
    double imponibile = 0;
    double imposta = 0;
    double totale = 0;
};
TotaliOrdine CalcolaTotaliOrdine(db::Connection& c, long long ordine);
// The same written into the header's TotImponibile, TotImposta and TotaleOrdine.
TotaliOrdine RicalcolaTotaliOrdine(db::Connection& c, long long ordine);

// In one transaction the order's lines and the order; the number of lines deleted, nullopt when there is no such
// order (nothing is deleted then). An order moves no stock.
std::optional<int> EliminaOrdine(db::Connection& c, long long ordine);

// The order new lines belong to.
struct OrdineRighe {
    long long id = 0;
    std::optional<long long> fornitore;  // Fornitore_ID
    std::optional<os::DateTime> data;    // the order's date; none: the lines take today's
};
OrdineRighe OrdineCorrente(db::Query& testata);

// The options the new lines read.
struct OpzioniOrdini {
    double speseTrasporto = 0;            // Spese_di_Trasporto, with VAT
    std::optional<double> aliquotaIva;    // the standard rate
    std::optional<long long> ivaId;
    bool caricoFiltraFornitore = false;   // the article picker shows the supplier's articles only
    bool prezzoOrdini = false;            // the e-mail states the total
};
OpzioniOrdini LeggiOpzioniOrdini(db::Connection& c);

// The article list's filter for "Aggiungi": the supplier's articles (cancelled ones too) when the options ask
// for it and the order has a supplier, otherwise the articles not cancelled.
std::string FiltroArticoliOrdine(const OpzioniOrdini& o, const OrdineRighe& d);

// One line per article, in the order given, valued at the article's supplier prices, quantity 1, dated with the
// order; the new lines' keys. Articles that do not exist are skipped.
std::vector<long long> AggiungiRigheOrdineDaArticoli(db::Connection& c, const OrdineRighe& d,
                                                     const std::vector<long long>& articoli, os::DateTime oggi);
// The line of the not cancelled article with that code (the first in the archive's order), dated today; nullopt
// when no article has the code.
std::optional<long long> AggiungiRigaOrdinePerCodice(db::Connection& c, const OrdineRighe& d,
                                                     const std::string& codice, os::DateTime oggi);

// The supplier's not cancelled articles below their minimum stock: each one on no order of the supplier gets a
// line of what brings it back to its minimum; the others are left out.
struct EsitoSottoscorta {
    std::vector<std::string> inseriti, esclusi;  // descriptions
    int righe = 0;
};
EsitoSottoscorta ImportaSottoscorta(db::Connection& c, const OrdineRighe& d, os::DateTime oggi);
// "Articoli Inseriti correttamente : " with both lists, "Nessuno" for an empty one.
std::string MessaggioSottoscorta(const EsitoSottoscorta& e);

// The transport-cost line: the options' amount with VAT, its net at the standard rate; its key.
long long AggiungiRigaTrasportoOrdine(db::Connection& c, const OrdineRighe& d, const OpzioniOrdini& o,
                                      os::DateTime oggi);
// The line of an article not in the archive, "Articolo da inserire" at 1, its total at the standard rate; its key.
long long AggiungiRigaLiberaOrdine(db::Connection& c, const OrdineRighe& d, const OpzioniOrdini& o,
                                   os::DateTime oggi);

// What a saved order line stores: the net unrounded, the total with VAT rounded to cents at the line's exact
// rate; discounts of 0 or less do not count. std::range_error for a discount of 100 or more.
struct RigaOrdine {
    double quantita = 0, valoreUnitario = 0, aliquotaIva = 0;
    double sconti[4] = {0, 0, 0, 0};
};
struct ImportiRigaOrdine {
    double totaleImponibile = 0;
    double valoreTotale = 0;
};
ImportiRigaOrdine ImportiRigaOrdineSalvata(const RigaOrdine& r);
// The unit price (four decimals) that gives the VAT-inclusive total; 0 for no quantity.
double ValoreUnitarioRigaOrdine(const RigaOrdine& r, double totale);

// The e-mail to the order's supplier.
inline constexpr const char* kMancaEmailFornitore = "Attenzione manca l'email del fornitore !!";
struct EmailOrdine {
    std::string destinatario, oggetto, testo;
};
// From the stored order and its lines in description order; the number and date are the header's own, also for
// an order without lines. std::runtime_error(kMancaEmailFornitore) when the supplier has no address.
EmailOrdine ComponiEmailOrdine(db::Connection& c, long long ordine, const std::string& intestazioneDitta,
                               bool prezzoOrdini);

}  // namespace purchases
