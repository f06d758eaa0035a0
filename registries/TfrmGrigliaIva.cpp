#include "registries/TfrmGrigliaIva.h"

#include "registries/TfrmModificaIva.h"
#include "shared/Tform_DB.h"

TfrmGrigliaIva* frmGrigliaIva = nullptr;

TfrmGrigliaIva::TfrmGrigliaIva(ui::Application& app)
    : ui::Form(app, "frmGrigliaIva"), DBGrid1(this, "DBGrid1", &form_DB->SourceIva) {
    setCaption("Iva");
    helpContext = 20300;
    windowState = ui::WindowState::Maximized;
    clientWidth = 1000;
    clientHeight = 640;
    borderIcons = ui::BorderIcons::helpOnly();
    conventions = {.focusColour = true, .arrowKeys = true};

    ToolBar1.arrange({&ToolBar1.spdHelp, &ToolBar1.spdAggiorna, &ToolBar1.spdIndietro, &ToolBar1.spdElimina,
                      &ToolBar1.spdInserisci, &ToolBar1.spdAvanti});
    DBGrid1.align = ui::Align::Client;
    DBGrid1.readOnly = true;
    DBGrid1.addColumn("Iva", "Aliquota Iva", 75);
    DBGrid1.addColumn("Pa_Natura_Codice", "esenzione", 70);
    DBGrid1.addColumn("Descrizione", "Descrizione", 640);
    DBGrid1.addColumn("NumeroRepartoFiscale", "N° Rep.Fisc.", 90);

    listcard::sortOnTitleClick(DBGrid1);
    DBGrid1.onDblClick = [this] { spdAvantiClick(); };
    ToolBar1.spdAvanti.onClick = [this] { spdAvantiClick(); };
    ToolBar1.spdInserisci.onClick = [this] { spdInserisciClick(); };
    ToolBar1.spdElimina.onClick = [this] { spdEliminaClick(); };
    ToolBar1.spdAggiorna.onClick = [] { form_DB->TableIva.requery(); };
}

void TfrmGrigliaIva::spdAvantiClick() { listcard::showCard(form_DB->TableIva, *frmModificaIva); }

void TfrmGrigliaIva::spdInserisciClick() {
    form_DB->TableIva.setFilter("");
    const bool inserted = listcard::insertRow(form_DB->TableIva, "Id", [](db::Query& iva) {
        iva.fieldByName("Iva").setAsString("0");
    });
    if (inserted) listcard::showCardOnNewRow(*frmModificaIva, frmModificaIva->ToolBar1);
}

void TfrmGrigliaIva::spdEliminaClick() {
    db::Query& iva = form_DB->TableIva;
    if (iva.isEmpty()) return;
    if (iva.fieldByName("NonEliminabile").asBoolean()) {
        application().messageBox("Aliquota Iva non Eliminabile", "Messaggio di avviso", ui::MB_OK);
        return;
    }
    listcard::deleteAfterQuestion(application(), iva, "ID", "Sei sicuro di voler eliminare questa aliquota Iva ?");
}
