/*
 * Checks an invoice body, as the editor shows it, before a save. The tests run in a fixed order
 * and the first that fails gives the message, the field to focus and the page to open; the order
 * therefore decides which fault the user meets first. Optional blocks are checked when their box
 * is ticked, and lengths are counted in characters.
 */
#include "editor/body_checks.h"

#include <algorithm>
#include <cctype>

namespace billora {
namespace {

// Characters, not bytes: the texts are UTF-8.
std::size_t lunghezza(const std::string& s) {
    // UTF-8 continuation bytes have the form 10xxxxxx and are left out of the count: "à" takes two
    // bytes and counts as one.
    return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](unsigned char c) { return (c & 0xC0) != 0x80; }));
}

std::string maiuscolo(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
    return s;
}

// Positions of the tabs in the editor's page control, counted from 0. Moving a tab there means
// changing these numbers too.
constexpr int generali = 0, trasporto = 5, altro = 7;

}  // namespace

std::optional<ControlloFallito> ControllaCorpo(const CorpoMostrato& c) {
    auto fallito = [](std::string messaggio, std::string colonna, int pagina) {
        return std::optional<ControlloFallito>(ControlloFallito{std::move(messaggio), std::move(colonna), pagina});
    };
    if (c.tipoDocumento.empty())
        return fallito("Attenzione manca il tipo di documento", "DatiGenerali_TipoDocumento", generali);
    if (c.divisa.empty()) return fallito("Attenzione manca la Divisa", "DatiGenerali_Divisa", generali);
    if (c.progressivoInvio.empty())
        return fallito("Attenzione manca il progressivo di invio", "DatiTrasmissione_ProgressivoInvio", generali);
    if (c.cliente.empty())
        return fallito("Attenzione manca il Cessionario Committente", "CessionarioCommittente_ID", generali);
    if (c.data.empty()) return fallito("Attenzione manca la Data", "DatiGenerali_Data", generali);
    if (c.numero.empty()) return fallito("Attenzione manca il numero di Documento", "DatiGenerali_Numero", generali);
    // Empty is accepted and so is "si" in lower case, while the stamp duty below wants exactly
    // "SI" and also refuses an empty value.
    if (!c.art73.empty() && maiuscolo(c.art73) != "SI")
        return fallito("Attenzione il solo valore per l'Art.73 e' di SI altrimenti lasciare vuoto!", "Art73", generali);
    if (c.bollo && c.bolloVirtuale != "SI")
        return fallito("Attenzione Il Bollo Virtuale deve essere impostato a SI", "DatiGenerali_DatiBollo_BolloVirtuale",
                       generali);
    // Both boxes must be ticked: the carrier is a part of the transport data.
    if (c.trasporto && c.vettore) {
        if (c.vettoreNazione.empty())
            return fallito("Attenzione manca la Nazionalità del vettore", "Vettore_IdPaese", trasporto);
        if (c.vettorePartitaIva.empty())
            return fallito("Attenzione manca l'identificativo fiscale del vettore", "Vettore_IdCodice", trasporto);
        // One of the three is enough here. The column stays empty because no single field is at
        // fault.
        if (c.vettoreDenominazione.empty() && c.vettoreCognome.empty() && c.vettoreNome.empty())
            return fallito("Attenzione manca la Ragione sociale oppure Nome e Cognome del Vettore", "", trasporto);
        // An empty tax code passes, since it is optional; 10 characters are refused and 11
        // accepted. The title and the EORI code below follow the same pattern with their own
        // limits.
        const std::size_t cf = lunghezza(c.vettoreCodiceFiscale);
        if (cf >= 1 && cf <= 10)
            return fallito("Attenzione il Codice fiscale deve essere di almeno 11 caratteri", "Vettore_CodiceFiscale",
                           trasporto);
        if (lunghezza(c.vettoreTitolo) == 1)
            return fallito("Attenzione il Titolo deve essere di almeno 2 caratteri", "Vettore_Titolo", trasporto);
        const std::size_t eori = lunghezza(c.vettoreEori);
        if (eori >= 1 && eori <= 12)
            return fallito("Attenzione il codice EORI deve essere di almeno 13 caratteri", "Vettore_CodEORI", trasporto);
    }
    // Depends on its own box alone, whatever the state of the transport one.
    if (c.resa) {
        if (c.resaIndirizzo.empty()) return fallito("Attenzione manca l'indirizzo della Resa", "Resa_Indirizzo", trasporto);
        if (c.resaCap.empty()) return fallito("Attenzione manca il CAP della Resa", "Resa_CAP", trasporto);
        if (lunghezza(c.resaCap) == 1)
            return fallito("Attenzione il CAP della Resa deve essere di almeno 2 caratteri", "Resa_CAP", trasporto);
        if (c.resaComune.empty()) return fallito("Attenzione manca il Comune della Resa", "Resa_Comune", trasporto);
        if (c.resaNazione.empty())
            return fallito("Attenzione manca la Nazionalità del comune di Resa", "Resa_Nazione", trasporto);
    }
    if (c.fatturaPrincipale) {
        if (c.numeroPrincipale.empty())
            return fallito("Attenzione manca il numero di fattura principale", "NumeroFatturaPrincipale", altro);
        if (c.dataPrincipale.empty())
            return fallito("Attenzione manca la data di fattura principale", "DataFatturaPrincipale", altro);
    }
    if (c.veicoli) {
        if (c.dataImmatricolazione.empty())
            return fallito("Attenzione manca la data di immatricolazione veicolo", "DatiVeicoli_Data", altro);
        if (c.totalePercorso.empty())
            return fallito("Attenzione manca il totale percorso dal veicolo", "DatiVeicoli_TotalePercorso", altro);
    }
    // No value means that the body passed the checks.
    return std::nullopt;
}

}  // namespace billora
