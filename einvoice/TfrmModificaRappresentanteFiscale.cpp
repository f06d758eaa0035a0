/*
 * Supplies the shared company party editor with the representative's columns and rules: once
 * Includi is checked the VAT number and the country are mandatory, and a key press on that box
 * alone counts as a change.
 */
#include "einvoice/TfrmModificaRappresentanteFiscale.h"

TfrmModificaRappresentanteFiscale* frmModificaRappresentanteFiscale = nullptr;

TfrmModificaRappresentanteFiscale::TfrmModificaRappresentanteFiscale(ui::Application& app)
    : einvoice::EditorSoggettoDitta(app, {.nomeForm = "frmModificaRappresentanteFiscale",
                                          .caption = "Rappresentante Fiscale",
                                          .interruttore = "RappresentanteFiscale",
                                          .prefisso = "RappresentanteFiscale_DatiAnagrafici",
                                          .partitaIvaObbligatoria = true,
                                          .tastoSuIncludiModifica = true}) {}
