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

class TfrmNotaCredito : public ui::Form, public CreditNoteEditor {
public:
    explicit TfrmNotaCredito(ui::Application& app);

    listcard::CardToolBar ToolBar1{this};
    ui::SpeedButton spdPrimaNota{&ToolBar1, "spdPrimaNota", "prima nota"};
    ui::SpeedButton spdFatturaElettronica{&ToolBar1, "spdFatturaElettronica", "Esporta xml"};
    ui::SpeedButton SpeedButton1{&ToolBar1, "SpeedButton1", "Stampa"};
    ui::SpeedButton SpeedButton10{&ToolBar1, "SpeedButton10", "Totali"};
    ui::PageControl PageControl1{this, "PageControl1"};
    ui::TabSheet TabSheet1{&PageControl1, "TabSheet1", "Testata     "};
    ui::TabSheet TabSheet2{&PageControl1, "TabSheet2", "  Righe  "};
    ui::TabSheet TabSheet3{&PageControl1, "TabSheet3", "  Accompagnatoria  "};
    ui::TabSheet TabSheet4{&PageControl1, "TabSheet4", "Allegati"};
    ui::TabSheet TabSheet5{&PageControl1, "TabSheet5", "   Altro   "};

    // Testata
    ui::Label Label1{&TabSheet1, "Label1", "Data"};
    ui::DBEdit DBEdit1;
    ui::Label Label2{&TabSheet1, "Label2", "Numero nota credito"};
    ui::DBEdit DBEdit2;
    ui::Label Label3{&TabSheet1, "Label3", "Serie"};
    ui::DBEdit DBEdit15;
    ui::Label Label11{&TabSheet1, "Label11", "Tramissione Num. Interno"};
    ui::DBEdit DBEdit9;
    ui::Label Label12{&TabSheet1, "Label12", "Progressivo Trasmissione"};
    ui::DBEdit DBEdit10;
    ui::DBCheckBox DBCheckBox2;
    ui::DBCheckBox DBCheckBox3;
    ui::Label Label4{&TabSheet1, "Label4", "Cliente"};
    ui::DBLookupComboBox DBLookupComboBox3{&TabSheet1, "DBLookupComboBox3"};
    ui::SpeedButton SpeedButton4{&TabSheet1, "SpeedButton4", "+"};
    ui::SpeedButton SpeedButton2{&TabSheet1, "SpeedButton2", "..."};
    ui::SpeedButton spdTrova{&TabSheet1, "spdTrova", "?"};
    ui::GroupBox GroupBox3{&TabSheet1, "GroupBox3", "Fattura di Riferimento"};
    ui::Label Label16{&GroupBox3, "Label16", "Numero"};
    ui::DBText DBText1;
    ui::Label Label17{&GroupBox3, "Label17", "Serie"};
    ui::DBText DBText2;
    ui::Label Label18{&GroupBox3, "Label18", "Data"};
    ui::DBText DBText3;
    ui::Button Button3{&GroupBox3, "Button3", "Trova Fattura"};
    ui::Button btnImporta{&GroupBox3, "btnImporta", "Importa Righe"};
    ui::GroupBox GroupBox1{&TabSheet1, "GroupBox1", "Pagamenti"};
    ui::Label Label13{&GroupBox1, "Label13", "Banca"};
    ui::DBLookupComboBox DBLookupComboBox4{&GroupBox1, "DBLookupComboBox4"};
    ui::Label Label14{&GroupBox1, "Label14", "Modalità Pagamento"};
    ui::DBLookupComboBox DBLookupComboBox6{&GroupBox1, "DBLookupComboBox6"};
    ui::Panel Panel1{&GroupBox1, "Panel1"};
    ui::SpeedButton spdInserisciPiccolo{&Panel1, "spdInserisciPiccolo", "+"};
    ui::SpeedButton spdModificaPiccolo{&Panel1, "spdModificaPiccolo", "..."};
    ui::SpeedButton spdEliminaPiccolo{&Panel1, "spdEliminaPiccolo", "-"};
    ui::Label Label29{&GroupBox1, "Label29", "Scadenza Pagamenti"};
    ui::DBGrid DBGrid3;
    listcard::LayoutMenu PopupMenu1{this, DBGrid3, "frmNotaCreditoDBGrid3"};
    ui::Label Label9{&TabSheet1, "Label9", "Importo Bollo"};
    ui::DBEdit DBEdit8;
    ui::Label Label10{&TabSheet1, "Label10", "ID marca da bollo"};
    ui::DBEdit DBEdit7;
    ui::DBCheckBox DBCheckBox1;
    ui::Label Label5{&TabSheet1, "Label5", "Totale Imponibile"};
    ui::DBEdit DBEdit3;
    ui::Label Label6{&TabSheet1, "Label6", "Totale Imposta"};
    ui::DBEdit DBEdit4;
    ui::Label Label7{&TabSheet1, "Label7", "Ritenuta d'acconto"};
    ui::DBEdit DBEdit6;
    ui::Label Label8{&TabSheet1, "Label8", "Totale Nota Credito"};
    ui::DBEdit DBEdit5;

