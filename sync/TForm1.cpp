/*
 * Lays out a fixed window and runs the transfer job from its first activation, passing itself to
 * EseguiLavoro as the screen. The job occupies the window's own thread, so titolo and avanza call
 * processMessages to let it redraw between steps.
 */
#include "sync/TForm1.h"

#include <exception>

namespace tidewell {

TForm1::TForm1(ui::Application& app, std::string cartellaProgramma, std::vector<std::string> argomenti,
               StringaConnessione stringaConnessione)
    : ui::Form(app, "Form1"),
      cartella_(std::move(cartellaProgramma)),
      argomenti_(std::move(argomenti)),
      stringa_(std::move(stringaConnessione)) {
    setCaption("Tidewell");
    clientWidth = 633;
    clientHeight = 140;
    position = ui::FormPosition::ScreenCenter;
    lblOperazione.bounds = {16, 24, 593, 24};
    lblOperazione.alignment = ui::TextAlign::Center;
    lblOperazione.font = {"MS Sans Serif", 12, true, false, false, ui::rgb(0, 128, 128)};
    ProgressBar1.bounds = {16, 64, 593, 65};
    ProgressBar1.step = 1;
    Memo1.setVisible(false);
    onActivate = [this] { FormActivate(); };
}

void TForm1::FormActivate() {
    if (eseguito_) return;
    // Set before the job starts: the messages processed during the job could activate the window
    // again and start a second one.
    eseguito_ = true;
    try {
        EseguiLavoro(cartella_, argomenti_, *this, stringa_);
    } catch (const std::exception& e) {
        application().showException(e);
        return;
    }
    // Reached also when the job ended with its own message, which it reports by return value and
    // not by exception.
    application().terminate();
}

void TForm1::titolo(const std::string& testo) {
    lblOperazione.setCaption(testo);
    application().processMessages();
}

void TForm1::barra(int minimo, int massimo) {
    ProgressBar1.setRange(minimo, massimo);
    ProgressBar1.setPosition(minimo);
}

void TForm1::posizione(int valore) { ProgressBar1.setPosition(valore); }

void TForm1::avanza() {
    // With 450 rows and a range of 1 to 451, the messages are processed at 200, 400 and 451.
    ProgressBar1.stepIt();
    // The window is drawn again now and then, not for every row.
    if (ProgressBar1.position() % 200 == 0 || ProgressBar1.position() == ProgressBar1.maximum())
        application().processMessages();
}

void TForm1::messaggio(const std::string& testo, const std::string& didascalia) {
    application().messageBox(testo, didascalia, ui::MB_OK);
}

}  // namespace tidewell
