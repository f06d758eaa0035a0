// The help beside the program: a page for each help context of the program's forms, written from the forms.
#include "shell/help_pages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>

#include "platform/os/files.h"
#include "platform/os/text_file.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/test_back_end.h"
#include "shell/quiescia_program.h"
#include "support/archive_fixture.h"

namespace {

// A window with what a page must show and what it must leave out.
class TfrmProvaAiuto : public ui::Form {
public:
    // The title holds &, < and > to show that text is escaped on its way into HTML. The window and
    // Sconto have contexts of their own, so one form gives two pages.
    explicit TfrmProvaAiuto(ui::Application& app) : ui::Form(app, "frmProvaAiuto") {
        setCaption("Prezzi & <sconti>");
        helpContext = 4242;
        // Ties the label to the field, so the page can name the field Prezzo; Note has no label,
        // and its row puts the hint in the name's place.
        lblPrezzo.focusControl = &Prezzo;
        Prezzo.hint = "Il prezzo di listino, IVA esclusa";
        Note.hint = "Note libere";
        spdSalva.hint = "Salva il listino";
        spdNascosto.setVisible(false);
        Sconto.helpContext = 4343;
        Sconto.hint = "Sconto concesso";
    }
    ui::Label lblPrezzo{this, "lblPrezzo", "Prezzo"};
    ui::Edit Prezzo{this, "Prezzo"};
    ui::Edit Note{this, "Note"};
    ui::Edit Anonimo{this, "Anonimo"};  // neither label nor hint: not listed
    // Declared before the tab, which takes its address as parent and so needs it built first.
    ui::PageControl Pagine{this, "Pagine"};
    ui::TabSheet Condizioni{&Pagine, "Condizioni", "Condizioni"};
    ui::Edit Sconto{&Condizioni, "Sconto"};
    ui::SpeedButton spdSalva{this, "spdSalva", "Salva"};
    ui::SpeedButton spdNascosto{this, "spdNascosto", "Nascosto"};
};
// The table entry is bound to this variable, which is null until createAll() makes the form.
TfrmProvaAiuto* frmProvaAiuto = nullptr;

class HelpPages : public ::testing::Test {
protected:
    std::string pagina(const std::string& nome) { return os::readTextFile(cartella + "/" + nome); }

    testing_support::ArchiveFixture archive;  // a temporary folder
    // Built from the archive's folder, so archive has to stay declared above it: members are
    // initialized in order of declaration.
    const std::string cartella = CartellaAiuto(archive.folder().string() + "/");
    ui::test::TestBackEnd backEnd;
    ui::Application app{backEnd};
};

TEST_F(HelpPages, APageShowsTheWindowsFieldsAndButtons) {
    const ui::FormTable forms{{ui::formEntry(1, "frmProvaAiuto", frmProvaAiuto)}};
    forms.createAll(app);
    EXPECT_EQ(ScriviPagineAiuto(forms, cartella), 3);  // the window's context, its field's, the index
    const std::string p = pagina("4242.html");
    for (const char* atteso : {"<title>Quiescia - Prezzi &amp; &lt;sconti&gt;</title>", "<h2>Prezzi &amp; &lt;sconti&gt;</h2>",
                               "<td>Prezzo</td><td>Il prezzo di listino, IVA esclusa</td>", "<td>Note libere</td><td></td>",
                               "<td>Salva</td><td>Salva il listino</td>", "<a href=\"index.html\">"})
        EXPECT_NE(p.find(atteso), std::string::npos) << atteso << "\n" << p;
    // Neither the field without label or hint nor the hidden button may appear anywhere in the
    // page.
    for (const char* assente : {"Anonimo", "Nascosto"}) EXPECT_EQ(p.find(assente), std::string::npos);
    // The tab's fields under the tab's name.
    EXPECT_LT(p.find("<h3>Condizioni</h3>"), p.find("<li>Sconto concesso</li>"));
    // F1 on the discount field opens the context of the field, which names its window.
    EXPECT_NE(pagina("4343.html").find("<h2>Prezzi &amp; &lt;sconti&gt;</h2>"), std::string::npos);
    EXPECT_TRUE(AiutoPresente(cartella));
}

TEST_F(HelpPages, EveryContextOfTheProgramsFormsHasItsPage) {
    std::filesystem::create_directories(cartella);
    // Two files already in the folder show how far the cleaning goes: the page with a context
    // number no form has is removed, the text file stays.
    os::writeTextFile(cartella + "/999999.html", "an older page");
    os::writeTextFile(cartella + "/leggimi.txt", "kept");
    CreaProgramma(app);
    const int scritte = ScriviPagineAiuto(programForms(), cartella);

    // The contexts are gathered again here by walking each form's controls, as a count independent
    // of the one returned. It is a set because controls sharing a context share one page; 0 or
    // less counts as no context.
    std::set<int> contesti;
    std::function<void(ui::Control&)> raccogli = [&](ui::Control& c) {
        if (c.helpContext > 0) contesti.insert(c.helpContext);
        for (ui::Control* figlio : c.children()) raccogli(*figlio);
    };
    for (const ui::FormEntry& e : programForms().entries())
        if (ui::Form* f = e.instance()) raccogli(*f);
    // Without a context known to exist, an empty set would let the loop below pass with nothing
    // checked.
    ASSERT_TRUE(contesti.count(100));
    EXPECT_EQ(scritte, static_cast<int>(contesti.size()) + 1);
    const std::string indice = pagina("index.html");
    for (int c : contesti) {
        SCOPED_TRACE(c);
        EXPECT_TRUE(os::fileExists(cartella + "/" + std::to_string(c) + ".html"));
        // The quotes are part of the search, so that 500.html is not found inside 1500.html.
        EXPECT_NE(indice.find("href=\"" + std::to_string(c) + ".html\""), std::string::npos);
    }
    EXPECT_FALSE(os::fileExists(cartella + "/999999.html"));
    EXPECT_TRUE(os::fileExists(cartella + "/leggimi.txt"));

    const std::string principale = pagina("100.html");
    for (const char* atteso : {"<h1>Finestra principale</h1>", "<h3>Stampe - Doc. Clienti</h3>", "<li>Lavora in Rete</li>",
                               "<li>Contratti x defunti</li>", "<li>Esci</li>"})
        EXPECT_NE(principale.find(atteso), std::string::npos) << atteso;
    EXPECT_EQ(principale.find("Carica ditta"), std::string::npos);  // hidden until Ctrl+D
    EXPECT_NE(pagina("1500.html").find("<h2>Anagrafica Banche</h2>"), std::string::npos);
}

}  // namespace
