/*
 * Two base forms for VAT settlements, a card for one period and a list of periods, serve both
 * quarterly and monthly closings. What differs between the two kinds travels in a TipoChiusura:
 * datasets, data sources, column names and detail table names. The list prepares a header row for
 * the next period and reaches the card through a callback. The card checks and stores the header,
 * has the settlement computed in the same transaction, then reopens the detail rows and filters
 * them for the active page.
 */
#include "accounting/settlement_form_bases.h"

#include "accounting/form_helpers.h"
#include "accounting/vat_books.h"
#include "platform/os/datetime.h"
#include "shared/Tform_DB.h"
#include "shared/record_defaults.h"

// The initialiser is positional: kind flag, header query and source, detail query and source, the
// same pair for the rows not subject to VAT, then period column, carried-credit column, foreign
// key and the two detail table names. The last five are all texts, so two of them swapped would
// still compile and end up in the wrong place in the SQL.
TipoChiusura TipoTrimestrale() {
    Tform_DB& d = *form_DB;
    return {false,
            d.TableContabilitaChiusuraIvaTrimestre,
            d.SourceContabilitaChiusuraIvaTrimestre,
            d.TableContabilitaChiusuraIvaTrimestreRighe,
            d.SourceContabilitaChiusuraIvaTrimestreRighe,
            d.TableContabilitaChiusuraIvaTrimestreRigheNonSoggetta,
            d.SourceContabilitaChiusuraIvaTrimestreRigheNonSoggetta,
            "Trimestre",
            "CreditoResiduoTrimestrePassato",
            "ContabilitaChiusuraIvaTrimestre_ID",
            "ContabilitaChiusuraIvaTrimestreRighe",
            "ContabilitaChiusuraIvaTrimestreRigheNonSoggetta"};
}

TipoChiusura TipoMensile() {
    Tform_DB& d = *form_DB;
    return {true,
            d.TableContabilitaChiusuraIvaMensile,
            d.SourceContabilitaChiusuraIvaMensile,
            d.TableContabilitaChiusuraIvaMensileRighe,
            d.SourceContabilitaChiusuraIvaMensileRighe,
            d.TableContabilitaChiusuraIvaMensileRigheNonSoggetta,
            d.SourceContabilitaChiusuraIvaMensileRigheNonSoggetta,
            "Mese",
            "CreditoResiduoMesePassato",
            "ContabilitaChiusuraIvaMensile_ID",
            "ContabilitaChiusuraIvaMensileRighe",
            "ContabilitaChiusuraIvaMensileRigheNonSoggetta"};
}

namespace {

// With both flags filled in, a detail row matches exactly one of these three filters.
// Corrispettivi = true puts it in the third whatever Carico says; otherwise Carico chooses between
// the first two.
constexpr const char* caricoFiltro = "Carico = true and Corrispettivi = false";
constexpr const char* venditeFiltro = "Carico = false and Corrispettivi = false";
constexpr const char* corrispettiviFiltro = "Corrispettivi = true";

long long idDi(db::Query& q) { return q.isEmpty() ? 0 : q.fieldByName("Id").asLargeInt(); }

int intero(db::Query& q, const std::string& campo) {
    const db::Field& f = q.fieldByName(campo);
    return f.isNull() ? 0 : static_cast<int>(f.asInteger());
}

// Null counts as 0, as in intero, so totals not yet computed can go straight into the carried
// credit of a new period.
double importo(db::Query& q, const std::string& campo) {
    const db::Field& f = q.fieldByName(campo);
    return f.isNull() ? 0 : f.asFloat();
}

void colonneRighe(ui::DBGrid& g, bool conIva) {
    g.readOnly = true;
    g.align = ui::Align::Client;
    g.addColumn("IvaDescrizione", "Iva", 260);
    g.addColumn("TotaleImponibile", "Imponibile", 120);
    if (conIva) g.addColumn("TotaleIva", "Tot. Iva", 120);
}

}  // namespace

