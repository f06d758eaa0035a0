/*
 * Lists instalments by due date for the selection given to apri, which sets the SQL, caption,
 * visible columns and card side and then runs the form modally. Searching puts a filter on the
 * open list without changing its SQL. The card edits another query, TableFatturaScadenze, so the
 * current instalment is loaded there by Id before the card is shown. Both queries belong to
 * form_DB and outlive the form's showing, so filters are cleared before and after use.
 */
#include "accounting/TfrmScadenziario.h"

#include "accounting/TfrmScadenziarioDettaglio.h"
#include "accounting/cash_book.h"
#include "accounting/form_helpers.h"
#include "platform/os/datetime.h"
#include "shared/Tform_DB.h"
#include "shared/grid_layouts.h"
#include "shared/record_persistence.h"

TfrmScadenziario* frmScadenziario = nullptr;

namespace {

db::Query& elenco() { return form_DB->TableCercaFattureScadenze; }

}  // namespace

TfrmScadenziario::TfrmScadenziario(ui::Application& app)
    : ui::Form(app, "frmScadenziario"),
      DBGrid1(this, "DBGrid1", &form_DB->SourceCercaFatturaScadenze),
      lista(*this, &ToolBar1, DBGrid1,
            {.query = elenco(), .deleteQuestion = "Sei sicuro di voler eliminare il Record?", .alongWithDelete = [] {
                 // When payments are copied to the cash book, the instalment's payment rows must
                 // go with it. The Id is read from the list, which must still be on the instalment
                 // being deleted.
                 if (accounting::duplicaInPrimaNota())
                     form_DB->Connessione.execute(
                         accounting::deletePaymentRowsSql(elenco().fieldByName("Id").asLargeInt()));
             }}) {
    helpContext = 6900;
    windowState = ui::WindowState::Maximized;
    clientWidth = 1200;
    clientHeight = 700;
    // Instalments are not added from this list, so the button is hidden though it keeps its place
    // in the arrangement.
    ToolBar1.spdInserisci.setVisible(false);
    ToolBar1.arrange({&ToolBar1.spdHelp, &ToolBar1.spdAggiorna, &ToolBar1.spdIndietro, &ToolBar1.spdElimina,
                      &ToolBar1.spdAvanti, &ToolBar1.spdInserisci});
    GroupBox1.align = ui::Align::Bottom;
    const std::pair<ui::Label*, ui::Control*> labels[] = {
        {&Label1, &maskDaScadenza}, {&Label2, &maskAScadenza}, {&Label3, &txtCliente},
        {&Label4, &txtFornitore},   {&Label5, &Edit1},         {&Label6, &Edit2},
        {&Label7, &Edit3},          {&Label8, &Edit4},         {&Label9, &Edit5}};
    for (auto [label, field] : labels) label->focusControl = field;
    btnRequery.setVisible(false);

    DBGrid1.hint = "Le righe rosse sono le operazioni già scadute!!!";
    DBGrid1.showHint = true;
    DBGrid1.addColumn("DataScadenza", "DataScadenza");
    DBGrid1.addColumn("DataPagamento", "DataPagamento");
    DBGrid1.addColumn("Operazione", "Operazione", 200);
    DBGrid1.addColumn("Importo", "Importo").money = true;
    DBGrid1.addColumn("Fornitore", "Fornitore", 150);
    DBGrid1.addColumn("Cliente", "Cliente", 150);
    DBGrid1.addColumn("DataFattura", "Data Docum.");
    DBGrid1.addColumn("NumeroFattura", "N° Docum.");
    DBGrid1.addColumn("SerieFatturazione", "Serie");
    DBGrid1.addColumn("ModalitaPagamento", "Mod.Pagamento", 120);
    DBGrid1.addColumn("Iban", "Iban", 160);
    DBGrid1.addColumn("Dettagli", "Dettagli", 150);
    DBGrid1.onDrawColumnCell = [](int, const ui::GridColumn&, ui::CellStyle& style) {
        // The dates come from the query's current record, not from the row number passed in, so
        // this relies on the grid moving the query to each row as it draws.
        const bool rossa = accounting::overdue(elenco().fieldByName("DataPagamento").value(),
                                               elenco().fieldByName("DataScadenza").value(), os::today());
        // Both colours are set for each cell, so a row that is not overdue does not keep the red
        // of another.
        style.background = rossa ? ui::clRed : ui::clWhite;
        style.font.color = ui::clBlack;
    };

    // Enter searches; in a date box Escape empties it and goes on to "Mod. Pagamento".
    for (ui::Edit* box : {&txtCliente, &txtFornitore, &Edit1, &Edit2, &Edit3, &Edit4, &Edit5})
        box->onKeyDown = [this](ui::Key& key, ui::ShiftState) {
            if (key == ui::Key::Enter) BitBtn2Click();
        };
    for (ui::MaskEdit* date : {&maskDaScadenza, &maskAScadenza})
        date->onKeyDown = [this, date](ui::Key& key, ui::ShiftState) {
            if (key == ui::Key::Enter) {
                BitBtn2Click();
            } else if (key == ui::Key::Escape) {
                date->clear();
                Edit1.setFocus();
            }
        };
    BitBtn2.onClick = [this] { BitBtn2Click(); };
    BitBtn3.onClick = [this] { BitBtn3Click(); };
    btnRequery.onClick = [this] { btnRequeryClick(); };
    ToolBar1.spdAvanti.onClick = DBGrid1.onDblClick = [this] { spdAvantiClick(); };
    // Set after lista is built, so that deleting goes through the handler that also restores the
    // position.
    ToolBar1.spdElimina.onClick = [this] { spdEliminaClick(); };
}

