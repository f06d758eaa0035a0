#include "sales/sales_line_editor.h"

#include "sales/quote_order_lines.h"
#include "shared/Tform_DB.h"

TfrmModificaPreventiviRighe* frmModificaPreventiviRighe = nullptr;
TfrmModificaOrdiniClientiRighe* frmModificaOrdiniClientiRighe = nullptr;

TfrmModificaPreventiviRighe::TfrmModificaPreventiviRighe(ui::Application& app)
    : EditorRigheDocumento(app, {.nome = "frmModificaPreventiviRighe",
                                 .titolo = "Modifica Righe Preventivi",
                                 .aiuto = 19960,
                                 .righe = form_DB->Table11,
                                 .sorgente = form_DB->Source11,
                                 .tabella = sales::RighePreventivo(),
                                 .editore = "frmPreventivi",
                                 .totale = sales::TotaleRigaPreventivo,
                                 .prezzoDaTotale = sales::ValoreUnitarioPreventivoDaTotale,
                                 .controlla = sales::ControllaRigaDocumento,
                                 .memo = true,
                                 .larghezzaDescrizione = 360}) {}

TfrmModificaOrdiniClientiRighe::TfrmModificaOrdiniClientiRighe(ui::Application& app)
    : EditorRigheDocumento(app, {.nome = "frmModificaOrdiniClientiRighe",
                                 .titolo = "Modifica Ordine",
                                 .aiuto = 14500,
                                 .righe = form_DB->TableOrdiniClientiRighe,
                                 .sorgente = form_DB->SourceOrdiniClientiRighe,
                                 .tabella = sales::RigheOrdineCliente(),
                                 .editore = "frmOrdiniClienti",
                                 .totale = sales::TotaleRigaOrdine,
                                 .prezzoDaTotale = sales::ValoreUnitarioOrdineDaTotale,
                                 .controlla = nullptr,  // an order line is stored whatever it holds
                                 .etichettaTotale = "Prezzo Finale",
                                 .numerici = false,
                                 .larghezzaDescrizione = 360}) {}
