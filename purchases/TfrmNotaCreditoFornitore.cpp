#include "purchases/TfrmNotaCreditoFornitore.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <initializer_list>
#include <utility>

#include "accounting/TCassaDettaglio.h"
#include "documents/header_checks.h"
#include "documents/instalments.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/os/files.h"
#include "platform/os/process.h"
#include "purchases/TfrmGrigliaNoteCreditoFornitori.h"
#include "purchases/TfrmModificaNotaCreditoFornitoreRighe.h"
#include "purchases/TfrmTrovaFatturaAcquisto.h"
#include "purchases/supplier_credit_notes.h"
#include "registries/TFornitori.h"
#include "registries/TfrmFornitDett.h"
#include "registries/TfrmModPagam.h"
#include "registries/TfrmModPagamDett.h"
#include "registries/card_lookups.h"
#include "sales/document_editor_steps.h"
#include "shared/Tform_DB.h"
#include "shared/form_services.h"
#include "shared/line_helpers.h"
#include "shared/record_persistence.h"
#include "shared/scanner.h"
#include "shared/text_helpers.h"

TfrmNotaCreditoFornitore* frmNotaCreditoFornitore = nullptr;

namespace {

db::Query& nota() { return form_DB->TableNotaCreditoFornitore; }
db::Query& righe() { return form_DB->TableNotaCreditoRigheFornitori; }
db::Query& scadenze() { return form_DB->TableFatturaScadenze; }
db::Connection& archivio() { return form_DB->Connessione; }

db::Query& aperta(db::Query& q) {
    if (!q.active()) q.open();
    return q;
}
bool opzione(const char* colonna) {
    db::Query& o = aperta(form_DB->TableOpzioni);
    return !o.isEmpty() && o.fieldByName(colonna).asBoolean();
}
bool duplicaPrimaNota() { return opzione("DuplicaFatturazioneInPrimaNota"); }
bool righePresenti() { return righe().active() && !righe().isEmpty(); }
bool conModalita() { return nota().fieldByName("ModPagamento_Id").asLargeInt() > 0; }

void errore(ui::Application& app, const std::string& testo) {
    app.messageBox(testo, "Messaggio di errore", ui::MB_OK);
}

// The pictures and documents the note's paper copy may be.
const char* const kFiltroImmagini =
    "Tutti i tipi di immagini|*.png;*.gif;*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf;*.pdf|PNG (*.png)|*.png|"
    "GIF (*.gif)|*.gif|JPEG (*.jpg)|*.jpg|JPEG (*.jpeg)|*.jpeg|Bitmap (*.bmp)|*.bmp|Icone (*.ico)|*.ico|"
    "Enhanced Metafile (*.emf)|*.emf|Metafile (*.wmf)|*.wmf|PDF (*.pdf)|*.pdf";

bool immagineOPdf(const std::string& file) {
    std::string estensione = EstensioneFile(file);
    std::transform(estensione.begin(), estensione.end(), estensione.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* e : {"png", "gif", "jpg", "jpeg", "bmp", "ico", "emf", "wmf", "pdf"})
        if (estensione == e) return true;
    return false;
}

// A Windows bitmap file of a packed bitmap: the 14-byte file header before it.
std::string fileBitmap(const std::vector<unsigned char>& dib) {
    const auto le32 = [](std::string& s, std::uint32_t v) {
        for (int k = 0; k < 4; ++k) s.push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
    };
    std::string f = "BM";
    le32(f, static_cast<std::uint32_t>(14 + dib.size()));
    le32(f, 0);
    le32(f, 14 + 40);  // the pixel rows follow the 40-byte header directly
    f.append(dib.begin(), dib.end());
    return f;
}

}  // namespace

