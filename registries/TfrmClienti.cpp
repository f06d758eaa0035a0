/*
 * Lists the customers, searches them by several columns and serves as a picker for other screens.
 * ListProtocol drives the toolbar, the search and the picking on the shared query Table7, the same
 * one the customer card edits, so moving in the list also decides which customer the card shows.
 * The form adds the row colours, the starting values of a new customer and the actions on several
 * selected rows, such as collecting addresses, exporting and sending mail.
 */
#include "registries/TfrmClienti.h"

#include "registries/TfrmClientiDett.h"
#include "registries/contact_actions.h"
#include "shared/Tform_DB.h"
#include "shared/form_services.h"
#include "shared/record_defaults.h"

TfrmClienti* frmClienti = nullptr;

namespace {

// A reference to the shared query, not a copy: a gotoBookmark through it moves the current row for
// the grid and the card as well.
db::Query& clienti() { return form_DB->Table7; }

// A row's own colour, else its category's, else white; black never fills a row.
ui::Color coloreRiga(db::Query& row) {
    for (const char* column : {"NumeroColore", "ColoreCategoria"}) {
        const int colore = row.fieldByName(column).asInteger();
        // White counts as no colour of its own, which is what nuovoCliente stores in NumeroColore.
        // With NumeroColore white and ColoreCategoria 255 the first pass is skipped and the second
        // returns 255; with 0 in both columns the loop ends and the row stays white.
        if (colore >= 1 && static_cast<ui::Color>(colore) != ui::clWhite) return static_cast<ui::Color>(colore);
    }
    return ui::clWhite;
}

// Aggiungi: the running number among the customers not cancelled, white, no split payment, Italy; then the
// record defaults, which may change any of them.
void nuovoCliente(db::Query& cliente) {
    db::Query conta(&form_DB->Connessione);
    conta.sql.setText("SELECT count(Id) as nume from Clienti where Annullato = false");
    conta.open();
    // With 41 customers not cancelled the new code is "42"; with none the count is 0 and the code
    // is "1".
    const int codice = conta.isEmpty() ? 1 : conta.fieldByName("nume").asInteger() + 1;
    cliente.edit();
    cliente.fieldByName("Codice").setAsString(std::to_string(codice));
    cliente.fieldByName("NumeroColore").setAsInteger(static_cast<int>(ui::clWhite));
    cliente.fieldByName("ScissionePagamenti").setAsBoolean(false);
    cliente.fieldByName("IdPaese").setAsString("IT");
    cliente.fieldByName("Sede_Nazione").setAsString("IT");
    ApplicaPersonalizzazioni("Clienti", cliente, form_DB->TablePersonalizzazioni);
}

}  // namespace

