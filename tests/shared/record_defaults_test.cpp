/*
 * Checks how stored per-field defaults are copied into an article record that is being inserted.
 * The fixture opens the article and defaults queries and puts the first into insert state; a test
 * then adds default rows, applies them by table name and reads the pending record back. The
 * article record is not posted here, so the checks look at unsaved field values.
 */
#include "shared/record_defaults.h"

#include <gtest/gtest.h>

#include "data_module_fixture.h"
#include "platform/db/errors.h"
#include "shared/text_helpers.h"

namespace {

class RecordDefaults : public DataModuleTest {
protected:
    RecordDefaults() {
        form_DB->cmdFiltriClick();
        articles.open();
        defaults.open();
        articles.insert();
    }
    // Only the table name has its apostrophes doubled, so field, kind and value must come without
    // any. The requery brings the new row into the query that is already open.
    void addDefault(const std::string& table, const std::string& field, const std::string& kind,
                    const std::string& value) {
        form_DB->Connessione.execute("insert into Personalizzazioni (NomeTabella, NomeCampo, Tipo, Valore) values ('" +
                                     DuplicaApici(table) + "', '" + field + "', '" + kind + "', '" + value + "')");
        defaults.requery();
    }

    db::Query& articles = form_DB->Table1;
    db::Query& defaults = form_DB->TablePersonalizzazioni;
};

TEST_F(RecordDefaults, TextIntegerAndDecimalCommaValuesReachTheNewRecord) {
    addDefault("prezziar", "Descrizione", "t", "Nuovo articolo");
    addDefault("prezziar", "Reparto_id", "n", "3");
    addDefault("prezziar", "Sconto", "f", "12,5");
    // Kinds are matched by case: a small t fills Descrizione, while this capital T must leave
    // Codice null.
    addDefault("prezziar", "Codice", "T", "ignorato");
    // Belongs to another table, so Prezzo must stay null.
    addDefault("Bank", "Prezzo", "f", "99");
    ApplicaPersonalizzazioni("prezziar", articles, defaults);
    EXPECT_EQ(articles.state(), db::DataSetState::Insert);
    EXPECT_EQ(articles.fieldByName("Descrizione").asString(), "Nuovo articolo");
    EXPECT_EQ(articles.fieldByName("Reparto_id").asInteger(), 3);
    EXPECT_DOUBLE_EQ(articles.fieldByName("Sconto").asFloat(), 12.5);
    EXPECT_TRUE(articles.fieldByName("Codice").isNull());
    EXPECT_TRUE(articles.fieldByName("Prezzo").isNull());
    EXPECT_EQ(defaults.filter(), "");
}

TEST_F(RecordDefaults, TableWithoutDefaultsLeavesTheRecordUnchanged) {
    addDefault("Bank", "Banca", "t", "x");
    ApplicaPersonalizzazioni("prezziar", articles, defaults);
    EXPECT_FALSE(articles.modified());
    EXPECT_TRUE(articles.fieldByName("Descrizione").isNull());
}

TEST_F(RecordDefaults, AValueThatDoesNotConvertStopsWithAnError) {
    addDefault("prezziar", "Reparto_id", "n", "tre");
    EXPECT_THROW(ApplicaPersonalizzazioni("prezziar", articles, defaults), db::ConversionError);
}

TEST_F(RecordDefaults, TableNameIsQuotedInTheFilter) {
    addDefault("l'altra", "Descrizione", "t", "x");
    // The name only selects default rows; the values still go to the query passed in.
    EXPECT_NO_THROW(ApplicaPersonalizzazioni("l'altra", articles, defaults));
    EXPECT_EQ(articles.fieldByName("Descrizione").asString(), "x");
}

}  // namespace
