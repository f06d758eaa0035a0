/*
 * Builds the list that ties each sales form to the number and the name it is entered under. Each
 * entry goes through ui::formEntry with three things: a number, a string and the form's own
 * identifier, declared in one of the included headers. The string repeats the identifier letter
 * for letter in each entry, so renaming a form means changing both.
 */
#include "sales/forms.h"

#include "sales/TForm7.h"
#include "sales/TfrmConto.h"
#include "sales/TfrmDDT.h"
#include "sales/TfrmGrigliaDocumenti.h"
#include "sales/TfrmGrigliaFatture.h"
#include "sales/TfrmGrigliaNoteCredito.h"
#include "sales/TfrmModificaCommesse.h"
#include "sales/TfrmModificaDDTRighe.h"
#include "sales/TfrmModificaFatture.h"
#include "sales/TfrmModificaNotaCreditoRighe.h"
#include "sales/TfrmNotaCredito.h"
#include "sales/TfrmOrdiniClienti.h"
#include "sales/TfrmPagaFatture.h"
#include "sales/TfrmPagaFattureModPagamento.h"
#include "sales/TfrmPreventivi.h"
#include "sales/TfrmSerieFatturazione.h"
#include "sales/TfrmTrovaFattura.h"
#include "sales/sales_line_editor.h"
#include "sales/series_choosers.h"

namespace sales {

// The vector is built anew on each call and returned by value, so a caller can change its copy
// without touching what another caller gets.
std::vector<ui::FormEntry> forms() {
    using ui::formEntry;
    // The numbers are written out, not derived from the position: frmGrigliaFatture is the sixth
    // entry and has number 19. They rise down the list with gaps and no repeats, so a form added
    // in the middle needs an unused number and leaves the others as they are.
    return {
        formEntry(4, "frmPreventivi", frmPreventivi),
        formEntry(6, "frmDDT", frmDDT),
        formEntry(7, "Form7", Form7),
        formEntry(8, "frmNotaCredito", frmNotaCredito),
        formEntry(9, "frmConto", frmConto),
        formEntry(19, "frmGrigliaFatture", frmGrigliaFatture),
        formEntry(33, "frmGrigliaPreventivi", frmGrigliaPreventivi),
        formEntry(34, "frmGrigliaDDT", frmGrigliaDDT),
        formEntry(35, "frmGrigliaNoteCredito", frmGrigliaNoteCredito),
        formEntry(36, "frmGrigliaConti", frmGrigliaConti),
        formEntry(48, "frmSceltaSerieFatturazione", frmSceltaSerieFatturazione),
        formEntry(49, "frmSerieFatturazione", frmSerieFatturazione),
        formEntry(50, "frmSceltaFatturazioneNotaCr", frmSceltaFatturazioneNotaCr),
        formEntry(53, "frmModificaCommesse", frmModificaCommesse),
        formEntry(54, "frmModificaFatture", frmModificaFatture),
        formEntry(55, "frmModificaPreventiviRighe", frmModificaPreventiviRighe),
        formEntry(56, "frmModificaDDTRighe", frmModificaDDTRighe),
        formEntry(72, "frmTrovaFattura", frmTrovaFattura),
        formEntry(73, "frmModificaNotaCreditoRighe", frmModificaNotaCreditoRighe),
        formEntry(97, "frmGrigliaOrdiniClienti", frmGrigliaOrdiniClienti),
        formEntry(98, "frmOrdiniClienti", frmOrdiniClienti),
        formEntry(99, "frmModificaOrdiniClientiRighe", frmModificaOrdiniClientiRighe),
        formEntry(101, "frmSceltaSerieDdt", frmSceltaSerieDdt),
        formEntry(102, "frmPagaFatture", frmPagaFatture),
        formEntry(103, "frmPagaFattureModPagamento", frmPagaFattureModPagamento),
    };
}

}  // namespace sales
