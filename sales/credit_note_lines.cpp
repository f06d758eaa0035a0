/*
 * Supplies the description of the credit note's line table and assembles the import's options,
 * taking the totals' part from LeggiOpzioniTotali and the rest from the opzioni table.
 */
#include "sales/credit_note_lines.h"

#include "documents/document_tables.h"
#include "documents/document_totals.h"
#include "documents/query_open.h"
#include "platform/db/query.h"

namespace sales {

const TabellaRighe& RigheNotaCredito() { return TabelleNotaCredito().righe; }

OpzioniImportazione LeggiOpzioniImportazioneNotaCredito(db::Connection& c) {
    OpzioniImportazione o;
    o.totali = LeggiOpzioniTotali(c);
    auto q = apriQuery(c, "SELECT * FROM opzioni");
    // Without an options row the three accounts stay 0 and both switches stay off, but the totals'
    // options read above are kept.
    if (q->isEmpty()) return o;
    o.conti.merce = q->fieldByName("conto_ID_Predefinito_su_NoteCreditoVendita_Merce").asLargeInt();
    o.conti.speseIncasso = q->fieldByName("conto_ID_Predefinito_su_NoteCreditoVendita_SpeseIncasso").asLargeInt();
    o.conti.speseTrasporto = q->fieldByName("conto_ID_Predefinito_su_NoteCreditoVendita_SpeseTrasporto").asLargeInt();
    o.incrementaNumeroRiga = q->fieldByName("IncrementaNumeroRigaArticoli").asBoolean();
    o.duplicaPrimaNota = q->fieldByName("DuplicaFatturazioneInPrimaNota").asBoolean();
    return o;
}

}  // namespace sales
