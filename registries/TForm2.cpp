/*
 * Runs the article list as an editable register, as a picker for documents and as a short way to a
 * new article. The entry points set the shared state first: FiltroArticoli is the base filter that
 * reset and search build on, and GestioneArticoli says whether a choice opens the card or closes
 * the list. The choice travels back in WhereArticoliScelti, with ArticoloScelto telling whether
 * the user confirmed it. The list works directly on Table1 of form_DB, so its filter and current
 * row outlive the window.
 */
#include "registries/TForm2.h"

#include <map>

#include "platform/os/datetime.h"
#include "registries/TForm3.h"
#include "registries/article_rules.h"
#include "shared/Tform_DB.h"
#include "shared/record_defaults.h"
#include "shared/record_persistence.h"

TForm2* Form2 = nullptr;

namespace {

// Reads form_DB at each call, so nothing here depends on the data module before a form is in use.
db::Query& articoli() { return form_DB->Table1; }

}  // namespace

// form_DB must exist by now, but Form3 need not: the `card` lambda reads that pointer only when it
// is called.
TForm2::TForm2(ui::Application& app)
    : ui::Form(app, "Form2"),
      DBGrid1(this, "DBGrid1", &form_DB->Source1),
      lista(*this, nullptr, DBGrid1,
            {.query = articoli(),
             .card = [] { return &Form3->salvataggio; },
             .deleteQuestion = "Sei sicuro di voler eliminare l'articolo",
             .alsoReload = {&form_DB->TableReparti}}) {
    setCaption("Articoli");
    helpContext = 1100;
    windowState = ui::WindowState::Maximized;
    clientWidth = 1100;
    clientHeight = 700;

    spdAggiorna.hint = "Aggiorna l'elenco";
    spdCopia.hint = "effettua una copia del record attualmente selezionato....";
    spdElimina.hint = listcard::hintElimina;
    spdInserisci.hint = listcard::hintAggiungi;
    for (ui::SpeedButton* b : {&spdAggiorna, &spdCopia, &spdElimina, &spdInserisci}) b->showHint = true;
    // Only the register may change articles.
    for (ui::SpeedButton* b : {&spdCopia, &spdElimina, &spdInserisci}) b->setEnabled(false);

    GroupBox1.align = ui::Align::Bottom;
    GroupBox1.color = ui::rgb(128, 255, 128);
    listcard::arrangeSearchFields({{&Label1, &Edit2}, {&Label2, &Edit1}, {&Label3, &Edit10}, {&Label4, &Edit5},
                                   {&Label5, &Edit6}});

    DBGrid1.multiSelect = true;
    DBGrid1.addColumn("Codice", "Codice");
    DBGrid1.addColumn("Descrizione", "Descrizione", 200);
    DBGrid1.addColumn("Prezzo", "Val. Unitario", 90);
    DBGrid1.addColumn("PrezzoCompleto", "Prezzo Ivato", 87);
    DBGrid1.addColumn("Categoria", "Categoria", 91);
    DBGrid1.addColumn("Reparto", "Reparto", 91);
    DBGrid1.addColumn("Note", "Note");
    DBGrid1.onDblClick = [this] { spdAvantiClick(); };
    PopupMenu1.EliminaColonna1.caption = "Elimina colonna";
    SelezionaTutti1.onClick = [this] { DBGrid1.selectAll(); };
    Contarecords1.onClick = [this] { Contarecords1Click(); };

    // Enter in a search box searches; Down and Up move as on every form.
    for (auto [label, box] : fields())
        box->onKeyDown = [this](ui::Key& key, ui::ShiftState) {
            if (key != ui::Key::Enter) return;
            // Clearing the key keeps Enter from being handled again after the search has run.
            key = ui::Key::None;
            BitBtn2Click();
        };
    BitBtn2.onClick = [this] { BitBtn2Click(); };
    BitBtn3.onClick = [this] { BitBtn3Click(); };
    spdHelp.onClick = [this] { listcard::pressHelpKey(*this); };
    spdAggiorna.onClick = [this] { lista.reload(); };
    spdCopia.onClick = [this] { spdCopiaClick(); };
    spdIndietro.onClick = [this] { spdIndietroClick(); };
    spdElimina.onClick = [this] { lista.remove(); };
    spdInserisci.onClick = [this] { spdInserisciClick(); };
    spdAvanti.onClick = [this] { spdAvantiClick(); };
}

