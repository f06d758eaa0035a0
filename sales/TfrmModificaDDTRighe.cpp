#include "sales/TfrmModificaDDTRighe.h"

#include "sales/ddt_voucher_lines.h"
#include "shared/Tform_DB.h"

TfrmModificaDDTRighe* frmModificaDDTRighe = nullptr;

TfrmModificaDDTRighe::TfrmModificaDDTRighe(ui::Application& app)
    : sales::EditorRigheDocumento(app, {"frmModificaDDTRighe", "Modifica DDT righe", 19930,
                                        &form_DB->TableDDTRighe, &form_DB->SourceDDTRighe, &sales::RigheDdt(),
                                        "frmDDT", true}) {}
