/*
 * Ties the shared purchase line editor to the lines of supplier orders. The amounts come from
 * calculation functions fed by valori(), and they report impossible input with std::range_error,
 * whose text is shown to the user. Here the row itself is posted, through SalvaRecord, after the
 * computed amounts have been put into it. The order editor, looked up by form name, then
 * recomputes the order's totals.
 */
#include "purchases/TfrmModificaOrdiniRighe.h"

#include <initializer_list>
#include <stdexcept>

#include "shared/Tform_DB.h"
#include "shared/record_persistence.h"

TfrmModificaOrdiniRighe* frmModificaOrdiniRighe = nullptr;

// The line's dataset and source come from form_DB, which must exist before this form is built.
TfrmModificaOrdiniRighe::TfrmModificaOrdiniRighe(ui::Application& app)
    : purchases::EditorRigheAcquisto(app, {.nome = "frmModificaOrdiniRighe",
                                           .titolo = "Modifica Righe Ordini",
                                           .aiuto = 19950,
                                           .righe = form_DB->TableOrdiniRighe,
                                           .sorgente = form_DB->SourceOrdiniRighe,
                                           .colonnaTotale = "ValoreTotale",
                                           .quantitaVuota = 0,
                                           .etichettaImponibile = {},
                                           .etichettaConto = {},
                                           .etichettaTotale = "Prezzo Finale",
                                           .numeroRiga = false,
                                           .reparto = true,
                                           .larghezza = 560}) {
    for (ui::Control* c : std::initializer_list<ui::Control*>{&DBEdit1, &DBLookupComboBox1, &DBLookupComboBox5})
        c->bounds.width = 280;
}

LinesDocumentEditor* TfrmModificaOrdiniRighe::editore() {
    return dynamic_cast<LinesDocumentEditor*>(application().findForm("frmOrdini"));
}

// The values are matched by position with the members of RigaOrdine: quantity, unit value, VAT
// rate, then the four discounts. Changing the order of either side would mix them up without a
// compile error, since they are plain numbers.
purchases::RigaOrdine TfrmModificaOrdiniRighe::valori() {
    riga().updateRecord();
    return {valore("Um"),
            valore("ValoreUnitario"),
            valore("AliquotaIva"),
            {valore("Sconto"), valore("Sconto2"), valore("Sconto3"), valore("Sconto4")}};
}

// Stays silent while the VAT box or DBEdit6 is empty, so a half-typed line raises no message. A
// failed calculation leaves the total and modified as they were.
void TfrmModificaOrdiniRighe::CalcoloClick() {
    if (!conRiga() || DBLookupComboBox1.text().empty() || DBEdit6.text().empty()) return;
    purchases::ImportiRigaOrdine importi;
    try {
        importi = purchases::ImportiRigaOrdineSalvata(valori());
    } catch (const std::range_error& e) {
        avviso(e.what());
        return;
    }
    riga().edit();
    riga().fieldByName("ValoreTotale").setAsFloat(importi.valoreTotale);
    modified = true;
}

void TfrmModificaOrdiniRighe::BitBtn1Click() {
    if (!conRiga()) return;
    modified = true;
    purchases::RigaOrdine r = valori();
    // Tested on the field because valori() returns a plain number, where a missing rate could not
    // be told from 0. A rate of 0 on the line is kept; a null one takes the rate from the options.
    if (riga().fieldByName("AliquotaIva").isNull())
        r.aliquotaIva = form_DB->TableOpzioni.fieldByName("AliquotaIva").asFloat();
    if (riga().fieldByName("ValoreTotale").isNull()) return avviso(purchases::kMancaValoreIvato);
    double unitario = 0;
    try {
        unitario = purchases::ValoreUnitarioRigaOrdine(r, valore("ValoreTotale"));
    } catch (const std::range_error& e) {
        return avviso(e.what());
    }
    riga().edit();
    riga().fieldByName("ValoreUnitario").setAsFloat(unitario);
}

// Both amounts are computed again from quantity, unit value, rate and discounts, so a total typed
// by hand is replaced unless BitBtn1Click has first turned it into a unit value. A calculation
// error stops the save before the row is touched.
void TfrmModificaOrdiniRighe::spdSalvaClick() {
    if (!conRiga()) return;
    rifiutata = false;
    purchases::ImportiRigaOrdine importi;
    try {
        importi = purchases::ImportiRigaOrdineSalvata(valori());
    } catch (const std::range_error& e) {
        // the line stays as typed, unposted
        avviso(e.what());
        rifiutata = true;
        return;
    }
    riga().edit();
    riga().fieldByName("TotaleImponibile").setAsFloat(importi.totaleImponibile);
    riga().fieldByName("ValoreTotale").setAsFloat(importi.valoreTotale);
    // A failed post leaves modified unchanged and sets rifiutata, so the line still counts as
    // unsaved.
    if (!SalvaRecord(riga(), "Id")) {
        rifiutata = true;
        return;
    }
    modified = false;
    // Comes after the post, so that the order's totals take in the amounts just stored.
    if (LinesDocumentEditor* e = editore()) e->recalculateTotals();
}

// The order editor removes its current line; if it is not found, nothing is deleted.
void TfrmModificaOrdiniRighe::eliminaRigaNuova() {
    if (LinesDocumentEditor* e = editore()) e->deleteCurrentLine();
}
