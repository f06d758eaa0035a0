/*
 * Copies quote lines or a contract row into fattdett and takes them out again, keeping source,
 * link row, stock and totals in step. Both imports check the invoice and the source, mark the
 * source, rewrite the link, drop earlier copies, build lines with copiaRiga, recompute and commit.
 * The undos use the same eliminaCopie and recompute in the same way. Quotes move stock, contract
 * rows do not. The helpers open no transaction of their own and rely on the one their caller
 * holds.
 */
#include "sales/invoice_imports.h"

#include "documents/instalments.h"
#include "documents/query_open.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/os/format.h"
#include "sales/invoice_recalc.h"
#include "shared/line_helpers.h"

namespace sales {
namespace {

// Null becomes an empty optional, so a missing number is not mistaken for 0; the next helper does
// the same for dates.
std::optional<long long> intero(const db::Field& f) {
    if (f.isNull()) return std::nullopt;
    return f.asLargeInt();
}
std::optional<os::DateTime> data(const db::Field& f) {
    if (f.isNull()) return std::nullopt;
    return f.asDateTime();
}

// The article's stock moved by the line's quantity in the direction; false when the line moves none.
bool muovi(db::Connection& c, db::Query& riga, int direzione) {
    // The fields are found by name, so the row may come from the quote's lines or from fattdett,
    // as long as the query has these three columns. The quantity is in Um.
    const db::Field& articolo = riga.fieldByName("Articolo_ID");
    const db::Field& tipo = riga.fieldByName("TipoRiga");
    const db::Field& quantita = riga.fieldByName("Um");
    if (articolo.isNull() || tipo.isNull() || quantita.isNull()) return false;
    // Line types that do not touch stock and zero quantities stop here, before any write.
    if (!MuoveGiacenza(tipo.asString()) || quantita.asFloat() == 0) return false;
    // MovimentoGiacenza combines direction and quantity into the change to apply. The result of
    // spostaGiacenza is passed on, and the callers count a line only when it is true.
    return spostaGiacenza(c, articolo.asLargeInt(), MovimentoGiacenza(direzione, quantita.asFloat()));
}

// The invoice's lines copied from a quote and from a contract row, ":fonte" the quote or the row.
const char* const kCopieDelPreventivo = "Prev_ID = :fonte AND NumFatt = :fattura";
// Both conditions also ask for the invoice's key, so copies of the same source held by another
// invoice are left alone.
const char* const kCopieDellaRigaContratto = "ContrattoRiga_ID = :fonte AND NumFatt = :fattura";

// The invoice's lines of the condition (over the ":fattura" and ":fonte" parameters) deleted, their stock given
// back when `giacenza`.
int eliminaCopie(db::Connection& c, const std::string& condizione, long long idFattura, long long fonte,
                 bool giacenza, int& articoliMossi) {
    const ValoriSql valori = {{"fattura", db::Value(idFattura)}, {"fonte", db::Value(fonte)}};
    // The stock is given back from the copies themselves, not from the source, so what returns is
    // the quantity now on the invoice. This has to come before the delete, which removes the rows
    // being read.
    if (giacenza) {
        auto righe = apriQuery(c, "SELECT Articolo_ID, TipoRiga, Um FROM fattdett WHERE " + condizione, valori);
        for (righe->first(); !righe->eof(); righe->next())
            if (muovi(c, *righe, GiacenzaInEntrata)) ++articoliMossi;
    }
    // Returns the number of lines deleted, whether or not they moved stock; articoliMossi counts
    // only those that did.
    return eseguiSql(c, "DELETE FROM fattdett WHERE " + condizione, valori);
}

// The caller supplies the message, so the same check can name the quote or the contract. Both
// imports call it before their first write.
void richiediFattura(db::Connection& c, long long idFattura, const char* messaggio) {
    auto f = apriQuery(c, "SELECT Id FROM fattura WHERE Id = :fattura", {{"fattura", db::Value(idFattura)}});
    if (f->isEmpty()) throw DocumentoNonCalcolabile(messaggio);
}

// Called after the lines are final and before the commit, so the totals take in the new or removed
// lines and a failure here also undoes the import. Only the warning is kept from the result.
void ricalcola(db::Connection& c, long long idFattura, const OpzioniImportazione& o, EsitoImportazione& esito) {
    esito.avviso = RicalcolaTotaliFattura(c, idFattura, o.totali, o.duplicaPrimaNota).avviso;
}

// The source line copied into a new line of the invoice, as the import copies it.
void copiaRiga(db::Connection& c, db::Query& sorgente, db::Query& nuova, long long idFattura, long long numeroRiga,
               const OpzioniImportazione& o, const std::vector<const char*>& colonne) {
    // The new row is left unposted: the caller adds the columns that tie it to its source and then
    // posts it.
    nuova.append();
    nuova.fieldByName("NumeroRiga").setValue(db::Value(numeroRiga));
    std::optional<long long> contoArticolo;
    if (const db::Field& articolo = sorgente.fieldByName("Articolo_ID"); !articolo.isNull()) {
        // Only an article that is not cancelled can supply its own sales account. Otherwise
        // contoArticolo stays empty and ContoRigaImportata falls back on the options.
        auto a = apriQuery(c, "SELECT ContabilitaContoFattureVendita_ID FROM prezziar WHERE Annullato = false AND "
                              "Id = :articolo",
                           {{"articolo", db::Value(articolo.asLargeInt())}});
        if (!a->isEmpty()) contoArticolo = intero(a->fields(0));
    }
    // An account of 0 means none is configured, and the column is then left unset instead of
    // pointing to account 0.
    if (const long long conto = ContoRigaImportata(sorgente.fieldByName("TipoRiga").asString(), contoArticolo, o);
        conto > 0)
        nuova.fieldByName("ContabilitaConti_ID").setValue(db::Value(conto));
    nuova.fieldByName("NumFatt").setValue(db::Value(idFattura));
    // The period dates are copied even when null, unlike the columns in the list below, where a
    // null leaves the new row's field as append made it.
    nuova.fieldByName("DataInizioPeriodo").setValue(sorgente.fieldByName("DataInizioPeriodo").value());
    nuova.fieldByName("DataFinePeriodo").setValue(sorgente.fieldByName("DataFinePeriodo").value());
    // The list is passed in because the two sources differ: Scaffale is copied from a quote line
    // but not from a contract row. Each name must exist in both the source query and fattdett.
    for (const char* colonna : colonne)
        if (const db::Field& v = sorgente.fieldByName(colonna); !v.isNull()) nuova.fieldByName(colonna).setValue(v.value());
    nuova.fieldByName("Storico").setAsBoolean(o.storico);
}

// Counts the lines the invoice has now. The imports call it after eliminaCopie, so replaced copies
// do not push the numbering up.
long long righeFattura(db::Connection& c, long long idFattura) {
    auto n = apriQuery(c, "SELECT count(*) FROM fattdett WHERE NumFatt = :fattura", {{"fattura", db::Value(idFattura)}});
    return n->isEmpty() ? 0 : n->fields(0).asLargeInt();
}

}  // namespace

namespace {

// The lists' statements, the customer's key between the halves.
const char* const kPreventiviDelCliente =
    "SELECT PreventiTestata.Id, 'N° ' & [Numero] & ' Data: ' & [Data] AS Scelta, Numero, Data, Cliente_Id "
    "FROM PreventiTestata WHERE Fatturato = false AND Cliente_ID = ";
// The order is a separate piece because the customer condition has to come before it in the
// finished statement.
const char* const kPreventiviInOrdine = " ORDER BY Data, Numero";
// The first column is the text shown in the list, joined inside the SQL from the row number and
// the two period dates. The condition on Fatturato is on the row, so one contract can have some
// rows listed and others already billed.
const char* const kRigheContrattoDelCliente =
    "SELECT ' Num. Riga: ' & [ContrattiRighe].[NumeroRiga] & ' Data inizio:' & "
    "[ContrattiRighe].[DataInizioPeriodo] & ' data fine: ' & [ContrattiRighe].[DataFinePeriodo] AS Scelta, "
    "ContrattiRighe.IDX, ContrattiTestata.Id, ContrattiTestata.Numero, ContrattiTestata.Data, "
    "ContrattiRighe.NumeroRiga FROM ContrattiRighe INNER JOIN ContrattiTestata ON ContrattiRighe.Testata_ID = "
    "ContrattiTestata.Id WHERE ContrattiRighe.Fatturato = false AND ContrattiTestata.Cliente_ID = ";
const char* const kRigheContrattoInOrdine =
    " ORDER BY ContrattiTestata.Data, ContrattiTestata.Numero, ContrattiRighe.NumeroRiga";

}  // namespace

// Leaves ":cliente" as a parameter, so the same statement serves a lookup that binds its own value
// and the function below.
std::string SqlPreventiviDaFatturare() {
    return std::string(kPreventiviDelCliente) + ":cliente" + kPreventiviInOrdine;
}

// Reads the columns by name, so their order in the statement can change without harm here. A
// customer with no open quotes gives an empty vector.
std::vector<PreventivoDaFatturare> PreventiviDaFatturare(db::Connection& c, long long idCliente) {
    auto q = apriQuery(c, SqlPreventiviDaFatturare(), {{"cliente", db::Value(idCliente)}});
    std::vector<PreventivoDaFatturare> r;
    for (q->first(); !q->eof(); q->next())
        r.push_back({q->fieldByName("Id").asLargeInt(), intero(q->fieldByName("Numero")),
                     data(q->fieldByName("Data")), q->fieldByName("Scelta").asString()});
    return r;
}

std::string SqlRigheContrattoDaFatturare() {
    return std::string(kRigheContrattoDelCliente) + ":cliente" + kRigheContrattoInOrdine;
}

// The statement returns two keys: IDX is the row and Id the contract. The imports take IDX, so the
// two must not be swapped when this aggregate is filled in order.
std::vector<RigaContrattoDaFatturare> RigheContrattoDaFatturare(db::Connection& c, long long idCliente) {
    auto q = apriQuery(c, SqlRigheContrattoDaFatturare(), {{"cliente", db::Value(idCliente)}});
    std::vector<RigaContrattoDaFatturare> r;
    for (q->first(); !q->eof(); q->next())
        r.push_back({q->fieldByName("IDX").asLargeInt(), q->fieldByName("Id").asLargeInt(),
                     intero(q->fieldByName("Numero")), data(q->fieldByName("Data")),
                     intero(q->fieldByName("NumeroRiga")), q->fieldByName("Scelta").asString()});
    return r;
}

// Fields are read by position, so the column list and the indexes 0 to 8 must change together. The
// flags storico and duplicaPrimaNota are not read here and stay false unless the caller sets them.
OpzioniImportazione LeggiOpzioniImportazione(db::Connection& c) {
    OpzioniImportazione o;
    auto q = apriQuery(c, "SELECT IncrementaNumeroRigaArticoli, conto_ID_Predefinito_su_FattureVendita_Merce, "
                          "conto_ID_Predefinito_su_FattureVendita_SpeseTrasporto, "
                          "conto_ID_Predefinito_su_FattureVendita_SpeseIncasso, RitenutaAcconto, MarcaDaBolloDocumenti, "
                          "LimiteMaxMarcaBollo, MarcaBolloVirtuale, ImportoMarcaBollo FROM opzioni");
    // With no options row the defaults stand: all accounts 0 and no line numbering.
    if (q->isEmpty()) return o;
    o.incrementaNumeroRiga = q->fields(0).asBoolean();
    o.contoMerce = q->fields(1).asLargeInt();
    o.contoSpeseTrasporto = q->fields(2).asLargeInt();
    o.contoSpeseIncasso = q->fields(3).asLargeInt();
    o.totali.ritenutaAcconto = q->fields(4).asBoolean();
    o.totali.marcaDaBolloDocumenti = q->fields(5).asBoolean();
    o.totali.limiteMaxMarcaBollo = q->fields(6).asFloat();
    o.totali.marcaBolloVirtuale = q->fields(7).asBoolean();
    o.totali.importoMarcaBollo = q->fields(8).asFloat();
    return o;
}

long long ContoRigaImportata(const std::string& tipoRiga, std::optional<long long> contoArticolo,
                             const OpzioniImportazione& o) {
    if (tipoRiga == "S" || tipoRiga == "s") return o.contoSpeseIncasso;
    if (tipoRiga == "T" || tipoRiga == "t") return o.contoSpeseTrasporto;
    if (contoArticolo && *contoArticolo > 0) return *contoArticolo;
    return o.contoMerce;
}

// Importing the same quote again into the same invoice is allowed and replaces the earlier copies.
// All refusals come before the first update.
EsitoImportazione ImportaPreventivo(db::Connection& c, long long idFattura, long long idPreventivo,
                                    const OpzioniImportazione& o) {
    const ValoriSql fp = {{"fattura", db::Value(idFattura)}, {"preventivo", db::Value(idPreventivo)}};
    db::Transaction transazione(c);
    richiediFattura(c, idFattura, kSalvaFatturaPrimaDelPreventivo);
    auto preventivo = apriQuery(c, "SELECT Numero, Data FROM PreventiTestata WHERE Id = :preventivo", fp);
    if (preventivo->isEmpty()) throw DocumentoNonCalcolabile("Il preventivo non esiste più");
    // Looks for a link from a different invoice, not at the quote's Fatturato flag, because that
    // flag is also true when this very invoice imported the quote before.
    if (auto altra = apriQuery(c, "SELECT f.Num FROM FatturaPreventiviRighe INNER JOIN fattura AS f ON "
                                  "FatturaPreventiviRighe.Fattura_ID = f.Id WHERE FatturaPreventiviRighe.Preventivo_Id = "
                                  ":preventivo AND FatturaPreventiviRighe.Fattura_ID <> :fattura",
                               fp);
        !altra->isEmpty())
        throw DocumentoNonCalcolabile("Il preventivo è già stato importato nella fattura n° " +
                                      altra->fields(0).asString());
    const std::optional<long long> numero = intero(preventivo->fields(0));

    eseguiSql(c, "UPDATE PreventiTestata SET Fatturato = True WHERE Id = :preventivo", fp);
    // Any earlier link for this pair is removed first, so a repeated import leaves one link row
    // and not two.
    eseguiSql(c, "DELETE FROM FatturaPreventiviRighe WHERE Fattura_ID = :fattura AND Preventivo_Id = :preventivo", fp);
    {
        // The condition on Id is there to open the table with its columns but no rows, ready for
        // append; fattdett is opened in the same way below.
        auto link = apriQuery(c, "SELECT * FROM FatturaPreventiviRighe WHERE Id = 0");
        link->append();
        if (numero) link->fieldByName("Numero").setValue(db::Value(*numero));
        if (!preventivo->fields(1).isNull()) link->fieldByName("Data").setValue(preventivo->fields(1).value());
        link->fieldByName("Preventivo_Id").setValue(db::Value(idPreventivo));
        link->fieldByName("Fattura_ID").setValue(db::Value(idFattura));
        link->post();
    }

    EsitoImportazione esito;
    // Must run before the new lines are added: they carry the same Prev_ID and NumFatt and would
    // be deleted too.
    eliminaCopie(c, kCopieDelPreventivo, idFattura, idPreventivo, true, esito.articoliMossi);
    esito.articoliMossi = 0;  // what the earlier copies gave back is not this import's movement

    // Counted after the old copies are gone. An invoice with 5 lines, 2 of them from this quote,
    // counts 3 here, and the quote's two lines become 4 and 5.
    long long righe = righeFattura(c, idFattura);
    auto sorgente = apriQuery(c, "SELECT * FROM PreventiRighe WHERE Prev_ID = :preventivo ORDER BY NumeroRiga", fp);
    auto nuova = apriQuery(c, "SELECT * FROM fattdett WHERE IDX = 0");
    for (sorgente->first(); !sorgente->eof(); sorgente->next()) {
        // The number is raised before use, so the first line follows the existing ones. Without
        // the option every imported line gets 1.
        copiaRiga(c, *sorgente, *nuova, idFattura, o.incrementaNumeroRiga ? ++righe : 1, o,
                  {"Descrizione", "TotaleImponibile", "Um", "Reparto", "Scaffale", "ValoreTotale", "Articolo_ID",
                   "Data", "Codice", "TipoRiga", "ValoreUnitario", "Sconto", "AliquotaIva", "Iva_Id"});
        // This key is what kCopieDelPreventivo searches for; without it neither a repeated import
        // nor the undo could find the line.
        nuova->fieldByName("Prev_ID").setValue(db::Value(idPreventivo));
        nuova->fieldByName("RiferimentoAmministrazione")
            .setValue(sorgente->fieldByName("RiferimentoAmministrazione").value());
        if (numero) nuova->fieldByName("Note").setAsString("Preventivo n° " + std::to_string(*numero));
        nuova->post();
        // The quantity comes from the quote's line, and the copy has the same article, type and
        // Um, so an undo of an unedited copy returns just what was taken here.
        if (muovi(c, *sorgente, GiacenzaInUscita)) ++esito.articoliMossi;
        ++esito.righe;
    }
    ricalcola(c, idFattura, o, esito);
    transazione.commit();
    return esito;
}

// Does not ask for the invoice or the quote to exist: updates and deletes that match nothing
// change nothing, and the result then has 0 lines.
EsitoImportazione AnnullaImportazionePreventivo(db::Connection& c, long long idFattura, long long idPreventivo,
                                                const OpzioniImportazione& o) {
    const ValoriSql fp = {{"fattura", db::Value(idFattura)}, {"preventivo", db::Value(idPreventivo)}};
    db::Transaction transazione(c);
    EsitoImportazione esito;
    eseguiSql(c, "UPDATE PreventiTestata SET Fatturato = false WHERE Id = :preventivo", fp);
    // Here articoliMossi is kept, unlike in the import, because the stock given back is this
    // operation's own movement.
    esito.righe = eliminaCopie(c, kCopieDelPreventivo, idFattura, idPreventivo, true, esito.articoliMossi);
    eseguiSql(c, "DELETE FROM FatturaPreventiviRighe WHERE Fattura_ID = :fattura AND Preventivo_Id = :preventivo", fp);
    ricalcola(c, idFattura, o, esito);
    transazione.commit();
    return esito;
}

// Works like the quote import with one source row and so at most one line per contract row in the
// invoice; the stock is not touched at any step.
EsitoImportazione ImportaRigaContratto(db::Connection& c, long long idFattura, long long idxRiga,
                                       const OpzioniImportazione& o) {
    const ValoriSql fr = {{"fattura", db::Value(idFattura)}, {"riga", db::Value(idxRiga)}};
    db::Transaction transazione(c);
    richiediFattura(c, idFattura, kSalvaFatturaPrimaDelContratto);
    auto riga = apriQuery(c, "SELECT ContrattiRighe.*, ContrattiTestata.Id AS IdContratto, ContrattiTestata.Numero AS "
                             "NumeroContratto, ContrattiTestata.Data AS DataContratto FROM ContrattiRighe INNER JOIN "
                             "ContrattiTestata ON ContrattiRighe.Testata_ID = ContrattiTestata.Id WHERE "
                             "ContrattiRighe.IDX = :riga",
                       fr);
    if (riga->isEmpty()) throw DocumentoNonCalcolabile("La riga del contratto non esiste più");
    // A row already billed by this same invoice passes, so it can be imported again. For instance,
    // a row marked with invoice 12 is refused for invoice 15 and accepted for 12.
    if (riga->fieldByName("Fatturato").asBoolean() && riga->fieldByName("Fattura_ID").asLargeInt() != idFattura)
        throw DocumentoNonCalcolabile("La riga del contratto è già stata fatturata");

    // The contract row records which invoice billed it, which the test above and the undo both
    // compare with.
    eseguiSql(c, "UPDATE ContrattiRighe SET Fatturato = True, Fattura_ID = :fattura WHERE IDX = :riga", fr);
    eseguiSql(c, "DELETE FROM FatturaContrattiRighe WHERE Fattura_ID = :fattura AND Riga_ID = :riga", fr);
    {
        auto link = apriQuery(c, "SELECT * FROM FatturaContrattiRighe WHERE Id = 0");
        link->append();
        if (const db::Field& n = riga->fieldByName("NumeroContratto"); !n.isNull()) link->fieldByName("Numero").setValue(n.value());
        if (const db::Field& d = riga->fieldByName("DataContratto"); !d.isNull()) link->fieldByName("Data").setValue(d.value());
        link->fieldByName("Contratto_Id").setValue(riga->fieldByName("IdContratto").value());
        link->fieldByName("Riga_ID").setValue(db::Value(idxRiga));
        link->fieldByName("NumeroRiga").setValue(riga->fieldByName("NumeroRiga").value());
        link->fieldByName("DataInizioPeriodo").setValue(riga->fieldByName("DataInizioPeriodo").value());
        link->fieldByName("DataFinePeriodo").setValue(riga->fieldByName("DataFinePeriodo").value());
        link->fieldByName("Fattura_ID").setValue(db::Value(idFattura));
        link->post();
    }

    EsitoImportazione esito;
    // Only fills the parameter of eliminaCopie; with the stock flag false it stays 0.
    int nessuno = 0;
    eliminaCopie(c, kCopieDellaRigaContratto, idFattura, idxRiga, false, nessuno);
    auto nuova = apriQuery(c, "SELECT * FROM fattdett WHERE IDX = 0");
    // The count is taken after the earlier copy is deleted, so importing the row again into an
    // invoice with 3 other lines gives 4 each time.
    copiaRiga(c, *riga, *nuova, idFattura, o.incrementaNumeroRiga ? righeFattura(c, idFattura) + 1 : 1, o,
              {"Descrizione", "TotaleImponibile", "Um", "Reparto", "ValoreTotale", "Articolo_ID", "Data", "Codice",
               "TipoRiga", "ValoreUnitario", "Sconto", "AliquotaIva", "Iva_Id"});
    // Marks the line as coming from a contract: the undo finds it by this key, and EliminaFattura
    // uses it to leave the stock alone.
    nuova->fieldByName("ContrattoRiga_ID").setValue(db::Value(idxRiga));
    nuova->post();
    esito.righe = 1;
    ricalcola(c, idFattura, o, esito);
    transazione.commit();
    return esito;
}

EsitoImportazione AnnullaImportazioneRigaContratto(db::Connection& c, long long idFattura, long long idxRiga,
                                                   const OpzioniImportazione& o) {
    const ValoriSql fr = {{"fattura", db::Value(idFattura)}, {"riga", db::Value(idxRiga)}};
    db::Transaction transazione(c);
    EsitoImportazione esito;
    // The condition on Fattura_ID protects a row that another invoice has billed: it stays marked,
    // while this invoice's own line and link are still removed below.
    eseguiSql(c, "UPDATE ContrattiRighe SET Fatturato = false, Fattura_ID = Null WHERE IDX = :riga AND Fattura_ID = "
                 ":fattura",
              fr);
    int nessuno = 0;
    // The stock flag is false as in the import, so nothing is returned that was never taken out.
    esito.righe = eliminaCopie(c, kCopieDellaRigaContratto, idFattura, idxRiga, false, nessuno);
    eseguiSql(c, "DELETE FROM FatturaContrattiRighe WHERE Fattura_ID = :fattura AND Riga_ID = :riga", fr);
    ricalcola(c, idFattura, o, esito);
    transazione.commit();
    return esito;
}

}  // namespace sales
