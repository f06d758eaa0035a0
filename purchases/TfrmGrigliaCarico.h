#pragma once
// The list of purchase invoices (TableMovimentiCaricoTestata): filtered by number, dates, registration dates and
// supplier, a new invoice numbered and stored with its instalments in one write and opened in the editor, an
// invoice opened, or deleted with its cash-book rows, instalments and lines and the stock they loaded.
#include "documents/document_list.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "purchases/purchase_editor.h"
#include "purchases/purchase_rows.h"
#include "shared/list_card.h"

class TfrmGrigliaCarico : public ui::Form, public purchases::PurchaseDocumentList {
public:
    explicit TfrmGrigliaCarico(ui::Application& app);

    listcard::ListToolBar ToolBar1{this};
    ui::DBGrid DBGrid1;
    listcard::LayoutMenu PopupMenu1;
    ui::GroupBox GroupBox1{this, "GroupBox1", "Filtra per "};
    ui::Label Label1{&GroupBox1, "Label1", "Numero"};
    ui::Edit Edit2{&GroupBox1, "Edit2"};
    ui::Label Label2{&GroupBox1, "Label2", "Dalla Data"};
    ui::MaskEdit maskDaData{&GroupBox1, "maskDaData", "!99/99/0000;1;_"};
    ui::Label Label3{&GroupBox1, "Label3", "alla Data"};
    ui::MaskEdit maskAData{&GroupBox1, "maskAData", "!99/99/0000;1;_"};
    ui::Label Label4{&GroupBox1, "Label4", "Fornitore"};
    ui::Edit Edit1{&GroupBox1, "Edit1"};
    ui::Label Label5{&GroupBox1, "Label5", "Da Registraz."};
    ui::MaskEdit maskDaDataRegistrazione{&GroupBox1, "maskDaDataRegistrazione", "!99/99/0000;1;_"};
    ui::Label Label6{&GroupBox1, "Label6", "alla Data"};
    ui::MaskEdit maskADataRegistrazione{&GroupBox1, "maskADataRegistrazione", "!99/99/0000;1;_"};
    ui::Button Button1{this, "Button1", "Requery"};
    listcard::ListProtocol lista;
    sales::ElencoDocumenti documenti;

    // History mode: the year whose invoices the list shows, set by the main window's history launcher; a new
    // invoice is numbered and dated within it.
    int AnnoStorico = 0;

    purchases::CriteriCarico criteri() const;
    void Edit1Change() { lista.search(); }
    // Aggiungi: the invoice numbered and stored with its instalments, what that had to say told; its key.
    long long nuovaFattura(const sales::NuovoDocumento& d);
    void spdInserisciClick() { documenti.aggiungi(); }
    void spdAvantiClick() { documenti.avanti(); }
    // Elimina: the question, then the invoice deleted.
    void spdEliminaClick() { documenti.elimina(true); }
    // The line and instalment queries on the current invoice.
    void Button1Click() { documenti.rileggiRighe(); }

    // PurchaseDocumentList
    void deleteDocument(bool chiedi) override { documenti.elimina(chiedi); }
};

extern TfrmGrigliaCarico* frmGrigliaCarico;
