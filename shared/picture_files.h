#pragma once
// Pictures as files: the company logo as the archive keeps it (a Windows bitmap file), the scans of documents, and
// the formats they are loaded from and saved to: PNG and JPEG read and written, bitmaps read (24 and 32 bits, and
// 1, 4 and 8 bits through their colour table) and written, a picture fitted into a box.
#include <optional>
#include <string>
#include <vector>

namespace logo {

using Bytes = std::vector<unsigned char>;

// Rows of 8-bit red, green, blue samples, top row first.
struct Immagine {
    int larghezza = 0;
    int altezza = 0;
    Bytes rgb;
    bool vuota() const { return larghezza <= 0 || altezza <= 0; }
};

// Nothing when the bytes are not a picture of that format (or one this code does not read).
std::optional<Immagine> DaPng(const Bytes& file);
std::optional<Immagine> DaJpeg(const Bytes& file);
// A bitmap file (uncompressed; 24 or 32 bits per pixel, or 1, 4 or 8 through its colour table).
std::optional<Immagine> DaBitmap(const Bytes& file);
// A packed device-independent bitmap: the header, its colour table when it has one, then the rows (as the scanner
// client hands them).
std::optional<Immagine> DaDib(const Bytes& dib);
// The bytes of a bitmap file or PNG or JPEG, whichever they are.
std::optional<Immagine> DaFile(const Bytes& file);

// A bitmap file of 24 bits per pixel.
Bytes ComeBitmap(const Immagine& immagine);
Bytes ComeJpeg(const Immagine& immagine, int qualita = 90);
Bytes ComePng(const Immagine& immagine);

// The file formats a picture is saved in.
enum class Formato { Bitmap, Jpeg, Png };
// The format a file name asks for by its extension, in any case: "jpg" and "jpeg" JPEG, "png" PNG, else bitmap.
Formato FormatoDaNome(const std::string& nome);
// The picture as a file of that format; empty when it cannot be written.
Bytes ComeFormato(const Immagine& immagine, Formato formato);

// The size of a picture fitted into the box keeping its proportions (truncated).
struct Dimensioni {
    int larghezza = 0;
    int altezza = 0;
    friend bool operator==(const Dimensioni&, const Dimensioni&) = default;
};
Dimensioni Adatta(int larghezza, int altezza, int larghezzaBox, int altezzaBox);
// The picture drawn stretched into the new size (each pixel from the nearest one of the source).
Immagine Ridimensiona(const Immagine& immagine, int larghezza, int altezza);

}  // namespace logo
