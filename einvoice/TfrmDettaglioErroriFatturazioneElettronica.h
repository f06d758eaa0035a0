/*
 * Declares the viewer's window, in which labels and bound controls sit on one panel under a
 * toolbar and share a single data source set in the constructor.
 */
#pragma once
// One rejection code with its long texts: the current row of the code list.
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"

class TfrmDettaglioErroriFatturazioneElettronica : public ui::Form {
public:
    explicit TfrmDettaglioErroriFatturazioneElettronica(ui::Application& app);

    ui::ToolBar ToolBar1{this, "ToolBar1"};
    ui::SpeedButton spdHelp{&ToolBar1, "spdHelp", "Aiuto"};
    ui::SpeedButton spdIndietro{&ToolBar1, "spdIndietro", "Indietro"};
    ui::Panel Panel1{this, "Panel1"};
    ui::Label Label1{&Panel1, "Label1", "Codice"};
    // Bound in the constructor, like the memos; it must stay declared after Panel1, which is its
    // parent and has to be built first.
    ui::DBEdit DBEdit1;
    ui::Label Label2{&Panel1, "Label2", "Titolo"};
    ui::DBMemo DBMemo1;
    ui::Label Label3{&Panel1, "Label3", "Descrizione"};
    ui::DBMemo DBMemo2;
    ui::Label Label4{&Panel1, "Label4", "Suggerimenti"};
    ui::DBMemo DBMemo3;
};

extern TfrmDettaglioErroriFatturazioneElettronica* frmDettaglioErroriFatturazioneElettronica;
