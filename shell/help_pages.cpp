/*
 * Turns the live forms into a folder of static HTML pages. ScriviPagineAiuto groups the created
 * forms by help context and writes one page for each context; sezione describes one form, using
 * Descrizione to walk its control tree and tabella to print the fields and buttons found. Texts
 * taken from the forms go through html before they enter the markup, while pagina wraps a body
 * that is already escaped. Old pages are deleted first and the index is written last.
 */
#include "shell/help_pages.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "platform/os/files.h"
#include "platform/os/text_file.h"
#include "platform/ui/controls.h"

namespace {

// Each source character is looked at once, so the ampersand of an entity just written is not
// escaped again. Bytes outside ASCII pass unchanged, as the utf-8 charset declared by pagina
// needs.
std::string html(const std::string& testo) {
    std::string out;
    for (char c : testo) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\n': out += "<br>"; break;
            default: out += c;
        }
    }
    return out;
}

// A caption without the blanks some captions end with (the tabs' "Archivio  ").
std::string pulito(const std::string& testo) {
    const auto b = testo.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    // The second search cannot fail, since a character that is not blank was found above. With two
    // blanks on either side of "Archivio", b is 2 and the last position 9, so 8 characters are
    // kept.
    return testo.substr(b, testo.find_last_not_of(" \t") - b + 1);
}

// A field or button as listed in the help; descrizione comes from the hint and may be empty.
struct Voce {
    std::string nome, descrizione;
};

// The fields and buttons of one part of a window (the window itself, a tab or a frame).
struct Parte {
    std::string titolo;
    std::vector<Voce> campi, pulsanti;
};

// Walks a form twice: first to learn which label names which control, then to collect the entries.
// The labels need a pass of their own because a label may come after its control in the tree.
class Descrizione {
public:
    explicit Descrizione(ui::Form& form) {
        etichette(form);
        // Part 0 is the window itself. Its title stays empty, so sezione prints no heading for it.
        parti_.push_back({});
        visita(form, 0);
    }
    const std::vector<Parte>& parti() const { return parti_; }

private:
    void etichette(ui::Control& c) {
        if (auto* l = dynamic_cast<ui::Label*>(&c); l && l->focusControl) etichetta_[l->focusControl] = pulito(l->caption());
        for (ui::Control* figlio : c.children()) etichette(*figlio);
    }

    // The part index is passed by value: what a tab or group opens applies to its own children,
    // and the siblings that follow still go to the part around them.
    void visita(ui::Control& c, size_t parte) {
        // A form is not visible until it is shown; a control hidden on it is left out of its page.
        if (!c.asForm() && !c.visible()) return;
        if (auto* t = dynamic_cast<ui::TabSheet*>(&c)) {
            if (!t->tabVisible()) return;
            parte = nuovaParte(pulito(t->caption));
        } else if (auto* g = dynamic_cast<ui::GroupBox*>(&c); g && !pulito(g->caption).empty()) {
            // A group's title carries that of the part around it: "Parametri Smtp" on the tab
            // "Email" becomes "Email - Parametri Smtp". A group with a blank caption opens no
            // part, so its controls are listed in the surrounding one.
            const std::string sopra = parti_[parte].titolo;
            parte = nuovaParte(sopra.empty() ? pulito(g->caption) : sopra + " - " + pulito(g->caption));
        } else if (auto* b = dynamic_cast<ui::ButtonControl*>(&c)) {
            const std::string nome = pulito(b->caption());
            // A button without a caption is listed under its hint; with neither it is left out.
            if (!nome.empty() || !b->hint.empty()) parti_[parte].pulsanti.push_back({nome.empty() ? b->hint : nome, b->hint});
        } else if (c.isInput()) {
            // The label names the field and the hint describes it. Without a label the hint
            // becomes the name, and a field with neither is left out.
            const auto e = etichetta_.find(&c);
            if (e != etichetta_.end() && !e->second.empty())
                parti_[parte].campi.push_back({e->second, c.hint});
            else if (!c.hint.empty())
                parti_[parte].campi.push_back({c.hint, ""});
        }
        for (ui::Control* figlio : c.children()) visita(*figlio, parte);
    }

    // Returns an index, not a reference, because a later push_back may move the vector's elements;
    // parts are only appended, so an index stays valid.
    size_t nuovaParte(const std::string& titolo) {
        parti_.push_back({titolo, {}, {}});
        return parti_.size() - 1;
    }

    std::map<const ui::Control*, std::string> etichetta_;
    std::vector<Parte> parti_;
};

// Writes nothing for an empty list. titolo and colonna go into the markup unescaped, so they must
// be plain literals.
void tabella(std::string& out, const char* titolo, const char* colonna, const std::vector<Voce>& voci) {
    if (voci.empty()) return;
    // Names alone, when none has a description.
    if (std::all_of(voci.begin(), voci.end(), [](const Voce& v) { return v.descrizione.empty(); })) {
        out += "<h3>" + std::string(titolo) + "</h3>\n<ul>\n";
        for (const Voce& v : voci) out += "<li>" + html(v.nome) + "</li>\n";
        out += "</ul>\n";
        return;
    }
    out += "<h3>" + std::string(titolo) + "</h3>\n<table>\n<tr><th>" + colonna + "</th><th>Descrizione</th></tr>\n";
    for (const Voce& v : voci) out += "<tr><td>" + html(v.nome) + "</td><td>" + html(v.descrizione) + "</td></tr>\n";
    out += "</table>\n";
}

