/*
 * Builds a list form and a card form from a TipoTabella description, then derives the named forms
 * for each type table from them. A list and its card each call the same function for their
 * description, so both work on the same form_DB query: the row current in the list is the one the
 * card edits. The description also carries the rows to clear when an entry is deleted. form_DB
 * must exist before a form is built, since the descriptions hold references to its members. The
 * list looks its card up only when it needs it.
 */
#include "agenda/type_tables.h"

#include "shared/Tform_DB.h"
#include "shared/grid_layouts.h"

namespace agenda {

// The initializers rely on the order of the members in the class: tipo comes first, so DBGrid1 and
// lista can already read its source, query and texts. tipo is const, yet its query can still be
// edited because the struct holds a reference to it. `scheda` is kept as a function and called
// when lista wants the card; it must return a live form by then, as the result is dereferenced
// without a test.
ListaTipologia::ListaTipologia(ui::Application& app, std::string name, TipoTabella tipoTabella,
                               std::function<SchedaTipologia*()> scheda)
    : ui::Form(app, std::move(name)),
      tipo(std::move(tipoTabella)),
      DBGrid1(this, "DBGrid1", &tipo.source),
      lista(*this, &ToolBar1, DBGrid1,
            {.query = tipo.query,
             .card = [scheda] { return &scheda()->salvataggio; },
             .search = {{&Edit1, "Descrizione"}},
             .sortsOnTitleClick = false,
             .deleteQuestion = tipo.domandaElimina,
             .alongWithDelete =
                 [this] {
                     // No row keeps the Id of an entry that is gone; the descriptions copied into rows stay.
                     const std::string id = std::to_string(tipo.query.fieldByName("Id").asLargeInt());
                     // The Id comes from the query's current row, so this has to run while the
                     // entry being deleted is still current. For staff category 7 it sends UPDATE
                     // Personale SET CategoriaPersonale_ID = Null WHERE CategoriaPersonale_ID = 7.
                     // Types with no riferimentiId send nothing.
                     for (const auto& [tabella, colonna] : tipo.riferimentiId)
                         tipo.query.connection()->execute("UPDATE " + tabella + " SET " + colonna +
                                                          " = Null WHERE " + colonna + " = " + id);
                 },
             .newRow = [](db::Query& q) { q.fieldByName("Descrizione").setAsString(" "); },
             .insertKeepsSearch = true,
             .afterInsert =
                 [](db::Query& q) {
                     // The row was inserted with a single space as its description, so it is put
                     // back in edit to change the field.
                     q.edit();
                     // Emptying the field matters to the card: its check refuses only an empty
                     // text, so a leftover space would count as a description.
                     q.fieldByName("Descrizione").setAsString("");
                 }}) {
    setCaption(tipo.captionLista);
    helpContext = tipo.helpContext;
    position = ui::FormPosition::ScreenCenter;
    clientWidth = 520;
    clientHeight = 420;
    // The client size set above is what shows when the list is not maximized, as for the staff
    // categories.
    if (tipo.listaMassimizzata) windowState = ui::WindowState::Maximized;
    ToolBar1.arrange({&ToolBar1.spdHelp, &ToolBar1.spdAggiorna, &ToolBar1.spdIndietro, &ToolBar1.spdElimina,
                      &ToolBar1.spdInserisci, &ToolBar1.spdAvanti});
    Panel1.align = ui::Align::Bottom;
    listcard::arrangeSearchFields({{&Label1, &Edit1}});
    DBGrid1.addColumn("Descrizione", "Descrizione", 460);
    // An empty nomeGriglia means the layout cannot be saved: the grid gets no popup menu and the
    // menu item is hidden.
    if (!tipo.nomeGriglia.empty()) {
        DBGrid1.popupMenu = &PopupMenu1;
        SalvaGriglia1.onClick = [this] { SalvaGriglia1Click(); };
    } else {
        SalvaGriglia1.visible = false;
    }
}

// Reached from the menu only when nomeGriglia is filled, so the layout is saved under a real name,
// together with the name of the local computer.
void ListaTipologia::SalvaGriglia1Click() {
    SalvaGriglia(tipo.nomeGriglia, DBGrid1, form_DB->TableGriglie, false, NomeComputerLocale);
}

// DBEdit1 is bound to the Descrizione of the source's current row, so the card needs no loading
// step of its own. salvataggio receives the check below, which decides whether the entry may be
// saved.
SchedaTipologia::SchedaTipologia(ui::Application& app, std::string name, TipoTabella tipoTabella)
    : ui::Form(app, std::move(name)),
      tipo(std::move(tipoTabella)),
      DBEdit1(&Panel1, "DBEdit1", &tipo.source, "Descrizione"),
      salvataggio(*this, ToolBar1,
                  {.query = tipo.query,
                   .body = &Panel1,
                   .check =
                       [this] {
                           // Only a wholly empty text is refused; the focus then returns to the
                           // field so that the user can type at once.
                           if (!DBEdit1.text().empty()) return true;
                           application().messageBox("Attenzione manca la Descrizione", tipo.captionErrore, ui::MB_OK);
                           DBEdit1.setFocus();
                           return false;
                       }}) {
    setCaption(tipo.captionScheda);
    helpContext = tipo.helpContext;
    clientWidth = 480;
    clientHeight = 120;
    DBEdit1.bounds.width = 320;
    Label1.focusControl = &DBEdit1;
    ToolBar1.spdHelp.setVisible(tipo.schedaConAiuto);
    conventions.arrowKeys = tipo.schedaFrecce;
}

// Staff rows hold the category's Id and no copy of its description, so deleting a category leaves
// its staff members without one. Each call returns a new struct, but its references lead to the
// same query and source.
TipoTabella categoriePersonale() {
    return {.query = form_DB->TableCategoriePersonale,
                               .source = form_DB->SourceCategoriePersonale,
                               .captionLista = "Categorie Personale",
                               .captionScheda = "Categorie Personale",
                               .helpContext = 7300,
                               .domandaElimina = "Sei sicuro di voler eliminare la Categoria?",
                               .captionErrore = "Messaggio di Errore",
                               .listaMassimizzata = false,
                               .schedaConAiuto = false,
                               .schedaFrecce = false,
                               .riferimentiId = {{"Personale", "CategoriaPersonale_ID"}}};
}

// The one description with a nomeGriglia, hence the one list that offers to save its layout.
// riferimentiId stays empty because no Id of these entries is held elsewhere: rows copy the
// description.
TipoTabella tipoDocumenti() {
    return {.query = form_DB->TableTipoDocumenti,
                               .source = form_DB->SourceTipoDocumenti,
                               .captionLista = "Tipo di Documenti",
                               .captionScheda = "Tipo Documenti",
                               .helpContext = 21900,
                               .domandaElimina = "Sei sicuro di voler eliminare il tipo di documento?",
                               .captionErrore = "Messaggio di errore",
                               .nomeGriglia = "frmGrigliaTipoDocumenti",
                               .schedaConAiuto = false};
}

// Keeps the default for every optional detail. Calendario stores the type as text, so deleting an
// entry leaves existing appointments as they are.
TipoTabella tipologieCalendario() {
    return {.query = form_DB->TableTipologiaCalendario,
                               .source = form_DB->SourceTipologiaCalendario,
                               .captionLista = "Tipologie Calendario",
                               .captionScheda = "Tipologie di Calendario",
                               .helpContext = 21900,
                               .domandaElimina = "Sei sicuro di voler eliminare la tipologia di Calendario ?",
                               .captionErrore = "Messaggio di errore"};
}

// PersonaleCosti holds both the Id and the text of the type. After a delete, a cost with
// TipologiaCosto_id 4 and its TipologiaCosto text has a null Id and keeps the text.
TipoTabella tipologieCostiPersonale() {
    return {
        .query = form_DB->TableTipologiaCostiPersonale,
        .source = form_DB->SourceTipologiaCostiPersonale,
        .captionLista = "Tipo costi Personale",
        .captionScheda = "Tipo Costi per Personale",
        .helpContext = 21900,
        .domandaElimina = "Sei sicuro di voler eliminare la tipologia di costo per le Personale?",
        .captionErrore = "Messaggio di Errore",
        .schedaFrecce = false,
        .riferimentiId = {{"PersonaleCosti", "TipologiaCosto_id"}}};
}

// PersonaleScadenze has only the text column Tipologia, with no Id to clear, so riferimentiId is
// left out.
TipoTabella tipologieScadenzePersonale() {
    return {.query = form_DB->TableTipologiaScadenzePersonale,
                               .source = form_DB->SourceTipologiaScadenzePersonale,
                               .captionLista = "Tipologie Scadenze Personale",
                               .captionScheda = "Tipologie Scadenze del Personale",
                               .helpContext = 21900,
                               .domandaElimina = "Sei sicuro di voler eliminare la tipologia di Scadenza ?",
                               .captionErrore = "Messaggio di errore"};
}

}  // namespace agenda

