#pragma once
// The list of the accounts with their grouping and class, also the account picker of every screen that chooses
// an account (shared/account_picker.h); its card is frmContabilitaConti, which edits a query of its own reopened
// on the account.
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "shared/account_picker.h"
#include "shared/list_card.h"

// True while the account list serves as a picker; ContoScelto tells that it was left with an account.
inline bool SelezioneConto = false;
inline bool ContoScelto = false;

class TfrmGrigliaContabilitaConti : public ui::Form, public AccountPicker {
public:
    explicit TfrmGrigliaContabilitaConti(ui::Application& app);

    listcard::ListToolBar ToolBar1{this};
    ui::Panel Panel1{this, "Panel1"};
    ui::Label Label1{&Panel1, "Label1", "Ricerca per classe"};
    ui::Edit Edit1{&Panel1, "Edit1"};
    ui::Label Label2{&Panel1, "Label2", "Raggruppamento"};
    ui::Edit Edit2{&Panel1, "Edit2"};
    ui::Label Label3{&Panel1, "Label3", "Conto"};
    ui::Edit Edit3{&Panel1, "Edit3"};
    ui::Button btnRequery{&Panel1, "btnRequery", "REquery"};
    ui::DBGrid DBGrid2;
    listcard::LayoutMenu PopupMenu1{this, DBGrid2, "frmGrigliaContabilitaConti"};
    // Elimina (refused while documents, cash-book rows, articles or the options use the account), Ricarica,
    // the search, the picker's choice.
    listcard::ListProtocol lista;

    // As a picker Elimina and Aggiungi are off, as a list on.
    void FormActivate();
    // The card on the current account, or in picker mode the account chosen.
    void spdAvantiClick();
    // A new account without grouping, then its card.
    void spdInserisciClick();
    std::optional<long long> pickAccount() override;
};

extern TfrmGrigliaContabilitaConti* frmGrigliaContabilitaConti;
