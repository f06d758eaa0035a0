/*
 * Moves unpaid instalments between a list of what is due and a list of what is about to be paid.
 * payInstalmentsOf clears the old choice, opens both queries, works out the totals and shows the
 * form. Each move then writes the choice to the database under this computer's name, adjusts the
 * totals in memory and reads both lists again. The payment itself is made by
 * frmPagaFattureModPagamento, which finds the choice by the same computer name and calls back
 * ricarica and ripartiDopoPagamento.
 */
#include "sales/TfrmPagaFatture.h"

#include "platform/db/errors.h"
#include "platform/os/datetime.h"
#include "platform/os/format.h"
#include "sales/TfrmPagaFattureModPagamento.h"
#include "shared/Tform_DB.h"
#include "shared/list_card.h"

TfrmPagaFatture* frmPagaFatture = nullptr;

namespace {

db::Query& scadenze() { return form_DB->TableScadenzeCumulative; }
db::Query& inPagamento() { return form_DB->TableTempScadenzeCumulative; }

// The order of the tests matters: a closed query counts as having no rows and is not asked whether
// it is empty. The click handlers call this before they read fields of the current row.
bool senzaRighe(db::Query& q) { return !q.active() || q.isEmpty(); }

// Shared by both grids, so both queries must supply DataScadenza, Operazione and Importo. The
// grids are read-only because rows change list only through the buttons or a double click.
void colonne(ui::DBGrid& grid) {
    grid.addColumn("DataScadenza", "Data Scad.", 75);
    grid.addColumn("Operazione", "Operazione", 150);
    grid.addColumn("Importo", "Importo", 70);
    grid.readOnly = true;
    grid.rowSelect = true;
    listcard::sortOnTitleClick(grid);
}

}  // namespace

// form_DB must already exist, since the grids take its data sources. Of the 1050 units of width,
// Panel1 takes 420 and Panel2 150, which leaves 480 for Panel3, the one that fills the rest.
TfrmPagaFatture::TfrmPagaFatture(ui::Application& app) : ui::Form(app, "frmPagaFatture") {
    setCaption("Paga fatture");
    helpContext = 22800;
    position = ui::FormPosition::ScreenCenter;
    clientWidth = 1050;
    clientHeight = 560;
    ToolBar1.align = ui::Align::Top;
    Panel4.align = ui::Align::Bottom;
    Panel4.bounds.height = 100;
    Panel1.align = ui::Align::Left;
    Panel1.bounds.width = 420;
    Panel2.align = ui::Align::Left;
    Panel2.bounds.width = 150;
    Panel3.align = ui::Align::Client;
    Label1.focusControl = &DBGrid1;
    // Each total beside its title.
    Label3.focusControl = &lblTotaleFatture;
    Label4.focusControl = &lblTotaleInPagamento;
    Label5.focusControl = &lblTotaleDaPagare;
    Label2.focusControl = &DBGrid2;
    DBGrid1.setDataSource(&form_DB->SourceScadenzeCumulative);
    DBGrid2.setDataSource(&form_DB->SourceTempScadenzeCumulative);
    for (ui::DBGrid* grid : {&DBGrid1, &DBGrid2}) {
        colonne(*grid);
        grid->bounds.width = 305;
        grid->bounds.height = 400;
    }
    // The casts give the list a single element type: btnAggiungi is a Button and the others are
    // BitBtn, and a braced list of mixed pointer types would not compile in this loop.
    for (ui::Button* b :
         {static_cast<ui::Button*>(&btnAggiungi), static_cast<ui::Button*>(&BitBtn1),
          static_cast<ui::Button*>(&BitBtn3), static_cast<ui::Button*>(&BitBtn4), static_cast<ui::Button*>(&BitBtn2)})
        b->bounds.width = 130;
    btnAggiungi.onClick = [this] { btnAggiungiClick(); };
    BitBtn1.onClick = [this] { BitBtn1Click(); };
    BitBtn3.onClick = [this] { BitBtn3Click(); };
    BitBtn4.onClick = [this] { BitBtn4Click(); };
    BitBtn2.onClick = [this] { BitBtn2Click(); };
    DBGrid1.onDblClick = [this] { btnAggiungiClick(); };
    DBGrid2.onDblClick = [this] { BitBtn3Click(); };
    spdIndietro.onClick = [this] { spdIndietroClick(); };
    spdHelp.onClick = [this] { spdHelpClick(); };
}

void TfrmPagaFatture::payInstalmentsOf(bool supplier, long long partyId) {
    totali = {};
    // Has to run before the payment list is opened below, otherwise that list would still show the
    // choice left from an earlier use.
    sales::azzeraSelezione(form_DB->Connessione, NomeComputerLocale);
    inPagamento().close();
    inPagamento().sql.setText(sales::sqlScadenzeInPagamento());
    inPagamento().bind("computer", NomeComputerLocale);
    inPagamento().open();
    db::Query& elenco = scadenze();
    elenco.close();
    // The query object is shared and outlives this call, so a filter or sort left on it would hide
    // or reorder the new party's instalments.
    elenco.setFiltered(false);
    elenco.setFilter("");
    elenco.setSort("");
    elenco.sql.setText(
        sales::sqlScadenzeDaPagare(supplier ? sales::LatoPagamento::Fornitore : sales::LatoPagamento::Cliente));
    elenco.bind("parte", partyId);
    elenco.bind("computer", NomeComputerLocale);
    elenco.open();
    // With nothing to pay the form is not shown, and both queries stay open.
    if (elenco.isEmpty()) {
        application().messageBox("Non sono presenti scadenze non pagate", "Messaggio di avviso", ui::MB_OK);
        return;
    }
    // Runs before showModal, which does not return until the form is closed, so the labels are
    // right when it appears.
    ripartiDopoPagamento();
    showModal();
}

