/*
 * Adds a bank to the monthly cash-book print. Calcola looks up the bank's balance at the start of
 * the year and passes it with the bank to scriviSaldo; the print button needs a balance in the
 * box, typed or computed, then sets the code and starts the print through form_DB.
 */
#include "accounting/TfrmPrimaNotaStampaBanca.h"

#include "platform/db/query.h"
#include "shared/Tform_DB.h"

TfrmPrimaNotaStampaBanca* frmPrimaNotaStampaBanca = nullptr;

TfrmPrimaNotaStampaBanca::TfrmPrimaNotaStampaBanca(ui::Application& app)
    : StampaPrimaNotaMese(app, "frmPrimaNotaStampaBanca", "per Mese e per Banca") {
    setCaption("Prima nota Stampa per Banca");
    clientHeight = 190;  // the month's dialog and a row for the bank
    Label4.focusControl = &DBLookupComboBox4;
    DBLookupComboBox4.keyField = "ID";
    DBLookupComboBox4.listField = "Banca";
    DBLookupComboBox4.setListSource(&form_DB->Source5);
    DBLookupComboBox4.bounds.width = 260;
    // The bank comes after the month, as its check does.
    for (ui::Control* c :
         std::initializer_list<ui::Control*>{&Label2, &txtAnno, &Label3, &txtSaldoIniziale, &Calcola}) {
        // The base class builds these controls before the bank's; detaching and attaching again
        // moves them behind it.
        c->setParent(nullptr);
        c->setParent(&Panel1);
    }
    Calcola.onClick = [this] { CalcolaClick(); };
    SpeedButton6.onClick = [this] { SpeedButton6Click(); };
}

bool TfrmPrimaNotaStampaBanca::bancaScelta() {
    if (!DBLookupComboBox4.text().empty()) return true;
    avviso("Attenzione E' necessario definire la Banca...", DBLookupComboBox4);
    return false;
}

void TfrmPrimaNotaStampaBanca::CalcolaClick() {
    // The checks stop at the first that fails, in the order of the boxes: month, bank, year.
    if (!meseScelto() || !bancaScelta() || !annoScritto()) return;
    const long long banca = DBLookupComboBox4.keyValue().asInteger();
    db::Query saldo(&form_DB->Connessione);
    saldo.sql.setText("SELECT SaldoInizioAnno from Bank where id = " + std::to_string(banca));
    saldo.open();
    const db::Field& inizio = saldo.fieldByName("SaldoInizioAnno");
    // A bank not found or without an opening balance counts as 0, and giving the bank limits the
    // movements to it.
    scriviSaldo(saldo.isEmpty() || inizio.isNull() ? 0 : inizio.asFloat(), banca);
}

void TfrmPrimaNotaStampaBanca::SpeedButton6Click() {
    if (!meseScelto() || !bancaScelta() || !annoScritto() || !saldoScritto()) return;
    CodiceStampa = 87;
    form_DB->Button2Click();
}