TfrmNotaCreditoFornitore::TfrmNotaCreditoFornitore(ui::Application& app)
    : ui::Form(app, "frmNotaCreditoFornitore"),
      DBEdit9(&TabSheet1, "DBEdit9", &form_DB->SourceNotaCreditoFornitore, "ProgressivoCarico"),
      DBEdit2(&TabSheet1, "DBEdit2", &form_DB->SourceNotaCreditoFornitore, "DataRegistrazione"),
      DBEdit3(&TabSheet1, "DBEdit3", &form_DB->SourceNotaCreditoFornitore, "NumeroCarico"),
      DBEdit1(&TabSheet1, "DBEdit1", &form_DB->SourceNotaCreditoFornitore, "Data"),
      DBGrid3(&GroupBox1, "DBGrid3", &form_DB->SourceFatturaScadenze),
      DBEdit8(&TabSheet1, "DBEdit8", &form_DB->SourceNotaCreditoFornitore, "ImportoMarcaBollo"),
      DBEdit7(&TabSheet1, "DBEdit7", &form_DB->SourceNotaCreditoFornitore, "IdMarcaBollo"),
      DBCheckBox1(&TabSheet1, "DBCheckBox1", &form_DB->SourceNotaCreditoFornitore, "MarcaBolloVirtuale", "Virtuale"),
      DBEdit4(&TabSheet1, "DBEdit4", &form_DB->SourceNotaCreditoFornitore, "TotImponibile"),
      DBEdit5(&TabSheet1, "DBEdit5", &form_DB->SourceNotaCreditoFornitore, "TotImposta"),
      DBEdit6(&TabSheet1, "DBEdit6", &form_DB->SourceNotaCreditoFornitore, "RitenutaAcconto"),
      DBEdit10(&TabSheet1, "DBEdit10", &form_DB->SourceNotaCreditoFornitore, "TotFattura"),
      DBEdit11(&TabSheet1, "DBEdit11", &form_DB->SourceNotaCreditoFornitore, "Immagine"),
      DBEdit12(&TabSheet1, "DBEdit12", &form_DB->SourceNotaCreditoFornitore, "Note"),
      DBText1(&GroupBox3, "DBText1", &form_DB->SourceNotaCreditoFornitore, "NCFattNumRifCarico"),
      DBText2(&GroupBox3, "DBText2", &form_DB->SourceNotaCreditoFornitore, "NCFattDataRif"),
      DBCheckBox2(&TabSheet1, "DBCheckBox2", &form_DB->SourceNotaCreditoFornitore, "ImportatoXml", "importato da xml"),
      DBGrid1(&GroupBox2, "DBGrid1", &form_DB->SourceNotaCreditoRigheFornitori),
      salvataggio(*this, ToolBar1,
                  {.query = nota(),
                   .body = &PageControl1,
                   .beforeShow =
                       [this] {
                           for (db::Query* q : {&form_DB->Table9, &form_DB->Table5, &form_DB->TableModPaga,
                                                &form_DB->TableOpzioni, &form_DB->TableIva,
                                                &form_DB->TableContabilitaCercaConti})
                               aperta(*q);
                           if (frmGrigliaNoteCreditoFornitori) frmGrigliaNoteCreditoFornitori->btnRequeryClick();
                           // the grid shows the description's first characters
                           if (righe().active())
                               righe().fieldByName("Descrizione").onGetText = [](db::Field& f, std::string& text,
                                                                                 bool display) {
                                   form_DB->ConvertiMemo(f, text, display);
                               };
                           PageControl1.setActivePage(&TabSheet1);
                       },
                   .beforePost =
                       [] {
                           db::Query& n = nota();
                           n.edit();
                           n.fieldByName("Carico").setAsBoolean(true);
                           n.fieldByName("FattNota").setAsBoolean(true);
                       },
                   // a fresh note dropped by Annulla: its cash-book rows, instalments and lines go with it, the
                   // stock back, in the same write
                   .onCancel =
                       [] {
                           purchases::EliminaContenutoNotaCreditoFornitore(archivio(),
                                                                           nota().fieldByName("Id").asLargeInt());
                       },
                   .pages = &PageControl1,
                   .firstPage = &TabSheet1}) {
    setCaption("Note di Credito Fornitori");
    helpContext = 2880;
    clientWidth = 1000;
    clientHeight = 680;
    apriFile = [](const std::string& file) { os::openWithDesktop(file); };

    // The tool bar: Annulla, Salva (hidden), Aiuto, prima nota, Indietro.
    ToolBar1.spdIndietro.setParent(nullptr);
    ToolBar1.spdIndietro.setParent(&ToolBar1);
    ToolBar1.spdAnnulla.hint = listcard::hintAnnulla;
    ToolBar1.spdSalva.hint = listcard::hintSalva;
    spdPrimaNota.hint = "Visualizza in prima nota";
    spdPrimaNota.showHint = true;
    SpeedButton8.setVisible(false);
    ToolBar1.spdSalva.onClick = [this] { spdSalvaClick(); };
    ToolBar1.spdIndietro.onClick = [this] { spdIndietroClick(); };
    spdPrimaNota.onClick = [this] { spdPrimaNotaClick(); };
    SpeedButton8.onClick = [this] { SpeedButton8Click(); };
    // Closed by its frame, the note is neither checked nor saved: what was typed and not saved is dropped.
    onCloseQuery = [this](bool&) {
        if (notaPresente() && nota().state() != db::DataSetState::Browse) nota().cancel();
        modified = false;
    };

    const std::pair<ui::Label*, ui::Control*> etichette[] = {
        {&Label1, &DBEdit9},   {&Label2, &DBEdit2},   {&Label3, &DBEdit3},   {&Label4, &DBEdit1},
        {&Label5, &DBLookupComboBox2}, {&Label6, &DBLookupComboBox4},        {&Label7, &DBLookupComboBox6},
        {&Label8, &DBGrid3},   {&Label9, &DBEdit8},   {&Label10, &DBEdit7},  {&Label11, &DBEdit4},
        {&Label12, &DBEdit5},  {&Label13, &DBEdit6},  {&Label14, &DBEdit10}, {&Label15, &DBEdit11},
        {&Label16, &DBEdit12}, {&Label17, &DBText1},  {&Label18, &DBText2}};
    for (const auto& [etichetta, campo] : etichette) etichetta->focusControl = campo;
    for (ui::DBEdit* totale : {&DBEdit4, &DBEdit5, &DBEdit10}) totale->money = true;
    for (ui::DBEdit* numero : {&DBEdit8, &DBEdit6}) numero->numeric = true;
    for (ui::DBText* t : {&DBText1, &DBText2}) t->bounds.width = 120;
    DBEdit12.bounds.width = 280;

    DBLookupComboBox2.bounds.width = 240;
    DBLookupComboBox4.bounds.width = DBLookupComboBox6.bounds.width = 240;
    DBEdit11.bounds.width = 160;
    Panel1.bevelOuter = ui::Bevel::None;

    const auto lega = [](ui::DBLookupComboBox& box, const char* campo, db::DataSource& elenco, const char* chiave,
                         const char* mostrato) {
        registries::bindLookup(box, form_DB->SourceNotaCreditoFornitore, campo, elenco, chiave, mostrato);
    };
    lega(DBLookupComboBox2, "Fornitore_ID", form_DB->Source9, "Id", "Fornitore");
    lega(DBLookupComboBox4, "Banca_ID", form_DB->Source5, "ID", "Banca");
    lega(DBLookupComboBox6, "ModPagamento_Id", form_DB->SourceModPaga, "Id", "Descrizione");
    DBLookupComboBox2.onClick = [this] { DBLookupComboBox2Click(); };
    DBLookupComboBox4.onClick = [this] { DBLookupComboBox4Click(); };
    DBLookupComboBox6.onClick = [this] { DBLookupComboBox6Click(); };
    const auto cancellabile = [this](ui::DBLookupComboBox& box, std::function<void()> dopo) {
        box.onKeyDown = [this, &box, dopo](ui::Key& key, ui::ShiftState) {
            if (key != ui::Key::Backspace && key != ui::Key::Delete) return;
            key = ui::Key::None;
            if (!notaPresente()) return;
            box.clearValue();
            modified = true;
            dopo();
        };
    };
    // The supplier emptied: its key and name; the instalments stay.
    cancellabile(DBLookupComboBox2, [] {
        nota().edit();
        nota().fieldByName("Fornitore_ID").clear();
        nota().fieldByName("Fornitore").clear();
    });
    cancellabile(DBLookupComboBox4, [this] {
        nota().edit();
        nota().fieldByName("Banca_ID").clear();
        AggiornaBancaScadenze(0, static_cast<int>(idNota()));
    });
    // The payment method emptied: the instalments still owed go with their own cash-book rows; the paid ones
    // stay with their payments.
    cancellabile(DBLookupComboBox6, [this] {
        nota().edit();
        nota().fieldByName("ModPagamento_Id").clear();
        const int rimaste = sales::EliminaScadenzeNonPagate(archivio(), idNota());
        if (scadenze().active()) scadenze().requery();
        if (rimaste > 0) avvisa(sales::AvvisoRatePagateMantenute(rimaste, true));
    });
    SpeedButton4.onClick = [] {
        if (Fornitori) Fornitori->lista.insert();
    };
    SpeedButton1.onClick = [this] { SpeedButton1Click(); };
    spdTrova.onClick = [this] { spdTrovaClick(); };
    SpeedButton5.onClick = [] {
        if (frmModPagam) frmModPagam->lista.insert();
    };
    SpeedButton3.onClick = [this] { SpeedButton3Click(); };
    for (ui::DBCheckBox* c : {&DBCheckBox1, &DBCheckBox2}) {
        c->followsConventions = false;
        c->onClick = [this] { modified = true; };
    }
    DBEdit9.onExit = [this] { DBEdit9Exit(); };

    // Instalments.
    DBGrid3.readOnly = true;
    DBGrid3.hint = "Modifica e visualizza le date relative alla scadenza dei pagamenti";
    DBGrid3.showHint = true;
    DBGrid3.addColumn("Operazione", "Operazione", 360);
    DBGrid3.addColumn("DataScadenza", "Data Scadenza", 100);
    DBGrid3.addColumn("Importo", "Importo", 90).money = true;
    DBGrid3.bounds.height = 110;
    DBGrid3.onDrawColumnCell = [](int, const ui::GridColumn&, ui::CellStyle& style) {
        if (!scadenze().fieldByName("DataPagamento").isNull()) style.background = ui::clAqua;
        style.font.color = ui::clBlack;
    };
    DBGrid3.onDblClick = [this] { spdModificaPiccoloClick(); };
    spdInserisciPiccolo.onClick = [this] { spdInserisciPiccoloClick(); };
    spdModificaPiccolo.onClick = [this] { spdModificaPiccoloClick(); };
    spdEliminaPiccolo.onClick = [this] { spdEliminaPiccoloClick(); };

    // Image and reference.
    Button4.onClick = [this] { Button4Click(); };
    Button6.onClick = [this] { Button6Click(); };
    Button7.onClick = [this] { Button7Click(); };
    Button1.onClick = [this] { Button1Click(); };
    btnImporta.onClick = [this] { btnImportaClick(); };

    // Lines.
    GroupBox2.align = ui::Align::Client;
    ToolBar2.align = ui::Align::Top;
    DBGrid1.align = ui::Align::Client;
    DBGrid1.readOnly = true;
    DBGrid1.addColumn("Um", "Quantita", 60);
    DBGrid1.addColumn("Codice", "Codice", 90);
    DBGrid1.addColumn("Descrizione", "Descrizione", 300);
    DBGrid1.addColumn("ValoreUnitario", "Valore Unitario", 90);
    DBGrid1.addColumn("AliquotaIva", "Iva", 50);
    DBGrid1.addColumn("Sconto", "Sconto", 60);
    DBGrid1.addColumn("ValoreTotale", "Totale", 90).money = true;
    DBGrid1.addColumn("NumeroRiga", "N°Riga", 50);
    DBGrid1.addColumn("Note", "Note", 240);
    DBGrid1.onDblClick = [this] { spdAvantiDettClick(); };
    DBGrid1.onTitleClick = [](ui::GridColumn& column) {
        if (column.fieldName == "Descrizione") return;
        righe().setSort(listcard::toggledSort(righe().sort(), column.fieldName));
    };
    spdEliminaDett.hint = listcard::hintElimina;
    spdInserisciDett.hint = listcard::hintAggiungi;
    spdAvantiDett.hint = listcard::hintSalva;
    for (ui::SpeedButton* b : {&spdEliminaDett, &spdInserisciDett, &spdAvantiDett}) b->showHint = true;
    spdEliminaDett.onClick = [this] { spdEliminaDettClick(); };
    spdInserisciDett.onClick = [this] { spdInserisciDettClick(); };
    spdAvantiDett.onClick = [this] { spdAvantiDettClick(); };
}

