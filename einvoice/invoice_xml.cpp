/*
 * Turns the rows of one document into the FatturaPA tree and checks the values on the way. One
 * writer object goes through header and body in schema order, and whatever it finds wrong is added
 * to a list instead of stopping it, so a single run reports the problems of the whole document.
 * ScriviFattura hands the tree over only when that list is empty. Line totals are compared with a
 * fresh calculation, and the VAT summary is added up from the same lines. The public functions for
 * the recipient code and the file name work on the rows alone.
 */
#include "einvoice/invoice_xml.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "fatturapa/seller.h"
#include "fatturapa/values.h"
#include "shared/base64_tool.h"
#include "shared/money.h"

namespace einvoice {

namespace {

using fatturapa::Nodo;
using fatturapa::Testo;

// A rate or percentage the schema takes goes up to 100.00, as written with two decimals.
bool PercentualeOltreCento(double valore) { return std::round(valore * 100) > 10000; }

using fatturapa::Maiuscolo;

// Strips spaces and tabs only; text made of nothing else becomes empty.
std::string trim(const std::string& s) {
    const std::size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return "";
    const std::size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

// The parent codes N2, N3 and N6 are kept in the set on purpose: natura() can then tell an unknown
// code from a known one that needs a subcode, and give each its own message.
const std::set<std::string>& nature() {
    static const std::set<std::string> n = {"N1",   "N2",   "N2.1", "N2.2", "N3",   "N3.1", "N3.2", "N3.3",
                                            "N3.4", "N3.5", "N3.6", "N4",   "N5",   "N6",   "N6.1", "N6.2",
                                            "N6.3", "N6.4", "N6.5", "N6.6", "N6.7", "N6.8", "N6.9", "N7"};
    return n;
}

// The document number: Num, "/" and the year, "/" and the series, as the company numbers them.
std::string numeroDocumento(long long num, const std::optional<os::DateTime>& data, const std::string& serie,
                            const Riga& ditta) {
    // With both company flags on, number 12 of 2024 in series A gives "12/2024/A". Without a date
    // the year is left out, and the missing date is reported by the caller.
    std::string s = std::to_string(num);
    if (ditta.si("FatturaAnno") && data) s += "/" + std::to_string(os::decode(*data).year);
    if (ditta.si("FatturazioneMultipla") && !serie.empty()) s += "/" + serie;
    return s;
}

// Builds the tree and gathers what stops it.
class Scrittore : public fatturapa::Scrittura {
public:
    // The callback given to the base class captures `this`, so the writer must not be copied or
    // moved: a copy would still report into the first object's list.
    Scrittore(const DatiFattura& d, const os::DateTime& oggi)
        : Scrittura([this](std::string t) { problemi.push_back({std::move(t)}); },
                    {.campoDenominazione = "Ragione sociale", .esteroLibero = true}),
          d_(d), oggi_(oggi), doc_(d.documento), ditta_(d.ditta),
          cliente_(d.cliente ? *d.cliente : vuota_),
          nomeDoc_(d.notaCredito ? "testata della nota di credito" : "testata della fattura") {}

    std::vector<Problema> problemi;

    void scrivi(fatturapa::Documento& file) {
        // The writing goes on with an empty customer row, so the problems in the rest of the
        // document are still gathered in the same run.
        if (!d_.cliente) problema("Cliente", nomeDoc_, "non è presente in archivio");
        Nodo root = file.radice();
        // The schema fixes the order of sibling elements, and the calls below follow it. A new
        // section has to be put in at its schema position, not at the end.
        Nodo header = root.figlio("FatturaElettronicaHeader");
        datiTrasmissione(header.figlio("DatiTrasmissione"));
        cedente(header.figlio("CedentePrestatore"));
        if (ditta_.si("RappresentanteFiscale")) rappresentanteDitta(header.figlio("RappresentanteFiscale"));
        cessionario(header.figlio("CessionarioCommittente"));
        if (ditta_.si("TerzoIntermediarioOSoggettoEmittente"))
            terzo(header.figlio("TerzoIntermediarioOSoggettoEmittente"));
        const std::string emittente = ditta_.testo("SoggettoEmittente");
        if (!emittente.empty()) {
            // CC stands for the customer and TZ for a third party as issuer. When the seller
            // issues the document itself the field is empty and the element is left out.
            if (emittente == "CC" || emittente == "TZ")
                header.testo("SoggettoEmittente", emittente);
            else
                problema("Soggetto emittente", "scheda della Ditta", "deve essere vuoto, CC o TZ");
        }
        Nodo body = root.figlio("FatturaElettronicaBody");
        datiGenerali(body.figlio("DatiGenerali"));
        beniServizi(body.figlio("DatiBeniServizi"));
        // The payment block must hold at least one instalment, so without instalments it is not
        // opened at all. pagamento() relies on this when it picks the payment terms.
        if (!d_.scadenze.empty()) pagamento(body.figlio("DatiPagamento"));
        allegati(body);
    }

private:
    // These references point into the DatiFattura given to the constructor, which must outlive the
    // writer.
    const DatiFattura& d_;
    os::DateTime oggi_;
    const Riga& doc_;
    const Riga& ditta_;
    // What `cliente_` refers to when the document has no customer, so that the writing steps need
    // no test for a missing one.
    Riga vuota_;
    const Riga& cliente_;
    std::string nomeDoc_;

    std::string formato() const { return doc_.testo("DatiTrasmissione_FormatoTrasmissione"); }

    void datiTrasmissione(Nodo n) {
        const std::string ditta = "scheda della Ditta";
        fatturapa::ScriviIdTrasmittente(*this, n, ditta_, ditta);
        testo(n, "ProgressivoInvio", doc_.testo("DatiTrasmissione_ProgressivoInvio"), Testo::Base, 1, 10,
              "Progressivo Trasmissione", nomeDoc_);
        const std::string f = formato();
        if (f != "FPA12" && f != "FPR12")
            problema("Formato trasmissione", nomeDoc_, "deve essere FPA12 (pubblica amministrazione) o FPR12");
        else
            n.testo("FormatoTrasmissione", f);
        const std::string codice = CodiceDestinatario(doc_, cliente_);
        // A public office code has exactly six characters. CodiceDestinatario has already trimmed
        // and capitalised it, so "abc123" on the card arrives here as "ABC123" and passes.
        const bool ufficio = codice.size() == 6 && std::all_of(codice.begin(), codice.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'Z');
        });
        // The check is needed only for FPA12. In the other case the code is either one that passed
        // CodiceSdiValido or one of the two fixed fillers.
        if (f == "FPA12" && !ufficio)
            problema("Codice Univoco Ufficio", "scheda del Cliente", "deve essere di sei lettere maiuscole o cifre");
        else
            n.testo("CodiceDestinatario", codice);
        const std::string tel = ditta_.testo("Tel"), email = ditta_.testo("Email");
        // The contact node is opened only if there is something to put in it, which avoids an
        // empty element.
        if (!tel.empty() || !email.empty()) {
            Nodo c = n.figlio("ContattiTrasmittente");
            opzionale(c, "Telefono", tel, Testo::Base, 5, 12, "Telefono", ditta);
            opzionale(c, "Email", email, Testo::Email, 7, 256, "Email", ditta);
        }
        const std::string pec = cliente_.testo("Pec");
        // The certified mail address matters only with the seven zeros, which tell the exchange
        // system that no recipient code is known. With a real code or the foreign filler it is not
        // written.
        if (codice == "0000000" && !pec.empty())
            testo(n, "PECDestinatario", pec, Testo::Email, 7, 256, "Pec", "scheda del Cliente");
    }

