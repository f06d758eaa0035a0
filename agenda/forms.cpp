/*
 * Builds the agenda's share of the program's form table as a vector of entries. An entry joins a
 * number, an instance name and the global pointer of one form; the pointers are declared in the
 * headers included below. forms() keeps no state, so a call builds a fresh list.
 */
#include "agenda/forms.h"

#include "agenda/calendar_forms.h"
#include "agenda/notice_forms.h"
#include "agenda/staff_forms.h"
#include "agenda/type_tables.h"

namespace agenda {

std::vector<ui::FormEntry> forms() {
    using ui::formEntry;
    // The numbers rise but leave gaps (25 to 85, 88 to 109, 120 to 124), so a form's place in this
    // list is not its number. The name repeats the pointer's name letter for letter; a new entry
    // must keep the two alike, or the form would be listed under another's name.
    return {
        formEntry(24, "frmGrigliaPersonale", frmGrigliaPersonale),
        formEntry(25, "frmPersonaleDettaglio", frmPersonaleDettaglio),
        formEntry(85, "frmGrigliaTipologieCalendario", frmGrigliaTipologieCalendario),
        formEntry(86, "frmTipologiaCalendario", frmTipologiaCalendario),
        formEntry(87, "frmCalendario", frmCalendario),
        formEntry(88, "frmGrigliaCalendario", frmGrigliaCalendario),
        formEntry(109, "frmPersonaleCosti", frmPersonaleCosti),
        formEntry(110, "frmPersonaleScadenze", frmPersonaleScadenze),
        formEntry(111, "frmPersonaleStipendi", frmPersonaleStipendi),
        formEntry(112, "frmGrigliaTipologieCostiPersonale", frmGrigliaTipologieCostiPersonale),
        formEntry(113, "frmTipologiaCostiPersonaleDettaglio", frmTipologiaCostiPersonaleDettaglio),
        formEntry(114, "frmTipoDocumenti", frmTipoDocumenti),
        formEntry(115, "frmGrigliaTipoDocumenti", frmGrigliaTipoDocumenti),
        formEntry(116, "frmCategoriePersonaleDettaglio", frmCategoriePersonaleDettaglio),
        formEntry(117, "frmGrigliaCategoriePersonale", frmGrigliaCategoriePersonale),
        formEntry(118, "frmGrigliaTipologieScadenzePersonale", frmGrigliaTipologieScadenzePersonale),
        formEntry(119, "frmTipologiaScadenzaPersonale", frmTipologiaScadenzaPersonale),
        formEntry(120, "frmStampaPersonale", frmStampaPersonale),
        formEntry(124, "frmAvvisi", frmAvvisi),
        formEntry(125, "frmAvvisiClienti_Campi", frmAvvisiClienti_Campi),
        formEntry(126, "frmAvvisiClienti_Filtri", frmAvvisiClienti_Filtri),
        formEntry(127, "frmAvvisiClienti_Griglia", frmAvvisiClienti_Griglia),
        formEntry(128, "frmGrigliaAvvisi", frmGrigliaAvvisi),
    };
}

}  // namespace agenda
