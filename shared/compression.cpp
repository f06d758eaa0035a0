#include "shared/compression.h"

TCompression::TCompression() = default;

void TCompression::prepare() {
    auto size = [](std::istream& in) {
        const auto here = in.tellg();
        in.seekg(0, std::ios::end);
        const auto end = in.tellg();
        in.seekg(here);
        return end;
    };
    if (!InputStream || !OutputStream || size(*InputStream) <= 0) throw ECompressionError("Invalid I/O stream(s).");
    zs_ = z_stream{};
    zs_.avail_in = 0;
    zs_.next_in = reinterpret_cast<Bytef*>(inBuffer_);
    zs_.avail_out = kBlock;
    zs_.next_out = reinterpret_cast<Bytef*>(outBuffer_);
    stopped_ = false;
    reported_ = -1;
}

void TCompression::Deflate() {
    prepare();
    ZAssert(deflateInit(&zs_, Level));
    try {
        ZAssert(deflateParams(&zs_, Level, Strategy));
        code(cmCompress);
    } catch (...) {
        deflateEnd(&zs_);
        throw;
    }
    ZAssert(deflateEnd(&zs_));
}

void TCompression::Inflate() {
    prepare();
    ZAssert(inflateInit(&zs_));
    try {
        code(cmExpand);
    } catch (...) {
        inflateEnd(&zs_);
        throw;
    }
    ZAssert(inflateEnd(&zs_));
}

void TCompression::code(TCompressionMode mode) {
    if (Rewind) {
        InputStream->seekg(0);
        OutputStream->seekp(0);
    }
    DoCodeData(mode);
    if (Rewind) {
        InputStream->seekg(0);
        OutputStream->seekp(0);
    }
}

void TCompression::DoCodeData(TCompressionMode mode) {
    int rc = Z_OK;
    while (DoProgress()) {
        if (zs_.avail_in == 0) {
            InputStream->read(inBuffer_, kBlock);
            // A failing read is not the end of the input.
            if (InputStream->bad()) throw ECompressionError("Errore di lettura del flusso di ingresso.");
            zs_.avail_in = static_cast<uInt>(InputStream->gcount());
            zs_.next_in = reinterpret_cast<Bytef*>(inBuffer_);
            if (zs_.avail_in == 0) break;
        }
        rc = step(mode, Z_NO_FLUSH);
        ZAssert(rc);
        writeOutput();
        // Data after the end of a compressed stream would be offered to zlib forever.
        if (rc == Z_STREAM_END) break;
    }
    InputStream->clear(InputStream->rdstate() & ~(std::ios::eofbit | std::ios::failbit));
    do {
        zs_.next_out = reinterpret_cast<Bytef*>(outBuffer_);
        zs_.avail_out = kBlock;
        rc = step(mode, Z_FINISH);
        if (mode == cmExpand && rc == Z_BUF_ERROR) {  // nothing more to expand now; keep what this step gave
            writeOutput();
            break;
        }
        ZAssert(rc);
        if (zs_.avail_out == kBlock) break;
        writeOutput();
    } while (rc != Z_STREAM_END);
    // A cut compressed stream must not pass for a complete one.
    if (mode == cmExpand && rc != Z_STREAM_END && !stopped_) throw ECompressionError("Dati compressi incompleti.");
    // The loop may end without a call after the last input was consumed (at the end of a compressed stream, or
    // in the finishing step): the handler is told the final count once, and may no longer stop anything.
    if (OnProgress && static_cast<std::int64_t>(zs_.total_in) != reported_) {
        bool Continue = true;
        OnProgress(*this, static_cast<std::int64_t>(zs_.total_in), Continue);
    }
}

bool TCompression::DoProgress() {
    bool Continue = true;
    reported_ = static_cast<std::int64_t>(zs_.total_in);
    if (OnProgress) OnProgress(*this, reported_, Continue);
    stopped_ = !Continue;
    return Continue;
}

int TCompression::step(TCompressionMode mode, int flush) {
    switch (mode) {
        case cmCompress: return deflate(&zs_, flush);
        case cmExpand: return inflate(&zs_, flush);
    }
    throw ECompressionError("Invalid Mode.");
}

void TCompression::ZAssert(int code) {
    // A stream that asks for a preset dictionary cannot be expanded (none is ever given): without this, each
    // step would return at once and the block loop would never end.
    if (code < 0 || code == Z_NEED_DICT) throw ECompressionError(zs_.msg ? zs_.msg : zError(code));
}

void TCompression::writeOutput() {
    const auto produced = kBlock - zs_.avail_out;
    if (produced == 0) return;
    OutputStream->write(outBuffer_, static_cast<std::streamsize>(produced));
    if (!*OutputStream) throw ECompressionError("Errore di scrittura del flusso di uscita.");
    zs_.next_out = reinterpret_cast<Bytef*>(outBuffer_);
    zs_.avail_out = kBlock;
}
