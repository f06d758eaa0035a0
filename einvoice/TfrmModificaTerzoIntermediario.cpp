/*
 * Supplies the shared company party editor with the intermediary's columns, one name serving as
 * both switch and prefix: an empty VAT number passes, and the country may then be empty too.
 */
#include "einvoice/TfrmModificaTerzoIntermediario.h"

TfrmModificaTerzoIntermediario* frmModificaTerzoIntermediario = nullptr;

TfrmModificaTerzoIntermediario::TfrmModificaTerzoIntermediario(ui::Application& app)
    : einvoice::EditorSoggettoDitta(app, {.nomeForm = "frmModificaTerzoIntermediario",
                                          .caption = "Terzo Intermediario",
                                          .interruttore = "TerzoIntermediarioOSoggettoEmittente",
                                          .prefisso = "TerzoIntermediarioOSoggettoEmittente",
                                          .partitaIvaObbligatoria = false,
                                          .tastoSuIncludiModifica = false}) {}
