/*
 * Edits the company row that form_DB keeps in Table12: bound controls write into it through
 * Source12, while the online password travels apart through an unbound edit. FormShow fills that
 * edit, typing in it raises passwordModificata_, and bitSalvaClick brings first the bound text and
 * then the password into the row before SalvaRigaDitta. FormCloseQuery runs the same save when the
 * user agrees to keep pending changes. form_DB has to exist before the form is constructed, since
 * the initializers take addresses inside it, and ApriListe has to run before the three code lists
 * can offer anything.
 */
#include "shell/TfrmDitta.h"

#include <stdexcept>

#include "platform/db/errors.h"
#include "shared/Tform_DB.h"
#include "shared/company_row.h"
#include "shared/list_card.h"
#include "shared/text_helpers.h"
#include "shell/stored_secret.h"

TfrmDitta* frmDitta = nullptr;

namespace {

const char* const partitaIvaNonValida = "Attenzione la partita Iva appena inserita non è valida!!!";

// Evaluated at each call rather than kept in a global, so form_DB need only be set by the time the
// form is built.
db::DataSource* ditta() { return &form_DB->Source12; }

// Ties a combo to two sources: colonna of the company row receives the value, while lista supplies
// the rows to choose from, with chiave the column stored and mostrato the one displayed. With
// "SIGLA" and "DENOMINAZ" the user picks a country by name and IdPaese gets its code.
void lookup(ui::DBLookupComboBox& box, const std::string& colonna, db::DataSource* lista, const std::string& chiave,
            const std::string& mostrato) {
    box.setDataSource(ditta());
    box.setDataField(colonna);
    box.keyField = chiave;
    box.listField = mostrato;
    box.setListSource(lista);
    box.bounds.width = 260;
}

}  // namespace

// The comparison is exact: "" and "IT" give true, "FR" gives false.
bool PartitaIvaDaControllare(const std::string& idPaese) { return idPaese.empty() || idPaese == "IT"; }

