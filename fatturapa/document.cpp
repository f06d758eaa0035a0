/*
 * Builds a FatturaPA document as a libxml2 tree, turns it into UTF-8 text, writes that text to
 * disk and checks the tree against the schema. Documento owns the tree and frees it in its
 * destructor; a Nodo is only a pointer into it, so no Nodo may be used after its Documento is
 * gone. The file on disk holds exactly what testo() returns, so the layout picked at construction
 * governs both. Validation works on the tree, not the text, and takes one caller at a time because
 * the catalog is shared by the whole process.
 */
#include "fatturapa/document.h"

#include <libxml/catalog.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlschemas.h>
#include <libxml/xmlsave.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <unistd.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace fatturapa {

namespace {

// Borrows the string's buffer: the pointer is good only while the string lives. A temporary lasts
// until the end of the full expression, which is enough for libxml2 calls that copy their
// argument.
const xmlChar* x(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }
const xmlChar* x(const char* s) { return reinterpret_cast<const xmlChar*>(s); }

}  // namespace

// A child made apart and then appended takes no namespace (xmlNewChild would give it its parent's).
Nodo Nodo::figlio(const std::string& nome) {
    return Nodo(xmlAddChild(n_, xmlNewDocNode(n_->doc, nullptr, x(nome), nullptr)));
}

Nodo Nodo::testo(const std::string& nome, const std::string& valore) {
    Nodo n = figlio(nome);
    // Held as text: escaped when the document is written.
    xmlNodeAddContent(n.n_, x(valore));
    return n;
}

Documento::Documento(const std::string& versione, Forma forma) : doc_(xmlNewDoc(x("1.0"))), forma_(forma) {
    // The root starts without a namespace because a namespace declaration needs a node to hang on;
    // xmlSetNs binds it to "p" once that is declared.
    xmlNodePtr root = xmlNewDocNode(doc_, nullptr, x("FatturaElettronica"), nullptr);
    xmlDocSetRootElement(doc_, root);
    xmlNewProp(root, x("versione"), x(versione));
    xmlNsPtr p = xmlNewNs(root, x(NamespaceFattura), x("p"));
    xmlNewNs(root, x(NamespaceFirma), x("ds"));
    xmlNsPtr xsi = xmlNewNs(root, x(NamespaceIstanze), x("xsi"));
    xmlSetNs(root, p);
    // schemaLocation holds pairs of namespace and schema file, parted by spaces.
    xmlNewNsProp(root, xsi, x("schemaLocation"),
                 x(std::string(NamespaceFattura) + " fatturaordinaria_v1.2.1.xsd "));
}

Documento::~Documento() { xmlFreeDoc(doc_); }

Nodo Documento::radice() { return Nodo(xmlDocGetRootElement(doc_)); }

std::string Documento::testo() const {
    xmlChar* buf = nullptr;
    int n = 0;
    // libxml2 allocates the buffer, so it is copied into the string and given back with xmlFree.
    xmlDocDumpFormatMemoryEnc(doc_, &buf, &n, "UTF-8", forma_ == Forma::Rientrata ? 1 : 0);
    std::string s(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(n));
    xmlFree(buf);
    if (forma_ == Forma::Piana) {
        // libxml2 writes the namespace declarations first: the version goes back in front of them.
        const std::string tag = "<p:FatturaElettronica";
        const std::size_t inizio = s.find(tag);
        const std::size_t fine = inizio == std::string::npos ? inizio : s.find('>', inizio);
        const std::size_t v = inizio == std::string::npos ? inizio : s.find(" versione=\"", inizio);
        // The bound keeps the search inside the root's start tag, so that a later element's
        // attribute is not moved.
        if (v != std::string::npos && v < fine) {
            // 11 is the length of the searched text, from the leading space to the opening quote,
            // so this finds the closing one. The attribute stands after the tag name, so erasing
            // it first leaves the insertion point where it was.
            const std::size_t chiusa = s.find('"', v + 11);
            const std::string attributo = s.substr(v, chiusa + 1 - v);
            s.erase(v, attributo.size());
            s.insert(inizio + tag.size(), attributo);
        }
    }
    return s;
}

