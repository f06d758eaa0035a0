/*
 * Works with two queries over the cash book: TableCercaPrimaNota feeds the grid, the filters and
 * the totals, while Table2 holds the single row handed to the entry card. A search or a reset
 * changes the filter of the first and ends in TotalizzaClick, so the totals follow the rows shown.
 * Opening and inserting select a row in Table2 and go through apriRiga. What the card stores
 * reaches the grid only when the list is queried again, which is why apriRiga does so after the
 * card closes.
 */
#include "accounting/TForm5.h"

#include "accounting/TCassaDettaglio.h"
#include "accounting/cash_book.h"
#include "accounting/form_helpers.h"
#include "platform/os/datetime.h"
#include "platform/os/format.h"
#include "shared/Tform_DB.h"
#include "shared/record_defaults.h"
#include "shared/record_persistence.h"

TForm5* Form5 = nullptr;

namespace {

db::Query& elenco() { return form_DB->TableCercaPrimaNota; }

// An empty list gives 0, the key that spdInserisciClick also uses to select no row.
long long idCorrente() { return elenco().isEmpty() ? 0 : elenco().fieldByName("ID").asLargeInt(); }

}  // namespace

TForm5::TForm5(ui::Application& app)
    : ui::Form(app, "Form5"),
      DBGrid1(this, "DBGrid1", &form_DB->SourceCercaPrimaNota),
      lista(*this, &ToolBar1, DBGrid1,
            {.query = elenco(),
             .key = "ID",
             .deleteQuestion = "Sei sicuro di voler eliminare l'operazione?",
             .mayDelete = [this] {
                 // Asked before a deletion, about the list's current row. The option is read at
                 // each request, so changing it takes effect without rebuilding the form;
                 // returning false keeps the row.
                 if (!accounting::linkedToDocument(accounting::duplicaInPrimaNota(),
                                                   elenco().fieldByName("Fattura_ID").value()))
                     return true;
                 application().messageBox(accounting::documentRowRefused, "Messaggio di errore", ui::MB_OK);
                 return false;
             }}) {
    setCaption("Prima nota");
    helpContext = 7100;
    windowState = ui::WindowState::Maximized;
    clientWidth = 1200;
    clientHeight = 700;
    ToolBar1.arrange({&ToolBar1.spdHelp, &ToolBar1.spdAggiorna, &ToolBar1.spdIndietro, &ToolBar1.spdElimina,
                      &ToolBar1.spdInserisci, &ToolBar1.spdAvanti});
    GroupBox1.align = ui::Align::Bottom;
    GroupBox2.align = ui::Align::Bottom;
    const std::pair<ui::Label*, ui::Control*> labels[] = {
        {&Label1, &txtOperazione}, {&Label2, &txtNote},    {&Label3, &maskDaData},
        {&Label4, &maskAData},     {&Label5, &Edit1},      {&Label6, &Edit2},
        {&Label7, &Edit3},         {&Label8, &Edit4},      {&Label9, &DBLookupComboBox4},
        {&Label10, &lblEntrate},   {&Label11, &lblUscite}, {&Label12, &lblTotale}};
    for (auto [label, field] : labels) label->focusControl = field;
    // Ticked before the click handlers are attached below, so building the form does not start a
    // search.
    FlagTutti.setChecked(true);
    DBLookupComboBox4.keyField = "ID";
    DBLookupComboBox4.listField = "Iban";
    DBLookupComboBox4.setListSource(&form_DB->Source5);
    DBLookupComboBox4.bounds.width = 240;

    DBGrid1.addColumn("Data", "Data");
    DBGrid1.addColumn("Tipologia", "Tipologia");
    DBGrid1.addColumn("Operazione", "Operazione", 224);
    DBGrid1.addColumn("Entrata", "Entrata", 66);
    DBGrid1.addColumn("Uscita", "Uscita", 69);
    DBGrid1.addColumn("Fornitore", "Fornitore", 114);
    DBGrid1.addColumn("Cliente", "Cliente", 120);
    DBGrid1.addColumn("ModPagamento", "ModPagamento", 132);
    DBGrid1.addColumn("Banca", "Banca");
    DBGrid1.addColumn("Iban", "Iban", 101);
    DBGrid1.addColumn("Reparto", "Reparto", 87);

    // Enter in a filter box searches; Escape in a date box empties it and goes back to "Operazione".
    for (ui::Control* box :
         std::initializer_list<ui::Control*>{&txtOperazione, &txtNote, &Edit1, &Edit2, &Edit3, &Edit4})
        box->onKeyDown = [this](ui::Key& key, ui::ShiftState) {
            if (key == ui::Key::Enter) BitBtn2Click();
        };
    for (ui::MaskEdit* date : {&maskDaData, &maskAData})
        date->onKeyDown = [this, date](ui::Key& key, ui::ShiftState) {
            if (key == ui::Key::Enter) {
                BitBtn2Click();
            } else if (key == ui::Key::Escape) {
                date->clear();
                txtOperazione.setFocus();
            }
        };
    DBLookupComboBox4.onClick = [this] { BitBtn2Click(); };
    DBLookupComboBox4.onKeyDown = [this](ui::Key& key, ui::ShiftState) {
        // The bank is emptied before the search on the next line, so that search already runs
        // without it.
        if (key == ui::Key::Backspace || key == ui::Key::Delete) DBLookupComboBox4.clearValue();
        if (key == ui::Key::Backspace || key == ui::Key::Delete || key == ui::Key::Enter) BitBtn2Click();
    };
    for (ui::RadioButton* flag : {&flagCassa, &flagBanca, &flagFuoriCassa, &FlagTutti})
        flag->onClick = [this] {
            // Choosing a type searches at once, except while BitBtn3Click is setting the button
            // itself.
            if (!resetting_) BitBtn2Click();
        };
    BitBtn2.onClick = [this] { BitBtn2Click(); };
    BitBtn3.onClick = [this] { BitBtn3Click(); };
    ToolBar1.spdAvanti.onClick = DBGrid1.onDblClick = [this] { spdAvantiClick(); };
    ToolBar1.spdInserisci.onClick = [this] { spdInserisciClick(); };
    ToolBar1.spdElimina.onClick = [this] { spdEliminaClick(); };
}

