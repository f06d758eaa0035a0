#include "cemetery/TfrmContrattiDettaglio.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cemetery/TfrmDefuntiDettaglio.h"
#include "cemetery/TfrmGrigliaDefunti.h"
#include "cemetery/contract_rows.h"
#include "cemetery/contract_rules.h"
#include "documents/document_services.h"
#include "documents/field_spec.h"
#include "documents/header_checks.h"
#include "documents/lines_page.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/os/datetime.h"
#include "platform/os/format.h"
#include "registries/card_lookups.h"
#include "shared/Tform_DB.h"
#include "shared/form_services.h"
#include "shared/record_persistence.h"

TfrmContrattiDettaglio* frmContrattiDettaglio = nullptr;

namespace {

db::Query& contratto() { return form_DB->TableContrattiTestata; }
db::Query& righe() { return form_DB->TableContrattiRighe; }
db::Query& defunti() { return form_DB->TableContrattiDefunti; }

db::Query& aperta(db::Query& q) {
    if (!q.active()) q.open();
    return q;
}

bool conRighe() { return righe().active() && !righe().isEmpty(); }

void avvisa(ui::Application& app, const std::string& testo) {
    app.messageBox(testo, "Messaggio di avviso", ui::MB_OK | ui::MB_ICONWARNING);
}

bool chiedi(ui::Application& app, const std::string& domanda) {
    return app.messageBox(domanda, "Messaggio di avviso", ui::MB_YESNO | ui::MB_ICONQUESTION) == ui::IDYES;
}

sales::DocumentoRighe documentoRighe() { return sales::DocumentoCorrente(contratto()); }

const char* const kNonAnnullati = "annullato = false";

}  // namespace

TfrmContrattiDettaglio::TfrmContrattiDettaglio(ui::Application& app)
    : ui::Form(app, "frmContrattiDettaglio"),
      DBEdit1(&TabSheet1, "DBEdit1", &form_DB->SourceContrattiTestata, "Numero"),
      DBEdit2(&TabSheet1, "DBEdit2", &form_DB->SourceContrattiTestata, "Data"),
      DBEdit3(&TabSheet1, "DBEdit3", &form_DB->SourceContrattiTestata, "Note"),
      DBEdit4(&TabSheet1, "DBEdit4", &form_DB->SourceContrattiTestata, "NumeroRicevuta"),
      DBEdit5(&TabSheet1, "DBEdit5", &form_DB->SourceContrattiTestata, "DataRicevuta"),
      DBCheckBox1(&TabSheet1, "DBCheckBox1", &form_DB->SourceContrattiTestata, "Chiuso", "Chiuso"),
      DBGrid1(&GroupBox2, "DBGrid1", &form_DB->SourceContrattiRighe),
      DBGrid2(&GroupBox3, "DBGrid2", &form_DB->SourceContrattiDefunti),
      salvataggio(*this, ToolBar1,
                  {.query = contratto(),
                   .body = &PageControl1,
                   .pages = &PageControl1,
                   .firstPage = &TabSheet1,
                   .saveFirst =
                       [this] {
                           const ui::TabSheet* verso = PageControl1.activePage();
                           GroupBox2.setVisible(true);
                           if (modified) spdSalvaClick();
                           if (!salvataggio.failed) return true;
                           // Only the rows hang on a valid header: the deceased page stays usable.
                           if (verso == &TabSheet3) {
                               GroupBox2.setVisible(false);
                               return true;
                           }
                           return false;
                       }}) {
    setCaption("Contratti");
    helpContext = 21100;
    clientWidth = 900;
    clientHeight = 560;
    collegaTestata();
    collegaRighe();
    collegaDefunti();
}

