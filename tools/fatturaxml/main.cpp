// fattura_xml ARCHIVE ID... FOLDER: the FatturaPA file of each sales invoice or credit note ID of the archive,
// written into FOLDER under the name the export proposes, as "Esporta xml" writes it but without its dialogs and
// without marking the document exported. What stops a document goes to standard error; the exit status is 0
// only when every file was written.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "einvoice/export_checks.h"
#include "einvoice/invoice_xml.h"
#include "platform/db/connection.h"
#include "platform/os/datetime.h"

namespace {

// The run's own stops, then the file.
bool scrivi(db::Connection& c, const std::string& argomento, const std::filesystem::path& cartella) {
    long long id = 0;
    try {
        std::size_t fine = 0;
        id = std::stoll(argomento, &fine);
        if (fine != argomento.size()) throw std::invalid_argument(argomento);
    } catch (const std::exception&) {
        std::fprintf(stderr, "%s: non è il numero di un documento\n", argomento.c_str());
        return false;
    }
    const std::optional<einvoice::DatiFattura> d = einvoice::LeggiFattura(c, id);
    auto ferma = [&](const std::string& perche) {
        std::fprintf(stderr, "documento %lld: %s\n", id, perche.c_str());
        return false;
    };
    if (!d) return ferma("non è una fattura o una nota di credito di vendita");
    if (d->documento.testo("DatiTrasmissione_ProgressivoInvio").empty()) return ferma(einvoice::MancaProgressivo);
    if (d->righe.empty()) return ferma(einvoice::MancanoRighe(d->notaCredito));
    if (d->cliente)
        if (auto messaggio = einvoice::ControlloCliente(*d->cliente)) return ferma(*messaggio);
    const einvoice::FileFattura file = einvoice::ScriviFattura(*d, os::today());
    if (!file.documento) {
        for (const einvoice::Problema& p : file.problemi) ferma(p.testo);
        return false;
    }
    const std::filesystem::path percorso = cartella / einvoice::NomeFileFattura(d->ditta, d->documento);
    if (auto errore = file.documento->salva(percorso.string())) return ferma(*errore);
    std::printf("%s\n", percorso.string().c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s ARCHIVE ID... FOLDER\n", argv[0]);
        return 2;
    }
    try {
        if (!std::filesystem::exists(argv[1])) {
            std::fprintf(stderr, "%s: archivio non trovato\n", argv[1]);
            return 1;
        }
        db::Connection c;
        c.connectionString = std::string("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + argv[1];
        c.open();
        bool tutti = true;
        for (int i = 2; i < argc - 1; ++i) tutti = scrivi(c, argv[i], argv[argc - 1]) && tutti;
        return tutti ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
