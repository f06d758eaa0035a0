#pragma once
// The list of le aree del cimitero, searched by description; its card is frmAreeCimiteroDettaglio.
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "shared/list_card.h"

class TfrmGrigliaAreeCimitero : public ui::Form {
public:
    explicit TfrmGrigliaAreeCimitero(ui::Application& app);

    listcard::ListToolBar ToolBar1{this};
    ui::Panel Panel1{this, "Panel1"};
    ui::Label Label1{&Panel1, "Label1", "Ricerca Per Descrizione"};
    ui::Edit Edit1{&Panel1, "Edit1"};
    ui::DBGrid DBGrid1;
    // Avanti, Aggiungi (also the quick add of the other screens: lista.insert()), Elimina, Ricarica, the search;
    // the launcher's lista.open().
    listcard::ListProtocol lista;
};

extern TfrmGrigliaAreeCimitero* frmGrigliaAreeCimitero;