// Labels and boxes are not numbered alike: Edit2 is the description, Edit10 the category. A box
// left out here would be neither emptied by the reset nor searched with Enter.
std::vector<std::pair<ui::Label*, ui::Edit*>> TForm2::fields() {
    return {{&Label1, &Edit2}, {&Label2, &Edit1}, {&Label3, &Edit10}, {&Label4, &Edit5}, {&Label5, &Edit6}};
}

// FiltroArticoli has to be set before this runs, since it is applied at once.
void TForm2::BitBtn3Click() {
    for (auto [label, box] : fields()) box->clear();
    articoli().setFilter(FiltroArticoli);
}

void TForm2::BitBtn2Click() {
    const std::vector<registries::ArticleSearch> boxes{{"Descrizione", Edit2.text()},
                                                       {"Codice", Edit1.text()},
                                                       {"Reparto", Edit5.text()},
                                                       {"Note", Edit6.text()},
                                                       {"categoria", Edit10.text()}};
    // A filter text has effect only while filtering is switched on, so the search makes sure of
    // it.
    articoli().setFiltered(true);
    articoli().setFilter(registries::articleSearchFilter(FiltroArticoli, boxes, ArticoliAnnullatiVisibili));
}

void TForm2::spdAvantiClick() {
    db::Query& articolo = articoli();
    std::vector<long long> scelti;
    // Works on a copy of the selection, because gotoBookmark moves the current row while the loop
    // runs. Bookmarks that are no longer valid are passed over.
    for (const db::Bookmark& riga : std::vector<db::Bookmark>(DBGrid1.selectedRows())) {
        if (!articolo.bookmarkValid(riga)) continue;
        articolo.gotoBookmark(riga);
        scelti.push_back(articolo.fieldByName("Id").asLargeInt());
    }
    std::optional<long long> corrente;
    // Read after the loop, which leaves the last valid selected row current: with Ids 5 and 9
    // selected in that order, scelti is {5, 9} and corrente is 9. With nothing selected, scelti is
    // empty and corrente is the row under the cursor; an empty list gives no value.
    if (!articolo.isEmpty()) corrente = articolo.fieldByName("Id").asLargeInt();
    WhereArticoliScelti = registries::chosenArticlesWhere(scelti, corrente);
    ArticoloScelto = true;
    // The card starts on the chosen row with no unsaved changes carried over from an earlier use.
    Form3->modified = false;
    if (GestioneArticoli)
        Form3->salvataggio.show();
    else
        close();
}

void TForm2::spdInserisciClick() {
    // Drops the search first, so that its conditions do not apply to the list while the new row is
    // added.
    BitBtn3Click();
    db::Query& articolo = articoli();
    // The initial values read the options: nobody else writes in between.
    {
        db::Transaction insieme(form_DB->Connessione);
        const bool inserito = listcard::insertRow(articolo, "Id", [](db::Query& nuovo) {
            db::Query& opzioni = form_DB->TableOpzioni;
            if (!opzioni.active()) opzioni.open();
            nuovo.fieldByName("AliquotaIva").setValue(opzioni.fieldByName("AliquotaIva").value());
            nuovo.fieldByName("Iva_Id").setValue(opzioni.fieldByName("Iva_Id").value());
            // Runs after the VAT defaults, so a customised default can replace them, and before
            // the insertion date, which therefore is today whatever was customised.
            ApplicaPersonalizzazioni("prezziar", nuovo, form_DB->TablePersonalizzazioni);
            nuovo.fieldByName("DataInserimento").setAsDateTime(os::today());
        });
        // Leaves without the commit and without opening the card. On success the block closes the
        // transaction before the card is shown, so it is not held while the user types.
        if (!inserito) return;
        insieme.commit();
    }
    WhereArticoliScelti = "where id = " + std::to_string(articolo.fieldByName("Id").asLargeInt());
    ArticoloScelto = true;
    Form3->salvataggio.showOnNewRow();
}