bool TfrmNotaCreditoFornitore::notaPresente() const { return nota().active() && !nota().isEmpty(); }

long long TfrmNotaCreditoFornitore::idNota() const {
    return notaPresente() ? nota().fieldByName("Id").asLargeInt() : 0;
}

void TfrmNotaCreditoFornitore::avvisa(const std::string& testo) {
    application().messageBox(testo, "Messaggio di avviso", ui::MB_OK | ui::MB_ICONWARNING);
}

void TfrmNotaCreditoFornitore::mostra(bool nuovo) {
    if (!notaPresente()) return;
    salvataggio.failed = false;
    NotaCreditoFornitoreSenzaControlli = false;
    if (nuovo) {
        salvataggio.showOnNewRow();
    } else {
        modified = false;
        salvataggio.show();
    }
    PageControl1.setActivePage(&TabSheet1);
}

bool TfrmNotaCreditoFornitore::controlliSuperati() {
    nota().updateRecord();
    return sales::ControlliTestataSuperati(
        *this, PageControl1, TabSheet1,
        {{DBEdit1.text().empty(), &DBEdit1, "Attenzione manca la data"},
         {DBEdit2.text().empty(), &DBEdit2, "Attenzione manca la data di Registrazione"},
         {DBEdit9.text().empty(), &DBEdit9, "Attenzione manca il numero Progressivo"},
         {DBEdit3.text().empty(), &DBEdit3, "Attenzione manca il numero di Nota di Credito"},
         {DBLookupComboBox2.text().empty(), &DBLookupComboBox2, "Attenzione manca il Fornitore della fattura"},
         {DBLookupComboBox6.text().empty(), &DBLookupComboBox6, "Attenzione manca la Modalità di pagamento"}});
}

