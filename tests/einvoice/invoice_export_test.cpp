// "Esporta xml" of the invoice and credit-note editors as a user runs it: each file validated against the
// FatturaPA 1.2.2 schema, checked as the exchange system checks it, and its figures compared with those worked out
// by hand here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "einvoice/export_fixture.h"

namespace {

using einvoicetest::Esportazione;
using einvoicetest::FileXml;

using Strings = std::vector<std::string>;

// Starts of the XPaths into the two halves of a file: H for the parties and the transmission, B
// for the document, its lines, summary, payment and attachments.
const std::string H = "/p:FatturaElettronica/FatturaElettronicaHeader";
const std::string B = "/p:FatturaElettronica/FatturaElettronicaBody";

// One invoice to export: righe fills the database, verifica reads the file that comes out. The
// test at the end of the table does everything in between, so a case neither exports nor cleans
// up.
struct Caso {
    const char* nome;
    std::function<void(Esportazione&)> righe;  // the rows of document 50 (or credit note 60)
    std::function<void(const FileXml&)> verifica;
    bool notaCredito = false;
};

// An invoice of customer 1 at 10/03/2024, number 7, progressive 42, paid on receipt.
void testata(Esportazione& t, const std::string& colonne = "", const std::string& valori = "") {
    // Inserts the header row with Id 50, with its totals at zero until totali sets them. Extra
    // columns go in colonne and their values in valori; each text starts with a comma, and both
    // must list the same number of items in the same order. Dates between # signs are
    // month/day/year, so #3/10/2024# is 10 March.
    t.exec("insert into fattura (Id, Num, Data, Cliente_ID, Cliente, ModPagamento_Id, Banca_ID, TotImponibile, "
           "TotImposta, TotFattura, Carico, FattNota, Storico, DatiTrasmissione_ProgressivoInvio, "
           "DatiTrasmissione_FormatoTrasmissione" + colonne + ") values (50, 7, #3/10/2024#, 1, 'Fiori Bianchi Snc', 1, 1, 0, 0, 0, "
           "false, false, false, '42', 'FPR12'" + valori + ")");
}

// Inserts one line. The net amount is given by the caller and not worked out, so it has to agree
// with quantity, price and discount. The description goes into the SQL between single quotes as it
// is and must not contain one. The last three arguments redirect the line to another table, as the
// credit note needs.
void riga(Esportazione& t, int n, const std::string& descrizione, double quantita, double prezzo, double sconto,
          double netto, double aliquota, int iva, const std::string& tabella = "fattdett",
          const std::string& padre = "NumFatt", long long documento = 50) {
    t.exec("insert into " + tabella + " (" + padre + ", NumeroRiga, Codice, Descrizione, Um, ValoreUnitario, Sconto, "
           "TotaleImponibile, AliquotaIva, Iva_ID) values (" + std::to_string(documento) + ", " + std::to_string(n) +
           ", 'A" + std::to_string(n) + "', '" + descrizione + "', " + std::to_string(quantita) + ", " +
           std::to_string(prezzo) + ", " + std::to_string(sconto) + ", " + std::to_string(netto) + ", " +
           std::to_string(aliquota) + ", " + std::to_string(iva) + ")");
}

// Sets the totals of document 50, so it has to come after testata; before it, the update would
// find no row. The amounts are texts so that they reach the SQL exactly as typed.
void totali(Esportazione& t, const char* imponibile, const char* imposta, const char* totale) {
    t.exec(std::string("update fattura set TotImponibile = ") + imponibile + ", TotImposta = " + imposta +
           ", TotFattura = " + totale + " where Id = 50");
}

// Adds an instalment, with data in month/day/year order. Its own bank and payment method are 0,
// yet the cases below expect an IBAN and a method code, and the code changes with the
// ModPagamento_Id of the header.
void rata(Esportazione& t, long long documento, int numero, const std::string& data, const char* importo) {
    t.exec("insert into FatturaScadenze (Fattura_ID, Numero, DataScadenza, Importo, Tipo, Pagato, Banca_ID, "
           "ModPagamento_Id) values (" + std::to_string(documento) + ", " + std::to_string(numero) + ", #" + data +
           "#, " + importo + ", 'F', false, 0, 0)");
}

// The cases run in this order on one database. Rows they add to Clienti, Iva, Personale and
// similar tables are not removed between them, which is why each uses an Id of its own there.
const Caso casi[] = {
    {"rates of 22, 10 and 4 per cent with a discount",
     [](Esportazione& t) {
         testata(t);
         // 2 × (10.50 − 10 %) = 18.90; 1 × 100 = 100; 3 × 3.3333 = 9.9999.
         riga(t, 1, "Corona di fiori", 2, 10.5, 10, 18.9, 22, 101);
         riga(t, 2, "Trasporto", 1, 100, 0, 100, 10, 102);
         riga(t, 3, "Libro", 3, 3.3333, 0, 9.9999, 4, 103);
         totali(t, "128.8", "14.56", "143.36");
         // A single instalment due on the day of the invoice, which is what the file reports as
         // payment in full, TP02.
         rata(t, 50, 1, "3/10/2024", "143.36");
     },
     [](const FileXml& f) {
         EXPECT_EQ(f.testo("/p:FatturaElettronica/@versione"), "FPR12");
         EXPECT_EQ(f.testo(H + "/DatiTrasmissione/IdTrasmittente/IdCodice"), "01234567897");
         EXPECT_EQ(f.testo(H + "/DatiTrasmissione/ProgressivoInvio"), "42");
         EXPECT_EQ(f.testo(H + "/DatiTrasmissione/CodiceDestinatario"), "ABC1234");
         EXPECT_EQ(f.conta(H + "/DatiTrasmissione/PECDestinatario"), 0);
         EXPECT_EQ(f.testo(H + "/CedentePrestatore/DatiAnagrafici/Anagrafica/Denominazione"), "Onoranze Quiete Srl");
         EXPECT_EQ(f.testo(H + "/CedentePrestatore/DatiAnagrafici/RegimeFiscale"), "RF01");
         EXPECT_EQ(f.testo(H + "/CessionarioCommittente/DatiAnagrafici/IdFiscaleIVA/IdCodice"), "12345678903");
         EXPECT_EQ(f.testo(B + "/DatiGenerali/DatiGeneraliDocumento/TipoDocumento"), "TD01");
         // Here the number carries the year of Data. The block tests give the same Num and Data as
         // plain rows and get a bare 7.
         EXPECT_EQ(f.testo(B + "/DatiGenerali/DatiGeneraliDocumento/Numero"), "7/2024");
         EXPECT_EQ(f.testo(B + "/DatiGenerali/DatiGeneraliDocumento/Data"), "2024-03-10");
         EXPECT_EQ(f.testo(B + "/DatiGenerali/DatiGeneraliDocumento/ImportoTotaleDocumento"), "143.36");
         const std::string l1 = B + "/DatiBeniServizi/DettaglioLinee[1]";
         // CodiceArticolo comes from the line's Codice, ScontoMaggiorazione from its discount; a
         // line with discount 0 has no such element.
         EXPECT_EQ(f.figli(l1), (Strings{"NumeroLinea", "CodiceArticolo", "Descrizione", "Quantita", "PrezzoUnitario",
                                         "ScontoMaggiorazione", "PrezzoTotale", "AliquotaIVA"}));
         EXPECT_EQ(f.testo(l1 + "/Quantita"), "2.00");
         EXPECT_EQ(f.testo(l1 + "/PrezzoUnitario"), "10.50");
         EXPECT_EQ(f.testo(l1 + "/ScontoMaggiorazione/Percentuale"), "10.00");
         // The discount amount is per unit: 10 % of 10.50 is 1.05. The exchange system recomputes
         // (10.50 − 1.05) × 2 = 18.90 and compares it with PrezzoTotale; an amount for both units,
         // 2.10, would not fit.
         EXPECT_EQ(f.testo(l1 + "/ScontoMaggiorazione/Importo"), "1.05");
         EXPECT_EQ(f.testo(l1 + "/PrezzoTotale"), "18.90");
         // Prices and line totals have at least two decimals and keep further ones when the value
         // has them. Rounding the price to 3.33 would give 9.99 for three pieces instead of
         // 9.9999.
         EXPECT_EQ(f.testo(B + "/DatiBeniServizi/DettaglioLinee[3]/PrezzoUnitario"), "3.3333");
         EXPECT_EQ(f.testo(B + "/DatiBeniServizi/DettaglioLinee[3]/PrezzoTotale"), "9.9999");
         // 4 %: 10.00 and 0.40; 10 %: 100.00 and 10.00; 22 %: 18.90 and 4.16 (4.158).
         EXPECT_EQ(f.testi(B + "/DatiBeniServizi/DatiRiepilogo/AliquotaIVA"), (Strings{"4.00", "10.00", "22.00"}));
         // The summary is rounded to cents, unlike the lines: 9.9999 becomes 10.00.
         EXPECT_EQ(f.testi(B + "/DatiBeniServizi/DatiRiepilogo/ImponibileImporto"),
                   (Strings{"10.00", "100.00", "18.90"}));
         EXPECT_EQ(f.testi(B + "/DatiBeniServizi/DatiRiepilogo/Imposta"), (Strings{"0.40", "10.00", "4.16"}));
         EXPECT_EQ(f.testi(B + "/DatiBeniServizi/DatiRiepilogo/EsigibilitaIVA"), (Strings{"I", "I", "I"}));
         EXPECT_EQ(f.testo(B + "/DatiPagamento/CondizioniPagamento"), "TP02");
         EXPECT_EQ(f.testo(B + "/DatiPagamento/DettaglioPagamento/ModalitaPagamento"), "MP01");
         EXPECT_EQ(f.testo(B + "/DatiPagamento/DettaglioPagamento/IBAN"), "IT60X0542811101000000123456");
     }},
    {"an exempt line and a line not subject to VAT",
     [](Esportazione& t) {
         testata(t);
         riga(t, 1, "Servizio funebre", 1, 100, 0, 100, 22, 101);
         riga(t, 2, "Diritti cimiteriali", 1, 50, 0, 50, 0, 104);
         // Two codes at rate 0, 104 and 105, differ in their Natura, so the rate alone cannot
         // decide which lines belong together in the summary.
         riga(t, 3, "Marca per pratica", 2, 15, 0, 30, 0, 105);
         // A second code of 22 % never doubles the summary.
         t.exec("insert into Iva (Id, Descrizione, Iva, Pa_Natura_Codice) values (107, 'Iva 22% servizi', 22, '')");
         riga(t, 4, "Addobbo", 1, 10, 0, 10, 22, 107);
         // 100 + 50 + 30 + 10 = 190; VAT falls on the 110 at 22 %, giving 24.20, and the total is
         // 214.20.
         totali(t, "190", "24.2", "214.2");
     },
     [](const FileXml& f) {
         // Natura appears on the lines at rate 0 alone. Four lines therefore give two values, in
         // line order.
         EXPECT_EQ(f.testi(B + "/DatiBeniServizi/DettaglioLinee/Natura"), (Strings{"N4", "N2.2"}));
         EXPECT_EQ(f.testi(B + "/DatiBeniServizi/DatiRiepilogo/AliquotaIVA"), (Strings{"0.00", "0.00", "22.00"}));
         // Between groups of equal rate the Natura decides: N2.2 comes before N4, although the N4
         // line was entered first.
         EXPECT_EQ(f.testi(B + "/DatiBeniServizi/DatiRiepilogo/Natura"), (Strings{"N2.2", "N4"}));
         // The last figure joins codes 101 and 107, 100 + 10, since both are 22 % without a
         // Natura.
         EXPECT_EQ(f.testi(B + "/DatiBeniServizi/DatiRiepilogo/ImponibileImporto"),
                   (Strings{"30.00", "50.00", "110.00"}));
         EXPECT_EQ(f.testi(B + "/DatiBeniServizi/DatiRiepilogo/Imposta"), (Strings{"0.00", "0.00", "24.20"}));
         // Without instalments no payment block.
         EXPECT_EQ(f.conta(B + "/DatiPagamento"), 0);
     }},
    {"withholding and a virtual stamp",
     [](Esportazione& t) {
         // Three more columns and three values: a withholding of 20 and a stamp of 2, marked as
         // virtual.
         testata(t, ", RitenutaAcconto, ImportoMarcaBollo, MarcaBolloVirtuale", ", 20, 2, true");
         riga(t, 1, "Prestazione professionale", 1, 100, 0, 100, 22, 101);
         // 100 + 22 − 20 + 2.
         totali(t, "100", "22", "104");
         rata(t, 50, 1, "3/10/2024", "104");
         // Turns on the consistency check for this case, so the totals above must stand up to it.
         // The loop sets the option back to false before the next case.
         t.opzione("VerificaCoerenza_FattureElett_PrimaEsportazione = true");
     },
     [](const FileXml& f) {
         const std::string g = B + "/DatiGenerali/DatiGeneraliDocumento";
         // The withholding has no element of its own in this list; it shows in the reduced total
         // alone. DatiBollo sits between Numero and the total, as the schema's sequence requires.
         EXPECT_EQ(f.figli(g), (Strings{"TipoDocumento", "Divisa", "Data", "Numero", "DatiBollo",
                                        "ImportoTotaleDocumento"}));
         EXPECT_EQ(f.testo(g + "/DatiBollo/BolloVirtuale"), "SI");
         EXPECT_EQ(f.testo(g + "/DatiBollo/ImportoBollo"), "2.00");
         EXPECT_EQ(f.testo(g + "/ImportoTotaleDocumento"), "104.00");
     }},
    {"split payment to a public administration with office code, CIG and CUP",
     [](Esportazione& t) {
         // A public administration with a six-character office code in CodiceUnivocoUfficio and no
         // Codice. The Id stays taken for the later cases.
         t.exec("insert into Clienti (Id, Cliente, NominativoVisualizzato, Iva, CodFiscale, IdPaese, Via, Cap, Citta, "
                "Provincia, PubblicaAmministrazione, CodiceUnivocoUfficio, Annullato) values (2, 'Comune di Alba', "
                "'Comune di Alba', '02456789011', '02456789011', 'IT', 'Piazza Risorgimento 1', '12051', 'Alba', "
                "'CN', true, 'UF7Q2B', false)");
         testata(t, ", ScissionePagamenti", ", true");
         // Redirects the header that testata wrote for customer 1, so it must follow that call.
         // The format changes with the customer: FPA12 for the public administration instead of
         // FPR12.
         t.exec("update fattura set Cliente_ID = 2, DatiTrasmissione_FormatoTrasmissione = 'FPA12' where Id = 50");
         riga(t, 1, "Manutenzione loculi", 4, 250, 0, 1000, 22, 101);
         totali(t, "1000", "220", "1220");
         t.exec("insert into OrdiniClientiTestata (ID, Numero, Data, CodiceCig, CodiceCup, Storico) values "
                "(8, 31, #2/1/2024#, 'Z1A2B3C4D5', 'J11B20000100005', false)");
         // Ties order 8 to the invoice; through this link the order's number, date, CIG and CUP
         // reach DatiOrdineAcquisto.
         t.exec("insert into FatturaOrdiniClientiRighe (Fattura_ID, Ordine_ID) values (50, 8)");
         // The instalment is 1000 and not 1220: under split payment the customer pays the VAT of
         // 220 directly to the tax authority.
         rata(t, 50, 1, "4/9/2024", "1000");
     },
     [](const FileXml& f) {
         EXPECT_EQ(f.testo("/p:FatturaElettronica/@versione"), "FPA12");
         EXPECT_EQ(f.testo(H + "/DatiTrasmissione/CodiceDestinatario"), "UF7Q2B");
         EXPECT_EQ(f.testo(B + "/DatiGenerali/DatiOrdineAcquisto/IdDocumento"), "31");
         EXPECT_EQ(f.testo(B + "/DatiGenerali/DatiOrdineAcquisto/Data"), "2024-02-01");
         EXPECT_EQ(f.testo(B + "/DatiGenerali/DatiOrdineAcquisto/CodiceCUP"), "J11B20000100005");
         EXPECT_EQ(f.testo(B + "/DatiGenerali/DatiOrdineAcquisto/CodiceCIG"), "Z1A2B3C4D5");
         // S marks split payment, where the other cases have I. The tax itself is still stated in
         // full on the next line.
         EXPECT_EQ(f.testi(B + "/DatiBeniServizi/DatiRiepilogo/EsigibilitaIVA"), (Strings{"S"}));
         EXPECT_EQ(f.testo(B + "/DatiBeniServizi/DatiRiepilogo/Imposta"), "220.00");
     }},
    {"a foreign buyer",
     [](Esportazione& t) {
         // A buyer abroad: Codice is empty, and the VAT number is stored with its country prefix.
         t.exec("insert into Clienti (Id, Cliente, NominativoVisualizzato, Iva, IdPaese, Via, Cap, Citta, Codice, "
                "PubblicaAmministrazione, Annullato) values (3, 'Pompes Funèbres Martin', 'Martin', 'FR12345678901', "
                "'FR', 'Rue de Rivoli 10', '75001', 'Paris', '', false, false)");
         testata(t);
         t.exec("update fattura set Cliente_ID = 3 where Id = 50");
         riga(t, 1, "Rimpatrio salma", 1, 1500, 0, 1500, 0, 105);
         totali(t, "1500", "0", "1500");
     },
     [](const FileXml& f) {
         EXPECT_EQ(f.testo(H + "/DatiTrasmissione/CodiceDestinatario"), "XXXXXXX");
         const std::string c = H + "/CessionarioCommittente";
         EXPECT_EQ(f.testo(c + "/DatiAnagrafici/IdFiscaleIVA/IdPaese"), "FR");
         EXPECT_EQ(f.testo(c + "/DatiAnagrafici/Anagrafica/Denominazione"), "Pompes Funèbres Martin");
         EXPECT_EQ(f.testo(c + "/Sede/Nazione"), "FR");
         // The postal code of five digits is written as stored. The block tests show D-80331
         // replaced by 00000, so a foreign address alone does not cause the replacement.
         EXPECT_EQ(f.testo(c + "/Sede/CAP"), "75001");
     }},
    {"a private buyer without a VAT number, whose Codice is a running number",
     [](Esportazione& t) {
         // A person: Nome and Cognome are filled and Cliente is not set. Codice '17' is an
         // ordinary customer number that must not be taken for a recipient code.
         t.exec("insert into Clienti (Id, Nome, Cognome, NominativoVisualizzato, Iva, CodFiscale, IdPaese, Via, "
                "Numero, Cap, Citta, Provincia, Codice, Pec, PubblicaAmministrazione, Annullato) values (4, 'Mario', "
                "'Rossi', 'Rossi Mario', '', 'rssmra80a01h501u', 'IT', 'Via Verdi', '3', '12051', 'Alba', 'CN', "
                "'17', 'mario.rossi@pec.it', false, false)");
         testata(t);
         t.exec("update fattura set Cliente_ID = 4 where Id = 50");
         riga(t, 1, "Cofano in legno", 1, 800, 0, 800, 22, 101);
         totali(t, "800", "176", "976");
     },
     [](const FileXml& f) {
         // Two characters are no recipient code, so seven zeros go out and the certified e-mail
         // address is given beside them.
         EXPECT_EQ(f.testo(H + "/DatiTrasmissione/CodiceDestinatario"), "0000000");
         EXPECT_EQ(f.testo(H + "/DatiTrasmissione/PECDestinatario"), "mario.rossi@pec.it");
         const std::string d = H + "/CessionarioCommittente/DatiAnagrafici";
         // An empty VAT number leaves out the whole block; the tax code, raised to upper case, is
         // then the buyer's sole identifier.
         EXPECT_EQ(f.conta(d + "/IdFiscaleIVA"), 0);
         EXPECT_EQ(f.testo(d + "/CodiceFiscale"), "RSSMRA80A01H501U");
         EXPECT_EQ(f.figli(d + "/Anagrafica"), (Strings{"Nome", "Cognome"}));
     }},
    {"a carrier, with the goods' appearance left without a description",
     [](Esportazione& t) {
         t.exec("insert into Personale (Id, Personale, Iva, IdPaese, NumeroLicenzaGuida, Annullato) values "
                "(9, 'Trasporti Neri Srl', '02456789011', 'IT', 'CN1234567', false)");
         // A row that exists but has an empty description. It must not produce an empty element
         // for the goods' appearance, which the schema would refuse.
         t.exec("insert into FatturaAspetto (Id, Descrizione) values (4, '')");
         t.exec("insert into FatturaPorto (id, Codice, Descrizione) values (5, 'EXW', 'Franco fabbrica')");
         // The extra values follow the order of the columns: transport data on, carrier 9, 3
         // packages, appearance 4, delivery terms 5, transport on 11 March, the day after the
         // invoice.
         testata(t, ", DatiTrasporto, Personale_ID, Colli, Aspetto_ID, Porto_ID, DataTrasporto",
                 ", true, 9, 3, 4, 5, #3/11/2024#");
         riga(t, 1, "Lapide", 1, 900, 0, 900, 22, 101);
         totali(t, "900", "198", "1098");
     },
     [](const FileXml& f) {
         const std::string d = B + "/DatiGenerali/DatiTrasporto";
         // Nothing stands between NumeroColli and DataInizioTrasporto: the blank appearance has
         // left no trace.
         EXPECT_EQ(f.figli(d), (Strings{"DatiAnagraficiVettore", "NumeroColli", "DataInizioTrasporto", "TipoResa"}));
         EXPECT_EQ(f.testo(d + "/DatiAnagraficiVettore/IdFiscaleIVA/IdCodice"), "02456789011");
         EXPECT_EQ(f.testo(d + "/DatiAnagraficiVettore/Anagrafica/Denominazione"), "Trasporti Neri Srl");
         EXPECT_EQ(f.testo(d + "/DatiAnagraficiVettore/NumeroLicenzaGuida"), "CN1234567");
         EXPECT_EQ(f.testo(d + "/NumeroColli"), "3");
         EXPECT_EQ(f.testo(d + "/DataInizioTrasporto"), "2024-03-11");
         // The Codice of FatturaPorto is written, not its description "Franco fabbrica".
         EXPECT_EQ(f.testo(d + "/TipoResa"), "EXW");
     }},
    {"twelve instalments with a bank",
     [](Esportazione& t) {
         testata(t);
         // Another payment method in the header; the twelve instalments, which have none
         // themselves, come out as MP05 because of it.
         t.exec("update fattura set ModPagamento_Id = 2 where Id = 50");
         riga(t, 1, "Loculo", 1, 1200, 0, 1200, 22, 101);
         totali(t, "1200", "264", "1464");
         // The 28th exists in each month, so the loop number can serve as the month: "1/28/2025"
         // to "12/28/2025". Twelve times 122 is 1464, the invoice total.
         for (int m = 1; m <= 12; ++m) rata(t, 50, m, std::to_string(m) + "/28/2025", "122");
     },
     [](const FileXml& f) {
         EXPECT_EQ(f.testo(B + "/DatiPagamento/CondizioniPagamento"), "TP01");
         EXPECT_EQ(f.conta(B + "/DatiPagamento/DettaglioPagamento"), 12);
         // A count with a condition: 12 matches out of the 12 counted above means that no
         // instalment lacks the value. The next two lines use the same device.
         EXPECT_EQ(f.conta(B + "/DatiPagamento/DettaglioPagamento[ModalitaPagamento='MP05']"), 12);
         EXPECT_EQ(f.conta(B + "/DatiPagamento/DettaglioPagamento[IBAN='IT60X0542811101000000123456']"), 12);
         EXPECT_EQ(f.conta(B + "/DatiPagamento/DettaglioPagamento[Beneficiario='Onoranze Quiete Srl']"), 12);
         // XPath counts from 1, so [12] is the last instalment, due in December.
         EXPECT_EQ(f.testo(B + "/DatiPagamento/DettaglioPagamento[12]/DataScadenzaPagamento"), "2025-12-28");
         double somma = 0;
         for (const std::string& s : f.testi(B + "/DatiPagamento/DettaglioPagamento/ImportoPagamento"))
             somma += std::stod(s);
         EXPECT_DOUBLE_EQ(somma, 1464);
     }},
};

// Exports the cases one after another, each as document 50, and puts each file through the same
// checks before the case's own.
TEST_F(Esportazione, EachDocumentGivesAFileTheSchemaAndTheExchangeSystemAccept) {
    int n = 0;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        ++n;
        // Clears what the previous case left, the dependent rows before the invoice they point to.
        // Without this the next insert would meet document 50 again, and old instalments or lines
        // would end up in the new file.
        exec("delete from FatturaScadenze");
        exec("delete from FatturaOrdiniClientiRighe");
        exec("delete from fattdett");
        exec("delete from fattura");
        opzione("VerificaCoerenza_FattureElett_PrimaEsportazione = false");
        c.righe(*this);
        // The rows were written by SQL behind the form's back; its table must read them again
        // before the export is started from it.
        form_DB->Table7.requery();
        // A file name for each case, so that a failed export cannot be hidden by the file of the
        // case before.
        const std::string percorso = esportaFattura(50, "caso" + std::to_string(n) + ".xml");
        FileXml f(percorso);
        ASSERT_TRUE(f.letto());
        EXPECT_EQ(f.errori(), Strings{});
        einvoicetest::ControlliDiContenuto(f);
        c.verifica(f);
        // A successful export marks the invoice as exported; the flag is read back from the
        // database as the text "True".
        EXPECT_EQ(valore("select EsportatoXml from fattura where Id = 50"), "True");
    }
}

