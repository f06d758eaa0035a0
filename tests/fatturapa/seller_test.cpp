// The company's blocks as both programs write them: each refused value named with its card and left out, the
// rest of the block written; a foreign address written as the program's rules say.
#include "fatturapa/seller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using fatturapa::Cedente;
using fatturapa::Scrittura;
using Strings = std::vector<std::string>;

// A seller that raises no problem as it stands, so each test changes only the fields it is about.
// In the address the third value is the CAP, which is why "101" is reported under that name below.
Cedente ditta() {
    Cedente c;
    c.paese = "IT";
    c.partitaIva = "01234567897";
    c.denominazione = "Onoranze Quiete Srl";
    c.regimeFiscale = "RF01";
    c.sede = {"Via Roma", "", "12051", "Alba", "CN", "IT"};
    return c;
}

struct Scritto {
    std::string xml;
    Strings problemi;
};

// Writes one seller into a fresh document and gathers the problems in the order they are reported.
// "Ditta", "Stabile" and "REA" are the card names that appear in parentheses in the messages.
Scritto scrivi(const Cedente& c, Scrittura::Regole regole = {}) {
    Scritto s;
    Scrittura w([&s](std::string t) { s.problemi.push_back(std::move(t)); }, std::move(regole));
    fatturapa::Documento doc("FPR12", fatturapa::Forma::Piana);
    fatturapa::ScriviCedente(w, doc.radice().figlio("CedentePrestatore"), c,
                             {"Ditta", "Stabile", "REA", [](const std::string& v) -> std::optional<std::string> {
                                  // A prefix test: RF01 passes and XX01 does not, while whatever
                                  // follows RF is not examined. The returned text becomes the end
                                  // of the message, after the field and card names.
                                  if (v.rfind("RF", 0) != 0) return "non è un codice ammesso";
                                  return std::nullopt;
                              }});
    const std::string t = doc.testo();
    // Keeps the text from the seller's opening tag up to the root's closing tag. If the seller is
    // absent, the whole document is returned, so a failed search can still show what was written.
    const std::size_t a = t.find("<CedentePrestatore>"), b = t.find("</p:FatturaElettronica>");
    s.xml = a == std::string::npos ? t : t.substr(a, b - a);
    return s;
}

TEST(CedenteDitta, EachRefusedValueIsNamedWithItsCardAndLeftOut) {
    Cedente c = ditta();
    c.regimeFiscale = "XX01";
    c.denominazione.clear();
    // A first name alone does not replace the missing denominazione: the surname is still empty,
    // so the problem is reported.
    c.nome = "Mario";
    c.stabileOrganizzazione = fatturapa::Indirizzo{"Via Nizza", "", "101", "Torino", "", "IT"};
    c.rea = true;
    c.reaUfficio = "CN";
    c.reaNumero = "1";
    // Twelve digits before the decimal point, which is refused as too large.
    c.capitaleSociale = 1e11;
    c.reaStatoLiquidazione = "LX";
    const Scritto s = scrivi(c);
    EXPECT_EQ(s.problemi, (Strings{"«Denominazione» (Ditta) è vuota e manca il nome o il cognome",
                                   "«Regime fiscale» (Ditta) non è un codice ammesso",
                                   "«CAP» (Stabile) deve essere di cinque cifre",
                                   "«Capitale sociale» (REA) è troppo grande",
                                   "«Stato liquidazione» (REA) deve essere LS o LN"}));
    EXPECT_EQ(s.xml.find("RegimeFiscale"), std::string::npos);
    EXPECT_EQ(s.xml.find("CapitaleSociale"), std::string::npos);
    // The unbroken string shows that the refused capital and liquidation state left no empty
    // element behind, while the valid office and number were still written.
    EXPECT_NE(s.xml.find("<IscrizioneREA><Ufficio>CN</Ufficio><NumeroREA>1</NumeroREA></IscrizioneREA>"),
              std::string::npos);

    c = ditta();
    // An empty value has its own message. The code check would have answered "non è un codice
    // ammesso" for it, so emptiness is caught before that check is consulted.
    c.regimeFiscale.clear();
    EXPECT_EQ(scrivi(c).problemi, Strings{"«Regime fiscale» (Ditta) è vuoto"});
}

TEST(CedenteDitta, AForeignAddressKeepsItsCodesOnlyWhereTheProgramAsks) {
    Cedente c = ditta();
    c.sede = {"Rue Neuve 1", "", "F-06000", "Nice", "AM06", "FR"};
    // Under the default rules the foreign address gets two problems: F-06000 is not five digits
    // and AM06 is not two capital letters.
    const Scritto rigido = scrivi(c);
    EXPECT_EQ(rigido.problemi.size(), 2u);
    // With esteroLibero the same address raises none: the CAP is written as 00000 and the
    // Provincia element is omitted.
    const Scritto libero = scrivi(c, {.campoDenominazione = "Ragione sociale", .esteroLibero = true});
    EXPECT_EQ(libero.problemi, Strings{});
    EXPECT_NE(libero.xml.find("<Sede><Indirizzo>Rue Neuve 1</Indirizzo><CAP>00000</CAP><Comune>Nice</Comune>"
                              "<Nazione>FR</Nazione></Sede>"),
              std::string::npos)
        << libero.xml;
}

}  // namespace
