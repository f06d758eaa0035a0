/*
 * Declares a form whose whole control tree is held by value: each control is a member built with
 * the address of its parent, so building the form builds the window and destroying it removes
 * everything. User actions arrive at public methods without a sender argument, and the private
 * methods take the parameters by which similar actions differ. Activation is the entry point of
 * the start-up, whose steps report through a bool whether the program goes on. The date, the
 * starting of programs and the opening of files pass through replaceable function members, while
 * the archive path and connection string are globals shared by every file that includes this one.
 */
#pragma once
// The main launcher window: its tabs and buttons, the start-up sequence run at its first activation, the
// reminder of due instalments and notices at every activation, the archive choice and the program's end.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/os/datetime.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/form.h"
#include "platform/ui/menu.h"
#include "shell/startup_files.h"

// A grid whose stored layout the start-up restores, under that layout's name.
struct GrigliaRipristinata {
    std::string nome;
    // A plain pointer, so copying an entry copies the address and destroying it leaves the grid
    // alone. The form that holds the grid has to exist for as long as an entry is used.
    ui::DBGrid* griglia;
};
// The layouts the start-up restores, of the forms the program has, in the start-up's order.
std::vector<GrigliaRipristinata> GriglieRipristinateAllAvvio();

// The archive in use and the connection string that opens it.
inline std::string PercorsoDatabase;
// `inline` makes this one variable for the whole program, where a plain definition in a header
// would break the link once two source files included it. Both strings start empty and are
// independent: assigning PercorsoDatabase does not rebuild this one, so a change of archive has to
// set the two together.
inline std::string StringaConnessione;

// The form has to stay at one address for its whole life, because its controls are handed pointers
// to it and to each other while it is being built. Members are constructed in the order written
// here and destroyed in reverse, so a parent must stay above its children when lines are moved.
class TForm1 : public ui::Form {
public:
    // The default initialisers below run before the constructor's body, so the body finds all
    // controls already built and can wire them in any order. `explicit` keeps an Application from
    // being converted silently into a form.
    explicit TForm1(ui::Application& app);

    // Where the program's own files are (the executable's folder, with its final separator) and the day
    // the start-up counts from; a test sets them before the first activation.
    std::string CartellaProgramma;
    // Holds the function and not a date, so each call asks again and a program left open past
    // midnight gets the new day. A test can assign a lambda that returns a fixed day. An empty
    // function assigned here would throw std::bad_function_call when called.
    std::function<os::DateTime()> Oggi = os::today;
    bool AvvioCompletato = false;
    // Empty at first, which tells "no profile yet" apart from a profile with default values. Test
    // it before reading it with `*` or `->`, since doing so on an empty optional is undefined
    // behaviour.
    std::optional<ProfiloFunzioni> Profilo;
    // How the window starts another program of the program folder and opens a file or a web page with the
    // desktop's program; a test puts its own in their place.
    std::function<void(const std::string& programma, const std::vector<std::string>& argomenti)> AvviaProgramma;
    // One string serves for a path or a web address, whereas AvviaProgramma takes its arguments as
    // separate elements, so an argument with spaces stays a single element. Unlike Oggi, neither
    // function has a default here: each is empty until assigned, and calling it before then throws
    // std::bad_function_call.
    std::function<void(const std::string& fileOIndirizzo)> ApriConDesktop;
    // The web server of the tutorial videos.
    std::string SitoVideo = "https://video.quiescia.example/";

    // Placed ahead of the menu, tabs and buttons so that it is built before them and destroyed
    // after them; a control that refers to its images cannot outlive it.
    ui::ImageList ListaIcone{"ListaIcone", 40, 40};
    // Passing `this` is valid here because the ui::Form base is complete before any member is
    // built. The members further down do not exist yet at this point.
    ui::MainMenu MainMenu1{this, "MainMenu1"};
    ui::MenuItem Ditta1{&MainMenu1, "Ditta1", "Ditta"};
    // Shares the caption "Ditta" with its parent menu, so only the component name tells the two
    // apart. Its shortcut is Ctrl+D; the modifiers not named in the braces keep their defaults.
    ui::MenuItem DittaX{&Ditta1, "DittaX", "Ditta", {ui::Key::D, {.ctrl = true}}};

