/*
 * Opens one of three lists of the chart of accounts at the press of a button and holds no data
 * itself. The lists are global forms, so they must have been created before a button is used.
 */
#include "accounting/TfrmArchivioContabilita.h"

#include "accounting/TfrmGrigliaContabilitaClassi.h"
#include "accounting/TfrmGrigliaContabilitaConti.h"
#include "accounting/TfrmGrigliaContabilitaRaggruppamenti.h"

TfrmArchivioContabilita* frmArchivioContabilita = nullptr;

TfrmArchivioContabilita::TfrmArchivioContabilita(ui::Application& app) : ui::Form(app, "frmArchivioContabilita") {
    setCaption("Contabilità");
    helpContext = 21800;
    position = ui::FormPosition::ScreenCenter;
    borderIcons = ui::BorderIcons::helpOnly();
    clientWidth = 420;
    clientHeight = 120;
    ToolBar1.align = ui::Align::Top;
    Panel1.align = ui::Align::Client;
    Panel1.bevelOuter = ui::Bevel::None;
    btnContabilitaClassi.onClick = [this] { btnContabilitaClassiClick(); };
    btnContabilitaRaggruppamenti.onClick = [this] { btnContabilitaRaggruppamentiClick(); };
    btnContabilitaConti.onClick = [this] { btnContabilitaContiClick(); };
    spdHelp.onClick = [this] { spdHelpClick(); };
    spdIndietro.onClick = [this] { spdIndietroClick(); };
}

void TfrmArchivioContabilita::btnContabilitaClassiClick() { frmGrigliaContabilitaClassi->lista.open(); }

void TfrmArchivioContabilita::btnContabilitaRaggruppamentiClick() { frmGrigliaContabilitaRaggruppamenti->lista.open(); }

void TfrmArchivioContabilita::btnContabilitaContiClick() {
    // Both flags are shared with the account picker. They are cleared before the list opens, so a
    // value left by an earlier pick cannot make it behave as a picker.
    SelezioneConto = false;
    ContoScelto = false;
    frmGrigliaContabilitaConti->lista.open();
}

// Simulates the F1 key, so the button and the keyboard reach help by the same path.
void TfrmArchivioContabilita::spdHelpClick() { application().simulateKey(ui::Key::F1); }

void TfrmArchivioContabilita::spdIndietroClick() { close(); }
