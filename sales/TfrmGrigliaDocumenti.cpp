#include "sales/TfrmGrigliaDocumenti.h"

#include <algorithm>

#include "platform/db/connection.h"
#include "platform/os/format.h"
#include "sales/series_choosers.h"
#include "shared/Tform_DB.h"
#include "shared/export_mail.h"
#include "shared/form_services.h"
#include "shared/record_defaults.h"
#include "shared/record_persistence.h"

TfrmGrigliaPreventivi* frmGrigliaPreventivi = nullptr;
TfrmGrigliaOrdiniClienti* frmGrigliaOrdiniClienti = nullptr;
TfrmGrigliaDDT* frmGrigliaDDT = nullptr;
TfrmGrigliaConti* frmGrigliaConti = nullptr;

namespace sales {
namespace {

// What differs from one list to the other.
struct Lista {
    const char* nome;
    const char* titolo;
    int aiuto;
    db::Query Tform_DB::*testata;
    db::DataSource Tform_DB::*sorgente;
    db::Query Tform_DB::*righe;
    const char* editor;
    const char* griglia;
    const char* personalizzazioni;
    const char* domanda;
    std::vector<db::Query Tform_DB::*> ricarica;
};

const Lista& datiLista(DocumentoVendita tipo) {
    static const Lista preventivi{"frmGrigliaPreventivi", "Preventivi", 18200, &Tform_DB::Table16,
                                  &Tform_DB::Source16, &Tform_DB::Table11, "frmPreventivi",
                                  "frmGrigliaPreventivi_Griglia",
                                  // not the table's name: the quotes' defaults are stored under this key
                                  "PreventiviTestata", "Sei sicuro di voler eliminare il preventivo?",
                                  {&Tform_DB::Table7, &Tform_DB::Table8, &Tform_DB::Table11}};
    static const Lista ordini{"frmGrigliaOrdiniClienti", "Ordini Clienti", 14000,
                              &Tform_DB::TableOrdiniClientiTestata, &Tform_DB::SourceOrdiniClientiTestata,
                              &Tform_DB::TableOrdiniClientiRighe, "frmOrdiniClienti", "frmGrigliaOrdiniClienti",
                              "OrdiniClientiTestata", "Sei sicuro di voler eliminare l' ordine?",
                              {&Tform_DB::TableOrdiniClientiRighe, &Tform_DB::Table7}};
    static const Lista ddt{"frmGrigliaDDT", "Documenti di Trasporto Clienti", 18600, &Tform_DB::Table13,
                           &Tform_DB::Source13, &Tform_DB::TableDDTRighe, "frmDDT", "frmGrigliaDDT_Griglia", "Ddt",
                           "Sei sicuro di voler eliminare il DDT??", {&Tform_DB::TableDDTRighe}};
    static const Lista buoni{"frmGrigliaConti", "Buoni", 18500, &Tform_DB::Table15, &Tform_DB::Source15,
                             &Tform_DB::Table14, "frmConto", "frmGrigliaConti_Griglia", "TotaliCo",
                             "Sei sicuro di voler eliminare il Buono ??", {&Tform_DB::Table14, &Tform_DB::Table7}};
    switch (tipo) {
    case DocumentoVendita::Preventivo: return preventivi;
    case DocumentoVendita::OrdineCliente: return ordini;
    case DocumentoVendita::Ddt: return ddt;
    case DocumentoVendita::Buono: break;
    }
    return buoni;
}

std::vector<db::Query*> daRicaricare(DocumentoVendita tipo) {
    std::vector<db::Query*> q;
    for (auto membro : datiLista(tipo).ricarica) q.push_back(&(form_DB->*membro));
    return q;
}

void colonne(ui::DBGrid& g, DocumentoVendita tipo) {
    switch (tipo) {
    case DocumentoVendita::Preventivo:
        g.addColumn("Data", "Data", 74);
        g.addColumn("Numero", "Numero", 130);
        g.addColumn("Cliente", "Cliente", 320);
        g.addColumn("TotalePreventivo", "Totale Preventivo", 109);
        g.addColumn("Note", "Note", 176);
        break;
    case DocumentoVendita::OrdineCliente:
        g.addColumn("NumeroInterno", "N° Interno", 65);
        g.addColumn("Numero", "Numero", 55);
        g.addColumn("Data", "Data", 66);
        g.addColumn("Cliente", "Cliente", 442);
        g.addColumn("CodiceCig", "CodiceCig", 163);
        g.addColumn("TotaleOrdine", "Totale", 118);
        break;
    case DocumentoVendita::Ddt:
        g.addColumn("Numero", "Numero", 114);
        g.addColumn("Data", "Data", 124);
        g.addColumn("SerieFatturazione", "Serie");
        g.addColumn("Cliente", "Cliente", 508);
        break;
    case DocumentoVendita::Buono:
        g.addColumn("Numero", "Numero", 165);
        g.addColumn("Data", "Data", 123);
        g.addColumn("TotFattura", "Totale Buono", 135);
        break;
    }
}

// The light green of the criteria box.
constexpr ui::Color verdeChiaro = ui::rgb(128, 255, 128);

}  // namespace

GrigliaDocumenti::GrigliaDocumenti(ui::Application& app, DocumentoVendita tipo)
    : ui::Form(app, datiLista(tipo).nome),
      DBGrid1(this, "DBGrid1", &(form_DB->*datiLista(tipo).sorgente)),
      PopupMenu1(this, DBGrid1, datiLista(tipo).griglia),
      lista(*this, &ToolBar1, DBGrid1,
            {.query = form_DB->*datiLista(tipo).testata,
             .key = Tabelle(tipo).chiave,
             .moreCriteria = [this] { return FiltroLista(tipo_, criteri()); },
             .clearMore =
                 [this] {
                     for (ui::Edit* e : {&Edit2, Edit1.get(), txtSerie.get()})
                         if (e) e->clear();
                     maskDaData.clear();
                     maskAData.clear();
                     DBLookupComboBox1.setKeyValue(db::Value(0));
                 },
             .insertKeepsSearch = true}),
      tipo_(tipo) {
    const Lista& l = datiLista(tipo);
    setCaption(l.titolo);
    helpContext = l.aiuto;
    windowState = ui::WindowState::Maximized;
    position = ui::FormPosition::ScreenCenter;
    clientWidth = 1000;
    clientHeight = 640;

    ToolBar1.spdAvanti.setCaption(tipo == DocumentoVendita::Ddt ? "Modifica" : "Avanti");
    ToolBar1.arrange({&ToolBar1.spdHelp, &ToolBar1.spdAggiorna, &spdEsportaDocumento, &ToolBar1.spdIndietro,
                      &ToolBar1.spdElimina, &ToolBar1.spdInserisci, &ToolBar1.spdAvanti});
    spdEsportaDocumento.setVisible(tipo == DocumentoVendita::Preventivo || tipo == DocumentoVendita::Buono);
    btnRequery.setVisible(false);

    GroupBox1.align = ui::Align::Bottom;
    GroupBox1.color = verdeChiaro;
    if (tipo == DocumentoVendita::OrdineCliente) {
        Label5 = std::make_unique<ui::Label>(&GroupBox1, "Label5", "Numero interno");
        Edit1 = std::make_unique<ui::Edit>(&GroupBox1, "Edit1");
    }
    if (tipo == DocumentoVendita::Ddt) {
        Label6 = std::make_unique<ui::Label>(&GroupBox1, "Label6", "Serie");
        txtSerie = std::make_unique<ui::Edit>(&GroupBox1, "txtSerie");
    }
    // The criteria in reading order: number, internal number, dates, series, customer.
    std::vector<std::pair<ui::Label*, ui::Control*>> campi{{&Label1, &Edit2}};
    if (Edit1) campi.push_back({Label5.get(), Edit1.get()});
    campi.push_back({&Label2, &maskDaData});
    campi.push_back({&Label3, &maskAData});
    if (txtSerie) campi.push_back({Label6.get(), txtSerie.get()});
    campi.push_back({&Label4, &DBLookupComboBox1});
    for (auto [etichetta, campo] : campi) {
        etichetta->focusControl = campo;
        etichetta->setParent(nullptr);
        etichetta->setParent(&GroupBox1);
        campo->setParent(nullptr);
        campo->setParent(&GroupBox1);
        campo->bounds.width = 170;
    }
    maskDaData.bounds.width = maskAData.bounds.width = 90;
    DBLookupComboBox1.bounds.width = 300;
    DBLookupComboBox1.setListSource(&form_DB->Source7);
    DBLookupComboBox1.keyField = "Id";
    DBLookupComboBox1.listField = "NominativoVisualizzato";

    colonne(DBGrid1, tipo);
    if (tipo == DocumentoVendita::Buono) {
        DBGrid1.hint = "Le righe rosse identificano  i buoni ancora non pagati";
        DBGrid1.showHint = true;
        DBGrid1.onDrawColumnCell = [](int, const ui::GridColumn&, ui::CellStyle& cella) {
            cella.background = form_DB->Table15.fieldByName("Pagato").asBoolean() ? ui::clWhite : ui::clRed;
            cella.font.color = ui::clBlack;
        };
    }

    // Every change of a criterion filters again.
    for (ui::Edit* e : {&Edit2, Edit1.get(), txtSerie.get()})
        if (e) e->onChange = [this] { Filtra(); };
    for (ui::MaskEdit* m : {&maskDaData, &maskAData}) {
        m->onChange = [this] { Filtra(); };
        m->onKeyDown = [this, m](ui::Key& key, ui::ShiftState) {
            if (key != ui::Key::Escape) return;
            m->clear();
            if (tipo_ == DocumentoVendita::Preventivo) DBLookupComboBox1.setFocus();
            else Edit2.setFocus();
        };
    }
    DBLookupComboBox1.onClick = [this] { Filtra(); };
    DBLookupComboBox1.onKeyDown = [this](ui::Key& key, ui::ShiftState) {
        if (key != ui::Key::Backspace && key != ui::Key::Delete) return;
        DBLookupComboBox1.clearValue();
        Filtra();
    };

    ToolBar1.spdAvanti.onClick = [this] { spdAvantiClick(); };
    DBGrid1.onDblClick = [this] { spdAvantiClick(); };
    ToolBar1.spdInserisci.onClick = [this] { spdInserisciClick(); };
    ToolBar1.spdElimina.onClick = [this] { spdEliminaClick(); };
    ToolBar1.spdAggiorna.onClick = [this] { spdAggiornaClick(); };
    spdEsportaDocumento.onClick = [this] { spdEsportaDocumentoClick(); };
    btnRequery.onClick = [this] { btnRequeryClick(); };
}

db::Query& GrigliaDocumenti::righe() const { return form_DB->*datiLista(tipo_).righe; }

CriteriLista GrigliaDocumenti::criteri() const {
    CriteriLista k;
    k.numero = Edit2.text();
    if (Edit1) k.numeroInterno = Edit1->text();
    if (txtSerie) k.serie = txtSerie->text();
    k.daData = maskDaData.text();
    k.aData = maskAData.text();
    if (!DBLookupComboBox1.text().empty() && !DBLookupComboBox1.keyValue().isNull())
        k.cliente = DBLookupComboBox1.keyValue().asInteger();
    return k;
}

void GrigliaDocumenti::Filtra() { lista.search(); }

bool GrigliaDocumenti::editorPresente() {
    ui::Form* f = application().findForm(datiLista(tipo_).editor);
    switch (tipo_) {
    case DocumentoVendita::Preventivo: return dynamic_cast<QuoteEditor*>(f);
    case DocumentoVendita::OrdineCliente: return dynamic_cast<CustomerOrderEditor*>(f);
    case DocumentoVendita::Ddt: return dynamic_cast<DeliveryNoteEditor*>(f);
    case DocumentoVendita::Buono: break;
    }
    return dynamic_cast<VoucherEditor*>(f);
}

void GrigliaDocumenti::mostraEditor(bool nuovo) {
    ui::Application& app = application();
    const std::string nome = datiLista(tipo_).editor;
    switch (tipo_) {
    case DocumentoVendita::Preventivo: formOffering<QuoteEditor>(app, nome).showQuote(nuovo); return;
    case DocumentoVendita::OrdineCliente: formOffering<CustomerOrderEditor>(app, nome).showOrder(nuovo); return;
    case DocumentoVendita::Ddt: formOffering<DeliveryNoteEditor>(app, nome).showDeliveryNote(nuovo); return;
    case DocumentoVendita::Buono: formOffering<VoucherEditor>(app, nome).showVoucher(nuovo); return;
    }
}

void GrigliaDocumenti::btnRequeryClick() {
    const TabelleDocumento t = Tabelle(tipo_);
    db::Query& r = righe();
    r.setFilter("");
    r.close();
    const db::Field& chiave = testata().fieldByName(t.chiave);
    const std::string id = chiave.isNull() ? "0" : std::to_string(chiave.asLargeInt());
    r.sql.setText(std::string("select * from ") + t.righe + " where " + t.collegamento + " = " + id +
                  " order by NumeroRiga");
    r.open();
}

void GrigliaDocumenti::spdAvantiClick() {
    if (testata().isEmpty()) return;
    if (!editorPresente()) {
        FunzioneNonDisponibile(application());
        return;
    }
    btnRequeryClick();
    mostraEditor(false);
}

long long GrigliaDocumenti::numeroStorico() {
    db::Query& q = testata();
    q.setSort("");
    q.requery();  // the period's rows as they stand under the write lock
    long long massimo = 0;
    for (q.first(); !q.eof(); q.next()) massimo = std::max(massimo, q.fieldByName("Numero").asLargeInt());
    return massimo + 1;
}

void GrigliaDocumenti::spdInserisciClick() {
    if (!editorPresente()) {
        FunzioneNonDisponibile(application());
        return;
    }
    db::Query& q = testata();
    q.setFilter("");
    if (tipo_ == DocumentoVendita::Ddt) {
        if (!inserisciDdt()) return;
    } else {
        db::Transaction transazione(form_DB->Connessione);  // the number is read and taken under the write lock
        const long long numero =
            StoricoAttivo ? numeroStorico() : ProssimoNumeroDocumento(form_DB->Connessione, tipo_, {});
        const std::string personalizzazioni = datiLista(tipo_).personalizzazioni;
        const bool ritenuta = form_DB->TableOpzioni.fieldByName("RitenutaAcconto").asBoolean();
        const auto valori = [&](db::Query& riga) {
            riga.fieldByName("Data").setAsDateTime(os::dateOf(Adesso()));
            riga.fieldByName("Storico").setAsBoolean(StoricoAttivo);
            riga.fieldByName("Fatturato").setAsBoolean(false);
            switch (tipo_) {
            case DocumentoVendita::Preventivo:
                riga.fieldByName("Numero").setValue(db::Value(numero));
                riga.fieldByName("RitAccontoAziende").setAsBoolean(ritenuta);
                break;
            case DocumentoVendita::OrdineCliente:
                riga.fieldByName("Numero").setAsString(std::to_string(numero));
                riga.fieldByName("NumeroInterno").setValue(db::Value(numero));
                break;
            default:
                riga.fieldByName("Numero").setValue(db::Value(numero));
                riga.fieldByName("Pagato").setAsBoolean(false);
                break;
            }
            ApplicaPersonalizzazioni(personalizzazioni, riga, form_DB->TablePersonalizzazioni);
        };
        bool inserito = false;
        try {
            inserito = listcard::insertRow(q, Tabelle(tipo_).chiave, valori);
        } catch (...) {
            q.cancel();  // a default that does not convert: no half-made document stays behind
            throw;
        }
        if (!inserito) return;
        transazione.commit();
    }
    mostraEditor(true);
}

bool GrigliaDocumenti::inserisciDdt() {
    db::Query& q = testata();
    const bool perSerie = form_DB->Table12.fieldByName("FatturazioneMultipla").asBoolean();
    q.edit();
    q.insert();
    const os::DateTime adesso = Adesso();
    const os::DateParts ora = os::decode(adesso);
    q.fieldByName("Storico").setAsBoolean(StoricoAttivo);
    q.fieldByName("Data").setAsDateTime(os::dateOf(adesso));
    q.fieldByName("Ora").setAsString(OraDdt(ora.hour, ora.minute));
    q.fieldByName("Fatturato").setAsBoolean(false);
    // The chooser writes the series into the new row, before the number is taken for it.
    if (perSerie) frmSceltaSerieDdt->showModal();
    NumerazioneLista n;
    n.fatturazioneMultipla = perSerie;
    if (const db::Field& serie = q.fieldByName("SerieFatturazione"); !serie.isNull()) n.serie = serie.asString();
    db::Transaction transazione(form_DB->Connessione);
    try {
        q.fieldByName("Numero").setValue(db::Value(ProssimoNumeroDocumento(form_DB->Connessione, tipo_, n)));
        ApplicaPersonalizzazioni("Ddt", q, form_DB->TablePersonalizzazioni);
    } catch (...) {
        q.cancel();
        throw;
    }
    if (!SalvaNuovoRecord(q, "ID")) {
        q.cancel();
        return false;
    }
    transazione.commit();
    return true;
}

void GrigliaDocumenti::elimina(bool chiedi) {
    db::Query& q = testata();
    if (q.isEmpty()) return;
    if (chiedi &&
        application().messageBox(datiLista(tipo_).domanda, "Messaggio di avviso",
                                 ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES)
        return;
    const TabelleDocumento t = Tabelle(tipo_);
    // A change the editor left pending goes with the document.
    if (q.state() == db::DataSetState::Edit || q.state() == db::DataSetState::Insert) q.cancel();
    const long long id = q.fieldByName(t.chiave).asLargeInt();
    const int posizione = q.recNo();
    EsitoEliminazioneDocumento esito;
    try {
        esito = EliminaDocumento(form_DB->Connessione, tipo_, id);
    } catch (const db::DatabaseError& e) {
        application().messageBox(std::string("Impossibile eliminare il documento:\n") + e.what(), "Messaggio di errore",
                                 ui::MB_OK | ui::MB_ICONERROR);
        return;
    }
    // The list on the document before the deleted one (the next one for the first).
    q.requery();
    if (!q.isEmpty()) q.setRecNo(std::clamp(posizione - 1, 1, q.recordCount()));
    db::Query& r = righe();
    if (r.active()) r.requery();
    if (esito.articoliMossi > 0 && form_DB->Table1.active()) form_DB->Table1.requery();
}

void GrigliaDocumenti::spdEsportaDocumentoClick() {
    db::Query& q = testata();
    if (q.isEmpty()) return;
    const bool preventivo = tipo_ == DocumentoVendita::Preventivo;
    const std::string numero = q.fieldByName("Numero").asString();
    const db::Field& data = q.fieldByName("Data");
    const int anno = os::decode(data.isNull() ? os::today() : data.asDateTime()).year;
    const std::string oggetto = std::string(preventivo ? "Preventivo numero" : "Conto numero") + numero +
                                " del : " + (data.isNull() ? "" : os::dateToStr(data.asDateTime()));
    const std::string file = FileEsportazioneDocumento(preventivo ? "Preventivo_" : "Buono_", numero, anno);
    const db::Field& cliente = q.fieldByName(preventivo ? "Cliente_ID" : "Cliente_Id");
    const std::string destinatario = cliente.isNull() ? "" : EmailCliente(cliente.asLargeInt());
    EsportaEInviaDocumento(preventivo ? 5 : CodiceStampaBuono, file, oggetto, destinatario);
}

void GrigliaDocumenti::spdAggiornaClick() {
    testata().requery();
    // The lines' queries are open only once a document has been shown.
    for (db::Query* q : daRicaricare(tipo_))
        if (q->active()) q->requery();
}

void GrigliaDocumenti::openList() {
    // The customers and articles are shown whole while the list is open; the document pickers expect their base
    // filters back afterwards.
    const auto prima = [this] {
        form_DB->Table7.setFilter("");
        if (tipo_ == DocumentoVendita::OrdineCliente) form_DB->Table1.setFilter("Annullato = false");
        if (db::Query& r = righe(); r.active()) r.setFilter("");
    };
    prima();
    lista.open();
    prima();
    form_DB->Table7.setFilter("Annullato = 0");
}

}  // namespace sales

TfrmGrigliaPreventivi::TfrmGrigliaPreventivi(ui::Application& app)
    : GrigliaDocumenti(app, sales::DocumentoVendita::Preventivo) {}
TfrmGrigliaOrdiniClienti::TfrmGrigliaOrdiniClienti(ui::Application& app)
    : GrigliaDocumenti(app, sales::DocumentoVendita::OrdineCliente) {}
TfrmGrigliaDDT::TfrmGrigliaDDT(ui::Application& app) : GrigliaDocumenti(app, sales::DocumentoVendita::Ddt) {}
TfrmGrigliaConti::TfrmGrigliaConti(ui::Application& app) : GrigliaDocumenti(app, sales::DocumentoVendita::Buono) {}
