/*
 * Edits one instalment in place: the boxes are bound to the row on which TableFatturaScadenze
 * stands, so nothing is loaded or copied here. The constructor binds them and gives salvataggio
 * its hooks, which tie a save or a cancel to the cash book and to the due-date list. "Oggi" and
 * the file button change fields of that same row and set modified; the cash-book side waits for
 * beforePost. form_DB must exist before the card is built, because the constructor takes
 * references to its queries and sources.
 */
#include "accounting/TfrmScadenziarioDettaglio.h"

#include <filesystem>

#include "accounting/TCassaDettaglio.h"
#include "accounting/cash_book.h"
#include "accounting/form_helpers.h"
#include "accounting/instalments.h"
#include "platform/os/datetime.h"
#include "platform/os/process.h"
#include "shared/Tform_DB.h"

TfrmScadenziarioDettaglio* frmScadenziarioDettaglio = nullptr;

namespace {

// A reference to the shared query, not a copy: if other code moves the query to another row, the
// card's methods act on that row.
db::Query& rata() { return form_DB->TableFatturaScadenze; }

long long idRata() { return rata().fieldByName("Id").asLargeInt(); }

}  // namespace

TfrmScadenziarioDettaglio::TfrmScadenziarioDettaglio(ui::Application& app)
    : ui::Form(app, "frmScadenziarioDettaglio"),
      DBEdit1(&Panel1, "DBEdit1", &form_DB->SourceFatturaScadenze, "Numero"),
      DBEdit2(&Panel1, "DBEdit2", &form_DB->SourceFatturaScadenze, "Operazione"),
      DBEdit3(&Panel1, "DBEdit3", &form_DB->SourceFatturaScadenze, "DataScadenza"),
      DBEdit4(&Panel1, "DBEdit4", &form_DB->SourceFatturaScadenze, "Importo"),
      DBEdit5(&Panel1, "DBEdit5", &form_DB->SourceFatturaScadenze, "Note"),
      DBEdit6(&Panel1, "DBEdit6", &form_DB->SourceFatturaScadenze, "DataPagamento"),
      DBEdit7(&Panel1, "DBEdit7", &form_DB->SourceFatturaScadenze, "Dettagli"),
      DBEdit8(&Panel1, "DBEdit8", &form_DB->SourceFatturaScadenze, "File"),
      salvataggio(*this, ToolBar1,
                  {.query = rata(),
                   .body = &Panel1,
                   .check = [this] { return campiPresenti(); },
                   // The paid state and the cash-book row go with the instalment, in the save's transaction.
                   .beforePost =
                       [this] {
                           // Paid means that the payment date box holds text when the save runs.
                           // With "15/03/2024" in DBEdit6 the last argument is true, with an empty
                           // box it is false.
                           accounting::preparePayment(form_DB->Connessione, rata(), form_DB->Table2,
                                                      accounting::duplicaInPrimaNota(), !DBEdit6.text().empty());
                       },
                   // The due-date list shows the saved state: a row that no longer meets its selection drops out.
                   .afterSave =
                       [] {
                           // With the list closed there is nothing to refresh. Otherwise it is
                           // read again and put back on the saved instalment, whose Id comes from
                           // the card's own query and so does not depend on where the list stands.
                           db::Query& elenco = form_DB->TableCercaFattureScadenze;
                           if (!elenco.active()) return;
                           const long long id = idRata();
                           elenco.requery();
                           elenco.locate("Id", db::Value(id));
                       },
                   .onCancel =
                       [] {
                           // The rows are found by the Id of the current instalment; with the
                           // option off the cash book is left untouched.
                           if (accounting::duplicaInPrimaNota())
                               form_DB->Connessione.execute(accounting::deletePaymentRowsSql(idRata()));
                       }}) {
    setCaption("Scadenze");
    helpContext = 19900;
    clientWidth = 620;
    clientHeight = 480;
    // Detached and attached again once spdPrimaNota has joined the tool bar, so that help and then
    // Indietro are the last ones attached.
    ToolBar1.spdHelp.setParent(nullptr);
    ToolBar1.spdHelp.setParent(&ToolBar1);
    ToolBar1.spdIndietro.setParent(nullptr);
    ToolBar1.spdIndietro.setParent(&ToolBar1);
    spdPrimaNota.hint = "Visualizza in prima nota";
    spdPrimaNota.showHint = true;
    // Label2 starts paired with the customer box; modoCliente pairs it again when the side
    // changes.
    const std::pair<ui::Label*, ui::Control*> labels[] = {{&Label1, &DBEdit1},           {&Label3, &DBEdit2},
                                                          {&Label4, &DBEdit3},           {&Label2, &LookClienti},
                                                          {&Label5, &DBEdit4},           {&Label6, &DBEdit5},
                                                          {&Label7, &DBEdit6},           {&Label8, &DBEdit7},
                                                          {&Label9, &DBLookupComboBox1}, {&Label10, &DBLookupComboBox4},
                                                          {&Label11, &DBEdit8}};
    for (auto [label, field] : labels) label->focusControl = field;
    DBEdit2.bounds.width = DBEdit5.bounds.width = DBEdit7.bounds.width = DBEdit8.bounds.width = 360;
    DBEdit4.numeric = true;
    accounting::bindLookup(LookClienti, form_DB->SourceFatturaScadenze, "Cliente_id", form_DB->Source7, "Id",
                           "NominativoVisualizzato");
    accounting::bindLookup(LookFornitori, form_DB->SourceFatturaScadenze, "Fornitore_id", form_DB->Source9, "Id",
                           "Fornitore");
    accounting::bindLookup(DBLookupComboBox1, form_DB->SourceFatturaScadenze, "ModPagamento_Id", form_DB->SourceModPaga,
                           "Id", "Descrizione");
    accounting::bindLookup(DBLookupComboBox4, form_DB->SourceFatturaScadenze, "Banca_ID", form_DB->Source5, "ID",
                           "Banca");
    // The card starts on the customer side, in agreement with Label2's pairing above; modoCliente
    // switches both.
    LookFornitori.setVisible(false);
    // The boxes stand where they belong, the tab order is the card's own: the supplier after the file, "Oggi" last.
    int ordine = 0;
    // The position in this list is the tab number: DBEdit1 gets 0, LookClienti 3, LookFornitori 11
    // and Button1 12. Inserting a control shifts those after it.
    for (ui::Control* c : std::initializer_list<ui::Control*>{&DBEdit1, &DBEdit2, &DBEdit3, &LookClienti, &DBEdit4,
                                                              &DBEdit5, &DBEdit6, &DBEdit7, &DBLookupComboBox1,
                                                              &DBLookupComboBox4, &DBEdit8, &LookFornitori, &Button1})
        c->tabOrder = ordine++;
    Button7.tabStop = false;
    SpeedButton15.hint = "Cerca il file del pagamento";
    SpeedButton15.showHint = true;
    // Kept in a replaceable function, which must be set before Button7Click runs: calling an empty
    // std::function throws.
    apriFile = [](const std::string& file) { os::openWithDesktop(file); };
    spdPrimaNota.onClick = [this] { spdPrimaNotaClick(); };
    Button1.onClick = [this] { Button1Click(); };
    SpeedButton15.onClick = [this] { SpeedButton15Click(); };
    Button7.onClick = [this] { Button7Click(); };
}

