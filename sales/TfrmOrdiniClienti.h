/*
 * Declares a form whose controls are plain members, each built with the address of its parent, so
 * the order of declaration is also the order of construction. Outside code drives it through two
 * interfaces, one to show an order and one to act on its lines, and these calls are forwarded to
 * documento. The helpers salvataggio and documento stand after the controls because they are given
 * references and pointers to them. A control moved below its children or below the helpers would
 * be used before it is built.
 */
#pragma once
// The editor of one customer order: the current row of form_DB->TableOrdiniClientiTestata with its lines on
// TableOrdiniClientiRighe, as the order list positioned them. Built as the quote editor: the frame is CardSaving's,
// the lines page and the totals EditorDocumento's.
#include "documents/document_services.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "documents/document_editor.h"
#include "shared/list_card.h"

class TfrmOrdiniClienti : public ui::Form, public CustomerOrderEditor, public LinesDocumentEditor {
public:
    explicit TfrmOrdiniClienti(ui::Application& app);

    // Parent of the Stampa button, and handed to both salvataggio and documento, so it has to be
    // built before them.
    listcard::CardToolBar ToolBar2{this};
    ui::SpeedButton SpeedButton2{&ToolBar2, "SpeedButton2", "Stampa"};
    ui::PageControl PageControl1{this, "PageControl1"};
    ui::TabSheet TabSheet1{&PageControl1, "TabSheet1", "Testata"};
    ui::TabSheet TabSheet2{&PageControl1, "TabSheet2", "Righe"};

    // Testata
    ui::Label Label1{&TabSheet1, "Label1", "Numero"};
    // The numbers in the DBEdit names follow neither the screen nor the fields: DBEdit2 is Numero,
    // DBEdit6 NumeroInterno, DBEdit1 Data. The CollegaCampi table in the constructor is what ties
    // a box to its field.
    ui::DBEdit DBEdit2{&TabSheet1, "DBEdit2"};
    ui::Label Label2{&TabSheet1, "Label2", "Numero interno"};
    ui::DBEdit DBEdit6{&TabSheet1, "DBEdit6"};
    ui::Label Label3{&TabSheet1, "Label3", "Data"};
    ui::DBEdit DBEdit1{&TabSheet1, "DBEdit1"};
    ui::Label Label4{&TabSheet1, "Label4", "Cliente"};
    ui::DBLookupComboBox DBLookupComboBox1{&TabSheet1, "DBLookupComboBox1"};
    ui::SpeedButton SpeedButton1{&TabSheet1, "SpeedButton1", "..."};
    ui::SpeedButton SpeedButton3{&TabSheet1, "SpeedButton3", "+"};
    ui::SpeedButton spdTrova{&TabSheet1, "spdTrova", "?"};
    ui::Label Label5{&TabSheet1, "Label5", "Codice Cig"};
    ui::DBEdit DBEdit7{&TabSheet1, "DBEdit7"};
    ui::Label Label6{&TabSheet1, "Label6", "Codice Cup"};
    ui::DBEdit DBEdit8{&TabSheet1, "DBEdit8"};
    ui::Label Label7{&TabSheet1, "Label7", "Codice Commessa Convenzione"};
    ui::DBEdit DBEdit9{&TabSheet1, "DBEdit9"};
    ui::Label Label8{&TabSheet1, "Label8", "Note"};
    ui::DBEdit DBEdit10{&TabSheet1, "DBEdit10"};
    ui::Label Label9{&TabSheet1, "Label9", "Totale Imponibile"};
    ui::DBEdit DBEdit5{&TabSheet1, "DBEdit5"};
    ui::Label Label10{&TabSheet1, "Label10", "Totale Imposta"};
    ui::DBEdit DBEdit4{&TabSheet1, "DBEdit4"};
    ui::Label Label11{&TabSheet1, "Label11", "Importo Bollo"};
    ui::DBEdit DBEdit11{&TabSheet1, "DBEdit11"};
    ui::Label Label12{&TabSheet1, "Label12", "Totale Ordine"};
    ui::DBEdit DBEdit3{&TabSheet1, "DBEdit3"};
    ui::DBCheckBox DBCheckBox1{&TabSheet1, "DBCheckBox1", "Fatturato"};

    // Righe
    ui::GroupBox GroupBox1{&TabSheet2, "GroupBox1"};
    ui::ToolBar ToolBar1{&GroupBox1, "ToolBar1"};
    ui::SpeedButton spdEliminaDett{&ToolBar1, "spdEliminaDett", "Elimina"};
    ui::SpeedButton spdInserisciDett{&ToolBar1, "spdInserisciDett", "Aggiungi"};
    ui::SpeedButton spdArticoloNonArchivio{&ToolBar1, "spdArticoloNonArchivio", "Articolo non in archivio"};
    ui::SpeedButton spdAvantiDett{&ToolBar1, "spdAvantiDett", "Modifica"};
    ui::Label Label13{&GroupBox1, "Label13", "Codice"};
    ui::Edit Edit1{&GroupBox1, "Edit1"};
    ui::SpeedButton SpeedButton4{&GroupBox1, "SpeedButton4", "..."};
    ui::SpeedButton SpeedButton7{&GroupBox1, "SpeedButton7", "+"};
    // Has no initialiser here because its data source comes from the order kind, which the
    // constructor supplies. It must stay between GroupBox1, its parent, and PopupMenu1, which
    // takes it.
    ui::DBGrid DBGrid2;
    listcard::LayoutMenu PopupMenu1{this, DBGrid2, "frmOrdiniClienti"};

    // The form's `modified` is OrdineClienteModificato, `salvataggio.failed` OrdineClienteNonValido.
    listcard::CardSaving salvataggio;
    // Keep it below salvataggio: its initialiser refers to that object. Destruction runs in
    // reverse, so documento goes first, while salvataggio and the controls still exist.
    sales::EditorDocumento documento;

    // CustomerOrderEditor
    void showOrder(bool fresh) override;
    // A fixed answer that does not depend on whether the queries are open.
    bool readsItsRows() const override { return true; }
    // LinesDocumentEditor
    void recalculateTotals() override { documento.righe.ricalcola(); }
    // Uses the same documento.righe object as the recalculation above, so both act on the lines of
    // the order being edited.
    void deleteCurrentLine() override { documento.righe.elimina(); }

private:
    // Handed to salvataggio as its check; the result is whatever documento.controlli decides.
    bool controlliSuperati();
};

extern TfrmOrdiniClienti* frmOrdiniClienti;