// These start null and the constructors below do not set them. Each card pointer must be assigned
// before its list asks for the card.
TfrmCategoriePersonaleDettaglio* frmCategoriePersonaleDettaglio = nullptr;
TfrmGrigliaCategoriePersonale* frmGrigliaCategoriePersonale = nullptr;
TfrmTipoDocumenti* frmTipoDocumenti = nullptr;
TfrmGrigliaTipoDocumenti* frmGrigliaTipoDocumenti = nullptr;
TfrmTipologiaCalendario* frmTipologiaCalendario = nullptr;
TfrmGrigliaTipologieCalendario* frmGrigliaTipologieCalendario = nullptr;
TfrmTipologiaCostiPersonaleDettaglio* frmTipologiaCostiPersonaleDettaglio = nullptr;
TfrmGrigliaTipologieCostiPersonale* frmGrigliaTipologieCostiPersonale = nullptr;
TfrmTipologiaScadenzaPersonale* frmTipologiaScadenzaPersonale = nullptr;
TfrmGrigliaTipologieScadenzePersonale* frmGrigliaTipologieScadenzePersonale = nullptr;

TfrmCategoriePersonaleDettaglio::TfrmCategoriePersonaleDettaglio(ui::Application& app)
    : SchedaTipologia(app, "frmCategoriePersonaleDettaglio", agenda::categoriePersonale()) {}
