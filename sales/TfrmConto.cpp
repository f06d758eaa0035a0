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
#include "shared/Tform_DB.h"

TfrmConto* frmConto = nullptr;

namespace {

db::Query& buono() { return form_DB->Table15; }

const char* const kAvviso = "Messaggio di Avviso!!";

long long rigaDaCodice(db::Connection& c, const sales::DocumentoRighe& d, const std::string& codice) {
    const long long riga = sales::AggiungiRigaDaCodice(c, sales::RigheBuono(), d, codice, sales::LeggiOpzioniRighe(c),
                                                       os::today());
    c.execute("UPDATE Conti SET Scaffale = (SELECT Scaffale FROM prezziar WHERE prezziar.Id = Conti.Articolo_ID) "
              "WHERE IDX = :riga",
              {{"riga", db::Value(riga)}});
    return riga;
}

}  // namespace

TfrmConto::TfrmConto(ui::Application& app)
    : ui::Form(app, "frmConto"),
      DBCheckBox1(&TabSheet1, "DBCheckBox1", &form_DB->Source15, "Fatturato", "Fatturato"),
      DBCheckBox2(&TabSheet1, "DBCheckBox2", &form_DB->Source15, "Pagato", "Pagato"),
      DBEdit5(&TabSheet1, "DBEdit5", &form_DB->Source15, "Numero"),
      DBEdit6(&TabSheet1, "DBEdit6", &form_DB->Source15, "Data"),
      DBEdit8(&TabSheet1, "DBEdit8", &form_DB->Source15, "ImportoMarcaBollo"),
      DBEdit1(&TabSheet1, "DBEdit1", &form_DB->Source15, "TotImponibile"),
      DBEdit3(&TabSheet1, "DBEdit3", &form_DB->Source15, "TotImposta"),
      DBEdit2(&TabSheet1, "DBEdit2", &form_DB->Source15, "TotFattura"),
      DBEdit4(&TabSheet1, "DBEdit4", &form_DB->Source15, "Note"),
      DBGrid2(&GroupBox1, "DBGrid2", &form_DB->Source14),
      salvataggio(*this, ToolBar2,
                  {.query = buono(),
                   .body = &PageControl1,
                   .pages = &PageControl1,
                   .firstPage = &TabSheet1,
                   .saveFirst =
                       [this] {
                           if (modified) salvataggio.save();
                           if (salvataggio.failed) return false;
                           if (!documento.documentoPresente()) {
                               application().messageBox(
                                   "Attenzione: Prima di inserire le righe è necessario salvare la Testata!!!",
                                   kAvviso, ui::MB_OK);
                               return false;
                           }
                           return true;
                       }}),
      documento(*this, {.documento = {.testata = buono(),
                                      .righe = form_DB->Table14,
                                      .linee = {.tabella = sales::RigheBuono(),
                                                .editor = "frmModificaCommesse",
                                                // A line by code also carries the article's shelf.
                                                .rigaDaCodice = rigaDaCodice},
                                      .lista = "frmGrigliaConti",
                                      // The lines counted are the stored ones: a line the line editor refused is
                                      // never posted by the totals.
                                      .totali =
                                          [](db::Connection& c, long long id) {
                                              sales::RicalcolaTotaliBuono(c, id, sales::LeggiOpzioniTotali(c));
                                          },
                                      .elenchi = {&form_DB->Table7, &form_DB->TableOpzioni, &form_DB->TableIva,
                                                  &form_DB->TableReparti}},
                        .sorgente = form_DB->Source15,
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
                       .righe = {GroupBox1, &ToolBar1, spdEliminaDett, spdInserisciDett, &SpeedButton18,
                                 &SpeedButton25, spdArticoloNonArchivio, spdAvantiDett, SpeedButton5, SpeedButton7,
                                 DBGrid2},
                       .codice = &Edit1,
                       .caselle = {&DBCheckBox1, &DBCheckBox2}});
    spdPrivacy.hint = "Stampa della Privacy";
    spdPrivacy.showHint = true;
    spdPrivacy.onClick = [this] { documento.stampa(sales::CodiceStampaBuono); };

    sales::CollegaCampi(*this, buono(),
                        {{&Label1, &DBEdit5},
                         {&Label2, &DBEdit6},
                         {&Label3, &DBLookupComboBox3},
                         {&Label4, &DBEdit8},
                         {&Label5, &DBEdit1},
                         {&Label6, &DBEdit3},
                         {&Label7, &DBEdit2},
                         {&Label8, &DBEdit4},
                         {&Label9, &Edit1}});
    int ordine = 0;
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
    DBGrid2.addColumn("Um", "Quantità", 60);
    DBGrid2.addColumn("Codice", "Codice", 90);
    DBGrid2.addColumn("Descrizione", "Descrizione", 350);
    DBGrid2.addColumn("ValoreUnitario", "Valore Unitario", 90);
    DBGrid2.addColumn("Sconto", "Sconto", 60);
    DBGrid2.addColumn("ValoreTotale", "Prezzo Finale", 90);
    DBGrid2.addColumn("NumeroRiga", "N°Riga", 50);
}
