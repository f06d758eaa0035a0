#include "sales/TfrmNotaCredito.h"

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "accounting/TCassaDettaglio.h"
#include "accounting/TfrmScadenziarioDettaglio.h"
#include "documents/document_totals.h"
#include "documents/header_checks.h"
#include "documents/instalments.h"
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
#include "registries/TfrmPorto.h"
#include "registries/card_lookups.h"
#include "sales/TfrmTrovaFattura.h"
#include "sales/credit_note_lines.h"
#include "sales/document_editor_steps.h"
#include "sales/invoice_recalc.h"
#include "shared/Tform_DB.h"
#include "shared/form_services.h"
#include "shared/line_helpers.h"
#include "shared/record_persistence.h"

TfrmNotaCredito* frmNotaCredito = nullptr;

namespace {

db::Query& nota() { return form_DB->TableNotaCredito; }
db::Query& righe() { return form_DB->TableNCRighe; }
db::Query& scadenze() { return form_DB->TableFatturaScadenze; }

db::Query& aperta(db::Query& q) {
    if (!q.active()) q.open();
    return q;
}
bool opzione(const char* colonna) {
    db::Query& o = aperta(form_DB->TableOpzioni);
    return !o.isEmpty() && o.fieldByName(colonna).asBoolean();
}
bool duplicaPrimaNota() { return opzione("DuplicaFatturazioneInPrimaNota"); }

bool notaPresente() { return nota().active() && !nota().isEmpty(); }

void apriSu(db::Query& q, const std::string& sql) {
    q.close();
    q.setFilter("");
    q.sql.setText(sql);
    q.open();
}

void avvisa(ui::Application& app, const std::string& testo) {
    app.messageBox(testo, "Messaggio di avviso", ui::MB_OK | ui::MB_ICONWARNING);
}
void errore(ui::Application& app, const std::string& testo) {
    app.messageBox(testo, "Messaggio di errore", ui::MB_OK | ui::MB_ICONERROR);
}

// The lines read again, on the line of that key.
void rileggiRighe(std::optional<long long> riga) {
    righe().requery();
    if (riga) righe().locate("IDX", db::Value(*riga));
}

const char* const kLineEditor = "frmModificaNotaCreditoRighe";
const char* const kTitoloPagine = "Messaggio di Avviso!!";

}  // namespace

