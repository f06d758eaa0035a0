/*
 * Lists the supplier credit notes and lets the user filter, add, open and delete them. Any change
 * in the filter box ends in Filtra(), which starts lista's search; lista gets its extra condition
 * from criteri() through a lambda. Adding, opening and deleting go through documenti, which is
 * given the creation and deletion functions, the line and instalment queries to reread and the
 * editor to open. Both helpers work on the one shared query of form_DB, so its filter and current
 * row are common ground between the list and the editor.
 */
#include "purchases/TfrmGrigliaNoteCreditoFornitori.h"

#include "platform/db/connection.h"
#include "platform/os/datetime.h"
#include "purchases/TfrmNotaCreditoFornitore.h"
#include "shared/Tform_DB.h"
#include "shared/record_defaults.h"

TfrmGrigliaNoteCreditoFornitori* frmGrigliaNoteCreditoFornitori = nullptr;

namespace {

// Looked up at each call, because form_DB is not yet set when namespace-level objects are
// initialised.
db::Query& note() { return form_DB->TableNotaCreditoFornitore; }

}  // namespace

// form_DB has to be in place already, as the queries and sources are bound in the initialisers.
// The filter controls are declared before lista and documenti in the class, so they exist by the
// time the lambdas can reach them.
TfrmGrigliaNoteCreditoFornitori::TfrmGrigliaNoteCreditoFornitori(ui::Application& app)
    : ui::Form(app, "frmGrigliaNoteCreditoFornitori"),
      DBGrid1(this, "DBGrid1", &form_DB->SourceNotaCreditoFornitore),
      PopupMenu1(this, DBGrid1, "frmGrigliaNoteCreditoFornitori"),
      lista(*this, &ToolBar1, DBGrid1,
            {.query = note(),
             .key = "ID",
             .card = {},
             .moreCriteria = [this] { return purchases::FiltroNoteCreditoFornitori(criteri()); },
             .clearMore =
                 [this] {
                     for (ui::TextControl* t : std::initializer_list<ui::TextControl*>{
                              &Edit1, &Edit2, &maskDaData, &maskAData, &maskDaDataRegistrazione,
                              &maskADataRegistrazione})
                         t->clear();
                     // The key becomes 0, not null, so after a reset the null test in criteri()
                     // would let it through as supplier 0; the test on the box's text is what
                     // holds it back.
                     DBLookupComboBox1.setKeyValue(db::Value(0));
                 },
             .insertKeepsSearch = true,
             .alsoReload = {&form_DB->Table2}}),
      documenti(*this, {ToolBar1, DBGrid1, lista, btnRequery},
                {.titolo = "Note di Credito Fornitori",
                 .aiuto = 2870,
                 .colonne = {{"ProgressivoCarico", "Progressivo", 71},
                             {"Fornitore", "Fornitore", 367},
                             {"NumeroCarico", "Numero", 100},
                             {"Data", "Data ", 77},
                             {"DataRegistrazione", "Data Registr.", 79},
                             {"TotFattura", "Totale ", 96}},
                 .tabella = "fattura",
                 .chiave = "ID",
                 .parte = "Fornitore_ID",
                 .righe = {{form_DB->TableNotaCreditoRigheFornitori, "NotaCreditoCaricoRighe", "NotaCredito_ID",
                            "NumeroRiga"},
                           sales::ScadenzeDelDocumento()},
                 .editore = "frmNotaCreditoFornitore",
                 .comeEditore = sales::EditoreConMostra<TfrmNotaCreditoFornitore>,
                 .crea =
                     [](const sales::NuovoDocumento& d) {
                         // The options are read again for each new note, so a changed setting
                         // counts from the next one. Of the result just the key goes back to
                         // documenti.
                         return purchases::CreaNotaCreditoFornitore(
                                    form_DB->Connessione, d.storico, os::today(),
                                    purchases::LeggiOpzioniNotaCreditoFornitore(form_DB->Connessione),
                                    [](db::Query& riga) {
                                        ApplicaPersonalizzazioni("fatturaNotaCreditoFornitore", riga,
                                                                 form_DB->TablePersonalizzazioni);
                                    })
                             .id;
                     },
                 .domanda = "Sei sicuro di voler eliminare la nota di credito?",
                 .elimina = [](db::Connection& c, long long id) { purchases::EliminaNotaCreditoFornitore(c, id); },
                 .nonEliminato = "Impossibile eliminare la nota di credito: nulla è stato modificato.\n",
                 // Once the editor closes the list shows every note until a filter field changes.
                 .dopoLEditore = [] { form_DB->TableNotaCreditoFornitore.setFilter(""); }}) {
    // placed as designed, not centred
    position = ui::FormPosition::Designed;
    clientWidth = 1000;
    clientHeight = 640;

    GroupBox1.align = ui::Align::Bottom;
    // Each label hands the focus to its field. The common width of 90 is a starting point: Edit1
    // and the supplier box are widened below, so those lines must stay after the loop.
    for (auto [etichetta, campo] : std::initializer_list<std::pair<ui::Label*, ui::Control*>>{
             {&Label1, &Edit2},
             {&Label2, &Edit1},
             {&Label3, &maskDaData},
             {&Label4, &maskAData},
             {&Label5, &maskDaDataRegistrazione},
             {&Label6, &maskADataRegistrazione},
             {&Label7, &DBLookupComboBox1}}) {
        etichetta->focusControl = campo;
        campo->bounds.width = 90;
    }
    Edit1.bounds.width = 140;
    DBLookupComboBox1.bounds.width = 300;
    // The box shows the supplier's name but holds its Id, and it is the Id that criteri() passes
    // on as fornitore.
    DBLookupComboBox1.setListSource(&form_DB->Source9);
    DBLookupComboBox1.keyField = "Id";
    DBLookupComboBox1.listField = "Fornitore";

    // Two loops, since a braced list of pointers needs one type and Edit and MaskEdit differ.
    for (ui::Edit* e : {&Edit1, &Edit2}) e->onChange = [this] { Filtra(); };
    for (ui::MaskEdit* m : {&maskDaData, &maskAData, &maskDaDataRegistrazione, &maskADataRegistrazione})
        m->onChange = [this] { Filtra(); };
    DBLookupComboBox1.onClick = [this] { Filtra(); };
    // Backspace or Delete takes the supplier out of the search. Filtra() is called here outright,
    // so the list follows without relying on clearValue() to raise onClick.
    DBLookupComboBox1.onKeyDown = [this](ui::Key& key, ui::ShiftState) {
        if (key != ui::Key::Backspace && key != ui::Key::Delete) return;
        DBLookupComboBox1.clearValue();
        Filtra();
    };
}

// Here Edit1 is the document number and Edit2 the registration number, though Edit2 comes first in
// the box. Dates are passed as typed, with no check.
purchases::CriteriNoteCreditoFornitori TfrmGrigliaNoteCreditoFornitori::criteri() const {
    purchases::CriteriNoteCreditoFornitori k;
    k.numero = Edit1.text();
    k.progressivo = Edit2.text();
    k.daData = maskDaData.text();
    k.aData = maskAData.text();
    k.daDataRegistrazione = maskDaDataRegistrazione.text();
    k.aDataRegistrazione = maskADataRegistrazione.text();
    // A supplier counts when the box shows a name and has a key; otherwise fornitore keeps the
    // value the struct starts with.
    if (!DBLookupComboBox1.text().empty() && !DBLookupComboBox1.keyValue().isNull())
        k.fornitore = DBLookupComboBox1.keyValue().asInteger();
    return k;
}
