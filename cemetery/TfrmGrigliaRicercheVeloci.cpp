/*
 * Searches single contract rows by note, address, year and dates, within the contracts allowed by
 * CondizioneContratti. The contract list sets that condition and resets this form before showing
 * it. A search builds its statement from the boxes and opens it in TableCercaVeloci; a double
 * click then takes the found row back to the contract list's tables and opens the contract card on
 * it. Results stay in the shared query until the next accepted search or reset.
 */
#include "cemetery/TfrmGrigliaRicercheVeloci.h"

#include "cemetery/TfrmGrigliaContratti.h"
#include "cemetery/contract_forms.h"
#include "cemetery/contract_rules.h"
#include "platform/db/errors.h"
#include "platform/os/format.h"
#include "shared/Tform_DB.h"
#include "shared/form_services.h"

TfrmGrigliaRicercheVeloci* frmGrigliaRicercheVeloci = nullptr;

namespace {

db::Query& trovate() { return form_DB->TableCercaVeloci; }

// The order of the two tests matters: emptiness is asked only of an open query. Before the first
// search, and after a reset or a failed one, this is false and the commands that need a row do
// nothing.
bool risultati() { return trovate().active() && !trovate().isEmpty(); }

}  // namespace

TfrmGrigliaRicercheVeloci::TfrmGrigliaRicercheVeloci(ui::Application& app)
    : ui::Form(app, "frmGrigliaRicercheVeloci"), DBGrid1(this, "DBGrid1", &form_DB->SourceCercaVeloci) {
    setCaption("Altre ricerche");
    helpContext = 500;
    windowState = ui::WindowState::Maximized;
    clientWidth = 1000;
    clientHeight = 640;
    // With only the help icon on the border, the form is left through SpeedButton2, which closes
    // it.
    borderIcons = ui::BorderIcons::helpOnly();
    conventions = {.focusColour = true, .arrowKeys = true};

    spdAggiorna.hint = listcard::hintRicarica;
    spdAggiorna.showHint = true;
    GroupBox1.align = ui::Align::Bottom;
    GroupBox1.color = ui::rgb(128, 255, 128);
    for (auto [label, field] : {std::pair<ui::Label*, ui::Control*>{&Label1, &Edit9}, {&Label2, &Edit1},
                                {&Label3, &Edit7}, {&Label4, &maskDaData}, {&Label5, &maskAData}})
        label->focusControl = field;
    Edit9.bounds.width = 220;
    Edit1.bounds.width = 220;
    Edit7.bounds.width = 60;

    DBGrid1.align = ui::Align::Client;
    DBGrid1.readOnly = true;
    DBGrid1.hint = "Le righe rosse indicano le righe ancora non pagate";
    DBGrid1.addColumn("Cliente", "Cliente", 180);
    DBGrid1.addColumn("Descrizione", "Descrizione", 200);
    DBGrid1.addColumn("DataInizioPeriodo", "Data Inizio", 82);
    DBGrid1.addColumn("DataFinePeriodo", "Data Fine", 82);
    DBGrid1.addColumn("DataPagamento", "Data Pagamento", 96);
    DBGrid1.addColumn("ValoreTotale", "Totale", 80);
    DBGrid1.addColumn("Via", "Indirizzo", 150);
    DBGrid1.addColumn("Note", "Note", 120);
    // Colour follows the Pagato field of each found row, not the state of the whole contract, so
    // one contract can show both red and plain rows.
    listcard::paintRowsWhen(DBGrid1, trovate(), "Pagato", false, ui::clRed);
    listcard::sortOnTitleClick(DBGrid1);
    DBGrid1.onDblClick = [this] { SpeedButton3Click(); };

    for (ui::Control* box :
         std::initializer_list<ui::Control*>{&Edit9, &Edit1, &Edit7, &maskDaData, &maskAData})
        box->onKeyDown = [this](ui::Key& key, ui::ShiftState) {
            if (key == ui::Key::Enter) btnCercaClick();
        };
    btnCerca.onClick = [this] { btnCercaClick(); };
    btnResetFiltri.onClick = [this] { btnResetFiltriClick(); };
    SpeedButton1.onClick = [this] { listcard::pressHelpKey(*this); };
    spdAggiorna.onClick = [this] { spdAggiornaClick(); };
    SpeedButton2.onClick = [this] { close(); };
    SpeedButton3.onClick = [this] { SpeedButton3Click(); };
    ContaRecords1.onClick = [this] { ContaRecords1Click(); };
}

