#pragma once
// The quick searches over contract rows: rows of every contract that the contract list's condition selects,
// found by words of their notes, of the customer's address, by the year their period ends and by payment dates;
// Avanti opens the contract card on the row found.
#include <string>

#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "shared/list_card.h"

// The contract list's filter as a condition over ContrattiTestata, written by its "Altre ricerche".
inline std::string CondizioneContratti;

class TfrmGrigliaRicercheVeloci : public ui::Form {
public:
    explicit TfrmGrigliaRicercheVeloci(ui::Application& app);

    ui::ToolBar ToolBar1{this, "ToolBar1"};
    ui::SpeedButton SpeedButton1{&ToolBar1, "SpeedButton1", "Aiuto"};
    ui::SpeedButton spdAggiorna{&ToolBar1, "spdAggiorna", "Ricarica"};
    ui::SpeedButton SpeedButton2{&ToolBar1, "SpeedButton2", "Indietro"};
    ui::SpeedButton SpeedButton3{&ToolBar1, "SpeedButton3", "Avanti"};
    ui::GroupBox GroupBox1{this, "GroupBox1", "Filtra per "};
    ui::Label Label1{&GroupBox1, "Label1", "Note"};
    ui::Edit Edit9{&GroupBox1, "Edit9"};
    ui::Label Label2{&GroupBox1, "Label2", "Indirizzo"};
    ui::Edit Edit1{&GroupBox1, "Edit1"};
    ui::Label Label3{&GroupBox1, "Label3", "Anno riferimento"};
    ui::Edit Edit7{&GroupBox1, "Edit7"};
    ui::Label Label4{&GroupBox1, "Label4", "Da Data pagamento"};
    ui::MaskEdit maskDaData{&GroupBox1, "maskDaData", "!99/99/0000;1;_"};
    ui::Label Label5{&GroupBox1, "Label5", "a Data pagamento"};
    ui::MaskEdit maskAData{&GroupBox1, "maskAData", "!99/99/0000;1;_"};
    ui::BitBtn btnCerca{&GroupBox1, "btnCerca", "cerca"};
    ui::BitBtn btnResetFiltri{&GroupBox1, "btnResetFiltri", "reset"};
    ui::DBGrid DBGrid1;
    listcard::LayoutMenu PopupMenu1{this, DBGrid1, "frmGrigliaRicercheVeloci"};
    ui::MenuItem ContaRecords1{&PopupMenu1, "ContaRecords1", "Conta Records"};

    // cerca: the rows of the boxes' conditions within the contract list's condition.
    void btnCercaClick();
    // reset: boxes emptied and the results closed; the list's condition stays.
    void btnResetFiltriClick();
    // Avanti: the contract card on the found row, when its contract is in the contract list.
    void SpeedButton3Click();
    void spdAggiornaClick();
    void ContaRecords1Click();
};

extern TfrmGrigliaRicercheVeloci* frmGrigliaRicercheVeloci;
