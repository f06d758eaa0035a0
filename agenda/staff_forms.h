/*
 * Lays out six forms as classes whose controls are members, so building a form builds its window
 * from top to bottom. Each control with an initialiser is handed the address of its container, and
 * C++ constructs members in declaration order, so a container has to stand above what goes inside
 * it. The list form leads to one member; the member's card spreads his data over six tabs, and
 * three of those hold grids whose rows have small cards of their own. Pay figures, deletes and the
 * calendar's names have their rules in agenda/staff_rules, contact files in agenda/staff_vcard.
 */
#pragma once
// The staff register: the list, the card with its deadlines, costs and salaries, the three small cards of those
// rows and the print menu of the register's reports.
#include "platform/ui/application.h"
#include "platform/ui/back_end.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/menu.h"
#include "shared/form_services.h"
#include "shared/list_card.h"

// The second base lets code that knows just StaffRegister add a member or show one, without
// depending on this form. The members are handed `this`, each other's addresses and a reference to
// the grid, so a form has to stay at the address where it was built: do not copy or move it.
class TfrmGrigliaPersonale : public ui::Form, public StaffRegister {
public:
    explicit TfrmGrigliaPersonale(ui::Application& app);

    listcard::ListToolBar ToolBar1{this};
    ui::SpeedButton btImportaVCard{&ToolBar1, "btImportaVCard", "Importa Vcard"};
    ui::SpeedButton btEsportaVCard{&ToolBar1, "btEsportaVCard", "Esporta Vcard"};
    ui::SpeedButton spdCopyEmail{&ToolBar1, "spdCopyEmail", "Copia Email"};
    ui::SpeedButton spdEmail{&ToolBar1, "spdEmail", "Invia Email"};
    ui::Panel Panel1{this, "Panel1"};
    ui::Label Label1{&Panel1, "Label1", "Personale"};
    ui::Edit Edit2{&Panel1, "Edit2"};
    ui::Label Label2{&Panel1, "Label2", "Cellulare"};
    ui::Edit Edit3{&Panel1, "Edit3"};
    ui::Label Label3{&Panel1, "Label3", "Indirizzo"};
    ui::Edit Edit1{&Panel1, "Edit1"};
    ui::Label Label4{&Panel1, "Label4", "Telefono"};
    ui::Edit Edit4{&Panel1, "Edit4"};
    // No initialiser here, so whatever arguments the grid takes come from the constructor's
    // initialiser list. It is still built at this place in the order, before the menu that
    // receives a reference to it, and destroyed after that menu.
    ui::DBGrid DBGrid1;
    // Every layout menu in this header has a text of its own, made of a form's name and a grid's.
    // A menu copied for a new grid needs a new text too.
    listcard::LayoutMenu PopupMenu1{this, DBGrid1, "frmGrigliaPersonale_Griglia"};
    // An extra command hung on the grid's layout menu, hence its place after PopupMenu1. Several
    // chosen members suit the contact export, since agenda::EsportaPersonale takes a list of keys
    // and writes the cards in the order of that list.
    ui::MenuItem Selezionatutti1{&PopupMenu1, "Selezionatutti1", "Seleziona tutti"};
    // Designated initialisers must follow the order of the struct's own fields, so `kind` stays
    // before `filter` in both dialogs. In the filter, the text before the bar is the caption and
    // the text after it the file pattern.
    ui::FileDialog SaveDialog1{.kind = ui::FileDialogKind::Save, .filter = "Vcard|*.vcf"};
    ui::FileDialog OpenDialog1{.kind = ui::FileDialogKind::Open, .filter = "Vcard|*.vcf"};

    // Search, Avanti, Aggiungi (lista.insert()), Ricarica; Elimina is the list's own.
    listcard::ListProtocol lista;

    // The member and his deadlines, costs and salaries deleted in one transaction, or refused with the reason;
    // after the question when `chiedi` (Elimina asks).
    void eliminaPersonale(bool chiedi);
    // The current member's deadlines, costs and salaries into the card's three queries.
    void btnRequeryClick();
    void spdEmailClick();
    void spdCopyEmailClick();
    void btEsportaVCardClick();
    // The rules of the import are in agenda::ImportaPersonale, which puts its question about a
    // member already present through a callback. It calls back before it opens its transaction, so
    // a dialog shown from there keeps no transaction waiting on the user.
    void btImportaVCardClick();

