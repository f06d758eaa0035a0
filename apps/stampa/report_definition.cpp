/*
 * Turns the text of a report definition into a DefinizioneReport and lists the fields it needs
 * from a source. Lettore goes through the text once, line by line: entries before the first
 * section fill the report's own settings, and later ones go to the section opened last. Templates
 * are parsed while reading, though no data is there yet, so that a mistake in one is reported with
 * its file and line. CampiUsati works afterwards on the finished definition and parses the
 * templates again to collect their names.
 */
#include "apps/stampa/report_definition.h"

#include <optional>

#include "platform/os/format.h"

namespace stampa {
namespace {

// The carriage return is trimmed with the blanks, so a file with Windows line ends reads like any
// other. Once a first character is found the last one exists too, and the length cannot wrap
// around.
std::string pulito(std::string_view s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos) return {};
    return std::string(s.substr(b, s.find_last_not_of(" \t\r") - b + 1));
}

// Gives one part more than there are separators, empty ones included: "a||b" makes three parts and
// an empty value makes one. Callers rely on this when they read p[0] without a check.
std::vector<std::string> parti(const std::string& valore, char separatore) {
    std::vector<std::string> out;
    size_t inizio = 0;
    for (;;) {
        const size_t fine = valore.find(separatore, inizio);
        // On the last part fine is npos, and the huge count left by the subtraction is cut by
        // substr to the rest of the text.
        out.push_back(pulito(std::string_view(valore).substr(inizio, fine - inizio)));
        if (fine == std::string::npos) return out;
        inizio = fine + 1;
    }
}

// Tells a bare field from a template. "ditta.RagSoc" and "@Parametro" pass, while "A/B" does not:
// outside braces it would be taken as plain text.
bool soloNome(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '@')) return false;
    return true;
}

// Serves for one definition only, since riga_ counts the lines from the start of the text and is
// not reset.
class Lettore {
public:
    Lettore(const std::string& nome) : nome_(nome) {}

    [[noreturn]] void errore(const std::string& testo) const {
        throw ErroreReport("Definizione di report " + nome_ + ", riga " + std::to_string(riga_) + ": " + testo);
    }

    void leggi(const std::string& testo, DefinizioneReport& d) {
        size_t inizio = 0;
        // With "<=" a text ending in a line break yields one last empty line, which riga skips; an
        // empty text also takes one turn and then fails for want of a title.
        while (inizio <= testo.size()) {
            const size_t fine = testo.find('\n', inizio);
            ++riga_;
            // The line is counted before it is read, so a message raised inside riga shows its
            // number counted from 1.
            riga(pulito(std::string_view(testo).substr(inizio, fine == std::string::npos ? fine : fine - inizio)), d);
            if (fine == std::string::npos) break;
            inizio = fine + 1;
        }
        // Can be checked only at the end, as the title may stand anywhere before the first
        // section; the message has no line number because no single line is at fault.
        if (d.titolo.empty())
            throw ErroreReport("Definizione di report " + nome_ + ": manca il titolo del report (\"titolo:\")");
    }

private:
    void riga(const std::string& r, DefinizioneReport& d) {
        if (r.empty() || r[0] == '#') return;
        // A single character cannot be both brackets, so the length minus 2 does not go below
        // zero. A heading without its "]" falls through to the check for ":".
        if (r.front() == '[' && r.back() == ']') return nuovaSezione(r.substr(1, r.size() - 2), d);
        // Only the first colon divides the line, so a value may hold others: "testo: {Data:data}"
        // gives the key "testo" and the value "{Data:data}".
        const size_t dp = r.find(':');
        if (dp == std::string::npos) errore("manca \":\" dopo il nome della voce: \"" + r + "\"");
        const std::string chiave = pulito(std::string_view(r).substr(0, dp));
        const std::string valore = pulito(std::string_view(r).substr(dp + 1));
        // The same key can mean two things: "titolo" names the report here and a section once one
        // is open.
        if (d.sezioni.empty())
            intestazione(chiave, valore, d);
        else
            voce(chiave, valore, d.sezioni.back());
    }

    void nuovaSezione(const std::string& nome, DefinizioneReport& d) {
        Sezione s;
        if (nome == "elenco") s.tipo = TipoSezione::Elenco;
        else if (nome == "scheda") s.tipo = TipoSezione::Scheda;
        else if (nome == "testo") s.tipo = TipoSezione::Testo;
        else if (nome == "firme") s.tipo = TipoSezione::Firme;
        else if (nome == "riquadri") s.tipo = TipoSezione::Riquadri;
        else if (nome == "totali") s.tipo = TipoSezione::Totali;
        else if (nome == "riepilogo-iva") s.tipo = TipoSezione::RiepilogoIva;
        else errore("sezione sconosciuta \"[" + nome + "]\"");
        d.sezioni.push_back(std::move(s));
    }

    bool siNo(const std::string& valore) {
        if (valore == "si" || valore == "sì") return true;
        if (valore == "no") return false;
        errore("atteso \"si\" o \"no\" invece di \"" + valore + "\"");
    }

