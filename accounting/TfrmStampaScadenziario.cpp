#include "accounting/TfrmStampaScadenziario.h"

#include "shared/Tform_DB.h"

TfrmStampaScadenziario* frmStampaScadenziario = nullptr;

namespace {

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
    // Customers on the left, suppliers on the right, the staff below.
    const struct {
        ui::BitBtn& button;
        int column, row;
        void (TfrmStampaScadenziario::*click)();
    } buttons[] = {
        {btnStampeScadenziarioScadenzeClienti, 0, 0,
         &TfrmStampaScadenziario::btnStampeScadenziarioScadenzeClientiClick},
        {btnStampeScadenziarioPagamentiClienti, 0, 1,
         &TfrmStampaScadenziario::btnStampeScadenziarioPagamentiClientiClick},
        {btnStampeScadenziarioSituazioneClienti, 0, 2,
         &TfrmStampaScadenziario::btnStampeScadenziarioSituazioneClientiClick},
        {btnStampeScadenziarioScadenzeFornitori, 1, 0,
         &TfrmStampaScadenziario::btnStampeScadenziarioScadenzeFornitoriClick},
        {btnStampeScadenziarioPagamentiFornitori, 1, 1,
         &TfrmStampaScadenziario::btnStampeScadenziarioPagamentiFornitoriClick},
        {btnStampeScadenziarioSituazioneFornitori, 1, 2,
         &TfrmStampaScadenziario::btnStampeScadenziarioSituazioneFornitoriClick},
        {btnStampePersonale, 0, 3, &TfrmStampaScadenziario::btnStampePersonaleClick},
    };
    for (const auto& b : buttons) {
        b.button.bounds = {20 + b.column * 215, 10 + b.row * 44, 200, 36};
        b.button.onClick = [this, click = b.click] { (this->*click)(); };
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
