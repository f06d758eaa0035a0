#pragma once
// The finder of the purchase invoices of one supplier, for the reference of a supplier credit note: a grid over
// form_DB->TableCercaFattureAcquisto, searched by the supplier's name, left with a double click on the invoice
// chosen or with Indietro.
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "shared/list_card.h"

// The finder was left without a choice.
inline bool RicercaFatturaAcquistoAnnullata = false;

class TfrmTrovaFatturaAcquisto : public ui::Form {
public:
    explicit TfrmTrovaFatturaAcquisto(ui::Application& app);

    ui::ToolBar ToolBar1{this, "ToolBar1"};
    ui::SpeedButton spdIndietro{&ToolBar1, "spdIndietro", "Indietro"};
    ui::DBGrid DBGrid1;
    listcard::LayoutMenu PopupMenu1;
    ui::GroupBox GroupBox1{this, "GroupBox1", "Cerca"};
    ui::Label Label1{&GroupBox1, "Label1", "Fornitore"};
    ui::Edit Edit1{&GroupBox1, "Edit1"};

    // The supplier's purchase invoices listed, most recently registered first, and the finder shown; true when
    // one was chosen, which is then the current row of TableCercaFattureAcquisto.
    bool scegliFattura(long long fornitoreId);

    void DBGrid1DblClick();
    void spdIndietroClick();
    void Edit1Change();
};

extern TfrmTrovaFatturaAcquisto* frmTrovaFatturaAcquisto;
