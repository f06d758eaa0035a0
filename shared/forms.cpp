/*
 * Builds the table entries that tie a number and an instance name to the variable of each form.
 */
#include "shared/forms.h"

#include "shared/TfrmEmail.h"
#include "shared/Tform_DB.h"
#include "shared/base64_tool.h"

namespace shared {

std::vector<ui::FormEntry> forms() {
    return {
        ui::formEntry(2, "form_DB", form_DB),
        ui::formEntry(43, "frmEmail", frmEmail),
        ui::formEntry(129, "frmCodificheDecodificheFiles", frmCodificheDecodificheFiles),
    };
}

}  // namespace shared
