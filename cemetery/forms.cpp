/*
 * Lists the cemetery screens as form table entries, each tying a number and a name to its form.
 */
#include "cemetery/forms.h"

#include "cemetery/TfrmAreeCimiteroDettaglio.h"
#include "cemetery/TfrmCategorieDefuntiDettaglio.h"
#include "cemetery/TfrmContrattiDettaglio.h"
#include "cemetery/TfrmDefuntiDettaglio.h"
#include "cemetery/TfrmGrigliaContratti.h"
#include "cemetery/TfrmGrigliaAreeCimitero.h"
#include "cemetery/TfrmGrigliaCategorieDefunti.h"
#include "cemetery/TfrmGrigliaDefunti.h"
#include "cemetery/TfrmGrigliaRicercheVeloci.h"
#include "cemetery/TfrmModificaContratti.h"

namespace cemetery {

std::vector<ui::FormEntry> forms() {
    using ui::formEntry;
    // The numbers fall in two groups, 81 to 83 for contracts and 131 to 137 for the rest, and none
    // repeats. Other code can look a form up by the quoted name, so a renamed form needs its text
    // here changed too. A new form needs its header above as well as an entry.
    return {
        formEntry(81, "frmGrigliaContratti", frmGrigliaContratti),
        formEntry(82, "frmContrattiDettaglio", frmContrattiDettaglio),
        formEntry(83, "frmModificaContratti", frmModificaContratti),
        formEntry(131, "frmGrigliaDefunti", frmGrigliaDefunti),
        formEntry(132, "frmGrigliaCategorieDefunti", frmGrigliaCategorieDefunti),
        formEntry(133, "frmCategorieDefuntiDettaglio", frmCategorieDefuntiDettaglio),
        formEntry(134, "frmGrigliaAreeCimitero", frmGrigliaAreeCimitero),
        formEntry(135, "frmAreeCimiteroDettaglio", frmAreeCimiteroDettaglio),
        formEntry(136, "frmDefuntiDettaglio", frmDefuntiDettaglio),
        formEntry(137, "frmGrigliaRicercheVeloci", frmGrigliaRicercheVeloci),
    };
}

}  // namespace cemetery
