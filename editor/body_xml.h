#pragma once
// The FatturaPA file of one invoice body, as a plain function of its stored rows: the header from the company and
// the customer, the body from the invoice row and its blocks, the attachments encoded in memory. Whatever would
// give a file that the schema or the exchange system refuses (an empty required element, an unknown code, a
// line reference to no line, a summary that disagrees with the lines, a line total that is not its price by its
// quantity …) stops the writing, each problem naming its block and field.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "fatturapa/document.h"
#include "fatturapa/rows.h"
#include "platform/db/connection.h"

namespace billora {

using fatturapa::Riga;

using fatturapa::DimensioneMassimaFile;

// A block's row with the numbers of the lines it refers to.
struct RigaRiferita {
    Riga riga;
    std::vector<Riga> riferimenti;
};

struct LineaCorpo {
    Riga riga;
    std::vector<Riga> codici, sconti, altri;
};

struct PagamentoCorpo {
    Riga riga;
    std::vector<Riga> dettagli;
};

struct CorpoFattura {
    Riga corpo;                   // PA_FE_Body
    Riga ditta;
    std::optional<Riga> cliente;  // none when the invoice's customer is not in the main archive
    std::vector<Riga> ritenute, casse, sconti, causali, sal, riepiloghi, allegati;
    std::vector<RigaRiferita> ordini, contratti, convenzioni, ricezioni, fattureCollegate, ddt;
    std::vector<LineaCorpo> linee;
    std::vector<PagamentoCorpo> pagamenti;
    // The FatturaPA code lists of the archives, by list ("Natura", "TipoCassa", …); a list the archives do not
    // hold is not checked.
    std::map<std::string, std::set<std::string>> codici;
};

// The invoice of that key with every row it names, as stored; nullopt when there is no such invoice.
std::optional<CorpoFattura> LeggiCorpo(db::Connection& archivioPa, db::Connection& principale, long long id);

struct ProblemaCorpo {
    std::string testo;
    // The export stops on it alone, with its own message: the customer not found, no lines, no summary, an
    // attachment's file gone.
    bool bloccante = false;
};

struct FileCorpo {
    std::unique_ptr<fatturapa::Documento> documento;  // null when a problem stopped it
    std::vector<ProblemaCorpo> problemi;
};

FileCorpo ScriviCorpo(const CorpoFattura& c);

// The proposed file name: country, sender code, "_" and the first five characters of the progressive, filled
// with zeros on the left to five ("IT01234567890_00007.xml").
std::string NomeFileCorpo(const Riga& ditta, const Riga& corpo);

// The recipient code the file carries: the office code of a public administration, "0000000" for a customer
// without a code, else the first seven characters of its code.
std::string CodiceDestinatarioCorpo(const Riga& cliente);

inline constexpr const char* MancaCliente = "Non e' possibile trovare il cliente legato alla fattura!";
inline constexpr const char* MancanoLinee = "Attenzione mancano le Righe di dettaglio della fattura! Prego inserirle";
inline constexpr const char* MancaRiepilogo =
    "Attenzione mancano le Righe di riepilogo della fattura! Prego inserirle";
inline constexpr const char* AllegatoMancante = "Attenzione non è più presente il file allegato : ";

}  // namespace billora
