#pragma once
// The report laid out on A4 pages: a list of texts, lines, boxes and pictures per page, in hundredths of a
// millimetre from the page's top left corner, ready to be drawn on a preview, a printer or a PDF file.
#include <array>
#include <string>
#include <vector>

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>

#include "apps/stampa/report_data.h"
#include "apps/stampa/report_definition.h"

namespace stampa {

struct Stile {
    double punti = 9;
    bool grassetto = false;
    bool corsivo = false;
    QColor colore = Qt::black;
};

struct Elemento {
    enum class Tipo { Testo, Linea, Riquadro, Immagine };
    Tipo tipo = Tipo::Testo;
    QRectF area;
    QString testo;
    Stile stile;
    int allineamento = 0;  // Qt::Alignment of a text
    QColor colore;         // of a line, or the filling of a box
    QImage immagine;
};

struct Pagina {
    std::vector<Elemento> elementi;
};

struct Documento {
    std::string titolo;
    bool orizzontale = false;
    std::vector<Pagina> pagine;
    // The page in hundredths of a millimetre: 21000 x 29700, or turned.
    QSizeF dimensione() const { return orizzontale ? QSizeF(29700, 21000) : QSizeF(21000, 29700); }
};

// Everything a report is drawn from.
struct DatiReport {
    Richiesta richiesta;
    std::array<Tabella, 4> fonti;  // the main statement's rows, then the sub-reports'
    Tabella ditta;
    QImage logo;
    std::string dataStampa;  // dd/mm/yyyy
};

// The font of a text style (the suite's report font, sized in hundredths of a millimetre).
QFont FontDelloStile(const Stile& stile);

// Lays the report out. The definition's name goes into the messages. Throws ErroreReport when the definition
// names a field the statements do not return.
Documento Impagina(const DefinizioneReport& definizione, const DatiReport& dati, const std::string& nome);

// The report of a request without a definition file: a table of the statement's columns (leaving out keys and
// columns empty in every row) when they fit across the page and the report is a list (Filtro), else a block of
// label and value pairs for each row; the same for each sub-report.
DefinizioneReport DefinizioneTabellare(const std::string& titolo, const DatiReport& dati, bool orizzontale);

// The title of a report file of the code table ("FattureLista.rpt" gives "Elenco fatture di vendita"); for a
// file it does not know, its name with blanks between the words.
std::string TitoloDelReport(const std::string& nomeFile);

}  // namespace stampa
