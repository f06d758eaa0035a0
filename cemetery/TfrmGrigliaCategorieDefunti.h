#pragma once
// The list of le categorie dei defunti, searched by description; its card is frmCategorieDefuntiDettaglio.
#include "cemetery/description_lists.h"
#include "platform/ui/application.h"
#include "shared/form_services.h"

class TfrmGrigliaCategorieDefunti : public ui::Form,
                                    public cemetery::ListaDescrizioni,
                                    public ListLauncher,
                                    public RegistryList {
public:
    explicit TfrmGrigliaCategorieDefunti(ui::Application& app);
    void openList() override { lista.open(); }
    bool addRow() override { return lista.insert(); }
    bool pickRow() override { return lista.pick(); }
};

extern TfrmGrigliaCategorieDefunti* frmGrigliaCategorieDefunti;
