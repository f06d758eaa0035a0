#include "registries/TfrmPorto.h"

#include "registries/small_registry_forms.h"
#include "shared/Tform_DB.h"
#include "shared/record_persistence.h"

TfrmPorto* frmPorto = nullptr;

TfrmPorto::TfrmPorto(ui::Application& app)
    : ui::Form(app, "frmPorto"),
      DBNavigator2(&Panel2, "DBNavigator2", &form_DB->SourcePorto),
      DBEdit1(&Panel1, "DBEdit1", &form_DB->SourcePorto, "Codice"),
      DBEdit2(&Panel1, "DBEdit2", &form_DB->SourcePorto, "Descrizione") {
    setCaption("Porto");
    position = ui::FormPosition::ScreenCenter;
    borderIcons = ui::BorderIcons::helpOnly();
    conventions = {.focusColour = true, .arrowKeys = true, .marksModified = true};
    clientWidth = 480;
    DBNavigator2.visibleButtons = {ui::NavButton::First, ui::NavButton::Prior, ui::NavButton::Next,
                                   ui::NavButton::Last};
    DBNavigator2.hint = "Muoviti di una o più posizioni nella tabella";
    Button3.hint = "Elimina un Record dalla tabella";
    Button4.hint = "Inserisci un Record nella tabella";
    spdSalva.hint = "Sava le modifiche effettuate";
    for (ui::Control* c : std::initializer_list<ui::Control*>{&DBNavigator2, &Button3, &Button4, &spdSalva})
        c->showHint = true;
    spdSalva.setVisible(false);  // Indietro saves
    Panel2.align = ui::Align::Top;
    Panel2.bevelOuter = ui::Bevel::None;
    Panel2.bounds.height = 34;
    Panel1.align = ui::Align::Client;
    Panel1.bevelOuter = ui::Bevel::None;

    Button3.onClick = [this] { Button3Click(); };
    Button4.onClick = [this] { Button4Click(); };
    spdSalva.onClick = [this] { spdSalvaClick(); };
    spdIndietro.onClick = [this] { spdIndietroClick(); };
}

void TfrmPorto::Button3Click() {
    db::Query& query = form_DB->TablePorto;
    if (query.isEmpty()) return;
    if (application().messageBox("Sei sicuro di voler eliminare la tipologia di Porto?", "Messaggio di avviso",
                                 ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES)
        return;
    EliminaRecord(query, "ID");
    modified = false;
}

void TfrmPorto::Button4Click() {
    db::Query& query = form_DB->TablePorto;
    if (!query.isEmpty()) SalvaRecord(query, "Id");  // the current row, as typed, before the new one
    query.setFilter("");
    query.insert();
    modified = true;
}

void TfrmPorto::spdSalvaClick() {
    salvataggioFallito = !completo() || !SalvaNuovoRecord(form_DB->TablePorto, "Id");
    if (!salvataggioFallito) modified = false;
}

void TfrmPorto::spdIndietroClick() {
    if (modified) spdSalvaClick();
    if (!salvataggioFallito) close();
}

bool TfrmPorto::completo() {
    if (!registries::textPresent(*this, DBEdit1, "Attenzione manca il Codice del tipo di porto"))
        return false;
    if (!registries::textPresent(*this, DBEdit2, "Attenzione manca la Descrizione dei tipo di porto"))
        return false;
    return true;
}
