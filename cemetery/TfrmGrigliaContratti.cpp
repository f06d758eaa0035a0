#include "cemetery/TfrmGrigliaContratti.h"

#include "cemetery/TfrmGrigliaDefunti.h"
#include "cemetery/TfrmGrigliaRicercheVeloci.h"
#include "cemetery/contract_rules.h"
#include "platform/db/errors.h"
#include "platform/os/datetime.h"
#include "shared/Tform_DB.h"
#include "shared/form_services.h"
#include "shared/record_defaults.h"

TfrmGrigliaContratti* frmGrigliaContratti = nullptr;

namespace {

db::Query& contratti() { return form_DB->TableContrattiTestata; }

long long idCorrente() {
    db::Query& q = contratti();
    if (!q.active() || q.isEmpty()) return 0;
    const db::Field& id = q.fieldByName("Id");
    return id.isNull() ? 0 : id.asLargeInt();
}

// Aggiungi: the next number (inside the insert's write transaction), today, archived in history mode, then the
// stored defaults; the number given is noted so that it is never given again.
void nuovoContratto(db::Query& contratto) {
    db::Connection& c = *contratto.connection();
    contratto.fieldByName("Numero").setAsInteger(static_cast<int>(cemetery::ProssimoNumeroContratto(c)));
    contratto.fieldByName("Data").setAsDateTime(os::today());
    contratto.fieldByName("Storico").setAsBoolean(StoricoAttivo);
    contratto.fieldByName("Chiuso").setAsBoolean(false);
    ApplicaPersonalizzazioni("ContrattiTestata", contratto, form_DB->TablePersonalizzazioni);
    cemetery::RegistraNumeroContratto(c, contratto.fieldByName("Numero").asLargeInt());
}

void rileggiSeAperta(db::Query& q) {
    if (q.active() && q.state() == db::DataSetState::Browse) q.refresh();
}

}  // namespace

