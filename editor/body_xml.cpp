/*
 * Turns a stored invoice into a FatturaPA document, or into the list of reasons why it cannot be
 * one. Reading gathers the invoice, its repeated rows, the seller, the customer and the admitted
 * codes from two archives into one structure; writing walks that structure, adding elements and
 * checking values on the way. An ordinary refused value is noted and the walk goes on, so the user
 * gets such problems together, while a blocking one is reported alone. The lines must be written
 * before the VAT summaries, which are compared with the totals gathered from them.
 */
#include "editor/body_xml.h"

#include <sys/stat.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "fatturapa/seller.h"
#include "fatturapa/values.h"
#include "platform/db/errors.h"
#include "shared/base64_tool.h"

namespace billora {

namespace {

using fatturapa::Nodo;
using fatturapa::Testo;

using fatturapa::Maiuscolo;

// The date and time form of XML: fields padded with zeros, so month 3 becomes 03, a T between the
// two halves and no time zone.
std::string dataOra(const os::DateTime& t) {
    const os::DateParts d = os::decode(t);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", d.year, d.month, d.day, d.hour, d.minute,
                  d.second);
    return buf;
}

// The value as the file carries it, read back: the checks see what the exchange system will see.
double letto(const std::string& testo) { return std::strtod(testo.c_str(), nullptr); }

// A rate and nature of the summary: the rate in hundredths, exact.
using Chiave = std::pair<long long, std::string>;
// Rounds instead of cutting, because a decimal rate is not exact in binary: 4.35 * 100 comes out
// just below 435, and a cut would give 434. As whole numbers the rates can be map keys without the
// trouble of comparing doubles.
long long centesimi(double v) { return std::llround(v * 100); }

std::string importoTesto(double v) { return fatturapa::Importo(v); }

// Also the stem of the names of the lines' child tables and of the key column that links them, all
// built in LeggiCorpo.
const char* const tabellaLinee = "PA_FE_Body_DatiBeniServizi_DettaglioLinee";

// Walks one invoice and fills the document, collecting the problems on the side. One object serves
// one call of scrivi: problemi, numeriLinea_ and atteso_ grow during the walk and are not emptied.
// The helpers called here but not defined here, such as testo and opzionale, come from the base
// class.
class Scrittore : public fatturapa::Scrittura {
public:
    // The callback given to the base captures this, so a copied or moved object would go on
    // reporting into the first one's list. problemi is constructed after the base, so the callback
    // must not run before this constructor does. The invoice is held by reference and must outlive
    // the object.
    explicit Scrittore(const CorpoFattura& c)
        : Scrittura([this](std::string t) { problemi.push_back({std::move(t)}); }, {}),
          c_(c), corpo_(c.corpo), ditta_(c.ditta) {}

    std::vector<ProblemaCorpo> problemi;

    // The calls follow the order of the elements, which the FatturaPA schema fixes, so a block
    // cannot be moved freely. The early returns leave the document half built; each has added a
    // blocking problem, and ScriviCorpo then does not hand the document out.
    void scrivi(fatturapa::Documento& file) {
        Nodo root = file.radice();
        Nodo header = root.figlio("FatturaElettronicaHeader");
        if (!c_.cliente) {
            problemi.push_back({MancaCliente, true});
            return;
        }
        // From here on the blocks dereference cliente_ without testing it, which is why a missing
        // customer stops the walk first.
        cliente_ = &*c_.cliente;
        // Orders, contracts and DDT come before the lines in the file yet refer to them by number,
        // so the numbers are collected ahead of both.
        for (const LineaCorpo& l : c_.linee) numeriLinea_.insert(l.riga.intero("NumeroLinea"));
        datiTrasmissione(header.figlio("DatiTrasmissione"));
        cedente(header.figlio("CedentePrestatore"));
        if (ditta_.si("RappresentanteFiscale")) rappresentanteDitta(header.figlio("RappresentanteFiscale"));
        cessionario(header.figlio("CessionarioCommittente"));
        if (ditta_.si("TerzoIntermediarioOSoggettoEmittente"))
            terzo(header.figlio("TerzoIntermediarioOSoggettoEmittente"));
        codice(header, "SoggettoEmittente", ditta_.testo("SoggettoEmittente"), "SoggettoEmittente",
               "Soggetto emittente", ditta, false);
        Nodo body = root.figlio("FatturaElettronicaBody");
        datiGenerali(body.figlio("DatiGenerali"));
        if (c_.linee.empty()) {
            problemi.push_back({MancanoLinee, true});
            return;
        }
        Nodo beni = body.figlio("DatiBeniServizi");
        // Fills atteso_, which riepilogo reads. In the opposite order the summaries would be
        // compared with empty totals.
        linee(beni);
        if (c_.riepiloghi.empty()) {
            problemi.push_back({MancaRiepilogo, true});
            return;
        }
        riepilogo(beni);
        // Writes no element; it compares the withholding blocks with the lines and contributions.
        ritenute();
        if (corpo_.si("DatiVeicoli")) {
            Nodo v = body.figlio("DatiVeicoli");
            data(v, "Data", corpo_.data("DatiVeicoli_Data"), "Data immatricolazione", "Dati Veicoli");
            testo(v, "TotalePercorso", corpo_.testo("DatiVeicoli_TotalePercorso"), Testo::Base, 1, 15,
                  "Totale percorso", "Dati Veicoli");
        }
        pagamenti(body);
        allegati(body);
    }

private:
    const CorpoFattura& c_;
    const Riga& corpo_;
    const Riga& ditta_;
    // Points into c_.cliente and stays null until scrivi has found a customer.
    const Riga* cliente_ = nullptr;
    std::set<long long> numeriLinea_;
    static constexpr const char* ditta = "Ditta";
    static constexpr const char* clienteScheda = "Cliente";

