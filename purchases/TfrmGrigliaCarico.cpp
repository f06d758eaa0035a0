#include "purchases/TfrmGrigliaCarico.h"

#include <exception>
#include <optional>
#include <string>

#include "documents/query_open.h"
#include "platform/db/connection.h"
#include "platform/os/datetime.h"
#include "purchases/TfrmCarico.h"
#include "shared/Tform_DB.h"
#include "shared/form_services.h"
#include "shared/record_defaults.h"

TfrmGrigliaCarico* frmGrigliaCarico = nullptr;

namespace {

db::Query& fatture() { return form_DB->TableMovimentiCaricoTestata; }

db::Query& opzioni() {
    db::Query& o = form_DB->TableOpzioni;
    if (!o.active()) o.open();
    return o;
}

std::optional<long long> chiaveOpzione(const char* colonna) {
    db::Query& o = opzioni();
    if (o.isEmpty() || o.fieldByName(colonna).isNull()) return std::nullopt;
    return o.fieldByName(colonna).asLargeInt();
}

bool opzione(const char* colonna) { return !opzioni().isEmpty() && opzioni().fieldByName(colonna).asBoolean(); }

// The light green of the filter box.
constexpr ui::Color verdeChiaro = ui::rgb(128, 255, 128);

}  // namespace

TfrmGrigliaCarico::TfrmGrigliaCarico(ui::Application& app)
    : ui::Form(app, "frmGrigliaCarico"),
      DBGrid1(this, "DBGrid1", &form_DB->SourceMovimentiCaricoTestata),
      PopupMenu1(this, DBGrid1, "frmGrigliaCarico_Griglia"),
      lista(*this, &ToolBar1, DBGrid1,
            {.query = fatture(),
             .key = "ID",
             .card = {},
             .moreCriteria = [this] { return purchases::FiltroCarico(criteri()); },
             .clearMore =
                 [this] {
                     for (ui::TextControl* c : std::initializer_list<ui::TextControl*>{
                              &Edit2, &maskDaData, &maskAData, &Edit1, &maskDaDataRegistrazione,
                              &maskADataRegistrazione})
                         c->clear();
                 },
             .alsoReload = {&form_DB->TableMovimentiCarico, &form_DB->Table9}}) {
    setCaption("Fatture di Acquisto");
    helpContext = 18300;
    windowState = ui::WindowState::Maximized;
    position = ui::FormPosition::ScreenCenter;
    borderIcons = ui::BorderIcons::helpOnly();
    clientWidth = 1000;
    clientHeight = 640;
    ToolBar1.arrange({&ToolBar1.spdHelp, &ToolBar1.spdAggiorna, &ToolBar1.spdIndietro, &ToolBar1.spdElimina,
                      &ToolBar1.spdInserisci, &ToolBar1.spdAvanti});
    ToolBar1.spdAggiorna.hint = listcard::hintRicarica;
    ToolBar1.spdElimina.hint = listcard::hintElimina;
    ToolBar1.spdInserisci.hint = listcard::hintAggiungi;
    Button1.setVisible(false);

    DBGrid1.readOnly = true;
    DBGrid1.align = ui::Align::Client;
    DBGrid1.addColumn("ProgressivoCarico", "Progressivo", 75);
    DBGrid1.addColumn("Fornitore", "Fornitore", 419);
    DBGrid1.addColumn("NumeroCarico", "Numero", 80);
    DBGrid1.addColumn("Data", "Data", 87);
    DBGrid1.addColumn("DataRegistrazione", "Data Reg.", 69);
    DBGrid1.addColumn("TotFattura", "Totale", 101).money = true;

    GroupBox1.align = ui::Align::Bottom;
    GroupBox1.color = verdeChiaro;
    int ordine = 0;
    for (auto [etichetta, campo] : std::initializer_list<std::pair<ui::Label*, ui::Control*>>{
             {&Label1, &Edit2},
             {&Label2, &maskDaData},
             {&Label3, &maskAData},
             {&Label4, &Edit1},
             {&Label5, &maskDaDataRegistrazione},
             {&Label6, &maskADataRegistrazione}}) {
        etichetta->focusControl = campo;
        campo->tabOrder = ordine++;
        campo->bounds.width = 90;
    }
    Edit1.bounds.width = Edit2.bounds.width = 200;
    Edit1.onChange = Edit2.onChange = [this] { Edit1Change(); };
    for (ui::MaskEdit* m : {&maskDaData, &maskAData, &maskDaDataRegistrazione, &maskADataRegistrazione}) {
        m->onChange = [this] { Edit1Change(); };
        m->onKeyDown = [this, m](ui::Key& key, ui::ShiftState) {
            if (key != ui::Key::Escape) return;
            m->clear();
            Edit1.setFocus();
        };
    }

    ToolBar1.spdInserisci.onClick = [this] { spdInserisciClick(); };
    ToolBar1.spdAvanti.onClick = DBGrid1.onDblClick = [this] { spdAvantiClick(); };
    ToolBar1.spdElimina.onClick = [this] { spdEliminaClick(); };
    Button1.onClick = [this] { Button1Click(); };
}

