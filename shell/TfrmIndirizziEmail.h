#pragma once
// The list of e-mail addresses that the registry lists fill, for the user to copy into a mail program.
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/menu.h"
#include "shared/form_services.h"

class TfrmIndirizziEmail : public ui::Form, public AddressCollector {
public:
    explicit TfrmIndirizziEmail(ui::Application& app);

    ui::ToolBar ToolBar1{this, "ToolBar1"};
    ui::SpeedButton SpeedButton1{&ToolBar1, "SpeedButton1", "Aiuto"};
    ui::SpeedButton spdIndietro{&ToolBar1, "spdIndietro", "Indietro"};
    ui::PopupMenu PopupMenu1{this, "PopupMenu1"};
    ui::MenuItem Cop1{&PopupMenu1, "Cop1", "Copia Tutto"};
    ui::MenuItem Copia1{&PopupMenu1, "Copia1", "Copia"};
    ui::RichEdit RichEdit1{this, "RichEdit1"};

    // The lines in the rich edit, shown modally.
    void showAddresses(const std::vector<std::string>& lines) override;
    void Cop1Click();
    void Copia1Click();
    void SpeedButton1Click();
    void spdIndietroClick();
};

extern TfrmIndirizziEmail* frmIndirizziEmail;
