#include "sales/TfrmGrigliaFatture.h"

#include <exception>
#include <optional>

#include "documents/instalments.h"
#include "documents/numbering.h"
#include "platform/os/datetime.h"
#include "sales/invoice_delete.h"
#include "sales/series_choosers.h"
#include "shared/Tform_DB.h"
#include "shared/export_mail.h"
#include "shared/form_services.h"
#include "shared/record_defaults.h"

TfrmGrigliaFatture* frmGrigliaFatture = nullptr;

namespace {

db::Query& fatture() { return form_DB->Table3; }

// A lookup's key when it shows a choice.
std::optional<long long> sceltaDi(const ui::DBLookupComboBox& box) {
    if (box.text().empty() || box.keyValue().isNull()) return std::nullopt;
    return box.keyValue().asInteger();
}

bool opzione(const char* colonna) { return form_DB->TableOpzioni.fieldByName(colonna).asBoolean(); }
long long chiaveOpzione(const char* colonna) { return form_DB->TableOpzioni.fieldByName(colonna).asLargeInt(); }

void rileggi(db::Query& q, const std::string& testo) {
    q.setFilter("");
    q.close();
    q.sql.setText(testo);
    q.open();
}

}  // namespace

TfrmGrigliaFatture::TfrmGrigliaFatture(ui::Application& app)
    : ui::Form(app, "frmGrigliaFatture"),
      DBGrid1(this, "DBGrid1", &form_DB->Source3),
      lista(*this, &ToolBar1, DBGrid1,
            {.query = fatture(),
             .clearMore = [this] { BitBtn3Click(); },
             .resetButton = &BitBtn3,
             .alsoReload = {&form_DB->Table4, &form_DB->Table7, &form_DB->Table5, &form_DB->TableModPaga,
                            &form_DB->TableSerieFatturazione}}) {
    setCaption("Fatture");
    helpContext = 4050;
    windowState = ui::WindowState::Maximized;
    clientWidth = 1200;
    clientHeight = 700;

    ToolBar1.arrange({&ToolBar1.spdHelp, &ToolBar1.spdAggiorna, &spdEsportaDocumento, &ToolBar1.spdIndietro,
                      &ToolBar1.spdElimina, &ToolBar1.spdInserisci, &ToolBar1.spdAvanti});

    GroupBox1.align = ui::Align::Bottom;
    const std::pair<ui::Label*, ui::Control*> etichette[] = {
        {&Label1, &txtDaNumero}, {&Label2, &txtANumero},        {&Label3, &maskDaData},        {&Label4, &maskAData},
        {&Label5, &txtSerie},    {&Label6, &DBLookupComboBox1}, {&Label7, &DBLookupComboBox2}, {&Label8, &DBLookupComboBox3}};
    for (auto [etichetta, campo] : etichette) etichetta->focusControl = campo;
    const struct {
        ui::DBLookupComboBox* box;
        db::DataSource* sorgente;
        const char* elenco;
    } lookups[] = {{&DBLookupComboBox1, &form_DB->Source7, "NominativoVisualizzato"},
                   {&DBLookupComboBox2, &form_DB->Source5, "Banca"},
                   {&DBLookupComboBox3, &form_DB->SourceModPaga, "Descrizione"}};
    for (const auto& l : lookups) {
        l.box->setListSource(l.sorgente);
        l.box->keyField = "Id";
        l.box->listField = l.elenco;
        l.box->bounds.width = 220;
        l.box->onClick = [this] { FiltraClick(); };
        l.box->onKeyDown = [this, box = l.box](ui::Key& key, ui::ShiftState) {
            if (key == ui::Key::Backspace || key == ui::Key::Delete) {
                box->setKeyValue(db::Value(0));
                FiltraClick();
            } else if (key == ui::Key::Enter) {
                FiltraClick();
            }
        };
    }
    btnRequery.setVisible(false);

    DBGrid1.readOnly = true;
    DBGrid1.addColumn("SerieFatturazione", "Serie", 60);
    DBGrid1.addColumn("Num", "Numero", 70);
    DBGrid1.addColumn("Data", "Data", 90);
    DBGrid1.addColumn("DatiTrasmissione_ProgressivoInvio", "Num. Invio", 80);
    DBGrid1.addColumn("Cliente", "Cliente", 360);
    DBGrid1.addColumn("TotFattura", "Importo", 100).money = true;

    // Enter searches in the number and series boxes; the series searches at every change.
    for (ui::Edit* box : {&txtDaNumero, &txtANumero, &txtSerie})
        box->onKeyDown = [this](ui::Key& key, ui::ShiftState) {
            if (key == ui::Key::Enter) FiltraClick();
        };
    txtSerie.onChange = [this] {
        if (!resetting_) FiltraClick();
    };
    // In a date box Enter searches; Escape empties it, goes on to the customer and searches.
    for (ui::MaskEdit* data : {&maskDaData, &maskAData})
        data->onKeyDown = [this, data](ui::Key& key, ui::ShiftState) {
            if (key == ui::Key::Enter) {
                FiltraClick();
            } else if (key == ui::Key::Escape) {
                data->clear();
                DBLookupComboBox1.setFocus();
                FiltraClick();
            }
        };

    Filtra.onClick = [this] { FiltraClick(); };
    btnRequery.onClick = [this] { btnRequeryClick(); };
    ToolBar1.spdAvanti.onClick = DBGrid1.onDblClick = [this] { spdAvantiClick(); };
    ToolBar1.spdInserisci.onClick = [this] { spdInserisciClick(); };
    ToolBar1.spdElimina.onClick = [this] { spdEliminaClick(); };
    spdEsportaDocumento.onClick = [this] { spdEsportaDocumentoClick(); };
}

