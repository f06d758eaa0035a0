#include "registries/TfrmClienti.h"

#include "registries/TfrmClientiDett.h"
#include "shared/Tform_DB.h"
#include "shared/record_defaults.h"

TfrmClienti* frmClienti = nullptr;

namespace {

db::Query& clienti() { return form_DB->Table7; }

// A row's own colour, else its category's, else white; black never fills a row.
ui::Color coloreRiga(db::Query& row) {
    for (const char* column : {"NumeroColore", "ColoreCategoria"}) {
        const int colore = row.fieldByName(column).asInteger();
        if (colore >= 1 && static_cast<ui::Color>(colore) != ui::clWhite) return static_cast<ui::Color>(colore);
    }
    return ui::clWhite;
}

}  // namespace

TfrmClienti::TfrmClienti(ui::Application& app)
    : ui::Form(app, "frmClienti"), DBGrid1(this, "DBGrid1", &form_DB->Source7) {
    setCaption("Clienti");
    helpContext = 1450;
    windowState = ui::WindowState::Maximized;
    clientWidth = 1200;
    clientHeight = 700;
    borderIcons = ui::BorderIcons::helpOnly();
    conventions = {.focusColour = true, .arrowKeys = true};

    ToolBar1.arrange({&ToolBar1.spdHelp, &ToolBar1.spdAggiorna, &btImportaVCard, &btEsportaVCard, &spdCopyEmail,
                      &spdEmail, &ToolBar1.spdIndietro, &ToolBar1.spdElimina, &ToolBar1.spdInserisci,
                      &ToolBar1.spdAvanti});
    Panel1.align = ui::Align::Bottom;
    Label1.font.bold = true;
    Label1.bounds = {10, 6, 120, 17};
    listcard::arrangeSearchFields({{&Label2, &Edit1}, {&Label3, &Edit4}, {&Label4, &Edit3}, {&Label5, &Edit6},
                                   {&Label6, &Edit2}, {&Label7, &Edit5}},
                                  3, 28);
    Label8.bounds = {910, 31, 100, 17};
    DBLookupComboBox1.bounds = {1014, 28, 170, 21};
    Filtra.bounds = {910, 56, 80, 25};
    BitBtn3.bounds = {1000, 56, 80, 25};
    DBLookupComboBox1.setListSource(&form_DB->SourceCategoriaClienti);
    DBLookupComboBox1.keyField = "Id";
    DBLookupComboBox1.listField = "Descrizione";

    DBGrid1.align = ui::Align::Client;
    DBGrid1.readOnly = true;
    DBGrid1.multiSelect = true;
    DBGrid1.addColumn("Codice", "Codice", 54);
    DBGrid1.addColumn("NominativoVisualizzato", "Cliente", 363);
    DBGrid1.addColumn("Telefono", "Telefono", 95);
    DBGrid1.addColumn("Fax", "Fax", 80);
    DBGrid1.addColumn("Cellulare", "Cellulare", 95);
    DBGrid1.addColumn("EMail", "Email", 126);
    DBGrid1.addColumn("Citta", "Citta", 149);
    DBGrid1.addColumn("Provincia", "Prov.", 35);
    DBGrid1.addColumn("Via", "Indirizzo");
    DBGrid1.onDrawColumnCell = [](int, const ui::GridColumn&, ui::CellStyle& style) {
        style.background = coloreRiga(clienti());
        style.font.color = ui::clBlack;
    };
    listcard::sortOnTitleClick(DBGrid1);
    DBGrid1.onDblClick = [this] { SpeedButton3Click(); };

    // Enter in a search box searches (and moves on, as Enter does on every form).
    for (listcard::SearchBox& s : searchBoxes())
        s.box->onKeyDown = [this](ui::Key& key, ui::ShiftState) {
            if (key == ui::Key::Enter) FiltraClick();
        };
    DBLookupComboBox1.onClick = [this] { FiltraClick(); };
    DBLookupComboBox1.onKeyDown = [this](ui::Key& key, ui::ShiftState) {
        if (key == ui::Key::Backspace || key == ui::Key::Delete) DBLookupComboBox1.clearValue();
        if (key == ui::Key::Backspace || key == ui::Key::Delete || key == ui::Key::Enter) FiltraClick();
    };
    Filtra.onClick = [this] { FiltraClick(); };
    BitBtn3.onClick = [this] { BitBtn3Click(); };
    PopupMenu1.SalvaGriglia1.caption = "Salva la Griglia";
    Selezionatutti1.onClick = [this] { Selezionatutti1Click(); };
    ToolBar1.spdAvanti.onClick = [this] { SpeedButton3Click(); };
    ToolBar1.spdInserisci.onClick = [this] { spdInserisciClick(); };
    ToolBar1.spdElimina.onClick = [this] { spdEliminaClick(); };
    ToolBar1.spdAggiorna.onClick = [this] { spdAggiornaClick(); };
}

