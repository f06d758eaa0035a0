/*
 * Turns the search boxes of the invoice list into a filter text and prepares new documents created
 * from that list. The search part checks each box in turn and stops at the first invalid one,
 * returning a message and the field instead of a filter. The creation part works out the numbering
 * and the date, then leaves the insertion to CreaFatturaNumerata. Two small functions build texts
 * for a file name and an e-mail subject.
 */
#include "sales/invoice_list.h"

#include <cctype>
#include <cstdio>

#include "platform/db/query.h"
#include "platform/os/datetime.h"
#include "platform/os/format.h"
#include "shared/date_box.h"
#include "shared/text_helpers.h"

namespace sales {

namespace {

// A complete date written back day/month/year from its value, so that nothing typed reaches the filter as such.
std::string DataNelFiltro(const std::string& testo) {
    // The result of strToDate is used without a test, so the text must already be a complete valid
    // date; the one caller makes sure of it by checking for StatoData::Completa.
    const os::DateParts d = os::decode(*os::strToDate(testo));
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d", d.day, d.month, d.year);
    return buffer;
}

}  // namespace

// Numbers 10 to 20 for customer 7 give "Num >= 10 and Num <= 20 and Cliente_ID = 7". If no box is
// filled the filter is empty and there is no error.
FiltroFatture CreaFiltroFatture(const RicercaFatture& r) {
    FiltroFatture esito;
    std::string& f = esito.filtro;
    // Adds " and " only when something is already there, so any box may be the first one filled.
    auto aggiungi = [&f](const std::string& criterio) {
        if (!f.empty()) f += " and ";
        f += criterio;
    };
    const struct {
        const std::string& testo;
        const char* criterio;
        CampoRicercaFatture campo;
    } numeri[] = {{r.daNumero, "Num >= ", CampoRicercaFatture::DaNumero},
                  {r.aNumero, "Num <= ", CampoRicercaFatture::ANumero}};
    for (const auto& n : numeri) {
        // An empty box and "*" both mean no limit.
        if (n.testo.empty() || n.testo == "*") continue;
        const std::optional<long long> numero = LeggiNumeroDocumento(n.testo);
        // Criteria already collected are dropped, so a half-built filter never goes out with an
        // error. The number is rewritten from its parsed value, not from the typed text.
        if (!numero) return {"", kNumeroFatturaNonIntero, n.campo};
        aggiungi(n.criterio + std::to_string(*numero));
    }
    const struct {
        const std::string& testo;
        const char* criterio;
        CampoRicercaFatture campo;
    } date[] = {{r.daData, "Data >= #", CampoRicercaFatture::DaData},
                {r.aData, "Data <= #", CampoRicercaFatture::AData}};
    for (const auto& d : date) {
        const LetturaData data = LeggiCasellaData(d.testo);
        if (data.stato == StatoData::NonValida) return {"", MessaggioDataErrata(data), d.campo};
        // Any state other than NonValida and Completa adds no criterion and raises no error.
        if (data.stato == StatoData::Completa) aggiungi(d.criterio + DataNelFiltro(data.testo) + "#");
    }
    if (!r.serie.empty() && r.serie != "*") aggiungi("SerieFatturazione = '" + DuplicaApici(r.serie) + "'");
    const std::pair<const std::optional<long long>&, const char*> chiavi[] = {
        {r.cliente, "Cliente_ID = "}, {r.banca, "Banca_ID = "}, {r.modPagamento, "ModPagamento_Id = "}};
    for (const auto& [chiave, criterio] : chiavi)
        if (chiave) aggiungi(criterio + std::to_string(*chiave));
    return esito;
}

// History mode wins over multiple series: the year is then kept and the series ignored. Outside it
// the year is 0, and an empty series leaves n.serie unset.
Numerazione NumerazioneNuovaFattura(bool storico, int annoStorico, bool fatturazioneMultipla,
                                    const std::optional<std::string>& serieScelta, bool numerazioneUnicaNoteCredito) {
    Numerazione n;
    n.storico = storico;
    n.annoStorico = storico ? annoStorico : 0;
    n.numerazioneUnicaNoteCredito = numerazioneUnicaNoteCredito;
    if (!storico && fatturazioneMultipla) {
        n.fatturazioneMultipla = true;
        if (serieScelta && !serieScelta->empty()) n.serie = serieScelta;
    }
    return n;
}

OpzioniNuovaFattura LeggiOpzioniNuovaFattura(db::Query& opzioni) {
    return {.numerazioneUnicaNoteCredito = opzioni.fieldByName("NumerazioneUnicaNoteCredito").asBoolean(),
            .ritenutaAcconto = opzioni.fieldByName("RitenutaAcconto").asBoolean(),
            .bancaId = opzioni.fieldByName("Bank_ID").asLargeInt(),
            .modPagamentoId = opzioni.fieldByName("ModPagamento_Id").asLargeInt()};
}

long long CreaFatturaDellElenco(db::Connection& c, const NuovoDocumento& d, bool notaCredito,
                                const OpzioniNuovaFattura& o, const std::function<void(db::Query&)>& completa) {
    Numerazione n = NumerazioneNuovaFattura(d.storico, d.annoStorico, d.perSerie, d.serie,
                                            o.numerazioneUnicaNoteCredito);
    n.notaCredito = notaCredito;
    NuovaFattura v;
    // With today 10/03/2026, history year 2024 gives 31/12/2024, while history year 2026 or normal
    // mode gives today.
    const os::DateTime oggi = os::dateOf(d.adesso);
    // In history mode the document belongs to the year shown, whose numbers it follows.
    v.data = !d.storico || os::decode(oggi).year == d.annoStorico ? oggi : os::encodeDate(d.annoStorico, 12, 31);
    v.ritAccontoAziende = o.ritenutaAcconto;
    v.bancaId = o.bancaId;
    v.modPagamentoId = o.modPagamentoId;
    return CreaFatturaNumerata(c, n, v, completa).id;
}

// Number 12 with series "A/1" gives "12_A%2F1". The characters "_" and "%" in a series are escaped
// too, so different series cannot end in the same name.
std::string NumeroNelNomeFile(long long num, const std::string& serie) {
    std::string testo = std::to_string(num);
    if (serie.empty()) return testo;
    testo += '_';
    static const char cifre[] = "0123456789ABCDEF";
    // The unsigned type matters: isalnum needs a non-negative value, and the shift below must give
    // an index from 0 to 15.
    for (unsigned char c : serie) {
        // The limit at 0x80 keeps only ASCII letters and digits whatever the locale, so each byte
        // of an accented UTF-8 letter is escaped separately.
        if (std::isalnum(c) && c < 0x80) {
            testo += static_cast<char>(c);
        } else {
            testo += '%';
            testo += cifre[c >> 4];
            testo += cifre[c & 15];
        }
    }
    return testo;
}

std::string OggettoEmailFattura(long long num, const std::string& data) {
    return "Fattura numero" + std::to_string(num) + " del : " + data;
}

}  // namespace sales