    // Parent of all the tab sheets. Moved below one of them, it would be passed to that sheet
    // before its own construction.
    ui::PageControl pgcBarra{this, "pgcBarra"};

    // The two spaces at the end are part of the caption, as in most of the other sheets but not in
    // Attività, Utility and Video. Code that compares captions has to match them exactly.
    ui::TabSheet tabArchivio{&pgcBarra, "tabArchivio", "Archivio  "};
    ui::BitBtn btnReparti{&tabArchivio, "btnReparti", "Reparti"};
    ui::BitBtn btnContabilitaConti{&tabArchivio, "btnContabilitaConti", "Contabilità "};
    ui::BitBtn btnPersonale{&tabArchivio, "btnPersonale", "Personale"};
    ui::BitBtn btnFornitori{&tabArchivio, "btnFornitori", "Fornitori"};
    ui::BitBtn btnModalitaPagamento{&tabArchivio, "btnModalitaPagamento", "Modalità di Pagamento"};
    ui::BitBtn btnIva{&tabArchivio, "btnIva", "Iva"};
    ui::BitBtn btnArticoli{&tabArchivio, "btnArticoli", "Articoli / Servizi"};
    ui::BitBtn btnClienti{&tabArchivio, "btnClienti", "Clienti"};
    ui::BitBtn btnComuni{&tabArchivio, "btnComuni", "Comuni"};
    ui::BitBtn btnBanche{&tabArchivio, "btnBanche", "Banche"};
    ui::BitBtn btnTipologie{&tabArchivio, "btnTipologie", "Tipologie e Categorie"};
    ui::BitBtn btnArchivioAvvisi{&tabArchivio, "btnArchivioAvvisi", "Avvisi"};
    ui::BitBtn btnDefunti{&tabArchivio, "btnDefunti", "Defunti"};
    ui::BitBtn btnArchivioAreeCimitero{&tabArchivio, "btnArchivioAreeCimitero", "Aree Cimitero"};

    ui::TabSheet tabAttivita{&pgcBarra, "tabAttivita", "Attività"};
    // The component name differs from the member's: this box is "GroupBox1" to anything that looks
    // components up by name. The same holds for the other group boxes, numbered up to GroupBox15,
    // and for pnlBasso, which is "Panel1".
    ui::GroupBox grpAttivita{&tabAttivita, "GroupBox1"};
    ui::BitBtn btnAttivitaPrimaNota{&grpAttivita, "btnAttivitaPrimaNota", "Prima Nota"};
    ui::BitBtn btnAttivitaChiusuraIva{&grpAttivita, "btnAttivitaChiusuraIva", "Chiusura Iva"};
    ui::BitBtn btnAttivitaOpzioni{&grpAttivita, "btnAttivitaOpzioni", "Opzioni"};
    ui::BitBtn btnAttivitaCalendario{&grpAttivita, "btnAttivitaCalendario", "Calendario"};
    ui::BitBtn btnFatturaElettronica{&grpAttivita, "btnFatturaElettronica", "Fattura Elettronica Estesa"};
    ui::BitBtn btnEsportazioni{&grpAttivita, "btnEsportazioni", "Esportazioni"};
    ui::BitBtn btnAttivitaAvvisiClienti{&grpAttivita, "btnAttivitaAvvisiClienti", "Avvisi Clienti"};

    ui::TabSheet tabDocClienti{&pgcBarra, "tabDocClienti", "Documenti Clienti  "};
    ui::GroupBox grpDocClienti{&tabDocClienti, "GroupBox2"};
    ui::BitBtn btnBuoni{&grpDocClienti, "btnBuoni", "Buoni"};
    ui::BitBtn btnDDTClienti{&grpDocClienti, "btnDDTClienti", "D.D.T."};
    ui::BitBtn btnContratti{&grpDocClienti, "btnContratti", "Contratti"};
    ui::BitBtn btnFattureClienti{&grpDocClienti, "btnFattureClienti", "Fatture"};
    ui::BitBtn btnNoteCreditoClienti{&grpDocClienti, "btnNoteCreditoClienti", "Note Credito"};
    ui::BitBtn btnPreventivi{&grpDocClienti, "btnPreventivi", "Preventivi"};
    ui::BitBtn btnOrdiniClienti{&grpDocClienti, "btnOrdiniClienti", "Ordini"};

