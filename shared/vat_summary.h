#pragma once
// The VAT of one document at one rate, stated once for every place that shows it: the document's totals, its
// FatturaPA summary (DatiRiepilogo), the VAT registers, the VAT settlement and the balance. The taxable amount is
// the sum of the lines' unrounded nets brought to cents once; the VAT is the exact rate (10.5 stays 10.5) of that
// rounded amount, brought to cents. A negative line lowers both.
struct ImportiAliquota {
    double imponibile = 0;
    double imposta = 0;
};

ImportiAliquota IvaDocumentoPerAliquota(double sommaNettiRighe, double aliquotaIva);