// Members are built in the order the header declares them, whatever the order of this list; that
// is why a tab such as tabSede already exists when DBEdit2 takes it as parent.
TfrmDitta::TfrmDitta(ui::Application& app)
    : ui::Form(app, "frmDitta"),
      TablePA_RegimeFiscale(&form_DB->Connessione, "TablePA_RegimeFiscale"),
      TablePA_IscrizRea_SocioUnico(&form_DB->Connessione, "TablePA_IscrizRea_SocioUnico"),
      TablePA_IscrizRea_StatoLiquidazione(&form_DB->Connessione, "TablePA_IscrizRea_StatoLiquidazione"),
      DBEdit1(&Panel1, "DBEdit1", ditta(), "RagSoc"),
      DBEdit8(&Panel1, "DBEdit8", ditta(), "PIva"),
      DBEdit10(&Panel1, "DBEdit10", ditta(), "CodFisc"),
      DBCheckBox1(&Panel1, "DBCheckBox1", ditta(), "Trasmissione_CodFisc", "Trasmissione con codice fiscale"),
      DBEdit23(&Panel1, "DBEdit23", ditta(), "Titolo"),
      DBEdit22(&Panel1, "DBEdit22", ditta(), "Cognome"),
      DBEdit25(&Panel1, "DBEdit25", ditta(), "Nome"),
      DBEdit24(&Panel1, "DBEdit24", ditta(), "CodEori"),
      DBEdit35(&Panel1, "DBEdit35", ditta(), "RiferimentoAmministrazione"),
      DBEdit34(&Panel1, "DBEdit34", ditta(), "SoggettoEmittente"),
      DBEdit21(&Panel1, "DBEdit21", ditta(), "CodiceSdi"),
      DBEdit19(&Panel1, "DBEdit19", ditta(), "Pec"),
      DBEdit11(&Panel1, "DBEdit11", ditta(), "Cell"),
      DBEdit12(&Panel1, "DBEdit12", ditta(), "Internet"),
      DBEdit18(&Panel1, "DBEdit18", ditta(), "ResponsabileDati"),
      DBEdit20(&Panel1, "DBEdit20", ditta(), "AltriDati"),
      DBCheckBox2(&Panel1, "DBCheckBox2", ditta(), "FatturazioneMultipla",
                  "Fatturazione Multipla (più serie di fatturazione)"),
      DBCheckBox3(&Panel1, "DBCheckBox3", ditta(), "FatturaAnno", "Fattura Anno"),
      DBEdit13(&Panel1, "DBEdit13", ditta(), "PrezziarCampoUnico"),
      DBEdit17(&Panel1, "DBEdit17", ditta(), "NomeHostOnline"),
      DBEdit14(&Panel1, "DBEdit14", ditta(), "NomeDbOnline"),
      DBEdit16(&Panel1, "DBEdit16", ditta(), "UtenteDbOnline"),
      DBEdit2(&tabSede, "DBEdit2", ditta(), "Via"),
      DBEdit3(&tabSede, "DBEdit3", ditta(), "Numero"),
      DBEdit4(&tabSede, "DBEdit4", ditta(), "Cap"),
      DBEdit5(&tabSede, "DBEdit5", ditta(), "Provincia"),
      DBEdit6(&tabContatti, "DBEdit6", ditta(), "Tel"),
      DBEdit7(&tabContatti, "DBEdit7", ditta(), "Fax"),
      DBEdit9(&tabContatti, "DBEdit9", ditta(), "Email"),
      DBCheckBox4(&tabContatti, "DBCheckBox4", ditta(), "Contatti", "Includi"),
      DBEdit26(&tabAlbo, "DBEdit26", ditta(), "AlboProfessionale"),
      DBEdit27(&tabAlbo, "DBEdit27", ditta(), "NumeroIscrizioneAlbo"),
      DBEdit28(&tabAlbo, "DBEdit28", ditta(), "DataIscrizioneAlbo"),
      DBCheckBox5(&tabStabile, "DBCheckBox5", ditta(), "StabileOrganizzazione", "Includi"),
      DBEdit29(&tabStabile, "DBEdit29", ditta(), "StabileOrganizzazione_Indirizzo"),
      DBEdit30(&tabStabile, "DBEdit30", ditta(), "StabileOrganizzazione_NumeroCivico"),
      DBEdit31(&tabStabile, "DBEdit31", ditta(), "StabileOrganizzazione_CAP"),
      DBCheckBox6(&tabRea, "DBCheckBox6", ditta(), "Iscrizione_REA", "Includi"),
      DBEdit32(&tabRea, "DBEdit32", ditta(), "Iscrizione_REA_NumeroREA"),
      DBEdit33(&tabRea, "DBEdit33", ditta(), "Iscrizione_REA_CapitaleSociale") {
    setCaption("Ditta");
    windowState = ui::WindowState::Maximized;
    // Holds for the whole form; single controls leave it further down through followsConventions.
    conventions = {.focusColour = false, .arrowKeys = true, .marksModified = false};
    // Only the text is assigned here; nothing is read until ApriListe opens the queries.
    TablePA_RegimeFiscale.sql.setText("select * from PA_RegimeFiscale");
    TablePA_IscrizRea_SocioUnico.sql.setText("select * from PA_IscrizRea_SocioUnico order by Descrizione");
    TablePA_IscrizRea_StatoLiquidazione.sql.setText(
        "select * from PA_IscrizRea_StatoLiquidazione order by Descrizione");

    ToolBar1.align = ui::Align::Top;
    clientWidth = 1100;
    clientHeight = 780;
    // The company's own fields on the left, its seat and registrations in the tabs beside them.
    Panel1.align = ui::Align::Left;
    Panel1.bounds.width = 560;
    PageControl1.align = ui::Align::Client;
    PageControl1.setActivePage(&tabSede);
    bitSalva.hint = "Salva le modifiche effettuate";
    bitSalva.showHint = true;
    // The result is dropped: a refused save from the button just leaves the window open, and only
    // FormCloseQuery acts on it.
    bitSalva.onClick = [this] { bitSalvaClick(); };

    lookup(DBLookupComboBox3, "RegimeFiscale", &SourcePA_RegimeFiscale, "Codice", "Descrizione");
    lookup(DBLookupComboBox5, "IdPaese", &form_DB->SourceNazioni, "SIGLA", "DENOMINAZ");
    // Key and displayed column are the same, so the row stores the municipality's name itself and
    // not a code.
    lookup(DBLookupComboBox1, "Comune", &form_DB->Source8, "Comune", "Comune");
    lookup(DBLookupComboBox4, "ProvinciaAlbo", &form_DB->SourceProvince, "PROVINCIA", "CAPOLUOGO");
    lookup(DBLookupComboBox8, "StabileOrganizzazione_Nazione", &form_DB->SourceNazioni, "SIGLA", "DENOMINAZ");
    lookup(DBLookupComboBox9, "StabileOrganizzazione_Comune", &form_DB->Source8, "Comune", "Comune");
    lookup(DBLookupComboBox10, "StabileOrganizzazione_Provincia", &form_DB->SourceProvince, "PROVINCIA",
           "CAPOLUOGO");
    lookup(DBLookupComboBox11, "Iscrizione_REA_Ufficio", &form_DB->SourceProvince, "PROVINCIA", "CAPOLUOGO");
    lookup(DBLookupComboBox12, "Iscrizione_REA_SocioUnico", &SourcePA_IscrizRea_SocioUnico, "Codice",
           "Descrizione");
    lookup(DBLookupComboBox13, "Iscrizione_REA_StatoLiquidazione", &SourcePA_IscrizRea_StatoLiquidazione, "Codice",
           "Descrizione");
    for (ui::DBLookupComboBox* box : {&DBLookupComboBox3, &DBLookupComboBox5, &DBLookupComboBox1, &DBLookupComboBox4,
                                      &DBLookupComboBox8, &DBLookupComboBox9, &DBLookupComboBox10,
                                      &DBLookupComboBox11, &DBLookupComboBox12, &DBLookupComboBox13}) {
        box->followsConventions = false;
        // The pointer is captured by value: the loop variable is gone when a key is pressed, but
        // the combo lives as long as the form. Either key empties the choice, which picking from
        // the list cannot do.
        box->onKeyDown = [box](ui::Key& key, ui::ShiftState) {
            if (key == ui::Key::Backspace || key == ui::Key::Delete) box->clearValue();
        };
    }
    DBLookupComboBox1.onClick = [this] { DBLookupComboBox1Click(); };
    Button4.onClick = [this] { Button4Click(); };
    DBEdit8.onExit = [this] { DBEdit8Exit(); };
    DBEdit33.maxLength = 15;
    DBEdit33.numeric = true;

    DBEdit15.passwordChar = U'*';
    // FormShow sets this text from code, which must not count as typing; caricamento_ tells the
    // two apart.
    DBEdit15.onChange = [this] {
        if (!caricamento_) passwordModificata_ = true;
    };

    // The two invoice parties open from their labels.
    for (ui::Label* l : {&Label46, &Label33}) {
        l->cursor = ui::Cursor::HandPoint;
        l->font.underline = true;
        l->font.color = ui::clBlue;
    }
    Label46.onClick = [this] { Label46Click(); };
    Label33.onClick = [this] { Label33Click(); };

    // Without arrow keys: the person's name fields, the issuer, and the boxes that include a block.
    for (ui::Control* c : std::initializer_list<ui::Control*>{&DBEdit18, &DBEdit23, &DBEdit22, &DBEdit25, &DBEdit24,
                                                             &DBEdit34, &DBCheckBox4, &DBCheckBox5, &DBCheckBox6})
        c->followsConventions = false;

    // The pairs are spelled out because the numbers do not match: Label4 belongs to DBEdit3 and
    // Label9 to DBEdit5. Label46 and Label33 are absent since they open windows and describe no
    // field. A new field needs its pair here to get the focus link and the wrapping.
    const std::pair<ui::Label*, ui::Control*> etichette[] = {
        {&Label1, &DBEdit1},   {&Label8, &DBEdit8},   {&Label10, &DBEdit10}, {&Label23, &DBEdit23},
        {&Label22, &DBEdit22}, {&Label25, &DBEdit25}, {&Label24, &DBEdit24}, {&Label3, &DBLookupComboBox3},
        {&Label35, &DBEdit35}, {&Label34, &DBEdit34}, {&Label21, &DBEdit21}, {&Label19, &DBEdit19},
        {&Label11, &DBEdit11}, {&Label12, &DBEdit12}, {&Label18, &DBEdit18}, {&Label20, &DBEdit20},
        {&Label13, &DBEdit13}, {&Label17, &DBEdit17}, {&Label14, &DBEdit14}, {&Label16, &DBEdit16},
        {&Label15, &DBEdit15}, {&Label5, &DBLookupComboBox5}, {&Label2, &DBEdit2}, {&Label4, &DBEdit3},
        {&Label6, &DBLookupComboBox1}, {&Label7, &DBEdit4}, {&Label9, &DBEdit5}, {&Label26, &DBEdit6},
        {&Label27, &DBEdit7}, {&Label28, &DBEdit9}, {&Label29, &DBLookupComboBox4}, {&Label30, &DBEdit26},
        {&Label31, &DBEdit27}, {&Label32, &DBEdit28}, {&Label36, &DBLookupComboBox8}, {&Label37, &DBEdit29},
        {&Label38, &DBEdit30}, {&Label39, &DBLookupComboBox9}, {&Label40, &DBEdit31},
        {&Label41, &DBLookupComboBox10}, {&Label42, &DBLookupComboBox11}, {&Label43, &DBEdit32},
        {&Label44, &DBEdit33}, {&Label45, &DBLookupComboBox12}, {&Label47, &DBLookupComboBox13}};
    for (auto [etichetta, campo] : etichette) {
        etichetta->focusControl = campo;
        etichetta->wordWrap = true;  // a long label takes two lines rather than being cut
    }
    // Same width as lookup gives the combos.
    for (ui::DBEdit* e : {&DBEdit1, &DBEdit35, &DBEdit19, &DBEdit12, &DBEdit20, &DBEdit2, &DBEdit9, &DBEdit26,
                          &DBEdit29})
        e->bounds.width = 260;

    onShow = [this] { FormShow(); };
    onCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
}

