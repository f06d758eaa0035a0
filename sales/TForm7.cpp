/*
 * Builds the invoice window and connects its controls to the invoice header, its lines, and the
 * estimates and contract rows imported into it. The constructor describes layout, columns, checks
 * and totals to the shared sales helpers; documento then handles showing, saving and re-reading,
 * and salvataggio holds the outcome of a save. On the import page, choosing an entry imports it
 * and the buttons undo an import. These four actions go through importa, which saves the invoice,
 * runs the work, re-reads the data and reports. The queries belong to form_DB, which must exist
 * before this form is built.
 */
#include "sales/TForm7.h"

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "documents/field_spec.h"
#include "documents/header_checks.h"
#include "documents/instalments.h"
#include "documents/line_tables.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "sales/invoice_imports.h"
#include "sales/invoice_recalc.h"
#include "shared/Tform_DB.h"
#include "shared/form_services.h"

TForm7* Form7 = nullptr;

namespace {

// Returned by reference: an edit made through it acts on the shared query itself, at whatever row
// is current there.
db::Query& fattura() { return form_DB->Table3; }

bool duplicaPrimaNota() { return sales::Opzione("DuplicaFatturazioneInPrimaNota"); }

sales::OpzioniTotali opzioniTotali() {
    db::Query& o = sales::Aperta(form_DB->TableOpzioni);
    sales::OpzioniTotali t;
    // Without an options row the defaults of OpzioniTotali stand.
    if (o.isEmpty()) return t;
    t.ritenutaAcconto = o.fieldByName("RitenutaAcconto").asBoolean();
    t.marcaDaBolloDocumenti = o.fieldByName("MarcaDaBolloDocumenti").asBoolean();
    t.limiteMaxMarcaBollo = o.fieldByName("LimiteMaxMarcaBollo").asFloat();
    t.marcaBolloVirtuale = o.fieldByName("MarcaBolloVirtuale").asBoolean();
    t.importoMarcaBollo = o.fieldByName("ImportoMarcaBollo").asFloat();
    return t;
}

// The active test comes first, so emptiness is asked only of an open query.
bool fatturaPresente() { return fattura().active() && !fattura().isEmpty(); }

void avvisa(ui::Application& app, const std::string& testo) {
    app.messageBox(testo, "Messaggio di avviso", ui::MB_OK | ui::MB_ICONWARNING);
}

}  // namespace

