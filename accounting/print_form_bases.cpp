/*
 * Sets up the two base forms behind the cash-book prints and the actions they share. The situation
 * form offers a period and a customer or supplier, and hands a print code on to form_DB. The month
 * form collects month, year and opening balance; its three checks tell the user which box is
 * empty, and scriviSaldo replaces the typed balance with a computed one. Derived forms choose the
 * captions and decide when checks, computation and print run.
 */
#include "accounting/print_form_bases.h"

#include "accounting/cash_book.h"
#include "platform/os/datetime.h"
#include "platform/os/format.h"
#include "shared/Tform_DB.h"

namespace {

const char* const captionAvviso = "Messaggio di avviso!!";

// Escape in a date box empties it and moves to the party's box. The handler keeps references to
// both controls, so neither may go while the other is in use; here both are members of the same
// form.
void tastiData(ui::MaskEdit& data, ui::DBLookupComboBox& soggetto) {
    data.onKeyDown = [&data, &soggetto](ui::Key& key, ui::ShiftState) {
        if (key != ui::Key::Escape) return;
        data.clear();
        soggetto.setFocus();
    };
}

}  // namespace

SituazionePrimaNota::SituazionePrimaNota(ui::Application& app, std::string name, const std::string& party,
                                         db::DataSource* list, const std::string& shown,
                                         const std::string& printCaption)
    : ui::Form(app, std::move(name)) {
    position = ui::FormPosition::ScreenCenter;
    borderIcons = ui::BorderIcons::helpOnly();
    clientWidth = 420;
    clientHeight = 150;
    ToolBar1.align = ui::Align::Top;
    Panel1.align = ui::Align::Client;
    Panel1.bevelOuter = ui::Bevel::None;
    SpeedButton4.setCaption(printCaption);
    Label3.setCaption(party);
    Label1.focusControl = &maskDa;
    Label2.focusControl = &maskA;
    Label3.focusControl = &DBLookupComboBox2;
    DBLookupComboBox2.keyField = "Id";
    DBLookupComboBox2.listField = shown;
    DBLookupComboBox2.setListSource(list);
    DBLookupComboBox2.bounds.width = 260;
    tastiData(maskDa, DBLookupComboBox2);
    tastiData(maskA, DBLookupComboBox2);
    DBLookupComboBox2.onKeyDown = [this](ui::Key& key, ui::ShiftState) {
        if (key == ui::Key::Backspace || key == ui::Key::Delete) DBLookupComboBox2.clearValue();
    };
    spdHelp.onClick = [this] { spdHelpClick(); };
    spdIndietro.onClick = [this] { spdIndietroClick(); };
}

void SituazionePrimaNota::spdHelpClick() { application().simulateKey(ui::Key::F1); }

void SituazionePrimaNota::spdIndietroClick() { close(); }

// The code is stored before the call, so it is already in place when Button2Click runs.
void SituazionePrimaNota::stampa(int codice) {
    CodiceStampa = codice;
    form_DB->Button2Click();
}

StampaPrimaNotaMese::StampaPrimaNotaMese(ui::Application& app, std::string name, const std::string& printCaption)
    : ui::Form(app, std::move(name)) {
    position = ui::FormPosition::ScreenCenter;
    borderIcons = ui::BorderIcons::helpOnly();
    clientWidth = 420;
    clientHeight = 180;
    conventions = {.focusColour = true, .arrowKeys = true};
    ToolBar1.align = ui::Align::Top;
    Panel1.align = ui::Align::Client;
    Panel1.bevelOuter = ui::Bevel::None;
    SpeedButton6.setCaption(printCaption);
    Label1.focusControl = &DBLookupComboBox2;
    Label2.focusControl = &txtAnno;
    Label3.focusControl = &txtSaldoIniziale;
    DBLookupComboBox2.keyField = "Numero";
    DBLookupComboBox2.listField = "Mese";
    DBLookupComboBox2.setListSource(&form_DB->SourceMesi);
    txtAnno.maxLength = 4;
    // Digits and Backspace pass; any other key becomes 0 and is dropped. With maxLength at 4,
    // nothing above 9999 can be typed.
    txtAnno.onKeyPress = [](char32_t& key) {
        if (key != '\b' && (key < '0' || key > '9')) key = 0;
    };
    txtSaldoIniziale.numeric = true;
    spdIndietro.onClick = [this] { spdIndietroClick(); };
}

void StampaPrimaNotaMese::spdIndietroClick() { close(); }

void StampaPrimaNotaMese::preimposta() {
    txtAnno.setText(std::to_string(os::decode(os::today()).year));
    txtSaldoIniziale.setText("0");
}

void StampaPrimaNotaMese::avviso(const std::string& testo, ui::Control& box) {
    application().messageBox(testo, captionAvviso, ui::MB_OK);
    box.setFocus();
}

// This and the two checks after it look only for an empty box: a year of 12 or a balance of 0
// passes.
bool StampaPrimaNotaMese::meseScelto() {
    if (!DBLookupComboBox2.text().empty()) return true;
    avviso("Attenzione E' necessario definire il mese...", DBLookupComboBox2);
    return false;
}

bool StampaPrimaNotaMese::annoScritto() {
    if (!txtAnno.text().empty()) return true;
    avviso("Attenzione E' necessario definire l'anno...", txtAnno);
    return false;
}

bool StampaPrimaNotaMese::saldoScritto() {
    if (!txtSaldoIniziale.text().empty()) return true;
    avviso("Attenzione E' necessario definire il Saldo Iniziale...", txtSaldoIniziale);
    return false;
}

void StampaPrimaNotaMese::scriviSaldo(double inizio, std::optional<long long> banca) {
    const std::optional<int> anno = os::strToInt(txtAnno.text());
    const int mese = static_cast<int>(DBLookupComboBox2.keyValue().asInteger());
    // The date tested is the 1st, a day every month has, so for a month from 1 to 12 the typed
    // year alone decides. A text that gives no number is caught first, because anno may not be
    // read when empty.
    if (!anno || !os::isValidDate(*anno, mese, 1)) {
        application().messageBox("Attenzione l'anno " + txtAnno.text() + " non è valido", "Messaggio di errore",
                                 ui::MB_OK);
        txtAnno.setFocus();
        return;
    }
    txtSaldoIniziale.setText(
        os::floatToStr(accounting::openingBalance(form_DB->Connessione, inizio, *anno, mese, banca)));
}
