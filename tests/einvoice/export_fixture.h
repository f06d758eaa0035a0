#pragma once
// The invoice and credit-note editors on a fresh archive with a company, customers, VAT codes, payment methods and
// a bank, and the reading of the files they write: the FatturaPA schema's verdict and XPath over the file.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "accounting/forms.h"
#include "einvoice/forms.h"
#include "fatturapa/document.h"
#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/test_back_end.h"
#include "registries/forms.h"
#include "sales/TForm7.h"
#include "sales/TfrmNotaCredito.h"
#include "sales/forms.h"
#include "shared/Tform_DB.h"
#include "shell/quiescia_program.h"
#include "support/archive_fixture.h"

namespace einvoicetest {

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

// What the exchange system checks on the figures and codes of every file, independently of how it was written.
void ControlliDiContenuto(const FileXml& f);

class Esportazione : public ::testing::Test {
public:
    struct MainWindow : ui::Form {
        explicit MainWindow(ui::Application& app) : ui::Form(app, "Form1") {}
    };

    Esportazione();
    ~Esportazione() override;

    void exec(const std::string& jet) { form_DB->Connessione.execute(jet); }
    std::string valore(const std::string& sql);
    void opzione(const std::string& assegnamenti) {
        exec("update opzioni set " + assegnamenti);
        form_DB->TableOpzioni.requery();
    }

    // The invoice's editor as its list opens it, with the script acting while it is shown; Indietro closes it.
    void fattura(long long id, const std::function<void(TForm7&)>& script);
    void notaCredito(long long id, const std::function<void(TfrmNotaCredito&)>& script);
    // "Esporta xml" of the invoice clicked, the save dialog answered with the file, the success awaited.
    std::string esportaFattura(long long id, const std::string& nome = "fattura.xml");
    std::string esportaNotaCredito(long long id, const std::string& nome = "nota.xml");

    testing_support::ArchiveFixture archive;
    MainWindow* mainWindow = nullptr;
    ui::test::TestBackEnd backEnd;
    ui::Application app{backEnd};
    std::filesystem::path cartella;
};

}  // namespace einvoicetest
