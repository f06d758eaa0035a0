#pragma once
// Drawing a laid-out report: on any Qt paint device, into a PDF file, into pictures of its pages for the
// preview, and on a printer.
#include <string>
#include <vector>

#include <QPainter>

#include "apps/stampa/report_layout.h"

namespace stampa {

// Draws a page so that it fills the painter's device (whose shape is the page's).
void DisegnaPagina(QPainter& painter, const Documento& documento, size_t pagina, const QSizeF& dimensioneDevice);

// Writes the document as a PDF file, all at once: a file that cannot be written is left as it was. Throws
// ErroreReport naming the file and the reason.
void EsportaPdf(const Documento& documento, const std::string& file);

// A page as a PNG picture of the given resolution (dots per inch), for the preview.
std::vector<unsigned char> ImmaginePagina(const Documento& documento, size_t pagina, int dpi);

// Where the pages go when the user prints from the preview.
class Stampante {
public:
    virtual ~Stampante() = default;
    // Prints the document; `scegli` asks the user for the printer first. Returns the printer's name, or an
    // empty text when the user gave up; throws ErroreReport when the printing fails.
    virtual std::string stampa(const Documento& documento, bool scegli) = 0;
};

// The workstation's printers through CUPS: the default one, or the one chosen in the print dialog (which is
// also shown when there is no default printer, and offers printing into a PDF file).
class StampanteDiSistema : public Stampante {
public:
    std::string stampa(const Documento& documento, bool scegli) override;
    // The folder the print dialog proposes for printing into a file (the options' export folder, else the user's
    // documents folder); never the program's working folder.
    std::string cartellaFile;
};

}  // namespace stampa
