#pragma once
// The two small pickers of the detail windows: a withholding payment reason, a line of the current invoice.
// Each leaves its query on the chosen row and says through its flag whether the user chose.
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"

namespace billora {

inline bool CausaleScelta = false;
inline bool LineaScelta = false;

class TfrmGrigliaRitenute_CausalePagamento : public ui::Form {
public:
    explicit TfrmGrigliaRitenute_CausalePagamento(ui::Application& app);
    ui::ToolBar ToolBar1{this, "ToolBar1"};
    ui::SpeedButton spdModifica{&ToolBar1, "spdModifica", "Indietro"};
    ui::SpeedButton spdSalva{&ToolBar1, "spdSalva", "Salva"};
    ui::DBGrid DBGrid1;
    // Shows the reasons' long descriptions cut to their first 400 characters.
    void FormActivate();
};

class TfrmGriglia_CercaLineeFattura : public ui::Form {
public:
    explicit TfrmGriglia_CercaLineeFattura(ui::Application& app);
    ui::ToolBar ToolBar1{this, "ToolBar1"};
    ui::SpeedButton spdModifica{&ToolBar1, "spdModifica", "Indietro"};
    ui::SpeedButton spdSalva{&ToolBar1, "spdSalva", "Salva"};
    ui::DBGrid DBGrid1;
};

extern TfrmGrigliaRitenute_CausalePagamento* frmGrigliaRitenute_CausalePagamento;
extern TfrmGriglia_CercaLineeFattura* frmGriglia_CercaLineeFattura;

}  // namespace billora
