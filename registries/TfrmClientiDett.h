#pragma once
// The card of one customer: the current row of the customer list's query.
#include <memory>
#include <vector>

#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "shared/form_services.h"
#include "shared/list_card.h"

class TfrmClientiDett : public ui::Form, public RegistryCard {
public:
    explicit TfrmClientiDett(ui::Application& app);

    listcard::CardToolBar ToolBar1{this};
    ui::SpeedButton spdCercaPa{&ToolBar1, "spdCercaPa", "Cerca P.A."};
    ui::SpeedButton spdPrivacy{&ToolBar1, "spdPrivacy", "Stampa scheda"};
    ui::PageControl PageControl1{this, "PageControl1"};
    ui::TabSheet TabSheet1{&PageControl1, "TabSheet1", "  Generale  "};
    ui::TabSheet TabSheet2{&PageControl1, "TabSheet2", "  Fattrazione Elettronica"};

    // Generale.
    ui::DBLookupComboBox DBLookupComboBox4{&TabSheet1, "DBLookupComboBox4"};
    ui::SpeedButton SpeedButton4{&TabSheet1, "SpeedButton4"};
    ui::SpeedButton SpeedButton2{&TabSheet1, "SpeedButton2"};
    ui::DBCheckBox DBCheckBox1;
    ui::DBCheckBox DBCheckBox2;
    ui::DBEdit DBEdit1;
    ui::DBEdit DBEdit32;
    ui::DBEdit DBEdit33;
    ui::DBEdit DBEdit34;
    ui::DBEdit DBEdit35;
    ui::DBLookupComboBox DBLookupComboBox5{&TabSheet1, "DBLookupComboBox5"};
    ui::DBEdit DBEdit9;
    ui::DBEdit DBEdit11;
    ui::ColorBox ColorBox1{&TabSheet1, "ColorBox1"};
    ui::DBEdit DBEdit6;
    ui::DBEdit DBEdit21;
    ui::DBEdit DBEdit4;
    ui::DBEdit DBEdit7;
    ui::DBEdit DBEdit10;
    ui::DBEdit DBEdit17;
    ui::DBEdit DBEdit20;
    ui::DBEdit DBEdit22;
    ui::DBEdit DBEdit16;
    ui::DBLookupComboBox DBLookupComboBox2{&TabSheet1, "DBLookupComboBox2"};
    ui::DBEdit DBEdit15;
    ui::DBEdit DBEdit19;
    ui::DBEdit DBEdit28;
    ui::DBLookupComboBox DBLookupComboBox3{&TabSheet1, "DBLookupComboBox3"};
    ui::SpeedButton SpeedButton6{&TabSheet1, "SpeedButton6"};
    ui::SpeedButton SpeedButton7{&TabSheet1, "SpeedButton7"};
    ui::DBMemo DBMemo2;
    ui::DBEdit DBEdit13;
    ui::Button btnAssegnoFornitori{&TabSheet1, "btnAssegnoFornitori", "Paga fatture"};

    // Fatturazione elettronica.
    ui::GroupBox GroupBox1{&TabSheet2, "GroupBox1", ""};
    ui::DBCheckBox DBCheckBox4;
    ui::DBEdit DBEdit14;
    ui::DBCheckBox DBCheckBox3;
    ui::DBEdit DBEdit8;
    ui::DBEdit DBEdit23;
    ui::GroupBox GroupBox2{&TabSheet2, "GroupBox2", "Stabile  organizzazione"};
    ui::DBCheckBox DBCheckBox5;
    ui::DBEdit DBEdit24;
    ui::DBEdit DBEdit25;
    ui::DBLookupComboBox DBLookupComboBox9{&GroupBox2, "DBLookupComboBox9"};
    ui::DBEdit DBEdit26;
    ui::DBLookupComboBox DBLookupComboBox10{&GroupBox2, "DBLookupComboBox10"};
    ui::DBLookupComboBox DBLookupComboBox8{&GroupBox2, "DBLookupComboBox8"};
    ui::GroupBox GroupBox3{&TabSheet2, "GroupBox3", "Rappresentante fiscale"};
    ui::DBCheckBox DBCheckBox6;
    ui::DBLookupComboBox DBLookupComboBox11{&GroupBox3, "DBLookupComboBox11"};
    ui::DBEdit DBEdit27;
    ui::DBEdit DBEdit29;
    ui::DBEdit DBEdit30;
    ui::DBEdit DBEdit31;
    ui::GroupBox GroupBox4{&TabSheet2, "GroupBox4", "Sede"};
    ui::DBLookupComboBox DBLookupComboBox6{&GroupBox4, "DBLookupComboBox6"};
    ui::DBEdit DBEdit2;
    ui::DBEdit DBEdit12;
    ui::DBLookupComboBox DBLookupComboBox1{&GroupBox4, "DBLookupComboBox1"};
    ui::SpeedButton SpeedButton3{&GroupBox4, "SpeedButton3"};
    ui::SpeedButton SpeedButton5{&GroupBox4, "SpeedButton5"};
    ui::SpeedButton spdTrova{&GroupBox4, "spdTrova"};
    ui::DBEdit DBEdit3;
    ui::DBEdit DBEdit5;

    // The form's `modified` is the customer's unsaved-changes flag; this one tells that a name field was
    // touched, so the display names are rebuilt and copied into the documents on saving.
    bool NominativoClienteModificato = false;

    // Indietro (the leave checks, then the save of a changed customer), Annulla, the save on reaching the
    // second page (after the first checks); `salvataggio.failed` tells that the archive refused the last save.
    listcard::CardSaving salvataggio;

    // The privacy form of the customer, printed.
    void spdPrivacyClick();
    // The postal-code lookup of the seat.
    void spdTrovaClick();
    // The search of a public administration's office, which may overwrite this customer.
    void spdCercaPaClick();
    void DBEdit9Exit();
    void DBEdit11Exit();
    // The colour box on the row's colour, white when it has none.
    void mostraColore();

    // RegistryCard: on its first page.
    void showCard() override {
        PageControl1.setActivePageIndex(0);
        salvataggio.show();
    }

private:
    std::vector<std::unique_ptr<ui::Label>> labels_;
    // The first failing leave check, told to the user, up to check number `last`.
    bool controlliSuperati(int last);
    void aggiornaNominativi(db::Query& memorizzato);
    // The save's own steps: the row's values and the documents that follow the customer, in the save's
    // transaction; then the queries that show those documents read again.
    void preparaSalvataggio();
    void dopoSalvataggio();
    bool formatoCambiato_ = false;
    bool nominativiCambiati_ = false;
    void contaDuplicati(const std::string& column, const std::string& value, const std::string& what);
};

extern TfrmClientiDett* frmClientiDett;
