#pragma once
// The line editor of supplier orders: one line, the current row of form_DB->TableOrdiniRighe, on the shared
// purchase line editor with neither line number, taxable amount nor account, its total as "Prezzo Finale", and the
// department. Leaving a price field recomputes the VAT-inclusive price; Indietro saves a changed line with its
// amounts and has the order's totals recomputed through the order editor's lines page; a fresh line can be dropped
// with Annulla. An order moves no stock.
#include "purchases/purchase_line_editor.h"
#include "purchases/supplier_orders.h"

class TfrmModificaOrdiniRighe : public purchases::EditorRigheAcquisto {
public:
    explicit TfrmModificaOrdiniRighe(ui::Application& app);

    ui::DBEdit& DBEdit1 = *descrizione;
    ui::Label& Label9 = *etichettaReparto;
    ui::DBLookupComboBox& DBLookupComboBox5 = *reparto;

    // The last save was refused: Indietro keeps the window open. The form's `modified` is RigaOrdineModificata.
    bool& RigaRifiutata = rifiutata;

    // The VAT-inclusive price alone, at the line's own rate; the taxable amount waits for the save.
    void CalcoloClick() override;
    void BitBtn1Click() override;
    void spdSalvaClick() override;

private:
    purchases::RigaOrdine valori();
    LinesDocumentEditor* editore();
    void eliminaRigaNuova() override;
};

extern TfrmModificaOrdiniRighe* frmModificaOrdiniRighe;
