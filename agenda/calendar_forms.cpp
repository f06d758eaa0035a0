/*
 * Two forms work on one shared query, form_DB->TableCalendario: the list filters it, appends to it
 * and exports it, and the card edits whichever row it stands on. The search boxes and the picked
 * day pass through agenda::FiltroCalendario and come back as the query's filter, which also
 * decides what the iCalendar export contains. A new entry is appended by the list, filled with
 * defaults and handed to the card through the global frmCalendario, so both globals and form_DB
 * must be set before the buttons are used. The card's check goes through
 * agenda::ErroreAppuntamento before a save, and its lookup boxes write names beside ids because
 * the searches and the export read the names.
 */
#include "agenda/calendar_forms.h"

#include <filesystem>

#include "agenda/calendar_rules.h"
#include "agenda/type_tables.h"
#include "platform/os/text_file.h"
#include "platform/ui/form_table.h"
#include "shared/Tform_DB.h"
#include "shared/form_services.h"
#include "shared/record_defaults.h"
#include "shared/record_persistence.h"
#include "shared/text_helpers.h"

TfrmGrigliaCalendario* frmGrigliaCalendario = nullptr;
TfrmCalendario* frmCalendario = nullptr;

namespace {

constexpr const char* errore = "Messaggio di errore";

// A function and not a stored reference, so form_DB is read at each call. It must be set before
// either form is built, because the constructors bind their controls to it.
db::Query& calendario() { return form_DB->TableCalendario; }

// Keeps an empty field apart from a real date, so that ErroreAppuntamento can tell a missing date
// from an early one.
std::optional<os::DateTime> dataDi(const db::Field& campo) {
    if (campo.isNull()) return std::nullopt;
    return campo.asDateTime();
}

}  // namespace

// The card is given as a lambda, so frmCalendario is read when the lambda runs, not when it is
// created here.
TfrmGrigliaCalendario::TfrmGrigliaCalendario(ui::Application& app)
    : ui::Form(app, "frmGrigliaCalendario"),
      DBGrid1(this, "DBGrid1", &form_DB->SourceCalendario),
      lista(*this, &ToolBar1, DBGrid1,
            {.query = calendario(),
             .card = [] { return &frmCalendario->salvataggio; },
             .deleteQuestion = "Sei sicuro di voler eliminare la data del Calendario ??"}) {
    setCaption("Calendario");
    helpContext = 21600;
    windowState = ui::WindowState::Maximized;
    clientWidth = 1000;
    clientHeight = 640;
    ToolBar1.arrange({&ToolBar1.spdHelp, &SpeedButton4, &ToolBar1.spdAggiorna, &ToolBar1.spdIndietro,
                      &ToolBar1.spdElimina, &ToolBar1.spdInserisci, &ToolBar1.spdAvanti});
    SpeedButton4.hint = "Esporta i dati in formato ICal";
    GroupBox1.align = ui::Align::Bottom;
    listcard::arrangeSearchFields({{&Label1, &Edit1}, {&Label3, &Edit3}, {&Label4, &Edit4}, {&Label5, &Edit5}});
    Label6.focusControl = &maskDaData;
    Label7.focusControl = &maskAData;
    Label2.focusControl = &MonthCalendar1;
    maskDaData.bounds.width = maskAData.bounds.width = 100;
    DBGrid1.readOnly = true;
    DBGrid1.addColumn("Data", "Data", 140);
    DBGrid1.addColumn("TipologiaCalendario", "Tipologia", 180);
    DBGrid1.addColumn("Personale", "Personale", 200);
    DBGrid1.addColumn("Cliente", "Cliente", 220);
    DBGrid1.addColumn("Note", "Note", 300);
    // Shows today without setting giornoScelto, so the list does not start out narrowed to today.
    // The shown date still serves as the day of a new entry.
    MonthCalendar1.setDate(os::today());

    BitBtn2.onClick = [this] { BitBtn2Click(); };
    BitBtn3.onClick = [this] { BitBtn3Click(); };
    MonthCalendar1.onClick = [this] { MonthCalendar1Click(); };
    ToolBar1.spdInserisci.onClick = [this] { spdInserisciClick(); };
    SpeedButton4.onClick = [this] { SpeedButton4Click(); };
    // Avanti re-reads the list when the card closes.
    ToolBar1.spdAvanti.onClick = DBGrid1.onDblClick = [this] {
        // With no row to stand on, the card would have nothing to show.
        if (calendario().isEmpty()) return;
        lista.forward();
        RiposizionaDopoRequery(calendario(), "Id");
    };
    // Each handler captures its own copy of `c`, since the loop variable is gone by the time a key
    // is pressed.
    for (ui::Control* c : std::initializer_list<ui::Control*>{&Edit1, &Edit3, &Edit4, &Edit5, &maskDaData, &maskAData})
        c->onKeyDown = [this, c](ui::Key& key, ui::ShiftState) {
            if (key == ui::Key::Enter) BitBtn2Click();
            if (key == ui::Key::Escape && (c == &maskDaData || c == &maskAData)) {
                // The cast holds because only the two mask boxes pass the test above. Clearing a
                // box does not run the search: the current filter stays until the next one.
                static_cast<ui::TextControl*>(c)->clear();
                Edit1.setFocus();
            }
        };
}

