// Importing a received FatturaPA invoice of 2,000 lines (reading, supplier, header, lines, work rows, instalments,
// totals, one transaction), next to the floor of libxml2 parsing the same text alone. Prints the ratio.
#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "apps/common/archive_schema.h"
#include "einvoice/import_read.h"
#include "einvoice/import_store.h"
#include "platform/db/connection.h"
#include "platform/db/schema.h"

namespace {

constexpr int kLines = 2000;

// The archive gets a folder of its own for each process, so main can remove the folder whole,
// along with anything left beside the archive.
std::string archivePath() {
    static const std::string path = [] {
        auto dir = std::filesystem::temp_directory_path() / ("import_bench_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        return (dir / "archivio.mdb").string();
    }();
    return path;
}

db::Connection& connection() {
    static db::Connection c;
    if (!c.connected()) {
        c.connectionString = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + archivePath();
        c.open();
    }
    return c;
}

// Built at the first call and then shared, so the import and the bare parse work on the same
// bytes.
const std::string& invoice() {
    static const std::string text = [] {
        std::string t =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<p:FatturaElettronica versione=\"FPR12\" "
            "xmlns:p=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2\"><FatturaElettronicaHeader>"
            "<DatiTrasmissione><CodiceDestinatario>0000000</CodiceDestinatario></DatiTrasmissione><CedentePrestatore>"
            "<DatiAnagrafici><IdFiscaleIVA><IdPaese>IT</IdPaese><IdCodice>01879020517</IdCodice></IdFiscaleIVA>"
            "<Anagrafica><Denominazione>Alfa Forniture</Denominazione></Anagrafica></DatiAnagrafici><Sede>"
            "<Indirizzo>Via Roma</Indirizzo><CAP>00100</CAP><Comune>ROMA</Comune><Provincia>RM</Provincia>"
            "<Nazione>IT</Nazione></Sede></CedentePrestatore><CessionarioCommittente><DatiAnagrafici><IdFiscaleIVA>"
            "<IdPaese>IT</IdPaese><IdCodice>09876543210</IdCodice></IdFiscaleIVA></DatiAnagrafici>"
            "</CessionarioCommittente></FatturaElettronicaHeader><FatturaElettronicaBody><DatiGenerali>"
            "<DatiGeneraliDocumento><TipoDocumento>TD01</TipoDocumento><Divisa>EUR</Divisa><Data>2026-01-15</Data>"
            "<Numero>B-1</Numero></DatiGeneraliDocumento></DatiGenerali><DatiBeniServizi>";
        // The figures of a line agree with each other: 2.00 pieces at 5.00 make 10.00, less the
        // 10% discount 9.00, the PrezzoTotale given. Odd lines carry the 22% rate and even ones
        // 10%, so the totals have two rates to gather.
        for (int i = 1; i <= kLines; ++i)
            t += "<DettaglioLinee><NumeroLinea>" + std::to_string(i) + "</NumeroLinea><Descrizione>Articolo " +
                 std::to_string(i) + "</Descrizione><Quantita>2.00</Quantita><PrezzoUnitario>5.00</PrezzoUnitario>"
                 "<ScontoMaggiorazione><Tipo>SC</Tipo><Percentuale>10.00</Percentuale></ScontoMaggiorazione>"
                 "<PrezzoTotale>9.00</PrezzoTotale><AliquotaIVA>" + (i % 2 ? "22.00" : "10.00") +
                 "</AliquotaIVA></DettaglioLinee>";
        t += "</DatiBeniServizi><DatiPagamento><CondizioniPagamento>TP01</CondizioniPagamento>";
        // Two due dates give the import two instalments to store, of 10.00 each.
        for (const char* d : {"2026-02-28", "2026-03-31"})
            t += std::string("<DettaglioPagamento><ModalitaPagamento>MP05</ModalitaPagamento><DataScadenzaPagamento>") +
                 d + "</DataScadenzaPagamento><ImportoPagamento>10.00</ImportoPagamento></DettaglioPagamento>";
        t += "</DatiPagamento></FatturaElettronicaBody></p:FatturaElettronica>";
        return t;
    }();
    return text;
}

void BM_ImportaFattura(benchmark::State& state) {
    db::Connection& c = connection();
    for (auto _ : state) {
        const einvoice::LetturaFile letto = einvoice::LeggiXmlRicevuto(invoice());
        // The last argument answers true to whatever the import asks, so no run waits for a user.
        const einvoice::EsitoImportazione e =
            einvoice::ImportaFileRicevuto(c, *letto.file, "BENCH", [](const std::string&) { return true; });
        // Anything but exactly one imported document marks the case as failed with the import's
        // own message, so a failed import is not taken for a fast one.
        if (e.documenti.size() != 1) state.SkipWithError(e.errore.c_str());
        // The rows are deleted off the clock, so each iteration stores the invoice into emptied
        // tables. Only these three are cleared: whatever the import writes elsewhere stays for the
        // next iteration.
        state.PauseTiming();
        c.execute("delete from Movimenti");
        c.execute("delete from FatturaScadenze");
        c.execute("delete from fattura");
        state.ResumeTiming();
    }
}

// The floor: libxml2 parsing the same text into a tree and freeing it.
void BM_SoloLibxml2(benchmark::State& state) {
    for (auto _ : state) {
        // The size is cast because libxml2 takes it as an int; "f.xml" only names the document, no
        // such file is read, and XML_PARSE_NONET keeps the parser off the network.
        xmlDocPtr d = xmlReadMemory(invoice().data(), static_cast<int>(invoice().size()), "f.xml", nullptr,
                                    XML_PARSE_NONET);
        benchmark::DoNotOptimize(d);
        xmlFreeDoc(d);
    }
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // Results may arrive over several calls, so they are kept by name until the end; a name
        // reported again replaces its earlier time.
        for (const Run& r : runs) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void printRatio() const {
        const auto a = times_.find("BM_ImportaFattura"), b = times_.find("BM_SoloLibxml2");
        // A filter on the command line can leave out either case; no ratio is printed then, nor
        // when the divisor is zero. With 50 ms for the import and 2 ms for the parse it prints
        // 25.0.
        if (a != times_.end() && b != times_.end() && b->second > 0)
            std::printf("import / libxml2 parse of %d lines: %.1f\n", kLines, a->second / b->second);
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace

// printRatio looks for these names exactly as registered, so a renamed case needs the same change
// there. Both must also keep one time unit, since the ratio divides the reported figures as they
// are.
BENCHMARK(BM_ImportaFattura)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoloLibxml2)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    db::SchemaRegistry schema;
    apps::declareMainArchive(schema);
    // The archive has to exist with its tables before the first call of connection(), which opens
    // it.
    db::createArchive(archivePath(), schema);
    connection().execute("update opzioni set AggiornaAutomaticamenteInformazioniDaXml = true");
    // The same number as the buyer's in the invoice text, so the invoice is addressed to the
    // archive's own firm. Like the update above it changes rows already there and adds none.
    connection().execute("update ditta set PIva = '09876543210'");
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio();
    benchmark::Shutdown();
    // Closed before the removal, so the archive is no longer in use when its folder goes;
    // parent_path() is this run's own folder, not the shared temporary one.
    connection().close();
    std::filesystem::remove_all(std::filesystem::path(archivePath()).parent_path());
    return 0;
}