TfrmNotaCredito::TfrmNotaCredito(ui::Application& app)
    : ui::Form(app, "frmNotaCredito"),
      DBEdit1(&TabSheet1, "DBEdit1", &form_DB->SourceNotaCredito, "Data"),
      DBEdit2(&TabSheet1, "DBEdit2", &form_DB->SourceNotaCredito, "Num"),
      DBEdit15(&TabSheet1, "DBEdit15", &form_DB->SourceNotaCredito, "SerieFatturazione"),
      DBEdit9(&TabSheet1, "DBEdit9", &form_DB->SourceNotaCredito, "DatiTrasmissione_NumeroInterno"),
      DBEdit10(&TabSheet1, "DBEdit10", &form_DB->SourceNotaCredito, "DatiTrasmissione_ProgressivoInvio"),
      DBCheckBox2(&TabSheet1, "DBCheckBox2", &form_DB->SourceNotaCredito, "NonNumerare", "Non Numerare"),
      DBCheckBox3(&TabSheet1, "DBCheckBox3", &form_DB->SourceNotaCredito, "EsportatoXml", "Esp. Xml"),
      DBText1(&GroupBox3, "DBText1", &form_DB->SourceNotaCredito, "NCFattNumRif"),
      DBText2(&GroupBox3, "DBText2", &form_DB->SourceNotaCredito, "NCFatSerieRif"),
      DBText3(&GroupBox3, "DBText3", &form_DB->SourceNotaCredito, "NCFattDataRif"),
      DBGrid3(&GroupBox1, "DBGrid3", &form_DB->SourceFatturaScadenze),
      DBEdit8(&TabSheet1, "DBEdit8", &form_DB->SourceNotaCredito, "ImportoMarcaBollo"),
      DBEdit7(&TabSheet1, "DBEdit7", &form_DB->SourceNotaCredito, "IdMarcaBollo"),
      DBCheckBox1(&TabSheet1, "DBCheckBox1", &form_DB->SourceNotaCredito, "MarcaBolloVirtuale", "Virtuale"),
      DBEdit3(&TabSheet1, "DBEdit3", &form_DB->SourceNotaCredito, "TotImponibile"),
      DBEdit4(&TabSheet1, "DBEdit4", &form_DB->SourceNotaCredito, "TotImposta"),
      DBEdit6(&TabSheet1, "DBEdit6", &form_DB->SourceNotaCredito, "RitenutaAcconto"),
      DBEdit5(&TabSheet1, "DBEdit5", &form_DB->SourceNotaCredito, "TotFattura"),
      DBText4(&GroupBox2, "DBText4", &form_DB->SourceNotaCredito, "NCFattNumRif"),
      DBText5(&GroupBox2, "DBText5", &form_DB->SourceNotaCredito, "TotFattura"),
      DBGrid1(&GroupBox2, "DBGrid1", &form_DB->SourceNCRighe),
      DBCheckBox4(&GroupBox6, "DBCheckBox4", &form_DB->SourceNotaCredito, "DatiAnagraficiVettore", "Includi in xml"),
      DBEdit11(&GroupBox6, "DBEdit11", &form_DB->SourceNotaCredito, "Colli"),
      DBEdit12(&GroupBox6, "DBEdit12", &form_DB->SourceNotaCredito, "datatrasporto"),
      DBGrid4(&GroupBox11, "DBGrid4", &form_DB->SourceFatturaAllegati),
      DBEdit13(&GroupBox10, "DBEdit13", &form_DB->SourceNotaCredito, "Causale"),
      DBEdit14(&GroupBox10, "DBEdit14", &form_DB->SourceNotaCredito, "Note"),
      DBCheckBox5(&GroupBox10, "DBCheckBox5", &form_DB->SourceNotaCredito, "ScissionePagamenti",
                  "Scissione pagamenti"),
      DBCheckBox8(&GroupBox10, "DBCheckBox8", &form_DB->SourceNotaCredito, "RitAccontoAziende", "Rit. Acconto"),
      salvataggio(*this, ToolBar1,
                  {.query = nota(),
                   .body = &PageControl1,
                   .beforePost =
                       [] {
                           db::Query& n = nota();
                           n.edit();
                           n.fieldByName("FattNota").setAsBoolean(true);
                           n.fieldByName("Carico").setAsBoolean(false);
                       },
                   .pages = &PageControl1,
                   .firstPage = &TabSheet1,
                   .saveFirst = [this] { return controlloPagine(); }}) {
    setCaption("Note di Credito");
    helpContext = 5100;
    clientWidth = 1000;
    clientHeight = 640;

    // The tool bar: Annulla, Salva (hidden), Aiuto, prima nota, Esporta xml, Stampa, Indietro.
    ToolBar1.spdIndietro.setParent(nullptr);
    ToolBar1.spdIndietro.setParent(&ToolBar1);
    spdPrimaNota.hint = "Visualizza in prima nota";
    spdFatturaElettronica.hint = "Fattura Elettronica";
    for (ui::SpeedButton* b : {&spdPrimaNota, &spdFatturaElettronica}) b->showHint = true;
    SpeedButton10.setVisible(false);
    ToolBar1.spdSalva.onClick = [this] { spdSalvaClick(); };
    ToolBar1.spdIndietro.onClick = [this] { spdIndietroClick(); };
    ToolBar1.spdAnnulla.onClick = [this] { spdAnnullaClick(); };
    spdPrimaNota.onClick = [this] { spdPrimaNotaClick(); };
    spdFatturaElettronica.onClick = [this] { spdFatturaElettronicaClick(); };
    SpeedButton1.onClick = [this] { SpeedButton1Click(); };
    SpeedButton10.onClick = [this] { SpeedButton10Click(); };
    // Closed by its frame, the note is neither checked nor saved: what was typed and not saved is dropped, so
    // that no later post writes it unchecked.
    onCloseQuery = [this](bool&) {
        if (notaPresente() && nota().state() != db::DataSetState::Browse) nota().cancel();
        modified = false;
    };

    const std::pair<ui::Label*, ui::Control*> labelled[] = {
        {&Label1, &DBEdit1},   {&Label2, &DBEdit2},   {&Label3, &DBEdit15},  {&Label4, &DBLookupComboBox3},
        {&Label5, &DBEdit3},   {&Label6, &DBEdit4},   {&Label7, &DBEdit6},   {&Label8, &DBEdit5},
        {&Label9, &DBEdit8},   {&Label10, &DBEdit7},  {&Label11, &DBEdit9},  {&Label12, &DBEdit10},
        {&Label13, &DBLookupComboBox4},   {&Label14, &DBLookupComboBox6},   {&Label15, &Edit1},
        {&Label16, &DBText1},  {&Label17, &DBText2},  {&Label18, &DBText3},  {&Label19, &DBText4},
        {&Label20, &DBText5},  {&Label21, &DBLookupComboBox7},  {&Label22, &DBLookupComboBox8},
        {&Label23, &DBLookupComboBox10}, {&Label24, &DBLookupComboBox9}, {&Label25, &DBEdit11},
        {&Label26, &DBEdit12}, {&Label27, &DBEdit13}, {&Label28, &DBEdit14}, {&Label29, &DBGrid3}};
    for (const auto& [label, control] : labelled) label->focusControl = control;
    for (ui::DBText* t : {&DBText1, &DBText2, &DBText3, &DBText4, &DBText5}) t->bounds.width = 120;

    const auto bind = [](ui::DBLookupComboBox& box, const char* field, db::DataSource& list, const char* key,
                         const char* shown) {
        registries::bindLookup(box, form_DB->SourceNotaCredito, field, list, key, shown);
    };
    bind(DBLookupComboBox3, "Cliente_ID", form_DB->Source7, "Id", "NominativoVisualizzato");
    bind(DBLookupComboBox4, "Banca_ID", form_DB->Source5, "ID", "Banca");
    bind(DBLookupComboBox6, "ModPagamento_Id", form_DB->SourceModPaga, "Id", "Descrizione");
    bind(DBLookupComboBox7, "Porto_ID", form_DB->SourcePorto, "ID", "Descrizione");
    bind(DBLookupComboBox8, "Aspetto_ID", form_DB->SourceAspetto, "Id", "Descrizione");
    bind(DBLookupComboBox9, "Personale_ID", form_DB->SourcePersonale, "ID", "Personale");
    bind(DBLookupComboBox10, "Vettore_ID", form_DB->SourceVettore, "ID", "Descrizione");

    for (ui::GroupBox* g : {&GroupBox2, &GroupBox6, &GroupBox11, &GroupBox10}) g->align = ui::Align::Client;

    // Grids.
    DBGrid3.readOnly = DBGrid4.readOnly = DBGrid1.readOnly = true;
    DBGrid3.hint = "Modifica e visualizza le date relative alla scadenza dei pagamenti";
    DBGrid3.showHint = true;
    DBGrid3.addColumn("Operazione", "Operazione", 330);
    DBGrid3.addColumn("DataScadenza", "Data Scadenza", 100);
    DBGrid3.addColumn("Importo", "Importo", 90).money = true;
    DBGrid3.bounds.height = 110;
    DBGrid3.onDrawColumnCell = [](int, const ui::GridColumn&, ui::CellStyle& style) {
        if (!scadenze().fieldByName("DataPagamento").isNull()) style.background = ui::clAqua;
        style.font.color = ui::clBlack;
    };
    DBGrid3.onDblClick = [this] { spdModificaPiccoloClick(); };
    DBGrid1.addColumn("Um", "Quantita", 60);
    DBGrid1.addColumn("Codice", "Codice", 90);
    DBGrid1.addColumn("Descrizione", "Descrizione", 300);
    DBGrid1.addColumn("ValoreUnitario", "Valore Unitario", 90);
    DBGrid1.addColumn("AliquotaIva", "Iva", 50);
    DBGrid1.addColumn("Sconto", "Sconto", 60);
    DBGrid1.addColumn("ValoreTotale", "Totale", 90);
    DBGrid1.addColumn("NumeroRiga", "N°Riga", 50);
    DBGrid1.addColumn("Note", "Note", 200);
    DBGrid1.align = ui::Align::Client;
    DBGrid1.onDblClick = [this] { spdAvantiDettClick(); };
    DBGrid1.onTitleClick = [](ui::GridColumn& column) {
        if (column.fieldName == "Descrizione") return;
        righe().setSort(listcard::toggledSort(righe().sort(), column.fieldName));
    };
    DBGrid4.addColumn("NomeAttachment", "Nome", 200);
    DBGrid4.addColumn("DescrizioneAttachment", "Descrizione", 300);
    DBGrid4.addColumn("PercorsoCompleto", "Percorso", 300);
    DBGrid4.align = ui::Align::Client;
    DBGrid4.onDblClick = [this] { spdModificaAllegatoClick(); };
    for (ui::DBGrid* g : {&DBGrid3, &DBGrid4}) listcard::sortOnTitleClick(*g);
    DBEdit13.bounds.width = DBEdit14.bounds.width = 600;
    for (ui::DBEdit* totale : {&DBEdit3, &DBEdit4, &DBEdit5}) totale->money = true;

    spdEliminaDett.hint = listcard::hintElimina;
    spdInserisciDett.hint = listcard::hintAggiungi;
    spdArticoloNonArchivio.hint = "Inserisci un articolo non codificato nel tariffario";
    spdAvantiDett.hint = listcard::hintSalva;
    for (ui::SpeedButton* b : {&spdEliminaDett, &spdInserisciDett, &spdArticoloNonArchivio, &spdAvantiDett})
        b->showHint = true;

    for (ui::DBCheckBox* c : {&DBCheckBox1, &DBCheckBox2, &DBCheckBox3, &DBCheckBox4, &DBCheckBox5, &DBCheckBox8}) {
        c->followsConventions = false;
        c->onClick = [this] { modified = true; };
    }

    // Lookups: a choice marks the note modified; Backspace or Delete clears the column.
    DBLookupComboBox3.onClick = [this] { DBLookupComboBox3Click(); };
    DBLookupComboBox6.onClick = [this] { DBLookupComboBox6Click(); };
    DBLookupComboBox4.onClick = [this] { DBLookupComboBox4Click(); };
    const auto cancellabile = [this](ui::DBLookupComboBox& box, std::function<void()> dopo) {
        box.onKeyDown = [this, &box, dopo](ui::Key& key, ui::ShiftState) {
            if (key != ui::Key::Backspace && key != ui::Key::Delete) return;
            key = ui::Key::None;
            box.clearValue();
            modified = true;
            if (dopo && notaPresente()) dopo();
        };
    };
    for (ui::DBLookupComboBox* box : {&DBLookupComboBox7, &DBLookupComboBox8, &DBLookupComboBox9, &DBLookupComboBox10}) {
        box->onClick = [this] { modified = true; };
        cancellabile(*box, nullptr);
    }
    cancellabile(DBLookupComboBox3, [] {
        db::Query& n = nota();
        n.edit();
        for (const char* c : {"Cliente", "DatiTrasmissione_FormatoTrasmissione", "ScissionePagamenti"})
            n.fieldByName(c).clear();
    });
    cancellabile(DBLookupComboBox4, [this] { AggiornaBancaScadenze(0, static_cast<int>(idNota())); });
    // The payment method emptied: the instalments still owed go; the paid ones stay, with their payments.
    cancellabile(DBLookupComboBox6, [this] {
        const int rimaste = sales::EliminaScadenzeNonPagate(form_DB->Connessione, idNota());
        if (scadenze().active()) scadenze().requery();
        if (rimaste > 0) avvisa(application(), sales::AvvisoRatePagateMantenute(rimaste, true));
    });

    // The buttons beside the lookups.
    SpeedButton4.onClick = [] { frmClienti->lista.insert(); };
    SpeedButton2.onClick = [] {
        const long long cliente = nota().fieldByName("Cliente_ID").asLargeInt();
        if (cliente < 1 || !form_DB->Table7.locate("Id", db::Value(cliente))) return;
        frmClientiDett->PageControl1.setActivePageIndex(0);
        frmClientiDett->salvataggio.show();
    };
    spdTrova.onClick = [this] { spdTrovaClick(); };
    Button3.onClick = [this] { Button3Click(); };
    btnImporta.onClick = [this] { btnImportaClick(); };
    // A new carriage term or goods appearance: its row made, the list read again.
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
        const long long id = nota().fieldByName(colonna).asLargeInt();
        if (id < 1 || !q.locate(chiave, db::Value(id))) return;
        editor.showModal();
    };
    SpeedButton8.onClick = [schedaSu] { schedaSu(*frmPorto, form_DB->TablePorto, "Porto_ID", "ID"); };
    SpeedButton11.onClick = [schedaSu] { schedaSu(*frmAspetto, form_DB->TableAspetto, "Aspetto_ID", "Id"); };
    // The carrier: a new staff member, or the card of the one the document names.
    SpeedButton15.onClick = [this] {
        if (StaffRegister* r = registroPersonale(application())) r->addStaffMember();
    };
    SpeedButton16.onClick = [this] {
        if (StaffRegister* r = registroPersonale(application()))
            r->showStaffCard(nota().fieldByName("Personale_ID").asLargeInt());
    };

    for (ui::Control* c : std::initializer_list<ui::Control*>{&DBEdit1, &DBEdit2, &DBEdit15})
        c->onExit = [this] { ControllaDataNotaCreditoPrecedente(); };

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

    // Lines.
    spdInserisciDett.onClick = [this] { spdInserisciDettClick(); };
    spdArticoloNonArchivio.onClick = [this] { spdArticoloNonArchivioClick(); };
    spdAvantiDett.onClick = [this] { spdAvantiDettClick(); };
    spdEliminaDett.onClick = [this] { spdEliminaDettClick(); };
    SpeedButton13.onClick = [] {
        if (!righe().active() || righe().isEmpty() || righe().fieldByName("Articolo_ID").isNull()) return;
        db::Query& articoli = form_DB->Table1;
        articoli.setFiltered(true);
        if (!articoli.locate("Id", db::Value(righe().fieldByName("Articolo_ID").asLargeInt()))) return;
        Form3->PageControl1.setActivePageIndex(0);
        Form3->salvataggio.show();
    };
    SpeedButton14.onClick = [] { Form2->nuovoArticolo(); };
    Edit1.onKeyDown = [this](ui::Key& key, ui::ShiftState) { Edit1KeyDown(key); };
}

