#include "sales/TForm7.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "accounting/TCassaDettaglio.h"
#include "accounting/TfrmScadenziarioDettaglio.h"
#include "documents/header_checks.h"
#include "documents/instalments.h"
#include "documents/line_tables.h"
#include "documents/numbering.h"
#include "einvoice/export_run.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/os/datetime.h"
#include "registries/TForm2.h"
#include "registries/TForm3.h"
#include "registries/TfrmAspetto.h"
#include "registries/TfrmClienti.h"
#include "registries/TfrmClientiDett.h"
#include "registries/TfrmModPagam.h"
#include "registries/TfrmModPagamDett.h"
#include "registries/TfrmPorto.h"
#include "registries/card_lookups.h"
#include "sales/document_editor_steps.h"
#include "sales/invoice_imports.h"
#include "sales/invoice_recalc.h"
#include "shared/Tform_DB.h"
#include "shared/form_services.h"
#include "shared/line_helpers.h"
#include "shared/record_persistence.h"

TForm7* Form7 = nullptr;

namespace {

db::Query& fattura() { return form_DB->Table3; }
db::Query& scadenze() { return form_DB->TableFatturaScadenze; }

// The one row of a settings table, opened when a handler first needs it.
db::Query& aperta(db::Query& q) {
    if (!q.active()) q.open();
    return q;
}
bool opzione(const char* colonna) {
    db::Query& o = aperta(form_DB->TableOpzioni);
    return !o.isEmpty() && o.fieldByName(colonna).asBoolean();
}
bool duplicaPrimaNota() { return opzione("DuplicaFatturazioneInPrimaNota"); }

sales::OpzioniTotali opzioniTotali() {
    db::Query& o = aperta(form_DB->TableOpzioni);
    sales::OpzioniTotali t;
    if (o.isEmpty()) return t;
    t.ritenutaAcconto = o.fieldByName("RitenutaAcconto").asBoolean();
    t.marcaDaBolloDocumenti = o.fieldByName("MarcaDaBolloDocumenti").asBoolean();
    t.limiteMaxMarcaBollo = o.fieldByName("LimiteMaxMarcaBollo").asFloat();
    t.marcaBolloVirtuale = o.fieldByName("MarcaBolloVirtuale").asBoolean();
    t.importoMarcaBollo = o.fieldByName("ImportoMarcaBollo").asFloat();
    return t;
}

bool fatturaPresente() { return fattura().active() && !fattura().isEmpty(); }

// A query of the open invoice's rows, on its own statement.
void apriSu(db::Query& q, const std::string& sql) {
    q.close();
    q.setFilter("");
    q.sql.setText(sql);
    q.open();
}

void avvisa(ui::Application& app, const std::string& testo) {
    app.messageBox(testo, "Messaggio di avviso", ui::MB_OK | ui::MB_ICONWARNING);
}

}  // namespace

