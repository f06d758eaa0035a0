#pragma once
// The list of supplier credit notes, on the documents list: the notes filtered by number, registration number,
// dates and supplier, numbered and added with their instalments in one write, opened in the note editor and deleted
// with their cash-book rows, instalments and lines, the stock those lines took out given back.
#include "documents/document_list.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "purchases/purchase_editor.h"
#include "purchases/supplier_credit_notes.h"
#include "shared/list_card.h"

class TfrmGrigliaNoteCreditoFornitori : public ui::Form, public purchases::PurchaseDocumentList {
public:
    explicit TfrmGrigliaNoteCreditoFornitori(ui::Application& app);

    listcard::ListToolBar ToolBar1{this};
    ui::Button btnRequery{this, "btnRequery", "REquery"};
    ui::GroupBox GroupBox1{this, "GroupBox1", "Filtra per "};
    ui::Label Label1{&GroupBox1, "Label1", "Progressivo"};
    ui::Edit Edit2{&GroupBox1, "Edit2"};
    ui::Label Label2{&GroupBox1, "Label2", "Numero "};
    ui::Edit Edit1{&GroupBox1, "Edit1"};
    ui::Label Label3{&GroupBox1, "Label3", "Da Data "};
    ui::MaskEdit maskDaData{&GroupBox1, "maskDaData", "!99/99/0000;1;_"};
    ui::Label Label4{&GroupBox1, "Label4", "alla Data"};
    ui::MaskEdit maskAData{&GroupBox1, "maskAData", "!99/99/0000;1;_"};
    ui::Label Label5{&GroupBox1, "Label5", "Da data di Registrazione"};
    ui::MaskEdit maskDaDataRegistrazione{&GroupBox1, "maskDaDataRegistrazione", "!99/99/0000;1;_"};
    ui::Label Label6{&GroupBox1, "Label6", "alla Data di registraz."};
    ui::MaskEdit maskADataRegistrazione{&GroupBox1, "maskADataRegistrazione", "!99/99/0000;1;_"};
    ui::Label Label7{&GroupBox1, "Label7", "Fornitore"};
    ui::DBLookupComboBox DBLookupComboBox1{&GroupBox1, "DBLookupComboBox1"};
    ui::DBGrid DBGrid1;
    listcard::LayoutMenu PopupMenu1;
    listcard::ListProtocol lista;
    sales::ElencoDocumenti documenti;

    purchases::CriteriNoteCreditoFornitori criteri() const;
    void Filtra() { lista.search(); }
    // Aggiungi: a new note numbered and stored with its instalments in one write, then the editor on it with
    // Annulla.
    void spdInserisciClick() { documenti.aggiungi(); }
    void spdAvantiClick() { documenti.avanti(); }
    // Elimina: the question, then the note with everything that hangs on it, the stock back.
    void spdEliminaClick() { documenti.elimina(true); }
    // The current note's lines and instalments read into their queries.
    void btnRequeryClick() { documenti.rileggiRighe(); }

    // PurchaseDocumentList (the editor's Annulla, without the question).
    void deleteDocument(bool chiedi) override { documenti.elimina(chiedi); }
};

extern TfrmGrigliaNoteCreditoFornitori* frmGrigliaNoteCreditoFornitori;