// The controls are built from the parameter t, while the callbacks read the member tipo, because
// they run after the constructor has returned and t has gone. The first three grids hang on the
// detail source, the other three on the source for rows not subject to VAT.
SchedaChiusuraIva::SchedaChiusuraIva(ui::Application& app, std::string name, TipoChiusura t)
    : ui::Form(app, name),
      DBEdit2(&TabSheet1, "DBEdit2", &t.sorgenteTestata, "Anno"),
      DBEdit11(&TabSheet1, "DBEdit11", &t.sorgenteTestata, t.riportato),
      DBEdit8(&GroupBox1, "DBEdit8", &t.sorgenteTestata, "TotaleIvaDebito"),
      DBEdit9(&GroupBox1, "DBEdit9", &t.sorgenteTestata, "TotaleIvaCredito"),
      DBEdit1(&TabSheet2, "DBEdit1", &t.sorgenteTestata, "AcquistiImponibile"),
      DBEdit4(&TabSheet2, "DBEdit4", &t.sorgenteTestata, "AcquistiImposta"),
      DBGrid1(&TabSheet2, "DBGrid1", &t.sorgenteRighe),
      DBEdit3(&TabSheet3, "DBEdit3", &t.sorgenteTestata, "VenditaImponibile"),
      DBEdit5(&TabSheet3, "DBEdit5", &t.sorgenteTestata, "VenditaImposta"),
      DBGrid2(&TabSheet3, "DBGrid2", &t.sorgenteRighe),
      DBEdit6(&TabSheet4, "DBEdit6", &t.sorgenteTestata, "CorrispettiviImponibile"),
      DBEdit7(&TabSheet4, "DBEdit7", &t.sorgenteTestata, "CorrispettiviImposta"),
      DBGrid3(&TabSheet4, "DBGrid3", &t.sorgenteRighe),
      DBEdit10(&TabSheet5, "DBEdit10", &t.sorgenteTestata, "AcquistiImponibileNonSoggetta"),
      DBGrid4(&TabSheet5, "DBGrid4", &t.sorgenteNonSoggette),
      DBEdit12(&TabSheet6, "DBEdit12", &t.sorgenteTestata, "VenditaImponibileNonSoggetta"),
      DBGrid5(&TabSheet6, "DBGrid5", &t.sorgenteNonSoggette),
      DBEdit13(&TabSheet7, "DBEdit13", &t.sorgenteTestata, "CorrispettiviImponibileNonSoggetta"),
      DBGrid6(&TabSheet7, "DBGrid6", &t.sorgenteNonSoggette),
      PopupMenu1(this, DBGrid1, name + "_DBGrid1"),
      PopupMenu2(this, DBGrid2, name + "_DBGrid2"),
      PopupMenu3(this, DBGrid3, name + "_DBGrid3"),
      salvataggio(*this, ToolBar1,
                  {.query = t.testata,
                   .body = &PageControl1,
                   .check = [this] { return controlli(); },
                   .beforeShow =
                       [this] {
                           // Page 0 has no grid, so a card opening there can take freshly opened,
                           // unfiltered rows; a filter is set when a page with a grid is chosen.
                           PageControl1.setActivePageIndex(0);
                           apriRighe();
                       },
                   // The fresh period goes with whatever a Calcola wrote for it.
                   .onCancel =
                       [this] {
                           const std::string id = std::to_string(idDi(tipo.testata));
                           for (const std::string* tabella : {&tipo.tabellaRighe, &tipo.tabellaNonSoggette})
                               form_DB->Connessione.execute("delete from " + *tabella + " where " + tipo.chiave +
                                                            " = " + id);
                       }}),
      tipo(t) {
    setCaption(t.mensile ? "Chiusura Iva Mensile" : "Chiusura Iva");
    if (!t.mensile) helpContext = 2810;
    clientWidth = 640;
    clientHeight = 420;
    Label2.setCaption(t.mensile ? "Mese" : "Trimestre");
    TabSheet4.caption = t.mensile ? "Corrispettivi" : "  Corrispettivi  ";
    TabSheet5.caption = t.mensile ? "Acquisti Non Sogg." : "Acquisti non Sogg.";
    TabSheet6.caption = t.mensile ? "Vendita Non Sogg." : "Vendite non Sogg.";
    TabSheet7.setTabVisible(!t.mensile);
    const std::pair<ui::Label*, ui::Control*> etichette[] = {
        {&Label1, &DBEdit2},   {&Label2, &DBLookupComboBox10}, {&Label3, &DBEdit11}, {&Label4, &DBEdit8},
        {&Label5, &DBEdit9},   {&Label6, &DBEdit1},            {&Label7, &DBEdit4},  {&Label8, &DBEdit3},
        {&Label9, &DBEdit5},   {&Label10, &DBEdit6},           {&Label11, &DBEdit7}, {&Label12, &DBEdit10},
        {&Label13, &DBEdit12}, {&Label14, &DBEdit13}};
    for (auto [etichetta, campo] : etichette) etichetta->focusControl = campo;
    // The totals are the computation's: only the year, the period and the carried credit are typed.
    for (ui::DBEdit* e : {&DBEdit8, &DBEdit9, &DBEdit1, &DBEdit4, &DBEdit3, &DBEdit5, &DBEdit6, &DBEdit7, &DBEdit10,
                          &DBEdit12, &DBEdit13})
        e->readOnly = true;
    if (t.mensile) {
        accounting::bindLookup(DBLookupComboBox10, t.sorgenteTestata, "Mese", form_DB->SourceMesi, "Numero", "Mese",
                               200);
        // The month comes from the current row of TableMesi, not from the box's text. There Mese
        // is the name and Numero the number, whereas in the header Mese holds the number: for
        // March, DescrizioneMese gets the name and Mese gets 3.
        DBLookupComboBox10.onClick = [this] {
            db::Query& testata = tipo.testata;
            db::Query& mesi = form_DB->TableMesi;
            if (testata.state() == db::DataSetState::Browse) testata.edit();
            if (!mesi.isEmpty() && !mesi.fieldByName("Mese").isNull()) {
                testata.fieldByName("DescrizioneMese").setValue(mesi.fieldByName("Mese").value());
                testata.fieldByName("Mese").setValue(mesi.fieldByName("Numero").value());
            }
            modified = true;
        };
        // This assignment replaces the key handler bindLookup has just installed, so it has to
        // empty the box itself. It also clears DescrizioneMese, which would otherwise keep the
        // name of a month no longer chosen.
        DBLookupComboBox10.onKeyDown = [this](ui::Key& k, ui::ShiftState) {
            if (k != ui::Key::Backspace && k != ui::Key::Delete) return;
            DBLookupComboBox10.clearValue();
            db::Query& testata = tipo.testata;
            if (testata.state() == db::DataSetState::Browse) testata.edit();
            testata.fieldByName("DescrizioneMese").clear();
            modified = true;
        };
    } else {
        accounting::bindLookup(DBLookupComboBox10, t.sorgenteTestata, "Trimestre", form_DB->SourceContabilitaTrimestri,
                               "Numero", "Descrizione", 260);
    }
    for (ui::SpeedButton* b : {&SpeedButton3, &SpeedButton1}) {
        b->hint = "calcola la chiusura Iva per questo trimestre";
        b->showHint = true;
    }
    SpeedButton1.setVisible(false);
    SpeedButton3.onClick = [this] { SpeedButton3Click(); };
    // The rows not subject to VAT are rebuilt with the others, in the same transaction.
    SpeedButton1.onClick = [this] { SpeedButton3Click(); };
    colonneRighe(DBGrid1, true);
    colonneRighe(DBGrid2, true);
    colonneRighe(DBGrid3, true);
    colonneRighe(DBGrid4, false);
    colonneRighe(DBGrid5, false);
    colonneRighe(DBGrid6, false);
    for (ui::DBGrid* g : {&DBGrid4, &DBGrid5, &DBGrid6}) g->popupMenu = &PopupMenu1;
    if (t.mensile) DBGrid3.popupMenu = nullptr;
    // The page control's existing handler is copied before being replaced and runs first, so
    // whatever was attached to page changes goes on working alongside the filter switch.
    PageControl1.onChange = [this, frame = PageControl1.onChange] {
        if (frame) frame();
        PageControl1Change();
    };
}

