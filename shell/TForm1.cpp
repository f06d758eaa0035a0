/*
 * Runs the main window: its first activation starts the program, and its buttons open the other
 * forms. SequenzaAvvio reads the permissions, connects to the archive, checks the password,
 * refreshes the history flags, opens the tables and restores the grids; Promemoria then shows what
 * is due. Nearly all steps share the connection and queries of form_DB, so their order matters:
 * TableModuli and TableOpzioni must be open before anything asks about modules or options.
 * Permissions and modules act on the same buttons and both only hide, so a button stays visible
 * only when neither takes it away.
 */
#include "shell/TForm1.h"

#include <stdexcept>
#include <vector>

#include "accounting/TForm5.h"
#include "accounting/TfrmArchivioContabilita.h"
#include "accounting/TfrmPromemoriaScadenze.h"
#include "accounting/TfrmStampaPrimNota.h"
#include "accounting/TfrmStampaScadenziario.h"
#include "cemetery/TfrmGrigliaAreeCimitero.h"
#include "cemetery/TfrmGrigliaDefunti.h"
#include "platform/os/files.h"
#include "platform/os/password_hash.h"
#include "platform/os/system_info.h"
#include "platform/ui/form_table.h"
#include "registries/TForm2.h"
#include "registries/TFornitori.h"
#include "registries/TfrmClienti.h"
#include "registries/TfrmGrigliaBanche.h"
#include "registries/TfrmGrigliaComuni.h"
#include "registries/TfrmGrigliaIva.h"
#include "registries/TfrmModPagam.h"
#include "registries/TfrmReparti.h"
#include "shared/Tform_DB.h"
#include "shared/grid_layouts.h"
#include "shared/text_helpers.h"
#include "shell/TfrmDitta.h"
#include "shell/TfrmOpzioni.h"
#include "shell/TfrmPass.h"
#include "shell/TfrmRealizzazione.h"
#include "shell/help_pages.h"
#include "shell/quiescia_program.h"

TForm1* Form1 = nullptr;

namespace {

// month/day/year for "#...#" literals.
std::string dataSql(os::DateTime d) {
    const os::DateParts p = os::decode(d);
    // DataPerSql receives day/month/year and swaps the first two: 5 March 2024 goes in as
    // "5/3/2024" and comes out as "3/5/2024".
    return DataPerSql(std::to_string(p.day) + "/" + std::to_string(p.month) + "/" + std::to_string(p.year));
}

// Reads the yes/no column named after the module in the current row of TableModuli, which must be
// open. This is why both the start-up and cmdConnessioneClick open that table before asking about
// a module.
bool moduloAttivo(const char* colonna) { return form_DB->TableModuli.fieldByName(colonna).asBoolean(); }

// This workstation's rows of a table, its name bound to ":computer".
void svuotaPerPostazione(const std::string& tabella, db::Connection& conn) {
    // The archive is shared, so only the rows marked with this computer's name go; those of other
    // workstations stay. The table name is joined into the text because a parameter can stand for
    // a value but not for a table, so it must come from the program's own lists.
    conn.execute("delete * from " + tabella + " where NomeComputer = :computer", {{"computer", NomeComputerLocale}});
}

}  // namespace

// Prepares the look of the window and connects the handlers, without touching the archive.
// Connection, password and tables wait for the first activation, when form_DB and the other forms
// are needed.
TForm1::TForm1(ui::Application& app) : ui::Form(app, "Form1"), CartellaProgramma(os::programFolder()) {
    PercorsoDatabase.clear();
    StringaConnessione.clear();
    PercorsoArchivio.clear();
    PercorsoHelp.clear();
    IntestazioneDitta.clear();

    borderStyle = ui::BorderStyle::Single;
    borderIcons = {true, true, true, true};
    position = ui::FormPosition::ScreenCenter;
    clientWidth = 1107;
    clientHeight = 626;
    helpContext = 100;
    mainMenu = &MainMenu1;
    conventions.focusColour = true;
    conventions.arrowKeys = true;
    Ditta1.visible = false;
    DittaX.visible = false;

    pgcBarra.align = ui::Align::Client;
    pgcBarra.multiLine = true;
    pgcBarra.font.name = "Tahoma";
    pgcBarra.font.bold = true;
    pgcBarra.images = &ListaIcone;
    // Each number is the position of the tab's picture in ListaIcone, so reordering that list
    // changes the icons.
    const std::pair<ui::TabSheet*, int> icone[] = {{&tabArchivio, 0}, {&tabAttivita, 4},    {&tabDocClienti, 1},
                                                    {&tabDocFornitori, 2}, {&tabStampe, 5}, {&tabStorico, 3},
                                                    {&tabScadenziario, 9}, {&tabUtility, 8}, {&tabVideo, 10}};
    for (auto [tab, icona] : icone) {
        tab->imageIndex = icona;
        for (ui::Control* c : tab->children()) {
            // A button may sit directly on the tab or inside a group box. One level is opened: for
            // a group box its children are examined in place of the box itself, and anything
            // nested deeper keeps its own settings.
            std::vector<ui::Control*> bottoni{c};
            if (dynamic_cast<ui::GroupBox*>(c)) bottoni = c->children();
            for (ui::Control* b : bottoni)
                if (auto* bottone = dynamic_cast<ui::BitBtn*>(b)) {
                    bottone->wordWrap = true;
                    bottone->cursor = ui::Cursor::HandPoint;
                }
        }
    }
    pgcBarra.setActivePage(&tabArchivio);
    // Hidden from the start. ApplicaProfilo and btnModuliClick can hide a button but not show it,
    // so a granted permission or an active module does not bring these back.
    for (ui::BitBtn* b : {&btnBuoni, &btnDDTClienti, &btnOrdiniClienti, &btnOrdiniFornitori}) b->setVisible(false);
    BitBtn1.hint = "importa documento da un file XML";
    Label2.focusControl = &maskDa;
    Label3.focusControl = &maskA;
    maskDa.maxLength = 10;
    maskA.maxLength = 10;

    StatusBar1.align = ui::Align::Bottom;
    pnlBasso.align = ui::Align::Bottom;
    Memo1.hint = "Percorso di rete";
    // Hidden, yet still in use: the start-up calls the handlers of cmdConnessione and btnModuli
    // directly, and DittaXClick can bring Button2 back.
    for (ui::Button* b : {&Button2, &cmdConnessione, &btnModuli, &Button3, &Button4, &Button5}) b->setVisible(false);
    OpenDialog1.filter = "Database|archivio.mdb";

    // The whole start-up hangs on this event, so the window must be activated once before the
    // program is usable.
    onActivate = [this] { FormActivate(); };
    onCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
    DittaX.onClick = [this] { DittaXClick(); };
    cmdConnessione.onClick = [this] { cmdConnessioneClick(); };
    btnModuli.onClick = [this] { btnModuliClick(); };
    btnLavoraRete.onClick = [this] { btnLavoraReteClick(); };
    btnEsci.onClick = [this] { btnEsciClick(); };
    btnHelp.onClick = [this] { btnHelpClick(); };
    btnUtilityRealizzazione.onClick = [this] { btnUtilityRealizzazioneClick(); };
    btnBanche.onClick = [this] { btnBancheClick(); };
    btnComuni.onClick = [this] { btnComuniClick(); };
    btnReparti.onClick = [this] { btnRepartiClick(); };
    btnModalitaPagamento.onClick = [this] { btnModalitaPagamentoClick(); };
    btnIva.onClick = [this] { btnIvaClick(); };
    btnClienti.onClick = [this] { btnClientiClick(); };
    btnFornitori.onClick = [this] { btnFornitoriClick(); };
    btnArticoli.onClick = [this] { btnArticoliClick(); };
    btnContabilitaConti.onClick = [this] { btnContabilitaContiClick(); };
    btnStampePrimaNota.onClick = [this] { btnStampePrimaNotaClick(); };
    btnStampeScadenziario.onClick = [this] { btnStampeScadenziarioClick(); };
    Button2.onClick = [this] { Button2Click(); };
    btnAttivitaOpzioni.onClick = [this] { btnAttivitaOpzioniClick(); };
    btnDefunti.onClick = [] { frmGrigliaDefunti->lista.open(); };
    btnArchivioAreeCimitero.onClick = [] { frmGrigliaAreeCimitero->lista.open(); };
    // Each button is paired with the report code it prints, and one handler serves them all. The
    // init capture copies the code into the handler, because the loop's own variable no longer
    // exists when the button is clicked.
    for (auto [bottone, codice] : {std::pair{&btnStampeFattureClienti, 30}, {&btnStampeFattureClientiReparto, 53},
                                   {&btnStampeNoteCreditoClienti, 33}, {&btnStampePreventiviClienti, 35},
                                   {&btnStampeContratti, 69}, {&btnStampeContrattiEstesa, 70},
                                   {&btnStampeContrattiXDefunti, 104}, {&btnStampeFattureFornitori, 31},
                                   {&btnStampeFattureFornitoriReparto, 67}, {&btnStampeNoteCreditoFornitori, 55},
                                   {&btnStampeArticoli, 2}, {&btnStampeClienti, 1}, {&btnStampeFornitori, 3},
                                   {&btnStampaCalendario, 80}, {&btnStampeDefunti, 103}})
        bottone->onClick = [this, codice = codice] { StampaReport(codice); };
    CollegaPulsanti();
}

