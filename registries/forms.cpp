/*
 * Lists the registry forms for the program's form table, pairing a fixed number and a name with
 * the variable of each form. It creates nothing itself: forms are made elsewhere, for instance by
 * createCustomerForms. A new registry form needs its header included here and an entry of its own.
 */
#include "registries/forms.h"

#include "registries/TAnaBanca.h"
#include "registries/TForm2.h"
#include "registries/TForm3.h"
#include "registries/TFornitori.h"
#include "registries/TfrmArchivioTipologie.h"
#include "registries/TfrmAspetto.h"
#include "registries/TfrmCategorieClienti.h"
#include "registries/TfrmCategorieClienti_Griglia.h"
#include "registries/TfrmCategorieFornitori.h"
#include "registries/TfrmCategorieFornitori_Griglia.h"
#include "registries/TfrmCategoriePrezziar.h"
#include "registries/TfrmCategoriePrezziarDett.h"
#include "registries/TfrmClienti.h"
#include "registries/TfrmClientiDett.h"
#include "registries/TfrmComuniDett.h"
#include "registries/TfrmFornitDett.h"
#include "registries/TfrmGrigliaBanche.h"
#include "registries/TfrmGrigliaComuni.h"
#include "registries/TfrmGrigliaIva.h"
#include "registries/TfrmModPagam.h"
#include "registries/TfrmModPagamDett.h"
#include "registries/TfrmModificaIva.h"
#include "registries/TfrmPorto.h"
#include "registries/TfrmReparti.h"
#include "registries/TfrmRepartiDett.h"
#include "registries/TfrmTrovaCap.h"
#include "registries/TfrmTrovaPA.h"
#include "registries/TfrmTrovaRegCassa.h"

namespace registries {

// Builds a new vector at each call, so a caller that changes its copy does not affect the next
// one.
std::vector<ui::FormEntry> forms() {
    using ui::formEntry;
    // The numbers rise from 10 to 121 with gaps and without repeats, so an entry's number is not
    // its position: frmGrigliaBanche has 23 but stands eighth. Nor do they give the order of
    // creation: frmClientiDett has 14 and frmClienti 15, yet createCustomerForms makes frmClienti
    // first. Each text repeats the spelling of its variable, so renaming a form means changing
    // both.
    return {
        formEntry(10, "Form2", Form2),
        formEntry(11, "Form3", Form3),
        formEntry(12, "Fornitori", Fornitori),
        formEntry(13, "frmFornitDett", frmFornitDett),
        formEntry(14, "frmClientiDett", frmClientiDett),
        formEntry(15, "frmClienti", frmClienti),
        formEntry(16, "AnaBanca", AnaBanca),
        formEntry(23, "frmGrigliaBanche", frmGrigliaBanche),
        formEntry(27, "frmGrigliaComuni", frmGrigliaComuni),
        formEntry(28, "frmComuniDett", frmComuniDett),
        formEntry(29, "frmReparti", frmReparti),
        formEntry(30, "frmRepartiDett", frmRepartiDett),
        formEntry(31, "frmModPagam", frmModPagam),
        formEntry(32, "frmModPagamDett", frmModPagamDett),
        formEntry(39, "frmPorto", frmPorto),
        formEntry(40, "frmAspetto", frmAspetto),
        formEntry(41, "frmCategorieClienti", frmCategorieClienti),
        formEntry(42, "frmCategorieFornitori", frmCategorieFornitori),
        formEntry(58, "frmTrovaCap", frmTrovaCap),
        formEntry(59, "frmCategoriePrezziar", frmCategoriePrezziar),
        formEntry(60, "frmCategoriePrezziarDett", frmCategoriePrezziarDett),
        formEntry(61, "frmCategorieClienti_Griglia", frmCategorieClienti_Griglia),
        formEntry(62, "frmCategorieFornitori_Griglia", frmCategorieFornitori_Griglia),
        formEntry(79, "frmGrigliaIva", frmGrigliaIva),
        formEntry(80, "frmModificaIva", frmModificaIva),
        formEntry(89, "frmTrovaRegCassa", frmTrovaRegCassa),
        formEntry(106, "frmTrovaPA", frmTrovaPA),
        formEntry(121, "frmArchivioTipologie", frmArchivioTipologie),
    };
}

}  // namespace registries
