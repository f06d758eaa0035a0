#pragma once
// The menu of the chart of accounts: classes, groupings and accounts.
#include "platform/ui/application.h"
#include "platform/ui/controls.h"

class TfrmArchivioContabilita : public ui::Form {
public:
    explicit TfrmArchivioContabilita(ui::Application& app);

    ui::ToolBar ToolBar1{this, "ToolBar1"};
    ui::SpeedButton spdHelp{&ToolBar1, "spdHelp", "Aiuto"};
    ui::SpeedButton spdIndietro{&ToolBar1, "spdIndietro", "Indietro"};
    ui::Panel Panel1{this, "Panel1"};
    ui::BitBtn btnContabilitaClassi{&Panel1, "btnContabilitaClassi", "Classi"};
    ui::BitBtn btnContabilitaRaggruppamenti{&Panel1, "btnContabilitaRaggruppamenti", "Raggruppamenti"};
    ui::BitBtn btnContabilitaConti{&Panel1, "btnContabilitaConti", "Conti"};

    // Each list opens with empty search boxes and no filter, and leaves them so.
    void btnContabilitaClassiClick();
    void btnContabilitaRaggruppamentiClick();
    // The account list as a list, not as a picker.
    void btnContabilitaContiClick();
    void spdHelpClick();
    void spdIndietroClick();
};

extern TfrmArchivioContabilita* frmArchivioContabilita;