// Hands the boxes to cashBookFilter, which answers with either a filter or a message and the box
// at fault. On a message the focus goes to that date box and the previous filter and totals stay
// in place. When none of the three specific types is ticked, the search covers all of them.
void TForm5::BitBtn2Click() {
    accounting::CashBookSearch search{
        .dallaData = maskDaData.text(),
        .allaData = maskAData.text(),
        .tipologia = flagCassa.checked()        ? accounting::EntryType::Cash
                     : flagBanca.checked()      ? accounting::EntryType::Bank
                     : flagFuoriCassa.checked() ? accounting::EntryType::OutsideCash
                                                : accounting::EntryType::All,
        .operazione = txtOperazione.text(),
        .note = txtNote.text(),
        .cliente = Edit1.text(),
        .fornitore = Edit2.text(),
        .modPagamento = Edit3.text(),
        .reparto = Edit4.text(),
    };
    // The shown text decides whether a bank is part of the search, because a reset leaves the key
    // at 0, which must not be searched as a bank.
    if (!DBLookupComboBox4.text().empty()) search.banca = DBLookupComboBox4.keyValue().asInteger();
    const accounting::SearchFilter filtro = accounting::cashBookFilter(search);
    if (!filtro.message.empty()) {
        application().messageBox(filtro.message, "Messaggio di errore", ui::MB_OK);
        (filtro.box == accounting::CashBookBox::DallaData ? maskDaData : maskAData).setFocus();
        return;
    }
    elenco().setFiltered(true);
    elenco().setFilter(filtro.filter);
    TotalizzaClick();
}

