/*
 * Prints one month of the cash book across all banks: Calcola starts from the balance in the
 * options, and the print button sets its code before calling form_DB.
 */
#include "accounting/TfrmPrimaNotaStampaMese.h"

#include "shared/Tform_DB.h"

TfrmPrimaNotaStampaMese* frmPrimaNotaStampaMese = nullptr;

TfrmPrimaNotaStampaMese::TfrmPrimaNotaStampaMese(ui::Application& app)
    : StampaPrimaNotaMese(app, "frmPrimaNotaStampaMese", "Mese per Mese") {
    setCaption("Stampa Prima Nota per mese");
    Calcola.onClick = [this] { CalcolaClick(); };
    SpeedButton6.onClick = [this] { SpeedButton6Click(); };
}

void TfrmPrimaNotaStampaMese::CalcolaClick() {
    if (!meseScelto() || !annoScritto()) return;
    const db::Field& saldo = form_DB->TableOpzioni.fieldByName("SaldoInizialePrimaNota");
    // An option never filled in counts as 0; no bank is given, so the movements are not limited to
    // one.
    scriviSaldo(saldo.isNull() ? 0 : saldo.asFloat(), std::nullopt);
}

void TfrmPrimaNotaStampaMese::SpeedButton6Click() {
    if (!meseScelto() || !annoScritto() || !saldoScritto()) return;
    CodiceStampa = 86;
    form_DB->Button2Click();
}
