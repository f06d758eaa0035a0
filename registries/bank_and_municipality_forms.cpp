/*
 * Creates the bank, municipality and postal-code forms in a fixed order, passing the global of
 * each one to createForm.
 */
#include "registries/bank_and_municipality_forms.h"

#include "registries/TAnaBanca.h"
#include "registries/TfrmComuniDett.h"
#include "registries/TfrmGrigliaBanche.h"
#include "registries/TfrmGrigliaComuni.h"
#include "registries/TfrmTrovaCap.h"

namespace registries {

void createBankAndMunicipalityForms(ui::Application& app) {
    app.createForm(AnaBanca);
    app.createForm(frmGrigliaBanche);
    app.createForm(frmGrigliaComuni);
    app.createForm(frmComuniDett);
    app.createForm(frmTrovaCap);
}

}  // namespace registries
