#pragma once
// The checks of an invoice body before it is saved: what the editor shows of each field (a lookup whose value is
// not in its list shows nothing) and the state of the "Includi" boxes; the first check that fails is the answer.
#include <optional>
#include <string>

namespace billora {

struct CorpoMostrato {
    std::string tipoDocumento, divisa, progressivoInvio, cliente, data, numero, art73;
    bool bollo = false;
    std::string bolloVirtuale;
    bool trasporto = false, vettore = false;
    std::string vettoreNazione, vettorePartitaIva, vettoreDenominazione, vettoreNome, vettoreCognome,
        vettoreCodiceFiscale, vettoreTitolo, vettoreEori;
    bool resa = false;
    std::string resaIndirizzo, resaCap, resaComune, resaNazione;
    bool fatturaPrincipale = false;
    std::string numeroPrincipale, dataPrincipale;
    bool veicoli = false;
    std::string dataImmatricolazione, totalePercorso;
};

struct ControlloFallito {
    std::string messaggio;
    // The column of the field to show with the focus; empty when the fault is in no single field.
    std::string colonna;
    // The editor's page that holds it: 0 "Dati Generali", 5 "Trasporto", 7 "Altro".
    int pagina = 0;
};

std::optional<ControlloFallito> ControllaCorpo(const CorpoMostrato& corpo);

}  // namespace billora
