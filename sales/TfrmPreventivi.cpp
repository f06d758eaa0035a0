/*
 * Builds the quote editor by describing it to two helpers: salvataggio looks after saving the
 * header, documento after the customer, the lines, the totals and printing. The constructor first
 * binds the labels and boxes to the header's fields, then gives documento the buttons and the grid
 * it is to run. Both helpers use the header query of sales::TipoPreventivo(), so they act on the
 * same current row. When a save is checked, controlliSuperati passes the state of the required
 * boxes to documento and returns its verdict.
 */
#include "sales/TfrmPreventivi.h"

#include <initializer_list>
#include <utility>

#include "documents/document_totals.h"
#include "platform/db/connection.h"
#include "documents/field_spec.h"
#include "sales/quote_order_lines.h"
#include "sales/sales_kinds.h"
#include "shared/Tform_DB.h"

// Null until the code that creates the form assigns it; the constructor does not do so.
TfrmPreventivi* frmPreventivi = nullptr;

namespace {

// One way to the header for both the save settings and the checks, asked of the quote kind at each
// use.
db::Query& preventivo() { return sales::TipoPreventivo().queryTestata(); }

}  // namespace

// documento takes salvataggio, so it is built second, and form_DB must exist before either. The
// scelto handler reads the options afresh each time it runs, so a changed setting counts from the
// next customer chosen. With ritenutaAcconto on, RitAccontoAziende becomes true for a customer
// whose Iva is filled and false for an empty Iva, replacing the earlier value; with it off, the
// field is left alone.
TfrmPreventivi::TfrmPreventivi(ui::Application& app)
    : ui::Form(app, sales::TipoPreventivo().editor),
      DBGrid1(&GroupBox1, "DBGrid1", &sales::TipoPreventivo().sorgenteDelleRighe()),
      salvataggio(*this, ToolBar2,
                  {.query = preventivo(),
                   .body = &PageControl1,
                   .check = [this] { return controlliSuperati(); },
                   .pages = &PageControl1,
                   .firstPage = &TabSheet1}),
      documento(*this, {.documento = sales::TipoPreventivo().documento(
                            {.colonne = {{"Um", "Quantità", 60}, {"Codice", "Codice", 90},
                                         {"Descrizione", "Descrizione", 300}, {"Reparto", "Reparto", 90},
                                         {"ValoreUnitario", "Val. Unitario", 100}, {"Sconto", "Sconto", 60},
                                         {"NumeroRiga", "N°Riga", 50}, {"ValoreTotale", "Prezzo Finale", 90}},
                             .codiceRigaLibera = "00000",
                             .descrizioneBreve = true},
                            {&form_DB->Table7, &form_DB->TableOpzioni, &form_DB->Table1}),
                        .sorgente = sales::TipoPreventivo().sorgenteTestata(),
                        .parte = {.scelto =
                                        [](db::Query& t, db::Query& cliente) {
                                            // A customer with a VAT number bears the withholding tax.
                                            if (sales::LeggiOpzioniTotali(form_DB->Connessione).ritenutaAcconto)
                                                t.fieldByName("RitAccontoAziende")
                                                    .setAsBoolean(!cliente.fieldByName("Iva").asString().empty());
                                        }},
                        .codiceNonTrovato = sales::kCodiceNonInArchivio,
                        .titoloCodiceNonTrovato = "Messaggio di avviso",
                        .salvataggio = salvataggio}) {
    setCaption("Preventivi");
    helpContext = 2100;
    clientWidth = 900;
    clientHeight = 560;

    // TotalePreventivo is bound twice, to DBEdit1 on the header page and to DBText1 above the
    // lines, so the total can be seen from both pages. The customer's combo box and Edit2 have no
    // field here because documento receives them below as customer and code box. Check boxes carry
    // their own caption and so have no label.
    sales::CollegaCampi(*this, sales::TipoPreventivo().sorgenteTestata(),
                        {{&Label1, {&DBEdit2, "Numero"}},
                         {&Label2, {&DBEdit3, "Data"}},
                         {&Label3, &DBLookupComboBox2},
                         {&Label4, {&DBEdit5, "TotImponibile"}},
                         {&Label5, {&DBEdit4, "TotImposta"}},
                         {&Label6, {&DBEdit9, "RitenutaAcconto"}},
                         {&Label7, {&DBEdit8, "ImportoMarcaBollo"}},
                         {&Label8, {&DBEdit1, "TotalePreventivo"}},
                         {&Label9, {&DBEdit6, "Note"}},
                         {nullptr, {&DBCheckBox6, "RitAccontoAziende"}},
                         {nullptr, {&DBCheckBox1, "Fatturato"}},
                         {&Label10, {&DBText1, "TotalePreventivo"}},
                         {&Label11, &Edit2}});

    // The tool bar (Annulla, Salva hidden, Aiuto, Stampa, St. Metà, Indietro), the customer and the lines.
    documento.collega({.barra = ToolBar2,
                       .parte = DBLookupComboBox2,
                       .cercaParte = spdTrova,
                       .nuovaParte = &SpeedButton1,
                       .schedaParte = &SpeedButton4,
                       .righe = {.gruppo = GroupBox1, .barra = &ToolBar1, .elimina = spdEliminaDett,
                                 .aggiungi = spdInserisciDett, .rigaLibera = spdArticoloNonArchivio,
                                 .modifica = spdAvantiDett, .schedaArticolo = SpeedButton5,
                                 .nuovoArticolo = SpeedButton7, .griglia = DBGrid1},
                       .codice = &Edit2,
                       .caselle = {&DBCheckBox6, &DBCheckBox1}});
    // Both print buttons call the same stampa and differ only in the code they pass: this one uses
    // the quote kind's own, the next a fixed one.
    SpeedButton3.onClick = [this] { documento.stampa(sales::TipoPreventivo().codiceStampa); };
    SpeedButton6.onClick = [this] { documento.stampa(6); };

    DBEdit6.bounds.width = 500;
}

// Does not search for the quote: the header query must already stand on the row to be shown.
void TfrmPreventivi::showQuote(bool fresh) { documento.mostra(fresh); }

bool TfrmPreventivi::controlliSuperati() {
    // Comes before the boxes are read, so that the tests run after the record and its controls
    // have been brought into line.
    preventivo().updateRecord();
    // True in the first place of a row means that the box is empty and the check has failed. With
    // only the customer missing the flags are false, false, true. The totals are not among the
    // required fields.
    return documento.controlli(
        {{DBEdit2.text().empty(), &DBEdit2, "Attenzione manca il numero di preventivo"},
         {DBEdit3.text().empty(), &DBEdit3, "Attenzione manca la data del preventivo"},
         {DBLookupComboBox2.text().empty(), &DBLookupComboBox2, "Attenzione manca il cliente del preventivo"}},
        "Messaggio di errore");
}
