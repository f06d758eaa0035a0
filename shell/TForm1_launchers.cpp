// The launchers of the main window: lists of the tabs, history and due-date tabs, prints, other programs, videos.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "accounting/cash_book.h"
#include "accounting/instalments.h"
#include "cemetery/TfrmGrigliaContratti.h"
#include "cemetery/contract_rules.h"
#include "documents/document_services.h"
#include "einvoice/import_read.h"
#include "einvoice/import_store.h"
#include "platform/os/datetime.h"
#include "platform/os/files.h"
#include "platform/os/format.h"
#include "platform/os/process.h"
#include "platform/ui/form_table.h"
#include "purchases/TfrmGrigliaCarico.h"
#include "registries/TfrmArchivioTipologie.h"
#include "sales/TfrmGrigliaFatture.h"
#include "sales/TfrmGrigliaNoteCredito.h"
#include "shared/Tform_DB.h"
#include "shared/form_services.h"
#include "shared/grid_layouts.h"
#include "shared/line_helpers.h"
#include "shell/TForm1.h"
#include "shell/main_window_rules.h"

namespace {

using Q = db::Query Tform_DB::*;

// A filter put on a data-module query.
struct Filtro {
    // A pointer to a member of the data module, not to a query, so the static table can be built
    // without touching form_DB. The query itself is resolved through form_DB each time applica
    // runs.
    Q query;
    const char* testo;
};

// The navigation of one list: the filters and emptied controls before it shows, and after it closes.
struct Lancio {
    // Also a member pointer: one table entry names the button of whatever window runs
    // CollegaPulsanti, which binds it with this->*.
    ui::BitBtn TForm1::*bottone;
    const char* form;
    // The steps for after closing depend on this flag. With false, apri returns as soon as the
    // list is shown, and vuotaDopo, filtriDopo and altroDopo are not run.
    bool modale = true;
    std::vector<Filtro> filtriPrima;
    std::vector<const char*> vuotaPrima;
    // The list's own reset button, pressed before it shows (and after it closes when `resetDopo`).
    const char* reset = nullptr;
    // Has an effect only together with a non-null reset and a modal list, since apri tests all of
    // these before pressing the button again.
    bool resetDopo = false;
    std::vector<const char*> vuotaDopo;
    std::vector<Filtro> filtriDopo;
    // An extra step run last, after the closing filters. It may stay empty: apri tests it first,
    // because calling an empty std::function throws.
    std::function<void()> altroDopo;
};

// Sets the filters in list order. form_DB must already exist, as it is dereferenced for each
// entry.
void applica(const std::vector<Filtro>& filtri) {
    for (const Filtro& f : filtri) (form_DB->*f.query).setFilter(f.testo);
}

// An edit or date box emptied, a lookup box on key 0; a control the form does not have is skipped.
void vuota(ui::Form& form, const std::vector<const char*>& nomi) {
    // A name that is not found gives a null pointer, and dynamic_cast of null is null, so both
    // tests fail and the loop goes on. The casts also decide the treatment by the control's real
    // type: a control that is neither a text box nor a lookup box is left as it is.
    for (const char* nome : nomi) {
        ui::Control* c = ui::findControl(form, nome);
        if (auto* testo = dynamic_cast<ui::TextControl*>(c)) testo->clear();
        if (auto* lookup = dynamic_cast<ui::DBLookupComboBox*>(c)) lookup->setKeyValue(db::Value(0));
    }
}

// Runs the button's handler directly, so the list's own reset code is reused instead of copied
// here. If the button is missing or has no handler, nothing happens and no notice is given, so a
// misspelt name goes unnoticed.
void premi(ui::Form& form, const char* bottone) {
    if (ui::Control* c = ui::findControl(form, bottone); c && c->onClick) c->onClick();
}

// The table is built on the first call and then lives until the program ends. That lifetime
// matters: the click handlers keep references to its entries, so it must stay static and must not
// be rebuilt or resized. An entry may stop early, like the last one, which ends at vuotaPrima; the
// fields left out take the defaults declared in Lancio.
const std::vector<Lancio>& lanci() {
    static const std::vector<Lancio> tabella = {
        {&TForm1::btnPersonale, "frmGrigliaPersonale", true, {{&Tform_DB::TablePersonale, ""}}, {}, nullptr, false,
         {}, {{&Tform_DB::TablePersonale, "Annullato = false"}}},
        {&TForm1::btnArchivioAvvisi, "frmGrigliaAvvisi", true, {{&Tform_DB::TableAvvisi, ""}}, {}, nullptr, false,
         {"Edit1"}, {{&Tform_DB::TableAvvisi, ""}}},
        {&TForm1::btnDefunti, "frmGrigliaDefunti", true, {{&Tform_DB::TableDefunti, ""}}, {}, nullptr, false,
         {"Edit1", "Edit4", "Edit5", "DBLookupComboBox1", "DBLookupComboBox2"}, {{&Tform_DB::TableDefunti, ""}}},
        {&TForm1::btnArchivioAreeCimitero, "frmGrigliaAreeCimitero", true, {{&Tform_DB::TableAreeCimitero, ""}},
         {"Edit1"}, nullptr, false, {"Edit1"}, {{&Tform_DB::TableAreeCimitero, ""}}},
        {&TForm1::btnAttivitaCalendario, "frmGrigliaCalendario", true, {}, {}, "BitBtn3", false, {},
         {{&Tform_DB::TableCalendario, ""}}},
        {&TForm1::btnNoteCreditoFornitori, "frmGrigliaNoteCreditoFornitori", true,
         {{&Tform_DB::TableNotaCreditoFornitore, ""}},
         {"Edit1", "Edit2", "maskDaData", "maskAData", "DBLookupComboBox1", "maskADataRegistrazione",
          "maskDaDataRegistrazione"},
         nullptr, false, {}, {{&Tform_DB::TableNotaCreditoFornitore, ""}}},
        {&TForm1::btnFattureFornitori, "frmGrigliaCarico", true, {{&Tform_DB::TableMovimentiCaricoTestata, ""}},
         {"Edit2", "Edit1", "maskDaData", "maskADataRegistrazione", "maskDaDataRegistrazione", "maskAData"}, nullptr,
         false, {}, {{&Tform_DB::TableMovimentiCaricoTestata, ""}}},
        {&TForm1::btnOrdiniFornitori, "frmGrigliaOrdini", true,
         {{&Tform_DB::Table1, "Annullato = false"}, {&Tform_DB::TableOrdiniTestata, ""},
          {&Tform_DB::TableOrdiniRighe, ""}},
         {"Edit2", "maskDaData", "maskAData", "DBLookupComboBox1"}, nullptr, false, {},
         {{&Tform_DB::Table1, "Annullato = false"}, {&Tform_DB::TableOrdiniTestata, ""},
          {&Tform_DB::TableOrdiniRighe, ""}}},
        {&TForm1::btnErroriFatturaElettronica, "frmGrigliaErroriFatturazioneElettronica", true,
         {{&Tform_DB::TableErroriScartoFatturazioneElettronica, ""}}, {"Edit2", "Edit4"}},
    };
    return tabella;
}

// The list of the launcher, as the table says; the notice that it is not available while the program lacks it.
void apri(ui::Application& app, const Lancio& l) {
    // The form is looked up by name at each click and not when the buttons are wired, so a list
    // created after CollegaPulsanti is still found.
    ui::Form* lista = app.findForm(l.form);
    if (!lista) {
        FunzioneNonDisponibile(app);
        return;
    }
    // The preparation goes filters, then controls, then the list's reset button, so whatever the
    // reset handler sets has the last word before the list appears.
    applica(l.filtriPrima);
    vuota(*lista, l.vuotaPrima);
    if (l.reset) premi(*lista, l.reset);
    // A list that is not modal is still open when show returns, so the closing steps below would
    // disturb it while in use.
    if (!l.modale) {
        lista->show();
        return;
    }
    // Blocks until the list closes; the lines below then put back the state the rest of the
    // program expects. For btnPersonale, TablePersonale has its filter replaced before this call
    // and gets "Annullato = false" after it. An exception from the list skips these closing steps.
    lista->showModal();
    if (l.reset && l.resetDopo) premi(*lista, l.reset);
    vuota(*lista, l.vuotaDopo);
    applica(l.filtriDopo);
    if (l.altroDopo) l.altroDopo();
}

// The buttons of the Video tab and their files.
const std::pair<ui::BitBtn TForm1::*, const char*> video[] = {
    {&TForm1::BitBtn2, "Quiescia_Introduzione.mp4"},
    {&TForm1::BitBtn6, "Griglie.mp4"},
    {&TForm1::BitBtn7, "Archivio_Clienti.mp4"},
    {&TForm1::BitBtn8, "Quiescia_Archivio_Articoli_Servizi.mp4"},
    {&TForm1::BitBtn16, "Scadenziario.mp4"},
    {&TForm1::BitBtn17, "Stampe.mp4"},
    {&TForm1::BitBtn18, "Storico.mp4"},
    {&TForm1::BitBtn19, "Utility.mp4"},
    {&TForm1::BitBtn27, "Stampe_Reports.mp4"},
    {&TForm1::BitBtn4, "Quiescia_Archivio_Defunti.mp4"},
    {&TForm1::BitBtn9, "Attivita_Avvisi_clienti.mp4"},
    {&TForm1::BitBtn10, "Attivita_Calendario.mp4"},
    {&TForm1::BitBtn11, "Attivita_Chiusura_Iva.mp4"},
    {&TForm1::BitBtn12, "Attivita_Esportazioni.mp4"},
    {&TForm1::BitBtn13, "Attivita_Fatturazione_Elettronica_Estesa.mp4"},
    {&TForm1::BitBtn14, "Attivita_PrimaNota.mp4"},
    {&TForm1::BitBtn15, "Quiescia_Opzioni.mp4"},
    {&TForm1::BitBtn20, "Quiescia_Fatture.mp4"},
    {&TForm1::BitBtn21, "Documenti_Clienti_Note_Credito.mp4"},
    {&TForm1::BitBtn22, "Quiescia_Preventivi.mp4"},
    {&TForm1::BitBtn3, "Quiescia_Contratti.mp4"},
    {&TForm1::BitBtn24, "Documenti_Fornitori_Fatture.mp4"},
    {&TForm1::BitBtn25, "Documenti_Fornitori_Importa_fattura_elettronica_xml.mp4"},
    {&TForm1::BitBtn26, "Documenti_Fornitori_NoteCredito.mp4"},
};

}  // namespace