    // A code of one of the FatturaPA lists.
    void codice(Nodo n, const char* el, const std::string& v, const std::string& lista, const std::string& campo,
                const std::string& blocco, bool obbligatorio = true) {
        // An empty code is a problem when the element is required and otherwise just leaves the
        // element out.
        if (v.empty()) {
            if (obbligatorio) problema(campo, blocco, "è vuoto");
            return;
        }
        // The code is written as stored, with no change of case, so what was compared with the
        // list is what the file carries.
        if (auto motivo = codiceRifiutato(lista, v)) return problema(campo, blocco, *motivo);
        n.testo(el, v);
    }
    std::optional<std::string> codiceRifiutato(const std::string& lista, const std::string& v) const {
        // A list that is absent or empty accepts every code, which is how an archive without that
        // table is handled. Otherwise the match is exact, case included.
        const auto it = c_.codici.find(lista);
        if (it != c_.codici.end() && !it->second.empty() && !it->second.count(v))
            return "«" + v + "» non è un codice ammesso";
        return std::nullopt;
    }
    // "SI", the only value of the yes-elements.
    void si(Nodo n, const char* el, const std::string& v, const std::string& campo, const std::string& blocco) {
        // Empty leaves the element out without a problem, so a caller that needs the value must
        // test for it, as the stamp duty does. Lower case "si" is accepted and written as SI.
        if (v.empty()) return;
        if (Maiuscolo(v) != "SI") return problema(campo, blocco, "può essere solo SI");
        n.testo(el, "SI");
    }
    void data(Nodo n, const char* el, const std::optional<os::DateTime>& d, const std::string& campo,
              const std::string& blocco) {
        // For required dates. The optional ones test the value themselves and leave the element
        // out when there is none.
        if (!d) return problema(campo, blocco, "è vuota");
        n.testo(el, fatturapa::Data(*d));
    }
    void intero(Nodo n, const char* el, long long v, long long da, long long a, const std::string& campo,
                const std::string& blocco) {
        // Both limits are accepted. A value outside them is reported and not written.
        if (v < da || v > a)
            return problema(campo, blocco,
                            "deve essere un numero da " + std::to_string(da) + " a " + std::to_string(a));
        n.testo(el, std::to_string(v));
    }
    // Amount2DecimalType: up to eleven whole digits.
    std::string importo(Nodo n, const char* el, double v, const std::string& campo, const std::string& blocco) {
        // Written as a negated "less than" so that NaN, for which every such comparison is false,
        // is refused too. The "0" returned with a refusal is not written in the file; it gives the
        // callers a number to go on calculating with.
        if (!(std::fabs(v) < 1e11)) {
            problema(campo, blocco, "è troppo grande");
            return "0";
        }
        // The text written is also the text returned, so later checks work on the rounded amount
        // in the file and not on the stored double.
        const std::string t = fatturapa::Importo(v);
        n.testo(el, t);
        return t;
    }
    std::string preciso(Nodo n, const char* el, double v, const std::string& campo, const std::string& blocco,
                        bool positivo = false) {
        // Same limit and same "0" on refusal as importo; the difference is the finer format, used
        // for quantities, prices and line totals.
        if (!(std::fabs(v) < 1e11)) {
            problema(campo, blocco, "è troppo grande");
            return "0";
        }
        // Asked for by the quantity alone. Prices, totals and discounts may be negative.
        if (positivo && v < 0) {
            problema(campo, blocco, "non può essere negativa");
            return "0";
        }
        const std::string t = fatturapa::ImportoPreciso(v);
        n.testo(el, t);
        return t;
    }
    std::string aliquota(Nodo n, const char* el, double v, const std::string& campo, const std::string& blocco) {
        // RateType: 0.00 to 100.00, as written.
        const std::string t = v >= 0 && v < 1000 ? fatturapa::Aliquota(v) : std::string();
        // The empty text stands for a value that was negative, NaN or 1000 and more, and so was
        // not formatted. The limit of 100 is then tested on the written text, after the rounding.
        if (t.empty() || letto(t) > 100) {
            problema(campo, blocco, "deve essere una percentuale da 0 a 100");
            return "0";
        }
        n.testo(el, t);
        return t;
    }
    // Natura exactly on a zero rate.
    void natura(Nodo n, const std::string& aliquotaScritta, const std::string& nat, const std::string& blocco) {
        // Tested on the written rate, so a stored rate that rounds to zero in the file counts as
        // zero and wants its nature.
        const bool zero = letto(aliquotaScritta) == 0;
        if (zero && nat.empty())
            return problema("Natura", blocco, "è vuota: un'aliquota IVA a zero vuole la natura dell'operazione");
        if (!zero && !nat.empty())
            return problema("Natura", blocco, "va lasciata vuota: l'aliquota IVA non è a zero");
        // Reached with a nature on a zero rate, or with no nature on another rate; the latter
        // writes nothing.
        if (!nat.empty()) codice(n, "Natura", nat, "Natura", "Natura", blocco);
    }

    void datiTrasmissione(Nodo n) {
        fatturapa::ScriviIdTrasmittente(*this, n, ditta_, ditta);
        testo(n, "ProgressivoInvio", corpo_.testo("DatiTrasmissione_ProgressivoInvio"), Testo::Base, 1, 10,
              "Progressivo Invio", "Dati Generali");
        const std::string formato = corpo_.testo("DatiTrasmissione_FormatoTrasmissione");
        // The format also decides the length of the recipient code below. A missing one is cured
        // by choosing the customer again, hence the message.
        if (formato != "FPA12" && formato != "FPR12")
            problema("Formato trasmissione", "Dati Generali",
                     "deve essere FPA12 (pubblica amministrazione) o FPR12: scegliere di nuovo il cliente");
        else
            n.testo("FormatoTrasmissione", formato);
        const std::string destinatario = CodiceDestinatarioCorpo(*cliente_);
        // Six characters for FPA12 and seven otherwise, so the recipient code and the format have
        // to agree: the "0000000" of a customer without a code passes with FPR12 and is refused
        // with FPA12.
        const std::size_t lunghezza = formato == "FPA12" ? 6 : 7;
        bool valido = destinatario.size() == lunghezza;
        // Compared with A to Z directly, so lower case and accented letters are refused. The cast
        // is needed because isdigit is undefined for negative char values, which the bytes of
        // accented letters can be.
        for (char ch : destinatario)
            if (!std::isdigit(static_cast<unsigned char>(ch)) && !(ch >= 'A' && ch <= 'Z')) valido = false;
        // The problem names the field of the customer's card that supplied the code, the one
        // chosen by CodiceDestinatarioCorpo from the same flag.
        if (!valido)
            problema(cliente_->si("PubblicaAmministrazione") ? "Codice Univoco Ufficio" : "Codice destinatario",
                     clienteScheda,
                     "«" + destinatario + "» deve essere di " + std::to_string(lunghezza) +
                         " lettere maiuscole o cifre per il formato " + formato);
        else
            n.testo("CodiceDestinatario", destinatario);
        if (ditta_.si("Contatti")) {
            Nodo c = n.figlio("ContattiTrasmittente");
            opzionale(c, "Telefono", ditta_.testo("Tel"), Testo::Base, 5, 12, "Telefono", ditta);
            opzionale(c, "Email", ditta_.testo("Email"), Testo::Email, 7, 256, "Email", ditta);
        }
        const std::string pec = cliente_->testo("Pec");
        // The certified mail address goes in the file only beside the recipient code of seven
        // zeros; with another code it is left out, even if the customer has one.
        if (destinatario == "0000000" && !pec.empty())
            testo(n, "PECDestinatario", pec, Testo::Email, 7, 256, "Pec", clienteScheda);
    }

    void cedente(Nodo n) {
        // The names in braces are those of the blocks as the messages show them. The last item
        // lets the shared seller code check the tax regime against the list read with this
        // invoice.
        fatturapa::ScriviCedente(*this, n, fatturapa::CedenteDaRiga(ditta_),
                                 {ditta, "Stabile organizzazione della Ditta", "Iscrizione REA della Ditta",
                                  [this](const std::string& v) { return codiceRifiutato("RegimeFiscale", v); }});
    }

    void rappresentanteDitta(Nodo n) {
        fatturapa::ScriviAnagraficaDitta(*this, n, ditta_, "RappresentanteFiscale_DatiAnagrafici_", true,
                                         "Rappresentante fiscale della Ditta");
    }

