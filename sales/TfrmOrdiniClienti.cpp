#include "sales/TfrmOrdiniClienti.h"

#include <initializer_list>
#include <utility>

#include "documents/document_totals.h"
#include "platform/db/connection.h"
#include "documents/field_spec.h"
#include "sales/quote_order_lines.h"
#include "shared/Tform_DB.h"

TfrmOrdiniClienti* frmOrdiniClienti = nullptr;

namespace {

db::Query& ordine() { return form_DB->TableOrdiniClientiTestata; }

}  // namespace

TfrmOrdiniClienti::TfrmOrdiniClienti(ui::Application& app)
    : ui::Form(app, "frmOrdiniClienti"),
      DBEdit2(&TabSheet1, "DBEdit2", &form_DB->SourceOrdiniClientiTestata, "Numero"),
      DBEdit6(&TabSheet1, "DBEdit6", &form_DB->SourceOrdiniClientiTestata, "NumeroInterno"),
      DBEdit1(&TabSheet1, "DBEdit1", &form_DB->SourceOrdiniClientiTestata, "Data"),
      DBEdit7(&TabSheet1, "DBEdit7", &form_DB->SourceOrdiniClientiTestata, "CodiceCig"),
      DBEdit8(&TabSheet1, "DBEdit8", &form_DB->SourceOrdiniClientiTestata, "CodiceCup"),
      DBEdit9(&TabSheet1, "DBEdit9", &form_DB->SourceOrdiniClientiTestata, "CodiceCommessaConvenzione"),
      DBEdit10(&TabSheet1, "DBEdit10", &form_DB->SourceOrdiniClientiTestata, "Note"),
      DBEdit5(&TabSheet1, "DBEdit5", &form_DB->SourceOrdiniClientiTestata, "TotImponibile"),
      DBEdit4(&TabSheet1, "DBEdit4", &form_DB->SourceOrdiniClientiTestata, "TotImposta"),
      DBEdit11(&TabSheet1, "DBEdit11", &form_DB->SourceOrdiniClientiTestata, "ImportoMarcaBollo"),
      DBEdit3(&TabSheet1, "DBEdit3", &form_DB->SourceOrdiniClientiTestata, "TotaleOrdine"),
      DBCheckBox1(&TabSheet1, "DBCheckBox1", &form_DB->SourceOrdiniClientiTestata, "Fatturato", "Fatturato"),
      DBGrid2(&GroupBox1, "DBGrid2", &form_DB->SourceOrdiniClientiRighe),
      salvataggio(*this, ToolBar2,
                  {.query = ordine(),
                   .body = &PageControl1,
                   .check = [this] { return controlliSuperati(); },
                   .beforePost =
                       [] {
                           db::Query& o = ordine();
                           if (!o.fieldByName("Storico").isNull()) return;
                           o.edit();
                           o.fieldByName("Storico").setAsBoolean(StoricoAttivo);
                       },
                   .pages = &PageControl1,
                   .firstPage = &TabSheet1}),
      documento(*this, {.documento = {.testata = ordine(),
                                      .righe = form_DB->TableOrdiniClientiRighe,
                                      .linee = {.tabella = sales::RigheOrdineCliente(),
                                                .editor = "frmModificaOrdiniClientiRighe",
                                                .codiceRigaLibera = "00000",
                                                .descrizioneBreve = true},
                                      .lista = "frmGrigliaOrdiniClienti",
                                      .totali =
                                          [](db::Connection& c, long long id) {
                                              sales::RicalcolaTotaliOrdineCliente(c, id, sales::LeggiOpzioniTotali(c));
                                          },
                                      .elenchi = {&form_DB->Table7, &form_DB->TableOpzioni, &form_DB->Table1}},
                        .sorgente = form_DB->SourceOrdiniClientiTestata,
                        .codiceNonTrovato = "Codice non trovato!!!",
                        .titoloCodiceNonTrovato = "Errore di ricerca",
                        .salvataggio = salvataggio}) {
    setCaption("Ordini Clienti");
    helpContext = 13500;
    clientWidth = 900;
    clientHeight = 560;

    // The tool bar (Annulla, Salva hidden, Aiuto, Stampa, Indietro), the customer and the lines.
    documento.collega({.barra = ToolBar2,
                       .parte = DBLookupComboBox1,
                       .cercaParte = spdTrova,
                       .nuovaParte = &SpeedButton3,
                       .schedaParte = &SpeedButton1,
                       .righe = {GroupBox1, &ToolBar1, spdEliminaDett, spdInserisciDett, nullptr, nullptr,
                                 spdArticoloNonArchivio, spdAvantiDett, SpeedButton4, SpeedButton7, DBGrid2},
                       .codice = &Edit1,
                       .caselle = {&DBCheckBox1}});
    SpeedButton2.onClick = [this] { documento.stampa(89); };

    sales::CollegaCampi(*this, ordine(),
                        {{&Label1, &DBEdit2},
                         {&Label2, &DBEdit6},
                         {&Label3, &DBEdit1},
                         {&Label4, &DBLookupComboBox1},
                         {&Label5, &DBEdit7},
                         {&Label6, &DBEdit8},
                         {&Label7, &DBEdit9},
                         {&Label8, &DBEdit10},
                         {&Label9, &DBEdit5},
                         {&Label10, &DBEdit4},
                         {&Label11, &DBEdit11},
                         {&Label12, &DBEdit3},
                         {&Label13, &Edit1}});
    DBEdit10.bounds.width = 500;
    DBEdit9.bounds.width = 300;

    // The lines.
    PopupMenu1.SalvaGriglia1.caption = "Salva la Griglia";
    DBGrid2.addColumn("Codice", "Codice", 90);
    DBGrid2.addColumn("Descrizione", "Descrizione", 300);
    DBGrid2.addColumn("Um", "Quantità", 60);
    DBGrid2.addColumn("ValoreUnitario", "Val. Unitario", 100);
    DBGrid2.addColumn("Sconto", "Sconto", 60);
    DBGrid2.addColumn("AliquotaIva", "Iva", 50);
    DBGrid2.addColumn("NumeroRiga", "N°Riga", 50);
    DBGrid2.addColumn("ValoreTotale", "Prezzo Totale", 90);
}

void TfrmOrdiniClienti::showOrder(bool fresh) { documento.mostra(fresh); }

bool TfrmOrdiniClienti::controlliSuperati() {
    ordine().updateRecord();
    return documento.controlli(
        {{DBEdit2.text().empty(), &DBEdit2, "Attenzione: è necessario salvare il numero di Ordine!!!"},
         {DBEdit6.text().empty(), &DBEdit6, "Attenzione: è necessario salvare il numero interno di Ordine!!!"},
         {DBEdit1.text().empty(), &DBEdit1, "Attenzione: è necessario salvare la data di Ordine!!!"},
         {DBLookupComboBox1.text().empty(), &DBLookupComboBox1, "Attenzione: è necessario salvare il Cliente!!!"}},
        "Messaggio di Avviso!!");
}