// Reopens both detail queries on the current header's Id, or on 0 when there is no header row. The
// filter is left empty, which is why SpeedButton3Click calls PageControl1Change next, to narrow
// the rows to the active page again.
void SchedaChiusuraIva::apriRighe() {
    const std::string id = std::to_string(idDi(tipo.testata));
    const std::pair<db::Query*, const std::string*> righe[] = {{&tipo.righe, &tipo.tabellaRighe},
                                                               {&tipo.righeNonSoggette, &tipo.tabellaNonSoggette}};
    for (auto [q, tabella] : righe) {
        q->setFilter("");
        q->close();
        q->sql.setText("select * from " + *tabella + " where " + tipo.chiave + " = " + id + " order by Iva_ID");
        q->open();
    }
}

// Page 2 filters tipo.righe by venditeFiltro, and page 5 filters tipo.righeNonSoggette by the same
// text. Grids that share a query show whatever its last filter lets through, so the filter has to
// change with each move to one of these pages.
void SchedaChiusuraIva::PageControl1Change() {
    const int pagina = PageControl1.activePageIndex();
    // Indexed by page number: 1 to 3 and 4 to 6 repeat the same three filters. Slot 0 is null
    // because the first page has no detail rows, and the range test below returns before it could
    // be used.
    const char* filtri[] = {nullptr, caricoFiltro, venditeFiltro, corrispettiviFiltro,
                            caricoFiltro, venditeFiltro, corrispettiviFiltro};
    if (pagina <= 0 || pagina > 6) return;
    db::Query& q = pagina <= 3 ? tipo.righe : tipo.righeNonSoggette;
    q.setFiltered(true);
    q.setFilter(filtri[pagina]);
}