long long TfrmNotaCredito::idNota() const { return nota().fieldByName("Id").asLargeInt(); }

void TfrmNotaCredito::showCreditNote(bool fresh) {
    if (!notaPresente()) return;
    form_DB->Table1.setFilter("Annullato = false");
    PageControl1.setActivePage(&TabSheet1);
    for (db::Query* q : {&form_DB->Table7, &form_DB->Table5, &form_DB->TableModPaga, &form_DB->TablePorto,
                         &form_DB->TableAspetto, &form_DB->TablePersonale, &form_DB->TableVettore,
                         &form_DB->TableOpzioni, &form_DB->Table12})
        aperta(*q);
    const std::string id = std::to_string(idNota());
    apriSu(righe(), "select * from NotaCreditoRighe where NotaCredito_ID = " + id + " order by NumeroRiga");
    apriSu(scadenze(), "select * from FatturaScadenze where Fattura_ID = " + id + " order by DataScadenza,Numero");
    apriSu(form_DB->TableFatturaAllegati,
           "select * from Fattura_Allegati where Fattura_Id = " + id + " order by NomeAttachment");
    // The grid shows the description's first characters.
    righe().fieldByName("Descrizione").onGetText = [](db::Field& f, std::string& text, bool display) {
        form_DB->ConvertiMemo(f, text, display);
    };
    salvataggio.failed = false;
    NotaCreditoSenzaControlli = false;
    if (fresh) {
        salvataggio.showOnNewRow();
    } else {
        modified = false;
        salvataggio.show();
    }
    PageControl1.setActivePage(&TabSheet1);
    form_DB->Table1.setFilter("Annullato = false");
}