    void addStaffMember() override;
    void showStaffCard(long long id) override;
};

// The numbers in the component names follow neither the tabs nor the tables: DBGrid2 shows the
// deadlines, DBGrid4 the costs and DBGrid1 the salaries. DBGrid1 and ToolBar1 are also names of
// different controls on the list form, so check the class before wiring a handler.
class TfrmPersonaleDettaglio : public ui::Form {
public:
    explicit TfrmPersonaleDettaglio(ui::Application& app);

    listcard::CardToolBar ToolBar1{this};
    ui::SpeedButton spdStampa{&ToolBar1, "spdStampa", "Stampa"};
    ui::PageControl PageControl1{this, "PageControl1"};
    ui::TabSheet TabSheet1{&PageControl1, "TabSheet1", "  Generale  "};
    ui::TabSheet TabSheet2{&PageControl1, "TabSheet2", "  Dati Economici  "};
    ui::TabSheet TabSheet3{&PageControl1, "TabSheet3", "  Documenti  "};
    ui::TabSheet TabSheet4{&PageControl1, "TabSheet4", "  Scadenze  "};
    ui::TabSheet TabSheet5{&PageControl1, "TabSheet5", "  Costi  "};
    ui::TabSheet TabSheet6{&PageControl1, "TabSheet6", "  Stipendi  "};

    // Generale.
    ui::Label lblId{&TabSheet1, "lblId", "Cod. Operatore"};
    // Like the other boxes without braces, this one gets any arguments from the constructor's
    // initialiser list. The order of that list changes nothing: construction follows the order of
    // these declarations.
    ui::DBEdit DBEditId;
    ui::Label lblCodice{&TabSheet1, "lblCodice", "Codice"};
    ui::DBEdit DBEditCodice;
    ui::Label lblPersonale{&TabSheet1, "lblPersonale", "Rag. Sociale Descrizione"};
    // The Personale column holds the full name as one text, apart from the boxes for surname and
    // given name. The contact import writes and matches that column alone: a card for Rossi, Mario
    // stores "Rossi Mario" there and leaves separate surname and given name columns untouched.
    ui::DBEdit DBEditPersonale;
    ui::Label lblCognome{&TabSheet1, "lblCognome", "Cognome"};
    ui::DBEdit DBEditCognome;
    ui::Label lblNome{&TabSheet1, "lblNome", "Nome"};
    ui::DBEdit DBEditNome;
    ui::Label lblTitolo{&TabSheet1, "lblTitolo", "Titolo"};
    ui::DBEdit DBEditTitolo;
    ui::Label lblCategoria{&TabSheet1, "lblCategoria", "Categoria"};
    ui::DBLookupComboBox DBLookupCategoria{&TabSheet1, "DBLookupCategoria"};
    // The "..." and "+" buttons belong to the lookup declared just above them, and their numbers
    // do not show it: 7 and 10 go with the category, 8 and 9 with the town, 4 and 5 with the
    // document type.
    ui::SpeedButton SpeedButton7{&TabSheet1, "SpeedButton7", "..."};
    ui::SpeedButton SpeedButton10{&TabSheet1, "SpeedButton10", "+"};
    ui::Label lblEori{&TabSheet1, "lblEori", "Cod. Eori"};
    ui::DBEdit DBEditEori;
    ui::Label lblCodFisc{&TabSheet1, "lblCodFisc", "Cod. Fiscale"};
    ui::DBEdit DBEditCodFisc;
    ui::Label lblIva{&TabSheet1, "lblIva", "Partita iva"};
    ui::DBEdit DBEditIva;
    ui::Label lblNazione{&TabSheet1, "lblNazione", "Nazione"};
    ui::DBLookupComboBox DBLookupNazione{&TabSheet1, "DBLookupNazione"};
    ui::Label lblComune{&TabSheet1, "lblComune", "Comune"};
    // A member's row refers to his town by Comune_Id, and the town's name is in Comuni, so this is
    // a choice from a list and not free text. The contact export follows the same key and takes
    // the postcode from Comuni as well.
    ui::DBLookupComboBox DBLookupComune{&TabSheet1, "DBLookupComune"};
    ui::SpeedButton SpeedButton8{&TabSheet1, "SpeedButton8", "..."};
    ui::SpeedButton SpeedButton9{&TabSheet1, "SpeedButton9", "+"};
    ui::Label lblCap{&TabSheet1, "lblCap", "Cap"};
    ui::DBEdit DBEditCap;
    ui::Label lblIndirizzo{&TabSheet1, "lblIndirizzo", "Indirizzo"};
    ui::DBEdit DBEditIndirizzo;
    // The degree sign lies outside ASCII, so the caption's bytes depend on the encoding this file
    // is saved in. Keep that encoding when editing.
    ui::Label lblNumero{&TabSheet1, "lblNumero", "N°"};
    ui::DBEdit DBEditNumero;
    ui::Label lblTel{&TabSheet1, "lblTel", "Telefono"};
    ui::DBEdit DBEditTel;
    ui::Label lblTel2{&TabSheet1, "lblTel2", "Telefono2"};
    ui::DBEdit DBEditTel2;
    ui::Label lblFax{&TabSheet1, "lblFax", "Fax"};
    ui::DBEdit DBEditFax;
    ui::Label lblCell{&TabSheet1, "lblCell", "Cellulare"};
    ui::DBEdit DBEditCell;
    ui::Label lblEmail{&TabSheet1, "lblEmail", "Email"};
    ui::DBEdit DBEditEmail;
    ui::Label lblSkype{&TabSheet1, "lblSkype", "Skype"};
    ui::DBEdit DBEditSkype;
    ui::Label lblCartella{&TabSheet1, "lblCartella", "Cartella Dati"};
    ui::DBEdit DBEditCartella;
    ui::SpeedButton SpeedButton11{&TabSheet1, "SpeedButton11", "..."};
    ui::SpeedButton SpeedButton12{&TabSheet1, "SpeedButton12", "Apri"};
    ui::Label lblNote{&TabSheet1, "lblNote", "Note"};
    ui::DBEdit DBEditNote;
    ui::DBCheckBox DBCheckPrivacy;
    // Members created by the contact import start with Annullato set to false; an import that
    // updates an existing member leaves the mark as it is.
    ui::DBCheckBox DBCheckAnnullato;

