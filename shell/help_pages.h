#pragma once
// The program's help: a folder of HTML pages beside the program, one for each help context of the forms that
// exist, written from the forms themselves (their captions, their fields with the labels and hints, their buttons
// with the hints), and an index. F1 opens the page of the window's context through the desktop's browser.
#include <string>

#include "platform/ui/form_table.h"

// The folder of the help beside the program: what PercorsoHelp names.
std::string CartellaAiuto(const std::string& cartellaProgramma);
// Whether the help is there: the folder with its index page.
bool AiutoPresente(const std::string& cartellaAiuto);

// Writes the pages of the created forms of the table into the folder (made when missing), replacing the pages
// written before; returns how many pages it wrote, the index included.
int ScriviPagineAiuto(const ui::FormTable& forms, const std::string& cartellaAiuto,
                      const std::string& programma = "Quiescia");