// The first activation runs the start-up and then the reminders; once that has succeeded, later
// activations go straight to the reminders. A start-up that returns false has already asked the
// program to end, so nothing more is done.
void TForm1::FormActivate() {
    // An activation while the handler shows its own windows is ignored.
    if (inAttivazione_) return;
    inAttivazione_ = true;
    // Its destructor runs on each way out, including the early return and an exception. Without it
    // a failed start-up would leave the flag set, so that later activations were ignored, and
    // would leave the hourglass that SequenzaAvvio sets and does not remove.
    struct Fine {
        TForm1& f;
        ~Fine() {
            f.inAttivazione_ = false;
            f.application().setCursor(ui::Cursor::Default);
        }
    } fine{*this};
    if (!AvvioCompletato && !SequenzaAvvio()) return;
    Promemoria();
    // Set last, so an exception in the start-up or in the reminders leaves it false and the next
    // activation begins the sequence again.
    AvvioCompletato = true;
}

// The common way out for the exit button, the closing of the window and a wrong password. The
// connection is closed before the application is told to end.
void TForm1::Termina() {
    form_DB->Connessione.close();
    application().terminate();
}

// Works on two levels: first the word of the tab, then the words of the buttons on it. A tab that
// is not granted disappears whole and its buttons are not examined, so granting "BTNSTAMPECLIENTI"
// has no effect without "TABSTAMPE". Nothing is made visible here.
void TForm1::ApplicaProfilo() {
    // A complete profile has no restrictions to apply, so the words are not consulted.
    if (Profilo->completo) return;
    // The words are written out rather than derived from the control names, and they can differ:
    // btnTipologie answers to "BTNARCHIVIOTIPOLOGIE". A new button must be added here to be
    // governed by the profile; one that is not listed is left as it is.
    const struct {
        ui::TabSheet& tab;
        const char* parola;
        std::vector<std::pair<ui::BitBtn*, const char*>> bottoni;
    } schede[] = {
        {tabArchivio, "TABARCHIVIO",
         {{&btnArticoli, "BTNARTICOLI"}, {&btnArchivioAvvisi, "BTNARCHIVIOAVVISI"}, {&btnBanche, "BTNBANCHE"},
          {&btnClienti, "BTNCLIENTI"}, {&btnComuni, "BTNCOMUNI"}, {&btnReparti, "BTNREPARTI"},
          {&btnFornitori, "BTNFORNITORI"}, {&btnIva, "BTNIVA"}, {&btnModalitaPagamento, "BTNMODALITAPAGAMENTO"},
          {&btnPersonale, "BTNPERSONALE"}, {&btnDefunti, "BTNDEFUNTI"}, {&btnTipologie, "BTNARCHIVIOTIPOLOGIE"},
          {&btnContabilitaConti, "BTNCONTABILITACONTI"}}},
        {tabAttivita, "TABATTIVITA",
         {{&btnAttivitaCalendario, "BTNATTIVITACALENDARIO"}, {&btnAttivitaAvvisiClienti, "BTNATTIVITAAVVISICLIENTI"},
          {&btnAttivitaChiusuraIva, "BTNATTIVITACHIUSURAIVA"}, {&btnEsportazioni, "BTNESPORTAZIONI"},
          {&btnFatturaElettronica, "BTNFATTURAELETTRONICA"}, {&btnAttivitaOpzioni, "BTNATTIVITAOPZIONI"},
          {&btnAttivitaPrimaNota, "BTNATTIVITAPRIMANOTA"}}},
        {tabDocClienti, "TABDOCCLIENTI",
         {{&btnBuoni, "BTNBUONI"}, {&btnContratti, "BTNCONTRATTI"}, {&btnDDTClienti, "BTNDDTCLIENTI"},
          {&btnFattureClienti, "BTNFATTURECLIENTI"}, {&btnNoteCreditoClienti, "BTNNOTECREDITOCLIENTI"},
          {&btnOrdiniClienti, "BTNORDINICLIENTI"}, {&btnPreventivi, "BTNPREVENTIVI"}}},
        {tabDocFornitori, "TABDOCFORNITORI",
         {{&btnFattureFornitori, "BTNFATTUREFORNITORI"}, {&btnNoteCreditoFornitori, "BTNNOTECREDITOFORNITORI"},
          {&btnOrdiniFornitori, "BTNORDINIFORNITORI"}}},
        {tabStampe, "TABSTAMPE",
         {{&btnStampeContratti, "BTNSTAMPECONTRATTI"}, {&btnStampeContrattiEstesa, "BTNSTAMPECONTRATTIESTESA"},
          {&btnStampeFattureClienti, "BTNSTAMPEFATTURECLIENTI"},
          {&btnStampeFattureClientiReparto, "BTNSTAMPEFATTURECLIENTIREPARTO"},
          {&btnStampeNoteCreditoClienti, "BTNSTAMPENOTECREDITOCLIENTI"},
          {&btnStampePreventiviClienti, "BTNSTAMPEPREVENTIVICLIENTI"},
          {&btnStampeFattureFornitori, "BTNSTAMPEFATTUREFORNITORI"},
          {&btnStampeFattureFornitoriReparto, "BTNSTAMPEFATTUREFORNITORIREPARTO"},
          {&btnStampeNoteCreditoFornitori, "BTNSTAMPENOTECREDITOFORNITORI"}, {&btnStampeArticoli, "BTNSTAMPEARTICOLI"},
          {&btnStampaCalendario, "BTNSTAMPACALENDARIO"}, {&btnStampeClienti, "BTNSTAMPECLIENTI"},
          {&btnStampeContabilita, "BTNSTAMPECONTABILITA"}, {&btnStampeFornitori, "BTNSTAMPEFORNITORI"},
          {&btnStampePersonale, "BTNSTAMPEPERSONALE"}, {&btnStampeDefunti, "BTNSTAMPEDEFUNTI"},
          {&btnStampePrimaNota, "BTNSTAMPEPRIMANOTA"}, {&btnStampeScadenziario, "BTNSTAMPESCADENZIARIO"}}},
        {tabStorico, "TABSTORICO",
         {{&btnStoricoFattureClienti, "BTNSTORICOFATTURECLIENTI"},
          {&btnStoricoNoteCreditoClienti, "BTNSTORICONOTECREDITOCLIENTI"},
          {&btnStoricoPreventiviClienti, "BTNSTORICOPREVENTIVICLIENTI"},
          {&btnStoricoFattureFornitori, "BTNSTORICOFATTUREFORNITORI"},
          {&btnStoricoNoteCreditoFornitori, "BTNSTORICONOTECREDITOFORNITORI"},
          {&btnStoricoCalendario, "BTNSTORICOCALENDARIO"}, {&btnStoricoPrimaNota, "BTNSTORICOPRIMANOTA"}}},
        {tabScadenziario, "TABSCADENZIARIO",
         {{&btnScadenziarioScadenzeClienti, "BTNSCADENZIARIOSCADENZECLIENTI"},
          {&btnScadenziarioScadenzeFornitori, "BTNSCADENZIARIOSCADENZEFORNITORI"},
          {&btnScadenziarioPagamentiClienti, "BTNSCADENZIARIOPAGAMENTICLIENTI"},
          {&btnScadenziarioPagamentiFornitori, "BTNSCADENZIARIOPAGAMENTIFORNITORI"}}},
        {tabUtility, "TABUTILITY",
         {{&btnUtilityRealizzazione, "BTNUTILITYREALIZZAZIONE"},
          {&btnErroriFatturaElettronica, "BTNERRORIFATTURAELETTRONICA"}}},
    };
    for (const auto& s : schede) {
        if (!Profilo->concede(s.parola)) {
            s.tab.setTabVisible(false);
            continue;
        }
        for (auto [bottone, parola] : s.bottoni)
            if (!Profilo->concede(parola)) bottone->setVisible(false);
    }
}

