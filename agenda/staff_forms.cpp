/*
 * Runs the staff screens: a list, a tabbed card, small cards for deadlines, costs and salaries,
 * and a print menu. The forms share the queries of form_DB, so the row a list stands on is the row
 * its card edits. btnRequeryClick loads the current member's three sets of rows, and the main card
 * runs it before showing; nuovaRiga then adds rows to that same member. Saving goes through
 * CardSaving objects, whose hooks check fields, rename calendar copies or recompute a salary's
 * total. Prints pass a code through the global CodiceStampa.
 */
#include "agenda/staff_forms.h"

#include <filesystem>
#include <system_error>

#include "agenda/staff_rules.h"
#include "agenda/staff_vcard.h"
#include "agenda/type_tables.h"
#include "platform/db/errors.h"
#include "platform/os/datetime.h"
#include "platform/os/process.h"
#include "platform/os/text_file.h"
#include "platform/ui/form_table.h"
#include "shared/TfrmEmail.h"
#include "shared/Tform_DB.h"
#include "shared/record_defaults.h"
#include "shared/record_persistence.h"
#include "shared/text_helpers.h"

// The pointers start null and are read inside handlers, at the moment these run, so the forms may
// be built in either order. form_DB must exist earlier, because the list and the cards bind to its
// sources in their constructors.
TfrmGrigliaPersonale* frmGrigliaPersonale = nullptr;
TfrmPersonaleDettaglio* frmPersonaleDettaglio = nullptr;
TfrmPersonaleCosti* frmPersonaleCosti = nullptr;
TfrmPersonaleScadenze* frmPersonaleScadenze = nullptr;
TfrmPersonaleStipendi* frmPersonaleStipendi = nullptr;
TfrmStampaPersonale* frmStampaPersonale = nullptr;