void TfrmGrigliaRicercheVeloci::btnCercaClick() {
    // The boxes go in as typed together with the contract condition, and the answer is either a
    // statement with its parameters or a message with the box at fault.
    const cemetery::StatementRicerca s = cemetery::SqlRicercheVeloci({.condizioneContratti = CondizioneContratti,
                                                                      .note = Edit9.text(),
                                                                      .indirizzo = Edit1.text(),
                                                                      .anno = Edit7.text(),
                                                                      .dallaData = maskDaData.text(),
                                                                      .allaData = maskAData.text()});
    // A refusal returns before the query is touched, so the rows of the previous search remain in
    // the grid.
    if (!s.messaggio.empty()) {
        application().messageBox(s.messaggio, "Messaggio di errore", ui::MB_OK | ui::MB_ICONERROR);
        switch (s.casella) {
            case cemetery::CasellaRicerca::DallaData: maskDaData.setFocus(); break;
            case cemetery::CasellaRicerca::AllaData: maskAData.setFocus(); break;
            // Any refusal that does not name a date box puts the cursor in Edit7, the year.
            default: Edit7.setFocus(); break;
        }
        return;
    }
    db::Query& q = trovate();
    // The old filter is emptied and the query closed before the new statement goes in; a filter
    // left over would hide rows of the new result.
    q.setFiltered(true);
    q.setFilter("");
    q.close();
    q.sql.setText(s.sql);
    // The values travel as parameters beside the SQL text, so both must be replaced together: old
    // parameters would not fit the new statement.
    q.parameters = s.parametri;
    try {
        // The query was closed above, so when opening fails no earlier results are left to be
        // taken for the answer to this search.
        q.open();
    } catch (const db::DatabaseError& e) {
        application().messageBox(e.what(), "Messaggio di errore", ui::MB_OK | ui::MB_ICONERROR);
        return;
    }
    // The handler is set after each successful opening, when the result's fields are there, and
    // lets the grid show the memo's converted text.
    q.fieldByName("Descrizione").onGetText = [](db::Field& f, std::string& text, bool display) {
        form_DB->ConvertiMemo(f, text, display);
    };
}

void TfrmGrigliaRicercheVeloci::btnResetFiltriClick() {
    // Closing the query empties the grid as well as the boxes, so no rows remain that the cleared
    // boxes would not explain.
    trovate().close();
    for (ui::TextControl* box : std::initializer_list<ui::TextControl*>{&Edit7, &Edit9, &Edit1, &maskDaData, &maskAData})
        box->clear();
    trovate().setFilter("");
}

void TfrmGrigliaRicercheVeloci::SpeedButton3Click() {
    if (!risultati()) return;
    db::Query& contratti = form_DB->TableContrattiTestata;
    // Both keys are taken before any other query moves: Id is the contract and IDX the row within
    // it. For a found row with Id 12 and IDX 40, contract 12 is located first, its rows are read,
    // and then row 40 is made current.
    const db::Value id = trovate().fieldByName("Id").value();
    const db::Value riga = trovate().fieldByName("IDX").value();
    // A contract archived or hidden by the list's filter is not opened.
    if (!contratti.active() || !contratti.locate("Id", id)) return;
    // The contract list is needed for reading the rows and the card for showing them, so both are
    // checked before any filter is changed or row read.
    if (!frmGrigliaContratti || !application().findForm("frmContrattiDettaglio")) {
        FunzioneNonDisponibile(application());
        return;
    }
    form_DB->Table1.setFilter("Annullato = false");
    // This reads the rows of the contract made current by the locate above, so it has to come
    // after that and before the search for IDX, which looks only among the rows loaded.
    frmGrigliaContratti->btnRequeryClick();
    form_DB->TableContrattiRighe.locate("IDX", riga);
    formOffering<ContractCard>(application(), "frmContrattiDettaglio").showContract(false);
    // The filter is set again once showContract returns, so Table1 ends on the rows not cancelled
    // whatever the card left there.
    form_DB->Table1.setFilter("Annullato = false");
}

void TfrmGrigliaRicercheVeloci::spdAggiornaClick() {
    // The same statement and parameters are run again; text typed since the last search has no
    // effect until "cerca".
    if (trovate().active()) trovate().requery();
}

void TfrmGrigliaRicercheVeloci::ContaRecords1Click() {
    // Without results no message appears, so a count of zero is never shown.
    if (!risultati()) return;
    application().messageBox(std::to_string(trovate().recordCount()), "Numero dei records", ui::MB_OK);
}
