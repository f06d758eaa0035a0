/*
 * Lists the print destinations by asking CUPS afresh at each call, and adds or falls back to
 * printing to a file, so callers get a name even when CUPS has none. Names are copied before the
 * CUPS list is freed.
 */
#include "platform/os/printers.h"

#include <cups/cups.h>

namespace os {
namespace {

std::string destName(const cups_dest_t& d) {
    return d.instance ? std::string(d.name) + "/" + d.instance : std::string(d.name);
}

}  // namespace

std::vector<std::string> printerNames() {
    cups_dest_t* dests = nullptr;
    int n = cupsGetDests(&dests);
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) names.push_back(destName(dests[i]));
    cupsFreeDests(n, dests);
    names.emplace_back(kPrintToFile);
    return names;
}

std::string defaultPrinter() {
    cups_dest_t* dests = nullptr;
    int n = cupsGetDests(&dests);
    // A null name and instance ask for the default destination.
    const cups_dest_t* d = cupsGetDest(nullptr, nullptr, n, dests);
    std::string name = d ? destName(*d) : kPrintToFile;
    cupsFreeDests(n, dests);
    return name;
}

}  // namespace os