// salvataggio and documento refer to each other: documento receives salvataggio, whose saveFirst
// callback calls documento. That callback must not run until both are built. Members are built in
// the order the class declares them, whatever the order of this list.
TForm7::TForm7(ui::Application& app)
    : ui::Form(app, "Form7"),
      ControlliComuniFatturazione(static_cast<ui::Form&>(*this)),
      DBGrid2(&GroupBox2, "DBGrid2", &form_DB->Source4),
      DBGrid8(&GroupBox12, "DBGrid8", &form_DB->SourceFatturaContrattiRighe),
      DBGrid5(&GroupBox5, "DBGrid5", &form_DB->SourceFatturaPreventiviRighe),
      salvataggio(*this, ToolBar1,
                  {.query = fattura(),
                   .body = &PageControl1,
                   .beforePost =
                       [] {
                           db::Query& f = fattura();
                           f.edit();
                           // asBoolean yields true or false, so writing the reading back stores an
                           // explicit value even where the field held null.
                           f.fieldByName("ConaiAssolto").setAsBoolean(f.fieldByName("ConaiAssolto").asBoolean());
                           f.fieldByName("Carico").setAsBoolean(false);
                       },
                   .pages = &PageControl1,
                   .firstPage = &TabSheet1,
                   .saveFirst =
                       [this] {
                           // A refused header is checked again, its cause perhaps gone meanwhile (a payment method
                           // chosen, whose own save runs without the checks).
                           if (modified || salvataggio.failed) documento.salva();
                           // When nothing was modified and no earlier save was refused, salva is
                           // not called and the answer is true at once.
                           return !salvataggio.failed;
                       }}),
      documento(*this, salvataggio, PageControl1, TabSheet1, tipo()) {
    // Each page's controls, the shared ones among them, in the order they are laid out.
    sales::Disponi(TabSheet1, {&Label1, &DBEdit1, &Label2, &DBSerie, &Label3, &DBEdit2, &Label4, &DBLookupComboBox2,
                               &spdTrova, &SpeedButton2, &SpeedButton4, &Label5, &DBEdit3, &Label6, &DBEdit4, &Label7,
                               &DBEdit6, &Label8, &DBEdit5, &Label9, &DBEdit8, &Label10, &DBEdit7, &Label11, &DBEdit9,
                               &Label12, &DBEdit10, &DBCheckBox1, &DBCheckBox2, &DBCheckBox3, &GroupBox1});
    sales::Disponi(GroupBox1, {&Label13, &DBLookupComboBox4, &Label14, &DBLookupComboBox6, &SpeedButton6, &SpeedButton5,
                               &Panel1, &DBGrid3});
    sales::Disponi(TabSheet2, {&GroupBox2});
    sales::Disponi(GroupBox6, {&Label18, &DBEdit11, &Label19, &DBLookupComboBox7, &SpeedButton8, &SpeedButton7,
                               &Label20, &DBLookupComboBox8, &SpeedButton10, &SpeedButton9, &Label21,
                               &DBLookupComboBox9, &SpeedButton12, &SpeedButton11, &Label22, &DBLookupComboBox10,
                               &Label23, &DBEdit12, &DBCheckBox4});
    sales::Disponi(TabSheet3, {&GroupBox6});
    sales::Disponi(TabSheet5, {&GroupBox11});
    sales::Disponi(GroupBox10, {&Label24, &DBEdit13, &Label25, &DBEdit14, &DBCheckBox5, &DBCheckBox6, &DBCheckBox7,
                                &DBCheckBox8});
    sales::Disponi(TabSheet6, {&GroupBox10});
    setCaption("Fatturazione");
    helpContext = 4100;
    clientWidth = 1000;
    clientHeight = 640;

    documento.collega(controlli());
    // A local passed by address to the call below, so the pointer is valid only while the
    // constructor runs.
    const sales::Ricerca serie{"SerieFatturazione", &form_DB->SourceSerieFatturazione, "Serie", "Serie"};
    // The entries with a null label are check boxes. DBLookupComboBox1 and DBLookupComboBox13 name
    // no field: they pick a document to import and hold no value of the header.
    sales::CollegaCampi(*this, form_DB->Source3,
                        {{&Label2, &DBSerie, {"SerieFatturazione"}, &serie},
                         {&Label4, &DBLookupComboBox2},
                         {&Label16, &DBLookupComboBox13},
                         {&Label17, &DBLookupComboBox1},
                         {nullptr, {&DBCheckBox6, "ConaiAssolto"}},
                         {nullptr, {&DBCheckBox7, "Depositata"}}});

    // The lines in the order they were added.
    Ordinaperinserimento1.onClick = [] {
        db::Query& righe = form_DB->Table4;
        righe.setSort(listcard::toggledSort(righe.sort(), "IDX"));
    };

    // Only two check boxes take the focus colour.
    for (ui::DBCheckBox* c : {&DBCheckBox3, &DBCheckBox6}) {
        // The pointer is captured by value because the loop variable is gone when the event fires;
        // the check box itself lives as long as the form.
        c->onEnter = [c] { c->color = ui::clAqua; };
        c->onExit = [c] { c->color = ui::clBtnFace; };
    }
    DBCheckBox5.tabStop = false;
    collegaImportazioni();
}

