#include "registries/saving_together.h"

#include <vector>

#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "shared/Tform_DB.h"
#include "shared/record_persistence.h"

namespace registries {

bool SalvaRecordInsieme(db::Query& query, const std::string& key, const std::function<void()>& followingWrites) {
    query.edit();
    query.updateRecord();
    // What is on screen, to be put back when the archive refuses.
    std::vector<db::Value> typed;
    for (int i = 0; i < query.fieldCount(); ++i) typed.push_back(query.fields(i).value());
    const db::Value id = query.fieldByName(key).value();
    try {
        db::Transaction together(*query.connection());
        RegistraRecord(query);
        followingWrites();
        together.commit();
        return true;
    } catch (const db::DatabaseError& error) {
        // Rolled back: the row shows the archive again, then the user's values go back in, still to be saved.
        query.cancel();
        query.requery();
        if (!id.isNull() && query.locate(key, id)) {
            query.edit();
            for (int i = 0; i < query.fieldCount(); ++i)
                if (!(query.fields(i).value() == typed[static_cast<size_t>(i)]))
                    query.fields(i).setValue(typed[static_cast<size_t>(i)]);
        }
        form_DB->application().messageBox("Il record non è stato salvato:\n" + std::string(error.what()),
                                          "Messaggio di errore", ui::MB_OK | ui::MB_ICONERROR);
        return false;
    }
}

}  // namespace registries