void TForm2::spdCopiaClick() {
    db::Query& articolo = articoli();
    if (articolo.isEmpty() || articolo.fieldByName("Id").isNull()) return;
    // The values are taken before the insert, because afterwards the same query stands on the new
    // row.
    std::map<std::string, db::Value> originale;
    for (int i = 0; i < articolo.fieldCount(); ++i) originale[articolo.fields(i).fieldName()] = articolo.fields(i).value();
    const registries::ArticleValues copia = registries::articleCopy(
        [&](const std::string& column) {
            // The name is looked up through the query and the map is read with the field's own
            // spelling; a column the query lacks gives an empty value.
            const db::Field* f = articolo.findField(column);
            return f ? originale[f->fieldName()] : db::Value();
        },
        os::today());
    const bool inserito = listcard::insertRow(articolo, "Id", [&copia](db::Query& nuovo) {
        for (const auto& [column, value] : copia) nuovo.fieldByName(column).setValue(value);
    });
    if (!inserito) return;
    Form3->salvataggio.show();
}

void TForm2::spdIndietroClick() {
    // Tells scegliArticoli that nothing was chosen, whatever an earlier choice left in
    // WhereArticoliScelti.
    ArticoloScelto = false;
    close();
}

void TForm2::Contarecords1Click() {
    if (articoli().isEmpty()) return;
    application().messageBox(std::to_string(articoli().recordCount()), "Numero dei records", ui::MB_OK);
}

// The buttons that change articles are enabled just for this call. FiltroArticoli is cleared
// before BitBtn3Click, which would otherwise apply the base filter of an earlier use.
void TForm2::apriGestione() {
    articoli().setFilter("");
    ArticoliAnnullatiVisibili = true;
    ArticoloScelto = false;
    for (ui::SpeedButton* b : {&spdElimina, &spdInserisci, &spdCopia}) b->setEnabled(true);
    FiltroArticoli.clear();
    BitBtn3Click();
    GestioneArticoli = true;
    try {
        showModal();
    } catch (...) {
        GestioneArticoli = false;
        throw;
    }
    GestioneArticoli = false;
    for (ui::SpeedButton* b : {&spdCopia, &spdElimina, &spdInserisci}) b->setEnabled(false);
    ArticoliAnnullatiVisibili = false;
    // The query stays in use after the window closes, so it is left showing the articles not
    // cancelled.
    articoli().setFilter("Annullato = 0");
}

bool TForm2::scegliArticoli(const std::string& filtroBase, bool annullatiVisibili) {
    FiltroArticoli = filtroBase;
    articoli().setFilter(filtroBase);
    // Reset before showing, so closing the window without a choice returns false.
    ArticoloScelto = false;
    ArticoliAnnullatiVisibili = annullatiVisibili;
    BitBtn3Click();
    try {
        showModal();
    } catch (...) {
        FiltroArticoli.clear();
        ArticoliAnnullatiVisibili = false;
        throw;
    }
    FiltroArticoli.clear();
    ArticoliAnnullatiVisibili = false;
    // Both tests are needed: confirming on an empty list also sets ArticoloScelto, and a condition
    // from an earlier choice may still be in WhereArticoliScelti.
    return ArticoloScelto && !WhereArticoliScelti.empty();
}

// Calls the insert directly, so the disabled Aggiungi button does not matter. GestioneArticoli is
// true only while the insert and its card run, and is put back on an exception too.
void TForm2::nuovoArticolo() {
    GestioneArticoli = true;
    try {
        spdInserisciClick();
    } catch (...) {
        GestioneArticoli = false;
        throw;
    }
    GestioneArticoli = false;
}
