/*
 * Takes one sales document from the click on export to a file on disk and a mark on its header
 * row. The steps form a chain of early returns: a missing number, missing lines, a refused save, a
 * failed check or a cancelled file choice each end the run before anything is written. The
 * document is read again from the database after the editor has saved, so the file reflects stored
 * rows and not what is still on screen. The exported mark comes last and depends on a successful
 * write.
 */
#include "einvoice/export_run.h"

#include <filesystem>

#include "einvoice/export_checks.h"
#include "einvoice/invoice_xml.h"
#include "platform/os/datetime.h"
#include "shared/Tform_DB.h"
#include "shared/record_persistence.h"
#include "shared/xml_file_choice.h"

namespace einvoice {

namespace {

constexpr const char* Errore = "Messaggio di errore";
constexpr const char* Avviso = "Messaggio di avviso";

}  // namespace

void EsportaFatturaElettronica(const EditorDaEsportare& e) {
    ui::Application& app = e.editor.application();
    if (e.progressivo.text().empty()) {
        app.messageBox(MancaProgressivo, Errore, ui::MB_OK);
        e.pagine.setActivePage(&e.primaPagina);
        e.progressivo.setFocus();
        return;
    }
    // A lines query that is not open is treated like one without rows.
    if (!e.righe.active() || e.righe.isEmpty()) {
        app.messageBox(MancanoRighe(e.notaCredito), Avviso, ui::MB_OK);
        return;
    }
    // Saving has to come before LeggiFattura, which reads through the connection and not from the
    // editor's controls.
    if (e.editor.modified) e.salva();
    // The save callback returns nothing, so a refusal can only be seen through this flag.
    if (e.salvataggioRifiutato()) return;
    if (!e.testata.active() || e.testata.isEmpty()) return;

    db::Connection& c = form_DB->Connessione;
    const long long id = e.testata.fieldByName("Id").asLargeInt();
    const std::optional<DatiFattura> d = LeggiFattura(c, id);
    if (!d) return;
    db::Query& opzioni = form_DB->TableOpzioni;
    if (!opzioni.active()) opzioni.open();
    // The comparison runs only when the option is set, and its differences are a warning:
    // answering Yes continues the export.
    if (!opzioni.isEmpty() && opzioni.fieldByName("VerificaCoerenza_FattureElett_PrimaEsportazione").asBoolean()) {
        const std::string report = VerificaCoerenza(*d);
        if (!report.empty() &&
            app.messageBox(report, "Messaggio di errore vuoi proseguire lo stesso ?", ui::MB_YESNO) != ui::IDYES)
            return;
    }
    // The customer by its key in the archive, whatever filter the registry's query carries.
    if (d->cliente) {
        // This only moves the registry's cursor to the customer. The check below uses the row
        // already in d, so a closed Table7 or a failed locate does not change its outcome.
        if (form_DB->Table7.active()) form_DB->Table7.locate("Id", db::Value(d->cliente->intero("Id")));
        if (auto messaggio = ControlloCliente(*d->cliente)) {
            app.messageBox(*messaggio, Errore, ui::MB_OK);
            return;
        }
    }

    const std::optional<std::string> scelto =
        shared::ScegliFileXml(app, opzioni, NomeFileFattura(d->ditta, d->documento));
    if (!scelto) return;

    const FileFattura file = ScriviFattura(*d, os::today());
    if (!file.documento) {
        // A missing attachment takes precedence over the other problems: the first one found is
        // shown alone and ends the run.
        for (const Problema& p : file.problemi)
            if (p.allegatoMancante) {
                app.messageBox(p.testo, Avviso, ui::MB_OK);
                return;
            }
        std::string testo = "Il file della fattura elettronica non è stato scritto: il sistema di interscambio lo "
                            "scarterebbe. Correggere:";
        for (const Problema& p : file.problemi) testo += "\n- " + p.testo;
        app.messageBox(testo, Errore, ui::MB_OK);
        return;
    }
    // A returned text means that the write failed, and the run then stops with the header row
    // untouched.
    if (auto errore = file.documento->salva(*scelto)) {
        app.messageBox(*errore + "\nIl documento non è stato segnato come esportato.", Errore, ui::MB_OK);
        return;
    }
    // Marked only now that the file is there.
    e.testata.edit();
    e.testata.fieldByName("EsportatoXml").setAsBoolean(true);
    // If the mark cannot be saved, no success message appears, although the XML file is already on
    // disk.
    if (!SalvaRecord(e.testata, "Id")) return;
    app.messageBox(e.notaCredito ? "Nota di credito esportata con successo !" : "Fattura esportata con successo !",
                   Avviso, ui::MB_OK);
}

}  // namespace einvoice
