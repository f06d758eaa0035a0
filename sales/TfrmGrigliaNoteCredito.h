#pragma once
// The list of the customer credit notes: filter, the editor on the current note, a new numbered note, the delete
// with everything that hangs on a note. The editor (frmNotaCredito) is reached through CreditNoteEditor.
#include "documents/document_list.h"
#include "documents/document_services.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/menu.h"
#include "shared/list_card.h"

class TfrmGrigliaNoteCredito : public ui::Form, public CreditNoteList {
public:
    explicit TfrmGrigliaNoteCredito(ui::Application& app);

    listcard::ListToolBar ToolBar1{this};
    ui::Button btnRequery{this, "btnRequery", "REquery"};
    ui::Panel Panel1{this, "Panel1"};
    ui::Label Label1{&Panel1, "Label1", "Filtra per "};
    ui::Label Label2{&Panel1, "Label2", "Cliente"};
    ui::DBLookupComboBox DBLookupComboBox1{&Panel1, "DBLookupComboBox1"};
    ui::Label Label3{&Panel1, "Label3", "Numero"};
    ui::Edit Edit2{&Panel1, "Edit2"};
    ui::Label Label4{&Panel1, "Label4", "Dalla Data"};
    ui::MaskEdit maskDaData{&Panel1, "maskDaData", "!99/99/0000;1;_"};
    ui::Label Label5{&Panel1, "Label5", "alla Data"};
    ui::MaskEdit maskAData{&Panel1, "maskAData", "!99/99/0000;1;_"};
    ui::Label Label6{&Panel1, "Label6", "Serie"};
    ui::Edit txtSerie{&Panel1, "txtSerie"};
    ui::DBGrid DBGrid1;
    listcard::LayoutMenu PopupMenu1{this, DBGrid1, "frmGrigliaNoteCredito_Griglia"};

    // The filter from the boxes; Ricarica; the customer box's Backspace and Delete; the title click.
    listcard::ListProtocol lista;
    // Avanti, Aggiungi, Elimina and the rows read for the editor, declared by the kind.
    sales::ElencoDocumenti documenti;

    // History mode: the year whose notes the list shows, set by the main window's history launcher (none: the
    // year of the main window's period); a new note is numbered and dated within it.
    int AnnoStorico = 0;

    // What the main window's button does: the filter and the boxes emptied (the series box keeps its text), the
    // list shown, then the filters of the invoice and credit-note queries emptied.
    void open();

    void spdAvantiClick() { documenti.avanti(); }
    void spdInserisciClick() { documenti.aggiungi(); }
    void spdEliminaClick() { eliminaNota(true); }
    void btnRequeryClick() { documenti.rileggiRighe(); }
    // The current note deleted with everything that hangs on it, after the question when `chiedi`.
    void eliminaNota(bool chiedi) { documenti.elimina(chiedi); }
    void deleteDocument(bool ask) override { eliminaNota(ask); }

private:
    void svuotaFiltri();
    bool svuotando_ = false;
};

extern TfrmGrigliaNoteCredito* frmGrigliaNoteCredito;
