#include "sales/forms.h"

#include "sales/TfrmPagaFatture.h"
#include "sales/TfrmPagaFattureModPagamento.h"

namespace sales {

std::vector<ui::FormEntry> forms() {
    using ui::formEntry;
    return {
        formEntry(102, "frmPagaFatture", frmPagaFatture),
        formEntry(103, "frmPagaFattureModPagamento", frmPagaFattureModPagamento),
    };
}

}  // namespace sales
