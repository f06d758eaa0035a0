/*
 * Computes the pay figures, builds the selects of one member's rows and runs the two writes that
 * reach beyond his own row. Keys arrive as integers and become plain digits, so they join the SQL
 * text without quoting. The functions share no state; the writes work on the caller's connection.
 */
#include "agenda/staff_rules.h"

#include <cmath>
#include <cstdint>

#include "shared/money.h"

namespace agenda {

namespace {

std::int64_t centesimi(double importo) { return std::llround(importo * 100.0); }

std::string id(long long personaleId) { return std::to_string(personaleId); }

}  // namespace

std::optional<double> TariffaGiornaliera(double pagaMensile) {
    // The negated test also refuses NaN, for which every comparison is false.
    if (!(pagaMensile > 0)) return std::nullopt;
    return ArrotondaEuro(pagaMensile / 21.0);
}

std::optional<double> TariffaOraria(double tariffaGiornaliera) {
    if (!(tariffaGiornaliera > 0)) return std::nullopt;
    return ArrotondaEuro(tariffaGiornaliera * 0.125);
}

double TotaleParziale(double base, double trasferta, double addebiti, double accrediti) {
    // Whole cents keep binary fractions out of the sum: 0.10 + 0.20 - 0.30 becomes 10 + 20 - 30,
    // exactly 0.
    const std::int64_t totale = centesimi(base) + centesimi(trasferta) + centesimi(addebiti) - centesimi(accrediti);
    return static_cast<double>(totale) / 100.0;
}

std::string SqlScadenzePersonale(long long personaleId) {
    return "select * from PersonaleScadenze where Personale_ID = " + id(personaleId) + " order by DataScadenza desc";
}

std::string SqlCostiPersonale(long long personaleId) {
    return "select * from PersonaleCosti where Personale_ID = " + id(personaleId) + " order by Data desc";
}

std::string SqlStipendiPersonale(long long personaleId) {
    return "select * from PersonaleStipendi where Personale_ID = " + id(personaleId) +
           " order by Anno desc, Mese desc";
}

int RinominaNelCalendario(db::Connection& connessione, long long personaleId) {
    return connessione.execute(
        "UPDATE Calendario INNER JOIN Personale ON calendario.Personale_Id = Personale.Id SET calendario.Personale = "
        "[Personale].[Personale] where Personale.Id=" +
        id(personaleId));
}

void EliminaPersonale(db::Connection& connessione, long long personaleId) {
    db::Transaction transazione(connessione);
    // Rows that refer to the member go before the member himself. A statement that throws skips
    // the commit.
    for (const char* tabella : {"PersonaleScadenze", "PersonaleCosti", "PersonaleStipendi"})
        connessione.execute(std::string("delete * from ") + tabella + " where Personale_ID = " + id(personaleId));
    connessione.execute("delete * from Personale where Id = " + id(personaleId));
    transazione.commit();
}

}  // namespace agenda
