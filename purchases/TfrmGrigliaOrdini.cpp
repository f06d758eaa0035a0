#include "purchases/TfrmGrigliaOrdini.h"

#include "platform/db/connection.h"
#include "purchases/TfrmOrdini.h"
#include "shared/Tform_DB.h"
#include "shared/form_services.h"
#include "shared/record_defaults.h"

TfrmGrigliaOrdini* frmGrigliaOrdini = nullptr;

namespace {

db::Query& ordini() { return form_DB->TableOrdiniTestata; }

// The light green of the criteria box.
constexpr ui::Color verdeChiaro = ui::rgb(128, 255, 128);

}  // namespace

TfrmGrigliaOrdini::TfrmGrigliaOrdini(ui::Application& app)
    : ui::Form(app, "frmGrigliaOrdini"),
      DBGrid1(this, "DBGrid1", &form_DB->SourceOrdiniTestata),
      PopupMenu1(this, DBGrid1, "frmGrigliaOrdini_Griglia"),
      lista(*this, &ToolBar1, DBGrid1,
            {.query = ordini(),
             .key = "ID",
             .card = []() -> listcard::CardSaving* { return frmOrdini ? &frmOrdini->salvataggio : nullptr; },
             .moreCriteria = [this] { return purchases::FiltroOrdini(criteri()); },
             .clearMore =
                 [this] {
                     Edit2.clear();
                     maskDaData.clear();
                     maskAData.clear();
                     DBLookupComboBox1.setKeyValue(db::Value(0));
                 },
             .deleteQuestion = "Sei sicuro di voler eliminare l' ordine?",
             // the lines go with the order, in the delete's transaction
             .alongWithDelete =
                 [] {
                     form_DB->Connessione.execute("DELETE FROM OrdiniRighe WHERE Ordine_ID = " +
                                                  std::to_string(ordini().fieldByName("ID").asLargeInt()));
                 },
             .insertKeepsSearch = true,
             .alsoReload = {&form_DB->TableOrdiniRighe, &form_DB->Table9, &form_DB->Table8}}) {
    setCaption("Ordini");
    helpContext = 18700;
    windowState = ui::WindowState::Maximized;
    position = ui::FormPosition::ScreenCenter;
    clientWidth = 1000;
    clientHeight = 640;
    ToolBar1.arrange({&ToolBar1.spdHelp, &ToolBar1.spdAggiorna, &ToolBar1.spdIndietro, &ToolBar1.spdElimina,
                      &ToolBar1.spdInserisci, &ToolBar1.spdAvanti});
    btnRequery.setVisible(false);

    GroupBox1.align = ui::Align::Bottom;
    GroupBox1.color = verdeChiaro;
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

    DBGrid1.addColumn("Numero", "Numero", 108);
    DBGrid1.addColumn("Data", "Data", 93);
    DBGrid1.addColumn("Fornitore", "Fornitore", 376);
    DBGrid1.addColumn("TotaleOrdine", "Totale", 131);

    Edit2.onChange = [this] { Filtra(); };
    for (ui::MaskEdit* m : {&maskDaData, &maskAData}) {
        m->onChange = [this] { Filtra(); };
        m->onKeyDown = [this, m](ui::Key& key, ui::ShiftState) {
            if (key != ui::Key::Escape) return;
            m->clear();
            Edit2.setFocus();
        };
    }
    DBLookupComboBox1.onClick = [this] { Filtra(); };
    DBLookupComboBox1.onKeyDown = [this](ui::Key& key, ui::ShiftState) {
        if (key != ui::Key::Backspace && key != ui::Key::Delete) return;
        DBLookupComboBox1.clearValue();
        Filtra();
    };
    ToolBar1.spdInserisci.onClick = [this] { spdInserisciClick(); };
    btnRequery.onClick = [this] { btnRequeryClick(); };
}

purchases::CriteriOrdini TfrmGrigliaOrdini::criteri() const {
    purchases::CriteriOrdini k;
    k.numero = Edit2.text();
    k.daData = maskDaData.text();
    k.aData = maskAData.text();
    if (!DBLookupComboBox1.text().empty() && !DBLookupComboBox1.keyValue().isNull())
        k.fornitore = DBLookupComboBox1.keyValue().asInteger();
    return k;
}

void TfrmGrigliaOrdini::btnRequeryClick() {
    db::Query& r = form_DB->TableOrdiniRighe;
    r.setFilter("");
    r.close();
    const db::Field& chiave = ordini().fieldByName("ID");
    const std::string id = ordini().isEmpty() || chiave.isNull() ? "0" : std::to_string(chiave.asLargeInt());
    r.sql.setText("select * from OrdiniRighe where Ordine_ID = " + id + " order by Descrizione");
    r.open();
}

void TfrmGrigliaOrdini::spdInserisciClick() {
    if (!frmOrdini) return FunzioneNonDisponibile(application());
    db::Query& q = ordini();
    q.setFilter("");
    {
        db::Transaction transazione(form_DB->Connessione);  // the number is read and taken under the write lock
        const long long numero = purchases::ProssimoNumeroOrdine(form_DB->Connessione);
        const auto valori = [&](db::Query& riga) {
            riga.fieldByName("Numero").setValue(db::Value(numero));
            riga.fieldByName("Data").setAsDateTime(os::today());
            riga.fieldByName("Storico").setAsBoolean(false);
            ApplicaPersonalizzazioni("OrdiniTestata", riga, form_DB->TablePersonalizzazioni);
        };
        bool inserito = false;
        try {
            inserito = listcard::insertRow(q, "ID", valori);
        } catch (...) {
            q.cancel();  // a default that does not convert: no half-made order stays behind
            throw;
        }
        if (!inserito) return;
        transazione.commit();
    }
    frmOrdini->mostra(true);
}
