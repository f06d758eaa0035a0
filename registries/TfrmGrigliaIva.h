#pragma once
// The list of VAT rates; its card is frmModificaIva.
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "shared/list_card.h"

class TfrmGrigliaIva : public ui::Form {
public:
    explicit TfrmGrigliaIva(ui::Application& app);

    listcard::ListToolBar ToolBar1{this};
    ui::DBGrid DBGrid1;
    listcard::LayoutMenu PopupMenu1{this, DBGrid1, "frmGrigliaIva"};

    void spdAvantiClick();
    void spdInserisciClick();
    // A protected rate is never deleted.
    void spdEliminaClick();
};

extern TfrmGrigliaIva* frmGrigliaIva;
