#pragma once
// The line editors of quotes and customer orders: the documents' line editor on their tables (these lines never
// move stock).
#include "documents/line_editor.h"

namespace sales {

using RigaDocumentoInModifica = EditorRigheDocumento;

}  // namespace sales

class TfrmModificaPreventiviRighe : public sales::EditorRigheDocumento {
public:
    explicit TfrmModificaPreventiviRighe(ui::Application& app);
};

class TfrmModificaOrdiniClientiRighe : public sales::EditorRigheDocumento {
public:
    explicit TfrmModificaOrdiniClientiRighe(ui::Application& app);
};

extern TfrmModificaPreventiviRighe* frmModificaPreventiviRighe;
extern TfrmModificaOrdiniClientiRighe* frmModificaOrdiniClientiRighe;
