#pragma once
// The editor of one sales invoice: the current row of form_DB->Table3 with its lines, instalments, import links
// and attachments, each on the data-module query its list re-read for it. The frame (modified and refused flags,
// Indietro, Annulla of a new invoice, the header saved before another page is shown) is CardSaving's.
#include <functional>
#include <string>

#include "documents/document_services.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/menu.h"
#include "sales/billing_editor.h"
#include "sales/invoice_imports.h"
#include "shared/list_card.h"

class TForm7 : public ui::Form, public InvoiceEditor {
public:
    explicit TForm7(ui::Application& app);

    listcard::CardToolBar ToolBar1{this};
    ui::SpeedButton spdPrimaNota{&ToolBar1, "spdPrimaNota", "prima nota"};
    ui::SpeedButton spdFatturaElettronica{&ToolBar1, "spdFatturaElettronica", "Esporta xml"};
    ui::SpeedButton SpeedButton1{&ToolBar1, "SpeedButton1", "Stampa"};
    ui::SpeedButton SpeedButton3{&ToolBar1, "SpeedButton3", "Totali"};
    ui::PageControl PageControl1{this, "PageControl1"};
    ui::TabSheet TabSheet1{&PageControl1, "TabSheet1", "Testata"};
    ui::TabSheet TabSheet2{&PageControl1, "TabSheet2", "Righe"};
    ui::TabSheet TabSheet4{&PageControl1, "TabSheet4", "Importazioni"};
    ui::TabSheet TabSheet3{&PageControl1, "TabSheet3", "Accompagnatoria"};
    ui::TabSheet TabSheet5{&PageControl1, "TabSheet5", "Allegati"};
    ui::TabSheet TabSheet6{&PageControl1, "TabSheet6", "Altro"};

    // Testata
    ui::Label Label1{&TabSheet1, "Label1", "Data di emissione Fatt."};
    ui::DBEdit DBEdit1;
    ui::Label Label2{&TabSheet1, "Label2", "Serie"};
    ui::DBLookupComboBox DBSerie{&TabSheet1, "DBSerie"};
    ui::Label Label3{&TabSheet1, "Label3", "Numero fattura"};
    ui::DBEdit DBEdit2;
    ui::Label Label4{&TabSheet1, "Label4", "Cliente"};
    ui::DBLookupComboBox DBLookupComboBox2{&TabSheet1, "DBLookupComboBox2"};
    ui::SpeedButton spdTrova{&TabSheet1, "spdTrova", "?"};
    ui::SpeedButton SpeedButton2{&TabSheet1, "SpeedButton2", "..."};
    ui::SpeedButton SpeedButton4{&TabSheet1, "SpeedButton4", "+"};
    ui::Label Label5{&TabSheet1, "Label5", "Totale Imponibile"};
    ui::DBEdit DBEdit3;
    ui::Label Label6{&TabSheet1, "Label6", "Totale Imposta"};
    ui::DBEdit DBEdit4;
    ui::Label Label7{&TabSheet1, "Label7", "Ritenuta d'acconto"};
    ui::DBEdit DBEdit6;
    ui::Label Label8{&TabSheet1, "Label8", "Totale Fattura"};
    ui::DBEdit DBEdit5;
    ui::Label Label9{&TabSheet1, "Label9", "Importo Bollo"};
    ui::DBEdit DBEdit8;
    ui::Label Label10{&TabSheet1, "Label10", "ID marca da bollo"};
    ui::DBEdit DBEdit7;
    ui::Label Label11{&TabSheet1, "Label11", "Tramissione Num. Interno"};
    ui::DBEdit DBEdit9;
    ui::Label Label12{&TabSheet1, "Label12", "Progressivo Trasmissione"};
    ui::DBEdit DBEdit10;
    ui::DBCheckBox DBCheckBox1;
    ui::DBCheckBox DBCheckBox2;
    ui::DBCheckBox DBCheckBox3;
    ui::GroupBox GroupBox1{&TabSheet1, "GroupBox1", "Pagamenti"};
    ui::Label Label13{&GroupBox1, "Label13", "Banca"};
    ui::DBLookupComboBox DBLookupComboBox4{&GroupBox1, "DBLookupComboBox4"};
    ui::Label Label14{&GroupBox1, "Label14", "Modalità Pagamento"};
    ui::DBLookupComboBox DBLookupComboBox6{&GroupBox1, "DBLookupComboBox6"};
    ui::SpeedButton SpeedButton6{&GroupBox1, "SpeedButton6", "..."};
    ui::SpeedButton SpeedButton5{&GroupBox1, "SpeedButton5", "+"};
    ui::Panel Panel1{&GroupBox1, "Panel1"};
    ui::SpeedButton spdInserisciPiccolo{&Panel1, "spdInserisciPiccolo", "+"};
    ui::SpeedButton spdModificaPiccolo{&Panel1, "spdModificaPiccolo", "..."};
    ui::SpeedButton spdEliminaPiccolo{&Panel1, "spdEliminaPiccolo", "-"};
    ui::DBGrid DBGrid3;
    listcard::LayoutMenu PopupMenu1{this, DBGrid3, "Form7_DBGrid3"};

