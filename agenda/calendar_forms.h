#pragma once
// The calendar: the list of appointments with its searches and iCalendar export, and the appointment card.
#include "platform/ui/application.h"
#include "platform/ui/back_end.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "shared/list_card.h"

class TfrmGrigliaCalendario : public ui::Form {
public:
    explicit TfrmGrigliaCalendario(ui::Application& app);

    listcard::ListToolBar ToolBar1{this};
    ui::SpeedButton SpeedButton4{&ToolBar1, "SpeedButton4", "Esporta Calendario"};
    ui::GroupBox GroupBox1{this, "GroupBox1", "Ricerca per"};
    ui::Label Label1{&GroupBox1, "Label1", "Personale"};
    ui::Edit Edit1{&GroupBox1, "Edit1"};
    ui::Label Label3{&GroupBox1, "Label3", "Tipologia"};
    ui::Edit Edit3{&GroupBox1, "Edit3"};
    ui::Label Label4{&GroupBox1, "Label4", "Cliente"};
    ui::Edit Edit4{&GroupBox1, "Edit4"};
    ui::Label Label5{&GroupBox1, "Label5", "Note"};
    ui::Edit Edit5{&GroupBox1, "Edit5"};
    ui::Label Label6{&GroupBox1, "Label6", "Dalla Data"};
    ui::MaskEdit maskDaData{&GroupBox1, "maskDaData", "!99/99/0000;1;_"};
    ui::Label Label7{&GroupBox1, "Label7", "alla Data"};
    ui::MaskEdit maskAData{&GroupBox1, "maskAData", "!99/99/0000;1;_"};
    ui::Label Label2{&GroupBox1, "Label2", "Giorno"};
    ui::MonthCalendar MonthCalendar1{&GroupBox1, "MonthCalendar1"};
    ui::BitBtn BitBtn2{&GroupBox1, "BitBtn2", "cerca"};
    ui::BitBtn BitBtn3{&GroupBox1, "BitBtn3", "reset"};
    ui::DBGrid DBGrid1;
    listcard::LayoutMenu PopupMenu1{this, DBGrid1, "frmGrigliaCalendario"};
    ui::FileDialog SaveDialog1{.kind = ui::FileDialogKind::Save, .filter = "Files Ical|*.ics",
                               .fileName = "Calendario.ics"};

    // A day was picked on the month calendar since the last reset.
    bool giornoScelto = false;

    // Search on "cerca", Enter and a day; Avanti; Elimina; Ricarica. Aggiungi is the list's own.
    listcard::ListProtocol lista;

    void BitBtn2Click();
    void BitBtn3Click();
    void MonthCalendar1Click();
    // A new entry, not stored until its card saves it.
    void spdInserisciClick();
    void SpeedButton4Click();
};

class TfrmCalendario : public ui::Form {
public:
    explicit TfrmCalendario(ui::Application& app);

    listcard::CardToolBar ToolBar1{this};
    ui::Panel Panel1{this, "Panel1"};
    ui::Label Label1{&Panel1, "Label1", "Data"};
    ui::DBEdit DBEdit1;
    ui::Label Label2{&Panel1, "Label2", "Data avviso"};
    ui::DBEdit DBEdit2;
    ui::Label Label4{&Panel1, "Label4", "Tipologia"};
    ui::DBLookupComboBox DBLookupComboBox4{&Panel1, "DBLookupComboBox4"};
    ui::SpeedButton SpeedButton7{&Panel1, "SpeedButton7", "+"};
    ui::SpeedButton SpeedButton8{&Panel1, "SpeedButton8", "..."};
    ui::Label Label5{&Panel1, "Label5", "Personale"};
    ui::DBLookupComboBox DBLookupComboBox3{&Panel1, "DBLookupComboBox3"};
    ui::SpeedButton SpeedButton5{&Panel1, "SpeedButton5", "+"};
    ui::SpeedButton SpeedButton6{&Panel1, "SpeedButton6", "..."};
    ui::Label Label6{&Panel1, "Label6", "Cliente"};
    ui::DBLookupComboBox DBLookupComboBox2{&Panel1, "DBLookupComboBox2"};
    ui::SpeedButton SpeedButton2{&Panel1, "SpeedButton2", "+"};
    ui::SpeedButton SpeedButton4{&Panel1, "SpeedButton4", "..."};
    ui::Label Label3{&Panel1, "Label3", "Note"};
    ui::DBEdit DBEdit3;
    ui::DBCheckBox DBCheckBox1;

    // Salva (the checks before anything is stored), Indietro; Annulla is the card's own.
    listcard::CardSaving salvataggio;

    // Annulla: the new entry, not stored yet, dropped; no stored row is touched.
    void spdAnnullaClick();
};

extern TfrmGrigliaCalendario* frmGrigliaCalendario;
extern TfrmCalendario* frmCalendario;
