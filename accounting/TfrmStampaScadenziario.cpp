/*
 * Builds a small window of seven report buttons and turns a click on one of them into a number in
 * the global CodiceStampa, followed by a call to form_DB's Button2Click. The constructor pairs the
 * buttons with their handlers in one table, so that size and wiring are set in a single loop. The
 * handlers differ only in the number they pass to stampa.
 */
#include "accounting/TfrmStampaScadenziario.h"

#include "shared/Tform_DB.h"

TfrmStampaScadenziario* frmStampaScadenziario = nullptr;

namespace {

// The code has to be stored before Button2Click runs: the call takes no argument, so the global is
// what carries the choice.
void stampa(int codice) {
    CodiceStampa = codice;
    form_DB->Button2Click();
}

}  // namespace

TfrmStampaScadenziario::TfrmStampaScadenziario(ui::Application& app) : ui::Form(app, "frmStampaScadenziario") {
    setCaption("Stampa Scadenziario");
    position = ui::FormPosition::ScreenCenter;
    borderIcons = ui::BorderIcons::helpOnly();
    clientWidth = 460;
    clientHeight = 230;
    ToolBar1.align = ui::Align::Top;
    Panel1.align = ui::Align::Client;
    Panel1.bevelOuter = ui::Bevel::None;
    // A report button added to the header needs a row here too, or it gets neither this size nor a
    // handler.
    const std::pair<ui::BitBtn*, void (TfrmStampaScadenziario::*)()> buttons[] = {
        {&btnStampeScadenziarioScadenzeClienti, &TfrmStampaScadenziario::btnStampeScadenziarioScadenzeClientiClick},
        {&btnStampeScadenziarioPagamentiClienti, &TfrmStampaScadenziario::btnStampeScadenziarioPagamentiClientiClick},
        {&btnStampeScadenziarioSituazioneClienti, &TfrmStampaScadenziario::btnStampeScadenziarioSituazioneClientiClick},
        {&btnStampeScadenziarioScadenzeFornitori, &TfrmStampaScadenziario::btnStampeScadenziarioScadenzeFornitoriClick},
        {&btnStampeScadenziarioPagamentiFornitori,
         &TfrmStampaScadenziario::btnStampeScadenziarioPagamentiFornitoriClick},
        {&btnStampeScadenziarioSituazioneFornitori,
         &TfrmStampaScadenziario::btnStampeScadenziarioSituazioneFornitoriClick},
        {&btnStampePersonale, &TfrmStampaScadenziario::btnStampePersonaleClick},
    };
    for (auto [button, click] : buttons) {
        button->bounds = {0, 0, 200, 36};
        // The member pointer is copied into the lambda under its own name, because C++17 does not
        // let a lambda capture a structured binding directly.
        button->onClick = [this, click = click] { (this->*click)(); };
    }
    spdIndietro.onClick = [this] { spdIndietroClick(); };
}

void TfrmStampaScadenziario::btnStampeScadenziarioScadenzeClientiClick() { stampa(20); }

void TfrmStampaScadenziario::btnStampeScadenziarioPagamentiClientiClick() { stampa(21); }

void TfrmStampaScadenziario::btnStampeScadenziarioSituazioneClientiClick() { stampa(62); }

void TfrmStampaScadenziario::btnStampeScadenziarioScadenzeFornitoriClick() { stampa(42); }

void TfrmStampaScadenziario::btnStampeScadenziarioPagamentiFornitoriClick() { stampa(43); }

void TfrmStampaScadenziario::btnStampeScadenziarioSituazioneFornitoriClick() { stampa(63); }

void TfrmStampaScadenziario::btnStampePersonaleClick() { stampa(75); }

void TfrmStampaScadenziario::spdIndietroClick() { close(); }
