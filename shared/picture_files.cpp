/*
 * Converts pictures between file bytes and Immagine, the shared form of tightly packed 8-bit red,
 * green and blue rows with the top row first. Each reader checks the leading bytes or header and
 * the dimensions before it fills the pixels, and answers nullopt for input it cannot decode.
 * DaFile tries the readers in turn, while ComeFormato picks the writer, usually from what
 * FormatoDaNome found in a file name. Bitmaps are decoded by hand in pixelDib, which serves both
 * whole files and bare bitmaps; PNG and JPEG go through libpng and libjpeg. libjpeg reports fatal
 * errors through a callback, so both JPEG functions return from them with setjmp and longjmp.
 */
#include "shared/picture_files.h"

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cctype>
#include <cstring>
#include <limits>

#include <jpeglib.h>
#include <png.h>

#include "shared/scanner.h"

namespace logo {

namespace {

// Pictures beyond this many pixels are refused rather than allocated.
constexpr long long massimoPixel = 100'000'000;

// Both sides are tested for being positive before the product, because two negative sides would
// multiply to an acceptable number. A picture of 10000 by 10000 is exactly at the limit and
// passes; 10001 by 10000 does not.
bool misuraAccettabile(long long larghezza, long long altezza) {
    return larghezza > 0 && altezza > 0 && larghezza * altezza <= massimoPixel;
}

// Reads four bytes, lowest first, without checking the length: the caller must have made sure that
// at + 3 is inside the vector. The last byte is widened before its shift because a byte promoted
// to int could be shifted into the sign bit.
std::uint32_t leggi32(const Bytes& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t leggi16(const Bytes& b, size_t at) { return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8)); }
// Writes the lowest byte first into bytes that must already exist; the vector is not enlarged.
void scrivi32(Bytes& b, size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}
void scrivi16(Bytes& b, size_t at, std::uint16_t v) {
    b[at] = static_cast<unsigned char>(v);
    b[at + 1] = static_cast<unsigned char>(v >> 8);
}

// The colours a bitmap of so many bits per pixel takes from its table: the header's count, or all of them.
size_t coloriTabella(const Bytes& b, size_t inizio, int bit) {
    // Above 8 bits the pixels carry their own colours, so no table is counted. For 4 bits a header
    // count of 0 gives 16 colours, 10 gives 10 and 300 is cut to 16.
    if (bit > 8) return 0;
    const std::uint32_t usati = leggi32(b, inizio + 32);
    const size_t tutti = size_t{1} << bit;
    return usati == 0 || usati > tutti ? tutti : usati;
}

// The pixels of a device-independent bitmap whose header starts at `inizio` and whose rows start at `righe`.
std::optional<Immagine> pixelDib(const Bytes& b, size_t inizio, size_t righe) {
    if (b.size() < inizio + 40) return std::nullopt;
    const std::uint32_t misuraTestata = leggi32(b, inizio);
    // A header longer than 40 bytes is accepted and its extra bytes are skipped. The subtraction
    // cannot wrap, since the line above made sure that at least 40 bytes follow inizio.
    if (misuraTestata < 40 || misuraTestata > b.size() - inizio) return std::nullopt;
    const std::int32_t larghezza = static_cast<std::int32_t>(leggi32(b, inizio + 4));
    const std::int32_t altezzaConSegno = static_cast<std::int32_t>(leggi32(b, inizio + 8));
    const int bit = leggi16(b, inizio + 14);
    const std::uint32_t compressione = leggi32(b, inizio + 16);
    if (compressione != 0 || (bit != 1 && bit != 4 && bit != 8 && bit != 24 && bit != 32)) return std::nullopt;
    // The colour table follows the header.
    const size_t tabella = inizio + misuraTestata;
    const size_t colori = coloriTabella(b, inizio, bit);
    // Dividing the bytes left, instead of multiplying the colours, keeps the test free of
    // overflow. A full 8-bit table needs 256 entries of 4 bytes, 1024 in all.
    if (colori > (b.size() - tabella) / 4) return std::nullopt;
    // A negative height marks rows stored from the top down. It is widened before the sign changes
    // because the lowest 32-bit value has no positive counterpart of the same width.
    const bool dallAlto = altezzaConSegno < 0;
    const long long altezza = dallAlto ? -static_cast<long long>(altezzaConSegno) : altezzaConSegno;
    if (!misuraAccettabile(larghezza, altezza)) return std::nullopt;
    // Rows are padded to a multiple of 4 bytes. Five pixels of 24 bits make 120 bits; (120 + 31) /
    // 32 is 4 words, so the row takes 16 bytes, of which 15 hold pixels. The size check must come
    // first, as a negative width would become huge here.
    const size_t passo = ((static_cast<size_t>(larghezza) * bit + 31) / 32) * 4;
    if (righe > b.size() || (b.size() - righe) / passo < static_cast<size_t>(altezza)) return std::nullopt;
    Immagine im{larghezza, static_cast<int>(altezza), Bytes(static_cast<size_t>(larghezza) * altezza * 3)};
    for (long long y = 0; y < altezza; ++y) {
        // For rows stored from the bottom up, the first output row is the last one in the bytes:
        // with a height of 3, y = 0 reads stored row 2.
        const size_t sorgente = righe + passo * static_cast<size_t>(dallAlto ? y : altezza - 1 - y);
        unsigned char* dest = &im.rgb[static_cast<size_t>(y) * larghezza * 3];
        for (int x = 0; x < larghezza; ++x) {
            const unsigned char* p = nullptr;
            if (bit >= 24) {
                p = &b[sorgente + static_cast<size_t>(x) * (bit / 8)];
            } else {
                // the pixel's index into the table, its bits from the left of its byte
                const size_t primoBit = static_cast<size_t>(x) * bit;
                const unsigned byte = b[sorgente + primoBit / 8];
                // With 4 bits per pixel, x = 0 shifts by 4 and takes the high half of the byte,
                // and x = 1 shifts by 0 and takes the low half. With 1 bit, x = 10 reads the
                // second byte shifted by 8 - 1 - 2 = 5.
                const unsigned indice = (byte >> (8 - bit - primoBit % 8)) & ((1u << bit) - 1);
                // A table may have fewer entries than the bits can address. One index beyond it
                // rejects the whole picture, because the bytes after the table are not colours.
                if (indice >= colori) return std::nullopt;
                p = &b[tabella + 4 * indice];
            }
            // Pixels and table entries both store blue, green, red, so the order is reversed here;
            // a fourth byte is ignored.
            dest[3 * x] = p[2];
            dest[3 * x + 1] = p[1];
            dest[3 * x + 2] = p[0];
        }
    }
    return im;
}

// The library's error structure must stay the first member: esciDaJpeg receives a pointer to it
// and casts that to the whole ErroreJpeg to reach the jump buffer.
struct ErroreJpeg {
    jpeg_error_mgr base;
    std::jmp_buf salto;
};

// libjpeg does not expect its error_exit to return, so control leaves by jumping to the setjmp of
// the function that was running.
void esciDaJpeg(j_common_ptr info) { std::longjmp(reinterpret_cast<ErroreJpeg*>(info->err)->salto, 1); }
// The library's warnings are not for the user's terminal.
void taci(j_common_ptr) {}

}  // namespace

