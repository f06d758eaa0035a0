/*
 * Exercises the shared data module form_DB, which the DataModuleTest fixture provides together
 * with its connection, its application and a test back end. Most tests press cmdFiltriClick and
 * then look at how the standard filter "Annullato = false" behaves on queries that are open,
 * closed or given new text. The others check how long memo text is shortened for display and what
 * the module sets up when it is created. Rows are inserted through the module's own connection, so
 * its queries see them on their next open.
 */
#include "shared/Tform_DB.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data_module_fixture.h"
#include "platform/os/system_info.h"

namespace {

// These are 41 of the module's 103 queries, in the order in which their filters are set, which is
// not numerical: Table14 comes after TablePersonale. The test compares the whole sequence, so
// moving a name matters as much as dropping one.
const std::vector<std::string> standardFilterOrder = {
    "Table1", "Table2", "Table3", "Table4", "Table5", "Table7", "Table9", "TableIva", "Table11", "Table12",
    "Table13", "Table15", "TablePersonale", "Table14", "Table16", "TableVettore", "TableNotaCredito",
    "TableModPaga", "TableNCRighe", "TableDDTRighe", "TableFatturaScadenze", "TableMovimentiCarico",
    "TableProvince", "TableRegioni", "TableReparti", "TableOrdiniTestata", "TableOrdiniRighe",
    "TableMovimentiCaricoTestata", "TableAspetto", "TablePorto", "TableCategoriaClienti",
    "TableCategorieFornitori", "TablePersonalizzazioni", "TableSerieFatturazione", "TableNazioni",
    "TableIndirizzi", "TableCategoriePrezziar", "TableGriglie", "TableModuli", "TableCercaPrimaNota",
    "TableCercaFattureScadenze"};

TEST_F(DataModuleTest, EveryDesignStatementOpensAfterTheStandardFilters) {
    form_DB->cmdFiltriClick();
    auto queries = form_DB->queries();
    // A query added to the module or removed from it changes this number, which has to be updated
    // along with it.
    ASSERT_EQ(queries.size(), 103u);
    for (db::Query* q : queries) {
        SCOPED_TRACE(q->name);
        EXPECT_FALSE(q->sql.empty());
        // Filtering is switched on for all the queries, including the ones whose filter text stays
        // empty.
        EXPECT_TRUE(q->filtered());
        EXPECT_NO_THROW(q->open());
    }
}

TEST_F(DataModuleTest, StandardFiltersAreSetInOrderAndActOnOpenQueries) {
    std::vector<std::string> order;
    for (db::Query* q : form_DB->queries()) {
        q->open();
        // Setting a filter on an open query makes it scroll, and this hook turns that into a
        // record of the order. It is attached after open(), so that the query's own opening adds
        // nothing.
        q->afterScroll = [&order](db::Query& changed) { order.push_back(changed.name); };
    }
    form_DB->cmdFiltriClick();
    // Equality also means that each of the listed queries scrolled exactly once and no other query
    // did.
    EXPECT_EQ(order, standardFilterOrder);
    for (db::Query* q : form_DB->queries()) {
        bool standard = std::find(order.begin(), order.end(), q->name) != order.end();
        EXPECT_EQ(q->filter(), standard ? "Annullato = false" : "") << q->name;
    }
}

TEST_F(DataModuleTest, StandardFilterHidesCancelledRowsAndReplacesASearchFilter) {
    form_DB->Connessione.execute("insert into Bank (Banca, Annullato) values ('Aperta', false), ('Chiusa', true)");
    form_DB->cmdFiltriClick();
    // The filter was set before this text and before the opening, and it has to outlast both: of
    // the two banks only 'Aperta' remains.
    form_DB->Table5.sql.setText("select * from Bank order by Banca");
    form_DB->Table5.open();
    EXPECT_EQ(form_DB->Table5.recordCount(), 1);
    EXPECT_EQ(form_DB->Table5.fieldByName("Banca").asString(), "Aperta");

    form_DB->Table1.open();
    // The standard filter takes the place of the search filter and is not joined to it with an
    // "and".
    form_DB->Table1.setFilter("Descrizione like 'vite*'");
    form_DB->cmdFiltriClick();
    EXPECT_EQ(form_DB->Table1.filter(), "Annullato = false");
}

TEST_F(DataModuleTest, StandardFilterWaitsForAStatementWithTheColumn) {
    form_DB->Connessione.execute("insert into Bank (Banca, Annullato) values ('Aperta', false), ('Chiusa', true)");
    form_DB->cmdFiltriClick();
    // This result has no Annullato column, so the filter cannot apply yet: the query must open
    // without an error and show both rows.
    form_DB->Table5.sql.setText("select Banca from Bank");
    ASSERT_NO_THROW(form_DB->Table5.open());
    EXPECT_EQ(form_DB->Table5.recordCount(), 2);
    // The filter is not set again. It was kept while it could not act, and the count drops from 2
    // to 1 as soon as the column is there.
    form_DB->Table5.sql.setText("select Banca, Annullato from Bank");
    form_DB->Table5.open();
    EXPECT_EQ(form_DB->Table5.recordCount(), 1);
}

TEST_F(DataModuleTest, ConvertiMemoShowsAtMost400Characters) {
    // The limit counts characters, not bytes. Each accented letter takes two bytes in UTF-8, so a
    // cut at byte 400 would split the "è"; the right result has 400 characters in 401 bytes.
    const std::string accented = std::string(399, 'a') + "èé";  // 401 characters, 403 bytes
    struct Case {
        std::string stored, shown;
    } cases[] = {
        {"", ""},
        {std::string(400, 'x'), std::string(400, 'x')},
        {std::string(401, 'x'), std::string(400, 'x')},
        {accented, std::string(399, 'a') + "è"},
    };
    auto& avvisi = form_DB->TableAvvisi;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.size());
        form_DB->Connessione.execute("delete from Avvisi");
        // The text goes into the statement between quotes as it is, so a new case must not contain
        // an apostrophe.
        form_DB->Connessione.execute("insert into Avvisi (Descrizione, Testo) values ('a', '" + c.stored + "')");
        avvisi.close();
        avvisi.open();
        // The field is looked up and given its handler anew after each opening, and displayText()
        // then passes the stored text through ConvertiMemo.
        db::Field& testo = avvisi.fieldByName("Testo");
        testo.onGetText = [](db::Field& f, std::string& text, bool display) {
            form_DB->ConvertiMemo(f, text, display);
        };
        EXPECT_EQ(testo.displayText(), c.shown);
    }
}