void TfrmClienti::FiltraClick() {
    listcard::applyPrefixFilter(clienti(), searchBoxes());
    if (DBLookupComboBox1.text().empty()) return;
    const std::string categoria = "Categoria_ID = " + DBLookupComboBox1.keyValue().asString();
    const std::string filter = clienti().filter();
    clienti().setFilter(filter.empty() ? categoria : filter + " and " + categoria);
}

void TfrmClienti::svuotaRicerca() {
    for (listcard::SearchBox& s : searchBoxes()) s.box->clear();
    DBLookupComboBox1.setKeyValue(db::Value(0));
    clienti().setFilter("");
}

void TfrmClienti::BitBtn3Click() {
    svuotaRicerca();
    listcard::resetForPicking(clienti(), searchBoxes(), SelezioneCliente,
                              {&btImportaVCard, &btEsportaVCard, &spdCopyEmail, &spdEmail, &ToolBar1.spdElimina,
                               &ToolBar1.spdInserisci});
}

void TfrmClienti::SpeedButton3Click() {
    if (SelezioneCliente) {
        listcard::pick(*this, clienti(), ClienteScelto);
        return;
    }
    frmClientiDett->PageControl1.setActivePageIndex(0);
    listcard::showCard(clienti(), *frmClientiDett);
    frmClientiDett->PageControl1.setActivePageIndex(0);
}

void TfrmClienti::spdInserisciClick() {
    svuotaRicerca();
    const bool inserted = listcard::insertRow(clienti(), "Id", [](db::Query& cliente) {
        db::Query conta(&form_DB->Connessione);
        conta.sql.setText("SELECT count(Id) as nume from Clienti where Annullato = false");
        conta.open();
        const int codice = conta.isEmpty() ? 1 : conta.fieldByName("nume").asInteger() + 1;
        cliente.edit();
        cliente.fieldByName("Codice").setAsString(std::to_string(codice));
        cliente.fieldByName("NumeroColore").setAsInteger(static_cast<int>(ui::clWhite));
        cliente.fieldByName("ScissionePagamenti").setAsBoolean(false);
        cliente.fieldByName("IdPaese").setAsString("IT");
        cliente.fieldByName("Sede_Nazione").setAsString("IT");
        ApplicaPersonalizzazioni("Clienti", cliente, form_DB->TablePersonalizzazioni);
    });
    if (!inserted) return;
    frmClientiDett->PageControl1.setActivePageIndex(0);
    listcard::showCardOnNewRow(*frmClientiDett, frmClientiDett->ToolBar1);
    frmClientiDett->PageControl1.setActivePageIndex(0);
}

void TfrmClienti::spdEliminaClick() {
    listcard::deleteAfterQuestion(application(), clienti(), "ID", "Sei sicuro di voler eliminare il cliente?");
}

void TfrmClienti::spdAggiornaClick() {
    clienti().requery();
    form_DB->Table8.requery();
}

void TfrmClienti::Selezionatutti1Click() { DBGrid1.selectAll(); }
