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
    // Avanti, Aggiungi, Elimina (a protected rate is never deleted), Ricarica.
    listcard::ListProtocol lista;
};

extern TfrmGrigliaIva* frmGrigliaIva;
