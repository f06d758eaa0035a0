#pragma once
// The entry card of the cash book: one row of finanzia, the current row of the data module's Table2, whoever
// selected it there (the cash-book list, the document editors, the instalment card).
#include <string>

#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "shared/form_services.h"
#include "shared/list_card.h"

class TCassaDettaglio : public ui::Form, public CashBookCard {
public:
    explicit TCassaDettaglio(ui::Application& app);

    listcard::CardToolBar ToolBar1{this};
    ui::Panel Panel1{this, "Panel1"};
    ui::Label Label1{&Panel1, "Label1", "Data"};
    ui::DBEdit DBEdit1;
    ui::Label Label2{&Panel1, "Label2", "Operazione"};
    ui::DBEdit DBEdit2;
    ui::Label Label3{&Panel1, "Label3", "Entrata"};
    ui::DBEdit DBEdit3;
    ui::Label Label4{&Panel1, "Label4", "Uscita"};
    ui::DBEdit DBEdit4;
    ui::Label Label5{&Panel1, "Label5", "Note"};
    ui::DBEdit DBEdit5;
    ui::Label Label6{&Panel1, "Label6", "Cliente"};
    ui::DBLookupComboBox DBLookupComboBox2{&Panel1, "DBLookupComboBox2"};
    ui::SpeedButton SpeedButton2{&Panel1, "SpeedButton2", "Nuovo"};
    ui::SpeedButton SpeedButton4{&Panel1, "SpeedButton4", "Scheda"};
    ui::SpeedButton spdTrova{&Panel1, "spdTrova", "Cerca"};
    ui::Label Label7{&Panel1, "Label7", "Fornitore"};
    ui::DBLookupComboBox DBLookupComboBox1{&Panel1, "DBLookupComboBox1"};
    ui::SpeedButton SpeedButton1{&Panel1, "SpeedButton1", "Nuovo"};
    ui::SpeedButton SpeedButton3{&Panel1, "SpeedButton3", "Scheda"};
    ui::SpeedButton SpeedButton7{&Panel1, "SpeedButton7", "Cerca"};
    ui::Label Label8{&Panel1, "Label8", "Modalità di Pagamento"};
    ui::DBLookupComboBox DBLookupComboBox6{&Panel1, "DBLookupComboBox6"};
    ui::Label Label9{&Panel1, "Label9", "Banca"};
    ui::DBLookupComboBox DBLookupComboBox4{&Panel1, "DBLookupComboBox4"};
    ui::SpeedButton SpeedButton5{&Panel1, "SpeedButton5", "Scheda"};
    ui::SpeedButton SpeedButton6{&Panel1, "SpeedButton6", "Nuova"};
    ui::Label Label10{&Panel1, "Label10", "Reparto"};
    ui::DBLookupComboBox DBLookupComboBox5{&Panel1, "DBLookupComboBox5"};
    ui::Label Label11{&Panel1, "Label11", "Tipologia"};
    ui::DBLookupComboBox DBLookupComboBox3{&Panel1, "DBLookupComboBox3"};
    ui::Label Label12{&Panel1, "Label12", "Conto"};
    ui::DBLookupComboBox DBLookupComboBox7{&Panel1, "DBLookupComboBox7"};
    ui::SpeedButton SpeedButton14{&Panel1, "SpeedButton14", "Cerca"};
    ui::DBCheckBox DBCheckBox16;
    ui::Label Label13{&Panel1, "Label13", "Aliquota Iva "};
    ui::DBLookupComboBox DBLookupComboBox21{&Panel1, "DBLookupComboBox21"};

    // Salva (the checks, then the row stored), Indietro (saves a changed row, closes unless the save was
    // refused), Annulla (the row the list has just added deleted, without a question). `modified` is the card's
    // "changed" flag (PrimaNotaModificata), `salvataggio.failed` its "refused" one (PrimaNotaNonValida).
    listcard::CardSaving salvataggio;

    // Table2 on the row the statement selects, its filter emptied.
    static void selezionaRiga(const std::string& istruzione);
    // The card, modally, on Table2's row: the date, description, amounts and parties locked when `bloccata`
    // (a document's row seen from the cash book); as on a fresh row, with Annulla, when `nuova`. Nothing when
    // Table2 holds no row.
    void mostra(bool bloccata, bool nuova = false);

    // CashBookCard
    void showDocumentEntries(const std::string& tipo, long long documento) override {
        selezionaRiga("Select * from finanzia where Tipo='" + tipo + "' and Fattura_Id = " + std::to_string(documento));
        mostra(false);
    }

    void spdTrovaClick();
    void SpeedButton7Click();
    void SpeedButton14Click();
    void SpeedButton2Click();
    void SpeedButton1Click();
    void SpeedButton6Click();
    void SpeedButton4Click();
    void SpeedButton3Click();
    void SpeedButton5Click();
    void DBLookupComboBox21Click();

private:
    bool controllaRiga();
};

extern TCassaDettaglio* CassaDettaglio;