void TfrmPagaFatture::mostraTotali() {
    lblTotaleFatture.setCaption(os::moneyToStr(totali.daPagare));
    lblTotaleInPagamento.setCaption(os::moneyToStr(totali.inPagamento));
    lblTotaleDaPagare.setCaption(os::moneyToStr(totali.residuo));
}

// Needed after each change of the choice, because that change goes to the database and the open
// queries do not follow it by themselves. A query that was never opened is skipped.
void TfrmPagaFatture::ricarica() {
    for (db::Query* q : {&scadenze(), &inPagamento()})
        if (q->active()) q->requery();
}

// Counts only the rows now loaded in the instalment list, so that list must be fresh and nothing
// may be waiting in the payment list. Rows of 100 and 50 pass {100, 50} to totaliIniziali; a
// closed query passes an empty list.
void TfrmPagaFatture::ripartiDopoPagamento() {
    std::vector<double> importi;
    db::Query& elenco = scadenze();
    if (elenco.active())
        for (elenco.first(); !elenco.eof(); elenco.next()) importi.push_back(elenco.fieldByName("Importo").asFloat());
    // The loop leaves the cursor past the last row; this puts it back on the first, so the grid
    // and the Add button have a current row.
    if (elenco.active()) elenco.first();
    totali = sales::totaliIniziali(importi);
    mostraTotali();
}

void TfrmPagaFatture::btnAggiungiClick() {
    db::Query& elenco = scadenze();
    if (senzaRighe(elenco)) return;
    // The key and the amount are copied before anything is written, because ricarica may leave the
    // cursor on another row. The totals change only after the write: if scegliScadenze throws,
    // they stay as they were.
    const long long id = elenco.fieldByName("Id").asLargeInt();
    const double importo = elenco.fieldByName("Importo").asFloat();
    sales::scegliScadenze(form_DB->Connessione, NomeComputerLocale, {id});
    totali = sales::conAggiunta(totali, importo);
    mostraTotali();
    ricarica();
}

void TfrmPagaFatture::BitBtn1Click() {
    db::Query& elenco = scadenze();
    if (senzaRighe(elenco)) return;
    std::vector<long long> ids;
    std::vector<double> importi;
    // The rows are collected first and written in one call afterwards, so the query is not altered
    // while it is being walked. The amounts are then added one at a time: 10, 20 and 30 mean three
    // calls of conAggiunta.
    for (elenco.first(); !elenco.eof(); elenco.next()) {
        ids.push_back(elenco.fieldByName("Id").asLargeInt());
        importi.push_back(elenco.fieldByName("Importo").asFloat());
    }
    sales::scegliScadenze(form_DB->Connessione, NomeComputerLocale, ids);
    for (double importo : importi) totali = sales::conAggiunta(totali, importo);
    mostraTotali();
    ricarica();
}

void TfrmPagaFatture::BitBtn3Click() {
    db::Query& scelte = inPagamento();
    if (senzaRighe(scelte)) return;
    // The payment list holds the instalment's key in Scadenza_Id, whereas the instalment list
    // holds it in Id. togliScadenze needs the same key that scegliScadenze was given.
    const long long id = scelte.fieldByName("Scadenza_Id").asLargeInt();
    const double importo = scelte.fieldByName("Importo").asFloat();
    sales::togliScadenze(form_DB->Connessione, NomeComputerLocale, {id});
    totali = sales::conTolta(totali, importo);
    mostraTotali();
    ricarica();
}

void TfrmPagaFatture::BitBtn4Click() {
    db::Query& scelte = inPagamento();
    if (senzaRighe(scelte)) return;
    std::vector<long long> ids;
    std::vector<double> importi;
    // Mirrors BitBtn1Click for the way back: collect, remove in one call, then take the amounts
    // off the totals one by one.
    for (scelte.first(); !scelte.eof(); scelte.next()) {
        ids.push_back(scelte.fieldByName("Scadenza_Id").asLargeInt());
        importi.push_back(scelte.fieldByName("Importo").asFloat());
    }
    sales::togliScadenze(form_DB->Connessione, NomeComputerLocale, ids);
    for (double importo : importi) totali = sales::conTolta(totali, importo);
    mostraTotali();
    ricarica();
}

void TfrmPagaFatture::BitBtn2Click() {
    if (senzaRighe(inPagamento())) {
        application().messageBox("Attenzione è necessario scegliere una scadenza in pagamento prima di proseguire!",
                                 "Messaggio di avviso", ui::MB_OK);
        return;
    }
    // Set before each opening, so a date typed for an earlier payment does not return. Nothing is
    // left to do after showModal, since the payment form refreshes this one itself.
    frmPagaFattureModPagamento->maskData.setText(os::dateToStr(os::today()));
    frmPagaFattureModPagamento->showModal();
}

void TfrmPagaFatture::spdIndietroClick() { close(); }

void TfrmPagaFatture::spdHelpClick() { listcard::pressHelpKey(*this); }
