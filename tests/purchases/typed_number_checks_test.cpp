// The checks of a typed supplier's invoice number compare it as text: an apostrophe or a piece of SQL typed in
// the box is a number like any other.
#include <gtest/gtest.h>

#include <string>

#include "platform/os/datetime.h"
#include "purchases/purchase_rows.h"
#include "shared/text_helpers.h"
#include "support/invoice_archive.h"

namespace {

// Stores two invoices of the same day and supplier, whose numbers contain apostrophes; the second
// reads like a condition. DuplicaApici keeps them intact inside the literal.
class TypedInvoiceNumbers : public salestest::InvoiceArchive {
protected:
    void SetUp() override {
        InvoiceArchive::SetUp();
        for (const char* numero : {"12'A", "' or '1'='1"})
            insert(std::string("INSERT INTO fattura (Carico, FattNota, Storico, NumeroCarico, Data, Fornitore_ID) "
                               "VALUES (true, false, false, '") +
                   DuplicaApici(numero) + "', #1/15/2025#, 4)");
    }
};

// The cases that are absent would match if the text were run as SQL or if its apostrophes were
// altered: 12''A is a different number from 12'A.
TEST_F(TypedInvoiceNumbers, AreComparedAsTheyWereTyped) {
    struct Case {
        const char* numero;
        bool presente;
    } cases[] = {
        {"12'A", true},
        {"' or '1'='1", true},
        {"x' or '1'='1", false},
        {"12' or 'x'='x", false},
        {"12''A", false},
        {"12'A'; DELETE FROM fattura; --", false},
    };
    const os::DateTime giorno = os::encodeDate(2025, 1, 15);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.numero);
        const std::string n = c.numero;
        EXPECT_EQ(purchases::AvvisoNumeroFatturaGiaPresente(connection, 0, n, giorno).value_or(""),
                  c.presente ? "Attenzione la data ed il Numero di Fattura:" + n + " è già presente in altri 1 Record."
                             : "");
        // The second check also takes the supplier, 4 as in SetUp, and words its warning
        // differently.
        EXPECT_EQ(purchases::AvvisoFatturaFornitoreGiaPresente(connection, 0, n, giorno, 4).value_or(""),
                  c.presente ? "Attenzione la fattura " + n + " è già presente in altri 1 Record." : "");
    }
    // Both invoices are still there, although one of the typed texts contains a DELETE.
    EXPECT_EQ(scalar("SELECT Count(*) FROM fattura"), "2");
}

}  // namespace