// Needs Profilo already read and TableOpzioni open on the archive being entered. There is one
// attempt: a wrong password calls Termina and returns false, and the caller must stop there
// because the connection is closed.
bool TForm1::ControllaPassword() {
    const std::string salvata = form_DB->TableOpzioni.fieldByName("PasswordAmministratore").asString();
    // No prompt appears when the archive has no password or the profile exempts this installation
    // from it.
    if (salvata.empty() || Profilo->saltaPassword) return true;
    // Emptied first, so that text from an earlier prompt cannot count. The dialog's own result is
    // not read: what is left in the box decides, and closing it without typing fails because the
    // stored password is not empty here.
    frmPass->Edit1.clear();
    frmPass->showModal();
    const std::string scritta = frmPass->Edit1.text();
    // The beginning of the stored value tells its form: one starting with "$argon2" is a hash and
    // goes to verifyPassword, any other must equal the typed text exactly, case included.
    const bool giusta = salvata.rfind("$argon2", 0) == 0 ? os::verifyPassword(salvata, scritta) : salvata == scritta;
    if (!giusta) Termina();
    return giusta;
}

// Returns false only after the application has been told to end, either for a missing permissions
// file or for a wrong password. Steps later in the list rely on earlier ones, so moving one means
// checking which tables and paths it reads.
bool TForm1::SequenzaAvvio() {
    ui::Application& app = application();
    Profilo = LeggiProfiloFunzioni(CartellaProgramma);
    // Comes first because ApplicaProfilo and ControllaPassword both use the profile without
    // testing it for null.
    if (!Profilo) {
        app.messageBox("manca il file dei permessi !", "Messaggio di avviso", ui::MB_OK);
        app.terminate();
        return false;
    }
    ApplicaProfilo();

    Memo1.clear();
    PercorsoDatabase = LeggiPercorsoArchivio(CartellaProgramma);
    Memo1.setLines({PercorsoDatabase});
    PercorsoArchivio = CartellaDi(PercorsoDatabase) + "Archivio.mdb";

    PercorsoHelp = CartellaAiuto(CartellaProgramma);
    app.helpFile = PercorsoHelp;
    // A missing help folder gives a message and the start-up goes on, unlike a missing permissions
    // file.
    if (!AiutoPresente(PercorsoHelp)) app.messageBox("File di Help non Trovato\n" + PercorsoHelp, "", ui::MB_OK);

    db::Connection& conn = form_DB->Connessione;
    StringaConnessione = CostruisciStringaConnessione(PercorsoDatabase, LeggiAccountGruppoLavoro());
    // The connection string is changed while the connection is closed, and the opening that
    // follows uses the new one. btnLavoraReteClick follows the same order.
    conn.close();
    conn.connectionString = StringaConnessione;
    conn.open();

    // Runs before the tables below are opened, so they are read as the script leaves them.
    EseguiScriptAggiornamento(PercorsoDatabase, conn);

    // These two are opened ahead of the rest because the password check reads TableOpzioni and
    // moduloAttivo reads TableModuli. cmdConnessioneClick closes and reopens both later.
    form_DB->TableOpzioni.open();
    form_DB->TableModuli.open();
    // Placed before the deletions and history updates below, so a refused password leaves those
    // undone.
    if (!ControllaPassword()) return false;
    app.setCursor(ui::Cursor::HourGlass);

    // Work tables are filled per workstation; this computer's leftover rows are cleared before the
    // session begins. Those of accounting are touched only when that module is active.
    std::vector<std::string> temporanee = {"TempStampa", "TempAvvisi", "TempAvvisiClienti"};
    const bool contabilita = moduloAttivo("Contabilita");
    if (contabilita) temporanee.push_back("tempStoriaContabilitaTestata");
    for (const std::string& t : temporanee)
        svuotaPerPostazione(t, conn);
    if (contabilita) {
        for (const char* t : {"tempStoriaContabilitaRighe", "TempBilancio", "TempContabilitaRegistroVenditeTrimestre",
                              "TempContabilitaRegistroVendite", "TempContabilitaRegistroAcquistiTrimestre",
                              "TempContabilitaRegistroAcquisti"})
            svuotaPerPostazione(t, conn);
    }

    // The time is dropped, so the limits below fall on whole days.
    const os::DateTime oggi = os::dateOf(Oggi());
    const os::DateParts p = os::decode(oggi);
    // The three limits, for a start on 15 March 2024: anno is "#01/01/2024#", the first day of
    // this year; mese is "#3/1/2023#", the first day of the same month a year earlier; giorno is
    // "3/15/2024", kept without its "#" because one of the statements below adds a time to it.
    const std::string anno = "#01/01/" + std::to_string(p.year) + "#";
    const std::string mese = "#" + dataSql(os::encodeDate(p.year - 1, p.month, 1)) + "#";
    const std::string giorno = dataSql(oggi);
    enum Taglio { Anno, Mese, Giorno };
    // One row for each kind of document: the module that must be active, the table, an extra
    // condition, the date column and the limit. The condition must end in "and " because the test
    // on Storico is joined straight after it. The table fattura appears twice, split by Carico:
    // sales go by Data, purchases by DataRegistrazione.
    const struct {
        const char* modulo;
        const char* tabella;
        const char* condizione;
        const char* colonna;
        Taglio taglio;
    } storici[] = {
        {"ddtClienti", "Ddt", "", "Data", Anno},
        {"Ordini", "OrdiniTestata", "", "Data", Mese},
        {"OrdiniClienti", "OrdiniClientiTestata", "", "Data", Mese},
        {"PrimaNota", "finanzia", "", "Data", Anno},
        {"Assistenza", "Assistenza", "", "DataConsegnaCliente", Anno},
        {"FattureVendita", "fattura", "Carico = false and ", "Data", Anno},
        {"FattureAcquisto", "fattura", "Carico = true and ", "DataRegistrazione", Anno},
        {"Buoni", "TotaliCo", "", "Data", Anno},
        {"preventivi", "PreventiTestata", "", "Data", Anno},
        {"Scarico", "Movimenti", "Scarico = true and ", "Data", Giorno},
        {"RegistratoreCassa", "RegCassaTestata", "", "Data", Giorno},
    };
    // Each table gets two opposite updates: rows before the limit enter the history, and rows from
    // the limit on leave it, for instance after their date was corrected. Testing the present
    // value of Storico keeps rows that are already right from being written again.
    for (const auto& s : storici) {
        if (!moduloAttivo(s.modulo)) continue;
        const std::string inizio = std::string("UPDATE ") + s.tabella + " SET Storico = ";
        const std::string dove = std::string(" where ") + s.condizione;
        const std::string col = s.colonna;
        if (s.taglio == Giorno) {
            // With a daily limit, rows before today enter the history and only today's rows are
            // taken back out; a row dated later keeps the flag it has.
            EseguiComandoSql(inizio + "true" + dove + "Storico = false and " + col + " < #" + giorno + "#", conn);
            // The upper bound carries a time because a column may hold one: a row of today at
            // 18:30 is greater than plain today and would otherwise be left out.
            EseguiComandoSql(inizio + "false" + dove + "Storico = true and " + col + " >= #" + giorno + "# and " +
                                 col + " <= #" + giorno + " 23.59.59#",
                             conn);
        } else {
            const std::string& taglio = s.taglio == Anno ? anno : mese;
            // For sales invoices in 2024 this gives "UPDATE fattura SET Storico = true where
            // Carico = false and Storico = false and Data < #01/01/2024#".
            EseguiComandoSql(inizio + "true" + dove + "Storico = false and " + col + " < " + taglio, conn);
            EseguiComandoSql(inizio + "false" + dove + "Storico = true and " + col + " >= " + taglio, conn);
        }
    }
    // Brings the Pagato flag back in line with the payment date, in both directions: a date
    // present means paid, no date means unpaid. It runs whatever modules are active.
    EseguiComandoSql("UPDATE FatturaScadenze SET Pagato = true where Pagato = false and DataPagamento Is Not Null",
                     conn);
    EseguiComandoSql("UPDATE FatturaScadenze SET Pagato = false where Pagato = true and DataPagamento Is Null", conn);
    // Calendar entries need more than an old date: one that is not marked Conclusa stays out of
    // the history, however old it is. The second statement brings back entries of this year that
    // are no longer concluded.
    EseguiComandoSql("UPDATE Calendario SET Storico = true where Conclusa=true and Storico = false and Data < " + anno,
                     conn);
    EseguiComandoSql(
        "UPDATE Calendario SET Storico = false where Conclusa=false and Storico = true and Data >= " + anno, conn);

    form_DB->Table12.open();
    if (!conn.connected()) conn.open();
    // Called after the bulk updates, so the tables it opens already show the new flags. It also
    // opens TableGriglie, which the grid layouts need below.
    cmdConnessioneClick();

    db::Field& ragSoc = form_DB->Table12.fieldByName("RagSoc");
    // A null company name leaves the heading as the constructor set it, empty, and the caption is
    // then "Quiescia - " alone.
    if (!ragSoc.isNull()) IntestazioneDitta = ragSoc.asString();
    setCaption("Quiescia - " + IntestazioneDitta);

    CaricaTutteLeGriglie();
    // Comes after ApplicaProfilo, and the order of the two does not matter for the result, since
    // each one only hides.
    btnModuliClick();
    // Counted from 0. A value outside the existing pages is ignored, and tabArchivio, chosen in
    // the constructor, stays in front.
    const int tab = form_DB->TableOpzioni.fieldByName("TabIniziale").asInteger();
    if (tab >= 0 && tab < pgcBarra.pageCount()) pgcBarra.setActivePageIndex(tab);
    return true;
}

