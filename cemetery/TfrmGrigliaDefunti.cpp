/*
 * Lists the deceased and also lends itself as a picker to other forms. Nearly all behaviour is
 * given to lista as settings: the searched columns, the card, the defaults for a new row and the
 * two flags used while picking. The form adds only layout, columns and row colours. Grid, search
 * and card all share TableDefunti, so a caller that picks a deceased finds the choice as that
 * query's current row.
 */
#include "cemetery/TfrmGrigliaDefunti.h"

#include "cemetery/TfrmDefuntiDettaglio.h"
#include "cemetery/deceased_rules.h"
#include "shared/Tform_DB.h"
#include "shared/record_defaults.h"

TfrmGrigliaDefunti* frmGrigliaDefunti = nullptr;

namespace {

db::Query& defunti() { return form_DB->TableDefunti; }

// Aggiungi: white, born and died in Italy; then the record defaults, which may change any of them.
void nuovoDefunto(db::Query& defunto) {
    // The colour is stored as a plain integer, the same form in which the row painting reads it
    // back from NumeroColore.
    defunto.fieldByName("NumeroColore").setAsInteger(static_cast<int>(ui::clWhite));
    defunto.fieldByName("IdPaese_Nascita").setAsString("IT");
    defunto.fieldByName("IdPaese_Morte").setAsString("IT");
    ApplicaPersonalizzazioni("Defunti", defunto, form_DB->TablePersonalizzazioni);
}

}  // namespace

// SelezioneDefunto and DefuntoScelto are passed by address, so lista and outside code see the same
// two flags. They are declared before lista and so already hold false when it is built. The card
// is fetched through a lambda, which lets frmDefuntiDettaglio be assigned after this list is
// constructed.
TfrmGrigliaDefunti::TfrmGrigliaDefunti(ui::Application& app)
    : ui::Form(app, "frmGrigliaDefunti"),
      DBGrid1(this, "DBGrid1", &form_DB->SourceDefunti),
      lista(*this, &ToolBar1, DBGrid1,
            {.query = defunti(),
             .card = [] { return &frmDefuntiDettaglio->salvataggio; },
             .search = {{&Edit1, "NominativoVisualizzato"}, {&Edit4, "CodFiscale"}, {&Edit5, "Note"}},
             .searchLookups = {{&DBLookupComboBox1, "Categoria_ID"}, {&DBLookupComboBox2, "Area_Id"}},
             .searchButton = &Filtra,
             .resetButton = &BitBtn3,
             .deleteQuestion = "Sei sicuro di voler eliminare il defunto?",
             .newRow = nuovoDefunto,
             .afterInsert = [](db::Query&) { frmDefuntiDettaglio->ColorBox1.setSelected(ui::clWhite); },
             .picking = &SelezioneDefunto,
             .chosen = &DefuntoScelto,
             .notForPicking = {&ToolBar1.spdElimina, &ToolBar1.spdInserisci}}) {
    setCaption("Defunti");
    helpContext = 300;
    windowState = ui::WindowState::Maximized;
    position = ui::FormPosition::ScreenCenter;
    clientWidth = 1000;
    clientHeight = 640;

    ToolBar1.arrange({&ToolBar1.spdHelp, &ToolBar1.spdAggiorna, &ToolBar1.spdIndietro, &ToolBar1.spdElimina,
                      &ToolBar1.spdInserisci, &ToolBar1.spdAvanti});
    Panel1.align = ui::Align::Bottom;
    Label1.font.bold = true;
    listcard::arrangeSearchFields({{&Label2, &Edit1}, {&Label3, &Edit4}, {&Label4, &Edit5}});
    Label5.focusControl = &DBLookupComboBox1;
    Label6.focusControl = &DBLookupComboBox2;
    // The user sees Descrizione, but the value chosen is the Id, which is what the search compares
    // with Categoria_ID and Area_Id. A description used as key would match no row's number.
    for (auto [box, source] : {std::pair{&DBLookupComboBox1, &form_DB->SourceCategoriaDefunti},
                               std::pair{&DBLookupComboBox2, &form_DB->SourceAreeCimitero}}) {
        box->bounds.width = 170;
        box->setListSource(source);
        box->keyField = "Id";
        box->listField = "Descrizione";
    }

    DBGrid1.readOnly = true;
    DBGrid1.multiSelect = true;
    DBGrid1.addColumn("NominativoVisualizzato", "Defunto", 386);
    DBGrid1.addColumn("DataNascita", "Data nascita", 82);
    DBGrid1.addColumn("LuogoNascita", "Luogo nascita", 108);
    DBGrid1.addColumn("DataMorte", "Data morte", 81);
    DBGrid1.addColumn("LuogoMorte", "Luogo morte", 103);
    // The colour is worked out each time the function is called, from the row then current in the
    // query: deceasedRowColour weighs the person's own colour against that of the category, so
    // both columns must stay in the query's result.
    listcard::paintRows(DBGrid1, [] {
        return cemetery::deceasedRowColour(defunti().fieldByName("NumeroColore").asInteger(),
                                           defunti().fieldByName("ColoreCategoria").asInteger());
    });
    PopupMenu1.SalvaGriglia1.caption = "Salva la Griglia";
    // Selecting everything relies on multiSelect, switched on for the grid above.
    Selezionatutti1.onClick = [this] { DBGrid1.selectAll(); };
}
