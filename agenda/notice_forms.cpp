/*
 * Runs the screens for customer notices: a list and a card of templates, then a three-step wizard
 * that ends in a print. Step one keeps the text in testoAvviso() under this workstation's name,
 * typed or copied from a template. Step two turns its boxes into a FiltriAvvisi, has
 * ClientiPerAvvisi find the customers and fills step three's items and its parallel list of keys.
 * Step three stores the ticked keys through RegistraClientiAvvisi and starts the print through
 * form_DB. The steps open one another modally through the global pointers, which must be set
 * before a button is pressed.
 */
#include "agenda/notice_forms.h"

#include "agenda/notice_rules.h"
#include "shared/Tform_DB.h"
#include "shared/record_persistence.h"

// The pointers start null. The constructors below touch other forms only inside lambdas, which
// read the pointer when they run, so the forms may be built in either order. form_DB is different:
// the forms bound to data dereference it while they are being built.
TfrmGrigliaAvvisi* frmGrigliaAvvisi = nullptr;
TfrmAvvisi* frmAvvisi = nullptr;
TfrmAvvisiClienti_Campi* frmAvvisiClienti_Campi = nullptr;
TfrmAvvisiClienti_Filtri* frmAvvisiClienti_Filtri = nullptr;
TfrmAvvisiClienti_Griglia* frmAvvisiClienti_Griglia = nullptr;

