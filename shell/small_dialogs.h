#pragma once
// The small dialogs that other forms open: picture viewer, address list, address input, about box.
#include "platform/ui/application.h"

namespace shell {

// Creates frmRealizzazione, frmInsEmail, frmIndirizziEmail and frmImmagine, in the program's order.
void createSmallDialogs(ui::Application& app);

}  // namespace shell