// Keeps exactly one of the two name boxes visible and points the label at that one, so that it
// does not lead to the hidden box. showInstalment calls this before it shows the card.
void TfrmScadenziarioDettaglio::modoCliente(bool cliente) {
    Label2.setCaption(cliente ? "Cliente" : "Fornitore");
    LookClienti.setVisible(cliente);
    LookFornitori.setVisible(!cliente);
    Label2.focusControl = cliente ? &LookClienti : &LookFornitori;
}

// The check hook of the save. It stops at the first empty box in the order of the table, so one
// message appears at a time: with amount and number both missing, only the amount is named and
// DBEdit4 gets the focus. Only emptiness is tested, so an amount of "0" passes.
bool TfrmScadenziarioDettaglio::campiPresenti() {
    const struct {
        const std::string& text;
        const char* message;
        ui::Control& box;
    } checks[] = {
        {DBEdit3.text(), "Attenzione manca la data della scadenza !!", DBEdit3},
        {DBEdit2.text(), "Attenzione manca la descrizione dell'operazione !!", DBEdit2},
        {DBEdit4.text(), "Attenzione manca l'importo !!", DBEdit4},
        {DBEdit1.text(), "Attenzione manca il numero cronologico di pagamento !!", DBEdit1},
        {DBLookupComboBox1.text(), "Attenzione manca la modalità di pagamento !!", DBLookupComboBox1},
    };
    for (const auto& c : checks) {
        if (!c.text.empty()) continue;
        application().messageBox(c.message, "Messaggio di errore", ui::MB_OK);
        c.box.setFocus();
        return false;
    }
    return true;
}

// Does nothing unless the option is on and the instalment carries a positive Finanzia_id. That
// field only opens the way: the row itself is looked up through FatturaScadenze_Id, and it has to
// be selected before the cash card is shown.
void TfrmScadenziarioDettaglio::spdPrimaNotaClick() {
    if (!accounting::duplicaInPrimaNota() || rata().fieldByName("Finanzia_id").asInteger() <= 0) return;
    TCassaDettaglio::selezionaRiga("Select * from finanzia where FatturaScadenze_Id = " + std::to_string(idRata()));
    CassaDettaglio->mostra(false);
}

// Puts today's date in the row but writes no cash-book row; that happens when the card is saved.
// The dataset must be in edit state before the field is set.
void TfrmScadenziarioDettaglio::Button1Click() {
    if (rata().isEmpty()) return;
    rata().edit();
    rata().fieldByName("DataPagamento").setAsDateTime(os::today());
    modified = true;
}

void TfrmScadenziarioDettaglio::SpeedButton15Click() {
    const std::optional<std::string> file = application().fileDialog({});
    // No value means that no file was chosen: the row is not put in edit state and the stored path
    // stays.
    if (!file) return;
    rata().edit();
    rata().fieldByName("File").setAsString(*file);
    modified = true;
}

// Only the path is stored with the instalment, so the file may have moved since. An empty path and
// a missing file each get their own message.
void TfrmScadenziarioDettaglio::Button7Click() {
    const std::string file = rata().fieldByName("File").asString();
    // With an error_code, exists returns false on a failure instead of throwing, so a path that
    // cannot be examined ends in the "non esiste più" message.
    std::error_code error;
    if (file.empty())
        application().messageBox("Attenzione manca il percorso dell'immagine", "Messaggio di errore", ui::MB_OK);
    else if (std::filesystem::exists(file, error))
        apriFile(file);
    else
        application().messageBox("Il file: " + file + " non esiste più oppure e' stato spostato !!!",
                                 "Messaggio di errore", ui::MB_OK);
}