purchases::CriteriCarico TfrmGrigliaCarico::criteri() const {
    return {.numero = Edit2.text(),
            .daData = maskDaData.text(),
            .aData = maskAData.text(),
            .daDataRegistrazione = maskDaDataRegistrazione.text(),
            .aDataRegistrazione = maskADataRegistrazione.text(),
            .fornitore = Edit1.text()};
}

void TfrmGrigliaCarico::Button1Click() {
    db::Query& f = fatture();
    const std::string id =
        f.active() && !f.isEmpty() && !f.fieldByName("ID").isNull() ? std::to_string(f.fieldByName("ID").asLargeInt())
                                                                    : "0";
    sales::ApriSu(form_DB->TableMovimentiCarico,
                  "SELECT * FROM Movimenti where Fattura_ID = " + id + " Order by NumeroRiga");
    sales::ApriSu(form_DB->TableFatturaScadenze,
                  "select * from FatturaScadenze where Fattura_ID = " + id + " order by DataScadenza,Numero");
}

void TfrmGrigliaCarico::spdAvantiClick() {
    if (!fatture().active() || fatture().isEmpty() || fatture().fieldByName("ID").isNull()) return;
    if (!frmCarico) return FunzioneNonDisponibile(application());
    frmCarico->PageControl1.setActivePageIndex(0);
    Button1Click();
    frmCarico->mostra(false);
    frmCarico->PageControl1.setActivePageIndex(0);
}

void TfrmGrigliaCarico::spdInserisciClick() {
    if (!frmCarico) return FunzioneNonDisponibile(application());
    // the new row must be visible: the number, supplier and document dates emptied, the filter too
    for (ui::TextControl* c : std::initializer_list<ui::TextControl*>{&Edit1, &Edit2, &maskAData, &maskDaData})
        c->clear();
    db::Query& q = fatture();
    q.setFilter("");
    const os::DateTime oggi = os::today();
    purchases::NuovaFatturaCarico n{.storico = StoricoAttivo,
                                    .annoStorico = AnnoStorico > 0 ? AnnoStorico : os::decode(oggi).year,
                                    .numerazioneUnicaNoteCredito = opzione("NumerazioneUnicaNoteCredito"),
                                    .bancaId = chiaveOpzione("Bank_ID"),
                                    .modPagamentoId = chiaveOpzione("Carico_ModPagamento_Id"),
                                    .oggi = oggi};
    purchases::EsitoNuovaFatturaCarico e;
    try {
        e = purchases::CreaFatturaCarico(form_DB->Connessione, n, opzione("DuplicaFatturazioneInPrimaNota"),
                                         [](db::Query& nuova) {
                                             ApplicaPersonalizzazioni("fatturaCarico", nuova,
                                                                      form_DB->TablePersonalizzazioni);
                                         });
    } catch (const std::exception& errore) {
        application().messageBox(std::string("La fattura non è stata creata:\n") + errore.what(),
                                 "Messaggio di errore", ui::MB_OK | ui::MB_ICONERROR);
        return;
    }
    if (!e.avviso.empty()) application().messageBox(e.avviso, "Messaggio di avviso", ui::MB_OK);
    q.requery();
    if (!q.locate("ID", db::Value(e.id))) {
        // a history invoice outside the period shown: the list shows it alone while it is open
        const std::string sql = q.sql.text();
        sales::ApriSu(q, "SELECT * FROM fattura WHERE Id = " + std::to_string(e.id));
        try {
            Button1Click();
            frmCarico->mostra(true);
        } catch (...) {
            sales::ApriSu(q, sql);
            throw;
        }
        sales::ApriSu(q, sql);
        q.locate("ID", db::Value(e.id));
        return;
    }
    frmCarico->PageControl1.setActivePageIndex(0);
    Button1Click();
    frmCarico->mostra(true);
    frmCarico->PageControl1.setActivePageIndex(0);
}

void TfrmGrigliaCarico::spdEliminaClick() { deleteDocument(true); }

void TfrmGrigliaCarico::deleteDocument(bool chiedi) {
    db::Query& q = fatture();
    if (!q.active() || q.isEmpty() || q.fieldByName("ID").isNull()) return;
    if (chiedi && application().messageBox("Sei sicuro di voler eliminare la fattura?", "Messaggio di avviso",
                                           ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES)
        return;
    const long long id = q.fieldByName("ID").asLargeInt();
    // what the editor left unsaved in the row goes with it
    if (q.state() != db::DataSetState::Browse) q.cancel();
    // the list then stands on the invoice before it (the next one for the first)
    std::optional<long long> dopo;
    q.prior();
    if (q.fieldByName("ID").asLargeInt() == id) q.next();
    if (const long long altra = q.fieldByName("ID").asLargeInt(); altra != id) dopo = altra;
    try {
        purchases::EliminaFatturaCarico(form_DB->Connessione, id);
    } catch (const std::exception& errore) {
        q.locate("ID", db::Value(id));
        application().messageBox(std::string("Impossibile eliminare la fattura: nulla è stato modificato.\n") +
                                     errore.what(),
                                 "Messaggio di errore", ui::MB_OK | ui::MB_ICONERROR);
        return;
    }
    q.requery();
    if (dopo) q.locate("ID", db::Value(*dopo));
    Button1Click();
}
