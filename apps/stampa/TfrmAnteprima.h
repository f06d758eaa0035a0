#pragma once
// The print preview of the report program: the pages one at a time, the buttons to turn them and to zoom them
// (first as wide as the window, the text readable), and "Stampa", which sends the report to the printer (asking
// which one when the request says so).
#include "apps/stampa/report_output.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"

class TfrmAnteprima : public ui::Form {
public:
    explicit TfrmAnteprima(ui::Application& app);

    ui::ToolBar ToolBar1{this, "ToolBar1"};
    ui::SpeedButton spdStampa{&ToolBar1, "spdStampa", "Stampa"};
    ui::SpeedButton spdPrecedente{&ToolBar1, "spdPrecedente", "Pagina precedente"};
    ui::SpeedButton spdSuccessiva{&ToolBar1, "spdSuccessiva", "Pagina successiva"};
    ui::SpeedButton spdPaginaIntera{&ToolBar1, "spdPaginaIntera", "Pagina intera"};
    ui::SpeedButton spdLarghezza{&ToolBar1, "spdLarghezza", "Larghezza pagina"};
    ui::SpeedButton spdIngrandisci{&ToolBar1, "spdIngrandisci", "Ingrandisci"};
    ui::SpeedButton spdRiduci{&ToolBar1, "spdRiduci", "Riduci"};
    ui::SpeedButton spdIndietro{&ToolBar1, "spdIndietro", "Indietro"};
    ui::StatusBar StatusBar1{this, "StatusBar1"};
    ui::Image imgPagina{this, "imgPagina"};

    // Shows the document modally until the user goes back; `scegliStampante` asks for the printer at "Stampa".
    void Mostra(const stampa::Documento& documento, stampa::Stampante& stampante, bool scegliStampante);
    // The page shown, from 0.
    size_t pagina() const { return pagina_; }

    void spdStampaClick();
    void spdPrecedenteClick();
    void spdSuccessivaClick();
    void spdIndietroClick();
    // The zoom of the page: the whole page, as wide as the window, a step larger or smaller (also Ctrl and the
    // mouse wheel over the page).
    void spdPaginaInteraClick();
    void spdLarghezzaClick();
    void spdIngrandisciClick();
    void spdRiduciClick();

private:
    void mostraPagina(size_t n);

    const stampa::Documento* documento_ = nullptr;
    stampa::Stampante* stampante_ = nullptr;
    bool scegli_ = false;
    size_t pagina_ = 0;
};

extern TfrmAnteprima* frmAnteprima;
