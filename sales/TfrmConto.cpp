/*
 * Sets up the voucher editor and leaves most of the work to two helpers: the constructor hands the
 * header query, the controls and the messages to CardSaving and EditorDocumento, then ties the
 * header's controls to their columns. Queries, data sources and the lines' table come from
 * sales::TipoBuono. Two pieces of behaviour live here: the test that must pass before the lines
 * are shown, and the insertion of a line from a typed code.
 */
#include "sales/TfrmConto.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

#include "documents/document_totals.h"
#include "platform/db/connection.h"
#include "platform/os/datetime.h"
#include "documents/field_spec.h"
#include "sales/TfrmGrigliaDocumenti.h"
#include "sales/ddt_voucher_lines.h"
#include "sales/sales_kinds.h"
#include "shared/Tform_DB.h"

TfrmConto* frmConto = nullptr;

namespace {

db::Query& buono() { return sales::TipoBuono().queryTestata(); }

const char* const kAvviso = "Messaggio di Avviso!!";

// The number AggiungiRigaDaCodice returns must be the new row's IDX in Conti: the shelf is written
// to the row with that IDX, and the same number goes back to the caller.
long long rigaDaCodice(db::Connection& c, const sales::DocumentoRighe& d, const std::string& codice) {
    const long long riga = sales::AggiungiRigaDaCodice(c, sales::TipoBuono().tabelle.righe, d, codice,
                                                       sales::LeggiOpzioniRighe(c), os::today());
    // Has to follow the insertion, because the subquery takes Articolo_ID from the stored row: a
    // row 57 with Articolo_ID 12 gets the Scaffale of the prezziar row whose Id is 12. With no
    // such article the subquery gives NULL, and Scaffale is set to NULL instead of keeping its
    // value.
    c.execute("UPDATE Conti SET Scaffale = (SELECT Scaffale FROM prezziar WHERE prezziar.Id = Conti.Articolo_ID) "
              "WHERE IDX = :riga",
              {{"riga", db::Value(riga)}});
    return riga;
}

}  // namespace

// form_DB must already exist, since the addresses of its tables are taken in the initializer list.
TfrmConto::TfrmConto(ui::Application& app)
    : ui::Form(app, sales::TipoBuono().editor),
      DBGrid2(&GroupBox1, "DBGrid2", &sales::TipoBuono().sorgenteDelleRighe()),
      salvataggio(*this, ToolBar2,
                  {.query = buono(),
                   .body = &PageControl1,
                   .pages = &PageControl1,
                   .firstPage = &TabSheet1,
                   .saveFirst =
                       [this] {
                           // An unmodified header skips the save, but failed is tested all the
                           // same, so a refusal still standing keeps the lines closed even with
                           // nothing new to store.
                           if (modified) salvataggio.save();
                           if (salvataggio.failed) return false;
                           // Asked after the save, so that it judges the state the save left. An
                           // untouched voucher skips the save and, if no document is present,
                           // stops here with the message.
                           if (!documento.documentoPresente()) {
                               application().messageBox(
                                   "Attenzione: Prima di inserire le righe è necessario salvare la Testata!!!",
                                   kAvviso, ui::MB_OK);
                               return false;
                           }
                           return true;
                       }}),
      documento(*this, {.documento = sales::TipoBuono().documento(
                            {.colonne = {{"Um", "Quantità", 60}, {"Codice", "Codice", 90},
                                         {"Descrizione", "Descrizione", 350},
                                         {"ValoreUnitario", "Valore Unitario", 90}, {"Sconto", "Sconto", 60},
                                         {"ValoreTotale", "Prezzo Finale", 90}, {"NumeroRiga", "N°Riga", 50}},
                             // A line by code also carries the article's shelf.
                             .rigaDaCodice = rigaDaCodice},
                            {&form_DB->Table7, &form_DB->TableOpzioni, &form_DB->TableIva, &form_DB->TableReparti}),
                        .sorgente = sales::TipoBuono().sorgenteTestata(),
                        .parte = {.chiave = "Cliente_Id", .nominativo = nullptr, .mostrato = "Cliente"},
                        .codiceNonTrovato = "Codice non trovato!!!",
                        .titoloCodiceNonTrovato = "Errore di ricerca",
                        .salvataggio = salvataggio,
                        .senzaDocumento = "Attenzione: Prima di inserire le righe è necessario salvare il Conto!!!",
                        .titoloSenzaDocumento = kAvviso}) {
    setCaption("Buoni");
    helpContext = 6100;
    clientWidth = 1085;
    clientHeight = 686;

    // The tool bar (Annulla, Salva hidden, Aiuto, Stampa, Indietro), the customer and the lines.
    documento.collega({.barra = ToolBar2,
                       .parte = DBLookupComboBox3,
                       .cercaParte = spdTrova,
                       .nuovaParte = &SpeedButton2,
                       .schedaParte = &SpeedButton4,
                       .righe = {.gruppo = GroupBox1, .barra = &ToolBar1, .elimina = spdEliminaDett,
                                 .aggiungi = spdInserisciDett, .trasporto = &SpeedButton18, .incasso = &SpeedButton25,
                                 .rigaLibera = spdArticoloNonArchivio, .modifica = spdAvantiDett,
                                 .schedaArticolo = SpeedButton5, .nuovoArticolo = SpeedButton7, .griglia = DBGrid2},
                       .codice = &Edit1,
                       .caselle = {&DBCheckBox1, &DBCheckBox2}});
    spdPrivacy.hint = "Stampa della Privacy";
    spdPrivacy.showHint = true;
    spdPrivacy.onClick = [this] { documento.stampa(sales::CodiceStampaBuono); };

    // The check boxes carry their own captions, hence no label. DBLookupComboBox3 and Edit1 have
    // no column here: documento handles the first as the customer, and the second takes a typed
    // article code.
    sales::CollegaCampi(*this, sales::TipoBuono().sorgenteTestata(),
                        {{nullptr, {&DBCheckBox1, "Fatturato"}},
                         {nullptr, {&DBCheckBox2, "Pagato"}},
                         {&Label1, {&DBEdit5, "Numero"}},
                         {&Label2, {&DBEdit6, "Data"}},
                         {&Label3, &DBLookupComboBox3},
                         {&Label4, {&DBEdit8, "ImportoMarcaBollo"}},
                         {&Label5, {&DBEdit1, "TotImponibile"}},
                         {&Label6, {&DBEdit3, "TotImposta"}},
                         {&Label7, {&DBEdit2, "TotFattura"}},
                         {&Label8, {&DBEdit4, "Note"}},
                         {&Label9, &Edit1}});
    int ordine = 0;
    // A control's place in this list is its tab position, counted from 0: DBCheckBox1 gets 0,
    // DBLookupComboBox3 gets 4 and DBEdit4 gets 12. Inserting one shifts those after it.
    for (ui::Control* c : std::initializer_list<ui::Control*>{&DBCheckBox1, &DBCheckBox2, &DBEdit5, &DBEdit6,
                                                             &DBLookupComboBox3, &spdTrova, &SpeedButton4,
                                                             &SpeedButton2, &DBEdit8, &DBEdit1, &DBEdit3, &DBEdit2,
                                                             &DBEdit4})
        c->tabOrder = ordine++;
    for (ui::DBCheckBox* c : {&DBCheckBox1, &DBCheckBox2}) {
        c->valueChecked = "True";
        c->valueUnchecked = "False";
    }
    DBEdit4.bounds.width = 400;

    DBGrid2.tabStop = false;
}