void TfrmContrattiDettaglio::collegaTestata() {
    // The tool bar: Annulla, Salva (hidden), Aiuto, Stampa, Ricevuta, Indietro.
    ToolBar1.spdIndietro.setParent(nullptr);
    ToolBar1.spdIndietro.setParent(&ToolBar1);
    ToolBar1.spdAnnulla.hint = listcard::hintAnnulla;
    ToolBar1.spdSalva.hint = listcard::hintSalva;
    ToolBar1.spdAnnulla.setVisible(false);
    SpeedButton1.hint = SpeedButton3.hint = "Stampa il documento";
    for (ui::SpeedButton* b : {&ToolBar1.spdAnnulla, &ToolBar1.spdSalva, &SpeedButton1, &SpeedButton3})
        b->showHint = true;
    ToolBar1.spdSalva.onClick = [this] { spdSalvaClick(); };
    ToolBar1.spdIndietro.onClick = [this] { spdIndietroClick(); };
    ToolBar1.spdAnnulla.onClick = [this] { spdAnnullaClick(); };
    ToolBar1.spdHelp.onClick = [this] { listcard::pressHelpKey(*this); };
    SpeedButton1.onClick = [this] { SpeedButton1Click(); };
    SpeedButton3.onClick = [this] { SpeedButton3Click(); };

    sales::CollegaCampi(*this, contratto(),
                        {{&Label1, &DBEdit1},
                         {&Label2, &DBEdit2},
                         {&Label3, &DBLookupComboBox1, {"Cliente", "Cliente_ID"}},
                         {&Label4, &DBEdit3},
                         {&Label5, &DBEdit4},
                         {&Label6, &DBEdit5},
                         {&Label7, &Edit1}});
    DBEdit3.bounds.width = 500;
    DBLookupComboBox1.bounds.width = 320;

    // Customer.
    registries::bindLookup(DBLookupComboBox1, form_DB->SourceContrattiTestata, "Cliente_ID", form_DB->Source7, "Id",
                           "NominativoVisualizzato");
    DBLookupComboBox1.onClick = [this] { DBLookupComboBox1Click(); };
    spdTrova.onClick = [this] { spdTrovaClick(); };
    SpeedButton2.onClick = [this] {
        const long long cliente = contratto().fieldByName("Cliente_ID").asLargeInt();
        if (cliente < 1 || !form_DB->Table7.locate("Id", db::Value(cliente))) return;
        formOffering<RegistryCard>(application(), "frmClientiDett").showCard();
    };
    SpeedButton4.onClick = [this] { formOffering<RegistryList>(application(), "frmClienti").addRow(); };
    for (ui::SpeedButton* b : {&spdTrova, &SpeedButton2, &SpeedButton4}) b->tabStop = false;

    DBCheckBox1.onClick = [this] { modified = true; };
    Button1.onClick = [this] { Button1Click(); };
    Button2.onClick = [this] { Button2Click(); };
}

void TfrmContrattiDettaglio::collegaRighe() {
    // The box fills its page, the grid the box.
    GroupBox2.align = ui::Align::Client;
    DBGrid1.readOnly = true;
    DBGrid1.align = ui::Align::Client;
    const struct {
        const char* campo;
        const char* titolo;
        int larghezza;
    } colonne[] = {{"DataInizioPeriodo", "Data inizio", 80}, {"DataFinePeriodo", "Data Fine", 80},
                   {"DataPagamento", "Data Pagamento", 104}, {"Um", "Quantità", 60},
                   {"Codice", "Codice", 80}, {"Descrizione", "Descrizione", 250},
                   {"ValoreUnitario", "Valore Unitario", 90}, {"Sconto", "Sconto", 60},
                   {"ValoreTotale", "Prezzo Finale", 90}, {"NumeroRiga", "N° Riga", 50},
                   {"Note", "Note", 120}};
    for (const auto& c : colonne) DBGrid1.addColumn(c.campo, c.titolo, c.larghezza);
    DBGrid1.onDrawColumnCell = [](int, const ui::GridColumn&, ui::CellStyle& style) {
        style.background = righe().fieldByName("Pagato").asBoolean() ? ui::clWhite : ui::clRed;
        style.font.color = ui::clBlack;
    };
    DBGrid1.onDblClick = [this] { spdAvantiDettClick(); };
    sales::OrdinaSenzaDescrizione(DBGrid1);
    VisualizzalaFattura1.onClick = [this] { VisualizzalaFattura1Click(); };

    const struct {
        ui::SpeedButton& pulsante;
        const char* suggerimento;
        void (TfrmContrattiDettaglio::*azione)();
    } pulsanti[] = {
        {spdEliminaDett, listcard::hintElimina, &TfrmContrattiDettaglio::spdEliminaDettClick},
        {spdInserisciDett, listcard::hintAggiungi, &TfrmContrattiDettaglio::spdInserisciDettClick},
        {spdArticoloNonArchivio, "Inserisci un articolo non codificato nel tariffario",
         &TfrmContrattiDettaglio::spdArticoloNonArchivioClick},
        {spdAvantiDett, listcard::hintSalva, &TfrmContrattiDettaglio::spdAvantiDettClick},
        {SpeedButton13, "Apri la scheda dell'articolo", &TfrmContrattiDettaglio::SpeedButton13Click},
        {SpeedButton14, "Nuovo articolo", &TfrmContrattiDettaglio::SpeedButton14Click},
    };
    for (const auto& p : pulsanti) {
        p.pulsante.hint = p.suggerimento;
        p.pulsante.showHint = true;
        p.pulsante.onClick = [this, azione = p.azione] { (this->*azione)(); };
    }
    Edit1.onKeyDown = [this](ui::Key& key, ui::ShiftState) { Edit1KeyDown(key); };
}

