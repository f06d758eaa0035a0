#pragma once
// The search list of the sales invoices a credit note may refer to: the caller fills form_DB->TableTrovaFattura,
// and the row current when the list is left with Avanti (or a double click) is the choice.
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"

// True when the last search chose nothing: left with Indietro or closed by its frame.
inline bool RicercaFatturaAnnullata = false;

class TfrmTrovaFattura : public ui::Form {
public:
    explicit TfrmTrovaFattura(ui::Application& app);

    ui::ToolBar ToolBar1{this, "ToolBar1"};
    ui::SpeedButton spdHelp{&ToolBar1, "spdHelp", "Aiuto"};
    ui::SpeedButton spdIndietro{&ToolBar1, "spdIndietro", "Indietro"};
    ui::SpeedButton spdAvanti{&ToolBar1, "spdAvanti", "Avanti"};
    ui::DBGrid DBGrid1;

    // The customer's sales invoices listed and the list shown; true when one was chosen, which is then the current
    // row of TableTrovaFattura.
    bool scegliFattura(long long clienteId);

    void spdAvantiClick();
    void spdIndietroClick();
};

extern TfrmTrovaFattura* frmTrovaFattura;