    void cedente(Nodo n) {
        const std::string s = "scheda della Ditta";
        fatturapa::Cedente c = fatturapa::CedenteDaRiga(ditta_);
        if (c.paese == "IT" && !fatturapa::PartitaIvaValida(c.partitaIva))
            problema("Partita IVA", s, "non è una partita IVA italiana valida");
        // `c` is a local copy, so this default and the dropping of a small share capital change
        // what is written, not the company row.
        if (c.sede.nazione.empty()) c.sede.nazione = "IT";
        // The share capital from one euro up.
        if (c.capitaleSociale && static_cast<long long>(*c.capitaleSociale) <= 0) c.capitaleSociale.reset();
        // The texts name the card to which a problem is attributed. The function at the end judges
        // the tax regime code: it returns the message to report, or nullopt to accept the code.
        fatturapa::ScriviCedente(*this, n, c,
                                 {s, "stabile organizzazione della Ditta", "iscrizione REA della Ditta",
                                  [](const std::string& regime) -> std::optional<std::string> {
                                      if (regime.size() != 4 || regime.rfind("RF", 0) != 0)
                                          return "non è un codice del regime fiscale (RF01…)";
                                      return std::nullopt;
                                  }});
    }

    void rappresentanteDitta(Nodo n) {
        fatturapa::ScriviAnagraficaDitta(*this, n, ditta_, "RappresentanteFiscale_DatiAnagrafici_", true,
                                         "Rappresentante fiscale della Ditta");
    }

