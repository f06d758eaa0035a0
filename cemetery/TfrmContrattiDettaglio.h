#pragma once
// The contract card: the current row of form_DB->TableContrattiTestata on its first page, its rows (the
// TableContrattiRighe the contract list read for it) on the second, the deceased it covers (TableContrattiDefunti)
// on the third. The frame (modified and refused flags, Indietro, Annulla of a new contract, the header saved before
// another page is shown) is CardSaving's; the customer, the rows page and the print are EditorDocumento's on the
// contract's kind; the rows are edited in frmModificaContratti.
#include "cemetery/contract_forms.h"
#include "documents/document_editor.h"
#include "documents/document_services.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/menu.h"
#include "shared/list_card.h"

class TfrmContrattiDettaglio : public ui::Form, public ContractCard, public LinesDocumentEditor {
public:
    explicit TfrmContrattiDettaglio(ui::Application& app);

    listcard::CardToolBar ToolBar1{this};
    ui::SpeedButton SpeedButton1{&ToolBar1, "SpeedButton1", "Stampa"};
    ui::SpeedButton SpeedButton3{&ToolBar1, "SpeedButton3", "Ricevuta"};
    ui::PageControl PageControl1{this, "PageControl1"};
    ui::TabSheet TabSheet1{&PageControl1, "TabSheet1", "   Testata   "};
    ui::TabSheet TabSheet2{&PageControl1, "TabSheet2", "   Righe   "};
    ui::TabSheet TabSheet3{&PageControl1, "TabSheet3", "  Defunti  "};

    // Testata
    ui::Label Label1{&TabSheet1, "Label1", "N° "};
    ui::DBEdit DBEdit1{&TabSheet1, "DBEdit1"};
    ui::Label Label2{&TabSheet1, "Label2", "Data"};
    ui::DBEdit DBEdit2{&TabSheet1, "DBEdit2"};
    ui::Label Label3{&TabSheet1, "Label3", "Cliente"};
    ui::DBLookupComboBox DBLookupComboBox1{&TabSheet1, "DBLookupComboBox1"};
    ui::SpeedButton spdTrova{&TabSheet1, "spdTrova", "?"};
    ui::SpeedButton SpeedButton2{&TabSheet1, "SpeedButton2", "..."};
    ui::SpeedButton SpeedButton4{&TabSheet1, "SpeedButton4", "+"};
    ui::Label Label4{&TabSheet1, "Label4", "Note"};
    ui::DBEdit DBEdit3{&TabSheet1, "DBEdit3"};
    ui::Label Label5{&TabSheet1, "Label5", "N° ultima ricevuta"};
    ui::DBEdit DBEdit4{&TabSheet1, "DBEdit4"};
    ui::Button Button2{&TabSheet1, "Button2", "Imposta"};
    ui::Label Label6{&TabSheet1, "Label6", "Data ricevuta"};
    ui::DBEdit DBEdit5{&TabSheet1, "DBEdit5"};
    ui::Button Button1{&TabSheet1, "Button1", "Oggi"};
    ui::DBCheckBox DBCheckBox1{&TabSheet1, "DBCheckBox1", "Chiuso"};

    // Righe
    ui::GroupBox GroupBox2{&TabSheet2, "GroupBox2"};
    ui::SpeedButton spdInserisciDett{&GroupBox2, "spdInserisciDett", "Aggiungi"};
    ui::SpeedButton spdArticoloNonArchivio{&GroupBox2, "spdArticoloNonArchivio", "Articolo non in archivio"};
    ui::SpeedButton spdAvantiDett{&GroupBox2, "spdAvantiDett", "Modifica"};
    ui::SpeedButton spdEliminaDett{&GroupBox2, "spdEliminaDett", "Elimina"};
    ui::Label Label7{&GroupBox2, "Label7", "Codice"};
    ui::Edit Edit1{&GroupBox2, "Edit1"};
    ui::SpeedButton SpeedButton13{&GroupBox2, "SpeedButton13", "..."};
    ui::SpeedButton SpeedButton14{&GroupBox2, "SpeedButton14", "+"};
    ui::DBGrid DBGrid1;
    listcard::LayoutMenu PopupMenu1{this, DBGrid1, "frmContrattiDettaglio"};
    ui::MenuItem VisualizzalaFattura1{&PopupMenu1, "VisualizzalaFattura1", "Visualizza la Fattura corrispondente"};

    // Defunti
    ui::GroupBox GroupBox3{&TabSheet3, "GroupBox3"};
    ui::SpeedButton SpeedButton10{&GroupBox3, "SpeedButton10", "Aggiungi"};
    ui::SpeedButton SpeedButton9{&GroupBox3, "SpeedButton9", "Elimina"};
    ui::SpeedButton SpeedButton7{&GroupBox3, "SpeedButton7", "..."};
    ui::SpeedButton SpeedButton8{&GroupBox3, "SpeedButton8", "+"};
    ui::DBGrid DBGrid2;

    // The form's `modified` is ContrattoModificato, `salvataggio.failed` ContrattoNonValido.
    listcard::CardSaving salvataggio;
    sales::EditorDocumento documento;

    // ContractCard
    void showContract(bool fresh) override;
    // LinesDocumentEditor, for the row editor: after its save, the stock the archive holds shown and the closed
    // state recomputed; its Annulla deletes the row without a question.
    void recalculateTotals() override { documento.righe.ricalcola(); }
    void deleteCurrentLine() override { documento.righe.elimina(false); }

    // The customer chosen in the lookup or the customer list: its name, and its payment method when it has one.
    void DBLookupComboBox1Click() { documento.parteScelta(); }
    // Oggi: the receipt dated today. Imposta: the next receipt number of the receipt's year.
    void Button1Click();
    void Button2Click();
    // Modifica (and a double click on the rows): the row editor on the current row, the card's modified mark
    // cleared first.
    void spdAvantiDettClick();
    void VisualizzalaFattura1Click();

    // Deceased.
    void SpeedButton10Click();
    void SpeedButton9Click();
    void SpeedButton7Click();
    void SpeedButton8Click();

private:
    void collegaDefunti();
    bool contrattoPresente() const;
    bool controlliSuperati();
};

extern TfrmContrattiDettaglio* frmContrattiDettaglio;
