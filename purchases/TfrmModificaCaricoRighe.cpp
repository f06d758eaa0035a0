/*
 * Ties the shared purchase line editor to the rows of purchase invoices and turns what is typed
 * into a stored line. The path runs through valori(), which brings the controls' text into the row
 * and copies its columns into a plain structure; from that structure the price calculation derives
 * a unit value, and the save hands it to SalvaRigaCarico. The row itself is not posted: after a
 * successful save its pending edit is cancelled and the rows are read again. The flags rifiutata
 * and modified tell how the save ended, and the invoice editor, looked up by form name, recomputes
 * its totals last.
 */
#include "purchases/TfrmModificaCaricoRighe.h"

#include <initializer_list>
#include <optional>
#include <string>

#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "shared/Tform_DB.h"
#include "shared/record_persistence.h"

TfrmModificaCaricoRighe* frmModificaCaricoRighe = nullptr;

namespace {

// Opens the options on first use and reads one flag; with no options row the answer is false, so
// an option that was not stored counts as switched off.
bool opzione(const char* colonna) {
    db::Query& o = form_DB->TableOpzioni;
    if (!o.active()) o.open();
    return !o.isEmpty() && o.fieldByName(colonna).asBoolean();
}

}  // namespace

// The datasets are taken from form_DB while the base is being built, so form_DB must exist before
// this form. PrezzoCompleto is declared as the total's column, and BitBtn1Click reads the same
// column: the two must change together.
TfrmModificaCaricoRighe::TfrmModificaCaricoRighe(ui::Application& app)
    : purchases::EditorRigheAcquisto(app, {.nome = "frmModificaCaricoRighe",
                                           .titolo = "Modifica righe fatture in Carico",
                                           .aiuto = 19910,
                                           .righe = form_DB->TableMovimentiCarico,
                                           .sorgente = form_DB->SourceMovimentiCarico,
                                           .colonnaTotale = "PrezzoCompleto",
                                           .quantitaVuota = 0,
                                           .etichettaImponibile = {"Label10", "Totale Imponibile"},
                                           .etichettaConto = {"Label15", "Contabilità conto"},
                                           .omaggio = true,
                                           .reparto = true}) {
    // Hidden, but its handler still runs: controllaUscita calls the same btnControlloClick.
    btnControllo.setVisible(false);
    btnControllo.onClick = [this] { btnControlloClick(); };
    DBEdit10.money = DBEdit4.money = true;
    DBEdit1.bounds.width = 320;
    for (ui::Control* c : std::initializer_list<ui::Control*>{&DBLookupComboBox1, &DBLookupComboBox5,
                                                             &DBLookupComboBox10})
        c->bounds.width = 280;
    BitBtn1.hint = "Calcola il Valore Unitario e l'Imponibile";
    BitBtn1.tabStop = BitBtn2.tabStop = false;
}

// Gives null both when no form has that name and when the form found is not a LinesDocumentEditor,
// so callers test the result before using it.
LinesDocumentEditor* TfrmModificaCaricoRighe::editore() {
    return dynamic_cast<LinesDocumentEditor*>(application().findForm("frmCarico"));
}

// Needs a current row, which callers make sure of with conRiga(). updateRecord comes before the
// reads, otherwise the text of the control still being edited would be missed. The quantity stays
// optional, so that an empty one can be told from a typed 0.
purchases::RigaCaricoDaSalvare TfrmModificaCaricoRighe::valori() {
    db::Query& r = riga();
    r.updateRecord();
    purchases::RigaCaricoDaSalvare v;
    v.id = chiave("ID");
    v.fatturaId = r.fieldByName("Fattura_ID").asLargeInt();
    v.numeroRiga = chiave("NumeroRiga");
    v.codice = r.fieldByName("Codice").asString();
    v.descrizione = r.fieldByName("Descrizione").asString();
    v.quantita = campo("Um");
    v.valoreUnitario = valore("ValoreUnitario");
    const char* sconti[4] = {"Sconto", "Sconto2", "Sconto3", "Sconto4"};
    for (int k = 0; k < 4; ++k) v.sconti[k] = valore(sconti[k]);
    v.ivaId = chiave("Iva_ID");
    v.aliquotaIva = valore("AliquotaIva");
    v.reparto = r.fieldByName("Reparto").asString();
    v.omaggio = r.fieldByName("Omaggio").asBoolean();
    v.contoId = chiave("ContabilitaConti_ID");
    v.articoloId = chiave("Articolo_ID");
    v.tipoRiga = r.fieldByName("TipoRiga").asString();
    return v;
}

