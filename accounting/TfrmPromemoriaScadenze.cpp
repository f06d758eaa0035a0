/*
 * Lays out two reminder grids, one for instalments and one for calendar notices, and opens the
 * matching card on a double click. The rows are written from outside, so the column order set here
 * is a contract with that code: the handlers find the keys by column number. The handlers load or
 * locate the record in the shared queries of form_DB before a card is shown.
 */
#include "accounting/TfrmPromemoriaScadenze.h"

#include "accounting/TfrmScadenziarioDettaglio.h"
#include "accounting/instalments.h"
#include "platform/os/format.h"
#include "shared/Tform_DB.h"
#include "shared/form_services.h"

TfrmPromemoriaScadenze* frmPromemoriaScadenze = nullptr;

TfrmPromemoriaScadenze::TfrmPromemoriaScadenze(ui::Application& app) : ui::Form(app, "frmPromemoriaScadenze") {
    setCaption("Promemoria Scadenze");
    windowState = ui::WindowState::Maximized;
    borderIcons = ui::BorderIcons::helpOnly();
    ToolBar1.align = ui::Align::Top;
    // The titles the start-up writes with the rows, shown from the first.
    const struct {
        ui::StringGrid& grid;
        std::vector<int> widths;
        std::vector<std::string> titles;
    } grids[] = {{StringGrid1,
                  {70, 169, 91, 90, 90, 137, 127, 3, 3},
                  {"Data Scadenza", "Operazione", "Cliente", "Fornitore", "Importo", "Mod.Pagamento", "Note", "id_scad",
                   "Tipo"}},
                 {StringGrid2,
                  {83, 169, 176, 191, 135, 3},
                  {"Data", "Tipologia", "Cliente", "Personale", "Note", "Id"}}};
    // Widths and titles must match in number, as the column count comes from the widths: nine and
    // six here. The last columns, 3 wide, carry keys and not text to read: 7 and 8 hold the
    // instalment's id and type, 5 the notice's Id.
    for (const auto& g : grids) {
        g.grid.setColCount(static_cast<int>(g.widths.size()));
        // The header and one empty row, so the grids look right before any row is written.
        g.grid.setRowCount(2);
        g.grid.fixedCols = 0;
        g.grid.rowSelect = true;
        g.grid.colWidths = g.widths;
        for (size_t c = 0; c < g.titles.size(); ++c) g.grid.setCell(static_cast<int>(c), 0, g.titles[c]);
    }
    Label1.align = ui::Align::Top;
    Label1.font.bold = true;
    StringGrid1.align = ui::Align::Top;
    StringGrid1.bounds.height = 300;
    Label2.align = ui::Align::Top;
    Label2.font.bold = true;
    StringGrid2.align = ui::Align::Client;
    StringGrid1.onDblClick = [this] { StringGrid1DblClick(); };
    StringGrid2.onDblClick = [this] { StringGrid2DblClick(); };
    spdIndietro.onClick = [this] { spdIndietroClick(); };
    spdHelp.onClick = [this] { spdHelpClick(); };
}

void TfrmPromemoriaScadenze::StringGrid1DblClick() {
    const int riga = StringGrid1.row();
    if (riga < 1) return;
    const std::string& id = StringGrid1.cell(7, riga);
    const std::string& tipo = StringGrid1.cell(8, riga);
    const std::optional<int> chiave = os::strToInt(id);
    // An empty row gives no number and ends here, as does a row without a type, which is needed to
    // tell customer from supplier.
    if (!chiave || tipo.empty()) return;
    db::Query& rata = form_DB->TableFatturaScadenze;
    // The instalment query is shared, so an old filter could hide the row; it is closed before its
    // SQL changes.
    rata.setFilter("");
    rata.close();
    rata.sql.setText("select * from FatturaScadenze where ID = " + std::to_string(*chiave));
    rata.open();
    if (rata.isEmpty()) return;
    // The card also serves the due-date list and keeps the side last set, so the side is set
    // before each showing.
    frmScadenziarioDettaglio->modoCliente(accounting::customerInstalment(tipo));
    frmScadenziarioDettaglio->salvataggio.show();
}

void TfrmPromemoriaScadenze::StringGrid2DblClick() {
    const int riga = StringGrid2.row();
    if (riga < 1 || StringGrid2.cell(5, riga).empty()) return;
    ui::Form* scheda = application().findForm("frmCalendario");
    // The card is looked up by name; when no such form exists the user is told and the calendar
    // query is left alone.
    if (!scheda) return FunzioneNonDisponibile(application());
    db::Query& calendario = form_DB->TableCalendario;
    if (!calendario.active()) calendario.open();
    // With a filter still on, locate could miss a notice that exists.
    calendario.setFilter("");
    if (!calendario.locate("Id", db::Value(std::stoll(StringGrid2.cell(5, riga))))) return;
    scheda->showModal();
}

void TfrmPromemoriaScadenze::spdIndietroClick() { close(); }

// Goes the way of the F1 key, so button and key give the same help.
void TfrmPromemoriaScadenze::spdHelpClick() { application().simulateKey(ui::Key::F1); }
