#pragma once
// The options window: the one row of `opzioni` (the data module's TableOpzioni) in seven tabs, the company logo
// and the multiple-series switch of the company row, and the tools beside them (logo, default accounts, the
// standard rate given to every article, the series editor, the folders).
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/form.h"

// What "Cambia tutti gli articoli" writes into one article for a standard rate.
struct ArticoloConIva {
    double prezzoCompleto = 0;
    double prezzoFornitore = 0;
};
ArticoloConIva PrezziConAliquota(double aliquota, double prezzo, double sconto, double valoreFornitore,
                                 double sconto1, double sconto2, double sconto3, double sconto4);

class TfrmOpzioni : public ui::Form {
public:
    explicit TfrmOpzioni(ui::Application& app);

    // Opens a file or folder with the desktop's program for it; a test replaces it.
    std::function<void(const std::string&)> apriConDesktop;

    ui::ToolBar ToolBar1{this, "ToolBar1"};
    ui::SpeedButton spdSalva{&ToolBar1, "spdSalva", "Salva"};
    ui::SpeedButton spdHelp{&ToolBar1, "spdHelp", "Aiuto"};
    ui::SpeedButton spdIndietro{&ToolBar1, "spdIndietro", "Indietro"};
    ui::PageControl PageControl1{this, "PageControl1"};

    ui::TabSheet tabGenerale{&PageControl1, "tabGenerale", "Generale"};
    ui::Label Label1{&tabGenerale, "Label1", "Password Amministratore"};
    // Masked, and not bound: the column holds a hash of the password.
    ui::Edit DBEdit2{&tabGenerale, "DBEdit2"};
    ui::Label Label2{&tabGenerale, "Label2", "Tab iniziale "};
    ui::ComboBox ComboBox1{&tabGenerale, "ComboBox1"};
    ui::Label Label3{&tabGenerale, "Label3", "Azione Importazione VCard su duplicati"};
    ui::ComboBox cmbAzioneImportazioneVCard{&tabGenerale, "cmbAzioneImportazioneVCard"};
    ui::Label Label4{&tabGenerale, "Label4", "Modalità di pagamento standard per i documenti clienti"};
    ui::DBLookupComboBox DBLookupComboBox19{&tabGenerale, "DBLookupComboBox19"};
    ui::Label Label5{&tabGenerale, "Label5", "Modalità di pagamento standard per i documenti fornitori"};
    ui::DBLookupComboBox DBLookupComboBox3{&tabGenerale, "DBLookupComboBox3"};
    ui::DBCheckBox DBCheckBox1;
    ui::DBCheckBox DBCheckBox2;
    ui::Label Label6{&tabGenerale, "Label6", "Cartella Foto defunti"};
    ui::DBEdit DBEdit1;
    ui::SpeedButton SpeedButton2{&tabGenerale, "SpeedButton2", "Scegli"};
    ui::SpeedButton SpeedButton5{&tabGenerale, "SpeedButton5", "Apri"};

    ui::TabSheet tabLogo{&PageControl1, "tabLogo", "Logo"};
    ui::Label Label7{&tabLogo, "Label7", "Immagine in archivio"};
    ui::DBImage DBImage1;
    ui::Panel Panel2{&tabLogo, "Panel2"};
    ui::Button Button6{&Panel2, "Button6", "Carica da File"};
    ui::Button Button7{&Panel2, "Button7", "Acquisisci"};
    ui::Button Button9{&Panel2, "Button9", "Cancella"};
    ui::Button Button8{&Panel2, "Button8", "Salva come immagine"};
    ui::Button btnModificaLogo{&Panel2, "btnModificaLogo", "Modifica il Logo"};

    ui::TabSheet tabContabilita{&PageControl1, "tabContabilita", "Contabilità"};
    ui::GroupBox GroupBox1{&tabContabilita, "GroupBox1", "Conti predefiniti"};
    // The twelve default accounts, each a lookup with its search button, in a panel of their own.
    ui::Panel pnlConti{&GroupBox1, "pnlConti"};
    struct RigaConto {
        RigaConto(ui::Control* parent, std::string colonna, const std::string& lookup, const std::string& cerca,
                  const std::string& etichetta);
        std::string colonna;
        ui::Label Etichetta;
        ui::DBLookupComboBox Lookup;
        ui::SpeedButton Cerca;
    };
    std::deque<RigaConto> conti;
    ui::Label Label21{&GroupBox1, "Label21", "Aliquota Iva standard"};
    ui::DBLookupComboBox DBLookupComboBox21{&GroupBox1, "DBLookupComboBox21"};
    ui::Label Label22{&GroupBox1, "Label22", "Saldo iniziale prima nota"};
    ui::DBEdit DBEdit28;
    ui::Label Label24{&GroupBox1, "Label24", "Banca predefinita"};
    ui::DBLookupComboBox DBLookupComboBox24{&GroupBox1, "DBLookupComboBox24"};
    ui::DBCheckBox DBCheckBox5;
    ui::DBCheckBox DBCheckBox6;
    ui::Label Label33{&GroupBox1, "Label33", "Importo marca da bollo"};
    ui::DBEdit DBEdit33;
    ui::Label Label34{&GroupBox1, "Label34", "Limite marca da bollo"};
    ui::DBEdit DBEdit34;
    ui::DBCheckBox DBCheckBox7;
    ui::DBCheckBox DBCheckBox8;
    ui::DBCheckBox DBCheckBox9;
    ui::DBCheckBox DBCheckBox10;
    ui::DBCheckBox DBCheckBox11;
    ui::DBCheckBox DBCheckBox12;
    ui::Button Button1{&GroupBox1, "Button1", "Cambia tutti gli articoli"};
    ui::Button Button3{&GroupBox1, "Button3", "Serie fatturazioni"};

