/*
 * Declares a form whose bound controls edit one shared row, grouped by parent: general fields on
 * Panel1, the others on the tabs of PageControl1. The edits and check boxes bound to a column have
 * no initializer here because the constructor's list gives them source and column, while the
 * combos are created here and bound in the constructor's body. Declaration order is construction
 * order, so a parent has to stand above its children. A caller runs ApriListe, then shows the
 * window; bitSalvaClick serves both the button and the closing question.
 */
#pragma once
// The company window: the one row of `ditta` (the data module's Table12) with its seat, contacts, professional
// register, permanent establishment and registration tabs, and the two editors of the company's invoice parties.
#include <string>

#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/form.h"

// The company's VAT number is checked as an Italian one: the seat is in Italy or its country is not given.
bool PartitaIvaDaControllare(const std::string& idPaese);

// Keeps no copy of the company's data: pending edits live in form_DB->Table12, where other users
// of that query meet them too. What the form itself remembers is the state of the password edit.
// The event handlers capture this, so the object must stay at one address while its controls live.
class TfrmDitta : public ui::Form {
public:
    // Needs form_DB already created, since its connection goes to the queries and its data sources
    // to the controls.
    explicit TfrmDitta(ui::Application& app);

    // The code lists owned by this form, each query declared just before the source that takes its
    // address. Countries, provinces and municipalities come from the data module instead.
    db::Query TablePA_RegimeFiscale;
    db::DataSource SourcePA_RegimeFiscale{&TablePA_RegimeFiscale};
    db::Query TablePA_IscrizRea_SocioUnico;
    db::DataSource SourcePA_IscrizRea_SocioUnico{&TablePA_IscrizRea_SocioUnico};
    db::Query TablePA_IscrizRea_StatoLiquidazione;
    db::DataSource SourcePA_IscrizRea_StatoLiquidazione{&TablePA_IscrizRea_StatoLiquidazione};

    ui::ToolBar ToolBar1{this, "ToolBar1"};
    ui::SpeedButton bitSalva{&ToolBar1, "bitSalva", "Salva"};

    ui::Panel Panel1{this, "Panel1"};
    ui::Label Label1{&Panel1, "Label1", "Ragione Sociale"};
    ui::DBEdit DBEdit1;
    ui::Label Label8{&Panel1, "Label8", "P.Iva"};
    ui::DBEdit DBEdit8;
    ui::Label Label10{&Panel1, "Label10", "Cod Fiscale"};
    ui::DBEdit DBEdit10;
    ui::DBCheckBox DBCheckBox1;
    ui::Label Label23{&Panel1, "Label23", "Titolo"};
    ui::DBEdit DBEdit23;
    ui::Label Label22{&Panel1, "Label22", "Cognome"};
    ui::DBEdit DBEdit22;
    ui::Label Label25{&Panel1, "Label25", "Nome"};
    ui::DBEdit DBEdit25;
    ui::Label Label24{&Panel1, "Label24", "CodEori"};
    ui::DBEdit DBEdit24;
    ui::Label Label3{&Panel1, "Label3", "Regime fiscale"};
    ui::DBLookupComboBox DBLookupComboBox3{&Panel1, "DBLookupComboBox3"};
    ui::Label Label35{&Panel1, "Label35", "Rif. Amministraz."};
    ui::DBEdit DBEdit35;
    // The codes are in the caption because the field is a plain edit and offers no list.
    ui::Label Label34{&Panel1, "Label34", "Soggetto emittente: Vuoto normale, CC CessComm, TZ=Terzo"};
    ui::DBEdit DBEdit34;
    ui::Label Label21{&Panel1, "Label21", "Codice Sdi"};
    ui::DBEdit DBEdit21;
    ui::Label Label19{&Panel1, "Label19", "Pec"};
    ui::DBEdit DBEdit19;
    ui::Label Label11{&Panel1, "Label11", "Cellulare"};
    ui::DBEdit DBEdit11;
    ui::Label Label12{&Panel1, "Label12", "Internet"};
    ui::DBEdit DBEdit12;
    ui::Label Label18{&Panel1, "Label18", "Responsabile Dati"};
    ui::DBEdit DBEdit18;
    ui::Label Label20{&Panel1, "Label20", "Altri dati"};
    ui::DBEdit DBEdit20;
    ui::DBCheckBox DBCheckBox2;
    ui::DBCheckBox DBCheckBox3;
    ui::Label Label13{&Panel1, "Label13", "campo Univoco Articoli"};
    ui::DBEdit DBEdit13;
    ui::Label Label17{&Panel1, "Label17", "NomeHost"};
    ui::DBEdit DBEdit17;
    ui::Label Label14{&Panel1, "Label14", "NomeDbOnline"};
    ui::DBEdit DBEdit14;
    ui::Label Label16{&Panel1, "Label16", "Utente"};
    ui::DBEdit DBEdit16;
    ui::Label Label15{&Panel1, "Label15", "PasswordDbOnline"};
    // Masked, and not bound: the column holds the password encrypted.
    ui::Edit DBEdit15{&Panel1, "DBEdit15"};
    // These two act as links: a click opens the editor of that party, and no field of this window
    // belongs to them.
    ui::Label Label46{&Panel1, "Label46", "Rappresentante fiscale"};
    ui::Label Label33{&Panel1, "Label33", "Terzo intermediario"};

