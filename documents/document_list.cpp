/*
 * Drives a document list: it wires the toolbar and grid, opens the editor on the current row, and
 * creates, deletes and exports documents. What differs between kinds comes from the ListKind
 * handed to the constructor, while the steps around it are fixed here. The header query is the
 * shared state: its current row decides which document each command acts on, and the detail
 * queries are read by its key. Opening and adding both end in the same showing step, which reads
 * those detail rows before the editor appears. After an add or a delete the header query is read
 * again and repositioned before anything else uses its row.
 */
#include "documents/document_list.h"

#include <algorithm>
#include <exception>

#include "documents/document_services.h"
#include "documents/instalments.h"
#include "documents/numbering.h"
#include "documents/query_open.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/ui/form_table.h"
#include "shared/Tform_DB.h"
#include "shared/export_mail.h"
#include "shared/form_services.h"
#include "shared/record_persistence.h"

namespace sales {

RigheDelDocumento ScadenzeDelDocumento() {
    return {form_DB->TableFatturaScadenze, "FatturaScadenze", "Fattura_ID", "DataScadenza,Numero"};
}

RigheDelDocumento AllegatiDelDocumento() {
    return {form_DB->TableFatturaAllegati, "Fattura_Allegati", "Fattura_Id", "NomeAttachment"};
}

// The handlers capture this, so the object must outlive the controls' use of them; copying is
// deleted for the class.
ElencoDocumenti::ElencoDocumenti(ui::Form& form, const ControlliElenco& c, ListKind kind)
    : form_(form), lista_(c.lista), k_(std::move(kind)) {
    form_.setCaption(k_.titolo);
    form_.helpContext = k_.aiuto;
    form_.windowState = ui::WindowState::Maximized;
    form_.position = ui::FormPosition::ScreenCenter;

    listcard::ListToolBar& b = c.barra;
    if (c.esporta)
        b.arrange({&b.spdHelp, &b.spdAggiorna, c.esporta, &b.spdIndietro, &b.spdElimina, &b.spdInserisci, &b.spdAvanti});
    else
        b.arrange({&b.spdHelp, &b.spdAggiorna, &b.spdIndietro, &b.spdElimina, &b.spdInserisci, &b.spdAvanti});
    b.spdAvanti.onClick = c.griglia.onDblClick = [this] { avanti(); };
    b.spdInserisci.onClick = [this] { aggiungi(); };
    b.spdElimina.onClick = [this] { elimina(true); };
    if (c.esporta) {
        // A kind may be given the button and still have no print code; the button is then laid out
        // but stays hidden.
        c.esporta->setVisible(k_.codiceStampa != 0);
        c.esporta->onClick = [this] { esporta(); };
    }
    c.rileggi.setVisible(false);
    c.rileggi.onClick = [this] { rileggiRighe(); };

    c.griglia.readOnly = true;
    for (const ColonnaElenco& colonna : k_.colonne)
        c.griglia.addColumn(colonna.campo, colonna.titolo, colonna.larghezza).money = colonna.importo;
}

// A row whose key is still null, such as one just appended, counts as no document, so the commands
// ignore it.
bool ElencoDocumenti::presente() const {
    db::Query& q = testata();
    return q.active() && !q.isEmpty() && !q.fieldByName(k_.chiave).isNull();
}

// The form found by name goes to comeEditore without a test, so that function has to accept null
// and answer null. Callers get null only after the user has been told.
DocumentEditor* ElencoDocumenti::editore() {
    DocumentEditor* e = k_.comeEditore(form_.application().findForm(k_.editore));
    if (!e) FunzioneNonDisponibile(form_.application());
    return e;
}

void ElencoDocumenti::rileggiRighe() {
    // Without a current document the key bound is 0, so the queries are still opened and do not
    // keep the previous document's rows.
    const long long id = presente() ? testata().fieldByName(k_.chiave).asLargeInt() : 0;
    for (const RigheDelDocumento& r : k_.righe)
        ApriSu(r.query, SqlRigheDelDocumento(r.tabella, r.colonna, r.ordine), {{"documento", db::Value(id)}});
}

// The order matters: the kind's preparation, the rows, the notice of a new document, then the
// editor. An exception from the editor skips dopoLEditore.
void ElencoDocumenti::mostra(DocumentEditor& e, bool nuovo) {
    if (k_.primaDellEditore) k_.primaDellEditore();
    if (!e.readsItsRows()) rileggiRighe();
    if (nuovo) e.documentMade();
    e.showDocument(nuovo);
    if (k_.dopoLEditore) k_.dopoLEditore();
}

void ElencoDocumenti::avanti() {
    if (!presente()) return;
    if (DocumentEditor* e = editore()) mostra(*e, false);
}

// Tries the kind's own year if it is positive, then the year of the date typed in maskDa on Form1,
// then today's year. A missing form, a missing control or an unreadable date falls through to the
// last.
int ElencoDocumenti::annoStorico() const {
    if (k_.annoStorico && *k_.annoStorico > 0) return *k_.annoStorico;
    // The year of the period the main window shows.
    if (ui::Form* principale = form_.application().findForm("Form1"))
        if (auto* da = dynamic_cast<ui::TextControl*>(ui::findControl(*principale, "maskDa")))
            if (const auto d = LeggiDataDocumento(da->text())) return os::decode(*d).year;
    return os::decode(os::today()).year;
}

void ElencoDocumenti::aggiungi() {
    // Without the editor nothing would show the new document: none is made.
    DocumentEditor* e = editore();
    if (!e) return;
    db::Query& q = testata();
    if (k_.primaDiAggiungere) k_.primaDiAggiungere();
    else q.setFilter("");

    NuovoDocumento n{.storico = StoricoAttivo, .elenco = q};
    n.adesso = k_.adesso ? k_.adesso() : os::now();
    if (n.storico) n.annoStorico = annoStorico();
    db::Query& ditta = form_DB->Table12;
    // In history mode the series counts only if the kind sets serieNelloStorico; otherwise
    // perSerie is false and no chooser opens, whatever the company's flag says.
    n.perSerie = (!n.storico || k_.serieNelloStorico) && ditta.active() && !ditta.isEmpty() &&
                 ditta.fieldByName("FatturazioneMultipla").asBoolean();
    if (ui::Form* scelta = n.perSerie && k_.sceltaSerie ? form_.application().findForm(k_.sceltaSerie) : nullptr) {
        // The chooser writes its choice into a row being inserted, which is then dropped: `crea` stores the
        // document numbered in that series.
        q.append();
        try {
            scelta->showModal();
        } catch (...) {
            // Drops the appended row before passing the exception on, so the list is not left in
            // insert state.
            q.cancel();
            throw;
        }
        // A null field leaves the series unset, which crea can tell apart from an empty string.
        if (const db::Field& serie = q.fieldByName("SerieFatturazione"); !serie.isNull()) n.serie = serie.asString();
        q.cancel();
    }

    long long id = 0;
    try {
        id = k_.crea(n);
    } catch (const db::DatabaseError& errore) {
        // Without a nonCreato text, a database error is reported as a failed save, and any other
        // exception goes on to the caller.
        if (!k_.nonCreato) {
            SegnalaSalvataggioFallito(errore);
            return;
        }
        form_.application().messageBox(std::string(k_.nonCreato) + "\n" + errore.what(), "Messaggio di errore",
                                       ui::MB_OK | ui::MB_ICONERROR);
        return;
    } catch (const std::exception& errore) {
        if (!k_.nonCreato) throw;
        form_.application().messageBox(std::string(k_.nonCreato) + "\n" + errore.what(), "Messaggio di errore",
                                       ui::MB_OK | ui::MB_ICONERROR);
        return;
    }
    // The document was stored by crea, not through this query, so the list must be read again
    // before the new key can be located.
    q.requery();
    const auto apri = [this, e] { mostra(*e, true); };
    if (q.locate(k_.chiave, db::Value(id))) apri();
    else sulDocumento(id, apri);
}

void ElencoDocumenti::elimina(bool chiedi) {
    db::Query& q = testata();
    if (!presente()) return;
    if (chiedi && form_.application().messageBox(k_.domanda, "Messaggio di avviso",
                                                 ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES)
        return;
    // What the editor left unsaved in the row goes with it.
    if (q.state() == db::DataSetState::Edit || q.state() == db::DataSetState::Insert) q.cancel();
    const long long id = q.fieldByName(k_.chiave).asLargeInt();
    // Key and position are taken before the delete, because the row is gone once the query is read
    // again.
    const int posizione = q.recNo();
    try {
        k_.elimina(form_DB->Connessione, id);
    } catch (const EliminazioneRifiutata& rifiuto) {
        form_.application().messageBox(rifiuto.what(), "Messaggio di avviso", ui::MB_OK | ui::MB_ICONWARNING);
        return;
    } catch (const DocumentoNonCalcolabile& rifiuto) {
        form_.application().messageBox(rifiuto.what(), "Messaggio di errore", ui::MB_OK | ui::MB_ICONERROR);
        return;
    } catch (const std::exception& errore) {
        form_.application().messageBox(std::string(k_.nonEliminato) + errore.what(), "Messaggio di errore",
                                       ui::MB_OK | ui::MB_ICONERROR);
        return;
    }
    // The list on the document before the deleted one (the next one for the first).
    q.requery();
    // Deleting row 5 of 10 gives 4; deleting row 1 gives 0, raised to 1. The empty test also
    // protects the clamp, whose upper bound of 0 would lie below its lower bound.
    if (!q.isEmpty()) q.setRecNo(std::clamp(posizione - 1, 1, q.recordCount()));
    rileggiRighe();
    for (db::Query* altra : k_.dopoEliminazione)
        if (altra->active()) altra->requery();
}

void ElencoDocumenti::esporta() {
    if (!presente() || !k_.esportazione) return;
    const DocumentoEsportato d = k_.esportazione(testata());
    const db::Field& parte = testata().fieldByName(k_.parte);
    // A document without a party is still exported, with an empty address.
    EsportaEInviaDocumento(k_.codiceStampa, d.file, d.oggetto, parte.isNull() ? "" : EmailCliente(parte.asLargeInt()));
}

void ElencoDocumenti::sulDocumento(long long id, const std::function<void()>& azione) {
    db::Query& q = testata();
    // Keeps its own copies of the statement and filter, since the query is about to be changed,
    // and puts them back on leaving the scope, even when the action throws.
    struct Ripristino {
        db::Query& q;
        std::string testo, filtro;
        bool filtrata;
        const char* chiave;
        long long id;
        ~Ripristino() {
            try {
                ApriSu(q, testo);
                q.setFiltered(filtrata);
                // The filter goes back before the locate, so the search runs on the list as the
                // user had it.
                q.setFilter(filtro);
                // Finds nothing when the list's statement does not include the document.
                q.locate(chiave, db::Value(id));
            } catch (...) {
            }
        }
    } ripristino{q, q.sql.text(), q.filter(), q.filtered(), k_.chiave, id};
    // Runs after the restorer exists, so a failure to open here also brings the list's statement
    // back.
    ApriSu(q, "select * from " + std::string(k_.tabella) + " where " + k_.chiave + " = :documento",
           {{"documento", db::Value(id)}});
    azione();
}

}  // namespace sales
