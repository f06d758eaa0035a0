/*
 * Ties the shared purchase line editor to the lines of supplier credit notes. Both the price
 * calculation and the save start from valori(), which brings the typed text into the row and
 * copies it into a plain structure. The save passes that structure to
 * SalvaRigaNotaCreditoFornitore and, once it is accepted, cancels the row's own edit and lets the
 * note editor read everything again. A refusal or a database error leaves the line as typed with
 * rifiutata set.
 */
#include "purchases/TfrmModificaNotaCreditoFornitoreRighe.h"

#include <string>

#include "platform/db/errors.h"
#include "purchases/TfrmNotaCreditoFornitore.h"
#include "shared/Tform_DB.h"

TfrmModificaNotaCreditoFornitoreRighe* frmModificaNotaCreditoFornitoreRighe = nullptr;

TfrmModificaNotaCreditoFornitoreRighe::TfrmModificaNotaCreditoFornitoreRighe(ui::Application& app)
    : purchases::EditorRigheAcquisto(app, {.nome = "frmModificaNotaCreditoFornitoreRighe",
                                           .titolo = "Modifica Righe Nota di Credito Fornitore",
                                           .aiuto = 2890,
                                           .righe = form_DB->TableNotaCreditoRigheFornitori,
                                           .sorgente = form_DB->SourceNotaCreditoRigheFornitori,
                                           .colonnaTotale = "ValoreTotale",
                                           .quantitaVuota = 1,
                                           .etichettaImponibile = {"Label9", "Imponibile"},
                                           .etichettaConto = {"Label10", "Contabilità conto"},
                                           .memo = true,
                                           .note = true}) {
    DBLookupComboBox10.bounds.width = 300;
    DBMemo1.bounds.width = 400;
    DBMemo1.bounds.height = 60;
    DBEdit1.bounds.width = 400;
    DBLookupComboBox1.bounds.width = 300;
}

// The key of these lines is IDX, and the same id is later handed to righeCambiate to find the line
// again. The quantity stays optional because an empty one has its own meaning in BitBtn1Click.
purchases::RigaNotaCreditoFornitore TfrmModificaNotaCreditoFornitoreRighe::valori() {
    riga().updateRecord();
    purchases::RigaNotaCreditoFornitore r;
    r.id = riga().fieldByName("IDX").asLargeInt();
    r.numeroRiga = chiave("NumeroRiga");
    r.codice = riga().fieldByName("Codice").asString();
    r.descrizione = riga().fieldByName("Descrizione").asString();
    r.note = riga().fieldByName("Note").asString();
    r.quantita = campo("Um");
    r.valoreUnitario = valore("ValoreUnitario");
    const char* sconti[4] = {"Sconto", "Sconto2", "Sconto3", "Sconto4"};
    for (int k = 0; k < 4; ++k) r.sconti[k] = valore(sconti[k]);
    r.ivaId = chiave("Iva_Id");
    r.aliquotaIva = valore("AliquotaIva");
    r.contoId = chiave("ContabilitaConti_ID");
    return r;
}

void TfrmModificaNotaCreditoFornitoreRighe::BitBtn1Click() {
    if (!conRiga()) return;
    modified = true;
    const purchases::RigaNotaCreditoFornitore r = valori();
    // The rate from the options serves while no VAT entry is chosen in the box; once one is chosen
    // the line's rate replaces it, even when that rate is 0.
    double aliquota = form_DB->TableOpzioni.active() ? form_DB->TableOpzioni.fieldByName("AliquotaIva").asFloat() : 0;
    if (!DBLookupComboBox1.text().empty()) aliquota = r.aliquotaIva;
    const std::optional<double> totale = campo("ValoreTotale");
    if (!totale) return avviso(purchases::kMancaValoreIvato);
    // An empty quantity counts as 1, in line with quantitaVuota in the constructor, while a typed
    // 0 is passed on as 0.
    const std::optional<double> unitario =
        purchases::ValoreUnitarioDaTotale(r.quantita.value_or(1), *totale, aliquota, r.sconti);
    if (!unitario) return avviso(purchases::kScontoTroppoAlto);
    riga().edit();
    riga().fieldByName("ValoreUnitario").setAsFloat(*unitario);
}

void TfrmModificaNotaCreditoFornitoreRighe::spdSalvaClick() {
    if (!conRiga()) return;
    rifiutata = false;
    const purchases::RigaNotaCreditoFornitore r = valori();
    // With the options closed the flag is false: they are not opened here.
    const bool duplica = form_DB->TableOpzioni.active() &&
                         form_DB->TableOpzioni.fieldByName("DuplicaFatturazioneInPrimaNota").asBoolean();
    purchases::EsitoRigaCarico e;
    try {
        e = purchases::SalvaRigaNotaCreditoFornitore(form_DB->Connessione, r, duplica);
    } catch (const db::DatabaseError& x) {
        application().messageBox(std::string("La riga non è stata salvata:\n") + x.what(), "Messaggio di errore",
                                 ui::MB_OK | ui::MB_ICONERROR);
        // modified is left as it was, so the line still counts as changed and can be saved again.
        rifiutata = true;
        return;
    }
    if (!e.rifiuto.empty()) {
        // the line stays as typed, unposted
        avviso(e.rifiuto);
        rifiutata = true;
        return;
    }
    // The line is already in the archive, so the pending edit is dropped before the note editor
    // rereads the rows. A warning in e.avviso, unlike e.rifiuto, comes with a line that was
    // stored, and is passed on to be shown after the reread.
    riga().cancel();
    modified = false;
    if (frmNotaCreditoFornitore) frmNotaCreditoFornitore->righeCambiate(r.id, e.avviso);
}

// Goes through the deletion that asks no question; without the note editor nothing happens.
void TfrmModificaNotaCreditoFornitoreRighe::eliminaRigaNuova() {
    if (frmNotaCreditoFornitore) frmNotaCreditoFornitore->spdEliminaDettClick();
}
