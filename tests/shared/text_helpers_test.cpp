/*
 * Pins down the text and file helpers by input and expected result, edge cases included. The first
 * tests are pure string functions, where empty input, missing separators and out-of-range
 * positions have a fixed answer instead of an error; the date conversion is the one that throws.
 * The last group goes through real files in a temporary folder and fixes how bytes on disk and
 * characters in memory correspond.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "platform/db/errors.h"
#include "shared/text_helpers.h"

namespace fs = std::filesystem;

TEST(QuotingForSql, ApostrophesDoubledAndWildcards) {
    EXPECT_EQ(DuplicaApici("D'Angelo"), "D''Angelo");
    EXPECT_EQ(DuplicaApici(""), "");
    EXPECT_EQ(DuplicaApici("''"), "''''");
    EXPECT_EQ(DuplicaApici("x' or '1'='1"), "x'' or ''1''=''1");
    // The star becomes the LIKE wildcard and the apostrophe is doubled as well, so the result goes
    // between quotes without a further call to DuplicaApici.
    EXPECT_EQ(PreparaTestoLike("Ros*'s"), "Ros%''s");
    EXPECT_EQ(PreparaTestoLike("*à*"), "%à%");
}

TEST(DataPerSql, MonthDayWithoutLeadingZerosAndAFourDigitYear) {
    // Input is day/month/year and output month/day/year. In 31/12/2025 23:59:59 the parts change
    // places and the time is dropped.
    EXPECT_EQ(DataPerSql("03/03/2024"), "3/3/2024");
    EXPECT_EQ(DataPerSql("5/3/2024"), "3/5/2024");
    EXPECT_EQ(DataPerSql("31/12/2025 23:59:59"), "12/31/2025");
    EXPECT_EQ(DataPerSql("01/03/0112"), "3/1/0112");
    EXPECT_EQ(DataPerSql("01/03/0024"), "3/1/0024");
    EXPECT_THROW(DataPerSql("2024-03-05"), db::ConversionError);
    // The right shape is not enough: a day the calendar lacks is refused too.
    EXPECT_THROW(DataPerSql("30/02/2024"), db::ConversionError);
}

TEST(ControllaPartitaIva, CheckDigit) {
    // The last digit is a Luhn check. For 12345678903 the odd places add up to 25; the even ones,
    // doubled and less 9 when above 9, give 4+8+3+7+0 = 22. The sum is 47, and 3 brings it to a
    // multiple of 10.
    for (const char* valida : {"00743110157", "01883720995", "12345678903", "00000000000", "99999999990"})
        EXPECT_TRUE(ControllaPartitaIva(valida)) << valida;
    // Refused for a wrong check digit, ten or twelve digits, a letter, a leading space, an empty
    // string and a country prefix. Callers must strip blanks and prefix first.
    for (const char* errata : {"00743110158", "01883720990", "12345678900", "0074311015", "007431101570",
                               "0074311015A", " 0743110157", "", "IT0074311015"})
        EXPECT_FALSE(ControllaPartitaIva(errata)) << errata;
}

TEST(SostituisciTesto, LeftToRightWithoutRescanning) {
    EXPECT_EQ(SostituisciTesto("a&b&c", "&", "&amp;"), "a&amp;b&amp;c");
    // The inserted "ba" holds an "a" that is not searched again; otherwise the replacement would
    // never end.
    EXPECT_EQ(SostituisciTesto("aa", "a", "ba"), "baba");
    EXPECT_EQ(SostituisciTesto("aaa", "aa", "x"), "xa");
    // An empty search text gives an empty result, not the unchanged source.
    EXPECT_EQ(SostituisciTesto("abc", "", "x"), "");
    EXPECT_EQ(SostituisciTesto("", "a", "x"), "");
    EXPECT_EQ(SostituisciTesto("abc", "z", "x"), "abc");
    EXPECT_EQ(SostituisciTesto("abc", "b", ""), "ac");
}

TEST(Campi, ExtractAndCount) {
    // Fields count from 1. An empty result can mean an empty field or a position outside the text,
    // as with 0 and 4 on "a;;c"; ContaCampi tells the two apart.
    struct Caso {
        const char* testo;
        int n;
        const char* atteso;
    } casi[] = {{"a;;c", 1, "a"}, {"a;;c", 2, ""},  {"a;;c", 3, "c"}, {"a;;c", 4, ""}, {"a;;c", 0, ""},
                {"a;b;", 2, "b"}, {"a;b;", 3, ""},  {";", 1, ""},     {"", 1, ""},     {"solo", 1, "solo"}};
    for (const Caso& c : casi) EXPECT_EQ(EstraiCampo(c.testo, c.n, ';'), c.atteso) << c.testo << " " << c.n;
    EXPECT_EQ(ContaCampi("", ';'), 0);
    EXPECT_EQ(ContaCampi("a;b", ';'), 2);
    // A separator at the end closes the last field and opens no new one, so "a;b;" has two fields
    // and ";" has one.
    EXPECT_EQ(ContaCampi("a;b;", ';'), 2);
    EXPECT_EQ(ContaCampi(";", ';'), 1);
    EXPECT_EQ(ContaCampi("a;;c", ';'), 3);
}

TEST(NomiFile, ExtensionAndSeparator) {
    // The cut is at the last dot of the whole string, folder names included.
    EXPECT_EQ(EstensioneFile("C:\\a.b\\file"), "b\\file");
    EXPECT_EQ(EstensioneFile("photo.JPG"), "JPG");
    EXPECT_EQ(EstensioneFile("archivio.tar.gz"), "gz");
    EXPECT_EQ(EstensioneFile("senza"), "");
    // The separator added is the kind the path already contains. A name with neither kind, such as
    // "dati", comes back unchanged.
    EXPECT_EQ(AggiungiSeparatore("C:\\Dati"), "C:\\Dati\\");
    EXPECT_EQ(AggiungiSeparatore("C:\\Dati\\"), "C:\\Dati\\");
    EXPECT_EQ(AggiungiSeparatore("/home/dati"), "/home/dati/");
    EXPECT_EQ(AggiungiSeparatore("/home/dati/"), "/home/dati/");
    EXPECT_EQ(AggiungiSeparatore("dati"), "dati");
    EXPECT_EQ(AggiungiSeparatore(""), "");
}

TEST(EstraiTraTag, WalksSuccessiveBlocksWhateverTheCase) {
    std::string sorgente = "<a><Nome>Uno</nome><x/><NOME>Due</Nome>fine";
    EXPECT_EQ(EstraiTraTag("<nome>", "</NOME>", sorgente, 0), "Uno");
    // A successful call cuts the source up to the end of the closing tag, along with what stood
    // before the opening one. That is how repeated calls walk through the blocks.
    EXPECT_EQ(sorgente, "<x/><NOME>Due</Nome>fine");
    EXPECT_EQ(EstraiTraTag("<nome>", "</NOME>", sorgente, 0), "Due");
    EXPECT_EQ(sorgente, "fine");
    // With no block left the result is empty and the source stays as it is. An empty block also
    // gives an empty result, so a loop should watch the source.
    EXPECT_EQ(EstraiTraTag("<nome>", "</NOME>", sorgente, 0), "");
    EXPECT_EQ(sorgente, "fine");
}

TEST(EstraiTraTag, LimitAndMissingTagsLeaveTheSource) {
    const std::string originale = "abc<t>corpo</t>";
    std::string s = originale;
    EXPECT_EQ(EstraiTraTag("<t>", "</t>", s, 3), "");  // the tag starts at 4
    EXPECT_EQ(s, originale);
    // The last argument is the furthest position, counted from 1, where the opening tag may start;
    // 0 sets no limit.
    EXPECT_EQ(EstraiTraTag("<t>", "</t>", s, 4), "corpo");
    EXPECT_EQ(s, "");
    s = "<t>senza chiusura";
    EXPECT_EQ(EstraiTraTag("<t>", "</t>", s, 0), "");
    EXPECT_EQ(s, "<t>senza chiusura");
    s = "</t> prima <t>x";  // the closing tag must follow the opening one
    EXPECT_EQ(EstraiTraTag("<t>", "</t>", s, 0), "");
    EXPECT_EQ(s, "</t> prima <t>x");
}

TEST(PiccoleConversioni, SeparatorsPrefixCapAndControlCharacters) {
    EXPECT_EQ(SostituisciPuntoEVirgola("a;b;;c"), "a,b,,c");
    EXPECT_EQ(RimuoviSeparatori("http://a;b,c"), "http://abc");
    EXPECT_EQ(PrimiCaratteri("abcdef", 3), "abc");
    EXPECT_EQ(PrimiCaratteri("ab", 5), "ab");
    EXPECT_EQ(PrimiCaratteri("abc", 0), "");
    EXPECT_EQ(PrimiCaratteri("abc", -1), "");
    EXPECT_EQ(PrimiCaratteri("però sì", 4), "però");  // characters, not bytes
    EXPECT_EQ(FormattaCap(""), "00000");
    EXPECT_EQ(FormattaCap("1"), "00001");
    EXPECT_EQ(FormattaCap("123"), "00123");
    // Short codes are filled with zeros on the left up to five characters; longer ones are not
    // cut.
    EXPECT_EQ(FormattaCap("1234"), "01234");
    EXPECT_EQ(FormattaCap("12345"), "12345");
    EXPECT_EQ(FormattaCap("123456"), "123456");
    // The literal is split because \x01b would be read as one hex escape. The characters 4 and b
    // disappear together with the \x01 before them, while z stays. The tab goes too, but \x1f,
    // \x7f and the line break remain.
    EXPECT_EQ(PulisciCaratteriControllo("<a>\x01\x34x\x01" "by\x01z\t\x1f\x7f</a>\r\n"),
              std::string("<a>xyz\x1f\x7f</a>\r\n"));
    EXPECT_EQ(PulisciCaratteriControllo("città\xc2\x80é"), "citt");
    // The explicit length is needed: without it the string would end at the NUL and the test would
    // prove nothing.
    EXPECT_EQ(PulisciCaratteriControllo(std::string("a\0b", 3)), "ab");
}

class FileTest : public ::testing::Test {
protected:
    // The process number in the name keeps test programs running at the same time out of each
    // other's folder.
    fs::path cartella = fs::temp_directory_path() / ("shared_file_test_" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(cartella); }
    void TearDown() override { fs::remove_all(cartella); }
    std::string bytesDi(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(FileTest, ReadThenWriteReproducesEveryByte) {
    std::string tutti;
    for (int b = 0; b < 256; ++b) tutti += static_cast<char>(b);
    tutti += "\xEF\xBB\xBF\r\n\xC3\xA8";  // BOM and UTF-8 bytes are bytes like any other
    const fs::path origine = cartella / "origine.bin", copia = cartella / "copia.bin";
    std::ofstream(origine, std::ios::binary) << tutti;
    // Both calls pass 0, which leaves line breaks alone. With 1 the \r and \n among the 256 values
    // would be lost and the copy would differ.
    EXPECT_TRUE(ScriviFile(copia.string(), LeggiFile(origine.string(), 0), 0));
    EXPECT_EQ(bytesDi(copia), tutti);
}

TEST_F(FileTest, BytesBecomeTheCharactersOfTheSameCode) {
    const fs::path p = cartella / "ansi.txt";
    std::ofstream(p, std::ios::binary) << "perch\xE8\r\nA";
    // Byte E8 becomes U+00E8, which is two bytes in the UTF-8 string in memory.
    EXPECT_EQ(LeggiFile(p.string(), 0), "perch\u00e8\r\nA");
    EXPECT_EQ(LeggiFile(p.string(), 1), "perch\u00e8A");
    // A missing file reads as empty text, so a caller can't tell it from an empty file.
    EXPECT_EQ(LeggiFile((cartella / "manca.txt").string(), 0), "");
}

TEST_F(FileTest, WriteDropsLineBreaksOnRequestAndUsesTheAnsiByteForTheEuro) {
    const fs::path p = cartella / "out.txt";
    ScriviFile(p.string(), "a\r\nb\n\u20ac \u00e8 \u4e2d", 1);
    // Both \r\n and a lone \n are dropped. The euro becomes byte 80, and a character with no ANSI
    // byte is written as a question mark.
    EXPECT_EQ(bytesDi(p), "ab\x80 \xE8 ?");
    ScriviFile(p.string(), "x\r\n", 0);  // replaces the file, line breaks as they are
    EXPECT_EQ(bytesDi(p), "x\r\n");
    // Unlike reading, writing reports failure by throwing; the missing folder is not created.
    EXPECT_THROW(ScriviFile((cartella / "no" / "dir.txt").string(), "x", 0), std::runtime_error);
}
