/*
 * Declares the window's controls with their parents and captions, and one click method for each
 * button; the constructor connects the two.
 */
#pragma once
// The window of types and categories: nine buttons, each opening one small list; left only through Indietro.
#include "platform/ui/application.h"
#include "platform/ui/controls.h"

class TfrmArchivioTipologie : public ui::Form {
public:
    explicit TfrmArchivioTipologie(ui::Application& app);

    // The order of declaration matters: members are built from top to bottom and each button
    // receives its parent's address, so ToolBar1 must stay above spdIndietro and Panel1 above its
    // buttons.
    ui::ToolBar ToolBar1{this, "ToolBar1"};
    ui::SpeedButton spdIndietro{&ToolBar1, "spdIndietro", "Indietro"};
    ui::Panel Panel1{this, "Panel1"};
    ui::BitBtn btnArchivioTipologieCalendario{&Panel1, "btnArchivioTipologieCalendario", "Tipologia Calendario"};
    ui::BitBtn btnTipoCostiPersonale{&Panel1, "btnTipoCostiPersonale", "Costi Personale"};
    ui::BitBtn btnTipoDocumenti{&Panel1, "btnTipoDocumenti", "Documenti"};
    ui::BitBtn btnTipoScadenzePersonale{&Panel1, "btnTipoScadenzePersonale", "Scadenze del Personale"};
    ui::BitBtn btnCategorieArticoli{&Panel1, "btnCategorieArticoli", "Categorie Servizi"};
    ui::BitBtn btnCategorieClienti{&Panel1, "btnCategorieClienti", "Categorie Clienti"};
    ui::BitBtn btnCategorieDefunti{&Panel1, "btnCategorieDefunti", "Categorie Defunti"};
    ui::BitBtn btnCategorieFornitori{&Panel1, "btnCategorieFornitori", "Categorie Fornitori"};
    ui::BitBtn BitBtn1{&Panel1, "BitBtn1", "Categorie Personale"};

    // Declaring a method here connects nothing: a new button also needs its onClick set in the
    // constructor.
    void spdIndietroClick();
    void btnArchivioTipologieCalendarioClick();
    void btnTipoCostiPersonaleClick();
    void btnTipoDocumentiClick();
    void btnTipoScadenzePersonaleClick();
    void btnCategorieArticoliClick();
    void btnCategorieClientiClick();
    void btnCategorieDefuntiClick();
    void btnCategorieFornitoriClick();
    void BitBtn1Click();
};

// Null until the window has been created and assigned to it.
extern TfrmArchivioTipologie* frmArchivioTipologie;