namespace {

// A layout the start-up restores: its name, and the form and grid it belongs to.
struct GrigliaAvvio {
    // The name under which the layout is loaded. It must be kept as it is and does not tell which
    // grid it belongs to: "frmConto_Griglia" is the layout of DBGrid2.
    const char* nome;
    const char* form;
    // Used by the entries that give only a layout and a form.
    const char* griglia = "DBGrid1";
};

// Every layout the start-up restores, in its order; a form that the program does not have yet is left out.
const GrigliaAvvio griglieAvvio[] = {
    {"Form2_Griglia", "Form2"},
    {"Form7_DBGrid2", "Form7", "DBGrid2"},
    {"Form7_DBGrid3", "Form7", "DBGrid3"},
    {"Fornitori_Griglia", "Fornitori"},
    {"frmCarico_DBGrid1", "frmCarico"},
    {"frmCarico_DBGrid3", "frmCarico", "DBGrid3"},
    {"frmGrigliaCarico_Griglia", "frmGrigliaCarico"},
    {"frmClienti_Griglia", "frmClienti"},
    {"frmGrigliaOrdini_Griglia", "frmGrigliaOrdini"},
    {"frmConto_Griglia", "frmConto", "DBGrid2"},
    {"frmDDT_Griglia", "frmDDT"},
    {"frmGrigliaBanche_Griglia", "frmGrigliaBanche"},
    {"frmGrigliaComuni_Griglia", "frmGrigliaComuni"},
    {"frmGrigliaFatture_Griglia", "frmGrigliaFatture"},
    {"frmGrigliaPersonale_Griglia", "frmGrigliaPersonale"},
    {"frmPersonaleDettaglio_DBGrid2", "frmPersonaleDettaglio", "DBGrid2"},
    {"frmPersonaleDettaglio_DBGrid4", "frmPersonaleDettaglio", "DBGrid4"},
    {"frmPersonaleDettaglio_DBGrid1", "frmPersonaleDettaglio"},
    {"frmModPagam_Griglia", "frmModPagam"},
    {"frmNotaCreditoDBGrid1", "frmNotaCredito"},
    {"frmNotaCreditoDBGrid3", "frmNotaCredito", "DBGrid3"},
    {"frmOrdini_Griglia", "frmOrdini", "DBGrid2"},
    {"frmPreventivi_Griglia", "frmPreventivi"},
    {"frmReparti_Griglia", "frmReparti"},
    {"frmScadenziario_Griglia", "frmScadenziario"},
    {"frmGrigliaPreventivi_Griglia", "frmGrigliaPreventivi"},
    {"frmGrigliaDDT_Griglia", "frmGrigliaDDT"},
    {"frmGrigliaNoteCredito_Griglia", "frmGrigliaNoteCredito"},
    {"frmGrigliaConti_Griglia", "frmGrigliaConti"},
    {"Form5_DBGrid1", "Form5"},
    {"frmTrovaCap", "frmTrovaCap"},
    {"frmCategoriePrezziar", "frmCategoriePrezziar"},
    {"frmCategorieClienti_Griglia", "frmCategorieClienti_Griglia"},
    {"frmCategorieFornitori_Griglia", "frmCategorieFornitori_Griglia"},
    {"frmGrigliaContabilitaClassi", "frmGrigliaContabilitaClassi", "DBGrid2"},
    {"frmGrigliaContabilitaConti", "frmGrigliaContabilitaConti", "DBGrid2"},
    {"frmGrigliaContabilitaRaggruppamenti", "frmGrigliaContabilitaRaggruppamenti", "DBGrid2"},
    {"frmGrigliaNoteCreditoFornitori", "frmGrigliaNoteCreditoFornitori"},
    {"frmNotaCreditoFornitore_DBGrid1", "frmNotaCreditoFornitore"},
    {"frmNotaCreditoFornitore_DBGrid3", "frmNotaCreditoFornitore", "DBGrid3"},
    {"frmTrovaFatturaAcquisto", "frmTrovaFatturaAcquisto"},
    {"frmGrigliaContabilitaChiusuraIva", "frmGrigliaContabilitaChiusuraIva", "DBGrid2"},
    {"frmContabilitaChiusuraIva_DBGrid1", "frmContabilitaChiusuraIva"},
    {"frmContabilitaChiusuraIva_DBGrid2", "frmContabilitaChiusuraIva", "DBGrid2"},
    {"frmContabilitaChiusuraIva_DBGrid3", "frmContabilitaChiusuraIva", "DBGrid3"},
    {"frmGrigliaIva", "frmGrigliaIva"},
    {"frmGrigliaContratti", "frmGrigliaContratti"},
    {"frmContrattiDettaglio", "frmContrattiDettaglio"},
    {"frmStoriaContabilita", "frmStoriaContabilita"},
    {"frmGrigliaCalendario", "frmGrigliaCalendario"},
    {"frmGrigliaOrdiniClienti", "frmGrigliaOrdiniClienti"},
    {"frmOrdiniClienti", "frmOrdiniClienti", "DBGrid2"},
    {"frmContabilitaChiusuraIvaMensile_DBGrid1", "frmContabilitaChiusuraIvaMensile"},
    {"frmContabilitaChiusuraIvaMensile_DBGrid2", "frmContabilitaChiusuraIvaMensile", "DBGrid2"},
    {"frmGrigliaContabilitaChiusuraIvaMensile", "frmGrigliaContabilitaChiusuraIvaMensile", "DBGrid2"},
    {"frmTrovaPA", "frmTrovaPA"},
    {"frmGrigliaErroriFatturazioneElettronica", "frmGrigliaErroriFatturazioneElettronica"},
    {"frmGrigliaAvvisi", "frmGrigliaAvvisi"},
    {"frmGrigliaRicercheVeloci", "frmGrigliaRicercheVeloci"},
};

}  // namespace

