#pragma once
// The printers the workstation can print to.
#include <string>
#include <vector>

namespace os {

// The destination that prints into a PDF file; the desktop's print dialog always offers it.
inline constexpr const char* kPrintToFile = "Stampa su file (PDF)";

// The CUPS destinations (queues and their instances, as "queue/instance"), then kPrintToFile: never empty.
std::vector<std::string> printerNames();
// The CUPS default destination, else kPrintToFile.
std::string defaultPrinter();

}  // namespace os