    // Righe
    ui::GroupBox GroupBox2{&TabSheet2, "GroupBox2"};
    ui::SpeedButton spdInserisciDett{&GroupBox2, "spdInserisciDett", "Aggiungi"};
    ui::SpeedButton spdArticoloNonArchivio{&GroupBox2, "spdArticoloNonArchivio", "Articolo non in archivio"};
    ui::SpeedButton spdAvantiDett{&GroupBox2, "spdAvantiDett", "Modifica"};
    ui::SpeedButton spdEliminaDett{&GroupBox2, "spdEliminaDett", "Elimina"};
    ui::Label Label15{&GroupBox2, "Label15", "Codice"};
    ui::Edit Edit1{&GroupBox2, "Edit1"};
    ui::SpeedButton SpeedButton13{&GroupBox2, "SpeedButton13", "..."};
    ui::SpeedButton SpeedButton14{&GroupBox2, "SpeedButton14", "+"};
    ui::DBGrid DBGrid2;
    listcard::LayoutMenu PopupMenu2{this, DBGrid2, "Form7_DBGrid2"};
    ui::MenuItem Ordinaperinserimento1{&PopupMenu2, "Ordinaperinserimento1", "Ordina per inserimento"};

    // Importazioni
    ui::GroupBox GroupBox7{&TabSheet4, "GroupBox7"};
    ui::GroupBox GroupBox12{&GroupBox7, "GroupBox12", "Importa da un precedente Contratto"};
    ui::Label Label16{&GroupBox12, "Label16", "Contratto"};
    ui::DBLookupComboBox DBLookupComboBox13{&GroupBox12, "DBLookupComboBox13"};
    ui::BitBtn BitBtn4{&GroupBox12, "BitBtn4", "Elimina Riga"};
    ui::DBGrid DBGrid8;
    ui::GroupBox GroupBox5{&GroupBox7, "GroupBox5", "Importa da un precedente Preventivo"};
    ui::Label Label17{&GroupBox5, "Label17", "Preventivo"};
    ui::DBLookupComboBox DBLookupComboBox1{&GroupBox5, "DBLookupComboBox1"};
    ui::BitBtn BitBtn1{&GroupBox5, "BitBtn1", "Elimina Riga"};
    ui::DBGrid DBGrid5;

