#pragma once
// The card of one payment method: the current row of the payment-method query, whoever positioned it.
#include <array>
#include <memory>
#include <vector>

#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "shared/form_services.h"
#include "shared/list_card.h"

class TfrmModPagamDett : public ui::Form, public RegistryCard {
public:
    explicit TfrmModPagamDett(ui::Application& app);

    listcard::CardToolBar ToolBar1{this};
    ui::Panel Panel1{this, "Panel1"};
    ui::Label Label1{&Panel1, "Label1", "Descrizione"};
    ui::DBEdit DBEdit1;
    ui::Label Label2{&Panel1, "Label2", "N° Scadenze"};
    ui::DBEdit DBEdit7;
    ui::Label Label3{&Panel1, "Label3", "Tipologia"};
    ui::DBLookupComboBox DBLookupComboBox10{&Panel1, "DBLookupComboBox10"};
    ui::GroupBox GroupBox1{&Panel1, "GroupBox1", "Scadenze"};
    ui::DBEdit DBEdit3, DBEdit4, DBEdit5, DBEdit6, DBEdit2, DBEdit8, DBEdit9, DBEdit10, DBEdit11, DBEdit12, DBEdit13,
        DBEdit14;
    ui::DBCheckBox DBCheckBox1, DBCheckBox2, DBCheckBox3, DBCheckBox4, DBCheckBox5, DBCheckBox6;

    // Salva, Indietro, Annulla; `salvataggio.failed` is the method's save-failed flag, the form's `modified` its
    // unsaved-changes flag.
    listcard::CardSaving salvataggio;
    // RegistryCard
    void showCard() override { salvataggio.show(); }

    // The day field of instalment n (1 to 12).
    ui::DBEdit& giorni(int n) { return *giorni_[n - 1]; }
    // Leaving "N° Scadenze": more than twelve becomes twelve.
    void DBEdit7Exit();

private:
    bool controllaRecord();
    std::array<ui::DBEdit*, 12> giorni_;
    std::vector<std::unique_ptr<ui::Label>> etichette_;  // "1° Scadenza" ...
};

extern TfrmModPagamDett* frmModPagamDett;
