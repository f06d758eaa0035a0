/*
 * Keeps the chosen accounts in tempStoriaContabilitaTestata, marked with the workstation's name,
 * and prints their history between two dates. Adding, deleting and clearing write straight to the
 * table over form_DB's connection and then call rileggi, so that the grid shows the change. The
 * print handler checks the dates, has the report rows written, rereads them if their query is
 * open, and only then sets the code and starts the print.
 */
#include "accounting/TfrmStoriaContabilita.h"

#include "accounting/vat_books.h"
#include "shared/Tform_DB.h"
#include "shared/account_picker.h"
#include "shared/date_box.h"
#include "shared/text_helpers.h"

TfrmStoriaContabilita* frmStoriaContabilita = nullptr;

namespace {

db::Query& scelti() { return form_DB->TableTempStoriaContabilitaTestata; }

void rileggi() {
    // A closed query stays closed; opening it is not the job of a refresh.
    if (scelti().active()) scelti().requery();
}

}  // namespace

TfrmStoriaContabilita::TfrmStoriaContabilita(ui::Application& app)
    : ui::Form(app, "frmStoriaContabilita"), DBGrid1(this, "DBGrid1", &form_DB->SourceTempStoriaContabilitaTestata) {
    setCaption("Storia Contabilità");
    position = ui::FormPosition::ScreenCenter;
    borderIcons = ui::BorderIcons::helpOnly();
    clientWidth = 720;
    clientHeight = 420;
    ToolBar1.align = ui::Align::Top;
    Panel1.align = ui::Align::Top;
    DBGrid1.align = ui::Align::Client;
    DBGrid1.readOnly = true;
    DBGrid1.hint = "Il piano dei conti da ricercare nelle operazioni passate";
    DBGrid1.showHint = true;
    DBGrid1.addColumn("Conto", "Conto", 240);
    DBGrid1.addColumn("Raggruppamento", "Raggruppamento", 200);
    DBGrid1.addColumn("Classe", "Classe", 200);
    listcard::sortOnTitleClick(DBGrid1);
    Label1.focusControl = &maskDa;
    Label2.focusControl = &maskA;
    bitStampaNormali.hint = "Visualizza in stampa la storia della contabilità del piano dei conti";
    bitStampaNormali.showHint = true;
    spdElimina.hint = listcard::hintElimina;
    spdInserisci.hint = listcard::hintAggiungi;
    spdInserisci.onClick = [this] { spdInserisciClick(); };
    spdElimina.onClick = [this] { spdEliminaClick(); };
    spdAzzera.onClick = [this] { spdAzzeraClick(); };
    bitStampaNormali.onClick = [this] { bitStampaNormaliClick(); };
    spdIndietro.onClick = [this] { close(); };
    spdHelp.onClick = [this] { listcard::pressHelpKey(*this); };
}

void TfrmStoriaContabilita::spdInserisciClick() {
    const auto conto = ScegliConto(application());
    if (!conto || *conto <= 0) return;
    db::Query gia(&form_DB->Connessione);
    // The computer name is part of the test for duplicates, so an account chosen on one
    // workstation can still be chosen on another.
    gia.sql.setText("SELECT id FROM tempStoriaContabilitaTestata WHERE ContabilitaConti_ID = :conto and "
                    "NomeComputer = :computer");
    gia.bind("conto", *conto).bind("computer", NomeComputerLocale);
    gia.open();
    if (gia.isEmpty()) {
        db::Query q(&form_DB->Connessione);
        // The condition is never true, so no rows are read, but the open query knows the table's
        // columns, which append needs.
        q.sql.setText("select * from tempStoriaContabilitaTestata where 1 = 0");
        q.open();
        q.append();
        q.fieldByName("ContabilitaConti_ID").setValue(db::Value(*conto));
        q.fieldByName("NomeComputer").setAsString(NomeComputerLocale);
        q.post();
    }
    rileggi();
}

void TfrmStoriaContabilita::spdEliminaClick() {
    // Without an open list and a current row there is no id to read.
    if (!scelti().active() || scelti().isEmpty()) return;
    const long long id = scelti().fieldByName("id").asLargeInt();
    form_DB->Connessione.execute("delete from tempStoriaContabilitaTestata where id = " + std::to_string(id));
    rileggi();
}

void TfrmStoriaContabilita::spdAzzeraClick() {
    // The condition on the computer name leaves the choices of the other workstations alone.
    form_DB->Connessione.execute("delete from tempStoriaContabilitaTestata where NomeComputer = :computer",
                                 {{"computer", NomeComputerLocale}});
    rileggi();
}

void TfrmStoriaContabilita::bitStampaNormaliClick() {
    const LetturaData da = LeggiCasellaData(maskDa.text()), a = LeggiCasellaData(maskA.text());
    const char* caption = "Messaggio di avviso!!";
    // An empty box gets a message that says which date is missing. The start is tested first, so
    // with both boxes empty only its message appears.
    if (da.stato == StatoData::Vuota) {
        application().messageBox("Attenzione E' necessario definire la data di inizio...", caption, ui::MB_OK);
        return;
    }
    if (a.stato == StatoData::Vuota) {
        application().messageBox("Attenzione E' necessario definire la data di fine...", caption, ui::MB_OK);
        return;
    }
    // Any state other than Completa stops here, the start date before the end date, so testo is
    // passed on below only from two complete dates.
    for (const LetturaData* d : {&da, &a})
        if (d->stato != StatoData::Completa) {
            application().messageBox(MessaggioDataErrata(*d), caption, ui::MB_OK);
            return;
        }
    accounting::ScriviStoriaContabilita(form_DB->Connessione, da.testo, a.testo, NomeComputerLocale);
    // An open query can still hold the rows of an earlier run, so it is read again before the
    // report starts.
    if (form_DB->TableTempStoriaContabilitaRighe.active()) form_DB->TableTempStoriaContabilitaRighe.requery();
    CodiceStampa = 79;
    form_DB->Button2Click();
}
