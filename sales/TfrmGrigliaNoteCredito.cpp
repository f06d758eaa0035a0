#include "sales/TfrmGrigliaNoteCredito.h"

#include <exception>
#include <optional>

#include "documents/numbering.h"
#include "platform/os/datetime.h"
#include "platform/ui/form_table.h"
#include "sales/credit_note_delete.h"
#include "sales/credit_note_filter.h"
#include "sales/series_choosers.h"
#include "shared/Tform_DB.h"
#include "shared/date_box.h"
#include "shared/form_services.h"
#include "shared/record_defaults.h"

TfrmGrigliaNoteCredito* frmGrigliaNoteCredito = nullptr;

namespace {

db::Query& note() { return form_DB->TableNotaCredito; }

CreditNoteEditor* editor(ui::Application& app) { return dynamic_cast<CreditNoteEditor*>(app.findForm("frmNotaCredito")); }

// The year whose numbers a note added in history mode follows: that of the period the main window shows.
int annoStorico(ui::Application& app) {
    if (ui::Form* principale = app.findForm("Form1"))
        if (auto* da = dynamic_cast<ui::TextControl*>(ui::findControl(*principale, "maskDa")))
            if (const auto d = sales::LeggiDataDocumento(da->text())) return os::decode(*d).year;
    return os::decode(os::today()).year;
}

// What a date box gives the search: a date typed to its end that does not exist (or has a year below 1000) is
// said and left out.
std::string dataCasella(ui::Application& app, const ui::MaskEdit& casella) {
    const LetturaData d = LeggiCasellaData(casella.text());
    if (d.stato != StatoData::NonValida) return casella.text();
    app.messageBox(MessaggioDataErrata(d), "Messaggio di errore", ui::MB_OK);
    return "";
}

void rileggi(db::Query& q, const std::string& sql) {
    q.setFilter("");
    q.close();
    q.sql.setText(sql);
    q.open();
}

}  // namespace

TfrmGrigliaNoteCredito::TfrmGrigliaNoteCredito(ui::Application& app)
    : ui::Form(app, "frmGrigliaNoteCredito"),
      DBGrid1(this, "DBGrid1", &form_DB->SourceNotaCredito),
      lista(*this, &ToolBar1, DBGrid1,
            {.query = note(),
             .searchLookups = {{&DBLookupComboBox1, "Cliente_ID"}},
             .moreCriteria =
                 [this] {
                     return sales::CriteriNoteCredito(
                         {Edit2.text(), dataCasella(application(), maskDaData),
                          dataCasella(application(), maskAData), txtSerie.text()});
                 },
             .clearMore = [this] { svuotaFiltri(); },
             .deleteQuestion = "Sei sicuro di voler eliminare la nota di credito?",
             .insertKeepsSearch = true}) {
    setCaption("Note di Credito");
    helpContext = 19100;
    windowState = ui::WindowState::Maximized;
    position = ui::FormPosition::ScreenCenter;
    clientWidth = 1000;
    clientHeight = 640;

    ToolBar1.arrange({&ToolBar1.spdHelp, &ToolBar1.spdAggiorna, &ToolBar1.spdIndietro, &ToolBar1.spdElimina,
                      &ToolBar1.spdInserisci, &ToolBar1.spdAvanti});
    ToolBar1.spdAvanti.onClick = [this] { spdAvantiClick(); };
    ToolBar1.spdInserisci.onClick = [this] { spdInserisciClick(); };
    ToolBar1.spdElimina.onClick = [this] { spdEliminaClick(); };
    ToolBar1.spdAggiorna.onClick = [this] {
        lista.reload();
        if (form_DB->Table2.active()) form_DB->Table2.requery();
    };
    DBGrid1.onDblClick = [this] { spdAvantiClick(); };
    btnRequery.setVisible(false);
    btnRequery.onClick = [this] { btnRequeryClick(); };

    Panel1.align = ui::Align::Bottom;
    Label1.font.bold = true;
    Label2.focusControl = &DBLookupComboBox1;
    Label3.focusControl = &Edit2;
    Label4.focusControl = &maskDaData;
    Label5.focusControl = &maskAData;
    Label6.focusControl = &txtSerie;
    DBLookupComboBox1.setListSource(&form_DB->Source7);
    DBLookupComboBox1.keyField = "Id";
    DBLookupComboBox1.listField = "NominativoVisualizzato";
    DBLookupComboBox1.bounds.width = 250;
    for (ui::TextControl* box : std::initializer_list<ui::TextControl*>{&Edit2, &maskDaData, &maskAData, &txtSerie}) {
        box->bounds.width = 100;
        box->onChange = [this] {
            if (!svuotando_) lista.search();
        };
    }
    // Esc empties a date (which filters again) and goes back to the customer.
    for (ui::MaskEdit* data : {&maskDaData, &maskAData})
        data->onKeyDown = [this, data](ui::Key& key, ui::ShiftState) {
            if (key != ui::Key::Escape) return;
            data->clear();
            DBLookupComboBox1.setFocus();
        };

    DBGrid1.addColumn("SerieFatturazione", "Serie", 50);
    DBGrid1.addColumn("Num", "Numero", 70);
    DBGrid1.addColumn("Data", "Data", 80);
    DBGrid1.addColumn("DatiTrasmissione_ProgressivoInvio", "Num. Invio", 80);
    DBGrid1.addColumn("Cliente", "Cliente", 380);
    DBGrid1.addColumn("TotFattura", "Totale ", 100).money = true;
}

void TfrmGrigliaNoteCredito::svuotaFiltri() {
    svuotando_ = true;
    Edit2.clear();
    maskDaData.clear();
    maskAData.clear();
    svuotando_ = false;
}

