#pragma once
// The checked elements every FatturaPA writer adds: a refused value writes nothing and becomes a problem, in the
// writers' form: «field» (card) reason.
#include <functional>
#include <string>
#include <utility>

#include "fatturapa/document.h"
#include "fatturapa/rows.h"
#include "fatturapa/values.h"

namespace fatturapa {

// The text in capitals (ASCII letters).
std::string Maiuscolo(std::string s);

struct Indirizzo {
    std::string via, numero, cap, comune, provincia, nazione;
};

// The permanent establishment a company or customer row holds (StabileOrganizzazione_Indirizzo, …).
Indirizzo StabileOrganizzazioneDaRiga(const Riga& r);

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
    // An Allegati element of the body: the attachment's row and its file already in Base64.
    void allegato(Nodo body, const Riga& a, const std::string& base64, const std::string& scheda,
                  const std::string& campoNome);

private:
    Segnala segnala_;
    Regole regole_;
};

}  // namespace fatturapa