void TfrmNotaCreditoFornitore::spdSalvaClick() {
    sales::SalvaTestataDocumento(*this, salvataggio, NotaCreditoFornitoreSenzaControlli,
                                 [this] { return controlliSuperati(); });
}

void TfrmNotaCreditoFornitore::spdIndietroClick() {
    NotaCreditoFornitoreSenzaControlli = false;
    if (modified) spdSalvaClick();
    if (!salvataggio.failed) close();
}

void TfrmNotaCreditoFornitore::spdAnnullaClick() { salvataggio.cancel(); }

bool TfrmNotaCreditoFornitore::registraNota() {
    if (!notaPresente()) return false;
    if (nota().state() == db::DataSetState::Browse) return true;
    return SalvaRecord(nota(), "Id");
}

void TfrmNotaCreditoFornitore::rileggiNota() {
    if (!notaPresente()) return;
    nota().refresh();
    if (scadenze().active()) scadenze().requery();
}

void TfrmNotaCreditoFornitore::rileggiRighe(std::optional<long long> riga) {
    if (!righe().active()) return;
    const std::string sort = righe().sort();
    righe().requery();
    if (!sort.empty()) righe().setSort(sort);
    if (riga) righe().locate("IDX", db::Value(*riga));
}

void TfrmNotaCreditoFornitore::righeCambiate(std::optional<long long> riga, const std::string& avviso) {
    rileggiNota();
    rileggiRighe(riga);
    if (form_DB->Table1.active() && form_DB->Table1.state() == db::DataSetState::Browse) form_DB->Table1.refresh();
    if (!avviso.empty() && conModalita()) avvisa(avviso);
}

