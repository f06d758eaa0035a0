/*
 * Gives the invoice and credit-note editors their common behaviour, from a TipoFatturazione with
 * the queries, texts and hooks of the kind and from references to the form's controls. The
 * constructor turns the kind into the declaration of the shared document editor; collega then
 * wires the controls and must run before the handlers that use the date, number, series, bank or
 * progressive. Work on instalments goes to the archive by document Id, so the open queries are
 * read again afterwards. The state of a save is shared with the form through salvataggio_ and
 * form_.modified.
 */
#include "sales/billing_editor.h"

#include <optional>
#include <utility>

#include "documents/document_list.h"
#include "documents/document_pages.h"
#include "documents/document_services.h"
#include "documents/header_checks.h"
#include "documents/instalments.h"
#include "documents/lines_page.h"
#include "einvoice/export_run.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "documents/field_spec.h"
#include "shared/Tform_DB.h"
#include "shared/form_services.h"
#include "shared/line_helpers.h"
#include "shared/record_persistence.h"

namespace sales {

namespace {

db::Query& scadenze() { return form_DB->TableFatturaScadenze; }

void errore(ui::Application& app, const std::string& testo) {
    app.messageBox(testo, "Messaggio di errore", ui::MB_OK | ui::MB_ICONERROR);
}

}  // namespace

// Only the tool bar and the page control get the form as parent here; the controls declared with a
// null parent wait for the editor to place them. The two grids are declared without a data source,
// so they receive it in the body.
ControlliComuniFatturazione::ControlliComuniFatturazione(ui::Form& form)
    : ToolBar1(&form),
      PageControl1(&form, "PageControl1") {
    DBGrid3.setDataSource(&form_DB->SourceFatturaScadenze);
    DBGrid4.setDataSource(&form_DB->SourceFatturaAllegati);
}

// A query already open comes back untouched, so its values remain those of its last reading until
// something refreshes it.
db::Query& Aperta(db::Query& q) {
    if (!q.active()) q.open();
    return q;
}
// An empty options table counts as No for whichever column is asked, which avoids reading a field
// where there is no row.
bool Opzione(const char* colonna) {
    db::Query& o = Aperta(form_DB->TableOpzioni);
    return !o.isEmpty() && o.fieldByName(colonna).asBoolean();
}

// The order of the members in the class matters. t_ takes the kind over by move, and only then do
// dichiarazione(), scadenze_ and allegati_ read it; they use t_ because `tipo` has been moved
// from. Declaring documento_ above t_ would make dichiarazione() read a kind not built yet. The
// hooks keep `this`, so the editor must stay at the same address as long as they can be called.
EditorFatturazione::EditorFatturazione(ui::Form& form, listcard::CardSaving& salvataggio, ui::PageControl& pagine,
                                       ui::TabSheet& testata, TipoFatturazione tipo)
    : form_(form),
      salvataggio_(salvataggio),
      pagine_(pagine),
      testata_(testata),
      t_(std::move(tipo)),
      documento_(form, dichiarazione()),
      scadenze_(form, {.testata = t_.testata,
                       .tipo = t_.notaCredito ? "N" : "F",
                       .cliente = true,
                       .parte = "Cliente_ID",
                       .parteScadenza = "Cliente_id",
                       .duplicaPrimaNota = [this] { return duplicaPrimaNota(); }}),
      allegati_(form, t_.testata) {}

DichiarazioneEditorDocumento EditorFatturazione::dichiarazione() {
    // t_.tabella is itself a reference, so the hook that captures `tabella` refers to the kind's
    // own table description and not to something local to this function. That description has to
    // outlive the editor.
    const TabellaRighe& tabella = t_.tabella;
    return {
        .documento =
            {.testata = t_.testata,
             .righe = t_.righe,
             .linee = {.tabella = tabella,
                       .editor = t_.editorRighe,
                       .descrizioneBreve = true,
                       .colonne = t_.colonneRighe,
                       .domandaElimina = t_.domandaEliminaRiga,
                       // A line imported from a contract row frees that row again.
                       .eliminata =
                           [&tabella] {
                               // Only a list of contract rows already open can be out of date; a
                               // closed one is left closed.
                               if (tabella.importazioniFattura && form_DB->TableContrattiRighe.active())
                                   form_DB->TableContrattiRighe.requery();
                           },
                       .sceltiInEditor = t_.righeScelteInEditor,
                       .codiceTenuto = t_.codiceTenuto},
             .lista = t_.lista,
             .totali = {},
             .elenchi = t_.elenchi,
             .totaliConAvviso = [this](db::Connection& c,
                                       long long id) { return t_.totali(c, id, duplicaPrimaNota()); },
             .dopoTotali =
                 [this] {
                     if (scadenze().active()) scadenze().requery();
                     // Kinds that ask for it stay marked modified after the totals, so that
                     // Indietro still passes through salva and the header's checks.
                     if (t_.modificataDopoCalcolo) form_.modified = true;
                 },
             .apri =
                 [this](long long id) {
                     // Each entry names its query, table, column and order, so one loop opens both
                     // pages on the same document Id.
                     for (const RigheDelDocumento& r : {ScadenzeDelDocumento(), AllegatiDelDocumento()})
                         ApriSu(r.query, SqlRigheDelDocumento(r.tabella, r.colonna, r.ordine),
                                {{"documento", db::Value(id)}});
                     // The hook is optional, and calling an empty std::function would throw
                     // std::bad_function_call.
                     if (t_.apri) t_.apri(id);
                 },
             .eliminaDallaLista = t_.eliminaDallaLista},
        .sorgente = t_.sorgente,
        // The customer brings its split payment, payment method, transmission format and withholding tax, and
        // the instalments are made again.
        .parte = {.scelto =
                        [this](db::Query& t, db::Query& cliente) {
                            t.fieldByName("ScissionePagamenti")
                                .setAsBoolean(cliente.fieldByName("ScissionePagamenti").asBoolean());
                            // The customer's method replaces the document's only when there is
                            // one: a Pagamento_ID of 7 becomes ModPagamento_Id 7, while 0 leaves
                            // the method already on the document.
                            if (const long long pagamento = cliente.fieldByName("Pagamento_ID").asLargeInt();
                                pagamento > 0)
                                t.fieldByName("ModPagamento_Id").setValue(db::Value(pagamento));
                            // FPA12 and FPR12 are the format codes of the Italian electronic
                            // invoice, the first for public administrations and the second for
                            // private parties.
                            t.fieldByName("DatiTrasmissione_FormatoTrasmissione")
                                .setAsString(cliente.fieldByName("PubblicaAmministrazione").asBoolean() ? "FPA12"
                                                                                                        : "FPR12");
                            // With the option on, the withholding flag follows the customer's Iva
                            // field: some text there sets it, an empty field clears it. With the
                            // option off the document keeps the flag it has.
                            if (Opzione("RitenutaAcconto"))
                                t.fieldByName("RitAccontoAziende")
                                    .setAsBoolean(!cliente.fieldByName("Iva").asString().empty());
                            // This comes last because generaScadenze stores the header first: the
                            // values copied above must be in the row by then, or the instalments
                            // would be made from the previous customer's terms.
                            generaScadenze(true);
                        },
                    .svuotaAnche = {"DatiTrasmissione_FormatoTrasmissione", "ScissionePagamenti"}},
        .codiceNonTrovato = kCodiceNonInArchivio,
        .titoloCodiceNonTrovato = "Messaggio di avviso",
        .salvataggio = salvataggio_};
}

// Keeps the addresses of the controls, not of `c`, which may be a temporary; the controls
// themselves must live as long as the editor. The handlers set from here capture `this` and reach
// the controls through these pointers.
void EditorFatturazione::collega(const ControlliFatturazione& c) {
    data_ = &c.data;
    numero_ = &c.numero;
    progressivo_ = &c.progressivo;
    banca_ = &c.banca;
    serie_ = c.serieScritta;

    collegaBarra(c);

    for (ui::GroupBox* g : {&c.gruppoTrasporto, &c.gruppoAllegati, &c.gruppoAltro}) g->align = ui::Align::Client;
    c.causale.bounds.width = c.note.bounds.width = 600;
    for (ui::DBEdit* importo : c.importi) importo->money = true;
    for (ui::DBCheckBox* casella : c.caselle) casella->followsConventions = false;

    // The instalments.
    scadenze_.collega({c.scadenze, c.aggiungiScadenza, c.modificaScadenza, c.eliminaScadenza,
                       c.suggerimentoScadenze, c.altezzaScadenze});
    c.pannelloScadenze.bevelOuter = ui::Bevel::None;

    // The attachments.
    allegati_.collega({c.allegati, c.aggiungiAllegato, c.modificaAllegato, c.eliminaAllegato});

    // The fields both have, each with its column and the label naming it; the lookups are collegaRicerche's.
    ControlliComuniFatturazione& e = c.comuni;
    const EtichetteComuni& l = c.etichette;
    // A row without a label is a check box, which carries its own caption. The row of Edit1 has a
    // label but no column: the code box is plain input and is not bound to the document.
    CollegaCampi(form_, t_.sorgente,
                 {{&l.data, {&e.DBEdit1, "Data"}},
                  {&l.numero, {&e.DBEdit2, "Num"}},
                  {&e.Label5, {&e.DBEdit3, "TotImponibile"}},
                  {&e.Label6, {&e.DBEdit4, "TotImposta"}},
                  {&e.Label7, {&e.DBEdit6, "RitenutaAcconto"}},
                  {&l.totale, {&e.DBEdit5, "TotFattura"}},
                  {&e.Label9, {&e.DBEdit8, "ImportoMarcaBollo"}},
                  {&e.Label10, {&e.DBEdit7, "IdMarcaBollo"}},
                  {&e.Label11, {&e.DBEdit9, "DatiTrasmissione_NumeroInterno"}},
                  {&e.Label12, {&e.DBEdit10, "DatiTrasmissione_ProgressivoInvio"}},
                  {nullptr, {&e.DBCheckBox1, "MarcaBolloVirtuale"}},
                  {nullptr, {&e.DBCheckBox2, "NonNumerare"}},
                  {nullptr, {&e.DBCheckBox3, "EsportatoXml"}},
                  {&e.Label15, &e.Edit1},
                  {&l.colli, {&e.DBEdit11, "Colli"}},
                  {&l.dataTrasporto, {&e.DBEdit12, "datatrasporto"}},
                  {nullptr, {&e.DBCheckBox4, "DatiAnagraficiVettore"}},
                  {&l.causale, {&e.DBEdit13, "Causale"}},
                  {&l.note, {&e.DBEdit14, "Note"}},
                  {nullptr, {&e.DBCheckBox5, "ScissionePagamenti"}},
                  {nullptr, {&e.DBCheckBox8, "RitAccontoAziende"}}});
    collegaRicerche(c);

    // Date order.
    for (ui::Control* campo : std::initializer_list<ui::Control*>{&c.data, &c.numero, &c.serie})
        campo->onExit = [this] { controllaData(); };
}

void EditorFatturazione::collegaBarra(const ControlliFatturazione& c) {
    // The shared frame: tool bar, customer, lines, code and check boxes; Salva goes through the header's checks
    // here.
    documento_.collega({.barra = c.barra,
                        .parte = c.cliente,
                        .cercaParte = c.cercaCliente,
                        .nuovaParte = &c.nuovoCliente,
                        .schedaParte = &c.schedaCliente,
                        .righe = {.gruppo = c.gruppoRighe, .elimina = c.eliminaRiga, .aggiungi = c.aggiungiRiga,
                                  .rigaLibera = c.rigaLibera, .modifica = c.modificaRiga,
                                  .schedaArticolo = c.schedaArticolo, .nuovoArticolo = c.nuovoArticolo,
                                  .griglia = c.righe},
                        .codice = &c.codice,
                        .caselle = c.caselle});
    c.primaNota.hint = "Visualizza in prima nota";
    c.esportaXml.hint = "Fattura Elettronica";
    for (ui::SpeedButton* b : {&c.primaNota, &c.esportaXml}) b->showHint = true;
    c.totali.setVisible(false);
    // Assigned after documento_.collega, so these are the handlers that remain on Salva and
    // Indietro even if the shared frame has put its own there.
    c.barra.spdSalva.onClick = [this] { salva(); };
    c.barra.spdIndietro.onClick = [this] { indietro(); };
    c.primaNota.onClick = [this] { primaNota(); };
    c.esportaXml.onClick = [this] { esportaXml(); };
    c.stampa.onClick = [this] { documento_.stampa(t_.codiceStampa); };
    c.totali.onClick = [this] { ricalcola(); };
}

void EditorFatturazione::collegaRicerche(const ControlliFatturazione& c) {
    // The lookups, one row each: a choice marks the document modified, Backspace or Delete clears the column; the
    // buttons beside them show the row the document names or add one (carriage terms and goods appearances in
    // their editors, the carrier among the staff).
    const Ricerca banca{"Banca_ID", &form_DB->Source5, "ID", "Banca"};
    // The two button pointers may be null, for an editor that has no card or "+" beside the
    // payment method. The buttons of the other lookups come from references and therefore must
    // exist.
    const Ricerca modalita{.colonna = "ModPagamento_Id",
                           .lista = &form_DB->SourceModPaga,
                           .chiave = "Id",
                           .mostrata = "Descrizione",
                           .apri = c.schedaModalita,
                           .scheda = "frmModPagamDett",
                           .nuovo = c.nuovaModalita,
                           .elenco = "frmModPagam"};
    const Ricerca porto{.colonna = "Porto_ID",
                        .lista = &form_DB->SourcePorto,
                        .chiave = "ID",
                        .mostrata = "Descrizione",
                        .apri = &c.schedaPorto,
                        .scheda = "frmPorto",
                        .nuovo = &c.nuovoPorto,
                        .apre = Apre::Editore};
    const Ricerca aspetto{.colonna = "Aspetto_ID",
                          .lista = &form_DB->SourceAspetto,
                          .chiave = "Id",
                          .mostrata = "Descrizione",
                          .apri = &c.schedaAspetto,
                          .scheda = "frmAspetto",
                          .nuovo = &c.nuovoAspetto,
                          .apre = Apre::Editore};
    const Ricerca vettore{.colonna = "Personale_ID",
                          .lista = &form_DB->SourcePersonale,
                          .chiave = "ID",
                          .mostrata = "Personale",
                          .apri = &c.schedaVettore,
                          .nuovo = &c.nuovoVettore,
                          .apre = Apre::Personale};
    const Ricerca trasporto{"Vettore_ID", &form_DB->SourceVettore, "ID", "Descrizione"};
    // The bank emptied goes off the instalments; the payment method emptied takes the instalments still owed
    // with it, the paid ones staying with their payments.
    const auto senzaBanca = [this] { AggiornaBancaScadenze(0, static_cast<int>(id())); };
    const auto senzaModalita = [this] {
        // The result is the number of instalments that stayed. With three instalments of which one
        // is paid, two go, 1 comes back and the warning is given; with none paid the result is 0
        // and nothing is said. The list is read again before the message, so the grid behind it is
        // already up to date.
        const int rimaste = EliminaScadenzeNonPagate(form_DB->Connessione, id());
        if (scadenze().active()) scadenze().requery();
        if (rimaste > 0) avvisa(AvvisoRatePagateMantenute(rimaste, t_.notaCredito));
    };
    // Only the bank and the payment method have something to do on the instalments when they are
    // emptied, hence the extra handler in their rows.
    CollegaCampi(form_, t_.sorgente,
                 {{&c.comuni.Label13, &c.banca, {"Banca_ID"}, &banca, senzaBanca},
                  {&c.comuni.Label14, &c.modalita, {"ModPagamento_Id"}, &modalita, senzaModalita},
                  {&c.etichette.porto, &c.porto, {"Porto_ID"}, &porto},
                  {&c.etichette.aspetto, &c.aspetto, {"Aspetto_ID"}, &aspetto},
                  {&c.etichette.vettore, &c.vettore, {"Personale_ID"}, &vettore},
                  {&c.etichette.tipoTrasporto, &c.tipoTrasporto, {"Vettore_ID"}, &trasporto}});
    // The user has just touched the method, so a document that cannot be calculated is always
    // reported here.
    c.modalita.onClick = [this] { generaScadenze(true); };
    c.banca.onClick = [this] { bancaScelta(); };
    // Enter and the arrows do nothing in the customer lookup of some kinds.
    if (t_.clienteSenzaFrecce) {
        // The handler already on the lookup is moved into the new one, which swallows three keys
        // and passes the others on. It must therefore be in place before this point, which is why
        // collega calls collegaBarra first.
        auto svuota = std::move(c.cliente.onKeyDown);
        c.cliente.onKeyDown = [svuota](ui::Key& key, ui::ShiftState s) {
            if (key == ui::Key::Enter || key == ui::Key::Up || key == ui::Key::Down) {
                // Setting the key to None, besides returning, tells whoever handles it next that
                // there is nothing left to act on.
                key = ui::Key::None;
                return;
            }
            svuota(key, s);
        };
    }
}

bool EditorFatturazione::presente() const { return t_.testata.active() && !t_.testata.isEmpty(); }

// Takes for granted that testata has a current row; presente() is the test for that.
long long EditorFatturazione::id() const { return t_.testata.fieldByName("Id").asLargeInt(); }

bool EditorFatturazione::duplicaPrimaNota() const { return Opzione("DuplicaFatturazioneInPrimaNota"); }

void EditorFatturazione::avvisa(const std::string& testo) {
    form_.application().messageBox(testo, "Messaggio di avviso", ui::MB_OK | ui::MB_ICONWARNING);
}

void EditorFatturazione::mostra(bool nuovo) {
    if (!presente()) return;
    // Each showing starts with the checks on, whatever an earlier use of the editor left in the
    // flag.
    senzaControlli = false;
    documento_.mostra(nuovo);
    // The shared editor is shown modally, so this runs once it has been closed and leaves Table1
    // restricted to the rows not marked Annullato.
    form_DB->Table1.setFilter("Annullato = false");
}

// Nothing is returned: callers learn the outcome from salvataggio_.failed, as indietro does, or
// from form_.modified, as generaScadenze does.
void EditorFatturazione::salva() { SalvaTestataDocumento(form_, salvataggio_, senzaControlli, t_.controlli); }

void EditorFatturazione::indietro() {
    if (form_.modified) salva();
    if (!salvataggio_.failed) form_.close();
}

// Goes to the archive directly instead of through salva, so neither the checks nor senzaControlli
// play a part. It is also false when no document is present, as the store is then not attempted.
bool EditorFatturazione::registra() { return presente() && SalvaRecord(t_.testata, "Id"); }

// Needed after work done in the archive by Id, such as generating the instalments: the open
// queries still hold what they read before it.
void EditorFatturazione::rileggi() {
    t_.testata.refresh();
    if (scadenze().active()) scadenze().requery();
}

void EditorFatturazione::primaNota() {
    // The button does nothing, without a message, unless the duplication into prima nota is on and
    // the document carries a Finanzia_id above zero.
    if (!presente() || !duplicaPrimaNota() || t_.testata.fieldByName("Finanzia_id").asLargeInt() <= 0) return;
    // The cash book is looked up by name and by what it offers, so this editor does not depend on
    // its class; when no form answers, the user is told the function is not available.
    auto* cassa = findFormOffering<CashBookCard>(form_.application(), "CassaDettaglio");
    if (!cassa) return FunzioneNonDisponibile(form_.application());
    cassa->showDocumentEntries(t_.notaCredito ? "2" : "1", id());
}

void EditorFatturazione::esportaXml() {
    // The export receives saving as a callback together with a way to ask whether it was refused,
    // so it can store the document through the same checks as Salva. progressivo_ is dereferenced
    // here and is null until collega has run.
    einvoice::EsportaFatturaElettronica({.editor = form_,
                                         .testata = t_.testata,
                                         .righe = t_.righe,
                                         .progressivo = *progressivo_,
                                         .pagine = pagine_,
                                         .primaPagina = testata_,
                                         .salva = [this] { salva(); },
                                         .salvataggioRifiutato = [this] { return salvataggio_.failed; },
                                         .notaCredito = t_.notaCredito});
}

void EditorFatturazione::ricalcola() { documento_.righe.ricalcola(); }

void EditorFatturazione::generaScadenze(bool avvisaSenzaModalita) {
    if (!presente()) return;
    // The instalments are made from the stored document: it is stored first, without the checks.
    form_.modified = true;
    // The flag is raised only around this one store and lowered straight after, so that the next
    // Salva is checked again.
    senzaControlli = true;
    salva();
    senzaControlli = false;
    // `modified` was forced on just above, so finding it still on means the header was not stored.
    // Going on would make instalments from the old row in the archive.
    if (form_.modified) return;  // the archive refused the header, and said why
    try {
        // The instalments are rebuilt from what the archive holds for this Id, not from the fields
        // on screen. In each of the three outcomes the queries are read again before any message,
        // so the user sees the real state while the box is open.
        const EsitoScadenze esito = GeneraScadenzeEPrimaNotaFattura(form_DB->Connessione, id(), ModoScadenze::Rigenera,
                                                                    duplicaPrimaNota(), t_.notaCredito);
        rileggi();
        if (!esito.avviso.empty()) avvisa(esito.avviso);
    } catch (const DocumentoNonCalcolabile& e) {
        rileggi();
        // With no payment method and avvisaSenzaModalita false, the document is simply not ready
        // yet and nothing is said. With a ModPagamento_Id of 5, for example, the reason is told
        // whatever the argument, because a method was there and still gave no instalments.
        if (avvisaSenzaModalita || t_.testata.fieldByName("ModPagamento_Id").asLargeInt() > 0) avvisa(e.what());
    } catch (const db::DatabaseError& e) {
        rileggi();
        errore(form_.application(), std::string("Le scadenze non sono state generate:\n") + e.what());
    }
    // The store above skipped the checks and cleared the flag. Kinds that ask for it are marked
    // modified again, so that leaving the editor goes through salva with its checks.
    if (t_.modificataDopoCalcolo) form_.modified = true;
}

void EditorFatturazione::bancaScelta() {
    if (!presente()) return;
    // The instalments get the bank in the archive at once, while the header only becomes modified
    // and waits for its own save. An emptied bank takes the same path with 0, from the handler in
    // collegaRicerche.
    AggiornaBancaScadenze(banca_->keyValue().asInteger(), static_cast<int>(id()));
    form_.modified = true;
}

// Runs when the date, the number or the series loses the focus, and reads the boxes instead of the
// fields, so what was just typed is what gets compared. The series comes through a function
// because each editor may use a different kind of control for it. Invoices and credit notes are
// passed as separate kinds of document.
void EditorFatturazione::controllaData() {
    documento_.controllaData(t_.notaCredito ? DocumentoOrdinato::NotaCredito : DocumentoOrdinato::Fattura,
                             data_->text(), numero_->text(), serie_());
}

// The lines belong to the page inside documento_, which reaches this class again through the hooks
// given in dichiarazione(); the editor keeps no line state of its own.
void EditorFatturazione::rileggiRighe(std::optional<long long> riga) { documento_.righe.rileggi(riga); }

void EditorFatturazione::eliminaRiga(bool chiedi) { documento_.righe.elimina(chiedi); }

}  // namespace sales