void TfrmGrigliaFatture::FiltraClick() {
    const sales::FiltroFatture f = sales::CreaFiltroFatture({
        .daNumero = txtDaNumero.text(),
        .aNumero = txtANumero.text(),
        .daData = maskDaData.text(),
        .aData = maskAData.text(),
        .serie = txtSerie.text(),
        .cliente = sceltaDi(DBLookupComboBox1),
        .banca = sceltaDi(DBLookupComboBox2),
        .modPagamento = sceltaDi(DBLookupComboBox3),
    });
    if (!f.messaggio.empty()) {
        application().messageBox(f.messaggio, "Messaggio di errore", ui::MB_OK);
        switch (f.campo) {
            case sales::CampoRicercaFatture::DaNumero: txtDaNumero.setFocus(); break;
            case sales::CampoRicercaFatture::ANumero: txtANumero.setFocus(); break;
            case sales::CampoRicercaFatture::DaData: maskDaData.setFocus(); break;
            case sales::CampoRicercaFatture::AData: maskAData.setFocus(); break;
            case sales::CampoRicercaFatture::Nessuno: break;
        }
        return;
    }
    if (!f.filtro.empty()) fatture().setFiltered(true);
    fatture().setFilter(f.filtro);
}

void TfrmGrigliaFatture::BitBtn3Click() {
    resetting_ = true;
    try {
        fatture().setFilter("");
        for (ui::TextControl* box :
             std::initializer_list<ui::TextControl*>{&txtDaNumero, &txtANumero, &maskDaData, &maskAData, &txtSerie})
            box->clear();
        for (ui::DBLookupComboBox* box : {&DBLookupComboBox1, &DBLookupComboBox2, &DBLookupComboBox3})
            box->setKeyValue(db::Value(0));
    } catch (...) {
        resetting_ = false;
        throw;
    }
    resetting_ = false;
}

void TfrmGrigliaFatture::spdAggiornaClick() { lista.reload(); }

void TfrmGrigliaFatture::btnRequeryClick() {
    const std::string id = std::to_string(fatture().fieldByName("ID").asLargeInt());
    rileggi(form_DB->Table4, "select * from fattdett where NumFatt = " + id + " order by NumeroRiga");
    rileggi(form_DB->TableFatturaContrattiRighe,
            "select * from FatturaContrattiRighe where Fattura_ID = " + id + " order by Data,NumeroRiga");
    rileggi(form_DB->TableFatturaPreventiviRighe,
            "select * from FatturaPreventiviRighe where Fattura_ID = " + id + " order by Data");
    rileggi(form_DB->TableFatturaScadenze,
            "select * from FatturaScadenze where Fattura_ID = " + id + " order by DataScadenza,Numero");
    rileggi(form_DB->TableFatturaAllegati,
            "select * from Fattura_Allegati where Fattura_Id = " + id + " order by NomeAttachment");
}

InvoiceEditor* TfrmGrigliaFatture::editor() {
    auto* e = dynamic_cast<InvoiceEditor*>(application().findForm("Form7"));
    if (!e) FunzioneNonDisponibile(application());
    return e;
}

void TfrmGrigliaFatture::spdAvantiClick() {
    if (fatture().isEmpty() || fatture().fieldByName("ID").isNull()) return;
    if (InvoiceEditor* e = editor()) apriEditore(*e, false);
}

void TfrmGrigliaFatture::apriEditore(InvoiceEditor& e, bool nuova) {
    form_DB->Table1.setFilter("Annullato = false");
    btnRequeryClick();
    e.showInvoice(nuova);
    form_DB->Table16.setFilter("");
    form_DB->Table1.setFilter("Annullato = false");
}

