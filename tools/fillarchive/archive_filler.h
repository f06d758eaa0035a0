#pragma once
// Fills a copy of an archive with the work of a firm that has run for years: customers, sales and purchase
// invoices and credit notes over ten years (those of past years marked as history, as the start-up keeps them),
// their instalments (paid when due long ago) and lines. For trying the programs, and for the benchmarks, on an
// archive the size of a real one.
#include <string>

namespace fillarchive {

struct Sizes {
    int customers = 0;
    int invoices = 0;   // one instalment each
    int linesEach = 3;  // lines per invoice
};

// Copies `source` (an archive as the build lays it out) to `target`, which must not exist, and fills the copy.
// The indexes are made again after the rows, and the tables counted for the archive's choice of indexes.
// Throws std::runtime_error with the reason.
void fillCopy(const std::string& source, const std::string& target, const Sizes& sizes);

}  // namespace fillarchive
