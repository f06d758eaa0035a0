/*
 * Edits the options row and the company row, mostly through bound controls that write to the row
 * by themselves. Three combos and two passwords are unbound: FormActivate copies them from the row
 * to the screen, and spdSalvaClick copies them back. The buttons for folders, accounts and the
 * logo only change rows that are in edit, so their effect waits for the save. Leaving through
 * spdIndietro runs that save and closes the window only if it succeeds. Button1Click stands apart:
 * it writes the saved tax rate into the articles at once, in its own transaction.
 */
#include "shell/TfrmOpzioni.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "platform/db/errors.h"
#include "platform/os/files.h"
#include "platform/os/password_hash.h"
#include "platform/os/process.h"
#include "platform/os/system_info.h"
#include "platform/ui/form_table.h"
#include "shared/Tform_DB.h"
#include "shared/account_picker.h"
#include "shared/company_row.h"
#include "shared/form_services.h"
#include "shared/list_card.h"
#include "shared/money.h"
#include "shared/record_persistence.h"
#include "shared/scanner.h"
#include "shared/text_helpers.h"
#include "shell/TForm1.h"
#include "shared/picture_files.h"
#include "shell/stored_secret.h"

TfrmOpzioni* frmOpzioni = nullptr;

namespace {

const char* const errore = "Messaggio di errore";
const char* const avviso = "Messaggio di avviso";
// Shown in the administrator's masked field while a password is set: the hash itself is never shown.
const char* const passwordImpostata = "********";

// The constructor's initialisers call this, so form_DB must exist before the form is built.
db::DataSource* opzioni() { return &form_DB->SourceOpzioni; }

// Lowers the ASCII letters only and leaves other bytes alone, so the result does not depend on the
// locale. It serves for comparing file extensions and column names.
std::string minuscolo(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// A percentage as the user reads it: "22", "10,5".
std::string percentuale(double valore) {
    // Two decimals are printed, then trailing zeros and a bare point are dropped: 10.5 gives
    // "10.50", "10.5" and at last "10,5". Zero gives "0.00", then "0.", then "0"; the point stops
    // the loop, so the zeros of 100 survive.
    char testo[32];
    std::snprintf(testo, sizeof testo, "%.2f", valore);
    std::string s = testo;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    for (char& c : s)
        if (c == '.') c = ',';
    return s;
}

// Binds a lookup to the options row: colonna receives the value of chiave from the list, while the
// user reads the mostrato column.
void lookup(ui::DBLookupComboBox& box, const std::string& colonna, db::DataSource* lista, const std::string& chiave,
            const std::string& mostrato) {
    box.setDataSource(opzioni());
    box.setDataField(colonna);
    box.keyField = chiave;
    box.listField = mostrato;
    box.setListSource(lista);
    box.bounds.width = 300;
}

// Backspace or Delete empties the lookup's column and the columns that go with it.
void svuotabile(ui::DBLookupComboBox& box, std::vector<std::string> insieme = {}) {
    // The handler keeps a reference to the box, which must therefore live as long as its own
    // handler, but it holds its own copy of the column names. Other keys pass through untouched.
    box.onKeyDown = [&box, insieme](ui::Key& key, ui::ShiftState) {
        if (key != ui::Key::Backspace && key != ui::Key::Delete) return;
        box.clearValue();
        db::Query& o = form_DB->TableOpzioni;
        o.edit();
        for (const std::string& c : insieme) o.fieldByName(c).clear();
    };
}

// Takes the stored number as a position in the list, so the combo must have its items before this
// is called.
void indiceDa(ui::ComboBox& combo, const char* colonna) {
    combo.setItemIndex(form_DB->TableOpzioni.fieldByName(colonna).asInteger());
}

}  // namespace

// Prices one article at the given rate without touching the database. The sale price has a single
// discount, so the other three are passed as zero; the supplier's value uses all four. Each result
// is rounded on its own by ArrotondaEuro.
ArticoloConIva PrezziConAliquota(double aliquota, double prezzo, double sconto, double valoreFornitore,
                                 double sconto1, double sconto2, double sconto3, double sconto4) {
    return {ArrotondaEuro(CalcolaTotaleRiga(0, 1, prezzo, aliquota, sconto, 0, 0, 0)),
            ArrotondaEuro(CalcolaTotaleRiga(0, 1, valoreFornitore, aliquota, sconto1, sconto2, sconto3, sconto4))};
}

// In the initialiser the inner colonna is the parameter, which is empty once moved, so the other
// members must not be built from it. The label's name comes from the lookup's: "DBLookupComboBox1"
// gives "LabelDBLookupComboBox1".
TfrmOpzioni::RigaConto::RigaConto(ui::Control* parent, std::string colonna, const std::string& lookup,
                                  const std::string& cerca, const std::string& etichetta)
    : colonna(std::move(colonna)),
      Etichetta(parent, "Label" + lookup, etichetta),
      Lookup(parent, lookup),
      Cerca(parent, cerca, "...") {}

// Binds the controls in the initialisers, then sets looks and handlers page by page. No value is
// read from the rows into the unbound fields here; that waits for FormActivate, so each activation
// shows what the row then holds.
TfrmOpzioni::TfrmOpzioni(ui::Application& app)
    : ui::Form(app, "frmOpzioni"),
      DBCheckBox1(&tabGenerale, "DBCheckBox1", opzioni(), "PromemoriaScadenze", "Promemoria delle scadenze"),
      DBCheckBox2(&tabGenerale, "DBCheckBox2", opzioni(), "IncrementaNumeroRigaArticoli",
                  "Incrementa il numero di riga nei documenti clienti"),
      DBEdit1(&tabGenerale, "DBEdit1", opzioni(), "CartellaImmagini"),
      DBImage1(&tabLogo, "DBImage1", &form_DB->Source12, "Logo"),
      DBEdit28(&GroupBox1, "DBEdit28", opzioni(), "SaldoInizialePrimaNota"),
      DBCheckBox5(&GroupBox1, "DBCheckBox5", opzioni(), "NumerazioneUnicaNoteCredito",
                  "Usa una sola numerazione per Fatture e Note credito"),
      DBCheckBox6(&GroupBox1, "DBCheckBox6", opzioni(), "MarcaDaBolloDocumenti",
                  "Applica la marca da bollo nei documenti"),
      DBEdit33(&GroupBox1, "DBEdit33", opzioni(), "ImportoMarcaBollo"),
      DBEdit34(&GroupBox1, "DBEdit34", opzioni(), "LimiteMaxMarcaBollo"),
      DBCheckBox7(&GroupBox1, "DBCheckBox7", opzioni(), "MarcaBolloVirtuale", "Virtuale"),
      DBCheckBox8(&GroupBox1, "DBCheckBox8", opzioni(), "DuplicaFatturazioneInPrimaNota",
                  "Duplica pagamenti della fatturazione in prima nota"),
      DBCheckBox9(&GroupBox1, "DBCheckBox9", opzioni(), "RitenutaAcconto", "usa la Ritenuta di acconto"),
      DBCheckBox10(&GroupBox1, "DBCheckBox10", opzioni(), "ChiusuraIvaMensile", "Chiusura iva mensile"),
      DBCheckBox11(&GroupBox1, "DBCheckBox11", opzioni(), "VerificaCoerenza_FattureElett_PrimaEsportazione",
                   "Verifica gli importi prima di esportare fatture elettroniche"),
      DBCheckBox12(&GroupBox1, "DBCheckBox12", &form_DB->Source12, "FatturazioneMultipla",
                   "Usa più serie di fatturazione"),
      DBCheckBox13(&tabStampa, "DBCheckBox13", opzioni(), "PrezzoPreventivo", "Includi prezzo Articoli nei preventivi"),
      DBCheckBox14(&tabStampa, "DBCheckBox14", opzioni(), "DocumentiRigaIvato",
                   "In tutti i documenti utilizza i totali riga comprensivi di iva"),
      DBCheckBox15(&tabStampa, "DBCheckBox15", opzioni(), "StampanteDefault",
                   "Utilizza nelle stampe direttamente la Stampante di Default"),
      DBEdit24(&GroupBox2, "DBEdit24", opzioni(), "SmtpHost"),
      DBEdit30(&GroupBox2, "DBEdit30", opzioni(), "SmtpPorta"),
      DBEdit29(&GroupBox2, "DBEdit29", opzioni(), "SmtpUserName"),
      DBEdit26(&GroupBox2, "DBEdit26", opzioni(), "SmtpMittenteEmail"),
      DBCheckBox16(&GroupBox2, "DBCheckBox16", opzioni(), "SmtpAutenticazioneServer",
                   "Autenticazione Server Necessaria"),
      DBCheckBox17(&GroupBox2, "DBCheckBox17", opzioni(), "SmtpCriptato",
                   "Il Server Necessa di una connessione protetta"),
      DBMemo1(&GroupBox2, "DBMemo1", opzioni(), "EmailTestoDefault"),
      DBEdit14(&tabFatturaElettronica, "DBEdit14", opzioni(), "CartellaEsportazioneFattureElettroniche"),
      DBCheckBox18(&tabFatturaElettronica, "DBCheckBox18", opzioni(), "AggiornaAutomaticamenteInformazioniDaXml",
                   "Aggiorna automaticamente i dati anagrafici dei dati quando si importano le fatture elettroniche "
                   "xml"),
      DBEdit23(&tabAltro, "DBEdit23", opzioni(), "CartellaEsportazioneDocumenti") {
    setCaption("Opzioni");
    helpContext = 16000;
    position = ui::FormPosition::ScreenCenter;
    borderIcons = ui::BorderIcons::helpOnly();
    conventions = {.focusColour = true, .arrowKeys = false, .marksModified = false};
    clientWidth = 900;
    clientHeight = 690;  // the accounting page whole (a 768-point screen holds it)
    // Held as a replaceable function; ApriCartella and btnModificaLogoClick both call it and
    // expect a failure to arrive as os::ProcessError.
    apriConDesktop = [](const std::string& percorso) { os::openWithDesktop(percorso); };

    ToolBar1.align = ui::Align::Top;
    PageControl1.align = ui::Align::Client;
    PageControl1.setActivePage(&tabGenerale);
    spdSalva.hint = listcard::hintSalva;
    // The button stays hidden, so on this form the save is reached through spdIndietro.
    spdSalva.setVisible(false);
    spdSalva.onClick = [this] { spdSalvaClick(); };
    spdHelp.onClick = [this] { listcard::pressHelpKey(*this); };
    spdIndietro.onClick = [this] { spdIndietroClick(); };

    // Generale.
    DBEdit2.passwordChar = U'*';
    // Setting the text from code also counts as a change, so caricamento_ tells the form's own
    // loading from the user's typing. Without it, the mask shown for an existing password would be
    // hashed as a new one.
    DBEdit2.onChange = [this] {
        if (!caricamento_) passwordAmministratoreModificata_ = true;
    };
    // A drop-down list takes no free text, which matters because only the item's position is saved
    // for these three.
    for (ui::ComboBox* c : {&ComboBox1, &cmbAzioneImportazioneVCard, &cmbSmtpCriptaggioTipo}) {
        c->style = ui::ComboStyle::DropDownList;
        c->bounds.width = 220;
    }
    // The position is what the row stores: 0 asks, 1 skips, 2 updates. Reordering the items would
    // change the meaning of rows already saved.
    cmbAzioneImportazioneVCard.setItems({"Chiedi conferma", "Salta il record", "Aggiorna automaticamente"});
    lookup(DBLookupComboBox19, "ModPagamento_Id", &form_DB->SourceModPaga, "Id", "Descrizione");
    lookup(DBLookupComboBox3, "Carico_ModPagamento_Id", &form_DB->SourceModPaga, "Id", "Descrizione");
    svuotabile(DBLookupComboBox19);
    svuotabile(DBLookupComboBox3);
    DBEdit1.bounds.width = 420;
    for (ui::SpeedButton* b : {&SpeedButton2, &SpeedButton9, &SpeedButton20}) b->hint = "Scegli la cartella";
    for (ui::SpeedButton* b : {&SpeedButton5, &SpeedButton21, &SpeedButton19}) b->hint = "Apri la cartella";
    // The column is passed by name, so one pair of methods serves the three folder settings.
    SpeedButton2.onClick = [this] { ScegliCartella("CartellaImmagini"); };
    SpeedButton5.onClick = [this] { ApriCartella("CartellaImmagini", "Attenzione manca la Cartella dele immagini"); };

    // Logo.
    Panel2.bevelOuter = ui::Bevel::None;
    DBImage1.proportional = true;
    DBImage1.bounds.width = LarghezzaLogo;
    DBImage1.bounds.height = AltezzaLogo;
    Label7.focusControl = &DBImage1;
    Button6.onClick = [this] { Button6Click(); };
    Button7.onClick = [this] { Button7Click(); };
    Button9.onClick = [this] { Button9Click(); };
    Button8.onClick = [this] { Button8Click(); };
    btnModificaLogo.onClick = [this] { btnModificaLogoClick(); };

    // Contabilità.
    GroupBox1.align = ui::Align::Client;
    // Each entry gives the end of a column name, the names of the lookup and its search button,
    // and the label. The prefix is added in the loop below.
    const struct {
        const char* colonna;
        const char* lookup;
        const char* cerca;
        const char* etichetta;
    } righe[] = {
        {"FattureAcquisto_Merce", "DBLookupComboBox11", "SpeedButton14", "Fatture di Acquisto - Merce"},
        {"FattureAcquisto_SpeseTrasporto", "DBLookupComboBox8", "SpeedButton10",
         "Fatture di Acquisto - Spese di trasporto"},
        {"FattureAcquisto_SpeseIncasso", "DBLookupComboBox9", "SpeedButton11", "Fatture di Acquisto - Spese di Incasso"},
        {"FattureVendita_Merce", "DBLookupComboBox1", "SpeedButton1", "Fatture di Vendita - Merce"},
        {"FattureVendita_SpeseTrasporto", "DBLookupComboBox4", "SpeedButton3", "Fatture di Vendita - Spese di trasporto"},
        {"FattureVendita_SpeseIncasso", "DBLookupComboBox5", "SpeedButton4", "Fatture di Vendita - spese di Incasso"},
        {"NoteCreditoVendita_Merce", "DBLookupComboBox14", "SpeedButton15", "Note di Credito di Vendita - Merce"},
        {"NoteCreditoVendita_SpeseTrasporto", "DBLookupComboBox13", "SpeedButton13",
         "Note di Credito di Vendita - Spese di trasporto"},
        {"NoteCreditoVendita_SpeseIncasso", "DBLookupComboBox12", "SpeedButton12",
         "Note di Credito di Vendita - spese di Incasso"},
        {"NoteCreditoAcquisto_Merce", "DBLookupComboBox10", "SpeedButton18", "Note di credito da Fornitori - Merce"},
        {"NoteCreditoAcquisto_SpeseTrasporto", "DBLookupComboBox16", "SpeedButton17",
         "Note di credito da Fornitori - Spese di trasporto"},
        {"NoteCreditoAcquisto_SpeseIncasso", "DBLookupComboBox15", "SpeedButton16",
         "Note di credito da Fornitori - Spese di Incasso"},
    };
    for (const auto& r : righe) {
        // The column name is put together here: "FattureVendita_Merce" becomes
        // "conto_ID_Predefinito_su_FattureVendita_Merce". The handlers and the label keep the
        // addresses of this entry's controls, so conti must never move its elements once they are
        // added.
        RigaConto& riga = conti.emplace_back(&pnlConti, std::string("conto_ID_Predefinito_su_") + r.colonna, r.lookup,
                                             r.cerca, r.etichetta);
        lookup(riga.Lookup, riga.colonna, &form_DB->SourceContabilitaCercaConti, "ID", "Conto");
        svuotabile(riga.Lookup);
        riga.Etichetta.focusControl = &riga.Lookup;
        riga.Etichetta.wordWrap = true;
        // Narrow enough for the twelve accounts to stand in two columns, the page within the window.
        riga.Etichetta.bounds.width = 180;
        riga.Lookup.bounds.width = 190;
        riga.Cerca.hint = "Cerca il tipo di Conto";
        riga.Cerca.showHint = true;
        // The column name is copied into the handler, because r and riga are gone by the time the
        // button is pressed.
        riga.Cerca.onClick = [this, colonna = riga.colonna] { ContoClick(colonna); };
    }
    lookup(DBLookupComboBox21, "Iva_Id", &form_DB->SourceIva, "Id", "Descrizione");
    // Iva_Id and AliquotaIva describe one choice and must empty together; otherwise a rate would
    // remain with no id behind it.
    svuotabile(DBLookupComboBox21, {"AliquotaIva"});
    DBLookupComboBox21.onClick = [this] { DBLookupComboBox21Click(); };
    lookup(DBLookupComboBox24, "Bank_ID", &form_DB->Source5, "Id", "Banca");
    // This lookup has its own handler instead of svuotabile, since one function must both empty
    // the box and move the focus.
    DBLookupComboBox24.onKeyDown = [this](ui::Key& key, ui::ShiftState) {
        if (key == ui::Key::Backspace || key == ui::Key::Delete) {
            DBLookupComboBox24.clearValue();
        } else if (key == ui::Key::Enter || key == ui::Key::Down || key == ui::Key::Up) {
            // Enter and the arrows move on from the bank lookup.
            selectNext(&DBLookupComboBox24, key != ui::Key::Up);
            // The key is used up here, so the arrow does not also change the selected bank.
            key = ui::Key::None;
        }
    };
    for (ui::DBEdit* e : {&DBEdit28, &DBEdit33, &DBEdit34}) e->numeric = true;
    Button1.onClick = [this] { Button1Click(); };
    Button3.onClick = [this] { Button3Click(); };

    // Stampa.
    DBCheckBox13.hint = "Stampa i preventivi con la colonna dei prezzi  o senza....";
    DBCheckBox15.hint = "Se abilitato, non viene richiesta quale stampante utilizzare";
    DBCheckBox13.showHint = DBCheckBox15.showHint = true;

    // Email.
    GroupBox2.align = ui::Align::Client;
    DBEdit27.passwordChar = U'*';
    DBEdit27.onChange = [this] {
        if (!caricamento_) passwordSmtpModificata_ = true;
    };
    DBEdit30.numeric = true;
    // As with the other combos, the position is saved: 0 for SSLv2 up to 3 for TLSv1. New entries
    // belong at the end, or saved rows would point to another protocol.
    cmbSmtpCriptaggioTipo.setItems({"SSLv2", "SSLv23", "SSLv3", "TLSv1"});
    DBEdit24.bounds.width = DBEdit26.bounds.width = 300;
    DBMemo1.bounds.width = 500;
    DBMemo1.bounds.height = 120;

    // Fattura Elettronica and Altro.
    DBEdit14.bounds.width = DBEdit23.bounds.width = 420;
    SpeedButton9.onClick = [this] { ScegliCartella("CartellaEsportazioneFattureElettroniche"); };
    SpeedButton21.onClick = [this] {
        ApriCartella("CartellaEsportazioneFattureElettroniche", "Attenzione manca la Cartella di Lavoro");
    };
    SpeedButton20.onClick = [this] { ScegliCartella("CartellaEsportazioneDocumenti"); };
    SpeedButton19.onClick = [this] {
        ApriCartella("CartellaEsportazioneDocumenti", "Attenzione manca la Cartella di Lavoro");
    };
    lookup(DBLookupComboBox18, "TipoEsportazione", &form_DB->SourceTipoEsportazioniCrystalReport, "Numero",
           "Descrizione");
    // The extension belongs to the chosen format, so clearing one clears the other;
    // DBLookupComboBox18Click sets them together again.
    svuotabile(DBLookupComboBox18, {"EstensioneEsportazione"});
    DBLookupComboBox18.onClick = [this] { DBLookupComboBox18Click(); };

    // Pairs each label with the field it describes. The logo's label and those of the accounts are
    // not here, as they are linked where their controls are set up.
    const std::pair<ui::Label*, ui::Control*> etichette[] = {
        {&Label1, &DBEdit2},   {&Label2, &ComboBox1},           {&Label3, &cmbAzioneImportazioneVCard},
        {&Label4, &DBLookupComboBox19}, {&Label5, &DBLookupComboBox3}, {&Label6, &DBEdit1},
        {&Label21, &DBLookupComboBox21}, {&Label22, &DBEdit28}, {&Label24, &DBLookupComboBox24},
        {&Label33, &DBEdit33}, {&Label34, &DBEdit34},           {&Label40, &DBEdit24},
        {&Label41, &DBEdit30}, {&Label42, &DBEdit29},           {&Label43, &DBEdit27},
        {&Label44, &DBEdit26}, {&Label45, &cmbSmtpCriptaggioTipo}, {&Label46, &DBMemo1},
        {&Label50, &DBEdit14}, {&Label60, &DBLookupComboBox18}, {&Label61, &DBEdit23}};
    for (auto [etichetta, campo] : etichette) {
        etichetta->focusControl = campo;
        etichetta->wordWrap = true;  // a long label takes two lines rather than being cut
    }

    onActivate = [this] { FormActivate(); };
}

// Brings the unbound controls in line with the options row. It runs at each activation and
// overwrites what those controls show, so the stored values win over an unsaved choice in a combo.
void TfrmOpzioni::FormActivate() {
    ui::Application& app = application();
    // The start page is chosen among the main window's own tabs, whose captions are read once.
    // This must come before indiceDa, which needs the items in place. If the main form or its
    // pgcBarra is not found, the list stays empty.
    if (!elencoTabRiempito_) {
        ComboBox1.clearItems();
        ui::Form* principale = app.findForm("Form1");
        if (auto* barra = principale ? dynamic_cast<ui::PageControl*>(ui::findControl(*principale, "pgcBarra"))
                                     : nullptr)
            for (ui::TabSheet* pagina : barra->pages()) ComboBox1.addItem(pagina->caption);
        elencoTabRiempito_ = true;
    }
    indiceDa(cmbSmtpCriptaggioTipo, "SmtpCriptaggioTipo");
    indiceDa(ComboBox1, "TabIniziale");
    indiceDa(cmbAzioneImportazioneVCard, "AzioneImportazioneVCard");

    // Without the accounting module the default accounts stay hidden.
    db::Query& moduli = form_DB->TableModuli;
    // The group is hidden only when the modules row exists and says no. A closed or empty
    // TableModuli leaves it visible, and nothing here shows it again once hidden.
    if (moduli.active() && !moduli.isEmpty() && !moduli.fieldByName("Contabilita").asBoolean())
        GroupBox1.setVisible(false);

    // The passwords are never shown: the administrator's as a mark that one is set, the mail server's masked.
    db::Query& o = form_DB->TableOpzioni;
    // Both texts are set under this flag so that their onChange handlers do not take them for
    // typing.
    caricamento_ = true;
    DBEdit2.setText(o.fieldByName("PasswordAmministratore").asString().empty() ? "" : passwordImpostata);
    DBEdit27.setText(SegretoDaMostrare(o.fieldByName("SmtpPassword").asString()));
    caricamento_ = false;
    // From here on, a true flag means that the user has typed in that field since the last load.
    passwordAmministratoreModificata_ = passwordSmtpModificata_ = false;
}

// Saves both rows or neither, and returns true only when both are stored. The order matters:
// unbound values go into the row first, then the bound controls are flushed, then the typed values
// are noted, and only then does the transaction begin. On false the caller must keep the window
// open.
bool TfrmOpzioni::spdSalvaClick() {
    db::Query& o = form_DB->TableOpzioni;
    o.edit();
    // These combos are not bound, so without these lines a new choice would never reach the row.
    o.fieldByName("TabIniziale").setAsInteger(ComboBox1.itemIndex());
    o.fieldByName("SmtpCriptaggioTipo").setAsInteger(cmbSmtpCriptaggioTipo.itemIndex());
    o.fieldByName("AzioneImportazioneVCard").setAsInteger(cmbAzioneImportazioneVCard.itemIndex());

    db::Field& amministratore = o.fieldByName("PasswordAmministratore");
    const std::string salvata = amministratore.asString();
    // Emptying the field removes the password, while new text is stored as a hash. An untouched
    // field shows only the mask, so its text must not be read.
    if (passwordAmministratoreModificata_) {
        if (DBEdit2.text().empty())
            amministratore.clear();
        else
            amministratore.setAsString(os::hashPassword(DBEdit2.text()));
    } else if (!salvata.empty() && salvata.rfind("$argon2", 0) != 0) {
        amministratore.setAsString(os::hashPassword(salvata));  // kept in clear by an older version
    }
    db::Field& smtp = o.fieldByName("SmtpPassword");
    if (SegretoDaRiscrivere(smtp.asString(), passwordSmtpModificata_)) {
        // If the user did not type, the stored value is the source, since the control only holds
        // what SegretoDaMostrare returned for display.
        const std::string testo = passwordSmtpModificata_ ? DBEdit27.text() : smtp.asString();
        try {
            const std::string nuova = SegretoDaSalvare(testo);
            if (nuova.empty())
                smtp.clear();
            else
                smtp.setAsString(nuova);
        } catch (const std::runtime_error& e) {
            application().messageBox(std::string("La password del server SMTP non può essere protetta:\n") + e.what(),
                                     errore, ui::MB_OK | ui::MB_ICONERROR);
            // Nothing has been posted yet. The row stays in edit and both flags keep their values,
            // so a second attempt starts from the same typed text.
            return false;
        }
    }

    // What the row holds as typed: when the company row is refused, the options' write is undone with it and the
    // row is put back as it was typed.
    try {
        // Moves text still sitting in the bound controls into the row, so that the copy taken next
        // includes the field being edited.
        o.updateRecord();
    } catch (const db::DatabaseError&) {
        // A value its column cannot take: the save below tells the user.
    }
    // Values are kept with their column names, because the row is reread before they are put back.
    std::vector<std::pair<std::string, db::Value>> digitati;
    for (int i = 0; i < o.fieldCount(); ++i) digitati.emplace_back(o.fields(i).fieldName(), o.fields(i).value());
    bool dittaSalvata = false;
    {
        // The inner block sets the transaction's lifetime: without a commit it ends at the closing
        // brace, before the code below rereads the row. A refused options row returns from inside
        // the block, before the company row is tried.
        db::Transaction transazione(form_DB->Connessione);
        if (!SalvaNuovoRecord(o, "Id")) return false;
        dittaSalvata = SalvaRigaDitta();
        if (dittaSalvata) transazione.commit();
    }
    if (!dittaSalvata) {
        // The pending edit is dropped and the row reread first, so that the typed values are laid
        // over what the archive really holds after the undo.
        o.cancel();
        o.requery();
        o.edit();
        // The key is skipped, so the row keeps the one just read. Comparing in lower case catches
        // "Id" and "ID" alike.
        for (const auto& [colonna, valore] : digitati)
            if (minuscolo(colonna) != "id") o.fieldByName(colonna).setValue(valore);
        return false;
    }
    caricamento_ = true;
    // After a save the field goes back to the mask, or to empty if the password was removed, so
    // the typed password does not stay in the control.
    DBEdit2.setText(o.fieldByName("PasswordAmministratore").asString().empty() ? "" : passwordImpostata);
    caricamento_ = false;
    passwordAmministratoreModificata_ = passwordSmtpModificata_ = false;
    return true;
}

void TfrmOpzioni::spdIndietroClick() {
    // A refused save keeps the window open on what was typed, with the reason already shown.
    if (spdSalvaClick()) close();
}

// Closing the picker without a choice leaves the column as it was. Otherwise the account goes into
// the row, and the lookup bound to that column follows it.
void TfrmOpzioni::ContoClick(const std::string& colonna) {
    const std::optional<long long> conto = ScegliConto(application());
    if (!conto) return;
    db::Query& o = form_DB->TableOpzioni;
    o.edit();
    o.fieldByName(colonna).setValue(db::Value(*conto));
}

// Both values come from the current row of TableIva, so the id and its rate agree. The rate is
// copied into the options because Button1Click reads it from there and does not look it up again.
void TfrmOpzioni::DBLookupComboBox21Click() {
    db::Query& iva = form_DB->TableIva;
    db::Query& o = form_DB->TableOpzioni;
    o.edit();
    o.fieldByName("AliquotaIva").setValue(iva.fieldByName("Iva").value());
    o.fieldByName("Iva_Id").setValue(iva.fieldByName("Id").value());
}

void TfrmOpzioni::DBLookupComboBox18Click() {
    db::Query& formati = form_DB->TableTipoEsportazioniCrystalReport;
    // With no format to read from, the previous number and extension stay as they are.
    if (formati.isEmpty() || formati.fieldByName("Numero").isNull()) return;
    db::Query& o = form_DB->TableOpzioni;
    o.edit();
    o.fieldByName("TipoEsportazione").setValue(formati.fieldByName("Numero").value());
    o.fieldByName("EstensioneEsportazione").setValue(formati.fieldByName("Estensione").value());
}

// A cancelled dialog or a folder that cannot be found leaves the column unchanged. The path is
// passed through AggiungiSeparatore before it goes into the row, and it is stored for good only by
// the save.
void TfrmOpzioni::ScegliCartella(const std::string& colonna) {
    std::optional<std::string> scelta = application().folderDialog("Scegli la cartella", PercorsoArchivio);
    if (!scelta || !os::folderExists(*scelta)) return;
    db::Query& o = form_DB->TableOpzioni;
    o.edit();
    o.fieldByName(colonna).setAsString(AggiungiSeparatore(*scelta));
}

// Opens the folder now in the field, even if it is not yet saved. An empty value gives the
// caller's message, a missing folder and a failed launch each give their own, and none of them
// changes the setting.
void TfrmOpzioni::ApriCartella(const std::string& colonna, const std::string& messaggioVuota) {
    db::Query& o = form_DB->TableOpzioni;
    try {
        o.updateRecord();  // the folder as typed
    } catch (const db::DatabaseError&) {
        // Another field holds what its column cannot take; the save tells the user.
    }
    const std::string cartella = o.fieldByName(colonna).asString();
    if (cartella.empty()) {
        application().messageBox(messaggioVuota, errore, ui::MB_OK);
        return;
    }
    if (!os::folderExists(cartella)) {
        application().messageBox("la Cartella: " + cartella + " non esiste più o non è raggiungibile!!!", errore,
                                 ui::MB_OK);
        return;
    }
    try {
        apriConDesktop(cartella);
    } catch (const os::ProcessError& e) {
        application().messageBox(std::string("Impossibile aprire la cartella:\n") + e.what(), errore, ui::MB_OK);
    }
}

// Puts the picture in the company row's edit buffer and posts nothing; the row is written with the
// save of the options. The callers hand over bitmap bytes, so the column receives a single format
// from here.
void TfrmOpzioni::mettiLogo(const std::vector<unsigned char>& bitmap) {
    db::Query& ditta = form_DB->Table12;
    ditta.edit();
    ditta.fieldByName("Logo").setAsBlob(bitmap);
}

// Loads a logo from a file. The extension chooses the decoder, and JPEG and PNG are turned into a
// bitmap before they are stored. The picture keeps its own size, unlike a scanned one, which
// Button7Click scales.
void TfrmOpzioni::Button6Click() {
    ui::FileDialog finestra{
        .kind = ui::FileDialogKind::OpenPicture,
        .filter = "Immagini (*.png;*.jpg;*.jpeg;*.bmp;)|*.png;*.jpg;*.jpeg;*.bmp;|Bitmaps (*.bmp)|*.bmp|Portable "
                  "Network Graphics (*.png)|*.png|JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg"};
    std::optional<std::string> file = application().fileDialog(finestra);
    if (!file) return;
    std::string estensione = minuscolo(EstensioneFile(*file));
    // Both spellings become one, so a single test below covers them.
    if (estensione == "jpeg") estensione = "jpg";
    // The dialog's filter does not bind the user, who can still type another name; such a file is
    // ignored without a message.
    if (estensione != "bmp" && estensione != "jpg" && estensione != "png") return;
    logo::Bytes contenuto;
    try {
        const std::string letto = os::readBinaryFile(*file);
        contenuto.assign(letto.begin(), letto.end());
    } catch (const std::exception& e) {
        application().messageBox("Impossibile leggere il file " + *file + ":\n" + e.what(), errore, ui::MB_OK);
        return;
    }
    std::optional<logo::Immagine> immagine;
    if (estensione == "bmp") {
        // A bitmap goes in as it is.
        if (contenuto.size() > 2 && contenuto[0] == 'B' && contenuto[1] == 'M') {
            mettiLogo(contenuto);
            return;
        }
    } else if (estensione == "jpg") {
        immagine = logo::DaJpeg(contenuto);
    } else {
        immagine = logo::DaPng(contenuto);
    }
    if (!immagine) {
        application().messageBox("Il file " + *file + " non contiene un'immagine leggibile.", errore, ui::MB_OK);
        return;
    }
    mettiLogo(logo::ComeBitmap(*immagine));
}

// Scans a logo. A scanner that does not load, an empty result or an unreadable image each end the
// method quietly with the old logo in place.
void TfrmOpzioni::Button7Click() {
    if (!CaricaTwain()) return;
    const std::vector<unsigned char> dib = AcquisisciImmagineTwain(*this);
    if (dib.empty()) return;
    std::optional<logo::Immagine> immagine = logo::DaDib(dib);
    if (!immagine) return;
    // The target size is worked out from the scan's own size and the logo's two limits, then
    // checked, because a side of zero would leave nothing to scale to.
    const logo::Dimensioni d = logo::Adatta(immagine->larghezza, immagine->altezza, LarghezzaLogo, AltezzaLogo);
    if (d.larghezza <= 0 || d.altezza <= 0) return;
    mettiLogo(logo::ComeBitmap(logo::Ridimensiona(*immagine, d.larghezza, d.altezza)));
}

// Only the edit buffer is emptied; the stored logo goes with the next save.
void TfrmOpzioni::Button9Click() {
    db::Query& ditta = form_DB->Table12;
    ditta.edit();
    ditta.fieldByName("Logo").clear();
}

// Saves the logo to a file chosen by the user. It reads the company row as it stands, so a picture
// just loaded can be exported before the options are saved.
void TfrmOpzioni::Button8Click() {
    db::Query& ditta = form_DB->Table12;
    const logo::Bytes salvato = ditta.fieldByName("Logo").asBlob();
    if (salvato.empty()) return;
    PictureDialog& finestra = form_DB->SavePictureDialog;
    if (!finestra.execute(application())) return;
    const std::string nome = finestra.settings.fileName;
    const std::string estensione = minuscolo(EstensioneFile(nome));
    // The extension typed by the user decides the format: jpg and jpeg give JPEG, and other names
    // give a bitmap.
    const bool jpeg = estensione == "jpg" || estensione == "jpeg";
    logo::Bytes uscita;
    // A stored bitmap is written byte for byte when a bitmap is wanted, which avoids decoding and
    // encoding it for nothing. Other cases go through logo::DaFile.
    if (!jpeg && salvato.size() > 2 && salvato[0] == 'B' && salvato[1] == 'M') {
        uscita = salvato;
    } else if (std::optional<logo::Immagine> immagine = logo::DaFile(salvato)) {
        uscita = jpeg ? logo::ComeJpeg(*immagine) : logo::ComeBitmap(*immagine);
    }
    // Empty output covers both failures, a logo that could not be decoded and one that could not
    // be encoded, so no empty file is written.
    if (uscita.empty()) {
        application().messageBox("Il logo in archivio non può essere convertito in " +
                                     std::string(jpeg ? "JPEG." : "bitmap."),
                                 errore, ui::MB_OK);
        return;
    }
    try {
        os::writeBinaryFile(nome, std::string(uscita.begin(), uscita.end()));
    } catch (const std::exception& e) {
        application().messageBox("Impossibile salvare il file " + nome + ":\n" + e.what(), errore, ui::MB_OK);
    }
}

// Opens a bitmap in the program's folder, not the logo held in the company row.
void TfrmOpzioni::btnModificaLogoClick() {
    const std::string cartella = Form1 ? Form1->CartellaProgramma : os::programFolder();
    // The name is joined directly, so the folder must already end with a separator.
    const std::string file = cartella + "LogoStov.bmp";
    try {
        apriConDesktop(file);
    } catch (const os::ProcessError& e) {
        application().messageBox("Impossibile aprire " + file + ":\n" + e.what(), errore, ui::MB_OK);
    }
}

// Gives every article the standard rate and works out its two full prices again. The checks and
// the question come first, then all the articles change in one transaction, so a failure halfway
// leaves none of them changed.
void TfrmOpzioni::Button1Click() {
    ui::Application& app = application();
    // The standard rate as saved: an unsaved or empty choice is never copied into the articles.
    db::Query salvate(&form_DB->Connessione);
    salvate.sql.setText("select top 1 Iva_Id, AliquotaIva from opzioni");
    salvate.open();
    // The id must be above zero and the rate must be present. A rate of 0 passes, since the test
    // is for null and not for zero.
    if (salvate.isEmpty() || salvate.fieldByName("Iva_Id").asInteger() <= 0 ||
        salvate.fieldByName("AliquotaIva").isNull()) {
        app.messageBox("Attenzione manca l'aliquota Iva standard salvata nelle opzioni: sceglierla, salvare le "
                       "opzioni e riprovare.",
                       errore, ui::MB_OK);
        return;
    }
    const int ivaId = salvate.fieldByName("Iva_Id").asInteger();
    const double aliquota = salvate.fieldByName("AliquotaIva").asFloat();

    db::Query& articoli = form_DB->Table1;
    if (!articoli.active()) articoli.open();
    // The count is taken before the question so that the user sees how many articles will change.
    const int quanti = articoli.recordCount();
    if (quanti == 0) {
        app.messageBox("Nessun articolo da cambiare.", avviso, ui::MB_OK);
        return;
    }
    const std::string domanda = "Attenzione verranno cambiati " + std::to_string(quanti) +
                                " articoli con l'aliquota Iva standard del " + percentuale(aliquota) +
                                "%: proseguire?";
    if (app.messageBox(domanda, avviso, ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES) return;

    // Bound grids would otherwise follow the cursor through each article. The small guard turns
    // them on again on every way out, including the return after an error.
    articoli.disableControls();
    struct Riabilita {
        db::Query& q;
        ~Riabilita() { q.enableControls(); }
    } riabilita{articoli};
    try {
        // Declared inside the try, so on an exception the transaction has already ended when the
        // handler rereads the list.
        db::Transaction transazione(form_DB->Connessione);
        for (articoli.first(); !articoli.eof(); articoli.next()) {
            articoli.edit();
            const auto f = [&articoli](const char* c) -> db::Field& { return articoli.fieldByName(c); };
            // The prices are worked out from the net price, the supplier's value and the
            // discounts, none of which is written below. Running the command twice with the same
            // rate therefore gives the same figures.
            const ArticoloConIva prezzi =
                PrezziConAliquota(aliquota, f("Prezzo").asFloat(), f("Sconto").asFloat(),
                                  f("Fornitore_ValoreUnitario").asFloat(), f("Fornitore_Sconto1").asFloat(),
                                  f("Fornitore_Sconto2").asFloat(), f("Fornitore_Sconto3").asFloat(),
                                  f("Fornitore_Sconto4").asFloat());
            f("AliquotaIva").setAsFloat(aliquota);
            f("Iva_Id").setAsInteger(ivaId);
            f("PrezzoCompleto").setAsFloat(prezzi.prezzoCompleto);
            // The supplier's side gets the same rate and id as the sale side, matching the single
            // rate used for both prices.
            f("Fornitore_AliquotaIva").setAsFloat(aliquota);
            f("Fornitore_Iva_id").setAsInteger(ivaId);
            f("PrezzoFornitore").setAsFloat(prezzi.prezzoFornitore);
            articoli.post();
        }
        transazione.commit();
    } catch (const std::exception& e) {
        // Nothing was changed: the list shows the archive again.
        if (articoli.state() != db::DataSetState::Browse) articoli.cancel();
        articoli.requery();
        app.messageBox(std::string("Gli articoli non sono stati cambiati:\n") + e.what(), errore,
                       ui::MB_OK | ui::MB_ICONERROR);
        return;
    }
    app.messageBox("Articoli cambiati con successo !", avviso, ui::MB_OK);
}

// The form is looked up by name at run time, so this code does not depend on its class; if it is
// not registered, the user is told that the function is not available.
void TfrmOpzioni::Button3Click() {
    if (ui::Form* serie = application().findForm("frmSerieFatturazione")) {
        serie->showModal();
        return;
    }
    FunzioneNonDisponibile(application());
}