void TfrmModificaCaricoRighe::BitBtn1Click() {
    if (!conRiga()) return;
    modified = true;
    const purchases::RigaCaricoDaSalvare v = valori();
    db::Query& o = form_DB->TableOpzioni;
    // The rate from the options is a fallback for a line whose own rate is null. A line rate of 0
    // is not null and wins: with 22 in the options and 0 on the line, the calculation uses 0.
    double aliquota = !o.active() || o.isEmpty() ? 0 : o.fieldByName("AliquotaIva").asFloat();
    if (!riga().fieldByName("AliquotaIva").isNull()) aliquota = v.aliquotaIva;
    double sconti[4];
    // Negative discounts are taken as 0, and so is a quantity that is missing or negative: a
    // quantity of -3 enters the calculation as 0, while the row keeps what was typed.
    for (int k = 0; k < 4; ++k) sconti[k] = v.sconti[k] > 0 ? v.sconti[k] : 0;
    const double quantita = v.quantita.value_or(0) > 0 ? *v.quantita : 0;
    if (!campo("PrezzoCompleto")) return avviso(purchases::kMancaValoreIvato);
    const std::optional<double> unitario =
        purchases::ValoreUnitarioDaTotale(quantita, valore("PrezzoCompleto"), aliquota, sconti);
    if (!unitario) return avviso(purchases::kScontoTroppoAlto);
    // Reached after both refusals, so a missing total or an impossible discount leaves the amounts
    // alone. The taxable amount is worked out from the new unit value with the same cleaned
    // quantity and discounts, which keeps the two columns consistent.
    riga().edit();
    riga().fieldByName("ValoreUnitario").setAsFloat(*unitario);
    riga().fieldByName("TotaleImponibile")
        .setAsFloat(purchases::CalcolaImportiRigaCarico(quantita, *unitario, sconti, aliquota).totaleImponibile);
}

void TfrmModificaCaricoRighe::spdSalvaClick() {
    if (!conRiga()) return;
    rifiutata = false;
    const purchases::RigaCaricoDaSalvare v = valori();
    purchases::EsitoRigaCarico e;
    try {
        e = purchases::SalvaRigaCarico(form_DB->Connessione, v,
                                       {.aggiornaPrezzi = opzione("AggiornaPrezzi_FatturaAcquisto"),
                                        .aggiornaDataInserimento = opzione("AggiornaDataInserimento_DocumentiAcquisto"),
                                        .duplicaPrimaNota = opzione("DuplicaFatturazioneInPrimaNota")});
    } catch (const db::DatabaseError& errore) {
        // nothing of the line reached the archive: it stays as typed
        rifiutata = true;
        SegnalaSalvataggioFallito(errore);
        return;
    }
    if (!e.rifiuto.empty()) {
        // the line stays as typed, unposted
        avviso(e.rifiuto);
        // A quantity that is present, even 0, sends the focus to DBEdit5; an empty one sends it to
        // DBEdit2.
        rifiutata = true;
        (v.quantita ? DBEdit5 : DBEdit2).setFocus();
        return;
    }
    // SalvaRigaCarico has already written the line through the connection, so the row's pending
    // edit is dropped and not posted over it. The requery further down then brings in the stored
    // values, and locate returns to the line by the id the save gave back.
    riga().cancel();
    modified = false;
    // the stock and prices follow the archive: the articles' list shows what the save wrote
    if (form_DB->Table1.active()) form_DB->Table1.refresh();
    riga().requery();
    riga().locate("ID", db::Value(e.id));
    if (LinesDocumentEditor* editor = editore()) editor->recalculateTotals();
}

// Compares the quantity in the row with the stored one and saves when they differ. With 5 stored
// and 8 typed it saves; with 5 and 5 it does nothing, even if the row is in edit. A stored null
// counts as 0, and a row not found in the archive is left alone.
void TfrmModificaCaricoRighe::btnControlloClick() {
    if (!conRiga()) return;
    riga().updateRecord();
    if (riga().state() == db::DataSetState::Browse) return;
    // a quantity changed without anything marking the line: saved as any change, its stock by the difference
    db::Query stored(&form_DB->Connessione);
    stored.sql.setText("SELECT Um FROM Movimenti WHERE ID = :riga");
    stored.bind("riga", db::Value(riga().fieldByName("ID").asLargeInt()));
    stored.open();
    if (stored.isEmpty()) return;
    const double prima = stored.fields(0).isNull() ? 0 : stored.fields(0).asFloat();
    if (prima != valore("Um")) spdSalvaClick();
}

// The deletion is left to the invoice editor, which acts on its current line; if that editor is
// not found, nothing is deleted.
void TfrmModificaCaricoRighe::eliminaRigaNuova() {
    if (LinesDocumentEditor* editor = editore()) editor->deleteCurrentLine();
}