std::optional<Immagine> DaPng(const Bytes& file) {
    if (file.size() < 8 || png_sig_cmp(file.data(), 0, 8) != 0) return std::nullopt;
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, file.data(), file.size())) return std::nullopt;
    // The size is checked before the pixel buffer is allocated. From here until the final read
    // succeeds, each early exit must release what libpng holds in png.
    if (!misuraAccettabile(png.width, png.height)) {
        png_image_free(&png);
        return std::nullopt;
    }
    png.format = PNG_FORMAT_RGB;
    Immagine im{static_cast<int>(png.width), static_cast<int>(png.height), Bytes(PNG_IMAGE_SIZE(png))};
    // A transparent background becomes white, as it shows on the window.
    png_color bianco{255, 255, 255};
    // A row stride of 0 means tightly packed rows from the top, which is the layout of Immagine. A
    // successful finish releases libpng's state itself, so the normal path has no free.
    if (!png_image_finish_read(&png, &bianco, im.rgb.data(), 0, nullptr)) {
        png_image_free(&png);
        return std::nullopt;
    }
    return im;
}

std::optional<Immagine> DaJpeg(const Bytes& file) {
    if (file.size() < 3 || file[0] != 0xFF || file[1] != 0xD8) return std::nullopt;
    jpeg_decompress_struct info;
    ErroreJpeg errore;
    info.err = jpeg_std_error(&errore.base);
    errore.base.error_exit = esciDaJpeg;
    errore.base.output_message = taci;
    // Nothing with a destructor lives between here and the jump back.
    Immagine* im = new Immagine;
    // setjmp returns 0 when first called and 1 when esciDaJpeg jumps back. The pointer im is set
    // before it and not changed afterwards, so it can still be deleted here.
    if (setjmp(errore.salto)) {
        jpeg_destroy_decompress(&info);
        delete im;
        return std::nullopt;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&info, TRUE);
    // The output colour space must be set after the header is read, which fills in defaults, and
    // before decompression starts, which fixes it.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    if (!misuraAccettabile(info.output_width, info.output_height) || info.output_components != 3) {
        jpeg_destroy_decompress(&info);
        delete im;
        return std::nullopt;
    }
    im->larghezza = static_cast<int>(info.output_width);
    im->altezza = static_cast<int>(info.output_height);
    im->rgb.resize(static_cast<size_t>(im->larghezza) * im->altezza * 3);
    // jpeg_read_scanlines advances output_scanline, so the destination row is worked out again
    // before each call.
    while (info.output_scanline < info.output_height) {
        JSAMPROW riga = &im->rgb[static_cast<size_t>(info.output_scanline) * im->larghezza * 3];
        jpeg_read_scanlines(&info, &riga, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    Immagine risultato = std::move(*im);
    delete im;
    return risultato;
}

std::optional<Immagine> DaBitmap(const Bytes& file) {
    if (file.size() < 14 + 40 || file[0] != 'B' || file[1] != 'M') return std::nullopt;
    // Bytes 10 to 13 of the file header give the offset of the rows, so a gap between the colour
    // table and the rows is respected.
    return pixelDib(file, 14, leggi32(file, 10));
}

std::optional<Immagine> DaDib(const Bytes& dib) {
    if (dib.size() < 40) return std::nullopt;
    // the rows follow the header and its colour table
    const size_t colori = coloriTabella(dib, 0, leggi16(dib, 14));
    // With a 40-byte header, 8 bits and a colour count of 0, the rows start at 40 + 4 * 256 =
    // 1064. The header size is still unchecked here; pixelDib validates it.
    return pixelDib(dib, 0, static_cast<size_t>(leggi32(dib, 0)) + 4 * colori);
}

// A reader that fails hands over to the next, and each one tests its own signature. A damaged PNG
// therefore reaches DaJpeg and is refused there by its first bytes.
std::optional<Immagine> DaFile(const Bytes& file) {
    if (auto im = DaBitmap(file)) return im;
    if (auto im = DaPng(file)) return im;
    return DaJpeg(file);
}

Bytes ComeBitmap(const Immagine& immagine) {
    const Bytes dib = BitmapDaRgb(immagine.larghezza, immagine.altezza, immagine.rgb, 96);
    Bytes file(14 + dib.size());
    file[0] = 'B';
    file[1] = 'M';
    scrivi32(file, 2, static_cast<std::uint32_t>(14 + dib.size()));
    scrivi16(file, 6, 0);
    scrivi16(file, 8, 0);
    // The rows are declared to start at byte 54, which holds for a 40-byte header with no colour
    // table after it.
    scrivi32(file, 10, 14 + 40);
    std::copy(dib.begin(), dib.end(), file.begin() + 14);
    return file;
}

Bytes ComeJpeg(const Immagine& immagine, int qualita) {
    jpeg_compress_struct info;
    ErroreJpeg errore;
    info.err = jpeg_std_error(&errore.base);
    errore.base.error_exit = esciDaJpeg;
    errore.base.output_message = taci;
    unsigned char* uscita = nullptr;
    unsigned long misura = 0;
    if (setjmp(errore.salto)) {
        jpeg_destroy_compress(&info);
        std::free(uscita);
        return {};
    }
    jpeg_create_compress(&info);
    // libjpeg allocates the output buffer and may replace it as it grows, keeping uscita and
    // misura up to date; it is released here with free.
    jpeg_mem_dest(&info, &uscita, &misura);
    info.image_width = static_cast<JDIMENSION>(immagine.larghezza);
    info.image_height = static_cast<JDIMENSION>(immagine.altezza);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, qualita, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW riga = const_cast<unsigned char*>(&immagine.rgb[static_cast<size_t>(info.next_scanline) *
                                                                 immagine.larghezza * 3]);
        jpeg_write_scanlines(&info, &riga, 1);
    }
    // Finishing flushes the last bytes and settles the final pointer and length, so the copy into
    // the result must come after it.
    jpeg_finish_compress(&info);
    Bytes risultato(uscita, uscita + misura);
    jpeg_destroy_compress(&info);
    std::free(uscita);
    return risultato;
}