bool TfrmNotaCredito::controlliSuperati() {
    nota().updateRecord();
    return sales::ControlliTestataSuperati(*this, PageControl1, TabSheet1, {
        {DBEdit1.text().empty(), &DBEdit1, "Attenzione manca la data"},
        {DBLookupComboBox6.text().empty(), &DBLookupComboBox6, "Attenzione manca la Modalità di pagamento"},
        {DBEdit2.text().empty(), &DBEdit2, "Attenzione manca il numero di nota credito"},
        {DBLookupComboBox3.text().empty(), &DBLookupComboBox3, "Attenzione manca il Cliente"},
    });
}

bool TfrmNotaCredito::controlloPagine() {
    const std::pair<bool, const char*> controlli[] = {
        {DBEdit2.text().empty(), "Attenzione: Prima di inserire le righe è necessario salvare il numero di Nota Credito!!!"},
        {DBEdit1.text().empty(), "Attenzione: Prima di inserire le righe è necessario salvare la data di Nota Credito!!!"},
        {DBLookupComboBox3.text().empty(),
         "Attenzione: Prima di inserire le righe è necessario salvare la Fattura di riferimento!!!"},
    };
    for (const auto& [manca, testo] : controlli) {
        if (!manca) continue;
        application().messageBox(testo, kTitoloPagine, ui::MB_OK);
        return false;
    }
    return true;
}