    ui::TabSheet tabStampa{&PageControl1, "tabStampa", "Stampa"};
    ui::DBCheckBox DBCheckBox13;
    ui::DBCheckBox DBCheckBox14;
    ui::DBCheckBox DBCheckBox15;

    ui::TabSheet tabEmail{&PageControl1, "tabEmail", "Email"};
    ui::GroupBox GroupBox2{&tabEmail, "GroupBox2", "Parametri Smtp"};
    ui::Label Label40{&GroupBox2, "Label40", "Nome Server SMTP"};
    ui::DBEdit DBEdit24;
    ui::Label Label41{&GroupBox2, "Label41", "Porta"};
    ui::DBEdit DBEdit30;
    ui::Label Label42{&GroupBox2, "Label42", "Username"};
    ui::DBEdit DBEdit29;
    ui::Label Label43{&GroupBox2, "Label43", "Password"};
    // Masked, and not bound: the column holds the password encrypted.
    ui::Edit DBEdit27{&GroupBox2, "DBEdit27"};
    ui::Label Label44{&GroupBox2, "Label44", "Email Mittente"};
    ui::DBEdit DBEdit26;
    ui::DBCheckBox DBCheckBox16;
    ui::DBCheckBox DBCheckBox17;
    ui::Label Label45{&GroupBox2, "Label45", "Tipo Criptaggio"};
    ui::ComboBox cmbSmtpCriptaggioTipo{&GroupBox2, "cmbSmtpCriptaggioTipo"};
    ui::Label Label46{&GroupBox2, "Label46", "testo default Email"};
    ui::DBMemo DBMemo1;

    ui::TabSheet tabFatturaElettronica{&PageControl1, "tabFatturaElettronica", "Fattura Elettronica"};
    ui::Label Label50{&tabFatturaElettronica, "Label50", "Cartella Esp. Fatture Elett."};
    ui::DBEdit DBEdit14;
    ui::SpeedButton SpeedButton9{&tabFatturaElettronica, "SpeedButton9", "Scegli"};
    ui::SpeedButton SpeedButton21{&tabFatturaElettronica, "SpeedButton21", "Apri"};
    ui::DBCheckBox DBCheckBox18;

    ui::TabSheet tabAltro{&PageControl1, "tabAltro", "Altro"};
    ui::Label Label60{&tabAltro, "Label60", "Formato di esportazione"};
    ui::DBLookupComboBox DBLookupComboBox18{&tabAltro, "DBLookupComboBox18"};
    ui::Label Label61{&tabAltro, "Label61", "Cartella Esp. Documenti"};
    ui::DBEdit DBEdit23;
    ui::SpeedButton SpeedButton20{&tabAltro, "SpeedButton20", "Scegli"};
    ui::SpeedButton SpeedButton19{&tabAltro, "SpeedButton19", "Apri"};

    // The size of the logo's picture control, into which a scanned image is fitted.
    static constexpr int LarghezzaLogo = 827;
    static constexpr int AltezzaLogo = 348;

    void FormActivate();
    // The row and the company row stored, in one transaction; false when the archive refused either (the window
    // then stays open on what was typed).
    bool spdSalvaClick();
    void spdIndietroClick();
    void ContoClick(const std::string& colonna);
    void DBLookupComboBox21Click();
    void DBLookupComboBox18Click();
    void ScegliCartella(const std::string& colonna);
    void ApriCartella(const std::string& colonna, const std::string& messaggioVuota);
    void Button6Click();
    void Button7Click();
    void Button9Click();
    void Button8Click();
    void btnModificaLogoClick();
    void Button1Click();
    void Button3Click();

private:
    void mettiLogo(const std::vector<unsigned char>& bitmap);
    bool elencoTabRiempito_ = false;
    bool caricamento_ = false;
    bool passwordAmministratoreModificata_ = false;
    bool passwordSmtpModificata_ = false;
};

extern TfrmOpzioni* frmOpzioni;