    void cessionario(Nodo n) {
        // The customer's record from the main archive, tested by scrivi before this call.
        const Riga& k = *cliente_;
        Nodo da = n.figlio("DatiAnagrafici");
        const std::string iva = k.testo("Iva"), cf = k.testo("CodFiscale"), paese = k.testo("IdPaese");
        // The VAT number comes first. A foreign customer without one is identified by the tax code
        // in its place, while an Italian customer with the tax code alone gets no VAT block. With
        // both empty there is nothing to identify the customer by.
        if (!iva.empty())
            idFiscale(da, paese, iva, clienteScheda);
        else if (paese != "IT" && !cf.empty())
            idFiscale(da, paese, cf, clienteScheda);
        else if (cf.empty())
            problema("Partita IVA", clienteScheda, "e codice fiscale sono vuoti: il cliente ne vuole almeno uno");
        // Called in each of the cases above, so a foreign tax code already used as the VAT
        // identifier is passed here as well.
        codiceFiscale(da, cf, clienteScheda);
        anagrafica(da, k.testo("Cliente"), k.testo("Nome"), k.testo("Cognome"), k.testo("Titolo"),
                   k.testo("CodEORI"), clienteScheda);
        indirizzo(n.figlio("Sede"),
                  {k.testo("Via"), k.testo("Numero"), k.testo("Cap"), k.testo("Citta"), k.testo("Provincia"), paese},
                  clienteScheda);
        if (k.si("StabileOrganizzazione"))
            indirizzo(n.figlio("StabileOrganizzazione"), fatturapa::StabileOrganizzazioneDaRiga(k),
                      "Stabile organizzazione del Cliente");
        if (k.si("RappresentanteFiscale")) {
            const std::string s = "Rappresentante fiscale del Cliente";
            Nodo r = n.figlio("RappresentanteFiscale");
            Nodo id = r.figlio("IdFiscaleIVA");
            testo(id, "IdPaese", k.testo("RappresentanteFiscale_Nazione"), Testo::Maiuscole2, 2, 2, "Nazione", s);
            testo(id, "IdCodice", k.testo("RappresentanteFiscale_IdCodice"), Testo::Base, 1, 28, "Partita IVA", s);
            const std::string den = k.testo("RappresentanteFiscale_Denominazione");
            // The company name wins when present. Without it both name and surname are needed, and
            // one of the two alone is reported as a missing company name.
            if (!den.empty()) {
                testo(r, "Denominazione", den, Testo::Latino, 1, 80, "Denominazione", s);
            } else if (k.testo("RappresentanteFiscale_Nome").empty() || k.testo("RappresentanteFiscale_Cognome").empty()) {
                problema("Denominazione", s, "è vuota e manca il nome o il cognome");
            } else {
                testo(r, "Nome", k.testo("RappresentanteFiscale_Nome"), Testo::Latino, 1, 60, "Nome", s);
                testo(r, "Cognome", k.testo("RappresentanteFiscale_Cognome"), Testo::Latino, 1, 60, "Cognome", s);
            }
        }
    }

    void terzo(Nodo n) {
        // The prefix shared by the seller's columns for this block; with "IdFiscaleIVA" added it
        // also names the flag read here.
        const std::string p = "TerzoIntermediarioOSoggettoEmittente_";
        fatturapa::ScriviAnagraficaDitta(*this, n, ditta_, p, ditta_.si(p + "IdFiscaleIVA"),
                                         "Terzo intermediario della Ditta");
    }

    void datiGenerali(Nodo n) {
        const std::string g = "Dati Generali";
        Nodo d = n.figlio("DatiGeneraliDocumento");
        codice(d, "TipoDocumento", corpo_.testo("DatiGenerali_TipoDocumento"), "TipoDocumento", "Tipo Documento", g);
        const std::string divisa = corpo_.testo("DatiGenerali_Divisa");
        // The shape is tested before the list, so the currency must be three capital letters even
        // when the archive has no list of currencies. "eur" is refused.
        bool treLettere = divisa.size() == 3;
        for (char ch : divisa)
            if (ch < 'A' || ch > 'Z') treLettere = false;
        if (!treLettere)
            problema("Divisa", g, "deve essere il codice di tre lettere della valuta (EUR)");
        else
            codice(d, "Divisa", divisa, "Divisa", "Divisa", g);
        const std::optional<os::DateTime> giorno = corpo_.data("DatiGenerali_Data");
        // An absent date fails the first part of the test and goes on to data, which reports it as
        // empty.
        if (giorno && os::decode(*giorno).year < 1970)
            problema("Data", g, "deve essere dal 1970 in poi");
        else
            data(d, "Data", giorno, "Data", g);
        testo(d, "Numero", corpo_.testo("DatiGenerali_Numero"), Testo::Base, 1, 20, "Numero", g);
        for (const Riga& r : c_.ritenute) {
            // A row without its type is treated as not filled in: no block and no problem.
            // ritenute skips the same rows, and the two tests must stay alike.
            if (r.testo("TipoRitenuta").empty()) continue;
            const std::string b = "Dati Ritenuta " + r.testo("TipoRitenuta");
            Nodo x = d.figlio("DatiRitenuta");
            codice(x, "TipoRitenuta", r.testo("TipoRitenuta"), "TipoRitenuta", "Tipo ritenuta", b);
            importo(x, "ImportoRitenuta", r.numero("ImportoRitenuta"), "Importo ritenuta", b);
            aliquota(x, "AliquotaRitenuta", r.numero("AliquotaRitenuta"), "Aliquota ritenuta", b);
            codice(x, "CausalePagamento", r.testo("CausalePagamento"), "CausalePagamento", "Causale pagamento", b);
        }
        if (corpo_.si("DatiGenerali_DatiBollo")) {
            const std::string b = "Dati Bollo";
            Nodo x = d.figlio("DatiBollo");
            const std::string virtuale = corpo_.testo("DatiGenerali_DatiBollo_BolloVirtuale");
            // Needed because si lets an empty value through. With the box ticked, the duty has to
            // say SI.
            if (virtuale.empty()) problema("Virtuale", b, "è vuoto: il bollo virtuale vuole SI");
            si(x, "BolloVirtuale", virtuale, "Virtuale", b);
            importo(x, "ImportoBollo", corpo_.numero("DatiGenerali_DatiBollo_ImportoBollo"), "Importo", b);
        }
        for (const Riga& r : c_.casse) {
            // The same rows are skipped in linee and in ritenute. If the three tests differed, the
            // summaries would be compared with contributions that the file does not carry.
            if (r.testo("TipoCassa").empty()) continue;
            const std::string b = "Dati Cassa Previdenziale " + r.testo("TipoCassa");
            Nodo x = d.figlio("DatiCassaPrevidenziale");
            codice(x, "TipoCassa", r.testo("TipoCassa"), "TipoCassa", "Tipo cassa", b);
            aliquota(x, "AlCassa", r.numero("AlCassa"), "Aliquota cassa", b);
            importo(x, "ImportoContributoCassa", r.numero("ImportoContributoCassa"), "Importo contributo", b);
            // Null and zero differ here: null leaves the element out, while a zero is written. The
            // other optional amounts follow the same rule.
            if (!r.nullo("ImponibileCassa")) importo(x, "ImponibileCassa", r.numero("ImponibileCassa"), "Imponibile", b);
            // The rate as written is kept, because natura has to judge the same text that the file
            // shows.
            const std::string a = aliquota(x, "AliquotaIVA", r.numero("AliquotaIva"), "Aliquota IVA", b);
            si(x, "Ritenuta", r.testo("Ritenuta"), "Ritenuta", b);
            natura(x, a, r.testo("Natura"), b);
            opzionale(x, "RiferimentoAmministrazione", r.testo("RiferimentoAmministrazione"), Testo::Base, 1, 20,
                      "Riferimento amministrazione", b);
        }
        for (const Riga& r : c_.sconti) {
            if (r.testo("Tipo").empty()) continue;
            // A discount on the whole document: the price returned is of no use here and is
            // dropped.
            scontoMaggiorazione(d, r, "Sconto/Maggiorazione " + r.testo("Tipo"));
        }
        if (!corpo_.nullo("ImportoTotaleDocumento"))
            importo(d, "ImportoTotaleDocumento", corpo_.numero("ImportoTotaleDocumento"), "Totale Documento", g);
        if (!corpo_.nullo("Arrotondamento")) importo(d, "Arrotondamento", corpo_.numero("Arrotondamento"), "Arrotondamento", g);
        // One element for each row, in the order the rows were read. A reason longer than 200
        // characters is reported by testo.
        for (const Riga& r : c_.causali)
            testo(d, "Causale", r.testo("Descrizione"), Testo::Latino, 1, 200, "Descrizione", "Causale");
        si(d, "Art73", corpo_.testo("Art73"), "Art.73", g);

        riferimenti(n, "DatiOrdineAcquisto", c_.ordini, "Ordine d'acquisto");
        riferimenti(n, "DatiContratto", c_.contratti, "Contratto");
        riferimenti(n, "DatiConvenzione", c_.convenzioni, "Convenzione");
        riferimenti(n, "DatiRicezione", c_.ricezioni, "Ricezione");
        riferimenti(n, "DatiFattureCollegate", c_.fattureCollegate, "Fattura collegata");
        // Each progress phase opens a DatiSAL element of its own, with its number from 1 to 999
        // inside.
        for (const Riga& r : c_.sal)
            intero(n.figlio("DatiSAL"), "RiferimentoFase", r.intero("RiferimentoFase"), 1, 999, "Riferimento fase",
                   "SAL");
        for (const RigaRiferita& r : c_.ddt) {
            const std::string b = "DDT " + r.riga.testo("NumeroDDT");
            Nodo x = n.figlio("DatiDDT");
            testo(x, "NumeroDDT", r.riga.testo("NumeroDDT"), Testo::Base, 1, 20, "Numero DDT", b);
            data(x, "DataDDT", r.riga.data("DataDDT"), "Data DDT", b);
            // Line references are optional: a DDT without any gets just its number and date.
            lineeRiferite(x, r, b);
        }
        trasporto(n);
        if (corpo_.si("FatturaPrincipale")) {
            const std::string b = "Fattura principale";
            Nodo x = n.figlio("FatturaPrincipale");
            testo(x, "NumeroFatturaPrincipale", corpo_.testo("NumeroFatturaPrincipale"), Testo::Base, 1, 20, "Numero",
                  b);
            data(x, "DataFatturaPrincipale", corpo_.data("DataFatturaPrincipale"), "Data", b);
        }
    }

