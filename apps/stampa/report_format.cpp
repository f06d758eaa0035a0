/*
 * Turns database values into Italian text and expands the templates of the report definitions. A
 * value's format is the one asked for or, when automatic, one chosen from the column's type or the
 * value's kind. Modello parses a template recursively, one call for each optional part, and gets
 * the fields through the caller's lookup, which returns text already formatted. Without a lookup
 * the same parser just checks the syntax and collects the field names, so both uses accept the
 * same templates. Expanded text is tidied at the end, to close the gaps left by empty fields.
 */
#include "apps/stampa/report_format.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/db/errors.h"
#include "platform/os/format.h"

namespace stampa {
namespace {

std::string dueCifre(int n) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

std::string oraMinuti(os::DateTime t) {
    const os::DateParts p = os::decode(t);
    return dueCifre(p.hour) + ":" + dueCifre(p.minute);
}

// Drops the zeros a number's decimals end with, down to `minimo` decimals, and the comma when none is left.
std::string senzaZeriFinali(std::string s, size_t minimo = 0) {
    const auto virgola = s.find(',');
    // Without a comma the zeros belong to the whole part: "100" must not become "1".
    if (virgola == std::string::npos) return s;
    while (s.size() > virgola + 1 + minimo && s.back() == '0') s.pop_back();
    // Reached with nothing after the comma only when minimo is 0: "20,00" loses both zeros, then
    // the comma, and gives "20".
    if (s.back() == ',') s.pop_back();
    return s;
}

// A whole number without decimals; one with a fraction with two to four, as amounts are read.
std::string numero(double v) {
    // The rounded texts are compared rather than the number, so a tiny binary error still counts
    // as whole: 2.99999999 gives "3". A value of 2.5 becomes "2,5000" and then "2,50", and 1.23456
    // becomes "1,2346".
    const std::string intero = NumeroItaliano(v, 0);
    if (NumeroItaliano(v, 4) == intero + ",0000") return intero;
    return senzaZeriFinali(NumeroItaliano(v, 4), 2);
}

Formato automatico(const db::Value& v, std::optional<db::JetType> tipo) {
    // The column's type comes before the value's kind because only the type can tell an amount of
    // money: from the kind alone Euro is not chosen.
    if (tipo) {
        switch (*tipo) {
            case db::JetType::Long:
            case db::JetType::Short:
            case db::JetType::Byte:
            case db::JetType::Counter: return Formato::Intero;
            case db::JetType::Currency: return Formato::Euro;
            case db::JetType::Double:
            case db::JetType::Single: return Formato::Numero;
            case db::JetType::YesNo: return Formato::SiNo;
            case db::JetType::DateTime: return Formato::DataOra;
            default: return Formato::Testo;
        }
    }
    switch (v.kind()) {
        case db::ValueKind::Integer: return Formato::Intero;
        case db::ValueKind::Float: return Formato::Numero;
        case db::ValueKind::Boolean: return Formato::SiNo;
        case db::ValueKind::DateTime: return Formato::DataOra;
        default: return Formato::Testo;
    }
}

}  // namespace

std::optional<Formato> FormatoDaNome(std::string_view nome) {
    static const std::pair<std::string_view, Formato> nomi[] = {
        {"testo", Formato::Testo},   {"intero", Formato::Intero},       {"numero", Formato::Numero},
        {"euro", Formato::Euro},     {"percentuale", Formato::Percentuale}, {"data", Formato::Data},
        {"dataora", Formato::DataOra}, {"ora", Formato::Ora},           {"sino", Formato::SiNo},
    };
    // The match is exact, capitals included, so "Euro" is not found; callers turn the empty result
    // into an error.
    for (const auto& [n, f] : nomi)
        if (n == nome) return f;
    return std::nullopt;
}

std::string NumeroItaliano(double valore, int decimali) {
    // The number is scaled to a whole one and then cut as text. For 1234.5 with 2 decimals:
    // 123450, whole part "1234", grouped as "1.234", result "1.234,50". Halves are rounded away
    // from zero.
    const double scala = std::pow(10.0, decimali);
    double arrotondato = std::round(valore * scala);
    if (arrotondato == 0) arrotondato = 0;  // no "-0"
    // The sign is taken after rounding and put back at the end, so the grouping below sees digits
    // only.
    const bool negativo = arrotondato < 0;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f", std::fabs(arrotondato));
    std::string cifre = buf;
    // Small values are padded until one digit is left before the comma: 0.05 with 2 decimals is
    // "5", then "005", and comes out as "0,05".
    if (static_cast<int>(cifre.size()) <= decimali) cifre.insert(0, static_cast<size_t>(decimali + 1 - cifre.size()), '0');
    const std::string intera = cifre.substr(0, cifre.size() - static_cast<size_t>(decimali));
    std::string testo;
    for (size_t i = 0; i < intera.size(); ++i) {
        // A dot goes before a digit when the digits left, itself included, are a multiple of
        // three: in 1234567 that is before the 2 and before the 5.
        if (i > 0 && (intera.size() - i) % 3 == 0) testo += '.';
        testo += intera[i];
    }
    if (decimali > 0) testo += "," + cifre.substr(intera.size());
    return negativo ? "-" + testo : testo;
}

std::string FormattaValore(const db::Value& valore, Formato formato, std::optional<db::JetType> tipo) {
    // A null gives an empty text, which is also what makes a template drop an optional part.
    if (valore.isNull()) return {};
    if (formato == Formato::Automatico) formato = automatico(valore, tipo);
    try {
        switch (formato) {
            case Formato::Automatico:
            case Formato::Testo: return valore.asString();
            case Formato::Intero: return std::to_string(std::llround(valore.asFloat()));
            case Formato::Numero: return numero(valore.asFloat());
            case Formato::Euro: return NumeroItaliano(valore.asFloat(), 2);
            // The value is shown as stored, not multiplied by 100: 22 gives "22%" and 5.5 gives
            // "5,5%".
            case Formato::Percentuale: return senzaZeriFinali(NumeroItaliano(valore.asFloat(), 2)) + "%";
            case Formato::Data: return os::dateToStr(valore.asDateTime());
            case Formato::DataOra: {
                const os::DateTime t = valore.asDateTime();
                // A time of exactly midnight is taken as no time at all, and the date stands
                // alone.
                return os::timeOf(t) == 0 ? os::dateToStr(t) : os::dateToStr(t) + " " + oraMinuti(t);
            }
            case Formato::Ora: return oraMinuti(valore.asDateTime());
            case Formato::SiNo: return valore.asBoolean() ? "Sì" : "No";
        }
    } catch (const db::ConversionError&) {
        // A value of another kind than the format expects is shown as it is.
    }
    return valore.asString();
}

bool AllineatoADestra(Formato formato, std::optional<db::JetType> tipo) {
    if (formato == Formato::Automatico) {
        if (!tipo) return false;
        // The null value is only a filler: with a type present, automatico does not look at it.
        formato = automatico(db::Value(), tipo);
    }
    switch (formato) {
        case Formato::Intero:
        case Formato::Numero:
        case Formato::Euro:
        case Formato::Percentuale: return true;
        default: return false;
    }
}

namespace {

// One pass over a template: text, fields and optional parts.
class Modello {
public:
    // Keeps a view of the text and a pointer to the lookup, so both must outlive the object. The
    // position and names are not reset, so an object serves for one pass.
    Modello(std::string_view testo, const CercaCampo* cerca) : testo_(testo), cerca_(cerca) {}

