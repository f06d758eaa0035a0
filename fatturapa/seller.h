#pragma once
// The seller's block (CedentePrestatore) of a FatturaPA file, written once for every program from the values its
// caller reads from its own company row. A refused value writes nothing and becomes a problem, in the writers'
// form: «field» (card) reason.
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "fatturapa/document.h"
#include "fatturapa/rows.h"
#include "fatturapa/values.h"
#include "platform/os/datetime.h"

namespace fatturapa {

struct Indirizzo {
    std::string via, numero, cap, comune, provincia, nazione;
};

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

// The writers' checked elements: a refused value writes nothing and is told to `segnala` as a problem. What
// differs between the programs: the name of the company-name field the problems give, and whether a foreign
// address takes "00000" for a postal code that is not Italian and leaves out a province that is not two capitals.
class Scrittura {
public:
    using Segnala = std::function<void(std::string)>;
    struct Regole {
        std::string campoDenominazione = "Denominazione";
        bool esteroLibero = false;
    };
    Scrittura(Segnala segnala, Regole regole) : segnala_(std::move(segnala)), regole_(std::move(regole)) {}

    void problema(const std::string& campo, const std::string& scheda, const std::string& motivo);
    void testo(Nodo n, const char* el, const std::string& v, Testo t, int min, int max, const std::string& campo,
               const std::string& scheda);
    void opzionale(Nodo n, const char* el, const std::string& v, Testo t, int min, int max,
                   const std::string& campo, const std::string& scheda);
    // Denominazione alone, or Nome and Cognome with Titolo and CodEORI.
    void anagrafica(Nodo parent, const std::string& denominazione, const std::string& nome,
                    const std::string& cognome, const std::string& titolo, const std::string& eori,
                    const std::string& scheda);
    void idFiscale(Nodo n, const std::string& paese, const std::string& codice, const std::string& scheda,
                   const std::string& campoCodice = "Partita IVA");
    void codiceFiscale(Nodo n, const std::string& cf, const std::string& scheda);
    void indirizzo(Nodo n, const Indirizzo& a, const std::string& scheda);

private:
    Segnala segnala_;
    Regole regole_;
};

// The cards the seller's problems point at, and the check of a regime code that is not empty (the reason it is
// refused).
struct SchedeCedente {
    std::string scheda, stabile, rea;
    std::function<std::optional<std::string>(const std::string&)> regimeRifiutato;
};

// The seller as the company row of either archive holds it (the share capital whenever it is not null).
Cedente CedenteDaRiga(const Riga& ditta);

// Fills `n`, the CedentePrestatore element.
void ScriviCedente(Scrittura& w, Nodo n, const Cedente& c, const SchedeCedente& schede);

// The DatiAnagrafici of another party the company row names under `prefisso` (its fiscal representative, the
// third party issuing the file): IdFiscaleIVA when `conIdFiscale`, CodiceFiscale, Anagrafica.
void ScriviAnagraficaDitta(Scrittura& w, Nodo n, const Riga& ditta, const std::string& prefisso, bool conIdFiscale,
                           const std::string& scheda);

}  // namespace fatturapa
