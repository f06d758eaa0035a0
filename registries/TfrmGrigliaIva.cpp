/*
 * Lists the VAT rates of TableIva, with frmModificaIva as the card. `lista` does the work of the
 * buttons and asks the `mayDelete` hook about the current row before a deletion; there are no
 * search boxes here, so no search columns are set.
 */
#include "registries/TfrmGrigliaIva.h"

#include "registries/TfrmModificaIva.h"
#include "shared/Tform_DB.h"

TfrmGrigliaIva* frmGrigliaIva = nullptr;

TfrmGrigliaIva::TfrmGrigliaIva(ui::Application& app)
    : ui::Form(app, "frmGrigliaIva"),
      DBGrid1(this, "DBGrid1", &form_DB->SourceIva),
      lista(*this, &ToolBar1, DBGrid1,
            {.query = form_DB->TableIva,
             .card = [] { return &frmModificaIva->salvataggio; },
             .deleteQuestion = "Sei sicuro di voler eliminare questa aliquota Iva ?",
             .mayDelete =
                 [this] {
                     // A rate marked NonEliminabile is refused with a message, and the false
                     // returned stops the deletion. The mark is read from the query's current row,
                     // so that row must be the one about to be deleted.
                     if (!form_DB->TableIva.fieldByName("NonEliminabile").asBoolean()) return true;
                     application().messageBox("Aliquota Iva non Eliminabile", "Messaggio di avviso", ui::MB_OK);
                     return false;
                 },
             .newRow = [](db::Query& iva) { iva.fieldByName("Iva").setAsString("0"); }}) {
    setCaption("Iva");
    helpContext = 20300;
    windowState = ui::WindowState::Maximized;
    clientWidth = 1000;
    clientHeight = 640;

    ToolBar1.arrange({&ToolBar1.spdHelp, &ToolBar1.spdAggiorna, &ToolBar1.spdIndietro, &ToolBar1.spdElimina,
                      &ToolBar1.spdInserisci, &ToolBar1.spdAvanti});
    DBGrid1.addColumn("Iva", "Aliquota Iva", 75);
    DBGrid1.addColumn("Pa_Natura_Codice", "esenzione", 70);
    DBGrid1.addColumn("Descrizione", "Descrizione", 640);
    DBGrid1.addColumn("NumeroRepartoFiscale", "N° Rep.Fisc.", 90);
}