    std::string espandi() {
        bool pieno = false, conCampi = false;
        return parte(false, pieno, conCampi);
    }
    // Meant for an object made without a lookup. The expanded text is thrown away, while syntax
    // errors are still raised.
    std::vector<std::string> campi() {
        bool qualcosa = false, conCampi = false;
        parte(false, qualcosa, conCampi);
        return nomi_;
    }

private:
    // Reads up to the end (or to the "]" closing an optional part). `pieno` tells whether a field in it had a
    // value, `conCampi` whether it named a field at all.
    std::string parte(bool opzionale, bool& pieno, bool& conCampi) {
        // Each optional part is read by a call of its own: a damaged definition must not exhaust the stack.
        if (profondita_ > kMassimaProfondita)  // the template itself, then the parts inside it
            throw ErroreReport("Troppe parti tra \"[\" e \"]\" una dentro l'altra (al massimo " +
                               std::to_string(kMassimaProfondita) + ") in: " + inizio());
        ++profondita_;
        // The destructor lowers the depth on each way out of the call, the early return at "]" and
        // the exceptions included.
        struct Uscita {
            int& p;
            ~Uscita() { --p; }
        } uscita{profondita_};
        std::string out;
        while (pos_ < testo_.size()) {
            const char c = testo_[pos_];
            // A backslash makes the next character plain text, so "\[" prints a bracket, while
            // "\n" gives a line break. One at the very end of the template is kept as it is.
            if (c == '\\' && pos_ + 1 < testo_.size()) {
                out += testo_[pos_ + 1] == 'n' ? '\n' : testo_[pos_ + 1];
                pos_ += 2;
            } else if (c == '{') {
                const size_t fine = testo_.find('}', pos_);
                if (fine == std::string_view::npos) throw ErroreReport("Manca la \"}\" in: " + std::string(testo_));
                std::string_view dentro = testo_.substr(pos_ + 1, fine - pos_ - 1);
                pos_ = fine + 1;
                Formato formato = Formato::Automatico;
                // One format after the colon serves the whole list of alternatives: in
                // "{Natura/AliquotaIva:percentuale}" both fields are looked up with it.
                if (const size_t dp = dentro.find(':'); dp != std::string_view::npos) {
                    const auto f = FormatoDaNome(dentro.substr(dp + 1));
                    if (!f)
                        throw ErroreReport("Formato sconosciuto \"" + std::string(dentro.substr(dp + 1)) +
                                           "\" in: " + std::string(testo_));
                    formato = *f;
                    dentro = dentro.substr(0, dp);
                }
                // "{A/B}": the first of the fields that is not empty.
                std::string valore;
                for (;;) {
                    const size_t barra = dentro.find('/');
                    const std::string_view nome = dentro.substr(0, barra);
                    if (nome.empty()) throw ErroreReport("Campo senza nome in: " + std::string(testo_));
                    nomi_.emplace_back(nome);
                    // The lookup goes on after a value is found, so a wrong name further along is
                    // still reported. No result means an unknown field; an empty text means a
                    // field without a value.
                    if (cerca_) {
                        const auto v = (*cerca_)(nome, formato);
                        if (!v) throw ErroreReport("Campo sconosciuto \"" + std::string(nome) + "\"");
                        if (valore.empty()) valore = *v;
                    }
                    if (barra == std::string_view::npos) break;
                    dentro.remove_prefix(barra + 1);
                }
                conCampi = true;
                if (!valore.empty()) pieno = true;
                out += valore;
            } else if (c == '[' && pos_ + 1 < testo_.size() && testo_[pos_ + 1] == '?') {
                // "[?Campo testo]": the text only when the field is true (Yes, or a number other than zero).
                const size_t fine = testo_.find_first_of(" ]", pos_ + 2);
                if (fine == std::string_view::npos) throw ErroreReport("Manca la \"]\" in: " + std::string(testo_));
                const std::string_view nome = testo_.substr(pos_ + 2, fine - pos_ - 2);
                if (nome.empty()) throw ErroreReport("Condizione senza campo in: " + std::string(testo_));
                nomi_.emplace_back(nome);
                bool vero = false;
                if (cerca_) {
                    const auto v = (*cerca_)(nome, Formato::SiNo);
                    if (!v) throw ErroreReport("Campo sconosciuto \"" + std::string(nome) + "\"");
                    // Depends on the exact text FormattaValore gives for a true SiNo value; the
                    // two must change together.
                    vero = *v == "Sì";
                }
                // Reading resumes at the blank or at the "]" itself, so "[?Campo]" is accepted
                // with an empty text.
                pos_ = fine;
                bool pienoDentro = false, campiDentro = false;
                // The text is read even when the condition is false, to move past its "]" and to
                // collect the fields inside it.
                const std::string s = parte(true, pienoDentro, campiDentro);
                if (vero) {
                    out += s;
                    // A true condition counts as a value for the part around it, even when its own
                    // text is empty.
                    pieno = true;
                }
                conCampi = true;
            } else if (c == '[') {
                ++pos_;
                bool pienoDentro = false, campiDentro = false;
                const std::string s = parte(true, pienoDentro, campiDentro);
                // "[({Provincia})]" vanishes together with its brackets when the field is empty,
                // while a part that names no field, such as "[nota]", is kept.
                if (pienoDentro || !campiDentro) out += s;
                // The flags are passed outwards, so an outer part is kept when only a part inside
                // it has a value.
                pieno = pieno || pienoDentro;
                conCampi = conCampi || campiDentro;
            } else if (c == ']') {
                if (!opzionale) throw ErroreReport("\"]\" senza \"[\" in: " + std::string(testo_));
                // The inner call consumes its own "]", and the outer one carries on right after
                // it.
                ++pos_;
                return out;
            } else if (c == '}') {
                throw ErroreReport("\"}\" senza \"{\" in: " + std::string(testo_));
            } else {
                out += c;
                ++pos_;
            }
        }
        if (opzionale) throw ErroreReport("Manca la \"]\" in: " + std::string(testo_));
        return out;
    }

