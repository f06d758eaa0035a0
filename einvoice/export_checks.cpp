/*
 * Checks a sales document before its export and answers with text instead of dialogs, so the
 * caller decides what to show. One check looks at the customer's identifiers and returns the
 * message that stops the run, or nothing. Another works out each line again, adds the results up
 * and compares them with the stored amounts, gathering the differences in one report. Neither
 * changes the rows it reads.
 */
#include "einvoice/export_checks.h"

#include "einvoice/invoice_xml.h"
#include "shared/money.h"

namespace einvoice {

namespace {

// Goes through db::Value so that the amounts in the report take the database layer's own text
// form.
std::string numeroTesto(double v) { return db::Value(v).asString(); }

}  // namespace

std::string MancanoRighe(bool notaCredito) {
    return notaCredito ? "Attenzione mancano le Righe di dettaglio della nota di credito! Prego inserirle"
                       : "Attenzione mancano le Righe di dettaglio della fattura! Prego inserirle";
}

std::optional<std::string> ControlloCliente(const Riga& c) {
    if (c.si("PubblicaAmministrazione") && c.testo("CodiceUnivocoUfficio").empty())
        return "Attenzione ! Nella scheda anagrafica del Cliente della fattura non è impostato il Codice Univoco "
               "Ufficio, necessario per le fatture elettroniche ! Prego impostarlo nella scheda anagrafica !";
    const std::string paese = c.testo("IdPaese");
    // An empty country counts as Italian, so a customer whose IdPaese was never filled in still
    // has to pass the test below.
    const bool estero = !paese.empty() && paese != "IT";
    // The message needs all of these at once: a customer without a VAT number passes even with no
    // recipient code and no certified address.
    if (!c.si("PubblicaAmministrazione") && !estero && CodiceSdiValido(c).empty() && c.testo("Pec").empty() &&
        !c.testo("Iva").empty())
        return "Attenzione ! Nella scheda anagrafica del Cliente della fattura non è impostato la pec o il codice "
               "sdi. Necessarii per le fatture elettroniche verso i privati! Prego impostarlo nella scheda "
               "anagrafica !";
    return std::nullopt;
}

std::string VerificaCoerenza(const DatiFattura& d) {
    std::string report;
    double netti = 0, imposte = 0;
    for (const Riga& r : d.righe) {
        const double q = r.numero("Um"), p = r.numero("ValoreUnitario"), s = r.numero("Sconto");
        const double netto = CalcolaImponibileRiga(0, q, p, s, 0, 0, 0);
        const double imposta = CalcolaImpostaRiga(0, q, p, r.numero("AliquotaIva"), s, 0, 0, 0);
        if (r.numero("TotaleImponibile") != netto)
            report += "La riga numero:" + std::to_string(r.intero("NumeroRiga")) + " ha un imponibile di : " +
                      numeroTesto(r.numero("TotaleImponibile")) + " diverso da quello calcolato: " +
                      numeroTesto(netto) + "\n";
        // The totals add up the recalculated lines, not the stored ones, so a wrong stored line
        // cannot distort the figures the document totals are compared with.
        netti += netto;
        imposte += imposta;
    }
    // Summing doubles leaves tiny residues (0.1 + 0.2 gives 0.30000000000000004), so the sums are
    // rounded before the comparison with the stored totals.
    netti = ArrotondaEuro(netti);
    imposte = ArrotondaEuro(imposte);
    const Riga& doc = d.documento;
    if (doc.numero("TotImponibile") != netti)
        report += "Il totale imponibile della fattura: ha un imponibile di : " + numeroTesto(doc.numero("TotImponibile")) +
                  " diverso da quello calcolato: " + numeroTesto(netti) + "\n";
    if (doc.numero("TotImposta") != imposte)
        report += "Il totale imposta della fattura: ha un valore di : " + numeroTesto(doc.numero("TotImposta")) +
                  " diverso da quello calcolato: " + numeroTesto(imposte) + "\n";
    // Stamp duty 2, net 100, tax 22 and withholding 20 give an expected total of 104.
    const double atteso =
        ArrotondaEuro(doc.numero("ImportoMarcaBollo") + netti + imposte - doc.numero("RitenutaAcconto"));
    if (ArrotondaEuro(doc.numero("TotFattura")) != atteso)
        report += "Il totale della fattura: ha un valore di : " + numeroTesto(doc.numero("TotFattura")) +
                  " diverso da quello calcolato: " + numeroTesto(atteso) + "\n";
    return report;
}

}  // namespace einvoice
