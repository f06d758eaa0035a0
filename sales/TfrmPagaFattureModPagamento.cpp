/*
 * Takes the payment's date, method, bank and details and has pagaScadenze record them against the
 * instalments chosen on this computer. No list of instalments is passed: the computer name is what
 * connects this form to the choice made in frmPagaFatture. A missing or wrong date, a refused
 * confirmation or a failed payment returns early and leaves the form open with its entries.
 * Success refreshes the invoice search, then both lists and the totals, and closes the form.
 */
#include "sales/TfrmPagaFattureModPagamento.h"

#include "accounting/form_helpers.h"
#include "platform/db/errors.h"
#include "platform/os/datetime.h"
#include "platform/os/format.h"
#include "sales/TfrmPagaFatture.h"
#include "sales/cumulative_payment.h"
#include "shared/Tform_DB.h"
#include "shared/date_box.h"
#include "shared/list_card.h"

TfrmPagaFattureModPagamento* frmPagaFattureModPagamento = nullptr;

namespace {

// A key counts only while the box also shows a text: key 7 with its description gives 7, key 7
// with an empty text gives no value, as does a null key.
std::optional<long long> chiave(const ui::DBLookupComboBox& box) {
    if (box.keyValue().isNull() || box.text().empty()) return std::nullopt;
    return box.keyValue().asInteger();
}

void lista(ui::DBLookupComboBox& box, db::DataSource& source, const char* key, const char* shown) {
    box.keyField = key;
    box.listField = shown;
    box.setListSource(&source);
    box.bounds.width = 260;
    // Backspace or Delete empties the box, which is how an optional method or bank is taken back.
    // The captured reference stays valid because the handler belongs to the box itself.
    box.onKeyDown = [&box](ui::Key& k, ui::ShiftState) {
        if (k == ui::Key::Backspace || k == ui::Key::Delete) box.clearValue();
    };
}

}  // namespace

TfrmPagaFattureModPagamento::TfrmPagaFattureModPagamento(ui::Application& app)
    : ui::Form(app, "frmPagaFattureModPagamento") {
    setCaption("Paga fatture");
    position = ui::FormPosition::ScreenCenter;
    clientWidth = 460;
    clientHeight = 260;
    ToolBar1.align = ui::Align::Top;
    Panel1.align = ui::Align::Client;
    Label1.focusControl = &maskData;
    Label2.focusControl = &DBLookupComboBox1;
    Label3.focusControl = &DBLookupComboBox4;
    Label4.focusControl = &Edit2;
    maskData.bounds.width = 90;
    Edit2.maxLength = 150;
    Edit2.bounds.width = 260;
    lista(DBLookupComboBox1, form_DB->SourceModPaga, "Id", "Descrizione");
    lista(DBLookupComboBox4, form_DB->Source5, "ID", "Banca");
    BitBtn2.onClick = [this] { BitBtn2Click(); };
    Button1.onClick = [this] { Button1Click(); };
    spdIndietro.onClick = [this] { spdIndietroClick(); };
    spdHelp.onClick = [this] { spdHelpClick(); };
}

void TfrmPagaFattureModPagamento::BitBtn2Click() {
    const LetturaData data = LeggiCasellaData(maskData.text());
    if (data.stato == StatoData::Vuota) {
        application().messageBox("Attenzione E' necessario definire la data pagamento...", "Messaggio di avviso!!",
                                 ui::MB_OK);
        return;
    }
    // strToDate is tried only on a complete entry. A half-typed date and a complete one that
    // cannot be converted both end with giorno empty and share the message below.
    const std::optional<os::DateTime> giorno =
        data.stato == StatoData::Completa ? os::strToDate(data.testo) : std::nullopt;
    if (!giorno) {
        application().messageBox(MessaggioDataErrata(data), "Messaggio di avviso!!", ui::MB_OK);
        return;
    }
    // Any answer but Yes returns here, before anything has been written.
    if (application().messageBox("Sei sicuro di voler pagare le scadenze ?", "Messaggio di avviso", ui::MB_YESNO) !=
        ui::IDYES)
        return;
    const sales::DatiPagamento dati{*giorno, chiave(DBLookupComboBox1), chiave(DBLookupComboBox4), Edit2.text()};
    // Both failures are handled alike: the lists are read again, the reason is shown and the form
    // stays open for another try.
    try {
        sales::pagaScadenze(form_DB->Connessione, NomeComputerLocale, dati, accounting::duplicaInPrimaNota());
    } catch (const sales::ScadenzaNonPagabile& e) {
        frmPagaFatture->ricarica();
        application().messageBox(e.what(), "Messaggio di avviso", ui::MB_OK);
        return;
    } catch (const db::DatabaseError& e) {
        frmPagaFatture->ricarica();
        application().messageBox("I pagamenti non sono stati registrati:\n" + std::string(e.what()),
                                 "Messaggio di errore", ui::MB_OK);
        return;
    }
    db::Query& ricerca = form_DB->TableCercaFattureScadenze;
    if (ricerca.active()) {
        // The current instalment's Id is copied before the requery, which may move the cursor. If
        // the detail query is closed or empty the value stays null and locate is skipped; with Id
        // 42 current, the search is put back on 42.
        const db::Value corrente = form_DB->TableFatturaScadenze.active() && !form_DB->TableFatturaScadenze.isEmpty()
                                       ? form_DB->TableFatturaScadenze.fieldByName("Id").value()
                                       : db::Value();
        ricerca.requery();
        if (!corrente.isNull()) ricerca.locate("Id", corrente);
    }
    // Must come before ripartiDopoPagamento, which adds up the rows as loaded and would otherwise
    // still count the instalments just paid.
    frmPagaFatture->ricarica();
    application().messageBox("pagamenti registrati con successo!", "Messaggio di avviso", ui::MB_OK);
    frmPagaFatture->ripartiDopoPagamento();
    close();
}

void TfrmPagaFattureModPagamento::Button1Click() { maskData.setText(os::dateToStr(os::today())); }

void TfrmPagaFattureModPagamento::spdIndietroClick() { close(); }

void TfrmPagaFattureModPagamento::spdHelpClick() { listcard::pressHelpKey(*this); }
