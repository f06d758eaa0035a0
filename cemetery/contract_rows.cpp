/*
 * Adds rows to a contract in two steps: the shared sales operations insert them, then
 * completaRighe fills the columns that belong to ContrattiRighe. The three adding functions differ
 * only in where the row comes from, and each commits after both steps. The paid rule and the row
 * check at the end work on values alone, without the database.
 */
#include "cemetery/contract_rows.h"

#include "documents/document_tables.h"
#include "platform/db/connection.h"
#include "platform/db/parameters.h"
#include "shared/line_helpers.h"

namespace cemetery {

namespace {

// What the line operations leave to the row's own table: a new row is open, unpaid and not billed, and pays for
// the current calendar year.
void completaRighe(db::Connection& c, const std::vector<long long>& righe, os::DateTime oggi) {
    // The year comes from oggi: a row added on 15/05/2024 covers 01/01/2024 to 31/12/2024.
    const int anno = os::decode(oggi).year;
    db::Parameters valori{{"inizio", os::encodeDate(anno, 1, 1)}, {"fine", os::encodeDate(anno, 12, 31)}};
    // Only the row key changes from turn to turn; an empty list runs no statement.
    for (long long riga : righe) {
        valori.set("riga", riga);
        c.execute("UPDATE ContrattiRighe SET Fatturato = False, Chiuso = False, Pagato = False, Storico = False, "
                  "DataInizioPeriodo = :inizio, DataFinePeriodo = :fine WHERE IDX = :riga",
                  valori);
    }
}

}  // namespace

const sales::TabellaRighe& RigheContratto() { return sales::TabelleContratto().righe; }

std::vector<long long> AggiungiRigheContratto(db::Connection& c, const sales::DocumentoRighe& d,
                                              const std::vector<long long>& articoli, os::DateTime oggi) {
    db::Transaction t(c);
    const std::vector<long long> righe =
        sales::AggiungiRigheDaArticoli(c, RigheContratto(), d, articoli, sales::LeggiOpzioniRighe(c), oggi);
    completaRighe(c, righe, oggi);
    t.commit();
    return righe;
}

long long AggiungiRigaContrattoDaCodice(db::Connection& c, const sales::DocumentoRighe& d, const std::string& codice,
                                        os::DateTime oggi) {
    db::Transaction t(c);
    const long long riga =
        sales::AggiungiRigaDaCodice(c, RigheContratto(), d, codice, sales::LeggiOpzioniRighe(c), oggi);
    completaRighe(c, {riga}, oggi);
    t.commit();
    return riga;
}

long long AggiungiRigaContrattoLibera(db::Connection& c, const sales::DocumentoRighe& d, os::DateTime oggi) {
    db::Transaction t(c);
    const long long riga = sales::AggiungiRigaLibera(c, RigheContratto(), d, sales::LeggiOpzioniRighe(c), oggi);
    completaRighe(c, {riga}, oggi);
    t.commit();
    return riga;
}

bool PagatoDaDataPagamento(const std::string& testoData) {
    // The text is not parsed as a date: "" and "   " give false, "05/03/2024" gives true.
    return testoData.find_first_not_of(' ') != std::string::npos;
}

std::optional<sales::RifiutoRiga> ControllaRigaContratto(const sales::RigaInModifica& r) {
    std::optional<sales::RifiutoRiga> rifiuto = sales::ControllaRiga(r);
    // Only a refusal about the description is lifted; one on another field reaches the caller
    // unchanged, and nullopt lets the row be saved.
    if (rifiuto && rifiuto->campo == sales::CampoRiga::Descrizione) return std::nullopt;
    return rifiuto;
}

}  // namespace cemetery
