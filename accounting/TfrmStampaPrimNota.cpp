/*
 * Leads from one menu to seven cash-book reports in two ways. The first three buttons print at
 * once through stampa, which asks for no period or name. The other four open a form of their own,
 * and the two monthly ones are preset just before they are shown. The forms are reached through
 * global pointers, which must be set before a button is clicked.
 */
#include "accounting/TfrmStampaPrimNota.h"

#include "accounting/TfrmPrimaNotaStampaBanca.h"
#include "accounting/TfrmPrimaNotaStampaMese.h"
#include "accounting/TfrmStampaPrimaNotaSituazioneClienti.h"
#include "accounting/TfrmStampaPrimaNotaSituazioneFornitori.h"
#include "shared/Tform_DB.h"

TfrmStampaPrimNota* frmStampaPrimNota = nullptr;

namespace {

// The code is stored first because Button2Click takes no argument to say which report is wanted.
void stampa(int codice) {
    CodiceStampa = codice;
    form_DB->Button2Click();
}

}  // namespace

TfrmStampaPrimNota::TfrmStampaPrimNota(ui::Application& app) : ui::Form(app, "frmStampaPrimNota") {
    setCaption("Prima nota");
    position = ui::FormPosition::ScreenCenter;
    borderIcons = ui::BorderIcons::helpOnly();
    clientWidth = 260;
    clientHeight = 300;
    ToolBar1.align = ui::Align::Top;
    Panel1.align = ui::Align::Client;
    Panel1.bevelOuter = ui::Bevel::None;
    // Buttons 30 high at steps of 36 leave gaps of 6: the tops run 10, 46, 82 and so on to 226, so
    // the seventh ends at 256, within the client height of 300.
    int top = 10;
    for (ui::SpeedButton* b :
         {&SpeedButton1, &SpeedButton2, &SpeedButton3, &SpeedButton4, &SpeedButton5, &SpeedButton6, &SpeedButton7}) {
        b->bounds = {20, top, 220, 30};
        top += 36;
    }
    SpeedButton1.onClick = [this] { SpeedButton1Click(); };
    SpeedButton2.onClick = [this] { SpeedButton2Click(); };
    SpeedButton3.onClick = [this] { SpeedButton3Click(); };
    SpeedButton4.onClick = [this] { SpeedButton4Click(); };
    SpeedButton5.onClick = [this] { SpeedButton5Click(); };
    SpeedButton6.onClick = [this] { SpeedButton6Click(); };
    SpeedButton7.onClick = [this] { SpeedButton7Click(); };
    spdIndietro.onClick = [this] { spdIndietroClick(); };
}

void TfrmStampaPrimNota::SpeedButton1Click() { stampa(9); }

void TfrmStampaPrimNota::SpeedButton2Click() { stampa(10); }

void TfrmStampaPrimNota::SpeedButton3Click() { stampa(11); }

void TfrmStampaPrimNota::SpeedButton4Click() { frmStampaPrimaNotaSituazioneClienti->show(); }

void TfrmStampaPrimNota::SpeedButton5Click() { frmStampaPrimaNotaSituazioneFornitori->show(); }

void TfrmStampaPrimNota::SpeedButton6Click() {
    // Called on each click, before the form appears.
    frmPrimaNotaStampaMese->preimposta();
    frmPrimaNotaStampaMese->show();
}

void TfrmStampaPrimNota::SpeedButton7Click() {
    frmPrimaNotaStampaBanca->preimposta();
    frmPrimaNotaStampaBanca->show();
}

void TfrmStampaPrimNota::spdIndietroClick() { close(); }
