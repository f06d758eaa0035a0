#pragma once
// The accounting account of a line, for the kinds whose line editor shows it: its lookup (Backspace or Delete
// clears it), and "..." choosing it in the account list when the accounting module is on.
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"

namespace db {
class DataSource;
class Query;
}  // namespace db

namespace sales {

class ContoRiga {
public:
    // On the line editor `form`, in its panel, on the current row of `righe` shown through `sorgente`.
    ContoRiga(ui::Form& form, ui::Panel& pannello, db::Query& righe, db::DataSource& sorgente, const char* etichetta);

    ui::Label Label10;
    ui::DBLookupComboBox DBLookupComboBox10;
    ui::SpeedButton SpeedButton14;

    void SpeedButton14Click();

private:
    bool conRiga() const;

    ui::Form& form_;
    db::Query& righe_;
};

}  // namespace sales
