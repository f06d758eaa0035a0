#pragma once
// The rules of the sales invoice list: the filter of its search controls, the numbering of a new invoice from the
// options, and the name of an invoice's exported file.
#include <functional>
#include <optional>
#include <string>

#include "documents/document_kind.h"
#include "documents/numbering.h"

namespace sales {

// What the search controls hold, as typed; a lookup's key when it shows a choice.
struct RicercaFatture {
    std::string daNumero, aNumero;  // "Dal numero", "al numero"
    std::string daData, aData;      // "Dalla Data", "alla Data" (masked day/month/year)
    std::string serie;
    std::optional<long long> cliente, banca, modPagamento;
};

enum class CampoRicercaFatture { Nessuno, DaNumero, ANumero, DaData, AData };

struct FiltroFatture {
    std::string filtro;     // empty for every row of the query
    std::string messaggio;  // why the search cannot run; empty when it can
    CampoRicercaFatture campo = CampoRicercaFatture::Nessuno;
};

inline constexpr const char* kNumeroFatturaNonIntero = "Attenzione il numero della fattura deve essere un numero intero";

// "Num >= n", "Num <= n", "Data >= #d/m/y#", "Data <= #d/m/y#", the series as a text literal (apostrophes
// doubled), "Cliente_ID = k", "Banca_ID = k", "ModPagamento_Id = k", in this order, joined with " and ". A number
// box empty or "*" adds nothing, as does a date typed only in part; a number that is not a whole number or an
// impossible date stops the search with a message naming the box.
FiltroFatture CreaFiltroFatture(const RicercaFatture& r);

// The numbering of a new invoice: history mode numbers within `annoStorico` and asks no series; several series
// only when the company uses them and one was chosen (an empty choice numbers over every series).
Numerazione NumerazioneNuovaFattura(bool storico, int annoStorico, bool fatturazioneMultipla,
                                    const std::optional<std::string>& serieScelta, bool numerazioneUnicaNoteCredito);

// The options a new invoice or credit note of the lists takes.
struct OpzioniNuovaFattura {
    bool numerazioneUnicaNoteCredito = false;
    bool ritenutaAcconto = false;
    long long bancaId = 0, modPagamentoId = 0;
};
OpzioniNuovaFattura LeggiOpzioniNuovaFattura(db::Query& opzioni);

// A new invoice (or with `notaCredito` a credit note) of the list numbered and stored in one write transaction:
// in history mode archived, numbered and dated within the year shown; `completa` gives it the table's defaults.
// Its key.
long long CreaFatturaDellElenco(db::Connection& c, const NuovoDocumento& d, bool notaCredito,
                                const OpzioniNuovaFattura& o, const std::function<void(db::Query&)>& completa);

// The number part of an exported invoice's file name: the number alone without a series, else the number, "_"
// and the series with every character other than a letter or digit written as "%" and its two hex digits, so
// that invoices of different series never share a name and no series leads the file into another folder.
std::string NumeroNelNomeFile(long long num, const std::string& serie);

// "Fattura numero7 del : 05/03/2024".
std::string OggettoEmailFattura(long long num, const std::string& data);

}  // namespace sales
