/*
 * Keeps grid column layouts in a query, one row for each pair of computer and grid name. A row
 * holds a user layout and a default one, each as parallel lists of fields, widths and titles
 * separated by "|". CaricaGriglia rebuilds the grid from one of them; when the row is missing or
 * unusable, it calls SalvaGriglia, which stores the grid's present columns as both layouts. Both
 * functions find their row by setting the query's filter.
 */
#include "shared/grid_layouts.h"

#include <stdexcept>

#include "platform/os/format.h"
#include "shared/record_persistence.h"
#include "shared/text_helpers.h"

namespace {

// Red sits in the low byte: 240 + 189 * 256 + 15 * 65536 = 1031664.
constexpr ui::Color coloreGiacenza = 1031664;  // red 240, green 189, blue 15

// The names go inside quoted literals, where a bare apostrophe would end the literal early, hence
// DuplicaApici on both.
void filtraGriglia(db::Query& griglie, const std::string& computer, const std::string& nome) {
    griglie.setFilter("NomeComputer = '" + DuplicaApici(computer) + "' and NomeGriglia = '" + DuplicaApici(nome) +
                      "'");
}

// Changes the first column bound to the field and stops; a field that the grid does not have is
// ignored.
void impostaVisibile(const std::string& campo, ui::DBGrid& griglia, bool visibile) {
    for (int i = 0; i < griglia.columnCount(); ++i)
        if (griglia.column(i).fieldName == campo) {
            griglia.column(i).visible = visibile;
            return;
        }
}

// Replaces the grid's columns by the lists; throws on a width that is not a whole number (the columns built
// until then stay).
void costruisciColonne(ui::DBGrid& griglia, const std::string& campi, const std::string& larghezze,
                       const std::string& titoli, bool coloraGiacenza) {
    griglia.clearColumns();
    for (int i = 1; i <= ContaCampi(campi, '|'); ++i) {
        ui::GridColumn& colonna = griglia.addColumn(EstraiCampo(campi, i, '|'));
        if (coloraGiacenza && colonna.fieldName == "Giacenza") colonna.color = coloreGiacenza;
        // The column is already in the grid here, so a bad width leaves it there with its width
        // and title not yet set.
        auto larghezza = os::strToInt(EstraiCampo(larghezze, i, '|'));
        if (!larghezza) throw std::invalid_argument("larghezza di colonna non valida");
        colonna.width = *larghezza;
        colonna.title = EstraiCampo(titoli, i, '|');
    }
}

}  // namespace

void SalvaGriglia(const std::string& nome, ui::DBGrid& griglia, db::Query& griglie, bool anchePredefinita,
                  const std::string& computer) {
    // A grid without columns stores nothing, so a layout saved earlier is not overwritten with
    // empty lists.
    if (griglia.columnCount() == 0) return;
    filtraGriglia(griglie, computer, nome);
    if (griglie.isEmpty()) {
        griglie.setFilter("");
        griglie.insert();
    }
    griglie.edit();
    std::string campi, larghezze, titoli;
    // The three lists must keep the same order, because loading matches them by position. Columns
    // Codice of width 80 and Giacenza of width 60 give "Codice|Giacenza|" and "80|60|".
    for (int i = 0; i < griglia.columnCount(); ++i) {
        const ui::GridColumn& colonna = griglia.column(i);
        larghezze += std::to_string(colonna.width) + "|";
        campi += colonna.fieldName + "|";
        titoli += colonna.title + "|";
    }
    griglie.fieldByName("NomeGriglia").setAsString(nome);
    griglie.fieldByName("CampiUtente").setAsString(campi);
    griglie.fieldByName("WidthUtente").setAsString(larghezze);
    griglie.fieldByName("NomeComputer").setAsString(computer);
    griglie.fieldByName("CaptionUtente").setAsString(titoli);
    // The first save of a row also fills its default layout, even when only the user's was asked
    // for. Later saves leave the default alone unless anchePredefinita is true.
    if (anchePredefinita || griglie.fieldByName("CampiPredefiniti").isNull()) {
        griglie.fieldByName("CampiPredefiniti").setAsString(campi);
        griglie.fieldByName("WidthPredefiniti").setAsString(larghezze);
        griglie.fieldByName("TotaleCampiPredefiniti").setAsInteger(griglia.columnCount());
        griglie.fieldByName("CaptionPredefiniti").setAsString(titoli);
    }
    RegistraRecord(griglie);
    griglie.setFilter("");
}

void CaricaGriglia(const std::string& nome, ui::DBGrid& griglia, db::Query& griglie, bool usaPredefinita,
                   bool coloraGiacenza, const std::string& computer) {
    filtraGriglia(griglie, computer, nome);
    // The empty test comes first, so the fields are read only when there is a row. The stored
    // default count must equal the grid's present number of columns: a row saved with 7 is
    // rejected for a grid that now has 8, and the present columns are stored in its place.
    const bool valida = !griglie.isEmpty() &&
                        griglie.fieldByName("TotaleCampiPredefiniti").asInteger() == griglia.columnCount() &&
                        !griglie.fieldByName("WidthUtente").isNull() && !griglie.fieldByName("CampiUtente").isNull();
    if (valida) {
        const char* campi = usaPredefinita ? "CampiPredefiniti" : "CampiUtente";
        const char* larghezze = usaPredefinita ? "WidthPredefiniti" : "WidthUtente";
        const char* titoli = usaPredefinita ? "CaptionPredefiniti" : "CaptionUtente";
        try {
            costruisciColonne(griglia, griglie.fieldByName(campi).asString(), griglie.fieldByName(larghezze).asString(),
                              griglie.fieldByName(titoli).asString(), coloraGiacenza);
            return;
        } catch (const std::invalid_argument&) {
            // a malformed layout gives way to the columns built so far
        }
    }
    griglie.setFilter("");
    SalvaGriglia(nome, griglia, griglie, true, computer);
}

void NascondiColonnaGriglia(const std::string& campo, ui::DBGrid& griglia) { impostaVisibile(campo, griglia, false); }

void MostraColonnaGriglia(const std::string& campo, ui::DBGrid& griglia) { impostaVisibile(campo, griglia, true); }

bool stockColumnColoured(const std::string& nome) { return nome == "Form2_Griglia"; }
