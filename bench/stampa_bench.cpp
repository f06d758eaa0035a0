// The report program from its start to the PDF file written, beside a bare QPdfWriter drawing the same texts.
// Both are processes started the same way: `Stampa` (copied with its report definitions into a folder of its own,
// its percorso.txt naming a copy of the 10,000 archive) reading a request to export the sales invoice list of the
// archive into a PDF file; and this program started again with --floor, which opens a QGuiApplication, reads the
// texts of the same pages (laid out here once, beforehand) and draws them into a QPdfWriter of the same page and
// resolution. Quiescia's pause of 150 ms before it starts the report program is not part of either.
// --rows= picks the archive (10000 unless given); the table after the run gives the medians and their ratio.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTextStream>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "apps/stampa/stampa_program.h"
#include "bench/filled_archives.h"
#include "platform/db/connection.h"
#include "platform/db/sqlite_functions.h"
#include "platform/os/datetime.h"
#include "platform/os/format.h"
#include "platform/os/process.h"
#include "platform/os/system_info.h"
#include "platform/os/text_file.h"
#include "shared/Tform_DB.h"

namespace {

namespace fs = std::filesystem;

// The statement of the sales invoice list's print, over the current invoices.
const char* kList =
    "SELECT fattura.*, ModPagamento.Descrizione AS ModalitaPagamento, Bank.Banca, Clienti.NominativoDocumenti, "
    "ClientiCategoria.Descrizione AS Categoria FROM (((fattura LEFT JOIN ModPagamento ON fattura.ModPagamento_Id = "
    "ModPagamento.Id) LEFT JOIN Bank ON fattura.Banca_ID = Bank.Id) LEFT JOIN Clienti ON fattura.Cliente_ID = "
    "Clienti.ID) LEFT JOIN ClientiCategoria ON Clienti.Categoria_ID = ClientiCategoria.Id WHERE fattura.Carico = "
    "false AND fattura.FattNota = false AND fattura.Storico = false ORDER BY fattura.Data, fattura.Num";

// The floor's process: the texts of the dump (one per line: page, x, y, width, height, pixels, bold, italic,
// alignment, text), drawn into the PDF file as the report program draws its texts.
int drawFloor(const std::string& dump, const std::string& pdf) {
    int argc = 1;
    char name[] = "stampa_bench";
    char* argv[] = {name, nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    QFile in(QString::fromStdString(dump));
    if (!in.open(QIODevice::ReadOnly)) return 1;
    QTextStream text(&in);
    QPdfWriter writer(QString::fromStdString(pdf));
    writer.setResolution(1200);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    const QRect area = writer.pageLayout().fullRectPixels(writer.resolution());
    painter.scale(area.width() / 21000.0, area.height() / 29700.0);
    int page = 0;
    while (!text.atEnd()) {
        const QStringList f = text.readLine().split('\t');
        if (f.size() < 10) continue;
        if (f[0].toInt() != page) {
            writer.newPage();
            page = f[0].toInt();
        }
        QFont font("DejaVu Sans");
        font.setPixelSize(f[5].toInt());
        font.setBold(f[6] == "1");
        font.setItalic(f[7] == "1");
        painter.setFont(font);
        painter.drawText(QRectF(f[1].toDouble(), f[2].toDouble(), f[3].toDouble(), f[4].toDouble()),
                         f[8].toInt() | Qt::TextSingleLine, f[9]);
    }
    painter.end();
    return 0;
}

double milliseconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct Setup {
    fs::path folder;
    std::string self, pdf, dump;
    int pages = 0;
};
Setup& setup() {
    static Setup s;
    return s;
}

void exec(sqlite3* h, const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string why = error ? error : "?";
        sqlite3_free(error);
        throw std::runtime_error(sql + ": " + why);
    }
}

// The folder of the report program, its archive and its request; the texts of the report, laid out here.
void prepare(int rows, const std::string& self) {
    Setup& s = setup();
    s.self = self;
    s.folder = fs::temp_directory_path() / ("stampa_bench_" + std::to_string(::getpid()));
    fs::create_directories(s.folder);
    const fs::path program = BENCH_PROGRAM_DIR;
    fs::copy_file(program / "Stampa", s.folder / "Stampa", fs::copy_options::overwrite_existing);
    for (const auto& f : fs::directory_iterator(program))
        if (f.path().extension() == ".rpt") fs::copy_file(f.path(), s.folder / f.path().filename());
    const fs::path archive = s.folder / "archivio.mdb";
    fs::copy_file(bench::filledArchive(rows), archive);
    os::writeTextFile((s.folder / "percorso.txt").string(), archive.string() + "\r\n");
    s.pdf = (s.folder / "lista.pdf").string();
    s.dump = (s.folder / "testi.txt").string();
    sqlite3* h = nullptr;
    sqlite3_open(archive.c_str(), &h);
    db::registerJetFunctions(h);
    const std::string computer = NomeComputerDaUsare(os::computerName());
    exec(h, "DELETE FROM TempStampa");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h,
                       "INSERT INTO TempStampa (NomeReport, Query, Filtro, Setup, PresenzaTestata, NomeComputer, "
                       "Esportazione, FileEsportazione, TipoEsportazione) VALUES ('FattureLista.rpt', ?1, 1, 0, 0, ?2, "
                       "1, ?3, 0)",
                       -1, &st, nullptr);
    sqlite3_bind_text(st, 1, kList, -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 2, computer.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 3, s.pdf.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(st) != SQLITE_DONE) throw std::runtime_error(std::string("request: ") + sqlite3_errmsg(h));
    sqlite3_finalize(st);
    sqlite3_close(h);

