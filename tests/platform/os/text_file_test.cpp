/*
 * Checks how text files are decoded and encoded, and how files are replaced on disk. Reading goes
 * by the byte-order mark, then tries UTF-8 and at last falls back to Windows-1252, so a writer has
 * to choose bytes that this order reads back rightly. The tests therefore compare the raw bytes as
 * well as the text. The last group covers the file functions underneath, above all the permissions
 * a file has after being rewritten.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <cstdint>
#include <filesystem>
#include <system_error>

#include "platform/os/files.h"
#include "platform/os/text_file.h"
#include "platform/os/os_test_support.h"

namespace {

// The bytes put in the file and the UTF-8 text expected from reading it; the name becomes the
// suffix of the test.
struct ReadCase {
    const char* name;
    std::string bytes;
    std::string text;
};

class ReadTextFile : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadTextFile, DecodesByMarkThenUtf8ThenWindows1252) {
    ostest::TempDir dir;
    os::writeBinaryFile(dir / "f.txt", GetParam().bytes);
    EXPECT_EQ(os::readTextFile(dir / "f.txt"), GetParam().text);
}

using namespace std::string_literals;
// Literals are split after a hex escape where the next letter would be read as another hex digit,
// and the s suffix keeps the nul bytes. In the little-endian case 3D D8 00 DE is the pair D83D
// DE00, which is U+1F600. After a UTF-8 mark a broken byte becomes U+FFFD, with no fall back to
// Windows-1252. A lone surrogate and a left-over last byte each become U+FFFD too.
INSTANTIATE_TEST_SUITE_P(
    Encodings, ReadTextFile,
    ::testing::Values(
        ReadCase{"Empty", "", ""},
        ReadCase{"Utf8Mark", "\xEF\xBB\xBF" "C:\\Dati\\caff\xC3\xA8\r\n", "C:\\Dati\\caffè\r\n"},
        ReadCase{"Utf8MarkBrokenByte", "\xEF\xBB\xBF" "a\xE8z", "a\uFFFDz"},
        ReadCase{"Utf8Plain", "perch\xC3\xA9 \xE2\x82\xAC", "perché €"},
        ReadCase{"Utf16LittleEndian", "\xFF\xFE" "a\0\xE8\0\xAC\x20=\xD8\0\xDE"s, "aè€\U0001F600"},
        ReadCase{"Utf16BigEndian", "\xFE\xFF" "\0a\0\xE8\x20\xAC\xD8=\xDE\0"s, "aè€\U0001F600"},
        ReadCase{"Utf16LoneSurrogateAndOddByte", "\xFF\xFE" "\0\xD8" "a\0" "b"s, "\uFFFDa\uFFFD"},
        ReadCase{"Windows1252", "caff\xE8 \x80 \x93x\x94 \x8A\x9F", "caffè € “x” ŠŸ"},
        ReadCase{"Windows1252UnusedCodesKeepTheirValue", "\x81\x8D\x8F\x90\x9D", "\u0081\u008D\u008F\u0090\u009D"},
        // An overlong form is not valid UTF-8: the bytes are Windows-1252.
        ReadCase{"OverlongIsNotUtf8", "\xC0\xAF", "À¯"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WriteTextFile, Windows1252WritesTheCodePageAndReadsBack) {
    ostest::TempDir dir;
    os::writeTextFile(dir / "a.txt", "caffè € “x” ž\r\n", os::TextEncoding::Windows1252);
    EXPECT_EQ(os::readBinaryFile(dir / "a.txt"), "caff\xE8 \x80 \x93x\x94 \x9E\r\n");
    EXPECT_EQ(os::readTextFile(dir / "a.txt"), "caffè € “x” ž\r\n");

    // Each character missing from the code page becomes one '?', however many UTF-8 bytes it
    // takes: two for the Greek letter, four for the emoji.
    os::writeTextFile(dir / "b.txt", "Ω \U0001F600 ok", os::TextEncoding::Windows1252);
    EXPECT_EQ(os::readBinaryFile(dir / "b.txt"), "? ? ok");
}

TEST(WriteTextFile, TheCodePageWhenTheTextReadsBackElseUtf8WithItsMark) {
    struct Case {
        std::string text;
        std::string bytes;
    };
    // The code page is used when reading its bytes gives the same text again. "ï»¿a" would be
    // written as EF BB BF 61 and come back as "a" with the mark stripped, so it is stored as UTF-8
    // behind a real mark. Empty text gets no mark.
    const Case cases[] = {
        {"C:\\Dati\\archivio.mdb\r\n", "C:\\Dati\\archivio.mdb\r\n"},
        {"/dati/Società/€/archivio.mdb", "/dati/Societ\xE0/\x80/archivio.mdb"},
        // Characters the code page lacks.
        {"/dati/Ελλάδα/archivio.mdb", "\xEF\xBB\xBF/dati/\xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1/archivio.mdb"},
        {"/dati/\U0001F600.mdb", "\xEF\xBB\xBF/dati/\xF0\x9F\x98\x80.mdb"},
        // In the code page "Ã©" is C3 A9, which would read back as UTF-8 "é".
        {"/dati/Ã©/archivio.mdb", "\xEF\xBB\xBF/dati/\xC3\x83\xC2\xA9/archivio.mdb"},
        // A text that starts like a byte-order mark in the code page.
        {"ï»¿a", "\xEF\xBB\xBF\xC3\xAF\xC2\xBB\xC2\xBF" "a"},
        {"", ""},
    };
    ostest::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        os::writeTextFile(dir / "p.txt", c.text, os::TextEncoding::Windows1252OrUtf8Mark);
        EXPECT_EQ(os::readBinaryFile(dir / "p.txt"), c.bytes);
        EXPECT_EQ(os::readTextFile(dir / "p.txt"), c.text);
    }
}

TEST(Utf8, EachCodePointTakesTheBytesOfItsRange) {
    struct Case {
        char32_t code;
        std::string bytes;
    };
    // The values sit at both ends of each length: one byte up to 7F, two up to 7FF, three up to
    // FFFF and four up to 10FFFF. For example 20AC splits into 2, 02 and 2C, which gives E2 82 AC.
    const Case cases[] = {
        {0x41, "A"},           {0x7F, "\x7F"},         {0x80, "\xC2\x80"},         {0xE8, "\xC3\xA8"},
        {0x7FF, "\xDF\xBF"},   {0x800, "\xE0\xA0\x80"}, {0x20AC, "\xE2\x82\xAC"}, {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"}, {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    for (const Case& c : cases) {
        // Starts with a character in place to show that the bytes are appended and do not replace
        // the string.
        std::string out = "x";
        os::appendUtf8(out, c.code);
        EXPECT_EQ(out, "x" + c.bytes) << std::hex << static_cast<unsigned>(c.code);
    }
}

TEST(WriteTextFile, Utf8IsWrittenWithoutMark) {
    ostest::TempDir dir;
    os::writeTextFile(dir / "u.txt", "/home/anna/archivio.mdb\r\n");
    EXPECT_EQ(os::readBinaryFile(dir / "u.txt"), "/home/anna/archivio.mdb\r\n");
    os::writeTextFile(dir / "u.txt", "perché");
    EXPECT_EQ(os::readBinaryFile(dir / "u.txt"), "perch\xC3\xA9");
}

TEST(ByteCharacters, EveryByteSurvivesAReadAndAWrite) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    const std::string text = os::latin1BytesToUtf8(all);
    // The 128 ASCII bytes stay single and the 128 from 80 up take two bytes each, 384 in all.
    EXPECT_EQ(text.size(), 128u + 2 * 128u);
    EXPECT_EQ(os::utf8ToLatin1Bytes(text), all);
    EXPECT_EQ(os::latin1BytesToUtf8("caff\xE8"), "caffè");
}

TEST(ByteCharacters, WritingKeepsTheLowEightBits) {
    // These characters lie above ASCII, so each one arrives as several UTF-8 bytes and leaves as
    // one: 20AC keeps its low byte AC. The step back loses information for code points above FF.
    EXPECT_EQ(os::utf8ToLatin1Bytes("è"), "\xE8");
    EXPECT_EQ(os::utf8ToLatin1Bytes("€"), "\xAC");   // U+20AC
    EXPECT_EQ(os::utf8ToLatin1Bytes("a\xFFz"), "a\xFFz");  // not UTF-8: the byte as it is
    EXPECT_EQ(os::utf8ToLatin1Bytes(""), "");
}

TEST(Files, MissingFilesRaiseOnRead) {
    ostest::TempDir dir;
    EXPECT_THROW(os::readBinaryFile(dir / "none"), std::system_error);
    EXPECT_THROW(os::readTextFile(dir / "none"), std::system_error);
    EXPECT_THROW(os::writeBinaryFile(dir / "no/such/folder.txt", "x"), std::system_error);
}

TEST(Files, WriteReplacesAtomicallyAndKeepsThePermissions) {
    ostest::TempDir dir;
    const std::string file = dir / "percorso.txt";
    ::umask(022);
    // A new file starts from 0666, and the umask 022 takes that to 0644.
    os::writeBinaryFile(file, "old");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);

    ::chmod(file.c_str(), 0640);
    // The length is given because the text holds a nul: three letters, the nul and five letters
    // make 9.
    os::writeBinaryFile(file, std::string("new\0bytes", 9));
    EXPECT_EQ(os::readBinaryFile(file), std::string("new\0bytes", 9));
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mode set by hand survives, so the rewrite takes it over from the old file and does not
    // apply the umask again.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(Files, ReplacedContentDoesNotInheritSetIdBits) {
    ostest::TempDir dir;
    const std::string file = dir / "programma";
    os::writeBinaryFile(file, "old");
    ASSERT_EQ(::chmod(file.c_str(), 06755), 0);
    os::writeBinaryFile(file, "new");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask 07777 takes in the set-id bits, which 0777 would hide: 06755 must come back as
    // 0755.
    EXPECT_EQ(st.st_mode & 07777, 0755u);
}

// A folder whose default ACL gives new files group write: the kernel, not the umask, decides their mode.
TEST(Files, NewFilesGetTheModeTheKernelGivesThem) {
    ostest::TempDir dir;
    // Version 2, then (tag, permissions, id): owner rw, group rw, others r.
    const std::uint32_t acl[] = {2, 0x0006'0001, 0xFFFFFFFF, 0x0006'0004, 0xFFFFFFFF, 0x0004'0020, 0xFFFFFFFF};
    if (::setxattr(dir.path().c_str(), "system.posix_acl_default", acl, sizeof acl, 0) != 0)
        GTEST_SKIP() << "no ACLs on this file system";
    // With a default ACL on the folder Linux ignores the umask, so the file gets 0664. Working the
    // mode out by hand from 0666 and this umask would give 0600 and fail the test.
    const mode_t old = ::umask(077);
    os::writeBinaryFile(dir / "condiviso.txt", "x");
    ::umask(old);
    struct stat st {};
    ASSERT_EQ(::stat((dir / "condiviso.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0664u);
}

TEST(Files, ExistDeleteAndReplace) {
    ostest::TempDir dir;
    const std::string a = dir / "a", b = dir / "b";
    EXPECT_TRUE(os::folderExists(dir.path()));
    EXPECT_FALSE(os::fileExists(dir.path()));
    EXPECT_FALSE(os::fileExists(a));
    EXPECT_FALSE(os::folderExists(a));

    os::writeBinaryFile(a, "A");
    os::writeBinaryFile(b, "B");
    EXPECT_TRUE(os::fileExists(a));
    // Moves a over the existing b, so a is gone afterwards and a second call has no source and
    // returns false.
    EXPECT_TRUE(os::replaceFile(a, b));
    EXPECT_FALSE(os::fileExists(a));
    EXPECT_EQ(os::readBinaryFile(b), "A");
    EXPECT_FALSE(os::replaceFile(a, b));

    EXPECT_TRUE(os::deleteFile(b));
    EXPECT_FALSE(os::deleteFile(b));
    // A folder is not a file to deleteFile, so it is refused with false, like the missing file
    // above.
    EXPECT_FALSE(os::deleteFile(dir.path()));
}

}  // namespace
