#pragma once
// The editor of one customer credit note: the current row of form_DB->TableNotaCredito with its lines
// (TableNCRighe), instalments and attachments, each on the data-module query the list re-read for it. The note
// refers to a sales invoice of its customer, found with "Trova Fattura", whose lines "Importa Righe" copies. The
// frame (modified and refused flags, Indietro, Annulla of a new note, the other pages hidden while the first
// page's checks refuse) is CardSaving's.
#include "documents/document_services.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "sales/billing_editor.h"
#include "shared/list_card.h"

class TfrmNotaCredito : public ui::Form, public CreditNoteEditor, public sales::ControlliComuniFatturazione {
public:
    explicit TfrmNotaCredito(ui::Application& app);

    // Beside the controls it has alike with the invoice, which the constructor puts into its pages.
    ui::SpeedButton SpeedButton10{&ToolBar1, "SpeedButton10", "Totali"};
    ui::TabSheet TabSheet1{&PageControl1, "TabSheet1", "Testata     "};
    ui::TabSheet TabSheet2{&PageControl1, "TabSheet2", "  Righe  "};
    ui::TabSheet TabSheet3{&PageControl1, "TabSheet3", "  Accompagnatoria  "};
    ui::TabSheet TabSheet4{&PageControl1, "TabSheet4", "Allegati"};
    ui::TabSheet TabSheet5{&PageControl1, "TabSheet5", "   Altro   "};

    // Testata
    ui::Label Label1{&TabSheet1, "Label1", "Data"};
    ui::Label Label2{&TabSheet1, "Label2", "Numero nota credito"};
    ui::Label Label3{&TabSheet1, "Label3", "Serie"};
    ui::DBEdit DBEdit15{&TabSheet1, "DBEdit15"};
    ui::DBLookupComboBox DBLookupComboBox3{&TabSheet1, "DBLookupComboBox3"};
    ui::GroupBox GroupBox3{&TabSheet1, "GroupBox3", "Fattura di Riferimento"};
    ui::Label Label16{&GroupBox3, "Label16", "Numero"};
    ui::DBText DBText1{&GroupBox3, "DBText1"};
    ui::Label Label17{&GroupBox3, "Label17", "Serie"};
    ui::DBText DBText2{&GroupBox3, "DBText2"};
    ui::Label Label18{&GroupBox3, "Label18", "Data"};
    ui::DBText DBText3{&GroupBox3, "DBText3"};
    ui::Button Button3{&GroupBox3, "Button3", "Trova Fattura"};
    ui::Button btnImporta{&GroupBox3, "btnImporta", "Importa Righe"};
    ui::Label Label29{&GroupBox1, "Label29", "Scadenza Pagamenti"};
    listcard::LayoutMenu PopupMenu1{this, DBGrid3, "frmNotaCreditoDBGrid3"};
    ui::Label Label8{&TabSheet1, "Label8", "Totale Nota Credito"};

    // Righe
    ui::Label Label19{&GroupBox2, "Label19", "Fattura di Riferimento"};
    ui::DBText DBText4{&GroupBox2, "DBText4"};
    ui::Label Label20{&GroupBox2, "Label20", "Totale nota di Credito"};
    ui::DBText DBText5{&GroupBox2, "DBText5"};
    ui::DBGrid DBGrid1;
    listcard::LayoutMenu PopupMenu2{this, DBGrid1, "frmNotaCreditoDBGrid1"};

    // Accompagnatoria
    ui::Label Label21{&GroupBox6, "Label21", "Porto"};
    ui::Label Label22{&GroupBox6, "Label22", "Aspetto esteriore"};
    ui::SpeedButton SpeedButton11{&GroupBox6, "SpeedButton11", "..."};
    ui::Label Label23{&GroupBox6, "Label23", "Tipo di trasporto"};
    ui::Label Label24{&GroupBox6, "Label24", "Vettore"};
    ui::SpeedButton SpeedButton15{&GroupBox6, "SpeedButton15", "+"};
    ui::SpeedButton SpeedButton16{&GroupBox6, "SpeedButton16", "..."};
    ui::Label Label25{&GroupBox6, "Label25", "N° Colli"};
    ui::Label Label26{&GroupBox6, "Label26", "Data e ora trasporto"};

    // Altro
    ui::Label Label27{&GroupBox10, "Label27", "Causale"};
    ui::Label Label28{&GroupBox10, "Label28", "Note"};

    // Annulla, Indietro and the change of page. The form's `modified` is NotaCreditoModificata and
    // `salvataggio.failed` NotaCreditoNonValida.
    listcard::CardSaving salvataggio;
    // What the note shares with the invoice: tool bar, customer, payments, lines, transport, attachments.
    sales::EditorFatturazione documento;

    // CreditNoteEditor
    void showCreditNote(bool fresh) override;
    bool readsItsRows() const override { return true; }
    // A new note's instalments from the method it starts with: nothing said when it has none yet.
    void paymentMethodChosen() override { documento.generaScadenze(false); }
    void recalculateTotals() override { documento.ricalcola(); }
    void deleteCurrentLine() override { documento.eliminaRiga(false); }

    // "Trova Fattura" and "Importa Righe".
    void Button3Click();
    void btnImportaClick();

private:
    // What sets the kind apart, and the controls it shares.
    sales::TipoFatturazione tipo();
    sales::ControlliFatturazione controlli();
    bool controlliSuperati();
    // Leaving the first page: number, date and customer present.
    bool controlloPagine();
    long long idNota() const;
};

extern TfrmNotaCredito* frmNotaCredito;