    // Tipo, Percentuale and Importo of a discount or surcharge; the price it leaves from `prezzo`.
    double scontoMaggiorazione(Nodo parent, const Riga& r, const std::string& b, double prezzo = 0) {
        Nodo x = parent.figlio("ScontoMaggiorazione");
        const std::string tipo = r.testo("Tipo");
        codice(x, "Tipo", tipo, "TipoScontoMaggiorazione", "Tipo", b);
        std::string percentuale, valore;
        // One of the two is enough. With neither, the block has no effect on the price and the
        // problem says so.
        if (r.nullo("Percentuale") && r.nullo("Importo"))
            problema("Percentuale", b, "e l'importo sono vuoti: lo sconto o la maggiorazione ne vuole uno");
        if (!r.nullo("Percentuale")) percentuale = aliquota(x, "Percentuale", r.numero("Percentuale"), "Percentuale", b);
        if (!r.nullo("Importo")) valore = preciso(x, "Importo", r.numero("Importo"), "Importo", b);
        // MG is a surcharge and adds; whatever else the type holds subtracts.
        const double segno = tipo == "MG" ? 1 : -1;
        // With both present the amount counts and the percentage does not. From 100, an amount of
        // 5 with 10 per cent gives 95, while 10 per cent alone gives 90, or 110 as a surcharge. A
        // refused amount has come back as "0" and leaves the price as it was.
        if (!valore.empty()) return prezzo + segno * letto(valore);
        if (!percentuale.empty()) return prezzo + segno * prezzo * letto(percentuale) / 100;
        return prezzo;
    }

    void lineeRiferite(Nodo x, const RigaRiferita& r, const std::string& b) {
        for (const Riga& f : r.riferimenti) {
            const long long numero = f.intero("RiferimentoNumeroLinea");
            // The range is tested first, so a number that could not be a line gets that message
            // rather than the one about a line the invoice lacks.
            if (numero < 1 || numero > 9999)
                problema("Riferimento numero linea", b, "deve essere un numero da 1 a 9999");
            else if (!numeriLinea_.count(numero))
                problema("Riferimento numero linea", b,
                         "indica la linea " + std::to_string(numero) + ", che la fattura non ha");
            else
                x.testo("RiferimentoNumeroLinea", std::to_string(numero));
        }
    }

    void riferimenti(Nodo n, const char* el, const std::vector<RigaRiferita>& righe, const std::string& nome) {
        for (const RigaRiferita& r : righe) {
            // The document's identifier goes in the block name so that the user can tell which of
            // several orders or contracts a problem belongs to.
            const std::string b = nome + " " + r.riga.testo("IdDocumento");
            Nodo x = n.figlio(el);
            lineeRiferite(x, r, b);
            const Riga& d = r.riga;
            testo(x, "IdDocumento", d.testo("IdDocumento"), Testo::Base, 1, 20, "IdDocumento", b);
            // The date may be missing here, unlike that of a DDT, so data, which would report it,
            // is not used.
            if (auto dt = d.data("Data")) x.testo("Data", fatturapa::Data(*dt));
            opzionale(x, "NumItem", d.testo("NumItem"), Testo::Base, 1, 20, "NumItem", b);
            opzionale(x, "CodiceCommessaConvenzione", d.testo("CodiceCommessaConvenzione"), Testo::Base, 1, 100,
                      "Codice commessa convenzione", b);
            opzionale(x, "CodiceCUP", d.testo("CodiceCUP"), Testo::Base, 1, 15, "Codice CUP", b);
            opzionale(x, "CodiceCIG", d.testo("CodiceCIG"), Testo::Base, 1, 15, "Codice CIG", b);
        }
    }

    void trasporto(Nodo n) {
        // Without the flag the whole block is left out, whatever its columns still hold from
        // before.
        if (!corpo_.si("DatiTrasporto")) return;
        const std::string b = "Trasporto";
        Nodo t = n.figlio("DatiTrasporto");
        if (corpo_.si("DatiAnagraficiVettore")) {
            const std::string v = "Vettore";
            Nodo da = t.figlio("DatiAnagraficiVettore");
            idFiscale(da, corpo_.testo("Vettore_IdPaese"), corpo_.testo("Vettore_IdCodice"), v);
            codiceFiscale(da, corpo_.testo("Vettore_CodiceFiscale"), v);
            anagrafica(da, corpo_.testo("Vettore_Denominazione"), corpo_.testo("Vettore_Nome"),
                       corpo_.testo("Vettore_Cognome"), corpo_.testo("Vettore_Titolo"), corpo_.testo("Vettore_CodEORI"),
                       v);
            opzionale(da, "NumeroLicenzaGuida", corpo_.testo("Vettore_NumeroLicenzaGuida"), Testo::Base, 1, 20,
                      "N° Lic. guida", v);
        }
        opzionale(t, "MezzoTrasporto", corpo_.testo("MezzoTrasporto"), Testo::Latino, 1, 80, "Mezzo", b);
        opzionale(t, "CausaleTrasporto", corpo_.testo("CausaleTrasporto"), Testo::Latino, 1, 100, "Causale", b);
        // An empty number of packages is left out, but a stored 0 is refused, because the range
        // starts at 1.
        if (!corpo_.nullo("NumeroColli"))
            intero(t, "NumeroColli", corpo_.intero("NumeroColli"), 1, 9999, "Numero Colli", b);
        opzionale(t, "Descrizione", corpo_.testo("Descrizione"), Testo::Latino, 1, 100, "Descrizione", b);
        opzionale(t, "UnitaMisuraPeso", corpo_.testo("UnitaMisuraPeso"), Testo::Base, 1, 10, "U. Misura Peso", b);
        peso(t, "PesoLordo", "Peso Lordo");
        peso(t, "PesoNetto", "Netto");
        if (auto d = corpo_.data("DataOraRitiro")) t.testo("DataOraRitiro", dataOra(*d));
        if (auto d = corpo_.data("DataInizioTrasporto")) t.testo("DataInizioTrasporto", fatturapa::Data(*d));
        // The last argument makes the delivery terms optional: empty is no problem, an unknown
        // code is.
        codice(t, "TipoResa", corpo_.testo("TipoResa"), "TipoResa", "Tipo resa", b, false);
        if (corpo_.si("IndirizzoResa"))
            indirizzo(t.figlio("IndirizzoResa"),
                      {corpo_.testo("Resa_Indirizzo"), corpo_.testo("Resa_NumeroCivico"), corpo_.testo("Resa_CAP"),
                       corpo_.testo("Resa_Comune"), corpo_.testo("Resa_Provincia"), corpo_.testo("Resa_Nazione")},
                      "Indirizzo Resa");
        if (auto d = corpo_.data("DataOraConsegna")) t.testo("DataOraConsegna", dataOra(*d));
    }

