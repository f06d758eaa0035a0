/*
 * Runs the instalment and attachment buttons of a document editor on the data module's shared
 * queries. Each step first makes sure its query is open and has a row, then works on the current
 * row, so the cursor position decides what is edited or deleted. Adding stores a minimal row
 * before opening its card, and deleting waits for a yes.
 */
#include "sales/document_editor_steps.h"

#include "documents/header_checks.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/os/datetime.h"
#include "shared/Tform_DB.h"
#include "shared/form_services.h"
#include "shared/list_card.h"
#include "shared/record_persistence.h"

namespace sales {

namespace {

db::Query& scadenze() { return form_DB->TableFatturaScadenze; }
db::Query& allegati() { return form_DB->TableFatturaAllegati; }
bool conRighe(db::Query& q) { return q.active() && !q.isEmpty(); }
AttachmentCard* schedaAllegato(ui::Application& app) {
    // Null both when no form has that name and when the form does not offer AttachmentCard, so
    // callers must test it.
    return dynamic_cast<AttachmentCard*>(app.findForm("frmModifica_Fattura_Allegati"));
}

}  // namespace

void AggiungiScadenza(ui::Application& app, db::Query& testata, const char* tipo) {
    if (!conRighe(testata)) return;
    db::Query& s = scadenze();
    // A filter left on the query could hide instalments from recordCount; with three rows counted,
    // the new one gets number 4.
    s.setFilter("");
    const int numero = s.recordCount() + 1;
    const bool inserita = listcard::insertRow(s, "Id", [&testata, numero, tipo](db::Query& q) {
        q.fieldByName("Numero").setAsInteger(numero);
        q.fieldByName("Fattura_ID").setValue(testata.fieldByName("Id").value());
        q.fieldByName("DataScadenza").setAsDateTime(os::today());
        q.fieldByName("Tipo").setAsString(tipo);
        q.fieldByName("Pagato").setAsBoolean(false);
        for (const char* c : {"ModPagamento_Id", "Banca_ID"})
            q.fieldByName(c).setAsInteger(testata.fieldByName(c).asInteger());
        q.fieldByName("Cliente_id").setAsInteger(testata.fieldByName("Cliente_ID").asInteger());
        q.fieldByName("Importo").setAsFloat(0);
    });
    // No row was stored, so the card must not open on whatever instalment is current.
    if (!inserita) return;
    formOffering<InstalmentCard>(app, "frmScadenziarioDettaglio").showInstalment(true, true);
}

void ModificaScadenza(ui::Application& app) {
    if (!conRighe(scadenze())) return;
    formOffering<InstalmentCard>(app, "frmScadenziarioDettaglio").showInstalment(true, false);
}

void EliminaScadenza(ui::Application& app, bool duplicaPrimaNota) {
    db::Query& s = scadenze();
    if (!conRighe(s)) return;
    if (app.messageBox("Sei sicuro di voler eliminare il Record?", "Messaggio di avviso",
                       ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES)
        return;
    db::Connection& c = form_DB->Connessione;
    // Both deletes stand or fall together: the commit comes only after the second.
    db::Transaction t(c);
    // The cash-book row goes first because its key is read from the current instalment, which
    // EliminaRecord then removes.
    if (duplicaPrimaNota)
        c.execute("delete from finanzia where FatturaScadenze_Id = " + std::to_string(s.fieldByName("Id").asLargeInt()));
    EliminaRecord(s, "Id");
    t.commit();
}

void AggiungiAllegato(ui::Application& app, db::Query& testata) {
    if (!conRighe(testata)) return;
    // Looked up before the insert, so a missing form leaves no empty attachment row behind.
    AttachmentCard* scheda = schedaAllegato(app);
    if (!scheda) return FunzioneNonDisponibile(app);
    const db::Value documento = testata.fieldByName("Id").value();
    if (!listcard::insertRow(allegati(), "Id",
                             [&documento](db::Query& q) { q.fieldByName("Fattura_Id").setValue(documento); }))
        return;
    scheda->showAttachment(true);
}

void ModificaAllegato(ui::Application& app) {
    if (!conRighe(allegati())) return;
    AttachmentCard* scheda = schedaAllegato(app);
    if (!scheda) return FunzioneNonDisponibile(app);
    scheda->showAttachment(false);
}

void EliminaAllegato(ui::Application& app) {
    if (!conRighe(allegati())) return;
    if (app.messageBox("Sei sicuro di voler eliminare il Record dell'Allegato ?", "Messaggio di avviso",
                       ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES)
        return;
    EliminaRecord(allegati(), "ID");
}

}  // namespace sales
