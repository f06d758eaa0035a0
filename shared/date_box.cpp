#include "shared/date_box.h"

#include "platform/os/datetime.h"
#include "platform/os/format.h"

namespace {

bool vuoto(char c) { return c == '_' || c == ' '; }

}  // namespace

LetturaData LeggiCasellaData(const std::string& testo) {
    int cifre = 0;
    bool altro = false;
    for (char c : testo) {
        if (c >= '0' && c <= '9')
            ++cifre;
        else if (!vuoto(c) && c != '/')
            altro = true;
    }
    if (cifre == 0 && !altro) return {StatoData::Vuota, testo};
    // Blanks around the date are no part of it; a mask's blank left anywhere is a position not typed.
    size_t inizio = 0, fine = testo.size();
    while (inizio < fine && testo[inizio] == ' ') ++inizio;
    while (fine > inizio && testo[fine - 1] == ' ') --fine;
    const std::string data = testo.substr(inizio, fine - inizio);
    // A two-digit year is a year not typed to its end.
    const size_t barra = data.rfind('/');
    const bool annoIntero = barra != std::string::npos && data.size() - barra - 1 == 4;
    if (annoIntero && data.find('_') == std::string::npos) {
        // A year below 1000 ("0112", or "0024" typed for 2024) is no date of this archive.
        if (const auto d = os::strToDate(data)) {
            if (os::decode(*d).year >= 1000) return {StatoData::Completa, data};
            return {StatoData::NonValida, testo};
        }
    }
    // Every position of the mask typed, or something that is no date at all.
    if (altro || cifre == 8) return {StatoData::NonValida, testo};
    return {StatoData::Parziale, testo};
}

std::string MessaggioDataErrata(const LetturaData& data) {
    switch (data.stato) {
        case StatoData::Parziale:
            return "Attenzione la data " + data.testo + " è incompleta";
        case StatoData::NonValida:
            return "Attenzione la data " + data.testo + " non è valida";
        default:
            return "";
    }
}