TForm7::TForm7(ui::Application& app)
    : ui::Form(app, "Form7"),
      DBEdit1(&TabSheet1, "DBEdit1", &form_DB->Source3, "Data"),
      DBEdit2(&TabSheet1, "DBEdit2", &form_DB->Source3, "Num"),
      DBEdit3(&TabSheet1, "DBEdit3", &form_DB->Source3, "TotImponibile"),
      DBEdit4(&TabSheet1, "DBEdit4", &form_DB->Source3, "TotImposta"),
      DBEdit6(&TabSheet1, "DBEdit6", &form_DB->Source3, "RitenutaAcconto"),
      DBEdit5(&TabSheet1, "DBEdit5", &form_DB->Source3, "TotFattura"),
      DBEdit8(&TabSheet1, "DBEdit8", &form_DB->Source3, "ImportoMarcaBollo"),
      DBEdit7(&TabSheet1, "DBEdit7", &form_DB->Source3, "IdMarcaBollo"),
      DBEdit9(&TabSheet1, "DBEdit9", &form_DB->Source3, "DatiTrasmissione_NumeroInterno"),
      DBEdit10(&TabSheet1, "DBEdit10", &form_DB->Source3, "DatiTrasmissione_ProgressivoInvio"),
      DBCheckBox1(&TabSheet1, "DBCheckBox1", &form_DB->Source3, "MarcaBolloVirtuale", "Virtuale"),
      DBCheckBox2(&TabSheet1, "DBCheckBox2", &form_DB->Source3, "NonNumerare", "Non Numerare"),
      DBCheckBox3(&TabSheet1, "DBCheckBox3", &form_DB->Source3, "EsportatoXml", "Esp. Xml"),
      DBGrid3(&GroupBox1, "DBGrid3", &form_DB->SourceFatturaScadenze),
      DBGrid2(&GroupBox2, "DBGrid2", &form_DB->Source4),
      DBGrid8(&GroupBox12, "DBGrid8", &form_DB->SourceFatturaContrattiRighe),
      DBGrid5(&GroupBox5, "DBGrid5", &form_DB->SourceFatturaPreventiviRighe),
      DBEdit11(&GroupBox6, "DBEdit11", &form_DB->Source3, "Colli"),
      DBEdit12(&GroupBox6, "DBEdit12", &form_DB->Source3, "datatrasporto"),
      DBCheckBox4(&GroupBox6, "DBCheckBox4", &form_DB->Source3, "DatiAnagraficiVettore", "Includi in xml"),
      DBGrid4(&GroupBox11, "DBGrid4", &form_DB->SourceFatturaAllegati),
      DBEdit13(&GroupBox10, "DBEdit13", &form_DB->Source3, "Causale"),
      DBEdit14(&GroupBox10, "DBEdit14", &form_DB->Source3, "Note"),
      DBCheckBox5(&GroupBox10, "DBCheckBox5", &form_DB->Source3, "ScissionePagamenti", "Scissione pagamenti"),
      DBCheckBox6(&GroupBox10, "DBCheckBox6", &form_DB->Source3, "ConaiAssolto", "Contributo Conai Assolto"),
      DBCheckBox7(&GroupBox10, "DBCheckBox7", &form_DB->Source3, "Depositata", "Pagamento depositato"),
      DBCheckBox8(&GroupBox10, "DBCheckBox8", &form_DB->Source3, "RitAccontoAziende", "Rit. Acconto"),
      salvataggio(*this, ToolBar1,
                  {.query = fattura(),
                   .body = &PageControl1,
                   .beforePost =
                       [] {
                           db::Query& f = fattura();
                           f.edit();
                           f.fieldByName("ConaiAssolto").setAsBoolean(f.fieldByName("ConaiAssolto").asBoolean());
                           f.fieldByName("Carico").setAsBoolean(false);
                       },
                   .pages = &PageControl1,
                   .firstPage = &TabSheet1,
                   .saveFirst =
                       [this] {
                           // A refused header is checked again, its cause perhaps gone meanwhile (a payment method
                           // chosen, whose own save runs without the checks).
                           if (modified || salvataggio.failed) spdSalvaClick();
                           return !salvataggio.failed;
                       }}) {
    setCaption("Fatturazione");
    helpContext = 4100;
    clientWidth = 1000;
    clientHeight = 640;

    // The tool bar: Annulla, Salva (hidden), Aiuto, prima nota, Esporta xml, Stampa, Indietro.
    ToolBar1.spdIndietro.setParent(nullptr);
    ToolBar1.spdIndietro.setParent(&ToolBar1);
    spdPrimaNota.hint = "Visualizza in prima nota";
    spdFatturaElettronica.hint = "Fattura Elettronica";
    for (ui::SpeedButton* b : {&spdPrimaNota, &spdFatturaElettronica}) b->showHint = true;
    SpeedButton3.setVisible(false);
    ToolBar1.spdSalva.onClick = [this] { spdSalvaClick(); };
    ToolBar1.spdIndietro.onClick = [this] { spdIndietroClick(); };
    ToolBar1.spdAnnulla.onClick = [this] { spdAnnullaClick(); };
    spdPrimaNota.onClick = [this] { spdPrimaNotaClick(); };
    spdFatturaElettronica.onClick = [this] { spdFatturaElettronicaClick(); };
    SpeedButton1.onClick = [this] { SpeedButton1Click(); };
    SpeedButton3.onClick = [this] { SpeedButton3Click(); };

    const std::pair<ui::Label*, ui::Control*> labelled[] = {
        {&Label1, &DBEdit1},   {&Label2, &DBSerie},   {&Label3, &DBEdit2},   {&Label4, &DBLookupComboBox2},
        {&Label5, &DBEdit3},   {&Label6, &DBEdit4},   {&Label7, &DBEdit6},   {&Label8, &DBEdit5},
        {&Label9, &DBEdit8},   {&Label10, &DBEdit7},  {&Label11, &DBEdit9},  {&Label12, &DBEdit10},
        {&Label13, &DBLookupComboBox4},   {&Label14, &DBLookupComboBox6},   {&Label15, &Edit1},
        {&Label16, &DBLookupComboBox13},  {&Label17, &DBLookupComboBox1},   {&Label18, &DBEdit11},
        {&Label19, &DBLookupComboBox7},   {&Label20, &DBLookupComboBox8},   {&Label21, &DBLookupComboBox9},
        {&Label22, &DBLookupComboBox10},  {&Label23, &DBEdit12},  {&Label24, &DBEdit13}, {&Label25, &DBEdit14}};
    for (const auto& [label, control] : labelled) label->focusControl = control;

    const auto bind = [](ui::DBLookupComboBox& box, const char* field, db::DataSource& list, const char* key,
                         const char* shown) {
        registries::bindLookup(box, form_DB->Source3, field, list, key, shown);
    };
    bind(DBSerie, "SerieFatturazione", form_DB->SourceSerieFatturazione, "Serie", "Serie");
    bind(DBLookupComboBox2, "Cliente_ID", form_DB->Source7, "Id", "NominativoVisualizzato");
    bind(DBLookupComboBox4, "Banca_ID", form_DB->Source5, "ID", "Banca");
    bind(DBLookupComboBox6, "ModPagamento_Id", form_DB->SourceModPaga, "Id", "Descrizione");
    bind(DBLookupComboBox7, "Porto_ID", form_DB->SourcePorto, "ID", "Descrizione");
    bind(DBLookupComboBox8, "Aspetto_ID", form_DB->SourceAspetto, "Id", "Descrizione");
    bind(DBLookupComboBox9, "Personale_ID", form_DB->SourcePersonale, "ID", "Personale");
    bind(DBLookupComboBox10, "Vettore_ID", form_DB->SourceVettore, "ID", "Descrizione");

    // The pages' contents fill them; the imports' two groups side by side in light yellow.
    for (ui::GroupBox* g : {&GroupBox2, &GroupBox7, &GroupBox6, &GroupBox11, &GroupBox10}) g->align = ui::Align::Client;
    GroupBox12.align = ui::Align::Left;
    GroupBox12.bounds.width = 480;
    GroupBox5.align = ui::Align::Client;
    for (ui::GroupBox* g : {&GroupBox12, &GroupBox5}) g->color = 8454143;

    // Grids.
    DBGrid3.readOnly = DBGrid4.readOnly = DBGrid5.readOnly = DBGrid8.readOnly = DBGrid2.readOnly = true;
    DBGrid3.hint = "Le righe azzurre sono state già pagate";
    DBGrid3.showHint = true;
    DBGrid3.addColumn("Operazione", "Operazione", 330);
    DBGrid3.addColumn("DataScadenza", "Data Scadenza", 100);
    DBGrid3.addColumn("Importo", "Importo", 90).money = true;
    DBGrid3.bounds.height = 150;
    DBGrid3.onDrawColumnCell = [](int, const ui::GridColumn&, ui::CellStyle& style) {
        if (!scadenze().fieldByName("DataPagamento").isNull()) style.background = ui::clAqua;
        style.font.color = ui::clBlack;
    };
    DBGrid3.onDblClick = [this] { spdModificaPiccoloClick(); };
    DBGrid2.addColumn("Um", "Quantità", 60);
    DBGrid2.addColumn("Codice", "Codice", 90);
    DBGrid2.addColumn("Descrizione", "Descrizione", 300);
    DBGrid2.addColumn("ValoreUnitario", "Valore Unitario", 90);
    DBGrid2.addColumn("Sconto", "Sconto", 60);
    DBGrid2.addColumn("ValoreTotale", "Prezzo Finale", 90);
    DBGrid2.addColumn("NumeroRiga", "N°Riga", 50);
    DBGrid2.addColumn("Note", "Note", 120);
    DBGrid2.align = ui::Align::Client;
    DBGrid2.onDblClick = [this] { spdAvantiDettClick(); };
    DBGrid2.onTitleClick = [](ui::GridColumn& column) {
        if (column.fieldName == "Descrizione") return;
        db::Query& righe = form_DB->Table4;
        righe.setSort(listcard::toggledSort(righe.sort(), column.fieldName));
    };
    Ordinaperinserimento1.onClick = [] {
        db::Query& righe = form_DB->Table4;
        righe.setSort(listcard::toggledSort(righe.sort(), "IDX"));
    };
    DBGrid8.addColumn("Numero", "Numero");
    DBGrid8.addColumn("Data", "Data", 80);
    DBGrid8.addColumn("NumeroRiga", "N° Riga");
    DBGrid8.addColumn("DataInizioPeriodo", "Data Inizio", 80);
    DBGrid8.addColumn("DataFinePeriodo", "Data Fine", 80);
    DBGrid8.align = DBGrid5.align = ui::Align::Client;
    DBGrid5.addColumn("Numero", "Numero");
    DBGrid5.addColumn("Data", "Data", 80);
    DBEdit13.bounds.width = DBEdit14.bounds.width = 600;
    for (ui::DBEdit* totale : {&DBEdit3, &DBEdit4, &DBEdit5}) totale->money = true;
    DBGrid4.addColumn("NomeAttachment", "Nome", 200);
    DBGrid4.addColumn("DescrizioneAttachment", "Descrizione", 300);
    DBGrid4.addColumn("PercorsoCompleto", "Percorso", 300);
    DBGrid4.align = ui::Align::Client;
    DBGrid4.onDblClick = [this] { spdModificaAllegatoClick(); };
    for (ui::DBGrid* g : {&DBGrid3, &DBGrid4, &DBGrid5, &DBGrid8}) listcard::sortOnTitleClick(*g);

    // Hints of the lines' buttons.
    spdEliminaDett.hint = listcard::hintElimina;
    spdInserisciDett.hint = listcard::hintAggiungi;
    spdArticoloNonArchivio.hint = "Inserisci un articolo non codificato nel tariffario";
    spdAvantiDett.hint = listcard::hintSalva;
    for (ui::SpeedButton* b : {&spdEliminaDett, &spdInserisciDett, &spdArticoloNonArchivio, &spdAvantiDett})
        b->showHint = true;

    // Check boxes move no focus by keys; only two of them take the focus colour.
    for (ui::DBCheckBox* c : {&DBCheckBox1, &DBCheckBox2, &DBCheckBox3, &DBCheckBox4, &DBCheckBox5, &DBCheckBox6,
                              &DBCheckBox7, &DBCheckBox8}) {
        c->followsConventions = false;
        c->onClick = [this] { modified = true; };
    }
    for (ui::DBCheckBox* c : {&DBCheckBox3, &DBCheckBox6}) {
        c->onEnter = [c] { c->color = ui::clAqua; };
        c->onExit = [c] { c->color = ui::clBtnFace; };
    }
    DBCheckBox5.tabStop = false;

    // Lookups: a choice marks the invoice modified; Backspace or Delete clears the column.
    DBLookupComboBox2.onClick = [this] { DBLookupComboBox2Click(); };
    DBLookupComboBox6.onClick = [this] { DBLookupComboBox6Click(); };
    DBLookupComboBox4.onClick = [this] { DBLookupComboBox4Click(); };
    for (ui::DBLookupComboBox* box :
         {&DBSerie, &DBLookupComboBox7, &DBLookupComboBox8, &DBLookupComboBox9, &DBLookupComboBox10}) {
        box->onClick = [this] { modified = true; };
        box->onKeyDown = [this, box](ui::Key& key, ui::ShiftState) {
            if (key != ui::Key::Backspace && key != ui::Key::Delete) return;
            box->clearValue();
            modified = true;
            key = ui::Key::None;
        };
    }
    DBLookupComboBox2.onKeyDown = [this](ui::Key& key, ui::ShiftState) {
        if (key == ui::Key::Enter || key == ui::Key::Up || key == ui::Key::Down) {
            key = ui::Key::None;
            return;
        }
        if (key != ui::Key::Backspace && key != ui::Key::Delete) return;
        DBLookupComboBox2.clearValue();
        db::Query& f = fattura();
        f.edit();
        for (const char* c : {"Cliente", "DatiTrasmissione_FormatoTrasmissione", "ScissionePagamenti"})
            f.fieldByName(c).clear();
        modified = true;
        key = ui::Key::None;
    };
    DBLookupComboBox4.onKeyDown = [this](ui::Key& key, ui::ShiftState) {
        if (key != ui::Key::Backspace && key != ui::Key::Delete) return;
        DBLookupComboBox4.clearValue();
        if (fatturaPresente()) AggiornaBancaScadenze(0, static_cast<int>(idFattura()));
        modified = true;
        key = ui::Key::None;
    };
    // The payment method emptied: the instalments still owed go; the paid ones stay, with their payments.
    DBLookupComboBox6.onKeyDown = [this](ui::Key& key, ui::ShiftState) {
        if (key != ui::Key::Backspace && key != ui::Key::Delete) return;
        key = ui::Key::None;
        DBLookupComboBox6.clearValue();
        modified = true;
        if (!fatturaPresente()) return;
        const int rimaste = sales::EliminaScadenzeNonPagate(form_DB->Connessione, idFattura());
        if (scadenze().active()) scadenze().requery();
        if (rimaste > 0) avvisa(application(), sales::AvvisoRatePagateMantenute(rimaste, false));
    };

    // The buttons beside the lookups.
    spdTrova.onClick = [this] { spdTrovaClick(); };
    SpeedButton2.onClick = [] {
        const long long cliente = fattura().fieldByName("Cliente_ID").asLargeInt();
        if (cliente < 1 || !form_DB->Table7.locate("Id", db::Value(cliente))) return;
        frmClientiDett->PageControl1.setActivePageIndex(0);
        frmClientiDett->salvataggio.show();
    };
    SpeedButton4.onClick = [] { frmClienti->lista.insert(); };
    SpeedButton6.onClick = [] {
        const long long modalita = fattura().fieldByName("ModPagamento_Id").asLargeInt();
        if (modalita < 1 || !form_DB->TableModPaga.locate("Id", db::Value(modalita))) return;
        frmModPagamDett->salvataggio.show();
    };
    SpeedButton5.onClick = [] { frmModPagam->lista.insert(); };
    // A new carriage term or goods appearance: the editor shown on its new row, then the list read again.
    const auto nuovoSu = [](ui::Form& editor, db::Query& q, const std::function<void()>& nuovo) {
        nuovo();
        if (q.state() == db::DataSetState::Insert) editor.showModal();
        if (q.state() == db::DataSetState::Insert) q.cancel();
        q.requery();
    };
    SpeedButton7.onClick = [nuovoSu] { nuovoSu(*frmPorto, form_DB->TablePorto, [] { frmPorto->Button4Click(); }); };
    SpeedButton9.onClick = [nuovoSu] {
        nuovoSu(*frmAspetto, form_DB->TableAspetto, [] { frmAspetto->Button4Click(); });
    };
    const auto schedaSu = [](ui::Form& editor, db::Query& q, const char* colonna, const char* chiave) {
        const long long id = fattura().fieldByName(colonna).asLargeInt();
        if (id < 1 || !q.locate(chiave, db::Value(id))) return;
        editor.showModal();
    };
    SpeedButton8.onClick = [schedaSu] { schedaSu(*frmPorto, form_DB->TablePorto, "Porto_ID", "ID"); };
    SpeedButton10.onClick = [schedaSu] { schedaSu(*frmAspetto, form_DB->TableAspetto, "Aspetto_ID", "Id"); };
    // The carrier: a new staff member, or the card of the one the document names.
    SpeedButton11.onClick = [this] {
        if (StaffRegister* r = registroPersonale(application())) r->addStaffMember();
    };
    SpeedButton12.onClick = [this] {
        if (StaffRegister* r = registroPersonale(application()))
            r->showStaffCard(fattura().fieldByName("Personale_ID").asLargeInt());
    };

    // Date order.
    for (ui::Control* c : std::initializer_list<ui::Control*>{&DBEdit1, &DBEdit2, &DBSerie})
        c->onExit = [this] { ControllaDataFatturaPrecedente(); };

    // Instalments and attachments.
    Panel1.bevelOuter = ui::Bevel::None;
    spdInserisciPiccolo.hint = "Aggiungi una scadenza";
    spdModificaPiccolo.hint = "Modifica o paga la scadenza";
    spdEliminaPiccolo.hint = "Elimina la scadenza";
    for (ui::SpeedButton* b : {&spdInserisciPiccolo, &spdModificaPiccolo, &spdEliminaPiccolo}) b->showHint = true;
    spdInserisciPiccolo.onClick = [this] { spdInserisciPiccoloClick(); };
    spdModificaPiccolo.onClick = [this] { spdModificaPiccoloClick(); };
    spdEliminaPiccolo.onClick = [this] { spdEliminaPiccoloClick(); };
    spdInserisciAllegato.onClick = [this] { spdInserisciAllegatoClick(); };
    spdModificaAllegato.onClick = [this] { spdModificaAllegatoClick(); };
    spdEliminaAllegato.onClick = [this] { spdEliminaAllegatoClick(); };

    // Importazioni: the lookups only choose a row of their lists.
    DBLookupComboBox1.setListSource(&form_DB->SourcePreventiviFattura);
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
        if (frame) frame();
        PageControl1Change();
    };

    // Lines.
    spdInserisciDett.onClick = [this] { spdInserisciDettClick(); };
    spdArticoloNonArchivio.onClick = [this] { spdArticoloNonArchivioClick(); };
    spdAvantiDett.onClick = [this] { spdAvantiDettClick(); };
    spdEliminaDett.onClick = [this] { spdEliminaDettClick(); };
    SpeedButton13.onClick = [this] { SpeedButton13Click(); };
    SpeedButton14.onClick = [this] { SpeedButton14Click(); };
    Edit1.onKeyDown = [this](ui::Key& key, ui::ShiftState) { Edit1KeyDown(key); };
}

