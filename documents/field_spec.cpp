/*
 * Connects the controls of a form to a document's header from a list of field declarations.
 * CollegaCampi walks the list and, for each entry, binds the column, ties the label to its
 * control, sets the clearing keys and wires the lookup with its buttons. The handlers run long
 * after that call: they hold the form and the header query by reference, so both must outlive the
 * controls, and copy what they need of the declaration. Changes made through them put the header
 * in edit and mark the form modified, but post nothing.
 */
#include "documents/field_spec.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "shared/form_services.h"

namespace sales {

// Takes over the control's onKeyDown, so a handler set earlier is replaced.
void SvuotaConTasto(ui::Form& form, ui::Control& box, db::Query& testata, std::vector<const char*> colonne,
                    std::function<void()> dopo) {
    box.onKeyDown = [&form, &box, &testata, c = std::move(colonne), dopo = std::move(dopo)](ui::Key& key,
                                                                                         ui::ShiftState) {
        if (key != ui::Key::Backspace && key != ui::Key::Delete) return;
        // The key is swallowed before the header is checked, so with no row the control does not
        // act on it either.
        key = ui::Key::None;
        if (!testata.active() || testata.isEmpty()) return;
        // A lookup box has its own choice cleared as well; for other controls only the columns are
        // emptied.
        if (auto* lookup = dynamic_cast<ui::DBLookupComboBox*>(&box)) lookup->clearValue();
        testata.edit();
        for (const char* colonna : c) testata.fieldByName(colonna).clear();
        form.modified = true;
        // An empty std::function throws when called, hence the test.
        if (dopo) dopo();
    };
}

// Detaching each control before attaching it again moves it to the end, so the children finish in
// the order given: A, B, C with the list C, A, B becomes C, A, B.
void Disponi(ui::Control& genitore, std::initializer_list<ui::Control*> figli) {
    for (ui::Control* figlio : figli) {
        figlio->setParent(nullptr);
        figlio->setParent(&genitore);
    }
    // A child left out of the list stays ahead of the others and makes the comparison fail: A, B,
    // C with only C, A gives B, C, A. The check comes last, so the controls have already been
    // moved when it throws.
    if (!std::ranges::equal(genitore.children(), figli))
        throw std::logic_error("Disponi: " + genitore.name() + " holds controls its order leaves out");
}

namespace {

// Binds the control only if it really is a C; the answer lets Lega stop at the first type that
// fits.
template <class C>
bool legaSe(ui::Control& controllo, db::DataSource& sorgente, const char* colonna) {
    auto* c = dynamic_cast<C*>(&controllo);
    if (!c) return false;
    c->setDataField(colonna);
    c->setDataSource(&sorgente);
    return true;
}

}  // namespace

// The types are tried one by one, each through its own setters. A further kind of data control has
// to be added to this chain, or it ends in the exception.
void Lega(ui::Control& controllo, db::DataSource& sorgente, const char* colonna) {
    if (!legaSe<ui::DBEdit>(controllo, sorgente, colonna) && !legaSe<ui::DBMemo>(controllo, sorgente, colonna) &&
        !legaSe<ui::DBRichEdit>(controllo, sorgente, colonna) &&
        !legaSe<ui::DBComboBox>(controllo, sorgente, colonna) &&
        !legaSe<ui::DBCheckBox>(controllo, sorgente, colonna) && !legaSe<ui::DBText>(controllo, sorgente, colonna) &&
        !legaSe<ui::DBLookupComboBox>(controllo, sorgente, colonna))
        throw std::logic_error("Lega: " + controllo.name() + " shows no column");
}

namespace {

// The row the document names located in the lookup's list; false when it names none or the list lacks it.
bool sullaRiga(db::Query& testata, const Ricerca& r) {
    // A key below 1 means no row, and the list is not searched. A successful locate also moves the
    // list to that row, which is why the callers run this before opening a card.
    const long long id = testata.fieldByName(r.colonna).asLargeInt();
    return id >= 1 && r.lista->dataSet()->locate(r.chiave, db::Value(id));
}

// The card of the row the document names, where the lookup's buttons reach.
void mostraScheda(ui::Application& app, db::Query& testata, const Ricerca& r) {
    switch (r.apre) {
        case Apre::Anagrafica:
            // Returning here also skips the reread at the end, since no card was opened.
            if (!sullaRiga(testata, r)) return;
            formOffering<RegistryCard>(app, r.scheda).showCard();
            break;
        case Apre::Editore:
            if (!sullaRiga(testata, r)) return;
            formOffering<RecordEditor>(app, r.scheda).showRecord();
            break;
        case Apre::Personale:
            // The staff card is given the key directly, so the list is not moved. Without a
            // register nothing opens, though the reread still follows if asked for.
            if (StaffRegister* registro = registroPersonale(app))
                registro->showStaffCard(testata.fieldByName(r.colonna).asLargeInt());
            break;
    }
    if (r.rileggi) r.lista->dataSet()->requery();
}

// A new row where the lookup's buttons reach.
void nuovaRiga(ui::Application& app, const Ricerca& r) {
    switch (r.apre) {
        case Apre::Anagrafica: formOffering<RegistryList>(app, r.elenco).addRow(); break;
        case Apre::Editore:
            formOffering<RecordEditor>(app, r.scheda).addRecord();
            // The list is read again whatever rileggi says, and the return avoids a second reading
            // below.
            r.lista->dataSet()->requery();
            return;
        case Apre::Personale:
            if (StaffRegister* registro = registroPersonale(app)) registro->addStaffMember();
            break;
    }
    if (r.rileggi) r.lista->dataSet()->requery();
}

// The lookup bound to its list, its choice copying and marking the form modified, its buttons wired.
void collegaRicerca(ui::Form& form, db::Query& testata, db::DataSource& sorgente, ui::DBLookupComboBox& box,
                    const Ricerca& r) {
    box.setDataSource(&sorgente);
    box.setDataField(r.colonna);
    box.keyField = r.chiave;
    box.listField = r.mostrata;
    box.setListSource(r.lista);
    // The list and the column pairs are captured by value because r belongs to the caller's
    // declaration, which need not last until a click.
    box.onClick = [&form, &testata, lista = r.lista, copia = r.copia] {
        form.modified = true;
        // With nothing to copy, the header is not put in edit here; the form is only marked
        // modified.
        if (copia.empty()) return;
        db::Query& scelta = *lista->dataSet();
        testata.edit();
        for (const auto& [colonna, da] : copia) testata.fieldByName(colonna).setValue(scelta.fieldByName(da).value());
    };
    const bool senzaNome = r.apre == Apre::Personale;  // the program has one staff register
    // A button gets a handler only if there is a form name to look for, or for the staff register,
    // which needs none.
    if (r.apri && (r.scheda || senzaNome))
        r.apri->onClick = [&form, &testata, r] { mostraScheda(form.application(), testata, r); };
    // An editor adds rows through the same form that shows them, while a registry adds them
    // through its list, so the name comes from a different member.
    const char* doveNuova = r.apre == Apre::Editore ? r.scheda : r.elenco;
    if (r.nuovo && (doveNuova || senzaNome)) r.nuovo->onClick = [&form, r] { nuovaRiga(form.application(), r); };
}

void collega(ui::Form& form, db::Query& testata, db::DataSource* sorgente, std::initializer_list<FieldSpec> campi) {
    for (const FieldSpec& f : campi) {
        ui::Control* const campo = f.campo.controllo;
        if (f.campo.colonna) {
            // A column without a source is a mistake in the declaration, reported as soon as the
            // form is wired rather than at first use.
            if (!sorgente) throw std::logic_error("CollegaCampi: " + campo->name() + " has a column but no source");
            Lega(*campo, *sorgente, f.campo.colonna);
        }
        if (f.etichetta) f.etichetta->focusControl = campo;
        if (!f.svuota.empty()) SvuotaConTasto(form, *campo, testata, f.svuota, f.dopo);
        auto* box = dynamic_cast<ui::DBLookupComboBox*>(campo);
        // Lookup wiring needs a source as well as a lookup box; otherwise the entry keeps just its
        // other settings.
        if (f.ricerca && sorgente && box) collegaRicerca(form, testata, *sorgente, *box, *f.ricerca);
    }
}

}  // namespace

// With no source, entries may not name a column and lookups are not wired: this form serves for
// label focus and the clearing keys.
void CollegaCampi(ui::Form& form, db::Query& testata, std::initializer_list<FieldSpec> campi) {
    collega(form, testata, nullptr, campi);
}

// The header query is taken from the source and dereferenced at once, so its data set must be
// assigned before this call.
void CollegaCampi(ui::Form& form, db::DataSource& sorgente, std::initializer_list<FieldSpec> campi) {
    collega(form, *sorgente.dataSet(), &sorgente, campi);
}

}  // namespace sales
