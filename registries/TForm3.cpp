/*
 * Runs the card of one article. It binds the controls to the current row of Table1, works out the
 * price with VAT from the unit price and back, checks the required fields and warns of duplicates.
 * Changes stay unposted in the record and raise modified until salvataggio saves them:
 * controlliSuperati can refuse the save, beforePost settles the cancelled flag, and
 * avvisaDuplicato runs after it. Table12 holds the settings that decide which column identifies an
 * article. form_DB must exist before the form is built, because the constructor takes its sources
 * and queries.
 */
#include "registries/TForm3.h"

#include <string>

#include "registries/TfrmCategoriePrezziar.h"
#include "registries/TfrmCategoriePrezziarDett.h"
#include "registries/TfrmReparti.h"
#include "registries/TfrmRepartiDett.h"
#include "registries/article_rules.h"
#include "registries/button_messages.h"
#include "registries/card_lookups.h"
#include "registries/duplicate_warning.h"
#include "shared/Tform_DB.h"
#include "shared/account_picker.h"

TForm3* Form3 = nullptr;

namespace {

// Both queries are reached through form_DB at each call, so nothing here touches form_DB before
// the form is built.
db::Query& articoli() { return form_DB->Table1; }
db::Query& ditta() { return form_DB->Table12; }

const char* const kDuplicato = "Attenzione si è caricato un articolo già presente in archivio";

void bindLookup(ui::DBLookupComboBox& box, const char* field, db::DataSource& list, const char* key,
                const char* shown) {
    registries::bindLookup(box, form_DB->Source1, field, list, key, shown);
}

// The company's setting of the column that identifies an article, as it stands.
db::Value campoUnico() {
    // The table is opened on first use and left open. Without a company row a default Value goes
    // back, and no field is read.
    if (!ditta().active()) ditta().open();
    return ditta().isEmpty() ? db::Value() : ditta().fieldByName("PrezziarCampoUnico").value();
}

// With no company row the answer is false, so the duplicate checks stay on and the column setting
// alone decides.
bool senzaCampoUnivoco() {
    if (!ditta().active()) ditta().open();
    return !ditta().isEmpty() && ditta().fieldByName("NoCampoUnivoco").asBoolean();
}

// The setting names the code exactly.
bool codiceUnivoco() {
    // The null test comes first, so a missing setting is never read as text. The comparison is
    // exact: "codice" in lower case would not count.
    const db::Value c = campoUnico();
    return !c.isNull() && c.asString() == "Codice";
}

}  // namespace

