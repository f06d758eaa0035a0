/*
 * Runs the list of suppliers, which also serves as a picker. Most of the behaviour is handed to
 * lista as a set of options in the constructor: the search fields, the card, the defaults of a new
 * row and what is withheld while picking. What remains here is the category filter, which
 * FormActivate fills and criterioCategoria turns into a condition, and the e-mail and vCard
 * actions. Those work on Table9, the query that lista also uses.
 */
#include "registries/TFornitori.h"

#include <vector>

#include "registries/TfrmFornitDett.h"
#include "registries/contact_actions.h"
#include "shared/Tform_DB.h"
#include "shared/form_services.h"
#include "shared/record_defaults.h"

TFornitori* Fornitori = nullptr;

namespace {

db::Query& fornitori() { return form_DB->Table9; }

// Aggiungi: not cancelled, Italian; then the record defaults, which may change either.
void nuovoFornitore(db::Query& fornitore) {
    fornitore.edit();
    fornitore.fieldByName("Annullato").setAsBoolean(false);
    fornitore.fieldByName("IdPaese").setAsString("IT");
    ApplicaPersonalizzazioni("Fornitor", fornitore, form_DB->TablePersonalizzazioni);
}

}  // namespace

// The card is given as a function, so frmFornitDett is read when the card is needed and may be
// created after this form. The picking flags are passed by address: lista and the outside users of
// the form share the same two variables. The category is not among the search columns because its
// text must first become a key, so it has its own criterion and its own reset.
TFornitori::TFornitori(ui::Application& app)
    : ui::Form(app, "Fornitori"),
      DBGrid1(this, "DBGrid1", &form_DB->Source9),
      lista(*this, &ToolBar1, DBGrid1,
            {.query = fornitori(),
             .card = [] { return &frmFornitDett->salvataggio; },
             .search = {{&Edit1, "Fornitore"}, {&Edit2, "Comune"}, {&Edit4, "Cellulare"}, {&Edit3, "Provincia"},
                        {&Edit5, "Note"}},
             .moreCriteria = [this] { return criterioCategoria(); },
             .clearMore = [this] { cboCategorie.setText(""); },
             .searchButton = &Filtra,
             .resetButton = &BitBtn3,
             .deleteQuestion = "Sei sicuro di voler eliminare il Fornitore?",
             .newRow = nuovoFornitore,
             .alsoReload = {&form_DB->Table8},
             .closedFilter = "Annullato = 0",
             .picking = &SelezioneFornitore,
             .chosen = &FornitoreScelto,
             .notForPicking = {&btImportaVCard, &btEsportaVCard, &spdCopyEmail, &spdEmail, &ToolBar1.spdElimina,
                               &ToolBar1.spdInserisci}}) {
    setCaption("Fornitori");
    helpContext = 1300;
    windowState = ui::WindowState::Maximized;
    clientWidth = 1200;
    clientHeight = 700;

    ToolBar1.arrange({&ToolBar1.spdHelp, &ToolBar1.spdAggiorna, &btImportaVCard, &btEsportaVCard, &spdCopyEmail,
                      &spdEmail, &ToolBar1.spdIndietro, &ToolBar1.spdElimina, &ToolBar1.spdInserisci,
                      &ToolBar1.spdAvanti});
    btImportaVCard.hint = "Importa in archivio i Dati di una VCard";
    btEsportaVCard.hint = "Esporta i record selezionati in Vcard";
    btImportaVCard.showHint = btEsportaVCard.showHint = true;
    Panel1.align = ui::Align::Bottom;
    Label1.font.bold = true;
    // These pairs must agree with the columns given to lista above, and the numbers do not run in
    // step: Edit4 searches Cellulare, Edit3 Provincia and Edit2 Comune. Swapping a pair here would
    // put the wrong label on a search.
    listcard::arrangeSearchFields({{&Label2, &Edit1}, {&Label3, &Edit4}, {&Label4, &Edit3}, {&Label5, &Edit2},
                                   {&Label6, &Edit5}});
    Label7.focusControl = &cboCategorie;
    cboCategorie.bounds.width = 170;

    // Copying the addresses, sending e-mail and exporting vCards all start from the selected rows,
    // as does "Seleziona Tutti".
    DBGrid1.multiSelect = true;
    DBGrid1.addColumn("Fornitore", "Fornitore", 303);
    DBGrid1.addColumn("Comune", "Comune", 179);
    DBGrid1.addColumn("Provincia", "Prov.", 44);
    DBGrid1.addColumn("Email", "Email", 202);
    DBGrid1.addColumn("Telefono", "Telefono", 120);
    DBGrid1.addColumn("Cellulare", "Cellulare", 134);
    PopupMenu1.SalvaGriglia1.caption = "Salva la Griglia";
    SelezionaTutti2.onClick = [this] { DBGrid1.selectAll(); };

    cboCategorie.onClick = [this] { lista.search(); };
    cboCategorie.onKeyDown = [this](ui::Key& key, ui::ShiftState) {
        // The text is emptied before the search below, so Backspace or Delete drops the whole
        // category at once and lists suppliers of every category. Enter searches with the text as
        // it stands.
        if (key == ui::Key::Backspace || key == ui::Key::Delete) cboCategorie.setText("");
        if (key == ui::Key::Backspace || key == ui::Key::Delete || key == ui::Key::Enter) lista.search();
    };
    onActivate = [this] { FormActivate(); };
    spdEmail.onClick = [this] { spdEmailClick(); };
    spdCopyEmail.onClick = [this] { spdCopyEmailClick(); };
    btEsportaVCard.onClick = [this] { btEsportaVCardClick(); };
    btImportaVCard.onClick = [this] { btImportaVCardClick(); };
}