Bytes ComePng(const Immagine& immagine) {
    if (immagine.vuota() || immagine.rgb.size() < static_cast<size_t>(immagine.larghezza) * immagine.altezza * 3)
        return {};
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(immagine.larghezza);
    png.height = static_cast<png_uint_32>(immagine.altezza);
    png.format = PNG_FORMAT_RGB;
    png_alloc_size_t misura = 0;
    // The first call, without a buffer, asks libpng how much memory is needed; the second writes,
    // and the vector is then cut to the bytes really written.
    if (!png_image_write_to_memory(&png, nullptr, &misura, 0, immagine.rgb.data(), 0, nullptr)) return {};
    Bytes uscita(misura);
    if (!png_image_write_to_memory(&png, uscita.data(), &misura, 0, immagine.rgb.data(), 0, nullptr)) return {};
    uscita.resize(misura);
    return uscita;
}

Formato FormatoDaNome(const std::string& nome) {
    // Looking for the last dot or slash keeps a dot in a folder name from passing for an
    // extension: "a.png/logo" stops at the slash and gives Bitmap.
    const size_t punto = nome.find_last_of("./");
    if (punto == std::string::npos || nome[punto] != '.') return Formato::Bitmap;
    std::string estensione = nome.substr(punto + 1);
    for (char& c : estensione) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (estensione == "jpg" || estensione == "jpeg") return Formato::Jpeg;
    if (estensione == "png") return Formato::Png;
    return Formato::Bitmap;
}

