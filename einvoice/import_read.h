#pragma once
// The reading of a received FatturaPA file, plain or inside its signed envelope, into plain values: the sender,
// the recipient's identity and, for each document body, its general data, lines, linked invoices and payments.
// Nothing here touches the archive; import_store.h writes what is read.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/datetime.h"

namespace einvoice {

struct RigaRicevuta {
    std::optional<long long> numeroRiga;  // NumeroLinea
    std::string descrizione;
    double quantita = 1;  // 1 when the file gives none
    std::string unitaMisura;
    double prezzoUnitario = 0;  // after the surcharges and the discounts given only by amount
    double sconti[4] = {0, 0, 0, 0};
    std::optional<double> totaleImponibile;  // PrezzoTotale
    std::optional<double> aliquotaIva;
    bool ritenuta = false;
    std::string natura;
    std::string riferimentoAmministrazione;
    std::string altriDatiGestionali;  // packed "[TipoDato:…|Testo:|…]]"
    std::string codiceArticolo;       // the first CodiceValore of CodiceArticolo, "" when none
};

struct FatturaCollegata {
    std::string numero;  // IdDocumento
    std::optional<long long> numeroRiga;
    std::optional<os::DateTime> data;
};

struct PagamentoRicevuto {
    std::string condizioni;  // CondizioniPagamento of the block
    std::string beneficiario, modalita, istituto, iban, codice;
    std::optional<os::DateTime> dataRiferimento;
    std::optional<long long> giorni;
    std::optional<os::DateTime> scadenza;
    std::optional<double> importo;
};

// What kind of document a TipoDocumento is on this side.
enum class TipoCorpo { FatturaAcquisto, NotaCreditoFornitore, NonImportato };
TipoCorpo TipoDaCodice(const std::string& tipoDocumento);

struct CorpoRicevuto {
    bool haDatiGenerali = false;  // DatiGenerali with its DatiGeneraliDocumento
    std::string tipoDocumento;
    TipoCorpo tipo = TipoCorpo::NonImportato;
    std::string numero;
    std::optional<os::DateTime> data;
    double ritenuta = 0;  // sum of the ImportoRitenuta
    std::optional<double> importoTotale;  // ImportoTotaleDocumento, as declared
    std::vector<FatturaCollegata> collegate;
    bool haBeniServizi = false;
    std::vector<RigaRicevuta> righe;
    std::vector<PagamentoRicevuto> pagamenti;  // the first DatiPagamento only
};

struct MittenteRicevuto {
    std::string idPaese = "IT", idCodice, codiceFiscale, denominazione, nome, cognome, titolo, codEori;
    std::string indirizzo, numeroCivico, cap, comune, provincia, nazione;
    std::string telefono, fax, email;
    // The name the supplier and its documents take: Denominazione, else Nome and Cognome.
    std::string ragioneSociale() const;
};

struct FileRicevuto {
    bool haTestata = false;
    bool haTrasmissione = false;
    std::string codiceDestinatario, pecDestinatario;
    bool haCedente = false;
    MittenteRicevuto mittente;
    bool haCessionario = false;
    std::string codiceFiscaleCessionario, idCodiceCessionario;
    std::vector<CorpoRicevuto> corpi;
};

// A file read, or why it could not be.
struct LetturaFile {
    std::optional<FileRicevuto> file;
    std::string errore;
};

// The file by its name: one ending in ".p7m" (any case) is a signed envelope, any other plain XML.
LetturaFile LeggiFileRicevuto(const std::string& percorso);
// A plain FatturaPA document. A DTD, an entity declaration or text that is not well-formed UTF-8 is refused;
// nothing is fetched from the network or the disk.
LetturaFile LeggiXmlRicevuto(std::string_view testo);
// The signed content of a CMS/PKCS#7 envelope, DER or Base64 (with or without PEM armour); nullopt with the
// reason in `errore` when the envelope is damaged or holds no content. The signature is not judged.
std::optional<std::string> ContenutoBusta(std::string_view busta, std::string& errore);

// The largest document read: the exchange system delivers files of 5 MB at most, attachments included.
inline constexpr std::size_t DimensioneMassima = 20 * 1024 * 1024;

// The files a user may choose.
inline constexpr const char* FiltroFileRicevuti = "Fatture elettroniche|*.xml;*.p7m";

}  // namespace einvoice
