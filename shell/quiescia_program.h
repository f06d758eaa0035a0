#pragma once
// Builds the whole program on an application: every form in the program's fixed order, the main window first
// and the data module second. The same function serves the real program and the tests.
#include <vector>

#include "platform/os/single_instance.h"
#include "platform/ui/application.h"
#include "platform/ui/form_table.h"

namespace shell {

// The forms of the shell.
std::vector<ui::FormEntry> forms();

}  // namespace shell

// Every form of Quiescia, in creation order: the forms of each part of the program joined.
const ui::FormTable& programForms();

void CreaProgramma(ui::Application& app);

// Takes the lock of the running copy; false, after telling the user, when another copy runs in this session.
bool IstanzaUnica(ui::Application& app, os::SingleInstance& istanza);