void TfrmNotaCreditoFornitore::spdPrimaNotaClick() {
    if (!notaPresente() || !duplicaPrimaNota() || nota().fieldByName("Finanzia_id").asLargeInt() <= 0) return;
    if (!CassaDettaglio) return FunzioneNonDisponibile(application());
    TCassaDettaglio::selezionaRiga("Select * from finanzia where Tipo='4' and Fattura_Id = " +
                                   std::to_string(idNota()));
    CassaDettaglio->mostra(false);
}

void TfrmNotaCreditoFornitore::DBEdit9Exit() {
    if (!notaPresente()) return;
    nota().updateRecord();
    const db::Field& numero = nota().fieldByName("ProgressivoCarico");
    const db::Field& registrazione = nota().fieldByName("DataRegistrazione");
    if (numero.isNull() || registrazione.isNull()) return;
    if (const auto avviso = purchases::AvvisoProgressivoNotaGiaUsato(archivio(), idNota(), numero.asLargeInt(),
                                                                     registrazione.asDateTime(),
                                                                     opzione("NumerazioneUnicaNoteCredito")))
        application().messageBox(*avviso, purchases::kTitoloProgressivoGiaUsato, ui::MB_OK);
}

// Supplier

void TfrmNotaCreditoFornitore::DBLookupComboBox2Click() {
    db::Query& f = form_DB->Table9;
    if (!notaPresente() || !f.active()) return;
    db::Query& n = nota();
    n.edit();
    if (f.isEmpty() || f.fieldByName("Id").isNull()) {
        n.fieldByName("Fornitore").clear();
        return;
    }
    n.fieldByName("Fornitore").setValue(f.fieldByName("Fornitore").value());
    n.fieldByName("Fornitore_ID").setValue(f.fieldByName("Id").value());
    if (const long long pagamento = f.fieldByName("Pagamento_ID").asLargeInt(); pagamento > 0)
        n.fieldByName("ModPagamento_Id").setValue(db::Value(pagamento));
    rigeneraScadenze();
}

