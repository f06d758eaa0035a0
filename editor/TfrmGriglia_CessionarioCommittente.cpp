/*
 * Lists the customers in a grid and narrows the list as text is typed in the search boxes. The
 * filtering acts on the shared query TablePA_CessionarioCommittente, so the picked customer is
 * simply the row that query stands on when the form closes, and CessionarioScelto tells the caller
 * whether to use it. A caller must read that row before it changes the filter again.
 */
#include "editor/TfrmGriglia_CessionarioCommittente.h"

#include "editor/Tform_DB.h"
#include "shared/list_card.h"

namespace billora {

TfrmGriglia_CessionarioCommittente* frmGriglia_CessionarioCommittente = nullptr;

namespace {
// Looked up on each call, so that form_DB is read when a handler runs and not while the globals
// are initialised.
db::Query& clienti() { return form_DB->TablePA_CessionarioCommittente; }
}  // namespace

TfrmGriglia_CessionarioCommittente::TfrmGriglia_CessionarioCommittente(ui::Application& app)
    : ui::Form(app, "frmGriglia_CessionarioCommittente"),
      DBGrid1(this, "DBGrid1", &form_DB->SourcePA_CessionarioCommittente),
      PopupMenu1(this, DBGrid1, "frmGriglia_CessionarioCommittente") {
    setCaption("Clienti");
    windowState = ui::WindowState::Maximized;
    borderIcons = ui::BorderIcons::helpOnly();
    clientWidth = 900;
    clientHeight = 560;
    conventions = {.focusColour = true, .arrowKeys = true};
    ToolBar1.align = ui::Align::Top;
    spdAggiorna.hint = listcard::hintRicarica;
    spdAggiorna.showHint = true;
    GroupBox1.align = ui::Align::Bottom;
    GroupBox1.color = ui::rgb(204, 255, 204);
    listcard::arrangeSearchFields(
        {{&Label1, &Edit2}, {&Label2, &Edit5}, {&Label3, &Edit3}, {&Label4, &Edit4}, {&Label5, &Edit6}});

    int ordine = 0;
    for (ui::Control* c : std::initializer_list<ui::Control*>{&Edit2, &Edit5, &Edit3, &Edit4, &Edit6, &Button1})
        c->tabOrder = ordine++;

    // The customer's own columns.
    DBGrid1.align = ui::Align::Client;
    DBGrid1.readOnly = true;
    DBGrid1.addColumn("IdPaese", "Paese", 50);
    DBGrid1.addColumn("Iva", "P.Iva", 110);
    DBGrid1.addColumn("CodiceUnivocoUfficio", "Cod. Univoco Uff.", 110);
    DBGrid1.addColumn("CodFiscale", "Codice Fiscale", 130);
    DBGrid1.addColumn("Cliente", "Denominazione", 240);
    DBGrid1.addColumn("Cognome", "Cognome", 130);
    DBGrid1.addColumn("Nome", "Nome", 130);
    listcard::sortOnTitleClick(DBGrid1);

    spdAggiorna.onClick = [] { clienti().requery(); };
    SpeedButton2.onClick = [this] { close(); };
    SpeedButton3.onClick = [this] { SpeedButton3Click(); };
    DBGrid1.onDblClick = [this] { SpeedButton3Click(); };
    for (ui::Edit* e : {&Edit2, &Edit5, &Edit3, &Edit4, &Edit6}) e->onChange = [this] { Edit2Change(); };
    Button1.onClick = [this] { Button1Click(); };
    // Showing the form applies the filter before anything is typed, so cancelled customers are
    // hidden from the start.
    onShow = [this] { Edit2Change(); };
}

void TfrmGriglia_CessionarioCommittente::Edit2Change() {
    std::string filtro = listcard::prefixFilter(
        {{&Edit2, "Cliente"}, {&Edit3, "Iva"}, {&Edit4, "Nome"}, {&Edit5, "Cognome"}, {&Edit6, "CodFiscale"}});
    // With every box empty the filter is "Annullato = false" alone; otherwise the prefix
    // conditions follow after " and ".
    filtro = "Annullato = false" + (filtro.empty() ? std::string() : " and " + filtro);
    clienti().setFiltered(true);
    clienti().setFilter(filtro);
}

void TfrmGriglia_CessionarioCommittente::Button1Click() {
    for (ui::Edit* e : {&Edit4, &Edit2, &Edit3, &Edit5, &Edit6}) e->clear();
    // While the picker is shown it still leaves the cancelled customers out.
    if (inModal())
        Edit2Change();
    else
        clienti().setFilter("");
}

void TfrmGriglia_CessionarioCommittente::SpeedButton3Click() {
    // An empty list has no row to take, so the form then closes with the flag down, as for no
    // choice. A double click on the grid comes here too.
    CessionarioScelto = !clienti().isEmpty();
    close();
}

}  // namespace billora