// The bound edits and check boxes are built here rather than in the header because they need
// form_DB's source. salvataggio is declared after the toolbar and the page control it is given, so
// both exist by then. Its lambdas hold this and read the controls when they run.
TForm3::TForm3(ui::Application& app)
    : ui::Form(app, "Form3"),
      DBCheckBox1(&TabSheet1, "DBCheckBox1", &form_DB->Source1, "Annullato", "Annullato"),
      DBEdit1(&TabSheet1, "DBEdit1", &form_DB->Source1, "Codice"),
      DBEdit14(&TabSheet1, "DBEdit14", &form_DB->Source1, "DataInserimento"),
      DBEdit2(&TabSheet1, "DBEdit2", &form_DB->Source1, "Descrizione"),
      DBEdit3(&TabSheet1, "DBEdit3", &form_DB->Source1, "Prezzo"),
      DBEdit6(&TabSheet1, "DBEdit6", &form_DB->Source1, "PrezzoCompleto"),
      DBCheckBox4(&TabSheet1, "DBCheckBox4", &form_DB->Source1, "PrezzoImposto", "Prezzo Imposto"),
      DBEdit9(&TabSheet1, "DBEdit9", &form_DB->Source1, "Note"),
      salvataggio(*this, ToolBar1,
                  {.query = articoli(),
                   .body = &PageControl1,
                   .check = [this] { return controlliSuperati(); },
                   .beforeShow =
                       [this] {
                           // A duplicate warned on another article does not hold this one.
                           salvataggio.failed = false;
                           PageControl1.setActivePageIndex(0);
                       },
                   .beforePost =
                       [this] {
                           // The field is written from the box itself, so a definite true or false
                           // is posted even if the box was never clicked.
                           articoli().edit();
                           articoli().fieldByName("Annullato").setAsBoolean(DBCheckBox1.checked());
                       },
                   .afterSave = [this] { avvisaDuplicato(); }}) {
    setCaption("Articoli");
    helpContext = 1150;

    // Each label takes its control's parent, so the four account labels land on the second page
    // without being told. The names follow the order of this table, from Label1 for the code to
    // Label13 for the last account; inserting a row renumbers those after it.
    const std::pair<ui::Control*, const char*> labelled[] = {
        {&DBEdit1, "Codice"},
        {&DBEdit14, "Data di inserimento"},
        {&DBEdit2, "Descrizione"},
        {&DBLookupComboBox10, "Categoria"},
        {&DBEdit3, "Valore Unitario"},
        {&DBLookupComboBox2, "Aliquota Iva"},
        {&DBEdit6, "Prezzo Finale"},
        {&DBLookupComboBox5, "Reparto"},
        {&DBEdit9, "Note"},
        {&DBLookupComboBox13, "Nelle fatture di Acquisto forza con questo conto"},
        {&DBLookupComboBox11, "Nelle fatture di Vendita forza con questo conto"},
        {&DBLookupComboBox15, "Nelle Note di credito da Fornitori forza con questo conto"},
        {&DBLookupComboBox14, "Nelle Note di credito di vendita forza con questo conto"}};
    for (const auto& [control, text] : labelled) {
        const std::string name = "Label" + std::to_string(labels_.size() + 1);
        // The vector holds pointers, so a label keeps its address when the vector grows.
        labels_.push_back(std::make_unique<ui::Label>(control->parent(), name, text));
        labels_.back()->focusControl = control;
    }
    BitBtn1.hint = "Calcola il Valore Unitario";
    BitBtn1.showHint = true;
    // The button is hidden, but the calculation it is wired to also runs on leaving DBEdit3 and on
    // choosing a rate.
    Calcolo.setVisible(false);
    btnImmagine.setVisible(false);
    DBEdit3.numeric = DBEdit6.numeric = true;
    clientWidth = 760;
    clientHeight = 520;

    // The category is stored by key in categoria_id, and its text goes separately into categoria.
    // The department below works the other way round: the lookup stores the description in
    // Reparto, and the click handler adds the key in Reparto_id. Both columns of a pair must be
    // written together or they disagree.
    bindLookup(DBLookupComboBox10, "categoria_id", form_DB->SourceCategoriePrezziar, "Id", "Descrizione");
    bindLookup(DBLookupComboBox2, "Iva_Id", form_DB->SourceIva, "Id", "Descrizione");
    bindLookup(DBLookupComboBox5, "Reparto", form_DB->SourceReparti, "Descrizione", "Descrizione");
    // This pairing serves twice, for the binding here and for the click handlers further down.
    const std::pair<ui::DBLookupComboBox*, const char*> conti[] = {
        {&DBLookupComboBox13, "ContabilitaContoFattureAcquisto_ID"},
        {&DBLookupComboBox11, "ContabilitaContoFattureVendita_ID"},
        {&DBLookupComboBox15, "ContabilitaContoNoteCreditoAcquisto_ID"},
        {&DBLookupComboBox14, "ContabilitaContoNoteCreditoVendita_ID"}};
    for (const auto& [box, column] : conti)
        bindLookup(*box, column, form_DB->SourceContabilitaCercaConti, "Id", "Conto");

    // The rate brings its percentage and the price with VAT; the department and the category bring the text that
    // goes with them. Backspace or Delete empties a lookup with what goes with it.
    DBLookupComboBox2.onClick = [this] {
        // The rate is copied from TableIva's current row, which must therefore be the chosen one.
        // It goes into the article before CalcoloClick, which reads the article's AliquotaIva and
        // would otherwise use the previous rate.
        modified = true;
        articoli().edit();
        articoli().fieldByName("AliquotaIva").setValue(form_DB->TableIva.fieldByName("Iva").value());
        CalcoloClick();
    };
    DBLookupComboBox5.onClick = [this] {
        modified = true;
        articoli().edit();
        articoli().fieldByName("Reparto_id").setValue(form_DB->TableReparti.fieldByName("Id").value());
    };
    DBLookupComboBox10.onClick = [this] {
        modified = true;
        articoli().edit();
        articoli().fieldByName("categoria").setValue(form_DB->TableCategoriePrezziar.fieldByName("Descrizione").value());
    };
    // The second member is the companion column to empty with the lookup. The account lookups have
    // none, hence nullptr.
    const std::pair<ui::DBLookupComboBox*, const char*> clearing[] = {
        {&DBLookupComboBox2, "AliquotaIva"}, {&DBLookupComboBox5, "Reparto_id"}, {&DBLookupComboBox10, "categoria"},
        {&DBLookupComboBox13, nullptr},      {&DBLookupComboBox11, nullptr},    {&DBLookupComboBox15, nullptr},
        {&DBLookupComboBox14, nullptr}};
    for (const auto& [box, other] : clearing) {
        // box and other are captured by copy: they point to a member and to a literal, so they
        // stay valid after this local table is gone.
        box->onKeyDown = [this, box, other](ui::Key& key, ui::ShiftState) {
            if (key != ui::Key::Backspace && key != ui::Key::Delete) return;
            box->clearValue();
            if (other) articoli().fieldByName(other).clear();
            modified = true;
        };
    }
    for (const auto& [box, column] : conti) box->onClick = [this] { modified = true; };
    for (ui::DBCheckBox* check : {&DBCheckBox1, &DBCheckBox4}) check->onClick = [this] { modified = true; };

    // New department or category: the lookup's list read again, the article left to choose it.
    SpeedButton3.onClick = [] {
        frmReparti->lista.insert();
        form_DB->TableReparti.requery();
    };
    SpeedButton12.onClick = [] {
        frmCategoriePrezziar->lista.insert();
        form_DB->TableCategoriePrezziar.requery();
    };
    // The article's department or category: its card, positioned by description.
    SpeedButton4.onClick = [] {
        const std::string reparto = articoli().fieldByName("Reparto").asString();
        if (reparto.empty()) return;
        // The card is shown only if the description is found; the list is read again in either
        // case.
        if (form_DB->TableReparti.locate("Descrizione", db::Value(reparto))) frmRepartiDett->salvataggio.show();
        form_DB->TableReparti.requery();
    };
    SpeedButton13.onClick = [] {
        const std::string categoria = articoli().fieldByName("categoria").asString();
        if (categoria.empty()) return;
        if (form_DB->TableCategoriePrezziar.locate("Descrizione", db::Value(categoria)))
            frmCategoriePrezziarDett->salvataggio.show();
        form_DB->TableCategoriePrezziar.requery();
    };
    // The column is the link between button and lookup, since their numbers do not match:
    // SpeedButton15 fills the column shown by DBLookupComboBox13, SpeedButton14 that of
    // DBLookupComboBox11.
    for (auto [button, column] :
         {std::pair{&SpeedButton15, "ContabilitaContoFattureAcquisto_ID"},
          {&SpeedButton14, "ContabilitaContoFattureVendita_ID"},
          {&SpeedButton17, "ContabilitaContoNoteCreditoAcquisto_ID"},
          {&SpeedButton16, "ContabilitaContoNoteCreditoVendita_ID"}}) {
        button->hint = "Cerca il tipo di Conto";
        button->showHint = true;
        button->onClick = [this, column] { scegliConto(column); };
    }

    // Leaving the unit price refreshes the final price. The opposite direction has no exit handler
    // and runs only from BitBtn1.
    DBEdit3.onExit = [this] { CalcoloClick(); };
    DBEdit1.onExit = [this] { DBEdit1Exit(); };
    BitBtn1.onClick = [this] { BitBtn1Click(); };
    Calcolo.onClick = [this] { CalcoloClick(); };
    onActivate = [this] { PageControl1.setActivePageIndex(0); };
    onHide = [this] { PageControl1.setActivePageIndex(0); };
}

