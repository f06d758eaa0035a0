/*
 * Fills two grids with columns, hooks up their buttons and carries out the adding, editing and
 * deleting of the rows behind them. Neither page keeps rows of its own: the handlers set up by
 * collega act on the current row of the shared queries in form_DB and take the document's key from
 * the header query. An add looks for the card first, then stores the row, then opens the card, so
 * a missing card leaves no row behind. Deletes ask first; an instalment's runs in a transaction
 * because it may touch two tables.
 */
#include "documents/document_pages.h"

#include <string>
#include <utility>

#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/parameters.h"
#include "platform/os/datetime.h"
#include "shared/Tform_DB.h"
#include "shared/form_services.h"
#include "shared/list_card.h"
#include "shared/record_persistence.h"

namespace sales {

namespace {

db::Query& scadenze() { return form_DB->TableFatturaScadenze; }
db::Query& allegati() { return form_DB->TableFatturaAllegati; }
// A closed query is ruled out before its rows are asked about; the handlers use this as their
// first check, so a click with no row does nothing.
bool conRighe(const db::Query& q) { return q.active() && !q.isEmpty(); }

}  // namespace

// The declaration holds the header as a reference, so that query and the form must outlive the
// page.
PaginaScadenze::PaginaScadenze(ui::Form& form, DichiarazioneScadenze d) : form_(form), d_(std::move(d)) {}

// The handlers set here capture this page's address, so the page must stay where it is for as long
// as the controls can fire.
void PaginaScadenze::collega(const ControlliScadenze& c) {
    c.griglia.readOnly = true;
    c.griglia.hint = c.suggerimento;
    c.griglia.showHint = true;
    c.griglia.addColumn("Operazione", "Operazione", c.larghezzaOperazione);
    c.griglia.addColumn("DataScadenza", "Data Scadenza", 100);
    c.griglia.addColumn("Importo", "Importo", 90).money = true;
    c.griglia.bounds.height = c.altezza;
    // An instalment counts as paid by its DataPagamento, not by the Pagato flag that aggiungi
    // sets: a null date leaves the row its usual colour.
    listcard::paintRows(c.griglia, [] {
        return scadenze().fieldByName("DataPagamento").isNull() ? std::nullopt : std::optional(ui::clAqua);
    });
    c.griglia.onDblClick = [this] { modifica(); };
    listcard::sortOnTitleClick(c.griglia);
    c.aggiungi.hint = "Aggiungi una scadenza";
    c.modifica.hint = "Modifica o paga la scadenza";
    c.elimina.hint = "Elimina la scadenza";
    for (ui::SpeedButton* b : {&c.aggiungi, &c.modifica, &c.elimina}) b->showHint = true;
    c.aggiungi.onClick = [this] { aggiungi(); };
    c.modifica.onClick = [this] { modifica(); };
    c.elimina.onClick = [this] { elimina(); };
}

void PaginaScadenze::aggiungi() {
    db::Query& t = d_.testata;
    // The new row is tied to the document through the header's Id, so a header row without a key
    // is turned away here.
    if (!conRighe(t) || t.fieldByName("Id").isNull()) return;
    InstalmentCard* scheda = nullptr;
    // The customer's side gets a reference and needs no test; the supplier's side gets a pointer
    // that may be null and stops before the insertion.
    if (d_.cliente) {
        scheda = &formOffering<InstalmentCard>(form_.application(), "frmScadenziarioDettaglio");
    } else if (!(scheda = findFormOffering<InstalmentCard>(form_.application(), "frmScadenziarioDettaglio"))) {
        return FunzioneNonDisponibile(form_.application());
    }
    db::Query& s = scadenze();
    // The filter is emptied before counting so that rows it hides are counted too. With 3
    // instalments the new one gets number 4, with none it gets 1.
    s.setFilter("");
    const int numero = s.recordCount() + 1;
    const bool inserita = listcard::insertRow(s, "Id", [&](db::Query& q) {
        q.fieldByName("Numero").setAsInteger(numero);
        q.fieldByName("Fattura_ID").setValue(t.fieldByName("Id").value());
        q.fieldByName("DataScadenza").setAsDateTime(os::today());
        q.fieldByName("Tipo").setAsString(d_.tipo);
        q.fieldByName("Pagato").setAsBoolean(false);
        // The payment method and the bank have the same column name on both sides, while the
        // party's may differ. Comparing pointers is enough to spot it, because the list carries
        // d_.parte itself.
        for (const char* colonna : {"ModPagamento_Id", "Banca_ID", d_.parte}) {
            db::Field& campo = q.fieldByName(colonna == d_.parte ? d_.parteScadenza : colonna);
            if (d_.cliente)
                campo.setAsInteger(t.fieldByName(colonna).asInteger());
            else
                campo.setValue(t.fieldByName(colonna).value());
        }
        q.fieldByName("Importo").setAsFloat(0);
    });
    if (!inserita) return;
    scheda->showInstalment(d_.cliente, true);
}

void PaginaScadenze::modifica() {
    if (!conRighe(scadenze())) return;
    if (d_.cliente) return formOffering<InstalmentCard>(form_.application(), "frmScadenziarioDettaglio")
        .showInstalment(true, false);
    auto* scheda = findFormOffering<InstalmentCard>(form_.application(), "frmScadenziarioDettaglio");
    if (!scheda) return FunzioneNonDisponibile(form_.application());
    scheda->showInstalment(false, false);
}

void PaginaScadenze::elimina() {
    db::Query& s = scadenze();
    if (!conRighe(s)) return;
    if (form_.application().messageBox("Sei sicuro di voler eliminare il Record?", "Messaggio di avviso",
                                       ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES)
        return;
    db::Connection& c = form_DB->Connessione;
    const auto eliminaConPrimaNota = [&] {
        // The cash-book row goes first because its key is read from the current instalment, which
        // EliminaRecord then removes. The commit is reached only when neither step has thrown.
        db::Transaction t(c);
        if (d_.duplicaPrimaNota())
            c.execute("delete from finanzia where FatturaScadenze_Id = :scadenza",
                      {{"scadenza", db::Value(s.fieldByName("Id").asLargeInt())}});
        EliminaRecord(s, "Id");
        t.commit();
    };
    if (d_.cliente) return eliminaConPrimaNota();
    // The transaction object lives inside the lambda, so it is already gone when the handler runs
    // and the requery happens outside it. Exceptions other than DatabaseError still go up.
    try {
        eliminaConPrimaNota();
    } catch (const db::DatabaseError& e) {
        s.requery();
        SegnalaSalvataggioFallito(e);
    }
}

PaginaAllegati::PaginaAllegati(ui::Form& form, db::Query& testata) : form_(form), testata_(testata) {}

void PaginaAllegati::collega(const ControlliAllegati& c) {
    c.griglia.readOnly = true;
    c.griglia.addColumn("NomeAttachment", "Nome", 200);
    c.griglia.addColumn("DescrizioneAttachment", "Descrizione", 300);
    c.griglia.addColumn("PercorsoCompleto", "Percorso", 300);
    c.griglia.align = ui::Align::Client;
    c.griglia.onDblClick = [this] { modifica(); };
    listcard::sortOnTitleClick(c.griglia);
    c.aggiungi.onClick = [this] { aggiungi(); };
    c.modifica.onClick = [this] { modifica(); };
    c.elimina.onClick = [this] { elimina(); };
}

namespace {

// Null when no form offers the card; aggiungi and modifica both test for it before going on.
AttachmentCard* schedaAllegato(ui::Application& app) {
    return findFormOffering<AttachmentCard>(app, "frmModifica_Fattura_Allegati");
}

}  // namespace

void PaginaAllegati::aggiungi() {
    if (!conRighe(testata_)) return;
    AttachmentCard* scheda = schedaAllegato(form_.application());
    if (!scheda) return FunzioneNonDisponibile(form_.application());
    // The key is copied out before the insertion, so the callback needs nothing more from the
    // header.
    const db::Value documento = testata_.fieldByName("Id").value();
    if (!listcard::insertRow(allegati(), "Id",
                             [&documento](db::Query& q) { q.fieldByName("Fattura_Id").setValue(documento); }))
        return;
    scheda->showAttachment(true);
}

void PaginaAllegati::modifica() {
    if (!conRighe(allegati())) return;
    AttachmentCard* scheda = schedaAllegato(form_.application());
    if (!scheda) return FunzioneNonDisponibile(form_.application());
    scheda->showAttachment(false);
}

// One row is deleted and no cash-book row is involved, so no transaction is opened here, and an
// exception is left to the caller.
void PaginaAllegati::elimina() {
    if (!conRighe(allegati())) return;
    if (form_.application().messageBox("Sei sicuro di voler eliminare il Record dell'Allegato ?", "Messaggio di avviso",
                                       ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES)
        return;
    EliminaRecord(allegati(), "ID");
}

}  // namespace sales