    // Dati Economici.
    ui::Label lblPaga{&TabSheet2, "lblPaga", "Paga mensile"};
    ui::DBEdit DBEditPaga;
    ui::Label lblGiornaliera{&TabSheet2, "lblGiornaliera", "Tariffa Giornaliera"};
    ui::DBEdit DBEditGiornaliera;
    ui::Button Button1{&TabSheet2, "Button1", "Calcola"};
    ui::Label lblOraria{&TabSheet2, "lblOraria", "Tariffa Oraria"};
    ui::DBEdit DBEditOraria;
    ui::Button Button2{&TabSheet2, "Button2", "Calcola"};
    ui::Label lblBanca{&TabSheet2, "lblBanca", "Banca"};
    ui::DBEdit DBEditBanca;
    ui::Label lblIban{&TabSheet2, "lblIban", "Iban"};
    ui::DBEdit DBEditIban;

    // Documenti.
    ui::Label lblAssunzione{&TabSheet3, "lblAssunzione", "Data Assunzione"};
    ui::DBEdit DBEditAssunzione;
    ui::Label lblFine{&TabSheet3, "lblFine", "Data F. Rapporto"};
    ui::DBEdit DBEditFine;
    ui::Label lblDocTipo{&TabSheet3, "lblDocTipo", "Tipo Documento"};
    ui::DBLookupComboBox DBLookupDocTipo{&TabSheet3, "DBLookupDocTipo"};
    ui::SpeedButton SpeedButton4{&TabSheet3, "SpeedButton4", "..."};
    ui::SpeedButton SpeedButton5{&TabSheet3, "SpeedButton5", "+"};
    ui::Label lblDocumento{&TabSheet3, "lblDocumento", "n° Documento"};
    ui::DBEdit DBEditDocumento;
    ui::Label lblLicenza{&TabSheet3, "lblLicenza", "N° Licenza guida"};
    ui::DBEdit DBEditLicenza;
    ui::Label lblCqc{&TabSheet3, "lblCqc", "CQC"};
    ui::DBEdit DBEditCqc;
    ui::Label lblTachigrafo{&TabSheet3, "lblTachigrafo", "Tachigrafo"};
    ui::DBEdit DBEditTachigrafo;
    ui::Label lblNascita{&TabSheet3, "lblNascita", "Data Nascita"};
    ui::DBEdit DBEditNascita;
    ui::Label lblLuogo{&TabSheet3, "lblLuogo", "Luogo di Nascita"};
    ui::DBLookupComboBox DBLookupLuogo{&TabSheet3, "DBLookupLuogo"};
    ui::Label lblStato{&TabSheet3, "lblStato", "Stato Nascita"};
    ui::DBLookupComboBox DBLookupStato{&TabSheet3, "DBLookupStato"};
    ui::Label lblCittadinanza{&TabSheet3, "lblCittadinanza", "Cittadinanza"};
    ui::DBLookupComboBox DBLookupCittadinanza{&TabSheet3, "DBLookupCittadinanza"};
    // The permit's four fields take this box as their parent, while the passport labels further
    // down return to the tab itself. A field added to the permit must be given the box, or it
    // lands outside the frame.
    ui::GroupBox GroupBoxPermesso{&TabSheet3, "GroupBoxPermesso", "Permesso di soggiorno"};
    ui::Label lblQuestura{&GroupBoxPermesso, "lblQuestura", "Questura di"};
    ui::DBEdit DBEditQuestura;
    ui::Label lblPermNumero{&GroupBoxPermesso, "lblPermNumero", "Numero"};
    ui::DBEdit DBEditPermNumero;
    ui::Label lblPermData{&GroupBoxPermesso, "lblPermData", "Data"};
    ui::DBEdit DBEditPermData;
    ui::Label lblPermScadenza{&GroupBoxPermesso, "lblPermScadenza", "Scadenza"};
    ui::DBEdit DBEditPermScadenza;
    ui::Label lblPassaporto{&TabSheet3, "lblPassaporto", "Passap. Numero"};
    ui::DBEdit DBEditPassaporto;
    ui::Label lblRilascio{&TabSheet3, "lblRilascio", "Data Rilascio"};
    ui::DBEdit DBEditRilascio;

