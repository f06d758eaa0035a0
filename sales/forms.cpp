#include "sales/forms.h"

#include "sales/TfrmSerieFatturazione.h"
#include "sales/series_choosers.h"

namespace sales {

std::vector<ui::FormEntry> forms() {
    using ui::formEntry;
    return {
        formEntry(48, "frmSceltaSerieFatturazione", frmSceltaSerieFatturazione),
        formEntry(49, "frmSerieFatturazione", frmSerieFatturazione),
        formEntry(50, "frmSceltaFatturazioneNotaCr", frmSceltaFatturazioneNotaCr),
        formEntry(101, "frmSceltaSerieDdt", frmSceltaSerieDdt),
    };
}

}  // namespace sales
