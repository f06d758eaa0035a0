#pragma once
// The list of customers, also the customer picker of the document editors; its card is frmClientiDett.
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/menu.h"
#include "shared/form_services.h"
#include "shared/list_card.h"

class TfrmClienti : public ui::Form, public RegistryList {
public:
    explicit TfrmClienti(ui::Application& app);

    listcard::ListToolBar ToolBar1{this};
    ui::SpeedButton btImportaVCard{&ToolBar1, "btImportaVCard", " Importa Vcard"};
    ui::SpeedButton btEsportaVCard{&ToolBar1, "btEsportaVCard", "Esporta Vcard"};
    ui::SpeedButton spdCopyEmail{&ToolBar1, "spdCopyEmail", "Copia Email"};
    ui::SpeedButton spdEmail{&ToolBar1, "spdEmail", "Invia Email"};
    ui::Panel Panel1{this, "Panel1"};
    ui::Label Label1{&Panel1, "Label1", "Ricerche Per :"};
    ui::Label Label2{&Panel1, "Label2", "Cliente"};
    ui::Edit Edit1{&Panel1, "Edit1"};
    ui::Label Label3{&Panel1, "Label3", "Cellulare"};
    ui::Edit Edit4{&Panel1, "Edit4"};
    ui::Label Label4{&Panel1, "Label4", "Provincia"};
    ui::Edit Edit3{&Panel1, "Edit3"};
    ui::Label Label5{&Panel1, "Label5", "Partita Iva"};
    ui::Edit Edit6{&Panel1, "Edit6"};
    ui::Label Label6{&Panel1, "Label6", "Città"};
    ui::Edit Edit2{&Panel1, "Edit2"};
    ui::Label Label7{&Panel1, "Label7", "Note"};
    ui::Edit Edit5{&Panel1, "Edit5"};
    ui::Label Label8{&Panel1, "Label8", "Categoria"};
    ui::DBLookupComboBox DBLookupComboBox1{&Panel1, "DBLookupComboBox1"};
    ui::BitBtn Filtra{&Panel1, "Filtra", "cerca"};
    ui::BitBtn BitBtn3{&Panel1, "BitBtn3", "reset"};
    ui::DBGrid DBGrid1;
    listcard::LayoutMenu PopupMenu1{this, DBGrid1, "frmClienti_Griglia"};
    ui::MenuItem Selezionatutti1{&PopupMenu1, "Selezionatutti1", "Seleziona tutti"};

    // True while the list serves as a picker; ClienteScelto tells that it was left with a customer.
    bool SelezioneCliente = false;
    bool ClienteScelto = false;

    // Avanti (or the chosen customer in picker mode), Aggiungi (also the quick add of the other screens:
    // lista.insert()), Elimina, Ricarica, the search on "cerca", Enter and the category, "reset"; the
    // launcher's lista.open() and the pickers' lista.pick().
    listcard::ListProtocol lista;
    ui::FileDialog SaveDialog1{.kind = ui::FileDialogKind::Save, .filter = "Vcard|*.vcf"};
    ui::FileDialog OpenDialog1{.kind = ui::FileDialogKind::Open, .filter = "Vcard|*.vcf"};

    void Selezionatutti1Click();
    // The selected customers' addresses in the address list, for the user to copy.
    void spdCopyEmailClick();
    void btImportaVCardClick();
    void btEsportaVCardClick();
    void spdEmailClick();
    // RegistryList
    bool addRow() override { return lista.insert(); }
    bool pickRow() override { return lista.pick(); }
};

extern TfrmClienti* frmClienti;