void TfrmGrigliaCalendario::BitBtn2Click() {
    agenda::RicercaCalendario r{.personale = Edit1.text(),
                                .tipologia = Edit3.text(),
                                .cliente = Edit4.text(),
                                .note = Edit5.text(),
                                .giorno = std::nullopt,
                                .dalla = maskDaData.text(),
                                .alla = maskAData.text()};
    // The month calendar has a date even when nobody picked one, hence the flag. Once a day is
    // picked it stays part of later searches and overrides the date boxes until BitBtn3Click
    // clears the flag.
    if (giornoScelto) r.giorno = MonthCalendar1.date();
    calendario().setFiltered(true);
    calendario().setFilter(agenda::FiltroCalendario(r));
}

void TfrmGrigliaCalendario::BitBtn3Click() {
    for (ui::TextControl* c : std::initializer_list<ui::TextControl*>{&Edit1, &Edit3, &Edit4, &Edit5, &maskDaData,
                                                                       &maskAData})
        c->clear();
    MonthCalendar1.setDate(os::today());
    giornoScelto = false;
    // An empty filter text lifts the restriction, so Filtered can stay on for the next search.
    calendario().setFilter("");
}

void TfrmGrigliaCalendario::MonthCalendar1Click() {
    // Must come before the search, because BitBtn2Click reads the flag to decide whether the day
    // counts.
    giornoScelto = true;
    BitBtn2Click();
}

void TfrmGrigliaCalendario::spdInserisciClick() {
    db::Query& q = calendario();
    // The filter is not put back afterwards: the list stays unfiltered until the next search,
    // although the boxes keep their texts.
    q.setFilter("");
    q.append();
    // dateOf drops the time, so the entry starts at midnight of the day shown on the month
    // calendar, which is today unless another was picked.
    q.fieldByName("Data").setAsDateTime(os::dateOf(MonthCalendar1.date()));
    q.fieldByName("Storico").setAsBoolean(StoricoAttivo);
    q.fieldByName("Conclusa").setAsBoolean(false);
    ApplicaPersonalizzazioni("Calendario", q, form_DB->TablePersonalizzazioni);
    frmCalendario->salvataggio.showOnNewRow();
    // A row the card neither stored nor dropped does not stay pending.
    if (q.state() == db::DataSetState::Insert) q.cancel();
}

void TfrmGrigliaCalendario::SpeedButton4Click() {
    // Built before the dialog opens, from the rows the current filter lets through.
    const std::string testo = agenda::CalendarioICal(calendario(), os::now());
    std::optional<std::string> file = application().fileDialog(SaveDialog1);
    if (!file) return;
    // Looks at the file name alone, so a dot in a folder name is not taken for an extension:
    // "agenda" becomes "agenda.ics", while "agenda.txt" is kept as typed.
    if (EstensioneFile(std::filesystem::path(*file).filename().string()).empty()) *file += ".ics";
    try {
        os::writeTextFile(*file, testo);
    } catch (const std::exception& e) {
        application().messageBox("Impossibile scrivere il file " + *file + ":\n" + e.what(), errore,
                                 ui::MB_OK | ui::MB_ICONERROR);
    }
}