    // PesoType: up to four whole digits and two decimals.
    void peso(Nodo t, const char* colonna, const char* campo) {
        if (corpo_.nullo(colonna)) return;
        const double v = corpo_.numero(colonna);
        // The upper limit is tested on the rounded text: 9999.994 is written as 9999.99 and
        // passes, while 9999.996 would become 10000.00 and is refused. The sign is tested on the
        // stored value.
        const std::string s = fatturapa::Decimale(v, 2);
        if (v < 0 || letto(s) >= 10000) return problema(campo, "Trasporto", "deve essere un peso da 0 a 9999,99");
        // The column has the same name as the element, so one argument serves for both.
        t.testo(colonna, s);
    }

    void linee(Nodo n) {
        std::set<long long> visti;
        for (const LineaCorpo& l : c_.linee) {
            const Riga& r = l.riga;
            const long long numero = r.intero("NumeroLinea");
            const std::string b = "Dettaglio Linee, linea " + std::to_string(numero);
            Nodo x = n.figlio("DettaglioLinee");
            // insert tells whether the number was new. A repeated one is reported, since
            // references to that line would be ambiguous, and the line is still checked in full.
            if (!visti.insert(numero).second) problema("Numero linea", b, "è già di un'altra linea");
            intero(x, "NumeroLinea", numero, 1, 9999, "Numero linea", b);
            codice(x, "TipoCessionePrestazione", r.testo("TipoCessionePrestazione"), "TipoCessionePrestazione",
                   "Tipo cessione prestazione", b, false);
            for (const Riga& k : l.codici) {
                // A row without its value counts as not filled in. With a value, the code type is
                // required as well.
                if (k.testo("CodiceValore").empty()) continue;
                Nodo ca = x.figlio("CodiceArticolo");
                testo(ca, "CodiceTipo", k.testo("CodiceTipo"), Testo::Base, 1, 35, "Codice tipo", b);
                testo(ca, "CodiceValore", k.testo("CodiceValore"), Testo::Base, 1, 35, "Codice valore", b);
            }
            testo(x, "Descrizione", r.testo("Descrizione"), Testo::Latino, 1, 1000, "Descrizione", b);
            // A line without a quantity is priced as one unit, so its total must equal the
            // discounted unit price.
            double quantita = 1;
            if (!r.nullo("Quantita")) quantita = letto(preciso(x, "Quantita", r.numero("Quantita"), "Quantità", b, true));
            opzionale(x, "UnitaMisura", r.testo("UnitaMisura"), Testo::Base, 1, 10, "Unità di misura", b);
            if (auto d = r.data("DataInizioPeriodo")) x.testo("DataInizioPeriodo", fatturapa::Data(*d));
            if (auto d = r.data("DataFinePeriodo")) x.testo("DataFinePeriodo", fatturapa::Data(*d));
            // Read back from the written text, like the quantity, so that the check of the total
            // starts from the numbers the file carries.
            double prezzo = letto(preciso(x, "PrezzoUnitario", r.numero("PrezzoUnitario"), "Prezzo unitario", b));
            for (const Riga& s : l.sconti) {
                if (s.testo("Tipo").empty()) continue;
                // Each discount works on the price left by the one before, so their order matters:
                // 100 less 10 per cent is 90, and 5 per cent off that leaves 85.50.
                prezzo = scontoMaggiorazione(x, s, b, prezzo);
            }
            const std::string totale = preciso(x, "PrezzoTotale", r.numero("PrezzoTotale"), "Prezzo totale", b);
            const double atteso = prezzo * quantita;
            // One cent either way is allowed for rounding, and the 1e-9 keeps a difference of
            // exactly a cent from failing through binary error. A price of 10 less 10 per cent for
            // a quantity of 3 gives 27.00: 26.99 passes and 26.98 does not.
            if (std::fabs(letto(totale) - atteso) > 0.01 + 1e-9)
                problema("Prezzo totale", b,
                         "è " + importoTesto(letto(totale)) +
                             " ma il prezzo unitario, con sconti e maggiorazioni, per la quantità dà " +
                             importoTesto(atteso));
            const std::string a = aliquota(x, "AliquotaIVA", r.numero("AliquotaIva"), "Aliquota IVA", b);
            si(x, "Ritenuta", r.testo("Ritenuta"), "Ritenuta", b);
            natura(x, a, r.testo("Natura"), b);
            opzionale(x, "RiferimentoAmministrazione", r.testo("RiferimentoAmministrazione"), Testo::Base, 1, 20,
                      "Riferimento amministrazione", b);
            for (const Riga& o : l.altri) {
                // Extra data without a type are skipped, as for the other repeated rows.
                if (o.testo("TipoDato").empty()) continue;
                Nodo ad = x.figlio("AltriDatiGestionali");
                testo(ad, "TipoDato", o.testo("TipoDato"), Testo::Base, 1, 10, "Tipo dato", b);
                opzionale(ad, "RiferimentoTesto", o.testo("RiferimentoTesto"), Testo::Base, 1, 60, "Riferimento testo",
                          b);
                if (!o.nullo("RiferimentoNumero"))
                    preciso(ad, "RiferimentoNumero", o.numero("RiferimentoNumero"), "Riferimento numero", b);
                if (auto d = o.data("RiferimentoData")) ad.testo("RiferimentoData", fatturapa::Data(*d));
            }
            // Adds the written total under the written rate and its nature; 22.00 with no nature
            // goes under 2200 and an empty text. operator[] starts a new pair at zero.
            atteso_[{centesimi(letto(a)), r.testo("Natura")}] += letto(totale);
        }
        // Pension-fund contributions bear VAT too, so they count towards the summary of their rate
        // and nature just as the lines do.
        for (const Riga& k : c_.casse) {
            if (k.testo("TipoCassa").empty()) continue;
            atteso_[{centesimi(letto(fatturapa::Aliquota(k.numero("AliquotaIva")))), k.testo("Natura")}] +=
                letto(fatturapa::Importo(k.numero("ImportoContributoCassa")));
        }
    }

    // What each rate and nature of the lines and contributions adds up to.
    std::map<Chiave, double> atteso_;