long long TForm7::idFattura() const { return fattura().fieldByName("Id").asLargeInt(); }

void TForm7::showInvoice(bool fresh) {
    if (!fatturaPresente()) return;
    const std::string id = std::to_string(idFattura());
    form_DB->Table1.setFilter("Annullato = false");
    PageControl1.setActivePage(&TabSheet1);
    for (db::Query* q : {&form_DB->Table7, &form_DB->Table5, &form_DB->TableModPaga, &form_DB->TableSerieFatturazione,
                         &form_DB->TablePorto, &form_DB->TableAspetto, &form_DB->TablePersonale,
                         &form_DB->TableVettore, &form_DB->TableOpzioni, &form_DB->Table12})
        aperta(*q);
    apriSu(form_DB->Table4, "select * from fattdett where NumFatt = " + id + " order by NumeroRiga");
    // The grid shows the description's first characters.
    form_DB->Table4.fieldByName("Descrizione").onGetText = [](db::Field& f, std::string& text, bool display) {
        form_DB->ConvertiMemo(f, text, display);
    };
    apriSu(scadenze(), "select * from FatturaScadenze where Fattura_ID = " + id + " order by DataScadenza, Numero");
    apriSu(form_DB->TableFatturaAllegati,
           "select * from Fattura_Allegati where Fattura_Id = " + id + " order by NomeAttachment");
    apriSu(form_DB->TableFatturaPreventiviRighe,
           "select * from FatturaPreventiviRighe where Fattura_ID = " + id + " order by Data");
    apriSu(form_DB->TableFatturaContrattiRighe,
           "select * from FatturaContrattiRighe where Fattura_ID = " + id + " order by Data, NumeroRiga");
    salvataggio.failed = false;
    FatturaSenzaControlli = false;
    if (fresh) {
        salvataggio.showOnNewRow();
    } else {
        modified = false;
        salvataggio.show();
    }
    PageControl1.setActivePage(&TabSheet1);
    form_DB->Table16.setFilter("");
    form_DB->Table1.setFilter("Annullato = false");
}

