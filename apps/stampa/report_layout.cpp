/*
 * Turns a report definition and its data tables into pages of positioned elements: texts, lines,
 * filled boxes and the logo, with coordinates in page units. Impagina builds one Impaginatore and
 * runs esegui, which opens a page, walks the sections in order and adds the footers at the end,
 * once the number of pages is known. The drawing methods share the cursor y_, the top of the free
 * space on the last page; a block first asks for room with assicura or entra, then places its
 * elements and moves y_ down. Cell contents come from templates expanded against a table row, and
 * Misure wraps them with the font metrics that FontDelloStile defines. DefinizioneTabellare and
 * TitoloDelReport supply a definition and a title derived from the data's columns and the file
 * name.
 */
#include "apps/stampa/report_layout.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <tuple>

#include <QFont>
#include <QFontMetricsF>
#include <QRegularExpression>

#include "platform/db/value.h"
#include "shared/money.h"

namespace stampa {
namespace {

// Page geometry, in hundredths of a millimetre.
constexpr double margineLato = 1500;
// The top margin is where y_ starts on a new page, before the company heading is drawn.
constexpr double margineAlto = 1200;
// The bottom margin and the footer's height are both taken off the page in fondo(); piedi()
// computes its line from the same two values, so a change here moves the limit of the body and the
// footer together.
constexpr double margineBasso = 1400;
constexpr double piede = 700;  // the footer line and its texts
// Applied on both sides of a cell, so a text has its column's width less 140, and a row is 140
// taller than its lines.
constexpr double cella = 70;   // the padding inside a table cell

// The light grey rules off rows and the footer; the darker one is for secondary texts, totals and
// borders. The two backgrounds mark column titles (and highlighted totals) and group titles.
const QColor grigioChiaro(0xd4, 0xd4, 0xd4);
const QColor grigio(0x60, 0x60, 0x60);
const QColor fondoTitoli(0xe8, 0xec, 0xf1);
const QColor fondoGruppi(0xf3, 0xf5, 0xf8);

// The std::string is read as UTF-8, which the accented literals of this program rely on.
QString qs(const std::string& s) { return QString::fromStdString(s); }

// Measures texts in the units of the page.
class Misure {
public:
    // Builds the metrics of a style at its first use and keeps them. The key packs the size in
    // hundredths of a point with two bits for bold and italic: 9 points bold gives 900 * 4 + 2 =
    // 3602. The colour is left out because it does not change a width; a new property of Stile
    // that does change widths must enter the key.
    const QFontMetricsF& di(const Stile& s) {
        const int chiave = static_cast<int>(s.punti * 100) * 4 + (s.grassetto ? 2 : 0) + (s.corsivo ? 1 : 0);
        auto it = metriche_.find(chiave);
        if (it == metriche_.end()) it = metriche_.emplace(chiave, QFontMetricsF(FontDelloStile(s))).first;
        return it->second;
    }
    // The height of one line is already in page units, because FontDelloStile sets the pixel size
    // in hundredths of a millimetre.
    double riga(const Stile& s) { return di(s).lineSpacing(); }
    double larghezza(const QString& t, const Stile& s) { return di(s).horizontalAdvance(t); }

    // The lines of a text within the width: words wrapped, a word too long for a line cut, "\n" kept.
    QStringList spezza(const QString& testo, double larghezza, const Stile& s) {
        // The reference stays good for the whole call, since di() keeps its metrics in a std::map,
        // whose entries do not move when others are added.
        const QFontMetricsF& fm = di(s);
        QStringList righe;
        // Empty parts are kept here, so a blank line in the text stays a blank line, and an empty
        // text still gives one empty line: callers can count on at least one.
        for (const QString& paragrafo : testo.split('\n')) {
            QString corrente;
            // Blanks are skipped as separators, so a run of them becomes one blank when the words
            // are joined again.
            for (const QString& parola : paragrafo.split(' ', Qt::SkipEmptyParts)) {
                const QString prova = corrente.isEmpty() ? parola : corrente + ' ' + parola;
                if (fm.horizontalAdvance(prova) <= larghezza) {
                    corrente = prova;
                    continue;
                }
                // The word does not fit after the current ones: they close their line and the word
                // starts the next. The check avoids an empty line when the very first word is
                // already too wide.
                if (!corrente.isEmpty()) righe << corrente;
                corrente = parola;
                // Cuts an overlong word into the longest pieces that fit. Each piece takes at
                // least one character, and a single character is accepted even if wider than the
                // column, so the loop ends for any width.
                while (fm.horizontalAdvance(corrente) > larghezza && corrente.size() > 1) {
                    // Starts one short of the whole word, which is known not to fit, and shrinks
                    // from there.
                    int n = corrente.size() - 1;
                    while (n > 1 && fm.horizontalAdvance(corrente.left(n)) > larghezza) --n;
                    righe << corrente.left(n);
                    // The rest stays in corrente, so the following words can still join it on the
                    // same line.
                    corrente = corrente.mid(n);
                }
            }
            // The last line of the paragraph has not been closed by the loop, which only writes a
            // line when the next word overflows it.
            righe << corrente;
        }
        return righe;
    }
    // At most `massimo` lines, the last one ending in "…" when some were left out.
    QStringList spezza(const QString& testo, double larghezza, const Stile& s, int massimo) {
        // The full text is wrapped first and then shortened, so massimo must be at least 1: the
        // last line kept is remade from righe[massimo - 1].
        QStringList righe = spezza(testo, larghezza, s);
        if (righe.size() > massimo) {
            QString ultima = righe[massimo - 1] + " " + righe[massimo];
            righe = righe.mid(0, massimo);
            // The "…" is added by hand because elidedText adds its own only when it has to cut;
            // after a line break the two joined lines may be short enough to fit.
            righe.back() = di(s).elidedText(ultima + "…", Qt::ElideRight, larghezza);
        }
        return righe;
    }

private:
    // A node-based map on purpose matters here: di() hands out references into it that callers
    // hold while other styles are added.
    std::map<int, QFontMetricsF> metriche_;
};

// Tells the columns that DefinizioneTabellare leaves off the print. The comparison ignores case:
// "Cliente_ID" matches through its "_id" ending, while "IdCliente" does not, because only the
// ending is looked at.
bool tecnica(const std::string& colonna) {
    std::string c;
    for (char ch : colonna) c += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return c == "id" || c == "idx" || c.ends_with("_id") || c == "nomecomputer";
}

// "NominativoDocumenti" → "Nominativo documenti", "Sede_Nazione" → "Sede nazione".
std::string parole(const std::string& nome) {
    // Built character by character, looking at the neighbours in the original name. A sequence of
    // capitals is kept together: "PartitaIVA" gives "Partita IVA", since the blank goes only
    // between a small letter and a capital, and no letter of "IVA" is followed by a small one.
    std::string out;
    for (size_t i = 0; i < nome.size(); ++i) {
        const char c = nome[i];
        if (c == '_') {
            // Leading underscores are dropped and a run of them gives one blank.
            if (!out.empty() && out.back() != ' ') out += ' ';
            continue;
        }
        const bool maiuscola = std::isupper(static_cast<unsigned char>(c));
        // The test on the previous letter also protects out.back(): a small letter was copied just
        // before, so out cannot be empty.
        if (maiuscola && i > 0 && std::islower(static_cast<unsigned char>(nome[i - 1])) && out.back() != ' ')
            out += ' ';
        // A capital becomes small only when it starts a word that is not the first, that is when a
        // small letter follows it; the first letter of the name keeps its case.
        out += (maiuscola && !out.empty() && i + 1 < nome.size() && std::islower(static_cast<unsigned char>(nome[i + 1])))
                   ? static_cast<char>(std::tolower(static_cast<unsigned char>(c)))
                   : c;
    }
    return out;
}

// Lays out one document. It keeps references to the definition and the data, which must outlive
// it, and gives its document away at the end of esegui, so an instance serves for a single run.
class Impaginatore {
public:
    // The orientation is stored before dimensione() is asked, so the page size is read from a
    // document that already has it. The margins are then subtracted from this size in utile() and
    // fondo().
    Impaginatore(const DefinizioneReport& d, const DatiReport& dati, const std::string& nome)
        : d_(d), dati_(dati), nome_(nome) {
        doc_.titolo = d.titolo;
        doc_.orizzontale = d.orizzontale;
        const QSizeF pagina = doc_.dimensione();
        larghezza_ = pagina.width();
        altezza_ = pagina.height();
        corpo_.punti = d.corpo;
    }