// Activation can happen many times; the flag keeps the descriptions from being added again. It is
// raised before the loading, so an activation during the loop adds nothing either. A category
// created later is not added to the combo.
void TFornitori::FormActivate() {
    if (categorieCaricate_) return;
    categorieCaricate_ = true;
    db::Query& categorie = form_DB->TableCategorieFornitori;
    if (!categorie.active()) categorie.open();
    // The loop walks the shared table to its end, so the controls bound to it are detached
    // meanwhile and must be attached again afterwards.
    categorie.disableControls();
    for (categorie.first(); !categorie.eof(); categorie.next())
        if (!categorie.fieldByName("Descrizione").isNull())
            cboCategorie.addItem(categorie.fieldByName("Descrizione").asString());
    categorie.enableControls();
}

// An empty result means no condition on the category. Otherwise the combo's text is only looked up
// and the integer key goes into the condition: a description whose Id is 7 gives "Categoria_ID =
// 7", an unknown one "Categoria_ID = 0".
std::string TFornitori::criterioCategoria() {
    if (cboCategorie.text().empty()) return {};
    // A description that names no category gives category 0: no supplier.
    db::Query& categorie = form_DB->TableCategorieFornitori;
    int id = 0;
    // A closed table is not searched and also leads to 0; FormActivate normally has it open by
    // now.
    if (categorie.active()) {
        categorie.first();
        if (categorie.locate("Descrizione", db::Value(cboCategorie.text()))) id = categorie.fieldByName("Id").asInteger();
    }
    return "Categoria_ID = " + std::to_string(id);
}

void TFornitori::spdEmailClick() { registries::InviaEmailSelezionati(application(), DBGrid1, fornitori()); }

void TFornitori::spdCopyEmailClick() {
    if (DBGrid1.selectedRows().empty()) {
        application().messageBox("Attenzione devi selezionare i contatti da copiare le email", "Messaggio di errore",
                                 ui::MB_OK);
        return;
    }
    std::vector<std::string> righe;
    db::Query& fornitore = fornitori();
    // The loop runs on a copy of the selection, because moving the query from row to row could
    // disturb the grid's own list. Bookmarks that are no longer valid are skipped.
    for (const db::Bookmark& riga : std::vector<db::Bookmark>(DBGrid1.selectedRows())) {
        if (!fornitore.bookmarkValid(riga)) continue;
        fornitore.gotoBookmark(riga);
        const std::string email = fornitore.fieldByName("email").asString();
        // Suppliers without an address are left out. Three selected rows, one of them without an
        // address, give two entries, each ending in a comma and a space, the last one included.
        if (!email.empty()) righe.push_back(email + ", ");
    }
    formOffering<AddressCollector>(application(), "frmIndirizziEmail").showAddresses(righe);
}

void TFornitori::btEsportaVCardClick() {
    registries::EsportaVCardSelezionati(application(), DBGrid1, fornitori(), registries::Anagrafica::Fornitori,
                                        SaveDialog1);
}

void TFornitori::btImportaVCardClick() {
    registries::ImportaVCardNellaLista(application(), fornitori(), registries::Anagrafica::Fornitori, OpenDialog1);
}
