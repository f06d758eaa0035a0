#include "sales/TfrmModificaFatture.h"

#include "shared/Tform_DB.h"
#include "shared/line_helpers.h"

TfrmModificaFatture* frmModificaFatture = nullptr;

namespace {

const sales::TipoEditorRiga& tipoFattura() {
    static const sales::TipoEditorRiga t{.istanza = "frmModificaFatture",
                                         .titolo = "Modifica righe Fattura",
                                         .contestoAiuto = 19940,
                                         .etichettaConto = "Contabilità Conto",
                                         .nomeNote = "DBEdit3",
                                         .tabella = "Fattdett",
                                         .righe = [] () -> db::Query& { return form_DB->Table4; },
                                         .sorgente = [] () -> db::DataSource& { return form_DB->Source4; },
                                         .direzioneGiacenza = GiacenzaInUscita,
                                         .soloTipoN = true,
                                         .svuotaIvaRicalcola = true};
    return t;
}

InvoiceEditor* editoreFattura(ui::Application& app) { return dynamic_cast<InvoiceEditor*>(app.findForm("Form7")); }

}  // namespace

TfrmModificaFatture::TfrmModificaFatture(ui::Application& app) : sales::LineEditorForm(app, tipoFattura()) {
    DBEdit6.onKeyDown = [this](ui::Key& key, ui::ShiftState) { DBEdit6KeyDown(key); };
}

void TfrmModificaFatture::DBEdit6KeyDown(ui::Key& key) {
    if (key != ui::Key::F12) return;
    if (!conRiga()) return;
    db::Query& fattura = form_DB->Table3;
    const bool conFattura = fattura.active() && !fattura.isEmpty();
    const long long cliente = conFattura ? fattura.fieldByName("Cliente_ID").asLargeInt() : 0;
    const long long id = conFattura ? fattura.fieldByName("Id").asLargeInt() : 0;
    const long long articolo = riga().fieldByName("Articolo_ID").asLargeInt();
    application().messageBox(
        sales::MessaggioUltimoPrezzo(sales::UltimoPrezzoCliente(form_DB->Connessione, cliente, id, articolo)),
        "Messaggio di avviso", ui::MB_OK);
}

void TfrmModificaFatture::totaliDocumento() {
    if (InvoiceEditor* editor = editoreFattura(application())) editor->recalculateTotals();
}

bool TfrmModificaFatture::eliminaRigaDalDocumento() {
    InvoiceEditor* editor = editoreFattura(application());
    if (!editor) return false;
    editor->deleteCurrentLine();
    return true;
}
