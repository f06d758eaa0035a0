/*
 * Declares a window with a toolbar, a label, a picture and a status bar. Members are built in
 * declaration order, so ToolBar1 has to stay above the two buttons that take it as parent.
 */
#pragma once
// The about box.
#include "platform/ui/application.h"
#include "platform/ui/controls.h"

class TfrmRealizzazione : public ui::Form {
public:
    explicit TfrmRealizzazione(ui::Application& app);

    ui::ToolBar ToolBar1{this, "ToolBar1"};
    ui::SpeedButton spdHelp{&ToolBar1, "spdHelp", "Aiuto"};
    ui::SpeedButton spdIndietro{&ToolBar1, "spdIndietro", "Indietro"};
    ui::Label Label1{this, "Label1", "Programma Quiescia"};
    ui::Image Image1{this, "Image1"};
    ui::StatusBar StatusBar1{this, "StatusBar1"};

    void spdHelpClick();
    void spdIndietroClick();
};

extern TfrmRealizzazione* frmRealizzazione;
