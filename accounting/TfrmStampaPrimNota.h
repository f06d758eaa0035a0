/*
 * Declares the menu form, which keeps no data of its own: the buttons carry the captions, and the
 * constructor links each one to the click method that bears its name.
 */
#pragma once
// The menu of the cash-book reports: three reports of the whole cash book, and the forms of the other four.
#include "platform/ui/application.h"
#include "platform/ui/controls.h"

class TfrmStampaPrimNota : public ui::Form {
public:
    explicit TfrmStampaPrimNota(ui::Application& app);

    // Bars and panel must stay declared ahead of the buttons that take their address: members are
    // built in this order and destroyed in reverse.
    ui::ToolBar ToolBar1{this, "ToolBar1"};
    ui::SpeedButton spdIndietro{&ToolBar1, "spdIndietro", "Indietro"};
    ui::Panel Panel1{this, "Panel1"};
    ui::SpeedButton SpeedButton1{&Panel1, "SpeedButton1", "Prima Nota"};
    ui::SpeedButton SpeedButton2{&Panel1, "SpeedButton2", "per Clienti"};
    ui::SpeedButton SpeedButton3{&Panel1, "SpeedButton3", "per Fornitori"};
    ui::SpeedButton SpeedButton4{&Panel1, "SpeedButton4", "Situazione Clienti"};
    ui::SpeedButton SpeedButton5{&Panel1, "SpeedButton5", "Situaz. Fornitori"};
    ui::SpeedButton SpeedButton6{&Panel1, "SpeedButton6", "Mese per Mese"};
    ui::SpeedButton SpeedButton7{&Panel1, "SpeedButton7", "per Mese e per Banca"};

    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void SpeedButton7Click();
    void spdIndietroClick();
};

// Starts as nullptr and is not set by the constructor, so the code that creates the form must
// assign it.
extern TfrmStampaPrimNota* frmStampaPrimNota;