void SchedaChiusuraIva::avviso(const std::string& testo, const char* caption, ui::Control& campo) {
    application().messageBox(testo, caption, ui::MB_OK);
    campo.setFocus();
}

// Runs from two places, as the check of salvataggio and directly from SpeedButton3Click. The two
// boxes are tested first, so the search for an existing period starts only with both filled in;
// each failure gives a message, moves the focus and returns false.
bool SchedaChiusuraIva::controlli() {
    const char* errore = "Messaggio di Errore";
    if (DBEdit2.text().size() < 4) {
        avviso("Attenzione manca l' Anno", errore, DBEdit2);
        return false;
    }
    if (DBLookupComboBox10.text().empty()) {
        avviso(tipo.mensile ? "Attenzione manca il mese" : "Attenzione manca il trimestre", errore, DBLookupComboBox10);
        return false;
    }
    const accounting::PeriodoChiusura p{tipo.mensile, idDi(tipo.testata), intero(tipo.testata, "Anno"),
                                        intero(tipo.testata, tipo.periodo)};
    if (accounting::PeriodoGiaPresente(form_DB->Connessione, p)) {
        avviso(tipo.mensile ? "Attenzione questo mese è già presente" : "Attenzione questo trimestre è già presente",
               errore, DBLookupComboBox10);
        return false;
    }
    return true;
}