// Gives the launcher buttons, the period boxes and the two hooks for outside programs their
// handlers. A handler assigned earlier to one of these controls is replaced, so a different one
// has to be set after this call.
void TForm1::CollegaPulsanti() {
    // Starting programs and opening files go through these two members, so AvviaDallaCartella and
    // ApriVideo do not call the system directly. Whatever replaces them should report failure with
    // os::ProcessError, the exception those methods turn into a message.
    AvviaProgramma = [](const std::string& programma, const std::vector<std::string>& argomenti) {
        os::startProcess(programma, argomenti);
    };
    ApriConDesktop = [](const std::string& cosa) { os::openWithDesktop(cosa); };

    // Suppliers, articles, the chart of accounts and the cash-book and due-date print menus are wired with the
    // window, by their own screens' handlers.
    for (const Lancio& l : lanci()) (this->*l.bottone).onClick = [this, &l] { apri(application(), l); };
    btnNoteCreditoClienti.onClick = [this] {
        if (frmGrigliaNoteCredito)
            frmGrigliaNoteCredito->open();
        else
            FunzioneNonDisponibile(application());
    };
    // The lists of quotes, orders, delivery notes and vouchers open themselves.
    for (auto [bottone, lista] : {std::pair{&TForm1::btnPreventivi, "frmGrigliaPreventivi"},
                                  std::pair{&TForm1::btnOrdiniClienti, "frmGrigliaOrdiniClienti"},
                                  std::pair{&TForm1::btnDDTClienti, "frmGrigliaDDT"},
                                  std::pair{&TForm1::btnBuoni, "frmGrigliaConti"}})
        (this->*bottone).onClick = [this, lista = lista] {
            // The cast is a test only: it fails both when the form is missing and when it exists
            // but is not a SalesDocumentList. The list is opened only once that is settled,
            // otherwise the notice appears.
            if (dynamic_cast<SalesDocumentList*>(application().findForm(lista)))
                formOffering<SalesDocumentList>(application(), lista).openList();
            else
                FunzioneNonDisponibile(application());
        };
    btnFattureClienti.onClick = [this] {
        // A null result covers a missing form as well as one of another type, so both cases end in
        // the notice.
        if (auto* fatture = dynamic_cast<TfrmGrigliaFatture*>(application().findForm("frmGrigliaFatture")))
            fatture->lista.open();
        else
            FunzioneNonDisponibile(application());
    };
    btnTipologie.onClick = [this] { btnTipologieClick(); };
    btnAttivitaPrimaNota.onClick = [this] { btnAttivitaPrimaNotaClick(); };
    btnAttivitaChiusuraIva.onClick = [this] { btnAttivitaChiusuraIvaClick(); };
    btnAttivitaAvvisiClienti.onClick = [this] { btnAttivitaAvvisiClientiClick(); };
    btnFatturaElettronica.onClick = [this] { btnFatturaElettronicaClick(); };
    btnEsportazioni.onClick = [this] { btnEsportazioniClick(); };
    BitBtn1.onClick = [this] { BitBtn1Click(); };
    BitBtn5.onClick = [this] { BitBtn5Click(); };
    btnContratti.onClick = [this] {
        if (frmGrigliaContratti)
            frmGrigliaContratti->lista.open();
        else
            FunzioneNonDisponibile(application());
    };

    // The report buttons are wired with the window.
    for (auto [bottone, menu] : {std::pair{&btnStampePersonale, "frmStampaPersonale"}})
        bottone->onClick = [this, menu = menu] {
            if (ui::Form* f = application().findForm(menu))
                f->show();
            else
                FunzioneNonDisponibile(application());
        };
    btnStampeContabilita.onClick = [this] { btnStampeContabilitaClick(); };

    maskDa.onKeyDown = [this](ui::Key& k, ui::ShiftState s) { maskDaKeyDown(k, s); };
    maskA.onKeyDown = [this](ui::Key& k, ui::ShiftState s) { maskAKeyDown(k, s); };
    maskDa.onExit = [this] { maskDaExit(); };
    btnStoricoPreventiviClienti.onClick = [this] { btnStoricoPreventiviClientiClick(); };
    btnStoricoFattureClienti.onClick = [this] { btnStoricoFattureClientiClick(); };
    btnStoricoNoteCreditoClienti.onClick = [this] { btnStoricoNoteCreditoClientiClick(); };
    btnStoricoFattureFornitori.onClick = [this] { btnStoricoFattureFornitoriClick(); };
    btnStoricoNoteCreditoFornitori.onClick = [this] { btnStoricoNoteCreditoFornitoriClick(); };
    btnStoricoPrimaNota.onClick = [this] { btnStoricoPrimaNotaClick(); };
    btnStoricoCalendario.onClick = [this] { btnStoricoCalendarioClick(); };

    btnScadenziarioScadenzeClienti.onClick = [this] { btnScadenziarioScadenzeClientiClick(); };
    btnScadenziarioScadenzeFornitori.onClick = [this] { btnScadenziarioScadenzeFornitoriClick(); };
    btnScadenziarioPagamentiClienti.onClick = [this] { btnScadenziarioPagamentiClientiClick(); };
    btnScadenziarioPagamentiFornitori.onClick = [this] { btnScadenziarioPagamentiFornitoriClick(); };

    // The file name is copied as a pointer to a literal in the static video array, so it remains
    // valid for every later click.
    for (auto [bottone, file] : video) (this->*bottone).onClick = [this, file = file] { ApriVideo(file); };
}

