/*
 * Turns a received invoice file, plain XML or wrapped in a signed envelope, into plain structures
 * the import can use. The bytes are read from disk, unwrapped when the extension is .p7m, checked
 * for size and encoding, parsed by libxml2 and then walked: the header fills the sender and
 * recipient data, and each body becomes one document with lines and payments. Small helpers fetch
 * child elements and convert their text. A malformed number or date throws FileNonValido, which
 * the XML reader turns into an error text, so the caller receives either a complete file or a
 * reason.
 */
#include "einvoice/import_read.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace einvoice {

namespace {

// A fault of the file's content, named for the user.
struct FileNonValido : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The cast to unsigned char is needed because toupper is undefined for negative values, which
// accented bytes can be where char is signed.
std::string maiuscolo(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// libxml2 keeps the prefix apart: the name is the local one, so "p:FatturaElettronicaBody" and
// "FatturaElettronicaBody" read alike.
std::string nome(const xmlNode* n) { return reinterpret_cast<const char*>(n->name); }

bool elemento(const xmlNode* n) { return n && n->type == XML_ELEMENT_NODE; }

// Returns the first direct child with exactly this name, case included. A null parent gives null,
// so lookups can be chained without testing each level.
const xmlNode* figlio(const xmlNode* padre, std::string_view nomeFiglio) {
    if (!padre) return nullptr;
    for (const xmlNode* c = padre->children; c; c = c->next)
        if (elemento(c) && nome(c) == nomeFiglio) return c;
    return nullptr;
}

// Collects the direct children in document order, ignoring case. The name must be passed in
// capitals, because only the element's side is converted: "DettaglioLinee" is found with
// "DETTAGLIOLINEE".
std::vector<const xmlNode*> figli(const xmlNode* padre, std::string_view nomeMaiuscolo) {
    std::vector<const xmlNode*> out;
    if (!padre) return out;
    for (const xmlNode* c = padre->children; c; c = c->next)
        if (elemento(c) && maiuscolo(nome(c)) == nomeMaiuscolo) out.push_back(c);
    return out;
}

// A missing node reads as empty text, the same as an empty element; callers that must tell them
// apart test figlio first.
std::string testoDi(const xmlNode* n) {
    if (!n) return "";
    xmlChar* t = xmlNodeGetContent(n);
    std::string s = t ? reinterpret_cast<const char*>(t) : "";
    // xmlNodeGetContent hands over an allocated copy, so it is released here once the string has
    // been built.
    xmlFree(t);
    return s;
}

std::string testo(const xmlNode* padre, std::string_view nomeFiglio) { return testoDi(figlio(padre, nomeFiglio)); }

// Trims white space at both ends only; inner spaces stay.
std::string spazi(std::string s) {
    const auto fuori = [](unsigned char c) { return std::isspace(c); };
    while (!s.empty() && fuori(s.back())) s.pop_back();
    std::size_t i = 0;
    while (i < s.size() && fuori(s[i])) ++i;
    return s.substr(i);
}

// An XML decimal: "." is the separator whatever the workstation's locale.
double decimale(const std::string& grezzo, std::string_view campo) {
    const std::string t = spazi(grezzo);
    double v = 0;
    const char* inizio = t.data();
    // from_chars does not accept a leading plus sign, so it is skipped by hand.
    if (!t.empty() && t[0] == '+') ++inizio;
    auto [fine, ec] = std::from_chars(inizio, t.data() + t.size(), v, std::chars_format::fixed);
    // The whole text must be consumed: "12,50" stops at the comma and "1e3" at the "e", as the
    // fixed format takes no exponent, and both are refused instead of being cut short.
    if (t.empty() || ec != std::errc() || fine != t.data() + t.size())
        throw FileNonValido(std::string(campo) + ": \"" + grezzo + "\" non è un numero");
    return v;
}

// Keeps "not given" apart from zero: a missing or blank element gives nullopt, while "0.00" gives
// 0. Text that is present but malformed still throws.
std::optional<double> decimaleSeC(const xmlNode* padre, std::string_view nomeFiglio) {
    const std::string t = testo(padre, nomeFiglio);
    if (spazi(t).empty()) return std::nullopt;
    return decimale(t, nomeFiglio);
}

// Accepts digits with an optional minus sign. "3.0" leaves ".0" unread and throws, as does a value
// too large for long long.
long long intero(const std::string& grezzo, std::string_view campo) {
    const std::string t = spazi(grezzo);
    long long v = 0;
    auto [fine, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || ec != std::errc() || fine != t.data() + t.size())
        throw FileNonValido(std::string(campo) + ": \"" + grezzo + "\" non è un numero intero");
    return v;
}

// An XML date yyyy-mm-dd, checked as a calendar day.
os::DateTime data(const std::string& grezzo, std::string_view campo) {
    const std::string t = spazi(grezzo);
    auto cifre = [&](std::size_t da, std::size_t n) {
        int v = 0;
        for (std::size_t i = da; i < da + n; ++i) {
            // A non-digit yields -1, which the range test below rejects for year, month and day
            // alike.
            if (!std::isdigit(static_cast<unsigned char>(t[i]))) return -1;
            v = v * 10 + (t[i] - '0');
        }
        return v;
    };
    const auto sbagliata = [&] { return FileNonValido(std::string(campo) + ": \"" + grezzo + "\" non è una data"); };
    // The length is tested first, because the separators and the digits are then read at fixed
    // positions.
    if (t.size() != 10 || t[4] != '-' || t[7] != '-') throw sbagliata();
    const int a = cifre(0, 4), m = cifre(5, 2), g = cifre(8, 2);
    static const int giorni[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is checked before it indexes the table. February has 29 here, and the leap year
    // test below settles the rest.
    if (a < 1 || m < 1 || m > 12 || g < 1 || g > giorni[m - 1]) throw sbagliata();
    // 2000 and 2024 are leap years; 1900 is not, being divisible by 100 but not by 400.
    const bool bisestile = (a % 4 == 0 && a % 100 != 0) || a % 400 == 0;
    if (m == 2 && g == 29 && !bisestile) throw sbagliata();
    return os::encodeDate(a, m, g);
}

std::optional<os::DateTime> dataSeC(const xmlNode* padre, std::string_view nomeFiglio) {
    const std::string t = testo(padre, nomeFiglio);
    if (spazi(t).empty()) return std::nullopt;
    return data(t, nomeFiglio);
}

// Surcharges and discounts of one line: a percentage discount fills the next of the four positions; a surcharge,
// and a discount given only by its amount, change the unit price.
void scontiMaggiorazioni(const xmlNode* linea, RigaRicevuta& r) {
    const std::vector<const xmlNode*> voci = figli(linea, "SCONTOMAGGIORAZIONE");
    // At least one entry must be typed MG or SC, otherwise the price and the discounts stay as
    // they were.
    const bool applica = std::any_of(voci.begin(), voci.end(), [](const xmlNode* v) {
        const std::string tipo = maiuscolo(testo(v, "Tipo"));
        return tipo == "MG" || tipo == "SC";
    });
    if (!applica) return;
    // The price is a running value, so entries act in document order: from 100, a 10% surcharge
    // gives 110 and a following discount of 5 gives 105.
    double prezzo = r.prezzoUnitario;
    int posizione = 0;
    for (const xmlNode* v : voci) {
        const std::string tipo = maiuscolo(testo(v, "Tipo"));
        const double percentuale = decimaleSeC(v, "Percentuale").value_or(0);
        const double importo = decimaleSeC(v, "Importo").value_or(0);
        if (tipo == "MG") {
            // For a surcharge a positive amount wins over the percentage. For a discount, below,
            // the percentage wins over the amount.
            prezzo += importo > 0 ? importo : prezzo * percentuale * 0.01;
            continue;
        }
        if (percentuale > 0) {
            // The percentage is only recorded, not taken off the price. Four slots exist, so a
            // percentage at a later position is not stored.
            if (posizione < 4) r.sconti[posizione] = percentuale;
        } else if (importo > 0) {
            prezzo -= importo;
        }
        ++posizione;
    }
    r.prezzoUnitario = prezzo;
}

std::string altriDati(const xmlNode* linea) {
    std::string out;
    for (const xmlNode* a : figli(linea, "ALTRIDATIGESTIONALI")) {
        if (figlio(a, "TipoDato")) out += "[TipoDato:" + testo(a, "TipoDato") + "|";
        if (figlio(a, "RiferimentoTesto")) out += "Testo:|" + testo(a, "RiferimentoTesto") + "]";
        if (figlio(a, "RiferimentoNumero")) out += "Numero:|" + testo(a, "RiferimentoNumero") + "]";
        if (figlio(a, "RiferimentoData")) out += "Data:|" + testo(a, "RiferimentoData") + "]";
        out += "]";
    }
    return out;
}

RigaRicevuta riga(const xmlNode* linea) {
    RigaRicevuta r;
    // Tested by presence: an absent element keeps the field's default, while one that is present
    // but blank reaches the conversion and throws. The fields read through decimaleSeC accept a
    // blank as absent.
    if (figlio(linea, "NumeroLinea")) r.numeroRiga = intero(testo(linea, "NumeroLinea"), "NumeroLinea");
    r.descrizione = testo(linea, "Descrizione");
    if (figlio(linea, "Quantita")) r.quantita = decimale(testo(linea, "Quantita"), "Quantita");
    r.unitaMisura = testo(linea, "UnitaMisura");
    if (figlio(linea, "PrezzoUnitario")) r.prezzoUnitario = decimale(testo(linea, "PrezzoUnitario"), "PrezzoUnitario");
    // Must follow the reading of the unit price, which it takes as its starting point and
    // overwrites.
    scontiMaggiorazioni(linea, r);
    // The line total is kept as the file states it, not worked out from quantity, price and
    // discounts.
    r.totaleImponibile = decimaleSeC(linea, "PrezzoTotale");
    r.aliquotaIva = decimaleSeC(linea, "AliquotaIVA");
    r.ritenuta = maiuscolo(spazi(testo(linea, "Ritenuta"))) == "SI";
    r.natura = spazi(testo(linea, "Natura"));
    r.riferimentoAmministrazione = testo(linea, "RiferimentoAmministrazione");
    r.altriDatiGestionali = altriDati(linea);
    if (const xmlNode* codice = figlio(linea, "CodiceArticolo")) r.codiceArticolo = spazi(testo(codice, "CodiceValore"));
    return r;
}

// Reads one document of the file. The ha… flags tell which sections were found, so an early return
// leaves the later fields at their defaults and the caller can see why.
CorpoRicevuto corpo(const xmlNode* b) {
    CorpoRicevuto c;
    const xmlNode* generali = figlio(b, "DatiGenerali");
    const xmlNode* documento = figlio(generali, "DatiGeneraliDocumento");
    if (!documento) return c;
    c.haDatiGenerali = true;
    c.tipoDocumento = spazi(testo(documento, "TipoDocumento"));
    c.tipo = TipoDaCodice(c.tipoDocumento);
    c.numero = spazi(testo(documento, "Numero"));
    // For a type that is not imported only the code and number are kept; a malformed amount or
    // date further on then cannot make the whole file fail.
    if (c.tipo == TipoCorpo::NonImportato) return c;
    c.data = dataSeC(documento, "Data");
    c.importoTotale = decimaleSeC(documento, "ImportoTotaleDocumento");
    // Withholding may be split over several elements, so their amounts are added up; one without
    // an amount counts as 0.
    for (const xmlNode* r : figli(documento, "DATIRITENUTA"))
        c.ritenuta += decimaleSeC(r, "ImportoRitenuta").value_or(0);
    // References to earlier invoices are collected only for credit notes; for purchase invoices
    // they are ignored.
    if (c.tipo == TipoCorpo::NotaCreditoFornitore)
        for (const xmlNode* f : figli(generali, "DATIFATTURECOLLEGATE")) {
            FatturaCollegata fc;
            fc.numero = spazi(testo(f, "IdDocumento"));
            if (figlio(f, "RiferimentoNumeroLinea"))
                fc.numeroRiga = intero(testo(f, "RiferimentoNumeroLinea"), "RiferimentoNumeroLinea");
            fc.data = dataSeC(f, "Data");
            c.collegate.push_back(std::move(fc));
        }
    if (const xmlNode* beni = figlio(b, "DatiBeniServizi")) {
        c.haBeniServizi = true;
        for (const xmlNode* l : figli(beni, "DETTAGLIOLINEE")) c.righe.push_back(riga(l));
    }
    if (const xmlNode* pagamento = figlio(b, "DatiPagamento")) {
        // The conditions stand once on the payment section and are copied to each of its
        // instalments, so that every payment record is complete by itself.
        const std::string condizioni = spazi(testo(pagamento, "CondizioniPagamento"));
        for (const xmlNode* d : figli(pagamento, "DETTAGLIOPAGAMENTO")) {
            PagamentoRicevuto p;
            p.condizioni = condizioni;
            p.beneficiario = testo(d, "Beneficiario");
            p.modalita = spazi(testo(d, "ModalitaPagamento"));
            p.dataRiferimento = dataSeC(d, "DataRiferimentoTerminiPagamento");
            // A blank number of days counts as not given; without this test intero would throw on
            // the empty text.
            if (!spazi(testo(d, "GiorniTerminiPagamento")).empty())
                p.giorni = intero(testo(d, "GiorniTerminiPagamento"), "GiorniTerminiPagamento");
            p.scadenza = dataSeC(d, "DataScadenzaPagamento");
            p.importo = decimaleSeC(d, "ImportoPagamento");
            p.istituto = testo(d, "IstitutoFinanziario");
            p.iban = spazi(testo(d, "IBAN"));
            p.codice = testo(d, "CodicePagamento");
            c.pagamenti.push_back(std::move(p));
        }
    }
    return c;
}

// Fills the header part of f step by step. The flags mark how far it got: without transmission
// data the sender is not read, and without the sender neither is the customer.
void testata(const xmlNode* h, FileRicevuto& f) {
    f.haTestata = true;
    const xmlNode* trasmissione = figlio(h, "DatiTrasmissione");
    if (!trasmissione) return;
    f.haTrasmissione = true;
    f.codiceDestinatario = spazi(testo(trasmissione, "CodiceDestinatario"));
    f.pecDestinatario = spazi(testo(trasmissione, "PECDestinatario"));
    const xmlNode* cedente = figlio(h, "CedentePrestatore");
    if (!cedente) return;
    f.haCedente = true;
    MittenteRicevuto& m = f.mittente;
    // This may be null. The lookups below then all give empty text, so a sender without these
    // sections needs no branches of its own.
    const xmlNode* anagrafici = figlio(cedente, "DatiAnagrafici");
    if (const xmlNode* fiscale = figlio(anagrafici, "IdFiscaleIVA")) {
        m.idPaese = spazi(testo(fiscale, "IdPaese"));
        m.idCodice = spazi(testo(fiscale, "IdCodice"));
    }
    m.codiceFiscale = spazi(testo(anagrafici, "CodiceFiscale"));
    const xmlNode* anagrafica = figlio(anagrafici, "Anagrafica");
    m.denominazione = spazi(testo(anagrafica, "Denominazione"));
    m.nome = spazi(testo(anagrafica, "Nome"));
    m.cognome = spazi(testo(anagrafica, "Cognome"));
    m.titolo = spazi(testo(anagrafica, "Titolo"));
    m.codEori = spazi(testo(anagrafica, "CodEORI"));
    const xmlNode* sede = figlio(cedente, "Sede");
    m.indirizzo = spazi(testo(sede, "Indirizzo"));
    m.numeroCivico = spazi(testo(sede, "NumeroCivico"));
    m.cap = spazi(testo(sede, "CAP"));
    m.comune = spazi(testo(sede, "Comune"));
    m.provincia = spazi(testo(sede, "Provincia"));
    m.nazione = spazi(testo(sede, "Nazione"));
    const xmlNode* contatti = figlio(cedente, "Contatti");
    m.telefono = spazi(testo(contatti, "Telefono"));
    m.fax = spazi(testo(contatti, "Fax"));
    m.email = spazi(testo(contatti, "Email"));
    const xmlNode* cessionario = figlio(figlio(h, "CessionarioCommittente"), "DatiAnagrafici");
    if (cessionario) {
        f.haCessionario = true;
        f.codiceFiscaleCessionario = spazi(testo(cessionario, "CodiceFiscale"));
        f.idCodiceCessionario = spazi(testo(figlio(cessionario, "IdFiscaleIVA"), "IdCodice"));
    }
}

// Walks the text by sequence: the lead byte tells how many continuation bytes follow. C3 A8 is one
// character of two bytes, whereas a lone E8 before a plain letter, as in Latin-1 text, is refused.
bool utf8Valido(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int n = 0;
        if (c < 0x80) n = 0;
        else if (c >= 0xC2 && c <= 0xDF) n = 1;
        else if (c >= 0xE0 && c <= 0xEF) n = 2;
        else if (c >= 0xF0 && c <= 0xF4) n = 3;
        else return false;
        // The last byte of the sequence, at i + n, must lie inside the text before the loop below
        // reads it.
        if (n && i + n >= s.size()) return false;
        for (int k = 1; k <= n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n + 1;
    }
    return true;
}

// The declared encoding, when the file names one.
std::string codificaDichiarata(std::string_view testo) {
    if (testo.substr(0, 5) != "<?xml") return "";
    const std::size_t fine = testo.find("?>");
    // The declaration is put in capitals, so the returned name is too: encoding="utf-8" gives
    // UTF-8, the form the caller compares with.
    const std::string decl = maiuscolo(std::string(testo.substr(0, fine)));
    const std::size_t e = decl.find("ENCODING");
    if (e == std::string::npos) return "";
    const std::size_t q = decl.find_first_of("\"'", e);
    if (q == std::string::npos) return "";
    // The closing quote must be of the same kind as the opening one, since XML allows either.
    const std::size_t q2 = decl.find(decl[q], q + 1);
    return q2 == std::string::npos ? "" : decl.substr(q + 1, q2 - q - 1);
}

// Takes the oldest error in OpenSSL's queue and empties the rest, so that nothing is left over for
// a later call. Returns empty text when there was none.
std::string letturaErroreSsl() {
    const unsigned long e = ERR_get_error();
    ERR_clear_error();
    if (!e) return "";
    char buf[256];
    ERR_error_string_n(e, buf, sizeof buf);
    return buf;
}

// Decodes a whole Base64 text held in memory. White space is dropped first, because the line
// breaks of the text are not part of the data and would upset the length test.
std::optional<std::string> base64(std::string_view testo) {
    std::string puliti;
    for (char c : testo)
        if (!std::isspace(static_cast<unsigned char>(c))) puliti += c;
    if (puliti.empty() || puliti.size() % 4) return std::nullopt;
    // Every four characters give three bytes, so this is the exact size EVP_DecodeBlock writes,
    // padding included.
    std::string out(puliti.size() / 4 * 3, '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(puliti.data()), static_cast<int>(puliti.size()));
    if (n < 0) return std::nullopt;
    // EVP_DecodeBlock counts padding as zero bytes, so they are cut here: "TQ==" decodes to 3
    // bytes, 2 of them padding, leaving 1.
    std::size_t pad = 0;
    if (puliti.back() == '=') ++pad;
    if (puliti.size() > 1 && puliti[puliti.size() - 2] == '=') ++pad;
    out.resize(static_cast<std::size_t>(n) - pad);
    return out;
}

}  // namespace

// Compares the code exactly, so the caller trims it first. A code outside these lists, or an empty
// one, is not imported.
TipoCorpo TipoDaCodice(const std::string& t) {
    for (const char* f : {"TD01", "TD17", "TD18", "TD19", "TD20", "TD21", "TD24", "TD25", "TD27"})
        if (t == f) return TipoCorpo::FatturaAcquisto;
    return t == "TD04" ? TipoCorpo::NotaCreditoFornitore : TipoCorpo::NonImportato;
}

// The company name wins; otherwise first name and surname are joined, with a space only when both
// are present.
std::string MittenteRicevuto::ragioneSociale() const {
    if (!denominazione.empty()) return denominazione;
    std::string s = nome;
    if (!cognome.empty()) s += (s.empty() ? "" : " ") + cognome;
    return s;
}

// Extracts the document held in a CMS envelope, which may arrive as PEM, as bare Base64 or as
// binary DER. The first two are decoded to DER before the common part. On failure it returns
// nullopt and puts the reason in errore.
std::optional<std::string> ContenutoBusta(std::string_view busta, std::string& errore) {
    // Binary input is used as it stands: DER starts with 0x30, the tag of a SEQUENCE, and any
    // other first byte is taken as Base64.
    std::string der(busta);
    const std::size_t inizio = busta.find_first_not_of(" \t\r\n");
    if (inizio != std::string_view::npos && busta.substr(inizio, 5) == "-----") {
        // PEM armour: the Base64 between the BEGIN and END lines.
        const std::size_t corpo = busta.find('\n', inizio);
        // With no line break after the opening, the search starts from inizio so that it has a
        // valid position; the test below then refuses the envelope.
        const std::size_t fine = busta.find("-----END", corpo == std::string_view::npos ? inizio : corpo);
        if (corpo == std::string_view::npos || fine == std::string_view::npos) {
            errore = "busta firmata danneggiata: manca la riga di chiusura";
            return std::nullopt;
        }
        auto b = base64(busta.substr(corpo + 1, fine - corpo - 1));
        if (!b) {
            errore = "busta firmata danneggiata: il testo Base64 non è valido";
            return std::nullopt;
        }
        der = std::move(*b);
    } else if (!der.empty() && static_cast<unsigned char>(der[0]) != 0x30) {
        // Base64 without armour.
        auto b = base64(busta);
        if (!b) {
            errore = "il file non è una busta firmata (CMS/PKCS#7)";
            return std::nullopt;
        }
        der = std::move(*b);
    }
    // Clears errors left by earlier OpenSSL calls, so that the reason reported below belongs to
    // this parse.
    ERR_clear_error();
    const unsigned char* p = reinterpret_cast<const unsigned char*>(der.data());
    std::unique_ptr<CMS_ContentInfo, decltype(&CMS_ContentInfo_free)> cms(
        d2i_CMS_ContentInfo(nullptr, &p, static_cast<long>(der.size())), CMS_ContentInfo_free);
    if (!cms) {
        const std::string motivo = letturaErroreSsl();
        errore = "busta firmata danneggiata o troncata" + (motivo.empty() ? "" : " (" + motivo + ")");
        return std::nullopt;
    }
    ASN1_OCTET_STRING** contenuto = CMS_get0_content(cms.get());
    // An envelope can carry a signature without its document (a detached signature); then there is
    // nothing to import.
    if (!contenuto || !*contenuto) {
        errore = "la busta firmata non contiene il documento";
        return std::nullopt;
    }
    // The content still belongs to the CMS structure, which is freed on return, so its bytes are
    // copied out.
    return std::string(reinterpret_cast<const char*>(ASN1_STRING_get0_data(*contenuto)),
                       static_cast<std::size_t>(ASN1_STRING_length(*contenuto)));
}

// Parses the XML and builds the result. Either file or errore is filled: every refusal returns
// before the file is set.
LetturaFile LeggiXmlRicevuto(std::string_view t) {
    LetturaFile esito;
    if (t.size() > DimensioneMassima) {
        esito.errore = "il file supera i " + std::to_string(DimensioneMassima / (1024 * 1024)) +
                       " MB: non è una fattura che il sistema di interscambio consegna";
        return esito;
    }
    // Without a declared encoding the file is UTF-8, and must be so throughout.
    const std::string codifica = codificaDichiarata(t);
    // Any other declared encoding is left to libxml2 to convert.
    if ((codifica.empty() || codifica == "UTF-8") && !utf8Valido(t)) {
        esito.errore = "il file contiene caratteri non validi in UTF-8";
        return esito;
    }
    // Received files are untrusted: no network, no DTD loaded, no entity substituted.
    const int opzioni = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
        xmlReadMemory(t.data(), static_cast<int>(std::min<std::size_t>(t.size(), 0x7fffffff)), "fattura.xml", nullptr,
                      opzioni),
        xmlFreeDoc);
    if (!doc) {
        const xmlError* e = xmlGetLastError();
        // The message is copied before the error is reset, and trimmed because libxml2 ends its
        // messages with a line break.
        std::string motivo = e && e->message ? spazi(e->message) : "";
        esito.errore = "il file non è un documento XML leggibile" + (motivo.empty() ? "" : ": " + motivo);
        if (e && e->line > 0) esito.errore += " (riga " + std::to_string(e->line) + ")";
        xmlResetLastError();
        return esito;
    }
    // The parser accepts a document type declaration, so it is refused here, before any element is
    // read.
    if (doc->intSubset || doc->extSubset) {
        esito.errore = "il file dichiara una DTD o delle entità: non viene letto";
        return esito;
    }
    const xmlNode* radice = xmlDocGetRootElement(doc.get());
    FileRicevuto f;
    try {
        // The root's children are matched without regard to case or prefix, and the name of the
        // root itself is not checked. A file may hold several bodies, kept in their order.
        for (const xmlNode* c = radice ? radice->children : nullptr; c; c = c->next) {
            if (!elemento(c)) continue;
            const std::string n = maiuscolo(nome(c));
            if (n == "FATTURAELETTRONICAHEADER")
                testata(c, f);
            else if (n == "FATTURAELETTRONICABODY")
                f.corpi.push_back(corpo(c));
        }
    } catch (const FileNonValido& e) {
        // One bad number or date rejects the whole file, including bodies already read, so that no
        // partial import results.
        esito.errore = e.what();
        return esito;
    }
    esito.file = std::move(f);
    return esito;
}

// Reads the file from disk and picks the route by its extension, in either case: .p7m is unwrapped
// first, anything else is parsed as XML directly.
LetturaFile LeggiFileRicevuto(const std::string& percorso) {
    LetturaFile esito;
    std::ifstream in(percorso, std::ios::binary);
    std::error_code ec;
    const auto dimensione = std::filesystem::file_size(percorso, ec);
    // The raw file may be twice the limit because an envelope adds signature data and Base64 adds
    // a third; the XML inside is held to the single limit later. If the size cannot be read, the
    // open test below decides.
    if (!ec && dimensione > 2 * DimensioneMassima) {
        esito.errore = "il file supera i " + std::to_string(DimensioneMassima / (1024 * 1024)) +
                       " MB: non è una fattura che il sistema di interscambio consegna";
        return esito;
    }
    if (!in) {
        esito.errore = "il file non si può aprire";
        return esito;
    }
    std::ostringstream s;
    s << in.rdbuf();
    const std::string byte = s.str();
    const bool firmato = percorso.size() >= 4 && maiuscolo(percorso.substr(percorso.size() - 4)) == ".P7M";
    if (!firmato) return LeggiXmlRicevuto(byte);
    std::string errore;
    const std::optional<std::string> contenuto = ContenutoBusta(byte, errore);
    if (!contenuto) {
        esito.errore = errore;
        return esito;
    }
    return LeggiXmlRicevuto(*contenuto);
}

}  // namespace einvoice
