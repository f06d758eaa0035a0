#pragma once
// What only purchase documents do, beside the shared document editor (documents/document_editor.h, on which a
// purchase kind declares the supplier as its party, Fornitore below) and its instalments page
// (documents/document_pages.h, ScadenzeFornitore below): the bank and the emptied payment method, the header's
// checks, the document's cash-book row, and the image of the paper document ("Trova", "Scanner", "Vedi"). An
// editor keeps one as a member beside its document editor, and wires its controls to it; what only that kind
// does stays in the editor.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "documents/document_editor.h"
#include "documents/document_pages.h"
#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "shared/list_card.h"

namespace purchases {

// The list of a kind of purchase document, as its editor's Annulla reaches it by instance name.
class PurchaseDocumentList {
public:
    // The current document deleted with everything that hangs on it; the question first when `chiedi`.
    virtual void deleteDocument(bool chiedi) = 0;

protected:
    ~PurchaseDocumentList() = default;
};

// The controls the purchase invoice and supplier credit-note editors have alike (name, kind, caption), declared
// once. Each editor derives from it, declares its own, binds the header's fields with theirs (sales::CollegaCampi)
// and puts the header's controls into its pages (sales::Disponi) in its own order; the lines page is the same in
// both.
struct ControlliComuniAcquisto {
    // `righe`: the source of the document's lines.
    ControlliComuniAcquisto(ui::Form& form, db::DataSource& righe);

    listcard::CardToolBar ToolBar1;
    ui::SpeedButton spdPrimaNota{&ToolBar1, "spdPrimaNota", "prima nota"};
    ui::PageControl PageControl1;
    ui::TabSheet TabSheet1{&PageControl1, "TabSheet1", "  Testata  "};
    ui::TabSheet TabSheet2{&PageControl1, "TabSheet2", "  Righe  "};

    // Testata
    ui::DBEdit DBEdit9{nullptr, "DBEdit9"};  // the registration's progressive number, ProgressivoCarico
    ui::DBCheckBox DBCheckBox2{nullptr, "DBCheckBox2", "importato da xml"};  // ImportatoXml
    ui::DBLookupComboBox DBLookupComboBox2{nullptr, "DBLookupComboBox2"};  // the supplier
    ui::SpeedButton spdTrova{nullptr, "spdTrova", "?"};
    ui::GroupBox GroupBox1{nullptr, "GroupBox1", "Pagamenti"};
    ui::Panel Panel1{&GroupBox1, "Panel1"};
    ui::SpeedButton spdInserisciPiccolo{&Panel1, "spdInserisciPiccolo", "+"};
    ui::SpeedButton spdModificaPiccolo{&Panel1, "spdModificaPiccolo", "..."};
    ui::SpeedButton spdEliminaPiccolo{&Panel1, "spdEliminaPiccolo", "-"};
    ui::DBGrid DBGrid3{&GroupBox1, "DBGrid3"};

