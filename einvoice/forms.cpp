/*
 * Lists the forms of electronic invoicing for the program's form table, one entry per form.
 */
#include "einvoice/forms.h"

#include "einvoice/TfrmDettaglioErroriFatturazioneElettronica.h"
#include "einvoice/TfrmGrigliaErroriFatturazioneElettronica.h"
#include "einvoice/TfrmModificaRappresentanteFiscale.h"
#include "einvoice/TfrmModificaTerzoIntermediario.h"
#include "einvoice/TfrmModifica_Fattura_Allegati.h"

namespace einvoice {

std::vector<ui::FormEntry> forms() {
    // Each form's identifier appears twice, as text and as code, so a rename must change both. A
    // further form also needs its header among the includes above.
    return {ui::formEntry(107, "frmModificaRappresentanteFiscale", frmModificaRappresentanteFiscale),
            ui::formEntry(108, "frmModificaTerzoIntermediario", frmModificaTerzoIntermediario),
            ui::formEntry(122, "frmDettaglioErroriFatturazioneElettronica", frmDettaglioErroriFatturazioneElettronica),
            ui::formEntry(123, "frmGrigliaErroriFatturazioneElettronica", frmGrigliaErroriFatturazioneElettronica),
            ui::formEntry(130, "frmModifica_Fattura_Allegati", frmModifica_Fattura_Allegati)};
}

}  // namespace einvoice
