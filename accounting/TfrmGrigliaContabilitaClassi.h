#pragma once
// The list of the classes of the chart of accounts; its card is frmContabilitaClassiDettaglio.
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "shared/list_card.h"

class TfrmGrigliaContabilitaClassi : public ui::Form {
public:
    explicit TfrmGrigliaContabilitaClassi(ui::Application& app);

    listcard::ListToolBar ToolBar1{this};
    ui::Panel Panel1{this, "Panel1"};
    ui::Label Label1{&Panel1, "Label1", "Ricerca Per Descrizione"};
    ui::Edit Edit1{&Panel1, "Edit1"};
    ui::DBGrid DBGrid2;
    listcard::LayoutMenu PopupMenu1{this, DBGrid2, "frmGrigliaContabilitaClassi"};
    // Avanti, Aggiungi, Elimina (refused while a grouping of the class holds accounts; the class's groupings go
    // with it), Ricarica, the search.
    listcard::ListProtocol lista;
};

extern TfrmGrigliaContabilitaClassi* frmGrigliaContabilitaClassi;
