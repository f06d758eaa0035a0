/*
 * Shows a small dialog whose lookup edits SerieFatturazione directly in the current row of the
 * document source passed in. The three subclasses differ only in instance name, caption and
 * source. Nothing here posts or cancels that row, so its owner must do so after the dialog closes.
 * form_DB must exist before a chooser is built, because the constructors read their sources from
 * it.
 */
#include "sales/series_choosers.h"

#include "sales/TfrmSerieFatturazione.h"
#include "shared/Tform_DB.h"

namespace sales {

SceltaSerie::SceltaSerie(ui::Application& app, std::string name, std::string caption, db::DataSource& documento)
    : ui::Form(app, std::move(name)), documento_(documento) {
    setCaption(caption);
    position = ui::FormPosition::ScreenCenter;
    clientWidth = 420;
    clientHeight = 110;
    conventions = {.focusColour = true, .arrowKeys = true};
    ToolBar1.align = ui::Align::Top;
    Panel1.align = ui::Align::Client;
    Panel1.bevelOuter = ui::Bevel::None;
    DBLookupComboBox1.setDataSource(&documento);
    DBLookupComboBox1.setDataField("SerieFatturazione");
    DBLookupComboBox1.setListSource(&form_DB->SourceSerieFatturazione);
    DBLookupComboBox1.keyField = "Serie";
    DBLookupComboBox1.listField = "Serie";
    DBLookupComboBox1.bounds.width = 220;
    Label1.focusControl = &DBLookupComboBox1;
    spdIndietro.onClick = [this] { close(); };
    Button1.onClick = [this] { Button1Click(); };
}

void SceltaSerie::Button1Click() {
    const std::string serie = documento_.dataSet()->fieldByName("SerieFatturazione").asString();
    // With no series on the document the search is skipped and the series query stays on its
    // current row; with "A" it is moved to the row whose Serie is "A" before the registry opens.
    if (!serie.empty()) form_DB->TableSerieFatturazione.locate("Serie", db::Value(serie));
    frmSerieFatturazione->showModal();
}

}  // namespace sales

TfrmSceltaSerieFatturazione* frmSceltaSerieFatturazione = nullptr;
TfrmSceltaFatturazioneNotaCr* frmSceltaFatturazioneNotaCr = nullptr;
TfrmSceltaSerieDdt* frmSceltaSerieDdt = nullptr;

TfrmSceltaSerieFatturazione::TfrmSceltaSerieFatturazione(ui::Application& app)
    : SceltaSerie(app, "frmSceltaSerieFatturazione", "Seleziona la Serie di Fatturazione", form_DB->Source3) {}
TfrmSceltaFatturazioneNotaCr::TfrmSceltaFatturazioneNotaCr(ui::Application& app)
    : SceltaSerie(app, "frmSceltaFatturazioneNotaCr", "Scegli la Serie Fatturazione", form_DB->SourceNotaCredito) {}
TfrmSceltaSerieDdt::TfrmSceltaSerieDdt(ui::Application& app)
    : SceltaSerie(app, "frmSceltaSerieDdt", "Scelta serie Ddt", form_DB->Source13) {}
