#include "sales/TfrmGrigliaDocumenti.h"

#include <algorithm>

#include "documents/numbering.h"
#include "platform/db/connection.h"
#include "platform/os/format.h"
#include "sales/sales_kinds.h"
#include "shared/Tform_DB.h"
#include "shared/export_mail.h"
#include "shared/record_defaults.h"

TfrmGrigliaPreventivi* frmGrigliaPreventivi = nullptr;
TfrmGrigliaOrdiniClienti* frmGrigliaOrdiniClienti = nullptr;
TfrmGrigliaDDT* frmGrigliaDDT = nullptr;
TfrmGrigliaConti* frmGrigliaConti = nullptr;

namespace sales {

// One kind of the sales lists: the kind as declared once (sales/sales_kinds.h) and what its list shows and does.
struct ElencoVendita {
    const TipoVendita& tipo;  // its tables, queries and instance names
    const char* titolo;
    int aiuto;
    DocumentEditor* (*comeEditore)(ui::Form*);
    const char* griglia;
    const char* personalizzazioni;  // the key the defaults of a new document are stored under
    const char* domanda;
    std::vector<db::Query Tform_DB::*> ricarica;
    std::vector<ColonnaElenco> colonne;
    const char* avanti = "Avanti";
    // Esc in a date goes to the customer (else to the number).
    bool escAlCliente = false;
    // Esporta ed invia: the report, the file's and the subject's beginnings.
    int codiceStampa = 0;
    const char* file = nullptr;
    const char* oggetto = nullptr;
    // The values of a new document of its own, besides those its record decides.
    void (*valori)(db::Query& nuovo, const NuovoDocumento& n) = nullptr;
    // The articles shown while the list is open are those not cancelled.
    bool articoliValidi = false;
    // The kind is paid or not: a new document is unpaid, the unpaid ones are painted red, the grid's hint says so.
    const char* rossiNonPagati = nullptr;
};

const ElencoVendita& ElencoPreventivi() {
    static const ElencoVendita l{
        .tipo = TipoPreventivo(), .titolo = "Preventivi", .aiuto = 18200,
        .comeEditore = &EditoreCome<QuoteEditor>, .griglia = "frmGrigliaPreventivi_Griglia",
        // not the table's name: the quotes' defaults are stored under this key
        .personalizzazioni = "PreventiviTestata", .domanda = "Sei sicuro di voler eliminare il preventivo?",
        .ricarica = {&Tform_DB::Table7, &Tform_DB::Table8, &Tform_DB::Table11},
        .colonne = {{"Data", "Data", 74}, {"Numero", "Numero", 130}, {"Cliente", "Cliente", 320},
                    {"TotalePreventivo", "Totale Preventivo", 109}, {"Note", "Note", 176}},
        .escAlCliente = true, .codiceStampa = TipoPreventivo().codiceStampa, .file = "Preventivo_", .oggetto = "Preventivo numero"};
    return l;
}

const ElencoVendita& ElencoOrdiniClienti() {
    static const ElencoVendita l{
        .tipo = TipoOrdineCliente(), .titolo = "Ordini Clienti", .aiuto = 14000,
        .comeEditore = &EditoreCome<CustomerOrderEditor>,
        .griglia = "frmGrigliaOrdiniClienti", .personalizzazioni = "OrdiniClientiTestata",
        .domanda = "Sei sicuro di voler eliminare l' ordine?",
        .ricarica = {&Tform_DB::TableOrdiniClientiRighe, &Tform_DB::Table7},
        .colonne = {{"NumeroInterno", "N° Interno", 65}, {"Numero", "Numero", 55}, {"Data", "Data", 66},
                    {"Cliente", "Cliente", 442}, {"CodiceCig", "CodiceCig", 163}, {"TotaleOrdine", "Totale", 118}},
        .articoliValidi = true};
    return l;
}

const ElencoVendita& ElencoDdt() {
    static const ElencoVendita l{
        .tipo = TipoDdt(), .titolo = "Documenti di Trasporto Clienti", .aiuto = 18600,
        .comeEditore = &EditoreCome<DeliveryNoteEditor>, .griglia = "frmGrigliaDDT_Griglia",
        .personalizzazioni = "Ddt", .domanda = "Sei sicuro di voler eliminare il DDT??",
        .ricarica = {&Tform_DB::TableDDTRighe},
        .colonne = {{"Numero", "Numero", 114}, {"Data", "Data", 124}, {"SerieFatturazione", "Serie"},
                    {"Cliente", "Cliente", 508}},
        .avanti = "Modifica",
        .valori =
            [](db::Query& q, const NuovoDocumento& d) {
                const os::DateParts ora = os::decode(d.adesso);
                q.fieldByName("Ora").setAsString(OraDdt(ora.hour, ora.minute));
            }};
    return l;
}

const ElencoVendita& ElencoBuoni() {
    static const ElencoVendita l{
        .tipo = TipoBuono(), .titolo = "Buoni", .aiuto = 18500,
        .comeEditore = &EditoreCome<VoucherEditor>, .griglia = "frmGrigliaConti_Griglia",
        .personalizzazioni = "TotaliCo", .domanda = "Sei sicuro di voler eliminare il Buono ??",
        .ricarica = {&Tform_DB::Table14, &Tform_DB::Table7},
        .colonne = {{"Numero", "Numero", 165}, {"Data", "Data", 123}, {"TotFattura", "Totale Buono", 135}},
        .codiceStampa = CodiceStampaBuono, .file = "Buono_", .oggetto = "Conto numero",
        .rossiNonPagati = "Le righe rosse identificano  i buoni ancora non pagati"};
    return l;
}

namespace {

std::vector<db::Query*> daRicaricare(const ElencoVendita& l) {
    std::vector<db::Query*> q;
    for (auto membro : l.ricarica) q.push_back(&(form_DB->*membro));
    return q;
}

// The number of a new document of the archive: after the highest of the period shown.
long long numeroStorico(db::Query& q) {
    q.setSort("");
    q.requery();  // the period's rows as they stand under the write lock
    long long massimo = 0;
    for (q.first(); !q.eof(); q.next()) massimo = std::max(massimo, q.fieldByName("Numero").asLargeInt());
    return massimo + 1;
}

// The light green of the criteria box.
constexpr ui::Color verdeChiaro = ui::rgb(128, 255, 128);

}  // namespace

GrigliaDocumenti::GrigliaDocumenti(ui::Application& app, const ElencoVendita& tipo)
    : ui::Form(app, tipo.tipo.lista),
      DBGrid1(this, "DBGrid1", &tipo.tipo.sorgenteTestata()),
      PopupMenu1(this, DBGrid1, tipo.griglia),
      lista(*this, &ToolBar1, DBGrid1,
            {.query = tipo.tipo.queryTestata(),
             .key = tipo.tipo.tabelle.chiave,
             .searchLookups = {{&DBLookupComboBox1, tipo.tipo.tabelle.parte}},
             // Esc empties a date (which filters again) and goes back to the number, or to the customer.
             .dateBoxes = {{&maskDaData, tipo.escAlCliente ? &DBLookupComboBox1 : static_cast<ui::Control*>(&Edit2)},
                           {&maskAData, tipo.escAlCliente ? &DBLookupComboBox1 : static_cast<ui::Control*>(&Edit2)}},
             .moreCriteria = [this] { return FiltroLista(tipo_.tipo.tabelle, criteri()); },
             .clearMore =
                 [this] {
                     for (ui::Edit* e : {&Edit2, Edit1.get(), txtSerie.get()})
                         if (e) e->clear();
                     maskDaData.clear();
                     maskAData.clear();
                 },
             .insertKeepsSearch = true}),
      documenti(*this, {ToolBar1, DBGrid1, lista, btnRequery, &spdEsportaDocumento}, elenco(tipo)),
      tipo_(tipo) {
    const ElencoVendita& l = tipo;
    const NumerazioneDelTipo& n = tipo.tipo.tabelle.numerazione;
    clientWidth = 1000;
    clientHeight = 640;
    ToolBar1.spdAvanti.setCaption(l.avanti);

    GroupBox1.align = ui::Align::Bottom;
    GroupBox1.color = verdeChiaro;
    if (n.interno) {
        Label5 = std::make_unique<ui::Label>(&GroupBox1, "Label5", "Numero interno");
        Edit1 = std::make_unique<ui::Edit>(&GroupBox1, "Edit1");
    }
    if (n.perSerie) {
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
    listcard::listCustomers(DBLookupComboBox1);

    if (l.rossiNonPagati) {
        DBGrid1.hint = l.rossiNonPagati;
        DBGrid1.showHint = true;
        listcard::paintRowsWhen(DBGrid1, testata(), "Pagato", false, ui::clRed);
    }

    // Every change of a criterion filters again.
    for (ui::Edit* e : {&Edit2, Edit1.get(), txtSerie.get()})
        if (e) e->onChange = [this] { Filtra(); };
    ToolBar1.spdAggiorna.onClick = [this] { spdAggiornaClick(); };
}

db::Query& GrigliaDocumenti::righe() const { return tipo_.tipo.queryRighe(); }

CriteriLista GrigliaDocumenti::criteri() const {
    CriteriLista k;
    k.numero = Edit2.text();
    if (Edit1) k.numeroInterno = Edit1->text();
    if (txtSerie) k.serie = txtSerie->text();
    k.daData = maskDaData.text();
    k.aData = maskAData.text();
    return k;
}

void GrigliaDocumenti::Filtra() { lista.search(); }

ListKind GrigliaDocumenti::elenco(const ElencoVendita& l) {
    const TabelleDocumento& t = l.tipo.tabelle;
    return {
        .titolo = l.titolo,
        .aiuto = l.aiuto,
        .colonne = l.colonne,
        .tabella = t.testata,
        .chiave = t.chiave,
        .parte = t.parte,
        .righe = {RigheDellaTabella(l.tipo.queryRighe(), t.righe)},
        .editore = l.tipo.editor,
        .comeEditore = l.comeEditore,
        .sceltaSerie = t.numerazione.perSerie ? "frmSceltaSerieDdt" : nullptr,
        .serieNelloStorico = true,
        .crea = [this](const NuovoDocumento& n) { return crea(n); },
        .adesso = [this] { return Adesso(); },
        .domanda = l.domanda,
        .elimina = [&t](db::Connection& c, long long id) { EliminaDocumento(c, t, id); },
        .nonEliminato = "Impossibile eliminare il documento:\n",
        .dopoEliminazione = {&form_DB->Table1},
        .codiceStampa = l.codiceStampa,
        .esportazione =
            [&l](db::Query& q) {
                const std::string numero = q.fieldByName("Numero").asString();
                const db::Field& data = q.fieldByName("Data");
                const int anno = os::decode(data.isNull() ? os::today() : data.asDateTime()).year;
                return DocumentoEsportato{
                    FileEsportazioneDocumento(l.file, numero, anno),
                    l.oggetto + numero + " del : " + (data.isNull() ? "" : os::dateToStr(data.asDateTime()))};
            }
    };
}

long long GrigliaDocumenti::crea(const NuovoDocumento& n) {
    const ElencoVendita& l = tipo_;
    const TabelleDocumento& t = l.tipo.tabelle;
    return CreaDocumento(form_DB->Connessione, t.testata, t.chiave, [&](db::Query& q) {
        // A document numbered per series follows the numbers of its series whatever the mode; the others, in the
        // archive, those of the period shown.
        NumerazioneLista numerazione{.fatturazioneMultipla = n.perSerie, .serie = n.serie};
        const long long numero = n.storico && !t.numerazione.perSerie
                                     ? numeroStorico(n.elenco)
                                     : ProssimoNumeroDocumento(form_DB->Connessione, t, numerazione);
        q.fieldByName("Data").setAsDateTime(os::dateOf(n.adesso));
        q.fieldByName("Storico").setAsBoolean(n.storico);
        q.fieldByName("Fatturato").setAsBoolean(false);
        if (t.numerazione.testo) q.fieldByName("Numero").setAsString(std::to_string(numero));
        else q.fieldByName("Numero").setValue(db::Value(numero));
        if (t.numerazione.interno) q.fieldByName("NumeroInterno").setValue(db::Value(numero));
        if (t.numerazione.perSerie && n.serie) q.fieldByName("SerieFatturazione").setAsString(*n.serie);
        // A kind bearing the withholding tax starts with the options' choice.
        if (t.totali.ritenuta)
            q.fieldByName("RitAccontoAziende")
                .setAsBoolean(form_DB->TableOpzioni.fieldByName("RitenutaAcconto").asBoolean());
        if (l.rossiNonPagati) q.fieldByName("Pagato").setAsBoolean(false);
        if (l.valori) l.valori(q, n);
        ApplicaPersonalizzazioni(l.personalizzazioni, q, form_DB->TablePersonalizzazioni);
    });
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
        if (tipo_.articoliValidi) form_DB->Table1.setFilter("Annullato = false");
        if (db::Query& r = righe(); r.active()) r.setFilter("");
    };
    prima();
    lista.open();
    prima();
    form_DB->Table7.setFilter("Annullato = 0");
}

}  // namespace sales

TfrmGrigliaPreventivi::TfrmGrigliaPreventivi(ui::Application& app)
    : GrigliaDocumenti(app, sales::ElencoPreventivi()) {}
TfrmGrigliaOrdiniClienti::TfrmGrigliaOrdiniClienti(ui::Application& app)
    : GrigliaDocumenti(app, sales::ElencoOrdiniClienti()) {}
TfrmGrigliaDDT::TfrmGrigliaDDT(ui::Application& app) : GrigliaDocumenti(app, sales::ElencoDdt()) {}
TfrmGrigliaConti::TfrmGrigliaConti(ui::Application& app) : GrigliaDocumenti(app, sales::ElencoBuoni()) {}