    // The start of the template, for a message about one that is far too long to show whole.
    std::string inizio() const {
        if (testo_.size() <= 200) return std::string(testo_);
        size_t n = 200;
        while (n > 0 && (static_cast<unsigned char>(testo_[n]) & 0xC0) == 0x80) --n;  // not inside a character
        return std::string(testo_.substr(0, n)) + "...";
    }

    // The template itself runs at depth 0, so 64 parts may be nested and the 65th raises the
    // error.
    static constexpr int kMassimaProfondita = 64;
    std::string_view testo_;
    const CercaCampo* cerca_;
    // Shared by the nested calls, each of which starts where the last one stopped.
    size_t pos_ = 0;
    int profondita_ = 0;
    std::vector<std::string> nomi_;
};

// A line break is not counted as a blank, so the breaks of a template survive the tidying.
bool spazio(char c) { return c == ' ' || c == '\t'; }

// Closes the gaps that empty fields leave: "Via Roma , 5" becomes "Via Roma, 5" and a run of
// blanks becomes one. Blanks at the start of the text or of a line are dropped.
std::string ordinato(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (spazio(c)) {
            if (!out.empty() && out.back() != ' ' && out.back() != '\n') out += ' ';
        } else if ((c == ',' || c == '.' || c == ')' || c == '\n') && !out.empty() && out.back() == ' ') {
            // The mark or line break takes the place of the blank before it.
            out.back() = c;
        } else {
            out += c;
        }
    }
    while (!out.empty() && (out.back() == ' ' || out.back() == '\n')) out.pop_back();
    while (!out.empty() && (out.front() == '\n')) out.erase(0, 1);
    return out;
}

}  // namespace

// The tidying runs on the whole result, so repeated blanks inside a field's value are reduced too.
std::string EspandiModello(std::string_view modello, const CercaCampo& cerca) {
    return ordinato(Modello(modello, &cerca).espandi());
}

std::vector<std::string> CampiDelModello(std::string_view modello) { return Modello(modello, nullptr).campi(); }

}  // namespace stampa
