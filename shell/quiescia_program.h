#pragma once
// Builds the whole program on an application: every form in the program's fixed order, the main window first
// and the data module second. The same function serves the real program and the tests.
#include "platform/os/single_instance.h"
#include "platform/ui/application.h"

void CreaProgramma(ui::Application& app);

// Takes the lock of the running copy; false, after telling the user, when another copy runs in this session.
bool IstanzaUnica(ui::Application& app, os::SingleInstance& istanza);
