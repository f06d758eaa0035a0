// The rules of the article, customer and payment-method cards and of the office search, as tables of cases.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "registries/article_rules.h"
#include "registries/pa_search.h"
#include "registries/registry_rules.h"
#include "support/archive_fixture.h"

namespace {

using registries::ArticleSearch;

// Checks the registries' rule functions by running tables of cases through them: each test
// declares a local row type, lists inputs with the results expected, and loops over them. The
// rules on prices, search filters, article copies, column names, customer names and instalments
// are plain functions, called directly with values. The office search and the duplicate count only
// build SQL, so their fixture opens a connection on a fresh archive, stores rows there and judges
// the text by what the database returns. The expected strings are compared whole, which makes
// spacing and order of the clauses part of what is tested.
TEST(ArticlePrices, WithVatAndBack) {
    struct Case {
        double prezzo, aliquota, sconto, prezzoIvato, ritorno;
    };
    // The price is discounted, raised by the rate and rounded to cents: 10 less 10% is 9, and 9 *
    // 1.22 gives 10.98. The way back only divides by the rate, so 10.98 / 1.22 gives 9 and not 10.
    // With 33.33 the product 40.6626 becomes 40.66, and 40.66 / 1.22 = 33.32787 is kept as
    // 33.3279.
    const Case cases[] = {
        {10, 22, 0, 12.2, 10},
        {10, 22, 10, 10.98, 9},  // the discount is not undone on the way back
        {0, 22, 0, 0, 0},
        {100, 10, 0, 110, 100},
        {1, 4, 50, 0.52, 0.5},
        {33.33, 22, 0, 40.66, 33.3279},  // back from the rounded price: four decimals
        {10, 0, 0, 10, 10},
    };
    for (const Case& c : cases) {
        // The comparison allows only a few units in the last place, so the rounding has to happen
        // inside the function: an unrounded 40.6626 would not pass for 40.66.
        EXPECT_DOUBLE_EQ(registries::articlePriceWithVat(c.prezzo, c.aliquota, c.sconto), c.prezzoIvato)
            << c.prezzo << " " << c.aliquota << " " << c.sconto;
        // The way back starts from the expected price, not from the function's own result, so one
        // wrong formula cannot hide the other.
        EXPECT_DOUBLE_EQ(registries::articleUnitPrice(c.prezzoIvato, c.aliquota), c.ritorno) << c.prezzoIvato;
    }
}

TEST(ArticleSearchFilter, BaseFilterBoxesInOrderAndCancelledRows) {
    // The boxes come in a fixed order, and the filter must follow it. Reparto and categoria stay
    // empty in every case and must leave no trace in the text.
    const auto boxes = [](std::string descrizione, std::string codice, std::string note = "") {
        return std::vector<ArticleSearch>{{"Descrizione", std::move(descrizione)}, {"Codice", std::move(codice)},
                                          {"Reparto", ""}, {"Note", std::move(note)}, {"categoria", ""}};
    };
    struct Case {
        std::string base;
        std::vector<ArticleSearch> boxes;
        bool cancelledVisible;
        std::string filter;
    };
    // The filter joins the base, one condition for each filled box, and the cancelled rows'
    // condition when they are hidden. That last one is added even if the base already has it,
    // hence the repeated "annullato = false". A lone "*" counts as an empty box, "ab*" gets no
    // second star, a star inside is kept, and apostrophes are doubled for the SQL literal.
    const Case cases[] = {
        {"annullato = false", boxes("vit", "A1"), false,
         "annullato = false and Descrizione like 'vit*' and Codice like 'A1*' and annullato = false"},
        {"annullato = false", boxes("", ""), false, "annullato = false and annullato = false"},
        {"", boxes("", ""), true, ""},
        {"", boxes("", ""), false, "annullato = false"},
        {"", boxes("*", "*"), true, ""},
        {"", boxes("ab*", ""), true, "Descrizione like 'ab*'"},
        {"", boxes("a*b", ""), true, "Descrizione like 'a*b*'"},
        {"", boxes("l'arte", "", "d'oro"), true, "Descrizione like 'l''arte*' and Note like 'd''oro*'"},
        {"Fornitore_ID = 4", boxes("", "X"), true, "Fornitore_ID = 4 and Codice like 'X*'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(registries::articleSearchFilter(c.base, c.boxes, c.cancelledVisible), c.filter);
}

// Marked rows win over the current one: with 3, 7 and 9 marked and the cursor on 1, row 1 is left
// out.
TEST(ChosenArticles, TheSelectionOrElseTheCurrentRow) {
    struct Case {
        std::vector<long long> selected;
        std::optional<long long> current;
        std::string where;
    };
    // An id of 0 is no row: it is dropped from a selection, so {0, 4} gives only 4, and as the
    // current row it gives the empty text, just as having no current row does.
    const Case cases[] = {
        {{12, 15, 20}, 20, "where id = 12 or id =15 or id =20"},
        {{3, 7, 9}, 1, "where id = 3 or id =7 or id =9"},
        {{5}, 5, "where id = 5"},
        {{}, 8, "where id = 8"},  // nothing marked: the row under the cursor, never the last choice
        {{}, std::nullopt, ""},
        {{}, 0, ""},
        {{0, 4}, 4, "where id = 4"},
    };
    for (const Case& c : cases) EXPECT_EQ(registries::chosenArticlesWhere(c.selected, c.current), c.where);
}

TEST(ArticleCopy, ValuesOfTheCopyInOrderWithoutTheStock) {
    // A fixed day handed in as an argument, so the insertion date of the copy can be compared
    // exactly.
    const os::DateTime today = os::encodeDateTime(2024, 5, 6, 0, 0, 0);
    std::map<std::string, db::Value> article{
        {"Descrizione", "Rose rosse"}, {"Codice", "R1"},     {"Prezzo", 10.0},      {"PrezzoCompleto", 12.2},
        {"Iva_Id", 3},                 {"AliquotaIva", 22.0}, {"Giacenza", 40.0},   {"Annullato", true},
        {"Note", "l'ultima"},          {"Reparto", "Fiori"}, {"Reparto_id", 2},     {"Categoria", "Piante"},
        {"Categoria_id", 5},           {"Immagine", ""},     {"Barre", "800123"}};
    // Stands in for the current row: a column missing from the map reads as null. It holds the map
    // by reference, so replacing the article further down changes what it reads.
    const auto read = [&](const std::string& column) {
        const auto it = article.find(column);
        return it == article.end() ? db::Value() : it->second;
    };
    const registries::ArticleValues copy = registries::articleCopy(read, today);
    std::vector<std::string> columns;
    std::map<std::string, db::Value> values;
    // The copy is a sequence of column and value pairs. It is split in two here: the list keeps
    // the order of writing, the map gives each value by name.
    for (const auto& [column, value] : copy) {
        columns.push_back(column);
        values[column] = value;
    }
    // The copy also writes columns the source lacks, such as Sconto and the four account columns,
    // while Immagine and Barre, which the source has, are not among them.
    EXPECT_EQ(columns, (std::vector<std::string>{"Annullato", "PrezzoImposto", "PrezzoCompleto", "Giacenza", "Prezzo",
                                                 "Sconto", "AliquotaIva", "Iva_Id", "Categoria", "Categoria_id",
                                                 "ContabilitaContoFattureVendita_ID",
                                                 "ContabilitaContoNoteCreditoVendita_ID",
                                                 "ContabilitaContoFattureAcquisto_ID",
                                                 "ContabilitaContoNoteCreditoAcquisto_ID", "Reparto_id", "Note",
                                                 "DataInserimento", "Codice", "Descrizione", "Reparto"}));
    EXPECT_EQ(values["Descrizione"].asString(), "Rose rosse(COPIA)");
    EXPECT_EQ(values["Giacenza"].asFloat(), 0);  // no phantom stock
    EXPECT_EQ(values["Annullato"], db::Value(true));
    // The source has neither PrezzoImposto nor Sconto, so both read as null and must come out as
    // false and 0.
    EXPECT_EQ(values["PrezzoImposto"], db::Value(false));
    EXPECT_EQ(values["Sconto"].asFloat(), 0);
    EXPECT_EQ(values["ContabilitaContoFattureVendita_ID"].asInteger(), 0);  // null accounts become 0
    EXPECT_EQ(values["DataInserimento"].asDateTime(), today);
    EXPECT_EQ(values["Note"].asString(), "l'ultima");
    EXPECT_EQ(values.count("Barre"), 0u);  // left to the table

    // The description's length decides the mark; texts left empty are not written.
    struct Case {
        std::string descrizione;
        std::string copied;  // "" = not written
    };
    // The mark is added to descriptions of up to 91 characters, making 98 with its seven; at 92
    // the text is copied unchanged. The third case has 91 characters but 92 bytes in UTF-8, so
    // counting bytes would lose the mark.
    const Case cases[] = {
        {std::string(91, 'a'), std::string(91, 'a') + "(COPIA)"},
        {std::string(92, 'a'), std::string(92, 'a')},
        {std::string(90, 'a') + "è", std::string(90, 'a') + "è(COPIA)"},  // characters, not bytes
        {"", "(COPIA)"},
    };
    for (const Case& c : cases) {
        // Only the description is left in the article, so every other column reads as null from
        // here on.
        article = {{"Descrizione", c.descrizione}};
        std::string copied;
        bool codice = false;
        for (const auto& [column, value] : registries::articleCopy(read, today)) {
            if (column == "Descrizione") copied = value.asString();
            // One flag for three texts: it turns true if Codice, Reparto or Note is written at
            // all, even with an empty value.
            codice = codice || column == "Codice" || column == "Reparto" || column == "Note";
        }
        EXPECT_EQ(copied, c.copied);
        EXPECT_FALSE(codice);
    }
}

// A column name cannot be bound as a parameter and has to be written into the SQL text, so the
// setting is only used to pick a name from the table's own list.
TEST(UniqueArticleColumn, OnlyAColumnOfTheTableIsTaken) {
    const std::vector<std::string> columns{"Id", "Codice", "Barre", "Descrizione"};
    struct Case {
        db::Value setting;
        std::optional<std::string> column;
    };
    // Case is ignored and the table's spelling is returned, so "barre" gives "Barre". Nothing is
    // trimmed: "Codice " with a trailing space matches no column.
    const Case cases[] = {
        {"Codice", "Codice"},
        {"Barre", "Barre"},
        {"barre", "Barre"},
        {db::Value(), std::nullopt},
        {"", std::nullopt},
        {"Codice ", std::nullopt},
        {"Codice] = '' or 1=1 --", std::nullopt},
        {"Codice; DROP TABLE prezziar", std::nullopt},
        {"Taglia", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(registries::uniqueArticleColumn(c.setting, columns), c.column) << c.setting.asString();
    // The name goes in brackets while the value and the id stay parameters. The id keeps the row
    // being edited from counting as its own duplicate.
    EXPECT_EQ(registries::duplicateCountSql("prezziar", "Barre"),
              "select count(*) as quanti from prezziar where [Barre] = :valore and Id <> :id");
}

TEST(CustomerNames, CompanyOrPersonAndNeverLongerThanTheColumn) {
    struct Case {
        std::string ragione, cognome, nome, codiceFiscale, nascita;
        int size;
        std::string documenti, visualizzato;
    };
    // A company name of two characters or more is used for both names; otherwise it is surname,
    // space, name. Only a person's display name gets a suffix: the tax code, or the birth date if
    // there is no code. Both are cut to the size: 200 + 1 + 54 = 255 leaves no room for the
    // suffix, and at 12 "Nicolò Zoè - ZZZ" stops after the hyphen. A size of 0 sets no limit.
    const Case cases[] = {
        {"Rossi Srl", "Rossi", "Mario", "RSSMRA", "01/01/1970", 255, "Rossi Srl", "Rossi Srl"},
        {"R", "Rossi", "Mario", "", "", 255, "Rossi Mario", "Rossi Mario"},  // one character: a person
        {"", "", "", "", "", 255, " ", " "},
        {"", "Rossi", "Mario", "RSSMRA", "01/01/1970", 255, "Rossi Mario", "Rossi Mario - RSSMRA"},
        {"", "Rossi", "Mario", "", "01/01/1970", 255, "Rossi Mario", "Rossi Mario - 01/01/1970"},
        {"", std::string(200, 'c'), std::string(200, 'n'), "CF", "", 255,
         std::string(200, 'c') + " " + std::string(54, 'n'), std::string(200, 'c') + " " + std::string(54, 'n')},
        {"", "Nicolò", "Zoè", "ZZZ", "", 12, "Nicolò Zoè", "Nicolò Zoè -"},  // characters, not bytes
        {"È", "Rossi", "Mario", "", "", 255, "Rossi Mario", "Rossi Mario"},  // one character, two bytes
        {"", "Rossi", "Mario", "RSSMRA", "", 0, "Rossi Mario", "Rossi Mario - RSSMRA"},
    };
    for (const Case& c : cases) {
        const registries::CustomerNames n =
            registries::customerNames(c.ragione, c.cognome, c.nome, c.codiceFiscale, c.nascita, c.size, c.size);
        EXPECT_EQ(n.documenti, c.documenti) << c.cognome;
        EXPECT_EQ(n.visualizzato, c.visualizzato) << c.cognome;
    }
}

TEST(InstalmentCount, EmptyIsNoneAboveTwelveIsTwelveNegativeIsRefused) {
    // For the saved number an empty optional means the text is refused. On exit a number comes
    // back only when the text was above twelve; a refused text gives none there either.
    struct Case {
        const char* text;
        std::optional<int> saved, onExit;
    };
    const Case cases[] = {
        {"", 0, std::nullopt},     {"0", 0, std::nullopt},    {"3", 3, std::nullopt},
        {"12", 12, std::nullopt},  {"13", 12, 12},            {"15", 12, 12},
        {"-1", std::nullopt, std::nullopt}, {"-20", std::nullopt, std::nullopt},
        {"tre", std::nullopt, std::nullopt}, {"3,5", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(registries::instalmentCount(c.text), c.saved) << c.text;
        EXPECT_EQ(registries::instalmentCountOnExit(c.text), c.onExit) << c.text;
    }
}

// The office search run on an archive: what is typed is found as typed.
class PaSearch : public ::testing::Test {
protected:
    // The two rows differ just where the cases need it: "100%" against "1000", and "tributi"
    // against "tributi_x". The municipality's id is selected by name, so each insert depends on
    // the archive already holding Bologna and Modena.
    PaSearch() {
        c.connectionString = archive.connectionString();
        c.open();
        c.execute("insert into PA_Amministrazioni_FatturaElettronica (DescrizionePA, DescrizioneUfficio, "
                  "codice_univoco, cf, indirizzo, tipologia_istat, Comune_Id) select 'Comune di Sant''Agata', "
                  "'Ufficio 100% tributi', 'UF1234', '0011', 'Via Roma 1', 'Comuni', Id from Comuni where Comune = "
                  "'Bologna'");
        c.execute("insert into PA_Amministrazioni_FatturaElettronica (DescrizionePA, DescrizioneUfficio, "
                  "codice_univoco, cf, indirizzo, tipologia_istat, Comune_Id) select 'Azienda sanitaria', "
                  "'Ufficio 1000 tributi_x', 'UF9999', '0022', 'Piazza Verdi', 'Aziende', Id from Comuni where "
                  "Comune = 'Modena'");
    }
    // With no usable criterion the query is never opened, and a marker text comes back instead,
    // which tells "nothing asked" apart from "nothing found".
    std::vector<std::string> found(const registries::PaCriteria& criteria) {
        db::Query q(&c);
        if (!registries::setPaSearch(q, criteria)) return {"(nessun criterio)"};
        q.open();
        std::vector<std::string> out;
        for (q.first(); !q.eof(); q.next()) out.push_back(q.fieldByName("codice_univoco").asString());
        return out;
    }
    // Declared before the connection, so it is destroyed after it: the connection is gone before
    // the archive is.
    testing_support::ArchiveFixture archive;
    db::Connection c;
};

TEST_F(PaSearch, CriteriaAreContainsMatchesOfWhatIsTyped) {
    const auto by = [](auto setter) {
        registries::PaCriteria p;
        setter(p);
        return p;
    };
    using V = std::vector<std::string>;
    struct Case {
        registries::PaCriteria criteria;
        V codes;
    };
    // Case is ignored, and the criteria narrow each other: "UF" fits both codes, and adding
    // "aziende" leaves one. If "%" were a wildcard, "10%0" would find both offices; if "_" were
    // one, "io_1" would match "io 1" in both. A province counts only with exactly two letters, so
    // "MOD" is dropped and the address alone decides.
    const Case cases[] = {
        {by([](auto& p) { p.comune = "bolo"; }), V{"UF1234"}},
        {by([](auto& p) { p.descrizionePA = "sant'agata"; }), V{"UF1234"}},  // the apostrophe as typed
        {by([](auto& p) { p.ufficio = "100%"; }), V{"UF1234"}},             // "%" is not a wildcard
        {by([](auto& p) { p.ufficio = "10%0"; }), V{}},
        {by([](auto& p) { p.ufficio = "tributi_"; }), V{"UF9999"}},         // nor is "_"
        {by([](auto& p) { p.ufficio = "io_1"; }), V{}},
        {by([](auto& p) { p.ufficio = "ufficio*tributi"; }), V{"UF1234", "UF9999"}},  // "*" is
        {by([](auto& p) { p.ufficio = "*"; }), V{"(nessun criterio)"}},
        {by([](auto& p) { p.codiceUnivoco = "UF"; p.tipologia = "aziende"; }), V{"UF9999"}},
        {by([](auto& p) { p.provincia = "MO"; }), V{"UF9999"}},
        {by([](auto& p) { p.provincia = "M"; }), V{"(nessun criterio)"}},  // one or three letters: ignored
        {by([](auto& p) { p.provincia = "MOD"; p.indirizzo = "roma"; }), V{"UF1234"}},
        {by([](auto& p) { p.codiceFiscale = "' or '1'='1"; }), V{}},
        {by([](auto& p) { p.comune = "x\\"; }), V{}},
        {registries::PaCriteria{}, V{"(nessun criterio)"}},
    };
    // The position in the table is printed on failure, since the criteria have no text of their
    // own.
    for (const Case& k : cases) EXPECT_EQ(found(k.criteria), k.codes) << &k - cases;
}

// The duplicate check counts the other rows holding exactly the typed value, whatever it holds.
TEST_F(PaSearch, TheDuplicateCountTakesTheValueAsItIs) {
    // The doubled quote stores 80'1, shared by Marmi and Graniti, so a value holding an apostrophe
    // has a real duplicate to find.
    c.execute("insert into Fornitor (Fornitore, Iva) values ('Marmi', '80''1'), ('Graniti', '80''1'), ('Pietre', '0011')");
    const struct {
        const char* value;
        long long others;
    } cases[] = {{"80'1", 1}, {"0011", 1}, {"' or '1'='1", 0}, {"80'1' or Id <> '0", 0}, {"x'; delete from Fornitor; --", 0}};
    // The count is taken as if Marmi were being edited: 80'1 then gives 1, which is Graniti alone.
    const long long marmi = [&] {
        db::Query q(&c);
        q.sql.setText("select Id from Fornitor where Fornitore = 'Marmi'");
        q.open();
        return q.fields(0).asLargeInt();
    }();
    for (const auto& k : cases) {
        db::Query q(&c);
        q.sql.setText(registries::duplicateCountSql("Fornitor", "Iva"));
        // Both values are bound, so quotes and SQL words inside them are compared as text and
        // match no row.
        q.bind("valore", k.value).bind("id", marmi);
        q.open();
        EXPECT_EQ(q.fieldByName("quanti").asInteger(), k.others) << k.value;
    }
    // All three suppliers are still there, so no value was run as a statement.
    db::Query all(&c);
    all.sql.setText("select count(*) as n from Fornitor");
    all.open();
    EXPECT_EQ(all.fieldByName("n").asInteger(), 3);
}

}  // namespace
