#pragma once
// The accounting history: the accounts chosen on this workstation, and the print of their document lines over a
// period (code 79).
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "shared/list_card.h"

class TfrmStoriaContabilita : public ui::Form {
public:
    explicit TfrmStoriaContabilita(ui::Application& app);

    ui::ToolBar ToolBar1{this, "ToolBar1"};
    ui::SpeedButton spdHelp{&ToolBar1, "spdHelp", "Aiuto"};
    ui::SpeedButton spdIndietro{&ToolBar1, "spdIndietro", "Indietro"};
    ui::SpeedButton spdElimina{&ToolBar1, "spdElimina", "Elimina"};
    ui::SpeedButton spdAzzera{&ToolBar1, "spdAzzera", "Azzera"};
    ui::SpeedButton spdInserisci{&ToolBar1, "spdInserisci", "Aggiungi"};
    ui::Panel Panel1{this, "Panel1"};
    ui::Label Label1{&Panel1, "Label1", "Dalla data"};
    ui::MaskEdit maskDa{&Panel1, "maskDa", "!99/99/0000;1;_"};
    ui::Label Label2{&Panel1, "Label2", "Alla data"};
    ui::MaskEdit maskA{&Panel1, "maskA", "!99/99/0000;1;_"};
    ui::BitBtn bitStampaNormali{&Panel1, "bitStampaNormali", "Storia Contabilità"};
    ui::DBGrid DBGrid1;
    listcard::LayoutMenu PopupMenu1{this, DBGrid1, "frmStoriaContabilita"};

    // An account from the account picker; one already listed is not listed twice.
    void spdInserisciClick();
    void spdEliminaClick();
    void spdAzzeraClick();
    void bitStampaNormaliClick();
};

extern TfrmStoriaContabilita* frmStoriaContabilita;