// Kept out of the constructor, so that building the form runs none of these queries. They open one
// after the other: an exception from one leaves those after it closed.
void TfrmDitta::ApriListe() {
    for (db::Query* q : {&TablePA_RegimeFiscale, &TablePA_IscrizRea_SocioUnico, &TablePA_IscrizRea_StatoLiquidazione})
        q->open();
}

// Reloads the password at each showing, so text typed and then discarded at an earlier closing
// does not come back. The order matters: caricamento_ goes up before setText, and
// passwordModificata_ goes down last, when the edit matches the row again.
void TfrmDitta::FormShow() {
    caricamento_ = true;
    DBEdit15.setText(SegretoDaMostrare(form_DB->Table12.fieldByName("PasswordDbOnline").asString()));
    caricamento_ = false;
    passwordModificata_ = false;
}

// Warns without rejecting: the text stays and the focus is free to move. An empty number passes in
// silence, and so does any number when the row's country is, say, "FR"; with "IT" or no country
// ControllaPartitaIva decides.
void TfrmDitta::DBEdit8Exit() {
    const std::string piva = DBEdit8.text();
    if (piva.empty()) return;
    if (!PartitaIvaDaControllare(form_DB->Table12.fieldByName("IdPaese").asString())) return;
    if (!ControllaPartitaIva(piva))
        application().messageBox(partitaIvaNonValida, application().title, ui::MB_OK | ui::MB_ICONINFORMATION);
}