    void cessionario(Nodo n) {
        const std::string s = "scheda del Cliente";
        const Riga& c = cliente_;
        Nodo da = n.figlio("DatiAnagrafici");
        const std::string paese = c.testo("IdPaese"), iva = c.testo("Iva"), cf = c.testo("CodFiscale");
        const bool estero = paese != "IT";
        // The VAT number comes first. A foreign customer who has only a tax code gets that code as
        // the tax identifier with the country in front, while an Italian one gets no VAT element
        // and is identified by the tax code below.
        if (!iva.empty())
            idFiscale(da, paese, iva, s, "Partita IVA");
        else if (estero && !cf.empty())
            idFiscale(da, paese, cf, s, "Codice fiscale");
        // A foreign tax code that does not have the Italian form is left out here without a
        // problem, since it would not fit the element. An Italian customer's code is always passed
        // on, so that a wrong one is not dropped in silence.
        if (!cf.empty() && !(estero && fatturapa::Controlla(Maiuscolo(cf), Testo::CodiceFiscale).errore))
            codiceFiscale(da, cf, s);
        if (iva.empty() && cf.empty())
            problema("Partita IVA", s, "e «Codice fiscale» sono vuoti: il cliente deve averne almeno uno");
        anagrafica(da, c.testo("Cliente"), c.testo("Nome"), c.testo("Cognome"), c.testo("Titolo"),
                   c.testo("CodEORI"), s);
        indirizzo(n.figlio("Sede"),
                  {c.testo("Via"), c.testo("Numero"), c.testo("Cap"), c.testo("Citta"), c.testo("Provincia"), paese},
                  s);
        if (c.si("StabileOrganizzazione"))
            indirizzo(n.figlio("StabileOrganizzazione"), fatturapa::StabileOrganizzazioneDaRiga(c),
                      "stabile organizzazione del Cliente");
        if (c.si("RappresentanteFiscale")) {
            const std::string r = "rappresentante fiscale del Cliente";
            Nodo rf = n.figlio("RappresentanteFiscale");
            idFiscale(rf, c.testo("RappresentanteFiscale_Nazione"), c.testo("RappresentanteFiscale_IdCodice"), r,
                      "Partita IVA");
            const std::string den = c.testo("RappresentanteFiscale_Denominazione");
            const std::string nome = c.testo("RappresentanteFiscale_Nome");
            const std::string cognome = c.testo("RappresentanteFiscale_Cognome");
            // The schema takes either a company name or a first name with a surname, never both.
            // The company name wins when filled; otherwise both personal names are needed, and one
            // alone is reported as a problem.
            if (!den.empty()) {
                testo(rf, "Denominazione", den, Testo::Latino, 1, 80, "Ragione sociale", r);
            } else if (!nome.empty() && !cognome.empty()) {
                testo(rf, "Nome", nome, Testo::Latino, 1, 60, "Nome", r);
                testo(rf, "Cognome", cognome, Testo::Latino, 1, 60, "Cognome", r);
            } else {
                problema("Ragione sociale", r, "è vuota e manca il nome o il cognome");
            }
        }
    }

    void terzo(Nodo n) {
        const std::string p = "TerzoIntermediarioOSoggettoEmittente_";
        // The tax identifier is optional for the intermediary, so the flag depends on whether its
        // code is filled. For the tax representative the schema requires it, hence the fixed
        // `true` above.
        fatturapa::ScriviAnagraficaDitta(*this, n, ditta_, p, !ditta_.testo(p + "IdCodice").empty(),
                                         "Terzo intermediario della Ditta");
    }

