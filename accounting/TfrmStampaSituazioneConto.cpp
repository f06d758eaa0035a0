/*
 * Lets the user choose one account and prints its situation. The account comes from the drop-down
 * list or from the picker, which only sets the key of that same list, so the print handler has a
 * single place to read it from.
 */
#include "accounting/TfrmStampaSituazioneConto.h"

#include "accounting/TfrmStampaContabilita.h"
#include "accounting/vat_books.h"
#include "shared/Tform_DB.h"
#include "shared/account_picker.h"
#include "shared/list_card.h"
#include "shared/print_requests.h"

TfrmStampaSituazioneConto* frmStampaSituazioneConto = nullptr;

TfrmStampaSituazioneConto::TfrmStampaSituazioneConto(ui::Application& app)
    : ui::Form(app, "frmStampaSituazioneConto") {
    setCaption("Cerca Conto");
    position = ui::FormPosition::ScreenCenter;
    borderIcons = ui::BorderIcons::helpOnly();
    clientWidth = 480;
    clientHeight = 130;
    ToolBar1.align = ui::Align::Top;
    Panel1.align = ui::Align::Client;
    Label1.focusControl = &DBLookupComboBox2;
    DBLookupComboBox2.setListSource(&form_DB->SourceContabilitaCercaConti);
    DBLookupComboBox2.keyField = "ID";
    DBLookupComboBox2.listField = "Conto";
    DBLookupComboBox2.bounds.width = 300;
    SpeedButton14.hint = "Cerca il tipo di Conto";
    SpeedButton14.showHint = true;
    SpeedButton14.onClick = [this] { SpeedButton14Click(); };
    btnStampaSituazioneConto.onClick = [this] { btnStampaSituazioneContoClick(); };
    spdIndietro.onClick = [this] { close(); };
    spdHelp.onClick = [this] { listcard::pressHelpKey(*this); };
}

void TfrmStampaSituazioneConto::SpeedButton14Click() {
    // An empty result or an id of 0 or less leaves the earlier choice in place.
    if (auto conto = ScegliConto(application()); conto && *conto > 0) DBLookupComboBox2.setKeyValue(db::Value(*conto));
}

void TfrmStampaSituazioneConto::btnStampaSituazioneContoClick() {
    // The key is tested as well as the text, because the conversion to a number below needs a key
    // that is not null.
    if (DBLookupComboBox2.text().empty() || DBLookupComboBox2.keyValue().isNull()) {
        application().messageBox("Attenzione manca il conto da esaminare", "Messaggio di avviso", ui::MB_OK);
        return;
    }
    // The data is written under this workstation's name before the report starts. The period is
    // read from ModuloStampa at the moment of the click, not kept in this form.
    accounting::ScriviSituazioneConto(form_DB->Connessione, DBLookupComboBox2.keyValue().asInteger(),
                                      ModuloStampa.dataDa, ModuloStampa.dataA, NomeComputerLocale);
    CodiceStampa = 29;
    form_DB->Button2Click();
}
