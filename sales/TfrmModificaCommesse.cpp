#include "sales/TfrmModificaCommesse.h"

#include "sales/ddt_voucher_lines.h"
#include "shared/Tform_DB.h"

TfrmModificaCommesse* frmModificaCommesse = nullptr;

TfrmModificaCommesse::TfrmModificaCommesse(ui::Application& app)
    : sales::EditorRigheDocumento(app, {.nome = "frmModificaCommesse",
                                        .titolo = "Modifica righe Buono",
                                        .aiuto = 19920,
                                        .righe = form_DB->Table14,
                                        .sorgente = form_DB->Source14,
                                        .tabella = sales::RigheBuono(),
                                        .editore = "frmConto",
                                        .totale = sales::TotaleRigaBuono,
                                        .prezzoDaTotale = sales::ValoreUnitarioDaTotale,
                                        .controlla = sales::ControllaRigaBuono,
                                        .etichettaNumeroRiga = "Numero riga"}) {}
