#pragma once
// The bank and municipality registries: lists, cards and the postal-code search.
#include "platform/ui/application.h"

namespace registries {

// Creates AnaBanca, frmGrigliaBanche, frmGrigliaComuni, frmComuniDett and frmTrovaCap, in the program's order;
// the data module must exist.
void createBankAndMunicipalityForms(ui::Application& app);

}  // namespace registries