    void riepilogo(Nodo n) {
        // The taxable amounts declared by the summaries, kept under the same keys as atteso_ so
        // that the two maps can be compared.
        std::map<Chiave, double> dichiarato;
        for (const Riga& r : c_.riepiloghi) {
            const std::string nat = r.testo("Natura");
            const std::string b = "Dati Riepilogo " + fatturapa::Aliquota(r.numero("AliquotaIva")) +
                                  (nat.empty() ? "" : " " + nat);
            Nodo x = n.figlio("DatiRiepilogo");
            const std::string a = aliquota(x, "AliquotaIVA", r.numero("AliquotaIva"), "Aliquota IVA", b);
            natura(x, a, nat, b);
            if (!r.nullo("SpeseAccessorie"))
                importo(x, "SpeseAccessorie", r.numero("SpeseAccessorie"), "Spese accessorie", b);
            // Stays empty when there is no rounding; letto then reads 0, so the subtraction below
            // needs no separate case.
            std::string arrotondamento;
            if (!r.nullo("Arrotondamento"))
                arrotondamento = preciso(x, "Arrotondamento", r.numero("Arrotondamento"), "Arrotondamento", b);
            const std::string imponibile =
                importo(x, "ImponibileImporto", r.numero("ImponibileImporto"), "Imponibile importo", b);
            const std::string imposta = importo(x, "Imposta", r.numero("Imposta"), "Imposta", b);
            // The tax of the taxable amount at the rate, within a cent.
            const double calcolata = letto(imponibile) * letto(a) / 100;
            // 100.03 at 22 per cent gives 22.0066, so both 22.00 and 22.01 are accepted and 22.02
            // is not.
            if (std::fabs(letto(imposta) - calcolata) > 0.01 + 1e-9)
                problema("Imposta", b,
                         "è " + imposta + " ma l'imponibile per l'aliquota dà " + importoTesto(calcolata) +
                             ": usare «Crea automaticamente»");
            codice(x, "EsigibilitaIVA", r.testo("EsigibilitaIva"), "EsigibilitaIva", "Esigibilità IVA", b, false);
            opzionale(x, "RiferimentoNormativo", r.testo("RiferimentoNormativo"), Testo::Latino, 1, 100,
                      "Riferimento normativo", b);
            // The declared rounding is taken off to get back to the sum of the lines: a taxable
            // amount of 100.00 with a rounding of 0.40 stands for 99.60. Several summaries of one
            // rate and nature, for instance with different due dates of the tax, are added
            // together.
            dichiarato[{centesimi(letto(a)), nat}] += letto(imponibile) - letto(arrotondamento);
        }
        // Each rate and nature of the lines has its summary, and the summaries of one add up to its lines, within
        // the euro the exchange system allows.
        auto nome = [](const Chiave& k) {
            // Gives the block the same name as the loop above, turning the key back into a rate:
            // 2200 becomes 22.
            return "Dati Riepilogo " + fatturapa::Aliquota(static_cast<double>(k.first) / 100) +
                   (k.second.empty() ? "" : " " + k.second);
        };
        // A rate and nature with lines but no summary is caught here, whatever its amount; the
        // next loop goes over the declared ones and would not see it.
        for (const auto& [k, somma] : atteso_)
            if (!dichiarato.count(k))
                problema("Aliquota IVA", nome(k),
                         "manca: le linee di questa aliquota e natura vogliono il loro riepilogo (" +
                             importoTesto(somma) + "): usare «Crea automaticamente»");
        for (const auto& [k, somma] : dichiarato) {
            const auto it = atteso_.find(k);
            // A summary that no line supports is compared with zero, so it is reported as soon as
            // it exceeds the euro of tolerance.
            const double linee = it == atteso_.end() ? 0 : it->second;
            // For lines adding up to 100.00, a declared 101.00 passes and 101.01 does not.
            if (std::fabs(somma - linee) > 1.0 + 1e-9)
                problema("Imponibile importo", nome(k),
                         "è " + importoTesto(somma) + " ma le linee e i contributi di questa aliquota e natura danno " +
                             importoTesto(linee) + ": usare «Crea automaticamente»");
        }
    }

    // A withholding wants a line or a contribution subject to it, and such a line wants its withholding.
    void ritenute() {
        // The two flags tell whether the invoice has a filled withholding block and whether
        // something in it is subject to withholding. They must be both true or both false.
        bool datiRitenuta = false, soggette = false;
        for (const Riga& r : c_.ritenute) datiRitenuta = datiRitenuta || !r.testo("TipoRitenuta").empty();
        // Case does not matter, as in si, so a line stored with "si" counts as subject and is
        // written as SI.
        for (const LineaCorpo& l : c_.linee) soggette = soggette || Maiuscolo(l.riga.testo("Ritenuta")) == "SI";
        for (const Riga& k : c_.casse)
            soggette = soggette || (!k.testo("TipoCassa").empty() && Maiuscolo(k.testo("Ritenuta")) == "SI");
        if (datiRitenuta && !soggette)
            problema("Ritenuta", "Dettaglio Linee",
                     "non è SI su nessuna linea né contributo: i Dati Ritenuta ne vogliono almeno uno");
        if (soggette && !datiRitenuta)
            problema("Tipo ritenuta", "Dati Ritenuta", "manca: una linea o un contributo ha Ritenuta SI");
    }

    void pagamenti(Nodo body) {
        for (const PagamentoCorpo& p : c_.pagamenti) {
            const std::string b = "Dati pagamento " + p.riga.testo("CondizioniPagamento");
            Nodo x = body.figlio("DatiPagamento");
            codice(x, "CondizioniPagamento", p.riga.testo("CondizioniPagamento"), "CondizioniPagamento",
                   "Condizioni pagamento", b);
            // A payment without instalments is reported but its block stays open in the document,
            // which is not handed out anyway because of the problem.
            if (p.dettagli.empty()) problema("Dettaglio pagamento", b, "manca: il pagamento vuole almeno una rata");
            for (const Riga& d : p.dettagli) {
                // Instalments are told apart in the messages by their amount.
                const std::string bd = b + ", rata " + importoTesto(d.numero("ImportoPagamento"));
                Nodo y = x.figlio("DettaglioPagamento");
                opzionale(y, "Beneficiario", d.testo("Beneficiario"), Testo::Latino, 1, 200, "Beneficiario", bd);
                codice(y, "ModalitaPagamento", d.testo("ModalitaPagamento"), "ModalitaPagamento",
                       "Modalità pagamento", bd);
                if (auto t = d.data("DataRiferimentoTerminiPagamento"))
                    y.testo("DataRiferimentoTerminiPagamento", fatturapa::Data(*t));
                // Zero days is a valid term and is written; an empty field leaves the element out.
                if (!d.nullo("GiorniTerminiPagamento"))
                    intero(y, "GiorniTerminiPagamento", d.intero("GiorniTerminiPagamento"), 0, 999,
                           "Giorni termini pagamento", bd);
                if (auto t = d.data("DataScadenzaPagamento")) y.testo("DataScadenzaPagamento", fatturapa::Data(*t));
                importo(y, "ImportoPagamento", d.numero("ImportoPagamento"), "Importo pagamento", bd);
                opzionale(y, "CodUfficioPostale", d.testo("CodUfficioPostale"), Testo::Base, 1, 20,
                          "Codice ufficio postale", bd);
                opzionale(y, "CognomeQuietanzante", d.testo("CognomeQuietanzante"), Testo::Latino, 1, 60,
                          "Cognome quietanzante", bd);
                opzionale(y, "NomeQuietanzante", d.testo("NomeQuietanzante"), Testo::Latino, 1, 60,
                          "Nome quietanzante", bd);
                const std::string cfq = d.testo("CFQuietanzante");
                if (!cfq.empty()) {
                    // The length is tested here to give a plain message. After that testo checks
                    // the pattern on the text in capitals, so a code typed in lower case is
                    // accepted.
                    if (cfq.size() != 16)
                        problema("CF quietanzante", bd, "deve essere un codice fiscale di 16 caratteri");
                    else
                        testo(y, "CFQuietanzante", Maiuscolo(cfq), Testo::CodiceFiscale, 16, 16, "CF quietanzante", bd);
                }
                opzionale(y, "TitoloQuietanzante", d.testo("TitoloQuietanzante"), Testo::Base, 2, 10,
                          "Titolo quietanzante", bd);
                opzionale(y, "IstitutoFinanziario", d.testo("IstitutoFinanziario"), Testo::Latino, 1, 80,
                          "Istituto finanziario", bd);
                opzionale(y, "IBAN", d.testo("Iban"), Testo::Iban, 15, 34, "IBAN", bd);
                cifre(y, "ABI", d.testo("Abi"), "ABI", bd);
                cifre(y, "CAB", d.testo("Cab"), "CAB", bd);
                // Put in capitals first, because bic accepts no lower case letters.
                bic(y, Maiuscolo(d.testo("Bic")), bd);
                if (!d.nullo("ScontoPagamentoAnticipato"))
                    importo(y, "ScontoPagamentoAnticipato", d.numero("ScontoPagamentoAnticipato"),
                            "Sconto pagamento anticipato", bd);
                if (auto t = d.data("DataLimitePagamentoAnticipato"))
                    y.testo("DataLimitePagamentoAnticipato", fatturapa::Data(*t));
                if (!d.nullo("PenalitaPagamentiRitardati"))
                    importo(y, "PenalitaPagamentiRitardati", d.numero("PenalitaPagamentiRitardati"),
                            "Penalità pagamenti ritardati", bd);
                if (auto t = d.data("DataDecorrenzaPenale")) y.testo("DataDecorrenzaPenale", fatturapa::Data(*t));
                opzionale(y, "CodicePagamento", d.testo("CodicePagamento"), Testo::Base, 1, 60, "Codice pagamento", bd);
            }
        }
    }

