/*
 * Carries the behaviour that purchase document editors share around their header record: bank and
 * payment method, header checks, the cash-book row and the image of the paper document. An editor
 * builds an EditorAcquisto on its header query and hands its controls to the collega methods,
 * whose handlers then work on that query. Most handlers first ask documentoPresente, because they
 * need a stored Id. Changes to the header stay pending in edit with the form marked modified,
 * while instalments are changed through the database by document id and then requeried. The free
 * functions declare the supplier side to the shared document code and handle image files.
 */
#include "purchases/purchase_editor.h"

#include <cctype>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>

#include "documents/header_checks.h"
#include "documents/instalments.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/os/datetime.h"
#include "platform/os/files.h"
#include "platform/os/process.h"
#include "registries/card_lookups.h"
#include "shared/Tform_DB.h"
#include "shared/form_services.h"
#include "shared/line_helpers.h"
#include "shared/picture_files.h"
#include "shared/record_persistence.h"
#include "shared/scanner.h"

namespace purchases {

ControlliComuniAcquisto::ControlliComuniAcquisto(ui::Form& form, db::DataSource& testata, db::DataSource& righe)
    : ToolBar1(&form),
      PageControl1(&form, "PageControl1"),
      DBEdit9(nullptr, "DBEdit9", &testata, "ProgressivoCarico"),
      DBCheckBox2(nullptr, "DBCheckBox2", &testata, "ImportatoXml", "importato da xml"),
      DBGrid1(&GroupBox2, "DBGrid1", &righe) {
    DBGrid3.setDataSource(&form_DB->SourceFatturaScadenze);
}

namespace {

db::Query& scadenze() { return form_DB->TableFatturaScadenze; }

// The cash book follows the documents (the options' DuplicaFatturazioneInPrimaNota).
bool primaNotaDuplicata() {
    // The options table is opened on first use and left open; without an options row the cash book
    // does not follow the documents.
    db::Query& o = form_DB->TableOpzioni;
    if (!o.active()) o.open();
    return !o.isEmpty() && o.fieldByName("DuplicaFatturazioneInPrimaNota").asBoolean();
}


std::string minuscolo(std::string s) {
    // The cast matters: std::tolower is undefined for negative values, which bytes above 127 have
    // where char is signed.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string estensione(const std::string& percorso) {
    return minuscolo(std::filesystem::path(percorso).extension().string());
}

// A head shorter than the signature compares as different, so an empty or truncated file simply
// fails the test.
bool iniziaCon(const std::string& testa, const std::string& segno) { return testa.compare(0, segno.size(), segno) == 0; }

}  // namespace

bool ApribileConVedi(const std::string& percorso) {
    std::error_code errore;
    // The error_code overload turns an unreachable path into a plain false instead of an
    // exception; directories and devices are refused here as well.
    if (!std::filesystem::is_regular_file(percorso, errore)) return false;
    const std::string e = estensione(percorso);
    // the first bytes only: a scanned PDF may be large
    std::string testa(8, '\0');
    // Eight bytes are enough for the longest signature tested, that of PNG. The buffer is then cut
    // to what was really read, so a two-byte file leaves two characters and no padding. For
    // example "Scan.PDF" gives the extension ".pdf" and passes only if its content starts with
    // "%PDF-".
    std::ifstream file(percorso, std::ios::binary);
    if (!file) return false;
    file.read(testa.data(), static_cast<std::streamsize>(testa.size()));
    testa.resize(static_cast<size_t>(file.gcount()));
    if (e == ".pdf") return iniziaCon(testa, "%PDF-");
    if (e == ".png") return iniziaCon(testa, "\x89PNG\r\n\x1a\n");
    if (e == ".jpg" || e == ".jpeg") return iniziaCon(testa, "\xff\xd8\xff");
    if (e == ".gif") return iniziaCon(testa, "GIF87a") || iniziaCon(testa, "GIF89a");
    if (e == ".bmp") return iniziaCon(testa, "BM");
    // icons and metafiles: by their extension alone
    return e == ".ico" || e == ".emf" || e == ".wmf";
}

std::string SalvaScansione(const std::vector<unsigned char>& dib, const std::string& nome) {
    const std::optional<logo::Immagine> immagine = logo::DaDib(dib);
    if (!immagine) return "L'immagine acquisita non è leggibile.";
    // Decoding and conversion are finished before the disk is touched, so a failure here leaves an
    // existing file of that name as it was. The format comes from the final name, not from the
    // temporary one ending in ".tmp".
    const logo::Bytes file = logo::ComeFormato(*immagine, logo::FormatoDaNome(nome));
    if (file.empty()) return "L'immagine acquisita non può essere convertita.";
    // written beside the target and renamed over it: no half-written file under the name
    const std::string provvisorio = nome + ".tmp";
    try {
        os::writeBinaryFile(provvisorio, std::string(file.begin(), file.end()));
        std::filesystem::rename(provvisorio, nome);
    } catch (const std::exception& e) {
        // The clean-up uses the error_code overload so that a failed removal cannot throw out of
        // the handler and hide the first error, which is the one returned.
        std::error_code ignorato;
        std::filesystem::remove(provvisorio, ignorato);
        return "Impossibile salvare il file " + nome + ":\n" + e.what();
    }
    return {};
}

// The callback is moved into the closure because the declaration is used after this call has
// returned; an empty one is allowed and skipped.
sales::ParteDocumento Fornitore(std::function<void(db::Query&, db::Query&)> scelto) {
    return {.lato = &sales::kFornitori,
            .chiave = "Fornitore_ID",
            .nominativo = "Fornitore",
            .mostrato = "Fornitore",
            .scelto = [scelto = std::move(scelto)](db::Query& t, db::Query& fornitore) {
                if (scelto) scelto(t, fornitore);
                // what the kind did may have stored the header
                if (t.state() == db::DataSetState::Browse) t.edit();
            }};
}

sales::DichiarazioneScadenze ScadenzeFornitore(db::Query& testata, const char* tipo) {
    // The cash-book switch is handed over as a function, so the option is read when it is needed
    // and not fixed when the page is declared.
    return {.testata = testata,
            .tipo = tipo,
            .cliente = false,
            .parte = "Fornitore_ID",
            .parteScadenza = "Fornitore_ID",
            .duplicaPrimaNota = primaNotaDuplicata};
}

void EliminaDallaLista(ui::Form& lista) {
    // A form that is not a PurchaseDocumentList is left alone without a message.
    if (auto* l = dynamic_cast<PurchaseDocumentList*>(&lista)) l->deleteDocument(false);
}

EditorAcquisto::EditorAcquisto(ui::Form& form, DichiarazioneEditorAcquisto d)
    : apriFile([](const std::string& file) { os::openWithDesktop(file); }), form_(form), d_(std::move(d)) {}

void EditorAcquisto::collegaPrimaNota(ui::SpeedButton& primaNota) {
    primaNota.hint = "Visualizza in prima nota";
    primaNota.showHint = true;
    primaNota.onClick = [this] { this->primaNota(); };
}

void EditorAcquisto::collegaRighe(ui::SpeedButton& elimina, ui::SpeedButton& inserisci, ui::SpeedButton& avanti,
                                  std::function<void()> eliminaRiga, std::function<void()> inserisciRiga,
                                  std::function<void()> apriRiga) {
    elimina.hint = listcard::hintElimina;
    inserisci.hint = listcard::hintAggiungi;
    avanti.hint = listcard::hintSalva;
    for (ui::SpeedButton* b : {&elimina, &inserisci, &avanti}) b->showHint = true;
    elimina.onClick = std::move(eliminaRiga);
    inserisci.onClick = std::move(inserisciRiga);
    avanti.onClick = std::move(apriRiga);
}

void EditorAcquisto::collegaPagamento(const ControlliPagamento& c, std::function<void()> scelta) {
    registries::bindLookup(c.banca, d_.sorgente, "Banca_ID", form_DB->Source5, "ID", "Banca");
    registries::bindLookup(c.modalita, d_.sorgente, "ModPagamento_Id", form_DB->SourceModPaga, "Id", "Descrizione");
    // The capture binds the combo box itself and not `c`, so the struct may be a temporary of the
    // caller, but the combo box must live as long as its handler.
    c.banca.onClick = [this, &banca = c.banca] {
        if (!documentoPresente()) return;
        // The instalments take the bank straight away, by document id and outside the header's
        // pending edit; the open list is then read again to show it.
        AggiornaBancaScadenze(banca.keyValue().asInteger(), static_cast<int>(id()));
        if (scadenze().active()) scadenze().requery();
        form_.modified = true;
    };
    c.banca.onKeyDown = [this, &banca = c.banca](ui::Key& key, ui::ShiftState) {
        if (key != ui::Key::Backspace && key != ui::Key::Delete) return;
        // The key is consumed before the document check, so the box does not act on it by itself
        // even when there is no document.
        key = ui::Key::None;
        if (!documentoPresente()) return;
        banca.clearValue();
        d_.testata.edit();
        d_.testata.fieldByName("Banca_ID").clear();
        // Zero stands here for no bank, where a choice passes the key of the bank.
        AggiornaBancaScadenze(0, static_cast<int>(id()));
        if (scadenze().active()) scadenze().requery();
        form_.modified = true;
    };
    // What follows from a chosen method differs by kind of document and comes from the caller;
    // emptying the box is common to all and goes through svuotaModalitaPagamento.
    c.modalita.onClick = std::move(scelta);
    c.modalita.onKeyDown = [this, &modalita = c.modalita](ui::Key& key, ui::ShiftState) {
        if (key != ui::Key::Backspace && key != ui::Key::Delete) return;
        key = ui::Key::None;
        if (!documentoPresente()) return;
        modalita.clearValue();
        svuotaModalitaPagamento();
    };
    // Both registry buttons are optional: a null pointer means the editor has no such button.
    if (c.nuovaModalita) {
        c.nuovaModalita->hint = "Nuova modalità di pagamento";
        c.nuovaModalita->showHint = true;
        c.nuovaModalita->onClick = [this] {
            if (auto* modalita = findFormOffering<RegistryList>(form_.application(), "frmModPagam")) modalita->addRow();
        };
    }
    if (c.schedaModalita) {
        c.schedaModalita->hint = "Scheda della modalità di pagamento";
        c.schedaModalita->showHint = true;
        c.schedaModalita->onClick = [this] {
            auto* scheda = findFormOffering<RegistryCard>(form_.application(), "frmModPagamDett");
            if (!scheda) return FunzioneNonDisponibile(form_.application());
            // With no document the key is 0, the list is not moved, and the card opens on whatever
            // payment method is current.
            const long long modalita =
                documentoPresente() ? d_.testata.fieldByName("ModPagamento_Id").asLargeInt() : 0;
            if (modalita > 0) form_DB->TableModPaga.locate("Id", db::Value(modalita));
            scheda->showCard();
        };
    }
}

void EditorAcquisto::collegaImmagine(const ControlliImmagine& c) {
    c.trova.onClick = [this] { trovaImmagine(); };
    c.scanner.onClick = [this] { scansiona(); };
    c.vedi.onClick = [this] { vediImmagine(); };
}

bool EditorAcquisto::controlliTestata(const ControlliTestataAcquisto& c) {
    // Pending input is passed to the record before the checks look at the boxes. The order of the
    // rows decides which message appears when several fields are empty.
    d_.testata.updateRecord();
    return sales::ControlliTestataSuperati(
        form_, c.pagine, c.prima,
        {{c.data.text().empty(), &c.data, "Attenzione manca la data"},
         {c.registrazione.text().empty(), &c.registrazione, "Attenzione manca la data di Registrazione"},
         {c.progressivo.text().empty(), &c.progressivo, "Attenzione manca il numero Progressivo"},
         {c.numero.text().empty(), &c.numero, c.mancaNumero},
         {c.fornitore.text().empty(), &c.fornitore, "Attenzione manca il Fornitore della fattura"},
         {c.modalita.text().empty(), &c.modalita, "Attenzione manca la Modalità di pagamento"}});
}

// A header just inserted can be on screen with a null Id; it does not count as present, because
// instalments and cash-book rows are found by that Id.
bool EditorAcquisto::documentoPresente() const {
    return d_.testata.active() && !d_.testata.isEmpty() && !d_.testata.fieldByName("Id").isNull();
}

// Meaningful only after documentoPresente has returned true.
long long EditorAcquisto::id() const { return d_.testata.fieldByName("Id").asLargeInt(); }

bool EditorAcquisto::duplicaPrimaNota() const { return primaNotaDuplicata(); }

void EditorAcquisto::rileggiTestata() {
    // A header in edit or insert is not refreshed, since that would put what the user has typed at
    // risk.
    if (d_.testata.state() == db::DataSetState::Browse) d_.testata.refresh();
    if (scadenze().active()) scadenze().requery();
}

void EditorAcquisto::svuotaModalitaPagamento() {
    if (!documentoPresente()) return;
    d_.testata.edit();
    d_.testata.fieldByName("ModPagamento_Id").clear();
    form_.modified = true;
    // Receives the number of paid instalments that were kept. With five instalments of which two
    // are paid, three go, rimaste is 2 and the user is told; with none paid no notice appears. On
    // a database error the failure is reported and the list is not read again, while the header
    // stays in edit without its method.
    int rimaste = 0;
    try {
        rimaste = sales::EliminaScadenzeNonPagate(form_DB->Connessione, id());
    } catch (const db::DatabaseError& e) {
        SegnalaSalvataggioFallito(e);
        return;
    }
    if (scadenze().active()) scadenze().requery();
    if (rimaste > 0)
        form_.application().messageBox(sales::AvvisoRatePagateMantenute(rimaste, false), "Messaggio di avviso",
                                       ui::MB_OK);
}

void EditorAcquisto::primaNota() {
    // Finanzia_id links the header to its cash-book row, and a value of zero or less means there
    // is none. In that case, or with the cash-book option off, the button does nothing and says
    // nothing.
    if (!documentoPresente() || !duplicaPrimaNota() || d_.testata.fieldByName("Finanzia_id").asLargeInt() <= 0) return;
    auto* cassa = findFormOffering<CashBookCard>(form_.application(), "CassaDettaglio");
    if (!cassa) return FunzioneNonDisponibile(form_.application());
    cassa->showDocumentEntries(d_.tipoPrimaNota, id());
}

void EditorAcquisto::immagineScelta(const std::string& nome) {
    // Only the path is stored, not the picture. The header is left in edit, so the new path is
    // kept only when the document is saved.
    d_.testata.edit();
    d_.testata.fieldByName(d_.colonnaImmagine).setAsString(nome);
    form_.modified = true;
}

void EditorAcquisto::trovaImmagine() {
    if (!documentoPresente()) return;
    const std::optional<std::string> file =
        form_.application().fileDialog({.kind = ui::FileDialogKind::OpenPicture, .filter = kFiltroImmagini});
    if (file && !file->empty()) immagineScelta(*file);
}

void EditorAcquisto::scansiona() {
    // The document is tested first, so the scanner library is not loaded when there is nothing to
    // attach an image to.
    if (!documentoPresente() || !CaricaTwain()) return;
    const std::vector<unsigned char> dib = AcquisisciImmagineTwain(form_);
    if (dib.empty()) return;
    const std::optional<std::string> nome =
        form_.application().fileDialog({.kind = ui::FileDialogKind::SavePicture, .filter = kFiltroImmagini});
    if (!nome || nome->empty()) return;
    // The path enters the header only once the file is written; a failed or cancelled save leaves
    // the earlier image path in place.
    if (const std::string errore = SalvaScansione(dib, *nome); !errore.empty()) {
        form_.application().messageBox(errore, "Messaggio di errore", ui::MB_OK);
        return;
    }
    immagineScelta(*nome);
}

void EditorAcquisto::vediImmagine() {
    if (!documentoPresente()) return;
    const db::Field& campo = d_.testata.fieldByName(d_.colonnaImmagine);
    ui::Application& app = form_.application();
    if (campo.isNull() || campo.asString().empty()) {
        app.messageBox(kMancaPercorsoImmagine, "Messaggio di errore", ui::MB_OK);
        return;
    }
    const std::string percorso = campo.asString();
    // A vanished file is told apart from one of the wrong type so that each gets its own message.
    std::error_code errore;
    if (!std::filesystem::exists(percorso, errore)) {
        app.messageBox("Il file: " + percorso + " non esiste più!!!", "Messaggio di errore", ui::MB_OK);
        return;
    }
    // only a picture or a PDF goes to the desktop's program for its type, never a program or a script
    if (!ApribileConVedi(percorso)) {
        app.messageBox("Il file: " + percorso + " non è un'immagine né un documento PDF.", "Messaggio di errore",
                       ui::MB_OK);
        return;
    }
    try {
        // apriFile is a public member that the constructor points at the desktop's opener;
        // whatever replaces it may throw, and the exception becomes a message here.
        apriFile(percorso);
    } catch (const std::exception& e) {
        app.messageBox("Impossibile aprire " + percorso + ":\n" + e.what(), "Messaggio di errore", ui::MB_OK);
    }
}

}  // namespace purchases
