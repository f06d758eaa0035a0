#pragma once
// The attachment encoder of the electronic-invoice exports: the file named by FileDaCodificare becomes one
// line of Base64 text in "Allegato.kyv" in the program folder, which the caller then reads whole.
#include <string>

#include "platform/ui/application.h"
#include "platform/ui/form.h"

// Standard Base64 (A-Z a-z 0-9 + /, "=" padding), one line without breaks.
std::string CodificaBase64(const std::string& bytes);

// Created with the other forms and never shown: the exports call btnCodificaClick directly.
class TfrmCodificheDecodificheFiles : public ui::Form {
public:
    explicit TfrmCodificheDecodificheFiles(ui::Application& app);
    // Reads FileDaCodificare whole and replaces "Allegato.kyv"; throws std::system_error when the input cannot be
    // read or the result cannot be written, and the old result file is then left as it was.
    void btnCodificaClick();
};

extern std::string FileDaCodificare;
extern TfrmCodificheDecodificheFiles* frmCodificheDecodificheFiles;