void TfrmContrattiDettaglio::collegaDefunti() {
    GroupBox3.align = ui::Align::Client;
    DBGrid2.readOnly = true;
    DBGrid2.align = ui::Align::Client;
    DBGrid2.addColumn("Defunto", "Defunto", 400);
    DBGrid2.onDblClick = [this] { SpeedButton7Click(); };
    SpeedButton10.hint = listcard::hintAggiungi;
    SpeedButton9.hint = listcard::hintElimina;
    SpeedButton7.hint = "Apri la scheda del defunto";
    SpeedButton8.hint = "Registra un nuovo defunto per il contratto";
    for (ui::SpeedButton* b : {&SpeedButton10, &SpeedButton9, &SpeedButton7, &SpeedButton8}) b->showHint = true;
    SpeedButton10.onClick = [this] { SpeedButton10Click(); };
    SpeedButton9.onClick = [this] { SpeedButton9Click(); };
    SpeedButton7.onClick = [this] { SpeedButton7Click(); };
    SpeedButton8.onClick = [this] { SpeedButton8Click(); };
}

bool TfrmContrattiDettaglio::contrattoPresente() const { return contratto().active() && !contratto().isEmpty(); }

void TfrmContrattiDettaglio::showContract(bool fresh) {
    if (!contrattoPresente()) return;
    for (db::Query* q : {&form_DB->Table7, &form_DB->Table1, &form_DB->TableIva, &form_DB->TableReparti,
                         &form_DB->TableOpzioni})
        aperta(*q);
    form_DB->Table1.setFilter("Annullato = false");
    PageControl1.setActivePage(&TabSheet1);
    GroupBox2.setVisible(true);
    // The grid shows the description's first characters.
    if (righe().active())
        righe().fieldByName("Descrizione").onGetText = [](db::Field& f, std::string& text, bool display) {
            form_DB->ConvertiMemo(f, text, display);
        };
    salvataggio.failed = false;
    if (fresh) {
        salvataggio.showOnNewRow();
    } else {
        modified = false;
        salvataggio.show();
    }
    PageControl1.setActivePage(&TabSheet1);
    form_DB->Table1.setFilter("Annullato = false");
}

bool TfrmContrattiDettaglio::controlliSuperati() {
    contratto().updateRecord();
    return sales::ControlliTestataSuperati(*this, PageControl1, TabSheet1, {
        {DBEdit1.text().empty(), &DBEdit1, "Attenzione manca il numero del Contratto"},
        {DBEdit2.text().empty(), &DBEdit2, "Attenzione manca la data del Contratto"},
        {DBLookupComboBox1.text().empty(), &DBLookupComboBox1, "Attenzione manca il Cliente del Contratto"},
    });
}

void TfrmContrattiDettaglio::spdSalvaClick() {
    sales::SalvaTestataDocumento(*this, salvataggio, false, [this] { return controlliSuperati(); });
}

void TfrmContrattiDettaglio::spdIndietroClick() {
    if (modified) spdSalvaClick();
    if (!salvataggio.failed) close();
}

void TfrmContrattiDettaglio::spdAnnullaClick() {
    sales::ChiudiDocumentoNuovo(*this, salvataggio, "frmGrigliaContratti",
                                [](ui::Form& l) { dynamic_cast<ContractList&>(l).deleteContract(false); });
}

void TfrmContrattiDettaglio::stampa(int codice) {
    if (!contrattoPresente()) return;
    if (!SalvaRecord(contratto(), "Id")) return;
    modified = false;
    sales::StampaCodice(codice);
}

void TfrmContrattiDettaglio::SpeedButton1Click() { stampa(68); }
void TfrmContrattiDettaglio::SpeedButton3Click() { stampa(7); }

void TfrmContrattiDettaglio::DBLookupComboBox1Click() {
    db::Query& cliente = form_DB->Table7;
    if (!contrattoPresente() || !cliente.active() || cliente.isEmpty()) return;
    db::Query& c = contratto();
    c.edit();
    c.fieldByName("Cliente").setValue(cliente.fieldByName("NominativoDocumenti").value());
    c.fieldByName("Cliente_ID").setValue(cliente.fieldByName("ID").value());
    if (const long long pagamento = cliente.fieldByName("Pagamento_ID").asLargeInt(); pagamento > 0)
        c.fieldByName("ModPagamento_Id").setValue(db::Value(pagamento));
    modified = true;
}