namespace {

constexpr const char* errore = "Messaggio di errore";
constexpr const char* avviso = "Messaggio di avviso";

db::Query& personale() { return form_DB->TablePersonale; }

// The key of the member the shared query stands on, or 0 when the query is empty. Callers that
// write or delete treat a key below 1 as "no member"; btnRequeryClick passes the 0 on to its
// statements.
long long idPersonale() {
    db::Query& q = personale();
    return q.isEmpty() ? 0 : q.fieldByName("Id").asLargeInt();
}

// The hourglass for the length of a job.
struct Clessidra {
    explicit Clessidra(ui::Application& app) : app_(app) { app_.setCursor(ui::Cursor::HourGlass); }
    // The destructor gives the cursor back on a normal end, an early return and an exception
    // alike. The block around the object therefore decides how long the hourglass stays.
    ~Clessidra() { app_.setCursor(ui::Cursor::Default); }
    ui::Application& app_;
};

// Backspace or Delete in a lookup box empties its column (and the further ones) and marks the card changed.
void svuotaConCanc(ui::DBLookupComboBox& box, std::function<void()> ancora = {}) {
    // ancora is captured by value, since the parameter is gone once this function returns. box can
    // be captured by reference because the handler is stored in that same box.
    box.onKeyDown = [&box, ancora](ui::Key& key, ui::ShiftState) {
        if (key != ui::Key::Backspace && key != ui::Key::Delete) return;
        box.clearValue();
        if (ancora) ancora();
        // Clearing by code is not typing, so the form is marked changed here; a box that belongs
        // to no form is simply left unmarked.
        if (ui::Form* f = box.form()) f->modified = true;
    };
}

// Ties a box to two sources. dati and campo say where the choice is stored; lista offers the rows,
// chiave is the column copied into campo, and mostrato is what the user reads. For the residence,
// Comune_Id receives an Id from Source8 while the box shows Comune.
void lookup(ui::DBLookupComboBox& box, db::DataSource& dati, const char* campo, db::DataSource& lista,
            const char* chiave, const char* mostrato) {
    box.setDataSource(&dati);
    box.setDataField(campo);
    box.keyField = chiave;
    box.listField = mostrato;
    box.setListSource(&lista);
}

// The form of another part of the program by its instance name, shown modally; the notice when it is missing.
void mostraModale(ui::Application& app, const char* nome) {
    if (ui::Form* f = app.findForm(nome))
        f->showModal();
    else
        FunzioneNonDisponibile(app);
}

// A list's Aggiungi (its "spdInserisci" button), for a list of another part of the program.
void aggiungiDa(ui::Application& app, const char* lista) {
    // The list is known here by name alone, so its button is looked up by name too and its handler
    // called directly, without showing the list.
    ui::Form* f = app.findForm(lista);
    ui::Control* bottone = f ? ui::findControl(*f, "spdInserisci") : nullptr;
    // A missing form, a missing button and a button without a handler end in the same notice. The
    // handler is tested as well because calling an empty std::function throws.
    if (!bottone || !bottone->onClick) return FunzioneNonDisponibile(app);
    bottone->onClick();
}

void stampa(int codice) {
    // The code is set first because Button2Click takes no argument: the global is how the number
    // reaches it.
    CodiceStampa = codice;
    form_DB->Button2Click();
}

// A text box left empty: the message, the focus on it.
bool presente(ui::Application& app, const std::string& testo, ui::Control& box, const char* messaggio) {
    // Returns true for a filled box, so callers chain these calls with &&. The first empty box
    // then gives its message and takes the focus, and the boxes after it are not tested.
    if (!testo.empty()) return true;
    app.messageBox(messaggio, errore, ui::MB_OK);
    box.setFocus();
    return false;
}

// Aggiungi of a tab of the card: a row of the member, stored at once, and its card on it.
void nuovaRiga(db::Query& q, listcard::CardSaving& scheda, const std::function<void(db::Query&)>& valori) {
    // The member is read before the insert, and without one no row is made. With member 7 current,
    // the new row gets Personale_ID 7 first, and valori then adds the defaults of its own tab.
    const long long id = idPersonale();
    if (id < 1) return;
    // A filter still set on the tab's query could hide the new row from it, and the card shown
    // below depends on the query standing on that row.
    q.setFilter("");
    if (!listcard::insertRow(q, "Id", [&](db::Query& r) {
            r.fieldByName("Personale_ID").setAsInteger(static_cast<int>(id));
            valori(r);
        }))
        return;
    // Reached only when insertRow succeeded; after a failed insert the query would stand on some
    // older row, and the card would open on that.
    scheda.showOnNewRow();
}

double numero(db::Query& q, const char* campo) { return q.fieldByName(campo).asFloat(); }

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// The list.

TfrmGrigliaPersonale::TfrmGrigliaPersonale(ui::Application& app)
    : ui::Form(app, "frmGrigliaPersonale"),
      DBGrid1(this, "DBGrid1", &form_DB->SourcePersonale),
      lista(*this, &ToolBar1, DBGrid1,
            {.query = personale(),
             .card = [] { return &frmPersonaleDettaglio->salvataggio; },
             .search = {{&Edit2, "Personale"}, {&Edit3, "Cell"}, {&Edit1, "Indirizzo"}, {&Edit4, "Tel"}},
             .deleteQuestion = "Sei sicuro di voler eliminare il personale?",
             .newRow =
                 [](db::Query& q) {
                     // The nation is given a value because controlla refuses a card without one.
                     // ApplicaPersonalizzazioni comes after the two fixed defaults, so what it
                     // sets in the row is laid over them.
                     q.fieldByName("Annullato").setAsBoolean(false);
                     q.fieldByName("IdPaese").setAsString("IT");
                     ApplicaPersonalizzazioni("Personale", q, form_DB->TablePersonalizzazioni);
                 },
             .alsoReload = {&form_DB->Table8}}) {
    setCaption("Personale");
    helpContext = 2800;
    windowState = ui::WindowState::Maximized;
    position = ui::FormPosition::ScreenCenter;
    clientWidth = 1000;
    clientHeight = 640;
    ToolBar1.arrange({&ToolBar1.spdHelp, &ToolBar1.spdAggiorna, &btImportaVCard, &btEsportaVCard, &spdCopyEmail,
                      &spdEmail, &ToolBar1.spdIndietro, &ToolBar1.spdElimina, &ToolBar1.spdInserisci,
                      &ToolBar1.spdAvanti});
    btImportaVCard.hint = "Importa in archivio i Dati di una VCard";
    btEsportaVCard.hint = "Esporta i record selezionati in Vcard";
    Panel1.align = ui::Align::Bottom;
    Panel1.color = ui::clMoneyGreen;
    listcard::arrangeSearchFields({{&Label1, &Edit2}, {&Label2, &Edit3}, {&Label3, &Edit1}, {&Label4, &Edit4}});
    DBGrid1.readOnly = true;
    // The e-mail, address-copy and vCard export buttons work on the marked rows, not on the
    // current one, so they depend on this setting.
    DBGrid1.multiSelect = true;
    DBGrid1.addColumn("Codice", "Codice", 80);
    DBGrid1.addColumn("Personale", "Personale", 320);
    DBGrid1.addColumn("Tel", "Telefono", 130);
    DBGrid1.addColumn("Cell", "Cellulare", 130);
    DBGrid1.addColumn("Indirizzo", "Indirizzo", 300);
    // Assigned after lista has been built, so the button runs eliminaPersonale whatever handler it
    // had before. That method deletes through agenda::EliminaPersonale, reports a database error
    // and reloads the member's rows afterwards.
    ToolBar1.spdElimina.onClick = [this] { eliminaPersonale(true); };
    Selezionatutti1.onClick = [this] { DBGrid1.selectAll(); };
    spdEmail.onClick = [this] { spdEmailClick(); };
    spdCopyEmail.onClick = [this] { spdCopyEmailClick(); };
    btEsportaVCard.onClick = [this] { btEsportaVCardClick(); };
    btImportaVCard.onClick = [this] { btImportaVCardClick(); };
}

// Points the deadline, cost and salary queries at the current member by giving them new
// statements. It must run again whenever another member becomes current, or the card's tabs would
// show the former one's rows; with no member the statements are built for id 0.
void TfrmGrigliaPersonale::btnRequeryClick() {
    const long long id = idPersonale();
    const std::pair<db::Query*, std::string> sotto[] = {
        {&form_DB->TablePersonaleScadenze, agenda::SqlScadenzePersonale(id)},
        {&form_DB->TablePersonaleCosti, agenda::SqlCostiPersonale(id)},
        {&form_DB->TablePersonaleStipendi, agenda::SqlStipendiPersonale(id)}};
    for (const auto& [q, sql] : sotto) {
        // The old filter is removed first, since it would go on hiding rows of the new member. The
        // statement is then replaced between close and open, so the query reads the new text when
        // it opens.
        q->setFilter("");
        q->close();
        q->sql.setText(sql);
        q->open();
    }
}

// Deletes the current member. chiedi decides whether the question is asked; the toolbar button
// passes true. An empty list ends the method before anything is asked.
void TfrmGrigliaPersonale::eliminaPersonale(bool chiedi) {
    db::Query& q = personale();
    if (q.isEmpty()) return;
    if (chiedi &&
        application().messageBox("Sei sicuro di voler eliminare il personale?", avviso, ui::MB_YESNO) != ui::IDYES)
        return;
    // Pending edits are dropped before the key and the position are read, so both belong to the
    // row as the query then stands.
    q.cancel();
    const long long id = idPersonale();
    const int posizione = q.recNo();
    try {
        agenda::EliminaPersonale(form_DB->Connessione, id);
    } catch (const db::DatabaseError& e) {
        // A refused deletion is reported and the list is left where it was, with no reload.
        application().messageBox(std::string("Impossibile eliminare il personale:\n") + e.what(), errore,
                                 ui::MB_OK | ui::MB_ICONERROR);
        return;
    }
    q.requery();
    // Goes to the row before the deleted one, held between 1 and the new count. Deleting row 5 of
    // 10 gives min(4, 9) = 4; deleting the first gives 0, raised to 1. An empty list has no row to
    // go to, so it is left out.
    if (!q.isEmpty()) q.setRecNo(std::max(1, std::min(posizione - 1, q.recordCount())));
    // Another member is current now, so the three sets of rows are loaded again for him.
    btnRequeryClick();
}

void TfrmGrigliaPersonale::spdEmailClick() {
    if (DBGrid1.selectedRows().empty()) {
        application().messageBox("Attenzione devi selezionare i contatti da copiare le email", errore, ui::MB_OK);
        return;
    }
    // This runs before the loop, so the recipients are added to the mail as BitBtn1Click leaves it
    // and are not touched by that call.
    frmEmail->BitBtn1Click();
    db::Query& q = personale();
    // The loop walks a copy of the marked rows, so moving the query inside it cannot change the
    // list being walked. A bookmark whose row is no longer valid is skipped, and so is a member
    // without an address.
    for (const db::Bookmark& riga : std::vector<db::Bookmark>(DBGrid1.selectedRows())) {
        if (!q.bookmarkValid(riga)) continue;
        q.gotoBookmark(riga);
        const std::string indirizzo = q.fieldByName("email").asString();
        if (!indirizzo.empty()) frmEmail->txtDestinatario.addItem(indirizzo);
    }
    frmEmail->showModal();
}

void TfrmGrigliaPersonale::spdCopyEmailClick() {
    if (DBGrid1.selectedRows().empty()) {
        application().messageBox("Attenzione devi selezionare i contatti da copiare le email", errore, ui::MB_OK);
        return;
    }
    std::vector<std::string> righe;
    db::Query& q = personale();
    for (const db::Bookmark& riga : std::vector<db::Bookmark>(DBGrid1.selectedRows())) {
        if (!q.bookmarkValid(riga)) continue;
        q.gotoBookmark(riga);
        const std::string indirizzo = q.fieldByName("email").asString();
        // Each entry brings its own separator, the last one included, so the entries can be strung
        // together as they are.
        if (!indirizzo.empty()) righe.push_back(indirizzo + ", ");
    }
    // The collecting form is reached by its instance name and used through AddressCollector, so
    // nothing else of that form is needed here.
    formOffering<AddressCollector>(application(), "frmIndirizziEmail").showAddresses(righe);
}

void TfrmGrigliaPersonale::btEsportaVCardClick() {
    if (DBGrid1.selectedRows().empty()) {
        application().messageBox("Attenzione devi selezionare i contatti da Esportare", errore, ui::MB_OK);
        return;
    }
    std::vector<long long> chiavi;
    db::Query& q = personale();
    for (const db::Bookmark& riga : std::vector<db::Bookmark>(DBGrid1.selectedRows())) {
        if (!q.bookmarkValid(riga)) continue;
        q.gotoBookmark(riga);
        // Just the keys are gathered from the marked rows. EsportaPersonale receives the
        // connection and these keys, so the text does not depend on the columns or the order shown
        // in the grid.
        chiavi.push_back(q.fieldByName("Id").asLargeInt());
    }
    std::string testo;
    {
        // The inner block ends the hourglass before the file dialog opens. The text is ready by
        // then, so cancelling the dialog merely drops it and no file is touched.
        Clessidra clessidra(application());
        testo = agenda::EsportaPersonale(form_DB->Connessione, chiavi);
    }
    std::optional<std::string> file = application().fileDialog(SaveDialog1);
    if (!file) return;
    // Tests the file name without its folder, so a dot in a folder's name does not count as an
    // extension. "staff" becomes "staff.vcf", while "staff.txt" keeps the ending the user gave.
    if (EstensioneFile(std::filesystem::path(*file).filename().string()).empty()) *file += ".vcf";
    try {
        os::writeTextFile(*file, testo);
    } catch (const std::exception& e) {
        application().messageBox("Impossibile scrivere il file " + *file + ":\n" + e.what(), errore,
                                 ui::MB_OK | ui::MB_ICONERROR);
    }
}

void TfrmGrigliaPersonale::btImportaVCardClick() {
    const std::optional<std::string> file = application().fileDialog(OpenDialog1);
    if (!file) return;
    std::vector<ContattoVCard> contatti;
    try {
        // The whole file is read into contacts before the archive is touched, so a file that
        // cannot be read ends the import with a message and no change.
        contatti = ImportaVCard(*file);
    } catch (const std::system_error& e) {
        application().messageBox("Impossibile leggere il file " + *file + ":\n" + e.code().message(), errore,
                                 ui::MB_OK | ui::MB_ICONERROR);
        return;
    }
    agenda::RiepilogoPersonale riepilogo;
    // Carries the failure's text out of the block below, so that the result is shown after the
    // hourglass has gone. An empty text means the import went through.
    std::string fallita;
    {
        Clessidra clessidra(application());
        db::Query& opzioni = form_DB->TableOpzioni;
        // The setting is read only from an open query that has a row; otherwise azione is 0.
        const int azione =
            opzioni.active() && !opzioni.isEmpty() ? opzioni.fieldByName("AzioneImportazioneVCard").asInteger() : 0;
        try {
            // ImportaPersonale knows no forms: it puts its questions through this function, which
            // shows them as yes or no boxes. A box closed in another way than yes counts as no.
            riepilogo = agenda::ImportaPersonale(form_DB->Connessione, contatti, azione, [this](const std::string& d) {
                return application().messageBox(d, avviso, ui::MB_YESNO) == ui::IDYES;
            });
        } catch (const std::exception& e) {
            fallita = e.what();
        }
        // Done after a failure as well as after a success, so the list shows what the archive now
        // holds. The filter goes first, because it could hide members just imported.
        personale().setFilter("");
        personale().requery();
    }
    if (!fallita.empty())
        application().messageBox("Importazione non riuscita: nessun contatto è stato importato.\n" + fallita, errore,
                                 ui::MB_OK | ui::MB_ICONERROR);
    else
        application().messageBox(agenda::TestoRiepilogoPersonale(riepilogo), avviso,
                                 ui::MB_OK | ui::MB_ICONINFORMATION);
}

// The insert of the list protocol, so the new member gets the defaults that newRow sets in the
// constructor.
void TfrmGrigliaPersonale::addStaffMember() { lista.insert(); }

void TfrmGrigliaPersonale::showStaffCard(long long id) {
    if (id < 1) return;
    db::Query& q = personale();
    if (!q.active()) q.open();
    // The card shows the query's current row, so the member must be found before show(). A search
    // that fails twice ends without opening the card.
    if (!q.locate("Id", db::Value(static_cast<int>(id)))) {
        // A cancelled member is hidden by the lists' filter; his card still opens.
        const std::string filtro = q.filter();
        // The filter stays off for as long as show() runs, since putting it back earlier would
        // take the cancelled member out of the query the card is editing. It is restored on both
        // ways out, found or not.
        q.setFilter("");
        if (!q.locate("Id", db::Value(static_cast<int>(id)))) {
            q.setFilter(filtro);
            return;
        }
        frmPersonaleDettaglio->salvataggio.show();
        q.setFilter(filtro);
        return;
    }
    frmPersonaleDettaglio->salvataggio.show();
}

// ---------------------------------------------------------------------------------------------------------------
// The card.

TfrmPersonaleDettaglio::TfrmPersonaleDettaglio(ui::Application& app)
    : ui::Form(app, "frmPersonaleDettaglio"),
      DBEditId(&TabSheet1, "DBEditId", &form_DB->SourcePersonale, "Id"),
      DBEditCodice(&TabSheet1, "DBEditCodice", &form_DB->SourcePersonale, "Codice"),
      DBEditPersonale(&TabSheet1, "DBEditPersonale", &form_DB->SourcePersonale, "Personale"),
      DBEditCognome(&TabSheet1, "DBEditCognome", &form_DB->SourcePersonale, "Cognome"),
      DBEditNome(&TabSheet1, "DBEditNome", &form_DB->SourcePersonale, "Nome"),
      DBEditTitolo(&TabSheet1, "DBEditTitolo", &form_DB->SourcePersonale, "Titolo"),
      DBEditEori(&TabSheet1, "DBEditEori", &form_DB->SourcePersonale, "CodEORI"),
      DBEditCodFisc(&TabSheet1, "DBEditCodFisc", &form_DB->SourcePersonale, "CodFisc"),
      DBEditIva(&TabSheet1, "DBEditIva", &form_DB->SourcePersonale, "Iva"),
      DBEditCap(&TabSheet1, "DBEditCap", &form_DB->SourcePersonale, "Cap"),
      DBEditIndirizzo(&TabSheet1, "DBEditIndirizzo", &form_DB->SourcePersonale, "Indirizzo"),
      DBEditNumero(&TabSheet1, "DBEditNumero", &form_DB->SourcePersonale, "Numero"),
      DBEditTel(&TabSheet1, "DBEditTel", &form_DB->SourcePersonale, "Tel"),
      DBEditTel2(&TabSheet1, "DBEditTel2", &form_DB->SourcePersonale, "Telefono2"),
      DBEditFax(&TabSheet1, "DBEditFax", &form_DB->SourcePersonale, "Fax"),
      DBEditCell(&TabSheet1, "DBEditCell", &form_DB->SourcePersonale, "Cell"),
      DBEditEmail(&TabSheet1, "DBEditEmail", &form_DB->SourcePersonale, "Email"),
      DBEditSkype(&TabSheet1, "DBEditSkype", &form_DB->SourcePersonale, "Skype"),
      DBEditCartella(&TabSheet1, "DBEditCartella", &form_DB->SourcePersonale, "CartellaServer"),
      DBEditNote(&TabSheet1, "DBEditNote", &form_DB->SourcePersonale, "Note"),
      DBCheckPrivacy(&TabSheet1, "DBCheckPrivacy", &form_DB->SourcePersonale, "PrivacyFirmata", "Consenso Privacy"),
      DBCheckAnnullato(&TabSheet1, "DBCheckAnnullato", &form_DB->SourcePersonale, "Annullato", "Annullato"),
      DBEditPaga(&TabSheet2, "DBEditPaga", &form_DB->SourcePersonale, "PagaMensile"),
      DBEditGiornaliera(&TabSheet2, "DBEditGiornaliera", &form_DB->SourcePersonale, "TariffaGiornaliera"),
      DBEditOraria(&TabSheet2, "DBEditOraria", &form_DB->SourcePersonale, "TariffaOraria"),
      DBEditBanca(&TabSheet2, "DBEditBanca", &form_DB->SourcePersonale, "DescBanca"),
      DBEditIban(&TabSheet2, "DBEditIban", &form_DB->SourcePersonale, "Iban"),
      DBEditAssunzione(&TabSheet3, "DBEditAssunzione", &form_DB->SourcePersonale, "DataAssunzione"),
      DBEditFine(&TabSheet3, "DBEditFine", &form_DB->SourcePersonale, "DataFineRapporto"),
      DBEditDocumento(&TabSheet3, "DBEditDocumento", &form_DB->SourcePersonale, "Documento"),
      DBEditLicenza(&TabSheet3, "DBEditLicenza", &form_DB->SourcePersonale, "NumeroLicenzaGuida"),
      DBEditCqc(&TabSheet3, "DBEditCqc", &form_DB->SourcePersonale, "CQC"),
      DBEditTachigrafo(&TabSheet3, "DBEditTachigrafo", &form_DB->SourcePersonale, "Tachigrafo"),
      DBEditNascita(&TabSheet3, "DBEditNascita", &form_DB->SourcePersonale, "DataNascita"),
      DBEditQuestura(&GroupBoxPermesso, "DBEditQuestura", &form_DB->SourcePersonale, "PermSogg_Questura"),
      DBEditPermNumero(&GroupBoxPermesso, "DBEditPermNumero", &form_DB->SourcePersonale, "PermSogg_Numero"),
      DBEditPermData(&GroupBoxPermesso, "DBEditPermData", &form_DB->SourcePersonale, "PermSogg_Data"),
      DBEditPermScadenza(&GroupBoxPermesso, "DBEditPermScadenza", &form_DB->SourcePersonale, "PermSogg_Scadenza"),
      DBEditPassaporto(&TabSheet3, "DBEditPassaporto", &form_DB->SourcePersonale, "Passaporto_Numero"),
      DBEditRilascio(&TabSheet3, "DBEditRilascio", &form_DB->SourcePersonale, "Passaporto_DataRilascio"),
      DBGrid2(&GroupBox1, "DBGrid2", &form_DB->SourcePersonaleScadenze),
      DBGrid4(&GroupBox2, "DBGrid4", &form_DB->SourcePersonaleCosti),
      DBGrid1(&GroupBox3, "DBGrid1", &form_DB->SourcePersonaleStipendi),
      salvataggio(*this, ToolBar1,
                  {.query = personale(),
                   .body = &PageControl1,
                   .check = [this] { return controlla(); },
                   .beforeShow =
                       [this] {
                           // Whoever opens the card, it shows this member's deadlines, costs and salaries.
                           PageControl1.setActivePage(&TabSheet1);
                           // PageControl1Change hides these boxes after a failed save, so they are
                           // shown again for the next member.
                           for (ui::GroupBox* g : {&GroupBox1, &GroupBox2, &GroupBox3}) g->setVisible(true);
                           frmGrigliaPersonale->btnRequeryClick();
                       },
                   .beforePost =
                       [this] {
                           if (!nomeModificato) return;
                           // The new name stored first, so that the calendar copies read it, in the same
                           // transaction.
                           db::Query& q = personale();
                           // Posting ends the edit, so the row is put back into edit for the save
                           // that is still under way around this hook. Without the first post,
                           // RinominaNelCalendario would read the old name from the archive.
                           q.post();
                           q.edit();
                           agenda::RinominaNelCalendario(form_DB->Connessione, idPersonale());
                       },
                   .afterSave =
                       [this] {
                           // The flag falls only after the save, so a save that fails keeps the
                           // rename pending for the next try. A closed calendar query is left
                           // alone, as it reads the new names when it is next opened.
                           nomeModificato = false;
                           if (form_DB->TableCalendario.active())
                               RiposizionaDopoRequery(form_DB->TableCalendario, "ID");
                       }}) {
    setCaption("Personale");
    helpContext = 2100;
    clientWidth = 1020;
    clientHeight = 600;
    const std::pair<ui::Label*, ui::Control*> etichette[] = {
        {&lblId, &DBEditId}, {&lblCodice, &DBEditCodice}, {&lblPersonale, &DBEditPersonale},
        {&lblCognome, &DBEditCognome}, {&lblNome, &DBEditNome}, {&lblTitolo, &DBEditTitolo},
        {&lblCategoria, &DBLookupCategoria}, {&lblEori, &DBEditEori}, {&lblCodFisc, &DBEditCodFisc},
        {&lblIva, &DBEditIva}, {&lblNazione, &DBLookupNazione}, {&lblComune, &DBLookupComune},
        {&lblCap, &DBEditCap}, {&lblIndirizzo, &DBEditIndirizzo}, {&lblNumero, &DBEditNumero},
        {&lblTel, &DBEditTel}, {&lblTel2, &DBEditTel2}, {&lblFax, &DBEditFax}, {&lblCell, &DBEditCell},
        {&lblEmail, &DBEditEmail}, {&lblSkype, &DBEditSkype}, {&lblCartella, &DBEditCartella},
        {&lblNote, &DBEditNote}, {&lblPaga, &DBEditPaga}, {&lblGiornaliera, &DBEditGiornaliera},
        {&lblOraria, &DBEditOraria}, {&lblBanca, &DBEditBanca}, {&lblIban, &DBEditIban},
        {&lblAssunzione, &DBEditAssunzione}, {&lblFine, &DBEditFine}, {&lblDocTipo, &DBLookupDocTipo},
        {&lblDocumento, &DBEditDocumento}, {&lblLicenza, &DBEditLicenza}, {&lblCqc, &DBEditCqc},
        {&lblTachigrafo, &DBEditTachigrafo}, {&lblNascita, &DBEditNascita}, {&lblLuogo, &DBLookupLuogo},
        {&lblStato, &DBLookupStato}, {&lblCittadinanza, &DBLookupCittadinanza}, {&lblQuestura, &DBEditQuestura},
        {&lblPermNumero, &DBEditPermNumero}, {&lblPermData, &DBEditPermData},
        {&lblPermScadenza, &DBEditPermScadenza}, {&lblPassaporto, &DBEditPassaporto},
        {&lblRilascio, &DBEditRilascio}};
    for (const auto& [etichetta, campo] : etichette) {
        etichetta->focusControl = campo;
        campo->bounds.width = 220;
    }
    // Comes after the loop that sets 220 for the listed fields; before it, these three shorter
    // widths would be overwritten.
    for (ui::Control* corto : std::initializer_list<ui::Control*>{&DBEditId, &DBEditNumero, &DBEditCap})
        corto->bounds.width = 90;
    DBEditId.readOnly = true;
    DBEditId.tabStop = false;
    DBEditCap.tabStop = false;
    DBCheckAnnullato.tabStop = false;
    for (ui::TextControl* n : std::initializer_list<ui::TextControl*>{&DBEditPaga, &DBEditGiornaliera, &DBEditOraria})
        n->numeric = true;

    auto& d = *form_DB;
    lookup(DBLookupCategoria, d.SourcePersonale, "CategoriaPersonale_ID", d.SourceCategoriePersonale, "Id",
           "Descrizione");
    lookup(DBLookupNazione, d.SourcePersonale, "IdPaese", d.SourceNazioni, "SIGLA", "DENOMINAZ");
    lookup(DBLookupComune, d.SourcePersonale, "Comune_Id", d.Source8, "Id", "Comune");
    // The key and the shown column are the same here, so DocTipo holds the description itself and
    // not an id. The button that opens the type's card must therefore search by Descrizione.
    lookup(DBLookupDocTipo, d.SourcePersonale, "DocTipo", d.SourceTipoDocumenti, "Descrizione", "Descrizione");
    lookup(DBLookupLuogo, d.SourcePersonale, "LuogoNascita_id", d.Source8, "Id", "Comune");
    lookup(DBLookupStato, d.SourcePersonale, "StatoNascita", d.SourceNazioni, "SIGLA", "DENOMINAZ");
    lookup(DBLookupCittadinanza, d.SourcePersonale, "Cittadinanza", d.SourceNazioni, "SIGLA", "DENOMINAZ");
    for (ui::DBLookupComboBox* box : {&DBLookupCategoria, &DBLookupNazione, &DBLookupComune, &DBLookupDocTipo,
                                      &DBLookupLuogo, &DBLookupStato, &DBLookupCittadinanza}) {
        svuotaConCanc(*box);
        // The residence box receives this plain handler as well and has it replaced just below.
        // The test keeps a handler that a box may already have.
        if (!box->onClick) box->onClick = [this] { modified = true; };
    }
    // The municipality of residence gives the address its postal code; the place of birth leaves it alone.
    DBLookupComune.onClick = [this] {
        modified = true;
        // The code comes from the row Table8 stands on, so the choice must have moved that query
        // first. A municipality without a postal code leaves the member's present Cap as it was.
        const db::Field& cap = form_DB->Table8.fieldByName("Cap");
        if (cap.isNull()) return;
        personale().edit();
        personale().fieldByName("Cap").setAsString(cap.asString());
    };
    // nomeModificato is set generously: a key press in the name counts even if the text ends up
    // the same, and so does the right button, whose menu can paste without a key. At worst the
    // rename runs for an unchanged name; a missed change would leave old names in the calendar.
    DBEditPersonale.onKeyPress = [this](char32_t&) { nomeModificato = true; };
    DBEditPersonale.onMouseDown = [this](ui::MouseButton b, ui::ShiftState, int, int) {
        if (b == ui::MouseButton::Right) nomeModificato = true;
    };

    spdStampa.hint = "Stampa Privacy";
    ToolBar1.spdAnnulla.onClick = [this] { spdAnnullaClick(); };
    ToolBar1.spdHelp.onClick = [this] { listcard::pressHelpKey(*this); };
    spdStampa.onClick = [this] { spdStampaClick(); };
    Button1.onClick = [this] { Button1Click(); };
    Button2.onClick = [this] { Button2Click(); };
    PageControl1.onChange = [this] { PageControl1Change(); };
    SpeedButton11.onClick = [this] { SpeedButton11Click(); };
    SpeedButton12.onClick = [this] { SpeedButton12Click(); };
    SpeedButton8.onClick = [this] {
        // The stored key, not the box's text, leads to the row, and Table8 is moved there before
        // the municipality's form opens. The two buttons for category and document type follow the
        // same pattern: nothing stored or nothing found means the click does nothing.
        const long long comune = personale().fieldByName("Comune_Id").asLargeInt();
        if (comune < 1 || !form_DB->Table8.locate("Id", db::Value(static_cast<int>(comune)))) return;
        mostraModale(application(), "frmComuniDett");
    };
    SpeedButton9.onClick = [this] { aggiungiDa(application(), "frmGrigliaComuni"); };
    SpeedButton7.onClick = [this] {
        const long long c = personale().fieldByName("CategoriaPersonale_ID").asLargeInt();
        if (c < 1 || !form_DB->TableCategoriePersonale.locate("Id", db::Value(static_cast<int>(c)))) return;
        frmCategoriePersonaleDettaglio->salvataggio.show();
    };
    SpeedButton10.onClick = [] { frmGrigliaCategoriePersonale->lista.insert(); };
    SpeedButton4.onClick = [this] {
        const std::string tipo = personale().fieldByName("DocTipo").asString();
        if (tipo.empty() || !form_DB->TableTipoDocumenti.locate("Descrizione", db::Value(tipo))) return;
        frmTipoDocumenti->salvataggio.show();
    };
    SpeedButton5.onClick = [] { frmGrigliaTipoDocumenti->lista.insert(); };

    // The three tabs of the member's rows.
    for (ui::GroupBox* g : {&GroupBox1, &GroupBox2, &GroupBox3}) g->align = ui::Align::Client;
    for (ui::ToolBar* t : {&ToolBar2, &ToolBar3, &ToolBar4}) t->align = ui::Align::Top;
    // The grids are not numbered in tab order: DBGrid2 shows the deadlines, DBGrid4 the costs and
    // DBGrid1 the salaries. The lists above and below keep this order, so box, grid and popup menu
    // match by position.
    for (ui::DBGrid* g : {&DBGrid2, &DBGrid4, &DBGrid1}) {
        g->align = ui::Align::Client;
        g->readOnly = true;
        listcard::sortOnTitleClick(*g);
    }
    DBGrid2.popupMenu = &PopupMenuScadenze;
    DBGrid4.popupMenu = &PopupMenuCosti;
    DBGrid1.popupMenu = &PopupMenuStipendi;
    DBGrid2.addColumn("Tipologia", "Tipologia", 150);
    DBGrid2.addColumn("Descrizione", "Scadenza", 250);
    DBGrid2.addColumn("DataScadenza", "Data Scadenza", 110);
    DBGrid2.addColumn("DataAvviso", "Data Avviso", 110);
    DBGrid2.addColumn("Note", "Note", 200);
    DBGrid4.addColumn("Data", "Data", 110);
    DBGrid4.addColumn("TipologiaCosto", "Tipologia", 200);
    DBGrid4.addColumn("Importo", "Importo", 100);
    DBGrid4.addColumn("Note", "Note", 300);
    for (const auto& [campo, titolo, larghezza] : std::initializer_list<std::tuple<const char*, const char*, int>>{
             {"Anno", "Anno", 50}, {"Mese", "Mese", 45}, {"ImportoBonifico", "Importo Bonifico", 110},
             {"DataPagamento", "Data Pag.", 80}, {"Giorni", "Giorni", 55}, {"Trasferta", "Trasferta", 75},
             {"Base", "Base", 75}, {"Assegni", "Assegni f.", 75}, {"Addebiti", "Addebiti", 75},
             {"Accrediti", "Accrediti", 75}, {"TotaleParziale", "Tot.Parz.", 80}, {"Note", "Note", 180}})
        DBGrid1.addColumn(campo, titolo, larghezza);
    // An open deadline whose notice date is past is red.
    DBGrid2.onDrawColumnCell = [](int, const ui::GridColumn&, ui::CellStyle& stile) {
        db::Query& s = form_DB->TablePersonaleScadenze;
        const db::Field& avviso = s.fieldByName("DataAvviso");
        // A deadline without a notice date counts as past. dateOf drops the time and the test is
        // "before today", so a notice dated yesterday turns red and one dated today does not, at
        // whatever hour. The values are read from the query's current row, which has to be the row
        // being drawn.
        const bool scaduta = avviso.isNull() || os::dateOf(avviso.asDateTime()) < os::today();
        if (scaduta && !s.fieldByName("Validato").asBoolean()) stile.background = ui::clRed;
        // Set for every cell of this grid, red or not, so the text has the same colour on each
        // background.
        stile.font.color = ui::clBlack;
    };
    spdInserisciDett.hint = SpeedButton19.hint = SpeedButton14.hint = listcard::hintAggiungi;
    spdEliminaDett.hint = SpeedButton18.hint = SpeedButton13.hint = listcard::hintElimina;
    spdAvantiDett.hint = SpeedButton21.hint = SpeedButton16.hint = listcard::hintSalva;
    SpeedButton6.hint = "Stampa le Scadenze del Personale";
    SpeedButton23.hint = "Stampa i costi del Personale";

    // The handlers capture these names by reference, which binds them to the queries in form_DB
    // and not to the local names. They stay usable after the constructor ends, as long as form_DB
    // exists.
    auto& sc = form_DB->TablePersonaleScadenze;
    auto& co = form_DB->TablePersonaleCosti;
    auto& st = form_DB->TablePersonaleStipendi;
    spdInserisciDett.onClick = [this] { spdInserisciDettClick(); };
    SpeedButton19.onClick = [this] { SpeedButton19Click(); };
    SpeedButton14.onClick = [this] { SpeedButton14Click(); };
    // One handler serves both the button and a double click on the grid. The same goes for the two
    // lines below, so a change to either way of opening a card reaches the other.
    spdAvantiDett.onClick = DBGrid2.onDblClick = [] { frmPersonaleScadenze->salvataggio.show(); };
    SpeedButton21.onClick = DBGrid4.onDblClick = [] { frmPersonaleCosti->salvataggio.show(); };
    SpeedButton16.onClick = DBGrid1.onDblClick = [] { frmPersonaleStipendi->salvataggio.show(); };
    spdEliminaDett.onClick = [this, &sc] { eliminaRiga(sc, "Sei sicuro di voler eliminare la scadenza?"); };
    SpeedButton18.onClick = [this, &co] { eliminaRiga(co, "Sei sicuro di voler eliminare il Costo ?"); };
    SpeedButton13.onClick = [this, &st] { eliminaRiga(st, "Sei sicuro di voler eliminare lo Stipendio ?"); };
    // The print starts only when the tab has rows; on an empty tab the click does nothing and
    // CodiceStampa keeps its value.
    SpeedButton6.onClick = [&sc] {
        if (!sc.isEmpty()) stampa(74);
    };
    SpeedButton23.onClick = [&co] {
        if (!co.isEmpty()) stampa(72);
    };
}

// The check run by salvataggio before it stores the card; false refuses the save. Name and nation
// are required, and the name is asked for first if both are missing.
bool TfrmPersonaleDettaglio::controlla() {
    if (DBEditPersonale.text().empty()) {
        application().messageBox("Attenzione manca il nominativo !", errore, ui::MB_OK);
        // The user may be on another tab when the save is refused. The page with the field is
        // brought up before setFocus, so that the focus lands on a control that can be seen.
        PageControl1.setActivePage(&TabSheet1);
        DBEditPersonale.setFocus();
        return false;
    }
    if (DBLookupNazione.text().empty()) {
        application().messageBox("Attenzione manca la nazione !", errore, ui::MB_OK);
        PageControl1.setActivePage(&TabSheet1);
        DBLookupNazione.setFocus();
        return false;
    }
    return true;
}

void TfrmPersonaleDettaglio::Button1Click() {
    // Moves what is still in the boxes into the record, so an amount just typed is the one read.
    // Without it the rate would be worked out from the previous PagaMensile.
    personale().updateRecord();
    const auto tariffa = agenda::TariffaGiornaliera(numero(personale(), "PagaMensile"));
    // TariffaGiornaliera gives no value when the monthly pay does not allow a rate. The old rate
    // is then left alone and the focus goes to the pay.
    if (!tariffa) {
        application().messageBox(
            "Attenzione Inserisci la paga mensile per poter calcolare la tariffa giornaliera!", errore, ui::MB_OK);
        DBEditPaga.setFocus();
        return;
    }
    personale().edit();
    personale().fieldByName("TariffaGiornaliera").setAsFloat(*tariffa);
    modified = true;
}

void TfrmPersonaleDettaglio::Button2Click() {
    personale().updateRecord();
    // Starts from the daily rate as it stands in the record, whether typed or filled in by
    // Button1Click. After a change of monthly pay the daily rate has to be worked out first, or
    // the hourly one follows the old figure.
    const auto tariffa = agenda::TariffaOraria(numero(personale(), "TariffaGiornaliera"));
    if (!tariffa) {
        application().messageBox(
            "Attenzione Inserisci la Tariffa giornaliera per poter calcolare la tariffa Oraria!", errore, ui::MB_OK);
        DBEditGiornaliera.setFocus();
        return;
    }
    personale().edit();
    personale().fieldByName("TariffaOraria").setAsFloat(*tariffa);
    modified = true;
}

void TfrmPersonaleDettaglio::PageControl1Change() {
    for (ui::GroupBox* g : {&GroupBox1, &GroupBox2, &GroupBox3}) g->setVisible(true);
    // The pages from index 3 on hold the rows that belong to the member. The earlier ones show his
    // own fields, and moving among them saves nothing.
    if (PageControl1.activePageIndex() < 3) return;
    // A changed member is stored before his rows can be worked on. If the save is refused, for
    // instance by controlla, the boxes with the rows stay hidden until a later page change or a
    // new showing of the card brings them back.
    if (modified) salvataggio.save();
    // Nothing may hang on a member that cannot be saved.
    if (salvataggio.failed)
        for (ui::GroupBox* g : {&GroupBox1, &GroupBox2, &GroupBox3}) g->setVisible(false);
}

// Annulla on this card does more than drop the edits: it deletes the member the card stands on.
// The three flags are cleared first, so nothing counts as pending when the card closes.
void TfrmPersonaleDettaglio::spdAnnullaClick() {
    modified = false;
    salvataggio.failed = false;
    nomeModificato = false;
    db::Query& q = personale();
    q.cancel();
    // Read after cancel(), so it is the key of the row the query stands on once the edits are
    // gone; with 0 there is nothing to delete and the card just closes.
    const long long id = idPersonale();
    if (id > 0) {
        try {
            agenda::EliminaPersonale(form_DB->Connessione, id);
        } catch (const db::DatabaseError& e) {
            application().messageBox(std::string("Impossibile eliminare il personale:\n") + e.what(), errore,
                                     ui::MB_OK | ui::MB_ICONERROR);
        }
        // List and member rows are reloaded even when the deletion was refused, so the screen
        // agrees with the archive either way. The card then closes in both cases.
        q.requery();
        frmGrigliaPersonale->btnRequeryClick();
    }
    close();
}

void TfrmPersonaleDettaglio::spdStampaClick() {
    if (personale().isEmpty()) return;
    stampa(51);
}

void TfrmPersonaleDettaglio::SpeedButton11Click() {
    const std::optional<std::string> cartella = application().folderDialog("Cartella Dati", PercorsoArchivio);
    // A cancelled dialog, or a choice that is not a folder, leaves the stored path as it was.
    if (!cartella || !std::filesystem::is_directory(*cartella)) return;
    personale().edit();
    // The path is stored after AggiungiSeparatore has completed it, and setting it by code needs
    // the explicit modified below for the card to be saved.
    personale().fieldByName("CartellaServer").setAsString(AggiungiSeparatore(*cartella));
    modified = true;
}

void TfrmPersonaleDettaglio::SpeedButton12Click() {
    const db::Field& campo = personale().fieldByName("CartellaServer");
    if (campo.isNull()) {
        application().messageBox("Attenzione manca la Cartella di Lavoro", errore, ui::MB_OK);
        return;
    }
    const std::string cartella = campo.asString();
    std::error_code ec;
    // The form with an error code does not throw: an unreachable drive or a refused path gives
    // false and so reaches the user as this message. An empty path is not a folder either and ends
    // here too.
    if (!std::filesystem::is_directory(cartella, ec)) {
        application().messageBox("la Cartella: " + cartella + " non esiste più o non è raggiungibile!!!", errore,
                                 ui::MB_OK);
        return;
    }
    try {
        // The folder goes to the desktop's file manager as one argument, never through a shell.
        os::openWithDesktop(cartella);
    } catch (const std::exception& e) {
        application().messageBox("Impossibile aprire la cartella " + cartella + ":\n" + e.what(), errore, ui::MB_OK);
    }
}

void TfrmPersonaleDettaglio::spdInserisciDettClick() {
    // Both dates start at today, so a new deadline is not yet drawn red: the grid marks notice
    // dates before today. The description is left out, and the card's check will ask for it.
    nuovaRiga(form_DB->TablePersonaleScadenze, frmPersonaleScadenze->salvataggio, [](db::Query& r) {
        r.fieldByName("DataScadenza").setAsDateTime(os::today());
        r.fieldByName("DataAvviso").setAsDateTime(os::today());
        r.fieldByName("Validato").setAsBoolean(false);
    });
}

void TfrmPersonaleDettaglio::SpeedButton19Click() {
    // Only the date is filled in; the amount and the type stay empty and are demanded by the cost
    // card before it saves.
    nuovaRiga(form_DB->TablePersonaleCosti, frmPersonaleCosti->salvataggio,
              [](db::Query& r) { r.fieldByName("Data").setAsDateTime(os::today()); });
}

void TfrmPersonaleDettaglio::SpeedButton14Click() {
    // The pay is read while the member's row is current and copied into the new salary. A later
    // change of PagaMensile therefore does not alter the Base of salaries already entered.
    const double paga = numero(personale(), "PagaMensile");
    nuovaRiga(form_DB->TablePersonaleStipendi, frmPersonaleStipendi->salvataggio, [paga](db::Query& r) {
        r.fieldByName("Base").setAsFloat(paga);
        // The year is taken from today's date, but the month is left open, since the salary card
        // refuses to save until one is picked.
        r.fieldByName("Anno").setAsInteger(os::decode(os::today()).year);
        r.fieldByName("DataPagamento").setAsDateTime(os::today());
    });
}

void TfrmPersonaleDettaglio::eliminaRiga(db::Query& q, const char* domanda) {
    // With no rows there is nothing to confirm, so the question is not asked. An answer other than
    // yes keeps the row.
    if (q.isEmpty()) return;
    if (application().messageBox(domanda, avviso, ui::MB_YESNO) != ui::IDYES) return;
    EliminaRecord(q, "ID");
}

// ---------------------------------------------------------------------------------------------------------------
// The three small cards.

TfrmPersonaleCosti::TfrmPersonaleCosti(ui::Application& app)
    : ui::Form(app, "frmPersonaleCosti"),
      DBEdit1(&Panel1, "DBEdit1", &form_DB->SourcePersonaleCosti, "Data"),
      DBEdit2(&Panel1, "DBEdit2", &form_DB->SourcePersonaleCosti, "Importo"),
      DBEdit3(&Panel1, "DBEdit3", &form_DB->SourcePersonaleCosti, "Note"),
      salvataggio(*this, ToolBar1,
                  {.query = form_DB->TablePersonaleCosti,
                   .body = &Panel1,
                   .check =
                       [this] {
                           // Evaluation stops at the first false, so the user is led through date,
                           // amount and type one at a time. Changing the order of the calls
                           // changes which message comes first.
                           return presente(application(), DBEdit1.text(), DBEdit1, "Attenzione manca la Data") &&
                                  presente(application(), DBEdit2.text(), DBEdit2, "Attenzione manca l' Importo") &&
                                  presente(application(), DBLookupComboBox2.text(), DBLookupComboBox2,
                                           "Attenzione manca la Tipologia");
                       }}) {
    setCaption("Personale Costi");
    helpContext = 23000;
    clientWidth = 560;
    Label1.focusControl = &DBEdit1;
    Label2.focusControl = &DBEdit2;
    Label3.focusControl = &DBLookupComboBox2;
    Label4.focusControl = &DBEdit3;
    for (ui::Control* c : std::initializer_list<ui::Control*>{&DBLookupComboBox2, &DBEdit3}) c->bounds.width = 300;
    DBEdit2.numeric = true;
    db::Query& costi = form_DB->TablePersonaleCosti;
    lookup(DBLookupComboBox2, form_DB->SourcePersonaleCosti, "TipologiaCosto_id",
           form_DB->SourceTipologiaCostiPersonale, "Id", "Descrizione");
    DBLookupComboBox2.onClick = [this, &costi] {
        modified = true;
        // The type is kept twice, as TipologiaCosto_id and as its description in TipologiaCosto,
        // which the costs grid shows. The description is copied from the row the type list stands
        // on; with no type shown, nothing is copied.
        if (DBLookupComboBox2.text().empty()) return;
        costi.edit();
        costi.fieldByName("TipologiaCosto")
            .setAsString(form_DB->TableTipologiaCostiPersonale.fieldByName("Descrizione").asString());
    };
    // Emptying the box clears the id, so this further step clears the copied description with it.
    // Without it the grid would go on showing a type that the cost no longer has.
    svuotaConCanc(DBLookupComboBox2, [&costi] {
        costi.edit();
        costi.fieldByName("TipologiaCosto").clear();
    });
    SpeedButton9.onClick = [] { frmGrigliaTipologieCostiPersonale->lista.insert(); };
    SpeedButton8.onClick = [&costi] {
        // The type's card edits the current row of its query, so that query is moved to the stored
        // id first. A cost without a type, or with one that is no longer there, opens nothing.
        const long long t = costi.fieldByName("TipologiaCosto_id").asLargeInt();
        if (t < 1 || !form_DB->TableTipologiaCostiPersonale.locate("Id", db::Value(static_cast<int>(t)))) return;
        frmTipologiaCostiPersonaleDettaglio->salvataggio.show();
    };
    ToolBar1.spdHelp.onClick = [this] { listcard::pressHelpKey(*this); };
}

TfrmPersonaleScadenze::TfrmPersonaleScadenze(ui::Application& app)
    : ui::Form(app, "frmPersonaleScadenze"),
      DBEdit1(&Panel1, "DBEdit1", &form_DB->SourcePersonaleScadenze, "Descrizione"),
      DBEdit2(&Panel1, "DBEdit2", &form_DB->SourcePersonaleScadenze, "DataScadenza"),
      DBEdit3(&Panel1, "DBEdit3", &form_DB->SourcePersonaleScadenze, "DataAvviso"),
      DBEdit4(&Panel1, "DBEdit4", &form_DB->SourcePersonaleScadenze, "Note"),
      DBCheckBox1(&Panel1, "DBCheckBox1", &form_DB->SourcePersonaleScadenze, "Validato", "Effettuato"),
      salvataggio(*this, ToolBar1,
                  {.query = form_DB->TablePersonaleScadenze,
                   .body = &Panel1,
                   .check =
                       [this] {
                           ui::Application& a = application();
                           // The notice date is asked for before the due date, although the due
                           // date's box stands first in the tab order of labels. Just their
                           // presence is tested here, not how the two dates relate.
                           return presente(a, DBEdit1.text(), DBEdit1, "Attenzione manca la Descrizione") &&
                                  presente(a, DBEdit3.text(), DBEdit3,
                                           "Attenzione manca la Data di avviso della scadenza") &&
                                  presente(a, DBEdit2.text(), DBEdit2, "Attenzione manca la data di Scadenza");
                       }}) {
    setCaption("Scadenze x Personale");
    helpContext = 22900;
    clientWidth = 560;
    Label1.focusControl = &DBLookupComboBox4;
    Label2.focusControl = &DBEdit1;
    Label3.focusControl = &DBEdit2;
    Label4.focusControl = &DBEdit3;
    Label5.focusControl = &DBEdit4;
    for (ui::Control* c : std::initializer_list<ui::Control*>{&DBLookupComboBox4, &DBEdit1, &DBEdit4})
        c->bounds.width = 300;
    db::Query& scadenze = form_DB->TablePersonaleScadenze;
    // The deadline stores the type's description itself, since key and shown column are the same;
    // there is no id column to keep in step, unlike in the costs card.
    lookup(DBLookupComboBox4, form_DB->SourcePersonaleScadenze, "Tipologia", form_DB->SourceTipologiaScadenzePersonale,
           "Descrizione", "Descrizione");
    DBLookupComboBox4.onClick = [this] { modified = true; };
    svuotaConCanc(DBLookupComboBox4);
    SpeedButton3.onClick = [] { frmGrigliaTipologieScadenzePersonale->lista.insert(); };
    SpeedButton5.onClick = [&scadenze] {
        // The search goes by the stored text. If the type has been renamed since, the old text is
        // not found and the click does nothing.
        const std::string t = scadenze.fieldByName("Tipologia").asString();
        if (t.empty() || !form_DB->TableTipologiaScadenzePersonale.locate("Descrizione", db::Value(t))) return;
        frmTipologiaScadenzaPersonale->salvataggio.show();
    };
    ToolBar1.spdHelp.onClick = [this] { listcard::pressHelpKey(*this); };
}

TfrmPersonaleStipendi::TfrmPersonaleStipendi(ui::Application& app)
    : ui::Form(app, "frmPersonaleStipendi"),
      DBEditAnno(&Panel1, "DBEditAnno", &form_DB->SourcePersonaleStipendi, "Anno"),
      DBComboMese(&Panel1, "DBComboMese", &form_DB->SourcePersonaleStipendi, "Mese"),
      DBEditDataPagamento(&Panel1, "DBEditDataPagamento", &form_DB->SourcePersonaleStipendi, "DataPagamento"),
      DBEditBonifico(&Panel1, "DBEditBonifico", &form_DB->SourcePersonaleStipendi, "ImportoBonifico"),
      DBEditGiorni(&Panel1, "DBEditGiorni", &form_DB->SourcePersonaleStipendi, "Giorni"),
      DBEditBase(&Panel1, "DBEditBase", &form_DB->SourcePersonaleStipendi, "Base"),
      DBEditTrasferta(&Panel1, "DBEditTrasferta", &form_DB->SourcePersonaleStipendi, "Trasferta"),
      DBEditAddebiti(&Panel1, "DBEditAddebiti", &form_DB->SourcePersonaleStipendi, "Addebiti"),
      DBEditAccrediti(&Panel1, "DBEditAccrediti", &form_DB->SourcePersonaleStipendi, "Accrediti"),
      DBEditAssegni(&Panel1, "DBEditAssegni", &form_DB->SourcePersonaleStipendi, "Assegni"),
      DBEditTotale(&Panel1, "DBEditTotale", &form_DB->SourcePersonaleStipendi, "TotaleParziale"),
      DBMemoAddebiti(&Panel1, "DBMemoAddebiti", &form_DB->SourcePersonaleStipendi, "Addebiti_Descrizione"),
      DBMemoAccrediti(&Panel1, "DBMemoAccrediti", &form_DB->SourcePersonaleStipendi, "Accrediti_Descrizione"),
      DBEditNote(&Panel1, "DBEditNote", &form_DB->SourcePersonaleStipendi, "Note"),
      salvataggio(*this, ToolBar1,
                  {.query = form_DB->TablePersonaleStipendi,
                   .body = &Panel1,
                   .check =
                       [this] {
                           // Year, transfer amount and month are required, in this order. The
                           // payment date, days and the other amounts may stay empty.
                           ui::Application& a = application();
                           return presente(a, DBEditAnno.text(), DBEditAnno, "Attenzione manca l' Anno") &&
                                  presente(a, DBEditBonifico.text(), DBEditBonifico,
                                           "Attenzione manca l' Importo del bonifico") &&
                                  presente(a, DBComboMese.text(), DBComboMese, "Attenzione manca il Mese");
                       },
                   // A saved salary always carries its current partial total.
                   .beforePost = [this] { Button1Click(); }}) {
    setCaption("Stipendi del Personale");
    helpContext = 23100;
    clientWidth = 620;
    const std::pair<ui::Label*, ui::Control*> etichette[] = {
        {&Label1, &DBEditAnno},       {&Label2, &DBComboMese},      {&Label3, &DBEditDataPagamento},
        {&Label4, &DBEditBonifico},   {&Label5, &DBEditGiorni},     {&Label6, &DBEditBase},
        {&Label7, &DBEditTrasferta},  {&Label8, &DBEditAddebiti},   {&Label9, &DBEditAccrediti},
        {&Label10, &DBEditAssegni},   {&Label11, &DBEditTotale},    {&Label12, &DBMemoAddebiti},
        {&Label13, &DBMemoAccrediti}, {&Label14, &DBEditNote}};
    for (const auto& [etichetta, campo] : etichette) etichetta->focusControl = campo;
    for (ui::Control* c : std::initializer_list<ui::Control*>{&DBMemoAddebiti, &DBMemoAccrediti, &DBEditNote}) {
        c->bounds.width = 360;
    }
    DBMemoAddebiti.bounds.height = DBMemoAccrediti.bounds.height = 60;
    DBComboMese.style = ui::ComboStyle::DropDownList;
    // Two digits per month, so that values compared as text fall in calendar order: "09" comes
    // before "10", where "9" would not. The drop-down style above limits the choice to these
    // twelve.
    DBComboMese.setItems({"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12"});
    DBComboMese.onClick = [this] { modified = true; };
    // The total is not typed: Button1Click writes it, and a value entered by hand would be
    // replaced at the next save.
    DBEditTotale.readOnly = true;
    DBEditTotale.tabStop = false;
    Button1.onClick = [this] { Button1Click(); };
    ToolBar1.spdHelp.onClick = [this] { listcard::pressHelpKey(*this); };
}

// Serves both the button on the card and the save hook beforePost, so the user can see the total
// early and the stored one is worked out from the same values.
void TfrmPersonaleStipendi::Button1Click() {
    db::Query& q = form_DB->TablePersonaleStipendi;
    q.edit();
    // The boxes are moved into the record before the amounts are read, so figures just typed
    // count. The total is built from Base, Trasferta, Addebiti and Accrediti; Assegni and
    // ImportoBonifico are not passed on and do not change it.
    q.updateRecord();
    q.fieldByName("TotaleParziale")
        .setAsFloat(agenda::TotaleParziale(numero(q, "Base"), numero(q, "Trasferta"), numero(q, "Addebiti"),
                                           numero(q, "Accrediti")));
    modified = true;
}

// ---------------------------------------------------------------------------------------------------------------
// The print menu.

TfrmStampaPersonale::TfrmStampaPersonale(ui::Application& app) : ui::Form(app, "frmStampaPersonale") {
    setCaption("Stampa del Personale");
    position = ui::FormPosition::ScreenCenter;
    clientWidth = 420;
    clientHeight = 300;
    ToolBar1.align = ui::Align::Top;
    Panel1.align = ui::Align::Client;
    // Pairs each button with the code that stampa puts into CodiceStampa. The numbers follow
    // neither the buttons' names nor their order, so this table is the one place to look when a
    // print is added or moved.
    const std::pair<ui::BitBtn*, int> codici[] = {{&btnStampePersonale, 25}, {&BitBtn2, 73},
                                                   {&btnStampaPersonaleStipendi, 76}, {&BitBtn1, 77},
                                                   {&BitBtn3, 78}, {&BitBtn4, 75}};
    for (const auto& [bottone, codice] : codici) {
        bottone->bounds.width = 220;
        // The init-capture gives each handler its own copy of the number, which must outlast the
        // loop. Capturing a structured binding by its bare name is not allowed before C++20.
        bottone->onClick = [codice = codice] { stampa(codice); };
    }
    spdHelp.onClick = [this] { listcard::pressHelpKey(*this); };
    spdIndietro.onClick = [this] { close(); };
}