void TForm1::btnTipologieClick() { frmArchivioTipologie->show(); }

void TForm1::btnAttivitaPrimaNotaClick() {
    ui::Form* lista = application().findForm("Form5");
    if (!lista) {
        FunzioneNonDisponibile(application());
        return;
    }
    db::Query& primaNota = form_DB->TableCercaPrimaNota;
    // The statement is rebuilt at each click for the year of Oggi(), so the list follows a change
    // of year without a restart. The query is closed before its text changes and reopened before
    // the list's reset button is pressed, so that handler works on the new rows.
    primaNota.setFilter("");
    primaNota.close();
    primaNota.sql.setText(accounting::currentCashBookSql(os::decode(Oggi()).year));
    primaNota.open();
    premi(*lista, "BitBtn3");
    lista->show();
}

void TForm1::btnAttivitaChiusuraIvaClick() {
    // Read at each click, so a changed option counts at once. The same flag picks both the form
    // and the query below, and the two choices must stay in step or the list would be shown while
    // the other query is being reset.
    const bool mensile = form_DB->TableOpzioni.fieldByName("ChiusuraIvaMensile").asBoolean();
    ui::Form* lista = application().findForm(mensile ? "frmGrigliaContabilitaChiusuraIvaMensile"
                                                     : "frmGrigliaContabilitaChiusuraIva");
    if (!lista) {
        FunzioneNonDisponibile(application());
        return;
    }
    db::Query& chiusure =
        mensile ? form_DB->TableContabilitaChiusuraIvaMensile : form_DB->TableContabilitaChiusuraIvaTrimestre;
    const auto neutra = [&] {
        vuota(*lista, {"Edit1"});
        chiusure.setFilter("");
    };
    neutra();
    lista->show();
    neutra();
}

