/*
 * Holds the fixed table of the program's windows and starts the program from it. The start stores
 * the command line, creates the windows in table order and then links the invoice list to its
 * data, and these steps depend on one another in that order. The path of the help folder is worked
 * out here as well.
 */
#include "editor/billora_program.h"

#include "editor/TForm1.h"
#include "editor/TfrmDescrizioneFunzionali.h"
#include "editor/TfrmGriglia_CessionarioCommittente.h"
#include "editor/TfrmModifica_PA_Body.h"
#include "editor/Tform_DB.h"
#include "editor/detail_forms.h"
#include "editor/pickers.h"
#include "shared/base64_tool.h"

namespace billora {

// The table is a local static, built on the first call and shared by later ones, so callers get a
// reference to the same object.
const ui::FormTable& programForms() {
    using ui::formEntry;
    // Each row ties a window's name to the global pointer through which the rest of the program
    // reaches it. The row order is the creation order, and the numbers follow it from 1 to 33: a
    // new window needs its row, its number and a place after the windows it relies on. The row of
    // frmCodificheDecodificheFiles is written with a leading :: because that pointer lives outside
    // this namespace.
    static const ui::FormTable table{{
        formEntry(1, "Form1", Form1),
        formEntry(2, "form_DB", form_DB),
        formEntry(3, "frmDescrizioneFunzionali", frmDescrizioneFunzionali),
        formEntry(4, "frmModifica_PA_Body", frmModifica_PA_Body),
        formEntry(5, "frmModifica_PA_Body_CassaPrevidenziale", frmModifica_PA_Body_CassaPrevidenziale),
        formEntry(6, "frmModifica_PA_Body_ScontoMaggiorazione", frmModifica_PA_Body_ScontoMaggiorazione),
        formEntry(7, "frmGrigliaRitenute_CausalePagamento", frmGrigliaRitenute_CausalePagamento),
        formEntry(8, "frmModifica_PA_Body_DatiOrdineAcquisto", frmModifica_PA_Body_DatiOrdineAcquisto),
        formEntry(9, "frmModifica_PA_Body_DatiOrdineAcquisto_Dettaglio",
                  frmModifica_PA_Body_DatiOrdineAcquisto_Dettaglio),
        formEntry(10, "frmGriglia_CercaLineeFattura", frmGriglia_CercaLineeFattura),
        formEntry(11, "frmModifica_PA_Body_DatiContratto", frmModifica_PA_Body_DatiContratto),
        formEntry(12, "frmModifica_PA_Body_DatiContratto_Dettaglio", frmModifica_PA_Body_DatiContratto_Dettaglio),
        formEntry(13, "frmModifica_PA_Body_DatiConvenzione", frmModifica_PA_Body_DatiConvenzione),
        formEntry(14, "frmModifica_PA_Body_DatiConvenzione_Dettaglio",
                  frmModifica_PA_Body_DatiConvenzione_Dettaglio),
        formEntry(15, "frmModifica_PA_Body_DatiRicezione", frmModifica_PA_Body_DatiRicezione),
        formEntry(16, "frmModifica_PA_Body_DatiRicezione_Dettaglio", frmModifica_PA_Body_DatiRicezione_Dettaglio),
        formEntry(17, "frmModifica_PA_Body_DatiFattureCollegate", frmModifica_PA_Body_DatiFattureCollegate),
        formEntry(18, "frmModifica_PA_Body_DatiFattureCollegate_Dettaglio",
                  frmModifica_PA_Body_DatiFattureCollegate_Dettaglio),
        formEntry(19, "frmModifica_PA_Body_DatiSAL", frmModifica_PA_Body_DatiSAL),
        formEntry(20, "frmModifica_PA_Body_DatiDDT", frmModifica_PA_Body_DatiDDT),
        formEntry(21, "frmModifica_PA_Body_DatiDDT_Dettaglio", frmModifica_PA_Body_DatiDDT_Dettaglio),
        formEntry(22, "frmModifica_PA_Body_DatiBeniServizi_DettaglioLinee",
                  frmModifica_PA_Body_DatiBeniServizi_DettaglioLinee),
        formEntry(23, "frmModifica_PA_Body_DatiBeniServizi_DettaglioLinee_Codici",
                  frmModifica_PA_Body_DatiBeniServizi_DettaglioLinee_Codici),
        formEntry(24, "frmModifica_PA_Body_DatiBeniServizi_DettaglioLinee_Sconti",
                  frmModifica_PA_Body_DatiBeniServizi_DettaglioLinee_Sconti),
        formEntry(25, "frmModifica_PA_Body_DatiBeniServizi_DettaglioLinee_Altro",
                  frmModifica_PA_Body_DatiBeniServizi_DettaglioLinee_Altro),
        formEntry(26, "frmModifica_PA_Body_DatiRiepilogo", frmModifica_PA_Body_DatiRiepilogo),
        formEntry(27, "frmModifica_PA_Body_DatiPagamento", frmModifica_PA_Body_DatiPagamento),
        formEntry(28, "frmModifica_PA_Body_DatiPagamento_Dettaglio", frmModifica_PA_Body_DatiPagamento_Dettaglio),
        formEntry(29, "frmModifica_PA_Body_Allegati", frmModifica_PA_Body_Allegati),
        formEntry(30, "frmCodificheDecodificheFiles", ::frmCodificheDecodificheFiles),
        formEntry(31, "frmModifica_PA_Body_Causali", frmModifica_PA_Body_Causali),
        formEntry(32, "frmGriglia_CessionarioCommittente", frmGriglia_CessionarioCommittente),
        formEntry(33, "frmModifica_PA_Body_DatiRitenuta", frmModifica_PA_Body_DatiRitenuta),
    }};
    return table;
}

void CreaProgramma(ui::Application& app, std::vector<std::string> argomenti) {
    // Must come before createAll, because the invoice list checks the arguments while it is being
    // created.
    ArgomentiProgramma = std::move(argomenti);
    app.title = "Billora";
    programForms().createAll(app);
    // Form1 is the first row and form_DB the second, so the list cannot be linked to its data
    // while it is created; the link waits until the whole table exists.
    Form1->CollegaDati();
}

// Nothing is put between the two parts, so the folder must already end with its separator.
std::string CartellaAiuto(const std::string& cartellaProgramma) { return cartellaProgramma + "help-billora"; }

}  // namespace billora
