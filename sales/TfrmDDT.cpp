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
#include "shared/Tform_DB.h"

TfrmDDT* frmDDT = nullptr;

namespace {

db::Query& ddt() { return form_DB->Table13; }

}  // namespace

TfrmDDT::TfrmDDT(ui::Application& app)
    : ui::Form(app, "frmDDT"),
      DBCheckBox1(&TabSheet1, "DBCheckBox1", &form_DB->Source13, "Fatturato", "Fatturato"),
      DBEdit1(&TabSheet1, "DBEdit1", &form_DB->Source13, "Numero"),
      DBEdit2(&TabSheet1, "DBEdit2", &form_DB->Source13, "Data"),
      DBEdit3(&TabSheet1, "DBEdit3", &form_DB->Source13, "Ora"),
      DBMemo2(&TabSheet1, "DBMemo2", &form_DB->Source13, "DestinazioneMerce"),
      DBEdit15(&GroupBox2, "DBEdit15", &form_DB->Source13, "Natura"),
      DBEdit14(&GroupBox2, "DBEdit14", &form_DB->Source13, "Qualita"),
      DBEdit16(&GroupBox2, "DBEdit16", &form_DB->Source13, "Quantita"),
      DBEdit8(&TabSheet1, "DBEdit8", &form_DB->Source13, "ImportoMarcaBollo"),
      DBEdit4(&TabSheet1, "DBEdit4", &form_DB->Source13, "Note"),
      TotImp(&TabSheet1, "TotImp", &form_DB->Source13, "TotImponibile"),
      TotImposta(&TabSheet1, "TotImposta", &form_DB->Source13, "TotImposta"),
      TotFattura(&TabSheet1, "TotFattura", &form_DB->Source13, "TotDDT"),
      DBGrid1(&GroupBox1, "DBGrid1", &form_DB->SourceDDTRighe),
      salvataggio(*this, ToolBar2,
                  {.query = ddt(),
                   .body = &PageControl1,
                   .check = [this] { return controlliSuperati(); },
                   .pages = &PageControl1,
                   .firstPage = &TabSheet1}),
      documento(*this, {.documento = {.testata = ddt(),
                                      .righe = form_DB->TableDDTRighe,
                                      .linee = {.tabella = sales::RigheDdt(), .editor = "frmModificaDDTRighe"},
                                      .lista = "frmGrigliaDDT",
                                      .totali =
                                          [](db::Connection& c, long long id) {
                                              sales::RicalcolaTotaliDDT(c, id, sales::LeggiOpzioniTotali(c));
                                          },
                                      .elenchi = {&form_DB->Table7, &form_DB->TableSerieFatturazione,
                                                  &form_DB->TablePersonale, &form_DB->TableVettore,
                                                  &form_DB->TableOpzioni, &form_DB->Table12, &form_DB->TableIva}},
                        .sorgente = form_DB->Source13,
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
                       .righe = {GroupBox1, &ToolBar1, spdEliminaDett, spdInserisciDett, &SpeedButton3,
                                 &SpeedButton25, spdArticoloNonArchivio, spdAvantiDett, SpeedButton4, SpeedButton7,
                                 DBGrid1},
                       .codice = &Edit2,
                       .caselle = {&DBCheckBox1}});
    SpeedButton1.onClick = [this] { documento.stampa(106); };

    // The header's fields; Backspace or Delete in a lookup empties it.
    const sales::Ricerca serie{"SerieFatturazione", &form_DB->SourceSerieFatturazione, "Serie", "Serie"};
    const sales::Ricerca vettore{"Personale_ID", &form_DB->SourcePersonale, "Id", "Personale"};
    const sales::Ricerca trasporto{"Vettore_ID", &form_DB->SourceVettore, "Id", "Descrizione"};
    sales::CollegaCampi(*this, form_DB->Source13,
                        {{&Label1, &DBEdit1},
                         {&Label2, &DBEdit2},
                         {&Label3, &DBEdit3},
                         {&Label4, &DBSerie, {"SerieFatturazione"}, &serie},
                         {&Label5, &DBLookupComboBox1},
                         {&Label6, &DBMemo2},
                         {&Label7, &DBLookupComboBox4, {"Personale_ID"}, &vettore},
                         {&Label8, &DBLookupComboBox2, {"Vettore_ID"}, &trasporto},
                         {&Label9, &DBEdit15},
                         {&Label10, &DBEdit14},
                         {&Label11, &DBEdit16},
                         {&Label12, &DBEdit8},
                         {&Label13, &DBEdit4},
                         {&Label14, &TotImp},
                         {&Label15, &TotImposta},
                         {&Label16, &TotFattura},
                         {&Label17, &Edit2}});
    // The header's tab order: "Fatturato" first, the goods' box after the transport type.
    int ordine = 0;
    for (ui::Control* c : std::initializer_list<ui::Control*>{&DBCheckBox1, &DBEdit1, &DBEdit2, &DBEdit3, &DBSerie,
                                                             &DBLookupComboBox1, &spdTrova, &DBMemo2,
                                                             &DBLookupComboBox4, &DBLookupComboBox2, &GroupBox2,
                                                             &DBEdit8, &DBEdit4, &TotImp, &TotImposta, &TotFattura})
        c->tabOrder = ordine++;
    DBCheckBox1.valueChecked = "True";
    DBCheckBox1.valueUnchecked = "False";
    DBMemo2.bounds.width = 400;
    DBMemo2.bounds.height = 60;
    DBEdit4.bounds.width = 400;

    DBSerie.onExit = [this] {
        documento.controllaData(sales::DocumentoOrdinato::Ddt, DBEdit2.text(), DBEdit1.text(), DBSerie.text());
    };

    DBGrid1.addColumn("Um", "Quantità", 60);
    DBGrid1.addColumn("Codice", "Codice", 90);
    DBGrid1.addColumn("Descrizione", "Descrizione", 400);
    DBGrid1.addColumn("ValoreTotale", "ValoreTotale", 90);
    DBGrid1.addColumn("NumeroRiga", "N°Riga", 50);
    DBGrid1.addColumn("Note", "Note", 200);
}

bool TfrmDDT::controlliSuperati() {
    ddt().updateRecord();
    return sales::ControlliTestataSuperati(
        *this, PageControl1, TabSheet1,
        {{DBEdit1.text().empty(), &DBEdit1, "Attenzione manca il numero del D.D.T."},
         {DBEdit2.text().empty(), &DBEdit2, "Attenzione manca la data del D.D.T."},
         {DBLookupComboBox1.text().empty(), &DBLookupComboBox1,
          "Attenzione manca il Cliente destinatario della merce"},
         {DBEdit15.text().empty(), &DBEdit15, "Attenzione manca la natura della merce da trasportare"},
         {DBEdit16.text().empty(), &DBEdit16, "Attenzione manca la Quantità della merce"}});
}