    // Righe
    ui::GroupBox GroupBox2{&TabSheet2, "GroupBox2"};
    ui::Label Label19{&GroupBox2, "Label19", "Fattura di Riferimento"};
    ui::DBText DBText4;
    ui::Label Label20{&GroupBox2, "Label20", "Totale nota di Credito"};
    ui::DBText DBText5;
    ui::SpeedButton spdEliminaDett{&GroupBox2, "spdEliminaDett", "Elimina"};
    ui::SpeedButton spdInserisciDett{&GroupBox2, "spdInserisciDett", "Aggiungi"};
    ui::SpeedButton spdArticoloNonArchivio{&GroupBox2, "spdArticoloNonArchivio", "Articolo non in archivio"};
    ui::SpeedButton spdAvantiDett{&GroupBox2, "spdAvantiDett", "Modifica"};
    ui::Label Label15{&GroupBox2, "Label15", "Codice"};
    ui::Edit Edit1{&GroupBox2, "Edit1"};
    ui::SpeedButton SpeedButton14{&GroupBox2, "SpeedButton14", "+"};
    ui::SpeedButton SpeedButton13{&GroupBox2, "SpeedButton13", "..."};
    ui::DBGrid DBGrid1;
    listcard::LayoutMenu PopupMenu2{this, DBGrid1, "frmNotaCreditoDBGrid1"};

    // Accompagnatoria
    ui::GroupBox GroupBox6{&TabSheet3, "GroupBox6"};
    ui::Label Label21{&GroupBox6, "Label21", "Porto"};
    ui::DBLookupComboBox DBLookupComboBox7{&GroupBox6, "DBLookupComboBox7"};
    ui::SpeedButton SpeedButton7{&GroupBox6, "SpeedButton7", "+"};
    ui::SpeedButton SpeedButton8{&GroupBox6, "SpeedButton8", "..."};
    ui::Label Label22{&GroupBox6, "Label22", "Aspetto esteriore"};
    ui::DBLookupComboBox DBLookupComboBox8{&GroupBox6, "DBLookupComboBox8"};
    ui::SpeedButton SpeedButton9{&GroupBox6, "SpeedButton9", "+"};
    ui::SpeedButton SpeedButton11{&GroupBox6, "SpeedButton11", "..."};
    ui::Label Label23{&GroupBox6, "Label23", "Tipo di trasporto"};
    ui::DBLookupComboBox DBLookupComboBox10{&GroupBox6, "DBLookupComboBox10"};
    ui::Label Label24{&GroupBox6, "Label24", "Vettore"};
    ui::DBLookupComboBox DBLookupComboBox9{&GroupBox6, "DBLookupComboBox9"};
    ui::SpeedButton SpeedButton15{&GroupBox6, "SpeedButton15", "+"};
    ui::SpeedButton SpeedButton16{&GroupBox6, "SpeedButton16", "..."};
    ui::DBCheckBox DBCheckBox4;
    ui::Label Label25{&GroupBox6, "Label25", "N° Colli"};
    ui::DBEdit DBEdit11;
    ui::Label Label26{&GroupBox6, "Label26", "Data e ora trasporto"};
    ui::DBEdit DBEdit12;

    // Allegati
    ui::GroupBox GroupBox11{&TabSheet4, "GroupBox11"};
    ui::SpeedButton spdEliminaAllegato{&GroupBox11, "spdEliminaAllegato", "Elimina"};
    ui::SpeedButton spdInserisciAllegato{&GroupBox11, "spdInserisciAllegato", "Aggiungi"};
    ui::SpeedButton spdModificaAllegato{&GroupBox11, "spdModificaAllegato", "Modifica"};
    ui::DBGrid DBGrid4;

    // Altro
    ui::GroupBox GroupBox10{&TabSheet5, "GroupBox10"};
    ui::Label Label27{&GroupBox10, "Label27", "Causale"};
    ui::DBEdit DBEdit13;
    ui::Label Label28{&GroupBox10, "Label28", "Note"};
    ui::DBEdit DBEdit14;
    ui::DBCheckBox DBCheckBox5;
    ui::DBCheckBox DBCheckBox8;

    // Annulla, Indietro and the change of page. The form's `modified` is NotaCreditoModificata and
    // `salvataggio.failed` NotaCreditoNonValida.
    listcard::CardSaving salvataggio;
    // What the note shares with the invoice: tool bar, customer, payments, lines, transport, attachments.
    sales::EditorFatturazione documento;

    // CreditNoteEditor
    void showCreditNote(bool fresh) override;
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
