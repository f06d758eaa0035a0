#pragma once
// The line editor of the billing documents (invoices and credit notes): the shared line editor with the memo
// description, the department and the note, the focus on a refused field and the line's account.
#include "documents/line_account.h"
#include "documents/line_editor.h"

namespace sales {

// The declaration both kinds start from: instance, caption, help, line query and source, table, document editor.
EditoreRighe EditoreRigheFatturazione(const char* nome, const char* titolo, int aiuto, db::Query& righe,
                                      db::DataSource& sorgente, const TabellaRighe& tabella, const char* editore);

class EditorRigheFatturazione : public EditorRigheDocumento {
public:
    EditorRigheFatturazione(ui::Application& app, const EditoreRighe& e, const char* etichettaConto);

    ContoRiga conto;
    ui::Label& Label10 = conto.Label10;
    ui::DBLookupComboBox& DBLookupComboBox10 = conto.DBLookupComboBox10;
    ui::SpeedButton& SpeedButton14 = conto.SpeedButton14;
    ui::DBMemo& DBMemo1 = *EditorRigheDocumento::DBMemo1;  // these kinds always have the memo
};

}  // namespace sales
