#pragma once
// The list of the firm's banks, with its search boxes; its card is AnaBanca.
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "shared/list_card.h"

class TfrmGrigliaBanche : public ui::Form {
public:
    explicit TfrmGrigliaBanche(ui::Application& app);

    listcard::ListToolBar ToolBar1{this};
    ui::GroupBox GroupBox1{this, "GroupBox1", "Cerca Per:"};
    ui::Label Label1{&GroupBox1, "Label1", "Descrizione"};
    ui::Edit Edit2{&GroupBox1, "Edit2"};
    ui::Label Label2{&GroupBox1, "Label2", "Comune"};
    ui::Edit Edit4{&GroupBox1, "Edit4"};
    ui::Label Label3{&GroupBox1, "Label3", "Iban"};
    ui::Edit Edit3{&GroupBox1, "Edit3"};
    ui::DBGrid DBGrid1;
    listcard::LayoutMenu PopupMenu1{this, DBGrid1, "frmGrigliaBanche_Griglia"};

    // The filter of every search box.
    void Edit4Change();
    void spdAvantiClick();
    // Also the quick-add entry of the other screens.
    void spdInserisciClick();
    void spdEliminaClick();
    void spdAggiornaClick();

private:
    std::vector<listcard::SearchBox> searchBoxes() { return {{&Edit2, "Banca"}, {&Edit3, "Iban"}, {&Edit4, "Comune"}}; }
};

extern TfrmGrigliaBanche* frmGrigliaBanche;
