// The cards name each field with the label the registry gives it: the label's focus control is the field, so
// the window lays the label out beside it and a click on the label (or its accelerator) reaches the field.
#include <gtest/gtest.h>

#include "platform/ui/controls.h"
#include "platform/ui/form_table.h"
#include "registry_forms_fixture.h"

namespace {

// One row ties a control on a form to the exact caption of its label, trailing spaces included, as
// in "Codice Univoco Pubblica Amm. ". The form and control names together are the key. The caption
// cannot be one, because it repeats within a card: frmClientiDett has four fields labelled
// Nazione.
struct Named {
    const char* form;
    const char* control;
    const char* label;
};

// The labels of the cards, as their registries list them.
const Named kLabels[] = {
    {"AnaBanca", "DBEdit1", "Banca"},
    {"AnaBanca", "DBEdit5", "Indirizzo"},
    {"AnaBanca", "DBEdit6", "Numero"},
    {"AnaBanca", "DBLookupComboBox1", "Comune"},
    {"AnaBanca", "DBEdit9", "Telefono"},
    {"AnaBanca", "DBEdit10", "Fax"},
    {"AnaBanca", "DBEdit11", "Email"},
    {"AnaBanca", "DBEdit7", "Cap"},
    {"AnaBanca", "DBEdit8", "Provincia"},
    {"AnaBanca", "DBEdit14", "Iban"},
    {"AnaBanca", "DBEdit28", "Saldo iniziale"},
    {"AnaBanca", "DBEdit2", "Beneficiario"},
    {"frmModPagamDett", "DBEdit1", "Descrizione"},
    {"frmModPagamDett", "DBEdit7", "N° Scadenze"},
    {"frmModPagamDett", "DBLookupComboBox10", "Tipologia"},
    {"frmModPagamDett", "DBEdit3", "1° Scadenza"},
    {"frmModPagamDett", "DBEdit4", "2° Scadenza"},
    {"frmModPagamDett", "DBEdit5", "3° Scadenza"},
    {"frmModPagamDett", "DBEdit6", "4° Scadenza"},
    {"frmModPagamDett", "DBEdit2", "5° Scadenza"},
    {"frmModPagamDett", "DBEdit8", "6° Scadenza"},
    {"frmModPagamDett", "DBEdit9", "7° Scadenza"},
    {"frmModPagamDett", "DBEdit10", "8° Scadenza"},
    {"frmModPagamDett", "DBEdit11", "9° Scadenza"},
    {"frmModPagamDett", "DBEdit12", "10° Scadenza"},
    {"frmModPagamDett", "DBEdit13", "11° Scadenza"},
    {"frmModPagamDett", "DBEdit14", "12° Scadenza"},
    {"frmClientiDett", "DBLookupComboBox4", "Categoria"},
    {"frmClientiDett", "DBEdit1", "Ragione sociale"},
    {"frmClientiDett", "DBEdit32", "Cognome"},
    {"frmClientiDett", "DBEdit33", "Nome"},
    {"frmClientiDett", "DBEdit34", "Titolo"},
    {"frmClientiDett", "DBEdit35", "Cod. Eori"},
    {"frmClientiDett", "DBLookupComboBox5", "Nazione"},
    {"frmClientiDett", "DBEdit9", "Partita iva"},
    {"frmClientiDett", "DBEdit11", "Codice Fiscale"},
    {"frmClientiDett", "ColorBox1", "Colore visualizzazione"},
    {"frmClientiDett", "DBEdit6", "Telefono"},
    {"frmClientiDett", "DBEdit21", "Tel. 2"},
    {"frmClientiDett", "DBEdit4", "Fax"},
    {"frmClientiDett", "DBEdit7", "Cellulare"},
    {"frmClientiDett", "DBEdit10", "Email"},
    {"frmClientiDett", "DBEdit17", "Skype"},
    {"frmClientiDett", "DBEdit20", "Iban"},
    {"frmClientiDett", "DBEdit22", "Banca"},
    {"frmClientiDett", "DBEdit16", "Internet"},
    {"frmClientiDett", "DBLookupComboBox2", "Modalità di pagamento"},
    {"frmClientiDett", "DBEdit15", "% Sconto"},
    {"frmClientiDett", "DBEdit19", "Saldo iniziale"},
    {"frmClientiDett", "DBEdit28", "Data nascita"},
    {"frmClientiDett", "DBLookupComboBox3", "Luogo Nasc."},
    {"frmClientiDett", "DBMemo2", "Destinazione Merce"},
    {"frmClientiDett", "DBEdit13", "Note"},
    {"frmClientiDett", "DBEdit14", "Codice Univoco Pubblica Amm. "},
    {"frmClientiDett", "DBEdit8", "Codice sdi"},
    {"frmClientiDett", "DBEdit23", "Pec"},
    {"frmClientiDett", "DBEdit24", "Indirizzo"},
    {"frmClientiDett", "DBEdit25", "N° Civico"},
    {"frmClientiDett", "DBLookupComboBox9", "Comune"},
    {"frmClientiDett", "DBEdit26", "CAP"},
    {"frmClientiDett", "DBLookupComboBox10", "Provincia"},
    {"frmClientiDett", "DBLookupComboBox8", "Nazione"},
    {"frmClientiDett", "DBLookupComboBox11", "Nazione"},
    {"frmClientiDett", "DBEdit27", "Rag. Sociale"},
    {"frmClientiDett", "DBEdit29", "Cognome"},
    {"frmClientiDett", "DBEdit30", "Nome"},
    {"frmClientiDett", "DBEdit31", "P.Iva"},
    {"frmClientiDett", "DBLookupComboBox6", "Nazione"},
    {"frmClientiDett", "DBEdit2", "Indirizzo"},
    {"frmClientiDett", "DBEdit12", "N°"},
    {"frmClientiDett", "DBLookupComboBox1", "Comune"},
    {"frmClientiDett", "DBEdit3", "Cap"},
    {"frmClientiDett", "DBEdit5", "Provincia"},
};

using FieldLabels = RegistryFormsTest;

// A single test walks the whole table. A failed ASSERT ends it at that row and leaves the later
// rows unchecked, while a failed EXPECT records the mismatch and lets the loop go on.
TEST_F(FieldLabels, EachCardFieldIsNamedByItsLabelBesideIt) {
    for (const Named& n : kLabels) {
        // Control names repeat from form to form, DBEdit1 for one, so the trace gives both parts,
        // such as AnaBanca.DBEdit1.
        SCOPED_TRACE(std::string(n.form) + "." + n.control);
        ui::Form* form = programForms().instance(n.form);
        // A name that finds no form must stop here, since the next step dereferences the pointer.
        // The same holds for the field below, whose parent is read.
        ASSERT_NE(form, nullptr);
        ui::Control* field = ui::findControl(*form, n.control);
        ASSERT_NE(field, nullptr);
        // Exactly one label names the field, a sibling of it, with the registry's text.
        std::vector<ui::Label*> naming;
        // The search covers the children of the field's own parent, so a label placed on another
        // panel does not count even if it points at the field. The dynamic_cast gives null for
        // controls that are not labels, and the test of label before focusControl skips them.
        for (ui::Control* k : field->parent()->children())
            if (auto* label = dynamic_cast<ui::Label*>(k); label && label->focusControl == field) naming.push_back(label);
        // No label and two labels are both failures: without one the field has no name, with two
        // it is unclear which names it. The check also makes naming[0] valid below.
        ASSERT_EQ(naming.size(), 1u);
        // The link was found through focusControl, so a label that points at the right field with
        // the wrong text is caught here.
        EXPECT_EQ(naming[0]->caption(), n.label);
        // Read just before the field.
        const std::vector<ui::Control*> order = ui::readingOrder(*field->parent());
        // Finds the field's place in the reading order of its parent, the same container whose
        // labels were searched above.
        auto at = std::find(order.begin(), order.end(), field);
        // A field that comes first has nothing before it, and stepping back from begin() would be
        // invalid.
        ASSERT_NE(at, order.begin());
        // Compares pointers, not captions: the control just before the field must be the very
        // label that points at it. For DBEdit5 of AnaBanca that is its own Indirizzo label, so
        // another control between the two fails the test, as would a second label with the same
        // text.
        EXPECT_EQ(*(at - 1), naming[0]);
    }
}

}  // namespace
