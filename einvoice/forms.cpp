#include "einvoice/forms.h"

#include "einvoice/TfrmModificaRappresentanteFiscale.h"
#include "einvoice/TfrmModificaTerzoIntermediario.h"

namespace einvoice {

std::vector<ui::FormEntry> forms() {
    return {ui::formEntry(107, "frmModificaRappresentanteFiscale", frmModificaRappresentanteFiscale),
            ui::formEntry(108, "frmModificaTerzoIntermediario", frmModificaTerzoIntermediario)};
}

}  // namespace einvoice
