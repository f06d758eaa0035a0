#pragma once
// The editor of one supplier order: the current row of form_DB->TableOrdiniTestata with its lines on
// TableOrdiniRighe. The frame is CardSaving's, the supplier and the lines page (reading, opening, deleting a line,
// the totals) the documents floor's, on the order's kind; what only an order does stays here: its five ways of adding
// lines through the order rules, the lines grid's menu, "Invia Email" and "Stampa".
#include <optional>

#include "documents/document_editor.h"
#include "documents/document_services.h"
#include "documents/lines_page.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/menu.h"
#include "purchases/purchase_editor.h"
#include "shared/list_card.h"

class TfrmOrdini : public ui::Form, public LinesDocumentEditor {
public:
    explicit TfrmOrdini(ui::Application& app);

    listcard::CardToolBar ToolBar2{this};
    ui::SpeedButton SpeedButton2{&ToolBar2, "SpeedButton2", "Stampa"};
    ui::SpeedButton spdEmail{&ToolBar2, "spdEmail", "Invia Email"};
    ui::PageControl PageControl1{this, "PageControl1"};
    ui::TabSheet TabSheet1{&PageControl1, "TabSheet1", "  Testata  "};
    ui::TabSheet TabSheet2{&PageControl1, "TabSheet2", "  Righe  "};

    // Testata
    ui::DBCheckBox DBCheckBox1;
    ui::Label Label1{&TabSheet1, "Label1", "Numero"};
    ui::DBEdit DBEdit2;
    ui::Label Label3{&TabSheet1, "Label3", "Data"};
    ui::DBEdit DBEdit1;
    ui::Label Label4{&TabSheet1, "Label4", "Fornitore"};
    ui::DBLookupComboBox DBLookupComboBox1{&TabSheet1, "DBLookupComboBox1"};
    ui::SpeedButton SpeedButton3{&TabSheet1, "SpeedButton3", "+"};
    ui::SpeedButton SpeedButton1{&TabSheet1, "SpeedButton1", "..."};
    ui::SpeedButton spdTrova{&TabSheet1, "spdTrova", "?"};
    ui::Label Label9{&TabSheet1, "Label9", "Totale Imponibile"};
    ui::DBEdit DBEdit5;
    ui::Label Label10{&TabSheet1, "Label10", "Totale Imposta"};
    ui::DBEdit DBEdit4;
    ui::Label Label12{&TabSheet1, "Label12", "Totale Ordine"};
    ui::DBEdit DBEdit3;
    ui::Label Label8{&TabSheet1, "Label8", "Note"};
    ui::DBEdit DBEdit10;

    // Righe
    ui::GroupBox GroupBox1{&TabSheet2, "GroupBox1"};
    ui::ToolBar ToolBar1{&GroupBox1, "ToolBar1"};
    ui::SpeedButton spdEliminaDett{&ToolBar1, "spdEliminaDett", "Elimina"};
    ui::SpeedButton spdInserisciDett{&ToolBar1, "spdInserisciDett", "Aggiungi"};
    ui::SpeedButton SpeedButton18{&ToolBar1, "SpeedButton18", "Spese di Trasporto"};
    ui::SpeedButton spdArticoloNonArchivio{&ToolBar1, "spdArticoloNonArchivio", "Articolo non in archivio"};
    ui::SpeedButton spdAvantiDett{&ToolBar1, "spdAvantiDett", "Modifica"};
    ui::Label Label13{&GroupBox1, "Label13", "Codice"};
    ui::Edit Edit1{&GroupBox1, "Edit1"};
    ui::SpeedButton SpeedButton7{&GroupBox1, "SpeedButton7", "+"};
    ui::SpeedButton SpeedButton4{&GroupBox1, "SpeedButton4", "..."};
    ui::DBGrid DBGrid2;
    listcard::LayoutMenu PopupMenu1{this, DBGrid2, "frmOrdini_Griglia"};
    ui::MenuItem PopupImportaTutti{&PopupMenu1, "PopupImportaTutti", "Importa tutti gli articoli Sottoscorta"};
    ui::MenuItem PopupCancellaTutti{&PopupMenu1, "PopupCancellaTutti", "Cancella tutti i record"};
    ui::MenuItem PopupOrdinaInserimento{&PopupMenu1, "PopupOrdinaInserimento", "Ordina per inserimento"};

    // The form's `modified` is OrdineModificato, `salvataggio.failed` OrdineNonValido.
    listcard::CardSaving salvataggio;
    // The order as a kind of document: its supplier and lines page.
    sales::EditorDocumento documento;
    sales::PaginaRighe& righe = documento.righe;

    // Shown modally on the header page, the lines read first; a fresh order opens modified, with Annulla.
    void mostra(bool nuovo);
    bool ordinePresente() const;
    bool righePresenti() const;

    // The header as typed stored, the totals from the stored lines and the header read again, the current line
    // kept (RicalcolaTotaliOrdine).
    void RicalcolaTotaliOrdine();
    // LinesDocumentEditor, for the line editor: the totals, and the current line dropped.
    void recalculateTotals() override { RicalcolaTotaliOrdine(); }
    void deleteCurrentLine() override { spdEliminaDettClick(); }
    // The lines read again, on the line of that key when given.
    void rileggiRighe(std::optional<long long> riga = std::nullopt);

    void spdEliminaDettClick();
    void PopupCancellaTuttiClick();
    void spdAvantiDettClick();
    void spdInserisciDettClick();
    void aggiungiPerCodice();
    void trovaPerCodice();
    void PopupImportaTuttiClick();
    void SpeedButton18Click();
    void spdArticoloNonArchivioClick();
    void fornitoreScelto();
    void spdTrovaClick();
    void SpeedButton1Click();
    void SpeedButton4Click();
    void spdEmailClick();
    void SpeedButton2Click();

private:
    // The order's kind: its header and lines, their rules, its supplier.
    sales::DichiarazioneEditorDocumento dichiarazione();
    bool controlliSuperati();
    // The line editor on the new line, with its Annulla; `modificata` marks it changed first.
    void apriRigaNuova(long long riga, bool modificata);
};

extern TfrmOrdini* frmOrdini;