void TfrmContrattiDettaglio::spdTrovaClick() {
    if (!formOffering<RegistryList>(application(), "frmClienti").pickRow()) return;
    DBLookupComboBox1Click();
}

void TfrmContrattiDettaglio::Button1Click() {
    if (!contrattoPresente()) return;
    contratto().edit();
    contratto().fieldByName("DataRicevuta").setAsDateTime(os::today());
    modified = true;
}

void TfrmContrattiDettaglio::Button2Click() {
    if (!contrattoPresente()) return;
    db::Query& c = contratto();
    c.updateRecord();
    const int anno = cemetery::AnnoRicevuta(c.fieldByName("DataRicevuta").value(), os::decode(os::today()).year);
    const long long numero = cemetery::ProssimoNumeroRicevuta(form_DB->Connessione, anno);
    c.edit();
    c.fieldByName("NumeroRicevuta").setValue(db::Value(numero));
    modified = true;
}

// Rows

void TfrmContrattiDettaglio::rileggiRighe(long long riga) {
    righe().requery();
    righe().locate("IDX", db::Value(riga));
}

void TfrmContrattiDettaglio::AggiornaChiusuraContratto() {
    if (!contrattoPresente()) return;
    std::optional<db::Value> riga;
    if (conRighe()) riga = righe().fieldByName("IDX").value();
    cemetery::AggiornaChiusuraContratto(contratto());
    if (riga && righe().active() && righe().state() == db::DataSetState::Browse) righe().locate("IDX", *riga);
}

void TfrmContrattiDettaglio::spdInserisciDettClick() {
    if (!contrattoPresente()) return;
    const std::vector<long long> nuove =
        sales::ArticoliSceltiInRighe(application(), [](db::Connection& c, const std::vector<long long>& articoli) {
            return cemetery::AggiungiRigheContratto(c, documentoRighe(), articoli, os::today());
        }).value_or(std::vector<long long>{});
    if (nuove.empty()) return;
    rileggiRighe(nuove.back());
    AggiornaChiusuraContratto();
}

void TfrmContrattiDettaglio::Edit1KeyDown(ui::Key& key) {
    if (Edit1.text().empty() || !contrattoPresente()) return;
    if (key == ui::Key::F3) {
        sales::TrovaRigaPerCodice(righe(), Edit1.text());
        return;
    }
    if (key != ui::Key::Enter) return;
    key = ui::Key::None;
    std::optional<long long> nuova;
    try {
        nuova = cemetery::AggiungiRigaContrattoDaCodice(form_DB->Connessione, documentoRighe(), Edit1.text(),
                                                        os::today());
    } catch (const sales::RigaNonAggiunta& e) {
        avvisa(application(), e.what());
    } catch (const db::DatabaseError& e) {
        SegnalaSalvataggioFallito(e);
    }
    Edit1.clear();
    form_DB->Table1.setFilter(kNonAnnullati);
    if (!nuova) return;
    rileggiRighe(*nuova);
    AggiornaChiusuraContratto();
}

void TfrmContrattiDettaglio::spdArticoloNonArchivioClick() {
    if (!contrattoPresente()) return;
    long long nuova = 0;
    try {
        nuova = cemetery::AggiungiRigaContrattoLibera(form_DB->Connessione, documentoRighe(), os::today());
    } catch (const db::DatabaseError& e) {
        SegnalaSalvataggioFallito(e);
        return;
    }
    rileggiRighe(nuova);
    if (DocumentLineEditor* editore = editoreRighe()) {
        editore->editLine(true);
    } else {
        AggiornaChiusuraContratto();
        FunzioneNonDisponibile(application());
    }
}

void TfrmContrattiDettaglio::spdAvantiDettClick() {
    if (!conRighe()) return;
    DocumentLineEditor* editore = editoreRighe();
    if (!editore) return FunzioneNonDisponibile(application());
    modified = false;  // the header was stored on the way to this page
    editore->editLine(false);
}

DocumentLineEditor* TfrmContrattiDettaglio::editoreRighe() {
    return dynamic_cast<DocumentLineEditor*>(application().findForm("frmModificaContratti"));
}

void TfrmContrattiDettaglio::recalculateTotals() {
    db::Query& articoli = form_DB->Table1;
    if (articoli.active() && articoli.state() == db::DataSetState::Browse) articoli.refresh();
    AggiornaChiusuraContratto();
}