bool TForm7::saveHeader() {
    spdSalvaClick();
    return !salvataggio.failed;
}

bool TForm7::controlliSuperati() {
    fattura().updateRecord();
    const bool bolloSenzaNumero = opzione("MarcaDaBolloDocumenti") &&
                                  fattura().fieldByName("ImportoMarcaBollo").asFloat() > 0 &&
                                  !DBCheckBox1.checked() && DBEdit7.text().empty();
    return sales::ControlliTestataSuperati(*this, PageControl1, TabSheet1, {
        {DBEdit1.text().empty(), &DBEdit1, "Attenzione manca la data"},
        {DBEdit2.text().empty(), &DBEdit2, "Attenzione manca il numero di fattura"},
        {DBLookupComboBox2.text().empty(), &DBLookupComboBox2, "Attenzione manca il cliente della fattura"},
        {DBLookupComboBox6.text().empty(), &DBLookupComboBox6, "Attenzione manca la Modalità di pagamento"},
        {bolloSenzaNumero, &DBEdit7, "Attenzione manca il numero della marca da bollo"},
    });
}

void TForm7::spdSalvaClick() {
    sales::SalvaTestataDocumento(*this, salvataggio, FatturaSenzaControlli, [this] { return controlliSuperati(); });
}

void TForm7::spdIndietroClick() {
    if (modified) spdSalvaClick();
    if (!salvataggio.failed) close();
}