void TfrmNotaCredito::spdSalvaClick() {
    sales::SalvaTestataDocumento(*this, salvataggio, NotaCreditoSenzaControlli,
                                 [this] { return controlliSuperati(); });
}

void TfrmNotaCredito::spdIndietroClick() {
    if (modified) spdSalvaClick();
    if (!salvataggio.failed) close();
}

void TfrmNotaCredito::spdAnnullaClick() {
    sales::AnnullaDocumentoNuovo(*this, salvataggio, "frmGrigliaNoteCredito",
                                 [](ui::Form& l) { dynamic_cast<CreditNoteList&>(l).deleteCreditNote(); });
}

bool TfrmNotaCredito::registraNota() { return notaPresente() && SalvaRecord(nota(), "Id"); }

void TfrmNotaCredito::rileggiNota() {
    nota().refresh();
    if (scadenze().active()) scadenze().requery();
}

void TfrmNotaCredito::spdPrimaNotaClick() {
    if (!notaPresente() || !duplicaPrimaNota() || nota().fieldByName("Finanzia_id").asLargeInt() <= 0) return;
    TCassaDettaglio::selezionaRiga("Select * from finanzia where Tipo='2' and Fattura_Id = " +
                                   std::to_string(idNota()));
    CassaDettaglio->mostra(false);
}

