#pragma once
// Several unpaid instalments of one customer or supplier paid together: the instalment list, the payment list of this
// workstation's choice, the running totals, and "Paga fatture", which asks for the payment's data.
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "sales/cumulative_payment.h"
#include "shared/form_services.h"

class TfrmPagaFatture : public ui::Form, public CumulativePayment {
public:
    explicit TfrmPagaFatture(ui::Application& app);

    ui::ToolBar ToolBar1{this, "ToolBar1"};
    ui::SpeedButton spdHelp{&ToolBar1, "spdHelp", "Aiuto"};
    ui::SpeedButton spdIndietro{&ToolBar1, "spdIndietro", "Indietro"};
    ui::Panel Panel1{this, "Panel1"};
    ui::Label Label1{&Panel1, "Label1", "Scadenze fatture"};
    ui::DBGrid DBGrid1{&Panel1, "DBGrid1"};
    ui::Panel Panel2{this, "Panel2"};
    ui::Button btnAggiungi{&Panel2, "btnAggiungi", "Aggiungi"};
    ui::BitBtn BitBtn1{&Panel2, "BitBtn1", "Aggiungi Tutte"};
    ui::BitBtn BitBtn3{&Panel2, "BitBtn3", "Togli"};
    ui::BitBtn BitBtn4{&Panel2, "BitBtn4", "Togli Tutte"};
    ui::BitBtn BitBtn2{&Panel2, "BitBtn2", "Paga fatture"};
    ui::Panel Panel3{this, "Panel3"};
    ui::Label Label2{&Panel3, "Label2", "Scadenze in pagamento"};
    ui::DBGrid DBGrid2{&Panel3, "DBGrid2"};
    ui::Panel Panel4{this, "Panel4"};
    ui::Label Label3{&Panel4, "Label3", "Totale fatture:"};
    ui::Label lblTotaleFatture{&Panel4, "lblTotaleFatture", "0"};
    ui::Label Label4{&Panel4, "Label4", "Totale in pagamento:"};
    ui::Label lblTotaleInPagamento{&Panel4, "lblTotaleInPagamento", "0"};
    ui::Label Label5{&Panel4, "Label5", "Totale da pagare:"};
    ui::Label lblTotaleDaPagare{&Panel4, "lblTotaleDaPagare", "0"};

    // TotaleDaPagare, TotaleInPagamento, ResiduoDaPagare.
    sales::TotaliPagamento totali;

    // The cards' "Paga fatture": this workstation's earlier choice forgotten, the party's unpaid instalments listed and
    // the form shown; with none, a message instead.
    void payInstalmentsOf(bool supplier, long long partyId) override;

    void btnAggiungiClick();
    void BitBtn1Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn2Click();
    void spdIndietroClick();
    void spdHelpClick();

    // Both lists read again; after a payment the totals start afresh from what is left to pay.
    void ricarica();
    void ripartiDopoPagamento();

private:
    void mostraTotali();
};

extern TfrmPagaFatture* frmPagaFatture;