void TForm7::collegaImportazioni() {
    // The two groups side by side in light yellow.
    GroupBox7.align = ui::Align::Client;
    GroupBox12.align = ui::Align::Left;
    // Fixed width for the contract rows on the left; GroupBox5, aligned to the client area, takes
    // what remains.
    GroupBox12.bounds.width = 480;
    GroupBox5.align = ui::Align::Client;
    for (ui::GroupBox* g : {&GroupBox12, &GroupBox5}) g->color = 8454143;
    // These rows link the invoice to what was imported, so they change through an import or its
    // undo and not by typing in the grid.
    DBGrid5.readOnly = DBGrid8.readOnly = true;
    DBGrid8.addColumn("Numero", "Numero");
    DBGrid8.addColumn("Data", "Data", 80);
    DBGrid8.addColumn("NumeroRiga", "N° Riga");
    DBGrid8.addColumn("DataInizioPeriodo", "Data Inizio", 80);
    DBGrid8.addColumn("DataFinePeriodo", "Data Fine", 80);
    DBGrid8.align = DBGrid5.align = ui::Align::Client;
    DBGrid5.addColumn("Numero", "Numero");
    DBGrid5.addColumn("Data", "Data", 80);
    for (ui::DBGrid* g : {&DBGrid5, &DBGrid8}) listcard::sortOnTitleClick(*g);

    // The lookups only choose a row of their lists.
    DBLookupComboBox1.setListSource(&form_DB->SourcePreventiviFattura);
    // The two lists have different keys, Id for estimates and IDX for contract rows. The click
    // handlers read the same columns, so a change here has to be made there too.
    DBLookupComboBox1.keyField = "Id";
    DBLookupComboBox1.listField = "Scelta";
    DBLookupComboBox13.setListSource(&form_DB->SourceContrattiFattura);
    DBLookupComboBox13.keyField = "IDX";
    DBLookupComboBox13.listField = "Scelta";
    // Wide enough for the texts of the choices.
    DBLookupComboBox13.bounds.width = 380;
    DBLookupComboBox1.bounds.width = 260;
    DBLookupComboBox1.onClick = [this] { DBLookupComboBox1Click(); };
    DBLookupComboBox13.onClick = [this] { DBLookupComboBox13Click(); };
    BitBtn1.onClick = [this] { BitBtn1Click(); };
    BitBtn4.onClick = [this] { BitBtn4Click(); };
    // The frame's change of page first (the header saved, the pages hidden when refused), then the lists.
    PageControl1.onChange = [this, frame = PageControl1.onChange] {
        // frame is a copy of the handler that was in place before this assignment.
        // collegaImportazioni must therefore run after the frame has installed its own, or that
        // one would be lost.
        if (frame) frame();
        PageControl1Change();
    };
}

// Called from the constructor's initialiser list, before all members are built. It may store
// references and callbacks, but must not read the state of a control here; the callbacks do that
// later.
sales::TipoFatturazione TForm7::tipo() {
    // Designated initialisers have to follow the order of the struct's members, so a new entry
    // cannot go just anywhere. The reference cast in eliminaDallaLista throws std::bad_cast if the
    // form it gets is not an InvoiceList.
    return {.testata = fattura(),
            .sorgente = form_DB->Source3,
            .righe = form_DB->Table4,
            .tabella = sales::RigheFattura(),
            .editorRighe = "frmModificaFatture",
            // In the order they were added from the grid's menu.
            .colonneRighe = {{"Um", "Quantità", 60}, {"Codice", "Codice", 90}, {"Descrizione", "Descrizione", 300},
                             {"ValoreUnitario", "Valore Unitario", 90}, {"Sconto", "Sconto", 60},
                             {"ValoreTotale", "Prezzo Finale", 90}, {"NumeroRiga", "N°Riga", 50},
                             {"Note", "Note", 120}},
            .lista = "frmGrigliaFatture",
            .eliminaDallaLista = [](ui::Form& l) { dynamic_cast<InvoiceList&>(l).deleteInvoice(false); },
            .codiceStampa = 8,
            .controlli = [this] { return controlliSuperati(); },
            .totali =
                [](db::Connection& c, long long id, bool duplica) {
                    // The options are read at each recalculation rather than captured when the
                    // form is built. Of the result, only the notice is passed on.
                    return sales::RicalcolaTotaliFattura(c, id, opzioniTotali(), duplica).avviso;
                },
            .apri =
                [](long long id) {
                    // Both link queries are tied to the invoice being opened. They feed DBGrid5
                    // and DBGrid8, and their current rows are what BitBtn1 and BitBtn4 undo.
                    sales::ApriSu(form_DB->TableFatturaPreventiviRighe,
                                  "select * from FatturaPreventiviRighe where Fattura_ID = :fattura order by Data",
                                  {{"fattura", db::Value(id)}});
                    sales::ApriSu(form_DB->TableFatturaContrattiRighe,
                                  "select * from FatturaContrattiRighe where Fattura_ID = :fattura "
                                  "order by Data, NumeroRiga",
                                  {{"fattura", db::Value(id)}});
                },
            .elenchi = {&form_DB->Table7, &form_DB->Table5, &form_DB->TableModPaga, &form_DB->TableSerieFatturazione,
                        &form_DB->TablePorto, &form_DB->TableAspetto, &form_DB->TablePersonale,
                        &form_DB->TableVettore, &form_DB->TableOpzioni, &form_DB->Table12},
            .domandaEliminaRiga = sales::kConfermaEliminazioneRiga,
            .clienteSenzaFrecce = true};
}