// Attachments are stored as paths and are read from disk at export. The two files are listed with
// preventivo.pdf first, so the alphabetical order in the result is the exporter's work.
TEST_F(Esportazione, TwoAttachmentsAreEmbeddedInNameOrderWithoutInstalments) {
    testata(*this);
    riga(*this, 1, "Servizio", 1, 100, 0, 100, 22, 101);
    totali(*this, "100", "22", "122");
    const std::filesystem::path a = archive.folder() / "preventivo.pdf", b = archive.folder() / "foto.jpg";
    std::ofstream(a, std::ios::binary) << "%PDF-1.4 preventivo";
    // The length is passed explicitly and the file opened in binary mode, so that exactly these
    // four bytes, none of them text, are written.
    std::ofstream(b, std::ios::binary) << std::string("\xff\xd8\xff\xe0", 4);
    // The third row has a name but no path and must produce no Allegati element, which the list of
    // two names below confirms.
    exec("insert into Fattura_Allegati (Fattura_Id, NomeAttachment, FormatoAttachment, DescrizioneAttachment, "
         "PercorsoCompleto) values (50, 'preventivo.pdf', 'PDF', 'Preventivo firmato', '" + a.string() + "'), "
         "(50, 'foto.jpg', 'JPG', '', '" + b.string() + "'), (50, 'vuoto', '', '', '')");
    const std::string percorso = esportaFattura(50);
    FileXml f(percorso);
    EXPECT_EQ(f.errori(), Strings{});
    einvoicetest::ControlliDiContenuto(f);
    EXPECT_EQ(f.testi(B + "/Allegati/NomeAttachment"), (Strings{"foto.jpg", "preventivo.pdf"}));
    // Base64 of the contents: three of the four bytes give "/9j/", and the one left over gives
    // "4A" with two padding signs.
    EXPECT_EQ(f.testi(B + "/Allegati/Attachment"), (Strings{"/9j/4A==", "JVBERi0xLjQgcHJldmVudGl2bw=="}));
    // The second attachment is the one with a description, so its element list shows the full set
    // in schema order.
    EXPECT_EQ(f.figli(B + "/Allegati[2]"),
              (Strings{"NomeAttachment", "FormatoAttachment", "DescrizioneAttachment", "Attachment"}));
    EXPECT_EQ(f.conta(B + "/DatiPagamento"), 0);
    // Nothing is left in the program folder.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(TEST_PROGRAM_DIR) / "Allegato.kyv") &&
                 std::filesystem::last_write_time(std::filesystem::path(TEST_PROGRAM_DIR) / "Allegato.kyv") >
                     std::filesystem::last_write_time(percorso));
}

