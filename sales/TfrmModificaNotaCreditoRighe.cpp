#include "sales/TfrmModificaNotaCreditoRighe.h"

#include "sales/credit_note_lines.h"
#include "shared/Tform_DB.h"

TfrmModificaNotaCreditoRighe* frmModificaNotaCreditoRighe = nullptr;

namespace {

// An empty quantity counts as one piece while the line is edited.
std::optional<double> totaleRigaNota(const sales::RigaInModifica& r) {
    sales::RigaInModifica v = r;
    if (!v.quantita) v.quantita = 1;
    return sales::TotaleRigaInModifica(v);
}

}  // namespace

TfrmModificaNotaCreditoRighe::TfrmModificaNotaCreditoRighe(ui::Application& app)
    : EditorRigheDocumento(app, {.nome = "frmModificaNotaCreditoRighe",
                                 .titolo = "Modifica Nota di Credito",
                                 .aiuto = 2850,
                                 .righe = form_DB->TableNCRighe,
                                 .sorgente = form_DB->SourceNCRighe,
                                 .tabella = sales::RigheNotaCredito(),
                                 .editore = "frmNotaCredito",
                                 .totale = totaleRigaNota,
                                 .prezzoDaTotale = sales::ValoreUnitarioDaTotale,
                                 .controlla = sales::ControllaRiga,
                                 .memo = true,
                                 .note = true,
                                 .larghezzaDescrizione = 360,
                                 .fuocoSulRifiuto = true,
                                 .repartoENote = true,
                                 .giacenzaOgniTipo = true}),
      conto(*this, Panel1, form_DB->TableNCRighe, form_DB->SourceNCRighe, "Contabilità conto") {}
