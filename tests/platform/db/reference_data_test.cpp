/*
 * Checks how CSV files in a folder become typed rows of a declared schema, and how mistakes in
 * them are reported. Each test writes files to a temporary folder, runs the loader over it and
 * looks at the rows now held by the table definition or at the exception text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/db/reference_data.h"

namespace {

struct ReferenceData : ::testing::Test {
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("refdata_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    db::SchemaRegistry schema;
    void SetUp() override {
        std::filesystem::create_directories(dir);
        schema.add(db::TableDef("Mesi").counter("Id").shortInt("Numero").text("Mese", 20).yesNo("Attivo")
                       .doubleReal("Peso").dateTime("Dal"));
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The temporary stream is closed at the end of the statement, so the text is in the file
    // before the loader reads it.
    void write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
};

TEST_F(ReferenceData, RowsTakeTheKindOfTheirColumn) {
    // File and header names match without regard to case, and the columns keep the file's order
    // with the declared spelling: numero becomes Numero. The empty Peso of the second row is null,
    // not 0.
    write("mesi.csv", "Mese,numero,Attivo,Peso,Dal\r\nGennaio,1,true,1.5,2024-01-01\r\nFebbraio,2,false,,\r\n");
    db::loadReferenceRows(schema, dir.string());
    const db::TableDef* t = schema.find("Mesi");
    ASSERT_EQ(t->rows.size(), 2u);
    EXPECT_EQ(t->rowColumnNames, (std::vector<std::string>{"Mese", "Numero", "Attivo", "Peso", "Dal"}));
    EXPECT_EQ(t->rows[0][0], db::Value("Gennaio"));
    EXPECT_EQ(t->rows[0][1], db::Value(1));
    EXPECT_EQ(t->rows[0][2], db::Value(true));
    EXPECT_EQ(t->rows[0][3], db::Value(1.5));
    EXPECT_EQ(t->rows[0][4], db::Value(os::encodeDate(2024, 1, 1)));
    EXPECT_TRUE(t->rows[1][3].isNull());
}

TEST_F(ReferenceData, MistakesNameTheFileAndLine) {
    struct Case { const char* file; const char* text; const char* message; };
    const Case cases[] = {
        {"Altro.csv", "A\r\n1\r\n", "Altro.csv: no such table"},
        {"Mesi.csv", "Mese,Giorni\r\nGennaio,31\r\n", "unknown column 'Giorni'"},
        {"Mesi.csv", "Mese,Numero\r\nGennaio,uno\r\n", "Mesi.csv:2: Numero: 'uno' is not a number"},
        {"Mesi.csv", "Mese,Attivo\r\nGennaio,si\r\n", "'si' is not true or false"},
        {"Mesi.csv", "Mese,Numero\r\nGennaio\r\n", "Mesi.csv:2: wrong number of fields"},
    };
    for (const auto& c : cases) {
        // The folder is emptied each round: a bad file left behind, such as Altro.csv, could fail
        // the next load with the wrong message.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        write(c.file, c.text);
        try {
            db::loadReferenceRows(schema, dir.string());
            ADD_FAILURE() << c.text;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