// Turns the names in the table into live grids, in the same order. The pointers refer to controls
// inside the forms, so they must not be kept longer than the forms exist.
std::vector<GrigliaRipristinata> GriglieRipristinateAllAvvio() {
    std::vector<GrigliaRipristinata> out;
    for (const GrigliaAvvio& g : griglieAvvio) {
        // A form without an instance is passed over; this is a normal case, unlike a form that
        // lacks its grid, which throws below.
        ui::Form* form = programForms().instance(g.form);
        if (!form) continue;
        // The cast gives null both when no control has that name and when the control is not a
        // DBGrid, so the test below covers both mistakes.
        auto* griglia = dynamic_cast<ui::DBGrid*>(ui::findControl(*form, g.griglia));
        // A form that exists holds the grid its layout names.
        if (!griglia) throw std::logic_error(std::string("La form ") + g.form + " non ha la griglia " + g.griglia);
        out.push_back({g.nome, griglia});
    }
    return out;
}

// Needs TableGriglie open, which cmdConnessioneClick does with the rows of this workstation only.
// A layout added to griglieAvvio is loaded here without further changes.
void TForm1::CaricaTutteLeGriglie() {
    for (const GrigliaRipristinata& g : GriglieRipristinateAllAvvio())
        CaricaGriglia(g.nome, *g.griglia, form_DB->TableGriglie, false, stockColumnColoured(g.nome),
                      NomeComputerLocale);
}

