/*
 * Saves, inserts and deletes rows while keeping the query on a known key. The key is noted before
 * a step that loses the position, and the row is searched again afterwards. Both save functions go
 * through RegistraRecord and turn a database error into a message box and a false result. What
 * happens to the row then depends on whether it is still being edited or inserted.
 */
#include "shared/record_persistence.h"

#include "platform/db/errors.h"
#include "shared/Tform_DB.h"

namespace {

int chiaveCorrente(db::Query& query, const std::string& chiave) {
    db::Field& campo = query.fieldByName(chiave);
    return campo.isNull() ? 0 : campo.asInteger();
}

// The search is skipped when the query already stands on the wanted key.
void tornaAllaChiave(db::Query& query, const std::string& chiave, int ricordata) {
    if (chiaveCorrente(query, chiave) != ricordata) query.locate(chiave, db::Value(ricordata));
}

// The refused row is still pending, with what the user typed in it and on the card; a row that is gone from
// the archive has nowhere to be saved.
bool tenutaInModifica(const db::Query& query, const db::DatabaseError& errore) {
    if (dynamic_cast<const db::RowGoneError*>(&errore)) return false;
    return query.state() == db::DataSetState::Edit || query.state() == db::DataSetState::Insert;
}

}  // namespace

void RegistraRecord(db::Query& query) {
    query.edit();
    query.post();
    query.edit();
    query.updateRecord();
}

bool SalvaRecord(db::Query& query, const std::string& chiave) {
    // Noted before posting, because cancelling and re-reading below may leave the query on another
    // row.
    const int ricordata = chiaveCorrente(query, chiave);
    try {
        RegistraRecord(query);
        return true;
    } catch (const db::DatabaseError& errore) {
        if (!tenutaInModifica(query, errore)) {
            // The query shows the archive again, on the row where it was.
            query.cancel();
            query.requery();
            tornaAllaChiave(query, chiave, ricordata);
        }
        SegnalaSalvataggioFallito(errore);
        return false;
    }
}

bool SalvaNuovoRecord(db::Query& query, const std::string& chiave) {
    const bool nuovo = query.fieldByName(chiave).isNull();
    int ricordata = nuovo ? 0 : chiaveCorrente(query, chiave);
    // The query's own statement is put aside, since the same query object is used to ask for the
    // new key and must get it back on success and failure alike.
    const std::string istruzione = query.sql.text();
    bool controlliSpenti = false;
    bool registrato = false;
    try {
        RegistraRecord(query);
        registrato = true;
        // Here the key field was already filled in by the post, so no separate question to the
        // database is needed.
        if (nuovo && chiaveCorrente(query, chiave) > 0) {
            ricordata = chiaveCorrente(query, chiave);
            query.requery();
        } else if (nuovo) {
            // The key of this connection's last insert.
            query.close();
            query.sql.clear();
            query.disableControls();
            controlliSpenti = true;
            query.sql.setText("SELECT @@IDENTITY as ID;");
            query.open();
            ricordata = query.fieldByName("ID").asInteger();
            query.sql.clear();
            query.close();
            query.sql.setText(istruzione);
            query.open();
            query.enableControls();
            controlliSpenti = false;
        } else {
            query.requery();
        }
        tornaAllaChiave(query, chiave, ricordata);
        return true;
    } catch (const db::DatabaseError& errore) {
        // Once registrato is true the row is stored and only a later step failed, so the query is
        // reopened instead of leaving the row pending. The statement is put back first, as the
        // query may still hold the identity one.
        if (registrato || !tenutaInModifica(query, errore)) {
            query.close();
            query.sql.setText(istruzione);
            query.open();
            if (controlliSpenti) query.enableControls();
            tornaAllaChiave(query, chiave, ricordata);
        }
        SegnalaSalvataggioFallito(errore);
        return false;
    }
}

void EliminaRecord(db::Query& query, const std::string& chiave) {
    if (query.isEmpty()) return;
    const int id = chiaveCorrente(query, chiave);
    query.prior();
    const int precedente = chiaveCorrente(query, chiave);
    // With keys 5, 8, 9 and the query on 8, prior gives 5, next returns to 8, and after the
    // deletion 5 is searched. On the first row prior does not move, the keys are equal, and next
    // must not run or the wrong row would be deleted.
    if (precedente != id) query.next();
    query.edit();
    query.deleteRecord();
    tornaAllaChiave(query, chiave, precedente);
}

void SegnalaSalvataggioFallito(const db::DatabaseError& errore) {
    // Without an application set by the program, form_DB must already exist.
    ui::Application& app = ApplicazioneSalvataggi ? *ApplicazioneSalvataggi : form_DB->application();
    app.messageBox("Il record non è stato salvato:\n" + std::string(errore.what()),
                                      "Messaggio di errore", ui::MB_OK | ui::MB_ICONERROR);
}

void RiposizionaDopoRequery(db::Query& query, const std::string& chiave) {
    const int ricordata = chiaveCorrente(query, chiave);
    if (ricordata <= 0) return;
    query.requery();
    tornaAllaChiave(query, chiave, ricordata);
}
