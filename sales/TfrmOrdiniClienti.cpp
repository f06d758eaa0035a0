/*
 * Wires the order editor together: the constructor binds the controls to fields of the header
 * query and hands them to two helpers, salvataggio for saving and documento for the customer, the
 * lines and printing. Both work on the header that sales::TipoOrdineCliente() supplies, so they
 * share its current row. Saving calls back into controlliSuperati, which puts the required fields
 * to documento, and into a hook that fills in Storico. showOrder goes straight to documento
 * without looking an order up, so the row must be positioned beforehand.
 */
#include "sales/TfrmOrdiniClienti.h"

#include <initializer_list>
#include <utility>

#include "documents/document_totals.h"
#include "platform/db/connection.h"
#include "documents/field_spec.h"
#include "sales/quote_order_lines.h"
#include "sales/sales_kinds.h"
#include "shared/Tform_DB.h"

// The constructor does not set this pointer: whoever creates the form must, and it is null until
// then.
TfrmOrdiniClienti* frmOrdiniClienti = nullptr;

namespace {

// Asked of the order kind at each use instead of being kept, so the save hook, the checks and the
// constructor share one way to the header.
db::Query& ordine() { return sales::TipoOrdineCliente().queryTestata(); }

}  // namespace

// Members are built in the order the header declares them, not in the order written here: the
// controls come before salvataggio, and salvataggio before documento, which takes it. The check
// lambda reaches documento, so it must not run until construction is over. form_DB is dereferenced
// for the tables, so it must exist before this form does. A column entry gives field, title and
// width.
TfrmOrdiniClienti::TfrmOrdiniClienti(ui::Application& app)
    : ui::Form(app, sales::TipoOrdineCliente().editor),
      DBGrid2(&GroupBox1, "DBGrid2", &sales::TipoOrdineCliente().sorgenteDelleRighe()),
      salvataggio(*this, ToolBar2,
                  {.query = ordine(),
                   .body = &PageControl1,
                   .check = [this] { return controlliSuperati(); },
                   .beforePost =
                       [] {
                           db::Query& o = ordine();
                           // Only a null Storico is filled in. An order that already holds true or
                           // false keeps it, even if StoricoAttivo has changed since.
                           if (!o.fieldByName("Storico").isNull()) return;
                           o.edit();
                           o.fieldByName("Storico").setAsBoolean(StoricoAttivo);
                       },
                   .pages = &PageControl1,
                   .firstPage = &TabSheet1}),
      documento(*this, {.documento = sales::TipoOrdineCliente().documento(
                            {.colonne = {{"Codice", "Codice", 90}, {"Descrizione", "Descrizione", 300},
                                         {"Um", "Quantità", 60}, {"ValoreUnitario", "Val. Unitario", 100},
                                         {"Sconto", "Sconto", 60}, {"AliquotaIva", "Iva", 50},
                                         {"NumeroRiga", "N°Riga", 50}, {"ValoreTotale", "Prezzo Totale", 90}},
                             .codiceRigaLibera = "00000",
                             .descrizioneBreve = true},
                            {&form_DB->Table7, &form_DB->TableOpzioni, &form_DB->Table1}),
                        .sorgente = sales::TipoOrdineCliente().sorgenteTestata(),
                        .codiceNonTrovato = "Codice non trovato!!!",
                        .titoloCodiceNonTrovato = "Errore di ricerca",
                        .salvataggio = salvataggio}) {
    setCaption("Ordini Clienti");
    helpContext = 13500;
    clientWidth = 900;
    clientHeight = 560;

    // A row pairs a label with its control and, where one is bound here, the field. Label4 and
    // Label13 come without a field: the combo box goes to documento as the customer, and Edit1
    // goes to it as the code box. The check box has its own caption, hence the null label.
    sales::CollegaCampi(*this, sales::TipoOrdineCliente().sorgenteTestata(),
                        {{&Label1, {&DBEdit2, "Numero"}},
                         {&Label2, {&DBEdit6, "NumeroInterno"}},
                         {&Label3, {&DBEdit1, "Data"}},
                         {&Label4, &DBLookupComboBox1},
                         {&Label5, {&DBEdit7, "CodiceCig"}},
                         {&Label6, {&DBEdit8, "CodiceCup"}},
                         {&Label7, {&DBEdit9, "CodiceCommessaConvenzione"}},
                         {&Label8, {&DBEdit10, "Note"}},
                         {&Label9, {&DBEdit5, "TotImponibile"}},
                         {&Label10, {&DBEdit4, "TotImposta"}},
                         {&Label11, {&DBEdit11, "ImportoMarcaBollo"}},
                         {&Label12, {&DBEdit3, "TotaleOrdine"}},
                         {nullptr, {&DBCheckBox1, "Fatturato"}},
                         {&Label13, &Edit1}});

    // The tool bar (Annulla, Salva hidden, Aiuto, Stampa, Indietro), the customer and the lines.
    documento.collega({.barra = ToolBar2,
                       .parte = DBLookupComboBox1,
                       .cercaParte = spdTrova,
                       .nuovaParte = &SpeedButton3,
                       .schedaParte = &SpeedButton1,
                       .righe = {.gruppo = GroupBox1, .barra = &ToolBar1, .elimina = spdEliminaDett,
                                 .aggiungi = spdInserisciDett, .rigaLibera = spdArticoloNonArchivio,
                                 .modifica = spdAvantiDett, .schedaArticolo = SpeedButton4,
                                 .nuovoArticolo = SpeedButton7, .griglia = DBGrid2},
                       .codice = &Edit1,
                       .caselle = {&DBCheckBox1}});
    SpeedButton2.onClick = [this] { documento.stampa(89); };

    DBEdit10.bounds.width = 500;
    DBEdit9.bounds.width = 300;

    PopupMenu1.SalvaGriglia1.caption = "Salva la Griglia";
}

void TfrmOrdiniClienti::showOrder(bool fresh) { documento.mostra(fresh); }

bool TfrmOrdiniClienti::controlliSuperati() {
    // Must come before the tests below, so that they run after the record and its controls have
    // been brought into line.
    ordine().updateRecord();
    // A row holds the failure flag, the control at fault and its message. The flags are all worked
    // out before the call: with only the date and the customer blank they are false, false, true,
    // true.
    return documento.controlli(
        {{DBEdit2.text().empty(), &DBEdit2, "Attenzione: è necessario salvare il numero di Ordine!!!"},
         {DBEdit6.text().empty(), &DBEdit6, "Attenzione: è necessario salvare il numero interno di Ordine!!!"},
         {DBEdit1.text().empty(), &DBEdit1, "Attenzione: è necessario salvare la data di Ordine!!!"},
         {DBLookupComboBox1.text().empty(), &DBLookupComboBox1, "Attenzione: è necessario salvare il Cliente!!!"}},
        "Messaggio di Avviso!!");
}