    // Scadenze, Costi, Stipendi.
    ui::GroupBox GroupBox1{&TabSheet4, "GroupBox1"};
    ui::ToolBar ToolBar2{&GroupBox1, "ToolBar2"};
    ui::SpeedButton spdInserisciDett{&ToolBar2, "spdInserisciDett", "Aggiungi"};
    ui::SpeedButton spdEliminaDett{&ToolBar2, "spdEliminaDett", "Elimina"};
    ui::SpeedButton spdAvantiDett{&ToolBar2, "spdAvantiDett", "Modifica"};
    ui::SpeedButton SpeedButton6{&ToolBar2, "SpeedButton6", "Stampa"};
    ui::DBGrid DBGrid2;
    listcard::LayoutMenu PopupMenuScadenze{this, DBGrid2, "frmPersonaleDettaglio_DBGrid2"};
    ui::GroupBox GroupBox2{&TabSheet5, "GroupBox2"};
    ui::ToolBar ToolBar3{&GroupBox2, "ToolBar3"};
    ui::SpeedButton SpeedButton19{&ToolBar3, "SpeedButton19", "Aggiungi"};
    ui::SpeedButton SpeedButton18{&ToolBar3, "SpeedButton18", "Elimina"};
    ui::SpeedButton SpeedButton21{&ToolBar3, "SpeedButton21", "Modifica"};
    ui::SpeedButton SpeedButton23{&ToolBar3, "SpeedButton23", "Stampa"};
    ui::DBGrid DBGrid4;
    listcard::LayoutMenu PopupMenuCosti{this, DBGrid4, "frmPersonaleDettaglio_DBGrid4"};
    ui::GroupBox GroupBox3{&TabSheet6, "GroupBox3"};
    ui::ToolBar ToolBar4{&GroupBox3, "ToolBar4"};
    ui::SpeedButton SpeedButton14{&ToolBar4, "SpeedButton14", "Aggiungi"};
    ui::SpeedButton SpeedButton13{&ToolBar4, "SpeedButton13", "Elimina"};
    ui::SpeedButton SpeedButton16{&ToolBar4, "SpeedButton16", "Modifica"};
    ui::DBGrid DBGrid1;
    listcard::LayoutMenu PopupMenuStipendi{this, DBGrid1, "frmPersonaleDettaglio_DBGrid1"};

