// Stampa, the report program: started without arguments by Quiescia's print requests, it finds the archive
// through percorso.txt beside itself, reads its workstation's request and prints or exports the report. In
// export mode it shows no window and ends with 0 when the file was written, else 1 with the reason on the
// standard error, which the requesting program shows.
#include <cstdlib>
#include <iostream>

#include <QGuiApplication>

#include "apps/stampa/stampa_program.h"
#include "platform/desktop/qt_back_end.h"
#include "platform/os/datetime.h"
#include "platform/os/format.h"
#include "platform/os/system_info.h"
#include "shared/Tform_DB.h"
#include "shell/startup_files.h"

namespace {

bool schermoDisponibile() {
    const char* piattaforma = std::getenv("QT_QPA_PLATFORM");
    if (piattaforma && std::string(piattaforma) == "offscreen") return false;
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || piattaforma;
}

}  // namespace

int main(int argc, char** argv) {
    // Qt's own notices would mix with the reasons this program writes on its standard error.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    stampa::Ambiente ambiente;
    ambiente.cartella = os::programFolder();
    ambiente.nomeComputer = NomeComputerDaUsare(os::computerName());
    ambiente.dataStampa = os::dateToStr(os::today());

    db::Connection archivio;
    std::string errore;
    bool esportazione = false;
    try {
        const std::string percorso = stampa::PercorsoArchivio(ambiente.cartella);
        archivio.connectionString = CostruisciStringaConnessione(percorso, LeggiAccountGruppoLavoro());
        archivio.open();
        esportazione = stampa::RichiestaDellaPostazione(archivio, ambiente).esportazione;
    } catch (const std::exception& e) {
        errore = e.what();
    }

    if (esportazione || !schermoDisponibile()) {
        // No window: the fonts and the PDF writer need no screen.
        if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
        QGuiApplication qt(argc, argv);
        if (!errore.empty()) {
            std::cerr << errore << '\n';
            return 1;
        }
        if (!esportazione) {
            std::cerr << "Nessuno schermo su cui mostrare l'anteprima di stampa.\n";
            return 1;
        }
        return stampa::EseguiEsportazione(archivio, ambiente, std::cerr);
    }

    desktop::QtBackEnd backEnd;
    ui::Application app(backEnd);
    app.title = "Stampa";
    if (!errore.empty()) {
        app.messageBox(errore, "Stampa", ui::MB_OK | ui::MB_ICONERROR);
        return 1;
    }
    stampa::StampanteDiSistema stampante;
    stampante.cartellaFile = stampa::CartellaEsportazione(archivio);
    return stampa::EseguiAnteprima(archivio, ambiente, app, stampante);
}
