/*
 * Builds the search filter of the sales document lists, chooses the next document number and
 * deletes a document with its lines. The table record passed in decides the branches: whether
 * numbers are text, whether series count, whether lines move stock. Building the filter touches no
 * data; numbering and deletion run on the caller's connection, and only deletion opens its own
 * transaction.
 */
#include "sales/document_lists.h"

#include <cstdio>

#include "documents/numbering.h"
#include "documents/query_open.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/os/format.h"
#include "shared/line_helpers.h"
#include "shared/text_helpers.h"

namespace sales {

namespace {

bool chiede(const std::string& testo) { return !testo.empty() && testo != "*"; }

// A date mask typed to its end: no blank left in it.
bool dataCompleta(const std::string& testo) {
    // A mask still holding a space or underscore, such as 12/0_/____, counts as unfinished and
    // adds no criterion.
    return !testo.empty() && testo.find_first_of(" _") == std::string::npos;
}

void aggiungi(std::string& filtro, const std::string& criterio) {
    if (!filtro.empty()) filtro += " and ";
    filtro += criterio;
}

}  // namespace

std::string FiltroLista(const TabelleDocumento& t, const CriteriLista& k) {
    const NumerazioneDelTipo& n = t.numerazione;
    // What a text that is not a number or a day asks for: no document (no key is 0).
    const std::string nessuno = std::string(t.chiave) + " = 0";
    std::string filtro;
    bool nessunDocumento = false;
    // An unreadable text only raises the flag here; the remaining criteria are still built and
    // then discarded at the end.
    const auto numero = [&](const std::string& colonna, const std::string& testo) {
        if (!chiede(testo)) return;
        if (const auto n = LeggiNumeroDocumento(testo)) aggiungi(filtro, colonna + " = " + std::to_string(*n));
        else nessunDocumento = true;
    };
    const auto data = [&](const char* confronto, const std::string& testo, const char* ora) {
        if (!dataCompleta(testo)) return;
        if (const auto d = LeggiDataDocumento(testo))
            aggiungi(filtro, std::string("Data ") + confronto + " #" + os::dateToStr(*d) + ora + "#");
        else nessunDocumento = true;
    };

    // Text numbers match by prefix: 12 finds 12, 120 and 12/A, while whole numbers must be equal.
    if (!n.testo) numero("Numero", k.numero);
    else if (chiede(k.numero)) aggiungi(filtro, "Numero like '" + DuplicaApici(k.numero) + "*'");
    if (n.interno) numero("NumeroInterno", k.numeroInterno);
    data(">=", k.daData, "");
    if (n.perSerie && chiede(k.serie)) aggiungi(filtro, "SerieFatturazione = '" + DuplicaApici(k.serie) + "'");
    // The closing time keeps documents dated later on the last day, which a bare date would cut
    // off at midnight.
    data("<=", k.aData, " 23.59.59");
    if (k.cliente) aggiungi(filtro, std::string(t.parte) + " = " + std::to_string(*k.cliente));
    return nessunDocumento ? nessuno : filtro;
}

long long NumeroSuccessivo(const std::vector<std::string>& numeri) {
    // Starting from 0 makes an empty list give 1; the texts 9, 10 and bis give 11.
    long long massimo = 0;
    for (const std::string& n : numeri)
        if (const auto v = LeggiNumeroDocumento(n); v && *v > massimo) massimo = *v;
    return massimo + 1;
}

long long ProssimoNumeroDocumento(db::Connection& c, const TabelleDocumento& t, const NumerazioneLista& n) {
    std::string dove = std::string(" FROM ") + t.testata + " WHERE Storico = false";
    // The series narrows the search only when all three conditions hold; otherwise one sequence
    // runs across the series.
    if (t.numerazione.perSerie && n.fatturazioneMultipla && n.serie) dove += " AND SerieFatturazione = :serie";
    const db::Value serie = n.serie ? db::Value(*n.serie) : db::Value();
    if (!t.numerazione.testo) {
        // Whole numbers: the highest one is the archive's to find.
        auto q = apriQuery(c, "SELECT max(Numero) AS Ultimo" + dove, {{"serie", serie}});
        // max over no documents yields one row holding null, so null counts as 0 and the first
        // number is 1.
        return (q->isEmpty() || q->fields(0).isNull() ? 0 : q->fields(0).asLargeInt()) + 1;
    }
    // An order's number is a text: the highest of those that read as numbers.
    auto q = apriQuery(c, "SELECT Numero" + dove, {{"serie", serie}});
    // Compared as text, 9 would beat 10, so the texts are collected and NumeroSuccessivo compares
    // them as numbers.
    std::vector<std::string> numeri;
    for (q->first(); !q->eof(); q->next()) numeri.push_back(q->fields(0).asString());
    return NumeroSuccessivo(numeri);
}

std::optional<double> QuantitaDaRestituire(long long articolo, const std::string& tipoRiga,
                                           std::optional<double> quantita, const TabellaRighe& righe) {
    if (articolo <= 0 || !MuoveGiacenza(tipoRiga) || !quantita || *quantita == 0) return std::nullopt;
    return MovimentoGiacenza(GiacenzaRestituita(righe), *quantita);
}

EsitoEliminazioneDocumento EliminaDocumento(db::Connection& c, const TabelleDocumento& tipo, long long id) {
    const TabellaRighe& t = tipo.righe;
    const db::Parameters documento{{"documento", db::Value(id)}};
    db::Transaction transazione(c);
    EsitoEliminazioneDocumento esito;
    // The stock to give back is worked out from the stored lines, so this must run before they are
    // deleted.
    if (t.muoveGiacenza) {
        auto righe = apriQuery(c, "SELECT Articolo_ID, TipoRiga, Um FROM " + t.tabella + " WHERE " + t.documento +
                                      " = :documento",
                               {{"documento", db::Value(id)}});
        for (righe->first(); !righe->eof(); righe->next()) {
            std::optional<double> quantita;
            // A null quantity stays empty, and QuantitaDaRestituire then skips the line.
            if (!righe->fields(2).isNull()) quantita = righe->fields(2).asFloat();
            const long long articolo = righe->fields(0).asLargeInt();
            const auto movimento = QuantitaDaRestituire(articolo, righe->fields(1).asString(), quantita, t);
            if (!movimento) continue;
            // Counts only the movements that spostaGiacenza reports as done.
            if (spostaGiacenza(c, articolo, *movimento)) ++esito.articoliMossi;
        }
    }
    esito.righe = c.execute("DELETE FROM " + t.tabella + " WHERE " + t.documento + " = :documento", documento);
    c.execute(std::string("DELETE FROM ") + tipo.testata + " WHERE " + tipo.chiave + " = :documento", documento);
    transazione.commit();
    return esito;
}

std::string OraDdt(int ora, int minuti) {
    char testo[16];
    // Both parts are padded to two digits: 9 and 5 give 09.05.
    std::snprintf(testo, sizeof testo, "%02d.%02d", ora, minuti);
    return testo;
}

}  // namespace sales
