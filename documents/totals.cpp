/*
 * Adds up document lines into the header totals and a VAT summary. Amounts are summed overall and
 * per rate and nature, and rounded only after the last line; withholding, stamp, total and amount
 * due then follow from the rounded sums.
 */
#include "documents/totals.h"

#include <algorithm>
#include <tuple>

#include "shared/money.h"

namespace sales {

TotaliFattura CalcolaTotaliFattura(const std::vector<RigaTotali>& righe, const TestataTotali& testata,
                                   const OpzioniTotali& opzioni) {
    struct Somma {
        double aliquota;
        std::string natura;
        double netto = 0, iva = 0;
    };
    std::vector<Somma> gruppi;
    double netto = 0, iva = 0;
    for (const RigaTotali& r : righe) {
        if (!r.quantita) continue;
        const double n = CalcolaImponibileRiga(0, *r.quantita, r.prezzo, r.sconto, 0, 0, 0);
        const double v = CalcolaImpostaRiga(0, *r.quantita, r.prezzo, r.aliquotaIva, r.sconto, 0, 0, 0);
        netto += n;
        iva += v;
        // Both rate and nature must match exactly, so two natures at rate 0 stay separate groups,
        // as do 10 and 10.5.
        auto g = std::find_if(gruppi.begin(), gruppi.end(),
                              [&](const Somma& s) { return s.aliquota == r.aliquotaIva && s.natura == r.natura; });
        if (g == gruppi.end()) g = gruppi.insert(gruppi.end(), Somma{r.aliquotaIva, r.natura});
        g->netto += n;
        g->iva += v;
    }

    TotaliFattura t;
    // Rounding the sum matters: two lines of 10.004 give 20.01, while rounding each first would
    // give 20.00.
    t.totImponibile = ArrotondaEuro(netto);
    t.totImposta = ArrotondaEuro(iva);
    t.ritenutaAcconto = opzioni.ritenutaAcconto && testata.ritAccontoAziende
                            ? ArrotondaEuro(t.totImponibile * 0.01 * kAliquotaRitenuta)
                            : 0;
    t.importoMarcaBollo = testata.importoMarcaBollo;
    t.marcaBolloVirtuale = testata.marcaBolloVirtuale;
    if (opzioni.marcaDaBolloDocumenti) {
        // The limit itself is still free of stamp: with a limit of 50, a taxable 50.00 sets the
        // amount to 0 and 50.01 takes the option's amount. With the option off, the header's
        // amount stays.
        if (opzioni.limiteMaxMarcaBollo < t.totImponibile) {
            t.marcaBolloVirtuale = opzioni.marcaBolloVirtuale;
            t.importoMarcaBollo = opzioni.importoMarcaBollo;
        } else {
            t.importoMarcaBollo = 0;
        }
    }
    t.totFattura = t.totImponibile + t.totImposta - t.ritenutaAcconto + t.importoMarcaBollo;
    // With taxable 100, VAT 22, stamp 2 and no withholding the total is 124; split payment makes
    // 102 due.
    t.daPagare = ImportoDaPagare(testata.scissionePagamenti, t.totImponibile, t.importoMarcaBollo, t.totFattura);

    std::sort(gruppi.begin(), gruppi.end(), [](const Somma& a, const Somma& b) {
        return std::tie(a.aliquota, a.natura) < std::tie(b.aliquota, b.natura);
    });
    for (const Somma& g : gruppi)
        t.riepilogo.push_back({g.aliquota, g.natura, ArrotondaEuro(g.netto), ArrotondaEuro(g.iva)});
    return t;
}

double ImportoDaPagare(bool scissionePagamenti, double totImponibile, double importoMarcaBollo, double totFattura) {
    return scissionePagamenti ? totImponibile + importoMarcaBollo : totFattura;
}

ValoriRigaLibera NuovaRigaLibera(double aliquotaIva) {
    ValoriRigaLibera r;
    r.valoreTotale = CalcolaTotaleRiga(1, r.quantita, r.valoreUnitario, aliquotaIva, 0, 0, 0, 0);
    return r;
}

}  // namespace sales
