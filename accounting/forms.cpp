/*
 * Builds the accounting forms' part of the program's form table. Each form header included above
 * has one entry, made of a number, the form's name as text and the form's own identifier. The list
 * is built anew at every call and returned by value, so a caller may change its copy without
 * affecting the next call.
 */
#include "accounting/forms.h"

#include "accounting/TCassaDettaglio.h"
#include "accounting/TForm5.h"
#include "accounting/TfrmArchivioContabilita.h"
#include "accounting/TfrmContabilitaChiusuraIva.h"
#include "accounting/TfrmContabilitaChiusuraIvaMensile.h"
#include "accounting/TfrmContabilitaClassiDettaglio.h"
#include "accounting/TfrmContabilitaConti.h"
#include "accounting/TfrmContabilitaRaggruppamentiDettaglio.h"
#include "accounting/TfrmGrigliaContabilitaChiusuraIva.h"
#include "accounting/TfrmGrigliaContabilitaChiusuraIvaMensile.h"
#include "accounting/TfrmGrigliaContabilitaClassi.h"
#include "accounting/TfrmGrigliaContabilitaConti.h"
#include "accounting/TfrmGrigliaContabilitaRaggruppamenti.h"
#include "accounting/TfrmPrimaNotaStampaBanca.h"
#include "accounting/TfrmPrimaNotaStampaMese.h"
#include "accounting/TfrmPromemoriaScadenze.h"
#include "accounting/TfrmScadenziario.h"
#include "accounting/TfrmScadenziarioDettaglio.h"
#include "accounting/TfrmStampaContabilita.h"
#include "accounting/TfrmStampaPrimNota.h"
#include "accounting/TfrmStampaPrimaNotaSituazioneClienti.h"
#include "accounting/TfrmStampaPrimaNotaSituazioneFornitori.h"
#include "accounting/TfrmStampaScadenziario.h"
#include "accounting/TfrmStampaSituazioneConto.h"
#include "accounting/TfrmStoriaContabilita.h"

namespace accounting {

// A new accounting form needs both its include and its entry: without the entry the form stays out
// of the returned list, and nothing here reports it.
std::vector<ui::FormEntry> forms() {
    using ui::formEntry;
    // Numbers rise down the list with gaps, for example from 18 to 21 and from 47 to 63, and none
    // occurs twice. Each is written out rather than taken from its position, so an entry can be
    // added or moved without renumbering the others. The text and the identifier after it are
    // spelt the same, but nothing here checks that they agree, so renaming a form means changing
    // both.
    return {
        formEntry(17, "CassaDettaglio", CassaDettaglio),
        formEntry(18, "Form5", Form5),
        formEntry(21, "frmScadenziario", frmScadenziario),
        formEntry(45, "frmStampaPrimNota", frmStampaPrimNota),
        formEntry(46, "frmStampaScadenziario", frmStampaScadenziario),
        formEntry(47, "frmScadenziarioDettaglio", frmScadenziarioDettaglio),
        formEntry(63, "frmGrigliaContabilitaRaggruppamenti", frmGrigliaContabilitaRaggruppamenti),
        formEntry(64, "frmGrigliaContabilitaClassi", frmGrigliaContabilitaClassi),
        formEntry(65, "frmGrigliaContabilitaConti", frmGrigliaContabilitaConti),
        formEntry(66, "frmContabilitaConti", frmContabilitaConti),
        formEntry(67, "frmContabilitaRaggruppamentiDettaglio", frmContabilitaRaggruppamentiDettaglio),
        formEntry(68, "frmContabilitaClassiDettaglio", frmContabilitaClassiDettaglio),
        formEntry(74, "frmStampaContabilita", frmStampaContabilita),
        formEntry(75, "frmGrigliaContabilitaChiusuraIva", frmGrigliaContabilitaChiusuraIva),
        formEntry(76, "frmContabilitaChiusuraIva", frmContabilitaChiusuraIva),
        formEntry(78, "frmPromemoriaScadenze", frmPromemoriaScadenze),
        formEntry(84, "frmStoriaContabilita", frmStoriaContabilita),
        formEntry(90, "frmArchivioContabilita", frmArchivioContabilita),
        formEntry(91, "frmStampaPrimaNotaSituazioneClienti", frmStampaPrimaNotaSituazioneClienti),
        formEntry(92, "frmStampaPrimaNotaSituazioneFornitori", frmStampaPrimaNotaSituazioneFornitori),
        formEntry(94, "frmPrimaNotaStampaBanca", frmPrimaNotaStampaBanca),
        formEntry(95, "frmPrimaNotaStampaMese", frmPrimaNotaStampaMese),
        formEntry(96, "frmStampaSituazioneConto", frmStampaSituazioneConto),
        formEntry(104, "frmContabilitaChiusuraIvaMensile", frmContabilitaChiusuraIvaMensile),
        formEntry(105, "frmGrigliaContabilitaChiusuraIvaMensile", frmGrigliaContabilitaChiusuraIvaMensile),
    };
}

}  // namespace accounting