    void datiGenerali(Nodo n) {
        Nodo g = n.figlio("DatiGeneraliDocumento");
        g.testo("TipoDocumento", d_.notaCredito ? "TD04" : "TD01");
        const std::string divisa = doc_.testo("DatiGenerali_Divisa");
        if (divisa.empty())
            g.testo("Divisa", "EUR");
        else
            testo(g, "Divisa", divisa, Testo::Base, 3, 3, "Divisa", nomeDoc_);
        const std::optional<os::DateTime> data = doc_.data("Data");
        if (!data) {
            problema("Data", nomeDoc_, "è vuota");
        } else {
            // Only the dates are compared, so a document dated today is accepted at whatever hour
            // it was entered. A later date is still written, which does no harm because a tree
            // with problems is never handed over.
            if (os::dateOf(*data) > os::dateOf(oggi_))
                problema("Data", nomeDoc_, "è successiva a oggi");
            g.testo("Data", fatturapa::Data(*data));
        }
        testo(g, "Numero", numeroDocumento(doc_.intero("Num"), data, doc_.testo("SerieFatturazione"), ditta_),
              Testo::Base, 1, 20, "Numero", nomeDoc_);
        const double bollo = doc_.numero("ImportoMarcaBollo");
        if (bollo > 0) {
            Nodo b = g.figlio("DatiBollo");
            b.testo("BolloVirtuale", "SI");
            b.testo("ImportoBollo", fatturapa::Importo(bollo));
        }
        if (!doc_.nullo("TotFattura")) g.testo("ImportoTotaleDocumento", fatturapa::Importo(doc_.numero("TotFattura")));
        // The schema takes a reason of at most 200 characters per element, and as many elements as needed.
        const std::string causale = doc_.testo("Causale");
        if (!causale.empty()) {
            // The whole text is checked once before it is cut, so a bad character gives one
            // problem and not one for each piece.
            const fatturapa::Esito e = fatturapa::Controlla(causale, Testo::Latino, 1, 0);
            if (e.errore) {
                problema("Causale", nomeDoc_, *e.errore);
            } else {
                const std::size_t n = fatturapa::Caratteri(causale);
                std::string resto = causale;
                // Counts characters, while the remainder is cut by the bytes of the piece just
                // taken, so an accented letter is not split. A text of 450 characters passes with
                // `fatti` at 0, 200 and 400 and gives pieces of 200, 200 and 50; one of exactly
                // 400 gives two and no empty third.
                for (std::size_t fatti = 0; fatti < n; fatti += 200) {
                    const std::string pezzo = fatturapa::PrimiCaratteriUtf8(resto, 200);
                    g.testo("Causale", pezzo);
                    resto = resto.substr(pezzo.size());
                }
            }
        }
        for (const Riga& o : d_.ordini) {
            const std::string s = "ordine del cliente n. " + o.testo("Numero");
            Nodo oa = n.figlio("DatiOrdineAcquisto");
            testo(oa, "IdDocumento", o.testo("Numero"), Testo::Base, 1, 20, "Numero", s);
            if (auto od = o.data("Data")) oa.testo("Data", fatturapa::Data(*od));
            opzionale(oa, "CodiceCommessaConvenzione", o.testo("CodiceCommessaConvenzione"), Testo::Base, 1, 100,
                      "Codice commessa convenzione", s);
            opzionale(oa, "CodiceCUP", o.testo("CodiceCup"), Testo::Base, 1, 15, "Codice CUP", s);
            opzionale(oa, "CodiceCIG", o.testo("CodiceCig"), Testo::Base, 1, 15, "Codice CIG", s);
        }
        // The reference to the credited invoice needs both number and date; if either is missing
        // the block is left out without a problem. The number is built with that invoice's own
        // date and series, so with the year flag on, invoice 7 of 2023 credited in 2024 is quoted
        // as "7/2023".
        if (d_.notaCredito && doc_.intero("NCFattNumRif") > 0 && doc_.data("NCFattDataRif")) {
            const std::optional<os::DateTime> rif = doc_.data("NCFattDataRif");
            Nodo fc = n.figlio("DatiFattureCollegate");
            testo(fc, "IdDocumento", numeroDocumento(doc_.intero("NCFattNumRif"), rif, doc_.testo("NCFatSerieRif"), ditta_),
                  Testo::Base, 1, 20, "Fattura di riferimento", nomeDoc_);
            fc.testo("Data", fatturapa::Data(*rif));
        }
        trasporto(n);
    }

