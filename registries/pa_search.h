#pragma once
// The statement of the public-administration office search, built from its criteria.
#include <string>

#include "platform/db/query.h"

namespace registries {

// The criteria as typed, in the search's order.
struct PaCriteria {
    std::string comune, descrizionePA, codiceUnivoco, ufficio, codiceFiscale, provincia, indirizzo, tipologia;
};

// Sets the query (closed) on the search over the offices joined to their municipalities, ordered by municipality,
// administration and office, each pattern bound to a parameter; false, the query untouched, when no criterion is
// given. Each criterion other than an empty text or a lone "*" is a "contains" match,
// the province one only with exactly two characters and an exact match. What is typed is searched as typed:
// apostrophes, "%" and "_" are plain characters; only "*" stands for any run of characters.
bool setPaSearch(db::Query& query, const PaCriteria& criteria);

}  // namespace registries