// Completes the address from the current row of Table8, which is taken to be the municipality just
// chosen. A blank Cap or Provincia in the list leaves the company's own value as it is.
void TfrmDitta::DBLookupComboBox1Click() {
    db::Query& comuni = form_DB->Table8;
    db::Query& riga = form_DB->Table12;
    const std::string cap = comuni.fieldByName("Cap").asString();
    if (!cap.empty()) {
        riga.edit();
        riga.fieldByName("Cap").setAsString(cap);
    }
    const std::string provincia = comuni.fieldByName("Provincia").asString();
    if (!provincia.empty()) {
        // Repeated because the first branch may have been skipped: a municipality can have a
        // province and no Cap.
        riga.edit();
        riga.fieldByName("Provincia").setAsString(provincia);
    }
}

// The three columns are emptied together because they describe one place and a choice in
// DBLookupComboBox1 can fill them all; street and number stay. The change is pending in the row
// until it is saved or cancelled.
void TfrmDitta::Button4Click() {
    db::Query& riga = form_DB->Table12;
    riga.edit();
    for (const char* colonna : {"Comune", "Cap", "Provincia"}) riga.fieldByName(colonna).setAsString("");
}

// Each of the three steps can refuse: taking the bound text into the row, preparing the password,
// and SalvaRigaDitta. A refusal leaves passwordModificata_ as it was, so the next attempt still
// knows that the password has to be written.
bool TfrmDitta::bitSalvaClick() {
    db::Query& riga = form_DB->Table12;
    try {
        // Needed even when only the password was typed: its edit is not bound, so typing there
        // does not put the row in edit state, and the field is written below.
        riga.edit();
        riga.updateRecord();
    } catch (const db::DatabaseError& e) {
        // A value the column cannot hold, as typed.
        application().messageBox("Il record non è stato salvato:\n" + std::string(e.what()), "Messaggio di errore",
                                 ui::MB_OK | ui::MB_ICONERROR);
        return false;
    }
    // A VAT number that fails the check was warned about on leaving its field: it is saved as typed.
    db::Field& password = riga.fieldByName("PasswordDbOnline");
    // The decision takes both what the column holds now and whether the user typed. When it is no,
    // the stored text is left exactly as it is.
    if (SegretoDaRiscrivere(password.asString(), passwordModificata_)) {
        // A password in clear from an older version is the field's text as well.
        try {
            // Computed before the field is touched: if it throws, the row keeps the previous
            // password.
            const std::string nuova = SegretoDaSalvare(DBEdit15.text());
            // No password is stored as a cleared field, not as text.
            if (nuova.empty())
                password.clear();
            else
                password.setAsString(nuova);
        } catch (const std::runtime_error& e) {
            application().messageBox(std::string("La password non può essere protetta:\n") + e.what(),
                                     "Messaggio di errore", ui::MB_OK | ui::MB_ICONERROR);
            return false;
        }
    }
    if (!SalvaRigaDitta()) return false;
    // Lowered only after the row went through, so that closing after a refused save still asks.
    passwordModificata_ = false;
    return true;
}

