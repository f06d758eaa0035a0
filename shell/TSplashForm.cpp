/*
 * Builds a small centred window without border icons, and tells through FormActivate whether the
 * program may go on, which takes at least one entry in the application's printer list.
 */
#include "shell/TSplashForm.h"

TSplashForm* SplashForm = nullptr;

TSplashForm::TSplashForm(ui::Application& app) : ui::Form(app, "SplashForm") {
    setCaption("Quiescia");
    clientWidth = 196;
    clientHeight = 208;
    position = ui::FormPosition::ScreenCenter;
    borderIcons = {false, false, false, false};
    Panel1.align = ui::Align::Client;
    Label1.font = {"Times New Roman", 18, true, false, false, ui::rgb(128, 0, 128)};
    Bevel1.bounds.height = 2;
    Label2.font.bold = true;
}

bool TSplashForm::FormActivate() {
    // One printer is enough; with none the message comes first and the caller then gets false.
    if (!application().printers().empty()) return true;
    application().messageBox(
        "Attenzione per poter utilizzare il Software è nessario che ci sia installata almeno una stampante sul "
        "computer corrente!!",
        "Messaggio di avviso!!", ui::MB_OK);
    return false;
}
