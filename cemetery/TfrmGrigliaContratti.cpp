#include "cemetery/TfrmGrigliaContratti.h"

#include "cemetery/TfrmGrigliaDefunti.h"
#include "cemetery/TfrmGrigliaRicercheVeloci.h"
#include "cemetery/contract_rows.h"
#include "cemetery/contract_rules.h"
#include "documents/numbering.h"
#include "platform/os/datetime.h"
#include "shared/Tform_DB.h"
#include "shared/form_services.h"
#include "shared/record_defaults.h"

TfrmGrigliaContratti* frmGrigliaContratti = nullptr;

namespace {

db::Query& contratti() { return form_DB->TableContrattiTestata; }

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

// The contracts' list: numbered by their own rule, deleted with their rows and deceased links (refused while a
// row is billed), their rows and deceased read for the card.
sales::ListKind elencoContratti() {
    return {.titolo = "Contratti",
            .aiuto = 21000,
            .colonne = {{"Numero", "Numero", 70}, {"Data", "Data", 82}, {"Cliente", "Cliente", 320},
                        {"Note", "Note", 380}},
            .tabella = "ContrattiTestata",
            .righe = {sales::RigheDellaTabella(form_DB->TableContrattiRighe, cemetery::RigheContratto()),
                      {form_DB->TableContrattiDefunti, "ContrattiDefunti", "Testata_ID", "Defunto"}},
            .editore = "frmContrattiDettaglio",
            .comeEditore = &sales::EditoreCome<ContractCard>,
            .crea =
                [](const sales::NuovoDocumento&) {
                    return sales::CreaDocumento(form_DB->Connessione, "ContrattiTestata", "Id", nuovoContratto);
                },
            .domanda = "Sei sicuro di voler eliminare il Contratto?",
            .elimina =
                [](db::Connection& c, long long id) {
                    const cemetery::EliminazioneContratto esito = cemetery::EliminaContratto(c, id);
                    if (!esito.eliminato) throw sales::EliminazioneRifiutata(esito.motivo);
                },
            .nonEliminato = "Il Contratto non è stato eliminato:\n",
            .dopoEliminazione = {&form_DB->Table1},
            .primaDellEditore = [] { form_DB->Table1.setFilter("Annullato = false"); },
            .dopoLEditore = [] { form_DB->Table1.setFilter("Annullato = false"); }};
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
             .resetButton = &BitBtn3}),
      documenti(*this, {ToolBar1, DBGrid1, lista, btnRequery}, elencoContratti()) {
    clientWidth = 1000;
    clientHeight = 640;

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
    btnRequery.tabStop = false;

    DBGrid1.hint = "Le righe rosse identificano  i contratti ancora aperti";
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
