/*
 * Asks where to save an xml file, then asks again if the chosen path already exists. Closing the
 * dialog and refusing to overwrite give the caller the same empty result.
 */
#include "shared/xml_file_choice.h"

#include <filesystem>

namespace shared {

std::optional<std::string> ScegliFileXml(ui::Application& app, db::Query& opzioni, const std::string& nomeFile) {
    // An options table without rows has no folder to read, so the dialog gets an empty starting
    // folder.
    ui::FileDialog dialogo{.kind = ui::FileDialogKind::Save,
                           .title = "Scegli il file xml",
                           .filter = "Archivi Xml|*.xml",
                           .initialDir = opzioni.isEmpty()
                                             ? std::string()
                                             : opzioni.fieldByName("CartellaEsportazioneFattureElettroniche").asString(),
                           .fileName = nomeFile};
    std::optional<std::string> scelto = app.fileDialog(dialogo);
    if (!scelto) return std::nullopt;
    std::error_code ec;
    // The error_code overload does not throw.
    if (std::filesystem::exists(*scelto, ec) &&
        app.messageBox("Il file e' gia' presente ! Sovrascriverlo ?", "Messaggio di avviso", ui::MB_YESNO) !=
            ui::IDYES)
        return std::nullopt;
    return scelto;
}

}  // namespace shared
