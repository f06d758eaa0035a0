/*
 * Shows the credit notes in a modal grid, narrowed by customer, number, dates and series, from
 * which a note is opened, created or deleted. Two members share the work: lista turns the filter
 * boxes into a search on TableNotaCredito, and documenti runs the commands on the notes as
 * elencoNote declares them. Both act on queries that belong to form_DB and are used by other forms
 * too. For that reason open() resets the boxes before showing the window and empties the filters
 * once it is closed.
 */
#include "sales/TfrmGrigliaNoteCredito.h"

#include "sales/credit_note_delete.h"
#include "sales/credit_note_lines.h"
#include "sales/credit_note_filter.h"
#include "sales/invoice_list.h"
#include "shared/Tform_DB.h"
#include "shared/date_box.h"
#include "shared/record_defaults.h"

TfrmGrigliaNoteCredito* frmGrigliaNoteCredito = nullptr;

namespace {

// Goes through form_DB at each call. The constructor already uses it, so form_DB must exist before
// this form is created.
db::Query& note() { return form_DB->TableNotaCredito; }

// What a date box gives the search: a date typed to its end that does not exist (or has a year below 1000) is
// said and left out.
std::string dataCasella(ui::Application& app, const ui::MaskEdit& casella) {
    const LetturaData d = LeggiCasellaData(casella.text());
    // Only NonValida empties the criterion. A date still being typed passes on as raw mask text,
    // while 31/02/2024 typed to its end gives the message and a search without that limit.
    if (d.stato != StatoData::NonValida) return casella.text();
    app.messageBox(MessaggioDataErrata(d), "Messaggio di errore", ui::MB_OK);
    return "";
}

// The credit notes' kind as their list declares it.
sales::ListKind elencoNote(TfrmGrigliaNoteCredito& l) {
    // The kind keeps the address of AnnoStorico, so a year set later is seen by the next command.
    // AnnoStorico is declared after documenti and has no value yet when this runs: take its
    // address here, do not read it.
    return {
        .titolo = "Note di Credito",
        .aiuto = 19100,
        .colonne = {{"SerieFatturazione", "Serie", 50},
                    {"Num", "Numero", 70},
                    {"Data", "Data", 80},
                    {"DatiTrasmissione_ProgressivoInvio", "Num. Invio", 80},
                    {"Cliente", "Cliente", 380},
                    {"TotFattura", "Totale ", 100, true}},
        .tabella = "Fattura",
        .righe = {sales::RigheDellaTabella(form_DB->TableNCRighe, sales::RigheNotaCredito()),
                  sales::ScadenzeDelDocumento(), sales::AllegatiDelDocumento()},
        .editore = "frmNotaCredito",
        .comeEditore = &sales::EditoreCome<CreditNoteEditor>,
        .sceltaSerie = "frmSceltaFatturazioneNotaCr",
        .crea =
            [](const sales::NuovoDocumento& n) {
                return sales::CreaFatturaDellElenco(
                    form_DB->Connessione, n, true, sales::LeggiOpzioniNuovaFattura(form_DB->TableOpzioni),
                    [](db::Query& nuova) {
                        // Works on the query handed in for the new record, not on the list's own
                        // query.
                        ApplicaPersonalizzazioni("fatturaNotaCredito", nuova,
                                                 form_DB->TablePersonalizzazioni);
                    });
            },
        .nonCreato = "La nota di credito non è stata creata:",
        .annoStorico = &l.AnnoStorico,
        .domanda = "Sei sicuro di voler eliminare la nota di credito?",
        .elimina = [](db::Connection& c, long long id) { sales::EliminaNotaCredito(c, id); },
        .nonEliminato = "La nota di credito non è stata eliminata: ",
        .dopoEliminazione = {&form_DB->Table1},  // the stock the note had given back
        .dopoLEditore = [] { note().setFilter(""); }
    };
}

}  // namespace

// The members are built in the order the header declares them: DBGrid1, then lista, which takes
// the grid, then documenti, which takes both. Keep that order when adding or moving declarations.
TfrmGrigliaNoteCredito::TfrmGrigliaNoteCredito(ui::Application& app)
    : ui::Form(app, "frmGrigliaNoteCredito"),
      DBGrid1(this, "DBGrid1", &form_DB->SourceNotaCredito),
      lista(*this, &ToolBar1, DBGrid1,
            {.query = note(),
             .searchLookups = {listcard::customersLookup(
                 {.box = &DBLookupComboBox1, .column = "Cliente_ID", .width = 250})},
             // Esc empties a date (which filters again) and goes back to the customer.
             .dateBoxes = {{&maskDaData, &DBLookupComboBox1}, {&maskAData, &DBLookupComboBox1}},
             .moreCriteria =
                 [this] {
                     // The boxes are read when the criteria are asked for, not when the form is
                     // built. Gathering them can open a message box, one for each date that does
                     // not exist.
                     return sales::CriteriNoteCredito(
                         {Edit2.text(), dataCasella(application(), maskDaData),
                          dataCasella(application(), maskAData), txtSerie.text()});
                 },
             .clearMore = [this] { svuotaFiltri(); },
             .deleteQuestion = "Sei sicuro di voler eliminare la nota di credito?",
             .insertKeepsSearch = true}),
      documenti(*this, {ToolBar1, DBGrid1, lista, btnRequery}, elencoNote(*this)) {
    clientWidth = 1000;
    clientHeight = 640;
    // Table2 is read again only if it is already open; refreshing the list does not open it.
    ToolBar1.spdAggiorna.onClick = [this] {
        lista.reload();
        if (form_DB->Table2.active()) form_DB->Table2.requery();
    };

    Panel1.align = ui::Align::Bottom;
    Label1.font.bold = true;
    Label2.focusControl = &DBLookupComboBox1;
    Label3.focusControl = &Edit2;
    Label4.focusControl = &maskDaData;
    Label5.focusControl = &maskAData;
    Label6.focusControl = &txtSerie;
    // The element type is spelled out because the boxes are of different classes, from which a
    // bare brace list could not deduce one.
    for (ui::TextControl* box : std::initializer_list<ui::TextControl*>{&Edit2, &maskDaData, &maskAData, &txtSerie})
        box->bounds.width = 100;
    // Number and series search at each change of their text. The two date boxes get no handler
    // here, being already given to lista as dateBoxes.
    for (ui::Edit* box : {&Edit2, &txtSerie})
        box->onChange = [this] {
            if (!svuotando_) lista.search();
        };
}

// While svuotando_ is set, a change raised by clear() starts no search, so the list is not queried
// with half of the boxes emptied. txtSerie is not cleared and goes on narrowing the list.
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
    // showModal() returns when the window is closed, so these filters are dropped on the way out.
    // Left in place, they would hide rows from the next form that uses the same queries.
    for (db::Query* q : {&form_DB->Table3, &form_DB->Table4, &note(), &form_DB->TableNCRighe})
        q->setFilter("");
    if (form_DB->TableFatturaScadenze.active() && form_DB->TableFatturaScadenze.recordCount() > 0)
        form_DB->TableFatturaScadenze.setFilter("");
}
