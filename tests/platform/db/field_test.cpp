/*
 * Checks the fields of an open query: the type and kind they report, how they are found by name,
 * how their values turn into text and numbers, and how assigned values are converted and stored.
 * Most tests read or edit the first row of Clienti, Rossi Mario. After a post they read the row
 * back with scalar, which bypasses the query and shows what SQLite really holds.
 */
#include <gtest/gtest.h>

#include "platform/db/errors.h"
#include "platform/db/fixture.h"
#include "platform/db/query.h"

using db::JetType;
using db::Value;
using db::ValueKind;
using dbtest::Archive;

using QueryFields = Archive;

TEST_F(QueryFields, KindsFollowTheDeclaredTypes) {
    // The last three columns are computed and have no declared type in the table, so their type
    // has to come from elsewhere: a Float result is reported as Double, text as Memo and an
    // integer as Long.
    auto q = open("SELECT c.*, Saldo * 2 AS Doppio, 'x' || Cliente AS Etichetta, (SELECT count(*) FROM Categorie) AS N "
                  "FROM Clienti c");
    struct Case { const char* field; std::optional<JetType> type; ValueKind kind; };
    const Case cases[] = {
        {"Id", JetType::Counter, ValueKind::Integer},     {"Cliente", JetType::Text, ValueKind::Text},
        {"Categoria_ID", JetType::Long, ValueKind::Integer}, {"Saldo", JetType::Double, ValueKind::Float},
        {"Annullato", JetType::YesNo, ValueKind::Boolean}, {"Data", JetType::DateTime, ValueKind::DateTime},
        {"Doppio", JetType::Double, ValueKind::Float},      {"Etichetta", JetType::Memo, ValueKind::Text},
        {"N", JetType::Long, ValueKind::Integer},
    };
    for (const Case& c : cases) {
        db::Field& f = q->fieldByName(c.field);
        EXPECT_EQ(f.jetType(), c.type) << c.field;
        EXPECT_EQ(f.value().kind(), c.kind) << c.field;
    }
    EXPECT_EQ(q->fieldByName("Cliente").size(), 50);
    EXPECT_EQ(q->fieldByName("Data").asDateTime(), os::encodeDateTime(2024, 3, 5, 10, 0, 0));
    // Text follows Italian habits, day first and a decimal comma, whatever form the archive
    // stores.
    EXPECT_EQ(q->fieldByName("Data").asString(), "05/03/2024 10:00:00");
    EXPECT_EQ(q->fieldByName("Saldo").asString(), "100,5");
    EXPECT_EQ(q->fieldByName("Saldo").asInteger(), 100);
    EXPECT_FALSE(q->fieldByName("Annullato").asBoolean());
    // Eight columns of Clienti plus the three computed ones. The index of fields starts at 0, so 1
    // is the second column.
    EXPECT_EQ(q->fieldCount(), 11);
    EXPECT_EQ(q->fields(1).fieldName(), "Cliente");
}

TEST_F(QueryFields, LookupIgnoresCaseAndNamesAMissingColumn) {
    auto q = open("SELECT Id, Cliente AS Nominativo FROM Clienti");
    // Addresses are compared: both spellings must give the same Field object, not two equal ones.
    EXPECT_EQ(&q->fieldByName("NOMINATIVO"), &q->fieldByName("nominativo"));
    // The alias replaces the table's column name. findField answers a missing name with null,
    // while fieldByName throws.
    EXPECT_EQ(q->findField("Cliente"), nullptr);
    try {
        q->fieldByName("Cognome");
        FAIL();
    } catch (const db::DatabaseError& e) {
        EXPECT_STREQ(e.what(), "Campo 'Cognome' non trovato");
    }
    EXPECT_EQ(q->fieldNames(), (std::vector<std::string>{"Id", "Nominativo"}));
}