// Three outcomes: with nothing pending, or with an edit that changed nothing, the window closes
// without a question; otherwise the user chooses. Yes closes only if the save succeeds, No drops
// the row's changes and the password, and Cancel keeps everything open.
void TfrmDitta::FormCloseQuery(bool& canClose) {
    db::Query& riga = form_DB->Table12;
    // Both tests are needed: with only the password typed, the row can still be in Browse.
    if (riga.state() == db::DataSetState::Browse && !passwordModificata_) return;
    // Starts as true because an exception from updateRecord skips the assignment below.
    bool cambiata = true;
    try {
        // Brings the controls' text into the row first, so that modified() judges what is on
        // screen.
        riga.updateRecord();
        cambiata = riga.modified();
    } catch (const db::DatabaseError&) {
        // A field holds what its column cannot take: a change all the same.
    }
    if (!cambiata && !passwordModificata_) {
        // The row was opened for editing but holds no change, so it is released without asking.
        riga.cancel();
        return;
    }
    switch (application().messageBox("I dati della ditta sono stati modificati: salvare le modifiche?",
                                      "Messaggio di avviso", ui::MB_YESNOCANCEL | ui::MB_ICONQUESTION)) {
        // A refused save yields false, and the window stays with what was typed.
        case ui::IDYES: canClose = bitSalvaClick(); break;
        case ui::IDNO:
            riga.cancel();
            // Cancelling the row does not reach the unbound edit, so its flag is lowered by hand;
            // FormShow reloads the text next time.
            passwordModificata_ = false;
            break;
        default: canClose = false;
    }
    // What stays is the archive's row: nothing is left pending for another window to post.
    if (canClose && riga.state() != db::DataSetState::Browse) riga.cancel();
}

// Found by name, so this form does not depend on the editor's class; if no such form is found, the
// click does nothing.
void TfrmDitta::Label46Click() {
    if (ui::Form* editor = application().findForm("frmModificaRappresentanteFiscale")) editor->showModal();
}

void TfrmDitta::Label33Click() {
    if (ui::Form* editor = application().findForm("frmModificaTerzoIntermediario")) editor->showModal();
}