void TfrmNotaCredito::SpeedButton1Click() {
    if (!registraNota()) return;
    CodiceStampa = 4;
    form_DB->Button2Click();
}

void TfrmNotaCredito::SpeedButton10Click() {
    if (!notaPresente()) return;
    // The stored lines are counted; a line the line editor refused stays pending as typed, never posted here.
    std::optional<db::Value> riga;
    if (righe().active() && !righe().isEmpty() && righe().state() == db::DataSetState::Browse)
        riga = righe().fieldByName("IDX").value();
    if (!registraNota()) return;
    std::string avviso;
    try {
        avviso = sales::RicalcolaTotaliNotaCredito(form_DB->Connessione, idNota(),
                                                   sales::LeggiOpzioniTotali(form_DB->Connessione), duplicaPrimaNota())
                     .avviso;
    } catch (const db::DatabaseError& e) {
        errore(application(), std::string("I totali non sono stati calcolati:\n") + e.what());
        return;
    }
    rileggiNota();
    modified = true;
    if (riga && righe().active()) righe().locate("IDX", *riga);
    if (!avviso.empty()) avvisa(application(), avviso);
}

void TfrmNotaCredito::rigeneraScadenze(bool avvisaSenzaModalita) {
    NotaCreditoSenzaControlli = true;
    modified = true;
    spdSalvaClick();
    NotaCreditoSenzaControlli = false;
    if (modified) return;  // the archive refused the note, and said why
    try {
        const sales::EsitoScadenze esito = sales::GeneraScadenzeEPrimaNotaNotaCredito(
            form_DB->Connessione, idNota(), sales::ModoScadenze::Rigenera, duplicaPrimaNota());
        rileggiNota();
        if (!esito.avviso.empty()) avvisa(application(), esito.avviso);
    } catch (const sales::DocumentoNonCalcolabile& e) {
        rileggiNota();
        if (avvisaSenzaModalita || nota().fieldByName("ModPagamento_Id").asLargeInt() > 0)
            avvisa(application(), e.what());
    } catch (const db::DatabaseError& e) {
        rileggiNota();
        errore(application(), std::string("Le scadenze non sono state generate:\n") + e.what());
    }
    modified = true;
}

