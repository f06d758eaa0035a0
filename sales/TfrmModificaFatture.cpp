#include "sales/TfrmModificaFatture.h"

#include "documents/header_checks.h"
#include "documents/line_tables.h"
#include "shared/Tform_DB.h"

TfrmModificaFatture* frmModificaFatture = nullptr;

TfrmModificaFatture::TfrmModificaFatture(ui::Application& app)
    : EditorRigheDocumento(app, {.nome = "frmModificaFatture",
                                 .titolo = "Modifica righe Fattura",
                                 .aiuto = 19940,
                                 .righe = form_DB->Table4,
                                 .sorgente = form_DB->Source4,
                                 .tabella = sales::RigheFattura(),
                                 .editore = "Form7",
                                 .totale = sales::TotaleRigaInModifica,
                                 .prezzoDaTotale = sales::ValoreUnitarioDaTotale,
                                 .controlla = sales::ControllaRiga,
                                 .memo = true,
                                 .note = true,
                                 .larghezzaDescrizione = 360,
                                 .fuocoSulRifiuto = true,
                                 .ricalcolaSenzaIva = true,
                                 .repartoENote = true,
                                 // The invoice editor's line delete is told, by the flag it reads, not to ask.
                                 .eliminaRiga =
                                     [](LinesDocumentEditor& d) {
                                         sales::EliminaSenzaChiedere([&] { d.deleteCurrentLine(); });
                                     }}),
      conto(*this, Panel1, form_DB->Table4, form_DB->Source4, "Contabilità Conto") {
    DBEdit6.onKeyDown = [this](ui::Key& key, ui::ShiftState) { DBEdit6KeyDown(key); };
}

void TfrmModificaFatture::DBEdit6KeyDown(ui::Key& key) {
    db::Query& riga = form_DB->Table4;
    if (key != ui::Key::F12 || !riga.active() || riga.isEmpty()) return;
    db::Query& fattura = form_DB->Table3;
    const bool conFattura = fattura.active() && !fattura.isEmpty();
    const long long cliente = conFattura ? fattura.fieldByName("Cliente_ID").asLargeInt() : 0;
    const long long id = conFattura ? fattura.fieldByName("Id").asLargeInt() : 0;
    const long long articolo = riga.fieldByName("Articolo_ID").asLargeInt();
    application().messageBox(
        sales::MessaggioUltimoPrezzo(sales::UltimoPrezzoCliente(form_DB->Connessione, cliente, id, articolo)),
        "Messaggio di avviso", ui::MB_OK);
}
