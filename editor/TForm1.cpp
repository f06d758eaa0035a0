/*
 * Runs the main window of the invoice editor: it opens the two archives on first activation, lists
 * the invoices in a grid, and inserts, opens and deletes them. FormCreate notes whether the
 * program was given arguments, and FormActivate runs avvio only if it was. Opening an invoice
 * first reloads its child tables by its key, then shows the editor modally; deleting goes through
 * the longer list of TabelleFiglie. The queries and connections all belong to form_DB, so that
 * object has to exist before any of this runs.
 */
#include "editor/TForm1.h"

#include <exception>

#include "editor/TfrmModifica_PA_Body.h"
#include "editor/Tform_DB.h"
#include "editor/avvio.h"
#include "editor/billora_program.h"
#include "platform/db/connection.h"
#include "platform/os/files.h"
#include "platform/os/system_info.h"
#include "shared/Tform_DB.h"
#include "shared/grid_layouts.h"
#include "shared/list_card.h"
#include "shared/record_persistence.h"
#include "shared/text_helpers.h"
#include "shared/workgroup_account.h"

namespace billora {

TForm1* Form1 = nullptr;

namespace {

// The first-level child queries and their tables, in the order an invoice is loaded, with their sorts.
struct CaricoFiglio {
    // A pointer to member lets this table be set up before form_DB exists; btnRequeryClick applies
    // it to the live object.
    db::Query Tform_DB::*query;
    const char* tabella;
    // Joined directly after the key in the statement, hence the leading space; empty means no
    // sort.
    const char* ordine;
};
// Each table here must have a PA_FE_Body_Id column, since btnRequeryClick selects its rows by it.
const CaricoFiglio carichiFigli[] = {
    {&Tform_DB::TablePA_FE_Body_Causale, "PA_FE_Body_Causali", ""},
    {&Tform_DB::TablePA_FE_Body_DatiRitenuta, "PA_FE_Body_DatiRitenuta", " order by TipoRitenuta"},
    {&Tform_DB::TablePA_FE_Body_Allegati, "PA_FE_Body_Allegati", " order by NomeAttachment"},
    {&Tform_DB::TablePA_FE_Body_DatiBeniServizi_DatiRiepilogo, "PA_FE_Body_DatiBeniServizi_DatiRiepilogo",
     " order by AliquotaIva"},
    {&Tform_DB::TablePA_FE_Body_DatiBeniServizi_DettaglioLinee, "PA_FE_Body_DatiBeniServizi_DettaglioLinee",
     " order by NumeroLinea"},
    {&Tform_DB::TablePA_FE_Body_DatiCassaPrevidenziale, "PA_FE_Body_DatiCassaPrevidenziale", " order by TipoCassa"},
    {&Tform_DB::TablePA_FE_Body_DatiContratto, "PA_FE_Body_DatiContratto", " order by IdDocumento"},
    {&Tform_DB::TablePA_FE_Body_DatiConvenzione, "PA_FE_Body_DatiConvenzione", " order by IdDocumento"},
    {&Tform_DB::TablePA_FE_Body_DatiDDT, "PA_FE_Body_DatiDDT", " order by NumeroDDT"},
    {&Tform_DB::TablePA_FE_Body_DatiFattureCollegate, "PA_FE_Body_DatiFattureCollegate", " order by IdDocumento"},
    {&Tform_DB::TablePA_FE_Body_DatiOrdineAcquisto, "PA_FE_Body_DatiOrdineAcquisto", " order by IdDocumento"},
    {&Tform_DB::TablePA_FE_Body_DatiPagamento, "PA_FE_Body_DatiPagamento", " order by CondizioniPagamento"},
    {&Tform_DB::TablePA_FE_Body_DatiRicezione, "PA_FE_Body_DatiRicezione", " order by IdDocumento"},
    {&Tform_DB::TablePA_FE_Body_DatiSAL, "PA_FE_Body_DatiSAL", " order by RiferimentoFase"},
    {&Tform_DB::TablePA_FE_Body_ScontoMaggiorazione, "PA_FE_Body_ScontoMaggiorazione", " order by Tipo"},
};

// The key is read as an integer, so what is joined to the statements is a plain number. It is the
// current row's key: spdModificaClick and eliminaFattura check for an empty list before they get
// here.
std::string chiaveFattura() { return std::to_string(form_DB->TablePA_Body.fieldByName("Id").asInteger()); }

}  // namespace

// The tables eliminaFattura empties for one invoice, each by its own PA_FE_Body_Id column. Unlike
// carichiFigli it also names second-level tables, such as the Riferimenti ones. A new child table
// must be added here, or the deletion will not touch its rows.
const std::vector<std::string>& TabelleFiglie() {
    static const std::vector<std::string> tabelle = {
        "PA_FE_Body_Allegati", "PA_FE_Body_DatiRitenuta", "PA_FE_Body_Causali",
        "PA_FE_Body_DatiBeniServizi_DatiRiepilogo", "PA_FE_Body_DatiBeniServizi_DettaglioLinee",
        "PA_FE_Body_DatiBeniServizi_DettaglioLinee_Altro", "PA_FE_Body_DatiBeniServizi_DettaglioLinee_Codici",
        "PA_FE_Body_DatiBeniServizi_DettaglioLinee_Sconto", "PA_FE_Body_DatiCassaPrevidenziale",
        "PA_FE_Body_DatiContratto", "PA_FE_Body_DatiContratto_Riferimenti", "PA_FE_Body_DatiConvenzione",
        "PA_FE_Body_DatiConvenzione_Riferimenti", "PA_FE_Body_DatiDDT", "PA_FE_Body_DatiDDT_Riferimenti",
        "PA_FE_Body_DatiFattureCollegate", "PA_FE_Body_DatiFattureCollegate_Riferimenti",
        "PA_FE_Body_DatiOrdineAcquisto", "PA_FE_Body_DatiOrdineAcquisto_Riferimenti", "PA_FE_Body_DatiPagamento",
        "PA_FE_Body_DatiPagamento_Dettaglio", "PA_FE_Body_DatiRicezione", "PA_FE_Body_DatiRicezione_Riferimenti",
        "PA_FE_Body_DatiSAL", "PA_FE_Body_ScontoMaggiorazione"};
    return tabelle;
}

// The menu attaches itself to the grid and keeps a reference to it, so the grid must be
// constructed first and outlive the menu. The handlers read form_DB at the click, not while the
// menu is being built.
MenuGriglia::MenuGriglia(ui::Form* form, ui::DBGrid& grid, std::string nome)
    : ui::PopupMenu(form, "PopupMenu1"), grid_(grid), nome_(std::move(nome)) {
    grid_.popupMenu = this;
    SalvaGriglia1.onClick = [this] { SalvaGriglia(nome_, grid_, form_DB->TableGriglie, false, NomeComputerLocale); };
    EliminaColonna1.onClick = [this] {
        // The index is checked at both ends because the grid may have no selected column, or fewer
        // columns than before after a removal.
        if (grid_.selectedIndex >= 0 && grid_.selectedIndex < grid_.columnCount()) grid_.removeColumn(grid_.selectedIndex);
    };
    ResetGriglia1.onClick = [this] {
        CaricaGriglia(nome_, grid_, form_DB->TableGriglie, true, false, NomeComputerLocale);
        // The layout just reset is saved at once under the same name and computer, so that it
        // replaces the stored one.
        SalvaGriglia(nome_, grid_, form_DB->TableGriglie, false, NomeComputerLocale);
    };
}

TForm1::TForm1(ui::Application& app)
    : ui::Form(app, "Form1"),
      DBGrid1(this, "DBGrid1"),
      PopupMenu1(this, DBGrid1, "Form1"),
      CartellaProgramma(os::programFolder()) {
    setCaption("Billora");
    helpContext = 100;
    position = ui::FormPosition::ScreenCenter;
    clientWidth = 860;
    clientHeight = 520;

    ToolBar1.align = ui::Align::Top;
    spdHelp.hint = "Guida in linea del programma";
    spdElimina.hint = listcard::hintElimina;
    spdInserisci.hint = listcard::hintAggiungi;
    for (ui::SpeedButton* b : {&spdHelp, &spdElimina, &spdInserisci}) b->showHint = true;

    Panel1.align = ui::Align::Bottom;
    Label2.focusControl = &Edit2;
    Label3.focusControl = &Edit3;
    Edit2.bounds.width = Edit3.bounds.width = 170;
    // Hidden controls whose handlers still matter: avvio calls cmdConnessioneClick and
    // spdModificaClick calls btnRequeryClick.
    for (ui::Control* c : std::initializer_list<ui::Control*>{&cmdConnessione, &btnRequery, &Memo1})
        c->setVisible(false);

    DBGrid1.align = ui::Align::Client;
    DBGrid1.readOnly = true;
    DBGrid1.addColumn("CessionarioCommittente", "CessionarioCommittente", 296);
    DBGrid1.addColumn("DatiGenerali_TipoDocumento", "Tipo Documento", 97);
    DBGrid1.addColumn("DatiGenerali_Data", "Data", 80);
    DBGrid1.addColumn("DatiGenerali_Numero", "Numero", 110);
    DBGrid1.addColumn("DatiTrasmissione_ProgressivoInvio", "Progress. Invio", 90);
    DBGrid1.addColumn("ImportoTotaleDocumento", "Totale", 106);
    DBGrid1.onTitleClick = [this](ui::GridColumn& column) {
        db::Query& q = form_DB->TablePA_Body;
        // The new sort is derived from the present one, so clicking the same title again can
        // reverse it.
        q.setSort(listcard::toggledSort(q.sort(), column.fieldName));
    };
    DBGrid1.onDblClick = [this] { spdModificaClick(); };

    onCreate = [this] { FormCreate(); };
    onActivate = [this] { FormActivate(); };
    cmdConnessione.onClick = [this] { cmdConnessioneClick(); };
    btnRequery.onClick = [this] { btnRequeryClick(); };
    // Both fields share one handler because the filter is built from the two texts together.
    Edit2.onChange = Edit3.onChange = [this] { Edit2Change(); };
    spdInserisci.onClick = [this] { spdInserisciClick(); };
    spdModifica.onClick = [this] { spdModificaClick(); };
    spdElimina.onClick = [this] { eliminaFattura(true); };
    btnEsci.onClick = [this] { btnEsciClick(); };
    spdHelp.onClick = [this] { listcard::pressHelpKey(*this); };
}

// Kept out of the constructor because it dereferences form_DB; call it once that object exists.
void TForm1::CollegaDati() { DBGrid1.setDataSource(&form_DB->SourcePA_FE_Body); }

void TForm1::FormCreate() {
    // Without arguments the flag stays false, which also keeps FormActivate from opening the
    // archives while the program is ending.
    ArgomentoPresente = !ArgomentiProgramma.empty();
    if (ArgomentoPresente) return;
    application().messageBox("Il programma deve essere lanciato dal software", "Messaggio di avviso", ui::MB_OK);
    application().terminate();
}

void TForm1::FormActivate() {
    if (!ArgomentoPresente || PrimaAttivazione) return;
    // Set before avvio runs, because a message box shown there can activate the form again and
    // would otherwise start a second start-up.
    PrimaAttivazione = true;
    try {
        avvio();
    } catch (const std::exception& e) {
        // A step that fails leaves nothing half open: the user is told why and the program ends.
        application().setCursor(ui::Cursor::Default);
        application().messageBox(std::string("Impossibile avviare il programma:\n") + e.what(), "Messaggio di errore",
                                 ui::MB_OK | ui::MB_ICONERROR);
        termina();
    }
}

// The order matters: paths and account first, then the two connections, the update script, the
// queries and last the grid's layout. Any exception goes up to FormActivate, which reports it and
// ends the program.
void TForm1::avvio() {
    ui::Application& app = application();
    const PercorsiArchivi percorsi = LeggiPercorsiArchivi(CartellaProgramma);
    PercorsoDatabase = percorsi.database;
    PercorsoArchivioPa = percorsi.archivioPa;

    PercorsoHelp = CartellaAiuto(CartellaProgramma);
    app.helpFile = PercorsoHelp;
    // A missing help page is only reported; the start-up goes on.
    if (!os::fileExists(PercorsoHelp + "/index.html"))
        app.messageBox("File di Help non Trovato\n" + PercorsoHelp, "", ui::MB_OK);

    // The account of the installation, the same one the main program uses; the workgroup file lies beside
    // the main archive.
    const AccountGruppoLavoro account = LeggiAccountGruppoLavoro();
    db::Connection& archivioPa = form_DB->Connessione;
    db::Connection& principale = form_DB->connessioneStov;
    // Each connection is closed before its string changes, so that the open below uses the new
    // path and account.
    archivioPa.close();
    archivioPa.connectionString = CostruisciStringaConnessione(PercorsoArchivioPa, account);
    archivioPa.open();
    principale.close();
    principale.connectionString = CostruisciStringaConnessione(PercorsoDatabase, account);
    principale.open();

    // Runs before the queries are opened, so that they read the tables as the script leaves them.
    EseguiScriptAggiornamento(PercorsoArchivioPa, archivioPa, form_DB->Memo1);
    // The script is handed the connection and may leave it closed; the queries opened next need it
    // open.
    if (!archivioPa.connected()) archivioPa.open();
    cmdConnessioneClick();
    CaricaGriglia("Form1", DBGrid1, form_DB->TableGriglie, false, false, NomeComputerLocale);
    // Not reached when a step above throws, which is why FormActivate resets the cursor as well.
    app.setCursor(ui::Cursor::Default);
}

void TForm1::termina() {
    form_DB->Connessione.close();
    form_DB->connessioneStov.close();
    application().terminate();
}

// Every query is closed before the first one is opened again, both in the order given by
// reopenOrder.
void TForm1::cmdConnessioneClick() {
    std::vector<db::Query*> ordine = form_DB->reopenOrder();
    for (db::Query* q : ordine) q->close();
    for (db::Query* q : ordine) q->open();
}

// Points each first-level child query at the current invoice. For key 12 the SAL query becomes
// "select * from PA_FE_Body_DatiSAL where PA_FE_Body_Id = 12 order by RiferimentoFase".
void TForm1::btnRequeryClick() {
    const std::string id = chiaveFattura();
    for (const CaricoFiglio& c : carichiFigli) {
        db::Query& q = form_DB->*c.query;
        // A filter left from the invoice opened before would hide rows of this one.
        q.setFilter("");
        q.close();
        q.sql.setText(std::string("select * from ") + c.tabella + " where PA_FE_Body_Id = " + id + c.ordine);
        q.open();
    }
}

void TForm1::Edit2Change() {
    listcard::applyPrefixFilter(form_DB->TablePA_Body,
                                {{&Edit2, "DatiGenerali_TipoDocumento"}, {&Edit3, "DatiGenerali_Numero"}});
}

void TForm1::spdInserisciClick() {
    db::Query& body = form_DB->TablePA_Body;
    // The callback gives the new row its starting values: today without the time, type TD01,
    // currency EUR and the four flags explicitly false. When no row was created, the editor is not
    // opened.
    const bool creata = listcard::insertRow(body, "Id", [](db::Query& q) {
        q.fieldByName("DatiGenerali_Data").setAsDateTime(os::dateOf(os::now()));
        q.fieldByName("DatiGenerali_TipoDocumento").setAsString("TD01");
        q.fieldByName("DatiGenerali_Divisa").setAsString("EUR");
        for (const char* flag : {"DatiTrasporto", "DatiAnagraficiVettore", "FatturaPrincipale", "IndirizzoResa"})
            q.fieldByName(flag).setAsBoolean(false);
    });
    if (!creata) return;
    // Annulla is offered only for an invoice just created. The editor is modal, so
    // spdModificaClick returns after it closes and the button is hidden again for ordinary edits.
    frmModifica_PA_Body->ToolBar1.spdAnnulla.setVisible(true);
    spdModificaClick();
    frmModifica_PA_Body->ToolBar1.spdAnnulla.setVisible(false);
}

void TForm1::spdModificaClick() {
    if (form_DB->TablePA_Body.isEmpty()) return;
    // The child queries may still hold another invoice's rows, so they are reloaded before the
    // editor shows them.
    btnRequeryClick();
    frmModifica_PA_Body->PageControl1.setActivePageIndex(0);
    frmModifica_PA_Body->showModal();
}

// With `chiedi` false the current invoice is deleted without the question; the button passes true.
void TForm1::eliminaFattura(bool chiedi) {
    db::Query& body = form_DB->TablePA_Body;
    if (body.isEmpty()) return;
    if (chiedi &&
        application().messageBox("Sei sicuro di voler eliminare il Record ?", "Messaggio di avviso",
                                 ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES)
        return;
    // The invoice goes whole or not at all: its rows in every child table and the row itself, in one transaction.
    db::Connection& connessione = form_DB->Connessione;
    // Taken while the invoice is still the current row, since the deletions by key below depend on
    // it.
    const std::string id = chiaveFattura();
    db::Transaction transazione(connessione);
    for (const std::string& tabella : TabelleFiglie())
        connessione.execute("Delete * from " + tabella + " where PA_FE_Body_Id = " + id);
    // The invoice row goes after its children, and the commit comes last: an exception in any
    // deletion leaves the transaction uncommitted.
    EliminaRecord(body, "ID");
    transazione.commit();
}

void TForm1::btnEsciClick() {
    // An error while closing is swallowed here so that terminate is still reached and the user can
    // leave.
    try {
        form_DB->Connessione.close();
        form_DB->connessioneStov.close();
    } catch (const std::exception&) {
    }
    application().terminate();
}

}  // namespace billora
