#pragma once
// The totals of a sales invoice from its lines and header values: taxable amount and VAT per rate and nature, VAT
// at each line's exact rate, withholding tax, stamp duty, split payment and the document total. Quotes, orders,
// delivery notes, vouchers and contract rows total their lines by the same rule.
#include <optional>
#include <string>
#include <vector>

namespace sales {

// One document line as the totals read it. A line without quantity adds nothing.
struct RigaTotali {
    std::optional<double> quantita;  // Um
    double prezzo = 0;               // ValoreUnitario
    double sconto = 0;               // Sconto, the line's one discount
    double aliquotaIva = 0;          // AliquotaIva, as stored (10.5 stays 10.5)
    std::string natura;              // the VAT rate's nature code (exempt, not taxable ...), empty for a taxed rate
};

// The options the totals read.
struct OpzioniTotali {
    bool ritenutaAcconto = false;        // withholding tax is in use
    bool marcaDaBolloDocumenti = false;  // stamp duty is added to documents
    double limiteMaxMarcaBollo = 0;      // taxable amount above which the stamp applies
    bool marcaBolloVirtuale = false;
    double importoMarcaBollo = 0;
};

// The header values the totals read.
struct TestataTotali {
    bool ritAccontoAziende = false;    // withholding applies to this document
    double importoMarcaBollo = 0;      // as it stands (typed by hand when stamps are not added by the options)
    bool marcaBolloVirtuale = false;
    bool scissionePagamenti = false;   // split payment: the customer pays the taxable amount and the stamp
};

// Taxable amount and VAT of one rate and nature.
struct RiepilogoIva {
    double aliquotaIva = 0;
    std::string natura;
    double imponibile = 0;  // rounded to cents once, over the group's unrounded line amounts
    double imposta = 0;
};

// What the editor writes back into the header, and the summary the printed invoice shows.
struct TotaliFattura {
    double totImponibile = 0;
    double totImposta = 0;
    double ritenutaAcconto = 0;
    double importoMarcaBollo = 0;
    bool marcaBolloVirtuale = false;
    double totFattura = 0;  // taxable + VAT - withholding + stamp
    double daPagare = 0;    // what the instalments split: taxable + stamp under split payment, else the total
    std::vector<RiepilogoIva> riepilogo;  // in order of rate, then nature
};

// The withholding rate: a fixed 20 percent of the taxable total.
inline constexpr double kAliquotaRitenuta = 20;

TotaliFattura CalcolaTotaliFattura(const std::vector<RigaTotali>& righe, const TestataTotali& testata,
                                   const OpzioniTotali& opzioni);

// What the instalments of a document split, from its stored header values.
double ImportoDaPagare(bool scissionePagamenti, double totImponibile, double importoMarcaBollo, double totFattura);

// A new free line ("Articolo da inserire"): quantity 1 at a unit price of 1, its total with the line's VAT rate.
struct ValoriRigaLibera {
    double quantita = 1, valoreUnitario = 1, totaleImponibile = 1, valoreTotale = 0;
};
ValoriRigaLibera NuovaRigaLibera(double aliquotaIva);

}  // namespace sales