void TForm1::btnAttivitaAvvisiClientiClick() {
    ui::Form* passo = application().findForm("frmAvvisiClienti_Campi");
    if (!passo) {
        FunzioneNonDisponibile(application());
        return;
    }
    // The form is found, not created, so it can still carry the list field of an earlier use;
    // index 0 returns the lookup to its first field before the form shows.
    if (auto* lookup = dynamic_cast<ui::DBLookupComboBox*>(ui::findControl(*passo, "DBLookupComboBox1")))
        lookup->listFieldIndex = 0;
    passo->showModal();
}

void TForm1::AvviaDallaCartella(const std::string& nome, const std::vector<std::string>& argomenti) {
    // The name is joined with no separator, so CartellaProgramma must already end with one.
    // ApriVideo relies on the same rule.
    const std::string programma = CartellaProgramma + nome;
    const std::string impossibile = "Impossibile avviare il programma " + nome + ":\n" + programma;
    // Testing for the file first allows a message that says it is missing. A file that exists but
    // cannot be started is reported by the catch below with the system's own reason. Other kinds
    // of exception pass through to the caller.
    if (!os::fileExists(programma)) {
        application().messageBox(impossibile + "\nIl programma non si trova nella cartella del programma.",
                                 "Messaggio di avviso", ui::MB_OK | ui::MB_ICONWARNING);
        return;
    }
    try {
        AvviaProgramma(programma, argomenti);
    } catch (const os::ProcessError& e) {
        application().messageBox(impossibile + "\n" + e.what(), "Messaggio di avviso", ui::MB_OK | ui::MB_ICONWARNING);
    }
}

