#pragma once
// The card of una categoria dei defunti: the current row of its list's query.
#include "cemetery/description_lists.h"
#include "platform/ui/application.h"
#include "shared/form_services.h"

class TfrmCategorieDefuntiDettaglio : public ui::Form, public cemetery::SchedaDescrizione, public RegistryCard {
public:
    explicit TfrmCategorieDefuntiDettaglio(ui::Application& app);
    void showCard() override { salvataggio.show(); }
};

extern TfrmCategorieDefuntiDettaglio* frmCategorieDefuntiDettaglio;
