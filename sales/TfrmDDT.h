/*
 * Holds the controls of a two-page form by value, header fields on one page and a grid of lines
 * with its own tool bar on the other. Members are built in declaration order, so each parent
 * control stands above its children and must stay there. Callers come in through two interfaces
 * whose work is forwarded to documento: showing a note goes to mostra, recalculating and deleting
 * go to its righe. salvataggio and documento are declared last, so they are built once the
 * controls exist and destroyed before them.
 */
#pragma once
// The editor of one delivery note: the current row of form_DB->Table13 with its lines in TableDDTRighe, both
// positioned by the delivery-note list. The frame (modified and refused flags, Indietro, the header saved before
// the lines page is shown) is CardSaving's; the tool bar, the customer and the lines page are EditorDocumento's.
#include "documents/document_editor.h"
#include "documents/document_services.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "shared/list_card.h"

// The delivery-note list holds its editor as a ui::Form and converts it with
// EditoreCome<DeliveryNoteEditor>, so that base has to stay for the list to open this form.
// LinesDocumentEditor is a separate way in, for code that only needs to act on the lines.
class TfrmDDT : public ui::Form, public DeliveryNoteEditor, public LinesDocumentEditor {
public:
    explicit TfrmDDT(ui::Application& app);

    listcard::CardToolBar ToolBar2{this};
    ui::SpeedButton SpeedButton1{&ToolBar2, "SpeedButton1", "Stampa"};
    ui::PageControl PageControl1{this, "PageControl1"};
    ui::TabSheet TabSheet1{&PageControl1, "TabSheet1", "  Testata  "};
    ui::TabSheet TabSheet2{&PageControl1, "TabSheet2", "  Righe  "};

    // Testata
    ui::DBCheckBox DBCheckBox1{&TabSheet1, "DBCheckBox1", "Fatturato"};
    ui::Label Label1{&TabSheet1, "Label1", "N° "};
    ui::DBEdit DBEdit1{&TabSheet1, "DBEdit1"};
    ui::Label Label2{&TabSheet1, "Label2", "Data"};
    ui::DBEdit DBEdit2{&TabSheet1, "DBEdit2"};
    ui::Label Label3{&TabSheet1, "Label3", "Ora"};
    ui::DBEdit DBEdit3{&TabSheet1, "DBEdit3"};
    ui::Label Label4{&TabSheet1, "Label4", "Serie"};
    ui::DBLookupComboBox DBSerie{&TabSheet1, "DBSerie"};
    ui::Label Label5{&TabSheet1, "Label5", "Cliente:"};
    ui::DBLookupComboBox DBLookupComboBox1{&TabSheet1, "DBLookupComboBox1"};
    ui::SpeedButton spdTrova{&TabSheet1, "spdTrova", "?"};
    ui::Label Label6{&TabSheet1, "Label6", "Destinazione Merce"};
    ui::DBMemo DBMemo2{&TabSheet1, "DBMemo2"};
    ui::Label Label7{&TabSheet1, "Label7", "Vettore"};
    ui::DBLookupComboBox DBLookupComboBox4{&TabSheet1, "DBLookupComboBox4"};
    ui::Label Label8{&TabSheet1, "Label8", "Tipo trasporto"};
    ui::DBLookupComboBox DBLookupComboBox2{&TabSheet1, "DBLookupComboBox2"};
    // Parent of the three label and field pairs that follow, which lie in this box and not
    // directly on the page; it must be declared before them.
    ui::GroupBox GroupBox2{&TabSheet1, "GroupBox2", "Beni trasportati"};
    ui::Label Label9{&GroupBox2, "Label9", "Natura"};
    ui::DBEdit DBEdit15{&GroupBox2, "DBEdit15"};
    ui::Label Label10{&GroupBox2, "Label10", "Qualità"};
    ui::DBEdit DBEdit14{&GroupBox2, "DBEdit14"};
    ui::Label Label11{&GroupBox2, "Label11", "Quantità"};
    ui::DBEdit DBEdit16{&GroupBox2, "DBEdit16"};
    ui::Label Label12{&TabSheet1, "Label12", "Importo Bollo"};
    ui::DBEdit DBEdit8{&TabSheet1, "DBEdit8"};
    ui::Label Label13{&TabSheet1, "Label13", "Note"};
    ui::DBEdit DBEdit4{&TabSheet1, "DBEdit4"};
    ui::Label Label14{&TabSheet1, "Label14", "Totale Imponibile"};
    ui::DBEdit TotImp{&TabSheet1, "TotImp"};
    ui::Label Label15{&TabSheet1, "Label15", "Totale Imposta"};
    ui::DBEdit TotImposta{&TabSheet1, "TotImposta"};
    ui::Label Label16{&TabSheet1, "Label16", "Totale DDT"};
    ui::DBEdit TotFattura{&TabSheet1, "TotFattura"};

    // Righe
    ui::GroupBox GroupBox1{&TabSheet2, "GroupBox1"};
    ui::ToolBar ToolBar1{&GroupBox1, "ToolBar1"};
    ui::SpeedButton spdEliminaDett{&ToolBar1, "spdEliminaDett", "Elimina"};
    ui::SpeedButton spdInserisciDett{&ToolBar1, "spdInserisciDett", "Aggiungi"};
    ui::SpeedButton SpeedButton3{&ToolBar1, "SpeedButton3", "Spese di Trasporto"};
    ui::SpeedButton SpeedButton25{&ToolBar1, "SpeedButton25", "Spese di Incasso"};
    ui::SpeedButton spdArticoloNonArchivio{&ToolBar1, "spdArticoloNonArchivio", "Articolo non in archivio"};
    ui::SpeedButton spdAvantiDett{&ToolBar1, "spdAvantiDett", "Modifica"};
    ui::Label Label17{&GroupBox1, "Label17", "Codice"};
    // A plain edit, not a data-bound one like the header's fields: what is typed here stays in the
    // control until code reads it.
    ui::Edit Edit2{&GroupBox1, "Edit2"};
    ui::SpeedButton SpeedButton4{&GroupBox1, "SpeedButton4", "..."};
    ui::SpeedButton SpeedButton7{&GroupBox1, "SpeedButton7", "+"};
    // Has no initializer here, unlike the controls above, so its construction is left to the
    // constructor. PopupMenu1 takes a reference to it and must therefore stay below it.
    ui::DBGrid DBGrid1;
    listcard::LayoutMenu PopupMenu1{this, DBGrid1, "frmDDT_Griglia"};

    // The form's `modified` is DDTModificato and `salvataggio.failed` DDTNonValido.
    listcard::CardSaving salvataggio;
    sales::EditorDocumento documento;

    // DeliveryNoteEditor
    void showDeliveryNote(bool fresh) override { documento.mostra(fresh); }
    bool readsItsRows() const override { return true; }
    // LinesDocumentEditor
    void recalculateTotals() override { documento.righe.ricalcola(); }
    // Takes no flag for asking first, unlike deleteDocument of the lists.
    void deleteCurrentLine() override { documento.righe.elimina(); }

private:
    bool controlliSuperati();
};

extern TfrmDDT* frmDDT;
