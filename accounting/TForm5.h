#pragma once
// The cash-book list: the rows of finanzia that the main window selects, narrowed by the filters, with the
// totals of what it shows; rows are typed, opened and deleted here, each through the entry card CassaDettaglio.
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "shared/list_card.h"

class TForm5 : public ui::Form {
public:
    explicit TForm5(ui::Application& app);

    listcard::ListToolBar ToolBar1{this};
    ui::GroupBox GroupBox1{this, "GroupBox1", "Filtri"};
    ui::Label Label1{&GroupBox1, "Label1", "Operazione"};
    ui::Edit txtOperazione{&GroupBox1, "txtOperazione"};
    ui::Label Label2{&GroupBox1, "Label2", "Note"};
    ui::Edit txtNote{&GroupBox1, "txtNote"};
    ui::Label Label3{&GroupBox1, "Label3", "Dalla Data"};
    ui::MaskEdit maskDaData{&GroupBox1, "maskDaData", "!99/99/0000;1;_"};
    ui::Label Label4{&GroupBox1, "Label4", "alla Data"};
    ui::MaskEdit maskAData{&GroupBox1, "maskAData", "!99/99/0000;1;_"};
    ui::Label Label5{&GroupBox1, "Label5", "Cliente"};
    ui::Edit Edit1{&GroupBox1, "Edit1"};
    ui::Label Label6{&GroupBox1, "Label6", "Fornitore"};
    ui::Edit Edit2{&GroupBox1, "Edit2"};
    ui::Label Label7{&GroupBox1, "Label7", "Mod. Pagam."};
    ui::Edit Edit3{&GroupBox1, "Edit3"};
    ui::Label Label8{&GroupBox1, "Label8", "Reparto"};
    ui::Edit Edit4{&GroupBox1, "Edit4"};
    ui::Label Label9{&GroupBox1, "Label9", "Banca"};
    ui::DBLookupComboBox DBLookupComboBox4{&GroupBox1, "DBLookupComboBox4"};
    ui::RadioButton flagCassa{&GroupBox1, "flagCassa", "Cassa"};
    ui::RadioButton flagBanca{&GroupBox1, "flagBanca", "Banca"};
    ui::RadioButton flagFuoriCassa{&GroupBox1, "flagFuoriCassa", "Fuori Cassa"};
    ui::RadioButton FlagTutti{&GroupBox1, "FlagTutti", "Tutti"};
    ui::BitBtn BitBtn2{&GroupBox1, "BitBtn2", "cerca"};
    ui::BitBtn BitBtn3{&GroupBox1, "BitBtn3", "reset"};
    ui::GroupBox GroupBox2{this, "GroupBox2", "Totali"};
    ui::Label Label10{&GroupBox2, "Label10", "Totale Entrate"};
    ui::Label lblEntrate{&GroupBox2, "lblEntrate"};
    ui::Label Label11{&GroupBox2, "Label11", "Totale Uscite"};
    ui::Label lblUscite{&GroupBox2, "lblUscite"};
    ui::Label Label12{&GroupBox2, "Label12", "Totale"};
    ui::Label lblTotale{&GroupBox2, "lblTotale"};
    ui::DBGrid DBGrid1;
    listcard::LayoutMenu PopupMenu1{this, DBGrid1, "Form5_DBGrid1"};
    // Elimina (refused for a document's row while the option keeps documents in the cash book), Ricarica, the
    // sort.
    listcard::ListProtocol lista;

    void BitBtn2Click();
    void BitBtn3Click();
    void TotalizzaClick();
    void spdAvantiClick();
    void spdInserisciClick();
    void spdEliminaClick();
    // Table2 on the list's current row.
    void btnRequeryClick();

private:
    // Opens Table2's row on the card, then reads the list again, on the same row, with its totals.
    void apriRiga(bool nuova);
    bool resetting_ = false;
};

extern TForm5* Form5;
