/*
 * Searches the offices of public administrations by up to eight criteria and copies the chosen one
 * into the customer. A search closes the shared office query, rebuilds its conditions from the
 * edits and reopens it; the reset empties both edits and query. Avanti, or a double click, works
 * on the query's current row and writes to Table7, which must already stand on the customer to be
 * overwritten.
 */
#include "registries/TfrmTrovaPA.h"

#include "shared/Tform_DB.h"
#include "shared/record_persistence.h"
#include "shared/text_helpers.h"

TfrmTrovaPA* frmTrovaPA = nullptr;

namespace {

db::Query& uffici() { return form_DB->TablePA_fatturazioneElettronica; }

// The first characters of a column of the office, null staying null.
db::Value primi(const char* column, int n) {
    const db::Field& f = uffici().fieldByName(column);
    return f.isNull() ? db::Value() : db::Value(PrimiCaratteri(f.asString(), n));
}

}  // namespace

TfrmTrovaPA::TfrmTrovaPA(ui::Application& app)
    : ui::Form(app, "frmTrovaPA"), DBGrid1(this, "DBGrid1", &form_DB->SourcePA_fatturazioneElettronica) {
    setCaption("Trova Pubblica Amministrazione");
    helpContext = 22700;
    position = ui::FormPosition::ScreenCenter;
    clientWidth = 1000;
    clientHeight = 600;
    borderIcons = ui::BorderIcons::helpOnly();
    conventions = {.focusColour = true, .arrowKeys = true};

    GroupBox1.align = ui::Align::Top;
    // The boxes are laid out in reading order, not by number: Edit4 comes before Edit3 and Edit6
    // before Edit5. edits() follows the same order.
    listcard::arrangeSearchFields({{&Label1, &Edit1}, {&Label2, &Edit2}, {&Label4, &Edit4}, {&Label3, &Edit3},
                                   {&Label6, &Edit6}, {&Label5, &Edit5}, {&Label7, &Edit7}, {&Label8, &Edit8}});
    DBGrid1.align = ui::Align::Client;
    DBGrid1.readOnly = true;
    DBGrid1.addColumn("Comune", "Comune", 191);
    DBGrid1.addColumn("DescrizionePA", "Descrizione P.A. ", 298);
    DBGrid1.addColumn("DescrizioneUfficio", "Ufficio", 206);
    DBGrid1.addColumn("codice_univoco", "Cod.Univoco", 75);
    DBGrid1.addColumn("tipologia_istat", "Tipologia");
    DBGrid1.addColumn("indirizzo", "Indirizzo", 172);
    DBGrid1.addColumn("cf", "cod.fiscale", 88);
    DBGrid1.addColumn("Provincia", "Prov.", 35);
    listcard::sortOnTitleClick(DBGrid1);
    DBGrid1.onDblClick = [this] { spdAvantiClick(); };

    // Enter searches and leaves the focus where it is; Down and Up move as on every form.
    for (ui::Edit* e : edits())
        e->onKeyDown = [this](ui::Key& key, ui::ShiftState) {
            if (key != ui::Key::Enter) return;
            key = ui::Key::None;
            BitBtn2Click();
        };
    BitBtn2.onClick = [this] { BitBtn2Click(); };
    BitBtn3.onClick = [this] { BitBtn3Click(); };
    spdHelp.onClick = [this] { listcard::pressHelpKey(*this); };
    spdIndietro.onClick = [this] { spdIndietroClick(); };
    spdAvanti.onClick = [this] { spdAvantiClick(); };
}

// The values are matched to PaCriteria by position, so this order, by edit number, must follow the
// order of its members and not that of the screen.
registries::PaCriteria TfrmTrovaPA::criteria() const {
    return {Edit1.text(), Edit2.text(), Edit3.text(), Edit4.text(), Edit5.text(), Edit6.text(), Edit7.text(),
            Edit8.text()};
}

void TfrmTrovaPA::BitBtn2Click() {
    // Closing first means that a search without criteria leaves no earlier result behind from
    // which an office could still be chosen.
    uffici().close();
    if (!registries::setPaSearch(uffici(), criteria())) {
        application().messageBox("Attenzione ! E' necessario inserire i criteri di ricerca !", "Messaggio di avviso",
                                 ui::MB_OK);
        return;
    }
    uffici().open();
}

void TfrmTrovaPA::BitBtn3Click() {
    for (ui::Edit* e : edits()) e->clear();
    uffici().close();
    // The filter goes as well, so the emptied boxes and the query's conditions agree.
    uffici().setFilter("");
}

void TfrmTrovaPA::spdAvantiClick() {
    db::Query& ufficio = uffici();
    // A double click or Avanti before any search, or after one that found nothing, has no office
    // to copy and does nothing.
    if (!ufficio.active() || ufficio.isEmpty()) return;
    if (application().messageBox("Posso sovrascrivere i dati della PA scelta con quelli del Cliente ? Vuoi proseguire ?",
                                 "Messaggio di avviso", ui::MB_YESNO) != ui::IDYES)
        return;
    db::Query& cliente = form_DB->Table7;
    cliente.edit();
    // The three name columns receive the same text, cut to 80 characters: a description of 95
    // loses its last 15. A null description makes all three null.
    for (const char* column : {"Cliente", "NominativoDocumenti", "NominativoVisualizzato"})
        cliente.fieldByName(column).setValue(primi("DescrizionePA", 80));
    // These columns are copied as values, so a null in the office also replaces what the customer
    // held.
    cliente.fieldByName("Comune_id").setValue(ufficio.fieldByName("Comune_id").value());
    cliente.fieldByName("Citta").setValue(ufficio.fieldByName("Comune").value());
    cliente.fieldByName("Cap").setValue(ufficio.fieldByName("cap").value());
    cliente.fieldByName("CodFiscale").setValue(ufficio.fieldByName("cf").value());
    cliente.fieldByName("CodiceUnivocoUfficio").setValue(ufficio.fieldByName("codice_univoco").value());
    cliente.fieldByName("PubblicaAmministrazione").setAsBoolean(true);
    // The address is cut to 60 characters, with null kept as null.
    cliente.fieldByName("Via").setValue(primi("indirizzo", 60));
    cliente.fieldByName("DestinazioneMerce").setValue(ufficio.fieldByName("DescrizioneUfficio").value());
    SalvaRecord(cliente, "Id");
    close();
}

void TfrmTrovaPA::spdIndietroClick() { close(); }
