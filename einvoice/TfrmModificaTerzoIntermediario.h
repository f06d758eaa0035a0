#pragma once
// The intermediary that issues invoices for the company: its VAT number is optional.
#include "einvoice/company_party_editor.h"

class TfrmModificaTerzoIntermediario : public einvoice::EditorSoggettoDitta {
public:
    explicit TfrmModificaTerzoIntermediario(ui::Application& app);
};

extern TfrmModificaTerzoIntermediario* frmModificaTerzoIntermediario;
