#pragma once
// The fiscal representative of the company: the block its electronic invoices carry when it is included.
#include "einvoice/company_party_editor.h"

class TfrmModificaRappresentanteFiscale : public einvoice::EditorSoggettoDitta {
public:
    explicit TfrmModificaRappresentanteFiscale(ui::Application& app);
};

extern TfrmModificaRappresentanteFiscale* frmModificaRappresentanteFiscale;
