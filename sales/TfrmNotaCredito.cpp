/*
 * Edits one credit note on tabbed pages bound to the current row of TableNotaCredito. salvataggio
 * looks after saving and the change of page, documento after the work shared with the invoice
 * editor, and this form gives them its description, controls and checks through tipo(),
 * controlli() and the two check methods. Button3Click picks the reference invoice and saves it
 * with the note; btnImportaClick then copies that invoice's lines in the database and reads the
 * note again. The modified flag ties these steps together, since an import must not start from a
 * note with unsaved changes.
 */
#include "sales/TfrmNotaCredito.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

#include "documents/document_totals.h"
#include "documents/field_spec.h"
#include "documents/header_checks.h"
#include "documents/instalments.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "sales/TfrmTrovaFattura.h"
#include "sales/credit_note_import.h"
#include "sales/credit_note_lines.h"
#include "sales/invoice_recalc.h"
#include "shared/Tform_DB.h"

TfrmNotaCredito* frmNotaCredito = nullptr;

namespace {

db::Query& nota() { return form_DB->TableNotaCredito; }

// The order matters: isEmpty() is asked only of an open query. The button handlers call this
// before they touch a field.
bool notaPresente() { return nota().active() && !nota().isEmpty(); }

void avvisa(ui::Application& app, const std::string& testo) {
    app.messageBox(testo, "Messaggio di avviso", ui::MB_OK | ui::MB_ICONWARNING);
}
void errore(ui::Application& app, const std::string& testo) {
    app.messageBox(testo, "Messaggio di errore", ui::MB_OK | ui::MB_ICONERROR);
}

const char* const kTitoloPagine = "Messaggio di Avviso!!";

}  // namespace

