/*
 * Lists the purchase orders, filtered by number, dates and supplier, and hands adding, opening and
 * deleting to documenti. The filter fields call Filtra(), lista starts the search, and criteri()
 * turns the fields into the condition when asked. A new order is created from today's date and the
 * customised defaults, and its key goes back to documenti. Orders have one detail query, their
 * lines; no instalments are registered here.
 */
#include "purchases/TfrmGrigliaOrdini.h"

#include "platform/db/connection.h"
#include "platform/os/datetime.h"
#include "purchases/TfrmOrdini.h"
#include "shared/Tform_DB.h"
#include "shared/record_defaults.h"

TfrmGrigliaOrdini* frmGrigliaOrdini = nullptr;

namespace {

// Resolved at the call, not at program start, when form_DB is still null.
db::Query& ordini() { return form_DB->TableOrdiniTestata; }

// The light green of the criteria box.
constexpr ui::Color verdeChiaro = ui::rgb(128, 255, 128);

}  // namespace

// The data module must exist first: the grid, lista and documenti are tied to its queries here.
// The lambdas hold this, so the form must outlive any call the two helpers make.
TfrmGrigliaOrdini::TfrmGrigliaOrdini(ui::Application& app)
    : ui::Form(app, "frmGrigliaOrdini"),
      DBGrid1(this, "DBGrid1", &form_DB->SourceOrdiniTestata),
      PopupMenu1(this, DBGrid1, "frmGrigliaOrdini_Griglia"),
      lista(*this, &ToolBar1, DBGrid1,
            {.query = ordini(),
             .key = "ID",
             .card = {},
             .moreCriteria = [this] { return purchases::FiltroOrdini(criteri()); },
             .clearMore =
                 [this] {
                     Edit2.clear();
                     maskDaData.clear();
                     maskAData.clear();
                     // Leaves key 0 in the box, not null; criteri() therefore also looks at the
                     // text before taking the key as a supplier.
                     DBLookupComboBox1.setKeyValue(db::Value(0));
                 },
             .insertKeepsSearch = true,
             .alsoReload = {&form_DB->TableOrdiniRighe, &form_DB->Table9, &form_DB->Table8}}),
      documenti(*this, {ToolBar1, DBGrid1, lista, btnRequery},
                {.titolo = "Ordini",
                 .aiuto = 18700,
                 .colonne = {{"Numero", "Numero", 108},
                             {"Data", "Data", 93},
                             {"Fornitore", "Fornitore", 376},
                             {"TotaleOrdine", "Totale", 131}},
                 .tabella = "OrdiniTestata",
                 .chiave = "ID",
                 .parte = "Fornitore_ID",
                 .righe = {{form_DB->TableOrdiniRighe, "OrdiniRighe", "Ordine_ID", "Descrizione"}},
                 .editore = "frmOrdini",
                 .comeEditore = sales::EditoreConMostra<TfrmOrdini>,
                 .crea =
                     [](const sales::NuovoDocumento&) {
                         // The NuovoDocumento argument is left unnamed because nothing in it is
                         // used: an order takes today's date whether or not the list is in history
                         // mode.
                         return purchases::CreaOrdineNumerato(form_DB->Connessione, os::today(),
                                                              [](db::Query& riga) {
                                                                  // The defaults are applied to the row handed in by
                                                                  // the creation, not to the list's current order.
                                                                  ApplicaPersonalizzazioni(
                                                                      "OrdiniTestata", riga,
                                                                      form_DB->TablePersonalizzazioni);
                                                              })
                             .id;
                     },
                 .domanda = "Sei sicuro di voler eliminare l' ordine?",
                 .elimina = [](db::Connection& c, long long id) { purchases::EliminaOrdine(c, id); },
                 .nonEliminato = "Impossibile eliminare l'ordine: nulla è stato modificato.\n"}) {
    clientWidth = 1000;
    clientHeight = 640;

    GroupBox1.align = ui::Align::Bottom;
    GroupBox1.color = verdeChiaro;
    // The pairs follow the box from left to right. Of the four fields Edit2 alone keeps the width
    // of 170; the lines after the loop set the dates to 90 and the supplier to 300.
    for (auto [etichetta, campo] : std::initializer_list<std::pair<ui::Label*, ui::Control*>>{
             {&Label1, &Edit2}, {&Label4, &DBLookupComboBox1}, {&Label2, &maskDaData}, {&Label3, &maskAData}}) {
        etichetta->focusControl = campo;
        campo->bounds.width = 170;
    }
    maskDaData.bounds.width = maskAData.bounds.width = 90;
    DBLookupComboBox1.bounds.width = 300;
    DBLookupComboBox1.setListSource(&form_DB->Source9);
    DBLookupComboBox1.keyField = "Id";
    DBLookupComboBox1.listField = "Fornitore";

    Edit2.onChange = [this] { Filtra(); };
    for (ui::MaskEdit* m : {&maskDaData, &maskAData}) {
        m->onChange = [this] { Filtra(); };
        // Escape empties the mask that has the focus and goes back to the number field. The
        // pointer is copied into the lambda because the loop variable does not outlive the
        // constructor.
        m->onKeyDown = [this, m](ui::Key& key, ui::ShiftState) {
            if (key != ui::Key::Escape) return;
            m->clear();
            Edit2.setFocus();
        };
    }
    DBLookupComboBox1.onClick = [this] { Filtra(); };
    // Other keys leave at once and keep their usual effect. After clearing, the search is started
    // here, so the orders of other suppliers come back without a click.
    DBLookupComboBox1.onKeyDown = [this](ui::Key& key, ui::ShiftState) {
        if (key != ui::Key::Backspace && key != ui::Key::Delete) return;
        DBLookupComboBox1.clearValue();
        Filtra();
    };
}

purchases::CriteriOrdini TfrmGrigliaOrdini::criteri() const {
    purchases::CriteriOrdini k;
    k.numero = Edit2.text();
    k.daData = maskDaData.text();
    k.aData = maskAData.text();
    // Both tests are needed: the text rules out the key 0 left by a reset when the box shows
    // nothing, the null test a box with no key to convert.
    if (!DBLookupComboBox1.text().empty() && !DBLookupComboBox1.keyValue().isNull())
        k.fornitore = DBLookupComboBox1.keyValue().asInteger();
    return k;
}
