#pragma once
// The list of the orders sent to suppliers, on the documents list: the non-archived orders filtered by number,
// dates and supplier, numbered and added, opened in the order editor and deleted with their lines. No main-window
// button reaches it.
#include "documents/document_list.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "purchases/purchase_editor.h"
#include "purchases/supplier_orders.h"
#include "shared/list_card.h"

class TfrmGrigliaOrdini : public ui::Form, public purchases::PurchaseDocumentList {
public:
    explicit TfrmGrigliaOrdini(ui::Application& app);

    listcard::ListToolBar ToolBar1{this};
    ui::Button btnRequery{this, "btnRequery", "Requery"};
    ui::GroupBox GroupBox1{this, "GroupBox1", "Filtra per "};
    ui::Label Label1{&GroupBox1, "Label1", "Numero"};
    ui::Edit Edit2{&GroupBox1, "Edit2"};
    ui::Label Label4{&GroupBox1, "Label4", "Fornitore"};
    ui::DBLookupComboBox DBLookupComboBox1{&GroupBox1, "DBLookupComboBox1"};
    ui::Label Label2{&GroupBox1, "Label2", "Dalla Data"};
    ui::MaskEdit maskDaData{&GroupBox1, "maskDaData", "!99/99/0000;1;_"};
    ui::Label Label3{&GroupBox1, "Label3", "alla Data"};
    ui::MaskEdit maskAData{&GroupBox1, "maskAData", "!99/99/0000;1;_"};
    ui::DBGrid DBGrid1;
    listcard::LayoutMenu PopupMenu1;
    listcard::ListProtocol lista;
    sales::ElencoDocumenti documenti;

    purchases::CriteriOrdini criteri() const;
    void Filtra() { lista.search(); }
    // Aggiungi: a new order numbered and stored in one write, then the editor on it with Annulla.
    void spdInserisciClick() { documenti.aggiungi(); }
    void spdAvantiClick() { documenti.avanti(); }
    // Elimina: the question, then the order with its lines.
    void spdEliminaClick() { documenti.elimina(true); }
    // The current order's lines read into the lines query.
    void btnRequeryClick() { documenti.rileggiRighe(); }

    // PurchaseDocumentList (an editor's Annulla, without the question).
    void deleteDocument(bool chiedi) override { documenti.elimina(chiedi); }
};

extern TfrmGrigliaOrdini* frmGrigliaOrdini;