// The base ControlliComuniFatturazione comes before the members because the pages and labels take
// its controls as parents. salvataggio must be declared before documento, which receives it.
// tipo() already runs in this list, so it may hand over queries and capture this, but must not
// read controls of the form.
TfrmNotaCredito::TfrmNotaCredito(ui::Application& app)
    : ui::Form(app, "frmNotaCredito"),
      ControlliComuniFatturazione(static_cast<ui::Form&>(*this)),
      DBGrid1(&GroupBox2, "DBGrid1", &form_DB->SourceNCRighe),
      salvataggio(*this, ToolBar1,
                  {.query = nota(),
                   .body = &PageControl1,
                   .beforePost =
                       [] {
                           // The row is put into edit mode first so that both fields can be
                           // assigned. They get the same values at each save, whatever the row
                           // held before.
                           db::Query& n = nota();
                           n.edit();
                           n.fieldByName("FattNota").setAsBoolean(true);
                           n.fieldByName("Carico").setAsBoolean(false);
                       },
                   .pages = &PageControl1,
                   .firstPage = &TabSheet1,
                   .saveFirst = [this] { return controlloPagine(); }}),
      documento(*this, salvataggio, PageControl1, TabSheet1, tipo()) {
    // Each page's controls, the shared ones among them, in the order they are laid out.
    sales::Disponi(TabSheet1, {&Label1, &DBEdit1, &Label2, &DBEdit2, &Label3, &DBEdit15, &Label11, &DBEdit9, &Label12,
                               &DBEdit10, &DBCheckBox2, &DBCheckBox3, &Label4, &DBLookupComboBox3, &SpeedButton4,
                               &SpeedButton2, &spdTrova, &GroupBox3, &GroupBox1, &Label9, &DBEdit8, &Label10, &DBEdit7,
                               &DBCheckBox1, &Label5, &DBEdit3, &Label6, &DBEdit4, &Label7, &DBEdit6, &Label8,
                               &DBEdit5});
    sales::Disponi(GroupBox1, {&Label13, &DBLookupComboBox4, &Label14, &DBLookupComboBox6, &Panel1, &Label29,
                               &DBGrid3});
    sales::Disponi(GroupBox2, {&Label19, &DBText4, &Label20, &DBText5, &spdEliminaDett, &spdInserisciDett,
                               &spdArticoloNonArchivio, &spdAvantiDett, &Label15, &Edit1, &SpeedButton14,
                               &SpeedButton13, &DBGrid1});
    sales::Disponi(TabSheet2, {&GroupBox2});
    sales::Disponi(GroupBox6, {&Label21, &DBLookupComboBox7, &SpeedButton7, &SpeedButton8, &Label22, &DBLookupComboBox8,
                               &SpeedButton9, &SpeedButton11, &Label23, &DBLookupComboBox10, &Label24,
                               &DBLookupComboBox9, &SpeedButton15, &SpeedButton16, &DBCheckBox4, &Label25, &DBEdit11,
                               &Label26, &DBEdit12});
    sales::Disponi(TabSheet3, {&GroupBox6});
    sales::Disponi(GroupBox11, {&spdEliminaAllegato, &spdInserisciAllegato, &spdModificaAllegato, &DBGrid4});
    sales::Disponi(TabSheet4, {&GroupBox11});
    sales::Disponi(GroupBox10, {&Label27, &DBEdit13, &Label28, &DBEdit14, &DBCheckBox5, &DBCheckBox8});
    sales::Disponi(TabSheet5, {&GroupBox10});
    setCaption("Note di Credito");
    helpContext = 5100;
    clientWidth = 1000;
    clientHeight = 640;
    // Closed by its frame, the note is neither checked nor saved: what was typed and not saved is dropped, so
    // that no later post writes it unchecked.
    onCloseQuery = [this](bool&) {
        // Outside Browse a change is still pending and is cancelled; in Browse there is nothing to
        // drop. The bool parameter is left alone, so this handler does not hold back the closing.
        if (notaPresente() && nota().state() != db::DataSetState::Browse) nota().cancel();
        // Has to fall together with the cancelled change, or the form would go on reporting
        // unsaved input that no longer exists.
        modified = false;
    };

    // Belongs in the constructor's body: controlli() hands out references to this form's controls,
    // and by now all of them are built.
    documento.collega(controlli());
    // DBText1 and DBText4 show the same field, NCFattNumRif, so the number of the reference
    // invoice can be read on the first page and on the lines page.
    sales::CollegaCampi(*this, form_DB->SourceNotaCredito,
                        {{&Label3, {&DBEdit15, "SerieFatturazione"}},
                         {&Label4, &DBLookupComboBox3},
                         {&Label16, {&DBText1, "NCFattNumRif"}},
                         {&Label17, {&DBText2, "NCFatSerieRif"}},
                         {&Label18, {&DBText3, "NCFattDataRif"}},
                         {&Label19, {&DBText4, "NCFattNumRif"}},
                         {&Label20, {&DBText5, "TotFattura"}},
                         {&Label29, &DBGrid3}});
    for (ui::DBText* t : {&DBText1, &DBText2, &DBText3, &DBText4, &DBText5}) t->bounds.width = 120;
    Button3.onClick = [this] { Button3Click(); };
    btnImporta.onClick = [this] { btnImportaClick(); };
}

