#pragma once
// The rules of the line editor of invoices: the line's total while it is edited, the unit price worked back from
// the VAT-inclusive total, the checks of the save and the amounts it stores, the quantity stock moves from, and
// the last price the customer was invoiced for the article.
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/os/datetime.h"

namespace db {
class Connection;
}

namespace sales {

// The edited line's stored values; an empty column is nullopt.
struct RigaInModifica {
    std::optional<double> quantita;        // Um
    std::optional<double> valoreUnitario;  // ValoreUnitario
    std::optional<double> sconto;          // Sconto
    std::optional<double> aliquotaIva;     // AliquotaIva
    std::optional<double> valoreTotale;    // ValoreTotale
    std::string descrizione;
};

// A value the line editor cannot work with; what() is the text the user is to see.
class RigaNonValida : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The VAT-inclusive total of the line, rounded to cents, empty values counting as 0; nothing while the line has
// no VAT rate or no unit price. The rate is taken as it is, as the save takes it.
std::optional<double> TotaleRigaInModifica(const RigaInModifica& r);

// The unit price (four decimals) that gives the line's VAT-inclusive total, with quantity 1, no discount and the
// options' rate for what the line leaves empty. RigaNonValida when the line has no total.
double ValoreUnitarioDaTotale(const RigaInModifica& r, double aliquotaIvaOpzioni);
inline constexpr const char* kMancaValoreIvato =
    "Attenzione Inserire il Valore Ivato prima di calcolare il valore unitario";

// The first check of the save that the line fails, with the field to go back to.
enum class CampoRiga { Quantita, ValoreUnitario, AliquotaIva, Descrizione };
struct RifiutoRiga {
    std::string messaggio;
    CampoRiga campo;
};
std::optional<RifiutoRiga> ControllaRiga(const RigaInModifica& r);

// What the save stores: the taxable amount unrounded, the total rounded to cents, at the exact rate.
struct ImportiRiga {
    double totaleImponibile = 0;
    double valoreTotale = 0;
};
ImportiRiga ImportiRigaSalvata(const RigaInModifica& r);

// The quantity the stock moves from: the stored one, or the new one (nothing moves) when none is stored.
double QuantitaPrecedente(std::optional<double> salvata, double nuova);

// The latest earlier sales invoice of the customer with a line of the article, the invoice itself left out.
struct UltimoPrezzo {
    os::DateTime data;
    double valoreUnitario = 0;
    double sconto = 0;
};
std::optional<UltimoPrezzo> UltimoPrezzoCliente(db::Connection& c, long long cliente, long long fattura,
                                                long long articolo);
// The message that shows it.
std::string MessaggioUltimoPrezzo(const std::optional<UltimoPrezzo>& p);

}  // namespace sales