    void trasporto(Nodo n) {
        // Transport data is optional, so a missing flag, carrier or carrier VAT number drops the
        // whole block quietly. The test must come before the node is opened, because the carrier's
        // tax identifier is the first thing written into it.
        if (!doc_.si("DatiTrasporto") || !d_.vettore || d_.vettore->testo("Iva").empty()) return;
        const Riga& v = *d_.vettore;
        const std::string s = "scheda del Personale (vettore)";
        Nodo t = n.figlio("DatiTrasporto");
        Nodo da = t.figlio("DatiAnagraficiVettore");
        idFiscale(da, v.testo("IdPaese"), v.testo("Iva"), s, "Partita IVA");
        codiceFiscale(da, v.testo("CodFisc"), s);
        anagrafica(da, v.testo("Personale"), v.testo("Nome"), v.testo("Cognome"), v.testo("Titolo"),
                   v.testo("CodEORI"), s);
        opzionale(da, "NumeroLicenzaGuida", v.testo("NumeroLicenzaGuida"), Testo::Base, 1, 20, "Numero licenza guida",
                  s);
        // The schema allows one to four digits here. A count outside 1 to 9999 is left out and not
        // reported, as the element is optional.
        if (!doc_.nullo("Colli") && doc_.intero("Colli") >= 1 && doc_.intero("Colli") <= 9999)
            t.testo("NumeroColli", std::to_string(doc_.intero("Colli")));
        if (d_.aspetto)
            opzionale(t, "Descrizione", d_.aspetto->testo("Descrizione"), Testo::Latino, 1, 100, "Descrizione",
                      "scheda dell'aspetto esteriore dei beni");
        if (auto dt = doc_.data("DataTrasporto")) t.testo("DataInizioTrasporto", fatturapa::Data(*dt));
        if (d_.porto)
            opzionale(t, "TipoResa", d_.porto->testo("Codice"), Testo::Base, 3, 3, "Codice", "scheda del porto");
    }

    static std::string schedaRiga(const Riga& r, bool nota) {
        return "riga " + std::to_string(r.intero("NumeroRiga")) + (nota ? " della nota di credito" : " della fattura");
    }

    // The pointer leads into the map of DatiFattura and is null when the line has no VAT code or
    // the code has no row.
    const Riga* ivaDi(const Riga& r) const {
        auto it = d_.iva.find(r.intero("Iva_ID"));
        return it == d_.iva.end() ? nullptr : &it->second;
    }

    // The nature of a zero-rate line ("" when it has none: a problem already told).
    std::string natura(const Riga& r, bool segnala) {
        const Riga* iva = ivaDi(r);
        const std::string n = iva ? iva->testo("Pa_Natura_Codice") : "";
        // natura() is called twice for a zero-rate line, by beniServizi with `segnala` true and by
        // riepilogo with false, so that each problem is told once. The tests run from the missing
        // row to the code that is too general, and each relies on the one before having failed.
        if (segnala) {
            if (!iva)
                problema("Aliquota IVA", schedaRiga(r, d_.notaCredito),
                         "è a zero ma la riga non ha un codice IVA da cui prendere la natura");
            else if (n.empty())
                problema("Natura", "scheda dell'aliquota IVA «" + iva->testo("Descrizione") + "»",
                         "è vuota: un'aliquota a zero deve avere la natura dell'operazione (N1…N7)");
            else if (!nature().count(n))
                problema("Natura", "scheda dell'aliquota IVA «" + iva->testo("Descrizione") + "»",
                         "non è un codice di natura (N1…N7)");
            else if (n == "N2" || n == "N3" || n == "N6")
                problema("Natura", "scheda dell'aliquota IVA «" + iva->testo("Descrizione") + "»",
                         "è " + n + ", che il sistema di interscambio non accetta più: scegliere il suo sottocodice (" +
                             n + ".1…)");
        }
        return n;
    }