    ui::TabSheet tabDocFornitori{&pgcBarra, "tabDocFornitori", "Documenti Fornitori  "};
    ui::BitBtn btnNoteCreditoFornitori{&tabDocFornitori, "btnNoteCreditoFornitori", "Note Credito"};
    ui::BitBtn btnFattureFornitori{&tabDocFornitori, "btnFattureFornitori", "Fatture"};
    ui::BitBtn btnOrdiniFornitori{&tabDocFornitori, "btnOrdiniFornitori", "Ordini"};
    ui::BitBtn BitBtn1{&tabDocFornitori, "BitBtn1", "Importa fattura elettronica xml"};

    ui::TabSheet tabStampe{&pgcBarra, "tabStampe", "Stampe  "};
    ui::GroupBox grpStampeClienti{&tabStampe, "GroupBox3", "Doc. Clienti"};
    ui::BitBtn btnStampeFattureClienti{&grpStampeClienti, "btnStampeFattureClienti", "Fatture"};
    ui::BitBtn btnStampeFattureClientiReparto{&grpStampeClienti, "btnStampeFattureClientiReparto", "Fatture x Reparto"};
    ui::BitBtn btnStampeNoteCreditoClienti{&grpStampeClienti, "btnStampeNoteCreditoClienti", "Note Credito"};
    ui::BitBtn btnStampePreventiviClienti{&grpStampeClienti, "btnStampePreventiviClienti", "Preventivi"};
    ui::BitBtn btnStampeContratti{&grpStampeClienti, "btnStampeContratti", "Contratti"};
    ui::BitBtn btnStampeContrattiEstesa{&grpStampeClienti, "btnStampeContrattiEstesa", "Contratti x righe"};
    ui::BitBtn btnStampeContrattiXDefunti{&grpStampeClienti, "btnStampeContrattiXDefunti", "Contratti x defunti"};
    ui::GroupBox grpStampeFornitori{&tabStampe, "GroupBox4", "Documenti Fornitori"};
    ui::BitBtn btnStampeFattureFornitori{&grpStampeFornitori, "btnStampeFattureFornitori", "Fatture"};
    ui::BitBtn btnStampeFattureFornitoriReparto{&grpStampeFornitori, "btnStampeFattureFornitoriReparto",
                                                "Fatture x Reparto"};
    ui::BitBtn btnStampeNoteCreditoFornitori{&grpStampeFornitori, "btnStampeNoteCreditoFornitori", "Note Credito"};
    // Scadenziario, Contabilità and Prima nota in this group have click methods of their own,
    // because they open menus or windows; report buttons go through StampaReport, told apart by
    // the code passed.
    ui::GroupBox grpStampeAltro{&tabStampe, "GroupBox5", "Altro"};
    ui::BitBtn btnStampeArticoli{&grpStampeAltro, "btnStampeArticoli", "Articoli - Servizi"};
    ui::BitBtn btnStampeClienti{&grpStampeAltro, "btnStampeClienti", "Clienti"};
    ui::BitBtn btnStampeFornitori{&grpStampeAltro, "btnStampeFornitori", "Fornitori"};
    ui::BitBtn btnStampePersonale{&grpStampeAltro, "btnStampePersonale", "Personale"};
    ui::BitBtn btnStampeScadenziario{&grpStampeAltro, "btnStampeScadenziario", "Scadenziario"};
    ui::BitBtn btnStampeContabilita{&grpStampeAltro, "btnStampeContabilita", "Contabilità"};
    ui::BitBtn btnStampePrimaNota{&grpStampeAltro, "btnStampePrimaNota", "Prima nota"};
    ui::BitBtn btnStampaCalendario{&grpStampeAltro, "btnStampaCalendario", "Calendario"};
    ui::BitBtn btnStampeDefunti{&grpStampeAltro, "btnStampeDefunti", "Defunti"};