sales::TipoFatturazione TfrmNotaCredito::tipo() {
    // The functions in this description run later, when the editor needs them. eliminaDallaLista
    // casts the list form to CreditNoteList by reference, so a form of another class ends in
    // std::bad_cast and not in a null pointer.
    return {.testata = nota(),
            .sorgente = form_DB->SourceNotaCredito,
            .righe = form_DB->TableNCRighe,
            .tabella = sales::RigheNotaCredito(),
            .editorRighe = "frmModificaNotaCreditoRighe",
            .colonneRighe = {{"Um", "Quantita", 60}, {"Codice", "Codice", 90}, {"Descrizione", "Descrizione", 300},
                             {"ValoreUnitario", "Valore Unitario", 90}, {"AliquotaIva", "Iva", 50},
                             {"Sconto", "Sconto", 60}, {"ValoreTotale", "Totale", 90}, {"NumeroRiga", "N°Riga", 50},
                             {"Note", "Note", 200}},
            .lista = "frmGrigliaNoteCredito",
            .eliminaDallaLista = [](ui::Form& l) { dynamic_cast<CreditNoteList&>(l).deleteCreditNote(false); },
            .notaCredito = true,
            .codiceStampa = 4,
            .controlli = [this] { return controlliSuperati(); },
            .totali =
                [](db::Connection& c, long long id, bool duplica) {
                    // The options are read again at each recalculation, so a changed option counts
                    // from the next one on. Only the warning text of the result goes back to the
                    // editor.
                    return sales::RicalcolaTotaliNotaCredito(c, id, sales::LeggiOpzioniTotali(c), duplica).avviso;
                },
            .elenchi = {&form_DB->Table7, &form_DB->Table5, &form_DB->TableModPaga, &form_DB->TablePorto,
                        &form_DB->TableAspetto, &form_DB->TablePersonale, &form_DB->TableVettore,
                        &form_DB->TableOpzioni, &form_DB->Table12},
            .domandaEliminaRiga = "Sei sicuro di voler eliminare il record ?",
            .modificataDopoCalcolo = true,
            .righeScelteInEditor = true,
            .codiceTenuto = true};
}

sales::ControlliFatturazione TfrmNotaCredito::controlli() {
    // serieScritta is a function because the series must be read as it stands when asked for; a
    // string taken here would keep the text the box had during construction.
    return sales::ControlliPerNome(
        *this, {.totali = SpeedButton10, .serie = DBEdit15, .serieScritta = [this] { return DBEdit15.text(); },
                .cliente = DBLookupComboBox3,
                .caselle = {&DBCheckBox1, &DBCheckBox2, &DBCheckBox3, &DBCheckBox4, &DBCheckBox5, &DBCheckBox8},
                .suggerimentoScadenze = "Modifica e visualizza le date relative alla scadenza dei pagamenti",
                .altezzaScadenze = 110, .righe = DBGrid1, .schedaAspetto = SpeedButton11,
                .nuovoVettore = SpeedButton15, .schedaVettore = SpeedButton16,
                .etichette = {.data = Label1, .numero = Label2, .totale = Label8, .colli = Label25,
                              .dataTrasporto = Label26, .causale = Label27, .note = Label28, .porto = Label21,
                              .aspetto = Label22, .vettore = Label24, .tipoTrasporto = Label23}});
}

// Has no guard of its own: the caller must first have made sure with notaPresente() that there is
// a row.
long long TfrmNotaCredito::idNota() const { return nota().fieldByName("Id").asLargeInt(); }

void TfrmNotaCredito::showCreditNote(bool fresh) {
    documento.mostra(fresh);
}

bool TfrmNotaCredito::controlliSuperati() {
    // Brings what is typed in the bound controls into the record before the checks.
    nota().updateRecord();
    // Asks for one thing more than controlloPagine(): the payment method. A note with only date,
    // number and customer can therefore leave the first page but does not pass here. The
    // conditions look at the text in the boxes, not at the record's fields.
    return sales::ControlliTestataSuperati(*this, PageControl1, TabSheet1, {
        {DBEdit1.text().empty(), &DBEdit1, "Attenzione manca la data"},
        {DBLookupComboBox6.text().empty(), &DBLookupComboBox6, "Attenzione manca la Modalità di pagamento"},
        {DBEdit2.text().empty(), &DBEdit2, "Attenzione manca il numero di nota credito"},
        {DBLookupComboBox3.text().empty(), &DBLookupComboBox3, "Attenzione manca il Cliente"},
    });
}

