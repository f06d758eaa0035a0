#pragma once
// The list of the groupings of the chart of accounts, also the grouping picker of the account card; its card is
// frmContabilitaRaggruppamentiDettaglio, which edits a query of its own reopened on the grouping.
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "shared/list_card.h"

// True while the grouping list serves as a picker; RaggruppamentoScelto tells that it was left with a grouping.
inline bool SelezioneRaggruppamento = false;
inline bool RaggruppamentoScelto = false;

class TfrmGrigliaContabilitaRaggruppamenti : public ui::Form {
public:
    explicit TfrmGrigliaContabilitaRaggruppamenti(ui::Application& app);

    listcard::ListToolBar ToolBar1{this};
    ui::Panel Panel1{this, "Panel1"};
    ui::Label Label1{&Panel1, "Label1", "Ricerca per Classe"};
    ui::Edit Edit1{&Panel1, "Edit1"};
    ui::Label Label2{&Panel1, "Label2", "Raggruppamento"};
    ui::Edit Edit2{&Panel1, "Edit2"};
    ui::Button btnRequery{&Panel1, "btnRequery", "REquery"};
    ui::DBGrid DBGrid2;
    listcard::LayoutMenu PopupMenu1{this, DBGrid2, "frmGrigliaContabilitaRaggruppamenti"};
    // Elimina (refused while the grouping holds accounts), Ricarica, the search, the picker.
    listcard::ListProtocol lista;

    // The card on the current grouping, or in picker mode the grouping chosen.
    void spdAvantiClick();
    // A new grouping without class, then its card.
    void spdInserisciClick();
};

extern TfrmGrigliaContabilitaRaggruppamenti* frmGrigliaContabilitaRaggruppamenti;
