#pragma once
// The editor of one purchase invoice: the current row of form_DB->TableMovimentiCaricoTestata with its lines in
// TableMovimentiCarico and its instalments in TableFatturaScadenze, all positioned by the purchase-invoice list.
// The frame is CardSaving's; the supplier, tool bar, lines and instalments pages are the documents floor's, on the
// invoice's kind; payments, cash-book row and image the purchase editor's (purchases/purchase_editor.h).
#include "documents/document_editor.h"
#include "documents/document_pages.h"
#include "documents/document_services.h"
#include "documents/lines_page.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/menu.h"
#include "purchases/purchase_editor.h"
#include "shared/list_card.h"

namespace sales {
struct TabellaRighe;
}

namespace purchases {
// The purchase invoice's lines.
const sales::TabellaRighe& RigheCarico();
}  // namespace purchases

class TfrmCarico : public ui::Form,
                   public LinesDocumentEditor,
                   public DocumentEditor,
                   public purchases::ControlliComuniAcquisto {
public:
    explicit TfrmCarico(ui::Application& app);

    // Testata, beside the controls it has alike with the supplier credit note, which the constructor puts into it.
    ui::Label Label9{&TabSheet1, "Label9", "Progressivo"};
    ui::Label Label10{&TabSheet1, "Label10", "Data Registrazione"};
    ui::DBEdit DBEdit10;
    ui::Label Label2{&TabSheet1, "Label2", "N° Fattura"};
    ui::DBEdit DBEdit2;
    ui::Label Label3{&TabSheet1, "Label3", "Data"};
    ui::DBEdit DBEdit3;
    ui::Label Label4{&TabSheet1, "Label4", "Fornitore"};
    ui::SpeedButton SpeedButton1{&TabSheet1, "SpeedButton1", "+"};
    ui::SpeedButton SpeedButton4{&TabSheet1, "SpeedButton4", "..."};
    ui::Label Label5{&TabSheet1, "Label5", "Banca"};
    ui::DBLookupComboBox DBLookupComboBox4{&TabSheet1, "DBLookupComboBox4"};
    ui::Label Label6{&TabSheet1, "Label6", "Modalità Pagamento"};
    ui::DBLookupComboBox DBLookupComboBox6{&TabSheet1, "DBLookupComboBox6"};
    ui::SpeedButton SpeedButton5{&TabSheet1, "SpeedButton5", "+"};
    ui::SpeedButton SpeedButton3{&TabSheet1, "SpeedButton3", "..."};
    ui::Label Label11{&GroupBox1, "Label11", "Scadenza Pagamenti"};
    ui::Label Label7{&TabSheet1, "Label7", "Ritenuta d'acconto"};
    ui::DBEdit DBEdit7;
    ui::Label Label12{&TabSheet1, "Label12", "Importo Bollo"};
    ui::DBEdit DBEdit11;
    ui::Label Label13{&TabSheet1, "Label13", "ID marca da bollo"};
    ui::DBEdit DBEdit12;
    ui::DBCheckBox DBCheckBox4;
    ui::Label Label14{&TabSheet1, "Label14", "Totale Imponibile"};
    ui::DBEdit DBEdit5;
    ui::Label Label15{&TabSheet1, "Label15", "Totale Imposta"};
    ui::DBEdit DBEdit4;
    ui::Label Label16{&TabSheet1, "Label16", "Totale Fattura"};
    ui::DBEdit DBEdit1;
    ui::Label Label17{&TabSheet1, "Label17", "Immagine"};
    ui::DBEdit DBEdit8;
    ui::Button Button4{&TabSheet1, "Button4", "Trova"};
    ui::Button Button6{&TabSheet1, "Button6", "Scanner"};
    ui::Button Button7{&TabSheet1, "Button7", "Vedi"};
    ui::Label Label18{&TabSheet1, "Label18", "Note"};
    ui::DBEdit DBEdit6;
    ui::Button Button8{&TabSheet1, "Button8", "controlloFattura"};

    // Righe
    listcard::LayoutMenu PopupMenu1{this, DBGrid1, "frmCarico_DBGrid1"};
    ui::MenuItem OrdinaInserimento{&PopupMenu1, "OrdinaInserimento", "Ordina per inserimento"};
    listcard::LayoutMenu PopupMenu2{this, DBGrid3, "frmCarico_DBGrid3"};

    // The form's `modified` is CaricoModificato, `salvataggio.failed` CaricoNonValido.
    listcard::CardSaving salvataggio;
    // The invoice as a kind of document: its supplier, tool bar and lines page; its instalments.
    sales::EditorDocumento documento;
    sales::PaginaRighe& righe = documento.righe;
    sales::PaginaScadenze paginaScadenze;
    // What only purchases do: bank and payment method, checks, cash-book row, image.
    purchases::EditorAcquisto acquisto;
    // Set around a save that stores the header without its checks.
    bool CaricoSalvaSenzaControlli = false;

    // Shown modally on "  Testata  " over the list's current invoice; a fresh one opens modified, with Annulla.
    void mostra(bool nuovo);
    // DocumentEditor, for the list.
    void showDocument(bool fresh) override { mostra(fresh); }

    // LinesDocumentEditor
    void recalculateTotals() override { RicalcolaTotali(); }
    void deleteCurrentLine() override { spdEliminaDettClick(); }

    // The header stored as typed, the totals from the stored lines, the instalments brought up to date.
    void RicalcolaTotali();
    void DBLookupComboBox2Click();
    void DBLookupComboBox6Click();
    void DBEdit9Exit();
    void Button8Click();
    void spdInserisciDettClick();
    void spdAvantiDettClick();
    void spdEliminaDettClick();
    void spdSalvaClick();

private:
    // The invoice's kind: its header and lines, their rules, its supplier.
    sales::DichiarazioneEditorDocumento dichiarazione();
    bool controlliSuperati();
    // The withholding or stamp changed in the save under way: the totals follow it.
    bool totaliDaRifare_ = false;
    // What the invoice does with the supplier chosen (in the header, current in Table9): the duplicate warning, its
    // payment method, the instalments made afresh.
    void fornitoreScelto(db::Query& testata, db::Query& fornitore);
    // The instalments and cash-book rows made afresh from the payment method, the header stored first.
    void generaScadenze();
};

extern TfrmCarico* frmCarico;
