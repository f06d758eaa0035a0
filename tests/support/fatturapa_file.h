#pragma once
// A FatturaPA file written by the programs, read back: the schema's verdict, XPath over it, and the exchange
// system's checks on its figures and codes, independent of how the file was written.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "fatturapa/document.h"
#include "platform/os/datetime.h"

namespace fatturapatest {

// The schema beside the repository (../shared from the repository's root).
inline std::string cartellaSchema() { return std::string(TEST_SOURCE_DIR) + "/../shared/fatturapa"; }

// One written file, parsed, with XPath over it ("p" is the FatturaPA namespace).
class FileXml {
public:
    explicit FileXml(const std::string& percorso) : doc_(xmlReadFile(percorso.c_str(), nullptr, XML_PARSE_NONET)) {}
    // The file's text itself rather than its path.
    struct Testo {
        std::string xml;
    };
    explicit FileXml(const Testo& t)
        : doc_(xmlReadMemory(t.xml.data(), static_cast<int>(t.xml.size()), "fattura.xml", nullptr, XML_PARSE_NONET)) {}
    ~FileXml() {
        if (doc_) xmlFreeDoc(doc_);
    }
    FileXml(const FileXml&) = delete;
    FileXml& operator=(const FileXml&) = delete;

    bool letto() const { return doc_ != nullptr; }
    std::vector<std::string> errori() const { return fatturapa::ValidaSchema(doc_, cartellaSchema()); }

    std::vector<std::string> testi(const std::string& xpath) const {
        std::vector<std::string> out;
        valuta(xpath, [&](xmlXPathObjectPtr r) {
            if (!r->nodesetval) return;
            for (int i = 0; i < r->nodesetval->nodeNr; ++i) {
                xmlChar* t = xmlNodeGetContent(r->nodesetval->nodeTab[i]);
                out.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
                xmlFree(t);
            }
        });
        return out;
    }
    // The text of the only node, "(none)" or "(N nodes)" otherwise.
    std::string testo(const std::string& xpath) const {
        const std::vector<std::string> t = testi(xpath);
        if (t.size() == 1) return t.front();
        return t.empty() ? "(none)" : "(" + std::to_string(t.size()) + " nodes)";
    }
    int conta(const std::string& xpath) const { return static_cast<int>(testi(xpath).size()); }
    // The names of the children of the only node, in order.
    std::vector<std::string> figli(const std::string& xpath) const {
        std::vector<std::string> out;
        valuta(xpath, [&](xmlXPathObjectPtr r) {
            if (!r->nodesetval || r->nodesetval->nodeNr != 1) return;
            for (xmlNodePtr c = r->nodesetval->nodeTab[0]->children; c; c = c->next)
                if (c->type == XML_ELEMENT_NODE) out.emplace_back(reinterpret_cast<const char*>(c->name));
        });
        return out;
    }
    xmlDocPtr xml() const { return doc_; }

private:
    void valuta(const std::string& xpath, const std::function<void(xmlXPathObjectPtr)>& f) const {
        if (!doc_) return;
        xmlXPathContextPtr ctx = xmlXPathNewContext(doc_);
        xmlXPathRegisterNs(ctx, reinterpret_cast<const xmlChar*>("p"),
                           reinterpret_cast<const xmlChar*>(fatturapa::NamespaceFattura));
        xmlXPathObjectPtr r = xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(xpath.c_str()), ctx);
        if (r) f(r);
        xmlXPathFreeObject(r);
        xmlXPathFreeContext(ctx);
    }
    xmlDocPtr doc_;
};

inline double numeroXml(const std::string& s) { return std::strtod(s.c_str(), nullptr); }

