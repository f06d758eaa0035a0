#pragma once
// The two parties of the company's electronic invoices kept on the company row, the fiscal representative and the
// intermediary that issues invoices for the company: the checks of their editors, as plain rules.
#include <optional>
#include <string>

namespace einvoice {

// What the editor's fields hold.
struct DatiSoggetto {
    std::string partitaIva;
    std::string nazione;  // the country shown, empty when none
    std::string codiceFiscale;
    std::string denominazione;
    std::string cognome;
    std::string nome;
    std::string titolo;
    std::string eori;
};

enum class CampoSoggetto { Nessuno, PartitaIva, Nazione, CodiceFiscale, Titolo, Eori };

struct RifiutoSoggetto {
    std::string messaggio;
    CampoSoggetto campo;  // where the focus goes
};

// The first check the party fails, or nothing. The representative needs a VAT number and always a country; the
// intermediary may have no VAT number, and needs a country only with one.
std::optional<RifiutoSoggetto> ControllaSoggetto(const DatiSoggetto& dati, bool partitaIvaObbligatoria);

}  // namespace einvoice