void TfrmNotaCredito::DBLookupComboBox3Click() {
    db::Query& cliente = form_DB->Table7;
    if (!notaPresente() || !cliente.active() || cliente.isEmpty()) return;
    db::Query& n = nota();
    n.edit();
    n.fieldByName("Cliente").setValue(cliente.fieldByName("NominativoDocumenti").value());
    n.fieldByName("Cliente_ID").setValue(cliente.fieldByName("ID").value());
    n.fieldByName("ScissionePagamenti").setAsBoolean(cliente.fieldByName("ScissionePagamenti").asBoolean());
    if (const long long pagamento = cliente.fieldByName("Pagamento_ID").asLargeInt(); pagamento > 0)
        n.fieldByName("ModPagamento_Id").setValue(db::Value(pagamento));
    n.fieldByName("DatiTrasmissione_FormatoTrasmissione")
        .setAsString(cliente.fieldByName("PubblicaAmministrazione").asBoolean() ? "FPA12" : "FPR12");
    if (opzione("RitenutaAcconto"))
        n.fieldByName("RitAccontoAziende").setAsBoolean(!cliente.fieldByName("Iva").asString().empty());
    rigeneraScadenze();
}

void TfrmNotaCredito::paymentMethodChosen() {
    if (notaPresente()) rigeneraScadenze(false);
}

void TfrmNotaCredito::DBLookupComboBox6Click() {
    if (!notaPresente()) return;
    rigeneraScadenze();
}

void TfrmNotaCredito::DBLookupComboBox4Click() {
    if (!notaPresente()) return;
    AggiornaBancaScadenze(DBLookupComboBox4.keyValue().asInteger(), static_cast<int>(idNota()));
    modified = true;
}

void TfrmNotaCredito::spdTrovaClick() {
    if (!frmClienti->lista.pick()) return;
    DBLookupComboBox3Click();
}

void TfrmNotaCredito::Button3Click() {
    if (!notaPresente()) return;
    if (DBLookupComboBox3.text().empty()) {
        application().messageBox("Attenzione E' necessario scegliere il Cliente prima di poter proseguire",
                                 "Messaggio di errore", ui::MB_OK);
        DBLookupComboBox3.setFocus();
        return;
    }
    nota().updateRecord();
    const long long cliente = nota().fieldByName("Cliente_ID").asLargeInt();
    const bool scelta = frmTrovaFattura->scegliFattura(cliente);
    modified = true;
    if (!scelta) return;
    // The reference goes into the note, stored by the note's own save and its checks.
    sales::ScriviFatturaRiferimento(nota(), form_DB->TableTrovaFattura);
    spdSalvaClick();
}

void TfrmNotaCredito::btnImportaClick() {
    if (!notaPresente()) return;
    nota().updateRecord();
    if (nota().fieldByName("NCFattIDRif").asLargeInt() <= 0) {
        application().messageBox(sales::kMancaFatturaRiferimento, "Messaggio di errore", ui::MB_OK);
        return;
    }
    // The import reads the stored note: a reference not yet stored is saved first, with its checks.
    if (modified) {
        spdSalvaClick();
        if (salvataggio.failed || modified) return;
    }
    sales::EsitoImportazione esito;
    try {
        esito = sales::ImportaRigheFattura(form_DB->Connessione, idNota(),
                                           sales::LeggiOpzioniImportazioneNotaCredito(form_DB->Connessione));
    } catch (const sales::DocumentoNonCalcolabile& e) {
        application().messageBox(e.what(), "Messaggio di errore", ui::MB_OK);
        return;
    } catch (const db::DatabaseError& e) {
        errore(application(), std::string("Le righe non sono state importate:\n") + e.what());
        return;
    }
    rileggiNota();
    rileggiRighe(std::nullopt);
    if (form_DB->Table1.active() && form_DB->Table1.state() == db::DataSetState::Browse) form_DB->Table1.refresh();
    application().messageBox(esito.messaggio, "Messaggio di Conferma", ui::MB_OK);
    if (!esito.avviso.empty()) avvisa(application(), esito.avviso);
    modified = true;
}

void TfrmNotaCredito::ControllaDataNotaCreditoPrecedente() {
    if (!modified) return;
    sales::ControlloData k;
    k.tipo = sales::DocumentoOrdinato::NotaCredito;
    k.data = DBEdit1.text();
    k.numero = DBEdit2.text();
    k.serie = DBEdit15.text();
    db::Query& ditta = aperta(form_DB->Table12);
    k.fatturazioneMultipla = !ditta.isEmpty() && ditta.fieldByName("FatturazioneMultipla").asBoolean();
    k.numerazioneUnicaNoteCredito = opzione("NumerazioneUnicaNoteCredito");
    if (const std::optional<std::string> avviso = sales::ControllaDataPrecedente(form_DB->Connessione, k))
        application().messageBox(*avviso, sales::kTitoloAvvisoDataPrecedente, ui::MB_OK);
}