void TfrmGrigliaFatture::spdInserisciClick() {
    // Without the editor nothing would show the new invoice: none is made.
    InvoiceEditor* e = editor();
    if (!e) return;
    BitBtn3Click();
    db::Query& q = fatture();
    const bool storico = StoricoAttivo;
    const os::DateTime oggi = os::today();
    const int anno = storico && AnnoStorico > 0 ? AnnoStorico : os::decode(oggi).year;
    const bool multipla = !storico && form_DB->Table12.active() && !form_DB->Table12.isEmpty() &&
                          form_DB->Table12.fieldByName("FatturazioneMultipla").asBoolean();
    std::optional<std::string> serie;
    if (multipla && frmSceltaSerieFatturazione) {
        // The chooser leaves its choice in the new row, which is then dropped: the numbering stores the invoice.
        q.append();
        try {
            frmSceltaSerieFatturazione->showModal();
        } catch (...) {
            q.cancel();
            throw;
        }
        const db::Field& scelta = q.fieldByName("SerieFatturazione");
        if (!scelta.isNull()) serie = scelta.asString();
        q.cancel();
    }
    const sales::Numerazione n = sales::NumerazioneNuovaFattura(storico, anno, multipla, serie,
                                                                opzione("NumerazioneUnicaNoteCredito"));
    sales::NuovaFattura v;
    // In history mode the invoice belongs to the year shown, whose numbers it follows.
    v.data = os::decode(oggi).year == anno ? oggi : os::encodeDate(anno, 12, 31);
    v.ritAccontoAziende = opzione("RitenutaAcconto");
    v.bancaId = chiaveOpzione("Bank_ID");
    v.modPagamentoId = chiaveOpzione("ModPagamento_Id");
    sales::NumeriFattura numeri;
    try {
        numeri = sales::CreaFatturaNumerata(form_DB->Connessione, n, v, [](db::Query& nuova) {
            ApplicaPersonalizzazioni("fattura", nuova, form_DB->TablePersonalizzazioni);
        });
    } catch (const std::exception& errore) {
        application().messageBox(std::string("La fattura non è stata creata:\n") + errore.what(), "Messaggio di errore",
                                 ui::MB_OK | ui::MB_ICONERROR);
        return;
    }
    q.requery();
    const auto apri = [this, e] {
        e->paymentMethodChosen();
        apriEditore(*e, true);
    };
    if (q.locate("ID", db::Value(numeri.id)))
        apri();
    else
        sullaFattura(numeri.id, apri);  // a history invoice outside the period shown
}

void TfrmGrigliaFatture::eliminaFattura(bool chiedi) {
    db::Query& q = fatture();
    if (q.isEmpty() || q.fieldByName("ID").isNull()) return;
    if (chiedi &&
        application().messageBox("Sei sicuro di voler eliminare la fattura?", "Messaggio di avviso",
                                 ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES)
        return;
    const long long id = q.fieldByName("ID").asLargeInt();
    // What the editor left unsaved in the row goes with it.
    if (q.state() == db::DataSetState::Edit || q.state() == db::DataSetState::Insert) q.cancel();
    try {
        sales::EliminaFattura(form_DB->Connessione, id);
    } catch (const sales::DocumentoNonCalcolabile& rifiuto) {
        application().messageBox(rifiuto.what(), "Messaggio di errore", ui::MB_OK | ui::MB_ICONERROR);
        return;
    } catch (const std::exception& errore) {
        application().messageBox(std::string("Impossibile eliminare la fattura: nulla è stato modificato.\n") +
                                     errore.what(),
                                 "Messaggio di errore", ui::MB_OK | ui::MB_ICONERROR);
        return;
    }
    q.requery();
    btnRequeryClick();
    for (db::Query* altra : {&form_DB->Table15, &form_DB->Table16, &form_DB->TableContrattiRighe, &form_DB->Table1})
        if (altra->active()) altra->requery();
}

void TfrmGrigliaFatture::spdEsportaDocumentoClick() {
    db::Query& q = fatture();
    if (q.isEmpty() || q.fieldByName("ID").isNull()) return;
    const long long num = q.fieldByName("Num").asLargeInt();
    const db::Field& data = q.fieldByName("Data");
    const int anno = data.isNull() ? 0 : os::decode(data.asDateTime()).year;
    const std::string file = FileEsportazioneDocumento(
        "Fattura_", sales::NumeroNelNomeFile(num, q.fieldByName("SerieFatturazione").asString()), anno);
    EsportaEInviaDocumento(8, file, sales::OggettoEmailFattura(num, data.asString()),
                           EmailCliente(q.fieldByName("Cliente_ID").asLargeInt()));
}

void TfrmGrigliaFatture::sullaFattura(long long id, const std::function<void()>& azione) {
    db::Query& q = fatture();
    const std::string testo = q.sql.text();
    const std::string filtro = q.filter();
    const bool filtrata = q.filtered();
    struct Ripristino {
        db::Query& q;
        const std::string& testo;
        const std::string& filtro;
        bool filtrata;
        long long id;
        ~Ripristino() {
            try {
                q.close();
                q.sql.setText(testo);
                q.open();
                q.setFiltered(filtrata);
                q.setFilter(filtro);
                q.locate("ID", db::Value(id));
            } catch (...) {
            }
        }
    } ripristino{q, testo, filtro, filtrata, id};
    q.setFilter("");
    q.close();
    q.sql.setText("select * from fattura where ID = " + std::to_string(id));
    q.open();
    azione();
}

void TfrmGrigliaFatture::showInvoiceById(long long id) { sullaFattura(id, [this] { spdAvantiClick(); }); }
