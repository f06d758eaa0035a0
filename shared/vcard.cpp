#include "shared/vcard.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>

#include "platform/os/files.h"
#include "platform/os/text_file.h"
#include "shared/text_helpers.h"

namespace {

using C = ContattoVCard;

constexpr std::string_view kApertura = "BEGIN:VCARD";

// The text equals `parola`, ASCII case aside.
bool uguali(std::string_view testo, std::string_view parola) {
    if (testo.size() != parola.size()) return false;
    for (size_t i = 0; i < testo.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(testo[i])) != parola[i]) return false;
    return true;
}

// What keeps a value on its own line: a backslash doubled, a line break written as "\n".
std::string strutturale(const std::string& valore) {
    std::string out;
    for (size_t i = 0; i < valore.size(); ++i) {
        const char c = valore[i];
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\r' || c == '\n') {
            out += "\\n";
            if (c == '\r' && i + 1 < valore.size() && valore[i + 1] == '\n') ++i;
        } else {
            out += c;
        }
    }
    return out;
}

std::string e(const std::string& valore) { return strutturale(SostituisciPuntoEVirgola(valore)); }

// The components of a value split at the ";" that are not escaped, each with its escapes undone.
std::vector<std::string> componenti(const std::string& valore) {
    std::vector<std::string> parti(1);
    for (size_t i = 0; i < valore.size(); ++i) {
        const char c = valore[i];
        if (c == '\\' && i + 1 < valore.size()) {
            const char d = valore[++i];
            if (d == 'n' || d == 'N') parti.back() += '\n';
            else if (d == '\\' || d == ';' || d == ',') parti.back() += d;
            else parti.back() += std::string{'\\', d};
        } else if (c == ';') {
            parti.emplace_back();
        } else {
            parti.back() += c;
        }
    }
    return parti;
}

std::string componente(const std::vector<std::string>& parti, size_t n) {
    return n >= 1 && n <= parti.size() ? parti[n - 1] : std::string();
}

// The first empty slot of the range, else the last one (which is then overwritten).
void inPrimoLibero(C& c, int da, int a, const std::string& valore) {
    for (int k = da; k < a; ++k)
        if (c[k].empty()) {
            c[k] = valore;
            return;
        }
    c[a] = valore;
}

bool contiene(const std::string& nome, const char* testo) { return nome.find(testo) != std::string::npos; }

// The street as written, the house number taken back off the " N°" the writer joins to it.
void viaENumero(C& c, int via, int numero, const std::string& scritta) {
    const auto p = scritta.rfind(" N°");
    if (p == std::string::npos) {
        c[via] = scritta;
        return;
    }
    c[via] = scritta.substr(0, p);
    c[numero] = scritta.substr(p + std::string(" N°").size());
}

