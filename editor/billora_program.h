#pragma once
// Builds Billora on an application: its 33 windows in the program's fixed order, the invoice list first and
// the data module second. The same function serves the real program and the tests.
#include <string>
#include <vector>

#include "platform/ui/application.h"
#include "platform/ui/form_table.h"

namespace billora {

// Every window of Billora, in creation order.
const ui::FormTable& programForms();

// The program's command line goes to the invoice list, whose creation checks it.
void CreaProgramma(ui::Application& app, std::vector<std::string> argomenti);

// The folder of Billora's help pages beside the program.
std::string CartellaAiuto(const std::string& cartellaProgramma);

}  // namespace billora