    // With perRiga the whole set of sections is repeated for each row of the first source, each
    // time from a new page; otherwise the sections run once. Either way at least one page is made
    // before anything is drawn.
    Documento esegui() {
        if (d_.perRiga) {
            const Tabella& principale = dati_.fonti[0];
            for (size_t r = 0; r < principale.righe.size(); ++r) {
                // Set before nuovaPagina, which compares it with primaDellaRiga_ to choose the
                // full title and expands the subtitle from this row.
                riga_ = r;
                nuovaPagina();
                sezioni();
            }
            // With no rows the loop made no page; one is opened here so that the document carries
            // a note instead of being empty.
            if (principale.righe.empty()) {
                nuovaPagina();
                nota("Nessun dato da stampare.");
            }
        } else {
            nuovaPagina();
            sezioni();
        }
        // Last, because each footer states the total number of pages.
        piedi();
        // doc_ is a member, so without the explicit move the whole document would be copied.
        return std::move(doc_);
    }

private:
    // The horizontal frame shared by all sections. On a page 21000 wide, utile() is 21000 - 2 *
    // 1500 = 18000.
    double sinistra() const { return margineLato; }
    double utile() const { return larghezza_ - 2 * margineLato; }
    // The lowest point the body may reach. On a page 29700 high it is 29700 - 1400 - 700 = 27600.
    double fondo() const { return altezza_ - margineBasso - piede; }
    bool entra(double h) const { return y_ + h <= fondo(); }
    // Makes room for a block by opening a new page when it would pass fondo(). It resets y_ in
    // that case, so a caller must compute its coordinates after this call. It does not split the
    // block: h is expected to fit in an empty page.
    void assicura(double h) {
        if (!entra(h)) nuovaPagina();
    }

    // Places a text on the last page, so a page must exist. The rectangle is in page coordinates
    // and y_ is not touched: the caller moves the cursor.
    void testo(const QRectF& r, const QString& t, const Stile& s, int allineamento = Qt::AlignLeft | Qt::AlignTop) {
        Elemento e;
        e.area = r;
        e.testo = t;
        e.stile = s;
        e.allineamento = allineamento;
        doc_.pagine.back().elementi.push_back(std::move(e));
    }
    // Horizontal lines only, as there is a single y; bordo builds its vertical sides itself.
    void linea(double x1, double y, double x2, const QColor& colore) {
        Elemento e;
        e.tipo = Elemento::Tipo::Linea;
        e.area = QRectF(QPointF(x1, y), QPointF(x2, y));
        e.colore = colore;
        doc_.pagine.back().elementi.push_back(std::move(e));
    }
    // Call it before adding the texts that stand on the background: elements keep the order in
    // which they are added.
    void riquadro(const QRectF& r, const QColor& colore) {
        Elemento e;
        e.tipo = Elemento::Tipo::Riquadro;
        e.area = r;
        e.colore = colore;
        doc_.pagine.back().elementi.push_back(std::move(e));
    }

    // The text of a field for the templates, from the row of the table (or the company, or the request).
    CercaCampo cerca(const Tabella* t, size_t riga) const {
        // The function captures the table's pointer and this, so it must be used while both are
        // alive; espandi uses it at once. A nullopt means an unknown field, which EspandiModello
        // turns into an error, while an empty string is just an empty field.
        return [this, t, riga](std::string_view campo, Formato formato) -> std::optional<std::string> {
            // Names with "@" come from the request and the print date, not from a table, and work
            // without any row.
            if (campo.starts_with("@")) {
                if (campo == "@Parametro") return dati_.richiesta.parametro;
                if (campo == "@DataStampa") return dati_.dataStampa;
                return std::nullopt;
            }
            const Tabella* fonte = t;
            size_t r = riga;
            // The prefix is six characters long: "ditta.RagSoc" becomes "RagSoc", looked up in the
            // first row of the company table whatever table and row the template belongs to.
            if (campo.starts_with("ditta.")) {
                fonte = &dati_.ditta;
                campo.remove_prefix(6);
                r = 0;
            }
            if (!fonte) return std::nullopt;
            const int i = fonte->indice(campo);
            if (i < 0) return std::nullopt;
            // The column exists but the row does not, as in an empty table: the field counts as
            // empty, not as unknown, so the subtitle of a report without data can still be
            // expanded.
            if (r >= fonte->righe.size()) return std::string();
            return FormattaValore(fonte->righe[r][static_cast<size_t>(i)], formato, fonte->tipi[static_cast<size_t>(i)]);
        };
    }
    std::string espandi(const std::string& modello, const Tabella* t, size_t riga) const {
        // The error from the template does not know which report it comes from; it is thrown again
        // with the report's name, and with a hint in Italian, since the user sees this text.
        try {
            return EspandiModello(modello, cerca(t, riga));
        } catch (const ErroreReport& e) {
            throw ErroreReport("Il report " + nome_ + " non si può stampare: " + e.what() +
                               " (il campo manca nell'istruzione del report o è scritto male)");
        }
    }

    // Draws the company's name, details and logo at the top of a page and moves y_ below them.
    // When the request asks for no heading, or there is no company row or name, nothing is drawn
    // and y_ stays at the margin.
    void intestazioneDitta() {
        const Tabella& ditta = dati_.ditta;
        if (!dati_.richiesta.presenzaTestata || ditta.righe.empty()) return;
        const std::string ragione = espandi("[{ditta.RagSoc}]", &ditta, 0);
        if (ragione.empty()) return;
        double x = sinistra();
        double altezzaLogo = 0;
        if (!dati_.logo.isNull()) {
            // Scaled to fit in 4000 by 1800 with its proportions kept: a logo of 800 by 200
            // becomes 4000 by 1000, and the texts then start 4400 further right.
            QSizeF s = QSizeF(dati_.logo.size()).scaled(QSizeF(4000, 1800), Qt::KeepAspectRatio);
            Elemento e;
            e.tipo = Elemento::Tipo::Immagine;
            e.area = QRectF(QPointF(x, y_), s);
            e.immagine = dati_.logo;
            doc_.pagine.back().elementi.push_back(std::move(e));
            x += s.width() + 400;
            altezzaLogo = s.height();
        }
        // The top of the block, kept because logo and texts grow side by side from it.
        const double y0 = y_;
        Stile nome{12, true};
        testo(QRectF(x, y_, larghezza_ - margineLato - x, misure_.riga(nome)), qs(ragione), nome);
        y_ += misure_.riga(nome);
        Stile dato{8, false, false, grigio};
        // Each bracketed part disappears when its fields are all empty, together with its
        // punctuation, so one template serves companies with complete or partial details.
        for (const char* modello : {"[{ditta.Via} {ditta.Numero}][ - {ditta.Cap} {ditta.Comune}][ ({ditta.Provincia})]",
                                    "[P. IVA {ditta.PIva}][ - C.F. {ditta.CodFisc}]",
                                    "[Tel. {ditta.Tel}][ - Cell. {ditta.Cell}][ - {ditta.Email}][ - PEC {ditta.Pec}]"}) {
            std::string riga = espandi(modello, &ditta, 0);
            // When the first part is left out, the line begins with the dash meant to separate it
            // from the second: with no P. IVA, "- C.F. ..." becomes "C.F. ...".
            if (riga.starts_with("- ")) riga.erase(0, 2);
            if (riga.empty()) continue;
            testo(QRectF(x, y_, larghezza_ - margineLato - x, misure_.riga(dato)), qs(riga), dato);
            y_ += misure_.riga(dato);
        }
        // The rule goes below whichever is taller, the texts or the logo; without the maximum, a
        // tall logo would be crossed by the line.
        y_ = std::max(y_, y0 + altezzaLogo) + 200;
        linea(sinistra(), y_, sinistra() + utile(), grigio);
        y_ += 300;
    }

