// The whole program on the desktop back end (offscreen), on archives filled as a firm's (see tools/fillarchive) of
// each size given with --rows (10,000, 100,000 and 1,000,000 customers unless given), and on the empty archive the
// build lays out:
//   Startup/<rows>      the forms made and the main window shown, up to its start-up sequence run and the window
//                       drawn and idle; printed as a ratio to Startup/empty;
//   OpenList/<rows>     the customer list opened as the main window's button opens it, until drawn; the counter
//                       peak_MiB is how far the process's resident memory rose meanwhile;
//   Keystroke/<rows>    a word typed letter by letter in the list's name box, each letter's search ("cerca") with the
//                       grid drawn again; KeystrokeSorted with a column title clicked first. Keystroke/empty is the
//                       drawing alone: the layer's part is dataset_bench's Keystroke.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

#include "bench/filled_archives.h"
#include "platform/desktop/qt_back_end.h"
#include "platform/desktop/screenshot.h"
#include "platform/os/text_file.h"
#include "platform/ui/application.h"
#include "registries/TfrmClienti.h"
#include "shared/Tform_DB.h"
#include "shell/TForm1.h"
#include "shell/quiescia_program.h"

namespace {

namespace fs = std::filesystem;

desktop::QtBackEnd& backEnd() {
    static desktop::QtBackEnd b;
    return b;
}

// A program folder whose path file names the archive.
fs::path programFolder(const std::string& archive) {
    static int count = 0;
    const fs::path folder = fs::temp_directory_path() / ("program_bench_" + std::to_string(::getpid()) + "_" +
                                                         std::to_string(++count));
    fs::create_directories(folder / "config");
    os::writeTextFile((folder / "percorso.txt").string(), archive + "\r\n");
    os::writeTextFile((folder / "permessi.kyv").string(), "ALL\r\n");
    fs::create_directories(folder / "help");
    os::writeTextFile((folder / "help" / "index.html").string(), "<html></html>");
    return folder;
}

// The archive of a size, 0 for the empty one (a copy, since the start-up writes to it).
std::string archiveOf(int rows) {
    if (rows > 0) return bench::filledArchive(rows);
    static const std::string copy = [] {
        const fs::path path = fs::temp_directory_path() / ("program_bench_" + std::to_string(::getpid()) + ".mdb");
        fs::copy_file(bench::emptyArchive(), path, fs::copy_options::overwrite_existing);
        return path.string();
    }();
    return copy;
}

void settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// The program, made and started as main does (without the splash window and the single-instance lock).
class Program {
public:
    explicit Program(int rows) : folder_(programFolder(archiveOf(rows))) {
        ::setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
        app_ = std::make_unique<ui::Application>(backEnd());
        app_->printerSource = [] { return std::vector<std::string>{"Stampa su file (PDF)"}; };
    }
    ~Program() {
        app_.reset();
        fs::remove_all(folder_);
    }
    void start() {
        CreaProgramma(*app_);
        Form1->CartellaProgramma = folder_.string() + "/";
        Form1->show();
        desktop::renderForm(*Form1);
        settle();
        if (!Form1->AvvioCompletato) throw std::runtime_error("the start-up did not end");
    }
    // As the main window's button opens it, but without the modal loop.
    void openList() {
        form_DB->Table7.setFilter("");
        frmClienti->show();
        desktop::renderForm(*frmClienti);
        settle();
    }

private:
    fs::path folder_;
    std::unique_ptr<ui::Application> app_;
};

double seconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

long statusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
    return 0;
}

void Startup(benchmark::State& state, int rows) {
    for (auto _ : state) {
        Program program(rows);
        const auto t = std::chrono::steady_clock::now();
        program.start();
        state.SetIterationTime(seconds(t));
    }
}

void OpenList(benchmark::State& state, int rows) {
    double peak = 0;
    for (auto _ : state) {
        Program program(rows);
        program.start();
        const long before = statusKiB("VmRSS:");
        std::ofstream("/proc/self/clear_refs") << "5";  // the high-water mark starts again from here
        const auto t = std::chrono::steady_clock::now();
        program.openList();
        state.SetIterationTime(seconds(t));
        peak = std::max(peak, (statusKiB("VmHWM:") - before) / 1024.0);
        frmClienti->hide();
    }
    state.counters["peak_MiB"] = peak;
}

void Keystroke(benchmark::State& state, int rows, bool sorted) {
    Program program(rows);
    program.start();
    program.openList();
    if (sorted) {
        ui::DBGrid& grid = frmClienti->DBGrid1;
        for (int c = 0; c < grid.columnCount(); ++c)
            if (grid.column(c).fieldName == "Citta") grid.onTitleClick(grid.column(c));
        settle();
    }
    const char* typed[] = {"r", "ro", "ros", "ross", "rossi"};
    int i = 0;
    for (auto _ : state) {
        const auto t = std::chrono::steady_clock::now();
        frmClienti->Edit1.setText(typed[i++ % 5]);
        frmClienti->Filtra.onClick();  // "cerca", as Enter in a search box
        settle();  // the grid's model told, the rows on screen read and painted again
        state.SetIterationTime(seconds(t));
    }
    frmClienti->hide();
}

// Prints each size's start-up as a ratio to the empty archive's.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs) {
            const std::string name = r.benchmark_name();
            times_[name.substr(0, name.find("/iterations"))] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void printRatios() const {
        const auto empty = times_.find("Startup/empty");
        if (empty == times_.end()) return;
        std::printf("\n%-32s %12s %12s %8s\n", "start-up", "filled", "empty", "ratio");
        for (const auto& [name, time] : times_)
            if (name.rfind("Startup/", 0) == 0 && name != empty->first)
                std::printf("%-32s %9.1f ms %9.1f ms %8.2f\n", name.c_str(), time, empty->second, time / empty->second);
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::vector<int> sizes = bench::sizesFrom(argc, argv);
    sizes.insert(sizes.begin(), 0);
    backEnd();
    for (int rows : sizes) {
        archiveOf(rows);
        const std::string n = rows ? std::to_string(rows) : "empty";
        benchmark::RegisterBenchmark(("Startup/" + n).c_str(), Startup, rows)
            ->UseManualTime()
            ->Iterations(5)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("OpenList/" + n).c_str(), OpenList, rows)
            ->UseManualTime()
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Keystroke/" + n).c_str(), Keystroke, rows, false)
            ->UseManualTime()
            ->Iterations(20)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("KeystrokeSorted/" + n).c_str(), Keystroke, rows, true)
            ->UseManualTime()
            ->Iterations(20)
            ->Unit(benchmark::kMillisecond);
    }
    // One start on each archive first, so that no case pays for the first drawing or a cold archive file.
    for (int rows : sizes) Program(rows).start();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
