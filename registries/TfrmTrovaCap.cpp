/*
 * Shows TableIndirizzi in a searchable grid and closes with or without a choice. The chosen row is
 * not copied anywhere: it is simply the query's current row when the form closes, and
 * RicercaCapAnnullata tells whether it counts.
 */
#include "registries/TfrmTrovaCap.h"

#include "shared/Tform_DB.h"

TfrmTrovaCap* frmTrovaCap = nullptr;
bool RicercaCapAnnullata = false;

TfrmTrovaCap::TfrmTrovaCap(ui::Application& app)
    : ui::Form(app, "frmTrovaCap"),
      DBGrid1(this, "DBGrid1", &form_DB->SourceIndirizzi),
      lista(*this, nullptr, DBGrid1,
            {.query = form_DB->TableIndirizzi, .search = {{&Edit1, "Frazione"}, {&Edit2, "Indirizzo"}}}) {
    setCaption("Trova Cap");
    windowState = ui::WindowState::Maximized;
    clientWidth = 1000;
    clientHeight = 640;
    // With no border icons, the form's own ways out are the two handlers below, and both set the
    // flag.
    borderIcons = {false, false, false, false};

    GroupBox1.align = ui::Align::Bottom;
    listcard::arrangeSearchFields({{&Label1, &Edit1}, {&Label2, &Edit2}});
    DBGrid1.addColumn("Frazione", "Frazione", 250);
    DBGrid1.addColumn("Indirizzo", "Indirizzo", 300);
    DBGrid1.addColumn("NumeroCivico", "Civico", 120);
    DBGrid1.addColumn("Cap", "Cap", 60);
    PopupMenu1.EliminaColonna1.caption = "Elimina colonna";
    PopupMenu1.ResetGriglia1.caption = "Reset Colonne";

    // A double click chooses the row, Indietro none.
    DBGrid1.onDblClick = [this] { DBGrid1DblClick(); };
    spdIndietro.onClick = [this] { spdIndietroClick(); };
}

void TfrmTrovaCap::spdIndietroClick() {
    RicercaCapAnnullata = true;
    close();
}

void TfrmTrovaCap::DBGrid1DblClick() {
    // Resets what an earlier abandoned search may have left in the global flag.
    RicercaCapAnnullata = false;
    close();
}
