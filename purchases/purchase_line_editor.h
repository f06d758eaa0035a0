#pragma once
// The line editor of purchase documents (invoices, supplier credit notes and supplier orders): one line, the
// current row of the document editor's lines query, with code, line number, description, quantity, unit value, the
// four discounts, taxable amount, VAT rate, total and account. Leaving an amount recomputes the taxable amount and
// the total at the line's own rate; the two "Calcola" buttons work the unit value back; Indietro saves a changed
// line through the kind's rules; a fresh line can be dropped with Annulla. A kind declares its fields and writes
// its own save.
#include <memory>
#include <optional>

#include "documents/document_services.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"

namespace db {
class Query;
class DataSource;
}  // namespace db

namespace purchases {

struct RigheAcquisto {
    const char* nome;    // instance name
    const char* titolo;  // caption
    int aiuto;           // help context
    db::Query& righe;    // the document editor's lines query
    db::DataSource& sorgente;
    const char* colonnaTotale;  // the line's total with VAT
    double quantitaVuota;       // the quantity an empty one counts as in the total
    // The taxable amount's and the account's labels (instance name, text); a kind without the label has no such
    // field (nor its "Calcola" or its account search).
    const char* etichettaImponibile[2];
    const char* etichettaConto[2];
    const char* etichettaTotale = "Valore Totale";
    // What the kind shows beside the shared fields.
    bool omaggio = false;     // the free-of-charge box
    bool numeroRiga = true;   // the line number
    bool memo = false;        // the description on several lines
    bool reparto = false;     // the department
    bool note = false;        // the "Note" field
    int larghezza = 600;      // the window's width
};

class EditorRigheAcquisto : public ui::Form, public DocumentLineEditor {
public:
    EditorRigheAcquisto(ui::Application& app, const RigheAcquisto& d);

    ui::ToolBar ToolBar1{this, "ToolBar1"};
    ui::SpeedButton spdAnnulla{&ToolBar1, "spdAnnulla", "Annulla"};
    ui::SpeedButton spdSalva{&ToolBar1, "spdSalva", "Salva"};
    ui::SpeedButton spdHelp{&ToolBar1, "spdHelp", "Aiuto"};
    ui::SpeedButton spdIndietro{&ToolBar1, "spdIndietro", "Indietro"};
    ui::Panel Panel1{this, "Panel1"};
    std::unique_ptr<ui::DBCheckBox> omaggio;
    ui::Label Label8{&Panel1, "Label8", "Codice"};
    ui::DBEdit DBEdit8{&Panel1, "DBEdit8"};
    std::unique_ptr<ui::Label> etichettaNumeroRiga;
    std::unique_ptr<ui::DBEdit> numeroRiga;
    ui::Label Label1{&Panel1, "Label1", "Descrizione"};
    std::unique_ptr<ui::DBEdit> descrizione;  // on one line
    std::unique_ptr<ui::DBMemo> memo;         // on several lines
    ui::Label Label2{&Panel1, "Label2", "Quantità"};
    ui::DBEdit DBEdit2{&Panel1, "DBEdit2"};
    ui::Label Label6{&Panel1, "Label6", "Valore Unitario"};
    ui::DBEdit DBEdit6{&Panel1, "DBEdit6"};
    ui::Label Label5{&Panel1, "Label5", "Sconto"};
    // the four discounts on one row, "+" between them
    ui::Panel Panel2{&Panel1, "Panel2"};
    ui::DBEdit DBEdit5{&Panel2, "DBEdit5"};
    ui::Label Label12{&Panel2, "Label12", "+"};
    ui::DBEdit DBEdit3{&Panel2, "DBEdit3"};
    ui::Label Label13{&Panel2, "Label13", "+"};
    ui::DBEdit DBEdit7{&Panel2, "DBEdit7"};
    ui::Label Label14{&Panel2, "Label14", "+"};
    ui::DBEdit DBEdit9{&Panel2, "DBEdit9"};
    std::unique_ptr<ui::Label> etichettaImponibile;
    std::unique_ptr<ui::DBEdit> imponibile;
    std::unique_ptr<ui::SpeedButton> calcolaDaImponibile;
    ui::Label Label3{&Panel1, "Label3", "Aliquota Iva"};
    ui::DBLookupComboBox DBLookupComboBox1{&Panel1, "DBLookupComboBox1"};
    ui::Label Label4;
    ui::DBEdit DBEdit4{&Panel1, "DBEdit4"};
    ui::SpeedButton BitBtn1{&Panel1, "BitBtn1", "Calcola"};
    std::unique_ptr<ui::Label> etichettaReparto;
    std::unique_ptr<ui::DBLookupComboBox> reparto;
    std::unique_ptr<ui::Label> etichettaConto;
    std::unique_ptr<ui::DBLookupComboBox> conto;
    std::unique_ptr<ui::SpeedButton> cercaConto;
    std::unique_ptr<ui::Label> etichettaNote;
    std::unique_ptr<ui::DBEdit> note;
    ui::Button Calcolo{this, "Calcolo", "calcolo_prezzoIvato"};

    // The last save was refused: Indietro keeps the window open. The form's `modified` is the line's modified flag.
    bool rifiutata = false;

    // Modally on the current line; a fresh line shows Annulla, `modificata` marks the line changed.
    void editLine(bool fresh, bool modificata);
    // DocumentLineEditor: a fresh line opens modified.
    void editLine(bool fresh) override { editLine(fresh, fresh); }

    // The taxable amount and the total recomputed as an amount is left; a kind may keep its own.
    virtual void CalcoloClick();
    virtual void BitBtn1Click() = 0;
    void BitBtn2Click();
    void DBLookupComboBox1Click();
    void SpeedButton14Click();
    virtual void spdSalvaClick() = 0;
    void spdIndietroClick();
    void spdAnnullaClick();

protected:
    db::Query& riga() const { return d_.righe; }
    bool conRiga() const;
    std::optional<double> campo(const char* colonna) const;
    double valore(const char* colonna) const { return campo(colonna).value_or(0); }
    std::optional<long long> chiave(const char* colonna) const;
    void avviso(const std::string& testo);
    // What Indietro checks once the line is saved, before the window closes; a refusal sets `rifiutata`.
    virtual void controllaUscita() {}
    // The fresh line dropped by the document editor, which asks nothing.
    virtual void eliminaRigaNuova() = 0;

private:
    void collegaFinestra();
    void collegaCampi();
    void collegaPulsanti();
    RigheAcquisto d_;
};

inline constexpr const char* kMancaValoreIvato =
    "Attenzione Inserire il Valore Ivato prima di calcolare il valore unitario";

}  // namespace purchases