    void beniServizi(Nodo n) {
        if (d_.righe.empty()) problema("Righe", nomeDoc_, "mancano");
        int posizione = 0;
        for (const Riga& r : d_.righe) {
            ++posizione;
            const std::string s = schedaRiga(r, d_.notaCredito);
            Nodo l = n.figlio("DettaglioLinee");
            const long long numero = r.intero("NumeroRiga");
            // The line keeps its own number when the schema can hold it, and otherwise takes its
            // position: a third line numbered 0 is written as 3.
            l.testo("NumeroLinea", std::to_string(numero >= 1 && numero <= 9999 ? numero : posizione));
            const std::string codice = r.testo("Codice");
            if (!codice.empty()) {
                Nodo ca = l.figlio("CodiceArticolo");
                ca.testo("CodiceTipo", "CodiceInterno");
                testo(ca, "CodiceValore", codice, Testo::Base, 1, 35, "Codice", s);
            }
            testo(l, "Descrizione", r.testo("Descrizione"), Testo::Latino, 1, 1000, "Descrizione", s);
            // Um is read as the quantity. When it is null the element is left out, and the check
            // of the total below counts one unit.
            if (!r.nullo("Um")) {
                if (r.numero("Um") < 0)
                    problema("Quantità", s, "è negativa");
                else
                    l.testo("Quantita", fatturapa::ImportoPreciso(r.numero("Um")));
            }
            if (auto a = r.data("DataInizioPeriodo")) l.testo("DataInizioPeriodo", fatturapa::Data(*a));
            if (auto b = r.data("DataFinePeriodo")) l.testo("DataFinePeriodo", fatturapa::Data(*b));
            const double prezzo = r.numero("ValoreUnitario"), sconto = r.numero("Sconto");
            l.testo("PrezzoUnitario", fatturapa::ImportoPreciso(prezzo));
            // The limit is tested on the value rounded to two decimals: 100.004 still counts as
            // 100.00, while 100.01 is reported. A discount of zero or less writes nothing.
            if (sconto > 0 && PercentualeOltreCento(sconto)) {
                problema("Sconto", s, "non è una percentuale");
            } else if (sconto > 0) {
                Nodo sm = l.figlio("ScontoMaggiorazione");
                sm.testo("Tipo", "SC");
                sm.testo("Percentuale", fatturapa::Aliquota(sconto));
                // The amount is worked out for a quantity of 1 because the schema applies the
                // discount to the unit price, before the multiplication by the quantity.
                sm.testo("Importo", fatturapa::ImportoPreciso(CalcolaScontoRiga(0, 1, prezzo, sconto, 0, 0, 0)));
            }
            const double totale = r.numero("TotaleImponibile");
            const double quantita = r.nullo("Um") ? 1 : r.numero("Um");
            const double atteso = CalcolaImponibileRiga(0, quantita, prezzo, sconto, 0, 0, 0);
            // One cent of rounding difference is allowed, and the tiny addition absorbs
            // floating-point noise at the limit. For a price of 10, a discount of 10 percent and a
            // quantity of 3 the expected total is 27: 27.01 passes and 27.02 is reported. The
            // total written afterwards is the stored one, not the recalculated one.
            if (std::fabs(totale - atteso) > 0.01 + 1e-9)
                problema("Totale imponibile", s,
                         "non è il prezzo unitario, meno lo sconto, per la quantità (" + fatturapa::Importo(atteso) +
                             "): ricalcolare la riga");
            l.testo("PrezzoTotale", fatturapa::ImportoPreciso(totale));
            const double aliquota = r.numero("AliquotaIva");
            if (aliquota < 0 || PercentualeOltreCento(aliquota))
                problema("Aliquota IVA", s, "non è una percentuale");
            else
                l.testo("AliquotaIVA", fatturapa::Aliquota(aliquota));
            // A nature goes with a zero rate only. riepilogo() makes the same test on the same
            // field, so lines and summary agree on which rows carry one.
            if (aliquota == 0) {
                const std::string nat = natura(r, true);
                if (!nat.empty()) l.testo("Natura", nat);
            }
            opzionale(l, "RiferimentoAmministrazione", r.testo("RiferimentoAmministrazione"), Testo::Base, 1, 20,
                      "Riferimento amministrazione", s);
        }
        riepilogo(n);
    }

    // One summary per rate and nature, in ascending rate.
    void riepilogo(Nodo n) {
        // Running totals of one summary row, kept unrounded until all lines are in.
        struct Somma {
            double imponibile = 0, imposta = 0;
        };
        // The ordered map gives the order of the rows: rate first, then nature, for example 0 with
        // N2.1, 0 with N4, 10, 22. Rates other than zero have an empty nature, so each of them
        // makes a single row.
        std::map<std::pair<double, std::string>, Somma> somme;
        for (const Riga& r : d_.righe) {
            const double aliquota = r.numero("AliquotaIva");
            const std::string nat = aliquota == 0 ? natura(r, false) : "";
            Somma& s = somme[{aliquota, nat}];
            const double netto = r.numero("TotaleImponibile");
            s.imponibile += netto;
            // The tax is added up unrounded and rounded once per row. Three lines of 0.33 at 22
            // percent give 0.2178, hence 0.22, where rounding each line to 0.07 first would give
            // 0.21.
            s.imposta += aliquota * (netto * 0.01);
        }
        const bool scissione = doc_.si("ScissionePagamenti");
        for (const auto& [chiave, s] : somme) {
            const auto& [aliquota, nat] = chiave;
            Nodo r = n.figlio("DatiRiepilogo");
            r.testo("AliquotaIVA", fatturapa::Aliquota(aliquota));
            if (!nat.empty()) r.testo("Natura", nat);
            const double imponibile = ArrotondaEuro(s.imponibile);
            double imposta = ArrotondaEuro(s.imposta);
            // The exchange system wants the tax of the rounded taxable amount within a cent.
            if (std::fabs(imposta - imponibile * aliquota / 100) > 0.01)
                imposta = ArrotondaEuro(imponibile * aliquota / 100);
            r.testo("ImponibileImporto", fatturapa::Importo(imponibile));
            r.testo("Imposta", fatturapa::Importo(imposta));
            r.testo("EsigibilitaIVA", scissione ? "S" : "I");
        }
    }

