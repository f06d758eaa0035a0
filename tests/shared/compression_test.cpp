/*
 * Runs TCompression over in-memory streams and checks the bytes it writes, the errors it raises,
 * the stream positions it leaves and the progress it reports. datiDiProva makes repeatable input;
 * comprimi and espandi each wrap one run of a new object, so most tests compare a round trip with
 * the original string. zlib's own uncompress serves as an independent judge of the output format.
 * Tests that need stream positions, callbacks or failing reads set up the object themselves,
 * assigning both streams before they call Deflate or Inflate.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <future>
#include <sstream>
#include <vector>

#include <zlib.h>

#include "shared/compression.h"

namespace {

// The generator starts from a fixed seed and relies on unsigned wrap-around, so equal lengths give
// equal bytes and a shorter result is a prefix of a longer one. Every third byte takes any value,
// zero included; the other two are one of the letters a to e.
std::string datiDiProva(size_t n) {
    std::string s;
    s.reserve(n);
    unsigned x = 12345;
    for (size_t i = 0; i < n; ++i) {
        x = x * 1103515245 + 12345;
        s += i % 3 ? static_cast<char>('a' + (x >> 16) % 5) : static_cast<char>(x >> 24);  // partly compressible
    }
    return s;
}

// The default arguments repeat the values that the constructor test expects, so a call with data
// alone behaves like an untouched object. str() returns the whole buffer wherever the stream
// position is, so rewinding does not shorten the result.
std::string comprimi(const std::string& dati, int livello = -1, TCompressionStrategy strategia = clsDefault) {
    std::stringstream in(dati), out;
    TCompression c;
    c.Level = livello;
    c.Strategy = strategia;
    c.InputStream = &in;
    c.OutputStream = &out;
    c.Deflate();
    return out.str();
}

std::string espandi(const std::string& dati) {
    std::stringstream in(dati), out;
    TCompression c;
    c.InputStream = &in;
    c.OutputStream = &out;
    c.Inflate();
    return out.str();
}

}  // namespace

TEST(TCompression, ConstructorDefaults) {
    TCompression c;
    EXPECT_EQ(c.Level, -1);
    EXPECT_EQ(c.Strategy, clsDefault);
    EXPECT_TRUE(c.Rewind);
    EXPECT_FALSE(c.OnProgress);
}

TEST(TCompression, RoundTripAroundTheBlockSize) {
    // 4095, 4096 and 4097 lie on both sides of the 4096-byte step seen in the progress tests,
    // where a block that is exactly full or one byte over could go wrong.
    for (size_t n : {1u, 100u, 4095u, 4096u, 4097u, 50000u, 300000u}) {
        const std::string dati = datiDiProva(n);
        const std::string compresso = comprimi(dati);
        // zlib format: zlib itself expands it
        std::vector<Bytef> buf(n);
        // uncompress reads this as the room in the buffer and overwrites it with the length
        // produced, hence the second check against n.
        uLongf lunghezza = n;
        ASSERT_EQ(uncompress(buf.data(), &lunghezza, reinterpret_cast<const Bytef*>(compresso.data()),
                             compresso.size()), Z_OK) << n;
        EXPECT_EQ(lunghezza, n);
        EXPECT_EQ(espandi(compresso), dati) << n;
    }
}

TEST(TCompression, LevelsAndStrategiesAllRoundTrip) {
    const std::string dati = datiDiProva(20000);
    for (int livello : {0, 1, 9})
        for (TCompressionStrategy s : {clsDefault, csFiltered, csHuffmanOnly})
            EXPECT_EQ(espandi(comprimi(dati, livello, s)), dati) << livello << " " << s;
    // Level 0 copies the 20000 bytes into stored blocks and adds headers and a checksum, so the
    // output must be longer than the input.
    EXPECT_GT(comprimi(dati, 0).size(), dati.size());  // stored, not compressed
    EXPECT_LT(comprimi(std::string(20000, 'x'), 9).size(), 100u);
}

TEST(TCompression, MissingOrEmptyStreamsRaiseBeforeWriting) {
    std::stringstream vuoto, out, pieno("abc");
    TCompression c;
    c.InputStream = &vuoto;
    c.OutputStream = &out;
    // The inner catch checks the message and throws again; without the rethrow EXPECT_THROW would
    // see no exception and fail.
    EXPECT_THROW(
        try { c.Deflate(); } catch (const ECompressionError& e) {
            EXPECT_STREQ(e.what(), "Invalid I/O stream(s).");
            throw;
        },
        ECompressionError);
    EXPECT_THROW(c.Inflate(), ECompressionError);
    EXPECT_EQ(out.str(), "");
    c.InputStream = &pieno;
    c.OutputStream = nullptr;
    EXPECT_THROW(c.Deflate(), ECompressionError);
    c.InputStream = nullptr;
    c.OutputStream = &out;
    EXPECT_THROW(c.Deflate(), ECompressionError);
}

TEST(TCompression, CorruptStreamRaisesZlibMessage) {
    std::string compresso = comprimi(datiDiProva(10000));
    std::string rovinato = compresso;
    // A zlib header is valid when its first two bytes, read as one big-endian number, divide by
    // 31. Changing the usual 0x78 to 0x58 subtracts 8192, which leaves a remainder of 8 when
    // divided by 31, so the check must fail while the method bits stay valid.
    rovinato[0] = 'X';  // header
    try {
        espandi(rovinato);
        FAIL() << "no error";
    } catch (const ECompressionError& e) {
        EXPECT_STREQ(e.what(), "incorrect header check");
    }
    rovinato = compresso;
    // The last four bytes hold the Adler-32 of the expanded data. The damage therefore shows only
    // after all the data has been expanded.
    rovinato[rovinato.size() - 2] ^= 0x55;  // checksum
    EXPECT_THROW(espandi(rovinato), ECompressionError);
}

TEST(TCompression, TruncatedStreamIsAnErrorNotAShortResult) {
    const std::string compresso = comprimi(datiDiProva(10000));
    EXPECT_THROW(espandi(compresso.substr(0, compresso.size() / 2)), ECompressionError);
}

TEST(TCompression, DataAfterTheCompressedStreamEndsTheExpansion) {
    const std::string dati = datiDiProva(5000);
    EXPECT_EQ(espandi(comprimi(dati) + "coda"), dati);
}

// A stream whose reads fail after the first `buoni` bytes, as a file on a lost network share does.
class LetturaInterrotta : public std::stringbuf {
public:
    LetturaInterrotta(const std::string& dati, std::streamsize buoni) : std::stringbuf(dati), buoni_(buoni) {}

protected:
    // Block reads on an istream arrive here. The min stops the count exactly at buoni_, so the
    // good bytes are delivered first and the following call throws. By default istream::read
    // catches that exception and sets badbit, so the reader has to tell a bad stream from a normal
    // end of data.
    std::streamsize xsgetn(char* s, std::streamsize n) override {
        if (letti_ >= buoni_) throw std::runtime_error("errore di lettura");
        const std::streamsize k = std::stringbuf::xsgetn(s, std::min(n, buoni_ - letti_));
        letti_ += k;
        return k;
    }

private:
    std::streamsize buoni_, letti_ = 0;
};

TEST(TCompression, AReadErrorIsAnErrorNotAShortResult) {
    const std::string dati = datiDiProva(20000);
    const std::string compresso = comprimi(dati);
    // The address of the string selects the direction: plain data is deflated, the other inflated.
    // Both must be longer than 4096 bytes, or the input would end normally before the failing
    // read.
    for (const std::string* origine : {&dati, &compresso}) {
        LetturaInterrotta buffer(*origine, 4096);
        std::istream in(&buffer);
        std::stringstream out;
        TCompression c;
        c.InputStream = &in;
        c.OutputStream = &out;
        EXPECT_THROW(origine == &dati ? c.Deflate() : c.Inflate(), ECompressionError);
    }
}

TEST(TCompression, BadLevelRaises) {
    std::stringstream in("abc"), out;
    TCompression c;
    // zlib accepts levels from -1 to 9.
    c.Level = 12;
    c.InputStream = &in;
    c.OutputStream = &out;
    EXPECT_THROW(c.Deflate(), ECompressionError);
}

TEST(TCompression, RewindFalseWorksFromTheCurrentPositions) {
    const std::string dati = datiDiProva(6000);
    std::stringstream in("SALTA" + dati), out;
    out << "TESTA";
    in.seekg(5);
    TCompression c;
    c.Rewind = false;
    c.InputStream = &in;
    c.OutputStream = &out;
    c.Deflate();
    const std::string tutto = out.str();
    ASSERT_EQ(tutto.substr(0, 5), "TESTA");
    EXPECT_EQ(static_cast<size_t>(out.tellp()), tutto.size());
    // Reading up to the end leaves the stream in a state where tellg() returns -1. Clearing it
    // reveals the real position, 5 + 6000 = 6005.
    in.clear();
    EXPECT_EQ(static_cast<size_t>(in.tellg()), dati.size() + 5);
    EXPECT_EQ(espandi(tutto.substr(5)), dati);
}

TEST(TCompression, RewindTrueLeavesBothStreamsAtTheStart) {
    std::stringstream in(datiDiProva(6000)), out;
    // Rewind keeps its default of true, so this position must be ignored.
    in.seekg(100);
    TCompression c;
    c.InputStream = &in;
    c.OutputStream = &out;
    c.Deflate();
    EXPECT_EQ(in.tellg(), 0);
    EXPECT_EQ(out.tellp(), 0);
    EXPECT_EQ(espandi(out.str()), datiDiProva(6000));  // the whole input, not from 100
}

TEST(TCompression, ProgressBeforeEveryStepAndStop) {
    const std::string dati = datiDiProva(3 * 4096 + 10);
    std::stringstream in(dati), out;
    TCompression c;
    c.InputStream = &in;
    c.OutputStream = &out;
    std::vector<std::int64_t> fatti;
    c.OnProgress = [&](TCompression& sender, std::int64_t bytes, bool& Continue) {
        EXPECT_EQ(&sender, &c);
        fatti.push_back(bytes);
        // The size is tested after the push: calls one and two give true, the third gives false.
        // Blocks at 0 and 4096 are processed, and the stop comes at 8192 before the third block is
        // read.
        Continue = fatti.size() < 3;  // two steps, then stop
    };
    c.Deflate();
    EXPECT_EQ(fatti, (std::vector<std::int64_t>{0, 4096, 8192}));
    // A complete stream of the two blocks read.
    EXPECT_EQ(espandi(out.str()), dati.substr(0, 8192));

    fatti.clear();
    // This callback leaves its bool alone and the run still reaches the end, so the flag must
    // arrive as true. 3 * 4096 + 10 = 12298 gives four steps and one closing call, and the count
    // starts again from 0 on the reused object.
    c.OnProgress = [&](TCompression&, std::int64_t bytes, bool&) { fatti.push_back(bytes); };
    std::stringstream in2(dati), out2;
    c.InputStream = &in2;
    c.OutputStream = &out2;
    c.Deflate();
    EXPECT_EQ(fatti, (std::vector<std::int64_t>{0, 4096, 8192, 12288, 12298}));
    EXPECT_EQ(espandi(out2.str()), dati);
}

TEST(TCompression, TheLastProgressCallCountsTheWholeInput) {
    const std::string dati = datiDiProva(30000);
    const std::string compresso = comprimi(dati);
    struct Case {
        const char* name;
        const std::string* input;
        bool expand;
    };
    const Case cases[] = {{"compress", &dati, false},
                          {"expand", &compresso, true},
                          // The stream ends in its first block: nothing follows the step that consumed it.
                          {"expand one block", nullptr, true}};
    const std::string piccolo = comprimi(datiDiProva(100));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A null input stands for piccolo, which is declared after the table and so cannot be
        // named in it.
        const std::string& input = c.input ? *c.input : piccolo;
        std::stringstream in(input), out;
        TCompression z;
        z.InputStream = &in;
        z.OutputStream = &out;
        std::vector<std::int64_t> fatti;
        z.OnProgress = [&](TCompression&, std::int64_t bytes, bool&) { fatti.push_back(bytes); };
        c.expand ? z.Inflate() : z.Deflate();
        ASSERT_FALSE(fatti.empty());
        EXPECT_EQ(fatti.front(), 0);
        // Progress counts bytes consumed from the input, so when expanding the last value is the
        // compressed size.
        EXPECT_EQ(fatti.back(), static_cast<std::int64_t>(input.size()));
        EXPECT_TRUE(std::is_sorted(fatti.begin(), fatti.end()));
    }
}

TEST(TCompression, AStreamThatAsksForAPresetDictionaryIsAnError) {
    // Header with the dictionary flag, dictionary id 1, then one byte.
    const std::string conDizionario("\x78\x20\x00\x00\x00\x01\x00", 7);
    // Before, the block loop never ended on it: run it apart so that a loop fails the test instead of hanging it.
    auto esito = std::async(std::launch::async, [&]() -> std::string {
        try {
            espandi(conDizionario);
            return "no error";
        } catch (const ECompressionError& e) {
            return e.what();
        }
    });
    if (esito.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        ADD_FAILURE() << "Inflate does not end";
        // The destructor of a future from std::async waits for its task, so leaving the test
        // normally would hang on the endless loop. _Exit ends the process without running
        // destructors.
        std::_Exit(1);
    }
    EXPECT_EQ(esito.get(), "need dictionary");
}