    // Six letters, a letter or a digit 2-9, a letter but O or a digit, and three letters or digits or none.
    void bic(Nodo n, const std::string& v, const std::string& b) {
        if (v.empty()) return;
        auto lettera = [](char ch) { return ch >= 'A' && ch <= 'Z'; };
        auto cifra = [](char ch) { return ch >= '0' && ch <= '9'; };
        // With a wrong length the loop does not start, and after a wrong character it stops at
        // once.
        bool ok = v.size() == 8 || v.size() == 11;
        for (std::size_t i = 0; ok && i < v.size(); ++i) {
            const char ch = v[i];
            // Counted from 0: positions 0 to 5 are letters, 6 and 7 have rules of their own, and
            // the rest may be letters or digits. ABCDIT2A passes, while ABCDIT2O fails on the last
            // letter.
            ok = i < 6    ? lettera(ch)
                 : i == 6 ? lettera(ch) || (ch >= '2' && ch <= '9')
                 : i == 7 ? (lettera(ch) && ch != 'O') || cifra(ch)
                          : lettera(ch) || cifra(ch);
        }
        if (!ok) return problema("BIC", b, "non è un codice BIC (8 o 11 lettere e cifre, le prime sei lettere)");
        n.testo("BIC", v);
    }

    // ABI and CAB: five digits.
    void cifre(Nodo n, const char* el, const std::string& v, const std::string& campo, const std::string& b) {
        if (v.empty()) return;
        // The kind of text used for postal codes is borrowed because it has the same five-digit
        // form; the message is replaced to suit a bank code.
        if (fatturapa::Controlla(v, Testo::Cap).errore) return problema(campo, b, "deve essere di cinque cifre");
        n.testo(el, v);
    }