    // Adds a page, puts the cursor at its top and draws the company heading and then either the
    // full title or a short continuation line. It is called from inside sections, through
    // assicura, so it must not depend on which section is being drawn.
    void nuovaPagina() {
        doc_.pagine.emplace_back();
        y_ = margineAlto;
        intestazioneDitta();
        // The page has just been added, so a size of 1 means the first one. With perRiga each
        // record has its own first page: for row 0 the mark becomes 0; a second page of row 0
        // finds it equal and prints "(segue)"; row 1 finds it different and prints the full title
        // again.
        const bool prima = doc_.pagine.size() == 1 || (d_.perRiga && primaDellaRiga_ != riga_);
        if (prima) {
            primaDellaRiga_ = riga_;
            Stile titolo{15, true};
            for (const QString& r : misure_.spezza(qs(d_.titolo), utile(), titolo)) {
                testo(QRectF(sinistra(), y_, utile(), misure_.riga(titolo)), r, titolo);
                y_ += misure_.riga(titolo);
            }
            // The subtitle is a template over the first source. Without perRiga riga_ stays 0, so
            // it takes its fields from the first row.
            const std::string sotto = d_.sottotitolo.empty() ? std::string() : espandi(d_.sottotitolo, &dati_.fonti[0], riga_);
            if (!sotto.empty()) {
                Stile s{9, false, true, grigio};
                for (const QString& r : misure_.spezza(qs(sotto), utile(), s)) {
                    testo(QRectF(sinistra(), y_, utile(), misure_.riga(s)), r, s);
                    y_ += misure_.riga(s);
                }
            }
            y_ += 400;
        } else {
            Stile s{9, true, false, grigio};
            // The subtitle names the document (its number and date) on every page.
            const std::string sotto = d_.sottotitolo.empty() ? std::string() : espandi(d_.sottotitolo, &dati_.fonti[0], riga_);
            // Elided in the middle, so that a long title loses neither its beginning nor the
            // "(segue)" at its end; the line stays single, unlike the title of the first page.
            testo(QRectF(sinistra(), y_, utile(), misure_.riga(s)),
                  misure_.di(s).elidedText(qs(d_.titolo + (sotto.empty() ? "" : " - " + sotto) + " (segue)"),
                                           Qt::ElideMiddle, utile()),
                  s);
            y_ += misure_.riga(s) + 250;
        }
    }

    // Writes into each page directly, because testo and linea reach only the last one. It must run
    // once, after all sections.
    void piedi() {
        const int totale = static_cast<int>(doc_.pagine.size());
        Stile s{7.5, false, false, grigio};
        // This is fondo() plus 250, so the footer's line stays clear of the body, which ends at
        // fondo().
        const double yl = altezza_ - margineBasso - piede + 250;
        for (int n = 0; n < totale; ++n) {
            Pagina& p = doc_.pagine[static_cast<size_t>(n)];
            Elemento l;
            l.tipo = Elemento::Tipo::Linea;
            l.area = QRectF(QPointF(sinistra(), yl), QPointF(sinistra() + utile(), yl));
            l.colore = grigioChiaro;
            p.elementi.push_back(l);
            const QRectF r(sinistra(), yl + 80, utile(), misure_.riga(s));
            // The same element serves for both texts, as push_back stores a copy: they share one
            // rectangle, the date aligned left and the page number right.
            Elemento a;
            a.area = r;
            a.stile = s;
            a.testo = qs("Stampato il " + dati_.dataStampa);
            a.allineamento = Qt::AlignLeft | Qt::AlignTop;
            p.elementi.push_back(a);
            a.testo = qs("Pagina " + std::to_string(n + 1) + " di " + std::to_string(totale));
            a.allineamento = Qt::AlignRight | Qt::AlignTop;
            p.elementi.push_back(a);
        }
    }

    // One line in italics, not wrapped, for messages such as the one for an empty list.
    void nota(const std::string& t) {
        Stile s = corpo_;
        s.corsivo = true;
        s.colore = grigio;
        assicura(misure_.riga(s));
        testo(QRectF(sinistra(), y_, utile(), misure_.riga(s)), qs(t), s);
        y_ += misure_.riga(s) + 200;
    }

    void titoloSezione(const std::string& t) {
        if (t.empty()) return;
        Stile s{corpo_.punti + 2, true};
        // Asks for three lines, not one, so that a title is not left alone at the foot of a page.
        // An empty title takes no space at all.
        assicura(misure_.riga(s) * 3);
        testo(QRectF(sinistra(), y_, utile(), misure_.riga(s)), qs(t), s);
        y_ += misure_.riga(s) + 40;
        linea(sinistra(), y_, sinistra() + utile(), grigioChiaro);
        y_ += 150;
    }

    // Draws the sections in the order of the definition, each starting where the previous one left
    // y_. The fonte of a section is used as an index without a check, so it must name an existing
    // source.
    void sezioni() {
        for (const Sezione& s : d_.sezioni) {
            switch (s.tipo) {
                case TipoSezione::Elenco: elenco(s, dati_.fonti[static_cast<size_t>(s.fonte)]); break;
                case TipoSezione::Scheda: scheda(s); break;
                case TipoSezione::Testo: paragrafi(s); break;
                case TipoSezione::Firme: firme(s); break;
                case TipoSezione::Riquadri: riquadri(s); break;
                case TipoSezione::Totali: totali(s); break;
                case TipoSezione::RiepilogoIva: riepilogoIva(s); break;
            }
        }
    }

    // --- tables ---

    struct Cornice {
        // The vectors run parallel to the section's columns; the geometry is computed once per
        // list, so headings, rows and totals line up on every page.
        std::vector<double> x, w;  // each column's left edge and width
        std::vector<int> allineamenti;
    };

    // The widest word of a column's title and values: the column is made at least that wide, so that no word
    // (a date, an amount, a fiscal code) is broken, the other columns giving up their share.
    double parolaPiuLarga(const Sezione& s, size_t colonna, const Tabella& t) {
        // Titles are measured in the smaller bold style that intestazioneColonne uses, the values
        // in the body style, after expanding the template for every row.
        const Stile titoli{corpo_.punti - 1, true};
        // Made once: compiling it for every cell cost more than measuring the words.
        static const QRegularExpression separatori("[ \n]");
        double massimo = 0;
        for (const QString& p : qs(s.colonne[colonna].titolo).split(' ', Qt::SkipEmptyParts))
            massimo = std::max(massimo, misure_.larghezza(p, titoli));
        for (size_t riga = 0; riga < t.righe.size(); ++riga)
            for (const QString& p : qs(espandi(s.colonne[colonna].modello, &t, riga)).split(separatori, Qt::SkipEmptyParts))
                massimo = std::max(massimo, misure_.larghezza(p, corpo_));
        // The padding of the cell is added, with 20 to spare: a word of 2000 asks for 2160. The
        // limit of 35% of the page keeps one very long word from taking the table over; such a
        // word is cut by spezza instead.
        return std::min(massimo + 2 * cella + 20, utile() * 0.35);
    }

    // Turns the relative widths of the definition into page units: they need not add up to 100,
    // but their sum must not be zero. Then it corrects them by the minimum of each column.
    std::vector<double> larghezze(const Sezione& s, const Tabella& t) {
        double somma = 0;
        for (const Colonna& col : s.colonne) somma += col.larghezza;
        std::vector<double> w, minimo;
        for (size_t i = 0; i < s.colonne.size(); ++i) {
            w.push_back(utile() * s.colonne[i].larghezza / somma);
            minimo.push_back(parolaPiuLarga(s, i, t));
        }
        // A few rounds: the columns below their minimum take it; the others shrink in proportion.
        for (int giro = 0; giro < 4; ++giro) {
            // What the narrow columns lack, and what the others have above their own minimum.
            double mancante = 0, cedibile = 0;
            for (size_t i = 0; i < w.size(); ++i) {
                if (w[i] < minimo[i]) mancante += minimo[i] - w[i];
                else cedibile += w[i] - minimo[i];
            }
            // Stops when no column is short of room or none can give any; the second test also
            // keeps the division below from having a zero divisor.
            if (mancante <= 0 || cedibile <= 0) break;
            // The share of its spare width that each wide column gives up. With widths 1000, 5000,
            // 4000 and minimums 1500, 3000, 3000, 500 is missing out of 3000 spare: the others
            // lose a sixth of their spare, giving 1500, 4667 and 3833, still 10000 in all. The
            // limit of 1 keeps a column from going below its minimum.
            const double quota = std::min(1.0, mancante / cedibile);
            for (size_t i = 0; i < w.size(); ++i) {
                if (w[i] < minimo[i]) w[i] = minimo[i];
                else w[i] -= (w[i] - minimo[i]) * quota;
            }
        }
        return w;
    }

