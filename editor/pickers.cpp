/*
 * Two read-only picker windows, one over payment reasons and one over invoice lines, each showing
 * a data source of form_DB in a grid. A shared helper wires both alike: a button sets the window's
 * flag, true for a choice and false for going back, then closes the form. The handlers record only
 * that flag, no row data.
 */
#include "editor/pickers.h"

#include "editor/Tform_DB.h"

namespace billora {

TfrmGrigliaRitenute_CausalePagamento* frmGrigliaRitenute_CausalePagamento = nullptr;
TfrmGriglia_CercaLineeFattura* frmGriglia_CercaLineeFattura = nullptr;

namespace {

// The handlers keep references to the form, the flag and the Salva button, so these must outlive
// the controls; members of the form do.
void cornice(ui::Form& form, ui::ToolBar& barra, ui::SpeedButton& indietro, ui::SpeedButton& salva,
             ui::DBGrid& griglia, bool& scelta) {
    form.position = ui::FormPosition::ScreenCenter;
    form.borderIcons = ui::BorderIcons::helpOnly();
    form.clientWidth = 620;
    form.clientHeight = 400;
    barra.align = ui::Align::Top;
    indietro.hint = "Torna indietro";
    salva.hint = "Salva";
    indietro.showHint = salva.showHint = true;
    griglia.align = ui::Align::Client;
    griglia.readOnly = true;
    indietro.onClick = [&form, &scelta] {
        scelta = false;
        form.close();
    };
    salva.onClick = [&form, &scelta] {
        scelta = true;
        form.close();
    };
    // Goes through the button, so a double click ends exactly as Salva does.
    griglia.onDblClick = [&salva] { salva.click(); };
}

}  // namespace

// The initialiser list dereferences form_DB, so it must exist first.
TfrmGrigliaRitenute_CausalePagamento::TfrmGrigliaRitenute_CausalePagamento(ui::Application& app)
    : ui::Form(app, "frmGrigliaRitenute_CausalePagamento"),
      DBGrid1(this, "DBGrid1", &form_DB->SourcePa_Ritenute_CausalePagamento) {
    setCaption("Griglia Causali Pagamento");
    cornice(*this, ToolBar1, spdModifica, spdSalva, DBGrid1, CausaleScelta);
    DBGrid1.addColumn("Codice", "Codice", 70);
    DBGrid1.addColumn("Descrizione", "Causale", 480);
    onActivate = [this] { FormActivate(); };
}

void TfrmGrigliaRitenute_CausalePagamento::FormActivate() {
    db::Query& causali = form_DB->TablePa_Ritenute_CausalePagamento;
    // Index 2 needs at least three fields. The column is found by position, so reordering the
    // query's columns would move the memo conversion to another one.
    if (causali.active() && causali.fieldCount() > 2)
        causali.fields(2).onGetText = [](db::Field& f, std::string& testo, bool mostra) {
            form_DB->ConvertiMemo(f, testo, mostra);
        };
}

TfrmGriglia_CercaLineeFattura::TfrmGriglia_CercaLineeFattura(ui::Application& app)
    : ui::Form(app, "frmGriglia_CercaLineeFattura"), DBGrid1(this, "DBGrid1", &form_DB->SourceCercaLinee) {
    setCaption("Cerca Linne dettaglio Fattura");
    cornice(*this, ToolBar1, spdModifica, spdSalva, DBGrid1, LineaScelta);
    DBGrid1.addColumn("NumeroLinea", "NumeroLinea", 80);
    DBGrid1.addColumn("Descrizione", "Descrizione", 260);
    DBGrid1.addColumn("Quantita", "Quantita", 70);
    DBGrid1.addColumn("PrezzoUnitario", "PrezzoUnitario", 90);
    DBGrid1.addColumn("PrezzoTotale", "PrezzoTotale", 90);
}

}  // namespace billora
