#pragma once
// The filter of the credit-note list from its number, date and series boxes (the customer box is the list's
// lookup): each box that holds a value adds its condition, joined with " and ". Texts typed by the user are read
// as a number and as day/month/year dates, never pasted into the filter; the series is a quoted text.
#include <string>

namespace sales {

struct FiltroNoteCredito {
    std::string numero;  // empty or "*": none; a text that is not a number adds none either
    std::string daData;  // a complete day/month/year date, else none
    std::string aData;
    std::string serie;   // empty or "*": none
};

std::string CriteriNoteCredito(const FiltroNoteCredito& f);

}  // namespace sales