    // Places the columns side by side from the left margin and settles each one's alignment.
    Cornice cornice(const Sezione& s, const Tabella& t) {
        Cornice c;
        double x = sinistra();
        const std::vector<double> w = larghezze(s, t);
        for (size_t k = 0; k < s.colonne.size(); ++k) {
            const Colonna& col = s.colonne[k];
            c.x.push_back(x);
            c.w.push_back(w[k]);
            x += w[k];
            int a = Qt::AlignLeft;
            if (col.allineamento == Allineamento::Destra) a = Qt::AlignRight;
            else if (col.allineamento == Allineamento::Centro) a = Qt::AlignHCenter;
            else if (col.allineamento == Allineamento::Automatico) {
                // An explicit alignment wins; the automatic one needs the column's field, and a
                // column made only of a template has none and is judged by its format alone.
                const int i = col.campo.empty() ? -1 : t.indice(col.campo);
                const auto tipo = i < 0 ? std::nullopt : t.tipi[static_cast<size_t>(i)];
                // The declared kind decides first. When the table declares none for the column and
                // the format is automatic too, the values themselves are looked at.
                if (AllineatoADestra(col.formato, tipo) ||
                    (col.formato == Formato::Automatico && i >= 0 && !tipo && numerica(t, i)))
                    a = Qt::AlignRight;
            }
            c.allineamenti.push_back(a | Qt::AlignTop);
        }
        return c;
    }

    // The first value that is not null decides for the column; with nothing but nulls the answer
    // is false and the column stays on the left.
    static bool numerica(const Tabella& t, int i) {
        for (const auto& r : t.righe) {
            const db::ValueKind k = r[static_cast<size_t>(i)].kind();
            if (k == db::ValueKind::Null) continue;
            return k == db::ValueKind::Integer || k == db::ValueKind::Float;
        }
        return false;
    }

    // One row of cells; the texts wrap within their column, up to `massimo` lines.
    double altezzaRiga(const Cornice& c, const std::vector<std::string>& celle, const Stile& s, int massimo) {
        // Measures a row before it is drawn, wrapping the cells as rigaCelle does; the two must
        // get the same style and limit, or the texts would not match the height reserved. Three
        // lines of 400 give 1200 + 140 = 1340. The count starts at 1, so a row is never flatter
        // than one line.
        size_t righe = 1;
        for (size_t i = 0; i < celle.size(); ++i)
            righe = std::max(righe, static_cast<size_t>(misure_.spezza(qs(celle[i]), c.w[i] - 2 * cella, s, massimo).size()));
        return static_cast<double>(righe) * misure_.riga(s) + 2 * cella;
    }
    // Draws the cells from y_ downwards, each from the top of the row. It neither checks the room
    // nor moves y_: the caller does both, with the height from altezzaRiga.
    void rigaCelle(const Cornice& c, const std::vector<std::string>& celle, const Stile& s, int massimo) {
        for (size_t i = 0; i < celle.size(); ++i) {
            const QStringList righe = misure_.spezza(qs(celle[i]), c.w[i] - 2 * cella, s, massimo);
            double y = y_ + cella;
            for (const QString& r : righe) {
                testo(QRectF(c.x[i] + cella, y, c.w[i] - 2 * cella, misure_.riga(s)), r, s, c.allineamenti[i]);
                y += misure_.riga(s);
            }
        }
    }

    // The column titles, on two lines at most. The background goes in before the texts, and the
    // room is not checked, as the callers have just asked for it or opened a page.
    void intestazioneColonne(const Sezione& s, const Cornice& c) {
        Stile st{corpo_.punti - 1, true};
        std::vector<std::string> titoli;
        for (const Colonna& col : s.colonne) titoli.push_back(col.titolo);
        const double h = altezzaRiga(c, titoli, st, 2);
        riquadro(QRectF(sinistra(), y_, utile(), h), fondoTitoli);
        rigaCelle(c, titoli, st, 2);
        y_ += h;
    }

    // The formatted sum of a column, or an empty text when its field is not among the sums;
    // rigaTotali reads that emptiness as free space for the label.
    std::string totaleColonna(const Sezione& s, const Tabella& t, size_t colonna, const std::map<std::string, double>& somme) {
        const Colonna& col = s.colonne[colonna];
        const auto it = somme.find(col.campo);
        if (it == somme.end()) return {};
        // The index is valid because elenco has refused any total on a field the table lacks.
        const int i = t.indice(col.campo);
        const auto tipo = t.tipi[static_cast<size_t>(i)];
        Formato f = col.formato;
        // The sum is a double whatever the column holds, so the automatic format is settled here
        // from the declared kind: sums of whole-number columns print without a thousands point,
        // the rest as Numero.
        if (f == Formato::Automatico) f = tipo == db::JetType::Long || tipo == db::JetType::Counter ? Formato::Intero
                                                                                                   : Formato::Numero;
        return FormattaValore(db::Value(it->second), f, tipo);
    }

    // Used for group totals, the grand total and the carried totals alike; only the label and the
    // map of sums change. It asks for its own room, and a break caused here opens a page without
    // repeating the column titles.
    void rigaTotali(const Sezione& s, const Tabella& t, const Cornice& c, const std::string& etichetta,
                    const std::map<std::string, double>& somme) {
        Stile st = corpo_;
        st.grassetto = true;
        std::vector<std::string> celle(s.colonne.size());
        for (size_t i = 0; i < s.colonne.size(); ++i) celle[i] = totaleColonna(s, t, i, somme);
        // The label goes in the first columns that hold no total.
        double larghezzaEtichetta = 0;
        // Stops at the first column with a total. If that is the very first column, the width is 0
        // and the label is not drawn.
        size_t libere = 0;
        while (libere < celle.size() && celle[libere].empty()) larghezzaEtichetta += c.w[libere++];
        const double h = altezzaRiga(c, celle, st, 2);
        assicura(h);
        linea(sinistra(), y_, sinistra() + utile(), grigio);
        // The label may run across several columns but stays on one line, cut with "…" if needed,
        // so the height computed from the cells alone is enough.
        if (larghezzaEtichetta > 0)
            testo(QRectF(sinistra() + cella, y_ + cella, larghezzaEtichetta - 2 * cella, misure_.riga(st)),
                  misure_.di(st).elidedText(qs(etichetta), Qt::ElideRight, larghezzaEtichetta - 2 * cella), st);
        rigaCelle(c, celle, st, 2);
        y_ += h + 100;
    }

    // Gives the order of the rows as a list of indices and leaves the table as it is. The fields
    // are resolved to column numbers first, so an unknown one fails before any sorting.
    std::vector<size_t> ordine(const Sezione& s, const Tabella& t) {
        std::vector<size_t> righe(t.righe.size());
        std::iota(righe.begin(), righe.end(), size_t{0});
        std::vector<int> chiavi;
        for (const std::string& c : s.ordina) {
            const int i = t.indice(c);
            if (i < 0) throw ErroreReport("Il report " + nome_ + " ordina sul campo \"" + c + "\", che l'istruzione non restituisce");
            chiavi.push_back(i);
        }
        // Stable, so rows equal on all the fields keep the order of the source; with no fields the
        // list is simply in source order.
        std::stable_sort(righe.begin(), righe.end(), [&](size_t a, size_t b) {
            for (int k : chiavi) {
                const db::Value& va = t.righe[a][static_cast<size_t>(k)];
                const db::Value& vb = t.righe[b][static_cast<size_t>(k)];
                // A null comes before any value; two nulls go on to the comparison, and the next
                // field decides if that gives no difference.
                if (va.isNull() != vb.isNull()) return va.isNull();
                const auto cmp = db::compareValues(va, vb);
                if (cmp && *cmp != 0) return *cmp < 0;
            }
            return false;
        });
        return righe;
    }

