/*
 * Sets up the shared situation form for customers, with names from form_DB->Source7, so form_DB
 * must exist first.
 */
#include "accounting/TfrmStampaPrimaNotaSituazioneClienti.h"

#include "shared/Tform_DB.h"

TfrmStampaPrimaNotaSituazioneClienti* frmStampaPrimaNotaSituazioneClienti = nullptr;

TfrmStampaPrimaNotaSituazioneClienti::TfrmStampaPrimaNotaSituazioneClienti(ui::Application& app)
    : SituazionePrimaNota(app, "frmStampaPrimaNotaSituazioneClienti", "Cliente", &form_DB->Source7,
                          "NominativoVisualizzato", "Situazione Clienti") {
    setCaption("Stampa Situazione Clienti - Prima Nota");
    SpeedButton4.onClick = [this] { SpeedButton4Click(); };
}

// Prints straight away through the inherited stampa, without testing the boxes first.
void TfrmStampaPrimaNotaSituazioneClienti::SpeedButton4Click() { stampa(84); }