void TfrmNotaCreditoFornitore::spdTrovaClick() {
    if (!Fornitori || !notaPresente()) return;
    form_DB->Table9.setFilter("Annullato = 0");
    if (Fornitori->lista.pick()) DBLookupComboBox2Click();
}

void TfrmNotaCreditoFornitore::SpeedButton1Click() {
    if (!notaPresente() || nota().fieldByName("Fornitore_ID").asLargeInt() < 1 || !frmFornitDett) return;
    if (form_DB->Table9.locate("Id", nota().fieldByName("Fornitore_ID").value())) frmFornitDett->salvataggio.show();
}

// Bank and payment method

void TfrmNotaCreditoFornitore::DBLookupComboBox4Click() {
    if (!notaPresente()) return;
    AggiornaBancaScadenze(static_cast<int>(DBLookupComboBox4.keyValue().asInteger()), static_cast<int>(idNota()));
    modified = true;
}

void TfrmNotaCreditoFornitore::DBLookupComboBox6Click() {
    if (notaPresente()) rigeneraScadenze();
}

void TfrmNotaCreditoFornitore::SpeedButton3Click() {
    if (!notaPresente() || !frmModPagamDett) return;
    if (const long long metodo = nota().fieldByName("ModPagamento_Id").asLargeInt(); metodo > 0)
        aperta(form_DB->TableModPaga).locate("Id", db::Value(metodo));
    frmModPagamDett->salvataggio.show();
}

void TfrmNotaCreditoFornitore::rigeneraScadenze() {
    NotaCreditoFornitoreSenzaControlli = true;
    modified = true;
    spdSalvaClick();
    NotaCreditoFornitoreSenzaControlli = false;
    if (modified) return;  // the archive refused the note, and said why
    try {
        const sales::EsitoScadenze esito = purchases::GeneraScadenzeEPrimaNotaCarico(
            archivio(), idNota(), sales::ModoScadenze::Rigenera, duplicaPrimaNota(), purchases::TipoAcquisto::NotaCredito);
        rileggiNota();
        if (!esito.avviso.empty()) avvisa(esito.avviso);
    } catch (const sales::DocumentoNonCalcolabile& e) {
        rileggiNota();
        // without a payment method there is nothing to say: the note simply has no instalments yet
        if (conModalita()) avvisa(e.what());
    } catch (const db::DatabaseError& e) {
        rileggiNota();
        errore(application(), std::string("Le scadenze non sono state generate:\n") + e.what());
    }
    modified = true;
}

