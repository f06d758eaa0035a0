#pragma once
// The row editor of contracts: one row, the current row of the data module's TableContrattiRighe, opened by the
// contract card (frmContrattiDettaglio) on a row of its rows page. Left through Indietro, which saves a modified
// row after its checks (paid when it has a payment date, amounts recomputed, the article's stock moved by the
// change of quantity) and has the contract's closed state recomputed; a fresh free row can be dropped with Annulla.
#include <vector>

#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"

class TfrmModificaContratti : public ui::Form {
public:
    explicit TfrmModificaContratti(ui::Application& app);

    ui::ToolBar ToolBar1{this, "ToolBar1"};
    ui::SpeedButton spdAnnulla{&ToolBar1, "spdAnnulla", "Annulla"};
    ui::SpeedButton spdSalva{&ToolBar1, "spdSalva", "Salva"};
    ui::SpeedButton spdHelp{&ToolBar1, "spdHelp", "Aiuto"};
    ui::SpeedButton spdIndietro{&ToolBar1, "spdIndietro", "Indietro"};
    ui::Panel Panel1{this, "Panel1"};
    ui::Label Label8{&Panel1, "Label8", "Codice"};
    ui::DBEdit DBEdit8;
    ui::Label Label1{&Panel1, "Label1", "Descrizione"};
    ui::DBMemo DBMemo1;
    ui::Label Label2{&Panel1, "Label2", "Quantità"};
    ui::DBEdit DBEdit2;
    ui::Label Label6{&Panel1, "Label6", "Valore Unitario"};
    ui::DBEdit DBEdit6;
    ui::SpeedButton BitBtn1{&Panel1, "BitBtn1", "Calcola"};
    ui::Label Label5{&Panel1, "Label5", "Sconto"};
    ui::DBEdit DBEdit5;
    ui::Label Label3{&Panel1, "Label3", "Aliquota Iva"};
    ui::DBLookupComboBox DBLookupComboBox1{&Panel1, "DBLookupComboBox1"};
    ui::Label Label4{&Panel1, "Label4", "Valore Totale"};
    ui::DBEdit DBEdit4;
    ui::Label Label9{&Panel1, "Label9", "Reparto"};
    ui::DBLookupComboBox DBLookupComboBox5{&Panel1, "DBLookupComboBox5"};
    ui::Label Label10{&Panel1, "Label10", "Note"};
    ui::DBEdit DBEdit3;
    ui::Label Label7{&Panel1, "Label7", "Numero di riga"};
    ui::DBEdit DBEdit9;
    ui::Label Label11{&Panel1, "Label11", "Data Inizio"};
    ui::DBEdit DBEdit11;
    ui::Label Label12{&Panel1, "Label12", "Data Fine"};
    ui::DBEdit DBEdit10;
    ui::Label Label13{&Panel1, "Label13", "Data Pagamento"};
    ui::DBEdit DBEdit1;
    ui::Button Button1{&Panel1, "Button1", "Oggi"};
    ui::DBCheckBox DBCheckBox1;
    ui::DBCheckBox DBCheckBox2;

    // The last save stopped at a check or was refused by the archive: Indietro keeps the window open. The form's
    // `modified` is RigaContrattoModificata.
    bool RigaContrattoNonValida = false;

    // Shown modally on the current row; a fresh free row opens modified, with Annulla.
    void modifica(bool fresh);

    void CalcoloClick();
    void BitBtn1Click();
    void DBLookupComboBox1Click();
    void Button1Click();
    void spdSalvaClick();
    void spdIndietroClick();
    void spdAnnullaClick();

private:
    void clearOnKey(ui::DBLookupComboBox& box, const std::vector<const char*>& columns, bool recompute);
    // The contract's closed state, on the card.
    void aggiornaChiusura();
};

extern TfrmModificaContratti* frmModificaContratti;
