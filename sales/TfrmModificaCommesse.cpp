#include "sales/TfrmModificaCommesse.h"

#include "sales/ddt_voucher_lines.h"
#include "shared/Tform_DB.h"

TfrmModificaCommesse* frmModificaCommesse = nullptr;

TfrmModificaCommesse::TfrmModificaCommesse(ui::Application& app)
    : sales::EditorRigheDocumento(app, {"frmModificaCommesse", "Modifica righe Buono", 19920, &form_DB->Table14,
                                        &form_DB->Source14, &sales::RigheBuono(), "frmConto", false}) {}