// Needs no data module, as the function works only on the name it is given. The second name has 15
// characters and must come back uncut.
TEST(DataModuleCreation, WorkstationNameIsSenzaNomeWhenTheSystemGivesNone) {
    EXPECT_EQ(NomeComputerDaUsare(""), "SenzaNome");
    EXPECT_EQ(NomeComputerDaUsare("POSTAZIONE12345"), "POSTAZIONE12345");
}

TEST_F(DataModuleTest, CreationSetsTheWorkstationTheDialogsAndTheDiskRoot) {
    // The name differs from machine to machine, so the expected value is worked out from the
    // system's own answer.
    EXPECT_EQ(NomeComputerLocale, NomeComputerDaUsare(os::computerName()));
    EXPECT_EQ(RadiceDisco, "/");
    EXPECT_EQ(form_DB->caption(), "databases");
    EXPECT_EQ(form_DB->cmdFiltri.caption(), "Filtri");
    EXPECT_EQ(form_DB->Button2.caption(), "Crea Testo");
    EXPECT_TRUE(form_DB->Button2.font.bold);

    const auto& open = form_DB->OpenPictureDialog;
    const auto& save = form_DB->SavePictureDialog;
    const std::string filter = "JPEG Images (*.jpg)|*.jpg| Bitmap Images (*.bmp)|*.BMP";
    EXPECT_EQ(open.settings.title, "Carica immagine..");
    EXPECT_EQ(save.settings.title, "Salva Immagine con nome..");
    for (const auto* d : {&open, &save}) {
        EXPECT_EQ(d->settings.defaultExt, "JPG");
        EXPECT_EQ(d->settings.filter, filter);
    }
    EXPECT_TRUE(open.hideReadOnly && open.fileMustExist);
    EXPECT_FALSE(save.hideReadOnly || save.fileMustExist);

    // The answer has to be prepared before execute(), which then returns true and leaves the
    // chosen path in the dialog's settings.
    backEnd.expectOpenPictureDialog("/tmp/logo.jpg");
    EXPECT_TRUE(form_DB->OpenPictureDialog.execute(app));
    EXPECT_EQ(form_DB->OpenPictureDialog.settings.fileName, "/tmp/logo.jpg");
    ASSERT_EQ(backEnd.shownDialogs().size(), 1u);
    EXPECT_EQ(backEnd.shownDialogs()[0].title, "Carica immagine..");
}

}  // namespace