// Once the user confirms, the order is fixed: test year and period, store the card, compute,
// commit, reread the screen. A return before the transaction begins leaves the database as it was.
void SchedaChiusuraIva::SpeedButton3Click() {
    const char* avvisoCaption = "Messaggio di avviso!!";
    if (application().messageBox(tipo.mensile ? "Sei sicuro di voler ricalcolare questo mese ?"
                                              : "Sei sicuro di voler ricalcolare questo Trimestre ?",
                                 "Messaggio di avviso", ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES)
        return;
    db::Query& testata = tipo.testata;
    // Handed to RicalcolaChiusura and shown after the commit if it is no longer empty, so the
    // transaction is not held open while the user reads the message.
    std::string senzaIva;
    if (!accounting::AnnoValido(DBEdit2.text())) {
        avviso("Attenzione E' necessario definire correttamente l'anno di calcolo...", avvisoCaption, DBEdit2);
        return;
    }
    const int periodo = intero(testata, tipo.periodo);
    if (DBLookupComboBox10.text().empty() || !accounting::PeriodoValido(tipo.mensile, periodo)) {
        avviso(tipo.mensile ? "Attenzione E' necessario definire il mese di calcolo..."
                            : "Attenzione E' necessario definire il trimestre di calcolo...",
               avvisoCaption, DBLookupComboBox10);
        return;
    }
    // What was typed on the card is stored first, checked as Salva checks it, in the same transaction as the
    // computation: no other workstation writes the documents or the period in between.
    if (!controlli()) return;
    {
        db::Transaction transazione(form_DB->Connessione);
        salvataggio.store();
        // A refused store shows in the failed flag; returning here leaves the block without
        // reaching the commit, so nothing is computed for a header that was not stored.
        if (salvataggio.failed) return;
        accounting::RicalcolaChiusura(form_DB->Connessione,
                                      {tipo.mensile, idDi(testata), intero(testata, "Anno"), periodo}, senzaIva);
        transazione.commit();
    }
    // requery rereads the header from the database and need not stay on the same row, so the Id is
    // saved first and located again. apriRighe depends on that position, since it takes the Id
    // from the current row.
    const long long id = idDi(testata);
    testata.requery();
    testata.locate("Id", db::Value(id));
    apriRighe();
    PageControl1Change();
    if (!senzaIva.empty()) application().messageBox(senzaIva, avvisoCaption, ui::MB_OK);
    modified = true;
}

// lista works through the callbacks given here: which card saves a row, the extra search
// criterion, what is deleted along with a header, and how a new header is filled in. They read the
// members tipo and scheda_, which are set by the time they run.
ListaChiusureIva::ListaChiusureIva(ui::Application& app, std::string name, TipoChiusura t,
                                   std::function<SchedaChiusuraIva*()> scheda, std::string domanda)
    : ui::Form(app, name),
      DBGrid2(this, "DBGrid2", &t.sorgenteTestata),
      PopupMenu1(this, DBGrid2, name),
      lista(*this, &ToolBar1, DBGrid2,
            {.query = t.testata,
             .card = [this]() -> listcard::CardSaving* {
                 // Both the function and its result can be empty; either way the answer is null
                 // instead of a card.
                 SchedaChiusuraIva* s = scheda_ ? scheda_() : nullptr;
                 return s ? &s->salvataggio : nullptr;
             },
             .moreCriteria =
                 [this]() -> std::string {
                     // The text goes into the condition unquoted, so only digits are accepted, and
                     // at most nine of them, which fit a 32-bit integer: 2024 gives Anno = 2024,
                     // while 20x, an empty box or * adds no criterion.
                     const std::string anno = Edit1.text();
                     if (anno.empty() || anno == "*" || anno.size() > 9 ||
                         anno.find_first_not_of("0123456789") != std::string::npos)
                         return {};
                     return "Anno = " + anno;
                 },
             .clearMore = [this] { Edit1.setText(""); },
             .deleteQuestion = std::move(domanda),
             .alongWithDelete =
                 [this] {
                     const std::string id = std::to_string(idDi(tipo.testata));
                     for (const std::string* tabella : {&tipo.tabellaRighe, &tipo.tabellaNonSoggette})
                         form_DB->Connessione.execute("delete from " + *tabella + " where " + tipo.chiave + " = " + id);
                 },
             .newRow =
                 [this](db::Query& q) {
                     // The period after the latest one of all years, carrying its credit.
                     db::Query ultimo(&form_DB->Connessione);
                     // Sorting by year and then by period, both descending, puts 2024/1 before
                     // 2023/4. Headers without a period are left out because they would give no
                     // number to count on from.
                     ultimo.sql.setText("SELECT TOP 1 * FROM " +
                                        std::string(tipo.mensile ? "ContabilitaChiusuraIvaMensile"
                                                                 : "ContabilitaChiusuraIvaTrimestre") +
                                        " WHERE " + tipo.periodo + " is not null ORDER BY Anno DESC, " + tipo.periodo +
                                        " DESC");
                     ultimo.open();
                     int anno = os::decode(os::today()).year, periodo = 1;
                     double riportato = 0;
                     if (!ultimo.isEmpty()) {
                         anno = intero(ultimo, "Anno");
                         periodo = intero(ultimo, tipo.periodo);
                         riportato = accounting::CreditoRiportato(importo(ultimo, "TotaleIvaCredito"),
                                                                  importo(ultimo, tipo.riportato),
                                                                  importo(ultimo, "TotaleIvaDebito"));
                         // The last period rolls over into the next year: quarter 4 of 2023 is
                         // followed by quarter 1 of 2024, whereas month 4 of 2023 is followed by
                         // month 5.
                         if (periodo >= (tipo.mensile ? 12 : 4)) {
                             ++anno;
                             periodo = 1;
                         } else {
                             ++periodo;
                         }
                     }
                     // Both tax totals start at 0, while the carried credit goes into the column
                     // named by tipo.riportato, which the user can still change on the card.
                     q.fieldByName(tipo.periodo).setAsInteger(periodo);
                     q.fieldByName("Anno").setAsInteger(anno);
                     q.fieldByName(tipo.riportato).setAsFloat(riportato);
                     q.fieldByName("TotaleIvaDebito").setAsFloat(0);
                     q.fieldByName("TotaleIvaCredito").setAsFloat(0);
                     // Runs after the period, year and amounts have been set, so any column it
                     // writes overrides them.
                     ApplicaPersonalizzazioni(tipo.mensile ? "ContabilitaChiusuraIvaMensile"
                                                           : "ContabilitaChiusuraIvaTrimestre",
                                              q, form_DB->TablePersonalizzazioni);
                 }}),
      tipo(t),
      scheda_(std::move(scheda)) {
    setCaption(t.mensile ? "Chiusura iva mensile" : "Chiusura Iva");
    if (!t.mensile) helpContext = 2800;
    windowState = ui::WindowState::Maximized;
    position = ui::FormPosition::ScreenCenter;
    clientWidth = 800;
    clientHeight = 600;
    ToolBar1.arrange({&ToolBar1.spdHelp, &ToolBar1.spdAggiorna, &ToolBar1.spdIndietro, &ToolBar1.spdElimina,
                      &ToolBar1.spdInserisci, &ToolBar1.spdAvanti});
    ToolBar1.spdIndietro.onClick = [this] { close(); };
    ToolBar1.spdHelp.onClick = [this] { listcard::pressHelpKey(*this); };
    Panel1.align = ui::Align::Bottom;
    Label1.focusControl = &Edit1;
    btnRequery.setVisible(false);
    btnRequery.onClick = [this] { btnRequeryClick(); };
    Edit1.onChange = [this] { Edit1Change(); };
    DBGrid2.addColumn("Anno", "Anno", 70);
    if (t.mensile)
        DBGrid2.addColumn("DescrizioneMese", "Mese", 110);
    else
        DBGrid2.addColumn("Trimestre", "Trimestre", 80);
    DBGrid2.addColumn("AcquistiImponibile", "Acquisti", 110);
    DBGrid2.addColumn("VenditaImponibile", "Vendita", 110);
    DBGrid2.addColumn("CorrispettiviImponibile", "Corrispettivi", 110);
    DBGrid2.addColumn("TotaleIvaCredito", "TotaleIvaCredito", 120);
    DBGrid2.addColumn("TotaleIvaDebito", "TotaleIvaDebito", 120);
    DBGrid2.addColumn(t.riportato, "Credito Residuo", 120);
}

void ListaChiusureIva::spdInserisciClick() { lista.insert(); }
void ListaChiusureIva::spdEliminaClick() { lista.remove(); }
void ListaChiusureIva::Edit1Change() { lista.search(); }

// Reopens the detail rows of the card, not the list's own query, and does nothing when there is no
// card.
void ListaChiusureIva::btnRequeryClick() {
    if (SchedaChiusuraIva* s = scheda_ ? scheda_() : nullptr) s->apriRighe();
}
