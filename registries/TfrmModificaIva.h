#pragma once
// The card of one VAT rate: the current row of the VAT list's query.
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "shared/list_card.h"

class TfrmModificaIva : public ui::Form {
public:
    explicit TfrmModificaIva(ui::Application& app);

    listcard::CardToolBar ToolBar1{this};
    ui::Panel Panel1{this, "Panel1"};
    ui::Label Label1{&Panel1, "Label1", "Descrizione"};
    ui::DBEdit DBEdit2;
    ui::Label Label2{&Panel1, "Label2", "Aliquota Iva"};
    ui::DBEdit DBEdit1;
    ui::Label Label3{&Panel1, "Label3", "Numero Reparto Fiscale"};
    ui::DBEdit DBEdit3;
    ui::Label Label4{&Panel1, "Label4", "Tipo di esenzione "};
    ui::DBLookupComboBox DBLookupComboBox10{&Panel1, "DBLookupComboBox10"};
    ui::Label Label5{&Panel1, "Label5", "Natura esenzione "};
    ui::DBText DBText1;
    ui::DBCheckBox DBCheckBox4;

    // Salva, Indietro, Annulla; `salvataggio.failed` is the save-refused flag, `modified` the unsaved-changes flag.
    listcard::CardSaving salvataggio;

private:
    // The checks in their order; a rate that is not 0 loses its exemption nature.
    bool aliquotaCompleta();
};

extern TfrmModificaIva* frmModificaIva;