TEST_F(QueryFields, DisplayTextUsesTheGetTextHandler) {
    auto q = open("SELECT * FROM Clienti");
    db::Field& f = q->fieldByName("Cliente");
    EXPECT_EQ(f.displayText(), "Rossi Mario");
    // The handler receives the text by reference and replaces it; here it keeps the first five
    // characters of the value.
    f.onGetText = [](db::Field& sender, std::string& text, bool) { text = sender.asString().substr(0, 5); };
    EXPECT_EQ(f.displayText(), "Rossi");
}

TEST_F(QueryFields, FieldsSurviveARequeryOfTheSameStatement) {
    auto q = open("SELECT * FROM Clienti");
    db::Field* f = &q->fieldByName("Cliente");
    q->requery();
    // Code may hold a Field pointer across a requery: the object stays the same and shows the
    // fresh row.
    EXPECT_EQ(&q->fieldByName("Cliente"), f);
    EXPECT_EQ(f->asString(), "Rossi Mario");
}

TEST_F(QueryFields, ValuesAreConvertedToTheColumnKindAndStoredInTheArchiveForm) {
    auto q = open("SELECT * FROM Clienti");
    q->edit();
    q->fieldByName("Categoria_ID").setAsString("0");
    q->fieldByName("Saldo").setAsString("1,5");
    // The column decides the kind, not the setter: the integer 7 becomes the text "7", and 2.5 in
    // a text column becomes "2,5" with a comma.
    q->fieldByName("Cliente").setAsInteger(7);
    q->fieldByName("Citta").setAsFloat(2.5);
    q->fieldByName("Annullato").setAsString("true");
    q->fieldByName("Data").setAsString("05/03/2024");
    EXPECT_EQ(q->fieldByName("Saldo").value(), Value(1.5));
    EXPECT_EQ(q->fieldByName("Cliente").value(), Value("7"));
    // A refused conversion leaves the earlier value in place, so the post below still stores 1.5
    // and 0.
    EXPECT_THROW(q->fieldByName("Saldo").setAsString("abc"), db::ConversionError);
    EXPECT_THROW(q->fieldByName("Categoria_ID").setAsString("uno"), db::ConversionError);
    q->post();
    // typeof shows the storage class, which a plain comparison of values would hide. The boolean
    // is stored as the integer 1, and a date given without a time as midnight in year-first form.
    EXPECT_EQ(scalar("SELECT typeof(Categoria_ID) || ':' || Categoria_ID || ' ' || typeof(Saldo) || ':' || Saldo || "
                     "' ' || typeof(Cliente) || ':' || Cliente || ' ' || Citta || ' ' || typeof(Annullato) || ':' || "
                     "Annullato || ' ' || Data FROM Clienti WHERE Id = 1"),
              "integer:0 real:1.5 text:7 2,5 integer:1 2024-03-05 00:00:00");
    // Empty text clears a number or a date.
    q->edit();
    q->fieldByName("Saldo").setAsString("");
    q->fieldByName("Data").setAsString("");
    q->post();
    EXPECT_EQ(scalar("SELECT typeof(Saldo) || typeof(Data) FROM Clienti WHERE Id = 1"), "nullnull");
}

TEST_F(QueryFields, EmptyTextIsNotNull) {
    auto q = open("SELECT * FROM Clienti");
    q->edit();
    // Empty text in a text column is a value of its own and is stored as text; clear is what makes
    // the column null.
    q->fieldByName("Citta").setAsString("");
    q->fieldByName("Note").clear();
    q->fieldByName("Annullato").clear();  // Yes/No is never null
    EXPECT_FALSE(q->fieldByName("Citta").isNull());
    EXPECT_TRUE(q->fieldByName("Note").isNull());
    // A null still reads as empty text, so isNull is needed to tell the two apart.
    EXPECT_EQ(q->fieldByName("Note").asString(), "");
    q->post();
    EXPECT_EQ(scalar("SELECT typeof(Citta) || ',' || typeof(Note) || ',' || Annullato FROM Clienti WHERE Id = 1"),
              "text,null,0");
}
