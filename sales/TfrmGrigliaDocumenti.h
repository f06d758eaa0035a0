#pragma once
// The lists of quotes, customer orders, delivery notes and vouchers: one design, four lists. Each shows the
// non-archived headers of its document in a grid, filtered while the user types the criteria of the box at the
// bottom; numbers and adds a document and opens its editor; opens the editor on the current one; deletes a
// document with its lines; quotes and vouchers are also exported and handed to the e-mail form.
// Each kind's list is one declaration (ElencoVendita, in the .cpp) over the kind itself (sales/sales_kinds.h: its
// record of tables, data-module queries and instance names, which its editor reads too): the list's title, grid,
// question and export; the search controls follow its numbering.
#include <functional>
#include <memory>
#include <string>

#include "documents/document_list.h"
#include "documents/document_services.h"
#include "platform/os/datetime.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "sales/document_lists.h"
#include "shared/list_card.h"

namespace sales {

// The report code of a voucher.
inline constexpr int CodiceStampaBuono = 107;

// A kind of the sales lists.
struct ElencoVendita;
const ElencoVendita& ElencoPreventivi();
const ElencoVendita& ElencoOrdiniClienti();
const ElencoVendita& ElencoDdt();
const ElencoVendita& ElencoBuoni();

class GrigliaDocumenti : public ui::Form, public SalesDocumentList {
public:
    GrigliaDocumenti(ui::Application& app, const ElencoVendita& tipo);

    listcard::ListToolBar ToolBar1{this};
    ui::SpeedButton spdEsportaDocumento{&ToolBar1, "spdEsportaDocumento", "Esporta ed invia"};
    ui::Button btnRequery{this, "btnRequery", "Requery"};
    ui::GroupBox GroupBox1{this, "GroupBox1", "Filtra per "};
    ui::Label Label1{&GroupBox1, "Label1", "Numero"};
    ui::Edit Edit2{&GroupBox1, "Edit2"};
    std::unique_ptr<ui::Label> Label5;
    std::unique_ptr<ui::Edit> Edit1;  // orders: the internal number
    ui::Label Label2{&GroupBox1, "Label2", "Dalla Data"};
    ui::MaskEdit maskDaData{&GroupBox1, "maskDaData", "!99/99/0000;1;_"};
    ui::Label Label3{&GroupBox1, "Label3", "alla Data"};
    ui::MaskEdit maskAData{&GroupBox1, "maskAData", "!99/99/0000;1;_"};
    std::unique_ptr<ui::Label> Label6;
    std::unique_ptr<ui::Edit> txtSerie;  // delivery notes: the series
    ui::Label Label4{&GroupBox1, "Label4", "Cliente"};
    ui::DBLookupComboBox DBLookupComboBox1{&GroupBox1, "DBLookupComboBox1"};
    ui::DBGrid DBGrid1;
    listcard::LayoutMenu PopupMenu1;
    listcard::ListProtocol lista;
    // Avanti, Aggiungi, Elimina, Esporta ed invia and the rows read for the editor, declared by the kind.
    ElencoDocumenti documenti;

    // The criteria as the controls hold them.
    CriteriLista criteri() const;
    // The filter of the criteria, replacing the query's.
    void Filtra();
    // Avanti (and a double click): the editor on the current document with its lines.
    void spdAvantiClick() { documenti.avanti(); }
    // The current document's lines read into the lines query.
    void btnRequeryClick() { documenti.rileggiRighe(); }
    // Aggiungi: a new document numbered, stored with its defaults, and the editor on it.
    void spdInserisciClick() { documenti.aggiungi(); }
    // Elimina: the question, then the document deleted.
    void spdEliminaClick() { elimina(true); }
    void elimina(bool chiedi) { documenti.elimina(chiedi); }
    // Esporta ed invia.
    void spdEsportaDocumentoClick() { documenti.esporta(); }
    void spdAggiornaClick();

    void deleteDocument(bool ask) override { elimina(ask); }
    void openList() override;

    db::Query& testata() const { return lista.query(); }
    db::Query& righe() const;
    // The time of a new delivery note.
    std::function<os::DateTime()> Adesso = os::now;

private:
    // The kind as the list declares it.
    ListKind elenco(const ElencoVendita& tipo);
    // The number and the values of a new document, within the write transaction of its creation.
    long long crea(const NuovoDocumento& n);
    const ElencoVendita& tipo_;
};

}  // namespace sales

class TfrmGrigliaPreventivi : public sales::GrigliaDocumenti {
public:
    explicit TfrmGrigliaPreventivi(ui::Application& app);
};
class TfrmGrigliaOrdiniClienti : public sales::GrigliaDocumenti {
public:
    explicit TfrmGrigliaOrdiniClienti(ui::Application& app);
};
class TfrmGrigliaDDT : public sales::GrigliaDocumenti {
public:
    explicit TfrmGrigliaDDT(ui::Application& app);
};
class TfrmGrigliaConti : public sales::GrigliaDocumenti {
public:
    explicit TfrmGrigliaConti(ui::Application& app);
};

extern TfrmGrigliaPreventivi* frmGrigliaPreventivi;
extern TfrmGrigliaOrdiniClienti* frmGrigliaOrdiniClienti;
extern TfrmGrigliaDDT* frmGrigliaDDT;
extern TfrmGrigliaConti* frmGrigliaConti;
