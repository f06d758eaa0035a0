// The block writers as plain functions of the rows: a document built from rows given here, read back with XPath.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "einvoice/export_fixture.h"
#include "einvoice/invoice_xml.h"
#include "platform/os/datetime.h"

namespace {

using einvoice::DatiFattura;
using einvoice::Riga;
using einvoicetest::FileXml;
using Strings = std::vector<std::string>;

// Start of the XPaths into the header. The root is in the p: namespace while its children are in
// none, as the literal text at the end of this file shows, so the steps after the root carry no
// prefix.
const std::string H = "/p:FatturaElettronica/FatturaElettronicaHeader";

// Builds a row by setting the given columns one after another. A column that is not listed is left
// unset, which is a different input from one set to an empty string or to zero; the cases below
// use both kinds.
Riga riga(std::initializer_list<std::pair<const char*, db::Value>> colonne) {
    Riga r;
    for (const auto& [c, v] : colonne) r.imposta(c, v);
    return r;
}

// A sales invoice that exports: company, Italian company customer, one line at 22 %.
DatiFattura base() {
    // Each call builds new rows, so a test may change or remove any of them without touching the
    // next one. The figures agree with each other: 1 × 100.00 less 0 % is 100.00, 22 % of it is
    // 22.00, and the two make the TotFattura of 122.
    DatiFattura d;
    d.documento = riga({{"ID", 50}, {"Num", 7}, {"Data", os::encodeDate(2024, 3, 10)}, {"TotFattura", 122.0},
                        {"DatiTrasmissione_ProgressivoInvio", "42"}, {"DatiTrasmissione_FormatoTrasmissione", "FPR12"}});
    // The tax code is in lower case here so that a test can see it come out in upper case. RagSoc
    // makes the seller a company; telephone, e-mail, register entry and permanent establishment
    // are unset, and a case that needs one adds it.
    d.ditta = riga({{"RagSoc", "Onoranze Quiete Srl"}, {"PIva", "01234567897"}, {"CodFisc", "rssmra80a01h501u"},
                    {"IdPaese", "IT"}, {"RegimeFiscale", "RF01"}, {"Via", "Via Roma"}, {"Cap", "12051"},
                    {"Comune", "Alba"}, {"Provincia", "CN"}});
    // The customer can be missing from a document: it is reached with -> and can be reset. Codice
    // has exactly seven characters, the length of a recipient code, and there is no CodFiscale, so
    // the buyer is identified by its VAT number alone.
    d.cliente = riga({{"Id", 1}, {"Cliente", "Fiori Bianchi Snc"}, {"Iva", "12345678903"}, {"IdPaese", "IT"},
                      {"Via", "Via Po"}, {"Cap", "10121"}, {"Citta", "Torino"}, {"Codice", "ABC1234"}});
    d.righe.push_back(riga({{"NumeroRiga", 1}, {"Descrizione", "Servizio"}, {"Um", 1.0}, {"ValoreUnitario", 100.0},
                            {"Sconto", 0.0}, {"TotaleImponibile", 100.0}, {"AliquotaIva", 22.0}, {"Iva_ID", 101}}));
    return d;
}

// Runs a table of cases. Each takes the sound document of base(), changes a few columns, writes
// it, and reads the result back. A case checks just the part its change is meant to affect; the
// checks common to the cases are in the loop at the end.
TEST(BlocchiFattura, HeaderBlocksFollowTheRowsAsTheyStand) {
    const struct Caso {
        const char* nome;
        // Changes the rows before writing. It receives the document by reference, so it may add
        // columns, overwrite those set by base() or edit the customer.
        std::function<void(DatiFattura&)> righe;
        std::function<void(const FileXml&)> verifica;
    } casi[] = {
        {"transmission under the tax code, in upper case; the seller keeps its VAT number",
         [](DatiFattura& d) { d.ditta.imposta("Trasmissione_CodFisc", true); },
         [](const FileXml& f) {
             // Trasmissione_CodFisc switches the transmitter's code from PIva to CodFisc. Without
             // the flag the transmitter goes out under 01234567897, as the byte-for-byte test
             // below shows.
             EXPECT_EQ(f.testo(H + "/DatiTrasmissione/IdTrasmittente/IdCodice"), "RSSMRA80A01H501U");
             EXPECT_EQ(f.testo(H + "/CedentePrestatore/DatiAnagrafici/IdFiscaleIVA/IdCodice"), "01234567897");
             EXPECT_EQ(f.testo(H + "/CedentePrestatore/DatiAnagrafici/CodiceFiscale"), "RSSMRA80A01H501U");
         }},
        {"telephone empty and e-mail set: the transmitter's contacts hold the e-mail alone; no seller contacts",
         [](DatiFattura& d) { d.ditta.imposta("Email", "info@quiete.it"); },
         [](const FileXml& f) {
             // Comparing the list of child names proves two things at once: Email is there, and
             // the unset telephone has not left an empty Telefono element beside it.
             EXPECT_EQ(f.figli(H + "/DatiTrasmissione/ContattiTrasmittente"), Strings{"Email"});
             // The e-mail alone does not bring in the seller's own contacts. The whole-block test
             // below sets the Contatti flag as well and gets them.
             EXPECT_EQ(f.conta(H + "/CedentePrestatore/Contatti"), 0);
         }},
        {"company name and person both given: Denominazione alone",
         [](DatiFattura& d) {
             // RagSoc keeps its value from base(), so the row now describes both a company and a
             // person.
             d.ditta.imposta("Nome", "Anna");
             d.ditta.imposta("Titolo", "Dott");
         },
         [](const FileXml& f) {
             // The schema lets Anagrafica hold either Denominazione or Nome with Cognome, not
             // both. The company name wins, and Nome and Titolo are dropped without a problem
             // being reported.
             EXPECT_EQ(f.figli(H + "/CedentePrestatore/DatiAnagrafici/Anagrafica"), Strings{"Denominazione"});
         }},
        {"register entry with no share capital",
         [](DatiFattura& d) {
             d.ditta.imposta("Iscrizione_REA", true);
             d.ditta.imposta("Iscrizione_REA_Ufficio", "CN");
             d.ditta.imposta("Iscrizione_REA_NumeroREA", "123456");
             // Zero stands for "no capital": the element is left out instead of being written as
             // 0.00.
             d.ditta.imposta("Iscrizione_REA_CapitaleSociale", 0.0);
             d.ditta.imposta("Iscrizione_REA_StatoLiquidazione", "LN");
         },
         [](const FileXml& f) {
             // SocioUnico is missing too, because its column was never set; the remaining elements
             // keep their order around the two gaps.
             EXPECT_EQ(f.figli(H + "/CedentePrestatore/IscrizioneREA"),
                       (Strings{"Ufficio", "NumeroREA", "StatoLiquidazione"}));
         }},
        {"share capital of 10000.5",
         [](DatiFattura& d) {
             d.ditta.imposta("Iscrizione_REA", true);
             d.ditta.imposta("Iscrizione_REA_Ufficio", "CN");
             d.ditta.imposta("Iscrizione_REA_NumeroREA", "123456");
             d.ditta.imposta("Iscrizione_REA_CapitaleSociale", 10000.5);
             d.ditta.imposta("Iscrizione_REA_SocioUnico", "SU");
             d.ditta.imposta("Iscrizione_REA_StatoLiquidazione", "LN");
         },
         [](const FileXml& f) {
             // Amounts get two decimals even when the stored value has one, so 10000.5 becomes
             // 10000.50.
             EXPECT_EQ(f.testo(H + "/CedentePrestatore/IscrizioneREA/CapitaleSociale"), "10000.50");
             EXPECT_EQ(f.testo(H + "/CedentePrestatore/IscrizioneREA/SocioUnico"), "SU");
         }},
        {"registration in a professional register of 5 March 2001",
         [](DatiFattura& d) {
             d.ditta.imposta("AlboProfessionale", "Ordine dei periti");
             d.ditta.imposta("DataIscrizioneAlbo", os::encodeDate(2001, 3, 5));
         },
         [](const FileXml& f) {
             EXPECT_EQ(f.testo(H + "/CedentePrestatore/DatiAnagrafici/DataIscrizioneAlbo"), "2001-03-05");
             // The order counts as much as the names, since the schema defines a sequence.
             // ProvinciaAlbo and NumeroIscrizioneAlbo are unset and leave no empty element between
             // the two register entries that are given.
             EXPECT_EQ(f.figli(H + "/CedentePrestatore/DatiAnagrafici"),
                       (Strings{"IdFiscaleIVA", "CodiceFiscale", "Anagrafica", "AlboProfessionale",
                                "DataIscrizioneAlbo", "RegimeFiscale"}));
         }},
        {"both representatives and the intermediary, in the header's order",
         [](DatiFattura& d) {
             d.ditta.imposta("RappresentanteFiscale", true);
             d.ditta.imposta("RappresentanteFiscale_DatiAnagrafici_IdPaese", "IT");
             d.ditta.imposta("RappresentanteFiscale_DatiAnagrafici_IdCodice", "02456789011");
             d.ditta.imposta("RappresentanteFiscale_DatiAnagrafici_Denominazione", "Studio Neri");
             // A title beside a Denominazione: it must be dropped here just as it is for the
             // seller, which the Anagrafica check below confirms.
             d.ditta.imposta("RappresentanteFiscale_DatiAnagrafici_Titolo", "Dott");
             d.ditta.imposta("TerzoIntermediarioOSoggettoEmittente", true);
             // A country without an IdCodice. The country alone must not open an IdFiscaleIVA
             // block for the intermediary.
             d.ditta.imposta("TerzoIntermediarioOSoggettoEmittente_IdPaese", "IT");
             d.ditta.imposta("TerzoIntermediarioOSoggettoEmittente_Nome", "Luca");
             d.ditta.imposta("TerzoIntermediarioOSoggettoEmittente_Cognome", "Verdi");
             d.ditta.imposta("SoggettoEmittente", "TZ");
             // From here on the columns belong to the buyer. Its row has a RappresentanteFiscale
             // flag of the same name as the company's, but the columns behind it are named
             // differently and the block lands inside CessionarioCommittente.
             d.cliente->imposta("StabileOrganizzazione", true);
             d.cliente->imposta("StabileOrganizzazione_Indirizzo", "Via Nizza 2");
             d.cliente->imposta("StabileOrganizzazione_CAP", "10125");
             d.cliente->imposta("StabileOrganizzazione_Comune", "Torino");
             d.cliente->imposta("StabileOrganizzazione_Nazione", "IT");
             d.cliente->imposta("RappresentanteFiscale", true);
             d.cliente->imposta("RappresentanteFiscale_Nazione", "IT");
             d.cliente->imposta("RappresentanteFiscale_IdCodice", "02456789011");
             d.cliente->imposta("RappresentanteFiscale_Nome", "Carla");
             d.cliente->imposta("RappresentanteFiscale_Cognome", "Gialli");
         },
         [](const FileXml& f) {
             // The seller's representative comes before the buyer, the intermediary and
             // SoggettoEmittente after it. The order in which the columns were set above has no
             // influence on this.
             EXPECT_EQ(f.figli(H), (Strings{"DatiTrasmissione", "CedentePrestatore", "RappresentanteFiscale",
                                            "CessionarioCommittente", "TerzoIntermediarioOSoggettoEmittente",
                                            "SoggettoEmittente"}));
             EXPECT_EQ(f.figli(H + "/RappresentanteFiscale/DatiAnagrafici/Anagrafica"), Strings{"Denominazione"});
             EXPECT_EQ(f.figli(H + "/CessionarioCommittente"),
                       (Strings{"DatiAnagrafici", "Sede", "StabileOrganizzazione", "RappresentanteFiscale"}));
             // The buyer's representative has a flatter shape than the seller's: Nome and Cognome
             // stand directly under it, with no DatiAnagrafici or Anagrafica around them.
             EXPECT_EQ(f.figli(H + "/CessionarioCommittente/RappresentanteFiscale"),
                       (Strings{"IdFiscaleIVA", "Nome", "Cognome"}));
             // No VAT number: the intermediary has no IdFiscaleIVA.
             EXPECT_EQ(f.figli(H + "/TerzoIntermediarioOSoggettoEmittente/DatiAnagrafici"), Strings{"Anagrafica"});
             EXPECT_EQ(f.testo(H + "/SoggettoEmittente"), "TZ");
         }},
        {"a foreign buyer identified by its tax code as stored",
         [](DatiFattura& d) {
             // With the VAT number emptied the writer has to fall back on CodFiscale for
             // IdFiscaleIVA. The tax code is in lower case so that the two places where it is
             // written can be told apart.
             d.cliente->imposta("Iva", "");
             d.cliente->imposta("IdPaese", "DE");
             d.cliente->imposta("CodFiscale", "de123456789");
             d.cliente->imposta("Cap", "D-80331");
             d.cliente->imposta("Provincia", "Bayern");
             // The base row's ABC1234 has to go, otherwise it would be a usable recipient code and
             // the one for buyers abroad would not be seen.
             d.cliente->imposta("Codice", "");
         },
         [](const FileXml& f) {
             const std::string c = H + "/CessionarioCommittente";
             // The same stored value goes out twice: unchanged as the foreign identifier here, in
             // upper case as CodiceFiscale on the next line.
             EXPECT_EQ(f.testo(c + "/DatiAnagrafici/IdFiscaleIVA/IdCodice"), "de123456789");
             EXPECT_EQ(f.testo(c + "/DatiAnagrafici/CodiceFiscale"), "DE123456789");
             // A foreign address: the postal code the exchange system takes for abroad, no province.
             EXPECT_EQ(f.testo(c + "/Sede/CAP"), "00000");
             // "Bayern" is stored but not written: Provincia takes a two-letter Italian code in
             // the schema.
             EXPECT_EQ(f.conta(c + "/Sede/Provincia"), 0);
             // Seven X are the exchange system's recipient code for a buyer abroad.
             EXPECT_EQ(f.testo(H + "/DatiTrasmissione/CodiceDestinatario"), "XXXXXXX");
         }},
        {"a recipient code typed in lower case", [](DatiFattura& d) { d.cliente->imposta("Codice", "abc1234"); },
         [](const FileXml& f) { EXPECT_EQ(f.testo(H + "/DatiTrasmissione/CodiceDestinatario"), "ABC1234"); }},
        {"a Codice of ten characters is no recipient code",
         [](DatiFattura& d) {
             // Ten characters, three more than a recipient code. The value must be passed over,
             // neither cut to seven nor written whole.
             d.cliente->imposta("Codice", "ABC1234567");
             d.cliente->imposta("Pec", "fiori@pec.it");
         },
         [](const FileXml& f) {
             // Seven zeros tell the exchange system that no recipient code is known; the certified
             // e-mail address then goes beside them in PECDestinatario.
             EXPECT_EQ(f.testo(H + "/DatiTrasmissione/CodiceDestinatario"), "0000000");
             EXPECT_EQ(f.testo(H + "/DatiTrasmissione/PECDestinatario"), "fiori@pec.it");
         }},
    };
    for (const Caso& c : casi) {
        // Adds the case's description to any failure inside this turn of the loop, including one
        // raised within verifica.
        SCOPED_TRACE(c.nome);
        // A fresh document for each case, so that the flags set by one do not carry over to the
        // next.
        DatiFattura d = base();
        c.righe(d);
        // The second argument is a fixed date, later than the document's 10 March 2024, and not
        // today's, so the outcome does not change with the day of the run.
        const einvoice::FileFattura file = einvoice::ScriviFattura(d, os::encodeDate(2024, 12, 31));
        // The next line dereferences the document, so its absence has to stop the test here. The
        // first problem is printed as the reason; the empty check keeps front() off an empty list.
        ASSERT_TRUE(file.documento) << (file.problemi.empty() ? "" : file.problemi.front().testo);
        FileXml f(FileXml::Testo{file.documento->testo()});
        // General checks come before the case's own: a file with errors would make the XPath
        // results hard to interpret.
        EXPECT_EQ(f.errori(), Strings{});
        einvoicetest::ControlliDiContenuto(f);
        c.verifica(f);
    }
}

// Three faults in three different rows, company, line and customer, must be reported by one call.
// Writing may not stop at the first, or the user would find them one export at a time.
TEST(BlocchiFattura, ADocumentWithSeveralFaultsNamesThemAll) {
    DatiFattura d = base();
    d.ditta.imposta("RegimeFiscale", "");
    d.righe.front().imposta("Descrizione", "");
    // Removes the whole customer row, as opposed to emptying a column. The message differs
    // accordingly: "non è presente in archivio" instead of "è vuoto".
    d.cliente.reset();
    const einvoice::FileFattura file = einvoice::ScriviFattura(d, os::encodeDate(2024, 12, 31));
    // With problems of this kind no document is returned at all, not even a partial one.
    EXPECT_FALSE(file.documento);
    Strings testi;
    for (const einvoice::Problema& p : file.problemi) testi.push_back(p.testo);
    // Each text is looked for anywhere in the list, so neither the order of the problems nor
    // further ones beside these three matter. The wording is compared whole: field label, place
    // and fault.
    EXPECT_NE(std::find(testi.begin(), testi.end(), "«Cliente» (testata della fattura) non è presente in archivio"),
              testi.end());
    EXPECT_NE(std::find(testi.begin(), testi.end(), "«Regime fiscale» (scheda della Ditta) è vuoto"), testi.end());
    EXPECT_NE(std::find(testi.begin(), testi.end(), "«Descrizione» (riga 1 della fattura) è vuoto"), testi.end());
}

// Tries percentages around the upper limit. The comparison is on the value rounded to two
// decimals, as it would be written: 100.004 becomes 100.00 and passes, 100.01 stays above 100 and
// is named.
TEST(BlocchiFattura, ARateOrDiscountAbove100IsNamedNotWritten) {
    struct Caso {
        const char* colonna;
        double valore;
        const char* problema;  // empty: the file is written
    };
    // 220 is what 22 % looks like when the decimal point is lost. The discount is tried once, to
    // show that it goes through the same limit under its own label.
    for (const Caso& c : {Caso{"AliquotaIva", 100.0, ""}, Caso{"AliquotaIva", 100.004, ""},
                          Caso{"AliquotaIva", 100.01, "«Aliquota IVA» (riga 1 della fattura) non è una percentuale"},
                          Caso{"AliquotaIva", 220.0, "«Aliquota IVA» (riga 1 della fattura) non è una percentuale"},
                          Caso{"Sconto", 150.0, "«Sconto» (riga 1 della fattura) non è una percentuale"}}) {
        SCOPED_TRACE(std::string(c.colonna) + " " + std::to_string(c.valore));
        DatiFattura d = base();
        // Replaces one column of the only line. The net amount and TotFattura stay as in base(),
        // so they no longer follow from the new rate or discount.
        d.righe.front().imposta(c.colonna, c.valore);
        const einvoice::FileFattura file = einvoice::ScriviFattura(d, os::encodeDate(2024, 12, 31));
        Strings testi;
        for (const einvoice::Problema& p : file.problemi) testi.push_back(p.testo);
        // Tests for the empty string by its first character; problema is a literal in each case
        // and so not a null pointer.
        if (*c.problema == 0) {
            // An accepted value is judged by the absence of a percentage message alone. Other
            // problems are tolerated, because the changed rate no longer agrees with the unchanged
            // total of 122.
            EXPECT_EQ(std::find_if(testi.begin(), testi.end(),
                                   [](const std::string& t) { return t.find("percentuale") != std::string::npos; }),
                      testi.end());
        } else {
            EXPECT_FALSE(file.documento);
            EXPECT_NE(std::find(testi.begin(), testi.end(), c.problema), testi.end());
        }
    }
}

// Every element of the seller's block filled, a person as the seller: the file as it is written, byte for byte.
TEST(BlocchiFattura, TheSellersWholeBlockIsWrittenByteForByte) {
    DatiFattura d = base();
    // The element type is spelled out because a braced list of mixed values gives the compiler
    // nothing to deduce from. RagSoc is emptied first: as long as it holds a name, Nome and
    // Cognome are not written.
    for (const auto& [col, v] : std::initializer_list<std::pair<const char*, db::Value>>{
             {"RagSoc", ""}, {"Nome", "Mario"}, {"Cognome", "Rossi"}, {"Titolo", "Dott."},
             {"CodEori", "IT01234567897"}, {"AlboProfessionale", "Albo dei periti"}, {"ProvinciaAlbo", "CN"},
             {"NumeroIscrizioneAlbo", "A-77"}, {"DataIscrizioneAlbo", os::encodeDate(2001, 3, 5)},
             {"Numero", "12/B"}, {"StabileOrganizzazione", true}, {"StabileOrganizzazione_Indirizzo", "Via Nizza"},
             {"StabileOrganizzazione_NumeroCivico", "2"}, {"StabileOrganizzazione_CAP", "10125"},
             {"StabileOrganizzazione_Comune", "Torino"}, {"StabileOrganizzazione_Provincia", "TO"},
             {"StabileOrganizzazione_Nazione", "IT"}, {"Iscrizione_REA", true}, {"Iscrizione_REA_Ufficio", "CN"},
             {"Iscrizione_REA_NumeroREA", "123456"}, {"Iscrizione_REA_CapitaleSociale", 10000.505},
             {"Iscrizione_REA_SocioUnico", "SM"}, {"Iscrizione_REA_StatoLiquidazione", "LS"}, {"Contatti", true},
             {"Tel", "0173123456"}, {"Fax", "0173654321"}, {"Email", "info@quiete.it"},
             {"RiferimentoAmministrazione", "AMM-1"}})
        d.ditta.imposta(col, v);
    const einvoice::FileFattura file = einvoice::ScriviFattura(d, os::encodeDate(2024, 12, 31));
    ASSERT_TRUE(file.documento) << (file.problemi.empty() ? "" : file.problemi.front().testo);
    FileXml xml(FileXml::Testo{file.documento->testo()});
    // Checked before the text comparison, so that a failure tells whether the file is faulty or
    // merely different from the expected text.
    EXPECT_EQ(xml.errori(), Strings{});
    // The literal starts right after the parenthesis and ends with a line feed, both part of the
    // comparison, as are the two-space indents. The fax appears in the seller's Contatti but not
    // in ContattiTrasmittente, and 10000.505 is rounded up to 10000.51. With no instalments among
    // the rows there is no DatiPagamento. A deliberate change of order, spacing or number format
    // in the writer has to be repeated here.
    EXPECT_EQ(file.documento->testo(), R"(<?xml version="1.0" encoding="UTF-8"?>
<p:FatturaElettronica xmlns:p="http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2" xmlns:ds="http://www.w3.org/2000/09/xmldsig#" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" versione="FPR12" xsi:schemaLocation="http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2 fatturaordinaria_v1.2.1.xsd ">
  <FatturaElettronicaHeader>
    <DatiTrasmissione>
      <IdTrasmittente>
        <IdPaese>IT</IdPaese>
        <IdCodice>01234567897</IdCodice>
      </IdTrasmittente>
      <ProgressivoInvio>42</ProgressivoInvio>
      <FormatoTrasmissione>FPR12</FormatoTrasmissione>
      <CodiceDestinatario>ABC1234</CodiceDestinatario>
      <ContattiTrasmittente>
        <Telefono>0173123456</Telefono>
        <Email>info@quiete.it</Email>
      </ContattiTrasmittente>
    </DatiTrasmissione>
    <CedentePrestatore>
      <DatiAnagrafici>
        <IdFiscaleIVA>
          <IdPaese>IT</IdPaese>
          <IdCodice>01234567897</IdCodice>
        </IdFiscaleIVA>
        <CodiceFiscale>RSSMRA80A01H501U</CodiceFiscale>
        <Anagrafica>
          <Nome>Mario</Nome>
          <Cognome>Rossi</Cognome>
          <Titolo>Dott.</Titolo>
          <CodEORI>IT01234567897</CodEORI>
        </Anagrafica>
        <AlboProfessionale>Albo dei periti</AlboProfessionale>
        <ProvinciaAlbo>CN</ProvinciaAlbo>
        <NumeroIscrizioneAlbo>A-77</NumeroIscrizioneAlbo>
        <DataIscrizioneAlbo>2001-03-05</DataIscrizioneAlbo>
        <RegimeFiscale>RF01</RegimeFiscale>
      </DatiAnagrafici>
      <Sede>
        <Indirizzo>Via Roma</Indirizzo>
        <NumeroCivico>12/B</NumeroCivico>
        <CAP>12051</CAP>
        <Comune>Alba</Comune>
        <Provincia>CN</Provincia>
        <Nazione>IT</Nazione>
      </Sede>
      <StabileOrganizzazione>
        <Indirizzo>Via Nizza</Indirizzo>
        <NumeroCivico>2</NumeroCivico>
        <CAP>10125</CAP>
        <Comune>Torino</Comune>
        <Provincia>TO</Provincia>
        <Nazione>IT</Nazione>
      </StabileOrganizzazione>
      <IscrizioneREA>
        <Ufficio>CN</Ufficio>
        <NumeroREA>123456</NumeroREA>
        <CapitaleSociale>10000.51</CapitaleSociale>
        <SocioUnico>SM</SocioUnico>
        <StatoLiquidazione>LS</StatoLiquidazione>
      </IscrizioneREA>
      <Contatti>
        <Telefono>0173123456</Telefono>
        <Fax>0173654321</Fax>
        <Email>info@quiete.it</Email>
      </Contatti>
      <RiferimentoAmministrazione>AMM-1</RiferimentoAmministrazione>
    </CedentePrestatore>
    <CessionarioCommittente>
      <DatiAnagrafici>
        <IdFiscaleIVA>
          <IdPaese>IT</IdPaese>
          <IdCodice>12345678903</IdCodice>
        </IdFiscaleIVA>
        <Anagrafica>
          <Denominazione>Fiori Bianchi Snc</Denominazione>
        </Anagrafica>
      </DatiAnagrafici>
      <Sede>
        <Indirizzo>Via Po</Indirizzo>
        <CAP>10121</CAP>
        <Comune>Torino</Comune>
        <Nazione>IT</Nazione>
      </Sede>
    </CessionarioCommittente>
  </FatturaElettronicaHeader>
  <FatturaElettronicaBody>
    <DatiGenerali>
      <DatiGeneraliDocumento>
        <TipoDocumento>TD01</TipoDocumento>
        <Divisa>EUR</Divisa>
        <Data>2024-03-10</Data>
        <Numero>7</Numero>
        <ImportoTotaleDocumento>122.00</ImportoTotaleDocumento>
      </DatiGeneraliDocumento>
    </DatiGenerali>
    <DatiBeniServizi>
      <DettaglioLinee>
        <NumeroLinea>1</NumeroLinea>
        <Descrizione>Servizio</Descrizione>
        <Quantita>1.00</Quantita>
        <PrezzoUnitario>100.00</PrezzoUnitario>
        <PrezzoTotale>100.00</PrezzoTotale>
        <AliquotaIVA>22.00</AliquotaIVA>
      </DettaglioLinee>
      <DatiRiepilogo>
        <AliquotaIVA>22.00</AliquotaIVA>
        <ImponibileImporto>100.00</ImponibileImporto>
        <Imposta>22.00</Imposta>
        <EsigibilitaIVA>I</EsigibilitaIVA>
      </DatiRiepilogo>
    </DatiBeniServizi>
  </FatturaElettronicaBody>
</p:FatturaElettronica>
)");
}

}  // namespace