// What the exchange system checks on the figures and codes of every file: the recipient code's length by format;
// each line's total as its price, with its discounts and surcharges in order, by its quantity, within a cent;
// Natura exactly on a zero rate; each summary's taxable amount as its lines and contributions of that rate and
// nature, within a euro, and its tax within a cent; one summary per rate and nature.
inline void ControlliDiContenuto(const FileXml& f) {
    SCOPED_TRACE("content checks");
    const std::string radice = "/p:FatturaElettronica";
    const std::string versione = f.testo(radice + "/@versione");
    EXPECT_EQ(f.testo(radice + "/FatturaElettronicaHeader/DatiTrasmissione/FormatoTrasmissione"), versione);
    const std::string codice = f.testo(radice + "/FatturaElettronicaHeader/DatiTrasmissione/CodiceDestinatario");
    EXPECT_EQ(codice.size(), versione == "FPA12" ? 6u : 7u) << codice;
    const std::string cessionario = radice + "/FatturaElettronicaHeader/CessionarioCommittente/DatiAnagrafici";
    EXPECT_GE(f.conta(cessionario + "/IdFiscaleIVA") + f.conta(cessionario + "/CodiceFiscale"), 1);
    const std::string body = radice + "/FatturaElettronicaBody";
    EXPECT_LE(f.testo(body + "/DatiGenerali/DatiGeneraliDocumento/Data"), os::toIso(os::today()).substr(0, 10));
    const auto natura = [&f](const std::string& x) { return f.conta(x + "/Natura") ? f.testo(x + "/Natura") : ""; };
    std::map<std::pair<std::string, std::string>, double> perAliquota;
    const int linee = f.conta(body + "/DatiBeniServizi/DettaglioLinee");
    for (int i = 1; i <= linee; ++i) {
        const std::string l = body + "/DatiBeniServizi/DettaglioLinee[" + std::to_string(i) + "]";
        double prezzo = numeroXml(f.testo(l + "/PrezzoUnitario"));
        for (int s = 1; s <= f.conta(l + "/ScontoMaggiorazione"); ++s) {
            const std::string sm = l + "/ScontoMaggiorazione[" + std::to_string(s) + "]";
            const double segno = f.testo(sm + "/Tipo") == "MG" ? 1 : -1;
            if (f.conta(sm + "/Importo"))
                prezzo += segno * numeroXml(f.testo(sm + "/Importo"));
            else if (f.conta(sm + "/Percentuale"))
                prezzo += segno * prezzo * numeroXml(f.testo(sm + "/Percentuale")) / 100;
        }
        const double quantita = f.conta(l + "/Quantita") ? numeroXml(f.testo(l + "/Quantita")) : 1;
        const double totale = numeroXml(f.testo(l + "/PrezzoTotale"));
        EXPECT_NEAR(totale, prezzo * quantita, 0.01 + 1e-9) << l;
        EXPECT_EQ(f.conta(l + "/Natura"), numeroXml(f.testo(l + "/AliquotaIVA")) == 0 ? 1 : 0) << l;
        perAliquota[{f.testo(l + "/AliquotaIVA"), natura(l)}] += totale;
    }
    const std::string cassa = body + "/DatiGenerali/DatiGeneraliDocumento/DatiCassaPrevidenziale";
    for (int i = 1; i <= f.conta(cassa); ++i) {
        const std::string c = cassa + "[" + std::to_string(i) + "]";
        EXPECT_EQ(f.conta(c + "/Natura"), numeroXml(f.testo(c + "/AliquotaIVA")) == 0 ? 1 : 0) << c;
        perAliquota[{f.testo(c + "/AliquotaIVA"), natura(c)}] += numeroXml(f.testo(c + "/ImportoContributoCassa"));
    }
    const int riepiloghi = f.conta(body + "/DatiBeniServizi/DatiRiepilogo");
    std::map<std::pair<std::string, std::string>, double> dichiarato;
    std::vector<std::string> chiavi;
    for (int i = 1; i <= riepiloghi; ++i) {
        const std::string r = body + "/DatiBeniServizi/DatiRiepilogo[" + std::to_string(i) + "]";
        const std::string aliquota = f.testo(r + "/AliquotaIVA");
        EXPECT_EQ(natura(r).empty(), numeroXml(aliquota) != 0) << r;
        const double imponibile = numeroXml(f.testo(r + "/ImponibileImporto"));
        const double arrotondamento = f.conta(r + "/Arrotondamento") ? numeroXml(f.testo(r + "/Arrotondamento")) : 0;
        EXPECT_NEAR(numeroXml(f.testo(r + "/Imposta")), imponibile * numeroXml(aliquota) / 100, 0.01 + 1e-9) << r;
        dichiarato[{aliquota, natura(r)}] += imponibile - arrotondamento;
        chiavi.push_back(aliquota + "/" + natura(r));
    }
    std::sort(chiavi.begin(), chiavi.end());
    EXPECT_EQ(std::unique(chiavi.begin(), chiavi.end()), chiavi.end()) << "two summaries of one rate and nature";
    for (const auto& [chiave, somma] : perAliquota) {
        ASSERT_TRUE(dichiarato.count(chiave)) << "no summary of " << chiave.first << " " << chiave.second;
        EXPECT_NEAR(dichiarato[chiave], somma, 1.0) << chiave.first << " " << chiave.second;
    }
    for (const auto& [chiave, somma] : dichiarato)
        EXPECT_TRUE(perAliquota.count(chiave) || somma == 0) << "a summary without lines: " << chiave.first;
}

}  // namespace fatturapatest
