// The logo's picture formats: PNG and JPEG read, bitmaps read and written, JPEG written, a picture fitted into the
// logo's box.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/os/files.h"
#include "shared/scanner.h"
#include "shared/picture_files.h"
#include "support/archive_fixture.h"
#include "picture_fixture.h"

namespace {

// Copies the file's characters into the unsigned bytes that the readers take, so a byte such as
// 0xFF compares as 255 and not as a negative char.
logo::Bytes bytesOf(const std::string& file) {
    const std::string s = os::readBinaryFile(file);
    return {s.begin(), s.end()};
}

// The colour at a point, each channel within the tolerance of a lossy format.
void expectColour(const logo::Immagine& im, int x, int y, int r, int g, int b, int tolerance) {
    // Pixels lie row after row from the top, three bytes each in red, green, blue order. In a
    // picture 7 wide, the point (0, 2) starts at byte (2 * 7 + 0) * 3 = 42.
    const unsigned char* p = &im.rgb[(static_cast<size_t>(y) * im.larghezza + x) * 3];
    EXPECT_NEAR(p[0], r, tolerance) << x << "," << y;
    EXPECT_NEAR(p[1], g, tolerance) << x << "," << y;
    EXPECT_NEAR(p[2], b, tolerance) << x << "," << y;
}

TEST(LogoPicture, FittingIntoTheBoxKeepsTheProportions) {
    struct Case {
        int w, h;
        logo::Dimensioni expected;
    };
    // The height is tried first: 200 x 100 at height 348 is 348 * 200 / 100 = 696 wide, which
    // stays within 827. At that height 1654 x 348 would be too wide, so the width becomes 827 and
    // the height 348 * 827 / 1654 = 174. A zero side gives an empty size instead of a division by
    // zero.
    const Case cases[] = {
        {200, 100, {696, 348}},   // twice as wide as tall: the height fills the box
        {1654, 348, {827, 174}},  // wider than the box: the width fills it
        {827, 348, {827, 348}},   // the box's own shape
        {100, 100, {348, 348}},
        {10, 1000, {3, 348}},     // truncated, not rounded
        {0, 100, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_EQ(logo::Adatta(c.w, c.h, 827, 348), c.expected);
    }
}

TEST(LogoPicture, APngBecomesABitmapWithTheSamePixels) {
    testing_support::ArchiveFixture folder;
    const std::string png = (folder.folder() / "logo.png").string();
    scriviPng(png, rossoBlu(7, 3));
    const auto letta = logo::DaPng(bytesOf(png));
    ASSERT_TRUE(letta);
    const logo::Bytes bmp = logo::ComeBitmap(*letta);
    // A bitmap file opens with a 14-byte file header and a 40-byte info header, so more than 54
    // bytes means that something follows the headers.
    ASSERT_GT(bmp.size(), 54u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    const auto dalBitmap = logo::DaBitmap(bmp);
    ASSERT_TRUE(dalBitmap);
    EXPECT_EQ(dalBitmap->larghezza, 7);
    EXPECT_EQ(dalBitmap->altezza, 3);
    EXPECT_EQ(dalBitmap->rgb, letta->rgb);  // odd width: the rows' padding is skipped
    expectColour(*dalBitmap, 0, 2, 255, 0, 0, 0);
    expectColour(*dalBitmap, 6, 0, 0, 0, 255, 0);
}

TEST(LogoPicture, ABitmapSavedAsJpegReadsBackAlike) {
    const logo::Bytes jpeg = logo::ComeJpeg(rossoBlu(64, 32));
    ASSERT_GT(jpeg.size(), 2u);
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);
    const auto letta = logo::DaJpeg(jpeg);
    ASSERT_TRUE(letta);
    EXPECT_EQ(letta->larghezza, 64);
    EXPECT_EQ(letta->altezza, 32);
    // JPEG blurs the change from red to blue, so the points are taken near the left and right
    // edges, and the tolerance of 40 allows for the loss inside each colour.
    expectColour(*letta, 4, 16, 255, 0, 0, 40);
    expectColour(*letta, 60, 16, 0, 0, 255, 40);
}

TEST(LogoPicture, TheScannersBitmapIsReadAndStretched) {
    const logo::Immagine originale = rossoBlu(40, 20);
    const auto dib = logo::DaDib(BitmapDaRgb(40, 20, originale.rgb, 200));
    ASSERT_TRUE(dib);
    EXPECT_EQ(dib->rgb, originale.rgb);
    const logo::Immagine grande = logo::Ridimensiona(*dib, 696, 348);
    EXPECT_EQ(grande.larghezza, 696);
    EXPECT_EQ(grande.altezza, 348);
    // Both sides grow by 17.4, so (10, 300) comes from source pixel (0, 17) and (690, 5) from (39,
    // 0). Both are well inside one colour, which is why no tolerance is needed.
    expectColour(grande, 10, 300, 255, 0, 0, 0);
    expectColour(grande, 690, 5, 0, 0, 255, 0);
}

TEST(LogoPicture, BytesOfAnotherKindAreNoPicture) {
    const logo::Bytes testo{'n', 'o', 'n', ' ', 'u', 'n', 'a', ' ', 'f', 'o', 't', 'o'};
    EXPECT_FALSE(logo::DaPng(testo));
    EXPECT_FALSE(logo::DaJpeg(testo));
    EXPECT_FALSE(logo::DaBitmap(testo));
    EXPECT_FALSE(logo::DaFile(testo));
    // A bitmap cut short.
    logo::Bytes corto = logo::ComeBitmap(rossoBlu(50, 50));
    // Half the bytes leave the headers whole, still announcing 50 x 50 pixels that the data no
    // longer holds.
    corto.resize(corto.size() / 2);
    EXPECT_FALSE(logo::DaBitmap(corto));
    // A JPEG cut short is refused, not read past its end.
    logo::Bytes jpeg = logo::ComeJpeg(rossoBlu(50, 50));
    // The opening marker survives in the first 20 bytes, so the refusal has to come from the
    // decoder and not from a check of the signature.
    jpeg.resize(20);
    EXPECT_FALSE(logo::DaJpeg(jpeg));
}

}  // namespace

namespace {

// Writes the lowest `bytes` bytes of v with the least significant first, the order bitmap headers
// use: 40 becomes 28 00 00 00 in hexadecimal. The buffer must already reach past at + bytes.
void mettiWord(logo::Bytes& b, size_t at, std::uint32_t v, int bytes = 4) {
    for (int k = 0; k < bytes; ++k) b[at + k] = static_cast<unsigned char>(v >> (8 * k));
}

// A packed bitmap of 3 x 2 pixels at `bit` bits through a colour table of `colori` entries (red, green, blue,
// white), whose pixel indexes are `indici`, top row first.
logo::Bytes dibConTabella(int bit, int colori, const std::vector<int>& indici) {
    const int larghezza = 3, altezza = 2;
    // Bitmap rows are padded to whole groups of 32 bits. Three pixels at 8 bits are 24 bits, and
    // (24 + 31) / 32 * 4 gives 4 bytes; at 4 bits and at 1 bit the row also takes 4.
    const size_t passo = ((static_cast<size_t>(larghezza) * bit + 31) / 32) * 4;
    // The zero fill matters twice: header fields not written below stay 0, and the pixel loop can
    // OR its bits into empty bytes.
    logo::Bytes b(40 + 4 * colori + passo * altezza, 0);
    mettiWord(b, 0, 40);
    mettiWord(b, 4, larghezza);
    mettiWord(b, 8, altezza);
    mettiWord(b, 12, 1, 2);
    mettiWord(b, 14, bit, 2);
    mettiWord(b, 32, colori);
    // Table entries are stored blue, green, red and a spare byte, so {0, 0, 255, 0} is red.
    const unsigned char tabella[4][4] = {{0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}, {255, 255, 255, 0}};
    for (int c = 0; c < colori; ++c)
        for (int k = 0; k < 4; ++k) b[40 + 4 * c + k] = tabella[c % 4][k];
    const size_t righe = 40 + 4 * static_cast<size_t>(colori);
    for (int y = 0; y < altezza; ++y)
        for (int x = 0; x < larghezza; ++x) {
            const size_t primo = static_cast<size_t>(x) * bit;
            // A positive height means the bottom row is stored first, so y = 0 goes to the second
            // stored row. Within a byte the leftmost pixel takes the highest bits: at 4 bits, x =
            // 0 is shifted by 4 and x = 1 by 0.
            const size_t at = righe + passo * static_cast<size_t>(altezza - 1 - y) + primo / 8;
            b[at] |= static_cast<unsigned char>(indici[y * larghezza + x] << (8 - bit - primo % 8));
        }
    return b;
}

}  // namespace

TEST(LogoPicture, PaletteBitmapsAreReadThroughTheirColourTable) {
    // The top row is red, green, blue and the bottom row white, blue, green, so swapped rows or
    // swapped channels would show.
    const std::vector<int> indici = {0, 1, 2, 3, 2, 1};
    for (int bit : {8, 4}) {
        const auto im = logo::DaDib(dibConTabella(bit, 4, indici));
        ASSERT_TRUE(im) << bit;
        expectColour(*im, 0, 0, 255, 0, 0, 0);
        expectColour(*im, 1, 0, 0, 255, 0, 0);
        expectColour(*im, 2, 0, 0, 0, 255, 0);
        expectColour(*im, 0, 1, 255, 255, 255, 0);
        expectColour(*im, 2, 1, 0, 255, 0, 0);
    }
    const auto unBit = logo::DaDib(dibConTabella(1, 2, {0, 1, 0, 1, 1, 0}));
    ASSERT_TRUE(unBit);
    expectColour(*unBit, 0, 0, 255, 0, 0, 0);
    expectColour(*unBit, 1, 0, 0, 255, 0, 0);
    // an index beyond the table is no picture
    EXPECT_FALSE(logo::DaDib(dibConTabella(8, 2, {0, 1, 3, 0, 0, 0})));
}

// The extension counts in either case, and a dot in a folder's name is not taken for one:
// "/cartella.png/senza" has no extension and falls to the bitmap format.
TEST(LogoPicture, ThePictureIsSavedInTheFormatItsNameAsksFor) {
    EXPECT_EQ(logo::FormatoDaNome("/tmp/a.jpg"), logo::Formato::Jpeg);
    EXPECT_EQ(logo::FormatoDaNome("a.JPEG"), logo::Formato::Jpeg);
    EXPECT_EQ(logo::FormatoDaNome("a.Png"), logo::Formato::Png);
    EXPECT_EQ(logo::FormatoDaNome("a.bmp"), logo::Formato::Bitmap);
    EXPECT_EQ(logo::FormatoDaNome("/cartella.png/senza"), logo::Formato::Bitmap);
    const auto im = logo::DaDib(dibConTabella(8, 4, {0, 1, 2, 3, 2, 1}));
    ASSERT_TRUE(im);
    const auto png = logo::DaPng(logo::ComeFormato(*im, logo::Formato::Png));
    ASSERT_TRUE(png);
    EXPECT_EQ(png->rgb, im->rgb);
    const logo::Bytes bmp = logo::ComeFormato(*im, logo::Formato::Bitmap);
    EXPECT_EQ(logo::DaBitmap(bmp)->rgb, im->rgb);
    // JPEG loses detail, so here it is enough that the result can be read; the PNG and the bitmap
    // are compared byte for byte.
    EXPECT_TRUE(logo::DaJpeg(logo::ComeFormato(*im, logo::Formato::Jpeg)));
}
