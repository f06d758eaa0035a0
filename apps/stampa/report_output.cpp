/*
 * Turns a laid-out document into output by replaying its elements through a QPainter.
 * DisegnaPagina draws one page for every target, scaling page units to the size its caller passes.
 * PDF export and printing share the same page setup and page loop, while the preview paints a
 * single page into an image and returns PNG bytes. The painter must begin on the device before the
 * loop runs and end before the result is committed, encoded or reported.
 */
#include "apps/stampa/report_output.h"

#include <QBuffer>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QDir>
#include <QPrintDialog>
#include <QStandardPaths>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>

namespace stampa {
namespace {

QPageLayout impostazionePagina(const Documento& documento) {
    return QPageLayout(QPageSize(QPageSize::A4),
                       documento.orizzontale ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

// Draws every page on a paged device (PDF writer or printer), one after the other.
void disegnaTutto(QPagedPaintDevice& device, QPainter& painter, const Documento& documento, const QSizeF& area) {
    for (size_t i = 0; i < documento.pagine.size(); ++i) {
        // Beginning the painter already opens the first page, so a break comes only before later
        // ones; otherwise the output would gain a blank sheet.
        if (i > 0) device.newPage();
        DisegnaPagina(painter, documento, i, area);
    }
}

}  // namespace

void DisegnaPagina(QPainter& painter, const Documento& documento, size_t pagina, const QSizeF& dimensioneDevice) {
    const QSizeF foglio = documento.dimensione();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // From here coordinates are in hundredths of a millimetre: on a picture 826 pixels wide, 826 /
    // 21000 makes one unit about 0.04 pixels.
    painter.scale(dimensioneDevice.width() / foglio.width(), dimensioneDevice.height() / foglio.height());
    // An index past the last page makes at() throw std::out_of_range.
    for (const Elemento& e : documento.pagine.at(pagina).elementi) {
        switch (e.tipo) {
            case Elemento::Tipo::Testo:
                painter.setFont(FontDelloStile(e.stile));
                painter.setPen(e.stile.colore);
                painter.drawText(e.area, e.allineamento | Qt::TextSingleLine, e.testo);
                break;
            case Elemento::Tipo::Linea:
                // The pen width is scaled too: 20 units are 0.2 mm on any device.
                painter.setPen(QPen(e.colore, 20));
                painter.drawLine(e.area.topLeft(), e.area.bottomRight());
                break;
            case Elemento::Tipo::Riquadro: painter.fillRect(e.area, e.colore); break;
            case Elemento::Tipo::Immagine: painter.drawImage(e.area, e.immagine); break;
        }
    }
    painter.restore();
}

void EsportaPdf(const Documento& documento, const std::string& file) {
    // QSaveFile writes to a temporary file, and only commit() replaces the target, so a throw
    // before that leaves the old file intact.
    QSaveFile uscita(QString::fromStdString(file));
    if (!uscita.open(QIODevice::WriteOnly))
        throw ErroreReport("Impossibile scrivere il file di esportazione " + file + ": " +
                           uscita.errorString().toStdString());
    {
        // This block ends the painter and destroys the writer before commit(), since the PDF is
        // completed only when painting ends.
        QPdfWriter pdf(&uscita);
        pdf.setResolution(1200);
        pdf.setPageLayout(impostazionePagina(documento));
        pdf.setTitle(QString::fromStdString(documento.titolo));
        pdf.setCreator("Quiescia - Stampa");
        QPainter painter;
        if (!painter.begin(&pdf)) throw ErroreReport("Impossibile preparare il file di esportazione " + file);
        const QRect area = pdf.pageLayout().fullRectPixels(pdf.resolution());
        disegnaTutto(pdf, painter, documento, area.size());
        painter.end();
    }
    if (!uscita.commit())
        throw ErroreReport("Impossibile scrivere il file di esportazione " + file + ": " +
                           uscita.errorString().toStdString());
}

std::vector<unsigned char> ImmaginePagina(const Documento& documento, size_t pagina, int dpi) {
    const QSizeF foglio = documento.dimensione();  // hundredths of a millimetre
    // An inch is 2540 units; at 100 dpi an upright A4 page gives 826 x 1169 pixels, fractions cut
    // off.
    const QSize pixel(static_cast<int>(foglio.width() / 2540.0 * dpi), static_cast<int>(foglio.height() / 2540.0 * dpi));
    QImage immagine(pixel, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, and the page draws only its elements.
    immagine.fill(Qt::white);
    {
        QPainter painter(&immagine);
        DisegnaPagina(painter, documento, pagina, pixel);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    immagine.save(&buffer, "PNG");
    return {png.begin(), png.end()};
}

std::string StampanteDiSistema::stampa(const Documento& documento, bool scegli) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(impostazionePagina(documento));
    // Puts the origin at the paper's corner instead of the printable area's, matching the layout's
    // coordinates and the full rectangle used below.
    printer.setFullPage(true);
    printer.setDocName(QString::fromStdString(documento.titolo));
    if (scegli || QPrinterInfo::defaultPrinter().isNull()) {
        // The dialog proposes its file in the working folder: for its time, the folder meant for the files.
        struct CartellaDiLavoro {
            // Saved before the folder changes; the destructor restores it on leaving the block,
            // also on cancel or an exception.
            QString prima = QDir::currentPath();
            ~CartellaDiLavoro() { QDir::setCurrent(prima); }
        } ripristino;
        const QString cartella = QString::fromStdString(
            cartellaFile.empty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString()
                                 : cartellaFile);
        if (!cartella.isEmpty() && QDir(cartella).exists()) QDir::setCurrent(cartella);
        QPrintDialog dialogo(&printer);
        dialogo.setWindowTitle("Stampa");
        if (dialogo.exec() != QDialog::Accepted) return {};
    }
    QPainter painter;
    if (!painter.begin(&printer))
        throw ErroreReport("Impossibile stampare su " + printer.printerName().toStdString());
    // Page size and resolution are read after the dialog, which may have changed them.
    disegnaTutto(printer, painter, documento, printer.pageLayout().fullRectPixels(printer.resolution()).size());
    if (!painter.end()) throw ErroreReport("La stampa su " + printer.printerName().toStdString() + " non è riuscita");
    // When printing into a file, its name is returned instead of the printer's.
    const QString nome = printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
    return nome.toStdString();
}

}  // namespace stampa
