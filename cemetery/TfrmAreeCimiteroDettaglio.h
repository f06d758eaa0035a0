#pragma once
// The card of un'area del cimitero: the current row of its list's query.
#include "cemetery/description_lists.h"
#include "platform/ui/application.h"

class TfrmAreeCimiteroDettaglio : public ui::Form, public cemetery::SchedaDescrizione {
public:
    explicit TfrmAreeCimiteroDettaglio(ui::Application& app);
};

extern TfrmAreeCimiteroDettaglio* frmAreeCimiteroDettaglio;