    void allegati(Nodo body) {
        // Adds up the encoded sizes, since several attachments can each fit and still be too much
        // together.
        std::size_t totale = 0;
        for (const Riga& a : c_.allegati) {
            const std::string percorso = a.testo("PercorsoCompleto");
            // A row without a path has no file to attach and is skipped.
            if (percorso.empty()) continue;
            const std::string nome = a.testo("NomeAttachment");
            const std::string b = "Allegato «" + nome + "»";
            struct stat st {};
            if (::stat(percorso.c_str(), &st) != 0) {
                // A missing file is blocking: the walk ends here, and ScriviCorpo shows this
                // problem without the others, unless an earlier one was blocking too.
                problemi.push_back({AllegatoMancante + percorso, true});
                return;
            }
            // A folder exists for stat as well, but has no content to attach.
            if (!S_ISREG(st.st_mode)) {
                problema("Percorso", b, "non è un file");
                continue;
            }
            // Base64 takes four characters for every three bytes.
            const std::size_t codificato = (static_cast<std::size_t>(st.st_size) + 2) / 3 * 4;
            // The size comes from stat and is rounded up to whole groups of three bytes: 10 bytes
            // give (10 + 2) / 3 * 4 = 16 characters.
            totale += codificato;
            // Tested before the file is opened, so one that is too large is not loaded into
            // memory. The rest of the document is not counted here; ScriviCorpo measures the
            // finished text.
            if (codificato > DimensioneMassimaFile || totale > DimensioneMassimaFile) {
                problema("Percorso", b,
                         "porta il file della fattura oltre i 5 MB che il sistema di interscambio accetta "
                         "(il file codificato cresce di un terzo)");
                continue;
            }
            std::ifstream in(percorso, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // A stream that could not be opened has its fail bit set without the end-of-file bit,
            // and this is where an unreadable file is told from an empty one.
            if (!in.good() && !in.eof()) {
                problema("Percorso", b, "non si può leggere");
                continue;
            }
            allegato(body, a, CodificaBase64(bytes), b, "Nome");
        }
    }
};

std::vector<RigaRiferita> conRiferimenti(db::Connection& c, const std::string& tabella, long long id,
                                         const std::string& ordine) {
    // Reads the rows of a table that may refer to invoice lines, each with its references. It
    // relies on the naming of the tables: PA_FE_Body_DatiDDT has its references in
    // PA_FE_Body_DatiDDT_Riferimenti, linked by PA_FE_Body_DatiDDT_Id. Names cannot be query
    // parameters and are joined to the text, so the callers pass fixed names, while the id goes as
    // a parameter.
    std::vector<RigaRiferita> out;
    for (Riga& r : fatturapa::LeggiRighe(c, "select * from " + tabella + " where PA_FE_Body_Id = ? order by " + ordine + ", Id", id)) {
        // The row is moved into x, so the Id for the next query must be read from x.riga and no
        // longer from r.
        RigaRiferita x{std::move(r), {}};
        x.riferimenti = fatturapa::LeggiRighe(c,
                                              "select * from " + tabella + "_Riferimenti where " + tabella +
                                                  "_Id = ? order by RiferimentoNumeroLinea, Id",
                                              x.riga.intero("Id"));
        out.push_back(std::move(x));
    }
    return out;
}

}  // namespace

std::optional<CorpoFattura> LeggiCorpo(db::Connection& pa, db::Connection& principale, long long id) {
    // The invoice and its rows come from pa, the seller and the customer from principale. Without
    // the invoice there is no result, while a missing seller or customer still gives one.
    std::optional<Riga> corpo = fatturapa::LeggiRiga(pa, "select * from PA_FE_Body where Id = ?", id);
    if (!corpo) return std::nullopt;
    CorpoFattura c;
    c.corpo = std::move(*corpo);
    // Without a seller's row an empty one is used, and the writer then finds its fields missing.
    c.ditta = fatturapa::LeggiRiga(principale, "select * from ditta").value_or(Riga{});
    // The customer stays absent both when the invoice names none and when the record no longer
    // exists; the writer stops on either.
    if (!c.corpo.nullo("CessionarioCommittente_ID"))
        c.cliente = fatturapa::LeggiRiga(principale, "select * from Clienti where ID = ?",
                                         c.corpo.intero("CessionarioCommittente_ID"));
    auto righe = [&](const std::string& tabella, const std::string& ordine) {
        // Each order given by the callers ends with Id, which settles ties, so the same data give
        // the same file each time.
        return fatturapa::LeggiRighe(pa, "select * from " + tabella + " where PA_FE_Body_Id = ? order by " + ordine, id);
    };
    c.ritenute = righe("PA_FE_Body_DatiRitenuta", "TipoRitenuta, Id");
    c.casse = righe("PA_FE_Body_DatiCassaPrevidenziale", "TipoCassa, Id");
    c.sconti = righe("PA_FE_Body_ScontoMaggiorazione", "Tipo, Id");
    c.causali = righe("PA_FE_Body_Causali", "Id");
    c.ordini = conRiferimenti(pa, "PA_FE_Body_DatiOrdineAcquisto", id, "IdDocumento");
    c.contratti = conRiferimenti(pa, "PA_FE_Body_DatiContratto", id, "IdDocumento");
    c.convenzioni = conRiferimenti(pa, "PA_FE_Body_DatiConvenzione", id, "IdDocumento");
    c.ricezioni = conRiferimenti(pa, "PA_FE_Body_DatiRicezione", id, "IdDocumento");
    c.fattureCollegate = conRiferimenti(pa, "PA_FE_Body_DatiFattureCollegate", id, "IdDocumento");
    c.sal = righe("PA_FE_Body_DatiSAL", "RiferimentoFase, Id");
    c.ddt = conRiferimenti(pa, "PA_FE_Body_DatiDDT", id, "NumeroDDT");
    for (Riga& r : righe(tabellaLinee, "NumeroLinea, Id")) {
        // The line is moved before its Id is read, so the key below comes from l.riga.
        LineaCorpo l{std::move(r), {}, {}, {}};
        const long long k = l.riga.intero("Id");
        // The same condition serves the three child tables, which share the name of the key
        // column.
        const std::string chiave = std::string(" where ") + tabellaLinee + "_Id = ? order by Id";
        l.codici = fatturapa::LeggiRighe(pa, std::string("select * from ") + tabellaLinee + "_Codici" + chiave, k);
        l.sconti = fatturapa::LeggiRighe(pa, std::string("select * from ") + tabellaLinee + "_Sconto" + chiave, k);
        l.altri = fatturapa::LeggiRighe(pa, std::string("select * from ") + tabellaLinee + "_Altro" + chiave, k);
        c.linee.push_back(std::move(l));
    }
    c.riepiloghi = righe("PA_FE_Body_DatiBeniServizi_DatiRiepilogo", "AliquotaIva, Id");
    for (Riga& r : righe("PA_FE_Body_DatiPagamento", "CondizioniPagamento, Id")) {
        PagamentoCorpo p{std::move(r), {}};
        p.dettagli = fatturapa::LeggiRighe(
            pa, "select * from PA_FE_Body_DatiPagamento_Dettaglio where PA_FE_Body_DatiPagamento_Id = ? order by Id",
            p.riga.intero("Id"));
        c.pagamenti.push_back(std::move(p));
    }
    c.allegati = righe("PA_FE_Body_Allegati", "NomeAttachment, Id");

    // Ties the name by which the writer asks for a list to the table that holds it and the archive
    // where it is. A name that codiceRifiutato does not find here means that the code goes
    // unchecked, so the two spellings must match.
    const struct {
        const char* lista;
        db::Connection* archivio;
        const char* tabella;
    } elenchi[] = {
        {"TipoDocumento", &pa, "PA_TipoDocumento"},
        {"Divisa", &pa, "PA_Divise"},
        {"TipoResa", &pa, "PA_TipoResa"},
        {"TipoCassa", &pa, "PA_TipoCassa"},
        {"TipoRitenuta", &pa, "PA_TipoRitenuta"},
        {"TipoScontoMaggiorazione", &pa, "Pa_TipoScontoMaggiorazione"},
        {"TipoCessionePrestazione", &pa, "PA_TipoCessionePrestazione"},
        {"EsigibilitaIva", &pa, "PA_EsigibilitaIva"},
        {"CondizioniPagamento", &pa, "PA_CondizioniPagamento"},
        {"SoggettoEmittente", &pa, "PA_SoggettoEmittente"},
        {"CausalePagamento", &pa, "Pa_Ritenute_CausalePagamento"},
        {"Natura", &principale, "PA_Natura"},
        {"ModalitaPagamento", &principale, "PA_ModalitaPagamento"},
        {"RegimeFiscale", &principale, "PA_RegimeFiscale"},
    };
    for (const auto& e : elenchi) {
        // Creates the entry even if the table cannot be read; empty, it means that the codes are
        // accepted as they are.
        std::set<std::string>& codici = c.codici[e.lista];
        try {
            for (const Riga& r : fatturapa::LeggiRighe(*e.archivio, std::string("select Codice from ") + e.tabella))
                codici.insert(r.testo("Codice"));
        } catch (const db::DatabaseError&) {
            // An archive without the list: its codes are not checked.
            codici.clear();
        }
    }
    return c;
}

FileCorpo ScriviCorpo(const CorpoFattura& c) {
    FileCorpo out;
    auto doc = std::make_unique<fatturapa::Documento>(c.corpo.testo("DatiTrasmissione_FormatoTrasmissione"),
                                                      fatturapa::Forma::Piana);
    // Runs the walk on a fresh writer. c is used by reference, and the document is given out at
    // the end if no problem was found.
    Scrittore s(c);
    s.scrivi(*doc);
    out.problemi = std::move(s.problemi);
    // A stop of its own comes alone.
    for (const ProblemaCorpo& p : out.problemi)
        if (p.bloccante) {
            // The braces copy p before the list it belongs to is replaced. The loop cannot go on
            // after that, so the return must follow at once.
            out.problemi = {p};
            return out;
        }
    // The attachments were measured alone; this counts the whole text, and is done when there are
    // no other problems to report.
    if (out.problemi.empty() && doc->testo().size() > DimensioneMassimaFile)
        out.problemi.push_back({"Il file della fattura supera i 5 MB che il sistema di interscambio accetta: "
                                "ridurre gli allegati"});
    // The caller gets either problems or a document, not both.
    if (out.problemi.empty()) out.documento = std::move(doc);
    return out;
}

std::string NomeFileCorpo(const Riga& ditta, const Riga& corpo) {
    // The sender is the tax code or the VAT number, depending on the seller's flag.
    const std::string mittente =
        ditta.si("Trasmissione_CodFisc") ? Maiuscolo(ditta.testo("CodFisc")) : ditta.testo("PIva");
    // Cut to five characters, not bytes, so an accented letter is not split. 1234567 gives 12345.
    std::string progressivo = fatturapa::PrimiCaratteriUtf8(corpo.testo("DatiTrasmissione_ProgressivoInvio"), 5);
    const std::size_t n = fatturapa::Caratteri(progressivo);
    // Filled with zeros on the left: with country IT, sender 01234567890 and number 7 the name is
    // IT01234567890_00007.xml.
    if (n < 5) progressivo = std::string(5 - n, '0') + progressivo;
    return ditta.testo("IdPaese") + mittente + "_" + progressivo + ".xml";
}

std::string CodiceDestinatarioCorpo(const Riga& cliente) {
    // A public body is reached through its office code, returned as stored even if empty;
    // datiTrasmissione then checks its length.
    if (cliente.si("PubblicaAmministrazione")) return cliente.testo("CodiceUnivocoUfficio");
    const std::string codice = cliente.testo("Codice");
    // For other customers no code becomes seven zeros, the value that lets the certified mail
    // address into the file.
    if (codice.empty()) return "0000000";
    // A longer code keeps its first seven characters: ABCDEFGH gives ABCDEFG. A shorter one is not
    // filled up and is refused when the file is written.
    return fatturapa::PrimiCaratteriUtf8(codice, 7);
}

}  // namespace billora
