#pragma once
// The company's blocks of a FatturaPA file (the seller, CedentePrestatore, and the other parties the company row
// names), written once for every program from the values its caller reads from its own company row.
#include <functional>
#include <optional>
#include <string>

#include "fatturapa/writing.h"
#include "platform/os/datetime.h"

namespace fatturapa {

struct Cedente {
    std::string paese, partitaIva, codiceFiscale;
    std::string denominazione, nome, cognome, titolo, eori;
    std::string albo, provinciaAlbo, numeroAlbo;
    std::optional<os::DateTime> dataAlbo;
    std::string regimeFiscale;
    Indirizzo sede;
    std::optional<Indirizzo> stabileOrganizzazione;
    bool rea = false;
    std::string reaUfficio, reaNumero, reaSocioUnico, reaStatoLiquidazione;
    std::optional<double> capitaleSociale;
    bool contatti = false;
    std::string telefono, fax, email;
    std::string riferimentoAmministrazione;
};

// The cards the seller's problems point at, and the check of a regime code that is not empty (the reason it is
// refused).
struct SchedeCedente {
    std::string scheda, stabile, rea;
    std::function<std::optional<std::string>(const std::string&)> regimeRifiutato;
};

// IdTrasmittente: the company's country and its VAT number, or its tax code in capitals where the company row
// transmits under it (Trasmissione_CodFisc).
void ScriviIdTrasmittente(Scrittura& w, Nodo n, const Riga& ditta, const std::string& scheda);

// The seller as the company row of either archive holds it (the share capital whenever it is not null).
Cedente CedenteDaRiga(const Riga& ditta);

// Fills `n`, the CedentePrestatore element.
void ScriviCedente(Scrittura& w, Nodo n, const Cedente& c, const SchedeCedente& schede);

// The DatiAnagrafici of another party the company row names under `prefisso` (its fiscal representative, the
// third party issuing the file): IdFiscaleIVA when `conIdFiscale`, CodiceFiscale, Anagrafica.
void ScriviAnagraficaDitta(Scrittura& w, Nodo n, const Riga& ditta, const std::string& prefisso, bool conIdFiscale,
                           const std::string& scheda);

}  // namespace fatturapa