void TForm5::BitBtn3Click() {
    form_DB->Table2.setFilter("");
    elenco().setFilter("");
    // Ticking FlagTutti can fire its click handler, and a search at this point would read the
    // boxes before they are emptied and put the old filter back. The flag holds that search off.
    resetting_ = true;
    FlagTutti.setChecked(true);
    resetting_ = false;
    for (ui::TextControl* box : std::initializer_list<ui::TextControl*>{&txtNote, &Edit1, &Edit2, &Edit3, &Edit4,
                                                                        &txtOperazione, &maskDaData, &maskAData})
        box->clear();
    DBLookupComboBox4.setKeyValue(db::Value(0));
    // Needed here because the reset does not go through BitBtn2Click, which would otherwise
    // refresh the totals.
    TotalizzaClick();
}

void TForm5::TotalizzaClick() {
    db::Query& q = elenco();
    // With the query closed there is nothing to sum, and the labels keep their last values.
    if (!q.active()) return;
    // The sums of the rows the list shows, as the archive gives them: the rows are not walked.
    const std::vector<db::Value> somme = q.sums({"Entrata", "Uscita"});
    // The sums are read in the order the fields were requested, Entrata at 0 and Uscita at 1, and
    // passed as one already summed row.
    const accounting::CashTotals totali = accounting::cashTotals({{somme[0], somme[1]}});
    lblEntrate.setCaption(os::moneyToStr(totali.entrate));
    lblUscite.setCaption(os::moneyToStr(totali.uscite));
    lblTotale.setCaption(os::moneyToStr(totali.totale));
}

// On an empty list this asks for ID 0 and so leaves Table2 without a row.
void TForm5::btnRequeryClick() {
    TCassaDettaglio::selezionaRiga("select * from finanzia where ID = " + std::to_string(idCorrente()) +
                                   " order by Data desc, Operazione");
}

void TForm5::spdAvantiClick() {
    if (elenco().isEmpty()) return;
    btnRequeryClick();
    apriRiga(false);
}

// Stores the new row before the card opens, so that it has a key to be found by. With a new key of
// 812, the list is queried again and placed on 812, Table2 is selected again on that ID alone, and
// the card opens as new, where Annulla deletes the stored row.
void TForm5::spdInserisciClick() {
    // An empty selection, so that the new row is the only one and its key is read straight from it.
    TCassaDettaglio::selezionaRiga("select * from finanzia where ID = 0");
    db::Query& riga = form_DB->Table2;
    riga.append();
    // These values go in before the custom defaults are applied and before the save, so the row is
    // stored with them.
    riga.fieldByName("Tipo").setAsString("A");
    riga.fieldByName("Data").setAsDateTime(os::today());
    riga.fieldByName("Storico").setAsBoolean(false);
    ApplicaPersonalizzazioni("finanzia", riga, form_DB->TablePersonalizzazioni);
    if (!SalvaRecord(riga, "Id")) {
        // A refused save drops the appended row, so Table2 is not left in insert, and the list
        // stays untouched.
        riga.cancel();
        return;
    }
    // Read now, because the selection further down replaces the contents of Table2.
    const long long id = riga.fieldByName("ID").asLargeInt();
    elenco().requery();
    elenco().locate("ID", db::Value(id));
    TCassaDettaglio::selezionaRiga("select * from finanzia where ID = " + std::to_string(id) +
                                   " order by Data desc, Operazione");
    apriRiga(true);
}

void TForm5::apriRiga(bool nuova) {
    const bool collegata = accounting::linkedToDocument(accounting::duplicaInPrimaNota(),
                                                        form_DB->Table2.fieldByName("Fattura_ID").value());
    // Taken before the card opens: with Annulla the row is deleted, and Table2 can no longer be
    // relied on for the key afterwards.
    const long long id = form_DB->Table2.isEmpty() ? 0 : form_DB->Table2.fieldByName("ID").asLargeInt();
    CassaDettaglio->mostra(collegata, nuova);
    // The order matters: the totals need the fresh rows, and the position is restored last because
    // a new query loses it. If the row was deleted on the card, locate finds nothing to return to.
    elenco().requery();
    TotalizzaClick();
    if (id > 0) elenco().locate("ID", db::Value(id));
}

void TForm5::spdEliminaClick() {
    lista.remove();
    // Runs whether or not the deletion went through; after a refusal it recalculates the totals
    // over the same rows.
    TotalizzaClick();
}