TEST_F(Esportazione, ACreditNoteRefersToItsInvoice) {
    // A credit note lives in the same table as the invoices, marked by FattNota, while its lines
    // have a table of their own. The figures: 22 % of 18.90 is 4.158, rounded to 4.16, and the
    // total is 23.06.
    exec("insert into fattura (Id, Num, Data, Cliente_ID, Cliente, ModPagamento_Id, Banca_ID, TotImponibile, "
         "TotImposta, TotFattura, Carico, FattNota, Storico, DatiTrasmissione_ProgressivoInvio, "
         "DatiTrasmissione_FormatoTrasmissione, NCFattNumRif, NCFattDataRif, Causale) values (60, 2, #3/20/2024#, 1, "
         "'Fiori Bianchi Snc', 1, 1, 18.9, 4.16, 23.06, false, true, false, '43', 'FPR12', 7, #3/10/2024#, '" +
         std::string(250, 'x') + "')");
    // The same line as in the first case, but sent to NotaCreditoRighe and tied to document 60
    // through that table's own parent column.
    riga(*this, 1, "Reso corona", 2, 10.5, 10, 18.9, 22, 101, "NotaCreditoRighe", "NotaCredito_ID", 60);
    rata(*this, 60, 1, "3/20/2024", "23.06");
    const std::string percorso = esportaNotaCredito(60);
    FileXml f(percorso);
    EXPECT_EQ(f.errori(), Strings{});
    einvoicetest::ControlliDiContenuto(f);
    EXPECT_EQ(f.testo(B + "/DatiGenerali/DatiGeneraliDocumento/TipoDocumento"), "TD04");
    EXPECT_EQ(f.testo(B + "/DatiGenerali/DatiGeneraliDocumento/Numero"), "2/2024");
    // 250 characters of reason: one element of 200 and one of 50.
    EXPECT_EQ(f.testi(B + "/DatiGenerali/DatiGeneraliDocumento/Causale"),
              (Strings{std::string(200, 'x'), std::string(50, 'x')}));
    // The reference is built from NCFattNumRif and the year of NCFattDataRif; this test inserts no
    // invoice number 7.
    EXPECT_EQ(f.testo(B + "/DatiGenerali/DatiFattureCollegate/IdDocumento"), "7/2024");
    EXPECT_EQ(f.testo(B + "/DatiGenerali/DatiFattureCollegate/Data"), "2024-03-10");
    EXPECT_EQ(f.testo(B + "/DatiBeniServizi/DatiRiepilogo/Imposta"), "4.16");
    EXPECT_EQ(valore("select EsportatoXml from fattura where Id = 60"), "True");

    // Without a referenced invoice no linked-invoice block.
    exec("update fattura set NCFattNumRif = 0, NCFattDataRif = null, DatiTrasmissione_ProgressivoInvio = '44' "
         "where Id = 60");
    // The same credit note is exported a second time although already marked as exported, to a
    // different file, so the result cannot be the first one read again.
    FileXml g(esportaNotaCredito(60, "nota2.xml"));
    EXPECT_EQ(g.errori(), Strings{});
    EXPECT_EQ(g.conta(B + "/DatiGenerali/DatiFattureCollegate"), 0);
}

}  // namespace
