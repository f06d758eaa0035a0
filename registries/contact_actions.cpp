/*
 * Turns the rows picked in a customer or supplier grid into e-mail recipients or vCard text, and
 * brings a vCard file back into the archive. The two selection jobs walk the grid's bookmarks by
 * moving the list's own query, so its current row changes as they run. Export builds its text
 * before asking for a file name, while import reads the whole file before it touches the archive.
 * File errors end in a message box.
 */
#include "registries/contact_actions.h"

#include <filesystem>
#include <system_error>

#include "platform/os/text_file.h"
#include "shared/TfrmEmail.h"
#include "shared/Tform_DB.h"
#include "shared/text_helpers.h"

namespace registries {

namespace {

constexpr const char* errore = "Messaggio di errore";
constexpr const char* avviso = "Messaggio di avviso";

// The hourglass for the length of a job.
struct Clessidra {
    explicit Clessidra(ui::Application& app) : app_(app) { app_.setCursor(ui::Cursor::HourGlass); }
    // Runs on an exception too. It sets Default, not the cursor found at the start, so an inner
    // hourglass would end an outer one.
    ~Clessidra() { app_.setCursor(ui::Cursor::Default); }
    ui::Application& app_;
};

}  // namespace

void InviaEmailSelezionati(ui::Application& app, ui::DBGrid& griglia, db::Query& query) {
    if (griglia.selectedRows().empty()) {
        app.messageBox("Attenzione devi selezionare i contatti da copiare le email", errore, ui::MB_OK);
        return;
    }
    frmEmail->BitBtn1Click();  // Azzera: recipients, attachments, subject and text emptied
    const std::vector<db::Bookmark> scelte = griglia.selectedRows();
    for (const db::Bookmark& riga : scelte) {
        // A bookmark the query no longer recognises is skipped, so fewer rows than were selected
        // may be used.
        if (!query.bookmarkValid(riga)) continue;
        query.gotoBookmark(riga);
        const std::string indirizzo = query.fieldByName("email").asString();
        if (!indirizzo.empty()) frmEmail->txtDestinatario.addItem(indirizzo);
    }
    frmEmail->showModal();
}

void EsportaVCardSelezionati(ui::Application& app, ui::DBGrid& griglia, db::Query& query, Anagrafica anagrafica,
                             const ui::FileDialog& dialogo) {
    if (griglia.selectedRows().empty()) {
        app.messageBox("Attenzione devi selezionare i contatti da Esportare", errore, ui::MB_OK);
        return;
    }
    std::vector<long long> chiavi;
    const std::vector<db::Bookmark> scelte = griglia.selectedRows();
    for (const db::Bookmark& riga : scelte) {
        if (!query.bookmarkValid(riga)) continue;
        query.gotoBookmark(riga);
        chiavi.push_back(query.fieldByName("Id").asInteger());
    }
    // Declared outside the block so that the text outlives the hourglass, which is gone before the
    // file dialog opens.
    std::string testo;
    {
        Clessidra clessidra(app);
        testo = EsportaAnagrafica(form_DB->Connessione, anagrafica, chiavi);
    }
    std::optional<std::string> file = app.fileDialog(dialogo);
    if (!file) return;
    // Looks at the file name alone, so a dot in a folder name does not count: "lista" becomes
    // "lista.vcf", "lista.txt" stays.
    if (EstensioneFile(std::filesystem::path(*file).filename().string()).empty()) *file += ".vcf";
    try {
        os::writeTextFile(*file, testo);
    } catch (const std::system_error& e) {
        app.messageBox("Impossibile scrivere il file " + *file + ":\n" + e.code().message(), errore,
                       ui::MB_OK | ui::MB_ICONERROR);
    }
}

void ImportaVCardNellaLista(ui::Application& app, db::Query& query, Anagrafica anagrafica,
                            const ui::FileDialog& dialogo) {
    const std::optional<std::string> file = app.fileDialog(dialogo);
    if (!file) return;
    std::vector<ContattoVCard> contatti;
    try {
        contatti = ImportaVCard(*file);
    } catch (const std::system_error& e) {
        app.messageBox("Impossibile leggere il file " + *file + ":\n" + e.code().message(), errore,
                       ui::MB_OK | ui::MB_ICONERROR);
        return;
    }
    RiepilogoImportazione riepilogo;
    // Keeps the error text until the lists are re-read and the hourglass is gone; empty means
    // success, so an exception with an empty text would pass for one.
    std::string fallita;
    {
        Clessidra clessidra(app);
        const int azione = form_DB->TableOpzioni.fieldByName("AzioneImportazioneVCard").asInteger();
        try {
            // Questions are put while the import runs; any answer other than Yes counts as no.
            riepilogo = ImportaContatti(form_DB->Connessione, anagrafica, contatti, azione,
                                        [&](const std::string& domanda) {
                                            return app.messageBox(domanda, avviso, ui::MB_YESNO) == ui::IDYES;
                                        });
        } catch (const std::exception& e) {
            fallita = e.what();
        }
        // The refresh runs after a failure as well. The category list is re-read just when it is
        // open.
        db::Query& categorie = anagrafica == Anagrafica::Clienti ? form_DB->TableCategoriaClienti
                                                                  : form_DB->TableCategorieFornitori;
        if (categorie.active()) categorie.requery();
        // A filter left on could hide the rows just imported.
        query.setFilter("");
        query.requery();
    }
    if (!fallita.empty())
        app.messageBox("Importazione non riuscita: nessun contatto è stato importato.\n" + fallita, errore,
                       ui::MB_OK | ui::MB_ICONERROR);
    else
        app.messageBox(TestoRiepilogo(riepilogo), avviso, ui::MB_OK | ui::MB_ICONINFORMATION);
}

}  // namespace registries
