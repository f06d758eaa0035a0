/*
 * Encodes a whole file held in memory as Base64 text. The caller sets the global FileDaCodificare
 * first, then btnCodificaClick reads that file, passes its bytes through CodificaBase64 and writes
 * the result to the program folder.
 */
#include "shared/base64_tool.h"

#include <algorithm>

#include "platform/os/files.h"
#include "platform/os/system_info.h"

std::string FileDaCodificare;
TfrmCodificheDecodificheFiles* frmCodificheDecodificheFiles = nullptr;

// Takes three bytes at a time as one 24-bit group and cuts it into four 6-bit indexes. A short
// last group is padded: "Ma" gives indexes 19, 22 and 4, hence "TWE=". Empty input gives empty
// text.
std::string CodificaBase64(const std::string& bytes) {
    static const char alfabeto[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t n = std::min<size_t>(3, bytes.size() - i);
        // The cast keeps bytes from 128 up positive where char is signed; otherwise their sign
        // bits would spill over the rest of the group.
        unsigned gruppo = static_cast<unsigned char>(bytes[i]) << 16;
        if (n > 1) gruppo |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (n > 2) gruppo |= static_cast<unsigned char>(bytes[i + 2]);
        out += alfabeto[(gruppo >> 18) & 63];
        out += alfabeto[(gruppo >> 12) & 63];
        out += n > 1 ? alfabeto[(gruppo >> 6) & 63] : '=';
        out += n > 2 ? alfabeto[gruppo & 63] : '=';
    }
    return out;
}

TfrmCodificheDecodificheFiles::TfrmCodificheDecodificheFiles(ui::Application& app)
    : ui::Form(app, "frmCodificheDecodificheFiles") {
    setCaption("Codifiche - Decodifiche Files");
}

void TfrmCodificheDecodificheFiles::btnCodificaClick() {
    const std::string codificato = CodificaBase64(os::readBinaryFile(FileDaCodificare));
    os::writeBinaryFile(os::programFolder() + "Allegato.kyv", codificato);
}