void TForm7::spdAnnullaClick() {
    sales::AnnullaDocumentoNuovo(*this, salvataggio, "frmGrigliaFatture",
                                 [](ui::Form& l) { dynamic_cast<InvoiceList&>(l).deleteInvoice(); });
}

bool TForm7::registraTestata() { return fatturaPresente() && SalvaRecord(fattura(), "Id"); }

void TForm7::rileggiTestata() {
    fattura().refresh();
    if (scadenze().active()) scadenze().requery();
}

void TForm7::spdPrimaNotaClick() {
    if (!fatturaPresente() || !duplicaPrimaNota() || fattura().fieldByName("Finanzia_id").asLargeInt() <= 0) return;
    TCassaDettaglio::selezionaRiga("Select * from finanzia where Tipo='1' and Fattura_Id = " +
                                   std::to_string(idFattura()));
    CassaDettaglio->mostra(false);
}

void TForm7::spdFatturaElettronicaClick() {
    einvoice::EsportaFatturaElettronica({.editor = *this,
                                         .testata = fattura(),
                                         .righe = form_DB->Table4,
                                         .progressivo = DBEdit10,
                                         .pagine = PageControl1,
                                         .primaPagina = TabSheet1,
                                         .salva = [this] { spdSalvaClick(); },
                                         .salvataggioRifiutato = [this] { return salvataggio.failed; },
                                         .notaCredito = false});
}

