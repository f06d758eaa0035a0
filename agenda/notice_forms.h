/*
 * Declares forms whose controls are plain public members, so one form can drive another directly:
 * step one calls Azzera on step two, and step two fills the item list and clienti of step three.
 * Controls that need a data source have no initializer here; the constructors bind them. Members
 * are built in declaration order, so toolbars and panels stand before the controls placed on them,
 * and the list protocol or card saving that ties them together comes last. The extern pointers at
 * the end are how the forms reach one another.
 */
#pragma once
// Notices: the templates' list and card, and the three steps that print one notice per chosen customer.
#include <vector>

#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/menu.h"
#include "shared/list_card.h"

class TfrmGrigliaAvvisi : public ui::Form {
public:
    explicit TfrmGrigliaAvvisi(ui::Application& app);
    listcard::ListToolBar ToolBar1{this};
    ui::Panel Panel1{this, "Panel1"};
    ui::Label Label1{&Panel1, "Label1", "Ricerca Per Descrizione"};
    ui::Edit Edit1{&Panel1, "Edit1"};
    ui::DBGrid DBGrid1;
    // Declared after DBGrid1 because it is handed the grid; moving it up would pass a grid that is
    // not built yet.
    listcard::LayoutMenu PopupMenu1{this, DBGrid1, "frmGrigliaAvvisi"};
    // Search, Avanti, Aggiungi (also the wizard's quick add: lista.insert()), Elimina, Ricarica.
    listcard::ListProtocol lista;
};

class TfrmAvvisi : public ui::Form {
public:
    explicit TfrmAvvisi(ui::Application& app);
    listcard::CardToolBar ToolBar1{this};
    ui::Panel Panel1{this, "Panel1"};
    ui::Label Label1{&Panel1, "Label1", "Descrizione"};
    ui::DBEdit DBEdit2;
    ui::Label Label2{&Panel1, "Label2", "Testo"};
    ui::DBMemo DBMemo1;
    // Holds the check that refuses a template without a Descrizione or a Testo. It takes the
    // toolbar and the panel by reference, so it stays below them.
    listcard::CardSaving salvataggio;
};

// Step 1: the text of the notice, typed or taken from a template.
class TfrmAvvisiClienti_Campi : public ui::Form {
public:
    explicit TfrmAvvisiClienti_Campi(ui::Application& app);
    ui::ToolBar ToolBar1{this, "ToolBar1"};
    ui::SpeedButton spdHelp{&ToolBar1, "spdHelp", "Aiuto"};
    ui::SpeedButton spdSalva{&ToolBar1, "spdSalva", "Salva"};
    ui::SpeedButton spdIndietro{&ToolBar1, "spdIndietro", "Indietro"};
    ui::SpeedButton btnContinua{&ToolBar1, "btnContinua", "Continua"};
    ui::Panel Panel1{this, "Panel1"};
    ui::Label Label2{&Panel1, "Label2", "Importa da un avviso già predisposto"};
    ui::DBLookupComboBox DBLookupComboBox1{&Panel1, "DBLookupComboBox1"};
    ui::SpeedButton SpeedButton6{&Panel1, "SpeedButton6", "+"};
    ui::Label Label1{&Panel1, "Label1", "Testo"};
    ui::DBMemo DBMemo1;
    // The outcome of the last spdSalvaClick: cleared when it starts, set when the text is empty or
    // cannot be stored. spdIndietroClick clears it too.
    bool salvataggioFallito = false;

    void DBLookupComboBox1Click();
    // The text checked and stored; false when it is empty.
    bool spdSalvaClick();
    void btnContinuaClick();
    void spdIndietroClick();
};

