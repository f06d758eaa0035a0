#pragma once
// The accounting print menu: one period and the VAT registers, the balance, the account situation, the
// accounting history and the VAT settlement print.
#include <string>

#include "platform/ui/application.h"
#include "platform/ui/controls.h"

class TfrmStampaContabilita : public ui::Form {
public:
    explicit TfrmStampaContabilita(ui::Application& app);

    ui::ToolBar ToolBar2{this, "ToolBar2"};
    ui::SpeedButton spdIndietro{&ToolBar2, "spdIndietro", "Indietro"};
    ui::GroupBox GroupBox1{this, "GroupBox1", "Registri Iva"};
    ui::Label Label1{&GroupBox1, "Label1", "Dalla data"};
    ui::MaskEdit maskDa{&GroupBox1, "maskDa", "!99/99/0000;1;_"};
    ui::Label Label2{&GroupBox1, "Label2", "Alla data"};
    ui::MaskEdit maskA{&GroupBox1, "maskA", "!99/99/0000;1;_"};
    ui::SpeedButton SpeedButton2{&GroupBox1, "SpeedButton2", "Registro Acquisti"};
    ui::SpeedButton SpeedButton3{&GroupBox1, "SpeedButton3", "Registro Vendite"};
    ui::SpeedButton btnContabilita{&GroupBox1, "btnContabilita", "Bilancio"};
    ui::SpeedButton SpeedButton6{&GroupBox1, "SpeedButton6", "Situazione Conto"};
    ui::SpeedButton SpeedButton1{this, "SpeedButton1", "Chiusura Iva"};
    ui::BitBtn btnStampeStoria{this, "btnStampeStoria", "Storia Contabilità"};
    ui::StatusBar StatusBar1{this, "StatusBar1"};

    // Purchase register (code 56) and sales register (code 57).
    void SpeedButton2Click();
    void SpeedButton3Click();
    // Balance by account (code 59).
    void btnContabilitaClick();
    // The stored settlements: code 28 when they are monthly, else 58.
    void SpeedButton1Click();
    void SpeedButton6Click();
    void btnStampeStoriaClick();
    void maskDaExit();
    void spdIndietroClick();

    // Both dates given and readable; otherwise the user is told which and false.
    bool dateValide();

private:
    void registro(bool acquisti);
    void avviso(const std::string& testo);
};

extern TfrmStampaContabilita* frmStampaContabilita;