// Gives each control its role for the shared code. The numbered names say nothing about roles, so
// a control that is replaced or moved to another use has to be changed here as well. serieScritta
// is a callback so that it returns the text present when it is asked.
sales::ControlliFatturazione TForm7::controlli() {
    return sales::ControlliPerNome(
        *this, {.totali = SpeedButton3, .serie = DBSerie, .serieScritta = [this] { return DBSerie.text(); },
                .cliente = DBLookupComboBox2, .caselle = {&DBCheckBox1, &DBCheckBox2, &DBCheckBox3, &DBCheckBox4,
                                                          &DBCheckBox5, &DBCheckBox6, &DBCheckBox7, &DBCheckBox8},
                .suggerimentoScadenze = "Le righe azzurre sono state già pagate", .altezzaScadenze = 150,
                .righe = DBGrid2, .schedaAspetto = SpeedButton10, .nuovoVettore = SpeedButton11,
                .schedaVettore = SpeedButton12, .schedaModalita = &SpeedButton6, .nuovaModalita = &SpeedButton5,
                .etichette = {.data = Label1, .numero = Label3, .totale = Label8, .colli = Label18,
                              .dataTrasporto = Label23, .causale = Label24, .note = Label25, .porto = Label19,
                              .aspetto = Label20, .vettore = Label21, .tipoTrasporto = Label22}});
}

// The import callbacks call this when they run, so the key is read after importa has saved the
// header and not at the moment of the click.
long long TForm7::idFattura() const { return fattura().fieldByName("Id").asLargeInt(); }

void TForm7::showInvoice(bool fresh) {
    documento.mostra(fresh);
    // Table16 is shared, and a filter left on it would keep hiding rows for the invoice now shown.
    form_DB->Table16.setFilter("");
}

bool TForm7::saveHeader() {
    documento.salva();
    // The outcome of the save is read from this flag, the same one the saveFirst callback tests.
    return !salvataggio.failed;
}

bool TForm7::controlliSuperati() {
    // Moves what the controls still hold into the record. The stamp test below reads a field while
    // the other checks read control texts, and both must see the latest input.
    fattura().updateRecord();
    // The stamp's number is required only if four things hold together: the option is on, the
    // amount is above zero, DBCheckBox1 is clear and DBEdit7 is empty. With an amount of 2,
    // ticking DBCheckBox1 or filling DBEdit7 is enough to pass.
    const bool bolloSenzaNumero = sales::Opzione("MarcaDaBolloDocumenti") &&
                                  fattura().fieldByName("ImportoMarcaBollo").asFloat() > 0 &&
                                  !DBCheckBox1.checked() && DBEdit7.text().empty();
    // In each entry a true first value means the check has failed; the control and the message
    // belong to that failure.
    return sales::ControlliTestataSuperati(*this, PageControl1, TabSheet1, {
        {DBEdit1.text().empty(), &DBEdit1, "Attenzione manca la data"},
        {DBEdit2.text().empty(), &DBEdit2, "Attenzione manca il numero di fattura"},
        {DBLookupComboBox2.text().empty(), &DBLookupComboBox2, "Attenzione manca il cliente della fattura"},
        {DBLookupComboBox6.text().empty(), &DBLookupComboBox6, "Attenzione manca la Modalità di pagamento"},
        {bolloSenzaNumero, &DBEdit7, "Attenzione manca il numero della marca da bollo"},
    });
}

// Importazioni

