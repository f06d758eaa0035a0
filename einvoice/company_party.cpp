/*
 * Applies the party rules in a fixed order and returns the first refusal, with its message and the
 * field to focus. It touches neither form nor database, so the editor passes in plain texts and
 * acts on the answer.
 */
#include "einvoice/company_party.h"

namespace einvoice {

namespace {

// Characters, not bytes, of a UTF-8 text.
size_t caratteri(const std::string& testo) {
    size_t n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped: "è" is C3 A8, and only C3
    // is counted, giving 1.
    for (unsigned char c : testo)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Zero is outside the range so that an optional field left empty is not reported as too short.
bool traUnoE(const std::string& testo, size_t massimo) {
    const size_t n = caratteri(testo);
    return n >= 1 && n <= massimo;
}

}  // namespace

std::optional<RifiutoSoggetto> ControllaSoggetto(const DatiSoggetto& d, bool partitaIvaObbligatoria) {
    if (partitaIvaObbligatoria && d.partitaIva.empty())
        return RifiutoSoggetto{"Attenzione manca la Partita Iva", CampoSoggetto::PartitaIva};
    const bool nazioneRichiesta = partitaIvaObbligatoria || !d.partitaIva.empty();
    if (nazioneRichiesta && d.nazione.empty())
        return RifiutoSoggetto{"Attenzione manca la Nazione", CampoSoggetto::Nazione};
    if (d.denominazione.empty() && d.cognome.empty() && d.nome.empty())
        return RifiutoSoggetto{"Attenzione manca la Ragione sociale oppure Nome e Cognome", CampoSoggetto::Nessuno};
    // With a limit of 10, a code of 1 to 10 characters is refused, while an empty one or one of 11
    // passes.
    if (traUnoE(d.codiceFiscale, 10))
        return RifiutoSoggetto{"Attenzione il Codice fiscale deve essere di almeno 11 caratteri",
                               CampoSoggetto::CodiceFiscale};
    if (caratteri(d.titolo) == 1)
        return RifiutoSoggetto{"Attenzione il Titolo deve essere di almeno 2 caratteri", CampoSoggetto::Titolo};
    if (traUnoE(d.eori, 12))
        return RifiutoSoggetto{"Attenzione il codice EORI deve essere di almeno 13 caratteri", CampoSoggetto::Eori};
    return std::nullopt;
}

}  // namespace einvoice
