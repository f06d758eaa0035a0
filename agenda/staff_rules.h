#pragma once
// The staff register's rules: the pay rates, the salary's partial total, the rows of one member, the name copied
// into the calendar and the delete of a member with his deadlines, costs and salaries.
#include <optional>
#include <string>

#include "platform/db/connection.h"

namespace agenda {

// The day rate of a monthly pay (a month of 21 working days) and the hourly rate of a day rate (8 hours), to the
// cent, halves away from zero; nothing for a pay or rate that is not above 0.
std::optional<double> TariffaGiornaliera(double pagaMensile);
std::optional<double> TariffaOraria(double tariffaGiornaliera);

// Base + travel allowance + charges - credits, each taken to the cent and summed in cents.
double TotaleParziale(double base, double trasferta, double addebiti, double accrediti);

// The statements of one member's deadlines, costs and salaries, newest first.
std::string SqlScadenzePersonale(long long personaleId);
std::string SqlCostiPersonale(long long personaleId);
std::string SqlStipendiPersonale(long long personaleId);

// The member's current name into the copies of his appointments, archived ones included; the rows changed.
int RinominaNelCalendario(db::Connection& connessione, long long personaleId);

// Deletes the member with every deadline, cost and salary of his, in one transaction. The archive refuses it
// (db::DatabaseError, nothing deleted) while an appointment, a document or another row still names him.
void EliminaPersonale(db::Connection& connessione, long long personaleId);

}  // namespace agenda
