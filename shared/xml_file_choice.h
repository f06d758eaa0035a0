#pragma once
// Where an exported FatturaPA file goes: the save dialog both programs show, opened in the options' export folder.
#include <optional>
#include <string>

#include "platform/db/query.h"
#include "platform/ui/application.h"

namespace shared {

// The path the user chose for the xml file named `nomeFile`, or nothing when the dialog was closed or an existing
// file is not to be overwritten. `opzioni` is the open options table.
std::optional<std::string> ScegliFileXml(ui::Application& app, db::Query& opzioni, const std::string& nomeFile);

}  // namespace shared
