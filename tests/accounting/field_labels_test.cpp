// The accounting forms name each field with the label the screens give it: the label's focus control is the field,
// read just before it, so that the window lays the label out beside it.
#include <gtest/gtest.h>

#include <algorithm>

#include "accounting/TfrmScadenziarioDettaglio.h"
#include "accounting_forms_fixture.h"
#include "platform/ui/controls.h"
#include "platform/ui/form_table.h"

namespace {

// One row of the table. The form name is the one programForms().instance looks up, the control
// name the one ui::findControl looks up in that form, and the label is the caption expected beside
// the field.
struct Named {
    const char* form;
    const char* control;
    const char* label;
};

// Captions are compared exactly, so the trailing blank of "Aliquota Iva " and the differing
// capitals of "Ricerca per Classe" and "Ricerca per classe" are part of what is expected. A field
// added to this table needs a label of its own under the same parent. For frmScadenziarioDettaglio
// only the customer box is listed; the supplier box is checked after the loop.
const Named kLabels[] = {
    {"CassaDettaglio", "DBEdit1", "Data"},
    {"CassaDettaglio", "DBEdit2", "Operazione"},
    {"CassaDettaglio", "DBEdit3", "Entrata"},
    {"CassaDettaglio", "DBEdit4", "Uscita"},
    {"CassaDettaglio", "DBEdit5", "Note"},
    {"CassaDettaglio", "DBLookupComboBox2", "Cliente"},
    {"CassaDettaglio", "DBLookupComboBox1", "Fornitore"},
    {"CassaDettaglio", "DBLookupComboBox6", "Modalità di Pagamento"},
    {"CassaDettaglio", "DBLookupComboBox4", "Banca"},
    {"CassaDettaglio", "DBLookupComboBox5", "Reparto"},
    {"CassaDettaglio", "DBLookupComboBox3", "Tipologia"},
    {"CassaDettaglio", "DBLookupComboBox7", "Conto"},
    {"CassaDettaglio", "DBLookupComboBox21", "Aliquota Iva "},
    {"Form5", "txtOperazione", "Operazione"},
    {"Form5", "txtNote", "Note"},
    {"Form5", "maskDaData", "Dalla Data"},
    {"Form5", "maskAData", "alla Data"},
    {"Form5", "Edit1", "Cliente"},
    {"Form5", "Edit2", "Fornitore"},
    {"Form5", "Edit3", "Mod. Pagam."},
    {"Form5", "Edit4", "Reparto"},
    {"frmScadenziario", "maskDaScadenza", "Dalla Scadenza"},
    {"frmScadenziario", "maskAScadenza", "alla Scadenza"},
    {"frmScadenziario", "txtCliente", "Cliente"},
    {"frmScadenziario", "txtFornitore", "Fornitore"},
    {"frmScadenziario", "Edit1", "Mod. Pagamento"},
    {"frmScadenziario", "Edit2", "Dettagli"},
    {"frmScadenziario", "Edit3", "Iban"},
    {"frmScadenziario", "Edit4", "N° Docum."},
    {"frmScadenziario", "Edit5", "Serie Doc."},
    {"frmScadenziarioDettaglio", "DBEdit1", "N° Rata"},
    {"frmScadenziarioDettaglio", "DBEdit2", "Descrizione Operazione"},
    {"frmScadenziarioDettaglio", "DBEdit3", "Data Scadenza"},
    {"frmScadenziarioDettaglio", "LookClienti", "Cliente"},
    {"frmScadenziarioDettaglio", "DBEdit4", "Importo Totale"},
    {"frmScadenziarioDettaglio", "DBEdit5", "Note"},
    {"frmScadenziarioDettaglio", "DBEdit6", "Data Pagamento effettuato"},
    {"frmScadenziarioDettaglio", "DBEdit7", "Dettagli pagamento"},
    {"frmScadenziarioDettaglio", "DBLookupComboBox1", "Modalità di pagamento"},
    {"frmScadenziarioDettaglio", "DBLookupComboBox4", "Banca"},
    {"frmScadenziarioDettaglio", "DBEdit8", "File"},
    {"frmGrigliaContabilitaClassi", "Edit1", "Ricerca Per Descrizione"},
    {"frmGrigliaContabilitaRaggruppamenti", "Edit1", "Ricerca per Classe"},
    {"frmGrigliaContabilitaRaggruppamenti", "Edit2", "Raggruppamento"},
    {"frmGrigliaContabilitaConti", "Edit1", "Ricerca per classe"},
    {"frmGrigliaContabilitaConti", "Edit2", "Raggruppamento"},
    {"frmGrigliaContabilitaConti", "Edit3", "Conto"},
    {"frmContabilitaClassiDettaglio", "DBEdit2", "Descrizione"},
    {"frmContabilitaRaggruppamentiDettaglio", "DBEdit2", "Descrizione"},
    {"frmContabilitaRaggruppamentiDettaglio", "DBLookupComboBox1", "Classe"},
    {"frmContabilitaConti", "DBEdit2", "Descrizione"},
    {"frmContabilitaConti", "DBLookupComboBox1", "Raggruppamento"},
    {"frmStampaPrimaNotaSituazioneClienti", "maskDa", "Dalla data"},
    {"frmStampaPrimaNotaSituazioneClienti", "maskA", "Alla data"},
    {"frmStampaPrimaNotaSituazioneClienti", "DBLookupComboBox2", "Cliente"},
    {"frmStampaPrimaNotaSituazioneFornitori", "DBLookupComboBox2", "Fornitore"},
    {"frmPrimaNotaStampaMese", "DBLookupComboBox2", "Mese"},
    {"frmPrimaNotaStampaMese", "txtAnno", "Anno"},
    {"frmPrimaNotaStampaMese", "txtSaldoIniziale", "Saldo Iniziale"},
    {"frmPrimaNotaStampaBanca", "DBLookupComboBox4", "Banca"},
    {"frmPrimaNotaStampaBanca", "txtAnno", "Anno"},
};

using FieldLabels = AccountingFormsTest;

TEST_F(FieldLabels, EachFieldIsNamedByItsLabelBesideIt) {
    // The checks sit in a lambda because a failing ASSERT returns from the function it stands in:
    // one bad row ends its own call, and the loop goes on with the next row.
    auto check = [](const char* formName, const char* control, const char* text) {
        // The trace lasts until the lambda returns, so a failure in it names its row, for example
        // "Form5.Edit1".
        SCOPED_TRACE(std::string(formName) + "." + control);
        ui::Form* form = programForms().instance(formName);
        ASSERT_NE(form, nullptr);
        ui::Control* field = ui::findControl(*form, control);
        ASSERT_NE(field, nullptr);
        std::vector<ui::Label*> naming;
        // Only the field's siblings are searched, since the label must share its parent. All
        // matches are gathered instead of stopping at the first, so that two labels claiming one
        // field fail as surely as none.
        for (ui::Control* k : field->parent()->children())
            if (auto* label = dynamic_cast<ui::Label*>(k); label && label->focusControl == field)
                naming.push_back(label);
        ASSERT_EQ(naming.size(), 1u);
        EXPECT_EQ(naming[0]->caption(), text);
        const std::vector<ui::Control*> order = ui::readingOrder(*field->parent());
        auto at = std::find(order.begin(), order.end(), field);
        // A field that comes first in the order has nothing before it, and at - 1 would then step
        // outside the vector; the check has to come before that read.
        ASSERT_NE(at, order.begin());
        EXPECT_EQ(*(at - 1), naming[0]);
    };
    for (const Named& n : kLabels) check(n.form, n.control, n.label);
    // On the supplier's side the instalment card's label names the supplier box.
    frmScadenziarioDettaglio->modoCliente(false);
    // The card is switched to the supplier only after the loop, because the table expects
    // LookClienti to be named "Cliente". Label2 must then carry both the supplier's caption and
    // the supplier's box.
    EXPECT_EQ(frmScadenziarioDettaglio->Label2.focusControl, &frmScadenziarioDettaglio->LookFornitori);
    EXPECT_EQ(frmScadenziarioDettaglio->Label2.caption(), "Fornitore");
}

}  // namespace
