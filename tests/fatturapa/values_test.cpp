// The values of a FatturaPA file as the schema's types want them, and the file written whole or not at all.
#include "fatturapa/values.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "fatturapa/document.h"

namespace {

using fatturapa::Testo;

// Importo gives exactly two decimals. ImportoPreciso gives at least two and at most eight,
// dropping trailing zeros beyond the second: 10000.5 becomes 10000.50, 1.2345 stays whole and
// 0.123456785 rounds up to 0.12345679. The double nearest to 1.005 lies slightly below it, so
// rounding the stored value directly would give 1.00. A negative amount that rounds to zero loses
// its sign, as -0.001 does with two decimals.
TEST(FatturaPaValues, AmountsAreRoundedHalfAwayFromZeroToTheirDecimals) {
    const struct Caso {
        double valore;
        const char *due, *preciso;
    } casi[] = {
        {0, "0.00", "0.00"},
        {10000, "10000.00", "10000.00"},
        {10000.5, "10000.50", "10000.50"},
        {1.005, "1.01", "1.005"},        // as typed, not as the double holds it
        {2.675, "2.68", "2.675"},
        {100.006, "100.01", "100.006"},
        {21.994, "21.99", "21.994"},
        {-1.005, "-1.01", "-1.005"},
        {-0.001, "0.00", "-0.001"},
        {1.2345, "1.23", "1.2345"},
        {3.33333333333, "3.33", "3.33333333"},
        {0.123456785, "0.12", "0.12345679"},
        {99999999999.99, "99999999999.99", "99999999999.99"},
        {1e-9, "0.00", "0.00"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.valore);
        EXPECT_EQ(fatturapa::Importo(c.valore), c.due);
        EXPECT_EQ(fatturapa::ImportoPreciso(c.valore), c.preciso);
    }
    EXPECT_EQ(fatturapa::Aliquota(22), "22.00");
    EXPECT_EQ(fatturapa::Aliquota(4.5), "4.50");
    EXPECT_EQ(fatturapa::Data(os::encodeDate(2001, 3, 5)), "2001-03-05");
    // The time of day is dropped, not rounded: one minute before midnight still gives the same
    // day.
    EXPECT_EQ(fatturapa::Data(os::encodeDateTime(2024, 12, 31, 23, 59, 0)), "2024-12-31");
}

TEST(FatturaPaValues, TextsAreCheckedAgainstTheSchemaCharactersLengthsAndPatterns) {
    // Lengths count characters, not bytes: "Città" is five characters but six bytes in UTF-8.
    // Latino cuts a text that is too long, while Base refuses it. Latino takes accented letters
    // such as è but not € or ’, and Base refuses à as well. In the control character case the
    // literal is split because "\x01b" would be read as a single hexadecimal escape.
    const struct Caso {
        const char* valore;
        Testo tipo;
        int min, max;
        const char* testo;   // what the element carries
        const char* errore;  // nullptr: accepted
    } casi[] = {
        {"Pompes Funèbres", Testo::Latino, 1, 80, "Pompes Funèbres", nullptr},
        {"", Testo::Latino, 1, 80, "", "è vuoto"},
        {"Città", Testo::Latino, 1, 4, "Citt", nullptr},  // cut by characters, never inside one
        {"Prezzo 100 €", Testo::Latino, 1, 80, "", "contiene il carattere «€», che la fattura elettronica non ammette"},
        {"L’Angelo", Testo::Latino, 1, 80, "", "contiene il carattere «’», che la fattura elettronica non ammette"},
        {"a\x01" "b", Testo::Latino, 1, 80, "", "contiene il carattere «\x01», che la fattura elettronica non ammette"},
        {"7/2024", Testo::Base, 1, 20, "7/2024", nullptr},
        {"Città", Testo::Base, 1, 20, "", "contiene il carattere «à», che la fattura elettronica non ammette"},
        {"12345678901", Testo::Base, 1, 10, "", "ha 11 caratteri, ne sono ammessi al massimo 10"},
        {"D", Testo::Base, 2, 10, "", "deve avere almeno 2 caratteri"},
        {"CN", Testo::Maiuscole2, 2, 2, "CN", nullptr},
        {"cn", Testo::Maiuscole2, 2, 2, "", "deve essere di due lettere maiuscole"},
        {"12051", Testo::Cap, 5, 5, "12051", nullptr},
        {"1205", Testo::Cap, 5, 5, "", "deve essere di cinque cifre"},
        {"RSSMRA80A01H501U", Testo::CodiceFiscale, 11, 16, "RSSMRA80A01H501U", nullptr},
        {"rssmra80a01h501u", Testo::CodiceFiscale, 11, 16, "", "deve essere di 11-16 lettere maiuscole o cifre"},
        {"IT60X0542811101000000123456", Testo::Iban, 15, 34, "IT60X0542811101000000123456", nullptr},
        {"IT60 X054", Testo::Iban, 15, 34, "", "non è un IBAN (due lettere, due cifre e da 11 a 30 lettere o cifre, senza spazi)"},
        {"info@quiete.it", Testo::Email, 7, 256, "info@quiete.it", nullptr},
        {"quiete.it", Testo::Email, 7, 256, "", "non è un indirizzo e-mail valido"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.valore);
        const fatturapa::Esito e = fatturapa::Controlla(c.valore, c.tipo, c.min, c.max);
        if (c.errore) {
            // Must stop the test here, since the next line dereferences the optional.
            ASSERT_TRUE(e.errore.has_value());
            EXPECT_EQ(*e.errore, c.errore);
        } else {
            // The streamed message is evaluated only when the check fails, which is exactly when
            // there is an error to dereference.
            EXPECT_FALSE(e.errore.has_value()) << *e.errore;
            EXPECT_EQ(e.testo, c.testo);
        }
    }
}

TEST(FatturaPaValues, VatNumbersAndRecipientCodes) {
    // The eleventh digit is a check digit. For 01234567897 the digits in odd places add up to 20,
    // and those in even places, doubled and less 9 when above 9, to 23. The total is 43, and 7
    // brings it to a multiple of ten, so the same number ending in 0 is refused. Ten digits, a
    // letter or an empty text are refused too.
    for (const char* giusta : {"01234567897", "12345678903", "02456789011"}) EXPECT_TRUE(fatturapa::PartitaIvaValida(giusta)) << giusta;
    for (const char* errata : {"01234567890", "1234567890", "0123456789A", ""}) EXPECT_FALSE(fatturapa::PartitaIvaValida(errata)) << errata;
    // An accepted code has seven characters, capital letters or digits. The refused ones are too
    // short, in lower case, too long, broken by a space, or empty.
    for (const char* codice : {"ABC1234", "0000000", "M5UXCR1"}) EXPECT_TRUE(fatturapa::CodiceDestinatarioValido(codice)) << codice;
    for (const char* codice : {"17", "abc1234", "ABC12345", "ABC 123", ""}) EXPECT_FALSE(fatturapa::CodiceDestinatarioValido(codice)) << codice;
}

class FatturaPaFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's folder.
        // Tests within one process share the name, so TearDown must empty it for the directory
        // counts below to hold.
        cartella = std::filesystem::temp_directory_path() / ("fatturapa_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(cartella);
    }
    void TearDown() override { std::filesystem::remove_all(cartella); }
    std::filesystem::path cartella;
};

