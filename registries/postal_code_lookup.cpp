/*
 * Finds the postal code for the municipality in a card's box and writes it into the card's row. A
 * first query decides whether the answer is unique; if not, the shared TableIndirizzi is reloaded
 * with the municipality's streets and the search form lets the user pick one.
 */
#include "registries/postal_code_lookup.h"

#include "registries/TfrmTrovaCap.h"
#include "shared/Tform_DB.h"

namespace registries {

bool CercaCap(ui::Form& card, ui::DBLookupComboBox& box, db::Query& row) {
    const std::string comune = box.text();
    if (comune.empty()) {
        card.application().messageBox("Prima devi selezionare la Città !", "Messaggio di avviso", ui::MB_OK);
        box.setFocus();
        return false;
    }
    db::Query cap(&form_DB->Connessione);
    cap.sql.setText("SELECT Indirizzi.CAP,Indirizzi.Frazione FROM Indirizzi INNER JOIN Comuni ON Indirizzi.Comune_ID = "
                    "Comuni.ID where Comuni.Comune = :comune");
    cap.bind("comune", comune);
    cap.open();
    // No row at all opens the search too, not just several.
    if (cap.recordCount() != 1) {
        db::Query& indirizzi = form_DB->TableIndirizzi;
        indirizzi.close();
        // An earlier filter would hide some of this municipality's streets.
        indirizzi.setFilter("");
        indirizzi.sql.setText(
            "SELECT Indirizzi.id_cap, Indirizzi.Frazione, Indirizzi.NumeroCivico, Indirizzi.Cap, Indirizzi.Comune_ID, "
            "Indirizzi.Indirizzo, Comuni.Comune FROM Indirizzi INNER JOIN Comuni ON Indirizzi.Comune_ID = Comuni.ID "
            "where Comuni.Comune = :comune ORDER BY Indirizzi.Frazione, Indirizzi.Indirizzo");
        indirizzi.bind("comune", comune);
        indirizzi.open();
        frmTrovaCap->lista.reset();
        frmTrovaCap->showModal();
        if (RicercaCapAnnullata) return false;
    }
    // After the search, the current row of TableIndirizzi is the chosen street, so nothing may
    // move it before the code is read.
    db::Query& scelto = cap.recordCount() == 1 ? cap : form_DB->TableIndirizzi;
    card.modified = true;
    row.edit();
    row.fieldByName("Cap").setValue(scelto.fieldByName("Cap").value());
    return true;
}

}  // namespace registries