void TForm7::SpeedButton1Click() {
    if (!registraTestata()) return;
    CodiceStampa = 8;
    form_DB->Button2Click();
}

void TForm7::SpeedButton3Click() {
    if (!fatturaPresente()) return;
    db::Query& righe = form_DB->Table4;
    // The stored lines are counted; a line the line editor refused stays pending as typed, never posted here.
    std::optional<db::Value> riga;
    if (righe.active() && !righe.isEmpty() && righe.state() == db::DataSetState::Browse)
        riga = righe.fieldByName("IDX").value();
    if (!registraTestata()) return;
    std::string avviso;
    try {
        avviso = sales::RicalcolaTotaliFattura(form_DB->Connessione, idFattura(), opzioniTotali(), duplicaPrimaNota())
                     .avviso;
    } catch (const db::DatabaseError& e) {
        application().messageBox(std::string("I totali non sono stati calcolati:\n") + e.what(), "Messaggio di errore",
                                 ui::MB_OK | ui::MB_ICONERROR);
        return;
    }
    rileggiTestata();
    if (riga && righe.active()) righe.locate("IDX", *riga);
    if (!avviso.empty()) avvisa(application(), avviso);
}

void TForm7::DBLookupComboBox2Click() {
    db::Query& cliente = form_DB->Table7;
    if (!fatturaPresente() || !cliente.active() || cliente.isEmpty()) return;
    db::Query& f = fattura();
    f.edit();
    f.fieldByName("Cliente").setValue(cliente.fieldByName("NominativoDocumenti").value());
    f.fieldByName("Cliente_ID").setValue(cliente.fieldByName("ID").value());
    f.fieldByName("ScissionePagamenti").setAsBoolean(cliente.fieldByName("ScissionePagamenti").asBoolean());
    if (const long long pagamento = cliente.fieldByName("Pagamento_ID").asLargeInt(); pagamento > 0)
        f.fieldByName("ModPagamento_Id").setValue(db::Value(pagamento));
    f.fieldByName("DatiTrasmissione_FormatoTrasmissione")
        .setAsString(cliente.fieldByName("PubblicaAmministrazione").asBoolean() ? "FPA12" : "FPR12");
    if (opzione("RitenutaAcconto"))
        f.fieldByName("RitAccontoAziende").setAsBoolean(!cliente.fieldByName("Iva").asString().empty());
    DBLookupComboBox6Click();
    modified = true;
}

void TForm7::DBLookupComboBox6Click() { generaScadenze(true); }

void TForm7::generaScadenze(bool avvisaSenzaModalita) {
    if (!fatturaPresente()) return;
    // The instalments are made from the stored invoice: it is stored first, without the checks.
    modified = true;
    FatturaSenzaControlli = true;
    spdSalvaClick();
    FatturaSenzaControlli = false;
    if (modified) return;  // the archive refused the header, and said why
    try {
        const sales::EsitoScadenze esito = sales::GeneraScadenzeEPrimaNotaFattura(
            form_DB->Connessione, idFattura(), sales::ModoScadenze::Rigenera, duplicaPrimaNota());
        rileggiTestata();
        if (!esito.avviso.empty()) avvisa(application(), esito.avviso);
    } catch (const sales::DocumentoNonCalcolabile& e) {
        rileggiTestata();
        if (avvisaSenzaModalita || fattura().fieldByName("ModPagamento_Id").asLargeInt() > 0)
            avvisa(application(), e.what());
    } catch (const db::DatabaseError& e) {
        rileggiTestata();
        application().messageBox(std::string("Le scadenze non sono state generate:\n") + e.what(),
                                 "Messaggio di errore", ui::MB_OK | ui::MB_ICONERROR);
    }
}

void TForm7::DBLookupComboBox4Click() {
    if (!fatturaPresente()) return;
    AggiornaBancaScadenze(DBLookupComboBox4.keyValue().asInteger(), static_cast<int>(idFattura()));
    modified = true;
}

void TForm7::spdTrovaClick() {
    if (!frmClienti->lista.pick()) return;
    DBLookupComboBox2Click();
}

void TForm7::ControllaDataFatturaPrecedente() {
    if (!modified) return;
    sales::ControlloData k;
    k.tipo = sales::DocumentoOrdinato::Fattura;
    k.data = DBEdit1.text();
    k.numero = DBEdit2.text();
    k.serie = DBSerie.text();
    db::Query& ditta = aperta(form_DB->Table12);
    k.fatturazioneMultipla = !ditta.isEmpty() && ditta.fieldByName("FatturazioneMultipla").asBoolean();
    k.numerazioneUnicaNoteCredito = opzione("NumerazioneUnicaNoteCredito");
    if (const std::optional<std::string> avviso = sales::ControllaDataPrecedente(form_DB->Connessione, k))
        application().messageBox(*avviso, sales::kTitoloAvvisoDataPrecedente, ui::MB_OK);
}

