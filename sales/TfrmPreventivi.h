/*
 * Lays out the quote editor as members that build themselves on their parents, so the order of
 * declaration decides what exists when. Pages come before the controls on them, and the grid
 * before the menu that takes it. The helpers salvataggio and documento come last because they work
 * on the controls above. Callers use the QuoteEditor and LinesDocumentEditor interfaces, whose
 * line operations are forwarded to documento.righe.
 */
#pragma once
// The editor of one quote: the current row of form_DB->Table16 with its lines on Table11, as the quote list
// positioned them. The frame (modified and refused flags, Indietro, the header saved before the lines are shown)
// is CardSaving's; the lines page and the totals are EditorDocumento's.
#include "documents/document_services.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "documents/document_editor.h"
#include "shared/list_card.h"

class TfrmPreventivi : public ui::Form, public QuoteEditor, public LinesDocumentEditor {
public:
    explicit TfrmPreventivi(ui::Application& app);

    // Parent of both print buttons and given to both helpers, hence its place at the top.
    listcard::CardToolBar ToolBar2{this};
    ui::SpeedButton SpeedButton3{&ToolBar2, "SpeedButton3", "Stampa"};
    ui::SpeedButton SpeedButton6{&ToolBar2, "SpeedButton6", "St. Metà"};
    ui::PageControl PageControl1{this, "PageControl1"};
    ui::TabSheet TabSheet1{&PageControl1, "TabSheet1", "Testata"};
    ui::TabSheet TabSheet2{&PageControl1, "TabSheet2", "Righe"};

    // Testata
    ui::Label Label1{&TabSheet1, "Label1", "N° Preventivo"};
    // Box numbers do not match those of the order editor: DBEdit3 is the date here and the order's
    // total there. Check the CollegaCampi table before copying code between the two forms.
    ui::DBEdit DBEdit2{&TabSheet1, "DBEdit2"};
    ui::Label Label2{&TabSheet1, "Label2", "Data"};
    ui::DBEdit DBEdit3{&TabSheet1, "DBEdit3"};
    ui::Label Label3{&TabSheet1, "Label3", "Cliente"};
    // Its text decides whether a quote has a customer: controlliSuperati treats an empty text as a
    // missing one.
    ui::DBLookupComboBox DBLookupComboBox2{&TabSheet1, "DBLookupComboBox2"};
    ui::SpeedButton SpeedButton1{&TabSheet1, "SpeedButton1", "+"};
    ui::SpeedButton SpeedButton4{&TabSheet1, "SpeedButton4", "..."};
    ui::SpeedButton spdTrova{&TabSheet1, "spdTrova", "?"};
    ui::Label Label4{&TabSheet1, "Label4", "Totale Imponibile"};
    ui::DBEdit DBEdit5{&TabSheet1, "DBEdit5"};
    ui::Label Label5{&TabSheet1, "Label5", "Totale Imposta"};
    ui::DBEdit DBEdit4{&TabSheet1, "DBEdit4"};
    ui::Label Label6{&TabSheet1, "Label6", "Ritenuta d'acconto"};
    ui::DBEdit DBEdit9{&TabSheet1, "DBEdit9"};
    ui::Label Label7{&TabSheet1, "Label7", "Importo Bollo"};
    ui::DBEdit DBEdit8{&TabSheet1, "DBEdit8"};
    ui::Label Label8{&TabSheet1, "Label8", "Totale Preventivo"};
    ui::DBEdit DBEdit1{&TabSheet1, "DBEdit1"};
    ui::Label Label9{&TabSheet1, "Label9", "Note"};
    ui::DBEdit DBEdit6{&TabSheet1, "DBEdit6"};
    ui::DBCheckBox DBCheckBox6{&TabSheet1, "DBCheckBox6", "Rit. Acconto"};
    ui::DBCheckBox DBCheckBox1{&TabSheet1, "DBCheckBox1", "Fatturato"};

    // Righe
    ui::GroupBox GroupBox1{&TabSheet2, "GroupBox1"};
    ui::Label Label10{&GroupBox1, "Label10", "Totale Preventivo"};
    // Display only: shows the same TotalePreventivo field as DBEdit1, so the total stays in view
    // while the lines are edited.
    ui::DBText DBText1{&GroupBox1, "DBText1"};
    ui::ToolBar ToolBar1{&GroupBox1, "ToolBar1"};
    ui::SpeedButton spdEliminaDett{&ToolBar1, "spdEliminaDett", "Elimina"};
    ui::SpeedButton spdInserisciDett{&ToolBar1, "spdInserisciDett", "Aggiungi"};
    ui::SpeedButton spdArticoloNonArchivio{&ToolBar1, "spdArticoloNonArchivio", "Articolo non in archivio"};
    ui::SpeedButton spdAvantiDett{&ToolBar1, "spdAvantiDett", "Modifica"};
    ui::Label Label11{&GroupBox1, "Label11", "Codice"};
    ui::Edit Edit2{&GroupBox1, "Edit2"};
    ui::SpeedButton SpeedButton5{&GroupBox1, "SpeedButton5", "..."};
    ui::SpeedButton SpeedButton7{&GroupBox1, "SpeedButton7", "+"};
    // Built in the constructor's initialiser list, because the data source comes from the quote
    // kind. It must remain after GroupBox1 and before PopupMenu1.
    ui::DBGrid DBGrid1;
    listcard::LayoutMenu PopupMenu1{this, DBGrid1, "frmPreventivi_Griglia"};

    // The form's `modified` is PreventivoModificato, `salvataggio.failed` PreventivoNonValido.
    listcard::CardSaving salvataggio;
    // Must follow salvataggio, to which its initialiser refers, and is therefore destroyed before
    // it.
    sales::EditorDocumento documento;

    // QuoteEditor
    void showQuote(bool fresh) override;
    // Constant, whatever state the queries are in.
    bool readsItsRows() const override { return true; }
    // LinesDocumentEditor
    void recalculateTotals() override { documento.righe.ricalcola(); }
    // Passes the deletion to the object that also recalculates the totals, so both concern the
    // same lines.
    void deleteCurrentLine() override { documento.righe.elimina(); }

private:
    // Called through the lambda given to salvataggio. It uses documento, so it can run only once
    // the form is fully built.
    bool controlliSuperati();
};

extern TfrmPreventivi* frmPreventivi;
