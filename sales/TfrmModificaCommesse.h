#pragma once
// The line editor of vouchers, on the current line of form_DB->Table14.
#include "documents/line_editor.h"

class TfrmModificaCommesse : public sales::EditorRigheDocumento {
public:
    explicit TfrmModificaCommesse(ui::Application& app);
};

extern TfrmModificaCommesse* frmModificaCommesse;