    ui::TabSheet tabStorico{&pgcBarra, "tabStorico", "Storico  "};
    ui::Label Label2{&tabStorico, "Label2", "Dalla data"};
    // In VCL edit-mask notation, 9 is an optional digit, 0 a required one, the 1 keeps the slashes
    // in the text and _ marks the blanks. A full entry therefore reads like 31/12/2024, and a
    // blank field still contains its slashes, so comparing the text with an empty string does not
    // detect it.
    ui::MaskEdit maskDa{&tabStorico, "maskDa", "!99/99/0000;1;_"};
    ui::Label Label3{&tabStorico, "Label3", "Alla data"};
    ui::MaskEdit maskA{&tabStorico, "maskA", "!99/99/0000;1;_"};
    ui::GroupBox grpStoricoClienti{&tabStorico, "GroupBox6", "Clienti"};
    ui::BitBtn btnStoricoNoteCreditoClienti{&grpStoricoClienti, "btnStoricoNoteCreditoClienti", "Note Credito"};
    ui::BitBtn btnStoricoFattureClienti{&grpStoricoClienti, "btnStoricoFattureClienti", "Fatture"};
    ui::BitBtn btnStoricoPreventiviClienti{&grpStoricoClienti, "btnStoricoPreventiviClienti", "Preventivi"};
    ui::GroupBox grpStoricoFornitori{&tabStorico, "GroupBox7", "Fornitori"};
    ui::BitBtn btnStoricoFattureFornitori{&grpStoricoFornitori, "btnStoricoFattureFornitori", "Fatture"};
    ui::BitBtn btnStoricoNoteCreditoFornitori{&grpStoricoFornitori, "btnStoricoNoteCreditoFornitori", "Note Credito"};
    ui::GroupBox grpStoricoAltro{&tabStorico, "GroupBox8", "Altro"};
    ui::BitBtn btnStoricoPrimaNota{&grpStoricoAltro, "btnStoricoPrimaNota", "Prima Nota"};
    ui::BitBtn btnStoricoCalendario{&grpStoricoAltro, "btnStoricoCalendario", "Calendario"};

    ui::TabSheet tabScadenziario{&pgcBarra, "tabScadenziario", "Scadenziario  "};
    ui::GroupBox grpScadenze{&tabScadenziario, "GroupBox9", "Scadenze"};
    ui::BitBtn btnScadenziarioScadenzeFornitori{&grpScadenze, "btnScadenziarioScadenzeFornitori", "Fornitori"};
    ui::BitBtn btnScadenziarioScadenzeClienti{&grpScadenze, "btnScadenziarioScadenzeClienti", "Clienti"};
    ui::GroupBox grpPagamenti{&tabScadenziario, "GroupBox10", "Pagamenti"};
    ui::BitBtn btnScadenziarioPagamentiClienti{&grpPagamenti, "btnScadenziarioPagamentiClienti", "Clienti"};
    ui::BitBtn btnScadenziarioPagamentiFornitori{&grpPagamenti, "btnScadenziarioPagamentiFornitori", "Fornitori"};
    ui::GroupBox grpContratti{&tabScadenziario, "GroupBox11", "Contratti"};
    ui::BitBtn BitBtn5{&grpContratti, "BitBtn5", "Pagamenti mancanti"};

    ui::TabSheet tabUtility{&pgcBarra, "tabUtility", "Utility"};
    ui::BitBtn btnUtilityRealizzazione{&tabUtility, "btnUtilityRealizzazione", "Realizzazione"};
    ui::BitBtn btnErroriFatturaElettronica{&tabUtility, "btnErroriFatturaElettronica",
                                           "Errori di scarto Fattura Elettronica"};