std::optional<std::string> Documento::salva(const std::string& percorso) const {
    namespace fs = std::filesystem;
    const std::string contenuto = testo();
    const fs::path finale(percorso);
    fs::path cartella = finale.parent_path();
    if (cartella.empty()) cartella = ".";
    // The temporary file lies in the target's own folder because rename replaces a file in one
    // step only within a file system.
    std::string modello = (cartella / ("." + finale.filename().string() + ".XXXXXX")).string();
    const int fd = mkstemp(modello.data());
    if (fd < 0) return "Impossibile scrivere nella cartella " + cartella.string() + ": " + std::strerror(errno);
    // The error code comes in by value, read before close and unlink can change errno.
    auto fallito = [&](int codice) -> std::optional<std::string> {
        ::close(fd);
        ::unlink(modello.c_str());
        return "Impossibile scrivere il file " + percorso + ": " + std::strerror(codice);
    };
    std::size_t scritti = 0;
    while (scritti < contenuto.size()) {
        const ssize_t w = ::write(fd, contenuto.data() + scritti, contenuto.size() - scritti);
        if (w < 0) {
            if (errno == EINTR) continue;
            return fallito(errno);
        }
        // write may take fewer bytes than asked; the loop goes on from there.
        scritti += static_cast<std::size_t>(w);
    }
    // mkstemp creates the file readable by its owner alone, hence the wider mode. fsync comes
    // before the rename, so that the final name does not reach the disk ahead of the contents.
    if (::fchmod(fd, 0644) != 0 || ::fsync(fd) != 0) return fallito(errno);
    // Does not go through fallito, which would close the descriptor a second time.
    if (::close(fd) != 0) {
        const int codice = errno;
        ::unlink(modello.c_str());
        return "Impossibile scrivere il file " + percorso + ": " + std::strerror(codice);
    }
    if (std::rename(modello.c_str(), percorso.c_str()) != 0) {
        const int codice = errno;
        ::unlink(modello.c_str());
        return "Impossibile scrivere il file " + percorso + ": " + std::strerror(codice);
    }
    return std::nullopt;
}

std::vector<std::string> ValidaSchema(xmlDoc* doc, const std::string& cartellaSchema) {
    namespace fs = std::filesystem;
    static std::mutex m;
    // Held to the end of the function: it guards both the remembered path and libxml2's global
    // catalog.
    std::lock_guard<std::mutex> lock(m);
    const fs::path cartella(cartellaSchema);
    static std::string catalogo;
    if (catalogo != (cartella / "catalog.xml").string()) {
        catalogo = (cartella / "catalog.xml").string();
        xmlLoadCatalog(catalogo.c_str());
    }
    std::vector<std::string> errori;
    // Captures nothing, so that it converts to the C callback libxml2 expects; the vector arrives
    // through ctx.
    auto raccogli = [](void* ctx, xmlErrorPtr e) {
        auto* v = static_cast<std::vector<std::string>*>(ctx);
        std::string s = e->message ? e->message : "errore";
        while (!s.empty() && s.back() == '\n') s.pop_back();
        v->push_back("riga " + std::to_string(e->line) + ": " + s);
    };
    const std::string xsd = (cartella / "Schema_del_file_xml_FatturaPA_v1.2.2.xsd").string();
    xmlSchemaParserCtxtPtr pc = xmlSchemaNewParserCtxt(xsd.c_str());
    xmlSchemaSetParserStructuredErrors(pc, raccogli, &errori);
    xmlSchemaPtr schema = xmlSchemaParse(pc);
    xmlSchemaFreeParserCtxt(pc);
    if (!schema) {
        errori.push_back("schema non leggibile: " + xsd);
        return errori;
    }
    xmlSchemaValidCtxtPtr vc = xmlSchemaNewValidCtxt(schema);
    xmlSchemaSetValidStructuredErrors(vc, raccogli, &errori);
    const int esito = xmlSchemaValidateDoc(vc, doc);
    // An empty list means valid, so a failure that reported no message must still add one.
    if (esito != 0 && errori.empty()) errori.push_back("documento non valido");
    xmlSchemaFreeValidCtxt(vc);
    xmlSchemaFree(schema);
    return errori;
}

}  // namespace fatturapa
