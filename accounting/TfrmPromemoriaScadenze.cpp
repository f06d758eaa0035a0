#include "accounting/TfrmPromemoriaScadenze.h"

TfrmPromemoriaScadenze* frmPromemoriaScadenze = nullptr;

TfrmPromemoriaScadenze::TfrmPromemoriaScadenze(ui::Application& app) : ui::Form(app, "frmPromemoriaScadenze") {
    setCaption("Promemoria Scadenze");
    windowState = ui::WindowState::Maximized;
    borderIcons = ui::BorderIcons::helpOnly();
    ToolBar1.align = ui::Align::Top;
    const struct {
        ui::StringGrid& grid;
        std::vector<int> widths;
    } grids[] = {{StringGrid1, {70, 169, 91, 90, 90, 137, 127, 3, 3}}, {StringGrid2, {83, 169, 176, 191, 135, 3}}};
    for (const auto& g : grids) {
        g.grid.setColCount(static_cast<int>(g.widths.size()));
        g.grid.setRowCount(2);
        g.grid.fixedCols = 0;
        g.grid.rowSelect = true;
        g.grid.colWidths = g.widths;
    }
    Label1.align = ui::Align::Top;
    Label1.font.bold = true;
    StringGrid1.align = ui::Align::Top;
    StringGrid1.bounds.height = 300;
    Label2.align = ui::Align::Top;
    Label2.font.bold = true;
    StringGrid2.align = ui::Align::Client;
    spdIndietro.onClick = [this] { spdIndietroClick(); };
    spdHelp.onClick = [this] { spdHelpClick(); };
}

void TfrmPromemoriaScadenze::spdIndietroClick() { close(); }

void TfrmPromemoriaScadenze::spdHelpClick() { application().simulateKey(ui::Key::F1); }
