/*
 * Declares a form whose controls are direct members, tied together by the parent pointer each one
 * receives: the tool bar and the panel take the form, the buttons take the bar or the panel.
 * Members are built in declaration order, so a parent has to stand above its children. The click
 * methods are plain members that the constructor connects to the buttons.
 */
#pragma once
// The menu of the due-date reports: due dates, payments and situation of customers and suppliers, and the
// deadlines of the staff, one report code per button.
#include "platform/ui/application.h"
#include "platform/ui/controls.h"

class TfrmStampaScadenziario : public ui::Form {
public:
    // The body runs once the controls below are built, so it can already set their properties and
    // handlers.
    explicit TfrmStampaScadenziario(ui::Application& app);

    ui::ToolBar ToolBar1{this, "ToolBar1"};
    ui::SpeedButton spdIndietro{&ToolBar1, "spdIndietro", "Indietro"};
    ui::Panel Panel1{this, "Panel1"};
    // Customers and suppliers side by side, a report a row.
    ui::BitBtn btnStampeScadenziarioScadenzeClienti{&Panel1, "btnStampeScadenziarioScadenzeClienti",
                                                    "Scadenze Clienti"};
    ui::BitBtn btnStampeScadenziarioScadenzeFornitori{&Panel1, "btnStampeScadenziarioScadenzeFornitori",
                                                      "Scadenze Fornitori"};
    ui::BitBtn btnStampeScadenziarioPagamentiClienti{&Panel1, "btnStampeScadenziarioPagamentiClienti",
                                                     "Pagamenti Clienti"};
    ui::BitBtn btnStampeScadenziarioPagamentiFornitori{&Panel1, "btnStampeScadenziarioPagamentiFornitori",
                                                       "Pagamenti Fornitori"};
    ui::BitBtn btnStampeScadenziarioSituazioneClienti{&Panel1, "btnStampeScadenziarioSituazioneClienti",
                                                      "Situazione Clienti"};
    ui::BitBtn btnStampeScadenziarioSituazioneFornitori{&Panel1, "btnStampeScadenziarioSituazioneFornitori",
                                                        "Situazione Fornitori"};
    ui::BitBtn btnStampePersonale{&Panel1, "btnStampePersonale", "Scadenze Personale"};

    // The seven report handlers start their report at once with a fixed code; they read no input
    // from this form.
    void btnStampeScadenziarioScadenzeClientiClick();
    void btnStampeScadenziarioPagamentiClientiClick();
    void btnStampeScadenziarioSituazioneClientiClick();
    void btnStampeScadenziarioScadenzeFornitoriClick();
    void btnStampeScadenziarioPagamentiFornitoriClick();
    void btnStampeScadenziarioSituazioneFornitoriClick();
    void btnStampePersonaleClick();
    void spdIndietroClick();
};

// Null at program start, and the constructor does not set it: whoever creates the form has to
// assign it.
extern TfrmStampaScadenziario* frmStampaScadenziario;
