/*
 * Serves as a menu for the small lists of types and categories. The constructor lays out the
 * buttons and ties each to its own method, and most of these methods open a list held by another
 * form through that form's global pointer. The pointers are read at the click, so those forms may
 * be created after this window but must exist by then. The deceased categories are the exception:
 * their list is searched for by name.
 */
#include "registries/TfrmArchivioTipologie.h"

#include "agenda/type_tables.h"
#include "registries/TfrmCategorieClienti_Griglia.h"
#include "registries/TfrmCategorieFornitori_Griglia.h"
#include "registries/TfrmCategoriePrezziar.h"
#include "shared/form_services.h"

TfrmArchivioTipologie* frmArchivioTipologie = nullptr;

TfrmArchivioTipologie::TfrmArchivioTipologie(ui::Application& app) : ui::Form(app, "frmArchivioTipologie") {
    setCaption("Tipologie - Categorie");
    position = ui::FormPosition::ScreenCenter;
    clientWidth = 610;
    clientHeight = 354;
    // The frame offers only the help icon, so spdIndietro is the way out and its handler must stay
    // connected.
    borderIcons = ui::BorderIcons::helpOnly();
    ToolBar1.align = ui::Align::Top;
    Panel1.align = ui::Align::Client;
    Panel1.bevelOuter = ui::Bevel::None;
    // The look is applied to whatever BitBtn sits on Panel1, so a button added there gets it
    // without further code. spdIndietro is on the toolbar and is not touched.
    for (ui::Control* c : Panel1.children())
        if (auto* b = dynamic_cast<ui::BitBtn*>(c)) {
            b->wordWrap = true;
            b->cursor = ui::Cursor::HandPoint;
            b->bounds.width = 180;
            b->bounds.height = 56;
        }

    spdIndietro.onClick = [this] { spdIndietroClick(); };
    btnArchivioTipologieCalendario.onClick = [this] { btnArchivioTipologieCalendarioClick(); };
    btnTipoCostiPersonale.onClick = [this] { btnTipoCostiPersonaleClick(); };
    btnTipoDocumenti.onClick = [this] { btnTipoDocumentiClick(); };
    btnTipoScadenzePersonale.onClick = [this] { btnTipoScadenzePersonaleClick(); };
    btnCategorieArticoli.onClick = [this] { btnCategorieArticoliClick(); };
    btnCategorieClienti.onClick = [this] { btnCategorieClientiClick(); };
    btnCategorieDefunti.onClick = [this] { btnCategorieDefuntiClick(); };
    btnCategorieFornitori.onClick = [this] { btnCategorieFornitoriClick(); };
    BitBtn1.onClick = [this] { BitBtn1Click(); };
}

void TfrmArchivioTipologie::spdIndietroClick() { close(); }

// Each list opens with its search box and its query's filter empty, and leaves them so.
void TfrmArchivioTipologie::btnArchivioTipologieCalendarioClick() { frmGrigliaTipologieCalendario->lista.open(); }

void TfrmArchivioTipologie::btnTipoCostiPersonaleClick() { frmGrigliaTipologieCostiPersonale->lista.open(); }

void TfrmArchivioTipologie::btnTipoDocumentiClick() { frmGrigliaTipoDocumenti->lista.open(); }

void TfrmArchivioTipologie::btnTipoScadenzePersonaleClick() { frmGrigliaTipologieScadenzePersonale->lista.open(); }

// The same form also serves the article card, whose "+" button adds a category through it.
void TfrmArchivioTipologie::btnCategorieArticoliClick() { frmCategoriePrezziar->lista.open(); }

void TfrmArchivioTipologie::btnCategorieClientiClick() { frmCategorieClienti_Griglia->lista.open(); }

// The deceased categories belong to the cemetery screens, which offer their list.
void TfrmArchivioTipologie::btnCategorieDefuntiClick() {
    // The cast gives null both when no form is found and when the form found is not a
    // ListLauncher, so either case ends in the message that the function is not available.
    if (auto* list = dynamic_cast<ListLauncher*>(application().findForm("frmGrigliaCategorieDefunti")))
        list->openList();
    else
        FunzioneNonDisponibile(application());
}

void TfrmArchivioTipologie::btnCategorieFornitoriClick() { frmCategorieFornitori_Griglia->lista.open(); }

void TfrmArchivioTipologie::BitBtn1Click() { frmGrigliaCategoriePersonale->lista.open(); }