TfrmCalendario::TfrmCalendario(ui::Application& app)
    : ui::Form(app, "frmCalendario"),
      DBEdit1(&Panel1, "DBEdit1", &form_DB->SourceCalendario, "Data"),
      DBEdit2(&Panel1, "DBEdit2", &form_DB->SourceCalendario, "DataAvviso"),
      DBEdit3(&Panel1, "DBEdit3", &form_DB->SourceCalendario, "Note"),
      DBCheckBox1(&Panel1, "DBCheckBox1", &form_DB->SourceCalendario, "Conclusa", "Conclusa"),
      salvataggio(*this, ToolBar1,
                  {.query = calendario(),
                   .body = &Panel1,
                   .check =
                       [this] {
                           // The dates as typed, checked before anything is stored.
                           calendario().updateRecord();
                           // Empty fields arrive as nullopt: without a date the save is refused,
                           // without a reminder it can go on.
                           const auto problema = agenda::ErroreAppuntamento(
                               dataDi(calendario().fieldByName("Data")),
                               dataDi(calendario().fieldByName("DataAvviso")));
                           if (!problema) return true;
                           // The focus follows the message text: the missing-date message leads to
                           // DBEdit1, any other to DBEdit2. A further message in
                           // ErroreAppuntamento would need its own case here.
                           application().messageBox(*problema, errore, ui::MB_OK);
                           (*problema == agenda::MessaggioMancaData ? DBEdit1 : DBEdit2).setFocus();
                           return false;
                       }}) {
    setCaption("Calendario");
    helpContext = 21700;
    clientWidth = 600;
    Label1.focusControl = &DBEdit1;
    Label2.focusControl = &DBEdit2;
    Label3.focusControl = &DBEdit3;
    Label4.focusControl = &DBLookupComboBox4;
    Label5.focusControl = &DBLookupComboBox3;
    Label6.focusControl = &DBLookupComboBox2;
    for (ui::Control* c : std::initializer_list<ui::Control*>{&DBLookupComboBox4, &DBLookupComboBox3,
                                                             &DBLookupComboBox2, &DBEdit3})
        c->bounds.width = 320;
    auto& d = *form_DB;
    // The type is stored as its description, with no id, so this box keys on the text. Staff and
    // customer below are keyed by id and have their names written by the click handlers.
    DBLookupComboBox4.setDataSource(&d.SourceCalendario);
    DBLookupComboBox4.setDataField("TipologiaCalendario");
    DBLookupComboBox4.keyField = "Descrizione";
    DBLookupComboBox4.listField = "Descrizione";
    DBLookupComboBox4.setListSource(&d.SourceTipologiaCalendario);
    DBLookupComboBox3.setDataSource(&d.SourceCalendario);
    DBLookupComboBox3.setDataField("Personale_Id");
    DBLookupComboBox3.keyField = "Id";
    DBLookupComboBox3.listField = "Personale";
    DBLookupComboBox3.setListSource(&d.SourcePersonale);
    DBLookupComboBox2.setDataSource(&d.SourceCalendario);
    DBLookupComboBox2.setDataField("Cliente_ID");
    DBLookupComboBox2.keyField = "Id";
    DBLookupComboBox2.listField = "NominativoVisualizzato";
    DBLookupComboBox2.setListSource(&d.Source7);

    DBLookupComboBox4.onClick = [this] { modified = true; };
    DBCheckBox1.onClick = [this] { modified = true; };
    DBLookupComboBox3.onClick = [this] {
        db::Query& p = form_DB->TablePersonale;
        // Puts the row in edit state before the fields are written. The values come from the
        // current row of TablePersonale, and a row without a name changes nothing in the entry.
        calendario().edit();
        const std::string nome = p.fieldByName("Personale").asString();
        if (nome.empty()) return;
        calendario().fieldByName("Personale").setAsString(nome);
        calendario().fieldByName("Personale_Id").setValue(p.fieldByName("Id").value());
        modified = true;
    };
    DBLookupComboBox2.onClick = [this] {
        db::Query& c = form_DB->Table7;
        calendario().edit();
        // The name stored is NominativoDocumenti, while the box lists NominativoVisualizzato, so
        // the grid may show a different wording from the one picked.
        calendario().fieldByName("Cliente").setAsString(c.fieldByName("NominativoDocumenti").asString());
        calendario().fieldByName("Cliente_ID").setValue(c.fieldByName("Id").value());
        modified = true;
    };
    // Each box with the columns that must be emptied together. Clearing Cliente_ID alone would
    // leave the old name in Cliente, where the searches and the export would still find it.
    const std::pair<ui::DBLookupComboBox*, std::vector<const char*>> svuota[] = {
        {&DBLookupComboBox4, {"TipologiaCalendario"}},
        {&DBLookupComboBox3, {"Personale_Id", "Personale"}},
        {&DBLookupComboBox2, {"Cliente_ID", "Cliente"}}};
    // The handlers outlive `svuota`, which is local to the constructor, so the box pointer and the
    // column list are copied into each lambda.
    for (const auto& [box, colonne] : svuota)
        box->onKeyDown = [this, box = box, colonne = colonne](ui::Key& key, ui::ShiftState) {
            if (key != ui::Key::Backspace && key != ui::Key::Delete) return;
            box->clearValue();
            calendario().edit();
            for (const char* c : colonne) calendario().fieldByName(c).clear();
            modified = true;
        };

    SpeedButton2.onClick = [this] {
        // The customer form is looked up by name at click time and its own insert button is
        // pressed, so new customers follow that form's steps. Without the form, the button or its
        // handler, the user is told the function is unavailable.
        ui::Form* clienti = application().findForm("frmClienti");
        ui::Control* aggiungi = clienti ? ui::findControl(*clienti, "spdInserisci") : nullptr;
        if (!aggiungi || !aggiungi->onClick) return FunzioneNonDisponibile(application());
        aggiungi->onClick();
    };
    SpeedButton4.onClick = [this] {
        const long long id = calendario().fieldByName("Cliente_ID").asLargeInt();
        // An entry without a customer, or whose customer is not found in Table7, opens nothing.
        // The locate also moves Table7 to that customer before the card is shown.
        if (id < 1 || !form_DB->Table7.locate("Id", db::Value(static_cast<int>(id)))) return;
        ui::Form* scheda = application().findForm("frmClientiDett");
        if (!scheda) return FunzioneNonDisponibile(application());
        // Opens the card on its first page; a card without this page control is shown as it is.
        if (auto* pagine = dynamic_cast<ui::PageControl*>(ui::findControl(*scheda, "PageControl1")))
            pagine->setActivePageIndex(0);
        scheda->showModal();
    };
    SpeedButton5.onClick = [this] {
        // registroPersonale may return null, in which case nothing further is done here.
        if (StaffRegister* r = registroPersonale(application())) r->addStaffMember();
    };
    SpeedButton6.onClick = [this] {
        if (StaffRegister* r = registroPersonale(application()))
            r->showStaffCard(calendario().fieldByName("Personale_Id").asLargeInt());
    };
    SpeedButton7.onClick = [] { frmGrigliaTipologieCalendario->lista.insert(); };
    SpeedButton8.onClick = [] {
        const std::string tipo = calendario().fieldByName("TipologiaCalendario").asString();
        // The entry holds the description and no id, so the type is located by its text. If the
        // description is no longer in the table, the type card stays closed.
        if (tipo.empty() || !form_DB->TableTipologiaCalendario.locate("Descrizione", db::Value(tipo))) return;
        frmTipologiaCalendario->salvataggio.show();
    };
    ToolBar1.spdAnnulla.onClick = [this] { spdAnnullaClick(); };
    ToolBar1.spdHelp.onClick = [this] { listcard::pressHelpKey(*this); };
}

void TfrmCalendario::spdAnnullaClick() {
    modified = false;
    salvataggio.failed = false;
    db::Query& q = calendario();
    // The new entry is stored only by a save that passed its checks, after which the card closes: until then it
    // is the pending row alone.
    if (q.state() == db::DataSetState::Insert) q.cancel();
    close();
}
