#include "purchases/TfrmGrigliaNoteCreditoFornitori.h"

#include "platform/db/connection.h"
#include "purchases/TfrmNotaCreditoFornitore.h"
#include "shared/Tform_DB.h"
#include "shared/form_services.h"
#include "shared/record_defaults.h"
#include "shared/record_persistence.h"

TfrmGrigliaNoteCreditoFornitori* frmGrigliaNoteCreditoFornitori = nullptr;

namespace {

db::Query& note() { return form_DB->TableNotaCreditoFornitore; }

long long notaCorrente() {
    db::Query& q = note();
    if (!q.active() || q.isEmpty() || q.fieldByName("ID").isNull()) return 0;
    return q.fieldByName("ID").asLargeInt();
}

}  // namespace

TfrmGrigliaNoteCreditoFornitori::TfrmGrigliaNoteCreditoFornitori(ui::Application& app)
    : ui::Form(app, "frmGrigliaNoteCreditoFornitori"),
      DBGrid1(this, "DBGrid1", &form_DB->SourceNotaCreditoFornitore),
      PopupMenu1(this, DBGrid1, "frmGrigliaNoteCreditoFornitori"),
      lista(*this, &ToolBar1, DBGrid1,
            {.query = note(),
             .key = "ID",
             .card = []() -> listcard::CardSaving* {
                 return frmNotaCreditoFornitore ? &frmNotaCreditoFornitore->salvataggio : nullptr;
             },
             .moreCriteria = [this] { return purchases::FiltroNoteCreditoFornitori(criteri()); },
             .clearMore =
                 [this] {
                     for (ui::TextControl* t : std::initializer_list<ui::TextControl*>{
                              &Edit1, &Edit2, &maskDaData, &maskAData, &maskDaDataRegistrazione,
                              &maskADataRegistrazione})
                         t->clear();
                     DBLookupComboBox1.setKeyValue(db::Value(0));
                 },
             .deleteQuestion = "Sei sicuro di voler eliminare la nota di credito?",
             // its cash-book rows, instalments and lines go with it, the stock back, in the delete's transaction
             .alongWithDelete =
                 [] { purchases::EliminaContenutoNotaCreditoFornitore(form_DB->Connessione, notaCorrente()); },
             .insertKeepsSearch = true,
             .alsoReload = {&form_DB->Table2}}) {
    setCaption("Note di Credito Fornitori");
    helpContext = 2870;
    windowState = ui::WindowState::Maximized;
    clientWidth = 1000;
    clientHeight = 640;
    ToolBar1.arrange({&ToolBar1.spdHelp, &ToolBar1.spdAggiorna, &ToolBar1.spdIndietro, &ToolBar1.spdElimina,
                      &ToolBar1.spdInserisci, &ToolBar1.spdAvanti});
    btnRequery.setVisible(false);

    GroupBox1.align = ui::Align::Bottom;
    for (auto [etichetta, campo] : std::initializer_list<std::pair<ui::Label*, ui::Control*>>{
             {&Label1, &Edit2},
             {&Label2, &Edit1},
             {&Label3, &maskDaData},
             {&Label4, &maskAData},
             {&Label5, &maskDaDataRegistrazione},
             {&Label6, &maskADataRegistrazione},
             {&Label7, &DBLookupComboBox1}}) {
        etichetta->focusControl = campo;
        campo->bounds.width = 90;
    }
    Edit1.bounds.width = 140;
    DBLookupComboBox1.bounds.width = 300;
    DBLookupComboBox1.setListSource(&form_DB->Source9);
    DBLookupComboBox1.keyField = "Id";
    DBLookupComboBox1.listField = "Fornitore";

    DBGrid1.readOnly = true;
    DBGrid1.addColumn("ProgressivoCarico", "Progressivo", 71);
    DBGrid1.addColumn("Fornitore", "Fornitore", 367);
    DBGrid1.addColumn("NumeroCarico", "Numero", 100);
    DBGrid1.addColumn("Data", "Data ", 77);
    DBGrid1.addColumn("DataRegistrazione", "Data Registr.", 79);
    DBGrid1.addColumn("TotFattura", "Totale ", 96);

    for (ui::Edit* e : {&Edit1, &Edit2}) e->onChange = [this] { Filtra(); };
    for (ui::MaskEdit* m : {&maskDaData, &maskAData, &maskDaDataRegistrazione, &maskADataRegistrazione})
        m->onChange = [this] { Filtra(); };
    DBLookupComboBox1.onClick = [this] { Filtra(); };
    DBLookupComboBox1.onKeyDown = [this](ui::Key& key, ui::ShiftState) {
        if (key != ui::Key::Backspace && key != ui::Key::Delete) return;
        DBLookupComboBox1.clearValue();
        Filtra();
    };
    ToolBar1.spdInserisci.onClick = [this] { spdInserisciClick(); };
    btnRequery.onClick = [this] { btnRequeryClick(); };
}

purchases::CriteriNoteCreditoFornitori TfrmGrigliaNoteCreditoFornitori::criteri() const {
    purchases::CriteriNoteCreditoFornitori k;
    k.numero = Edit1.text();
    k.progressivo = Edit2.text();
    k.daData = maskDaData.text();
    k.aData = maskAData.text();
    k.daDataRegistrazione = maskDaDataRegistrazione.text();
    k.aDataRegistrazione = maskADataRegistrazione.text();
    if (!DBLookupComboBox1.text().empty() && !DBLookupComboBox1.keyValue().isNull())
        k.fornitore = DBLookupComboBox1.keyValue().asInteger();
    return k;
}

void TfrmGrigliaNoteCreditoFornitori::btnRequeryClick() {
    const std::string id = std::to_string(notaCorrente());
    db::Query& r = form_DB->TableNotaCreditoRigheFornitori;
    r.setFilter("");
    r.close();
    r.sql.setText("select * from NotaCreditoCaricoRighe where NotaCredito_ID = " + id + " order by NumeroRiga");
    r.open();
    db::Query& s = form_DB->TableFatturaScadenze;
    s.setFilter("");
    s.close();
    s.sql.setText("select * from FatturaScadenze where Fattura_ID = " + id + " order by DataScadenza,Numero");
    s.open();
}

void TfrmGrigliaNoteCreditoFornitori::spdInserisciClick() {
    if (!frmNotaCreditoFornitore) return FunzioneNonDisponibile(application());
    db::Query& q = note();
    q.setFilter("");
    const purchases::EsitoNuovaFatturaCarico e = purchases::CreaNotaCreditoFornitore(
        form_DB->Connessione, StoricoAttivo, os::today(),
        purchases::LeggiOpzioniNotaCreditoFornitore(form_DB->Connessione), [](db::Query& riga) {
            ApplicaPersonalizzazioni("fatturaNotaCreditoFornitore", riga, form_DB->TablePersonalizzazioni);
        });
    q.requery();
    q.locate("ID", db::Value(e.id));
    frmNotaCreditoFornitore->mostra(true);
}

void TfrmGrigliaNoteCreditoFornitori::deleteDocument(bool chiedi) {
    if (chiedi) return lista.remove();
    db::Query& q = note();
    const long long id = notaCorrente();
    if (id == 0) return;
    if (q.state() != db::DataSetState::Browse) q.cancel();
    db::Transaction t(form_DB->Connessione);
    purchases::EliminaContenutoNotaCreditoFornitore(form_DB->Connessione, id);
    EliminaRecord(q, "ID");
    t.commit();
}
