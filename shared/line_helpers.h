#pragma once
// The document-line and stock helpers the document screens share: a new line filled from an article, the bank
// of a document's instalments, the date clause of the history lists, and the stock of articles kept in step with
// the quantities of the lines that move it.
//
// The rules are plain functions over values (ValoriRigaDaArticolo, MovimentoGiacenza, ...); the functions that
// take queries only read the rows, call the rules and write the result.
#include <optional>
#include <string>

#include "platform/db/query.h"

// Document kinds, as the document editors pass them.
namespace tipo_documento {
inline constexpr int FatturaVendita = 1;
inline constexpr int NotaCreditoCliente = 2;
inline constexpr int Preventivo = 3;
inline constexpr int Buono = 4;
inline constexpr int Contratto = 6;
inline constexpr int Ddt = 8;
inline constexpr int OrdineCliente = 9;
}  // namespace tipo_documento

// Stock direction of a line: 1 takes goods out of stock, 0 brings them in.
inline constexpr int GiacenzaInUscita = 1;
inline constexpr int GiacenzaInEntrata = 0;

// What a new line takes from its article; an empty column is nullopt.
struct ArticoloPerRiga {
    std::optional<double> prezzo, aliquotaIva, sconto;
    std::optional<int> ivaId;
    bool prezzoImposto = false;  // the article's discount holds whatever the customer's
    std::string reparto;
    int contoFattureVendita = 0, contoNoteCreditoVendita = 0;
};

// The accounts the options give lines whose article names none.
struct ContiPredefiniti {
    int fattureVendita = 0, noteCreditoVendita = 0;
};

// The values of a new line made from an article.
struct ValoriRiga {
    double sconto = 0, prezzo = 0, aliquotaIva = 0, totale = 0;
    int ivaId = 0;
    std::optional<int> conto;            // ContabilitaConti_ID, written for invoices and credit notes only
    std::optional<std::string> reparto;  // Reparto, written for every kind but delivery notes
};

// The article's row as a new line reads it; nullopt when there is no such article.
std::optional<ArticoloPerRiga> LeggiArticoloPerRiga(db::Connection& c, long long idArticolo);
// The customer's discount; nullopt when it is empty or there is no such customer.
std::optional<double> LeggiScontoCliente(db::Connection& c, long long idCliente);

// The values of a line of quantity 1 of the article (nullopt: no such article) for the customer's discount.
ValoriRiga ValoriRigaDaArticolo(const std::optional<ArticoloPerRiga>& articolo, std::optional<double> scontoCliente,
                                const ContiPredefiniti& conti, int tipoDocumento);

// Fills the line query's new row (appended by the caller) from the article and the customer, and saves it
// through SalvaNuovoRecord with the key column. 0 when the line was saved; -1 when the archive refused it (the
// user has been told why).
int CompilaRigaDaArticolo(int idArticolo, int idCliente, db::Query& righe, const std::string& campoChiave,
                          int tipoDocumento);

// Gives every instalment of the document the bank, and shows the data module's instalments again.
void AggiornaBancaScadenze(int idBanca, int idDocumento);

// "WHERE Data >= #m/d/yyyy# AND Data <= #m/d/yyyy 23.59.59#" for the two dates as typed (dd/mm/yyyy), on
// DataRegistrazione when asked; anniDiversi tells whether the two years differ. Throws db::ConversionError for a
// text that is not a date.
std::string CreaFiltroDate(const std::string& da, const std::string& a, bool& anniDiversi, bool dataRegistrazione);

// Whether a line of this type moves stock ("N" or "n").
bool MuoveGiacenza(const std::string& tipoRiga);
// The change of stock that a quantity brings in the direction: goods out lower the stock.
double MovimentoGiacenza(int direzione, double quantita);
// Adds the change to the article's stock in one statement, so that changes made meanwhile by another workstation
// are kept; an empty stock counts as 0. False when there is no such article.
bool SpostaGiacenza(int idArticolo, double variazione);
bool SpostaGiacenza(db::Connection& c, long long idArticolo, double variazione);

// After a line's quantity was edited (its Um holds the new one): moves the stock of the line's article by the
// difference from the quantity stored before. The article is the line's Articolo_ID, else the current row of the
// article query; the article query and the data module's article list show the new stock afterwards. True when
// the stock was changed.
bool AggiornaGiacenzaRiga(db::Query& riga, db::Query& articolo, int direzione, double quantitaPrecedente);

// Moves the article's stock by a whole quantity (a line deleted or imported): 1 when the stock was changed, 0 for
// a line that moves no stock, a quantity of 0 or an article that does not exist. An article hidden from the
// article list (cancelled, filtered out) is moved all the same.
int AggiornaGiacenzaArticolo(int idArticolo, int direzione, const std::string& tipoRiga, double quantita);