// Closes the program's tables and opens them again on the present connection, leaving shut those
// of modules that are not active. The start-up uses it after its updates, and btnLavoraReteClick
// after moving to another archive. The lists hold pointers to members of form_DB, so one loop can
// close or open a whole group.
void TForm1::cmdConnessioneClick() {
    Tform_DB& d = *form_DB;
    using Q = db::Query Tform_DB::*;
    // These are closed whatever the modules say, then reopened through the list named moduli
    // further down. The two lists must hold the same queries: one added only there would not be
    // closed before being opened again.
    const Q perModulo[] = {
        &Tform_DB::TableContrattiTestata, &Tform_DB::TableContrattiRighe, &Tform_DB::TableMovimentiCaricoTestata,
        &Tform_DB::TableNotaCreditoFornitore, &Tform_DB::TableNotaCreditoRigheFornitori, &Tform_DB::TableNotaCredito,
        &Tform_DB::Table3, &Tform_DB::Table4, &Tform_DB::TableSerieFatturazione, &Tform_DB::TableNCRighe,
        &Tform_DB::Table2, &Tform_DB::Table11, &Tform_DB::Table16, &Tform_DB::Table13, &Tform_DB::TableDDTRighe,
        &Tform_DB::Table14, &Tform_DB::Table15};
    // Opened together, and only when the Contabilita module is active.
    const Q contabilita[] = {
        &Tform_DB::TableContabilitaChiusuraIvaTrimestre, &Tform_DB::TableContabilitaChiusuraIvaTrimestreRighe,
        &Tform_DB::TableContabilitaChiusuraIvaTrimestreRigheNonSoggetta, &Tform_DB::TableContabilitaChiusuraIvaMensile,
        &Tform_DB::TableContabilitaChiusuraIvaMensileRighe,
        &Tform_DB::TableContabilitaChiusuraIvaMensileRigheNonSoggetta, &Tform_DB::TableContabilitaTrimestri,
        &Tform_DB::TableContabilitaClassi, &Tform_DB::TableContabilitaConti, &Tform_DB::TableContabilitaRaggruppamenti,
        &Tform_DB::TableContabilitaCercaConti, &Tform_DB::TableContabilitaCercaRaggruppamenti};
    // Opened whatever modules are active.
    const Q sempre[] = {
        &Tform_DB::TableFatturaAllegati, &Tform_DB::TableAvvisi, &Tform_DB::TableModPaga, &Tform_DB::TableIva,
        &Tform_DB::Table1, &Tform_DB::Table5, &Tform_DB::Table7, &Tform_DB::Table8, &Tform_DB::Table9,
        &Tform_DB::Table12, &Tform_DB::TableFatturaScadenze, &Tform_DB::TablePersonale, &Tform_DB::TableProvince,
        &Tform_DB::TableVettore, &Tform_DB::TableRegioni, &Tform_DB::TableReparti, &Tform_DB::TableAspetto,
        &Tform_DB::TableCategoriaClienti, &Tform_DB::TableCategorieFornitori, &Tform_DB::TablePersonalizzazioni,
        &Tform_DB::TableNazioni, &Tform_DB::TableIndirizzi, &Tform_DB::TableCategoriePrezziar,
        &Tform_DB::TableTipoEsportazioniCrystalReport, &Tform_DB::TableCalendario, &Tform_DB::TableTipologiaCalendario,
        &Tform_DB::TableTipoPrimaNota, &Tform_DB::TableCercaFattureAcquisto, &Tform_DB::TableMesi,
        &Tform_DB::TablePa_ModPagamento, &Tform_DB::TableTipologiaContabilitaCorrispettivi, &Tform_DB::TablePa_Natura,
        &Tform_DB::TablePA_fatturazioneElettronica, &Tform_DB::TablePersonaleCosti, &Tform_DB::TablePersonaleScadenze,
        &Tform_DB::TablePersonaleStipendi, &Tform_DB::TableTipologiaCostiPersonale, &Tform_DB::TableTipoDocumenti,
        &Tform_DB::TableCategoriePersonale, &Tform_DB::TableTipologiaScadenzePersonale,
        &Tform_DB::TableScadenzeCumulative, &Tform_DB::TableErroriScartoFatturazioneElettronica,
        &Tform_DB::TableDefunti, &Tform_DB::TableCategoriaDefunti, &Tform_DB::TableAreeCimitero,
        &Tform_DB::TableContrattiDefunti, &Tform_DB::TableContrattiFattura, &Tform_DB::TableFatturaContrattiRighe};
    // Queries limited to this workstation. Their text is set again at each call and then bound to
    // the computer name, so each text here must contain ":computer".
    const std::pair<Q, const char*> postazione[] = {
        {&Tform_DB::TableTempScadenzeCumulative,
         "select FatturaScadenze.Importo, FatturaScadenze.Operazione, FatturaScadenze.DataScadenza, "
         "TempFatturaScadenzeCumulativo.NomeComputer, TempFatturaScadenzeCumulativo.Scadenza_Id, "
         "TempFatturaScadenzeCumulativo.id FROM TempFatturaScadenzeCumulativo INNER JOIN FatturaScadenze ON "
         "TempFatturaScadenzeCumulativo.Scadenza_Id = FatturaScadenze.Id where "
         "TempFatturaScadenzeCumulativo.NomeComputer = :computer"},
        {&Tform_DB::TableGriglie, "select * from Griglie where NomeComputer = :computer"},
        {&Tform_DB::TableTempStampa, "select * from TempStampa where NomeComputer = :computer"},
        {&Tform_DB::TableTempAvvisiClienti, "select * from TempAvvisiClienti where NomeComputer = :computer"},
        {&Tform_DB::TableTempAvvisi, "select top 1 * from TempAvvisi where NomeComputer = :computer"},
    };
    // As above, but for accounting. A null text means that the query keeps the SQL it already has
    // and is just opened; it comes after the one for tempStoriaContabilitaTestata, and that order
    // is kept by the loop.
    const std::pair<Q, const char*> postazioneContabilita[] = {
        {&Tform_DB::TableTempRegistroAcquisti, "select * from TempContabilitaRegistroAcquisti where NomeComputer = :computer"},
        {&Tform_DB::TableTempRegistroVendita, "select * from TempContabilitaRegistroVendite where NomeComputer = :computer"},
        {&Tform_DB::TableTempStoriaContabilitaTestata,
         "SELECT ContabilitaConti.Descrizione as Conto, ContabilitaRaggruppamenti.Descrizione as Raggruppamento, "
         "ContabilitaClassi.Descrizione as Classe, tempStoriaContabilitaTestata.id as Ide, "
         "tempStoriaContabilitaTestata.ContabilitaConti_ID, tempStoriaContabilitaTestata.NomeComputer FROM "
         "tempStoriaContabilitaTestata INNER JOIN (ContabilitaConti INNER JOIN (ContabilitaRaggruppamenti INNER "
         "JOIN ContabilitaClassi ON ContabilitaRaggruppamenti.Classe_ID = ContabilitaClassi.Id) ON "
         "ContabilitaConti.Raggruppamento_ID = ContabilitaRaggruppamenti.Id) ON "
         "tempStoriaContabilitaTestata.ContabilitaConti_ID = ContabilitaConti.ID where "
         "tempStoriaContabilitaTestata.NomeComputer = :computer"},
        {&Tform_DB::TableTempStoriaContabilitaRighe, nullptr},
        {&Tform_DB::TableTempRegistroAcquistiTrimestre,
         "select * from TempContabilitaRegistroAcquistiTrimestre where NomeComputer = :computer"},
        {&Tform_DB::TableTempRegistroVenditaTrimestre,
         "select * from TempContabilitaRegistroVenditeTrimestre where NomeComputer = :computer"},
        {&Tform_DB::TableTempBilancio, "select * from TempBilancio where NomeComputer = :computer"},
    };

    // All the closing is done before the first opening, so no table of the old connection remains
    // open beside those of the new one.
    for (Q q : perModulo) (d.*q).close();
    for (Q q : contabilita) (d.*q).close();
    for (Q q : sempre) (d.*q).close();
    for (auto [q, t] : postazione) (d.*q).close();
    for (auto [q, t] : postazioneContabilita) (d.*q).close();
    // Of these, only TableModuli, TableOpzioni and TablePorto are opened again in this method; the
    // stock movement and order queries are left closed.
    for (Q q : {&Tform_DB::TableMovimentiCarico, &Tform_DB::TableOrdiniRighe, &Tform_DB::TableOrdiniTestata,
                &Tform_DB::TableOrdiniClientiTestata, &Tform_DB::TableOrdiniClientiRighe, &Tform_DB::TableOpzioni,
                &Tform_DB::TablePorto, &Tform_DB::TableModuli})
        (d.*q).close();

    // First to be opened, because each moduloAttivo call below reads it.
    d.TableModuli.open();
    // The text comes before the binding, since the parameter belongs to the text, and both come
    // before the opening.
    const auto apriPerPostazione = [&](Q q, const char* testo) {
        if (testo) {
            (d.*q).sql.setText(testo);
            (d.*q).bind("computer", NomeComputerLocale);
        }
        (d.*q).open();
    };
    for (auto [q, t] : postazione) apriPerPostazione(q, t);
    // At least one TempAvvisi row must exist for this workstation. The start-up has just deleted
    // them, so there the query comes back empty and a new row with the computer name is added; on
    // a later call an existing row is kept.
    if (d.TableTempAvvisi.isEmpty()) {
        d.TableTempAvvisi.append();
        d.TableTempAvvisi.fieldByName("NomeComputer").setAsString(NomeComputerLocale);
        d.TableTempAvvisi.post();
    }
    for (Q q : sempre) (d.*q).open();
    if (moduloAttivo("Contabilita")) {
        for (auto [q, t] : postazioneContabilita) apriPerPostazione(q, t);
        for (Q q : contabilita) (d.*q).open();
    }
    // The first text is the column of TableModuli, the list holds what that module needs. A query
    // may depend on one module only, as each appears once.
    const std::pair<const char*, std::vector<Q>> moduli[] = {
        {"Contratti", {&Tform_DB::TableContrattiTestata, &Tform_DB::TableContrattiRighe}},
        {"FattureAcquisto",
         {&Tform_DB::TableMovimentiCaricoTestata, &Tform_DB::TableNotaCreditoFornitore,
          &Tform_DB::TableNotaCreditoRigheFornitori}},
        {"FattureVendita",
         {&Tform_DB::TableNotaCredito, &Tform_DB::Table3, &Tform_DB::Table4, &Tform_DB::TableSerieFatturazione,
          &Tform_DB::TableNCRighe}},
        {"PrimaNota", {&Tform_DB::Table2}},
        {"preventivi", {&Tform_DB::Table11, &Tform_DB::Table16}},
        {"ddtClienti", {&Tform_DB::Table13, &Tform_DB::TableDDTRighe}},
        {"Buoni", {&Tform_DB::Table14, &Tform_DB::Table15}},
    };
    for (const auto& [modulo, queries] : moduli)
        if (moduloAttivo(modulo))
            for (Q q : queries) (d.*q).open();
    // Closed above with the others and needed again by the callers, which read the password and
    // the first tab from it.
    d.TableOpzioni.open();
    d.TablePorto.open();
}