void leggiRiga(C& c, const std::string& riga) {
    const auto dueP = riga.find(':');
    if (dueP == std::string::npos) return;
    const std::string nome = riga.substr(0, dueP);
    const std::string valore = riga.substr(dueP + 1);
    const std::vector<std::string> parti = componenti(valore);
    const std::string primo = componente(parti, 1);

    if (nome == "BEGIN" || nome == "END") return;
    if (nome == "N" || nome == "NAME") {
        for (int k = 0; k < 5; ++k) c[k] = componente(parti, static_cast<size_t>(k) + 1);
    } else if (nome == "UID") {
        c[C::Uid] = primo;
    } else if (nome == "ORG") {
        c[C::Organizzazione] = primo;
    } else if (nome == "TITLE") {
        c[C::Titolo] = primo;
    } else if (nome == "PHOTO") {
        c[C::Foto] = primo;
    } else if (contiene(nome, "TEL")) {
        const bool fax = contiene(nome, "FAX"), cellulare = contiene(nome, "CELL");
        if (contiene(nome, "HOME")) {
            if (fax) c[C::FaxCasa] = primo;
            else if (cellulare) inPrimoLibero(c, C::CellulareCasa1, C::CellulareCasa2, primo);
            else inPrimoLibero(c, C::TelefonoCasa1, C::TelefonoCasa2, primo);
        } else if (contiene(nome, "WORK")) {
            if (fax) c[C::FaxLavoro] = primo;
            else if (cellulare) inPrimoLibero(c, C::CellulareLavoro1, C::CellulareLavoro2, primo);
            else inPrimoLibero(c, C::TelefonoLavoro1, C::TelefonoLavoro2, primo);
        }
    } else if (contiene(nome, "EMAIL")) {
        if (contiene(nome, "HOME")) inPrimoLibero(c, C::EmailCasa1, C::EmailCasa1 + 3, primo);
        else if (contiene(nome, "WORK")) inPrimoLibero(c, C::EmailLavoro1, C::EmailLavoro1 + 3, primo);
    } else if (contiene(nome, "URL")) {
        c[contiene(nome, "HOME") ? C::UrlCasa : C::UrlLavoro] = primo;
    } else if (contiene(nome, "ADR;")) {
        const bool casa = contiene(nome, "HOME");
        viaENumero(c, casa ? C::ViaCasa : C::ViaLavoro, casa ? C::NumeroCasa : C::NumeroLavoro,
                   componente(parti, 3));
        c[casa ? C::LocalitaCasa : C::LocalitaLavoro] = componente(parti, 4);
        c[casa ? C::Indirizzo5Casa : C::Indirizzo5Lavoro] = componente(parti, 5);
        c[casa ? C::Indirizzo6Casa : C::Indirizzo6Lavoro] = componente(parti, 6);
    } else if (nome == "LABEL") {
        c[C::Etichetta] = primo;
    } else if (nome == "NOTE") {
        c[C::Note] = primo;
    } else if (nome == "ROLE") {
        c[C::Ruolo] = primo;
    } else if (nome == "GEO") {
        // The writer puts the "geo:" of the URI form in front; taken off, so it is not doubled at each exchange.
        c[C::Geo] = primo.rfind("geo:", 0) == 0 ? primo.substr(4) : primo;
    } else if (nome == "KEY") {
        c[C::Chiave] = primo;
    } else if (nome == "CATEGORIES") {
        c[C::Categorie] = primo;
    } else if (nome == "REV" || nome == "BDAY") {
        c[nome == "REV" ? C::Revisione : C::Compleanno] = primo.substr(0, primo.find('T'));
    }
}

}  // namespace

std::string EsportaVCard(ContattoVCard c) {
    std::string s = "\nBEGIN:VCARD\nVERSION:4.0\n";
    auto riga = [&](const std::string& inizio, const std::string& valore) { s += inizio + valore + "\n"; };
    auto seC = [&](int campo, const std::string& inizio) {
        if (!c[campo].empty()) riga(inizio, e(c[campo]));
    };
    // An address with any part set, so that a town or a postal code without a street is not lost; the house
    // number goes after the street and " N°" whenever there is a street or a number.
    auto indirizzo = [&](const char* inizio, int via, int numero, int localita, int quinto, int sesto) {
        if (c[via].empty() && c[numero].empty() && c[localita].empty() && c[quinto].empty() && c[sesto].empty())
            return;
        const std::string strada = c[via].empty() && c[numero].empty() ? "" : e(c[via]) + " N°" + e(c[numero]);
        riga(inizio, strada + ";" + e(c[localita]) + ";" + e(c[quinto]) + ";" + e(c[sesto]));
    };
    if (!c[C::Organizzazione].empty()) riga("FN:", e(c[C::Organizzazione]));
    else if (!c[C::Cognome].empty()) riga("FN:", e(c[C::Nome]) + " " + e(c[C::Cognome]));
    if (!c[C::Cognome].empty())
        riga("N:", e(c[0]) + ";" + e(c[1]) + ";" + e(c[2]) + ";" + e(c[3]) + ";" + e(c[4]));
    seC(C::Categorie, "CATEGORIES:");
    if (!c[C::UrlCasa].empty()) riga("URL;HOME:", strutturale(RimuoviSeparatori(c[C::UrlCasa])));
    seC(C::UrlLavoro, "URL;WORK:");
    seC(C::Organizzazione, "ORG:");
    seC(C::Titolo, "TITLE:");
    if (!c[C::Foto].empty())
        riga("PHOTO;MEDIATYPE=image/" + strutturale(EstensioneFile(c[C::Foto])) + ":", strutturale(c[C::Foto]));
    seC(C::TelefonoCasa1, "TEL;HOME;VOICE:");
    seC(C::TelefonoCasa2, "TEL;HOME;VOICE:");
    seC(C::TelefonoLavoro1, "TEL;WORK;VOICE:");
    seC(C::TelefonoLavoro2, "TEL;WORK;VOICE:");
    seC(C::FaxCasa, "TEL;HOME;FAX;VOICE:");
    seC(C::FaxLavoro, "TEL;WORK;FAX;VOICE:");
    seC(C::CellulareCasa1, "TEL;HOME;CELL;VOICE:");
    seC(C::CellulareCasa2, "TEL;HOME;CELL;VOICE:");
    seC(C::CellulareLavoro1, "TEL;WORK;CELL;VOICE:");
    seC(C::CellulareLavoro2, "TEL;WORK;CELL;VOICE:");
    for (int k = 0; k < 4; ++k) seC(C::EmailCasa1 + k, "EMAIL;HOME;PREF;INTERNET:");
    for (int k = 0; k < 4; ++k) seC(C::EmailLavoro1 + k, "EMAIL;WORK;PREF;INTERNET:");
    indirizzo("ADR;HOME:;;", C::ViaCasa, C::NumeroCasa, C::LocalitaCasa, C::Indirizzo5Casa, C::Indirizzo6Casa);
    indirizzo("ADR;WORK:;;", C::ViaLavoro, C::NumeroLavoro, C::LocalitaLavoro, C::Indirizzo5Lavoro,
              C::Indirizzo6Lavoro);
    const std::string uid = c[C::UidInizio] + c[C::Uid];
    if (!uid.empty()) riga("UID:", e(uid));
    seC(C::Note, "NOTE:");
    seC(C::Ruolo, "ROLE:");
    seC(C::Geo, "GEO:geo:");
    seC(C::Chiave, "KEY:");
    if (!c[C::Revisione].empty()) riga("REV:", e(c[C::Revisione]) + "T195243Z");
    if (!c[C::Compleanno].empty()) riga("BDAY:", e(c[C::Compleanno]) + "T195243Z");
    seC(C::Etichetta, "LABEL:");
    s += "END:VCARD\n";
    return s;
}