TfrmGrigliaContratti::TfrmGrigliaContratti(ui::Application& app)
    : ui::Form(app, "frmGrigliaContratti"),
      DBGrid1(this, "DBGrid1", &form_DB->SourceContrattiTestata),
      lista(*this, &ToolBar1, DBGrid1,
            {.query = contratti(),
             .clearMore =
                 [this] {
                     for (ui::TextControl* box : std::initializer_list<ui::TextControl*>{&Edit2, &maskDaData, &maskAData})
                         box->clear();
                     DBLookupComboBox1.setKeyValue(db::Value(0));
                     DBLookupComboBox2.setKeyValue(db::Value(0));
                 },
             .resetButton = &BitBtn3,
             .newRow = nuovoContratto,
             .insertKeepsSearch = true,
             .afterInsert = [this](db::Query&) { mostraScheda(true); }}) {
    setCaption("Contratti");
    helpContext = 21000;
    windowState = ui::WindowState::Maximized;
    clientWidth = 1000;
    clientHeight = 640;

    ToolBar1.arrange({&ToolBar1.spdHelp, &ToolBar1.spdAggiorna, &ToolBar1.spdIndietro, &ToolBar1.spdElimina,
                      &ToolBar1.spdInserisci, &ToolBar1.spdAvanti});
    GroupBox1.align = ui::Align::Bottom;
    GroupBox1.color = ui::rgb(128, 255, 128);
    for (auto [label, field] : {std::pair<ui::Label*, ui::Control*>{&Label1, &Edit2}, {&Label2, &maskDaData},
                                {&Label3, &maskAData}, {&Label4, &DBLookupComboBox1}, {&Label5, &DBLookupComboBox2}})
        label->focusControl = field;
    Edit2.bounds.width = 100;
    for (auto [box, source] : {std::pair{&DBLookupComboBox1, &form_DB->Source7},
                               std::pair{&DBLookupComboBox2, &form_DB->SourceDefunti}}) {
        box->bounds.width = 260;
        box->setListSource(source);
        box->keyField = "Id";
        box->listField = "NominativoVisualizzato";
    }
    spdTrova.setCaption("?");
    spdTrova.hint = "Cerca il defunto nell'elenco dei defunti";
    btnRequery.setVisible(false);
    btnRequery.tabStop = false;

    DBGrid1.hint = "Le righe rosse identificano  i contratti ancora aperti";
    DBGrid1.addColumn("Numero", "Numero", 70);
    DBGrid1.addColumn("Data", "Data", 82);
    DBGrid1.addColumn("Cliente", "Cliente", 320);
    DBGrid1.addColumn("Note", "Note", 380);
    DBGrid1.onDrawColumnCell = [](int, const ui::GridColumn&, ui::CellStyle& style) {
        style.background = contratti().fieldByName("Chiuso").asBoolean() ? ui::clWhite : ui::clRed;
        style.font.color = ui::clBlack;
    };

    // Enter in the number or a date box searches; a lookup searches on a choice, and is emptied by Backspace or
    // Delete, which search too.
    for (ui::Control* box : std::initializer_list<ui::Control*>{&Edit2, &maskDaData, &maskAData})
        box->onKeyDown = [this](ui::Key& key, ui::ShiftState) {
            if (key == ui::Key::Enter) BitBtn2Click();
        };
    for (ui::DBLookupComboBox* box : {&DBLookupComboBox1, &DBLookupComboBox2}) {
        box->onClick = [this] { BitBtn2Click(); };
        box->onKeyDown = [this, box](ui::Key& key, ui::ShiftState) {
            if (key != ui::Key::Backspace && key != ui::Key::Delete) return;
            box->setKeyValue(db::Value(0));
            BitBtn2Click();
        };
    }
    BitBtn2.onClick = [this] { BitBtn2Click(); };
    spdTrova.onClick = [this] { spdTrovaClick(); };
    btnAttivitaRicercheVeloci.onClick = [this] { btnAttivitaRicercheVelociClick(); };
    btnRequery.onClick = [this] { btnRequeryClick(); };
    ToolBar1.spdInserisci.onClick = [this] { spdInserisciClick(); };
    ToolBar1.spdAvanti.onClick = DBGrid1.onDblClick = [this] { spdAvantiClick(); };
    ToolBar1.spdElimina.onClick = [this] { spdEliminaClick(); };
}

namespace {

// What the boxes say, read; the deceased's contracts looked up.
cemetery::FiltroContratti filtroDa(TfrmGrigliaContratti& f) {
    cemetery::FiltroContratti filtro{.dallaData = f.maskDaData.text(), .allaData = f.maskAData.text(),
                                     .numero = f.Edit2.text()};
    if (!f.DBLookupComboBox1.text().empty()) filtro.cliente = f.DBLookupComboBox1.keyValue().asInteger();
    if (!f.DBLookupComboBox2.text().empty()) {
        filtro.defunto = f.DBLookupComboBox2.keyValue().asInteger();
        filtro.contrattiDelDefunto = cemetery::ContrattiDelDefunto(form_DB->Connessione, *filtro.defunto);
    }
    return filtro;
}

// The conditions of the boxes; nullopt after telling the user which box cannot be read.
std::optional<cemetery::CondizioniContratti> condizioni(TfrmGrigliaContratti& f) {
    cemetery::CondizioniContratti c = cemetery::CondizioniDelFiltro(filtroDa(f));
    if (c.messaggio.empty()) return c;
    f.application().messageBox(c.messaggio, "Messaggio di errore", ui::MB_OK | ui::MB_ICONERROR);
    switch (c.casella) {
        case cemetery::CasellaContratti::DallaData: f.maskDaData.setFocus(); break;
        case cemetery::CasellaContratti::AllaData: f.maskAData.setFocus(); break;
        default: f.Edit2.setFocus(); break;
    }
    return std::nullopt;
}

}  // namespace

void TfrmGrigliaContratti::BitBtn2Click() {
    const std::optional<cemetery::CondizioniContratti> c = condizioni(*this);
    if (!c) return;
    contratti().setFiltered(true);
    contratti().setFilter(c->filtro);
}

