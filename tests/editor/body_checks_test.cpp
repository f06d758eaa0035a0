// The checks of an invoice body, over what the editor shows.
#include <gtest/gtest.h>

#include <functional>

#include "editor/body_checks.h"

namespace {

using billora::ControllaCorpo;
using billora::CorpoMostrato;

// A body that passes every check. Each case starts from it and changes as little as it can, so the
// message it gets can come only from that change.
CorpoMostrato completo() {
    CorpoMostrato c;
    c.tipoDocumento = "Fattura";
    c.divisa = "Euro";
    c.progressivoInvio = "00001";
    c.cliente = "Rossi Mario";
    c.data = "01/12/2026";
    c.numero = "1";
    return c;
}

// The carrier's fields are checked only when both trasporto and vettore are on. The two "box
// alone" cases switch one of them off and empty the country, and still pass.
CorpoMostrato vettore() {
    CorpoMostrato c = completo();
    c.trasporto = c.vettore = true;
    c.vettoreNazione = "Italia";
    c.vettorePartitaIva = "01234560019";
    c.vettoreDenominazione = "Trasporti";
    return c;
}

// The checks run in a fixed order and stop at the first failure. With customer and number both
// empty, only the customer is reported.
TEST(BodyChecks, TheFirstFailingCheckGivesItsMessageFieldAndTab) {
    const struct {
        const char* caso;
        // A function and not a value, so that each case builds its own body, and a change made for
        // one cannot reach another.
        std::function<CorpoMostrato()> corpo;
        const char* messaggio;  // "" when the body passes
        const char* colonna;
        int pagina;
    } cases[] = {
        {"complete", completo, "", "", 0},
        {"no customer nor number", [] { auto c = completo(); c.cliente = c.numero = ""; return c; },
         "Attenzione manca il Cessionario Committente", "CessionarioCommittente_ID", 0},
        {"Art.73 lower-case si", [] { auto c = completo(); c.art73 = "si"; return c; }, "", "", 0},
        {"Art.73 other", [] { auto c = completo(); c.art73 = "X"; return c; },
         "Attenzione il solo valore per l'Art.73 e' di SI altrimenti lasciare vuoto!", "Art73", 0},
        {"stamp not ticked", [] { auto c = completo(); c.bolloVirtuale = "no"; return c; }, "", "", 0},
        {"stamp lower-case si", [] { auto c = completo(); c.bollo = true; c.bolloVirtuale = "si"; return c; },
         "Attenzione Il Bollo Virtuale deve essere impostato a SI", "DatiGenerali_DatiBollo_BolloVirtuale", 0},
        {"carrier complete", vettore, "", "", 0},
        {"carrier box alone", [] { auto c = vettore(); c.trasporto = false; c.vettoreNazione = ""; return c; }, "", "", 0},
        {"transport box alone", [] { auto c = vettore(); c.vettore = false; c.vettoreNazione = ""; return c; }, "", "", 0},
        {"carrier without VAT number", [] { auto c = vettore(); c.vettorePartitaIva = ""; return c; },
         "Attenzione manca l'identificativo fiscale del vettore", "Vettore_IdCodice", 5},
        {"carrier by surname", [] { auto c = vettore(); c.vettoreDenominazione = ""; c.vettoreCognome = "B"; return c; },
         "", "", 0},
        {"tax code of 10", [] { auto c = vettore(); c.vettoreCodiceFiscale = "1234567890"; return c; },
         "Attenzione il Codice fiscale deve essere di almeno 11 caratteri", "Vettore_CodiceFiscale", 5},
        {"tax code of 11", [] { auto c = vettore(); c.vettoreCodiceFiscale = "12345678901"; return c; }, "", "", 0},
        {"title of 1", [] { auto c = vettore(); c.vettoreTitolo = "S"; return c; },
         "Attenzione il Titolo deve essere di almeno 2 caratteri", "Vettore_Titolo", 5},
        {"title of 2 letters, one accented", [] { auto c = vettore(); c.vettoreTitolo = "Sè"; return c; }, "", "", 0},
        {"EORI of 12", [] { auto c = vettore(); c.vettoreEori = "123456789012"; return c; },
         "Attenzione il codice EORI deve essere di almeno 13 caratteri", "Vettore_CodEORI", 5},
        {"EORI of 13", [] { auto c = vettore(); c.vettoreEori = "1234567890123"; return c; }, "", "", 0},
        {"delivery without transport", [] { auto c = completo(); c.resa = true; return c; },
         "Attenzione manca l'indirizzo della Resa", "Resa_Indirizzo", 5},
        {"delivery without country",
         [] {
             // The delivery checks go through address, postal code, town and country in turn.
             // Everything before the country is filled in, otherwise an earlier message would come
             // first.
             auto c = completo();
             c.resa = true;
             c.resaIndirizzo = "Via Po";
             c.resaCap = "10100";
             c.resaComune = "Torino";
             return c;
         },
         "Attenzione manca la Nazionalità del comune di Resa", "Resa_Nazione", 5},
        {"main invoice without date", [] { auto c = completo(); c.fatturaPrincipale = true; c.numeroPrincipale = "3"; return c; },
         "Attenzione manca la data di fattura principale", "DataFatturaPrincipale", 7},
        {"vehicle without date", [] { auto c = completo(); c.veicoli = true; return c; },
         "Attenzione manca la data di immatricolazione veicolo", "DatiVeicoli_Data", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caso);
        const auto esito = ControllaCorpo(c.corpo());
        // An empty messaggio means the body must pass; colonna and pagina are then not compared.
        // The streamed esito->messaggio is evaluated only when the expectation fails, that is when
        // there is a result to read.
        if (!*c.messaggio) {
            EXPECT_FALSE(esito.has_value()) << esito->messaggio;
            continue;
        }
        // This must be an ASSERT: the lines below dereference the optional, which is undefined
        // when it is empty.
        ASSERT_TRUE(esito.has_value());
        EXPECT_EQ(esito->messaggio, c.messaggio);
        EXPECT_EQ(esito->colonna, c.colonna);
        // The page is the tab the field is on: 0 for the customer, Art73 and the stamp, 5 for
        // carrier and delivery, 7 for main invoice and vehicles.
        EXPECT_EQ(esito->pagina, c.pagina);
    }
}

// A company name, or a surname as in the case above, satisfies this check, so no single field can
// be blamed: the column stays empty while the tab is still given.
TEST(BodyChecks, ACarrierWithoutAnyNameNamesNoField) {
    CorpoMostrato c = vettore();
    // vettore() sets no first name or surname, so clearing the company name leaves the carrier
    // with no name at all.
    c.vettoreDenominazione.clear();
    const auto esito = ControllaCorpo(c);
    ASSERT_TRUE(esito.has_value());
    EXPECT_EQ(esito->messaggio, "Attenzione manca la Ragione sociale oppure Nome e Cognome del Vettore");
    EXPECT_EQ(esito->colonna, "");
    EXPECT_EQ(esito->pagina, 5);
}

}  // namespace
