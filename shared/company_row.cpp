/*
 * Stores the company row through RegistraRecord and turns a database error into a message box and
 * a false result; exceptions of other types pass on to the caller.
 */
#include "shared/company_row.h"

#include "platform/db/errors.h"
#include "shared/Tform_DB.h"
#include "shared/record_persistence.h"

bool SalvaRigaDitta() {
    db::Query& ditta = form_DB->Table12;
    try {
        RegistraRecord(ditta);
        return true;
    } catch (const db::DatabaseError& errore) {
        form_DB->application().messageBox("Il record non è stato salvato:\n" + std::string(errore.what()),
                                          "Messaggio di errore", ui::MB_OK | ui::MB_ICONERROR);
        return false;
    }
}
