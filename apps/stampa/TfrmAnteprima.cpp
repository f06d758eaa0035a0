#include "apps/stampa/TfrmAnteprima.h"

TfrmAnteprima* frmAnteprima = nullptr;

namespace {
// The resolution of the preview's pictures: a page a little larger than on paper on a usual screen.
constexpr int risoluzioneAnteprima = 110;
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
    imgPagina.proportional = true;
    // The room the page is shrunk to: the window less its tool bar and status bar.
    imgPagina.bounds.width = clientWidth;
    imgPagina.bounds.height = clientHeight - 60;
    imgPagina.color = ui::rgb(128, 128, 128);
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

void TfrmAnteprima::mostraPagina(size_t n) {
    pagina_ = n;
    const size_t totale = documento_->pagine.size();
    imgPagina.picture.loadFromBytes(stampa::ImmaginePagina(*documento_, n, risoluzioneAnteprima));
    StatusBar1.simpleText = "Pagina " + std::to_string(n + 1) + " di " + std::to_string(totale);
    spdPrecedente.setEnabled(n > 0);
    spdSuccessiva.setEnabled(n + 1 < totale);
}

void TfrmAnteprima::spdStampaClick() {
    std::string stampante;
    try {
        stampante = stampante_->stampa(*documento_, scegli_);
    } catch (const stampa::ErroreReport& e) {
        application().messageBox(e.what(), "Stampa", ui::MB_OK | ui::MB_ICONERROR);
        return;
    }
    if (!stampante.empty()) StatusBar1.simpleText = "Inviato a " + stampante;
}

void TfrmAnteprima::spdPrecedenteClick() {
    if (pagina_ > 0) mostraPagina(pagina_ - 1);
}

void TfrmAnteprima::spdSuccessivaClick() {
    if (pagina_ + 1 < documento_->pagine.size()) mostraPagina(pagina_ + 1);
}

void TfrmAnteprima::spdIndietroClick() { close(); }