    void intestazione(const std::string& chiave, const std::string& valore, DefinizioneReport& d) {
        if (chiave == "titolo") {
            d.titolo = valore;
        } else if (chiave == "sottotitolo") {
            d.sottotitolo = valore;
        } else if (chiave == "orientamento") {
            if (valore != "verticale" && valore != "orizzontale")
                errore("orientamento \"verticale\" o \"orizzontale\", non \"" + valore + "\"");
            d.orizzontale = valore == "orizzontale";
        } else if (chiave == "corpo") {
            // Both ends are accepted, 5 and 20 included. Without this entry the size stays at the
            // default of the structure.
            const auto n = os::strToFloat(valore);
            if (!n || *n < 5 || *n > 20) errore("corpo del testo da 5 a 20 punti, non \"" + valore + "\"");
            d.corpo = *n;
        } else if (chiave == "per-riga") {
            d.perRiga = siNo(valore);
        } else {
            errore("voce sconosciuta \"" + chiave + "\" prima delle sezioni");
        }
    }

    // Shared by table columns, which need a width, and by label and value rows, which have none.
    // "Nato il | Data | 20 | data | destra" gives campo "Data", larghezza 20, the template
    // "{Data:data}" and alignment to the right.
    Colonna colonna(const std::string& valore, bool conLarghezza) {
        const auto p = parti(valore, '|');
        const size_t minimo = conLarghezza ? 3 : 2;
        // With a width three to five parts are accepted, without it two or three.
        if (p.size() < minimo || p.size() > minimo + (conLarghezza ? 2 : 1))
            errore(conLarghezza ? "colonna: titolo | valore | larghezza [| formato [| allineamento]]"
                                : "riga: etichetta | valore [| formato]");
        Colonna c;
        c.titolo = p[0];
        if (p[1].empty()) errore("manca il valore di \"" + c.titolo + "\"");
        // A lone field is kept in campo as well as in the template, because "totale" looks columns
        // up by campo.
        if (soloNome(p[1])) {
            c.campo = p[1];
            c.modello = "{" + p[1] + "}";
        } else {
            c.modello = p[1];
        }
        // The parse is done for its errors alone and the names are dropped. Going through errore
        // puts the file and line in front of the template's own message.
        try {
            CampiDelModello(c.modello);
        } catch (const ErroreReport& e) {
            errore(e.what());
        }
        // From here i is the position of the format: 3 after a width, 2 without one.
        size_t i = 2;
        if (conLarghezza) {
            const auto n = os::strToFloat(p[2]);
            if (!n || *n <= 0) errore("larghezza non valida \"" + p[2] + "\"");
            c.larghezza = *n;
            i = 3;
        }
        // An empty format is skipped, which leaves it automatic and lets a column set just its
        // alignment: "Prezzo | Importo | 10 | | destra".
        if (p.size() > i && !p[i].empty()) {
            const auto f = FormatoDaNome(p[i]);
            if (!f) errore("formato sconosciuto \"" + p[i] + "\"");
            c.formato = *f;
            // Only a lone field gets the format written into its template; a longer template gives
            // formats inside its own braces.
            if (!c.campo.empty()) c.modello = "{" + c.campo + ":" + p[i] + "}";
        }
        // Reached only by columns with a width, since rows without one have at most three parts.
        if (p.size() > i + 1) {
            const std::string& a = p[i + 1];
            if (a == "sinistra") c.allineamento = Allineamento::Sinistra;
            else if (a == "destra") c.allineamento = Allineamento::Destra;
            else if (a == "centro") c.allineamento = Allineamento::Centro;
            else errore("allineamento \"sinistra\", \"destra\" o \"centro\", non \"" + a + "\"");
        }
        return c;
    }

