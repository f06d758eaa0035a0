/*
 * Works out the taxable amount and tax for one rate; a rate of zero or below gives no tax.
 */
#include "shared/vat_summary.h"

#include "shared/money.h"

ImportiAliquota IvaDocumentoPerAliquota(double sommaNettiRighe, double aliquotaIva) {
    ImportiAliquota r;
    r.imponibile = ArrotondaEuro(sommaNettiRighe);
    r.imposta = aliquotaIva > 0 ? ArrotondaEuro(aliquotaIva * r.imponibile / 100) : 0;
    return r;
}
