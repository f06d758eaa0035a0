/*
 * Sets up the shared situation form for suppliers, with names from form_DB->Source9, and prints
 * only once both dates are filled in.
 */
#include "accounting/TfrmStampaPrimaNotaSituazioneFornitori.h"

#include "shared/Tform_DB.h"

TfrmStampaPrimaNotaSituazioneFornitori* frmStampaPrimaNotaSituazioneFornitori = nullptr;

TfrmStampaPrimaNotaSituazioneFornitori::TfrmStampaPrimaNotaSituazioneFornitori(ui::Application& app)
    : SituazionePrimaNota(app, "frmStampaPrimaNotaSituazioneFornitori", "Fornitore", &form_DB->Source9, "Fornitore",
                          "Situazione Fornitori") {
    setCaption("Stampa Prima Nota Situazione Fornitori");
    SpeedButton4.onClick = [this] { SpeedButton4Click(); };
}

void TfrmStampaPrimaNotaSituazioneFornitori::SpeedButton4Click() {
    const struct {
        ui::MaskEdit& box;
        const char* message;
    } dates[] = {{maskDa, "Attenzione E' necessario definire la data di inizio..."},
                 {maskA, "Attenzione E' necessario definire la data di fine..."}};
    // The start date is tested first, so with both boxes empty only that message appears. The
    // first empty box ends the click without printing; the supplier is not tested here.
    for (const auto& d : dates) {
        if (!d.box.empty()) continue;
        application().messageBox(d.message, "Messaggio di avviso!!", ui::MB_OK);
        return;
    }
    stampa(85);
}
