#pragma once
// The payment's data for the chosen instalments: date, method, bank and details. The method, bank and details stay from
// one payment to the next; the date is set again at each opening.
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"

class TfrmPagaFattureModPagamento : public ui::Form {
public:
    explicit TfrmPagaFattureModPagamento(ui::Application& app);

    ui::ToolBar ToolBar1{this, "ToolBar1"};
    ui::SpeedButton spdHelp{&ToolBar1, "spdHelp", "Aiuto"};
    ui::SpeedButton spdIndietro{&ToolBar1, "spdIndietro", "Indietro"};
    ui::Panel Panel1{this, "Panel1"};
    ui::Label Label1{&Panel1, "Label1", "Data Pagamento effettuato"};
    ui::MaskEdit maskData{&Panel1, "maskData", "!99/99/0000;1;_"};
    ui::Button Button1{&Panel1, "Button1", "Oggi"};
    ui::Label Label2{&Panel1, "Label2", "Modalità di pagamento"};
    ui::DBLookupComboBox DBLookupComboBox1{&Panel1, "DBLookupComboBox1"};
    ui::Label Label3{&Panel1, "Label3", "Banca"};
    ui::DBLookupComboBox DBLookupComboBox4{&Panel1, "DBLookupComboBox4"};
    ui::Label Label4{&Panel1, "Label4", "Dettagli pagamento"};
    ui::Edit Edit2{&Panel1, "Edit2"};
    ui::BitBtn BitBtn2{&Panel1, "BitBtn2", "Paga fatture"};

    void BitBtn2Click();
    void Button1Click();
    void spdIndietroClick();
    void spdHelpClick();
};

extern TfrmPagaFattureModPagamento* frmPagaFattureModPagamento;
