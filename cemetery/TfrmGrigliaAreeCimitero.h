#pragma once
// The list of le aree del cimitero, searched by description; its card is frmAreeCimiteroDettaglio.
#include "cemetery/description_lists.h"
#include "platform/ui/application.h"

class TfrmGrigliaAreeCimitero : public ui::Form, public cemetery::ListaDescrizioni {
public:
    explicit TfrmGrigliaAreeCimitero(ui::Application& app);
};

extern TfrmGrigliaAreeCimitero* frmGrigliaAreeCimitero;