// The protocol receives the addresses of SelezioneCliente and ClienteScelto, so it shares those
// flags with whoever opens the list as a picker. The card is given as a lambda because
// frmClientiDett is read when the card is needed, which lets this list be built before the card
// exists.
TfrmClienti::TfrmClienti(ui::Application& app)
    : ui::Form(app, "frmClienti"),
      DBGrid1(this, "DBGrid1", &form_DB->Source7),
      lista(*this, &ToolBar1, DBGrid1,
            {.query = clienti(),
             .card = [] { return &frmClientiDett->salvataggio; },
             .search = {{&Edit1, "NominativoVisualizzato"},
                        {&Edit2, "Citta"},
                        {&Edit4, "Cellulare"},
                        {&Edit3, "Provincia"},
                        {&Edit5, "Note"},
                        {&Edit6, "Iva"}},
             .searchLookups = {{&DBLookupComboBox1, "Categoria_ID"}},
             .searchButton = &Filtra,
             .resetButton = &BitBtn3,
             .deleteQuestion = "Sei sicuro di voler eliminare il cliente?",
             .newRow = nuovoCliente,
             .alsoReload = {&form_DB->Table8},
             .closedFilter = "Annullato = 0",
             .picking = &SelezioneCliente,
             .chosen = &ClienteScelto,
             .notForPicking = {&btImportaVCard, &btEsportaVCard, &spdCopyEmail, &spdEmail, &ToolBar1.spdElimina,
                               &ToolBar1.spdInserisci}}) {
    setCaption("Clienti");
    helpContext = 1450;
    windowState = ui::WindowState::Maximized;
    clientWidth = 1200;
    clientHeight = 700;

    ToolBar1.arrange({&ToolBar1.spdHelp, &ToolBar1.spdAggiorna, &btImportaVCard, &btEsportaVCard, &spdCopyEmail,
                      &spdEmail, &ToolBar1.spdIndietro, &ToolBar1.spdElimina, &ToolBar1.spdInserisci,
                      &ToolBar1.spdAvanti});
    Panel1.align = ui::Align::Bottom;
    Label1.font.bold = true;
    listcard::arrangeSearchFields({{&Label2, &Edit1}, {&Label3, &Edit4}, {&Label4, &Edit3}, {&Label5, &Edit6},
                                   {&Label6, &Edit2}, {&Label7, &Edit5}});
    Label8.focusControl = &DBLookupComboBox1;
    DBLookupComboBox1.bounds.width = 170;
    DBLookupComboBox1.setListSource(&form_DB->SourceCategoriaClienti);
    DBLookupComboBox1.keyField = "Id";
    DBLookupComboBox1.listField = "Descrizione";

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
        // The colour comes from the query's current row, so the query has to stand on the row
        // being drawn. The column is ignored, which gives the whole row one background.
        style.background = coloreRiga(clienti());
        style.font.color = ui::clBlack;
    };
    PopupMenu1.SalvaGriglia1.caption = "Salva la Griglia";
    Selezionatutti1.onClick = [this] { Selezionatutti1Click(); };
    spdCopyEmail.onClick = [this] { spdCopyEmailClick(); };
    btImportaVCard.hint = "Importa in archivio i Dati di una VCard";
    btEsportaVCard.hint = "Esporta i record selezionati in Vcard";
    btImportaVCard.showHint = btEsportaVCard.showHint = true;
    btImportaVCard.onClick = [this] { btImportaVCardClick(); };
    btEsportaVCard.onClick = [this] { btEsportaVCardClick(); };
    spdEmail.onClick = [this] { spdEmailClick(); };
}

void TfrmClienti::Selezionatutti1Click() { DBGrid1.selectAll(); }

void TfrmClienti::spdCopyEmailClick() {
    if (DBGrid1.selectedRows().empty()) {
        application().messageBox("Attenzione devi selezionare i contatti da copiare le email", "Messaggio di errore",
                                 ui::MB_OK);
        return;
    }
    std::vector<std::string> righe;
    db::Query& cliente = clienti();
    // The loop runs over a copy of the selection, so moving the query inside it cannot disturb the
    // list being walked.
    for (const db::Bookmark& riga : std::vector<db::Bookmark>(DBGrid1.selectedRows())) {
        // A selected row may have disappeared since it was marked; its bookmark is skipped and the
        // remaining ones are still collected.
        if (!cliente.bookmarkValid(riga)) continue;
        cliente.gotoBookmark(riga);
        const std::string email = cliente.fieldByName("EMail").asString();
        // Customers without an address add nothing. Each address carries its own separator, so the
        // collected lines can be pasted one after another into a recipient field.
        if (!email.empty()) righe.push_back(email + ", ");
    }
    formOffering<AddressCollector>(application(), "frmIndirizziEmail").showAddresses(righe);
}
void TfrmClienti::btImportaVCardClick() {
    // The import works on the list's own query, and the Clienti tag tells the shared routine which
    // registry it is filling.
    registries::ImportaVCardNellaLista(application(), clienti(), registries::Anagrafica::Clienti, OpenDialog1);
}

void TfrmClienti::btEsportaVCardClick() {
    registries::EsportaVCardSelezionati(application(), DBGrid1, clienti(), registries::Anagrafica::Clienti,
                                        SaveDialog1);
}

void TfrmClienti::spdEmailClick() { registries::InviaEmailSelezionati(application(), DBGrid1, clienti()); }
