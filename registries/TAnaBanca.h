/*
 * Lays out the bank card as labelled boxes on Panel1, under a toolbar whose work is left to
 * salvataggio. Members are constructed in the order declared here, so the toolbar and the panel
 * come before what uses them and salvataggio comes last.
 */
#pragma once
// The card of one bank: the current row of the bank list's query.
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "shared/list_card.h"

class TAnaBanca : public ui::Form {
public:
    explicit TAnaBanca(ui::Application& app);

    listcard::CardToolBar ToolBar1{this};
    ui::Panel Panel1{this, "Panel1"};
    ui::Label Label1{&Panel1, "Label1", "Banca"};
    // Has no initializer here, unlike the labels: the constructor binds it to a column of
    // form_DB->Source5, as it does the other DBEdit boxes.
    ui::DBEdit DBEdit1;
    ui::Label Label2{&Panel1, "Label2", "Indirizzo"};
    ui::DBEdit DBEdit5;
    ui::Label Label3{&Panel1, "Label3", "Numero"};
    ui::DBEdit DBEdit6;
    ui::Label Label4{&Panel1, "Label4", "Comune"};
    ui::DBLookupComboBox DBLookupComboBox1{&Panel1, "DBLookupComboBox1"};
    ui::Label Label5{&Panel1, "Label5", "Telefono"};
    ui::DBEdit DBEdit9;
    ui::Label Label6{&Panel1, "Label6", "Fax"};
    ui::DBEdit DBEdit10;
    ui::Label Label7{&Panel1, "Label7", "Email"};
    ui::DBEdit DBEdit11;
    ui::Label Label8{&Panel1, "Label8", "Cap"};
    ui::DBEdit DBEdit7;
    ui::Label Label9{&Panel1, "Label9", "Provincia"};
    ui::DBEdit DBEdit8;
    ui::Label Label10{&Panel1, "Label10", "Iban"};
    ui::DBEdit DBEdit14;
    ui::Label Label11{&Panel1, "Label11", "Saldo iniziale"};
    ui::DBEdit DBEdit28;
    ui::Label Label12{&Panel1, "Label12", "Beneficiario"};
    ui::DBEdit DBEdit2;

    // Salva, Indietro, Annulla; `salvataggio.failed` is the bank's save-failed flag, the form's `modified` its
    // unsaved-changes flag.
    listcard::CardSaving salvataggio;

private:
    // The `check` given to salvataggio; it shows its own message and moves the focus, so its
    // caller need not.
    bool denominazionePresente();
};

extern TAnaBanca* AnaBanca;
