/*
 * Checks the Base64 encoder on fixed pairs, then the form that applies it to a whole file. The
 * form takes its input path from the global FileDaCodificare and writes the text to Allegato.kyv
 * in the program folder, so the tests set the global, press btnCodificaClick and read that file
 * back. The fixture makes the form and a scratch folder for each test, and clears the files and
 * globals afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include <unistd.h>

#include "platform/os/system_info.h"
#include "platform/ui/application.h"
#include "platform/ui/test_back_end.h"
#include "shared/base64_tool.h"

namespace fs = std::filesystem;

namespace {

// An independent decoder, for the round trip.
std::string decodifica(const std::string& testo) {
    // The position of a character is its six-bit value, from 0 for 'A' to 63 for '/'.
    const std::string alfabeto = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned accumulo = 0;
    int bit = 0;
    for (char c : testo) {
        if (c == '=') break;
        accumulo = (accumulo << 6) | static_cast<unsigned>(alfabeto.find(c));
        bit += 6;
        // A byte is taken as soon as eight bits are waiting. For "QUI=" the values 16 and 20 make
        // 12 bits, giving 65 ('A') with 4 left; the 8 brings them to 10, giving 66 ('B'), and the
        // last 2 bits are dropped at the '='.
        if (bit >= 8) {
            bit -= 8;
            out += static_cast<char>((accumulo >> bit) & 0xFF);
        }
    }
    return out;
}

}  // namespace

TEST(CodificaBase64, StandardAlphabetAndPadding) {
    struct Caso {
        const char* in;
        const char* out;
    } casi[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
                {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
    for (const Caso& c : casi) EXPECT_EQ(CodificaBase64(c.in), c.out) << c.in;
    // These 24 bits split into 62, 63, 62, 63, the two characters that differ in the URL variant
    // of Base64.
    EXPECT_EQ(CodificaBase64(std::string("\xFB\xFF\xBF", 3)), "+/+/");
    // The explicit length is needed, since a plain C string would end at the first zero byte.
    EXPECT_EQ(CodificaBase64(std::string("\0\0\0", 3)), "AAAA");
}

class AllegatoTest : public ::testing::Test {
protected:
    // The process number keeps the scratch folders of simultaneous runs apart.
    fs::path cartella = fs::temp_directory_path() / ("shared_base64_test_" + std::to_string(::getpid()));
    fs::path risultato = fs::path(os::programFolder()) / "Allegato.kyv";
    void SetUp() override {
        fs::create_directories(cartella);
        app.createForm(frmCodificheDecodificheFiles);
    }
    // The two globals outlive the fixture and would otherwise carry over into the next test.
    // Removing a result that was never written is not an error.
    void TearDown() override {
        fs::remove_all(cartella);
        fs::remove(risultato);
        FileDaCodificare.clear();
        frmCodificheDecodificheFiles = nullptr;
    }
    fs::path scrivi(const std::string& nome, const std::string& bytes) {
        const fs::path p = cartella / nome;
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the form reads the file.
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    std::string allegato() {
        std::ifstream in(risultato, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Declared before app, which takes it in its constructor.
    ui::test::TestBackEnd backEnd;
    ui::Application app{backEnd};
};

TEST_F(AllegatoTest, TheToolIsAFormOfTheProgram) {
    ASSERT_NE(frmCodificheDecodificheFiles, nullptr);
    EXPECT_EQ(app.findForm("frmCodificheDecodificheFiles"), frmCodificheDecodificheFiles);
    EXPECT_EQ(frmCodificheDecodificheFiles->className(), "TfrmCodificheDecodificheFiles");
    EXPECT_EQ(frmCodificheDecodificheFiles->caption(), "Codifiche - Decodifiche Files");
    EXPECT_FALSE(frmCodificheDecodificheFiles->visible());
}

TEST_F(AllegatoTest, ResultFileIsOneLineBesideTheProgram) {
    const char* attesi[] = {"", "QQ==", "QUI=", "QUJD"};
    // Lengths 0 to 3 cover the empty file and the three padding cases. The same result file is
    // used each time, so every run has to replace it.
    for (int n = 0; n <= 3; ++n) {
        FileDaCodificare = scrivi("f" + std::to_string(n), std::string("ABC", static_cast<size_t>(n))).string();
        frmCodificheDecodificheFiles->btnCodificaClick();
        EXPECT_EQ(allegato(), attesi[n]) << n;
    }
}

TEST_F(AllegatoTest, HundredKilobytesGiveOneLongLine) {
    std::string dati(100 * 1024, '\0');
    // 7919 is odd, so each block of 256 bytes holds every byte value once, line breaks and zero
    // included.
    for (size_t i = 0; i < dati.size(); ++i) dati[i] = static_cast<char>((i * 7919) & 0xFF);
    FileDaCodificare = scrivi("grande.bin", dati).string();
    frmCodificheDecodificheFiles->btnCodificaClick();
    const std::string testo = allegato();
    // 102400 bytes make 34133 full groups of three and one byte over, so 34134 groups of four
    // characters.
    EXPECT_EQ(testo.size(), 136536u);
    EXPECT_EQ(testo.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(testo.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    EXPECT_EQ(decodifica(testo), dati);
}

TEST_F(AllegatoTest, MissingInputRaisesAndKeepsThePreviousResult) {
    FileDaCodificare = scrivi("uno", "ABC").string();
    frmCodificheDecodificheFiles->btnCodificaClick();
    FileDaCodificare = (cartella / "manca.pdf").string();
    EXPECT_THROW(frmCodificheDecodificheFiles->btnCodificaClick(), std::system_error);
    // A folder exists but cannot be read as a file, and must raise just as a missing path does.
    FileDaCodificare = cartella.string();
    EXPECT_THROW(frmCodificheDecodificheFiles->btnCodificaClick(), std::system_error);
    // Still the encoding of "ABC": the old result may not be emptied before the input has been
    // read.
    EXPECT_EQ(allegato(), "QUJD");
}