    // Accompagnatoria
    ui::GroupBox GroupBox6{&TabSheet3, "GroupBox6"};
    ui::Label Label18{&GroupBox6, "Label18", "N° Colli"};
    ui::DBEdit DBEdit11;
    ui::Label Label19{&GroupBox6, "Label19", "Porto"};
    ui::DBLookupComboBox DBLookupComboBox7{&GroupBox6, "DBLookupComboBox7"};
    ui::SpeedButton SpeedButton8{&GroupBox6, "SpeedButton8", "..."};
    ui::SpeedButton SpeedButton7{&GroupBox6, "SpeedButton7", "+"};
    ui::Label Label20{&GroupBox6, "Label20", "Aspetto esteriore"};
    ui::DBLookupComboBox DBLookupComboBox8{&GroupBox6, "DBLookupComboBox8"};
    ui::SpeedButton SpeedButton10{&GroupBox6, "SpeedButton10", "..."};
    ui::SpeedButton SpeedButton9{&GroupBox6, "SpeedButton9", "+"};
    ui::Label Label21{&GroupBox6, "Label21", "Vettore"};
    ui::DBLookupComboBox DBLookupComboBox9{&GroupBox6, "DBLookupComboBox9"};
    ui::SpeedButton SpeedButton12{&GroupBox6, "SpeedButton12", "..."};
    ui::SpeedButton SpeedButton11{&GroupBox6, "SpeedButton11", "+"};
    ui::Label Label22{&GroupBox6, "Label22", "Tipo di trasporto"};
    ui::DBLookupComboBox DBLookupComboBox10{&GroupBox6, "DBLookupComboBox10"};
    ui::Label Label23{&GroupBox6, "Label23", "Data e ora trasporto"};
    ui::DBEdit DBEdit12;
    ui::DBCheckBox DBCheckBox4;

    // Allegati
    ui::GroupBox GroupBox11{&TabSheet5, "GroupBox11"};
    ui::SpeedButton spdInserisciAllegato{&GroupBox11, "spdInserisciAllegato", "Aggiungi"};
    ui::SpeedButton spdModificaAllegato{&GroupBox11, "spdModificaAllegato", "Modifica"};
    ui::SpeedButton spdEliminaAllegato{&GroupBox11, "spdEliminaAllegato", "Elimina"};
    ui::DBGrid DBGrid4;

    // Altro
    ui::GroupBox GroupBox10{&TabSheet6, "GroupBox10"};
    ui::Label Label24{&GroupBox10, "Label24", "Causale"};
    ui::DBEdit DBEdit13;
    ui::Label Label25{&GroupBox10, "Label25", "Note"};
    ui::DBEdit DBEdit14;
    ui::DBCheckBox DBCheckBox5;
    ui::DBCheckBox DBCheckBox6;
    ui::DBCheckBox DBCheckBox7;
    ui::DBCheckBox DBCheckBox8;

    // Annulla, Indietro and the change of page. The form's `modified` is FatturaModificata and
    // `salvataggio.failed` FatturaNonValida.
    listcard::CardSaving salvataggio;
    // What the invoice shares with the credit note: tool bar, customer, payments, lines, transport, attachments.
    sales::EditorFatturazione documento;

    // InvoiceEditor
    void showInvoice(bool fresh) override;
    void recalculateTotals() override { documento.ricalcola(); }
    void deleteCurrentLine() override { documento.eliminaRiga(false); }
    bool saveHeader() override;
    // A new invoice's instalments from the method it starts with: nothing said when it has none yet.
    void paymentMethodChosen() override { documento.generaScadenze(false); }

    // Importazioni: the page's two lists filled for the invoice's customer on arriving there; a quote or a
    // contract row chosen is imported, "Elimina Riga" undoes the import under the grid's cursor, after asking.
    void PageControl1Change();
    void DBLookupComboBox1Click();
    void BitBtn1Click();
    void DBLookupComboBox13Click();
    void BitBtn4Click();

private:
    // What sets the kind apart, and the controls it shares.
    sales::TipoFatturazione tipo();
    sales::ControlliFatturazione controlli();
    bool controlliSuperati();
    // The imports page, its lists and buttons; the payment method's card and new method.
    void collegaImportazioni();
    void collegaModalita();
    long long idFattura() const;
    // What an import or its undo changed read again: lines, header, instalments, links and the page's lists.
    void rileggiImportazioni();
    // An import or its undo run as one write after the header is stored, then what it did is said.
    bool importa(const std::function<sales::EsitoImportazione()>& lavoro, const std::string& fatto);
};

extern TForm7* Form7;