// Instalments

void TfrmNotaCredito::spdInserisciPiccoloClick() {
    sales::AggiungiScadenza(nota(), "N");
}

void TfrmNotaCredito::spdModificaPiccoloClick() {
    sales::ModificaScadenza();
}

void TfrmNotaCredito::spdEliminaPiccoloClick() {
    sales::EliminaScadenza(application(), duplicaPrimaNota());
}


void TfrmNotaCredito::spdFatturaElettronicaClick() {
    einvoice::EsportaFatturaElettronica({.editor = *this,
                                         .testata = form_DB->TableNotaCredito,
                                         .righe = form_DB->TableNCRighe,
                                         .progressivo = DBEdit10,
                                         .pagine = PageControl1,
                                         .primaPagina = TabSheet1,
                                         .salva = [this] { spdSalvaClick(); },
                                         .salvataggioRifiutato = [this] { return salvataggio.failed; },
                                         .notaCredito = true});
}

void TfrmNotaCredito::spdInserisciAllegatoClick() {
    if (notaPresente()) sales::AggiungiAllegato(application(), form_DB->TableNotaCredito);
}

void TfrmNotaCredito::spdModificaAllegatoClick() {
    sales::ModificaAllegato(application());
}

void TfrmNotaCredito::spdEliminaAllegatoClick() {
    sales::EliminaAllegato(application());
}

// Lines

void TfrmNotaCredito::modificaRiga(bool fresh) {
    if (!application().findForm(kLineEditor)) {
        // Without the line editor a new line is counted at once.
        if (fresh) SpeedButton10Click();
        return FunzioneNonDisponibile(application());
    }
    formOffering<CreditNoteLineEditor>(application(), kLineEditor).editLine(fresh);
}

void TfrmNotaCredito::spdInserisciDettClick() {
    if (!notaPresente()) return;
    const std::vector<long long> nuove = sales::AggiungiArticoliScelti(sales::RigheNotaCredito(), nota());
    if (nuove.empty()) return;
    rileggiRighe(nuove.back());
    modificaRiga(true);
}

void TfrmNotaCredito::aggiungiPerCodice() {
    const std::optional<long long> nuova =
        sales::AggiungiArticoloPerCodice(application(), sales::RigheNotaCredito(), nota(), Edit1.text());
    // The box keeps the code of a line added, and is emptied when none was.
    if (!nuova) {
        Edit1.clear();
        return;
    }
    rileggiRighe(nuova);
    SpeedButton10Click();
}

void TfrmNotaCredito::Edit1KeyDown(ui::Key& key) {
    if (Edit1.text().empty() || !notaPresente()) return;
    if (key == ui::Key::Enter) {
        key = ui::Key::None;
        aggiungiPerCodice();
    } else if (key == ui::Key::F3) {
        sales::TrovaRigaPerCodice(righe(), Edit1.text());
    }
}

void TfrmNotaCredito::spdArticoloNonArchivioClick() {
    if (!notaPresente()) return;
    const std::optional<long long> nuova = sales::AggiungiArticoloLibero(sales::RigheNotaCredito(), nota());
    if (!nuova) return;
    rileggiRighe(nuova);
    modificaRiga(true);
}

void TfrmNotaCredito::spdAvantiDettClick() {
    if (!righe().active() || righe().isEmpty()) return;
    modificaRiga(false);
}

void TfrmNotaCredito::eliminaRiga(bool chiedi) {
    db::Query& r = righe();
    if (!r.active() || r.isEmpty()) return;
    if (chiedi) {
        if (!notaPresente()) return;
        if (application().messageBox("Sei sicuro di voler eliminare il record ?", "Messaggio di avviso",
                                     ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES)
            return;
    }
    try {
        sales::EliminaRigaCorrente(r, sales::RigheNotaCredito());
    } catch (const db::DatabaseError& e) {
        errore(application(), std::string("La riga non è stata eliminata:\n") + e.what());
        return;
    }
    SpeedButton10Click();
}
