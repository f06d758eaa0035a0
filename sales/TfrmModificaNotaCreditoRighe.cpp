#include "sales/TfrmModificaNotaCreditoRighe.h"

#include "shared/Tform_DB.h"
#include "shared/line_helpers.h"

TfrmModificaNotaCreditoRighe* frmModificaNotaCreditoRighe = nullptr;

namespace {

const sales::TipoEditorRiga& tipoNotaCredito() {
    static const sales::TipoEditorRiga t{.istanza = "frmModificaNotaCreditoRighe",
                                         .titolo = "Modifica Nota di Credito",
                                         .contestoAiuto = 2850,
                                         .etichettaConto = "Contabilità conto",
                                         .nomeNote = "DBEdit1",
                                         .tabella = "NotaCreditoRighe",
                                         .righe = [] () -> db::Query& { return form_DB->TableNCRighe; },
                                         .sorgente = [] () -> db::DataSource& { return form_DB->SourceNCRighe; },
                                         .direzioneGiacenza = GiacenzaInEntrata,
                                         .quantitaVuotaUno = true};
    return t;
}

CreditNoteEditor* editoreNota(ui::Application& app) {
    return dynamic_cast<CreditNoteEditor*>(app.findForm("frmNotaCredito"));
}

}  // namespace

TfrmModificaNotaCreditoRighe::TfrmModificaNotaCreditoRighe(ui::Application& app)
    : sales::LineEditorForm(app, tipoNotaCredito()) {}

void TfrmModificaNotaCreditoRighe::totaliDocumento() {
    if (CreditNoteEditor* editor = editoreNota(application())) editor->recalculateTotals();
}

bool TfrmModificaNotaCreditoRighe::eliminaRigaDalDocumento() {
    CreditNoteEditor* editor = editoreNota(application());
    if (!editor) return false;
    editor->deleteCurrentLine();
    return true;
}
