#pragma once
// The rejection codes of the exchange system, searched by code and title; Avanti shows one with its texts.
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "shared/list_card.h"

class TfrmGrigliaErroriFatturazioneElettronica : public ui::Form {
public:
    explicit TfrmGrigliaErroriFatturazioneElettronica(ui::Application& app);

    listcard::ListToolBar ToolBar1{this};
    ui::GroupBox GroupBox1{this, "GroupBox1", "Cerca Per"};
    ui::Label Label1{&GroupBox1, "Label1", "Codice"};
    ui::Edit Edit2{&GroupBox1, "Edit2"};
    ui::Label Label2{&GroupBox1, "Label2", "Titolo"};
    ui::Edit Edit4{&GroupBox1, "Edit4"};
    ui::DBGrid DBGrid1;
    listcard::LayoutMenu PopupMenu1{this, DBGrid1, "frmGrigliaErroriFatturazioneElettronica"};
    // Ricarica, the search, the title sort; Avanti and the double click show the viewer.
    listcard::ListProtocol lista;

    void spdAvantiClick();
};

extern TfrmGrigliaErroriFatturazioneElettronica* frmGrigliaErroriFatturazioneElettronica;