void TfrmNotaCreditoFornitore::SpeedButton8Click() {
    if (!notaPresente()) return;
    // the stored lines are counted; a line the line editor refused stays pending as typed, never posted here
    std::optional<long long> riga;
    if (righePresenti() && righe().state() == db::DataSetState::Browse) riga = righe().fieldByName("IDX").asLargeInt();
    if (!registraNota()) return;
    std::string avviso;
    try {
        avviso = purchases::RicalcolaTotaliCarico(archivio(), idNota(), duplicaPrimaNota(),
                                                  purchases::TipoAcquisto::NotaCredito)
                     .avviso;
    } catch (const db::DatabaseError& e) {
        errore(application(), std::string("I totali non sono stati calcolati:\n") + e.what());
        return;
    }
    righeCambiate(riga, avviso);
}

// Lines

void TfrmNotaCreditoFornitore::modificaRiga(bool fresh) {
    if (!frmModificaNotaCreditoFornitoreRighe) return FunzioneNonDisponibile(application());
    frmModificaNotaCreditoFornitoreRighe->editLine(fresh);
}

void TfrmNotaCreditoFornitore::spdInserisciDettClick() {
    if (!notaPresente() || !registraNota()) return;
    long long riga = 0;
    try {
        riga = purchases::AggiungiRigaNotaCreditoFornitore(
            archivio(), idNota(), purchases::LeggiOpzioniNotaCreditoFornitore(archivio()), os::today());
    } catch (const db::DatabaseError& e) {
        errore(application(), std::string("La riga non è stata aggiunta:\n") + e.what());
        return;
    }
    rileggiRighe(riga);
    modificaRiga(true);
}

void TfrmNotaCreditoFornitore::spdAvantiDettClick() {
    if (righePresenti()) modificaRiga(false);
}