    ui::PageControl PageControl1{this, "PageControl1"};
    ui::TabSheet tabSede{&PageControl1, "tabSede", "Sede"};
    ui::Label Label5{&tabSede, "Label5", "Nazione"};
    // Writes IdPaese, which decides whether the number in DBEdit8, over on Panel1, is checked as
    // an Italian one when that field is left.
    ui::DBLookupComboBox DBLookupComboBox5{&tabSede, "DBLookupComboBox5"};
    ui::Label Label2{&tabSede, "Label2", "Indirizzo"};
    ui::DBEdit DBEdit2;
    ui::Label Label4{&tabSede, "Label4", "Numero"};
    ui::DBEdit DBEdit3;
    ui::Label Label6{&tabSede, "Label6", "comune"};
    // A choice here also fills Cap and Provincia below, where the list has them; both remain plain
    // edits that can be corrected by hand.
    ui::DBLookupComboBox DBLookupComboBox1{&tabSede, "DBLookupComboBox1"};
    // Takes back in one step the municipality and what its choice filled in.
    ui::Button Button4{&tabSede, "Button4", "Cancella"};
    ui::Label Label7{&tabSede, "Label7", "Cap"};
    ui::DBEdit DBEdit4;
    ui::Label Label9{&tabSede, "Label9", "Provincia"};
    ui::DBEdit DBEdit5;

    ui::TabSheet tabContatti{&PageControl1, "tabContatti", "Contatti"};
    ui::Label Label26{&tabContatti, "Label26", "Telefono"};
    ui::DBEdit DBEdit6;
    ui::Label Label27{&tabContatti, "Label27", "Fax"};
    ui::DBEdit DBEdit7;
    ui::Label Label28{&tabContatti, "Label28", "E-mail"};
    ui::DBEdit DBEdit9;
    ui::DBCheckBox DBCheckBox4;

    ui::TabSheet tabAlbo{&PageControl1, "tabAlbo", "Albo Professionale"};
    ui::Label Label29{&tabAlbo, "Label29", "Provincia albo"};
    ui::DBLookupComboBox DBLookupComboBox4{&tabAlbo, "DBLookupComboBox4"};
    ui::Label Label30{&tabAlbo, "Label30", "Albo Profess."};
    ui::DBEdit DBEdit26;
    ui::Label Label31{&tabAlbo, "Label31", "N° Iscriz. albo"};
    ui::DBEdit DBEdit27;
    ui::Label Label32{&tabAlbo, "Label32", "Data Iscriz. albo"};
    ui::DBEdit DBEdit28;

    ui::TabSheet tabStabile{&PageControl1, "tabStabile", "Stabile Organizzazione"};
    ui::DBCheckBox DBCheckBox5;
    ui::Label Label36{&tabStabile, "Label36", "Nazione"};
    ui::DBLookupComboBox DBLookupComboBox8{&tabStabile, "DBLookupComboBox8"};
    ui::Label Label37{&tabStabile, "Label37", "Indirizzo"};
    ui::DBEdit DBEdit29;
    ui::Label Label38{&tabStabile, "Label38", "N° Civico"};
    ui::DBEdit DBEdit30;
    ui::Label Label39{&tabStabile, "Label39", "Comune"};
    // Unlike the seat's municipality, this one fills nothing else: CAP and province have to be
    // entered on their own.
    ui::DBLookupComboBox DBLookupComboBox9{&tabStabile, "DBLookupComboBox9"};
    ui::Label Label40{&tabStabile, "Label40", "CAP"};
    ui::DBEdit DBEdit31;
    ui::Label Label41{&tabStabile, "Label41", "Provincia"};
    // A list here, where the seat's province is a plain edit: the row stores PROVINCIA while the
    // user sees CAPOLUOGO.
    ui::DBLookupComboBox DBLookupComboBox10{&tabStabile, "DBLookupComboBox10"};

    ui::TabSheet tabRea{&PageControl1, "tabRea", "Iscrizione REA"};
    ui::DBCheckBox DBCheckBox6;
    ui::Label Label42{&tabRea, "Label42", "Ufficio"};
    ui::DBLookupComboBox DBLookupComboBox11{&tabRea, "DBLookupComboBox11"};
    ui::Label Label43{&tabRea, "Label43", "Numero REA"};
    ui::DBEdit DBEdit32;
    ui::Label Label44{&tabRea, "Label44", "Cap. sociale"};
    // The constructor limits it to numeric input of at most 15 characters.
    ui::DBEdit DBEdit33;
    ui::Label Label45{&tabRea, "Label45", "Socio unico"};
    // Its choices come from the form's own query, sorted by Descrizione, as do those of
    // DBLookupComboBox13.
    ui::DBLookupComboBox DBLookupComboBox12{&tabRea, "DBLookupComboBox12"};
    ui::Label Label47{&tabRea, "Label47", "Stato Liquidazione"};
    ui::DBLookupComboBox DBLookupComboBox13{&tabRea, "DBLookupComboBox13"};

    // Opens the three code lists (the main window does it before showing the window).
    void ApriListe();
    // The checks, then the row posted; false when refused (the window stays on what was typed).
    bool bitSalvaClick();
    // The constructor wires these to their events; they take no event arguments, so they can also
    // be called directly.
    void DBEdit8Exit();
    void DBLookupComboBox1Click();
    void Button4Click();
    void Label46Click();
    void Label33Click();

private:
    // Runs through onShow, so passwordModificata_ starts from false at each showing.
    void FormShow();
    // canClose is left as received when nothing is pending or the user discards the changes, takes
    // the result of the save on Yes, and becomes false on Cancel.
    void FormCloseQuery(bool& canClose);
    // Stands in for the row's own change tracking, which cannot see the unbound DBEdit15. It goes
    // up when the user types there, and down in FormShow, after a successful save and when the
    // changes are discarded.
    bool passwordModificata_ = false;
    // True only while FormShow fills DBEdit15, so that onChange ignores that text.
    bool caricamento_ = false;
};

extern TfrmDitta* frmDitta;
