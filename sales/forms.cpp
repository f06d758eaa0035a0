#include "sales/forms.h"

#include "sales/TfrmGrigliaFatture.h"
#include "sales/TfrmPagaFatture.h"
#include "sales/TfrmPagaFattureModPagamento.h"
#include "sales/TfrmSerieFatturazione.h"
#include "sales/series_choosers.h"

namespace sales {

std::vector<ui::FormEntry> forms() {
    using ui::formEntry;
    return {
        formEntry(19, "frmGrigliaFatture", frmGrigliaFatture),
        formEntry(48, "frmSceltaSerieFatturazione", frmSceltaSerieFatturazione),
        formEntry(49, "frmSerieFatturazione", frmSerieFatturazione),
        formEntry(50, "frmSceltaFatturazioneNotaCr", frmSceltaFatturazioneNotaCr),
        formEntry(101, "frmSceltaSerieDdt", frmSceltaSerieDdt),
        formEntry(102, "frmPagaFatture", frmPagaFatture),
        formEntry(103, "frmPagaFattureModPagamento", frmPagaFattureModPagamento),
    };
}

}  // namespace sales
