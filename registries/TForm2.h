#pragma once
// The list of articles: the register the main window opens, the multi-row picker of the documents' add-line
// buttons and the quick new article of their new-article buttons. Its card is Form3.
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/menu.h"
#include "shared/form_services.h"
#include "shared/list_card.h"

// Shared with the callers: the user confirmed a choice (WhereArticoliScelti of the data module names it), and
// cancelled articles stay visible in the searches.
inline bool ArticoloScelto = false;
inline bool ArticoliAnnullatiVisibili = false;

class TForm2 : public ui::Form, public ArticlePicker {
public:
    explicit TForm2(ui::Application& app);

    ui::ToolBar ToolBar1{this, "ToolBar1"};
    ui::SpeedButton spdHelp{&ToolBar1, "spdHelp", "Aiuto"};
    ui::SpeedButton spdAggiorna{&ToolBar1, "spdAggiorna", "Ricarica"};
    ui::SpeedButton spdCopia{&ToolBar1, "spdCopia", "Copia"};
    ui::SpeedButton spdIndietro{&ToolBar1, "spdIndietro", "Indietro"};
    ui::SpeedButton spdElimina{&ToolBar1, "spdElimina", "Elimina"};
    ui::SpeedButton spdInserisci{&ToolBar1, "spdInserisci", "Aggiungi"};
    ui::SpeedButton spdAvanti{&ToolBar1, "spdAvanti", "Avanti"};
    ui::GroupBox GroupBox1{this, "GroupBox1", "Cerca Per:"};
    ui::Label Label1{&GroupBox1, "Label1", "Descrizione"};
    ui::Edit Edit2{&GroupBox1, "Edit2"};
    ui::Label Label2{&GroupBox1, "Label2", "Codice"};
    ui::Edit Edit1{&GroupBox1, "Edit1"};
    ui::Label Label3{&GroupBox1, "Label3", "Categ."};
    ui::Edit Edit10{&GroupBox1, "Edit10"};
    ui::Label Label4{&GroupBox1, "Label4", "Reparto"};
    ui::Edit Edit5{&GroupBox1, "Edit5"};
    ui::Label Label5{&GroupBox1, "Label5", "Note"};
    ui::Edit Edit6{&GroupBox1, "Edit6"};
    ui::BitBtn BitBtn2{&GroupBox1, "BitBtn2", "cerca"};
    ui::BitBtn BitBtn3{&GroupBox1, "BitBtn3", "reset"};
    ui::DBGrid DBGrid1;
    listcard::LayoutMenu PopupMenu1{this, DBGrid1, "Form2_Griglia"};
    ui::MenuItem SelezionaTutti1{&PopupMenu1, "SelezionaTutti1", "Seleziona Tutti"};
    ui::MenuItem Contarecords1{&PopupMenu1, "Contarecords1", "Conta records"};

    // Elimina and Ricarica.
    listcard::ListProtocol lista;

    // The search boxes emptied and the filter back to FiltroArticoli; every caller runs it before showing.
    void BitBtn3Click();
    // The filter of the search boxes after FiltroArticoli.
    void BitBtn2Click();
    // The chosen rows as WhereArticoliScelti, then the card (management) or back to the caller.
    void spdAvantiClick();
    // A new article with its defaults, stored at once, then the card; also the documents' quick new article.
    void spdInserisciClick();
    // A copy of the current article, stored at once, then the card.
    void spdCopiaClick();
    void spdIndietroClick();
    void Contarecords1Click();

    // The main window's register: every article, cancelled ones too, with Aggiungi, Elimina and Copia.
    void apriGestione();
    // A document's add-line button: the list as a picker over `filtroBase` (cancelled articles shown only when
    // asked); true when the user chose articles, which WhereArticoliScelti then names.
    bool scegliArticoli(const std::string& filtroBase, bool annullatiVisibili);
    // A document's new-article button: the new article in the card, without the list.
    void nuovoArticolo();

    // ArticlePicker
    bool chooseArticles(const std::string& filtroBase, bool annullatiVisibili) override {
        return scegliArticoli(filtroBase, annullatiVisibili);
    }
    void resetSearch() override { BitBtn3Click(); }
    void emptySearchBoxesButCategory() override {
        for (ui::Edit* e : {&Edit1, &Edit2, &Edit5, &Edit6}) e->clear();
    }
    void newArticle() override { nuovoArticolo(); }

private:
    std::vector<std::pair<ui::Label*, ui::Edit*>> fields();
};

extern TForm2* Form2;
