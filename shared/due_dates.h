#pragma once
// Due date of one instalment from the document date, the instalment's days and the payment method's rules.
#include <string>

// `inizio` and the result are dates in the workstation's short format. fineMese: the due date falls at the end
// of a month; annoCommerciale: days count as 30-day months; fineMeseInizio (with fineMese): the end of the month
// is taken before the remaining days are added. Throws db::ConversionError when `inizio` is not a date.
std::string CalcolaDataScadenza(const std::string& inizio, int giorni, bool fineMese, bool annoCommerciale,
                                bool fineMeseInizio);
