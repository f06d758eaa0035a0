/*
 * Sets up the shared line editor for contract rows and adds what is particular to them. The
 * constructor hands the base its table, checks and options together with a hook that works out
 * Pagato, then binds the three extra controls to their fields. editLine prepares the lookup tables
 * before the base takes over, while Button1Click only dates the row and leaves Pagato to the hook.
 */
#include "cemetery/TfrmModificaContratti.h"

#include "cemetery/contract_rows.h"
#include "documents/field_spec.h"
#include "platform/os/datetime.h"
#include "shared/Tform_DB.h"

TfrmModificaContratti* frmModificaContratti = nullptr;

// The hook captures `this` while the base is being built, before DBEdit1 exists, so it may run
// only after construction has finished.
TfrmModificaContratti::TfrmModificaContratti(ui::Application& app)
    : sales::EditorRigheDocumento(
          app, {.nome = "frmModificaContratti",
                .titolo = "Contratti Righe",
                .aiuto = 21200,
                .righe = form_DB->TableContrattiRighe,
                .sorgente = form_DB->SourceContrattiRighe,
                .tabella = cemetery::RigheContratto(),
                .editore = "frmContrattiDettaglio",
                .totale = sales::TotaleRigaInModifica,
                .prezzoDaTotale = sales::ValoreUnitarioDaTotale,
                .controlla = cemetery::ControllaRigaContratto,
                .memo = true,
                .note = true,
                .riferimento = false,
                .larghezzaDescrizione = 360,
                .fuocoSulRifiuto = true,
                .ricalcolaSenzaIva = true,
                .invioNelleRicerche = false,
                .aggiornaSulRifiuto = true,
                .primaDiRegistrare =
                    [this](db::Query& riga) {
                        const bool pagato = cemetery::PagatoDaDataPagamento(DBEdit1.text());
                        riga.fieldByName("Pagato").setAsBoolean(pagato);
                        // An unpaid row gets a null date, not whatever value the field still held.
                        if (!pagato) riga.fieldByName("DataPagamento").clear();
                    }}) {
    sales::CollegaCampi(*this, form_DB->SourceContrattiRighe,
                        {{&Label15, {&DBEdit1, "DataPagamento"}},
                         {nullptr, {&DBCheckBox1, "Chiuso"}},
                         {nullptr, {&DBCheckBox2, "Fatturato"}}});
    Panel1.bevelOuter = ui::Bevel::None;
    // The description stays white while it is edited.
    DBMemo1.onEnter = [this] { DBMemo1.color = ui::clWhite; };
    BitBtn1.tabStop = false;
    Button1.onClick = [this] { Button1Click(); };
    DBCheckBox1.onClick = [this] { modified = true; };
    // Billed follows the invoice that billed the row (its import, undo and delete), never a hand tick.
    DBCheckBox2.setEnabled(false);
}

void TfrmModificaContratti::editLine(bool fresh) {
    // Tables already open are left alone, so their position is not disturbed.
    for (db::Query* q : {&form_DB->TableIva, &form_DB->TableReparti, &form_DB->TableOpzioni})
        if (!q->active()) q->open();
    EditorRigheDocumento::editLine(fresh);
}

void TfrmModificaContratti::Button1Click() {
    db::Query& riga = form_DB->TableContrattiRighe;
    // Editing needs a current row; with the table closed or empty the button does nothing.
    if (!riga.active() || riga.isEmpty()) return;
    riga.edit();
    riga.fieldByName("DataPagamento").setAsDateTime(os::today());
    // The date goes straight into the field, so the change is flagged here by hand.
    modified = true;
}
