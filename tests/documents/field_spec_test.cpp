// The order of a page's controls stated by its form, with controls declared elsewhere (on a base two editors share)
// among its own: the order is the page's layout, so one left out is refused. One row per field: each data-aware
// control bound to its column of the source's row where the row names it.
#include "documents/field_spec.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/db/data_source.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/test_back_end.h"
#include "support/invoice_archive.h"

namespace {

TEST(Disponi, PutsTheControlsInTheOrderGivenAndRefusesAnOrderThatLeavesOneOut) {
    ui::Panel pagina{nullptr, "pagina"};
    ui::Label etichetta{&pagina, "etichetta", "Data"};
    ui::Edit condiviso{nullptr, "condiviso"};  // declared on a base, on no page yet
    ui::Edit proprio{&pagina, "proprio"};

    sales::Disponi(pagina, {&etichetta, &condiviso, &proprio});
    EXPECT_EQ(pagina.children(), (std::vector<ui::Control*>{&etichetta, &condiviso, &proprio}));
    EXPECT_EQ(condiviso.parent(), &pagina);

    sales::Disponi(pagina, {&proprio, &etichetta, &condiviso});
    EXPECT_EQ(pagina.children(), (std::vector<ui::Control*>{&proprio, &etichetta, &condiviso}));

    EXPECT_THROW(sales::Disponi(pagina, {&condiviso, &proprio}), std::logic_error);
}

}  // namespace

namespace {

class FieldRows : public salestest::InvoiceArchive {
protected:
    void SetUp() override {
        InvoiceArchive::SetUp();
        insert("INSERT INTO fattura (Num, Note, Causale, SerieFatturazione, EsportatoXml) "
               "VALUES (7, 'a mano', 'vendita', 'B', true)");
        testata.sql.setText("select * from fattura");
        testata.open();
    }
    db::Query testata{&connection, "testata"};
    db::DataSource sorgente{&testata};
    ui::test::TestBackEnd backEnd;
    ui::Application app{backEnd};
};

TEST_F(FieldRows, EachControlShowsItsColumnAndWritesWhatIsTyped) {
    ui::Form form{app, "scheda"};
    ui::Label etichetta{&form, "etichetta", "Numero"};
    ui::DBEdit numero{&form, "numero"};
    ui::DBMemo causale{&form, "causale"};
    ui::DBComboBox serie{&form, "serie"};
    ui::DBCheckBox esportato{&form, "esportato", "Esp. Xml"};
    ui::DBText note{&form, "note"};
    ui::Edit codice{&form, "codice"};
    sales::CollegaCampi(form, sorgente,
                        {{&etichetta, {&numero, "Num"}},
                         {nullptr, {&causale, "Causale"}},
                         {nullptr, {&serie, "SerieFatturazione"}},
                         {nullptr, {&esportato, "EsportatoXml"}},
                         {nullptr, {&note, "Note"}},
                         {nullptr, &codice}});
    form.show();

    EXPECT_EQ(etichetta.focusControl, &numero);
    EXPECT_EQ(numero.text(), "7");
    EXPECT_EQ(causale.text(), "vendita");
    EXPECT_EQ(serie.text(), "B");
    EXPECT_TRUE(esportato.checked());
    EXPECT_EQ(esportato.caption, "Esp. Xml");
    EXPECT_EQ(note.caption(), "a mano");

    ui::test::focus(numero);
    ui::test::type(numero, "1");
    ui::test::focus(codice);
    testata.post();
    EXPECT_EQ(scalar("select Num from fattura"), "71");
}

TEST_F(FieldRows, AColumnOnAControlThatShowsNoneOrWithoutASourceIsAFaultOfTheForm) {
    ui::Form form{app, "scheda"};
    ui::Edit codice{&form, "codice"};
    ui::DBEdit numero{&form, "numero"};
    EXPECT_THROW(sales::CollegaCampi(form, sorgente, {{nullptr, {&codice, "Num"}}}), std::logic_error);
    EXPECT_THROW(sales::CollegaCampi(form, testata, {{nullptr, {&numero, "Num"}}}), std::logic_error);
}

}  // namespace