namespace {

sales::OpzioniImportazione opzioniImportazione() {
    sales::OpzioniImportazione o = sales::LeggiOpzioniImportazione(form_DB->Connessione);
    // These two values are set over whatever was read from the database: one comes from the
    // program's global state, the other from its own option.
    o.storico = StoricoAttivo;
    o.duplicaPrimaNota = duplicaPrimaNota();
    return o;
}

// The singular is for exactly one; zero gives "0 righe".
std::string righeImportate(int n) { return n == 1 ? "1 riga" : std::to_string(n) + " righe"; }

// What an import or its undo did, with what the instalments had to say.
std::string esito(const std::string& fatto, const sales::EsitoImportazione& e) {
    // Builds up to three lines, for example "Preventivo n° 12 importato: 3 righe.", then "Giacenza
    // aggiornata per 1 articolo.", then the notice. The second is left out when no article moved,
    // the third when there is no notice.
    std::string testo = fatto;
    if (e.articoliMossi > 0)
        testo += "\nGiacenza aggiornata per " +
                 (e.articoliMossi == 1 ? std::string("1 articolo") : std::to_string(e.articoliMossi) + " articoli") +
                 ".";
    if (!e.avviso.empty()) testo += "\n" + e.avviso;
    return testo;
}

// The leading blank is part of the result, so a null number leaves "Preventivo importato" with no
// double blank and no dangling sign.
std::string numeroDi(const db::Field& f) { return f.isNull() ? std::string() : " n° " + f.asString(); }

}  // namespace

void TForm7::PageControl1Change() {
    // Does nothing unless the import page is in front, its group is visible and an invoice is
    // loaded. That lets rileggiImportazioni call it whichever page is active.
    if (PageControl1.activePage() != &TabSheet4 || !GroupBox7.visible() || !fatturaPresente()) return;
    // Both lists depend on the invoice's customer, which may have changed on another page, so they
    // are opened again at each visit.
    const long long cliente = fattura().fieldByName("Cliente_ID").asLargeInt();
    sales::ApriSu(form_DB->TablePreventiviFattura, sales::SqlPreventiviDaFatturare(), {{"cliente", db::Value(cliente)}});
    sales::ApriSu(form_DB->TableContrattiFattura, sales::SqlRigheContrattoDaFatturare(),
                  {{"cliente", db::Value(cliente)}});
    // Clears both choices, so the boxes do not go on showing a document that has just been
    // imported or that belongs to another customer.
    DBLookupComboBox1.setKeyValue(db::Value());
    DBLookupComboBox13.setKeyValue(db::Value());
}

void TForm7::rileggiImportazioni() {
    documento.rileggiRighe(std::nullopt);
    documento.rileggi();
    // Queries that are closed stay closed; only the open ones are read again. The two choice lists
    // come last, because they take the customer from the header re-read above.
    for (db::Query* q : {&form_DB->Table16, &form_DB->TableContrattiRighe, &form_DB->TableFatturaPreventiviRighe,
                         &form_DB->TableFatturaContrattiRighe})
        if (q->active()) q->requery();
    PageControl1Change();
}

// The import or its undo, as one write; what refused it is said and nothing is changed.
bool TForm7::importa(const std::function<sales::EsitoImportazione()>& lavoro, const std::string& fatto) {
    // The work acts on the stored invoice, so pending edits must be written first. If that is
    // refused, the work is not started.
    if (!documento.registra()) return false;
    sales::EsitoImportazione e;
    try {
        e = lavoro();
    } catch (const sales::DocumentoNonCalcolabile& x) {
        // In both failure branches the data is read again before the message, so the window behind
        // it shows what is stored. Exceptions of other types go on to the caller.
        rileggiImportazioni();
        avvisa(application(), x.what());
        return false;
    } catch (const db::DatabaseError& x) {
        // A database error gets an introduction and the error icon, while the refusal above
        // already carries a text for the user and is shown as a warning.
        rileggiImportazioni();
        application().messageBox(std::string("L'importazione non è stata eseguita:\n") + x.what(),
                                 "Messaggio di errore", ui::MB_OK | ui::MB_ICONERROR);
        return false;
    }
    rileggiImportazioni();
    // The callers' texts end just before the count: "importato: " followed by "3 righe" and the
    // full stop.
    avvisa(application(), esito(fatto + righeImportate(e.righe) + ".", e));
    return true;
}

