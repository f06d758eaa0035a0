/*
 * Turns the period typed in two boxes into accounting prints. The registers and the balance follow
 * one path: dateValide stores the period in ModuloStampa, the document lines are read for it, the
 * results are written through the connection, and CodiceStampa is set before form_DB->Button2Click
 * starts the print. That call takes no argument, so the code has to be in place first. The VAT
 * settlement print needs no period, while the account situation and the history open forms of
 * their own.
 */
#include "accounting/TfrmStampaContabilita.h"

#include <algorithm>

#include "accounting/TfrmStampaSituazioneConto.h"
#include "accounting/TfrmStoriaContabilita.h"
#include "accounting/vat_books.h"
#include "platform/os/datetime.h"
#include "shared/Tform_DB.h"
#include "shared/date_box.h"
#include "shared/helpers.h"
#include "shared/print_requests.h"

TfrmStampaContabilita* frmStampaContabilita = nullptr;

namespace {

constexpr const char* avvisoCaption = "Messaggio di avviso!!";

// Takes the year from a date in text form: "31/12/2024" gives 2024.
int annoDi(const std::string& data) { return os::decode(db::Value(data).asDateTime()).year; }

}  // namespace

TfrmStampaContabilita::TfrmStampaContabilita(ui::Application& app) : ui::Form(app, "frmStampaContabilita") {
    setCaption("Stampa Contabilità");
    clientWidth = 560;
    clientHeight = 260;
    ToolBar2.align = ui::Align::Top;
    StatusBar1.align = ui::Align::Bottom;
    Label1.focusControl = &maskDa;
    Label2.focusControl = &maskA;
    SpeedButton2.onClick = [this] { SpeedButton2Click(); };
    SpeedButton3.onClick = [this] { SpeedButton3Click(); };
    btnContabilita.onClick = [this] { btnContabilitaClick(); };
    SpeedButton1.onClick = [this] { SpeedButton1Click(); };
    SpeedButton6.onClick = [this] { SpeedButton6Click(); };
    btnStampeStoria.onClick = [this] { btnStampeStoriaClick(); };
    spdIndietro.onClick = [this] { spdIndietroClick(); };
    maskDa.onExit = [this] { maskDaExit(); };
    for (ui::MaskEdit* box : {&maskDa, &maskA})
        box->onKeyDown = [this, box](ui::Key& key, ui::ShiftState) {
            if (key != ui::Key::Escape) return;
            // Emptied before the focus moves, so that if maskDaExit then runs it finds no start
            // date and does not fill maskA.
            box->setText("");
            GroupBox1.setFocus();
        };
}

void TfrmStampaContabilita::avviso(const std::string& testo) {
    application().messageBox(testo, avvisoCaption, ui::MB_OK);
}

// Reports one problem at a time: a missing start, a missing end, then the first date that is not
// complete. ModuloStampa is written only when both dates pass, so after a false it still holds the
// earlier period. Callers must therefore test the result before they read it.
bool TfrmStampaContabilita::dateValide() {
    const LetturaData da = LeggiCasellaData(maskDa.text()), a = LeggiCasellaData(maskA.text());
    if (da.stato == StatoData::Vuota) {
        avviso("Attenzione E' necessario definire la data di inizio...");
        return false;
    }
    if (a.stato == StatoData::Vuota) {
        avviso("Attenzione E' necessario definire la data di fine...");
        return false;
    }
    for (const LetturaData* d : {&da, &a})
        if (d->stato != StatoData::Completa) {
            avviso(MessaggioDataErrata(*d));
            return false;
        }
    ModuloStampa.dataDa = da.testo;
    ModuloStampa.dataA = a.testo;
    return true;
}

// Proposes the end of the year of the start date: "15/03/2024" has "2024" at position 6, which
// gives "31/12/2024". An end date already typed is kept, and an incomplete start date proposes
// nothing.
void TfrmStampaContabilita::maskDaExit() {
    const LetturaData da = LeggiCasellaData(maskDa.text());
    if (da.stato == StatoData::Completa && LeggiCasellaData(maskA.text()).stato == StatoData::Vuota)
        maskA.setText("31/12/" + da.testo.substr(6, 4));
}

// Builds the purchase or the sales register from invoices and credit notes together. Both dates
// must fall in one year, because the register is written under a single year, taken from the start
// date.
void TfrmStampaContabilita::registro(bool acquisti) {
    if (!dateValide()) return;
    const std::string da = ModuloStampa.dataDa, a = ModuloStampa.dataA;
    if (annoDi(da) != annoDi(a)) {
        avviso("Attenzione E' necessario che la data di inizio e la data di fine abbiano lo stesso anno...");
        return;
    }
    db::Connection& c = form_DB->Connessione;
    const auto fonti = acquisti ? std::pair{accounting::Fonte::Acquisti, accounting::Fonte::NoteFornitori}
                                : std::pair{accounting::Fonte::Vendite, accounting::Fonte::NoteClienti};
    // Purchases are selected by their registration date, sales by the date of the document. An
    // invoice dated 28/12/2023 and registered on 10/01/2024 falls in the 2024 purchases.
    const std::string colonna = acquisti ? "fattura.DataRegistrazione" : "fattura.Data";
    std::vector<accounting::RigaDocumento> righe = accounting::LeggiRighe(c, fonti.first, accounting::CondizioneDate(colonna, da, a));
    std::vector<accounting::RigaDocumento> note = accounting::LeggiRighe(c, fonti.second, accounting::CondizioneDate(colonna, da, a));
    // Lines without an account stop the register; the invoices are named first.
    for (const auto* gruppo : {&righe, &note}) {
        const std::string elenco = accounting::ElencoRigheSenzaConto(accounting::SenzaConto(*gruppo));
        if (!elenco.empty()) {
            avviso(elenco);
            return;
        }
    }
    // Joined only after the account check, which needs the two groups apart. From here one message
    // covers both, and lines without VAT only cause a warning: the register is still written and
    // printed.
    righe.insert(righe.end(), note.begin(), note.end());
    const std::string senzaIva = accounting::ElencoRigheSenzaIva(accounting::SenzaIva(righe));
    if (!senzaIva.empty()) avviso(senzaIva);
    accounting::ScriviRegistro(c, acquisti, accounting::RigheRegistro(righe), righe, annoDi(da), da,
                               NomeComputerLocale);
    CodiceStampa = acquisti ? 56 : 57;
    form_DB->Button2Click();
}

