// The report program reads the request of its own workstation only, whatever characters the name has.
#include <gtest/gtest.h>

#include <string>

#include "apps/stampa/report_data.h"
#include "support/invoice_archive.h"

namespace {

class WorkstationRequests : public salestest::InvoiceArchive {};

TEST_F(WorkstationRequests, EachNameReadsItsOwnRequestOnly) {
    insert("INSERT INTO TempStampa (NomeComputer, NomeReport) VALUES ('PC d''Ufficio', 'Fatture')");
    insert("INSERT INTO TempStampa (NomeComputer, NomeReport) VALUES ('Cassa', 'Clienti')");
    struct Case {
        const char* computer;
        const char* report;  // "" for no request
    } cases[] = {
        {"PC d'Ufficio", "Fatture"},
        {"Cassa", "Clienti"},
        {"PC d''Ufficio", ""},
        {"' or '1'='1", ""},
        {"x' or NomeComputer like '%", ""},
        {"Cassa' or '1'='1", ""},
    };
    for (const Case& c : cases) {
        const auto r = stampa::LeggiRichiesta(connection, c.computer);
        EXPECT_EQ(r ? r->nomeReport : "", c.report) << c.computer;
    }
}

}  // namespace
