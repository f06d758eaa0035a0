/*
 * Builds the invoice list from two declarations: the search settings given to lista and the
 * ListKind given to documenti. A search runs from the boxes through ricerca, which turns their
 * text into a filter or into a message with the box at fault, and lista receives that result.
 * Adding, opening, deleting and exporting go through documenti, which uses the callbacks declared
 * in elencoFatture. The queries belong to the shared form_DB, so it must exist before this form is
 * constructed, and filters set on them here are seen by whatever else uses them.
 */
#include "sales/TfrmGrigliaFatture.h"

#include <optional>

#include "platform/os/datetime.h"
#include "sales/invoice_delete.h"
#include "shared/Tform_DB.h"
#include "shared/export_mail.h"
#include "shared/record_defaults.h"

// The constructor does not set this pointer: it stays null until the code that creates the form
// assigns it.
TfrmGrigliaFatture* frmGrigliaFatture = nullptr;

namespace {

// A function and not a stored reference, so form_DB is looked up at each call and not during
// static initialization, when it may not be set yet.
db::Query& fatture() { return form_DB->Table3; }

// A lookup's key when it shows a choice.
std::optional<long long> sceltaDi(const ui::DBLookupComboBox& box) {
    // Both tests count: a box whose text was emptied but which still holds key 12 gives no choice,
    // and so does typed text with no key behind it.
    if (box.text().empty() || box.keyValue().isNull()) return std::nullopt;
    return box.keyValue().asInteger();
}

// The invoices' kind as their list declares it.
sales::ListKind elencoFatture(TfrmGrigliaFatture& l) {
    // The callbacks keep a reference to the form and annoStorico keeps the address of its field,
    // so this value must not outlive the form. Passing the address lets a year set after
    // construction still be seen.
    return {
        .titolo = "Fatture",
        .aiuto = 4050,
        .colonne = {{"SerieFatturazione", "Serie", 60},
                    {"Num", "Numero", 70},
                    {"Data", "Data", 90},
                    {"DatiTrasmissione_ProgressivoInvio", "Num. Invio", 80},
                    {"Cliente", "Cliente", 360},
                    {"TotFattura", "Importo", 100, true}},
        .tabella = "fattura",
        .chiave = "ID",
        .righe = {sales::RigheDellaTabella(form_DB->Table4, sales::RigheFattura()),
                  {form_DB->TableFatturaContrattiRighe, "FatturaContrattiRighe", "Fattura_ID", "Data,NumeroRiga"},
                  {form_DB->TableFatturaPreventiviRighe, "FatturaPreventiviRighe", "Fattura_ID", "Data"},
                  sales::ScadenzeDelDocumento(),
                  sales::AllegatiDelDocumento()},
        .editore = "Form7",
        .comeEditore = &sales::EditoreCome<InvoiceEditor>,
        .primaDiAggiungere = [&l] { l.lista.reset(); },
        .sceltaSerie = "frmSceltaSerieFatturazione",
        .crea =
            [](const sales::NuovoDocumento& n) {
                // The options are read inside the callback, at each creation, so a change to them
                // counts for the next invoice without rebuilding the list.
                return sales::CreaFatturaDellElenco(
                    form_DB->Connessione, n, false, sales::LeggiOpzioniNuovaFattura(form_DB->TableOpzioni),
                    [](db::Query& nuova) {
                        // Runs on the new record while it is being created; "fattura" is the key
                        // the stored defaults are looked up under, so changing it would lose them.
                        ApplicaPersonalizzazioni("fattura", nuova, form_DB->TablePersonalizzazioni);
                    });
            },
        .nonCreato = "La fattura non è stata creata:",
        .annoStorico = &l.AnnoStorico,
        .domanda = "Sei sicuro di voler eliminare la fattura?",
        .elimina = [](db::Connection& c, long long id) { sales::EliminaFattura(c, id); },
        .nonEliminato = "Impossibile eliminare la fattura: nulla è stato modificato.\n",
        .dopoEliminazione = {&form_DB->Table15, &form_DB->Table16, &form_DB->TableContrattiRighe,
                             &form_DB->Table1},
        .codiceStampa = 8,
        .esportazione =
            [](db::Query& q) {
                const long long num = q.fieldByName("Num").asLargeInt();
                const db::Field& data = q.fieldByName("Data");
                // The null test comes before decoding. A date in March 2024 gives 2024, a missing
                // one gives 0, where the other sales lists fall back on today's year.
                const int anno = data.isNull() ? 0 : os::decode(data.asDateTime()).year;
                // The series goes into the file name only; the e-mail subject is made from the
                // number and the date.
                return sales::DocumentoEsportato{
                    FileEsportazioneDocumento("Fattura_",
                                              sales::NumeroNelNomeFile(
                                                  num, q.fieldByName("SerieFatturazione").asString()),
                                              anno),
                    sales::OggettoEmailFattura(num, data.asString())};
            },
        .primaDellEditore = [] { form_DB->Table1.setFilter("Annullato = false"); },
        .dopoLEditore =
            [] {
                form_DB->Table16.setFilter("");
                // The same filter primaDellEditore sets, applied again because the editor shares
                // Table1 and may have changed it.
                form_DB->Table1.setFilter("Annullato = false");
            }
    };
}

}  // namespace