void TfrmStampaContabilita::SpeedButton2Click() { registro(true); }
void TfrmStampaContabilita::SpeedButton3Click() { registro(false); }

// The balance joins purchases, sales and their credit notes with the cash takings and movements of
// the period. Unlike the registers, it accepts a period that spans two years.
void TfrmStampaContabilita::btnContabilitaClick() {
    if (!dateValide()) return;
    const std::string da = ModuloStampa.dataDa, a = ModuloStampa.dataA;
    db::Connection& c = form_DB->Connessione;
    std::vector<accounting::RigaDocumento> righe;
    for (accounting::Fonte f : {accounting::Fonte::Acquisti, accounting::Fonte::NoteFornitori,
                                accounting::Fonte::Vendite, accounting::Fonte::NoteClienti}) {
        // The date column is chosen for each source: the registration date where Carico is true,
        // the document date elsewhere.
        auto r = accounting::LeggiRighe(
            c, f, accounting::CondizioneDate(accounting::Carico(f) ? "fattura.DataRegistrazione" : "fattura.Data", da, a));
        righe.insert(righe.end(), r.begin(), r.end());
    }
    std::vector<long long> piano;
    {
        db::Query conti(&c);
        conti.sql.setText("SELECT ID FROM ContabilitaConti ORDER BY Descrizione");
        conti.open();
        for (conti.first(); !conti.eof(); conti.next()) piano.push_back(conti.fields(0).asLargeInt());
    }
    const db::Field& predefinito = form_DB->TableOpzioni.fieldByName("conto_ID_Predefinito_su_Corrispettivi");
    // Stays without a value when the option is null or not positive, so CalcolaBilancio is told
    // that there is no default account for the takings.
    std::optional<long long> contoCorrispettivi;
    if (!predefinito.isNull() && predefinito.asLargeInt() > 0) contoCorrispettivi = predefinito.asLargeInt();
    // Holds pointers into righe, so righe must not grow or be reordered while this list is in use.
    std::vector<const accounting::RigaDocumento*> fuori;
    for (const accounting::RigaDocumento& r : righe)
        if (std::find(piano.begin(), piano.end(), r.conto) == piano.end()) fuori.push_back(&r);
    // Only a warning: the lines whose account is not in the plan are named, and righe still goes
    // whole into the calculation.
    if (const std::string elenco = accounting::ElencoRigheFuoriBilancio(fuori); !elenco.empty()) avviso(elenco);
    const std::string condizioneCassa = accounting::CondizioneDate("finanzia.Data", da, a);
    accounting::ScriviBilancio(
        c,
        accounting::CalcolaBilancio(piano, righe, accounting::LeggiCorrispettivi(c, condizioneCassa),
                                    accounting::LeggiMovimentiCassa(c, condizioneCassa), contoCorrispettivi),
        "Dal " + maskDa.text() + " al " + maskA.text(), NomeComputerLocale);
    // If the table is already open it still holds the rows read earlier, so it is read again
    // before the print.
    if (form_DB->TableTempBilancio.active()) form_DB->TableTempBilancio.requery();
    CodiceStampa = 59;
    form_DB->Button2Click();
}

void TfrmStampaContabilita::SpeedButton1Click() {
    const db::Field& mensile = form_DB->TableOpzioni.fieldByName("ChiusuraIvaMensile");
    // An option that is null counts as not monthly and gives 58.
    CodiceStampa = !mensile.isNull() && mensile.asBoolean() ? 28 : 58;
    form_DB->Button2Click();
}

void TfrmStampaContabilita::SpeedButton6Click() {
    // Called for its effect as well as its answer: it leaves the period in ModuloStampa before the
    // form opens.
    if (!dateValide()) return;
    frmStampaSituazioneConto->showModal();
}

// Hands over the texts as they stand, without dateValide, so an empty or half-typed date arrives
// unchanged in the history form.
void TfrmStampaContabilita::btnStampeStoriaClick() {
    frmStoriaContabilita->maskDa.setText(maskDa.text());
    frmStoriaContabilita->maskA.setText(maskA.text());
    frmStoriaContabilita->show();
}

void TfrmStampaContabilita::spdIndietroClick() { close(); }