// Hides the buttons of each inactive module on all the tabs where they appear: entry, history and
// prints. An active module is skipped rather than shown, so what the profile has hidden stays
// hidden.
void TForm1::btnModuliClick() {
    const std::pair<const char*, std::vector<ui::Control*>> moduli[] = {
        {"FattureAcquisto",
         {&btnFattureFornitori, &btnStoricoFattureFornitori, &btnStampeFattureFornitori,
          &btnStampeFattureFornitoriReparto}},
        {"Contabilita", {&btnAttivitaChiusuraIva, &btnStampeContabilita, &btnContabilitaConti}},
        {"FattureVendita",
         {&btnFattureClienti, &btnStoricoFattureClienti, &btnStampeFattureClienti, &btnStampeFattureClientiReparto}},
        {"preventivi", {&btnPreventivi, &btnStoricoPreventiviClienti, &btnStampePreventiviClienti}},
        {"NoteCreditoClienti", {&btnNoteCreditoClienti, &btnStoricoNoteCreditoClienti, &btnStampeNoteCreditoClienti}},
        {"NoteCreditoFornitori",
         {&btnNoteCreditoFornitori, &btnStoricoNoteCreditoFornitori, &btnStampeNoteCreditoFornitori}},
        {"Contratti", {&btnContratti, &btnStampeContratti, &btnStampeContrattiEstesa}},
        {"PrimaNota", {&btnAttivitaPrimaNota, &btnStoricoPrimaNota, &btnStampePrimaNota}},
        {"Scadenziario", {&btnStampeScadenziario}},
    };
    for (const auto& [modulo, controlli] : moduli) {
        if (moduloAttivo(modulo)) continue;
        // This module owns a whole tab besides its print button, so the tab goes too.
        if (std::string(modulo) == "Scadenziario") tabScadenziario.setTabVisible(false);
        for (ui::Control* c : controlli) c->setVisible(false);
    }
    // The invoice editor's import from quotes goes with the quotes.
    if (!moduloAttivo("preventivi"))
        if (ui::Form* fatture = application().findForm("Form7"))
            if (ui::Control* gruppo = ui::findControl(*fatture, "GroupBox5")) gruppo->setVisible(false);
}

