/*
 * Shows a report one page at a time in a modal window, drawing each page as a picture when it is
 * turned to. Mostra lends the form a document and a printer for the length of the modal loop, and
 * the button handlers work on those. Page changes go through mostraPagina, which keeps the
 * picture, the status text and the turn buttons in step.
 */
#include "apps/stampa/TfrmAnteprima.h"

TfrmAnteprima* frmAnteprima = nullptr;

namespace {
// The resolution of the preview's pictures: fine enough for the text to stay sharp when zoomed in.
constexpr int risoluzioneAnteprima = 150;
}  // namespace

TfrmAnteprima::TfrmAnteprima(ui::Application& app) : ui::Form(app, "frmAnteprima") {
    setCaption("Anteprima di stampa");
    windowState = ui::WindowState::Maximized;
    position = ui::FormPosition::ScreenCenter;
    clientWidth = 900;
    clientHeight = 700;
    ToolBar1.align = ui::Align::Top;
    StatusBar1.align = ui::Align::Bottom;
    StatusBar1.simplePanel = true;
    imgPagina.align = ui::Align::Client;
    imgPagina.center = true;
    imgPagina.scrolls = true;
    imgPagina.zoom = ui::Image::zoomWidth;
    imgPagina.color = ui::rgb(128, 128, 128);
    spdPaginaIntera.hint = "Mostra la pagina intera";
    spdLarghezza.hint = "Mostra la pagina larga quanto la finestra";
    spdIngrandisci.hint = "Ingrandisce la pagina (anche Ctrl e la rotellina del mouse)";
    spdRiduci.hint = "Riduce la pagina (anche Ctrl e la rotellina del mouse)";
    for (ui::SpeedButton* b : {&spdPaginaIntera, &spdLarghezza, &spdIngrandisci, &spdRiduci}) b->showHint = true;
    spdPaginaIntera.onClick = [this] { spdPaginaInteraClick(); };
    spdLarghezza.onClick = [this] { spdLarghezzaClick(); };
    spdIngrandisci.onClick = [this] { spdIngrandisciClick(); };
    spdRiduci.onClick = [this] { spdRiduciClick(); };
    spdStampa.hint = "Stampa il report";
    spdPrecedente.hint = "Mostra la pagina precedente";
    spdSuccessiva.hint = "Mostra la pagina successiva";
    spdIndietro.hint = "Chiude l'anteprima";
    for (ui::SpeedButton* b : {&spdStampa, &spdPrecedente, &spdSuccessiva, &spdIndietro}) b->showHint = true;
    spdStampa.onClick = [this] { spdStampaClick(); };
    spdPrecedente.onClick = [this] { spdPrecedenteClick(); };
    spdSuccessiva.onClick = [this] { spdSuccessivaClick(); };
    spdIndietro.onClick = [this] { spdIndietroClick(); };
}

// Only the addresses are kept, so document and printer must outlive the call. showModal returns
// when the preview is closed, and the pointers are then reset; the page and print handlers must
// not run outside that span.
void TfrmAnteprima::Mostra(const stampa::Documento& documento, stampa::Stampante& stampante, bool scegliStampante) {
    documento_ = &documento;
    stampante_ = &stampante;
    scegli_ = scegliStampante;
    setCaption("Anteprima di stampa - " + documento.titolo);
    mostraPagina(0);
    showModal();
    documento_ = nullptr;
    stampante_ = nullptr;
}

// n counts from 0 and must be an existing page; the turn handlers test this before calling.
void TfrmAnteprima::mostraPagina(size_t n) {
    pagina_ = n;
    const size_t totale = documento_->pagine.size();
    imgPagina.picture.loadFromBytes(stampa::ImmaginePagina(*documento_, n, risoluzioneAnteprima));
    StatusBar1.simpleText = "Pagina " + std::to_string(n + 1) + " di " + std::to_string(totale);
    spdPrecedente.setEnabled(n > 0);
    // With 3 pages, n = 2 gives 3 < 3, so the next button goes off on "Pagina 3 di 3".
    spdSuccessiva.setEnabled(n + 1 < totale);
}

// A report error is shown and the preview stays open, so the user can try again.
void TfrmAnteprima::spdStampaClick() {
    std::string stampante;
    try {
        stampante = stampante_->stampa(*documento_, scegli_);
    } catch (const stampa::ErroreReport& e) {
        application().messageBox(e.what(), "Stampa", ui::MB_OK | ui::MB_ICONERROR);
        return;
    }
    // An empty name leaves the page text in place; otherwise the message stays until the next page
    // turn rewrites it.
    if (!stampante.empty()) StatusBar1.simpleText = "Inviato a " + stampante;
}

void TfrmAnteprima::spdPrecedenteClick() {
    // pagina_ is unsigned: without the test, page 0 minus 1 would wrap to a huge index.
    if (pagina_ > 0) mostraPagina(pagina_ - 1);
}

void TfrmAnteprima::spdSuccessivaClick() {
    if (pagina_ + 1 < documento_->pagine.size()) mostraPagina(pagina_ + 1);
}

void TfrmAnteprima::spdIndietroClick() { close(); }

// Zooming acts on the picture already loaded; the page is not drawn again.
void TfrmAnteprima::spdPaginaInteraClick() {
    imgPagina.setZoom(ui::Image::zoomPage);
}

void TfrmAnteprima::spdLarghezzaClick() {
    imgPagina.setZoom(ui::Image::zoomWidth);
}

void TfrmAnteprima::spdIngrandisciClick() { imgPagina.zoomBy(1); }

void TfrmAnteprima::spdRiduciClick() { imgPagina.zoomBy(-1); }