void TfrmGrigliaNoteCredito::open() {
    lista.reset();  // the filter, the customer, the number and the dates; the series stays
    showModal();
    for (db::Query* q : {&form_DB->Table3, &form_DB->Table4, &note(), &form_DB->TableNCRighe})
        q->setFilter("");
    if (form_DB->TableFatturaScadenze.active() && form_DB->TableFatturaScadenze.recordCount() > 0)
        form_DB->TableFatturaScadenze.setFilter("");
}

void TfrmGrigliaNoteCredito::btnRequeryClick() {
    const std::string id =
        std::to_string(note().active() && !note().isEmpty() ? note().fieldByName("Id").asLargeInt() : 0);
    rileggi(form_DB->TableNCRighe,
            "select * from NotaCreditoRighe where NotaCredito_ID = " + id + " order by NumeroRiga");
    rileggi(form_DB->TableFatturaScadenze,
            "select * from FatturaScadenze where Fattura_ID = " + id + " order by DataScadenza,Numero");
    rileggi(form_DB->TableFatturaAllegati,
            "select * from Fattura_Allegati where Fattura_Id = " + id + " order by NomeAttachment");
}

void TfrmGrigliaNoteCredito::spdAvantiClick() {
    if (note().isEmpty()) return;
    CreditNoteEditor* e = editor(application());
    if (!e) {
        FunzioneNonDisponibile(application());
        return;
    }
    btnRequeryClick();
    e->showCreditNote(false);
    note().setFilter("");
}

void TfrmGrigliaNoteCredito::spdInserisciClick() {
    CreditNoteEditor* e = editor(application());
    if (!e) {
        FunzioneNonDisponibile(application());
        return;
    }
    db::Query& opzioni = form_DB->TableOpzioni;
    note().setFilter("");
    sales::Numerazione n;
    n.notaCredito = true;
    n.storico = StoricoAttivo;
    n.numerazioneUnicaNoteCredito = opzioni.fieldByName("NumerazioneUnicaNoteCredito").asBoolean();
    if (StoricoAttivo) {
        n.annoStorico = annoStorico(application());
    } else if (form_DB->Table12.active() && form_DB->Table12.fieldByName("FatturazioneMultipla").asBoolean()) {
        // The chooser sets the series of a row being inserted; the note itself is stored below, numbered in it.
        n.fatturazioneMultipla = true;
        note().append();
        frmSceltaFatturazioneNotaCr->showModal();
        n.serie = note().fieldByName("SerieFatturazione").asString();
        note().cancel();
    }
    sales::NuovaFattura v;
    v.data = os::today();
    // In history mode the note belongs to the year shown, whose numbers it follows.
    if (StoricoAttivo && os::decode(v.data).year != n.annoStorico) v.data = os::encodeDate(n.annoStorico, 12, 31);
    v.ritAccontoAziende = opzioni.fieldByName("RitenutaAcconto").asBoolean();
    v.bancaId = opzioni.fieldByName("Bank_ID").asLargeInt();
    v.modPagamentoId = opzioni.fieldByName("ModPagamento_Id").asLargeInt();

    // The numbers are read and the note stored under the archive's write lock: no other workstation takes them.
    try {
        db::Transaction t(form_DB->Connessione);
        const bool salvata = listcard::insertRow(note(), "Id", [&](db::Query& q) {
            sales::NumeriFattura numeri;
            numeri.num = sales::ProssimoNumeroFattura(form_DB->Connessione, n);
            numeri.numeroInterno = sales::ProssimoNumeroTrasmissione(form_DB->Connessione, n);
            sales::CompilaNuovaFattura(q, n, v, numeri);
            ApplicaPersonalizzazioni("fatturaNotaCredito", q, form_DB->TablePersonalizzazioni);
        });
        if (!salvata) return;
        t.commit();
    } catch (const std::exception& errore) {
        // The archive could not give the numbers (another workstation holding it, a read refused): nothing stays.
        if (note().state() == db::DataSetState::Insert) note().cancel();
        application().messageBox(std::string("La nota di credito non è stata creata:\n") + errore.what(),
                                 "Messaggio di errore", ui::MB_OK | ui::MB_ICONERROR);
        return;
    }

    // A note the list's statement does not show (in history mode, dated today outside the period shown) is opened
    // on a statement of its own, so that the editor works on it and on no other note.
    const long long nuova = form_DB->Connessione.lastInsertId();
    std::optional<std::string> elenco;
    if (note().isEmpty() || note().fieldByName("Id").asLargeInt() != nuova) {
        elenco = note().sql.text();
        rileggi(note(), "select * from Fattura where Id = " + std::to_string(nuova));
    }
    try {
        btnRequeryClick();
        e->paymentMethodChosen();
        e->showCreditNote(true);
    } catch (...) {
        if (elenco) rileggi(note(), *elenco);
        throw;
    }
    if (elenco) rileggi(note(), *elenco);
    note().setFilter("");
}

void TfrmGrigliaNoteCredito::eliminaNota(bool chiedi) {
    if (!note().active() || note().isEmpty()) return;
    if (chiedi &&
        application().messageBox("Sei sicuro di voler eliminare la nota di credito?", "Messaggio di avviso",
                                 ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES)
        return;
    note().cancel();  // an edit of the editor's goes with the note
    const long long id = note().fieldByName("Id").asLargeInt();
    try {
        sales::EliminaNotaCredito(form_DB->Connessione, id);
    } catch (const std::exception& e) {
        application().messageBox(std::string("La nota di credito non è stata eliminata: ") + e.what(),
                                 "Messaggio di errore", ui::MB_OK | ui::MB_ICONERROR);
        return;
    }
    note().requery();
    if (form_DB->Table1.active()) form_DB->Table1.requery();  // the stock the note had given back
    btnRequeryClick();
}