// The lambda reads the global at the time of the call, not now, so the list can be created before
// its card.
TfrmGrigliaCategoriePersonale::TfrmGrigliaCategoriePersonale(ui::Application& app)
    : ListaTipologia(app, "frmGrigliaCategoriePersonale", agenda::categoriePersonale(),
                     [] { return frmCategoriePersonaleDettaglio; }) {}
TfrmTipoDocumenti::TfrmTipoDocumenti(ui::Application& app)
    : SchedaTipologia(app, "frmTipoDocumenti", agenda::tipoDocumenti()) {}
TfrmGrigliaTipoDocumenti::TfrmGrigliaTipoDocumenti(ui::Application& app)
    : ListaTipologia(app, "frmGrigliaTipoDocumenti", agenda::tipoDocumenti(), [] { return frmTipoDocumenti; }) {}
TfrmTipologiaCalendario::TfrmTipologiaCalendario(ui::Application& app)
    : SchedaTipologia(app, "frmTipologiaCalendario", agenda::tipologieCalendario()) {}
TfrmGrigliaTipologieCalendario::TfrmGrigliaTipologieCalendario(ui::Application& app)
    : ListaTipologia(app, "frmGrigliaTipologieCalendario", agenda::tipologieCalendario(),
                     [] { return frmTipologiaCalendario; }) {}
TfrmTipologiaCostiPersonaleDettaglio::TfrmTipologiaCostiPersonaleDettaglio(ui::Application& app)
    : SchedaTipologia(app, "frmTipologiaCostiPersonaleDettaglio", agenda::tipologieCostiPersonale()) {}
// Deleting here also clears PersonaleCosti, through the riferimentiId of the description passed
// in.
TfrmGrigliaTipologieCostiPersonale::TfrmGrigliaTipologieCostiPersonale(ui::Application& app)
    : ListaTipologia(app, "frmGrigliaTipologieCostiPersonale", agenda::tipologieCostiPersonale(),
                     [] { return frmTipologiaCostiPersonaleDettaglio; }) {}
TfrmTipologiaScadenzaPersonale::TfrmTipologiaScadenzaPersonale(ui::Application& app)
    : SchedaTipologia(app, "frmTipologiaScadenzaPersonale", agenda::tipologieScadenzePersonale()) {}
// A list paired with another table's card would move one query and edit another, so the
// description and the card returned must belong to the same type.
TfrmGrigliaTipologieScadenzePersonale::TfrmGrigliaTipologieScadenzePersonale(ui::Application& app)
    : ListaTipologia(app, "frmGrigliaTipologieScadenzePersonale", agenda::tipologieScadenzePersonale(),
                     [] { return frmTipologiaScadenzaPersonale; }) {}