std::vector<ContattoVCard> LeggiVCard(std::string testo) {
    // Line ends as LF alone, then folded lines (a line break followed by a blank or a tab) joined back.
    testo = SostituisciTesto(testo, "\r\n", "\n");
    testo = SostituisciTesto(testo, "\r", "\n");
    std::string spiegato;
    for (size_t i = 0; i < testo.size(); ++i) {
        if (testo[i] == '\n' && i + 1 < testo.size() && (testo[i + 1] == ' ' || testo[i + 1] == '\t')) {
            ++i;
            continue;
        }
        spiegato += testo[i];
    }
    std::vector<ContattoVCard> contatti;
    // One pass over the lines: a card runs from "BEGIN:VCARD" to a line "END:VCARD" of its own (any case, blanks
    // around allowed); the same words inside a value are only text. A card without its end is not read.
    std::optional<ContattoVCard> aperto;
    size_t inizio = 0;
    while (inizio < spiegato.size()) {
        const auto fine = std::min(spiegato.find('\n', inizio), spiegato.size());
        std::string_view riga(spiegato.data() + inizio, fine - inizio);
        inizio = fine + 1;
        std::string_view nuda = riga;
        while (!nuda.empty() && (nuda.front() == ' ' || nuda.front() == '\t')) nuda.remove_prefix(1);
        while (!nuda.empty() && (nuda.back() == ' ' || nuda.back() == '\t')) nuda.remove_suffix(1);
        if (!aperto) {
            // Outside a card anything may come before the opening (a byte-order mark, other text).
            const auto apertura = std::search(riga.begin(), riga.end(), kApertura.begin(), kApertura.end(),
                                              [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; });
            if (apertura == riga.end()) continue;
            const size_t p = static_cast<size_t>(apertura - riga.begin());
            aperto.emplace();
            if (const auto resto = riga.substr(p + kApertura.size()); !resto.empty()) leggiRiga(*aperto, std::string(resto));
        } else if (uguali(nuda, "END:VCARD")) {
            contatti.push_back(std::move(*aperto));
            aperto.reset();
        } else if (!riga.empty()) {
            leggiRiga(*aperto, std::string(riga));
        }
    }
    return contatti;
}

std::vector<ContattoVCard> ImportaVCard(const std::string& nomeFile) {
    if (!os::fileExists(nomeFile)) return {};
    return LeggiVCard(os::readTextFile(nomeFile));
}
