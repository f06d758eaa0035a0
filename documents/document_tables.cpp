/*
 * Describes each kind of document as one constant record that the lists, line operations and
 * totals read instead of branching on the kind. Each record is a local static, built at the first
 * call and returned by reference, so callers may keep the reference. Members a record leaves out
 * take the defaults of their struct, so only what differs from the common case is written.
 */
#include "documents/document_tables.h"

namespace sales {

// Naming a ritenuta column is what switches the withholding tax on in CalcolaTotaliDocumento;
// there is no separate flag. The lines leave stock alone.
const TabelleDocumento& TabellePreventivo() {
    static const TabelleDocumento t{
        .testata = "PreventiTestata",
        .chiave = "Id",
        .righe = {.tabella = "PreventiRighe", .chiave = "Id", .documento = "Prev_ID",
                  .tipoDocumento = tipo_documento::Preventivo, .muoveGiacenza = false},
        .totali = {.totale = "TotalePreventivo", .ritenuta = "RitenutaAcconto"}};
    return t;
}

const TabelleDocumento& TabelleOrdineCliente() {
    static const TabelleDocumento t{
        .testata = "OrdiniClientiTestata",
        .chiave = "Id",
        .righe = {.tabella = "OrdiniClientiRighe", .chiave = "ID", .documento = "Ordine_ID",
                  .tipoDocumento = tipo_documento::OrdineCliente, .muoveGiacenza = false},
        .numerazione = {.testo = true, .interno = true},
        .totali = {.totale = "TotaleOrdine"}};
    return t;
}

// The quantita column makes RicalcolaTotali write the text of the goods' quantity besides the
// amounts.
const TabelleDocumento& TabelleDdt() {
    static const TabelleDocumento t{
        .testata = "Ddt",
        .chiave = "ID",
        .righe = {.tabella = "DDTRighe", .chiave = "ID", .documento = "DDT_ID", .tipoDocumento = tipo_documento::Ddt,
                  .direzioneGiacenza = GiacenzaInUscita},
        .numerazione = {.perSerie = true},
        .totali = {.totale = "TotDDT", .quantita = "Quantita"}};
    return t;
}

// The party column is spelt out because this header's name for it differs from the default.
const TabelleDocumento& TabelleBuono() {
    static const TabelleDocumento t{
        .testata = "TotaliCo",
        .chiave = "Id",
        .righe = {.tabella = "Conti", .chiave = "IDX", .documento = "Testata_ID", .tipoDocumento = tipo_documento::Buono,
                  .direzioneGiacenza = GiacenzaInUscita},
        .parte = "Cliente_Id",
        .totali = {.totale = "TotFattura"}};
    return t;
}

const TabelleDocumento& TabelleFattura() {
    static const TabelleDocumento t{
        .testata = "fattura",
        .chiave = "Id",
        .righe = {.tabella = "fattdett", .chiave = "IDX", .documento = "NumFatt",
                  .tipoDocumento = tipo_documento::FatturaVendita, .direzioneGiacenza = GiacenzaInUscita,
                  .importazioniFattura = true},
        .totali = {.totale = "TotFattura", .ritenuta = "RitenutaAcconto"}};
    return t;
}

// Shares the header table with TabelleFattura, so a header key alone does not tell which lines
// belong to it: these are linked by NotaCredito_ID, an invoice's by NumFatt. Stock moves the
// opposite way, inwards.
const TabelleDocumento& TabelleNotaCredito() {
    static const TabelleDocumento t{
        .testata = "fattura",
        .chiave = "Id",
        .righe = {.tabella = "NotaCreditoRighe", .chiave = "IDX", .documento = "NotaCredito_ID",
                  .tipoDocumento = tipo_documento::NotaCreditoCliente, .direzioneGiacenza = GiacenzaInEntrata},
        .totali = {.totale = "TotFattura", .ritenuta = "RitenutaAcconto"}};
    return t;
}

// No total column is named, so this record must not be handed to RicalcolaTotali, which writes the
// total without testing for one.
const TabelleDocumento& TabelleContratto() {
    static const TabelleDocumento t{
        .testata = "ContrattiTestata",
        .chiave = "Id",
        .righe = {.tabella = "ContrattiRighe", .chiave = "IDX", .documento = "Testata_ID",
                  .tipoDocumento = tipo_documento::Contratto, .direzioneGiacenza = GiacenzaInUscita}};
    return t;
}

// The voucher's case leaves the switch and shares the final return, which also gives every path a
// value. A kind added to the enum needs a case of its own, or it would get the voucher's record.
const TabelleDocumento& TabelleDi(DocumentoVendita tipo) {
    switch (tipo) {
        case DocumentoVendita::Preventivo: return TabellePreventivo();
        case DocumentoVendita::OrdineCliente: return TabelleOrdineCliente();
        case DocumentoVendita::Ddt: return TabelleDdt();
        case DocumentoVendita::Buono: break;
    }
    return TabelleBuono();
}

}  // namespace sales