// The rate comes from the article's own copy in AliquotaIva, not from the list of rates, so a
// caller that changes the rate must store it there first.
void TForm3::CalcoloClick() {
    db::Query& articolo = articoli();
    articolo.updateRecord();
    // The test is on what the controls show. Returning here leaves the old final price and
    // modified as they were.
    if (DBLookupComboBox2.text().empty() || DBEdit3.text().empty()) return;
    articolo.edit();
    const db::Field& sconto = articolo.fieldByName("Sconto");
    // A missing discount counts as 0.
    const double s = sconto.isNull() ? 0 : sconto.asFloat();
    const double v = articolo.fieldByName("AliquotaIva").asFloat();
    const double p = articolo.fieldByName("Prezzo").asFloat();
    articolo.fieldByName("PrezzoCompleto").setAsFloat(registries::articlePriceWithVat(p, v, s));
    modified = true;
}

// Works in the opposite direction to CalcoloClick: PrezzoCompleto is the input and Prezzo is
// overwritten.
void TForm3::BitBtn1Click() {
    db::Query& articolo = articoli();
    articolo.updateRecord();
    db::Query& opzioni = form_DB->TableOpzioni;
    if (!opzioni.active()) opzioni.open();
    // The rate in the options is the fallback for an article without one. With 22 in the options
    // and an empty lookup v is 22; if the lookup shows a rate and the article holds 10, v is 10.
    double v = opzioni.fieldByName("AliquotaIva").asFloat();
    if (!DBLookupComboBox2.text().empty()) v = articolo.fieldByName("AliquotaIva").asFloat();
    // Checked before edit, so a missing final price leaves the record and modified untouched.
    if (articolo.fieldByName("PrezzoCompleto").isNull()) {
        application().messageBox("Attenzione Inserire il Valore Ivato prima di calcolare il valore unitario",
                                 "Messaggio di avviso", ui::MB_OK);
        return;
    }
    articolo.edit();
    articolo.fieldByName("Prezzo").setAsFloat(
        registries::articleUnitPrice(articolo.fieldByName("PrezzoCompleto").asFloat(), v));
    modified = true;
}

