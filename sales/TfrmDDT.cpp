/*
 * Sets up the editor of one transport document: the constructor describes the lines' columns and
 * the customer to documento, gives salvataggio the header query with its check, and ties the
 * header's controls to their columns. When the header is checked, controlliSuperati first brings
 * the record up to date and then tests the required fields. Leaving the series box starts a
 * separate check of the date against number and series.
 */
#include "sales/TfrmDDT.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

#include "documents/document_totals.h"
#include "documents/numbering.h"
#include "platform/db/connection.h"
#include "documents/field_spec.h"
#include "sales/ddt_voucher_lines.h"
#include "sales/sales_kinds.h"
#include "shared/Tform_DB.h"

TfrmDDT* frmDDT = nullptr;

namespace {

db::Query& ddt() { return sales::TipoDdt().queryTestata(); }

}  // namespace

// form_DB must exist by now, as its tables' addresses are taken here. The check given to
// salvataggio reads controls and runs through this form, so it must not be called until
// construction is over.
TfrmDDT::TfrmDDT(ui::Application& app)
    : ui::Form(app, sales::TipoDdt().editor),
      DBGrid1(&GroupBox1, "DBGrid1", &sales::TipoDdt().sorgenteDelleRighe()),
      salvataggio(*this, ToolBar2,
                  {.query = ddt(),
                   .body = &PageControl1,
                   .check = [this] { return controlliSuperati(); },
                   .pages = &PageControl1,
                   .firstPage = &TabSheet1}),
      documento(*this, {.documento = sales::TipoDdt().documento(
                            {.colonne = {{"Um", "Quantità", 60}, {"Codice", "Codice", 90},
                                         {"Descrizione", "Descrizione", 400}, {"ValoreTotale", "ValoreTotale", 90},
                                         {"NumeroRiga", "N°Riga", 50}, {"Note", "Note", 200}}},
                            {&form_DB->Table7, &form_DB->TableSerieFatturazione, &form_DB->TablePersonale,
                             &form_DB->TableVettore, &form_DB->TableOpzioni, &form_DB->Table12, &form_DB->TableIva}),
                        .sorgente = sales::TipoDdt().sorgenteTestata(),
                        .parte = {.copie = {{"DestinazioneMerce", "DestinazioneMerce"}}},
                        .codiceNonTrovato = sales::kCodiceNonInArchivio,
                        .titoloCodiceNonTrovato = "Messaggio di avviso",
                        .salvataggio = salvataggio,
                        .trovaConF3 = false,
                        .totaliAncheSenzaRiga = true}) {
    setCaption("Documenti di Trasporto");
    helpContext = 3100;
    clientWidth = 1111;
    clientHeight = 686;

    // The tool bar (Annulla, Salva hidden, Aiuto, Stampa, Indietro), the customer and the lines.
    documento.collega({.barra = ToolBar2,
                       .parte = DBLookupComboBox1,
                       .cercaParte = spdTrova,
                       .nuovaParte = nullptr,
                       .schedaParte = nullptr,
                       .righe = {.gruppo = GroupBox1, .barra = &ToolBar1, .elimina = spdEliminaDett,
                                 .aggiungi = spdInserisciDett, .trasporto = &SpeedButton3, .incasso = &SpeedButton25,
                                 .rigaLibera = spdArticoloNonArchivio, .modifica = spdAvantiDett,
                                 .schedaArticolo = SpeedButton4, .nuovoArticolo = SpeedButton7, .griglia = DBGrid1},
                       .codice = &Edit2,
                       .caselle = {&DBCheckBox1}});
    SpeedButton1.onClick = [this] { documento.stampa(106); };

    // The header's fields; Backspace or Delete in a lookup empties it.
    const sales::Ricerca serie{"SerieFatturazione", &form_DB->SourceSerieFatturazione, "Serie", "Serie"};
    // Go by the columns, not the variable names: this one stores an Id in Personale_ID and shows
    // Personale, while trasporto is the one that works on Vettore_ID. The three descriptions are
    // locals passed by address, so CollegaCampi has to be done with them before the constructor
    // returns.
    const sales::Ricerca vettore{"Personale_ID", &form_DB->SourcePersonale, "Id", "Personale"};
    const sales::Ricerca trasporto{"Vettore_ID", &form_DB->SourceVettore, "Id", "Descrizione"};
    // DBLookupComboBox1 and Edit2 are listed without a column because documento.collega has
    // already taken them, as the customer and as the box for the article code.
    sales::CollegaCampi(*this, sales::TipoDdt().sorgenteTestata(),
                        {{nullptr, {&DBCheckBox1, "Fatturato"}},
                         {&Label1, {&DBEdit1, "Numero"}},
                         {&Label2, {&DBEdit2, "Data"}},
                         {&Label3, {&DBEdit3, "Ora"}},
                         {&Label4, &DBSerie, {"SerieFatturazione"}, &serie},
                         {&Label5, &DBLookupComboBox1},
                         {&Label6, {&DBMemo2, "DestinazioneMerce"}},
                         {&Label7, &DBLookupComboBox4, {"Personale_ID"}, &vettore},
                         {&Label8, &DBLookupComboBox2, {"Vettore_ID"}, &trasporto},
                         {&Label9, {&DBEdit15, "Natura"}},
                         {&Label10, {&DBEdit14, "Qualita"}},
                         {&Label11, {&DBEdit16, "Quantita"}},
                         {&Label12, {&DBEdit8, "ImportoMarcaBollo"}},
                         {&Label13, {&DBEdit4, "Note"}},
                         {&Label14, {&TotImp, "TotImponibile"}},
                         {&Label15, {&TotImposta, "TotImposta"}},
                         {&Label16, {&TotFattura, "TotDDT"}},
                         {&Label17, &Edit2}});
    // The header's tab order: "Fatturato" first, the goods' box after the transport type.
    int ordine = 0;
    // Positions count from 0, and GroupBox2 takes a single one: it gets 10 and DBEdit8 gets 11,
    // however many controls the box holds.
    for (ui::Control* c : std::initializer_list<ui::Control*>{&DBCheckBox1, &DBEdit1, &DBEdit2, &DBEdit3, &DBSerie,
                                                             &DBLookupComboBox1, &spdTrova, &DBMemo2,
                                                             &DBLookupComboBox4, &DBLookupComboBox2, &GroupBox2,
                                                             &DBEdit8, &DBEdit4, &TotImp, &TotImposta, &TotFattura})
        c->tabOrder = ordine++;
    // Ticked and cleared stand for these two texts in the Fatturato column, so changing them means
    // converting the stored rows too.
    DBCheckBox1.valueChecked = "True";
    DBCheckBox1.valueUnchecked = "False";
    DBMemo2.bounds.width = 400;
    DBMemo2.bounds.height = 60;
    DBEdit4.bounds.width = 400;

    // Runs at each exit from the box, whether or not the series changed, and reads the three texts
    // as they stand at that moment. No result is used here, so this handler does not itself keep
    // the user in the box.
    DBSerie.onExit = [this] {
        documento.controllaData(sales::DocumentoOrdinato::Ddt, DBEdit2.text(), DBEdit1.text(), DBSerie.text());
    };
}

bool TfrmDDT::controlliSuperati() {
    // Comes before the list because the conditions in it are worked out while the list is being
    // built; edits still pending in the controls should have reached the record by then.
    ddt().updateRecord();
    // Each entry holds the condition that makes it fail, the control concerned and the message.
    // All five conditions are evaluated before the call, so the function receives finished results
    // and not tests to repeat. Only emptiness is tested: a quantity of "0" passes, since its text
    // is not empty. The series is not among the required fields, so a document without one gets
    // through this check.
    return sales::ControlliTestataSuperati(
        *this, PageControl1, TabSheet1,
        {{DBEdit1.text().empty(), &DBEdit1, "Attenzione manca il numero del D.D.T."},
         {DBEdit2.text().empty(), &DBEdit2, "Attenzione manca la data del D.D.T."},
         {DBLookupComboBox1.text().empty(), &DBLookupComboBox1,
          "Attenzione manca il Cliente destinatario della merce"},
         {DBEdit15.text().empty(), &DBEdit15, "Attenzione manca la natura della merce da trasportare"},
         {DBEdit16.text().empty(), &DBEdit16, "Attenzione manca la Quantità della merce"}});
}