TEST_F(FatturaPaFile, TheRootAloneIsQualifiedAndTheTextIsEscaped) {
    fatturapa::Documento doc("FPR12");
    doc.radice().figlio("FatturaElettronicaHeader").testo("Nota", "a < b & \"c\"");
    const std::string t = doc.testo();
    // rfind from position 0 matches only at the start, so nothing may precede the XML declaration
    // and the root must follow on the next line.
    EXPECT_EQ(t.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<p:FatturaElettronica ", 0), 0u) << t;
    EXPECT_NE(t.find("versione=\"FPR12\""), std::string::npos);
    EXPECT_NE(t.find("xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\""), std::string::npos);
    EXPECT_NE(t.find("<FatturaElettronicaHeader>"), std::string::npos);
    // Inside an element only < and & need escaping here; the double quotes stay as they are.
    EXPECT_NE(t.find("<Nota>a &lt; b &amp; \"c\"</Nota>"), std::string::npos) << t;
    EXPECT_NE(t.find("</p:FatturaElettronica>"), std::string::npos);
}

TEST_F(FatturaPaFile, AFileIsReplacedOnlyByAWholeOneAndNothingIsLeftBehindOnFailure) {
    const std::filesystem::path f = cartella / "IT01234567897_00001.xml";
    // The temporary stream is closed at the end of this statement, so the old content is on disk
    // before salva() replaces it.
    std::ofstream(f) << "vecchio";
    fatturapa::Documento doc("FPR12");
    EXPECT_EQ(doc.salva(f.string()), std::nullopt);
    std::ifstream in(f);
    // The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration.
    const std::string scritto((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(scritto, doc.testo());
    // One entry means that the new file took the old one's name and no temporary file stayed
    // beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(cartella), std::filesystem::directory_iterator()), 1);

    // salva() does not create the missing folder "manca". It returns a message, of which only the
    // beginning is compared.
    const std::optional<std::string> errore = doc.salva((cartella / "manca" / "x.xml").string());
    ASSERT_TRUE(errore.has_value());
    EXPECT_EQ(errore->rfind("Impossibile scrivere nella cartella ", 0), 0u) << *errore;
    // The target is a folder: the rename fails and the temporary file goes.
    std::filesystem::create_directories(cartella / "cartella.xml");
    ASSERT_TRUE(doc.salva((cartella / "cartella.xml").string()).has_value());
    // The two entries are the invoice saved above and the folder cartella.xml. A temporary file
    // left by either failed save in this folder would be a third.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(cartella), std::filesystem::directory_iterator()), 2);
}

}  // namespace