void TfrmContrattiDettaglio::spdEliminaDettClick() { eliminaRiga(true); }

void TfrmContrattiDettaglio::eliminaRiga(bool domanda) {
    db::Query& r = righe();
    if (!r.active() || r.isEmpty()) return;
    if (domanda && !chiedi(application(), sales::kConfermaEliminazioneRiga)) return;
    const bool conArticolo = r.fieldByName("TipoRiga").asString() == "N" && r.fieldByName("Articolo_ID").asLargeInt() > 0;
    try {
        sales::EliminaRigaCorrente(r, cemetery::RigheContratto());
    } catch (const db::DatabaseError& e) {
        application().messageBox(std::string("La riga non è stata eliminata:\n") + e.what(), "Messaggio di errore",
                                 ui::MB_OK | ui::MB_ICONERROR);
        return;
    }
    if (conArticolo && form_DB->Table1.active() && form_DB->Table1.state() == db::DataSetState::Browse)
        form_DB->Table1.refresh();
    AggiornaChiusuraContratto();
}

void TfrmContrattiDettaglio::SpeedButton13Click() { sales::SchedaArticoloDellaRiga(application(), righe()); }

void TfrmContrattiDettaglio::SpeedButton14Click() { formOffering<ArticlePicker>(application(), "Form2").newArticle(); }

void TfrmContrattiDettaglio::VisualizzalaFattura1Click() {
    if (!conRighe()) return;
    const long long fattura = righe().fieldByName("Fattura_ID").asLargeInt();
    if (fattura < 1) {
        application().messageBox("Attenzione il contratto non risulta essere fatturato!!!", "Messaggio di avviso",
                                 ui::MB_OK);
        return;
    }
    if (!application().findForm("frmGrigliaFatture")) return FunzioneNonDisponibile(application());
    formOffering<InvoiceList>(application(), "frmGrigliaFatture").showInvoiceById(fattura);
}

// Deceased

void TfrmContrattiDettaglio::SpeedButton10Click() {
    if (!contrattoPresente() || !defunti().active()) return;
    if (!frmGrigliaDefunti->lista.pick()) return;
    db::Query& scelto = form_DB->TableDefunti;
    const long long id = scelto.fieldByName("Id").asLargeInt();
    const std::string nome = scelto.fieldByName("NominativoVisualizzato").asString();
    db::Query gia(&form_DB->Connessione);
    gia.sql.setText("SELECT ContrattiTestata.Numero, ContrattiTestata.Data FROM ContrattiDefunti INNER JOIN "
                    "ContrattiTestata ON ContrattiDefunti.Testata_ID = ContrattiTestata.Id where "
                    "ContrattiDefunti.Defunto_ID = " + std::to_string(id));
    gia.open();
    if (!gia.isEmpty()) {
        const db::Field& data = gia.fieldByName("Data");
        const std::string domanda = "Attenzione il defunto " + nome + " è già presente nel contratto numero: " +
                                    gia.fieldByName("Numero").asString() + " del: " +
                                    (data.isNull() ? std::string() : os::dateToStr(data.asDateTime())) +
                                    "Vuoi registrarlo ugualmente?";
        if (!chiedi(application(), domanda)) return;
    }
    const db::Value testata = contratto().fieldByName("Id").value();
    listcard::insertRow(defunti(), "IDX", [&](db::Query& q) {
        q.fieldByName("Testata_ID").setValue(testata);
        q.fieldByName("Defunto_ID").setValue(db::Value(id));
        q.fieldByName("Defunto").setAsString(nome);
    });
}

void TfrmContrattiDettaglio::SpeedButton9Click() {
    if (!defunti().active() || defunti().isEmpty()) return;
    if (!chiedi(application(), "Sei sicuro di voler eliminare il Defunto?")) return;
    EliminaRecord(defunti(), "IDX");
}

void TfrmContrattiDettaglio::SpeedButton7Click() {
    if (!defunti().active() || defunti().isEmpty() || defunti().fieldByName("Defunto_ID").isNull()) return;
    db::Query& d = form_DB->TableDefunti;
    aperta(d);
    d.setFiltered(true);
    if (!d.locate("Id", db::Value(defunti().fieldByName("Defunto_ID").asLargeInt()))) return;
    frmDefuntiDettaglio->salvataggio.show();
}

void TfrmContrattiDettaglio::SpeedButton8Click() {
    if (!contrattoPresente()) return;
    DefuntoDaContratto = true;
    if (!frmGrigliaDefunti->lista.insert()) DefuntoDaContratto = false;
}
