#pragma once
// The editor of one supplier credit note: the current row of form_DB->TableNotaCreditoFornitore with its lines
// (TableNotaCreditoRigheFornitori) and instalments (TableFatturaScadenze), re-read for it each time it is shown.
// The header with its supplier, bank and payment method, the instalments and their card, the paper document's
// image, the note's own cash-book row, the purchase invoice it refers to and the copy of that invoice's lines.
// Every write of lines, totals and instalments goes through the credit-note rules (supplier_credit_notes.h); the
// frame (modified and refused flags, Indietro, Annulla of a new note, the lines hidden while the header is
// refused) is CardSaving's.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "shared/list_card.h"

class TfrmNotaCreditoFornitore : public ui::Form {
public:
    explicit TfrmNotaCreditoFornitore(ui::Application& app);

    listcard::CardToolBar ToolBar1{this};
    ui::SpeedButton spdPrimaNota{&ToolBar1, "spdPrimaNota", "prima nota"};
    ui::SpeedButton SpeedButton8{this, "SpeedButton8", "Totali"};
    ui::PageControl PageControl1{this, "PageControl1"};
    ui::TabSheet TabSheet1{&PageControl1, "TabSheet1", "  Testata  "};
    ui::TabSheet TabSheet2{&PageControl1, "TabSheet2", "  Righe  "};

    // Testata
    ui::Label Label1{&TabSheet1, "Label1", "Progressivo"};
    ui::DBEdit DBEdit9;
    ui::Label Label2{&TabSheet1, "Label2", "Data Registrazione"};
    ui::DBEdit DBEdit2;
    ui::Label Label3{&TabSheet1, "Label3", "N° Nota di Credito"};
    ui::DBEdit DBEdit3;
    ui::Label Label4{&TabSheet1, "Label4", "Data"};
    ui::DBEdit DBEdit1;
    ui::Label Label5{&TabSheet1, "Label5", "Fornitore"};
    ui::DBLookupComboBox DBLookupComboBox2{&TabSheet1, "DBLookupComboBox2"};
    ui::SpeedButton SpeedButton4{&TabSheet1, "SpeedButton4", "+"};
    ui::SpeedButton SpeedButton1{&TabSheet1, "SpeedButton1", "..."};
    ui::SpeedButton spdTrova{&TabSheet1, "spdTrova", "?"};
    ui::GroupBox GroupBox1{&TabSheet1, "GroupBox1", "Pagamenti"};
    ui::Label Label6{&GroupBox1, "Label6", "Banca"};
    ui::DBLookupComboBox DBLookupComboBox4{&GroupBox1, "DBLookupComboBox4"};
    ui::Label Label7{&GroupBox1, "Label7", "Modalità Pagamento"};
    ui::DBLookupComboBox DBLookupComboBox6{&GroupBox1, "DBLookupComboBox6"};
    ui::SpeedButton SpeedButton5{&GroupBox1, "SpeedButton5", "+"};
    ui::SpeedButton SpeedButton3{&GroupBox1, "SpeedButton3", "..."};
    ui::Panel Panel1{&GroupBox1, "Panel1"};
    ui::SpeedButton spdEliminaPiccolo{&Panel1, "spdEliminaPiccolo", "-"};
    ui::SpeedButton spdInserisciPiccolo{&Panel1, "spdInserisciPiccolo", "+"};
    ui::SpeedButton spdModificaPiccolo{&Panel1, "spdModificaPiccolo", "..."};
    ui::Label Label8{&GroupBox1, "Label8", "Scadenza Pagamenti"};
    ui::DBGrid DBGrid3;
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
    ui::Label Label15{&TabSheet1, "Label15", "Immagine"};
    ui::DBEdit DBEdit11;
    ui::SpeedButton Button4{&TabSheet1, "Button4", "Trova"};
    ui::SpeedButton Button6{&TabSheet1, "Button6", "Scanner"};
    ui::SpeedButton Button7{&TabSheet1, "Button7", "Vedi"};
    ui::Label Label16{&TabSheet1, "Label16", "Note"};
    ui::DBEdit DBEdit12;
    ui::GroupBox GroupBox3{&TabSheet1, "GroupBox3", "Fattura di Riferimento"};
    ui::Label Label17{&GroupBox3, "Label17", "Numero"};
    ui::DBText DBText1;
    ui::Label Label18{&GroupBox3, "Label18", "Data"};
    ui::DBText DBText2;
    ui::Button Button1{&GroupBox3, "Button1", "Trova Fattura"};
    ui::Button btnImporta{&GroupBox3, "btnImporta", "Importa Righe"};
    ui::DBCheckBox DBCheckBox2;

    // Righe
    ui::GroupBox GroupBox2{&TabSheet2, "GroupBox2"};
    ui::ToolBar ToolBar2{&GroupBox2, "ToolBar2"};
    ui::SpeedButton spdEliminaDett{&ToolBar2, "spdEliminaDett", "Elimina"};
    ui::SpeedButton spdInserisciDett{&ToolBar2, "spdInserisciDett", "Aggiungi"};
    ui::SpeedButton spdAvantiDett{&ToolBar2, "spdAvantiDett", "Modifica"};
    ui::DBGrid DBGrid1;
    listcard::LayoutMenu PopupMenu1{this, DBGrid1, "frmNotaCreditoFornitore_DBGrid1"};

    // The form's `modified` is NotaCreditoFornitoreModificata, `salvataggio.failed` NotaCreditoFornitoreNonValida.
    listcard::CardSaving salvataggio;
    // The next save skips its checks: only around the save of the payment method's handler.
    bool NotaCreditoFornitoreSenzaControlli = false;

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
    void spdAnnullaClick();
    void spdPrimaNotaClick();
    // The number check when leaving "Progressivo": a warning only.
    void DBEdit9Exit();
    // Supplier: chosen, found in its list, its card.
    void DBLookupComboBox2Click();
    void spdTrovaClick();
    void SpeedButton1Click();
    // Bank and payment method chosen; the method emptied.
    void DBLookupComboBox4Click();
    void DBLookupComboBox6Click();
    void SpeedButton3Click();
    // Totals from the lines, the instalments brought up to date.
    void SpeedButton8Click();
    // Lines.
    void spdInserisciDettClick();
    void spdAvantiDettClick();
    void spdEliminaDettClick();
    // Instalments.
    void spdInserisciPiccoloClick();
    void spdModificaPiccoloClick();
    void spdEliminaPiccoloClick();
    // The paper document: chosen, scanned, shown.
    void Button4Click();
    void Button6Click();
    void Button7Click();
    // "Trova Fattura" and "Importa Righe".
    void Button1Click();
    void btnImportaClick();

    // Opens a file with the desktop's program for its type.
    std::function<void(const std::string&)> apriFile;
    // A scanned bitmap (40-byte header, then the rows) as a JPEG file's bytes; empty when it cannot be converted.
    // The program sets it; without it a scan is always kept as a Windows bitmap.
    static inline std::function<std::vector<unsigned char>(const std::vector<unsigned char>&)> jpegDaScansione;

private:
    bool controlliSuperati();
    // The note stored without the checks; false when the archive refused it.
    bool registraNota();
    // The note's row read again from the archive (what a rule wrote into it), with its instalments.
    void rileggiNota();
    void rileggiRighe(std::optional<long long> riga);
    // The instalments and cash-book rows made afresh from the note stored as typed.
    void rigeneraScadenze();
    // The line editor on the current line.
    void modificaRiga(bool fresh);
    void avvisa(const std::string& testo);
};

extern TfrmNotaCreditoFornitore* frmNotaCreditoFornitore;
