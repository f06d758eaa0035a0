#pragma once
// Archives filled as a firm's of each size (see tools/fillarchive), made once from the program folder's archive
// and kept for later runs under $QUIESCIA_BENCH_DIR (else the temporary folder), one per size and version of the
// tables; and the sizes a run measures, from "--rows=10000,100000,1000000" (these three unless given).
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tools/fillarchive/archive_filler.h"

namespace bench {

// The program folder's archive, as the build laid it out: every table, the reference rows, no work.
inline std::string emptyArchive() { return std::string(BENCH_PROGRAM_DIR) + "/archivio.mdb"; }

inline std::string tablesVersion(const std::string& archive) {
    sqlite3* h = nullptr;
    std::string version = "0";
    if (sqlite3_open_v2(archive.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, "SELECT version FROM _schema_version", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            version = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
    }
    sqlite3_close(h);
    return version;
}

inline std::filesystem::path cacheFolder() {
    const char* given = std::getenv("QUIESCIA_BENCH_DIR");
    const std::filesystem::path base = given ? std::filesystem::path(given) : std::filesystem::temp_directory_path();
    // "_2": archives whose statistics were counted in full.
    return base / ("quiescia_bench_" + tablesVersion(emptyArchive()) + "_2");
}

// The archive with `rows` customers, as many invoices and instalments and three lines per invoice.
inline std::string filledArchive(int rows) {
    const std::filesystem::path folder = cacheFolder();
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / ("archivio_" + std::to_string(rows) + ".mdb");
    if (!std::filesystem::exists(path)) {
        std::fprintf(stderr, "filling %s ...\n", path.c_str());
        const std::filesystem::path partial = folder / ("filling_" + std::to_string(rows) + ".mdb");
        std::filesystem::remove(partial);
        fillarchive::fillCopy(emptyArchive(), partial.string(), {rows, rows, 3});
        std::filesystem::rename(partial, path);
    }
    return path.string();
}

// Takes "--rows=a,b,c" out of the arguments.
inline std::vector<int> sizesFrom(int& argc, char** argv) {
    std::vector<int> sizes = {10000, 100000, 1000000};
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--rows=", 7) != 0) continue;
        sizes.clear();
        std::stringstream list(argv[i] + 7);
        for (std::string item; std::getline(list, item, ',');) sizes.push_back(std::stoi(item));
        for (int k = i; k + 1 < argc; ++k) argv[k] = argv[k + 1];
        --argc;
        --i;
    }
    return sizes;
}

}  // namespace bench