    // Draws a table: title, column headings, rows in order, and the group, page and grand totals
    // if asked for. The fields for grouping and totals are checked before the first row, so a
    // wrong definition fails with a clear message. The VAT summary also ends up here.
    void elenco(const Sezione& s, const Tabella& t) {
        titoloSezione(s.titolo);
        // Comes before the columns are even looked at, so a section without columns can still
        // print its note when there are no rows.
        if (t.righe.empty()) {
            nota(s.vuoto.empty() ? "Nessun dato da stampare." : s.vuoto);
            return;
        }
        if (s.colonne.empty()) return;
        const Cornice c = cornice(s, t);
        int gruppo = -1;
        if (!s.gruppo.empty()) {
            gruppo = t.indice(s.gruppo);
            if (gruppo < 0)
                throw ErroreReport("Il report " + nome_ + " raggruppa sul campo \"" + s.gruppo + "\", che l'istruzione non restituisce");
        }
        for (const std::string& campo : s.totali)
            if (t.indice(campo) < 0)
                throw ErroreReport("Il report " + nome_ + " somma il campo \"" + campo + "\", che l'istruzione non restituisce");
        // Room for the headings and a little more, so that they do not close a page by themselves.
        assicura(misure_.riga(corpo_) * 4);
        intestazioneColonne(s, c);
        // The sums since the start of the list and since the start of the current group, by field
        // name.
        std::map<std::string, double> generali, parziali;
        auto somma = [&](size_t riga) {
            for (const std::string& campo : s.totali) {
                const db::Value& v = t.righe[riga][static_cast<size_t>(t.indice(campo))];
                // A null counts as zero but still creates the entry, so a column of nulls prints a
                // total of zero instead of a blank.
                const double n = v.isNull() ? 0 : v.asFloat();
                generali[campo] += n;
                parziali[campo] += n;
            }
        };
        // A page break inside the list: with carried totals, the running totals close the page and open the next.
        const bool riporto = s.riporto && !s.totali.empty();
        Stile grassetto = corpo_;
        grassetto.grassetto = true;
        // The height of a one-line rigaTotali with its 100 of space below. It is kept free at each
        // check, so that the "A riportare" line fits when the page is closed; otherwise that line
        // would itself break the page.
        const double riserva = riporto ? misure_.riga(grassetto) + 2 * cella + 100 : 0;
        // Closes the page and opens the next with the headings repeated. The order matters: "A
        // riportare" must be drawn while the old page is still the last one.
        auto aCapo = [&] {
            if (riporto) rigaTotali(s, t, c, "A riportare", generali);
            nuovaPagina();
            intestazioneColonne(s, c);
            if (riporto) rigaTotali(s, t, c, "Riporto", generali);
        };
        std::optional<std::string> gruppoCorrente;
        std::string titoloGruppo;
        // A group is a run of neighbouring rows with the same key, so the definition must sort by
        // the group's field first: otherwise the same group would appear, with its own total, more
        // than once.
        for (size_t riga : ordine(s, t)) {
            if (gruppo >= 0) {
                // Keys are compared as printed text, so values that look the same on paper fall in
                // one group.
                const std::string chiave = FormattaValore(t.righe[riga][static_cast<size_t>(gruppo)], Formato::Automatico,
                                                          t.tipi[static_cast<size_t>(gruppo)]);
                if (!gruppoCorrente || chiave != *gruppoCorrente) {
                    // A change of key closes the previous group first; for the first row there is
                    // none to close. The partial sums are cleared only after they have been
                    // printed.
                    if (gruppoCorrente && !s.totali.empty()) rigaTotali(s, t, c, "Totale " + titoloGruppo, parziali);
                    parziali.clear();
                    gruppoCorrente = chiave;
                    // The title is expanded from the first row of the group and kept, because the
                    // total line of the group uses it again later.
                    titoloGruppo = espandi(s.titoloGruppo, &t, riga);
                    // For a group whose title comes out empty: a group field "CodiceReparto" gives
                    // "(senza Codice reparto)".
                    if (titoloGruppo.empty()) titoloGruppo = "(senza " + parole(s.gruppo) + ")";
                    Stile st = corpo_;
                    st.grassetto = true;
                    const double h = misure_.riga(st) + 2 * cella;
                    // Three lines' height, so that the group's title is followed by at least some
                    // of its rows on the same page.
                    if (!entra(h * 3 + riserva)) aCapo();
                    riquadro(QRectF(sinistra(), y_, utile(), h), fondoGruppi);
                    testo(QRectF(sinistra() + cella, y_ + cella, utile() - 2 * cella, misure_.riga(st)), qs(titoloGruppo), st);
                    y_ += h;
                }
            }
            std::vector<std::string> celle;
            for (const Colonna& col : s.colonne) celle.push_back(espandi(col.modello, &t, riga));
            // Six lines per cell at most; the limit is repeated in rigaCelle below and must stay
            // the same in both.
            const double h = altezzaRiga(c, celle, corpo_, 6);
            if (!entra(h + riserva)) aCapo();
            rigaCelle(c, celle, corpo_, 6);
            y_ += h;
            linea(sinistra(), y_, sinistra() + utile(), grigioChiaro);
            // After the row is drawn and not before: if the row goes to a new page, the totals
            // carried over must cover only the rows already printed.
            somma(riga);
        }
        // The last group has no following key to close it, so its total is printed here.
        if (gruppoCorrente && !s.totali.empty()) rigaTotali(s, t, c, "Totale " + titoloGruppo, parziali);
        y_ += 120;
        if (!s.totali.empty()) rigaTotali(s, t, c, gruppo >= 0 ? "Totale generale" : "Totale", generali);
        if (!s.conteggio.empty()) {
            Stile st = corpo_;
            assicura(misure_.riga(st));
            testo(QRectF(sinistra(), y_, utile(), misure_.riga(st)),
                  qs(s.conteggio + ": " + std::to_string(t.righe.size())), st);
            y_ += misure_.riga(st);
        }
        y_ += 400;
    }

    // --- one record ---

    void scheda(const Sezione& s) {
        // Prints a record as label and value, one field below the other: a single row, or all rows
        // of the source when tutte is set.
        const Tabella& t = dati_.fonti[static_cast<size_t>(s.fonte)];
        titoloSezione(s.titolo);
        if (t.righe.empty()) {
            nota("Nessun dato da stampare.");
            return;
        }
        // The row number is brought back within the table; the subtraction is sound because an
        // empty table has already returned.
        const size_t da = s.tutte ? 0 : std::min(rigaDi(s), t.righe.size() - 1);
        const size_t a = s.tutte ? t.righe.size() : da + 1;
        Stile etichetta = corpo_;
        etichetta.grassetto = true;
        // Labels take 30% of the width and values the rest; the 200 taken off when wrapping keeps
        // the two columns apart.
        const double we = utile() * 0.3;
        for (size_t riga = da; riga < a; ++riga) {
            if (riga > da) {
                assicura(400);
                linea(sinistra(), y_ + 150, sinistra() + utile(), grigioChiaro);
                y_ += 350;
            }
            for (const Colonna& col : s.colonne) {
                const std::string valore = espandi(col.modello, &t, riga);
                // An empty field leaves out its label too, so a card shows only what is filled in.
                if (valore.empty()) continue;
                const QStringList righe = misure_.spezza(qs(valore), utile() - we - 200, corpo_);
                const QStringList righeEtichetta = misure_.spezza(qs(col.titolo), we - 200, etichetta);
                // The taller side sets the height. Label and value are then kept on the same page
                // by the single request for room.
                const double h = static_cast<double>(std::max(righe.size(), righeEtichetta.size())) * misure_.riga(corpo_) + 90;
                assicura(h);
                double y = y_;
                for (const QString& r : righeEtichetta) {
                    testo(QRectF(sinistra(), y, we - 200, misure_.riga(etichetta)), r, etichetta);
                    y += misure_.riga(etichetta);
                }
                // Back to the top of the field, since the labels have moved y down.
                y = y_;
                for (const QString& r : righe) {
                    testo(QRectF(sinistra() + we, y, utile() - we, misure_.riga(corpo_)), r, corpo_);
                    y += misure_.riga(corpo_);
                }
                y_ += h;
            }
        }
        y_ += 300;
    }

    // With perRiga, sections on the first source follow the record being printed; those on other
    // sources read their first row.
    size_t rigaDi(const Sezione& s) const { return d_.perRiga && s.fonte == 0 ? riga_ : 0; }