    // Righe
    ui::GroupBox GroupBox2{&TabSheet2, "GroupBox2"};
    ui::ToolBar ToolBar2{&GroupBox2, "ToolBar2"};
    ui::SpeedButton spdEliminaDett{&ToolBar2, "spdEliminaDett", "Elimina"};
    ui::SpeedButton spdInserisciDett{&ToolBar2, "spdInserisciDett", "Aggiungi"};
    ui::SpeedButton spdAvantiDett{&ToolBar2, "spdAvantiDett", "Modifica"};
    ui::DBGrid DBGrid1;
};

// The supplier as a purchase kind's party, in the header's Fornitore_ID and Fornitore; `scelto` is what the kind
// does once the supplier chosen is in the header (the header in edit, the supplier current in form_DB->Table9).
sales::ParteDocumento Fornitore(std::function<void(db::Query& testata, db::Query& fornitore)> scelto = {});
// The instalments page on the supplier's side, new instalments of that Tipo ("C" purchase invoice, "B" credit
// note).
sales::DichiarazioneScadenze ScadenzeFornitore(db::Query& testata, const char* tipo);
// Annulla's delete through a purchase list (a PurchaseDocumentList), told not to ask.
void EliminaDallaLista(ui::Form& lista);

struct DichiarazioneEditorAcquisto {
    db::Query& testata;
    const char* tipoPrimaNota;  // Tipo of the document's own cash-book row
    const char* colonnaImmagine = "Immagine";
    // The header's source: the bank and payment boxes are bound to it and their lists.
    db::DataSource& sorgente;
};

struct ControlliPagamento {
    ui::DBLookupComboBox& banca;
    ui::DBLookupComboBox& modalita;
    ui::SpeedButton* nuovaModalita;
    ui::SpeedButton* schedaModalita;
};

// The header fields every purchase document needs before it is saved, in the order they are checked.
struct ControlliTestataAcquisto {
    ui::PageControl& pagine;
    ui::TabSheet& prima;
    ui::DBEdit& data;
    ui::DBEdit& registrazione;
    ui::DBEdit& progressivo;
    ui::DBEdit& numero;
    const char* mancaNumero;  // what an empty document number says
    ui::DBLookupComboBox& fornitore;
    ui::DBLookupComboBox& modalita;
};

struct ControlliImmagine {
    ui::Button& trova;
    ui::Button& scanner;
    ui::Button& vedi;
};

// The file types of the image dialogs.
inline constexpr const char* kFiltroImmagini =
    "Tutti i tipi di immagini|*.png;*.gif;*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf;*.pdf|Portable Network Graphics "
    "(*.png)|*.png|GIF Image (*.gif)|*.gif|JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|Bitmaps "
    "(*.bmp)|*.bmp|Icons (*.ico)|*.ico|Enhanced Metafiles (*.emf)|*.emf|Metafiles (*.wmf)|*.wmf|Portable Document "
    "Format (*.pdf)|*.pdf|";
inline constexpr const char* kMancaPercorsoImmagine = "Attenzione manca il percorso dell'immagine";

// True for a regular file that is a picture or a PDF document by its extension, and, for the types that have one,
// by its first bytes too: what "Vedi" may hand to the desktop.
bool ApribileConVedi(const std::string& percorso);
// The scanned bitmap (as AcquisisciImmagineTwain gives it) written under the name, in the format its extension
// asks for (JPEG, PNG, else a Windows bitmap); empty when written, else the reason, and no file is left.
std::string SalvaScansione(const std::vector<unsigned char>& dib, const std::string& nome);

class EditorAcquisto {
public:
    EditorAcquisto(ui::Form& form, DichiarazioneEditorAcquisto d);
    EditorAcquisto(const EditorAcquisto&) = delete;
    EditorAcquisto& operator=(const EditorAcquisto&) = delete;

    // The button of the document's cash-book row.
    void collegaPrimaNota(ui::SpeedButton& primaNota);
    // The bank taken by every instalment; the payment method's box emptied by Backspace or Delete, the unpaid
    // instalments going with it; `scelta` is what the kind does on a payment method chosen.
    void collegaPagamento(const ControlliPagamento& c, std::function<void()> scelta);
    void collegaImmagine(const ControlliImmagine& c);
    // The lines' tool bar: delete, add, open the current line.
    static void collegaRighe(ui::SpeedButton& elimina, ui::SpeedButton& inserisci, ui::SpeedButton& avanti,
                             std::function<void()> eliminaRiga, std::function<void()> inserisciRiga,
                             std::function<void()> apriRiga);

    // The header's checks: the first that fails says so, brings the first page forward and takes the focus.
    bool controlliTestata(const ControlliTestataAcquisto& c);

    bool documentoPresente() const;
    long long id() const;
    bool duplicaPrimaNota() const;
    // The instalments read again, and the header.
    void rileggiTestata();

    // The payment method emptied: only the unpaid instalments go, with their cash-book rows.
    void svuotaModalitaPagamento();

    // The document's cash-book row in the cash-book card.
    void primaNota();

    void trovaImmagine();
    void scansiona();
    void vediImmagine();

    // Opens a file with the desktop's program for its type.
    std::function<void(const std::string&)> apriFile;

private:
    void immagineScelta(const std::string& nome);
    ui::Form& form_;
    DichiarazioneEditorAcquisto d_;
};

}  // namespace purchases