    // The same pages, laid out once here: their texts for the floor.
    db::Connection c;
    c.connectionString = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + archive.string();
    c.open();
    stampa::Ambiente ambiente{s.folder.string() + "/", computer, os::dateToStr(os::today())};
    const stampa::Lavoro lavoro = stampa::PreparaLavoro(c, stampa::RichiestaDellaPostazione(c, ambiente), ambiente);
    QFile out(QString::fromStdString(s.dump));
    out.open(QIODevice::WriteOnly);
    QTextStream text(&out);
    for (size_t p = 0; p < lavoro.documento.pagine.size(); ++p)
        for (const stampa::Elemento& e : lavoro.documento.pagine[p].elementi) {
            if (e.tipo != stampa::Elemento::Tipo::Testo) continue;
            QString t = e.testo;
            t.replace('\t', ' ').replace('\n', ' ');
            text << p << '\t' << e.area.x() << '\t' << e.area.y() << '\t' << e.area.width() << '\t'
                 << e.area.height() << '\t' << stampa::FontDelloStile(e.stile).pixelSize() << '\t'
                 << (e.stile.grassetto ? 1 : 0) << '\t' << (e.stile.corsivo ? 1 : 0) << '\t' << e.allineamento
                 << '\t' << t << '\n';
        }
    s.pages = static_cast<int>(lavoro.documento.pagine.size());
}

double oursMs = 0, floorMs = 0, ratio = 0;

void Stampa(benchmark::State& state) {
    Setup& s = setup();
    std::vector<double> ours, bare, ratios;
    for (auto _ : state) {
        fs::remove(s.pdf);
        auto t = std::chrono::steady_clock::now();
        if (os::runAndWait(s.self, {"--floor", s.dump, s.pdf}) != 0 || !fs::exists(s.pdf)) state.SkipWithError("floor");
        bare.push_back(milliseconds(t));
        fs::remove(s.pdf);
        t = std::chrono::steady_clock::now();
        if (os::runAndWait((s.folder / "Stampa").string()) != 0 || !fs::exists(s.pdf)) state.SkipWithError("Stampa");
        ours.push_back(milliseconds(t));
        ratios.push_back(ours.back() / bare.back());
    }
    oursMs = median(ours);
    floorMs = median(bare);
    ratio = median(ratios);
    state.counters["ours_ms"] = oursMs;
    state.counters["floor_ms"] = floorMs;
    state.counters["ratio"] = ratio;
    state.counters["pages"] = s.pages;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--floor") return drawFloor(argv[2], argv[3]);
    std::vector<int> sizes = bench::sizesFrom(argc, argv);
    const int rows = argc > 0 && sizes.size() == 3 ? 10000 : sizes.front();
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    try {
        prepare(rows, fs::canonical("/proc/self/exe").string());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        fs::remove_all(setup().folder);  // the archive's copy, not left behind
        return 1;
    }
    benchmark::RegisterBenchmark("Stampa/FattureLista", Stampa)->Iterations(9)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\nStampa, %d pages: %.1f ms, bare QPdfWriter %.1f ms, ratio %.2f\n", setup().pages, oursMs, floorMs,
                ratio);
    benchmark::Shutdown();
    fs::remove_all(setup().folder);
    return 0;
}
