#include "shared/base64_tool.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

std::string FileDaCodificare;
TfrmCodificheDecodificheFiles* frmCodificheDecodificheFiles = nullptr;

std::string CodificaBase64(const std::string& bytes) {
    static const char alfabeto[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t n = std::min<size_t>(3, bytes.size() - i);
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

std::string CartellaProgramma() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/";
}

void TfrmCodificheDecodificheFiles::btnCodificaClick() {
    std::error_code ec;
    std::ifstream in;
    if (!std::filesystem::is_directory(FileDaCodificare, ec)) in.open(FileDaCodificare, std::ios::binary);
    if (!in.is_open())
        throw std::runtime_error("Impossibile aprire il file \"" + FileDaCodificare + "\": " + std::strerror(errno));
    const std::string contenuto{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) throw std::runtime_error("Errore di lettura del file \"" + FileDaCodificare + "\"");
    const std::string codificato = CodificaBase64(contenuto);

    const std::string risultato = CartellaProgramma() + "Allegato.kyv";
    std::ofstream out(risultato, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("Impossibile creare il file \"" + risultato + "\": " + std::strerror(errno));
    out.write(codificato.data(), static_cast<std::streamsize>(codificato.size()));
    out.close();
    if (!out) throw std::runtime_error("Errore di scrittura del file \"" + risultato + "\"");
}