// Step 2: which customers.
class TfrmAvvisiClienti_Filtri : public ui::Form {
public:
    explicit TfrmAvvisiClienti_Filtri(ui::Application& app);
    ui::ToolBar ToolBar1{this, "ToolBar1"};
    ui::SpeedButton spdHelp{&ToolBar1, "spdHelp", "Aiuto"};
    ui::SpeedButton spdIndietro{&ToolBar1, "spdIndietro", "Indietro"};
    ui::SpeedButton btnContinua{&ToolBar1, "btnContinua", "Continua"};
    ui::GroupBox Panel1{this, "Panel1", "Filtri:"};
    ui::Label Label1{&Panel1, "Label1", "Mod. di pagamento"};
    ui::DBLookupComboBox DBLookupComboBox1{&Panel1, "DBLookupComboBox1"};
    ui::Label Label2{&Panel1, "Label2", "Categoria"};
    ui::DBLookupComboBox DBLookupComboBox3{&Panel1, "DBLookupComboBox3"};
    ui::Label Label3{&Panel1, "Label3", "Comune residenza"};
    ui::DBLookupComboBox DBLookupComboBox4{&Panel1, "DBLookupComboBox4"};
    ui::Label Label4{&Panel1, "Label4", "Provincia"};
    ui::DBLookupComboBox DBLookupComboBox2{&Panel1, "DBLookupComboBox2"};
    ui::Label Label5{&Panel1, "Label5", "Note"};
    ui::Edit Edit4{&Panel1, "Edit4"};
    ui::Label Label6{&Panel1, "Label6", "Da data scadenza"};
    // The box hands on its text as it stands, even a date typed in part. Telling an empty box from
    // an unfinished or impossible date is left to ClientiPerAvvisi.
    ui::MaskEdit maskDa{&Panel1, "maskDa", "!99/99/0000;1;_"};
    ui::Label Label7{&Panel1, "Label7", "Alla data scadenza"};
    ui::MaskEdit maskA{&Panel1, "maskA", "!99/99/0000;1;_"};
    ui::CheckBox CheckBox1{&Panel1, "CheckBox1", "Pubblica Amministrazione"};
    ui::CheckBox CheckBox2{&Panel1, "CheckBox2", "Pagamento effettuato"};

    // Every filter back to none.
    void Azzera();
    // Opens step three only when the filters can be used; a filter that finds nobody still opens
    // it, with an empty list.
    void btnContinuaClick();
};

// Step 3: the chosen customers, checked, and the print.
class TfrmAvvisiClienti_Griglia : public ui::Form {
public:
    explicit TfrmAvvisiClienti_Griglia(ui::Application& app);
    ui::ToolBar ToolBar1{this, "ToolBar1"};
    ui::SpeedButton spdHelp{&ToolBar1, "spdHelp", "Aiuto"};
    ui::SpeedButton spdIndietro{&ToolBar1, "spdIndietro", "Indietro"};
    ui::SpeedButton btnStampa{&ToolBar1, "btnStampa", "Stampa"};
    ui::CheckListBox CheckListBox1{this, "CheckListBox1"};
    ui::PopupMenu PopupMenu1{this, "PopupMenu1"};
    ui::MenuItem SelezionaTutti{&PopupMenu1, "SelezionaTutti", "Seleziona tutti"};
    ui::MenuItem NessunaSelezione{&PopupMenu1, "NessunaSelezione", "Nessuna selezione"};
    // The customer of each item, in the list's order: the key travels beside the item, never inside its text.
    std::vector<long long> clienti;

    // Run from the popup menu and also by step two, which calls it after filling the items so that
    // they start ticked.
    void SelezionaTuttiClick();
    void NessunaSelezioneClick();
    void btnStampaClick();
};

extern TfrmGrigliaAvvisi* frmGrigliaAvvisi;
extern TfrmAvvisi* frmAvvisi;
extern TfrmAvvisiClienti_Campi* frmAvvisiClienti_Campi;
extern TfrmAvvisiClienti_Filtri* frmAvvisiClienti_Filtri;
extern TfrmAvvisiClienti_Griglia* frmAvvisiClienti_Griglia;
