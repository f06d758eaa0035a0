#pragma once
// The receipt search ("Trova Scontrino"): a picker over its own query. The program creates it with the other
// forms but nothing opens it yet.
#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"

class TfrmTrovaRegCassa : public ui::Form {
public:
    explicit TfrmTrovaRegCassa(ui::Application& app);

    db::Query TableTrovaRegCassa;
    db::DataSource SourceTrovaRegCassa{&TableTrovaRegCassa};
    ui::ToolBar ToolBar1{this, "ToolBar1"};
    ui::SpeedButton spdHelp{&ToolBar1, "spdHelp", "Aiuto"};
    ui::SpeedButton spdAggiorna{&ToolBar1, "spdAggiorna", "Ricarica"};
    ui::SpeedButton spdIndietro{&ToolBar1, "spdIndietro", "Indietro"};
    ui::SpeedButton spdAvanti{&ToolBar1, "spdAvanti", "Avanti"};
    ui::DBGrid DBGrid1{this, "DBGrid1", &SourceTrovaRegCassa};

    // Runs the query again (opens it the first time).
    void spdAggiornaClick();
    // Left without a choice.
    void spdIndietroClick();
    // Left on the current row; also a double click on the grid.
    void spdAvantiClick();
};

extern TfrmTrovaRegCassa* frmTrovaRegCassa;
// The last receipt search was left without a choice.
extern bool RicercaRegCassaAnnullata;
