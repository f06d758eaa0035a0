/*
 * Shows the purchase invoices in a grid, narrows them by what is typed in the filter box, and
 * adds, opens and deletes them. The constructor wires two helpers, lista for searching and
 * documenti for the document actions, which call back into the form through lambdas. A change in a
 * filter field starts lista's search, and the extra condition is built from criteri() when lista
 * asks for it. Adding runs from documenti to nuovaFattura(), which gathers defaults from the
 * options row and returns the new key. The queries are form_DB's, the same ones the invoice editor
 * works on.
 */
#include "purchases/TfrmGrigliaCarico.h"

#include <optional>
#include <string>

#include "platform/os/datetime.h"
#include "purchases/TfrmCarico.h"
#include "shared/Tform_DB.h"
#include "shared/record_defaults.h"

TfrmGrigliaCarico* frmGrigliaCarico = nullptr;

namespace {

// A function and not a namespace-level reference, so that form_DB is looked up at the call; a
// reference would be bound during static initialisation, before the pointer can be set.
db::Query& fatture() { return form_DB->TableMovimentiCaricoTestata; }

// Opened at the first need and left open, so later calls read the row already loaded.
db::Query& opzioni() {
    db::Query& o = form_DB->TableOpzioni;
    if (!o.active()) o.open();
    return o;
}

// No options row and a null column both give nullopt, so an unset default stays distinct from a
// stored key of 0.
std::optional<long long> chiaveOpzione(const char* colonna) {
    db::Query& o = opzioni();
    if (o.isEmpty() || o.fieldByName(colonna).isNull()) return std::nullopt;
    return o.fieldByName(colonna).asLargeInt();
}

// The empty test comes first: without an options row the answer is false and no field is read.
bool opzione(const char* colonna) { return !opzioni().isEmpty() && opzioni().fieldByName(colonna).asBoolean(); }

// The light green of the filter box.
constexpr ui::Color verdeChiaro = ui::rgb(128, 255, 128);

}  // namespace

// form_DB must exist before this runs, since the initialisers bind its queries and sources. The
// lambdas run later, and have to: nuovaFattura() reads AnnoStorico, which is declared after
// documenti and so is initialised after it. frmCarico is likewise looked up when the editor opens,
// not here.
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
                     // The element type is spelled out because a braced list mixing Edit and
                     // MaskEdit pointers has no single type to deduce.
                     for (ui::TextControl* c : std::initializer_list<ui::TextControl*>{
                              &Edit2, &maskDaData, &maskAData, &Edit1, &maskDaDataRegistrazione,
                              &maskADataRegistrazione})
                         c->clear();
                 },
             .alsoReload = {&form_DB->TableMovimentiCarico, &form_DB->Table9}}),
      documenti(*this, {ToolBar1, DBGrid1, lista, Button1},
                {.titolo = "Fatture di Acquisto",
                 .aiuto = 18300,
                 .colonne = {{"ProgressivoCarico", "Progressivo", 75},
                             {"Fornitore", "Fornitore", 419},
                             {"NumeroCarico", "Numero", 80},
                             {"Data", "Data", 87},
                             {"DataRegistrazione", "Data Reg.", 69},
                             {"TotFattura", "Totale", 101, true}},
                 .tabella = "fattura",
                 .chiave = "ID",
                 .parte = "Fornitore_ID",
                 .righe = {sales::RigheDellaTabella(form_DB->TableMovimentiCarico, purchases::RigheCarico()),
                           sales::ScadenzeDelDocumento()},
                 .editore = "frmCarico",
                 .comeEditore = sales::EditoreCome<TfrmCarico>,
                 // the new row must be visible: the number, supplier and document dates emptied, the filter too
                 .primaDiAggiungere =
                     [this] {
                         for (ui::TextControl* c :
                              std::initializer_list<ui::TextControl*>{&Edit1, &Edit2, &maskAData, &maskDaData})
                             c->clear();
                         fatture().setFilter("");
                     },
                 .crea = [this](const sales::NuovoDocumento& d) { return nuovaFattura(d); },
                 .nonCreato = "La fattura non è stata creata:",
                 .domanda = "Sei sicuro di voler eliminare la fattura?",
                 .elimina = purchases::EliminaFatturaCarico,
                 .nonEliminato = "Impossibile eliminare la fattura: nulla è stato modificato.\n",
                 .primaDellEditore = [] { frmCarico->PageControl1.setActivePageIndex(0); },
                 .dopoLEditore = [] { frmCarico->PageControl1.setActivePageIndex(0); }}) {
    borderIcons = ui::BorderIcons::helpOnly();
    clientWidth = 1000;
    clientHeight = 640;
    ToolBar1.spdAggiorna.hint = listcard::hintRicarica;
    ToolBar1.spdElimina.hint = listcard::hintElimina;
    ToolBar1.spdInserisci.hint = listcard::hintAggiungi;
    DBGrid1.align = ui::Align::Client;

    GroupBox1.align = ui::Align::Bottom;
    GroupBox1.color = verdeChiaro;
    int ordine = 0;
    // The order of this list is the tab order: Edit2 gets 0, maskDaData 1, and so on to
    // maskADataRegistrazione with 5. Moving a pair changes how the keyboard walks the box.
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
    // After the loop, which would otherwise put these two back to 90.
    Edit1.bounds.width = Edit2.bounds.width = 200;
    Edit1.onChange = Edit2.onChange = [this] { Edit1Change(); };
    for (ui::MaskEdit* m : {&maskDaData, &maskAData, &maskDaDataRegistrazione, &maskADataRegistrazione}) {
        m->onChange = [this] { Edit1Change(); };
        // m is captured by value: the loop variable is gone when a key arrives, while the mask it
        // points to is a member of the form. Escape empties that date and moves to the supplier
        // field; other keys pass untouched.
        m->onKeyDown = [this, m](ui::Key& key, ui::ShiftState) {
            if (key != ui::Key::Escape) return;
            m->clear();
            Edit1.setFocus();
        };
    }
}

