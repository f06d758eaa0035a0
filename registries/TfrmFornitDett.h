#pragma once
// The card of one supplier: the current row of the supplier list's query.
#include <memory>
#include <vector>

#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "shared/form_services.h"
#include "shared/list_card.h"

class TfrmFornitDett : public ui::Form, public RegistryCard {
public:
    explicit TfrmFornitDett(ui::Application& app);

    listcard::CardToolBar ToolBar1{this};
    ui::SpeedButton spdStampa{&ToolBar1, "spdStampa", "Stampa scheda"};
    ui::PageControl PageControl1{this, "PageControl1"};
    ui::TabSheet TabSheet1{&PageControl1, "TabSheet1", "  Generale  "};
    ui::TabSheet TabSheet2{&PageControl1, "TabSheet2", "  Dati Economici  "};

    // Generale.
    ui::DBCheckBox DBCheckBox1;
    ui::DBCheckBox DBCheckBox2;
    ui::DBCheckBox DBCheckBox4;
    ui::DBEdit DBEdit13;
    ui::DBLookupComboBox DBLookupComboBox4{&TabSheet1, "DBLookupComboBox4"};
    ui::SpeedButton SpeedButton4{&TabSheet1, "SpeedButton4", "..."};
    ui::SpeedButton SpeedButton3{&TabSheet1, "SpeedButton3", "+"};
    ui::DBEdit DBEdit1;
    ui::DBEdit DBEdit35;
    ui::DBEdit DBEdit37;
    ui::DBEdit DBEdit36;
    ui::DBEdit DBEdit38;
    ui::DBEdit DBEdit10;
    ui::DBEdit DBEdit11;
    ui::DBLookupComboBox DBLookupComboBox6{&TabSheet1, "DBLookupComboBox6"};
    ui::DBEdit DBEdit2;
    ui::DBEdit DBEdit3;
    ui::DBLookupComboBox DBLookupComboBox1{&TabSheet1, "DBLookupComboBox1"};
    ui::SpeedButton SpeedButton8{&TabSheet1, "SpeedButton8", "..."};
    ui::SpeedButton SpeedButton9{&TabSheet1, "SpeedButton9", "+"};
    ui::SpeedButton SpeedButton23{&TabSheet1, "SpeedButton23", "?"};
    ui::DBEdit DBEdit5;
    ui::DBEdit DBEdit6;
    ui::DBEdit DBEdit7;
    ui::DBEdit DBEdit15;
    ui::DBEdit DBEdit4;
    ui::DBEdit DBEdit8;
    ui::DBEdit DBEdit9;
    ui::DBEdit DBEdit23;
    ui::DBEdit DBEdit19;
    ui::DBEdit DBEdit16;
    ui::DBMemo DBMemo2;
    ui::DBEdit DBEdit12;

    // Dati economici.
    ui::DBLookupComboBox DBLookupComboBox2{&TabSheet2, "DBLookupComboBox2"};
    ui::SpeedButton SpeedButton2{&TabSheet2, "SpeedButton2", "..."};
    ui::SpeedButton SpeedButton5{&TabSheet2, "SpeedButton5", "+"};
    ui::DBEdit DBEdit14;
    ui::DBEdit DBEdit17;
    ui::Button btnAssegnoFornitori{&TabSheet2, "btnAssegnoFornitori", "Paga fatture"};
    ui::DBEdit DBEdit28;

    // The form's `modified` is the supplier's unsaved-changes flag; this one tells that the name was touched, so
    // that saving copies it into the supplier's documents.
    bool NominativoFornitoreModificato = false;

    // Salva, Indietro, Annulla; `salvataggio.failed` is the save-refused flag.
    listcard::CardSaving salvataggio;

    // RegistryCard
    void showCard() override { salvataggio.show(); }

    // The supplier's privacy form printed, once what is on the card is saved.
    void spdStampaClick();
    // The postal-code lookup of the supplier's municipality.
    void SpeedButton23Click();
    void DBEdit10Exit();
    void DBEdit11Exit();

private:
    std::vector<std::unique_ptr<ui::Label>> labels_;
    bool nomePresente();
    // The box's Annullato and, when the name was touched, the name copied into the documents, in the save's
    // transaction.
    void preparaSalvataggio();
    void dopoSalvataggio();
    void contaDuplicati(const std::string& column, const std::string& value, const std::string& what);
    bool nomeCambiato_ = false;
};

extern TfrmFornitDett* frmFornitDett;