void TfrmScadenziario::apri(accounting::DueDateSelection selezione) {
    db::Query& q = elenco();
    // The query is closed before its SQL changes, as the last selection may have left it open.
    q.close();
    q.sql.setText(accounting::dueDateListSql(selezione));
    q.open();
    // The form is reused, so boxes and filter from the previous showing would otherwise narrow the
    // new list.
    BitBtn3Click();
    setCaption(accounting::dueDateListCaption(selezione));
    // One flag decides three things: for a supplier selection Fornitore is shown, Cliente is
    // hidden and the card is told it is not on the customer's side.
    const bool fornitori = accounting::supplierSide(selezione);
    MostraColonnaGriglia(fornitori ? "Fornitore" : "Cliente", DBGrid1);
    NascondiColonnaGriglia(fornitori ? "Cliente" : "Fornitore", DBGrid1);
    frmScadenziarioDettaglio->modoCliente(!fornitori);
    try {
        // Returns when the user leaves the list, so what follows is clean-up.
        showModal();
    } catch (...) {
        // The filter is dropped on failure too, since the query is shared, and the error then goes
        // on to the caller.
        q.setFilter("");
        throw;
    }
    q.setFilter("");
}

void TfrmScadenziario::BitBtn2Click() {
    const accounting::DueDateFilter filtro = accounting::dueDateFilter({
        .dallaScadenza = maskDaScadenza.text(),
        .allaScadenza = maskAScadenza.text(),
        .cliente = txtCliente.text(),
        .fornitore = txtFornitore.text(),
        .modPagamento = Edit1.text(),
        .dettagli = Edit2.text(),
        .iban = Edit3.text(),
        .numeroDocumento = Edit4.text(),
        .serie = Edit5.text(),
    });
    // A message means the boxes could not be turned into a filter: the focus goes to the box at
    // fault and the list keeps the filter it had.
    if (!filtro.message.empty()) {
        application().messageBox(filtro.message, "Messaggio di errore", ui::MB_OK);
        switch (filtro.box) {
            case accounting::DueDateBox::DallaScadenza:
                maskDaScadenza.setFocus();
                break;
            case accounting::DueDateBox::AllaScadenza:
                maskAScadenza.setFocus();
                break;
            // Apart from the two dates, a fault is put down to the document number.
            default:
                Edit4.setFocus();
                break;
        }
        return;
    }
    // Filtering is switched on as well, since the filter text has no effect while it is off.
    elenco().setFiltered(true);
    elenco().setFilter(filtro.filter);
}

void TfrmScadenziario::BitBtn3Click() {
    // An empty filter brings back the whole selection; the SQL chosen by apri stays.
    elenco().setFilter("");
    for (ui::TextControl* box : std::initializer_list<ui::TextControl*>{
             &maskAScadenza, &maskDaScadenza, &Edit1, &Edit2, &Edit3, &Edit4, &Edit5, &txtFornitore, &txtCliente})
        box->clear();
}

void TfrmScadenziario::btnRequeryClick() {
    // Loads the current instalment into the card's query. The button is hidden, but spdAvantiClick
    // calls this before showing the card. The query's own filter is cleared first, or it could
    // hide the row asked for.
    db::Query& rata = form_DB->TableFatturaScadenze;
    rata.setFilter("");
    rata.close();
    rata.sql.setText("select * from FatturaScadenze where ID = " +
                     std::to_string(elenco().fieldByName("Id").asLargeInt()));
    rata.open();
}

void TfrmScadenziario::spdAvantiClick() {
    // An empty list has no Id to load, so the card stays closed.
    if (elenco().isEmpty()) return;
    btnRequeryClick();
    frmScadenziarioDettaglio->salvataggio.show();
}

void TfrmScadenziario::spdEliminaClick() {
    // The shared protocol does the asking and deleting. The repositioning by Id follows whether or
    // not the user agreed, as no result is looked at.
    lista.remove();
    RiposizionaDopoRequery(elenco(), "Id");
}