    // Running text: each entry is a template, wrapped over the full width.
    void paragrafi(const Sezione& s) {
        const Tabella& t = dati_.fonti[static_cast<size_t>(s.fonte)];
        titoloSezione(s.titolo);
        for (const std::string& p : s.testi) {
            const std::string testoParagrafo = espandi(p, &t, rigaDi(s));
            // A paragraph whose fields are all empty leaves neither a line nor its gap.
            if (testoParagrafo.empty()) continue;
            for (const QString& r : misure_.spezza(qs(testoParagrafo), utile(), corpo_)) {
                // Room is asked line by line, so a long paragraph flows on to the next page
                // instead of moving there whole.
                assicura(misure_.riga(corpo_));
                testo(QRectF(sinistra(), y_, utile(), misure_.riga(corpo_)), r, corpo_);
                y_ += misure_.riga(corpo_);
            }
            y_ += misure_.riga(corpo_) * 0.6;
        }
        y_ += 200;
    }

    // Signature spaces side by side, each a line with its caption below. The whole block is kept
    // on one page.
    void firme(const Sezione& s) {
        if (s.testi.empty()) return;
        const Tabella& t = dati_.fonti[static_cast<size_t>(s.fonte)];
        Stile st{corpo_.punti - 1, false, false, grigio};
        const double h = 1500 + misure_.riga(st) * 2;
        assicura(h);
        const double spazio = 1500;
        const double n = static_cast<double>(s.testi.size());
        // One signature alone goes on the right, as wide as one of two.
        const double w = (utile() - spazio * (std::max(n, 2.0) - 1)) / std::max(n, 2.0);
        // With a usable width of 18000, one signature is (18000 - 1500) / 2 = 8250 wide and starts
        // at 11250; three are (18000 - 3000) / 3 = 5000 each and start at the left margin.
        const double inizio = n == 1 ? sinistra() + utile() - w : sinistra();
        for (size_t i = 0; i < s.testi.size(); ++i) {
            const double x = inizio + static_cast<double>(i) * (w + spazio);
            // The 1300 above the line is the space to sign in; with the caption's two lines below
            // it the block stays within h.
            const double yl = y_ + 1300;
            linea(x, yl, x + w, Qt::black);
            testo(QRectF(x, yl + 60, w, misure_.riga(st) * 2), qs(espandi(s.testi[i], &t, rigaDi(s))), st,
                  Qt::AlignHCenter | Qt::AlignTop);
        }
        y_ += h;
    }

    // --- documents ---

    void bordo(const QRectF& r, const QColor& colore) {
        // Four lines, without a background. The two vertical ones reuse one element, since
        // push_back copies it.
        linea(r.left(), r.top(), r.right(), colore);
        linea(r.left(), r.bottom(), r.right(), colore);
        Elemento e;
        e.tipo = Elemento::Tipo::Linea;
        e.colore = colore;
        e.area = QRectF(QPointF(r.left(), r.top()), QPointF(r.left(), r.bottom()));
        doc_.pagine.back().elementi.push_back(e);
        e.area = QRectF(QPointF(r.right(), r.top()), QPointF(r.right(), r.bottom()));
        doc_.pagine.back().elementi.push_back(e);
    }

    // Boxes side by side, in two passes: the first wraps the texts and finds the tallest box, the
    // second draws. The height must be known beforehand, because all boxes share it and the row of
    // boxes must not be split between pages.
    void riquadri(const Sezione& s) {
        if (s.riquadri.empty()) return;
        const Tabella& t = dati_.fonti[static_cast<size_t>(s.fonte)];
        const double spazio = 300, dentro = 150;
        double somma = 0;
        for (const Riquadro& r : s.riquadri) somma += r.larghezza;
        // The gaps are taken off before the width is shared out: with 18000 and two equal boxes,
        // 17700 is left and each gets 8850.
        const double disponibile = utile() - spazio * static_cast<double>(s.riquadri.size() - 1);
        const Stile didascalia{corpo_.punti - 1.5, true, false, grigio};
        Stile forte = corpo_;
        forte.grassetto = true;
        // A box measured but not yet drawn: each wrapped line carries a flag for the bold style,
        // so the second pass need not expand or wrap again.
        struct Blocco {
            double x, w;
            std::vector<std::pair<QString, bool>> righe;
            double h;
        };
        std::vector<Blocco> blocchi;
        double x = sinistra(), altezza = 0;
        int pieni = 0;
        for (const Riquadro& r : s.riquadri) {
            Blocco b{x, disponibile * r.larghezza / somma, {}, 0};
            x += b.w + spazio;
            // The title's 40 of space is used again when drawing; the two must agree, or the texts
            // would overrun the border.
            b.h = 2 * dentro + (r.titolo.empty() ? 0 : misure_.riga(didascalia) + 40);
            for (const Colonna& c : r.righe) {
                // With an empty table the templates are not expanded at all, so fixed words in
                // them do not make a box look filled.
                const std::string v = t.righe.empty() ? std::string() : espandi(c.modello, &t, rigaDi(s));
                if (v.empty()) continue;
                const Stile& st = c.evidenza ? forte : corpo_;
                for (const QString& l : misure_.spezza(qs(v), b.w - 2 * dentro, st)) {
                    b.righe.emplace_back(l, c.evidenza);
                    b.h += misure_.riga(st);
                }
            }
            altezza = std::max(altezza, b.h);
            pieni += b.righe.empty() ? 0 : 1;
            blocchi.push_back(std::move(b));
        }
        // Decided before the section's title is drawn, so an empty section leaves no trace. A
        // single empty box among filled ones is still drawn, to keep the row even.
        if (pieni == 0) return;  // nothing to show in any block
        titoloSezione(s.titolo);
        assicura(altezza);
        for (size_t i = 0; i < blocchi.size(); ++i) {
            const Blocco& b = blocchi[i];
            // y_ is read only now, after assicura may have moved it to a new page; the boxes' x
            // does not depend on the page.
            bordo(QRectF(b.x, y_, b.w, altezza), grigio);
            double y = y_ + dentro;
            const std::string& titolo = s.riquadri[i].titolo;
            if (!titolo.empty()) {
                testo(QRectF(b.x + dentro, y, b.w - 2 * dentro, misure_.riga(didascalia)), qs(titolo).toUpper(), didascalia);
                y += misure_.riga(didascalia) + 40;
            }
            for (const auto& [l, evidenza] : b.righe) {
                const Stile& st = evidenza ? forte : corpo_;
                testo(QRectF(b.x + dentro, y, b.w - 2 * dentro, misure_.riga(st)), l, st);
                y += misure_.riga(st);
            }
        }
        y_ += altezza + 300;
    }

    // Judges the formatted text, not the number: "0,00" and "-0,00" are zero, "10,00" is not
    // because of the 1, and a text without digits is not an amount and gives false.
    static bool importoZero(const std::string& v) {
        bool cifre = false;
        for (char c : v) {
            if (c >= '1' && c <= '9') return false;
            if (c == '0') cifre = true;
        }
        return cifre;
    }

    // The box of totals at the right of the page, one line per amount, with the highlighted ones
    // larger, bold and on a background.
    void totali(const Sezione& s) {
        const Tabella& t = dati_.fonti[static_cast<size_t>(s.fonte)];
        titoloSezione(s.titolo);
        Stile forte{corpo_.punti + 1, true};
        std::vector<std::pair<std::string, std::string>> righe;
        std::vector<bool> evidenza;
        for (const Colonna& c : s.colonne) {
            const std::string v = t.righe.empty() ? std::string() : espandi(c.modello, &t, rigaDi(s));
            // Zero or empty amounts are left out, except the highlighted ones, which are printed
            // whatever their value.
            if (!c.evidenza && (v.empty() || importoZero(v))) continue;
            righe.emplace_back(c.titolo, v);
            evidenza.push_back(c.evidenza);
        }
        if (righe.empty()) return;
        // 42% of the usable width, but not under 7000: with 18000 it is 7560, set against the
        // right margin.
        const double w = std::max(utile() * 0.42, 7000.0), x = sinistra() + utile() - w, dentro = 150;
        double h = 0;
        for (size_t i = 0; i < righe.size(); ++i) h += misure_.riga(evidenza[i] ? forte : corpo_) + 2 * cella;
        assicura(h);
        bordo(QRectF(x, y_, w, h), grigio);
        double y = y_;
        for (size_t i = 0; i < righe.size(); ++i) {
            const Stile& st = evidenza[i] ? forte : corpo_;
            const double hr = misure_.riga(st) + 2 * cella;
            if (evidenza[i]) {
                riquadro(QRectF(x, y, w, hr), fondoTitoli);
                linea(x, y, x + w, grigio);
            }
            // The amount gets the width it needs and the label what is left, so it is the label
            // that is shortened when the two do not fit.
            const double wv = misure_.larghezza(qs(righe[i].second), st) + 100;
            testo(QRectF(x + dentro, y + cella, w - 2 * dentro - wv, misure_.riga(st)),
                  misure_.di(st).elidedText(qs(righe[i].first), Qt::ElideRight, w - 2 * dentro - wv), st);
            testo(QRectF(x + w - dentro - wv, y + cella, wv, misure_.riga(st)), qs(righe[i].second), st,
                  Qt::AlignRight | Qt::AlignTop);
            y += hr;
        }
        // The border is added again after the rows, because the highlighted backgrounds reach its
        // edges and come later than the first one.
        bordo(QRectF(x, y_, w, h), grigio);
        y_ += h + 400;
    }

