#pragma once
// The reminder of unpaid instalments and calendar notices that have come due, shown by the main window.
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

class TfrmPromemoriaScadenze : public ui::Form {
public:
    explicit TfrmPromemoriaScadenze(ui::Application& app);

    ui::ToolBar ToolBar1{this, "ToolBar1"};
    ui::SpeedButton spdHelp{&ToolBar1, "spdHelp", "Aiuto"};
    ui::SpeedButton spdIndietro{&ToolBar1, "spdIndietro", "Indietro"};
    ui::Label Label1{this, "Label1", "Scadenze passate"};
    ui::StringGrid StringGrid1{this, "StringGrid1"};
    ui::Label Label2{this, "Label2", "Avvisi Calendario"};
    ui::StringGrid StringGrid2{this, "StringGrid2"};

    // The instalment of the row on the instalment card, on its customer's or supplier's side; nothing on the header,
    // on the trailing empty row or for an instalment deleted meanwhile.
    void StringGrid1DblClick();
    // The calendar entry of the row: its card does not exist yet, which the user is told.
    void StringGrid2DblClick();
    void spdIndietroClick();
    void spdHelpClick();
};

extern TfrmPromemoriaScadenze* frmPromemoriaScadenze;
