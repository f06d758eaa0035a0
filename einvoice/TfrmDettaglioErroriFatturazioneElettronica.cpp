/*
 * Builds a read-only viewer over the row that the shared rejection-code source currently stands
 * on. It runs no query and moves no cursor: the four controls follow the data module's source, so
 * the caller must have the wanted row current before showing the form. Indietro closes it, with
 * nothing to save.
 */
#include "einvoice/TfrmDettaglioErroriFatturazioneElettronica.h"

#include "shared/Tform_DB.h"
#include "shared/list_card.h"

TfrmDettaglioErroriFatturazioneElettronica* frmDettaglioErroriFatturazioneElettronica = nullptr;

// The data module must exist before this form is built, because the controls take the address of
// its source here.
TfrmDettaglioErroriFatturazioneElettronica::TfrmDettaglioErroriFatturazioneElettronica(ui::Application& app)
    : ui::Form(app, "frmDettaglioErroriFatturazioneElettronica"),
      DBEdit1(&Panel1, "DBEdit1", &form_DB->SourceErroriScartoFatturazioneElettronica, "Codice"),
      DBMemo1(&Panel1, "DBMemo1", &form_DB->SourceErroriScartoFatturazioneElettronica, "Titolo"),
      DBMemo2(&Panel1, "DBMemo2", &form_DB->SourceErroriScartoFatturazioneElettronica, "Descrizione"),
      DBMemo3(&Panel1, "DBMemo3", &form_DB->SourceErroriScartoFatturazioneElettronica, "Suggerimenti") {
    setCaption("Errore Fatturazione Elettronica");
    helpContext = 23300;
    position = ui::FormPosition::ScreenCenter;
    borderIcons = {false, false, false, false};
    clientWidth = 640;
    Panel1.align = ui::Align::Client;
    Label1.focusControl = &DBEdit1;
    Label2.focusControl = &DBMemo1;
    Label3.focusControl = &DBMemo2;
    Label4.focusControl = &DBMemo3;
    // The list type is spelled out because DBEdit and DBMemo pointers have no common type to
    // deduce.
    for (ui::TextControl* t : std::initializer_list<ui::TextControl*>{&DBEdit1, &DBMemo1, &DBMemo2, &DBMemo3})
        t->readOnly = true;
    DBMemo1.bounds = {0, 0, 480, 40};
    DBMemo2.bounds = {0, 0, 480, 140};
    DBMemo3.bounds = {0, 0, 480, 140};
    spdHelp.hint = "Guida in linea del programma";
    spdIndietro.hint = "Torna indietro";
    for (ui::SpeedButton* b : {&spdHelp, &spdIndietro}) b->showHint = true;
    spdHelp.onClick = [this] { listcard::pressHelpKey(*this); };
    spdIndietro.onClick = [this] { close(); };
}