// Instalments

void TForm7::spdInserisciPiccoloClick() {
    sales::AggiungiScadenza(fattura(), "F");
}

void TForm7::spdModificaPiccoloClick() {
    sales::ModificaScadenza();
}

void TForm7::spdEliminaPiccoloClick() {
    sales::EliminaScadenza(application(), duplicaPrimaNota());
}


void TForm7::spdInserisciAllegatoClick() {
    if (fatturaPresente()) sales::AggiungiAllegato(application(), fattura());
}

void TForm7::spdModificaAllegatoClick() {
    sales::ModificaAllegato(application());
}

void TForm7::spdEliminaAllegatoClick() {
    sales::EliminaAllegato(application());
}

// Lines

namespace {

db::Query& righe() { return form_DB->Table4; }

// The lines read again, on the line of that key.
void rileggiRighe(std::optional<long long> riga) {
    righe().requery();
    if (riga) righe().locate("IDX", db::Value(*riga));
}

const char* const kLineEditor = "frmModificaFatture";

}  // namespace

void TForm7::spdInserisciDettClick() {
    if (!fatturaPresente()) return;
    const std::vector<long long> nuove = sales::AggiungiArticoliScelti(sales::RigheFattura(), fattura());
    if (nuove.empty()) return;
    rileggiRighe(nuove.back());
    SpeedButton3Click();
}

void TForm7::aggiungiPerCodice() {
    const std::optional<long long> nuova =
        sales::AggiungiArticoloPerCodice(application(), sales::RigheFattura(), fattura(), Edit1.text());
    Edit1.clear();
    if (!nuova) return;
    rileggiRighe(nuova);
    SpeedButton3Click();
}

void TForm7::Edit1KeyDown(ui::Key& key) {
    if (Edit1.text().empty() || !fatturaPresente()) return;
    if (key == ui::Key::Enter) {
        key = ui::Key::None;
        aggiungiPerCodice();
    } else if (key == ui::Key::F3) {
        sales::TrovaRigaPerCodice(righe(), Edit1.text());
    }
}

void TForm7::spdArticoloNonArchivioClick() {
    if (!fatturaPresente()) return;
    const std::optional<long long> nuova = sales::AggiungiArticoloLibero(sales::RigheFattura(), fattura());
    if (!nuova) return;
    rileggiRighe(nuova);
    if (application().findForm(kLineEditor)) {
        formOffering<InvoiceLineEditor>(application(), kLineEditor).editLine(true);
    } else {
        // Without the line editor the free line is counted at once.
        SpeedButton3Click();
        FunzioneNonDisponibile(application());
    }
}

void TForm7::spdAvantiDettClick() {
    if (!righe().active() || righe().isEmpty()) return;
    if (!application().findForm(kLineEditor)) return FunzioneNonDisponibile(application());
    formOffering<InvoiceLineEditor>(application(), kLineEditor).editLine(false);
}

