// importa_xml [--si|--no] ARCHIVE FILE...: imports each received FatturaPA file (plain .xml or signed .p7m) into
// the archive as the main window's import does, answering the question of a file not addressed to this company
// with --si (import it) or --no (the default). Prints per file what was stored or why nothing was; the exit
// status is 0 only when every file was read and stored.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "einvoice/import_read.h"
#include "einvoice/import_store.h"
#include "platform/db/connection.h"

int main(int argc, char** argv) {
    bool si = false;
    std::vector<std::string> argomenti;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--si")
            si = true;
        else if (a == "--no")
            si = false;
        else
            argomenti.push_back(a);
    }
    if (argomenti.size() < 2) {
        std::fprintf(stderr, "usage: %s [--si|--no] ARCHIVE FILE...\n", argv[0]);
        return 2;
    }
    try {
        if (!std::filesystem::exists(argomenti[0])) {
            std::fprintf(stderr, "%s: archivio non trovato\n", argomenti[0].c_str());
            return 1;
        }
        db::Connection c;
        c.connectionString = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + db::quoteConnectionValue(argomenti[0]);
        c.open();
        bool tutti = true;
        for (std::size_t i = 1; i < argomenti.size(); ++i) {
            const std::string& nome = argomenti[i];
            const einvoice::LetturaFile letto = einvoice::LeggiFileRicevuto(nome);
            if (!letto.file) {
                std::printf("%s: nessun documento importato: %s\n", nome.c_str(), letto.errore.c_str());
                tutti = false;
                continue;
            }
            const einvoice::EsitoImportazione esito =
                einvoice::ImportaFileRicevuto(c, *letto.file, "importa_xml", [&](const std::string& domanda) {
                    std::printf("%s: %s %s\n", nome.c_str(), domanda.c_str(), si ? "Si" : "No");
                    return si;
                });
            if (!esito.riuscito) tutti = false;
            std::printf("%s: ", nome.c_str());
            if (esito.riuscito) {
                std::printf("fornitore %lld", esito.fornitoreId);
                for (long long d : esito.documenti) std::printf(", documento %lld", d);
                for (long long d : esito.duplicati) std::printf(", già presente %lld", d);
                if (esito.fermatoDallUtente) std::printf(", non importato (non indirizzato a questa azienda)");
                std::printf("\n");
            }
            std::printf("%s\n", einvoice::MessaggioFinale(esito).c_str());
        }
        return tutti ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
