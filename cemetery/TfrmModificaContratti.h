#pragma once
// The row editor of contracts: the shared line editor on the current row of the data module's
// TableContrattiRighe, opened by the contract card (frmContrattiDettaglio) on a row of its rows page. Besides what
// every line editor does, a contract row has a payment date (paid exactly when it has one, "Oggi" dates it today)
// and is closed by hand; its billed mark follows the invoice that billed it. After each save, refused or not, the
// card recomputes the contract's closed state.
#include "documents/line_editor.h"

class TfrmModificaContratti : public sales::EditorRigheDocumento {
public:
    explicit TfrmModificaContratti(ui::Application& app);

    // The description, on several lines.
    ui::DBMemo& DBMemo1 = *EditorRigheDocumento::DBMemo1;
    ui::Label Label15{&Panel1, "Label15", "Data Pagamento"};
    ui::DBEdit DBEdit1{&Panel1, "DBEdit12"};  // the payment date (the shared single-line description stays hidden)
    ui::Button Button1{&Panel1, "Button1", "Oggi"};
    ui::DBCheckBox DBCheckBox1{&Panel1, "DBCheckBox1", "Chiuso"};
    ui::DBCheckBox DBCheckBox2{&Panel1, "DBCheckBox2", "Fatturato"};

    // The last save stopped at a check or was refused by the archive: Indietro keeps the window open. The form's
    // `modified` is RigaContrattoModificata.
    bool& RigaContrattoNonValida = RigaRifiutata;

    // The lists the row's lookups and "Calcola" read opened, then the row edited.
    void editLine(bool fresh) override;
    void Button1Click();
};

extern TfrmModificaContratti* frmModificaContratti;
