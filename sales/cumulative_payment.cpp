/*
 * Keeps the instalments each workstation has picked for one joint payment, then marks them paid.
 * TempFatturaScadenzeCumulativo holds the picks by workstation, while TemporaneaSelezionata is a
 * single flag on the instalment shared by all of them, so undoing a pick clears it only if no
 * other workstation holds the instalment. pagaScadenze pays whatever picks are stored when it is
 * called. The TotaliPagamento functions only do arithmetic, so the caller must keep them in step
 * with the picks.
 */
#include "sales/cumulative_payment.h"

#include "accounting/instalments.h"
#include "documents/query_open.h"
#include "platform/db/query.h"
#include "shared/money.h"
#include "shared/text_helpers.h"

namespace sales {

namespace {

// Runs the command with ":scadenze" standing for the list of the instalments' keys, each bound, and
// ":computer" for the workstation; the rows it changed.
int conScadenze(db::Connection& c, const std::string& sql, const std::string& computer,
                const std::vector<long long>& scadenze) {
    // Keys 7 and 9 become ":scadenza1, :scadenza2" with 7 and 9 bound to them. An empty list would
    // leave "IN ()", which is not valid SQL, so callers return early on one.
    std::string elenco;
    db::Query q(&c);
    for (size_t i = 0; i < scadenze.size(); ++i) {
        const std::string nome = "scadenza" + std::to_string(i + 1);
        elenco += (i == 0 ? ":" : ", :") + nome;
        q.bind(nome, scadenze[i]);
    }
    std::string testo = sql;
    // Replaces the first occurrence only, so a command can name the list once.
    testo.replace(testo.find(":scadenze"), 9, elenco);
    q.sql.setText(testo);
    q.bind("computer", computer);
    return q.execSQL();
}

// The instalments this workstation chose, on its ":computer" parameter.
const char* const kScelteDellaPostazione =
    "(SELECT Scadenza_Id FROM TempFatturaScadenzeCumulativo WHERE NomeComputer = :computer)";

}  // namespace

std::string sqlScadenzeDaPagare(LatoPagamento lato, long long idParte) {
    std::string sql = sqlScadenzeDaPagare(lato);
    // Only the party is written in; ":computer" remains a parameter for the caller to bind.
    sql.replace(sql.find(":parte"), 6, std::to_string(idParte));
    return sql;
}

std::string sqlScadenzeDaPagare(LatoPagamento lato) {
    // The side decides two things together: a supplier means Fornitore_id with Carico=True, a
    // customer Cliente_id with Carico=False. Instalments picked by another workstation still
    // appear, as only this one's picks are excluded.
    const bool fornitore = lato == LatoPagamento::Fornitore;
    return std::string(
               "SELECT FatturaScadenze.*, fattura.Data as DataFattura, fattura.Num as NumeroFattura, "
               "fattura.DataRegistrazione as FatturaDataRegistrazione, fattura.ProgressivoCarico as "
               "FatturaProgressivoCarico FROM FatturaScadenze INNER JOIN fattura ON FatturaScadenze.Fattura_ID = "
               "fattura.ID Where Fattura.") +
           (fornitore ? "Fornitore_id" : "Cliente_id") + " = :parte AND FatturaScadenze.Pagato=False AND fattura.FattNota=False AND fattura.Carico=" +
           (fornitore ? "True" : "False") + " AND FatturaScadenze.Id NOT IN " + kScelteDellaPostazione +
           " ORDER BY FatturaScadenze.DataScadenza";
}

std::string sqlScadenzeInPagamento() {
    return "select FatturaScadenze.Importo, FatturaScadenze.Operazione, FatturaScadenze.DataScadenza, "
           "TempFatturaScadenzeCumulativo.NomeComputer, TempFatturaScadenzeCumulativo.Scadenza_Id, "
           "TempFatturaScadenzeCumulativo.id FROM TempFatturaScadenzeCumulativo INNER JOIN FatturaScadenze ON "
           "TempFatturaScadenzeCumulativo.Scadenza_Id = FatturaScadenze.Id where "
           "TempFatturaScadenzeCumulativo.NomeComputer = :computer";
}

void azzeraSelezione(db::Connection& c, const std::string& computer) {
    db::Transaction t(c);
    // The flags go first because this command finds the instalments through the picks deleted
    // next. One picked here and elsewhere keeps its flag; one picked only here loses it.
    eseguiSql(c,
              std::string("UPDATE FatturaScadenze SET TemporaneaSelezionata = False WHERE Id IN ") +
                  kScelteDellaPostazione +
                  " AND Id NOT IN (SELECT Scadenza_Id FROM TempFatturaScadenzeCumulativo WHERE NomeComputer <> "
                  ":computer)",
              {{"computer", computer}});
    eseguiSql(c, "DELETE FROM TempFatturaScadenzeCumulativo WHERE NomeComputer = :computer", {{"computer", computer}});
    t.commit();
}

void scegliScadenze(db::Connection& c, const std::string& computer, const std::vector<long long>& scadenze) {
    if (scadenze.empty()) return;
    db::Transaction t(c);
    for (long long id : scadenze) {
        // Selecting from FatturaScadenze inserts nothing for a key that no longer exists or is
        // already picked here, so a key repeated in the list still gives one row.
        eseguiSql(c,
                  std::string("INSERT INTO TempFatturaScadenzeCumulativo (NomeComputer, Scadenza_Id) SELECT "
                              ":computer, :id FROM FatturaScadenze WHERE Id = :id AND Id NOT IN ") +
                      kScelteDellaPostazione,
                  {{"computer", computer}, {"id", id}});
    }
    conScadenze(c, "UPDATE FatturaScadenze SET TemporaneaSelezionata = True WHERE Id IN (:scadenze)", computer,
                scadenze);
    t.commit();
}

void togliScadenze(db::Connection& c, const std::string& computer, const std::vector<long long>& scadenze) {
    if (scadenze.empty()) return;
    db::Transaction t(c);
    // The reverse order of azzeraSelezione: this workstation's picks must be gone before the flags
    // are cleared, because the second command checks the whole table for remaining picks.
    conScadenze(c,
                "DELETE FROM TempFatturaScadenzeCumulativo WHERE NomeComputer = :computer AND Scadenza_Id IN "
                "(:scadenze)",
                computer, scadenze);
    // The flag stays on while another workstation still has the instalment chosen.
    conScadenze(c,
                "UPDATE FatturaScadenze SET TemporaneaSelezionata = False WHERE Id IN (:scadenze) AND Id NOT IN "
                "(SELECT Scadenza_Id FROM TempFatturaScadenzeCumulativo)",
                computer, scadenze);
    t.commit();
}

TotaliPagamento totaliIniziali(const std::vector<double>& importi) {
    double somma = 0;
    for (double i : importi) somma += i;
    // Rounded once, on the full sum, not at each addition.
    const double daPagare = ArrotondaEuro(somma);
    // The other two read 0 until the first choice.
    return {daPagare, 0, 0};
}

TotaliPagamento conAggiunta(TotaliPagamento t, double importo) {
    t.inPagamento = ArrotondaEuro(importo + t.inPagamento);
    // The remainder is recomputed from daPagare, not reduced step by step. With 100 to pay and 30
    // chosen, adding 20.50 gives 50.50 chosen and 49.50 left.
    t.residuo = ArrotondaEuro(t.daPagare - t.inPagamento);
    return t;
}

TotaliPagamento conTolta(TotaliPagamento t, double importo) {
    // Mirrors conAggiunta: taking 20.50 from 50.50 out of 100 gives 30 chosen and 70 left.
    t.inPagamento = ArrotondaEuro(t.inPagamento - importo);
    t.residuo = ArrotondaEuro(t.daPagare - t.inPagamento);
    return t;
}

int pagaScadenze(db::Connection& c, const std::string& computer, const DatiPagamento& dati, bool duplicaInPrimaNota) {
    db::Transaction t(c);
    db::Query scelte(&c);
    scelte.sql.setText("SELECT Scadenza_Id FROM TempFatturaScadenzeCumulativo WHERE NomeComputer = :computer "
                       "ORDER BY id");
    scelte.bind("computer", computer);
    scelte.open();
    // The keys are copied out and the query closed before anything is written; ORDER BY id pays
    // them in the order they were picked.
    std::vector<long long> ids;
    for (scelte.first(); !scelte.eof(); scelte.next()) ids.push_back(scelte.fieldByName("Scadenza_Id").asLargeInt());
    scelte.close();
    for (long long id : ids) {
        db::Query rata(&c);
        rata.sql.setText("SELECT * FROM FatturaScadenze WHERE Id = :scadenza");
        rata.bind("scadenza", id);
        rata.open();
        // The instalment may have been paid or deleted since it was picked. Throwing here skips
        // the commit, so payments made earlier in this loop are not kept either.
        if (rata.isEmpty() || rata.fieldByName("Pagato").asBoolean()) throw ScadenzaNonPagabile(scadenzaGiaPagata);
        rata.edit();
        rata.fieldByName("DataPagamento").setAsDateTime(dati.data);
        rata.fieldByName("Pagato").setAsBoolean(true);
        // Without a payment method, or a bank below, the instalment keeps the value it had;
        // dettagli is overwritten even when empty.
        if (dati.modPagamento) rata.fieldByName("ModPagamento_Id").setValue(db::Value(*dati.modPagamento));
        rata.fieldByName("Dettagli").setAsString(dati.dettagli);
        if (dati.banca) rata.fieldByName("Banca_ID").setValue(db::Value(*dati.banca));
        rata.fieldByName("TemporaneaSelezionata").setAsBoolean(false);
        rata.post();
        if (!duplicaInPrimaNota) continue;
        db::Query cassa(&c);
        // An existing cash-book row for this instalment is updated, so the payment does not get a
        // second one.
        cassa.sql.setText("SELECT * FROM finanzia WHERE FatturaScadenze_Id = :scadenza");
        cassa.bind("scadenza", id);
        cassa.open();
        if (cassa.isEmpty())
            cassa.append();
        else
            cassa.edit();
        accounting::writePaymentRow(rata, cassa);
        cassa.post();
        // A second edit is needed because the cash-book row's ID is read only once that row has
        // been posted.
        rata.edit();
        rata.fieldByName("Finanzia_id").setValue(db::Value(cassa.fieldByName("ID").asLargeInt()));
        rata.post();
    }
    // Also empties the picks when the cash book is not written; with no picks the function returns
    // 0.
    eseguiSql(c, "DELETE FROM TempFatturaScadenzeCumulativo WHERE NomeComputer = :computer", {{"computer", computer}});
    t.commit();
    return static_cast<int>(ids.size());
}

}  // namespace sales
