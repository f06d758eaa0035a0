#pragma once
// The list of suppliers, also the supplier picker of the purchase documents; its card is frmFornitDett.
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/menu.h"
#include "shared/form_services.h"
#include "shared/list_card.h"

class TFornitori : public ui::Form, public RegistryList {
public:
    explicit TFornitori(ui::Application& app);

    listcard::ListToolBar ToolBar1{this};
    ui::SpeedButton btImportaVCard{&ToolBar1, "btImportaVCard", "Importa Vcard"};
    ui::SpeedButton btEsportaVCard{&ToolBar1, "btEsportaVCard", "Esporta Vcard"};
    ui::SpeedButton spdCopyEmail{&ToolBar1, "spdCopyEmail", "Copia Email"};
    ui::SpeedButton spdEmail{&ToolBar1, "spdEmail", "Invia Email"};
    ui::Panel Panel1{this, "Panel1"};
    ui::Label Label1{&Panel1, "Label1", "Ricerche Per :"};
    ui::Label Label2{&Panel1, "Label2", "Ricerca per Fornitore"};
    ui::Edit Edit1{&Panel1, "Edit1"};
    ui::Label Label3{&Panel1, "Label3", "Cellulare"};
    ui::Edit Edit4{&Panel1, "Edit4"};
    ui::Label Label4{&Panel1, "Label4", "Prov."};
    ui::Edit Edit3{&Panel1, "Edit3"};
    ui::Label Label5{&Panel1, "Label5", "Città"};
    ui::Edit Edit2{&Panel1, "Edit2"};
    ui::Label Label6{&Panel1, "Label6", "Per Note"};
    ui::Edit Edit5{&Panel1, "Edit5"};
    ui::Label Label7{&Panel1, "Label7", "Categoria"};
    ui::ComboBox cboCategorie{&Panel1, "cboCategorie"};
    ui::BitBtn Filtra{&Panel1, "Filtra", "cerca"};
    ui::BitBtn BitBtn3{&Panel1, "BitBtn3", "reset"};
    ui::DBGrid DBGrid1;
    listcard::LayoutMenu PopupMenu1{this, DBGrid1, "Fornitori_Griglia"};
    ui::MenuItem SelezionaTutti2{&PopupMenu1, "SelezionaTutti2", "Seleziona Tutti"};

    ui::FileDialog SaveDialog1{.kind = ui::FileDialogKind::Save, .filter = "Vcard|*.vcf"};
    ui::FileDialog OpenDialog1{.kind = ui::FileDialogKind::Open, .filter = "Vcard|*.vcf"};

    // True while the list serves as a picker; FornitoreScelto tells that it was left with a supplier.
    bool SelezioneFornitore = false;
    bool FornitoreScelto = false;

    // Avanti (or the chosen supplier in picker mode), Aggiungi (also the quick add of the purchase documents:
    // lista.insert()), Elimina, Ricarica, the search on "cerca", Enter and the category, "reset"; the launcher's
    // lista.open() and the pickers' lista.pick().
    listcard::ListProtocol lista;

    // RegistryList
    bool addRow() override { return lista.insert(); }
    bool pickRow() override { return lista.pick(); }

    // The category combo's descriptions, once per run of the program.
    void FormActivate();
    void spdEmailClick();
    void spdCopyEmailClick();
    void btEsportaVCardClick();
    void btImportaVCardClick();

private:
    // "Categoria_ID = " and the key of the category the combo names (0 for none), when the combo has a text.
    std::string criterioCategoria();
    bool categorieCaricate_ = false;
};

extern TFornitori* Fornitori;