    // The VAT summary as a table of its own: one row per rate and nature, in order of rate, then nature.
    void riepilogoIva(const Sezione& s) {
        const Tabella& t = dati_.fonti[static_cast<size_t>(s.fonte)];
        // Column numbers in the order of CampiRiepilogoIva. The code below relies on that order: 0
        // quantity, 1 price, 2 discount, 3 rate, 4 nature, 5 description.
        std::vector<int> i;
        for (const std::string& c : CampiRiepilogoIva) {
            i.push_back(t.indice(c));
            if (i.back() < 0)
                throw ErroreReport("Il report " + nome_ + " riassume l'IVA dal campo \"" + c +
                                   "\", che l'istruzione non restituisce");
        }
        // A null price, discount or rate counts as zero.
        auto numero = [&](const std::vector<db::Value>& r, int k) {
            const db::Value& v = r[static_cast<size_t>(i[static_cast<size_t>(k)])];
            return v.isNull() ? 0.0 : v.asFloat();
        };
        auto testoDi = [&](const std::vector<db::Value>& r, int k) {
            const db::Value& v = r[static_cast<size_t>(i[static_cast<size_t>(k)])];
            return v.isNull() ? std::string() : v.asString();
        };
        // The sums of one pair of rate and nature; the description is that of the first row met.
        struct Gruppo {
            double aliquota;
            std::string natura, descrizione;
            double netto = 0, iva = 0;
        };
        std::vector<Gruppo> gruppi;
        for (const auto& r : t.righe) {
            // A row without a quantity is not an amount and is skipped; a quantity of zero is
            // kept.
            if (r[static_cast<size_t>(i[0])].isNull()) continue;
            const double q = numero(r, 0), prezzo = numero(r, 1), sconto = numero(r, 2), aliquota = numero(r, 3);
            const std::string natura = testoDi(r, 4);
            // The nature is part of the key, so rows with the same rate but different natures stay
            // apart.
            auto g = std::find_if(gruppi.begin(), gruppi.end(),
                                  [&](const Gruppo& x) { return x.aliquota == aliquota && x.natura == natura; });
            if (g == gruppi.end()) g = gruppi.insert(gruppi.end(), Gruppo{aliquota, natura, testoDi(r, 5)});
            g->netto += CalcolaImponibileRiga(0, q, prezzo, sconto, 0, 0, 0);
            g->iva += CalcolaImpostaRiga(0, q, prezzo, aliquota, sconto, 0, 0, 0);
        }
        // Sorted only after all rows are gathered; std::tie compares the rate first and looks at
        // the nature when the rates are equal.
        std::sort(gruppi.begin(), gruppi.end(), [](const Gruppo& a, const Gruppo& b) {
            return std::tie(a.aliquota, a.natura) < std::tie(b.aliquota, b.natura);
        });
        // A table made in memory, with the same shape as one from a source, so that elenco can lay
        // it out. The cells of a row must follow the order of colonne and tipi.
        Tabella riepilogo;
        riepilogo.colonne = {"Aliquota", "Descrizione", "Imponibile", "Imposta", "Totale"};
        riepilogo.tipi = {db::JetType::Text, db::JetType::Text, db::JetType::Double, db::JetType::Double,
                          db::JetType::Double};
        for (const Gruppo& g : gruppi) {
            // Rounded on the sum of the group, before the total is taken, so that taxable amount
            // and tax as printed add up to the total as printed.
            const double netto = ArrotondaEuro(g.netto), iva = ArrotondaEuro(g.iva);
            // The nature, when there is one, takes the place of the percentage in the first
            // column.
            riepilogo.righe.push_back({db::Value(g.natura.empty() ? FormattaValore(db::Value(g.aliquota), Formato::Percentuale)
                                                                  : g.natura),
                                       db::Value(g.descrizione), db::Value(netto), db::Value(iva),
                                       db::Value(netto + iva)});
        }
        Sezione tabella;
        tabella.titolo = s.titolo;
        tabella.vuoto = "Nessuna riga con quantità.";
        auto colonna = [](const char* titolo, const char* campo, double larghezza, Formato f, Allineamento a) {
            Colonna c;
            c.titolo = titolo;
            c.campo = campo;
            // The template repeats the format of the column: "Imponibile" with Euro gives
            // "{Imponibile:euro}", a text column just "{Descrizione}". The format set below serves
            // for alignment and totals.
            c.modello = "{" + std::string(campo) + (f == Formato::Euro ? ":euro}" : "}");
            c.larghezza = larghezza;
            c.formato = f;
            c.allineamento = a;
            return c;
        };
        tabella.colonne = {colonna("Aliquota / Natura", "Aliquota", 12, Formato::Testo, Allineamento::Centro),
                           colonna("Descrizione", "Descrizione", 34, Formato::Testo, Allineamento::Sinistra),
                           colonna("Imponibile", "Imponibile", 16, Formato::Euro, Allineamento::Destra),
                           colonna("Imposta", "Imposta", 16, Formato::Euro, Allineamento::Destra),
                           colonna("Totale", "Totale", 16, Formato::Euro, Allineamento::Destra)};
        // These names must match both the table's columns and the campo of the section's columns,
        // or the sums would be refused or have no place to appear.
        tabella.totali = {"Imponibile", "Imposta", "Totale"};
        // The table and section are local; this is sound because elenco copies the finished texts
        // into the document and keeps no reference to them.
        elenco(tabella, riepilogo);
    }