    // Salva (the checks, the name into the calendar in the same transaction), Indietro; Annulla is the card's own.
    listcard::CardSaving salvataggio;
    // The name box was typed into since the last save.
    bool nomeModificato = false;

    // "Calcola" beside the day rate. The matching rule, agenda::TariffaGiornaliera, gives no value
    // for a pay of 0 or less, so its result has to be tested before use.
    void Button1Click();
    // "Calcola" beside the hourly rate. agenda::TariffaOraria starts from the day rate and not
    // from the monthly pay, so the day rate has to be settled first.
    void Button2Click();
    void PageControl1Change();
    void spdAnnullaClick();
    void spdStampaClick();
    void SpeedButton11Click();
    void SpeedButton12Click();
    // Aggiungi of the three tabs.
    void spdInserisciDettClick();
    void SpeedButton19Click();
    void SpeedButton14Click();

private:
    bool controlla();
    // The query and the question are parameters, so one routine can serve tabs that differ just in
    // these two. The query must stand on the row to delete.
    void eliminaRiga(db::Query& q, const char* domanda);
};

// One row of PersonaleCosti. The member's list is ordered by Data, newest first, so correcting the
// date can move the row. SpeedButton8 and SpeedButton9 belong to the cost type here, whereas on
// the member's card the same names belong to the town.
class TfrmPersonaleCosti : public ui::Form {
public:
    explicit TfrmPersonaleCosti(ui::Application& app);
    listcard::CardToolBar ToolBar1{this};
    ui::Panel Panel1{this, "Panel1"};
    ui::Label Label1{&Panel1, "Label1", "Data"};
    ui::DBEdit DBEdit1;
    ui::Label Label2{&Panel1, "Label2", "Importo"};
    ui::DBEdit DBEdit2;
    ui::Label Label3{&Panel1, "Label3", "Tipologia"};
    ui::DBLookupComboBox DBLookupComboBox2{&Panel1, "DBLookupComboBox2"};
    ui::SpeedButton SpeedButton8{&Panel1, "SpeedButton8", "..."};
    ui::SpeedButton SpeedButton9{&Panel1, "SpeedButton9", "+"};
    ui::Label Label4{&Panel1, "Label4", "Note"};
    ui::DBEdit DBEdit3;
    listcard::CardSaving salvataggio;
};

// One row of PersonaleScadenze, with two separate dates: the deadline itself and the notice. The
// member's list is ordered by the deadline, so a change of the notice date does not move the row.
class TfrmPersonaleScadenze : public ui::Form {
public:
    explicit TfrmPersonaleScadenze(ui::Application& app);
    listcard::CardToolBar ToolBar1{this};
    ui::Panel Panel1{this, "Panel1"};
    ui::Label Label1{&Panel1, "Label1", "Tipologia"};
    ui::DBLookupComboBox DBLookupComboBox4{&Panel1, "DBLookupComboBox4"};
    ui::SpeedButton SpeedButton5{&Panel1, "SpeedButton5", "..."};
    ui::SpeedButton SpeedButton3{&Panel1, "SpeedButton3", "+"};
    ui::Label Label2{&Panel1, "Label2", "Descrizione"};
    ui::DBEdit DBEdit1;
    ui::Label Label3{&Panel1, "Label3", "Data Scadenza"};
    ui::DBEdit DBEdit2;
    ui::Label Label4{&Panel1, "Label4", "Data Avviso"};
    ui::DBEdit DBEdit3;
    ui::Label Label5{&Panel1, "Label5", "Note"};
    ui::DBEdit DBEdit4;
    ui::DBCheckBox DBCheckBox1;
    listcard::CardSaving salvataggio;
};