bool TfrmNotaCredito::controlloPagine() {
    const std::pair<bool, const char*> controlli[] = {
        {DBEdit2.text().empty(), "Attenzione: Prima di inserire le righe è necessario salvare il numero di Nota Credito!!!"},
        {DBEdit1.text().empty(), "Attenzione: Prima di inserire le righe è necessario salvare la data di Nota Credito!!!"},
        {DBLookupComboBox3.text().empty(),
         "Attenzione: Prima di inserire le righe è necessario salvare la Fattura di riferimento!!!"},
    };
    // The first missing item ends the check, so one message appears at a time. With number and
    // date both empty, only the number is asked for; the date's turn comes at the next attempt.
    for (const auto& [manca, testo] : controlli) {
        if (!manca) continue;
        application().messageBox(testo, kTitoloPagine, ui::MB_OK);
        return false;
    }
    return true;
}

void TfrmNotaCredito::Button3Click() {
    if (!notaPresente()) return;
    // The invoice is searched among those of one customer, so the customer has to be chosen first.
    if (DBLookupComboBox3.text().empty()) {
        application().messageBox("Attenzione E' necessario scegliere il Cliente prima di poter proseguire",
                                 "Messaggio di errore", ui::MB_OK);
        DBLookupComboBox3.setFocus();
        return;
    }
    // The customer may have been picked a moment ago and not be in the record yet; without this,
    // the Cliente_ID read next could be the previous one.
    nota().updateRecord();
    const long long cliente = nota().fieldByName("Cliente_ID").asLargeInt();
    const bool scelta = frmTrovaFattura->scegliFattura(cliente);
    // Raised before the outcome is looked at, so it is set even when no invoice was chosen. A
    // later import then saves the note first.
    modified = true;
    if (!scelta) return;
    // The reference goes into the note, stored by the note's own save and its checks.
    sales::ScriviFatturaRiferimento(nota(), form_DB->TableTrovaFattura);
    // Until this save the reference is only in the row being edited, where the import, which reads
    // the stored note, would not find it.
    documento.salva();
}

void TfrmNotaCredito::btnImportaClick() {
    if (!notaPresente()) return;
    nota().updateRecord();
    // Zero and negative ids both count as no reference.
    if (nota().fieldByName("NCFattIDRif").asLargeInt() <= 0) {
        application().messageBox(sales::kMancaFatturaRiferimento, "Messaggio di errore", ui::MB_OK);
        return;
    }
    // The import reads the stored note: a reference not yet stored is saved first, with its checks.
    if (modified) {
        documento.salva();
        // salva() gives its outcome through the flags: failed tells that the save was refused, and
        // modified still set that changes remain unsaved. In both cases the stored note may still
        // name another invoice, and its lines would be the ones copied, so the import stops.
        if (salvataggio.failed || modified) return;
    }
    // Declared outside the try block because its messages are shown after the re-read.
    sales::EsitoImportazione esito;
    try {
        esito = sales::ImportaRigheFattura(form_DB->Connessione, idNota(),
                                           sales::LeggiOpzioniImportazioneNotaCredito(form_DB->Connessione));
    } catch (const sales::DocumentoNonCalcolabile& e) {
        // This exception's text is shown as it is, while a database error gets an introduction
        // first. Both branches return before the re-read and leave modified as it was; other
        // exceptions pass on to the caller.
        application().messageBox(e.what(), "Messaggio di errore", ui::MB_OK);
        return;
    } catch (const db::DatabaseError& e) {
        errore(application(), std::string("Le righe non sono state importate:\n") + e.what());
        return;
    }
    // The import writes through the connection, behind the back of the open queries, so the note
    // and its lines are read again before anything is reported.
    documento.rileggi();
    documento.rileggiRighe(std::nullopt);
    // Table1 holds the stock. It is refreshed only when open and in Browse, so that an article
    // being edited elsewhere is not disturbed.
    if (form_DB->Table1.active() && form_DB->Table1.state() == db::DataSetState::Browse) form_DB->Table1.refresh();
    application().messageBox(esito.messaggio, "Messaggio di Conferma", ui::MB_OK);
    if (!esito.avviso.empty()) avvisa(application(), esito.avviso);
    // Set after the re-read so that the note counts as changed again: a second import, for
    // example, goes through the save and its checks first.
    modified = true;
}
