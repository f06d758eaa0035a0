// fill_archive SOURCE TARGET ROWS [LINES]: a copy of the archive SOURCE (build/bin/archivio.mdb) at TARGET, filled
// with ROWS customers and as many invoices and instalments, and LINES lines per invoice (3 unless given).
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>

#include "tools/fillarchive/archive_filler.h"

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: %s SOURCE TARGET ROWS [LINES]\n", argv[0]);
        return 2;
    }
    try {
        fillarchive::Sizes sizes;
        sizes.customers = sizes.invoices = std::stoi(argv[3]);
        if (argc == 5) sizes.linesEach = std::stoi(argv[4]);
        if (sizes.customers < 0 || sizes.linesEach < 0) throw std::invalid_argument("negative size");
        fillarchive::fillCopy(argv[1], argv[2], sizes);
        std::printf("%s: %d customers, %d invoices and instalments, %d lines\n", argv[2], sizes.customers,
                    sizes.invoices, sizes.invoices * sizes.linesEach);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
