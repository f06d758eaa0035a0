/*
 * Declares the voucher form as a tree of controls, each built with its parent, followed by the two
 * helpers that run it. Members are constructed in the order they are declared, so a parent has to
 * stand above its children and DBGrid2 above the menu that takes it. Calls from outside arrive
 * through the two editor interfaces and are passed on to documento, the lines' ones to its righe
 * part.
 */
#pragma once
// The editor of one voucher: the current row of form_DB->Table15 with its lines in Table14, both positioned by
// the voucher list. The frame (modified flag, Indietro, the header saved before the lines page is shown) is
// CardSaving's; the tool bar, the customer and the lines page are EditorDocumento's.
#include "documents/document_editor.h"
#include "documents/document_services.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "shared/list_card.h"

class TfrmConto : public ui::Form, public VoucherEditor, public LinesDocumentEditor {
public:
    explicit TfrmConto(ui::Application& app);

    listcard::CardToolBar ToolBar2{this};
    ui::SpeedButton spdPrivacy{&ToolBar2, "spdPrivacy", "Stampa "};
    ui::PageControl PageControl1{this, "PageControl1"};
    ui::TabSheet TabSheet1{&PageControl1, "TabSheet1", "  Testata  "};
    ui::TabSheet TabSheet2{&PageControl1, "TabSheet2", "  Righe  "};

    // Testata
    ui::DBCheckBox DBCheckBox1{&TabSheet1, "DBCheckBox1", "Fatturato"};
    ui::DBCheckBox DBCheckBox2{&TabSheet1, "DBCheckBox2", "Pagato"};
    ui::Label Label1{&TabSheet1, "Label1", "Buono N° "};
    ui::DBEdit DBEdit5{&TabSheet1, "DBEdit5"};
    ui::Label Label2{&TabSheet1, "Label2", "Data"};
    ui::DBEdit DBEdit6{&TabSheet1, "DBEdit6"};
    ui::Label Label3{&TabSheet1, "Label3", "Cliente"};
    ui::DBLookupComboBox DBLookupComboBox3{&TabSheet1, "DBLookupComboBox3"};
    ui::SpeedButton spdTrova{&TabSheet1, "spdTrova", "?"};
    ui::SpeedButton SpeedButton4{&TabSheet1, "SpeedButton4", "..."};
    ui::SpeedButton SpeedButton2{&TabSheet1, "SpeedButton2", "+"};
    ui::Label Label4{&TabSheet1, "Label4", "Importo Bollo"};
    ui::DBEdit DBEdit8{&TabSheet1, "DBEdit8"};
    ui::Label Label5{&TabSheet1, "Label5", "Totale Imponibile"};
    ui::DBEdit DBEdit1{&TabSheet1, "DBEdit1"};
    ui::Label Label6{&TabSheet1, "Label6", "Totale Imposta"};
    ui::DBEdit DBEdit3{&TabSheet1, "DBEdit3"};
    ui::Label Label7{&TabSheet1, "Label7", "Totale Buono"};
    ui::DBEdit DBEdit2{&TabSheet1, "DBEdit2"};
    ui::Label Label8{&TabSheet1, "Label8", "Note"};
    ui::DBEdit DBEdit4{&TabSheet1, "DBEdit4"};

    // Righe
    ui::GroupBox GroupBox1{&TabSheet2, "GroupBox1"};
    ui::ToolBar ToolBar1{&GroupBox1, "ToolBar1"};
    ui::SpeedButton spdEliminaDett{&ToolBar1, "spdEliminaDett", "Elimina"};
    ui::SpeedButton spdInserisciDett{&ToolBar1, "spdInserisciDett", "Aggiungi"};
    ui::SpeedButton SpeedButton18{&ToolBar1, "SpeedButton18", "Spese di Trasporto"};
    ui::SpeedButton SpeedButton25{&ToolBar1, "SpeedButton25", "Spese di Incasso"};
    ui::SpeedButton spdArticoloNonArchivio{&ToolBar1, "spdArticoloNonArchivio", "Articolo non in archivio"};
    ui::SpeedButton spdAvantiDett{&ToolBar1, "spdAvantiDett", "Modifica"};
    ui::Label Label9{&GroupBox1, "Label9", "Codice"};
    // A plain Edit and not a DBEdit, because the code typed here belongs to no header column;
    // documento receives it as the box for adding lines by code.
    ui::Edit Edit1{&GroupBox1, "Edit1"};
    ui::SpeedButton SpeedButton5{&GroupBox1, "SpeedButton5", "..."};
    ui::SpeedButton SpeedButton7{&GroupBox1, "SpeedButton7", "+"};
    // Has no initializer here because its data source comes from sales::TipoBuono; the constructor
    // supplies it.
    ui::DBGrid DBGrid2;
    listcard::LayoutMenu PopupMenu1{this, DBGrid2, "frmConto_Griglia"};

    // The form's `modified` is BuonoModificato.
    listcard::CardSaving salvataggio;
    // Must stay below salvataggio, which it receives while being built. The dependence also runs
    // the other way: the saveFirst function given to salvataggio uses documento, so it must not be
    // called before construction is over.
    sales::EditorDocumento documento;

    // VoucherEditor
    void showVoucher(bool fresh) override { documento.mostra(fresh); }
    bool readsItsRows() const override { return true; }
    // LinesDocumentEditor
    void recalculateTotals() override { documento.righe.ricalcola(); }
    void deleteCurrentLine() override { documento.righe.elimina(); }
};

// Starts null and the constructor does not set it, so whoever creates the form has to assign it
// before it is used.
extern TfrmConto* frmConto;
