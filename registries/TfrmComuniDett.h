#pragma once
// The card of one municipality: the current row of the municipality list's query.
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "shared/form_services.h"
#include "shared/list_card.h"

class TfrmComuniDett : public ui::Form, public RegistryCard {
public:
    explicit TfrmComuniDett(ui::Application& app);

    listcard::CardToolBar ToolBar1{this};
    ui::Panel Panel1{this, "Panel1"};
    ui::Label Label1{&Panel1, "Label1", "Descrizione"};
    ui::DBEdit DBEdit1;
    ui::Label Label2{&Panel1, "Label2", "Cap"};
    ui::DBEdit DBEdit2;
    ui::Label Label3{&Panel1, "Label3", "Codice Istat"};
    ui::DBEdit DBEdit5;
    ui::Label Label4{&Panel1, "Label4", "Codice Belfiore"};
    ui::DBEdit DBEdit11;
    ui::Label Label5{&Panel1, "Label5", "Prefisso Telefonico"};
    ui::DBEdit DBEdit3;
    ui::Label Label6{&Panel1, "Label6", "Provincia"};
    ui::DBLookupComboBox DBLookupComboBox1{&Panel1, "DBLookupComboBox1"};
    ui::Label Label7{&Panel1, "Label7", "Regione"};
    ui::DBLookupComboBox DBLookupComboBox2{&Panel1, "DBLookupComboBox2"};
    ui::Label Label8{&Panel1, "Label8", "Nazione"};
    ui::DBLookupComboBox DBLookupComboBox3{&Panel1, "DBLookupComboBox3"};
    ui::Label Label9{&Panel1, "Label9", "Longitudine"};
    ui::DBEdit DBEdit4;
    ui::Label Label10{&Panel1, "Label10", "Latitudine"};
    ui::DBEdit DBEdit6;
    ui::DBCheckBox DBCheckBox1;
    ui::DBCheckBox DBCheckBox2;

    // Salva, Indietro, Annulla; `salvataggio.failed` is the municipality's save-failed flag, the form's
    // `modified` its unsaved-changes flag.
    listcard::CardSaving salvataggio;

    // A province chosen: its region follows.
    void DBLookupComboBox1Click();

    // RegistryCard
    void showCard() override { showModal(); }

private:
    bool descrizionePresente();
};

extern TfrmComuniDett* frmComuniDett;
