#pragma once
// The editor of one supplier credit note: the current row of form_DB->TableNotaCreditoFornitore with its lines
// (TableNotaCreditoRigheFornitori) and instalments (TableFatturaScadenze), re-read for it each time it is shown.
// The supplier, tool bar, lines and instalments pages are the documents floor's, on the note's kind; what only
// purchases do (bank and payment method, the paper document's image, the note's own cash-book row) is
// purchase_editor's; the note adds the purchase invoice it refers to and the copy of that invoice's lines. Every
// write of lines, totals and instalments goes through the credit-note rules (supplier_credit_notes.h); the frame
// (modified and refused flags, Indietro, Annulla of a new note, the lines hidden while the header is refused) is
// CardSaving's.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "documents/document_editor.h"
#include "documents/document_pages.h"
#include "documents/lines_page.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "purchases/purchase_editor.h"
#include "shared/list_card.h"

class TfrmNotaCreditoFornitore : public ui::Form, public purchases::ControlliComuniAcquisto {
public:
    explicit TfrmNotaCreditoFornitore(ui::Application& app);

    // Beside the controls it has alike with the purchase invoice, which the constructor puts into its pages.
    ui::SpeedButton SpeedButton8{this, "SpeedButton8", "Totali"};

    // Testata
    ui::Label Label1{&TabSheet1, "Label1", "Progressivo"};
    ui::Label Label2{&TabSheet1, "Label2", "Data Registrazione"};
    ui::DBEdit DBEdit2;
    ui::Label Label3{&TabSheet1, "Label3", "N° Nota di Credito"};
    ui::DBEdit DBEdit3;
    ui::Label Label4{&TabSheet1, "Label4", "Data"};
    ui::DBEdit DBEdit1;
    ui::Label Label5{&TabSheet1, "Label5", "Fornitore"};
    ui::SpeedButton SpeedButton4{&TabSheet1, "SpeedButton4", "+"};
    ui::SpeedButton SpeedButton1{&TabSheet1, "SpeedButton1", "..."};
    ui::Label Label6{&GroupBox1, "Label6", "Banca"};
    ui::DBLookupComboBox DBLookupComboBox4{&GroupBox1, "DBLookupComboBox4"};
    ui::Label Label7{&GroupBox1, "Label7", "Modalità Pagamento"};
    ui::DBLookupComboBox DBLookupComboBox6{&GroupBox1, "DBLookupComboBox6"};
    ui::SpeedButton SpeedButton5{&GroupBox1, "SpeedButton5", "+"};
    ui::SpeedButton SpeedButton3{&GroupBox1, "SpeedButton3", "..."};
    ui::Label Label8{&GroupBox1, "Label8", "Scadenza Pagamenti"};
    listcard::LayoutMenu PopupMenu2{this, DBGrid3, "frmNotaCreditoFornitore_DBGrid3"};
    ui::Label Label9{&TabSheet1, "Label9", "Importo Bollo"};
    ui::DBEdit DBEdit8;
    ui::Label Label10{&TabSheet1, "Label10", "ID marca da bollo"};
    ui::DBEdit DBEdit7;
    ui::DBCheckBox DBCheckBox1;
    ui::Label Label11{&TabSheet1, "Label11", "Totale Imponibile"};
    ui::DBEdit DBEdit4;
    ui::Label Label12{&TabSheet1, "Label12", "Totale Imposta"};
    ui::DBEdit DBEdit5;
    ui::Label Label13{&TabSheet1, "Label13", "Ritenuta d'acconto"};
    ui::DBEdit DBEdit6;
    ui::Label Label14{&TabSheet1, "Label14", "Totale Nota Credito"};
    ui::DBEdit DBEdit10;
    // the paper document's image with its buttons, and the notes
    ui::Panel Panel4{&TabSheet1, "Panel4"};
    ui::Label Label15{&Panel4, "Label15", "Immagine"};
    ui::DBEdit DBEdit11;
    ui::Button Button4{&Panel4, "Button4", "Trova"};
    ui::Button Button6{&Panel4, "Button6", "Scanner"};
    ui::Button Button7{&Panel4, "Button7", "Vedi"};
    ui::Label Label16{&Panel4, "Label16", "Note"};
    ui::DBEdit DBEdit12;
    ui::GroupBox GroupBox3{&TabSheet1, "GroupBox3", "Fattura di Riferimento"};
    ui::Label Label17{&GroupBox3, "Label17", "Numero"};
    ui::DBText DBText1;
    ui::Label Label18{&GroupBox3, "Label18", "Data"};
    ui::DBText DBText2;
    ui::Button Button1{&GroupBox3, "Button1", "Trova Fattura"};
    ui::Button btnImporta{&GroupBox3, "btnImporta", "Importa Righe"};

    // Righe
    listcard::LayoutMenu PopupMenu1{this, DBGrid1, "frmNotaCreditoFornitore_DBGrid1"};

    // The form's `modified` is NotaCreditoFornitoreModificata, `salvataggio.failed` NotaCreditoFornitoreNonValida.
    listcard::CardSaving salvataggio;
    // The next save skips its checks: only around the save of the payment method's handler.
    bool NotaCreditoFornitoreSenzaControlli = false;
    // The note as a kind of document: its supplier, tool bar and lines page; its instalments.
    sales::EditorDocumento documento;
    sales::PaginaRighe& righe = documento.righe;
    sales::PaginaScadenze paginaScadenze;
    // What only purchases do: bank and payment method, checks, cash-book row, image.
    purchases::EditorAcquisto acquisto;

    // Shown modally on the header page over the list's current note, its lines and instalments read first; a new
    // note opens modified, with Annulla.
    void mostra(bool nuovo);
    bool notaPresente() const;
    long long idNota() const;

    // What the line editor did: the note's header, lines and instalments read again, on that line; the notice of
    // the instalments told when there is one.
    void righeCambiate(std::optional<long long> riga, const std::string& avviso);

    void spdSalvaClick();
    void spdIndietroClick();
    // The number check when leaving "Progressivo": a warning only.
    void DBEdit9Exit();
    // A payment method chosen: the instalments made afresh, the note saved without its checks.
    void DBLookupComboBox6Click();
    // Totals from the lines, the instalments brought up to date.
    void SpeedButton8Click();
    // Lines.
    void spdInserisciDettClick();
    void spdAvantiDettClick();
    void spdEliminaDettClick();
    // "Trova Fattura" and "Importa Righe".
    void Button1Click();
    void btnImportaClick();

private:
    // The note's kind: its header and lines, their rules, its supplier.
    sales::DichiarazioneEditorDocumento dichiarazione();
    bool controlliSuperati();
    // The note stored without the checks; false when the archive refused it.
    bool registraNota();
    // The instalments and cash-book rows made afresh from the note stored as typed.
    void rigeneraScadenze();
    void avvisa(const std::string& testo);
};

extern TfrmNotaCreditoFornitore* frmNotaCreditoFornitore;