void TfrmGrigliaContratti::BitBtn3Click() { lista.reset(); }

void TfrmGrigliaContratti::spdTrovaClick() {
    if (!frmGrigliaDefunti) {
        FunzioneNonDisponibile(application());
        return;
    }
    if (!frmGrigliaDefunti->lista.pick()) return;
    DBLookupComboBox2.setKeyValue(form_DB->TableDefunti.fieldByName("Id").value());
    BitBtn2Click();
}

ContractCard* TfrmGrigliaContratti::scheda() {
    if (!application().findForm("frmContrattiDettaglio")) {
        FunzioneNonDisponibile(application());
        return nullptr;
    }
    return &formOffering<ContractCard>(application(), "frmContrattiDettaglio");
}

void TfrmGrigliaContratti::mostraScheda(bool nuovo) {
    ContractCard* card = scheda();
    if (!card) return;
    form_DB->Table1.setFilter("Annullato = false");
    btnRequeryClick();
    card->showContract(nuovo);
    form_DB->Table1.setFilter("Annullato = false");
}

void TfrmGrigliaContratti::spdInserisciClick() {
    // Without the card a new contract could not be completed: none is made.
    if (!scheda()) return;
    lista.insert();
}

void TfrmGrigliaContratti::spdAvantiClick() {
    if (idCorrente() == 0) return;
    mostraScheda(false);
}

void TfrmGrigliaContratti::btnRequeryClick() {
    const std::string id = std::to_string(idCorrente());
    const std::pair<db::Query*, std::string> queries[] = {
        {&form_DB->TableContrattiRighe, "select * from ContrattiRighe where Testata_ID = " + id + " order by NumeroRiga"},
        {&form_DB->TableContrattiDefunti, "select * from ContrattiDefunti where Testata_ID = " + id + " order by Defunto"}};
    for (const auto& [q, sql] : queries) {
        q->setFilter("");
        q->close();
        q->sql.setText(sql);
        q->open();
    }
}

void TfrmGrigliaContratti::spdEliminaClick() { eliminaContratto(true); }

void TfrmGrigliaContratti::eliminaContratto(bool chiedi) {
    if (idCorrente() == 0) return;
    if (chiedi &&
        application().messageBox("Sei sicuro di voler eliminare il Contratto?", "Messaggio di avviso",
                                 ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES)
        return;
    db::Query& q = contratti();
    const long long id = idCorrente();
    // The list stays on the contract before the deleted one (the next one for the first).
    q.prior();
    long long dopo = idCorrente();
    if (dopo == id) {
        q.next();
        dopo = idCorrente();
    }
    q.locate("Id", db::Value(id));
    cemetery::EliminazioneContratto esito;
    try {
        esito = cemetery::EliminaContratto(form_DB->Connessione, id);
    } catch (const db::DatabaseError& e) {
        application().messageBox("Il Contratto non è stato eliminato:\n" + std::string(e.what()), "Messaggio di errore",
                                 ui::MB_OK | ui::MB_ICONERROR);
        return;
    }
    if (!esito.eliminato) {
        application().messageBox(esito.motivo, "Messaggio di avviso", ui::MB_OK | ui::MB_ICONWARNING);
        return;
    }
    q.requery();
    if (dopo != id) q.locate("Id", db::Value(dopo));
    btnRequeryClick();
    if (esito.articoliMossi > 0) rileggiSeAperta(form_DB->Table1);
}

void TfrmGrigliaContratti::btnAttivitaRicercheVelociClick() {
    const std::optional<cemetery::CondizioniContratti> c = condizioni(*this);
    if (!c) return;
    CondizioneContratti = c->condizione;
    if (!frmGrigliaRicercheVeloci) {
        FunzioneNonDisponibile(application());
        return;
    }
    frmGrigliaRicercheVeloci->btnResetFiltriClick();
    frmGrigliaRicercheVeloci->showModal();
}