    const Riga* banca(long long id) const {
        auto it = d_.banche.find(id);
        return it == d_.banche.end() ? nullptr : &it->second;
    }
    const Riga* modalita(long long id) const {
        auto it = d_.modalita.find(id);
        return it == d_.modalita.end() ? nullptr : &it->second;
    }

    // The method code of the method of that key; "MP01" when there is none; a method without a code a problem.
    std::string codiceModalita(const Riga* m) {
        // MP01 is cash in the standard's list. It is used only when neither the instalment nor the
        // document leads to a payment method row.
        if (!m) return "MP01";
        const std::string c = m->testo("PA_ModalitaPagamento_Codice");
        if (c.size() != 4 || c.rfind("MP", 0) != 0) {
            problema("Modalità di pagamento fattura elettronica",
                     "scheda della modalità di pagamento «" + m->testo("Descrizione") + "»",
                     c.empty() ? "è vuota" : "non è un codice MP01…MP23");
            return "";
        }
        return c;
    }

    void pagamento(Nodo n) {
        // TP02 means payment in full and TP01 payment by instalments. The caller has already ruled
        // out an empty list.
        n.testo("CondizioniPagamento", d_.scadenze.size() == 1 ? "TP02" : "TP01");
        const Riga* metodoDoc = modalita(doc_.intero("ModPagamento_Id"));
        for (const Riga& s : d_.scadenze) {
            Nodo p = n.figlio("DettaglioPagamento");
            // The instalment's own bank goes before the document's. The choice is made on the key,
            // so an instalment key without a bank row does not fall back to the document's bank;
            // the bank details are then left out.
            const long long idBanca = s.intero("Banca_ID") > 0 ? s.intero("Banca_ID") : doc_.intero("Banca_ID");
            const Riga* b = banca(idBanca);
            const std::string sb = b ? "scheda della banca «" + b->testo("Banca") + "»" : "";
            if (b) opzionale(p, "Beneficiario", b->testo("Beneficiario"), Testo::Latino, 1, 200, "Beneficiario", sb);
            const Riga* m = s.intero("ModPagamento_Id") > 0 ? modalita(s.intero("ModPagamento_Id")) : nullptr;
            // Here the choice is made on the row found: the instalment's method, then the
            // document's, then the default in codiceModalita. An instalment key without a row
            // therefore does fall back.
            const std::string codice = codiceModalita(m ? m : metodoDoc);
            if (!codice.empty()) p.testo("ModalitaPagamento", codice);
            if (auto ds = s.data("DataScadenza")) p.testo("DataScadenzaPagamento", fatturapa::Data(*ds));
            p.testo("ImportoPagamento", fatturapa::Importo(s.numero("Importo")));
            if (b) {
                opzionale(p, "IstitutoFinanziario", b->testo("Banca"), Testo::Latino, 1, 80, "Banca", sb);
                const std::string iban = b->testo("Iban");
                // IBANs are often typed in groups of four, so the spaces are removed before the
                // length and form are checked.
                std::string compatto;
                for (char c : iban)
                    if (c != ' ') compatto += c;
                opzionale(p, "IBAN", compatto, Testo::Iban, 15, 34, "Iban", sb);
            }
        }
    }