void TForm7::eliminaRiga(bool chiedi) {
    db::Query& r = righe();
    if (!r.active() || r.isEmpty()) return;
    if (chiedi) {
        if (!fatturaPresente()) return;
        if (application().messageBox("Sei sicuro di voler eliminare la riga?", "Messaggio di avviso",
                                     ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES)
            return;
    }
    try {
        sales::EliminaRigaCorrente(r, sales::RigheFattura());
    } catch (const db::DatabaseError& e) {
        application().messageBox(std::string("La riga non è stata eliminata:\n") + e.what(), "Messaggio di errore",
                                 ui::MB_OK | ui::MB_ICONERROR);
        return;
    }
    if (form_DB->TableContrattiRighe.active()) form_DB->TableContrattiRighe.requery();
    SpeedButton3Click();
}

void TForm7::SpeedButton13Click() {
    if (!righe().active() || righe().isEmpty() || righe().fieldByName("Articolo_ID").isNull()) return;
    db::Query& articoli = form_DB->Table1;
    articoli.setFiltered(true);
    if (!articoli.locate("Id", db::Value(righe().fieldByName("Articolo_ID").asLargeInt()))) return;
    Form3->PageControl1.setActivePageIndex(0);
    Form3->salvataggio.show();
}

void TForm7::SpeedButton14Click() { Form2->nuovoArticolo(); }

// Importazioni

namespace {

sales::OpzioniImportazione opzioniImportazione() {
    sales::OpzioniImportazione o = sales::LeggiOpzioniImportazione(form_DB->Connessione);
    o.storico = StoricoAttivo;
    o.duplicaPrimaNota = duplicaPrimaNota();
    return o;
}

std::string righeImportate(int n) { return n == 1 ? "1 riga" : std::to_string(n) + " righe"; }

// What an import or its undo did, with what the instalments had to say.
std::string esito(const std::string& fatto, const sales::EsitoImportazione& e) {
    std::string testo = fatto;
    if (e.articoliMossi > 0)
        testo += "\nGiacenza aggiornata per " +
                 (e.articoliMossi == 1 ? std::string("1 articolo") : std::to_string(e.articoliMossi) + " articoli") +
                 ".";
    if (!e.avviso.empty()) testo += "\n" + e.avviso;
    return testo;
}

std::string numeroDi(const db::Field& f) { return f.isNull() ? std::string() : " n° " + f.asString(); }

}  // namespace

void TForm7::PageControl1Change() {
    if (PageControl1.activePage() != &TabSheet4 || !GroupBox7.visible() || !fatturaPresente()) return;
    const long long cliente = fattura().fieldByName("Cliente_ID").asLargeInt();
    apriSu(form_DB->TablePreventiviFattura, sales::SqlPreventiviDaFatturare(cliente));
    apriSu(form_DB->TableContrattiFattura, sales::SqlRigheContrattoDaFatturare(cliente));
    DBLookupComboBox1.setKeyValue(db::Value());
    DBLookupComboBox13.setKeyValue(db::Value());
}

void TForm7::rileggiImportazioni() {
    rileggiRighe(std::nullopt);
    rileggiTestata();
    for (db::Query* q : {&form_DB->Table16, &form_DB->TableContrattiRighe, &form_DB->TableFatturaPreventiviRighe,
                         &form_DB->TableFatturaContrattiRighe})
        if (q->active()) q->requery();
    PageControl1Change();
}

// The import or its undo, as one write; what refused it is said and nothing is changed.
bool TForm7::importa(const std::function<sales::EsitoImportazione()>& lavoro, const std::string& fatto) {
    if (!registraTestata()) return false;
    sales::EsitoImportazione e;
    try {
        e = lavoro();
    } catch (const sales::DocumentoNonCalcolabile& x) {
        rileggiImportazioni();
        avvisa(application(), x.what());
        return false;
    } catch (const db::DatabaseError& x) {
        rileggiImportazioni();
        application().messageBox(std::string("L'importazione non è stata eseguita:\n") + x.what(),
                                 "Messaggio di errore", ui::MB_OK | ui::MB_ICONERROR);
        return false;
    }
    rileggiImportazioni();
    avvisa(application(), esito(fatto + righeImportate(e.righe) + ".", e));
    return true;
}

void TForm7::DBLookupComboBox1Click() {
    db::Query& lista = form_DB->TablePreventiviFattura;
    if (!fatturaPresente() || fattura().fieldByName("Id").isNull() || !lista.active() || lista.isEmpty() ||
        lista.fieldByName("Id").isNull())
        return avvisa(application(), sales::kSalvaFatturaPrimaDelPreventivo);
    const long long preventivo = lista.fieldByName("Id").asLargeInt();
    const std::string numero = numeroDi(lista.fieldByName("Numero"));
    importa([this, preventivo] {
        return sales::ImportaPreventivo(form_DB->Connessione, idFattura(), preventivo, opzioniImportazione());
    }, "Preventivo" + numero + " importato: ");
}

void TForm7::BitBtn1Click() {
    db::Query& link = form_DB->TableFatturaPreventiviRighe;
    if (!fatturaPresente() || !link.active() || link.isEmpty() || link.fieldByName("Id").isNull()) return;
    const long long preventivo = link.fieldByName("Preventivo_Id").asLargeInt();
    const std::string numero = numeroDi(link.fieldByName("Numero"));
    if (application().messageBox("Sei sicuro di voler annullare l'importazione del Preventivo" + numero + " ?",
                                 "Messaggio di avviso", ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES)
        return;
    modified = true;
    importa([this, preventivo] {
        return sales::AnnullaImportazionePreventivo(form_DB->Connessione, idFattura(), preventivo,
                                                    opzioniImportazione());
    }, "Importazione del Preventivo" + numero + " annullata: eliminate ");
}

void TForm7::DBLookupComboBox13Click() {
    db::Query& lista = form_DB->TableContrattiFattura;
    if (!fatturaPresente() || fattura().fieldByName("Id").isNull() || !lista.active() || lista.isEmpty() ||
        lista.fieldByName("IDX").isNull())
        return avvisa(application(), sales::kSalvaFatturaPrimaDelContratto);
    const long long riga = lista.fieldByName("IDX").asLargeInt();
    const std::string numero = numeroDi(lista.fieldByName("Numero"));
    const std::string numeroRiga = lista.fieldByName("NumeroRiga").asString();
    importa([this, riga] {
        return sales::ImportaRigaContratto(form_DB->Connessione, idFattura(), riga, opzioniImportazione());
    }, "Riga " + numeroRiga + " del Contratto" + numero + " importata: ");
}

void TForm7::BitBtn4Click() {
    db::Query& link = form_DB->TableFatturaContrattiRighe;
    if (!fatturaPresente() || !link.active() || link.isEmpty() || link.fieldByName("Riga_ID").isNull()) return;
    const long long riga = link.fieldByName("Riga_ID").asLargeInt();
    const std::string numero = numeroDi(link.fieldByName("Numero"));
    const std::string numeroRiga = link.fieldByName("NumeroRiga").asString();
    if (application().messageBox("Sei sicuro di voler annullare l'importazione della riga " + numeroRiga +
                                     " del Contratto" + numero + " ?",
                                 "Messaggio di avviso", ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES)
        return;
    modified = true;
    importa([this, riga] {
        return sales::AnnullaImportazioneRigaContratto(form_DB->Connessione, idFattura(), riga,
                                                       opzioniImportazione());
    }, "Importazione della riga " + numeroRiga + " del Contratto" + numero + " annullata: eliminate ");
}