void TfrmNotaCreditoFornitore::spdEliminaDettClick() {
    if (!righePresenti()) return;
    if (!EliminaSenzaConferma &&
        application().messageBox("Sei sicuro di voler eliminare il record ?", "Messaggio di avviso",
                                 ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES)
        return;
    db::Query& r = righe();
    if (r.state() != db::DataSetState::Browse) r.cancel();
    const long long id = r.fieldByName("IDX").asLargeInt();
    // the line before it stays current (the next one for the first)
    r.prior();
    if (r.fieldByName("IDX").asLargeInt() == id) r.next();
    std::optional<long long> dopo;
    if (r.fieldByName("IDX").asLargeInt() != id) dopo = r.fieldByName("IDX").asLargeInt();
    std::string avviso;
    try {
        avviso = purchases::EliminaRigaNotaCreditoFornitore(archivio(), id, duplicaPrimaNota()).avviso;
    } catch (const db::DatabaseError& e) {
        errore(application(), std::string("La riga non è stata eliminata:\n") + e.what());
        rileggiRighe(id);
        return;
    }
    righeCambiate(dopo, avviso);
}

// Instalments

void TfrmNotaCreditoFornitore::spdInserisciPiccoloClick() { sales::AggiungiScadenza(nota(), "B", true); }

void TfrmNotaCreditoFornitore::spdModificaPiccoloClick() { sales::ModificaScadenza(true); }

void TfrmNotaCreditoFornitore::spdEliminaPiccoloClick() {
    sales::EliminaScadenza(application(), duplicaPrimaNota());
}

// The paper document

void TfrmNotaCreditoFornitore::Button4Click() {
    if (!notaPresente()) return;
    const std::optional<std::string> file =
        application().fileDialog({.kind = ui::FileDialogKind::OpenPicture, .filter = kFiltroImmagini});
    if (!file) return;
    nota().edit();
    nota().fieldByName("Immagine").setAsString(*file);
    modified = true;
}

void TfrmNotaCreditoFornitore::Button6Click() {
    if (!notaPresente() || !CaricaTwain()) return;
    const std::vector<unsigned char> dib = AcquisisciImmagineTwain(*this);
    if (dib.size() < 40) return;
    const std::optional<std::string> nome =
        application().fileDialog({.kind = ui::FileDialogKind::SavePicture, .filter = kFiltroImmagini});
    if (!nome) return;
    std::string estensione = nome->size() >= 3 ? nome->substr(nome->size() - 3) : "";
    std::transform(estensione.begin(), estensione.end(), estensione.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::string contenuto;
    if (estensione == "jpg" && jpegDaScansione) {
        const std::vector<unsigned char> jpeg = jpegDaScansione(dib);
        contenuto.assign(jpeg.begin(), jpeg.end());
    }
    if (contenuto.empty()) contenuto = fileBitmap(dib);
    try {
        os::writeBinaryFile(*nome, contenuto);
    } catch (const std::exception& e) {
        errore(application(), "Impossibile salvare il file " + *nome + ":\n" + e.what());
        return;
    }
    nota().edit();
    nota().fieldByName("Immagine").setAsString(*nome);
    modified = true;
}

void TfrmNotaCreditoFornitore::Button7Click() {
    if (!notaPresente()) return;
    nota().updateRecord();
    const std::string file = nota().fieldByName("Immagine").asString();
    std::error_code e;
    if (file.empty()) return errore(application(), "Attenzione manca il percorso dell'immagine");
    if (!std::filesystem::is_regular_file(file, e)) return errore(application(), "Il file: " + file + " non esiste più!!!");
    // only a picture or a PDF goes to the desktop's program for its type
    if (!immagineOPdf(file))
        return errore(application(), "Il file: " + file + " non è un'immagine né un documento PDF");
    try {
        if (apriFile) apriFile(file);
    } catch (const os::ProcessError& x) {
        errore(application(), "Impossibile aprire " + file + ":\n" + x.what());
    }
}

// The purchase invoice referred to

void TfrmNotaCreditoFornitore::Button1Click() {
    if (!notaPresente()) return;
    if (DBLookupComboBox2.text().empty()) {
        errore(application(), purchases::kScegliFornitore);
        DBLookupComboBox2.setFocus();
        return;
    }
    if (!frmTrovaFatturaAcquisto) return FunzioneNonDisponibile(application());
    nota().updateRecord();
    const bool scelta = frmTrovaFatturaAcquisto->scegliFattura(nota().fieldByName("Fornitore_ID").asLargeInt());
    modified = true;
    if (!scelta) return;
    // Only the reference is written: the rest of the header is stored by its own save and its checks.
    db::Query& f = form_DB->TableCercaFattureAcquisto;
    const long long fattura = f.fieldByName("ID").asLargeInt();
    try {
        if (!purchases::ScriviFatturaRiferimento(archivio(), idNota(), fattura)) return;
    } catch (const db::DatabaseError& e) {
        errore(application(), std::string("La fattura di riferimento non è stata registrata:\n") + e.what());
        return;
    }
    if (nota().state() == db::DataSetState::Browse) {
        rileggiNota();
        return;
    }
    nota().fieldByName("NCFattIDRif").setValue(db::Value(fattura));
    nota().fieldByName("NCFattNumRifCarico").setValue(f.fieldByName("NumeroCarico").value());
    nota().fieldByName("NCFattDataRif").setValue(f.fieldByName("Data").value());
}

void TfrmNotaCreditoFornitore::btnImportaClick() {
    if (!notaPresente()) return;
    nota().updateRecord();
    if (nota().fieldByName("NCFattIDRif").asLargeInt() <= 0) return errore(application(), purchases::kScegliFattura);
    // the copy reads the stored note: what was typed is saved first, with its checks
    if (modified) {
        spdSalvaClick();
        if (salvataggio.failed || modified) return;
    }
    purchases::EsitoImportazioneRighe esito;
    try {
        esito = purchases::ImportaRigheDaFattura(archivio(), idNota(),
                                                 purchases::LeggiOpzioniNotaCreditoFornitore(archivio()));
    } catch (const db::DatabaseError& e) {
        errore(application(), std::string("Le righe non sono state importate:\n") + e.what());
        return;
    }
    righeCambiate(std::nullopt, "");
    application().messageBox(esito.messaggio, esito.righe > 0 ? "Messaggio di Conferma" : "Messaggio di avviso",
                             ui::MB_OK);
    if (!esito.avviso.empty() && conModalita()) avvisa(esito.avviso);
    modified = true;
}
