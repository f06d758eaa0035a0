#pragma once
// The values new records of a table receive, as the installation lists them in Personalizzazioni.
#include <string>

#include "platform/db/query.h"

// Writes into the target's current row the defaults listed for the table: Tipo "t" text, "n" integer,
// "f" number with the decimal comma; other kinds are ignored. A value that does not convert, or a column the
// target lacks, throws; the defaults query keeps its filter on the table then.
void ApplicaPersonalizzazioni(const std::string& tabella, db::Query& destinazione, db::Query& personalizzazioni);
