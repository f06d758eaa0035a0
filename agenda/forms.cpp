#include "agenda/forms.h"

#include "agenda/type_tables.h"

namespace agenda {

std::vector<ui::FormEntry> forms() {
    using ui::formEntry;
    return {
        formEntry(85, "frmGrigliaTipologieCalendario", frmGrigliaTipologieCalendario),
        formEntry(86, "frmTipologiaCalendario", frmTipologiaCalendario),
        formEntry(112, "frmGrigliaTipologieCostiPersonale", frmGrigliaTipologieCostiPersonale),
        formEntry(113, "frmTipologiaCostiPersonaleDettaglio", frmTipologiaCostiPersonaleDettaglio),
        formEntry(114, "frmTipoDocumenti", frmTipoDocumenti),
        formEntry(115, "frmGrigliaTipoDocumenti", frmGrigliaTipoDocumenti),
        formEntry(116, "frmCategoriePersonaleDettaglio", frmCategoriePersonaleDettaglio),
        formEntry(117, "frmGrigliaCategoriePersonale", frmGrigliaCategoriePersonale),
        formEntry(118, "frmGrigliaTipologieScadenzePersonale", frmGrigliaTipologieScadenzePersonale),
        formEntry(119, "frmTipologiaScadenzaPersonale", frmTipologiaScadenzaPersonale),
    };
}

}  // namespace agenda