Bytes ComeFormato(const Immagine& immagine, Formato formato) {
    switch (formato) {
        case Formato::Jpeg: return ComeJpeg(immagine);
        case Formato::Png: return ComePng(immagine);
        case Formato::Bitmap: break;
    }
    return ComeBitmap(immagine);
}

Dimensioni Adatta(int larghezza, int altezza, int larghezzaBox, int altezzaBox) {
    if (larghezza <= 0 || altezza <= 0) return {};
    const double rapportoFoto = static_cast<double>(altezza) / larghezza;
    const double rapportoBox = static_cast<double>(altezzaBox) / larghezzaBox;
    // A picture flatter than the box is limited by its width: 400 by 200 in a box of 100 by 100
    // becomes 100 by 50. Otherwise the height limits it: 200 by 400 becomes 50 by 100.
    if (rapportoFoto < rapportoBox)
        return {larghezzaBox, static_cast<int>(larghezzaBox / (static_cast<double>(larghezza) / altezza))};
    return {static_cast<int>(altezzaBox / (static_cast<double>(altezza) / larghezza)), altezzaBox};
}

// Each target pixel takes the source position scaled down and truncated, so going from 4 columns
// to 2 reads columns 0 and 2, and from 2 to 4 reads 0, 0, 1, 1. An empty source gives a picture of
// the requested size filled with zeros.
Immagine Ridimensiona(const Immagine& immagine, int larghezza, int altezza) {
    Immagine out{larghezza, altezza, Bytes(static_cast<size_t>(std::max(larghezza, 0)) * std::max(altezza, 0) * 3)};
    if (immagine.vuota() || out.vuota()) return out;
    for (int y = 0; y < altezza; ++y) {
        const int sy = static_cast<int>(static_cast<long long>(y) * immagine.altezza / altezza);
        for (int x = 0; x < larghezza; ++x) {
            const int sx = static_cast<int>(static_cast<long long>(x) * immagine.larghezza / larghezza);
            const unsigned char* p = &immagine.rgb[(static_cast<size_t>(sy) * immagine.larghezza + sx) * 3];
            unsigned char* d = &out.rgb[(static_cast<size_t>(y) * larghezza + x) * 3];
            d[0] = p[0];
            d[1] = p[1];
            d[2] = p[2];
        }
    }
    return out;
}

}  // namespace logo
