#pragma once
// The search of a public administration's office, opened by the customer card: Avanti copies the chosen office
// into the customer the card has open.
#include <memory>
#include <vector>

#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "registries/pa_search.h"
#include "shared/list_card.h"

class TfrmTrovaPA : public ui::Form {
public:
    explicit TfrmTrovaPA(ui::Application& app);

    ui::ToolBar ToolBar1{this, "ToolBar1"};
    ui::SpeedButton spdHelp{&ToolBar1, "spdHelp", "Aiuto"};
    ui::SpeedButton spdIndietro{&ToolBar1, "spdIndietro", "Indietro"};
    ui::SpeedButton spdAvanti{&ToolBar1, "spdAvanti", "Avanti"};
    ui::GroupBox GroupBox1{this, "GroupBox1", "Cerca"};
    ui::Label Label1{&GroupBox1, "Label1", "Comune"};
    ui::Edit Edit1{&GroupBox1, "Edit1"};
    ui::Label Label2{&GroupBox1, "Label2", "Desc. PA"};
    ui::Edit Edit2{&GroupBox1, "Edit2"};
    ui::Label Label4{&GroupBox1, "Label4", "Ufficio"};
    ui::Edit Edit4{&GroupBox1, "Edit4"};
    ui::Label Label3{&GroupBox1, "Label3", "Cod. univoco"};
    ui::Edit Edit3{&GroupBox1, "Edit3"};
    ui::Label Label6{&GroupBox1, "Label6", "Provincia"};
    ui::Edit Edit6{&GroupBox1, "Edit6"};
    ui::Label Label5{&GroupBox1, "Label5", "Cod. fiscale"};
    ui::Edit Edit5{&GroupBox1, "Edit5"};
    ui::Label Label7{&GroupBox1, "Label7", "Indirizzo"};
    ui::Edit Edit7{&GroupBox1, "Edit7"};
    ui::Label Label8{&GroupBox1, "Label8", "Tipologia"};
    ui::Edit Edit8{&GroupBox1, "Edit8"};
    ui::BitBtn BitBtn3{&GroupBox1, "BitBtn3", "reset"};
    ui::BitBtn BitBtn2{&GroupBox1, "BitBtn2", "cerca"};
    ui::DBGrid DBGrid1;
    listcard::LayoutMenu PopupMenu1{this, DBGrid1, "frmTrovaPA"};

    // The search; a message when no criterion is given.
    void BitBtn2Click();
    // Criteria emptied and the result closed; the customer card calls it before each showing.
    void BitBtn3Click();
    // The current office copied into the customer, after a question.
    void spdAvantiClick();
    void spdIndietroClick();

private:
    registries::PaCriteria criteria() const;
    std::vector<ui::Edit*> edits() {
        return {&Edit1, &Edit2, &Edit4, &Edit3, &Edit6, &Edit5, &Edit7, &Edit8};
    }
};

extern TfrmTrovaPA* frmTrovaPA;
