#pragma once
// What the small registries share (departments, VAT rates, customer and supplier categories, goods appearances
// and carriage terms).
#include <initializer_list>
#include <string>

#include "platform/ui/application.h"
#include "platform/ui/db_controls.h"
#include "shared/list_card.h"

namespace registries {

// True when the edit holds a text; otherwise the message (caption "Messaggio di Errore", as the small registries
// give it) and the focus on it.
bool textPresent(ui::Form& card, ui::DBEdit& edit, const std::string& message);

// The layout these lists share: the tool bar from Aiuto to Avanti, one search box under its label below the
// grid of the descriptions, and only "Salva Griglia" in the grid's menu.
void arrangeDescriptionList(ui::Form& list, listcard::ListToolBar& tools, ui::Label& label, ui::Edit& search,
                            ui::DBGrid& grid, listcard::LayoutMenu& menu, int columnWidth);

// The layout shared by the one-record editors (goods appearance, carriage terms): centred, a navigator of four
// buttons with "-" and "+" on a top panel, the fields below, Salva hidden because Indietro saves.
template <class Editor>
void arrangeOneRecordEditor(Editor& f) {
    f.position = ui::FormPosition::ScreenCenter;
    f.borderIcons = ui::BorderIcons::helpOnly();
    f.conventions = {.focusColour = true, .arrowKeys = true, .marksModified = true};
    f.clientWidth = 480;
    f.DBNavigator2.visibleButtons = {ui::NavButton::First, ui::NavButton::Prior, ui::NavButton::Next,
                                     ui::NavButton::Last};
    f.DBNavigator2.hint = "Muoviti di una o più posizioni nella tabella";
    f.Button3.hint = "Elimina un Record dalla tabella";
    f.Button4.hint = "Inserisci un Record nella tabella";
    f.spdSalva.hint = "Sava le modifiche effettuate";
    for (ui::Control* c : std::initializer_list<ui::Control*>{&f.DBNavigator2, &f.Button3, &f.Button4, &f.spdSalva})
        c->showHint = true;
    f.spdSalva.setVisible(false);  // Indietro saves
    // The tool bar above the navigator's panel, the fields under both.
    for (ui::Panel* p : {&f.Panel2, &f.Panel1}) {
        p->setParent(nullptr);
        p->setParent(&f);
    }
    f.Panel2.align = ui::Align::Top;
    f.Panel2.bevelOuter = ui::Bevel::None;
    f.Panel2.bounds.height = 34;
    f.Panel1.align = ui::Align::Client;
    f.Panel1.bevelOuter = ui::Bevel::None;
}

}  // namespace registries
