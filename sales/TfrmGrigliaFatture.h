#pragma once
// The list of sales invoices (Table3): the search, a new invoice numbered and opened on the invoice editor
// (Form7), an invoice opened, deleted with everything that hangs on it, or exported and handed to the e-mail form.
#include "documents/document_list.h"
#include "documents/document_services.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "sales/invoice_list.h"
#include "shared/list_card.h"

class TfrmGrigliaFatture : public ui::Form, public InvoiceList, public DocumentList {
public:
    explicit TfrmGrigliaFatture(ui::Application& app);

    listcard::ListToolBar ToolBar1{this};
    ui::SpeedButton spdEsportaDocumento{&ToolBar1, "spdEsportaDocumento", "Esporta ed invia"};
    ui::GroupBox GroupBox1{this, "GroupBox1", "Filtri"};
    ui::Label Label1{&GroupBox1, "Label1", "Dal numero"};
    ui::Edit txtDaNumero{&GroupBox1, "txtDaNumero"};
    ui::Label Label2{&GroupBox1, "Label2", "al numero"};
    ui::Edit txtANumero{&GroupBox1, "txtANumero"};
    ui::Label Label3{&GroupBox1, "Label3", "Dalla Data"};
    ui::MaskEdit maskDaData{&GroupBox1, "maskDaData", "!99/99/0000;1;_"};
    ui::Label Label4{&GroupBox1, "Label4", "alla Data"};
    ui::MaskEdit maskAData{&GroupBox1, "maskAData", "!99/99/0000;1;_"};
    ui::Label Label5{&GroupBox1, "Label5", "Serie"};
    ui::Edit txtSerie{&GroupBox1, "txtSerie"};
    ui::Label Label6{&GroupBox1, "Label6", "Cliente"};
    ui::DBLookupComboBox DBLookupComboBox1{&GroupBox1, "DBLookupComboBox1"};
    ui::Label Label7{&GroupBox1, "Label7", "Banca"};
    ui::DBLookupComboBox DBLookupComboBox2{&GroupBox1, "DBLookupComboBox2"};
    ui::Label Label8{&GroupBox1, "Label8", "Mod. Pagam."};
    ui::DBLookupComboBox DBLookupComboBox3{&GroupBox1, "DBLookupComboBox3"};
    ui::BitBtn Filtra{&GroupBox1, "Filtra", "cerca"};
    ui::BitBtn BitBtn3{&GroupBox1, "BitBtn3", "reset"};
    ui::Button btnRequery{&GroupBox1, "btnRequery", "REquery"};
    ui::DBGrid DBGrid1;
    listcard::LayoutMenu PopupMenu1{this, DBGrid1, "frmGrigliaFatture_Griglia"};
    // Ricarica, the title sort, the search with its lookups, reset; the launcher's lista.open().
    listcard::ListProtocol lista;
    // Avanti, Aggiungi, Elimina, Esporta ed invia and the rows read for the editor, declared by the kind.
    sales::ElencoDocumenti documenti;

    // History mode: the year whose invoices the list shows, set by the main window's history launcher; a new
    // invoice is numbered and dated within it.
    int AnnoStorico = 0;

    // cerca: the filter from the boxes; a box that cannot be read is told and focused.
    void FiltraClick() { lista.search(); }
    // reset: boxes and lookups emptied, the whole list.
    void BitBtn3Click() { lista.reset(); }
    void spdAggiornaClick();
    void btnRequeryClick() { documenti.rileggiRighe(); }
    void spdAvantiClick() { documenti.avanti(); }
    void spdInserisciClick() { documenti.aggiungi(); }
    void spdEliminaClick() { eliminaFattura(true); }
    void spdEsportaDocumentoClick() { documenti.esporta(); }
    // The current invoice deleted with its whole cascade, after the question when `chiedi`.
    void eliminaFattura(bool chiedi) { documenti.elimina(chiedi); }

    // InvoiceList
    void deleteInvoice(bool ask) override { eliminaFattura(ask); }
    void showInvoiceById(long long id) override;
    void deleteDocument(bool ask) override { eliminaFattura(ask); }

private:
    // What the boxes and lookups ask for, or the box that cannot be read.
    listcard::SearchCheck ricerca();
    void svuotaCaselle();
    bool resetting_ = false;
};

extern TfrmGrigliaFatture* frmGrigliaFatture;
