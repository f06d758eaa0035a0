/*
 * Links a credit note to a sales invoice and copies the invoice's lines into it, keeping stock,
 * accounts and totals in step. ScriviFatturaRiferimento puts the chosen invoice on the note, which
 * has to be posted before ImportaRigheFattura, since the import reads the reference back from the
 * database. Running the import again replaces the lines it copied before instead of adding to
 * them. MuoviGiacenzaArticolo also serves the deletion of a note.
 */
#include "sales/credit_note_import.h"

#include <memory>

#include "documents/instalments.h"
#include "documents/query_open.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/os/format.h"
#include "shared/line_helpers.h"

namespace sales {

std::string SqlFattureDelCliente() {
    // FattNota = False leaves out credit notes and Carico = false leaves out supplier documents.
    // ScriviFatturaRiferimento reads the number under its alias Numero, so the alias must stay.
    return "SELECT ID, Data, Num as Numero, SerieFatturazione, TotFattura as TotaleFattura FROM fattura "
           "WHERE FattNota = False AND Carico = false AND fattura.Cliente_ID = :cliente order by Data, Num";
}

std::string SqlFattureDelCliente(long long clienteId) {
    std::string sql = SqlFattureDelCliente();
    // 8 is the length of ":cliente". The key is a number, so it needs no quoting in the statement.
    sql.replace(sql.find(":cliente"), 8, std::to_string(clienteId));
    return sql;
}

void ScriviFatturaRiferimento(db::Query& nota, db::Query& fatturaScelta) {
    nota.edit();
    nota.fieldByName("NCFattNumRif").setValue(fatturaScelta.fieldByName("Numero").value());
    nota.fieldByName("NCFattDataRif").setValue(fatturaScelta.fieldByName("Data").value());
    nota.fieldByName("NCFattIDRif").setValue(fatturaScelta.fieldByName("ID").value());
    nota.fieldByName("NCFatSerieRif").setValue(fatturaScelta.fieldByName("SerieFatturazione").value());
}

long long ContoRigaImportata(const std::string& tipoRiga, std::optional<long long> contoArticolo,
                             const ContiNotaCredito& conti) {
    // The kind is tested before the article: an "S" line whose article has account 70 still goes
    // to speseIncasso. For an "N" line, 70 gives 70, while 0 or no account gives merce.
    if (tipoRiga == "S" || tipoRiga == "s") return conti.speseIncasso;
    if (tipoRiga == "T" || tipoRiga == "t") return conti.speseTrasporto;
    if (contoArticolo && *contoArticolo >= 1) return *contoArticolo;
    return conti.merce;
}

std::string NotaRigaImportata(const std::string& numero, const std::string& serie, std::optional<os::DateTime> data) {
    std::string testoData;
    // A time of exactly midnight counts as no time. Without a date the text simply ends after
    // "Data: ".
    if (data) testoData = os::timeOf(*data) == 0 ? os::dateToStr(*data) : os::dateTimeToStr(*data);
    return " Fattura numero: " + numero + " Serie: " + serie + " Data: " + testoData;
}

bool MuoviGiacenzaArticolo(db::Connection& c, long long articolo, int direzione, const std::string& tipoRiga,
                           double quantita) {
    // Checked before the query, so lines that cannot move stock cost no database access.
    if (articolo <= 0 || !MuoveGiacenza(tipoRiga) || quantita == 0) return false;
    auto q = apriQuery(c, "SELECT Id, Giacenza FROM prezziar WHERE Id = :articolo", {{"articolo", db::Value(articolo)}});
    if (q->isEmpty()) return false;
    q->edit();
    q->fields(1).setAsFloat(q->fields(1).asFloat() + MovimentoGiacenza(direzione, quantita));
    q->post();
    return true;
}

namespace {

// A line's quantity moves stock only when the line names its quantity, article and kind.
bool muove(db::Query& riga) {
    // Um is the column that holds the line's quantity.
    return !riga.fieldByName("Um").isNull() && !riga.fieldByName("Articolo_ID").isNull() &&
           !riga.fieldByName("TipoRiga").asString().empty();
}

void sposta(db::Connection& c, db::Query& riga, int direzione) {
    if (muove(riga))
        MuoviGiacenzaArticolo(c, riga.fieldByName("Articolo_ID").asLargeInt(), direzione,
                              riga.fieldByName("TipoRiga").asString(), riga.fieldByName("Um").asFloat());
}

}  // namespace

EsitoImportazione ImportaRigheFattura(db::Connection& c, long long idNota, const OpzioniImportazione& o) {
    const ValoriSql id = {{"nota", db::Value(idNota)}};
    db::Transaction t(c);
    auto nota = apriQuery(c, "SELECT * FROM fattura WHERE Id = :nota", id);
    if (nota->isEmpty()) throw DocumentoNonCalcolabile("La nota di credito non esiste più.");
    const long long idFattura = nota->fieldByName("NCFattIDRif").asLargeInt();
    // Checked before the first write, so leaving here has nothing to undo.
    if (idFattura <= 0) throw DocumentoNonCalcolabile(kMancaFatturaRiferimento);

    EsitoImportazione esito;
    // Every line imported before, from this invoice or from one the note referred to earlier.
    const char* const importate = "NotaCredito_ID = :nota AND Fattura_ID IS NOT NULL AND Fattura_ID <> 0";
    auto righe = apriQuery(c, std::string("SELECT * FROM NotaCreditoRighe WHERE ") + importate, id);
    // Stock is taken back while the rows still exist, since they hold the article and quantity
    // needed to reverse the movement.
    for (righe->first(); !righe->eof(); righe->next()) sposta(c, *righe, GiacenzaInUscita);
    esito.rimosse = eseguiSql(c, std::string("DELETE FROM NotaCreditoRighe WHERE ") + importate, id);

    auto restanti = apriQuery(c, "SELECT count(*) FROM NotaCreditoRighe WHERE NotaCredito_ID = :nota", id);
    // Counted after the removal, so it covers just the lines that stay. With 3 left and
    // incrementaNumeroRiga on, the copied lines get 4, 5 and so on; with it off each gets 1.
    long long numeroRiga = restanti->fields(0).asLargeInt();
    const std::string note = NotaRigaImportata(
        nota->fieldByName("NCFattNumRif").asString(), nota->fieldByName("NCFatSerieRif").asString(),
        nota->fieldByName("NCFattDataRif").isNull() ? std::nullopt
                                                     : std::optional(nota->fieldByName("NCFattDataRif").asDateTime()));

    auto fattura = apriQuery(c, "SELECT * FROM fattdett WHERE NumFatt = :fattura ORDER BY NumeroRiga",
                             {{"fattura", db::Value(idFattura)}});
    // Serves as the target for append; the loop does not read existing rows from it.
    auto nuova = apriQuery(c, "SELECT * FROM NotaCreditoRighe WHERE IDX = 0");
    for (fattura->first(); !fattura->eof(); fattura->next()) {
        nuova->append();
        nuova->fieldByName("NumeroRiga").setValue(db::Value(o.incrementaNumeroRiga ? ++numeroRiga : 1LL));
        for (const char* colonna : {"DataInizioPeriodo", "DataFinePeriodo", "RiferimentoAmministrazione", "Um",
                                    "Reparto", "TotaleImponibile", "ValoreUnitario", "Sconto", "ValoreTotale",
                                    "AliquotaIva", "Iva_Id", "Descrizione", "Articolo_ID", "Codice", "TipoRiga"})
            nuova->fieldByName(colonna).setValue(fattura->fieldByName(colonna).value());
        nuova->fieldByName("NotaCredito_ID").setValue(db::Value(idNota));
        nuova->fieldByName("Fattura_ID").setValue(db::Value(idFattura));
        nuova->fieldByName("Data").setValue(nota->fieldByName("Data").value());

        const std::string tipo = fattura->fieldByName("TipoRiga").asString();
        std::optional<long long> contoArticolo;
        if (!fattura->fieldByName("Articolo_ID").isNull()) {
            // A cancelled or vanished article leaves contoArticolo empty, and ContoRigaImportata
            // then falls back to the goods account unless the kind decides.
            auto articolo = apriQuery(c, "SELECT ContabilitaContoNoteCreditoVendita_ID FROM prezziar WHERE "
                                         "Annullato = false AND Id = :articolo",
                                      {{"articolo", db::Value(fattura->fieldByName("Articolo_ID").asLargeInt())}});
            if (!articolo->isEmpty()) contoArticolo = articolo->fields(0).asLargeInt();
        }
        nuova->fieldByName("ContabilitaConti_ID").setValue(db::Value(ContoRigaImportata(tipo, contoArticolo, o.conti)));
        nuova->fieldByName("Note").setAsString(note);
        nuova->post();
        // Moves stock from the new line's own values, the same ones a later import or deletion
        // reads to reverse it.
        sposta(c, *nuova, GiacenzaInEntrata);
        ++esito.importate;
    }

    // Runs before the commit so that lines, stock and totals are saved together. It is needed even
    // when the invoice had no lines, because removing the earlier ones may have changed the
    // totals.
    esito.avviso = RicalcolaTotaliNotaCredito(c, idNota, o.totali, o.duplicaPrimaNota).avviso;
    esito.messaggio = esito.importate > 0 ? kImportazioneRiuscita : kFatturaSenzaRighe;
    t.commit();
    return esito;
}

}  // namespace sales