const char* stile =
    "body{font-family:sans-serif;margin:2em;max-width:60em;color:#222}"
    "h1{font-size:1.6em;border-bottom:1px solid #ccc;padding-bottom:.3em}h2{font-size:1.3em;margin-top:1.5em}"
    "h3{font-size:1.05em;color:#444}table{border-collapse:collapse;width:100%;margin-bottom:1em}"
    "th,td{border:1px solid #ddd;padding:.3em .6em;text-align:left;vertical-align:top}th{background:#eef2f7}"
    "td:first-child{width:30%;font-weight:bold}";

// corpo is inserted as it is, so the caller must have escaped its texts. The link to the index is
// relative, which works because the pages share one folder.
std::string pagina(const std::string& programma, const std::string& titolo, const std::string& corpo) {
    return "<!DOCTYPE html>\n<html lang=\"it\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + html(programma) + " - " +
           html(titolo) +
           "</title>\n<style>" + stile + "</style>\n</head>\n<body>\n" + corpo +
           "<p><a href=\"index.html\">Indice della guida</a></p>\n</body>\n</html>\n";
}

// The window's caption; the main window, whose caption the start-up writes, by what it is.
std::string titoloDi(ui::Form& form) {
    const std::string titolo = pulito(form.caption());
    if (!titolo.empty()) return titolo;
    return &form == form.application().mainForm() ? "Finestra principale" : form.name();
}

// Parts without entries are skipped, heading included; when that leaves nothing, a sentence says
// so.
std::string sezione(ui::Form& form) {
    std::string out = "<h2>" + html(titoloDi(form)) + "</h2>\n";
    const Descrizione d(form);
    bool vuota = true;
    for (const Parte& p : d.parti()) {
        if (p.campi.empty() && p.pulsanti.empty()) continue;
        vuota = false;
        if (!p.titolo.empty()) out += "<h3>" + html(p.titolo) + "</h3>\n";
        tabella(out, "Campi", "Campo", p.campi);
        tabella(out, "Pulsanti", "Pulsante", p.pulsanti);
    }
    if (vuota) out += "<p>La finestra non ha campi né pulsanti propri.</p>\n";
    return out;
}

}  // namespace

// No separator is added: cartellaProgramma must already end with one, as the result of CartellaDi
// does.
std::string CartellaAiuto(const std::string& cartellaProgramma) { return cartellaProgramma + "help"; }

bool AiutoPresente(const std::string& cartellaAiuto) {
    return os::folderExists(cartellaAiuto) && os::fileExists(cartellaAiuto + "/index.html");
}

int ScriviPagineAiuto(const ui::FormTable& forms, const std::string& cartellaAiuto, const std::string& programma) {
    namespace fs = std::filesystem;
    // Each context with the forms it is given to: a form's own, or that of one of its controls.
    std::map<int, std::vector<ui::Form*>> contesti;
    // Lists a form once for each context, however many of its controls carry it. The order of
    // arrival is kept, since the first form gives the page its title.
    auto aggiungi = [&](int contesto, ui::Form* f) {
        auto& elenco = contesti[contesto];
        if (std::find(elenco.begin(), elenco.end(), f) == elenco.end()) elenco.push_back(f);
    };
    // A std::function because the lambda calls itself. A context of zero or less counts as none,
    // and a control's context is credited to the form that holds it.
    std::function<void(ui::Control&, ui::Form*)> controlli = [&](ui::Control& c, ui::Form* f) {
        if (c.helpContext > 0) aggiungi(c.helpContext, f);
        for (ui::Control* figlio : c.children()) controlli(*figlio, f);
    };
    // Table entries whose form has not been created have no instance and are passed over.
    for (const ui::FormEntry& e : forms.entries())
        if (ui::Form* f = e.instance()) controlli(*f, f);

    // Clearing the .html files keeps the page of a context no longer in use from staying behind;
    // files with other extensions are left alone.
    fs::create_directories(cartellaAiuto);
    for (const auto& file : fs::directory_iterator(cartellaAiuto))
        if (file.path().extension() == ".html") fs::remove(file.path());

    std::vector<std::pair<std::string, std::string>> voci;  // title and file, for the index
    for (const auto& [contesto, elenco] : contesti) {
        // When several forms share a context, the page takes the title of the first and holds a
        // section for each.
        const std::string titolo = titoloDi(*elenco.front());
        std::string corpo = "<h1>" + html(titolo) + "</h1>\n";
        for (ui::Form* f : elenco) corpo += sezione(*f);
        const std::string file = std::to_string(contesto) + ".html";
        os::writeTextFile(cartellaAiuto + "/" + file, pagina(programma, titolo, corpo));
        voci.emplace_back(titolo, file);
    }
    // Pairs compare by title and then by file name, as text: with equal titles, 100.html comes
    // before 26.html.
    std::sort(voci.begin(), voci.end());
    std::string indice = "<h1>Guida di " + html(programma) + "</h1>\n<p>Una pagina per ogni finestra del programma: il tasto F1 o il "
                         "pulsante \"Aiuto\" di una finestra apre la sua.</p>\n<ul>\n";
    for (const auto& [titolo, file] : voci) indice += "<li><a href=\"" + file + "\">" + html(titolo) + "</a></li>\n";
    indice += "</ul>\n";
    const int scritte = static_cast<int>(voci.size());
    // Written after the pages: the old index is already gone, so if the run stops while pages are
    // being written, AiutoPresente does not report the help as there.
    os::writeTextFile(cartellaAiuto + "/index.html", pagina(programma, "Guida", indice));
    return scritte + 1;
}