// Fills the two lists of the reminder window, payments due and calendar entries, and shows it only
// if one of them has rows. form_DB->cmdFiltriClick is called on both normal paths, with the option
// off and after the window, so a new early return must call it too.
void TForm1::Promemoria() {
    if (!form_DB->TableOpzioni.fieldByName("PromemoriaScadenze").asBoolean()) {
        form_DB->cmdFiltriClick();
        return;
    }
    const std::string oggi = dataSql(os::dateOf(Oggi()));
    db::Query q(&form_DB->Connessione);
    // One grid column: its heading, the query field that fills it, and the rule for leaving a cell
    // blank.
    struct Colonna {
        const char* intestazione;
        const char* campo;
        // Data is blank when null; Testo is copied as it is; Id is blank unless above zero;
        // Descrizione is blank when it is empty or "0", since it is compared as text: "Bonifico"
        // is greater than "0" and is shown.
        enum { Data, Testo, Id, Descrizione } tipo;
    };
    // Runs whatever SQL was last put in q, fills the grid and tells whether any row was found. The
    // text must therefore be set before each call, and q is closed at the end, ready for the next
    // text.
    const auto riempi = [&q](ui::StringGrid& griglia, const std::vector<Colonna>& colonne) {
        // The grid keeps its cells between activations, so old reminders are wiped before the new
        // ones are written.
        for (int c = 0; c < griglia.colCount(); ++c) griglia.clearCol(c);
        // The heading row plus one blank row, which is what an empty result shows.
        griglia.setRowCount(2);
        for (size_t c = 0; c < colonne.size(); ++c) griglia.setCell(static_cast<int>(c), 0, colonne[c].intestazione);
        int riga = 1;
        for (q.open(); !q.eof(); q.next(), ++riga) {
            // The grid grows before each record is written, so one blank row stays at the bottom:
            // three records make five rows, the heading, rows 1 to 3 and the blank one.
            griglia.setRowCount(griglia.rowCount() + 1);
            for (size_t c = 0; c < colonne.size(); ++c) {
                db::Field& f = q.fieldByName(colonne[c].campo);
                std::string testo;
                switch (colonne[c].tipo) {
                    case Colonna::Data:
                        if (!f.isNull()) testo = f.displayText();
                        break;
                    case Colonna::Testo: testo = f.asString(); break;
                    case Colonna::Id:
                        if (f.asInteger() > 0) testo = f.asString();
                        break;
                    case Colonna::Descrizione:
                        if (f.asString() > "0") testo = f.asString();
                        break;
                }
                if (!testo.empty()) griglia.setCell(static_cast<int>(c), riga, testo);
            }
        }
        // Read before closing, while the query still has its result.
        const bool trovati = !q.isEmpty();
        q.close();
        return trovati;
    };
    // Unpaid instalments due today or earlier, so overdue ones keep appearing until a payment date
    // is entered. The LEFT JOINs keep an instalment that lacks a customer, a supplier or a payment
    // method; with inner joins it would drop out of the list.
    q.sql.setText(
        "SELECT FatturaScadenze.Operazione,FatturaScadenze.Tipo, FatturaScadenze.DataScadenza, FatturaScadenze.Id as "
        "IdeScadenza, FatturaScadenze.Importo, FatturaScadenze.Note,  Fornitor.Fornitore, ModPagamento.Descrizione as "
        "ModoPagamento, Clienti.NominativoDocumenti as Cliente FROM ((FatturaScadenze LEFT JOIN ModPagamento ON "
        "FatturaScadenze.ModPagamento_Id = ModPagamento.id) LEFT JOIN Clienti ON FatturaScadenze.Cliente_id = "
        "Clienti.Id) LEFT JOIN Fornitor ON FatturaScadenze.Fornitore_id = Fornitor.Id Where DataPagamento is null and "
        "DataScadenza <=#" +
        oggi + "# ORDER BY FatturaScadenze.DataScadenza, FatturaScadenze.Operazione");
    bool trovati = riempi(frmPromemoriaScadenze->StringGrid1,
                          {{"Data Scadenza", "DataScadenza", Colonna::Data},
                           {"Operazione", "Operazione", Colonna::Testo},
                           {"Cliente", "Cliente", Colonna::Testo},
                           {"Fornitore", "Fornitore", Colonna::Testo},
                           {"Importo", "Importo", Colonna::Testo},
                           {"Mod.Pagamento", "ModoPagamento", Colonna::Descrizione},
                           {"Note", "Note", Colonna::Testo},
                           {"id_scad", "IdeScadenza", Colonna::Id},
                           {"Tipo", "Tipo", Colonna::Testo}});
    // The choice goes by DataAvviso while the grid shows Data: an entry for the 20th with its
    // notice on the 15th appears from the 15th on, until it is marked Conclusa.
    q.sql.setText(
        "SELECT Calendario.Data, Calendario.Personale, Calendario.Cliente, Calendario.TipologiaCalendario, "
        "Calendario.Note, Calendario.Id FROM Calendario  Where Conclusa=false and DataAvviso <=#" +
        oggi + "# ORDER BY Calendario.DataAvviso");
    // The call stands to the left of "||" on purpose: with trovati first, a true value would skip
    // it and the second grid would keep its old contents.
    trovati = riempi(frmPromemoriaScadenze->StringGrid2, {{"Data", "Data", Colonna::Data},
                                                          {"Tipologia", "TipologiaCalendario", Colonna::Testo},
                                                          {"Cliente", "Cliente", Colonna::Testo},
                                                          {"Personale", "Personale", Colonna::Testo},
                                                          {"Note", "Note", Colonna::Testo},
                                                          {"Id", "Id", Colonna::Id}}) ||
              trovati;
    if (trovati) {
        application().bringToFront();
        os::sleepMs(100);
        // A PassThroughError must travel on to the caller. Any other exception ends just the
        // reminder window, and the call after this block still runs.
        try {
            frmPromemoriaScadenze->showModal();
        } catch (const ui::PassThroughError&) {
            throw;
        } catch (...) {
        }
    }
    form_DB->cmdFiltriClick();
}

// Moves the running program to another archive: new path, new connection, tables reopened,
// password of that archive asked. Cancelling the file dialog changes nothing.
void TForm1::btnLavoraReteClick() {
    const auto scelto = application().fileDialog(OpenDialog1);
    if (!scelto) return;
    PercorsoDatabase = *scelto;
    Memo1.setLines({PercorsoDatabase});
    PercorsoArchivio = PercorsoDatabase;
    // Stores the choice for the next start, where LeggiPercorsoArchivio reads it back.
    ScriviPercorsoArchivio(CartellaProgramma, PercorsoDatabase);
    StringaConnessione = CostruisciStringaConnessione(PercorsoDatabase, LeggiAccountGruppoLavoro());
    db::Connection& conn = form_DB->Connessione;
    conn.close();
    conn.connectionString = StringaConnessione;
    conn.open();
    // Must come before the password check, which has to read TableOpzioni from the new archive and
    // not from the previous one.
    cmdConnessioneClick();
    // After a wrong password the connection is already closed, so nothing may be read from
    // Table12.
    if (!ControllaPassword()) return;
    form_DB->Table12.open();
    db::Field& ragSoc = form_DB->Table12.fieldByName("RagSoc");
    if (!ragSoc.isNull()) IntestazioneDitta = ragSoc.asString();
}

void TForm1::btnEsciClick() { Termina(); }

// Closing the window takes the same way out as the exit button, and the closing is not refused.
void TForm1::FormCloseQuery(bool& canClose) {
    Termina();
    canClose = true;
}

// Sends the F1 key instead of opening the help itself, so button and key behave alike.
void TForm1::btnHelpClick() { application().simulateKey(ui::Key::F1); }

// Shows or hides Button2, the button that opens frmDitta and that the constructor hides.
void TForm1::DittaXClick() { Button2.setVisible(!Button2.visible()); }

void TForm1::Button2Click() {
    // Must precede showModal, which does not return until the window is closed.
    frmDitta->ApriListe();
    frmDitta->showModal();
}

void TForm1::btnAttivitaOpzioniClick() {
    // The options form is reused, so without this it would open on the page where it was last
    // left.
    frmOpzioni->PageControl1.setActivePageIndex(0);
    frmOpzioni->showModal();
}

// Shown without being modal: the call returns at once and the main window stays usable.
void TForm1::btnUtilityRealizzazioneClick() { frmRealizzazione->show(); }

// Each launcher puts its list in its neutral state, shows it, and when it closes leaves the list's query as the
// other forms expect it.
void TForm1::btnBancheClick() { frmGrigliaBanche->lista.open(); }

void TForm1::btnRepartiClick() { frmReparti->lista.open(); }

void TForm1::btnModalitaPagamentoClick() { frmModPagam->lista.open(); }

void TForm1::btnIvaClick() { frmGrigliaIva->lista.open(); }

void TForm1::btnClientiClick() { frmClienti->lista.open(); }

void TForm1::btnFornitoriClick() { Fornitori->lista.open(); }

void TForm1::btnArticoliClick() { Form2->apriGestione(); }

// Button2Click takes no argument, so the report code is left in CodiceStampa first; reversing the
// two lines would start the print with the code of the previous report.
void TForm1::StampaReport(int codice) {
    CodiceStampa = codice;
    form_DB->Button2Click();
}

void TForm1::btnComuniClick() { frmGrigliaComuni->lista.open(); }

// Opened with show, like the two print windows below, so it can stay open beside the main window.
void TForm1::btnContabilitaContiClick() { frmArchivioContabilita->show(); }

void TForm1::btnStampePrimaNotaClick() { frmStampaPrimNota->show(); }

void TForm1::btnStampeScadenziarioClick() { frmStampaScadenziario->show(); }