    ui::TabSheet tabVideo{&pgcBarra, "tabVideo", "Video"};
    // The numbered names of the video buttons follow neither their order nor their group: BitBtn4
    // comes after BitBtn27, BitBtn3 is among the customer documents, and BitBtn1 and BitBtn5
    // belong to other tabs. Go by the caption when linking a button to its video. None of these
    // buttons has a click method of its own; their clicks are set in CollegaPulsanti.
    ui::GroupBox grpVideoGenerale{&tabVideo, "GroupBox12", "Generale"};
    ui::BitBtn BitBtn2{&grpVideoGenerale, "BitBtn2", "Introduzione"};
    ui::BitBtn BitBtn6{&grpVideoGenerale, "BitBtn6", "Griglie"};
    ui::BitBtn BitBtn7{&grpVideoGenerale, "BitBtn7", "Archivio clienti"};
    ui::BitBtn BitBtn8{&grpVideoGenerale, "BitBtn8", "Archivio servizi"};
    ui::BitBtn BitBtn16{&grpVideoGenerale, "BitBtn16", "Scadenziario"};
    ui::BitBtn BitBtn17{&grpVideoGenerale, "BitBtn17", "Stampe"};
    ui::BitBtn BitBtn18{&grpVideoGenerale, "BitBtn18", "Storico"};
    ui::BitBtn BitBtn19{&grpVideoGenerale, "BitBtn19", "Utility"};
    ui::BitBtn BitBtn27{&grpVideoGenerale, "BitBtn27", "Utilizzo reports"};
    ui::BitBtn BitBtn4{&grpVideoGenerale, "BitBtn4", "Archivio defunti"};
    ui::GroupBox grpVideoAttivita{&tabVideo, "GroupBox13", "Attività"};
    ui::BitBtn BitBtn9{&grpVideoAttivita, "BitBtn9", "Avvisi clienti"};
    ui::BitBtn BitBtn10{&grpVideoAttivita, "BitBtn10", "Calendario"};
    ui::BitBtn BitBtn11{&grpVideoAttivita, "BitBtn11", "Chiusura iva"};
    ui::BitBtn BitBtn12{&grpVideoAttivita, "BitBtn12", "Esportazioni"};
    ui::BitBtn BitBtn13{&grpVideoAttivita, "BitBtn13", "Fatturazione elettronica estesa"};
    ui::BitBtn BitBtn14{&grpVideoAttivita, "BitBtn14", "Prima nota"};
    ui::BitBtn BitBtn15{&grpVideoAttivita, "BitBtn15", "Opzioni"};
    ui::GroupBox grpVideoClienti{&tabVideo, "GroupBox14", "Documenti clienti"};
    ui::BitBtn BitBtn20{&grpVideoClienti, "BitBtn20", "Fatture"};
    ui::BitBtn BitBtn21{&grpVideoClienti, "BitBtn21", "Note credito"};
    ui::BitBtn BitBtn22{&grpVideoClienti, "BitBtn22", "Preventivi"};
    ui::BitBtn BitBtn3{&grpVideoClienti, "BitBtn3", "Contratti"};
    ui::GroupBox grpVideoFornitori{&tabVideo, "GroupBox15", "Documenti fornitori"};
    ui::BitBtn BitBtn24{&grpVideoFornitori, "BitBtn24", "Fatture"};
    ui::BitBtn BitBtn25{&grpVideoFornitori, "BitBtn25", "Importazione automatica xml"};
    ui::BitBtn BitBtn26{&grpVideoFornitori, "BitBtn26", "Note credito"};

    ui::StatusBar StatusBar1{this, "StatusBar1"};
    ui::Panel pnlBasso{this, "Panel1"};
    ui::Button btnHelp{&pnlBasso, "btnHelp", "Aiuto"};
    ui::Button btnLavoraRete{&pnlBasso, "btnLavoraRete", "Lavora in Rete"};
    ui::Memo Memo1{&pnlBasso, "Memo1"};
    ui::Button btnEsci{&pnlBasso, "btnEsci", "Esci"};
    ui::Button Button2{&pnlBasso, "Button2", "Carica ditta"};
    ui::Button cmdConnessione{&pnlBasso, "cmdConnessione", "Connessione"};
    ui::Button btnModuli{&pnlBasso, "btnModuli", "Moduli"};
    ui::Button Button3{&pnlBasso, "Button3", "Test"};
    ui::Button Button4{&pnlBasso, "Button4", "test memo"};
    ui::Button Button5{&pnlBasso, "Button5", "Scrivi testo"};
    // Has no parent, unlike the controls above. As a member it lives as long as the form, so
    // whatever state the dialog keeps carries over from one use to the next.
    ui::FileDialog OpenDialog1;

