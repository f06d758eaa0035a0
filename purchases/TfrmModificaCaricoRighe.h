#pragma once
// The line editor of purchase invoices: one line, the current row of form_DB->TableMovimentiCarico, on the shared
// purchase line editor with the free-of-charge box and the department. Indietro saves a changed line in one write
// with the stock it loads and its article's prices, and the invoice's totals and instalments follow.
#include "purchases/purchase_line_editor.h"
#include "purchases/purchase_rows.h"

class TfrmModificaCaricoRighe : public purchases::EditorRigheAcquisto {
public:
    explicit TfrmModificaCaricoRighe(ui::Application& app);

    ui::DBCheckBox& DBCheckBox2 = *omaggio;
    ui::DBEdit& DBEdit11 = *numeroRiga;
    ui::DBEdit& DBEdit1 = *descrizione;
    ui::Label& Label10 = *etichettaImponibile;
    ui::DBEdit& DBEdit10 = *imponibile;
    ui::SpeedButton& BitBtn2 = *calcolaDaImponibile;
    ui::Label& Label9 = *etichettaReparto;
    ui::DBLookupComboBox& DBLookupComboBox5 = *reparto;
    ui::Label& Label15 = *etichettaConto;
    ui::DBLookupComboBox& DBLookupComboBox10 = *conto;
    ui::Button btnControllo{this, "btnControllo", "Controllo"};

    // The form's `modified` is RigaCaricoModificata; the last save was refused (RigaCaricoNonValida).
    bool& RigaCaricoNonValida = rifiutata;

    void BitBtn1Click() override;
    void spdSalvaClick() override;
    void btnControlloClick();

private:
    purchases::RigaCaricoDaSalvare valori();
    LinesDocumentEditor* editore();
    void controllaUscita() override { btnControlloClick(); }
    void eliminaRigaNuova() override;
};

extern TfrmModificaCaricoRighe* frmModificaCaricoRighe;
