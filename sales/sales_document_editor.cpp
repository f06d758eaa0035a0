/*
 * Holds the behaviour shared by the quote and customer-order editors, working on the header query,
 * the line query and the controls that the owning form declares. collega wires the controls once,
 * and mostra then opens the editor on the header's current row. Actions that add or delete a line
 * write to the archive, reposition the line query and end in ricalcola, which stores the header,
 * recomputes the totals there and reads them back; a free line is first handed to the line editor
 * when there is one. Articles and customers come from the form_DB queries shared with other
 * windows, so their current row and filter matter here.
 */
#include "sales/sales_document_editor.h"

#include <optional>
#include <vector>

#include "documents/document_services.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/os/datetime.h"
#include "registries/TForm2.h"
#include "registries/TForm3.h"
#include "registries/TfrmClienti.h"
#include "registries/TfrmClientiDett.h"
#include "sales/document_editor_steps.h"
#include "sales/quote_order_forms.h"
#include "shared/Tform_DB.h"
#include "shared/form_services.h"
#include "shared/record_persistence.h"

namespace sales {

namespace {

const char* const kNonAnnullati = "annullato = false";
// The code a free line of these documents carries.
const char* const kCodiceRigaLibera = "00000";

void errore(ui::Application& app, const std::string& prima, const db::DatabaseError& e) {
    app.messageBox(prima + "\n" + e.what(), "Messaggio di errore", ui::MB_OK | ui::MB_ICONERROR);
}

}  // namespace

EditorDocumento::EditorDocumento(ui::Form& form, DichiarazioneEditorDocumento d) : form_(form), d_(d) {}

// The handlers capture `this` and, in two cases, a control by reference, so this object and the
// controls must live as long as the form can raise events.
void EditorDocumento::collega(const ControlliEditorDocumento& c) {
    c.barra.spdIndietro.setParent(nullptr);
    // Taking the button off the bar and adding it again places it after the bar's other children.
    c.barra.spdIndietro.setParent(&c.barra);
    c.barra.spdAnnulla.hint = listcard::hintAnnulla;
    c.barra.spdSalva.hint = listcard::hintSalva;
    c.barra.spdIndietro.onClick = [this] { d_.salvataggio.back(); };
    c.barra.spdAnnulla.onClick = [this] { annulla(); };
    c.barra.spdHelp.onClick = [this] { listcard::pressHelpKey(form_); };

    // The customer: chosen, cleared with Backspace or Delete, searched, added, its card.
    c.cliente.onClick = [this] { clienteScelto(); };
    c.cliente.onKeyDown = [this, &box = c.cliente](ui::Key& key, ui::ShiftState) {
        if (key != ui::Key::Backspace && key != ui::Key::Delete) return;
        // The key is consumed before the document check, so the box does not act on it by itself
        // even when there is no document to change.
        key = ui::Key::None;
        if (!documentoPresente()) return;
        box.clearValue();
        d_.testata.edit();
        // Name and key are cleared together; otherwise the document would keep the name of a
        // customer it no longer refers to.
        d_.testata.fieldByName("Cliente").clear();
        d_.testata.fieldByName("Cliente_ID").clear();
        form_.modified = true;
    };
    c.cercaCliente.onClick = [this] { cercaCliente(); };
    c.nuovoCliente.onClick = [] { frmClienti->lista.insert(); };
    c.schedaCliente.onClick = [this] { schedaCliente(); };

    c.righe.align = ui::Align::Client;
    c.barraRighe.align = ui::Align::Top;
    c.elimina.hint = listcard::hintElimina;
    c.aggiungi.hint = listcard::hintAggiungi;
    c.rigaLibera.hint = "Inserisci un articolo non codificato nel tariffario";
    c.modifica.hint = listcard::hintSalva;
    c.schedaArticolo.hint = "Scheda dell'articolo della riga";
    c.nuovoArticolo.hint = "Nuovo articolo";
    for (ui::SpeedButton* b :
         {&c.elimina, &c.aggiungi, &c.rigaLibera, &c.modifica, &c.schedaArticolo, &c.nuovoArticolo})
        b->showHint = true;
    c.elimina.onClick = [this] { eliminaRiga(); };
    c.aggiungi.onClick = [this] { inserisciArticoli(); };
    c.rigaLibera.onClick = [this] { this->rigaLibera(); };
    c.modifica.onClick = [this] { modificaRiga(); };
    c.schedaArticolo.onClick = [this] { schedaArticolo(); };
    c.nuovoArticolo.onClick = [] { Form2->nuovoArticolo(); };
    c.codice.onKeyDown = [this, &codice = c.codice](ui::Key& key, ui::ShiftState) { tastoCodice(codice, key); };
    c.griglia.readOnly = true;
    c.griglia.align = ui::Align::Client;
    c.griglia.onDblClick = [this] { modificaRiga(); };
}

bool EditorDocumento::documentoPresente() const { return d_.testata.active() && !d_.testata.isEmpty(); }

// Reads the current header row, so callers check documentoPresente first.
long long EditorDocumento::id() const { return d_.testata.fieldByName("Id").asLargeInt(); }

bool EditorDocumento::conRighe() const { return d_.righe.active() && !d_.righe.isEmpty(); }

void EditorDocumento::leggiRighe() {
    db::Query& r = d_.righe;
    r.close();
    // A filter left from the previous document would hide lines of this one.
    r.setFilter("");
    // Without a document the statement asks for key 0, so the query still opens and has its
    // columns.
    r.sql.setText("select * from " + d_.tabella.tabella + " where " + d_.tabella.documento + " = " +
                  std::to_string(documentoPresente() ? id() : 0) + " order by NumeroRiga");
    r.open();
}

// Opens the shared tables it needs, loads the lines and shows the form. The lines are read before
// the display handler is attached, because that handler belongs to a field of the opened query.
void EditorDocumento::mostra(bool nuovo) {
    if (!documentoPresente()) return;
    for (db::Query* q : {&form_DB->Table7, &form_DB->TableOpzioni, &form_DB->Table1})
        if (!q->active()) q->open();
    leggiRighe();
    // The grid shows the description's first characters.
    d_.righe.fieldByName("Descrizione").onGetText = [](db::Field& f, std::string& text, bool display) {
        form_DB->ConvertiMemo(f, text, display);
    };
    d_.pagine.setActivePage(&d_.paginaTestata);
    // A failed save of the document shown before must not count against this one.
    d_.salvataggio.failed = false;
    if (nuovo) {
        d_.salvataggio.showOnNewRow();
    } else {
        form_.modified = false;
        d_.salvataggio.show();
    }
    d_.pagine.setActivePage(&d_.paginaTestata);
}

bool EditorDocumento::controlli(std::initializer_list<ControlloTestata> c, const char* titolo) {
    return ControlliTestataSuperati(form_, d_.pagine, d_.paginaTestata, c, titolo);
}

// Enter adds a line for the typed code and is consumed; F3 only looks for an existing line with
// that code and passes the key on.
void EditorDocumento::tastoCodice(ui::Edit& codice, ui::Key& key) {
    if (key == ui::Key::Enter) {
        key = ui::Key::None;
        aggiungiPerCodice(codice);
    } else if (key == ui::Key::F3) {
        trovaPerCodice(codice);
    }
}

void EditorDocumento::cercaCliente() {
    if (!documentoPresente() || !frmClienti->lista.pick()) return;
    clienteScelto();
}

// Every change of the lines made here ends in this method. It stops without touching the totals if
// the header cannot be saved, and reports a database error without throwing, so callers need no
// handling of their own.
void EditorDocumento::ricalcola() {
    if (!documentoPresente()) return;
    db::Query& r = d_.righe;
    std::optional<db::Value> riga;
    // The line is remembered only while nothing is being edited. Otherwise `riga` stays empty and
    // the reread at the end is skipped, which keeps the pending changes.
    if (conRighe() && r.state() == db::DataSetState::Browse) riga = r.fieldByName(d_.tabella.chiave).value();
    // What the header holds on screen goes into the archive first: the totals are written over the stored row.
    if (d_.testata.state() != db::DataSetState::Browse && !SalvaRecord(d_.testata, "Id")) return;
    db::Connection& c = form_DB->Connessione;
    try {
        const OpzioniTotali o = LeggiOpzioniTotali(c);
        if (d_.tipo == DocumentoVendita::Preventivo)
            RicalcolaTotaliPreventivo(c, id(), o);
        else
            RicalcolaTotaliOrdineCliente(c, id(), o);
    } catch (const db::DatabaseError& e) {
        errore(form_.application(), "I totali non sono stati calcolati:", e);
        return;
    }
    // The totals were written straight to the archive, so the header query still holds the old
    // ones until it is refreshed.
    d_.testata.refresh();
    if (riga && r.active()) {
        // Rereading the lines loses the current position, and locate brings back the line that was
        // selected.
        if (r.state() == db::DataSetState::Browse) r.requery();
        r.locate(d_.tabella.chiave, *riga);
    }
}

void EditorDocumento::inserisciArticoli() {
    if (!documentoPresente()) return;
    form_DB->Table1.setFilter(kNonAnnullati);
    const bool scelti = Form2->scegliArticoli(kNonAnnullati, false);
    // Stays empty when the choice is cancelled or the insertion fails; the steps after the
    // clean-up take that as the sign that there is nothing to show or recompute.
    std::vector<long long> nuove;
    if (scelti) {
        db::Connection& c = form_DB->Connessione;
        try {
            // The article list's current sort is passed along, so the chosen articles are fetched
            // in the order the user sees.
            const std::vector<long long> articoli = ArticoliScelti(c, WhereArticoliScelti, form_DB->Table1.sort());
            nuove = AggiungiRigheDaArticoli(c, d_.tabella, DocumentoCorrente(d_.testata), articoli,
                                            LeggiOpzioniRighe(c), os::today());
        } catch (const db::DatabaseError& e) {
            SegnalaSalvataggioFallito(e);
        }
    }
    // Runs whether or not articles were chosen or added, and so does the filter below, which
    // leaves the shared article list on articles that are not cancelled.
    Form2->BitBtn3Click();
    form_DB->Table1.setFilter("Annullato = false");
    if (nuove.empty()) return;
    d_.righe.requery();
    // With several new lines the selection ends on the last one.
    d_.righe.locate(d_.tabella.chiave, db::Value(nuove.back()));
    ricalcola();
}

void EditorDocumento::aggiungiPerCodice(ui::Edit& codice) {
    if (codice.text().empty() || !documentoPresente()) return;
    db::Connection& c = form_DB->Connessione;
    std::optional<long long> nuova;
    try {
        nuova = AggiungiRigaDaCodice(c, d_.tabella, DocumentoCorrente(d_.testata), codice.text(),
                                     LeggiOpzioniRighe(c), os::today());
    } catch (const RigaNonAggiunta&) {
        form_.application().messageBox(d_.codiceNonTrovato, d_.titoloCodiceNonTrovato, ui::MB_OK);
    } catch (const db::DatabaseError& e) {
        SegnalaSalvataggioFallito(e);
    }
    // The box is emptied after a failure too, ready for the next code; `nuova` alone tells whether
    // a line was added.
    codice.clear();
    form_DB->Table1.setFilter(kNonAnnullati);
    if (!nuova) return;
    d_.righe.requery();
    d_.righe.locate(d_.tabella.chiave, db::Value(*nuova));
    ricalcola();
}

void EditorDocumento::trovaPerCodice(ui::Edit& codice) {
    if (codice.text().empty()) return;
    TrovaRigaPerCodice(d_.righe, codice.text());
}

void EditorDocumento::rigaLibera() {
    if (!documentoPresente()) return;
    db::Connection& c = form_DB->Connessione;
    long long nuova = 0;
    try {
        // The insertion and the fixed code form one transaction, so a failed update leaves no free
        // line behind without its code.
        db::Transaction t(c);
        nuova = AggiungiRigaLibera(c, d_.tabella, DocumentoCorrente(d_.testata), LeggiOpzioniRighe(c), os::today());
        c.execute("UPDATE " + d_.tabella.tabella + " SET Codice = '" + kCodiceRigaLibera + "' WHERE " +
                  d_.tabella.chiave + " = " + std::to_string(nuova));
        t.commit();
    } catch (const db::DatabaseError& e) {
        SegnalaSalvataggioFallito(e);
        return;
    }
    d_.righe.requery();
    d_.righe.locate(d_.tabella.chiave, db::Value(nuova));
    ui::Application& app = form_.application();
    if (app.findForm(d_.editorRighe)) {
        // The line is already stored when the editor opens. Passing true marks it as just added,
        // which offers Annulla to take it out again.
        formOffering<SalesLineEditor>(app, d_.editorRighe).editLine(true);
    } else {
        ricalcola();  // without the line editor the free line is counted at once
        FunzioneNonDisponibile(app);
    }
}

void EditorDocumento::modificaRiga() {
    if (!conRighe()) return;
    ui::Application& app = form_.application();
    if (!app.findForm(d_.editorRighe)) return FunzioneNonDisponibile(app);
    formOffering<SalesLineEditor>(app, d_.editorRighe).editLine(false);
}

void EditorDocumento::eliminaRiga() {
    if (!conRighe()) return;
    ui::Application& app = form_.application();
    // The line goes at once, without a question.
    try {
        EliminaRigaCorrente(d_.righe, d_.tabella);
    } catch (const db::DatabaseError& e) {
        errore(app, "La riga non è stata eliminata:", e);
        return;
    }
    // Reached only when the deletion succeeded; after a failure the stored lines are unchanged and
    // the totals still match them.
    ricalcola();
}

void EditorDocumento::schedaArticolo() {
    if (!conRighe() || d_.righe.fieldByName("Articolo_ID").isNull()) return;
    db::Query& articoli = form_DB->Table1;
    // The article list's filter is in force for the search, so an article it excludes is not found
    // and its card does not open.
    articoli.setFiltered(true);
    if (!articoli.locate("Id", db::Value(d_.righe.fieldByName("Articolo_ID").asLargeInt()))) return;
    Form3->PageControl1.setActivePageIndex(0);
    Form3->salvataggio.show();
}

// Takes the current row of Table7 as the chosen customer, so whoever calls it must have positioned
// that table first, as the lookup and the customer list do. The name is copied into the document
// beside the key.
void EditorDocumento::clienteScelto() {
    db::Query& cliente = form_DB->Table7;
    if (!documentoPresente() || !cliente.active() || cliente.isEmpty() || cliente.fieldByName("ID").isNull()) return;
    db::Query& t = d_.testata;
    t.edit();
    t.fieldByName("Cliente_ID").setValue(cliente.fieldByName("ID").value());
    t.fieldByName("Cliente").setValue(cliente.fieldByName("NominativoDocumenti").value());
    // On quotes only, and only when the options provide for withholding tax, the flag follows the
    // customer's "Iva" text: any text sets it and an empty one clears it. On orders the flag is
    // left alone.
    if (d_.tipo == DocumentoVendita::Preventivo && LeggiOpzioniTotali(form_DB->Connessione).ritenutaAcconto)
        t.fieldByName("RitAccontoAziende").setAsBoolean(!cliente.fieldByName("Iva").asString().empty());
    form_.modified = true;
}

void EditorDocumento::schedaCliente() {
    if (!documentoPresente()) return;
    const long long cliente = d_.testata.fieldByName("Cliente_ID").asLargeInt();
    // A key below 1 counts as no customer. Locating also moves the shared customer table to the
    // row whose card is about to be shown.
    if (cliente < 1 || !form_DB->Table7.locate("Id", db::Value(cliente))) return;
    frmClientiDett->PageControl1.setActivePageIndex(0);
    frmClientiDett->salvataggio.show();
}

void EditorDocumento::stampa(int codice) {
    // The header is saved first, and a refused save stops the print, so nothing is printed while
    // changes on screen are still unsaved.
    if (!documentoPresente() || !SalvaRecord(d_.testata, "Id")) return;
    // Button2Click takes no argument, so the code of the print must be in this shared variable
    // before the call.
    CodiceStampa = codice;
    form_DB->Button2Click();
}

void EditorDocumento::annulla() {
    AnnullaDocumentoNuovo(form_, d_.salvataggio, d_.lista,
                          [](ui::Form& l) { dynamic_cast<SalesDocumentList&>(l).deleteDocument(); });
}

}  // namespace sales