void TForm1::btnFatturaElettronicaClick() { AvviaDallaCartella("Billora", {"7"}); }

void TForm1::btnEsportazioniClick() { AvviaDallaCartella("Esportazioni", {}); }

void TForm1::btnStampeContabilitaClick() {
    ui::Form* stampa = application().findForm("frmStampaContabilita");
    if (!stampa) {
        FunzioneNonDisponibile(application());
        return;
    }
    // Proposes the whole current year: in 2024 the boxes receive 01/01/2024 and 31/12/2024. They
    // are refilled at each opening, so dates typed earlier are overwritten. A box that is not on
    // the form is skipped.
    const std::string anno = std::to_string(os::decode(Oggi()).year);
    if (auto* da = dynamic_cast<ui::TextControl*>(ui::findControl(*stampa, "maskDa"))) da->setText("01/01/" + anno);
    if (auto* a = dynamic_cast<ui::TextControl*>(ui::findControl(*stampa, "maskA"))) a->setText("31/12/" + anno);
    stampa->show();
}

void TForm1::ApriVideo(const std::string& file) {
    const std::string locale = CartellaProgramma + file;
    try {
        // A copy in the program folder wins over the page built from SitoVideo, so an installed
        // video opens without the network. Both go through the same hook, and a failure of either
        // ends in the message below.
        ApriConDesktop(os::fileExists(locale) ? locale : shell::PaginaVideo(SitoVideo, file));
    } catch (const os::ProcessError& e) {
        application().messageBox("Impossibile aprire il video " + file + ":\n" + e.what(), "Messaggio di avviso",
                                 ui::MB_OK | ui::MB_ICONWARNING);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// History tab

void TForm1::maskDaKeyDown(ui::Key& key, ui::ShiftState) {
    if (key != ui::Key::Escape) return;
    // The box is emptied before the focus moves. In the other order, leaving it with a full date
    // would let maskDaExit fill the end date that the user is about to type.
    maskDa.clear();
    maskA.setFocus();
}

void TForm1::maskAKeyDown(ui::Key& key, ui::ShiftState) {
    if (key != ui::Key::Escape) return;
    maskA.clear();
    maskDa.setFocus();
}

void TForm1::maskDaExit() {
    // The end date is proposed only when the start date is complete and the end box is still
    // empty, so a date already typed is kept. The length test also protects substr below, which
    // throws when the text is shorter than its starting position.
    if (shell::TestoGrezzoData(maskDa.text()).size() < 8 || !shell::TestoGrezzoData(maskA.text()).empty()) return;
    // Takes the four year characters after "dd/mm/": from 15/03/2023 it reads 2023 and proposes
    // 31/12/2023.
    maskA.setText("31/12/" + maskDa.text().substr(6, 4));
}

// Describes one history view for ApriStorico: which form to show, which queries to switch to the
// period, and what to do around it. The object is a temporary in each caller and lives until
// ApriStorico returns, so the guard inside may refer to it.
struct TForm1::Storico {
    const char* lista;
    // The queries whose statements the period replaces, each with its period statement.
    std::vector<std::pair<Q, std::function<std::string(const std::string& da, const std::string& a)>>> statement;
    // Passed to the check of the period. Only the supplier invoices set it to false; the others
    // keep true, and two of them then take the year of the start date as the year of the whole
    // view.
    bool stessoAnno = true;
    // Runs after the queries are open on the period and just before the form shows. Only the
    // statements are saved and restored by ApriStorico, so a filter changed here has to be put
    // right in dopo.
    std::function<void(ui::Form& lista)> prepara;
    // Runs after the form closes and also when opening a query or prepara throws. At that moment
    // the queries still hold the period statements.
    std::function<void()> dopo;
};

void TForm1::ApriStorico(const Storico& s) {
    ui::Application& app = application();
    const std::string da = maskDa.text();
    const std::string a = maskA.text();
    // Both refusals, of the period and of a missing form, come before any query is touched, so
    // these early returns have nothing to restore.
    if (const auto motivo = shell::MotivoPeriodoRifiutato(da, a, s.stessoAnno)) {
        app.messageBox(*motivo, "Messaggio di avviso!!", ui::MB_OK);
        return;
    }
    ui::Form* lista = app.findForm(s.lista);
    if (!lista) {
        FunzioneNonDisponibile(app);
        return;
    }
    // Whatever happens from here on, the queries get their own statements back and the switch goes down.
    struct Ripristino {
        const Storico& s;
        std::vector<std::pair<db::Query*, std::string>> salvati;
        // Runs on every way out, exceptions included. Nothing may escape it: destructors are
        // noexcept by default, so a throw would end the program. Each query has its own try, so
        // one that fails to reopen does not keep the others from being restored.
        ~Ripristino() {
            try {
                if (s.dopo) s.dopo();
            } catch (...) {
            }
            for (auto& [query, righe] : salvati) {
                try {
                    query->close();
                    query->sql.setText(righe);
                    query->open();
                } catch (...) {
                }
            }
            // Lowered last, so code that looks at the switch while the queries reopen still sees
            // the history as active.
            StoricoAttivo = false;
        }
    } ripristino{s, {}};
    StoricoAttivo = true;
    for (const auto& [membro, periodo] : s.statement) {
        db::Query& q = form_DB->*membro;
        // The current text is saved before the query is changed, so a failure in any line below
        // still finds it in the list. What comes back later is this text, whatever it was, such as
        // the cash-book statement set by btnAttivitaPrimaNotaClick.
        ripristino.salvati.emplace_back(&q, q.sql.text());
        q.close();
        q.sql.setText(periodo(da, a));
        q.open();
    }
    if (s.prepara) s.prepara(*lista);
    // Must stay modal: the guard restores the statements when this method returns, so a list shown
    // without blocking would lose its period rows at once.
    lista->showModal();
}

namespace {

// Returns a function that joins the pieces once the dates are known. The strings are captured by
// value because the parameters are gone by then. The date filter must supply the "where" itself:
// the opening piece ends at the table name, and some closing pieces go on with " and ". The last
// argument is true only for the DataRegistrazione column, and anniDiversi is not used afterwards.
std::function<std::string(const std::string&, const std::string&)> periodo(std::string inizio, std::string colonna,
                                                                           std::string fine) {
    return [=](const std::string& da, const std::string& a) {
        bool anniDiversi = false;
        return inizio + CreaFiltroDate(da, a, anniDiversi, colonna == "DataRegistrazione") + fine;
    };
}

}  // namespace

void TForm1::btnStoricoPreventiviClientiClick() {
    ApriStorico({"frmGrigliaPreventivi",
                 {{&Tform_DB::Table16, periodo("select * from PreventiTestata ", "Data", "  Order By Numero")}},
                 true,
                 [this](ui::Form& lista) {
                     form_DB->Table11.close();
                     form_DB->Table7.setFilter("");
                     vuota(lista, {"DBLookupComboBox1", "Edit2", "maskDaData", "maskAData"});
                     // The quote form is a separate window that keeps its state, so it is turned
                     // to its first page before a quote is opened from the history.
                     if (ui::Form* preventivo = application().findForm("frmPreventivi"))
                         if (auto* pagine = dynamic_cast<ui::PageControl*>(ui::findControl(*preventivo, "PageControl1")))
                             pagine->setActivePageIndex(0);
                 },
                 [] { form_DB->Table7.setFilter("Annullato = 0"); }});
}

// Invoices and credit notes of customers and suppliers share the table Fattura, and two flags tell
// them apart. FattNota is true for credit notes and Carico is true for the supplier side, so
// customer invoices need both false. Dropping either condition would mix other documents into the
// list.
void TForm1::btnStoricoFattureClientiClick() {
    ApriStorico({"frmGrigliaFatture",
                 {{&Tform_DB::Table3, periodo("select * from fattura ", "Data",
                                              " and FattNota = false and Carico = false order by num")}},
                 true,
                 [this](ui::Form& lista) {
                     // A new invoice of the history is numbered within the year shown.
                     if (auto* fatture = dynamic_cast<TfrmGrigliaFatture*>(&lista))
                         fatture->AnnoStorico = os::decode(*os::strToDate(maskDa.text())).year;
                 },
                 [] {
                     form_DB->Table3.setFilter("");
                     // Zero ends the numbering within the history year. Were it left at, say,
                     // 2022, the same form opened later from its normal button would still carry
                     // that year.
                     if (frmGrigliaFatture) frmGrigliaFatture->AnnoStorico = 0;
                 }});
}

void TForm1::btnStoricoNoteCreditoClientiClick() {
    ApriStorico({"frmGrigliaNoteCredito",
                 {{&Tform_DB::TableNotaCredito,
                   periodo("select * from Fattura ", "Data", " and FattNota = true and Carico = false order by num")}},
                 true,
                 [this](ui::Form& lista) {
                     form_DB->TableNotaCredito.setFilter("");
                     vuota(lista, {"DBLookupComboBox1", "Edit2", "maskDaData", "maskAData"});
                     // A new note of the history is numbered within the year shown.
                     if (auto* note = dynamic_cast<TfrmGrigliaNoteCredito*>(&lista))
                         note->AnnoStorico = os::decode(*os::strToDate(maskDa.text())).year;
                 },
                 [] {
                     form_DB->TableNotaCredito.setFilter("");
                     if (frmGrigliaNoteCredito) frmGrigliaNoteCredito->AnnoStorico = 0;
                 }});
}

// Switches two queries with one period: the invoices by registration date and the supplier orders
// by their own date. Both are restored together when the list closes.
void TForm1::btnStoricoFattureFornitoriClick() {
    ApriStorico({"frmGrigliaCarico",
                 {{&Tform_DB::TableMovimentiCaricoTestata,
                   periodo("SELECT * FROM Fattura ", "DataRegistrazione",
                           " and Carico = true and FattNota = false Order by ProgressivoCarico, Data")},
                  {&Tform_DB::TableOrdiniTestata, periodo("SELECT * FROM OrdiniTestata ", "Data", " Order by Data,Numero")}},
                 false,
                 [this](ui::Form& lista) {
                     // A new invoice of the history is numbered within a year shown: today's when the period holds
                     // it, else the period's last.
                     auto* fatture = dynamic_cast<TfrmGrigliaCarico*>(&lista);
                     const auto da = os::strToDate(maskDa.text()), a = os::strToDate(maskA.text());
                     // If the form is of another type or a date cannot be read, AnnoStorico is
                     // left untouched and the list still opens.
                     if (!fatture || !da || !a) return;
                     const os::DateTime oggi = os::today();
                     // Both ends of the period count as inside. With today in May 2024, a period
                     // from 01/01/2023 to 31/12/2024 gives 2024, while one from 01/01/2021 to
                     // 31/12/2022 gives 2022.
                     fatture->AnnoStorico = os::decode(*da <= oggi && oggi <= *a ? oggi : *a).year;
                 },
                 [] {
                     if (frmGrigliaCarico) frmGrigliaCarico->AnnoStorico = 0;
                 }});
}

void TForm1::btnStoricoNoteCreditoFornitoriClick() {
    ApriStorico({"frmGrigliaNoteCreditoFornitori",
                 {{&Tform_DB::TableNotaCreditoFornitore,
                   periodo("select * from Fattura ", "DataRegistrazione",
                           " and FattNota = true and Carico = true order by ProgressivoCarico, data")}},
                 true,
                 [](ui::Form& lista) {
                     form_DB->TableNotaCreditoFornitore.setFilter("");
                     vuota(lista, {"DBLookupComboBox1", "Edit2", "maskDaData", "maskAData"});
                 },
                 [] { form_DB->TableNotaCreditoFornitore.setFilter(""); }});
}

void TForm1::btnStoricoPrimaNotaClick() {
    // Set before ApriStorico, so it takes effect even when the period is then refused. No other
    // preparation is needed, and the statement comes whole from PrimaNotaDelPeriodo rather than
    // from the pieces joined by periodo.
    form_DB->TableCercaPrimaNota.setFilter("");
    ApriStorico({"Form5", {{&Tform_DB::TableCercaPrimaNota, shell::PrimaNotaDelPeriodo}}});
}

void TForm1::btnStoricoCalendarioClick() {
    ApriStorico({"frmGrigliaCalendario",
                 {{&Tform_DB::TableCalendario, periodo("select * from Calendario ", "Data", " order by Data desc")}},
                 true,
                 [](ui::Form& lista) {
                     form_DB->TableCalendario.setFilter("");
                     // The same reset button that the launcher table presses for this form, so the
                     // history opens with the controls in the same state as the normal list.
                     premi(lista, "BitBtn3");
                 },
                 [] { form_DB->TableCalendario.setFilter(""); }});
}

// ---------------------------------------------------------------------------------------------------------------
// Due-date tab

void TForm1::ApriScadenziario(bool fornitori, bool pagati) {
    ui::Form* lista = application().findForm("frmScadenziario");
    if (!lista) {
        FunzioneNonDisponibile(application());
        return;
    }
    db::Query& scadenze = form_DB->TableCercaFattureScadenze;
    scadenze.close();
    using accounting::DueDateSelection;
    // For example fornitori true with pagati false gives SupplierDueDates. The statement and the
    // caption both come from this value, so they cannot disagree.
    const DueDateSelection selezione =
        fornitori ? (pagati ? DueDateSelection::SupplierPayments : DueDateSelection::SupplierDueDates)
                  : (pagati ? DueDateSelection::CustomerPayments : DueDateSelection::CustomerDueDates);
    scadenze.sql.setText(accounting::dueDateListSql(selezione));
    scadenze.open();
    premi(*lista, "BitBtn3");
    lista->setCaption(accounting::dueDateListCaption(selezione));
    if (auto* griglia = dynamic_cast<ui::DBGrid*>(ui::findControl(*lista, "DBGrid1"))) {
        // Showing one column is not enough: the previous opening may have been for the other side,
        // so the column not wanted is hidden as well.
        MostraColonnaGriglia(fornitori ? "Fornitore" : "Cliente", *griglia);
        NascondiColonnaGriglia(fornitori ? "Cliente" : "Fornitore", *griglia);
    }
    // The detail form is prepared before the list shows, because showModal below blocks until the
    // list closes. If it is missing, the list still opens.
    if (ui::Form* scheda = application().findForm("frmScadenziarioDettaglio")) {
        if (auto* etichetta = dynamic_cast<ui::Label*>(ui::findControl(*scheda, "Label2")))
            etichetta->setCaption(fornitori ? "Fornitore" : "Cliente");
        if (ui::Control* c = ui::findControl(*scheda, "LookClienti")) c->setVisible(!fornitori);
        if (ui::Control* f = ui::findControl(*scheda, "LookFornitori")) f->setVisible(fornitori);
    }
    lista->showModal();
    // Drops a filter set while the list was open. The statement stays that of the last view and is
    // replaced at the next opening.
    scadenze.setFilter("");
}

void TForm1::btnScadenziarioScadenzeClientiClick() { ApriScadenziario(false, false); }
void TForm1::btnScadenziarioScadenzeFornitoriClick() { ApriScadenziario(true, false); }
void TForm1::btnScadenziarioPagamentiClientiClick() { ApriScadenziario(false, true); }
void TForm1::btnScadenziarioPagamentiFornitoriClick() { ApriScadenziario(true, true); }

void TForm1::BitBtn5Click() {
    form_DB->Table7.setFilter("Annullato = 0");
    // Works on the current year only. The count returned decides what follows: zero gives the
    // notice, anything else leads to the print.
    const int righe = cemetery::RegistraPagamentiMancanti(form_DB->Connessione, NomeComputerLocale,
                                                          os::decode(Oggi()).year);
    if (righe == 0) {
        application().messageBox("Non risultano pagamenti non registrati", "Messaggio di avviso",
                                 ui::MB_OK | ui::MB_ICONINFORMATION);
    } else {
        CodiceStampa = 12;
        form_DB->Button2Click();
    }
    // Set again so that Table7 ends with the same filter after either branch, even if the print
    // step changed it.
    form_DB->Table7.setFilter("Annullato = 0");
}

void TForm1::BitBtn1Click() {
    ui::Application& app = application();
    const std::optional<std::string> scelto =
        app.fileDialog({.kind = ui::FileDialogKind::Open, .filter = einvoice::FiltroFileRicevuti});
    // No value means that the user cancelled the dialog, and nothing is read or written.
    if (!scelto) return;
    const einvoice::LetturaFile letto = einvoice::LeggiFileRicevuto(*scelto);
    einvoice::EsitoImportazione esito;
    // The reading yields either a file to import or an error text. A failed reading skips the
    // import and passes its text on in esito, so both outcomes end in the same final message.
    if (letto.file)
        esito = einvoice::ImportaFileRicevuto(form_DB->Connessione, *letto.file, NomeComputerLocale,
                                              [&](const std::string& domanda) {
                                                  // Only an explicit Yes counts as consent; any other
                                                  // result answers the import's question with no.
                                                  return app.messageBox(domanda, "Messaggio di avviso",
                                                                        ui::MB_YESNO) == ui::IDYES;
                                              });
    else
        esito.errore = letto.errore;
    // The screens that show what the import wrote.
    for (db::Query* q : {&form_DB->TableMovimentiCaricoTestata, &form_DB->TableNotaCreditoFornitore, &form_DB->Table9})
        if (q->active()) q->requery();
    for (db::Query* q : {&form_DB->Table8, &form_DB->Table1, &form_DB->TableModPaga})
        if (q->active()) q->requery();
    app.messageBox(einvoice::MessaggioFinale(esito), "Messaggio di avviso", ui::MB_OK);
}