// One row of PersonaleStipendi. Year and month say which salary it is and order the member's list;
// the payment date is separate. A salary for December 2023 paid in January 2024 is therefore
// listed under 2023.
class TfrmPersonaleStipendi : public ui::Form {
public:
    explicit TfrmPersonaleStipendi(ui::Application& app);
    listcard::CardToolBar ToolBar1{this};
    ui::Panel Panel1{this, "Panel1"};
    ui::Label Label1{&Panel1, "Label1", "Anno"};
    ui::DBEdit DBEditAnno;
    ui::Label Label2{&Panel1, "Label2", "Mese"};
    ui::DBComboBox DBComboMese;
    ui::Label Label3{&Panel1, "Label3", "Data Pagamento"};
    ui::DBEdit DBEditDataPagamento;
    ui::Label Label4{&Panel1, "Label4", "Importo bonifico"};
    ui::DBEdit DBEditBonifico;
    ui::Label Label5{&Panel1, "Label5", "Giorni"};
    ui::DBEdit DBEditGiorni;
    ui::Label Label6{&Panel1, "Label6", "Base"};
    ui::DBEdit DBEditBase;
    ui::Label Label7{&Panel1, "Label7", "Trasferta"};
    ui::DBEdit DBEditTrasferta;
    ui::Label Label8{&Panel1, "Label8", "Addebiti"};
    ui::DBEdit DBEditAddebiti;
    ui::Label Label9{&Panel1, "Label9", "Accrediti"};
    ui::DBEdit DBEditAccrediti;
    ui::Label Label10{&Panel1, "Label10", "Assegni"};
    ui::DBEdit DBEditAssegni;
    ui::Label Label11{&Panel1, "Label11", "Totale"};
    ui::DBEdit DBEditTotale;
    ui::Button Button1{&Panel1, "Button1", "Calcola"};
    ui::Label Label12{&Panel1, "Label12", "Descizione Addebiti"};
    ui::DBMemo DBMemoAddebiti;
    ui::Label Label13{&Panel1, "Label13", "Descrizione Accrediti"};
    ui::DBMemo DBMemoAccrediti;
    ui::Label Label14{&Panel1, "Label14", "Note"};
    ui::DBEdit DBEditNote;
    listcard::CardSaving salvataggio;
    // "Calcola": the partial total of the row being edited.
    void Button1Click();
};

// A menu of buttons with no data-bound control and no CardSaving, so there is nothing here to save
// or cancel. The button names do not follow their places: BitBtn2 is the costs and BitBtn1 the
// salaries by month.
class TfrmStampaPersonale : public ui::Form {
public:
    explicit TfrmStampaPersonale(ui::Application& app);
    ui::ToolBar ToolBar1{this, "ToolBar1"};
    ui::SpeedButton spdHelp{&ToolBar1, "spdHelp", "Aiuto"};
    ui::SpeedButton spdIndietro{&ToolBar1, "spdIndietro", "Indietro"};
    ui::Panel Panel1{this, "Panel1"};
    ui::BitBtn btnStampePersonale{&Panel1, "btnStampePersonale", "Personale"};
    ui::BitBtn BitBtn2{&Panel1, "BitBtn2", "Costi"};
    ui::BitBtn btnStampaPersonaleStipendi{&Panel1, "btnStampaPersonaleStipendi", "Stipendi"};
    ui::BitBtn BitBtn1{&Panel1, "BitBtn1", "Stipendi x mese"};
    ui::BitBtn BitBtn3{&Panel1, "BitBtn3", "Stipendi x Descrizioni"};
    ui::BitBtn BitBtn4{&Panel1, "BitBtn4", "Scadenze"};
};

// Declarations only: each pointer needs exactly one definition in a source file. They are plain
// pointers and destroy nothing by themselves, so a form must exist before code goes through its
// pointer, and the pointer must not be used after the form is gone.
extern TfrmGrigliaPersonale* frmGrigliaPersonale;
extern TfrmPersonaleDettaglio* frmPersonaleDettaglio;
extern TfrmPersonaleCosti* frmPersonaleCosti;
extern TfrmPersonaleScadenze* frmPersonaleScadenze;
extern TfrmPersonaleStipendi* frmPersonaleStipendi;
extern TfrmStampaPersonale* frmStampaPersonale;
