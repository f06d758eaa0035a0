/*
 * Lists the rejection codes in a grid with two search boxes and opens the viewer on the chosen
 * one. The list protocol drives query, grid and search together, while this code adds the columns
 * and the way forward. Grid and viewer share the data module's source, so the selected row reaches
 * the viewer without being passed.
 */
#include "einvoice/TfrmGrigliaErroriFatturazioneElettronica.h"

#include "einvoice/TfrmDettaglioErroriFatturazioneElettronica.h"
#include "shared/Tform_DB.h"

TfrmGrigliaErroriFatturazioneElettronica* frmGrigliaErroriFatturazioneElettronica = nullptr;

TfrmGrigliaErroriFatturazioneElettronica::TfrmGrigliaErroriFatturazioneElettronica(ui::Application& app)
    : ui::Form(app, "frmGrigliaErroriFatturazioneElettronica"),
      DBGrid1(this, "DBGrid1", &form_DB->SourceErroriScartoFatturazioneElettronica),
      lista(*this, &ToolBar1, DBGrid1,
            {.query = form_DB->TableErroriScartoFatturazioneElettronica,
             .search = {{&Edit2, "Codice"}, {&Edit4, "Titolo"}}}) {
    setCaption("Elenco Errori scarto fatturazione elettronica");
    helpContext = 23200;
    windowState = ui::WindowState::Maximized;
    clientWidth = 1100;
    clientHeight = 640;
    // The codes are consulted here, not maintained: inserting and deleting are hidden, and the
    // grid below is read-only.
    ToolBar1.spdInserisci.setVisible(false);
    ToolBar1.spdElimina.setVisible(false);
    ToolBar1.arrange({&ToolBar1.spdHelp, &ToolBar1.spdAggiorna, &ToolBar1.spdIndietro, &ToolBar1.spdAvanti});
    ToolBar1.spdAggiorna.hint = "Ricarica i dati dal database";
    ToolBar1.spdHelp.hint = "Guida in linea del programma";
    ToolBar1.spdHelp.showHint = true;
    ToolBar1.spdIndietro.hint = "Torna indietro";
    ToolBar1.spdAvanti.hint = "và avanti";
    ToolBar1.spdAvanti.onClick = [this] { spdAvantiClick(); };
    DBGrid1.onDblClick = [this] { spdAvantiClick(); };
    DBGrid1.readOnly = true;
    GroupBox1.align = ui::Align::Bottom;
    GroupBox1.color = ui::rgb(204, 255, 204);
    listcard::arrangeSearchFields({{&Label1, &Edit2}, {&Label2, &Edit4}});
    DBGrid1.addColumn("Codice", "Codice", 54);
    DBGrid1.addColumn("Titolo", "Titolo", 293);
    DBGrid1.addColumn("Descrizione", "Descrizione", 412);
    DBGrid1.addColumn("Suggerimenti", "Suggerimenti", 289);
}

// Serves both Avanti and the double click. With the query closed or a search that finds nothing
// there is no current row, so the viewer stays shut. The viewer form must already have been
// created, as its global pointer starts null.
void TfrmGrigliaErroriFatturazioneElettronica::spdAvantiClick() {
    db::Query& q = form_DB->TableErroriScartoFatturazioneElettronica;
    if (!q.active() || q.isEmpty()) return;
    frmDettaglioErroriFatturazioneElettronica->showModal();
}
