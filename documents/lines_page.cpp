/*
 * Drives the lines page of a document editor: it wires buttons and grid, adds, edits and deletes
 * lines, and keeps grid and header in step with the archive. What differs between document kinds
 * comes from the DocumentKind record, whose optional callbacks replace or follow the standard
 * operations of the line tables. A typical action writes through form_DB's connection, reopens the
 * line query on the affected row with rileggi and then has the totals computed by ricalcola. New
 * free and expense lines go to the line editor instead, when the application has one. The free
 * functions at the end offer the same additions to forms that do not use the page class.
 */
#include "documents/lines_page.h"

#include <vector>

#include "documents/document_services.h"
#include "documents/query_open.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "shared/Tform_DB.h"
#include "shared/form_services.h"
#include "shared/record_persistence.h"

namespace sales {

// A click on the Descrizione title does nothing; on the other titles it toggles the sort of the
// grid's query. The query is looked up at the click, so the grid may be given its data set after
// this call.
void OrdinaSenzaDescrizione(ui::DBGrid& griglia) {
    griglia.onTitleClick = [&griglia](ui::GridColumn& column) {
        if (column.fieldName == "Descrizione") return;
        db::Query* righe = griglia.dataSet();
        righe->setSort(listcard::toggledSort(righe->sort(), column.fieldName));
    };
}

// The callback expects the form named by lista to be a DocumentList; the reference cast throws
// std::bad_cast for a form of another type.
void AnnullaDocumentoNuovo(ui::Form& editor, listcard::CardSaving& salvataggio, const char* lista) {
    ChiudiDocumentoNuovo(editor, salvataggio, lista,
                         [](ui::Form& l) { dynamic_cast<DocumentList&>(l).deleteDocument(false); });
}

// The other members are taken from k_, not from tipo, which has been moved from by then. This
// relies on k_ being declared before them in the class, since members are initialised in
// declaration order.
PaginaRighe::PaginaRighe(ui::Form& form, DocumentKind tipo)
    : form_(form), k_(std::move(tipo)), testata_(k_.testata), righe_(k_.righe), t_(k_.linee.tabella) {}

// The bar and the two expense buttons are pointers because a form may lack them. The handlers
// capture this, so the page object must live as long as the controls can be clicked.
void PaginaRighe::collega(const ControlliRighe& c) {
    c.gruppo.align = ui::Align::Client;
    if (c.barra) c.barra->align = ui::Align::Top;
    c.elimina.hint = listcard::hintElimina;
    c.aggiungi.hint = listcard::hintAggiungi;
    c.rigaLibera.hint = "Inserisci un articolo non codificato nel tariffario";
    c.modifica.hint = listcard::hintSalva;
    c.schedaArticolo.hint = "Scheda dell'articolo della riga";
    c.nuovoArticolo.hint = "Nuovo articolo";
    for (ui::SpeedButton* b : {&c.elimina, &c.aggiungi, &c.rigaLibera, &c.modifica, &c.schedaArticolo,
                               &c.nuovoArticolo})
        b->showHint = true;
    c.elimina.onClick = [this] { elimina(true); };
    c.aggiungi.onClick = [this] { aggiungiDaArticoli(); };
    if (c.trasporto) c.trasporto->onClick = [this] { aggiungiSpesa(Spesa::Trasporto); };
    if (c.incasso) c.incasso->onClick = [this] { aggiungiSpesa(Spesa::Incasso); };
    c.rigaLibera.onClick = [this] { aggiungiRigaLibera(); };
    c.modifica.onClick = [this] { modifica(); };
    c.schedaArticolo.onClick = [this] { schedaArticolo(); };
    c.nuovoArticolo.onClick = [this] { formOffering<ArticlePicker>(form_.application(), "Form2").newArticle(); };
    collegaGriglia(c.griglia);
}

// Columns come from the kind's record. The grid is read-only, so a line is changed through the
// line editor, which a double click opens. Kinds with descrizioneBreve get the sorting that leaves
// out Descrizione.
void PaginaRighe::collegaGriglia(ui::DBGrid& griglia) {
    for (const ColonnaElenco& colonna : k_.linee.colonne)
        griglia.addColumn(colonna.campo, colonna.titolo, colonna.larghezza).money = colonna.importo;
    griglia.readOnly = true;
    griglia.align = ui::Align::Client;
    griglia.onDblClick = [this] { modifica(); };
    if (k_.linee.descrizioneBreve)
        OrdinaSenzaDescrizione(griglia);
    else
        listcard::sortOnTitleClick(griglia);
}

// Saves a pending header edit, computes the totals in the archive and reads header and lines back,
// returning to the line that was current. A header that cannot be saved stops it before the
// totals.
void PaginaRighe::ricalcola() {
    if (!documentoPresente()) return;
    std::optional<db::Value> riga;
    // The key is remembered by value because the query is read again below; a line still being
    // edited is not remembered.
    if (righePresenti() && righe_.state() == db::DataSetState::Browse) riga = righe_.fieldByName(t_.chiave).value();
    // What the header holds on screen goes into the archive first: the totals are written over the stored row.
    if (testata_.state() != db::DataSetState::Browse && !SalvaRecord(testata_, "Id")) return;
    std::string avviso;
    try {
        const long long id = testata_.fieldByName("Id").asLargeInt();
        // A kind supplies either totaliConAvviso, whose text is kept for the end, or plain totali.
        if (k_.totaliConAvviso)
            avviso = k_.totaliConAvviso(form_DB->Connessione, id);
        else
            k_.totali(form_DB->Connessione, id);
    } catch (const db::DatabaseError& e) {
        form_.application().messageBox(std::string("I totali non sono stati calcolati:\n") + e.what(),
                                       "Messaggio di errore", ui::MB_OK | ui::MB_ICONERROR);
        return;
    }
    // The totals were written to the stored row through the connection, so the header query has to
    // fetch them.
    testata_.refresh();
    if (riga && righe_.active()) {
        if (righe_.state() == db::DataSetState::Browse) righe_.requery();
        righe_.locate(t_.chiave, *riga);
    }
    if (k_.dopoTotali) k_.dopoTotali();
    // Shown last, when the refreshed totals are already on screen and dopoTotali has run.
    if (!avviso.empty())
        form_.application().messageBox(avviso, "Messaggio di avviso", ui::MB_OK | ui::MB_ICONWARNING);
}

// Prepares the data before the form appears: lookup queries, article filter, lines, then the
// kind's own apri step. An editor without a current document is not shown at all.
void PaginaRighe::mostra(listcard::CardSaving& salvataggio, ui::PageControl& pagine, ui::TabSheet& prima,
                         bool nuovo) {
    if (!testata_.active() || testata_.isEmpty()) return;
    // Lookup queries already open are left as they are, so showing the editor again does not
    // reload them.
    for (db::Query* q : k_.elenchi)
        if (!q->active()) q->open();
    form_DB->Table1.setFilter("annullato = false");
    // With righeDallaLista the line query is not reopened here; it just gets its description
    // display. Other kinds load their lines now.
    if (k_.righeDallaLista)
        descrizioneBreve();
    else
        rileggi();
    if (k_.apri) k_.apri(testata_.fieldByName("Id").asLargeInt());
    pagine.setActivePage(&prima);
    salvataggio.failed = false;
    if (nuovo) {
        salvataggio.showOnNewRow();
    } else {
        // Loading the data must not count as a change by the user, so the flag is cleared before
        // an existing document is shown.
        form_.modified = false;
        salvataggio.show();
    }
    // Set again after showing, so the first page is in front whatever happened to the page control
    // meanwhile.
    pagine.setActivePage(&prima);
}

bool PaginaRighe::documentoPresente() const {
    return testata_.active() && !testata_.isEmpty() && !testata_.fieldByName("Id").isNull();
}

bool PaginaRighe::righePresenti() const { return righe_.active() && !righe_.isEmpty(); }

DocumentoRighe PaginaRighe::documento() const { return DocumentoCorrente(testata_); }

// Opens the line query for the current document, or for id 0 when there is none, and moves to the
// given line if one is passed. It reads the header's Id afresh, so it also follows a change of
// document.
void PaginaRighe::rileggi(std::optional<long long> riga) {
    const long long id = documentoPresente() ? testata_.fieldByName("Id").asLargeInt() : 0;
    ApriSu(righe_, SqlRigheDelDocumento(t_.tabella, t_.documento, k_.linee.ordine), {{"documento", db::Value(id)}});
    descrizioneBreve();
    if (riga) righe_.locate(t_.chiave, db::Value(*riga));
}

// Changes just the text the grid displays for the description, through ConvertiMemo; it needs an
// open query because it works on the field object.
void PaginaRighe::descrizioneBreve() {
    if (k_.linee.descrizioneBreve && righe_.active())
        righe_.fieldByName("Descrizione").onGetText = [](db::Field& f, std::string& text, bool display) {
            form_DB->ConvertiMemo(f, text, display);
        };
}

void PaginaRighe::aggiungiDaArticoli() {
    if (!documentoPresente()) return;
    // Nullopt means no lines were attempted, and the page stays as it is. A list, even an empty
    // one, goes on to the steps below.
    const std::optional<std::vector<long long>> nuove = ArticoliSceltiInRighe(
        form_.application(), [this](db::Connection& c, const std::vector<long long>& articoli) {
            if (k_.linee.righeDaArticoli) return k_.linee.righeDaArticoli(c, documento(), articoli);
            return AggiungiRigheDaArticoli(c, t_, documento(), articoli, LeggiOpzioniRighe(c), os::today());
        });
    if (!nuove) return;
    // These kinds open the last added line in the editor, and the totals are then not computed
    // here unless the editor is missing.
    if (k_.linee.sceltiInEditor) {
        if (!nuove->empty()) apriEditorRighe(nuove->back());
        return;
    }
    if (!nuove->empty()) rileggi(nuove->back());
    ricalcola();
}

// Adds the line and lets completa finish it before the commit, so an error in completa leaves the
// commit unreached. An unknown code is reported with the caller's text, not the exception's. The
// totals are not computed: the caller does that when nuova comes back with a key.
std::optional<long long> PaginaRighe::aggiungiPerCodice(
    const std::string& codice, const char* nonTrovato, const char* titolo,
    const std::function<void(db::Connection&, long long)>& completa) {
    db::Connection& c = form_DB->Connessione;
    std::optional<long long> nuova;
    try {
        db::Transaction t(c);
        const long long riga =
            k_.linee.rigaDaCodice
                ? k_.linee.rigaDaCodice(c, documento(), codice)
                : AggiungiRigaDaCodice(c, t_, documento(), codice, LeggiOpzioniRighe(c), os::today());
        if (completa) completa(c, riga);
        t.commit();
        // Assigned after the commit, so a key is returned only for a line whose commit went
        // through.
        nuova = riga;
    } catch (const RigaNonAggiunta&) {
        form_.application().messageBox(nonTrovato, titolo, ui::MB_OK);
    } catch (const db::DatabaseError& e) {
        SegnalaSalvataggioFallito(e);
    }
    form_DB->Table1.setFilter("annullato = false");
    if (nuova) rileggi(nuova);
    return nuova;
}

// Shared path of expense and free lines: aggiungi writes the line and returns its key, then the
// editor opens on it. A database error is reported and the editor stays closed.
void PaginaRighe::aggiungiEModifica(const std::function<long long(db::Connection&)>& aggiungi) {
    if (!documentoPresente()) return;
    long long nuova = 0;
    try {
        nuova = aggiungi(form_DB->Connessione);
    } catch (const db::DatabaseError& e) {
        SegnalaSalvataggioFallito(e);
        return;
    }
    apriEditorRighe(nuova);
}

void PaginaRighe::apriEditorRighe(long long riga) {
    rileggi(riga);
    // The form is looked up by the name in the kind's record; a missing form and one that is not a
    // DocumentLineEditor both give null here.
    if (auto* editor = dynamic_cast<DocumentLineEditor*>(form_.application().findForm(k_.linee.editor))) {
        editor->editLine(true);
    } else {
        // Without the line editor the new line is counted at once.
        ricalcola();
        FunzioneNonDisponibile(form_.application());
    }
}

void PaginaRighe::aggiungiSpesa(Spesa s) {
    aggiungiEModifica([this, s](db::Connection& c) {
        // The expense is given the header's TotImponibile as the query holds it now, which is why
        // ricalcola refreshes the header after every recomputation.
        return AggiungiRigaSpesa(c, t_, documento(), s, LeggiOpzioniRighe(c), LeggiOpzioniSpese(c),
                                 testata_.fieldByName("TotImponibile").asFloat(), os::today());
    });
}

void PaginaRighe::aggiungiRigaLibera() {
    aggiungiEModifica([this](db::Connection& c) {
        db::Transaction t(c);
        const long long nuova = k_.linee.nuovaRigaLibera
                                    ? k_.linee.nuovaRigaLibera(c, documento())
                                    : AggiungiRigaLibera(c, t_, documento(), LeggiOpzioniRighe(c), os::today());
        // The code is written in the same transaction as the row, so a failed update does not
        // leave a committed line without its code.
        if (k_.linee.codiceRigaLibera)
            c.execute("UPDATE " + t_.tabella + " SET Codice = :codice WHERE " + t_.chiave + " = :riga",
                      {{"codice", k_.linee.codiceRigaLibera}, {"riga", nuova}});
        t.commit();
        return nuova;
    });
}

void PaginaRighe::modifica() {
    if (!righePresenti()) return;
    auto* editor = dynamic_cast<DocumentLineEditor*>(form_.application().findForm(k_.linee.editor));
    if (!editor) return FunzioneNonDisponibile(form_.application());
    editor->editLine(false);
}

// The question is asked only if chiedi is set and the kind has a text for it. The delete itself is
// the kind's own or the standard one, and either way the totals are computed afterwards.
void PaginaRighe::elimina(bool chiedi) {
    if (!righePresenti()) return;
    if (chiedi && k_.linee.domandaElimina &&
        (!documentoPresente() || form_.application().messageBox(k_.linee.domandaElimina, "Messaggio di avviso",
                                                                ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES))
        return;
    try {
        if (k_.linee.eliminaRiga) {
            // the line before it stays current, the next one for the first
            const long long id = righe_.fieldByName(t_.chiave).asLargeInt();
            if (righe_.state() != db::DataSetState::Browse) righe_.cancel();
            righe_.prior();
            if (righe_.fieldByName(t_.chiave).asLargeInt() == id) righe_.next();
            std::optional<long long> dopo;
            if (const long long altra = righe_.fieldByName(t_.chiave).asLargeInt(); altra != id) dopo = altra;
            k_.linee.eliminaRiga(form_DB->Connessione, id);
            rileggi(dopo);
        } else {
            EliminaRigaCorrente(righe_, t_);
        }
    } catch (const db::DatabaseError& e) {
        form_.application().messageBox(std::string("La riga non è stata eliminata:\n") + e.what(),
                                       "Messaggio di errore", ui::MB_OK | ui::MB_ICONERROR);
        return;
    }
    // Runs before the totals, so whatever the kind does after a delete is in place when they are
    // computed.
    if (k_.linee.eliminata) k_.linee.eliminata();
    ricalcola();
}

void PaginaRighe::schedaArticolo() { SchedaArticoloDellaRiga(form_.application(), righe_); }

// Places the shared article table on the line's article and then opens the card. A line without an
// article, such as a free one, does nothing, and neither does an article that the table's current
// filter hides.
void SchedaArticoloDellaRiga(ui::Application& app, db::Query& righe) {
    if (!righe.active() || righe.isEmpty() || righe.fieldByName("Articolo_ID").isNull()) return;
    db::Query& articoli = form_DB->Table1;
    articoli.setFiltered(true);
    if (!articoli.locate("Id", db::Value(righe.fieldByName("Articolo_ID").asLargeInt()))) return;
    formOffering<RegistryCard>(app, "Form3").showCard();
}

// Lets the user pick articles and passes them to aggiungi. Nullopt means the choice was cancelled
// or could not be read; if aggiungi itself fails with a database error, the result is an empty
// list.
std::optional<std::vector<long long>> ArticoliSceltiInRighe(ui::Application& app, const AggiuntaArticoli& aggiungi) {
    const char* const nonAnnullati = "annullato = false";
    form_DB->Table1.setFilter(nonAnnullati);
    ArticlePicker& elenco = formOffering<ArticlePicker>(app, "Form2");
    std::optional<std::vector<long long>> nuove;
    if (elenco.chooseArticles(nonAnnullati, false)) {
        db::Connection& c = form_DB->Connessione;
        try {
            // The picker's current sort sets the order of the articles, and so the order in which
            // their lines are written and numbered.
            const std::vector<long long> articoli = ArticoliScelti(c, WhereArticoliScelti, form_DB->Table1.sort());
            nuove.emplace();
            *nuove = aggiungi(c, articoli);
        } catch (const db::DatabaseError& e) {
            SegnalaSalvataggioFallito(e);
        }
    }
    // Reached after success, cancellation and database errors alike, so the next user of the
    // picker and the article table finds no leftover search or filter.
    elenco.resetSearch();
    form_DB->Table1.setFilter(nonAnnullati);
    return nuove;
}

// A cancelled choice and one that added nothing both come back as an empty list. The line query is
// not read again here, nor are totals computed; both are up to the caller.
std::vector<long long> AggiungiArticoliScelti(const TabellaRighe& t, db::Query& testata) {
    const AggiuntaArticoli aggiungi = [&](db::Connection& c, const std::vector<long long>& articoli) {
        return AggiungiRigheDaArticoli(c, t, DocumentoCorrente(testata), articoli, LeggiOpzioniRighe(c), os::today());
    };
    return ArticoliSceltiInRighe(form_DB->application(), aggiungi).value_or(std::vector<long long>{});
}

// Unlike the page's aggiungiPerCodice, it shows the exception's own text for an unknown code and
// does not reload the lines.
std::optional<long long> AggiungiArticoloPerCodice(ui::Application& app, const TabellaRighe& t, db::Query& testata,
                                                   const std::string& codice) {
    db::Connection& c = form_DB->Connessione;
    std::optional<long long> nuova;
    try {
        nuova = AggiungiRigaDaCodice(c, t, DocumentoCorrente(testata), codice, LeggiOpzioniRighe(c), os::today());
    } catch (const RigaNonAggiunta& e) {
        app.messageBox(e.what(), "Messaggio di avviso", ui::MB_OK);
    } catch (const db::DatabaseError& e) {
        SegnalaSalvataggioFallito(e);
    }
    form_DB->Table1.setFilter("annullato = false");
    return nuova;
}

// Returns the new line's key, or nullopt once the database error has been reported.
std::optional<long long> AggiungiArticoloLibero(const TabellaRighe& t, db::Query& testata) {
    db::Connection& c = form_DB->Connessione;
    try {
        return AggiungiRigaLibera(c, t, DocumentoCorrente(testata), LeggiOpzioniRighe(c), os::today());
    } catch (const db::DatabaseError& e) {
        SegnalaSalvataggioFallito(e);
        return std::nullopt;
    }
}

}  // namespace sales
