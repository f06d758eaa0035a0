/*
 * Gathers into one EditoreRighe the settings shared by the billing documents' line editors, and
 * builds the form that runs on them.
 */
#include "sales/billing_line_editor.h"

namespace sales {

EditoreRighe EditoreRigheFatturazione(const char* nome, const char* titolo, int aiuto, db::Query& righe,
                                      db::DataSource& sorgente, const TabellaRighe& tabella, const char* editore) {
    return {.nome = nome,
            .titolo = titolo,
            .aiuto = aiuto,
            .righe = righe,
            .sorgente = sorgente,
            .tabella = tabella,
            .editore = editore,
            .totale = TotaleRigaInModifica,
            .prezzoDaTotale = ValoreUnitarioDaTotale,
            .controlla = ControllaRiga,
            .memo = true,
            .note = true,
            .larghezzaDescrizione = 360,
            .fuocoSulRifiuto = true};
}

// The base is built first because conto is handed this form and its Panel1. The header's reference
// members are bound after conto, in declaration order, so those that point into it find it ready.
EditorRigheFatturazione::EditorRigheFatturazione(ui::Application& app, const EditoreRighe& e,
                                                 const char* etichettaConto)
    : EditorRigheDocumento(app, e), conto(*this, Panel1, e.righe, e.sorgente, etichettaConto) {}

}  // namespace sales
