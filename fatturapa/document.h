#pragma once
// One FatturaPA document in memory, built on libxml2: the root "p:FatturaElettronica" bound to the FatturaPA
// namespace, its children unqualified as the schema wants them, every child appended after its elder siblings
// (the writers add them in the schema's order). Text is escaped by libxml2; the file is UTF-8.
//
//     fatturapa::Documento doc("FPR12");
//     fatturapa::Nodo header = doc.radice().figlio("FatturaElettronicaHeader");
//     header.figlio("DatiTrasmissione").testo("ProgressivoInvio", "00042");
//     doc.salva(path);  // the whole file or nothing
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct _xmlDoc;
struct _xmlNode;

namespace fatturapa {

inline constexpr const char* NamespaceFattura = "http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2";
inline constexpr const char* NamespaceFirma = "http://www.w3.org/2000/09/xmldsig#";
inline constexpr const char* NamespaceIstanze = "http://www.w3.org/2001/XMLSchema-instance";

// The largest file the exchange system accepts.
inline constexpr std::size_t DimensioneMassimaFile = 5 * 1000 * 1000;

class Nodo {
public:
    explicit Nodo(_xmlNode* n) : n_(n) {}
    // A new last child, empty.
    Nodo figlio(const std::string& nome);
    // A new last child holding the text.
    Nodo testo(const std::string& nome, const std::string& valore);
    _xmlNode* xml() const { return n_; }

private:
    _xmlNode* n_;
};

// How the file is laid out: indented, or on one line with the version as the root's first attribute.
enum class Forma { Rientrata, Piana };

class Documento {
public:
    // The root with its version ("FPA12" or "FPR12") and namespace declarations.
    explicit Documento(const std::string& versione, Forma forma = Forma::Rientrata);
    ~Documento();
    Documento(const Documento&) = delete;
    Documento& operator=(const Documento&) = delete;

    Nodo radice();
    _xmlDoc* xml() const { return doc_; }
    // The file as written, UTF-8 with its declaration.
    std::string testo() const;
    // Writes the file beside `percorso` and renames it over it once whole: an existing file is replaced only by a
    // complete one. Returns the reason in Italian when it could not be written (nothing is left behind then).
    std::optional<std::string> salva(const std::string& percorso) const;

private:
    _xmlDoc* doc_;
    Forma forma_;
};

// The schema's complaints about a document (empty when it is valid): the FatturaPA schema file, with the catalog
// that maps the signature schema it imports to a local copy (both beside each other in `cartellaSchema`).
std::vector<std::string> ValidaSchema(_xmlDoc* doc, const std::string& cartellaSchema);

}  // namespace fatturapa
