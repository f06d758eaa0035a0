#include "sales/TfrmModificaDDTRighe.h"

#include "sales/ddt_voucher_lines.h"
#include "shared/Tform_DB.h"

TfrmModificaDDTRighe* frmModificaDDTRighe = nullptr;

TfrmModificaDDTRighe::TfrmModificaDDTRighe(ui::Application& app)
    : sales::EditorRigheDocumento(app, {.nome = "frmModificaDDTRighe",
                                        .titolo = "Modifica DDT righe",
                                        .aiuto = 19930,
                                        .righe = form_DB->TableDDTRighe,
                                        .sorgente = form_DB->SourceDDTRighe,
                                        .tabella = sales::RigheDdt(),
                                        .editore = "frmDDT",
                                        .totale = sales::TotaleRigaDdt,
                                        .prezzoDaTotale = sales::ValoreUnitarioDaTotale,
                                        .controlla = sales::ControllaRigaDdt,
                                        .note = true,
                                        .reparto = false,
                                        .fuocoSulRifiuto = true,
                                        .ricalcolaSenzaIva = true}) {}