    void allegati(Nodo body) {
        std::size_t totale = 0;
        for (const Riga& a : d_.allegati) {
            const std::string percorso = a.testo("PercorsoCompleto");
            if (percorso.empty()) continue;
            const std::string nome = a.testo("NomeAttachment");
            const std::string s = "allegato «" + nome + "»";
            struct stat st {};
            if (::stat(percorso.c_str(), &st) != 0) {
                // Added directly and not through problema(), because the message is already
                // complete and the entry carries a second value. Like any other entry in the list,
                // it keeps the document from being handed over.
                problemi.push_back({"Attenzione non è più presente il file allegato : " + percorso, true});
                continue;
            }
            if (!S_ISREG(st.st_mode)) {
                problema("Percorso", s, "non è un file");
                continue;
            }
            // Base64 turns every three bytes, or a last part of them, into four characters: 10
            // bytes become 16. The size comes from the file's status, so a file that would break
            // the limit is never read into memory. The sum runs over all attachments, as they
            // share one XML file.
            totale += (static_cast<std::size_t>(st.st_size) + 2) / 3 * 4;
            if (totale > DimensioneMassimaFile) {
                problema("Percorso", s,
                         "porta il file della fattura oltre i 5 MB che il sistema di interscambio accetta");
                continue;
            }
            std::ifstream in(percorso, std::ios::binary);
            // The extra parentheses round the first iterator are needed: without them the line
            // would declare a function.
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // A file that could not be opened has its fail state set and gives an empty string.
            // This test keeps it from being attached as an empty file.
            if (!in.good() && !in.eof()) {
                problema("Percorso", s, "non si può leggere");
                continue;
            }
            allegato(body, a, CodificaBase64(bytes), s, "Nome allegato");
        }
    }
};

}  // namespace

// Gives the code trimmed and in capitals, or an empty string when it is missing or badly formed,
// so callers only have to test for empty.
std::string CodiceSdiValido(const Riga& cliente) {
    const std::string c = Maiuscolo(trim(cliente.testo("Codice")));
    return fatturapa::CodiceDestinatarioValido(c) ? c : "";
}

// For the public administration the office code is returned unchecked, and the writer judges it.
// Otherwise a valid code on the customer's card wins, and without one the country decides: a
// French customer gets seven X, an Italian one or one without a country seven zeros. The writer
// compares the result with those zeros to decide on the certified mail address, so the filler must
// stay the same in both places.
std::string CodiceDestinatario(const Riga& documento, const Riga& cliente) {
    if (documento.testo("DatiTrasmissione_FormatoTrasmissione") == "FPA12")
        return Maiuscolo(trim(cliente.testo("CodiceUnivocoUfficio")));
    const std::string codice = CodiceSdiValido(cliente);
    if (!codice.empty()) return codice;
    return cliente.testo("IdPaese") != "IT" && !cliente.testo("IdPaese").empty() ? "XXXXXXX" : "0000000";
}

// The name is country, sender code, underscore and a progressive of exactly five characters. With
// IT, 01234567890 and "42" it is "IT01234567890_00042.xml"; a longer progressive is cut to its
// first five, so "1234567" becomes "12345".
std::string NomeFileFattura(const Riga& ditta, const Riga& documento) {
    const std::string mittente = ditta.si("Trasmissione_CodFisc") ? Maiuscolo(ditta.testo("CodFisc")) : ditta.testo("PIva");
    std::string progressivo = documento.testo("DatiTrasmissione_ProgressivoInvio").substr(0, 5);
    if (progressivo.size() < 5) progressivo = std::string(5 - progressivo.size(), '0') + progressivo;
    return ditta.testo("IdPaese") + mittente + "_" + progressivo + ".xml";
}

FileFattura ScriviFattura(const DatiFattura& d, const os::DateTime& oggi) {
    FileFattura out;
    std::string versione = d.documento.testo("DatiTrasmissione_FormatoTrasmissione");
    auto doc = std::make_unique<fatturapa::Documento>(versione);
    Scrittore s(d, oggi);
    s.scrivi(*doc);
    // The list is moved out once the writing is over; the writer reports nothing after this point.
    out.problemi = std::move(s.problemi);
    // The size check in allegati() counts the attachments alone, so the finished text is measured
    // again with everything in it. This is done only when there are no problems, since otherwise
    // the tree is dropped anyway.
    if (out.problemi.empty() && doc->testo().size() > DimensioneMassimaFile)
        out.problemi.push_back({"Il file della fattura supera i 5 MB che il sistema di interscambio accetta: "
                                "ridurre gli allegati"});
    // The caller gets either the document or at least one problem, never both.
    if (out.problemi.empty()) out.documento = std::move(doc);
    return out;
}

}  // namespace einvoice