// The number is in Edit2 and the supplier in Edit1. Dates go on as the masks' text, unparsed, so a
// half-typed one reaches FiltroCarico as it stands.
purchases::CriteriCarico TfrmGrigliaCarico::criteri() const {
    return {.numero = Edit2.text(),
            .daData = maskDaData.text(),
            .aData = maskAData.text(),
            .daDataRegistrazione = maskDaDataRegistrazione.text(),
            .aDataRegistrazione = maskADataRegistrazione.text(),
            .fornitore = Edit1.text()};
}

long long TfrmGrigliaCarico::nuovaFattura(const sales::NuovoDocumento& d) {
    // Dated today, in history mode within the year the launcher set (else today's).
    const os::DateTime oggi = os::today();
    // The year is filled in outside history mode too, with d.storico telling the two apart:
    // AnnoStorico 2021 gives 2021, while 0 gives the year of oggi. Date and fallback year come
    // from the same reading of the clock, so they agree even at midnight on New Year's Eve.
    purchases::NuovaFatturaCarico n{.storico = d.storico,
                                    .annoStorico = AnnoStorico > 0 ? AnnoStorico : os::decode(oggi).year,
                                    .numerazioneUnicaNoteCredito = opzione("NumerazioneUnicaNoteCredito"),
                                    .bancaId = chiaveOpzione("Bank_ID"),
                                    .modPagamentoId = chiaveOpzione("Carico_ModPagamento_Id"),
                                    .oggi = oggi};
    const purchases::EsitoNuovaFatturaCarico e =
        purchases::CreaFatturaCarico(form_DB->Connessione, n, opzione("DuplicaFatturazioneInPrimaNota"),
                                     [](db::Query& nuova) {
                                         ApplicaPersonalizzazioni("fatturaCarico", nuova,
                                                                  form_DB->TablePersonalizzazioni);
                                     });
    // A warning does not undo the creation: it is shown, and the key is returned just the same.
    if (!e.avviso.empty()) application().messageBox(e.avviso, "Messaggio di avviso", ui::MB_OK);
    return e.id;
}
