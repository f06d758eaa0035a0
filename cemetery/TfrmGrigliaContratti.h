#pragma once
// The contract list: the contracts not archived, newest first, filtered by number, dates, customer and deceased;
// new contracts numbered here, deleted with their rows and deceased links, opened in the contract card
// (frmContrattiDettaglio) and searched row by row in the quick searches (frmGrigliaRicercheVeloci). Avanti,
// Aggiungi and Elimina are the document list's (documents/document_list.h) on the contract's kind.
#include "cemetery/contract_forms.h"
#include "documents/document_list.h"
#include "documents/document_services.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "shared/list_card.h"

class TfrmGrigliaContratti : public ui::Form, public ContractList, public DocumentList {
public:
    explicit TfrmGrigliaContratti(ui::Application& app);

    listcard::ListToolBar ToolBar1{this};
    ui::GroupBox GroupBox1{this, "GroupBox1", "Filtra per "};
    ui::Label Label1{&GroupBox1, "Label1", "Numero"};
    ui::Edit Edit2{&GroupBox1, "Edit2"};
    ui::Label Label2{&GroupBox1, "Label2", "Dalla Data"};
    ui::MaskEdit maskDaData{&GroupBox1, "maskDaData", "!99/99/0000;1;_"};
    ui::Label Label3{&GroupBox1, "Label3", "alla Data"};
    ui::MaskEdit maskAData{&GroupBox1, "maskAData", "!99/99/0000;1;_"};
    ui::Label Label4{&GroupBox1, "Label4", "Cliente"};
    ui::DBLookupComboBox DBLookupComboBox1{&GroupBox1, "DBLookupComboBox1"};
    ui::Label Label5{&GroupBox1, "Label5", "Defunto"};
    ui::DBLookupComboBox DBLookupComboBox2{&GroupBox1, "DBLookupComboBox2"};
    ui::SpeedButton spdTrova{&GroupBox1, "spdTrova"};
    ui::BitBtn BitBtn2{&GroupBox1, "BitBtn2", "cerca"};
    ui::BitBtn BitBtn3{&GroupBox1, "BitBtn3", "reset"};
    ui::BitBtn btnAttivitaRicercheVeloci{&GroupBox1, "btnAttivitaRicercheVeloci", "Altre ricerche"};
    ui::BitBtn btnRequery{&GroupBox1, "btnRequery", "Requery"};
    ui::DBGrid DBGrid1;
    listcard::LayoutMenu PopupMenu1{this, DBGrid1, "frmGrigliaContratti"};
    // Ricarica, the search with its lookups, reset and the launcher's lista.open().
    listcard::ListProtocol lista;
    sales::ElencoDocumenti documenti;

    // cerca: the filter from the boxes; a box that cannot be read is told and focused.
    void BitBtn2Click();
    // reset: boxes and lookups emptied, the whole list.
    void BitBtn3Click();
    void spdTrovaClick();
    // The rows and deceased of the current contract read.
    void btnRequeryClick() { documenti.rileggiRighe(); }
    // Altre ricerche: the filter as the quick searches' condition, then the quick searches.
    void btnAttivitaRicercheVelociClick();

    void loadRowsAndDeceased() override { btnRequeryClick(); }
    // The current contract deleted, after the question when `ask`; the card's Annulla does not ask.
    void deleteContract(bool ask) override { documenti.elimina(ask); }
    void deleteDocument(bool ask) override { documenti.elimina(ask); }

private:
    // What the boxes and lookups ask for, or the box that cannot be read.
    listcard::SearchCheck ricerca();
};

extern TfrmGrigliaContratti* frmGrigliaContratti;