    // References to the caller's objects: they are read throughout the run and not copied.
    const DefinizioneReport& d_;
    const DatiReport& dati_;
    std::string nome_;
    Documento doc_;
    Misure misure_;
    Stile corpo_;
    // The page size is fixed by the constructor; y_ is reset by each new page and otherwise moves
    // downwards as blocks are added.
    double larghezza_ = 0, altezza_ = 0, y_ = 0;
    // The row of the first source being printed; it stays 0 unless the report runs per row.
    size_t riga_ = 0;
    // The row whose full title was printed last. The starting value is the largest size_t, which
    // equals no row number.
    size_t primaDellaRiga_ = static_cast<size_t>(-1);
};

}  // namespace

// The size is given in pixels with one pixel standing for a hundredth of a millimetre: 12 points
// are 12 * 2540 / 72 = 423.3, rounded to 423. Misure measures with this font, so texts have to be
// drawn with it too, or lines wrapped to fit could overrun their boxes.
QFont FontDelloStile(const Stile& stile) {
    QFont f("DejaVu Sans");
    f.setPixelSize(static_cast<int>(std::lround(stile.punti * 2540.0 / 72.0)));
    f.setBold(stile.grassetto);
    f.setItalic(stile.corsivo);
    // Hinting would adjust the glyphs to a screen's pixels; without it widths measured at this
    // size hold when the page is scaled.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(true);
    // No ligatures, so that the PDF's text reads "fi", not its ligature.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

// The object lives only for this call, so the references it keeps to the arguments are enough. An
// ErroreReport from a template or a missing field passes through to the caller.
Documento Impagina(const DefinizioneReport& definizione, const DatiReport& dati, const std::string& nome) {
    return Impaginatore(definizione, dati, nome).esegui();
}

// Derives a definition from the tables themselves, one section per source with a statement:
// columns with something to show are kept, and each section becomes a table or a set of cards
// according to their number.
DefinizioneReport DefinizioneTabellare(const std::string& titolo, const DatiReport& dati, bool orizzontale) {
    DefinizioneReport d;
    d.titolo = titolo;
    d.orizzontale = orizzontale;
    if (!dati.richiesta.parametro.empty()) d.sottotitolo = "Saldo iniziale: " + dati.richiesta.parametro;
    // The most columns a table may have on a landscape or portrait page; with more, the section
    // becomes cards.
    const size_t massimo = orizzontale ? 11 : 8;
    for (int fonte = 0; fonte < 4; ++fonte) {
        if (dati.richiesta.istruzioni[static_cast<size_t>(fonte)].empty()) continue;
        const Tabella& t = dati.fonti[static_cast<size_t>(fonte)];
        std::vector<size_t> visibili;
        std::vector<double> larghezze;
        for (size_t i = 0; i < t.colonne.size(); ++i) {
            if (tecnica(t.colonne[i])) continue;
            // The length in bytes of the longest printed value. It serves both to drop columns
            // with nothing in them and to share out the width.
            size_t piuLungo = 0;
            for (const auto& r : t.righe) {
                const std::string v = FormattaValore(r[i], Formato::Automatico, t.tipi[i]);
                // A "No" counts as nothing, so a Yes/No column appears only if at least one row
                // says yes.
                if (v.empty() || (t.tipi[i] == db::JetType::YesNo && v == "No")) continue;
                piuLungo = std::max(piuLungo, v.size());
            }
            if (piuLungo == 0) continue;
            visibili.push_back(i);
            // A relative width, from the longer of title and values, held between 4 and 30: a
            // column of short codes keeps some room, and a long note of 200 characters counts as
            // 30. larghezze later turns it into page units.
            larghezze.push_back(std::clamp(static_cast<double>(std::max(piuLungo, parole(t.colonne[i]).size())), 4.0, 30.0));
        }
        Sezione s;
        s.fonte = fonte;
        if (fonte > 0) s.titolo = "Dettaglio " + std::to_string(fonte);
        // The first source becomes a table only when the request has a filter; the detail sources
        // may always do so if their columns are few enough.
        const bool tabella = visibili.size() <= massimo && (dati.richiesta.filtro || fonte > 0);
        s.tipo = tabella ? TipoSezione::Elenco : TipoSezione::Scheda;
        // Only the cards look at this: all rows are printed, not just the first.
        s.tutte = true;
        for (size_t k = 0; k < visibili.size(); ++k) {
            Colonna c;
            c.campo = t.colonne[visibili[k]];
            c.modello = "{" + c.campo + "}";
            c.titolo = parole(c.campo);
            c.larghezza = larghezze[k];
            s.colonne.push_back(std::move(c));
        }
        if (tabella) s.conteggio = "Righe";
        // Without rows no column counts as visible. The section is made a list, which prints its
        // note for empty data before it needs any column.
        if (visibili.empty() && t.righe.empty()) s.tipo = TipoSezione::Elenco;
        d.sezioni.push_back(std::move(s));
    }
    return d;
}

// Looks the name up in the list, first as it is and then without its landscape mark; a name not
// listed is split into words.
std::string TitoloDelReport(const std::string& nomeFile) {
    static const std::map<std::string, std::string> titoli = {
        {"Clienti", "Elenco clienti"},
        {"Servizi", "Elenco articoli e servizi"},
        {"Fornitori", "Elenco fornitori"},
        {"NoteCredito", "Nota di credito"},
        {"NoteCreditoNoRigaIva", "Nota di credito"},
        {"Preventivi", "Preventivo"},
        {"Preventivi2", "Preventivo"},
        {"PreventiviNoRigaIva", "Preventivo"},
        {"PreventiviMeta", "Preventivo"},
        {"Ricevuta", "Ricevuta"},
        {"Fatture", "Fattura"},
        {"FattureNoRigaIva", "Fattura"},
        {"PrimaNota", "Prima nota"},
        {"PrimaNotaClienti", "Prima nota clienti"},
        {"PrimaNotaFornitori", "Prima nota fornitori"},
        {"PagamentiMancanti", "Contratti senza pagamenti"},
        {"Scadenziario", "Scadenziario clienti"},
        {"Pagamenti", "Pagamenti dei clienti"},
        {"Personale", "Elenco del personale"},
        {"ChiusuraIvaMensile", "Chiusura IVA mensile"},
        {"ContabilitaSituazioneConto", "Situazione del conto"},
        {"FattureLista", "Elenco fatture di vendita"},
        {"CaricoLista", "Elenco fatture di acquisto"},
        {"NoteCreditoLista", "Elenco note di credito"},
        {"PreventiviLista", "Elenco preventivi"},
        {"ScadenziarioFornitori", "Scadenziario fornitori"},
        {"PagamentiFornitori", "Pagamenti ai fornitori"},
        {"PrivacyClienti", "Informativa sul trattamento dei dati personali"},
        {"PrivacyFornitori", "Informativa sul trattamento dei dati personali"},
        {"PrivacyPersonale", "Informativa sul trattamento dei dati personali"},
        {"ArticoliFattureXReparto", "Articoli fatturati per reparto"},
        {"NotaCreditoFornitoreLista", "Elenco note di credito dei fornitori"},
        {"ContabilitaRegistroAcquisti", "Registro IVA acquisti"},
        {"ContabilitaRegistroVendite", "Registro IVA vendite"},
        {"ChiusuraIva", "Chiusura IVA trimestrale"},
        {"Bilancio", "Bilancio"},
        {"SituazioneClienti", "Situazione clienti"},
        {"SituazioneFornitori", "Situazione fornitori"},
        {"FattureAcquistoXReparto", "Articoli acquistati per reparto"},
        {"Contratti", "Contratto"},
        {"ContrattiLista", "Elenco contratti"},
        {"ContrattiListaCompleta", "Contratti per righe"},
        {"PersonaleCosti", "Costi del personale"},
        {"PersonaleScadenze", "Scadenze del personale"},
        {"PersonaleStipendi", "Stipendi del personale"},
        {"PersonaleStipendiMese", "Stipendi del personale per mese"},
        {"PersonaleStipendiDescrizioni", "Voci degli stipendi del personale"},
        {"StoriaContabilita", "Storia contabile dei conti"},
        {"Calendario", "Calendario"},
        {"PrimaNotaSituazioneClienti", "Situazione contabile dei clienti"},
        {"PrimaNotaSituazioneFornitori", "Situazione contabile dei fornitori"},
        {"PrimaNotaMese", "Prima nota del mese"},
        {"PrimaNotaBanca", "Prima nota della banca"},
        {"OrdiniClienti", "Ordine del cliente"},
        {"Avvisi", "Avviso"},
        {"DefuntiScheda", "Scheda del defunto"},
        {"DefuntiElenco", "Elenco defunti"},
        {"ContrattiListaDefunti", "Contratti per defunti"},
        {"Ddt", "Documento di trasporto"},
        {"Buoni", "Buono"},
    };
    std::string base = nomeFile;
    // The extension is matched in small letters only; any other ending stays part of the name.
    if (base.ends_with(".rpt")) base.resize(base.size() - 4);
    // The landscape files: "Lan" before the extension ("PreventiviLan2" for "Preventivi2").
    std::string verticale = base;
    // "ClientiLan" is looked up as "Clienti"; in "PreventiviLan2" the final 2 is put back, because
    // it tells one report from another.
    if (verticale.ends_with("Lan")) verticale.resize(verticale.size() - 3);
    else if (verticale.ends_with("Lan2")) verticale = verticale.substr(0, verticale.size() - 4) + "2";
    // The full name comes first, so an entry of its own for a landscape file would win over the
    // portrait one.
    for (const std::string& n : {base, verticale})
        if (const auto it = titoli.find(n); it != titoli.end()) return it->second;
    // For example "OrdiniFornitori" becomes "Ordini fornitori"; an empty name gives the generic
    // title, so the result is never empty.
    const std::string testo = parole(base);
    return testo.empty() ? "Stampa" : testo;
}

}  // namespace stampa