void TForm7::DBLookupComboBox1Click() {
    db::Query& lista = form_DB->TablePreventiviFattura;
    // Needs an invoice that already has its key and a real row in the list; in any other case the
    // user is told to save first.
    if (!fatturaPresente() || fattura().fieldByName("Id").isNull() || !lista.active() || lista.isEmpty() ||
        lista.fieldByName("Id").isNull())
        return avvisa(application(), sales::kSalvaFatturaPrimaDelPreventivo);
    // Key and number are taken before importa runs, because it opens this list again and the
    // current row is then no longer the chosen one.
    const long long preventivo = lista.fieldByName("Id").asLargeInt();
    const std::string numero = numeroDi(lista.fieldByName("Numero"));
    importa([this, preventivo] {
        return sales::ImportaPreventivo(form_DB->Connessione, idFattura(), preventivo, opzioniImportazione());
    }, "Preventivo" + numero + " importato: ");
}

void TForm7::BitBtn1Click() {
    db::Query& link = form_DB->TableFatturaPreventiviRighe;
    // With no imported estimate to undo, the button does nothing and shows no message.
    if (!fatturaPresente() || !link.active() || link.isEmpty() || link.fieldByName("Id").isNull()) return;
    // The undo takes the key of the estimate, not the Id of the link row tested above.
    const long long preventivo = link.fieldByName("Preventivo_Id").asLargeInt();
    const std::string numero = numeroDi(link.fieldByName("Numero"));
    if (application().messageBox("Sei sicuro di voler annullare l'importazione del Preventivo" + numero + " ?",
                                 "Messaggio di avviso", ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES)
        return;
    // Makes the undo count as a change even if no field was touched; with this flag false and no
    // earlier refusal, the saveFirst callback would skip the save. It is set after the
    // confirmation, so answering no leaves the form as it was.
    modified = true;
    importa([this, preventivo] {
        return sales::AnnullaImportazionePreventivo(form_DB->Connessione, idFattura(), preventivo,
                                                    opzioniImportazione());
    }, "Importazione del Preventivo" + numero + " annullata: eliminate ");
}

void TForm7::DBLookupComboBox13Click() {
    db::Query& lista = form_DB->TableContrattiFattura;
    // A contract is imported one row at a time, so the test is on the row's key, IDX, and not on
    // the contract.
    if (!fatturaPresente() || fattura().fieldByName("Id").isNull() || !lista.active() || lista.isEmpty() ||
        lista.fieldByName("IDX").isNull())
        return avvisa(application(), sales::kSalvaFatturaPrimaDelContratto);
    const long long riga = lista.fieldByName("IDX").asLargeInt();
    const std::string numero = numeroDi(lista.fieldByName("Numero"));
    // Used only in the message, but read now for the same reason as the key: the list is opened
    // again during the import.
    const std::string numeroRiga = lista.fieldByName("NumeroRiga").asString();
    importa([this, riga] {
        return sales::ImportaRigaContratto(form_DB->Connessione, idFattura(), riga, opzioniImportazione());
    }, "Riga " + numeroRiga + " del Contratto" + numero + " importata: ");
}

void TForm7::BitBtn4Click() {
    db::Query& link = form_DB->TableFatturaContrattiRighe;
    // Riga_ID is both the test and the key passed on, since this undo works on the contract row
    // itself.
    if (!fatturaPresente() || !link.active() || link.isEmpty() || link.fieldByName("Riga_ID").isNull()) return;
    const long long riga = link.fieldByName("Riga_ID").asLargeInt();
    const std::string numero = numeroDi(link.fieldByName("Numero"));
    const std::string numeroRiga = link.fieldByName("NumeroRiga").asString();
    // The question names both row and contract, because several rows of one contract can be linked
    // to the same invoice. Any answer but yes ends here with nothing changed.
    if (application().messageBox("Sei sicuro di voler annullare l'importazione della riga " + numeroRiga +
                                     " del Contratto" + numero + " ?",
                                 "Messaggio di avviso", ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES)
        return;
    modified = true;
    // riga is captured by value, so the re-reading of the link query cannot change which row is
    // undone.
    importa([this, riga] {
        return sales::AnnullaImportazioneRigaContratto(form_DB->Connessione, idFattura(), riga,
                                                       opzioniImportazione());
    }, "Importazione della riga " + numeroRiga + " del Contratto" + numero + " annullata: eliminate ");
}
