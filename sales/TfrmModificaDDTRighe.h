#pragma once
// The line editor of delivery notes, on the current line of form_DB->TableDDTRighe.
#include "documents/line_editor.h"

class TfrmModificaDDTRighe : public sales::EditorRigheDocumento {
public:
    explicit TfrmModificaDDTRighe(ui::Application& app);
};

extern TfrmModificaDDTRighe* frmModificaDDTRighe;