    // An entry is accepted by its key together with the type of the section, so a known key in the
    // wrong section ends in the last branch as an error. Only "fonte" and "titolo" are taken
    // whatever the type.
    void voce(const std::string& chiave, const std::string& valore, Sezione& s) {
        const bool elenco = s.tipo == TipoSezione::Elenco;
        if (chiave == "fonte") {
            if (valore == "principale") s.fonte = 0;
            else if (valore == "sottoreport1") s.fonte = 1;
            else if (valore == "sottoreport2") s.fonte = 2;
            else if (valore == "sottoreport3") s.fonte = 3;
            else errore("fonte \"principale\" o \"sottoreport1\"...\"sottoreport3\", non \"" + valore + "\"");
        } else if (chiave == "titolo") {
            s.titolo = valore;
        } else if (chiave == "colonna" && elenco) {
            s.colonne.push_back(colonna(valore, true));
        } else if ((chiave == "riga" || chiave == "evidenza") && s.tipo == TipoSezione::Totali) {
            s.colonne.push_back(colonna(valore, false));
            s.colonne.back().evidenza = chiave == "evidenza";
        } else if (chiave == "riquadro" && s.tipo == TipoSezione::Riquadri) {
            const auto p = parti(valore, '|');
            if (p.size() > 2) errore("riquadro: titolo [| larghezza]");
            Riquadro r;
            r.titolo = p[0];
            if (p.size() == 2) {
                const auto n = os::strToFloat(p[1]);
                if (!n || *n <= 0) errore("larghezza non valida \"" + p[1] + "\"");
                r.larghezza = *n;
            }
            s.riquadri.push_back(std::move(r));
        } else if ((chiave == "riga" || chiave == "evidenza") && s.tipo == TipoSezione::Riquadri) {
            // Lines are added to the block opened last, so there must be one before back() is
            // called.
            if (s.riquadri.empty()) errore("\"" + chiave + "\" prima del primo \"riquadro\"");
            try {
                CampiDelModello(valore);
            } catch (const ErroreReport& e) {
                errore(e.what());
            }
            Colonna c;
            // The whole value is the template here: it is not split, and a "|" in it is printed as
            // text.
            c.modello = valore;
            c.evidenza = chiave == "evidenza";
            s.riquadri.back().righe.push_back(std::move(c));
        } else if (chiave == "riga" && s.tipo == TipoSezione::Scheda) {
            s.colonne.push_back(colonna(valore, false));
        } else if (chiave == "tutte" && s.tipo == TipoSezione::Scheda) {
            s.tutte = siNo(valore);
        } else if (chiave == "ordina" && elenco) {
            // An empty name is refused too, so "A,,B" or a trailing comma is an error. The else is
            // reached only for valid names because errore does not return.
            for (const std::string& c : parti(valore, ','))
                if (!soloNome(c)) errore("campo non valido \"" + c + "\" in \"ordina\"");
                else s.ordina.push_back(c);
        } else if (chiave == "gruppo" && elenco) {
            const auto p = parti(valore, '|');
            if (p.size() != 2 || !soloNome(p[0])) errore("gruppo: campo | modello");
            s.gruppo = p[0];
            s.titoloGruppo = p[1];
        } else if (chiave == "totale" && elenco) {
            bool trovato = false;
            // Only the columns read so far are searched, so "totale" must come after its
            // "colonna", with the field written in the same case.
            for (const Colonna& c : s.colonne) trovato = trovato || c.campo == valore;
            if (!trovato) errore("\"totale\" di \"" + valore + "\", che non è il campo di una colonna");
            s.totali.push_back(valore);
        } else if (chiave == "conteggio" && elenco) {
            s.conteggio = valore;
        } else if (chiave == "vuoto" && elenco) {
            s.vuoto = valore;
        } else if (chiave == "riporto" && elenco) {
            if (valore != "si" && valore != "no") errore("\"riporto\" vale si o no");
            s.riporto = valore == "si";
        } else if ((chiave == "testo" && s.tipo == TipoSezione::Testo) ||
                   (chiave == "firma" && s.tipo == TipoSezione::Firme)) {
            try {
                CampiDelModello(valore);
            } catch (const ErroreReport& e) {
                errore(e.what());
            }
            s.testi.push_back(valore);
        } else {
            errore("voce \"" + chiave + "\" fuori posto");
        }
    }

    std::string nome_;
    int riga_ = 0;
};

// Names with these two prefixes are answered by the company's data and by the request, not by a
// column of the statement.
bool delReport(const std::string& campo) {
    return !campo.starts_with("ditta.") && !campo.starts_with("@");
}

}  // namespace

DefinizioneReport LeggiDefinizione(const std::string& testo, const std::string& nome) {
    DefinizioneReport d;
    // The three bytes are the UTF-8 mark some editors put at the start; left in, they would become
    // part of the first key and make it unknown.
    Lettore(nome).leggi(testo.starts_with("\xEF\xBB\xBF") ? testo.substr(3) : testo, d);
    return d;
}

// A field used twice is listed twice, and a source that no section uses gives an empty list.
std::vector<std::string> CampiUsati(const DefinizioneReport& definizione, int fonte) {
    std::vector<std::string> campi;
    auto aggiungi = [&](const std::string& modello) {
        for (std::string& c : CampiDelModello(modello))
            if (delReport(c)) campi.push_back(std::move(c));
    };
    for (const Sezione& s : definizione.sezioni) {
        if (s.fonte != fonte) continue;
        for (const Colonna& c : s.colonne) aggiungi(c.modello);
        for (const Riquadro& r : s.riquadri)
            for (const Colonna& c : r.righe) aggiungi(c.modello);
        // This section names no fields in the definition, so the fixed list it reads is added in
        // its place.
        if (s.tipo == TipoSezione::RiepilogoIva) campi.insert(campi.end(), CampiRiepilogoIva.begin(), CampiRiepilogoIva.end());
        for (const std::string& t : s.testi) aggiungi(t);
        // The sort and group fields are plain names checked on reading, so they are added without
        // being parsed as templates.
        for (const std::string& o : s.ordina) campi.push_back(o);
        if (!s.gruppo.empty()) {
            campi.push_back(s.gruppo);
            aggiungi(s.titoloGruppo);
        }
    }
    return campi;
}

}  // namespace stampa
