#pragma once
// Compresses one stream into another with zlib's deflate (zlib format, header and checksum), or expands one
// with inflate, in blocks of 4096 bytes with a progress event.
#include <cstdint>
#include <functional>
#include <istream>
#include <ostream>
#include <stdexcept>

#include <zlib.h>

enum TCompressionStrategy { clsDefault, csFiltered, csHuffmanOnly };
enum TCompressionMode { cmCompress = 0, cmExpand = 1 };

// Missing or empty streams ("Invalid I/O stream(s).") and zlib's own errors.
class ECompressionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TCompression {
public:
    TCompression();
    ~TCompression() = default;
    TCompression(const TCompression&) = delete;
    TCompression& operator=(const TCompression&) = delete;

    int Level = -1;  // -1 zlib's default, 0 to 9 from none to best
    TCompressionStrategy Strategy = clsDefault;
    bool Rewind = true;  // both streams to position 0 before and after the coding
    // Called before each step; BytesDone counts the input consumed so far. Continue = false stops reading.
    std::function<void(TCompression& Sender, std::int64_t BytesDone, bool& Continue)> OnProgress;

    // Not owned; set before each call.
    std::istream* InputStream = nullptr;
    std::ostream* OutputStream = nullptr;

    void Deflate();
    void Inflate();

private:
    static constexpr unsigned kBlock = 4096;
    z_stream zs_{};
    char inBuffer_[kBlock];
    char outBuffer_[kBlock];
    bool stopped_ = false;  // the progress handler asked to stop
    std::int64_t reported_ = -1;  // the input count the handler was last given

    void prepare();
    void code(TCompressionMode mode);
    void DoCodeData(TCompressionMode mode);
    bool DoProgress();
    int step(TCompressionMode mode, int flush);
    void ZAssert(int code);
    void writeOutput();
};
