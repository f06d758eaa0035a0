#pragma once
// The figures of the VAT books from the documents' lines and the cash book's takings: the VAT registers, the
// VAT settlement of a quarter or a month, the balance by account, the account situation and the accounting
// history. Every figure of a document at a rate comes from IvaDocumentoPerAliquota, so a document, its register
// rows, the settlement and the balance agree to the cent.
//
// The rules are plain functions over rows (RigaDocumento, Corrispettivo); Leggi* read the rows of a period.
#include <optional>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/value.h"

namespace accounting {

// Months from `meseDa` to `meseA` of one year, each to the end of its last day.
struct Periodo {
    int anno = 0;
    int meseDa = 1;
    int meseA = 12;
};
Periodo PeriodoTrimestre(int anno, int trimestre);
Periodo PeriodoMese(int anno, int mese);
// "<column> >= #m/1/y# and <column> < #first day after the period#": a date with a time on the last day is in.
std::string CondizionePeriodo(const std::string& colonna, const Periodo& p);
// The same for two dates as typed (dd/mm/yyyy), the end date to the end of its day. Throws db::ConversionError for
// a text that is not a date.
std::string CondizioneDate(const std::string& colonna, const std::string& da, const std::string& a);

enum class Fonte { Acquisti, NoteFornitori, Vendite, NoteClienti };
inline bool Carico(Fonte f) { return f == Fonte::Acquisti || f == Fonte::NoteFornitori; }
inline bool Nota(Fonte f) { return f == Fonte::NoteFornitori || f == Fonte::NoteClienti; }

// One line of a document with what its header says of it.
struct RigaDocumento {
    Fonte fonte = Fonte::Acquisti;
    long long documento = 0;  // fattura.ID
    bool scissione = false;   // the sales document is under split payment
    long long conto = 0;      // ContabilitaConti_ID, 0 when empty
    std::optional<long long> iva;  // Iva_ID, nullopt when empty
    double aliquota = 0;      // AliquotaIva, exact
    std::string natura;       // the rate's Pa_Natura_Codice
    std::string descrizioneIva;
    double netto = 0;         // the line's unrounded net
    // For the listings and the messages.
    std::string descrizione;
    double totaleRigaSalvato = 0;  // ValoreTotale (PrezzoCompleto for purchase lines) as stored
    double imponibileSalvato = 0;  // TotaleImponibile as stored
    db::Value data, dataRegistrazione, num, progressivo;
    std::string numeroCarico, serie, soggetto;
};

// The net of a line: quantity × price less the discounts one after the other, not rounded (sales lines have one
// discount, purchase lines four); 0 without a price.
double NettoRiga(double quantita, double prezzo, double sconto1, double sconto2, double sconto3, double sconto4);

// Every line of the source's documents whose reference date (registration date for purchases, document date for
// sales) meets the condition on `fattura`; stock-unload rows of purchase invoices (Scarico true) left out, an
// empty Scarico counted as false.
std::vector<RigaDocumento> LeggiRighe(db::Connection& c, Fonte fonte, const std::string& condizioneFattura);

// Rates not subject to VAT: the nature code exactly "N2.1" or "N2.2".
bool NonSoggetta(const std::string& natura);

// One register row: one document, account and rate; credit notes negative.
struct RigaRegistro {
    long long documento = 0, conto = 0, iva = 0;
    Fonte fonte = Fonte::Acquisti;
    double imponibile = 0, imposta = 0, totale = 0;
};
// Per document and rate IvaDocumentoPerAliquota; when a rate of a document is booked on several accounts, each
// account takes its rounded share and the last one the rest, so the rows of a document add up to its figures.
// Lines without a VAT rate are left to the caller (SenzaIva).
std::vector<RigaRegistro> RigheRegistro(const std::vector<RigaDocumento>& righe);
std::vector<const RigaDocumento*> SenzaIva(const std::vector<RigaDocumento>& righe);
std::vector<const RigaDocumento*> SenzaConto(const std::vector<RigaDocumento>& righe);
// "Le seguenti ... :" with one line per document line, as the registers refuse them (purchase or sales wording).
std::string ElencoRigheSenzaConto(const std::vector<const RigaDocumento*>& righe);
// The lines left out of a computation for lack of a VAT rate, named to the user; empty when there are none.
std::string ElencoRigheSenzaIva(const std::vector<const RigaDocumento*>& righe);
// The lines the balance cannot put on an account of the chart, named to the user; empty when there are none.
std::string ElencoRigheFuoriBilancio(const std::vector<const RigaDocumento*>& righe);

// The quarter of a date of the period's year, 1 to 4; 0 outside it.
int TrimestreDi(const db::Value& data, int anno);

// A cash-book taking (finanzia with Corrispettivi true).
struct Corrispettivo {
    db::Value data;
    std::optional<long long> iva;
    double aliquota = 0;
    std::string natura, descrizioneIva;
    double lordo = 0;  // Entrata - Uscita
};
std::vector<Corrispettivo> LeggiCorrispettivi(db::Connection& c, const std::string& condizioneData);
// The taking's net and VAT: the net worked back from the gross (four decimals) then IvaDocumentoPerAliquota; a
// rate of 0 or below gives nothing, unless the rate is not subject to VAT, whose gross is all taxable.
struct ImportiCorrispettivo {
    double imponibile = 0, imposta = 0;
};
ImportiCorrispettivo ImportiDelCorrispettivo(const Corrispettivo& c);
// The takings with an amount but no VAT rate, which no settlement row can hold, named to the user; empty for none.
std::string ElencoCorrispettiviSenzaIva(const std::vector<Corrispettivo>& corrispettivi);

// One settlement row: a rate and a kind.
struct RigaChiusura {
    long long iva = 0;
    std::string descrizioneIva;
    bool carico = false, corrispettivi = false;
    double imponibile = 0, imposta = 0;
};
struct Chiusura {
    std::vector<RigaChiusura> righe, righeNonSoggette;  // in order of Iva_ID, then purchases, sales, takings
    double acquistiImponibile = 0, acquistiImposta = 0, venditaImponibile = 0, venditaImposta = 0;
    double corrispettiviImponibile = 0, corrispettiviImposta = 0;
    double acquistiNonSoggetta = 0, venditaNonSoggetta = 0, corrispettiviNonSoggetta = 0;
    double debito = 0, credito = 0;
};
// The settlement of the period from its lines (purchase side and sales side) and takings: per rate the register
// figures summed, credit notes subtracted, split-payment sales left out.
Chiusura CalcolaChiusura(const std::vector<RigaDocumento>& righe, const std::vector<Corrispettivo>& corrispettivi);

// The credit a period carries into the next one: its credit plus what it carried, less its debit, when positive.
double CreditoRiportato(double credito, double riportato, double debito);

// What a settlement period needs of the periods before it.
struct PeriodoChiusura {
    bool mensile = false;
    long long id = 0;
    int anno = 0, periodo = 0;  // Trimestre or Mese
};
// The period's credit carried from the latest earlier period of the same kind; 0 when there is none.
double CreditoDalPeriodoPrecedente(db::Connection& c, const PeriodoChiusura& p);
// Whether another settlement of the same kind has the same year and period.
bool PeriodoGiaPresente(db::Connection& c, const PeriodoChiusura& p);
// Rebuilds the settlement's rows and header totals in one transaction; returns what it stored. The lines without a
// VAT rate that were left out are named in `senzaIva`.
Chiusura RicalcolaChiusura(db::Connection& c, const PeriodoChiusura& p, std::string& senzaIva);
// The year text has four digits; the period lies in 1-4 (quarters) or 1-12 (months).
bool AnnoValido(const std::string& anno);
bool PeriodoValido(bool mensile, int periodo);

// The balance: per account of the chart, costs negative and revenues positive; the takings on the default
// takings account, in a row of their own.
struct RigaBilancio {
    std::optional<long long> conto;
    double importo = 0;
};
struct MovimentoCassa {
    long long conto = 0;
    std::string tipo;  // finanzia.Tipo
    double entrata = 0, uscita = 0;
};
std::vector<RigaBilancio> CalcolaBilancio(const std::vector<long long>& pianoDeiConti,
                                          const std::vector<RigaDocumento>& righe,
                                          const std::vector<Corrispettivo>& corrispettivi,
                                          const std::vector<MovimentoCassa>& movimenti,
                                          std::optional<long long> contoCorrispettivi);
// The cash book's rows other than takings in the condition.
std::vector<MovimentoCassa> LeggiMovimentiCassa(db::Connection& c, const std::string& condizioneData);

// The work tables of this workstation, written in one transaction each.
// The VAT register of the period (purchases when `acquisti`): its rows and four quarter rows.
void ScriviRegistro(db::Connection& c, bool acquisti, const std::vector<RigaRegistro>& righe,
                    const std::vector<RigaDocumento>& documenti, int anno, const std::string& dataInizio,
                    const std::string& nomeComputer);
void ScriviBilancio(db::Connection& c, const std::vector<RigaBilancio>& righe, const std::string& descrizioneData,
                    const std::string& nomeComputer);
// The account situation: the account's lines and cash-book movements of the period.
void ScriviSituazioneConto(db::Connection& c, long long conto, const std::string& da, const std::string& a,
                           const std::string& nomeComputer);
// The history of this workstation's chosen accounts (each once) over the period.
void ScriviStoriaContabilita(db::Connection& c, const std::string& da, const std::string& a,
                             const std::string& nomeComputer);

}  // namespace accounting
