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

class TForm7 : public ui::Form, public InvoiceEditor, public sales::ControlliComuniFatturazione {
public:
    explicit TForm7(ui::Application& app);

    // Beside the controls it has alike with the credit note, which the constructor puts into its pages.
    ui::SpeedButton SpeedButton3{&ToolBar1, "SpeedButton3", "Totali"};
    ui::TabSheet TabSheet1{&PageControl1, "TabSheet1", "Testata"};
    ui::TabSheet TabSheet2{&PageControl1, "TabSheet2", "Righe"};
    ui::TabSheet TabSheet4{&PageControl1, "TabSheet4", "Importazioni"};
    ui::TabSheet TabSheet3{&PageControl1, "TabSheet3", "Accompagnatoria"};
    ui::TabSheet TabSheet5{&PageControl1, "TabSheet5", "Allegati"};
    ui::TabSheet TabSheet6{&PageControl1, "TabSheet6", "Altro"};

    // Testata
    ui::Label Label1{&TabSheet1, "Label1", "Data di emissione Fatt."};
    ui::Label Label2{&TabSheet1, "Label2", "Serie"};
    ui::DBLookupComboBox DBSerie{&TabSheet1, "DBSerie"};
    ui::Label Label3{&TabSheet1, "Label3", "Numero fattura"};
    ui::DBLookupComboBox DBLookupComboBox2{&TabSheet1, "DBLookupComboBox2"};
    ui::Label Label8{&TabSheet1, "Label8", "Totale Fattura"};
    ui::SpeedButton SpeedButton6{&GroupBox1, "SpeedButton6", "..."};
    ui::SpeedButton SpeedButton5{&GroupBox1, "SpeedButton5", "+"};
    listcard::LayoutMenu PopupMenu1{this, DBGrid3, "Form7_DBGrid3"};

    // Righe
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
    ui::Label Label18{&GroupBox6, "Label18", "N° Colli"};
    ui::Label Label19{&GroupBox6, "Label19", "Porto"};
    ui::Label Label20{&GroupBox6, "Label20", "Aspetto esteriore"};
    ui::SpeedButton SpeedButton10{&GroupBox6, "SpeedButton10", "..."};
    ui::Label Label21{&GroupBox6, "Label21", "Vettore"};
    ui::SpeedButton SpeedButton12{&GroupBox6, "SpeedButton12", "..."};
    ui::SpeedButton SpeedButton11{&GroupBox6, "SpeedButton11", "+"};
    ui::Label Label22{&GroupBox6, "Label22", "Tipo di trasporto"};
    ui::Label Label23{&GroupBox6, "Label23", "Data e ora trasporto"};

    // Altro
    ui::Label Label24{&GroupBox10, "Label24", "Causale"};
    ui::Label Label25{&GroupBox10, "Label25", "Note"};
    ui::DBCheckBox DBCheckBox6{&GroupBox10, "DBCheckBox6", "Contributo Conai Assolto"};
    ui::DBCheckBox DBCheckBox7{&GroupBox10, "DBCheckBox7", "Pagamento depositato"};

    // Annulla, Indietro and the change of page. The form's `modified` is FatturaModificata and
    // `salvataggio.failed` FatturaNonValida.
    listcard::CardSaving salvataggio;
    // What the invoice shares with the credit note: tool bar, customer, payments, lines, transport, attachments.
    sales::EditorFatturazione documento;

    // InvoiceEditor
    void showInvoice(bool fresh) override;
    bool readsItsRows() const override { return true; }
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
    // The imports page, its lists and buttons.
    void collegaImportazioni();
    long long idFattura() const;
    // What an import or its undo changed read again: lines, header, instalments, links and the page's lists.
    void rileggiImportazioni();
    // An import or its undo run as one write after the header is stored, then what it did is said.
    bool importa(const std::function<sales::EsitoImportazione()>& lavoro, const std::string& fatto);
};

extern TForm7* Form7;