    // Activation comes again whenever the window regains the focus, for instance after another
    // window closes. Work meant to happen once therefore depends on state kept in the form and not
    // in this method.
    void FormActivate();
    // The click methods receive no sender, so they cannot tell which button called them. A button
    // that shares a method with others needs a small wrapper supplying the argument, such as the
    // code for StampaReport or the file name for ApriVideo.
    void cmdConnessioneClick();
    void btnModuliClick();
    void btnLavoraReteClick();
    void btnEsciClick();
    // The answer goes back through the reference: setting canClose to false keeps the window open.
    void FormCloseQuery(bool& canClose);
    void btnHelpClick();
    void DittaXClick();
    void Button2Click();
    void btnAttivitaOpzioniClick();
    void btnUtilityRealizzazioneClick();
    void btnBancheClick();
    void btnComuniClick();
    void btnRepartiClick();
    void btnModalitaPagamentoClick();
    void btnIvaClick();
    void btnClientiClick();
    void btnFornitoriClick();
    void btnArticoliClick();
    // The chart-of-accounts menu, beside the main window.
    void btnContabilitaContiClick();
    // The cash book of this year, beside the main window, with its filters reset.
    void btnAttivitaPrimaNotaClick();
    // The print menus of the cash book and of the due dates, beside the main window.
    void btnStampePrimaNotaClick();
    void btnStampeScadenziarioClick();
    void btnTipologieClick();
    void btnAttivitaChiusuraIvaClick();
    void btnAttivitaAvvisiClientiClick();
    void btnFatturaElettronicaClick();
    void btnEsportazioniClick();
    void btnStampeContabilitaClick();
    // Pagamenti mancanti: the customers without a contract payment this year, printed (report 12).
    void BitBtn5Click();
    // Importa fattura elettronica xml: a received FatturaPA file, plain or signed, into the purchase documents.
    void BitBtn1Click();
    // The report buttons of the Stampe tab: the report code, then the print request.
    void StampaReport(int codice);

    // The history tab.
    void maskDaKeyDown(ui::Key& key, ui::ShiftState shift);
    // The key comes by reference, so the handler can change it and so stop the control from
    // processing it; the shift state is a copy, and changing it has no effect outside.
    void maskAKeyDown(ui::Key& key, ui::ShiftState shift);
    // Only the starting date has an exit handler; the closing date has just its key handler.
    void maskDaExit();
    void btnStoricoPreventiviClientiClick();
    void btnStoricoFattureClientiClick();
    void btnStoricoNoteCreditoClientiClick();
    void btnStoricoFattureFornitoriClick();
    void btnStoricoNoteCreditoFornitoriClick();
    void btnStoricoPrimaNotaClick();
    void btnStoricoCalendarioClick();

    // The due-date tab.
    void btnScadenziarioScadenzeClientiClick();
    void btnScadenziarioScadenzeFornitoriClick();
    void btnScadenziarioPagamentiClientiClick();
    void btnScadenziarioPagamentiFornitoriClick();

    // A video of the Video tab: the file of the program folder, else the tutorial page that plays it.
    void ApriVideo(const std::string& file);

private:
    // The click of every launcher, print, program and video button.
    void CollegaPulsanti();
    // Only declared here, which is enough for a parameter passed by reference. Its fields can
    // change without recompiling the files that include this header, but code that builds one
    // needs the full definition.
    struct Storico;
    void ApriStorico(const Storico& storico);
    // The two flags cover the four buttons of the due-date tab: false, false is what customers
    // still owe, and true, true is what has been paid to suppliers. Both are bool, so swapped
    // arguments compile without complaint and turn the suppliers' open dates into the customers'
    // payments.
    void ApriScadenziario(bool fornitori, bool pagati);
    // Starts a program of the program folder, or says that it cannot.
    void AvviaDallaCartella(const std::string& nome, const std::vector<std::string>& argomenti);
    // Each returns false when the program ends.
    bool SequenzaAvvio();
    // Stopping depends on the caller testing the result: if a false is ignored, the following
    // steps run as though the program were going on.
    bool ControllaPassword();
    // Takes no parameter, so the profile has to be stored in the form before the call; Profilo
    // starts empty.
    void ApplicaProfilo();
    // The grids in GriglieRipristinateAllAvvio are reached by pointer, so the forms that own them
    // have to be created before this runs.
    void CaricaTutteLeGriglie();
    // Returns nothing, so unlike the start-up checks it has no way to tell its caller to stop.
    void Promemoria();
    // An ordinary void method: control can come back to the caller, which should then return at
    // once, and the false results above exist to pass that on.
    void Termina();
    // A member because a window opened during FormActivate can cause a second activation inside
    // the first; the nested call can see this value, whereas it could not see a local variable.
    bool inAttivazione_ = false;
};

// Only a declaration; one source file has to define the pointer. It does not own the form, so code
// that uses it must run after the form is built and before it is destroyed.
extern TForm1* Form1;
