#pragma once
// Grid layouts per workstation in table griglie: the user's columns and the designed ones, each as three
// "|"-terminated lists (fields, widths, titles).
#include <string>

#include "platform/db/query.h"
#include "platform/ui/db_controls.h"

// Stores the grid's columns as the user layout of (computer, name); also as the default layout when asked, or
// when the row has none yet. A grid without columns stores nothing.
void SalvaGriglia(const std::string& nome, ui::DBGrid& griglia, db::Query& griglie, bool anchePredefinita,
                  const std::string& computer);
// Rebuilds the grid's columns from the stored user layout (or the default one). With no row, a row whose
// default layout counts another number of columns than the grid has, or a malformed layout, the grid's
// current columns are stored as both layouts instead. coloraGiacenza colours the "Giacenza" column.
void CaricaGriglia(const std::string& nome, ui::DBGrid& griglia, db::Query& griglie, bool usaPredefinita,
                   bool coloraGiacenza, const std::string& computer);

// Whether the layout colours its "Giacenza" column when it is loaded: only the article list's grid does, at start
// and on Reset Griglia alike.
bool stockColumnColoured(const std::string& nome);

// The first column on the field (exact name) hidden or shown again; nothing when no column has it.
void NascondiColonnaGriglia(const std::string& campo, ui::DBGrid& griglia);
void MostraColonnaGriglia(const std::string& campo, ui::DBGrid& griglia);