namespace {

constexpr const char* errore = "Messaggio di Errore";
constexpr const char* avviso = "Messaggio di avviso";
constexpr const char* titoloAvvisi = "Avvisi per Clienti";

// The template list, its card and step one of the wizard work on this one query, so a move of its
// current row in one of them is seen by the others.
db::Query& avvisi() { return form_DB->TableAvvisi; }
db::Query& testoAvviso() { return form_DB->TableTempAvvisi; }

// The first 400 characters of a long text, as a grid shows it.
std::string primi400(const std::string& testo) {
    // Counts characters, not bytes: a UTF-8 continuation byte (10xxxxxx) is skipped, so the cut
    // falls before the first byte of the 401st character and never inside one. With 401 letters of
    // two bytes, the loop stops at i = 800 and 800 bytes come back; a shorter text runs to its end
    // and is returned whole.
    size_t caratteri = 0, i = 0;
    for (; i < testo.size(); ++i) {
        if ((static_cast<unsigned char>(testo[i]) & 0xC0) == 0x80) continue;
        if (caratteri++ == 400) break;
    }
    return testo.substr(0, i);
}

void toolbarAlto(ui::ToolBar& t) { t.align = ui::Align::Top; }

// Enter or Down to the next control, Up to the previous; Backspace or Delete empties a filter list.
void tastiFiltro(ui::DBLookupComboBox& box) {
    // This handler deals with Backspace and Delete alone. It sets the key to -1, the same "no
    // choice" that Azzera sets, and ClientiPerAvvisi adds a condition just for keys above 0. The
    // captured box owns the handler, so the reference lasts as long as it is needed.
    box.onKeyDown = [&box](ui::Key& key, ui::ShiftState) {
        if (key == ui::Key::Backspace || key == ui::Key::Delete) box.setKeyValue(db::Value(-1));
    };
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Templates.

TfrmGrigliaAvvisi::TfrmGrigliaAvvisi(ui::Application& app)
    : ui::Form(app, "frmGrigliaAvvisi"),
      DBGrid1(this, "DBGrid1", &form_DB->SourceAvvisi),
      lista(*this, &ToolBar1, DBGrid1,
            {.query = avvisi(),
             .card = [] { return &frmAvvisi->salvataggio; },
             .search = {{&Edit1, "Descrizione"}},
             .sortsOnTitleClick = false,
             .deleteQuestion = "Sei sicuro di voler eliminare il tipo di avviso ?",
             .newRow = [](db::Query& q) { q.fieldByName("Descrizione").setAsString(" "); },
             .insertKeepsSearch = true,
             .afterInsert =
                 [](db::Query& q) {
                     // newRow stores a single blank, which is emptied again here once the row is
                     // in. The card's check tests for an empty text, so a blank left behind would
                     // pass as a Descrizione and the user would not be asked for one.
                     q.edit();
                     q.fieldByName("Descrizione").setAsString("");
                 }}) {
    setCaption("Avvisi");
    helpContext = 23400;
    windowState = ui::WindowState::Maximized;
    clientWidth = 900;
    clientHeight = 600;
    ToolBar1.arrange({&ToolBar1.spdHelp, &ToolBar1.spdAggiorna, &ToolBar1.spdIndietro, &ToolBar1.spdElimina,
                      &ToolBar1.spdInserisci, &ToolBar1.spdAvanti});
    Panel1.align = ui::Align::Bottom;
    listcard::arrangeSearchFields({{&Label1, &Edit1}});
    DBGrid1.readOnly = true;
    DBGrid1.addColumn("Descrizione", "Descrizione", 300);
    DBGrid1.addColumn("Testo", "Testo", 560);
    // A long text shows its beginning in the list; the card shows it whole.
    DBGrid1.onDrawColumnCell = [](int, const ui::GridColumn& colonna, ui::CellStyle& stile) {
        if (colonna.fieldName == "Testo") stile.text = primi400(stile.text);
    };
    // Every title but the text's sorts the list.
    DBGrid1.onTitleClick = [](ui::GridColumn& colonna) {
        if (colonna.fieldName == "Testo") return;
        // This handler stands in for the protocol's own title sorting, switched off above with
        // sortsOnTitleClick, because that would not leave out the Testo column. The new order is
        // worked out from the current one and the clicked field.
        avvisi().setSort(listcard::toggledSort(avvisi().sort(), colonna.fieldName));
    };
}

TfrmAvvisi::TfrmAvvisi(ui::Application& app)
    : ui::Form(app, "frmAvvisi"),
      DBEdit2(&Panel1, "DBEdit2", &form_DB->SourceAvvisi, "Descrizione"),
      DBMemo1(&Panel1, "DBMemo1", &form_DB->SourceAvvisi, "Testo"),
      salvataggio(*this, ToolBar1,
                  {.query = avvisi(), .body = &Panel1, .check = [this] {
                       // Returning false refuses the save. The fields are tested in the order they
                       // stand on the card and the first empty one ends the check, so the user
                       // gets one message at a time with the focus already on the box to fill.
                       if (DBEdit2.text().empty()) {
                           application().messageBox("Attenzione manca la Descrizione", errore, ui::MB_OK);
                           DBEdit2.setFocus();
                           return false;
                       }
                       if (DBMemo1.text().empty()) {
                           application().messageBox("Attenzione manca il testo", errore, ui::MB_OK);
                           DBMemo1.setFocus();
                           return false;
                       }
                       return true;
                   }}) {
    setCaption("Avvisi");
    helpContext = 23500;
    clientWidth = 640;
    Label1.focusControl = &DBEdit2;
    Label2.focusControl = &DBMemo1;
    DBEdit2.bounds.width = 400;
    DBMemo1.bounds.width = 560;
    DBMemo1.bounds.height = 260;
    ToolBar1.spdHelp.onClick = [this] { listcard::pressHelpKey(*this); };
}

// ---------------------------------------------------------------------------------------------------------------
// The wizard.

TfrmAvvisiClienti_Campi::TfrmAvvisiClienti_Campi(ui::Application& app)
    : ui::Form(app, "frmAvvisiClienti_Campi"), DBMemo1(&Panel1, "DBMemo1", &form_DB->SourceTempAvvisi, "Testo") {
    setCaption(titoloAvvisi);
    helpContext = 23600;
    position = ui::FormPosition::ScreenCenter;
    borderIcons = ui::BorderIcons::helpOnly();
    conventions = {.focusColour = true, .arrowKeys = false, .marksModified = true};
    clientWidth = 700;
    clientHeight = 460;
    toolbarAlto(ToolBar1);
    Panel1.align = ui::Align::Client;
    // The button is hidden, yet its handler stays in use: btnContinuaClick calls spdSalvaClick
    // before it moves on.
    spdSalva.setVisible(false);
    Label2.focusControl = &DBLookupComboBox1;
    Label1.focusControl = &DBMemo1;
    DBLookupComboBox1.bounds.width = 360;
    DBMemo1.bounds.width = 640;
    DBMemo1.bounds.height = 300;
    DBLookupComboBox1.keyField = "Id";
    DBLookupComboBox1.listField = "Descrizione";
    DBLookupComboBox1.setListSource(&form_DB->SourceAvvisi);
    DBLookupComboBox1.onClick = [this] { DBLookupComboBox1Click(); };
    SpeedButton6.onClick = [] { frmGrigliaAvvisi->lista.insert(); };
    spdHelp.onClick = [this] { listcard::pressHelpKey(*this); };
    spdSalva.onClick = [this] { spdSalvaClick(); };
    btnContinua.onClick = [this] { btnContinuaClick(); };
    spdIndietro.onClick = [this] { spdIndietroClick(); };
}

// Copies the text of the row avvisi() stands on, so the box must already have moved that query to
// the chosen template. A memo that holds text is overwritten only after a yes; an empty one is
// filled without a question.
void TfrmAvvisiClienti_Campi::DBLookupComboBox1Click() {
    if (avvisi().isEmpty()) return;
    if (!DBMemo1.text().empty() &&
        application().messageBox("Sei sicuro di voler importare il tipo di avviso ?", avviso, ui::MB_YESNO) !=
            ui::IDYES)
        return;
    db::Query& t = testoAvviso();
    // The workstation may have no notice row yet. One is then added and marked with its name, so
    // that the copied text has a row to go to.
    if (t.isEmpty()) {
        t.append();
        t.fieldByName("NomeComputer").setAsString(NomeComputerLocale);
    }
    t.edit();
    t.fieldByName("Testo").setAsString(avvisi().fieldByName("Testo").asString());
    // The text was set by code, not typed, so the form is marked changed by hand; otherwise
    // spdIndietroClick would leave without storing the import.
    modified = true;
}

// Returns false in two cases, an empty text and a row that SalvaRecord could not store, and
// salvataggioFallito then tells the same. modified is cleared only after a successful save, so a
// failed one leaves the form still counted as changed.
bool TfrmAvvisiClienti_Campi::spdSalvaClick() {
    salvataggioFallito = false;
    if (DBMemo1.text().empty()) {
        application().messageBox("Attenzione manca il testo", errore, ui::MB_OK);
        salvataggioFallito = true;
        DBMemo1.setFocus();
        return false;
    }
    db::Query& t = testoAvviso();
    t.edit();
    // The name is written at each save too, since a row that the template import did not create
    // has not been given it there.
    t.fieldByName("NomeComputer").setAsString(NomeComputerLocale);
    if (!SalvaRecord(t, "Id")) {
        salvataggioFallito = true;
        return false;
    }
    modified = false;
    return true;
}

void TfrmAvvisiClienti_Campi::btnContinuaClick() {
    // The text must be stored before the customers are chosen; an empty or unsaved one keeps the
    // user on this step. Azzera runs before the next form shows, so each pass starts with no
    // filters left from the one before.
    if (!spdSalvaClick()) return;
    frmAvvisiClienti_Filtri->Azzera();
    frmAvvisiClienti_Filtri->showModal();
}

void TfrmAvvisiClienti_Campi::spdIndietroClick() {
    // Going back keeps a changed text, and unlike spdSalvaClick it does so without asking for one
    // that is not empty. The flags are cleared before close() so that the form ends with nothing
    // pending.
    if (modified) {
        db::Query& t = testoAvviso();
        t.edit();
        t.fieldByName("NomeComputer").setAsString(NomeComputerLocale);
        SalvaRecord(t, "Id");
    }
    modified = false;
    salvataggioFallito = false;
    close();
}

TfrmAvvisiClienti_Filtri::TfrmAvvisiClienti_Filtri(ui::Application& app) : ui::Form(app, "frmAvvisiClienti_Filtri") {
    setCaption(titoloAvvisi);
    helpContext = 23700;
    position = ui::FormPosition::ScreenCenter;
    borderIcons = ui::BorderIcons::helpOnly();
    conventions = {.focusColour = true, .arrowKeys = true, .marksModified = false};
    clientWidth = 560;
    clientHeight = 420;
    toolbarAlto(ToolBar1);
    Panel1.align = ui::Align::Client;
    const std::pair<ui::Label*, ui::Control*> etichette[] = {
        {&Label1, &DBLookupComboBox1}, {&Label2, &DBLookupComboBox3}, {&Label3, &DBLookupComboBox4},
        {&Label4, &DBLookupComboBox2}, {&Label5, &Edit4},             {&Label6, &maskDa},
        {&Label7, &maskA}};
    for (const auto& [etichetta, campo] : etichette) {
        etichetta->focusControl = campo;
        campo->bounds.width = 300;
    }
    // This must follow the loop, which gives all seven fields a width of 300; the two date boxes
    // are then narrowed to 100.
    maskDa.bounds.width = maskA.bounds.width = 100;
    auto& d = *form_DB;
    // Box, list source, key column and shown column. The numbering does not follow the screen:
    // DBLookupComboBox2 is the province and comes last. Its shown column matters beyond display,
    // because btnContinuaClick passes on its text and not its key.
    const std::tuple<ui::DBLookupComboBox*, db::DataSource*, const char*, const char*> liste[] = {
        {&DBLookupComboBox1, &d.SourceModPaga, "Id", "Descrizione"},
        {&DBLookupComboBox3, &d.SourceCategoriaClienti, "ID", "Descrizione"},
        {&DBLookupComboBox4, &d.Source8, "ID", "Comune"},
        {&DBLookupComboBox2, &d.SourceProvince, "CODPROV", "PROVINCIA"}};
    for (const auto& [box, fonte, chiave, mostrato] : liste) {
        box->keyField = chiave;
        box->listField = mostrato;
        box->setListSource(fonte);
        tastiFiltro(*box);
    }
    spdHelp.onClick = [this] { listcard::pressHelpKey(*this); };
    spdIndietro.onClick = [this] { close(); };
    btnContinua.onClick = [this] { btnContinuaClick(); };
}

// Puts the four lists at -1, which counts as no choice, and empties the dates, the note and both
// check boxes. A filter added to the form has to be reset here as well, or it would carry over
// into the next pass.
void TfrmAvvisiClienti_Filtri::Azzera() {
    for (ui::DBLookupComboBox* box : {&DBLookupComboBox1, &DBLookupComboBox3, &DBLookupComboBox4, &DBLookupComboBox2})
        box->setKeyValue(db::Value(-1));
    maskDa.clear();
    maskA.clear();
    Edit4.clear();
    CheckBox1.setChecked(false);
    CheckBox2.setChecked(false);
}

void TfrmAvvisiClienti_Filtri::btnContinuaClick() {
    // An empty box or a null key gives 0, and Backspace gives -1 or an empty text; both end as "no
    // filter", since ClientiPerAvvisi looks for keys above 0. A chosen key of 12 passes through as
    // 12.
    const auto chiave = [](const ui::DBLookupComboBox& box) {
        return box.text().empty() || box.keyValue().isNull() ? 0LL : box.keyValue().asInteger();
    };
    agenda::FiltriAvvisi filtri{.pagamento = chiave(DBLookupComboBox1),
                                .categoria = chiave(DBLookupComboBox3),
                                .comune = chiave(DBLookupComboBox4),
                                .provincia = DBLookupComboBox2.text(),
                                .note = Edit4.text(),
                                .pubblicaAmministrazione = CheckBox1.checked(),
                                .pagamentoEffettuato = CheckBox2.checked(),
                                .daData = maskDa.text(),
                                .aData = maskA.text()};
    const agenda::EsitoAvvisi esito = agenda::ClientiPerAvvisi(form_DB->Connessione, filtri);
    // A date that cannot be used comes back as a message. The form stays open with the filters as
    // typed, so the user can correct the box and continue again.
    if (!esito.errore.empty()) {
        application().messageBox(esito.errore, "Messaggio di errore", ui::MB_OK);
        return;
    }
    TfrmAvvisiClienti_Griglia& griglia = *frmAvvisiClienti_Griglia;
    // The keys of an earlier pass go first, because the loop appends. Names and keys are then
    // pushed in the same turn, so item i of the list and clienti[i] are the same customer;
    // btnStampaClick relies on that.
    griglia.clienti.clear();
    std::vector<std::string> voci;
    for (const agenda::ClienteAvviso& c : esito.clienti) {
        voci.push_back("   " + c.nominativo);
        griglia.clienti.push_back(c.id);
    }
    griglia.CheckListBox1.setItems(voci);
    // The ticks are set after setItems, since the loop runs over the items present, and before the
    // form shows. The user therefore starts from all customers found and takes away the unwanted
    // ones.
    griglia.SelezionaTuttiClick();
    griglia.showModal();
}

TfrmAvvisiClienti_Griglia::TfrmAvvisiClienti_Griglia(ui::Application& app)
    : ui::Form(app, "frmAvvisiClienti_Griglia") {
    setCaption(titoloAvvisi);
    helpContext = 23800;
    windowState = ui::WindowState::Maximized;
    position = ui::FormPosition::ScreenCenter;
    clientWidth = 900;
    clientHeight = 600;
    toolbarAlto(ToolBar1);
    CheckListBox1.align = ui::Align::Client;
    CheckListBox1.popupMenu = &PopupMenu1;
    SelezionaTutti.onClick = [this] { SelezionaTuttiClick(); };
    NessunaSelezione.onClick = [this] { NessunaSelezioneClick(); };
    spdHelp.onClick = [this] { listcard::pressHelpKey(*this); };
    spdIndietro.onClick = [this] { close(); };
    btnStampa.onClick = [this] { btnStampaClick(); };
}

void TfrmAvvisiClienti_Griglia::SelezionaTuttiClick() {
    for (int i = 0; i < CheckListBox1.count(); ++i) CheckListBox1.setChecked(i, true);
}

void TfrmAvvisiClienti_Griglia::NessunaSelezioneClick() {
    for (int i = 0; i < CheckListBox1.count(); ++i) CheckListBox1.setChecked(i, false);
}

void TfrmAvvisiClienti_Griglia::btnStampaClick() {
    std::vector<long long> scelti;
    // The index must lie within both the items and the keys. With keys 12, 40, 57 and ticks on the
    // first and third items, scelti becomes 12, 57.
    for (int i = 0; i < CheckListBox1.count() && i < static_cast<int>(clienti.size()); ++i)
        if (CheckListBox1.checked(i)) scelti.push_back(clienti[static_cast<size_t>(i)]);
    // The choice is stored under this workstation's name before the print is started, and the
    // print code is set before Button2Click, which takes no argument. An exception while storing
    // leaves the method before the print begins.
    agenda::RegistraClientiAvvisi(form_DB->Connessione, NomeComputerLocale, scelti);
    CodiceStampa = 101;
    form_DB->Button2Click();
}