// lista is built before documenti, which takes a reference to it. AnnoStorico is declared after
// both and is not yet initialized while elencoFatture runs: taking its address there is fine,
// reading its value would not be.
TfrmGrigliaFatture::TfrmGrigliaFatture(ui::Application& app)
    : ui::Form(app, "frmGrigliaFatture"),
      DBGrid1(this, "DBGrid1", &form_DB->Source3),
      lista(*this, &ToolBar1, DBGrid1,
            {.query = fatture(),
             .searchLookups = {listcard::customersLookup({.box = &DBLookupComboBox1, .width = 220}),
                               {.box = &DBLookupComboBox2, .source = &form_DB->Source5, .listField = "Banca",
                                .width = 220},
                               {.box = &DBLookupComboBox3, .source = &form_DB->SourceModPaga,
                                .listField = "Descrizione", .width = 220}},
             // Enter searches; Escape empties the date, goes on to the customer and searches.
             .dateBoxes = {{&maskDaData, &DBLookupComboBox1}, {&maskAData, &DBLookupComboBox1}},
             .clearMore = [this] { svuotaCaselle(); },
             .checkedSearch = [this] { return ricerca(); },
             .searchButton = &Filtra,
             .resetButton = &BitBtn3,
             .alsoReload = {&form_DB->Table4, &form_DB->Table7, &form_DB->Table5, &form_DB->TableModPaga,
                            &form_DB->TableSerieFatturazione}}),
      documenti(*this, {ToolBar1, DBGrid1, lista, btnRequery, &spdEsportaDocumento}, elencoFatture(*this)) {
    clientWidth = 1200;
    clientHeight = 700;

    GroupBox1.align = ui::Align::Bottom;
    const std::pair<ui::Label*, ui::Control*> etichette[] = {
        {&Label1, &txtDaNumero}, {&Label2, &txtANumero},        {&Label3, &maskDaData},        {&Label4, &maskAData},
        {&Label5, &txtSerie},    {&Label6, &DBLookupComboBox1}, {&Label7, &DBLookupComboBox2}, {&Label8, &DBLookupComboBox3}};
    for (auto [etichetta, campo] : etichette) etichetta->focusControl = campo;
    // Enter searches in the number and series boxes; the series searches at every change.
    for (ui::Edit* box : {&txtDaNumero, &txtANumero, &txtSerie})
        box->onKeyDown = [this](ui::Key& key, ui::ShiftState) {
            // The shift state is ignored, so Enter searches with a modifier held too.
            if (key == ui::Key::Enter) FiltraClick();
        };
    txtSerie.onChange = [this] {
        // Without this test, emptying the series box in svuotaCaselle could start a search halfway
        // through a reset, with some criteria still in place.
        if (!resetting_) FiltraClick();
    };
}

// Called by lista through checkedSearch. It only reads the controls and leaves applying the
// filter, or reporting the message, to the caller.
listcard::SearchCheck TfrmGrigliaFatture::ricerca() {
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
    ui::Control* casella = nullptr;
    // Maps the field at fault to its control: DaData gives maskDaData, Nessuno leaves the pointer
    // null. There is no default, so a new enum value needs its own case or its message will come
    // without a box to focus.
    switch (f.campo) {
        case sales::CampoRicercaFatture::DaNumero: casella = &txtDaNumero; break;
        case sales::CampoRicercaFatture::ANumero: casella = &txtANumero; break;
        case sales::CampoRicercaFatture::DaData: casella = &maskDaData; break;
        case sales::CampoRicercaFatture::AData: casella = &maskAData; break;
        case sales::CampoRicercaFatture::Nessuno: break;
    }
    return {f.filtro, f.messaggio, casella};
}

// Empties only the text boxes. The three lookups are known to lista through searchLookups and are
// not touched here.
void TfrmGrigliaFatture::svuotaCaselle() {
    resetting_ = true;
    try {
        for (ui::TextControl* box :
             std::initializer_list<ui::TextControl*>{&txtDaNumero, &txtANumero, &maskDaData, &maskAData, &txtSerie})
            box->clear();
    } catch (...) {
        // If the flag stayed set after an exception, typing a series would no longer search.
        resetting_ = false;
        throw;
    }
    resetting_ = false;
}

void TfrmGrigliaFatture::spdAggiornaClick() { lista.reload(); }

// Opening is passed as a callback, so it goes through the same spdAvantiClick as the button and is
// run by sulDocumento, not unconditionally after it.
void TfrmGrigliaFatture::showInvoiceById(long long id) { documenti.sulDocumento(id, [this] { spdAvantiClick(); }); }
