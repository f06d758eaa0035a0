#pragma once
// The card of one article: the current row of the article list's query, on two pages.
#include <memory>
#include <vector>

#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "shared/form_services.h"
#include "shared/list_card.h"

class TForm3 : public ui::Form, public RegistryCard {
public:
    explicit TForm3(ui::Application& app);

    listcard::CardToolBar ToolBar1{this};
    ui::PageControl PageControl1{this, "PageControl1"};
    ui::TabSheet TabSheet1{&PageControl1, "TabSheet1", "Generale   "};
    ui::TabSheet TabSheet2{&PageControl1, "TabSheet2", " Altro   "};

    // Generale.
    ui::DBCheckBox DBCheckBox1;
    ui::DBEdit DBEdit1;
    ui::DBEdit DBEdit14;
    ui::DBEdit DBEdit2;
    ui::DBLookupComboBox DBLookupComboBox10{&TabSheet1, "DBLookupComboBox10"};
    ui::SpeedButton SpeedButton12{&TabSheet1, "SpeedButton12", "+"};
    ui::SpeedButton SpeedButton13{&TabSheet1, "SpeedButton13", "..."};
    ui::DBEdit DBEdit3;
    ui::DBLookupComboBox DBLookupComboBox2{&TabSheet1, "DBLookupComboBox2"};
    ui::DBEdit DBEdit6;
    ui::BitBtn BitBtn1{&TabSheet1, "BitBtn1", "<"};
    ui::DBCheckBox DBCheckBox4;
    ui::DBLookupComboBox DBLookupComboBox5{&TabSheet1, "DBLookupComboBox5"};
    ui::SpeedButton SpeedButton3{&TabSheet1, "SpeedButton3", "+"};
    ui::SpeedButton SpeedButton4{&TabSheet1, "SpeedButton4", "..."};
    ui::DBEdit DBEdit9;
    ui::Button Calcolo{&TabSheet1, "Calcolo", "calcolo_prezzoIvato"};
    ui::Button btnImmagine{&TabSheet1, "btnImmagine", "Immagine"};

    // Altro: the accounts forced on the article's lines.
    ui::DBLookupComboBox DBLookupComboBox13{&TabSheet2, "DBLookupComboBox13"};
    ui::SpeedButton SpeedButton15{&TabSheet2, "SpeedButton15", "?"};
    ui::DBLookupComboBox DBLookupComboBox11{&TabSheet2, "DBLookupComboBox11"};
    ui::SpeedButton SpeedButton14{&TabSheet2, "SpeedButton14", "?"};
    ui::DBLookupComboBox DBLookupComboBox15{&TabSheet2, "DBLookupComboBox15"};
    ui::SpeedButton SpeedButton17{&TabSheet2, "SpeedButton17", "?"};
    ui::DBLookupComboBox DBLookupComboBox14{&TabSheet2, "DBLookupComboBox14"};
    ui::SpeedButton SpeedButton16{&TabSheet2, "SpeedButton16", "?"};

    // Salva, Indietro, Annulla. The form's `modified` is the article's unsaved-changes flag (ArticoloModificato),
    // `salvataggio.failed` the flag that keeps the card open after a refused save or a duplicate
    // (ArticoloNonSalvato).
    listcard::CardSaving salvataggio;

    // The price with VAT of the current article from its unit price, its discount and its rate, left unposted;
    // nothing without a rate or a unit price. The purchase-line editor calls it too.
    void CalcoloClick();
    // The unit price worked back from the price with VAT.
    void BitBtn1Click();
    // The warning of a code another article has, when codes identify the articles.
    void DBEdit1Exit();

    // RegistryCard: on its first page.
    void showCard() override {
        PageControl1.setActivePageIndex(0);
        salvataggio.show();
    }

private:
    std::vector<std::unique_ptr<ui::Label>> labels_;
    bool controlliSuperati();
    void avvisaDuplicato();
    // An account search button: the account picker on the article's column.
    void scegliConto(const char* column);
};

extern TForm3* Form3;