// An early warning while the code is being typed in; it acts only when the setting is "Codice".
// The result is ignored, so salvataggio.failed does not change here; avvisaDuplicato does that
// after the save.
void TForm3::DBEdit1Exit() {
    if (senzaCampoUnivoco() || !codiceUnivoco()) return;
    db::Query& articolo = articoli();
    articolo.updateRecord();
    const db::Field& codice = articolo.fieldByName("Codice");
    if (codice.isNull()) return;
    // The article's own Id goes along because the warning concerns a code held by another article.
    registries::AvvisaDuplicati(application(), "prezziar", "Codice", codice.asString(),
                                articolo.fieldByName("Id").asLargeInt(), "il codice", kDuplicato);
}

bool TForm3::controlliSuperati() {
    struct Controllo {
        bool fails;
        const char* message;
        ui::Control* focus;
    };
    // All the conditions are worked out when the table is built, but only the first failing row is
    // reported, so the order of the rows is the order of the messages. With both the rate and the
    // description missing, the user sees the message on the rate. The code is required only when
    // the settings make it the identifying column.
    const Controllo controlli[] = {
        {DBLookupComboBox2.text().empty(), "Attenzione manca l'IVA", &DBLookupComboBox2},
        {DBEdit6.text().empty(), "Attenzione manca il Prezzo Ivato", &DBEdit6},
        {DBEdit3.text().empty(), "Attenzione manca il Valore Unitario", &DBEdit3},
        {!senzaCampoUnivoco() && DBEdit1.text().empty() && codiceUnivoco(), "Attenzione manca il Codice", &DBEdit1},
        {DBEdit2.text().empty(), "Attenzione manca la Descrizione", &DBEdit2},
    };
    for (const Controllo& c : controlli) {
        if (!c.fails) continue;
        application().messageBox(c.message, "Messaggio di errore", ui::MB_OK);
        // All five controls are on the first page, so that page is brought forward before the
        // focus moves.
        PageControl1.setActivePageIndex(0);
        c.focus->setFocus();
        return false;
    }
    return true;
}

// Runs after the save, so a duplicate is reported but already stored. Unlike DBEdit1Exit it
// follows whichever column the setting names: with "Descrizione" accepted as the column, leaving
// the code says nothing and the check happens here.
void TForm3::avvisaDuplicato() {
    if (senzaCampoUnivoco()) return;
    // The setting is taken only as the name of one of the article's columns.
    db::Query& articolo = articoli();
    const std::optional<std::string> colonna = registries::uniqueArticleColumn(campoUnico(), articolo.fieldNames());
    if (!colonna) return;
    const db::Field& valore = articolo.fieldByName(*colonna);
    // An article with no value in the column is never compared, so several may lack it.
    if (valore.isNull()) return;
    if (registries::AvvisaDuplicati(application(), "prezziar", *colonna, valore.asString(),
                                    articolo.fieldByName("Id").asLargeInt(), "il campo", kDuplicato))
        salvataggio.failed = true;
}

// Giving up in the picker returns before edit, and the article stays as it was. A chosen key is
// written to the column, to which the matching lookup is bound.
void TForm3::scegliConto(const char* colonna) {
    const std::optional<long long> conto = ScegliConto(application());
    if (!conto) return;
    db::Query& articolo = articoli();
    articolo.edit();
    articolo.fieldByName(colonna).setValue(db::Value(*conto));
    modified = true;
}
