#include "sales/TfrmPreventivi.h"

#include <initializer_list>
#include <utility>

#include "documents/document_totals.h"
#include "platform/db/connection.h"
#include "documents/field_spec.h"
#include "sales/quote_order_lines.h"
#include "shared/Tform_DB.h"

TfrmPreventivi* frmPreventivi = nullptr;

namespace {

db::Query& preventivo() { return form_DB->Table16; }

}  // namespace

TfrmPreventivi::TfrmPreventivi(ui::Application& app)
    : ui::Form(app, "frmPreventivi"),
      DBEdit2(&TabSheet1, "DBEdit2", &form_DB->Source16, "Numero"),
      DBEdit3(&TabSheet1, "DBEdit3", &form_DB->Source16, "Data"),
      DBEdit5(&TabSheet1, "DBEdit5", &form_DB->Source16, "TotImponibile"),
      DBEdit4(&TabSheet1, "DBEdit4", &form_DB->Source16, "TotImposta"),
      DBEdit9(&TabSheet1, "DBEdit9", &form_DB->Source16, "RitenutaAcconto"),
      DBEdit8(&TabSheet1, "DBEdit8", &form_DB->Source16, "ImportoMarcaBollo"),
      DBEdit1(&TabSheet1, "DBEdit1", &form_DB->Source16, "TotalePreventivo"),
      DBEdit6(&TabSheet1, "DBEdit6", &form_DB->Source16, "Note"),
      DBCheckBox6(&TabSheet1, "DBCheckBox6", &form_DB->Source16, "RitAccontoAziende", "Rit. Acconto"),
      DBCheckBox1(&TabSheet1, "DBCheckBox1", &form_DB->Source16, "Fatturato", "Fatturato"),
      DBText1(&GroupBox1, "DBText1", &form_DB->Source16, "TotalePreventivo"),
      DBGrid1(&GroupBox1, "DBGrid1", &form_DB->Source11),
      salvataggio(*this, ToolBar2,
                  {.query = preventivo(),
                   .body = &PageControl1,
                   .check = [this] { return controlliSuperati(); },
                   .pages = &PageControl1,
                   .firstPage = &TabSheet1}),
      documento(*this, {.documento = {.testata = preventivo(),
                                      .righe = form_DB->Table11,
                                      .linee = {.tabella = sales::RighePreventivo(),
                                                .editor = "frmModificaPreventiviRighe",
                                                .codiceRigaLibera = "00000",
                                                .descrizioneBreve = true},
                                      .lista = "frmGrigliaPreventivi",
                                      .totali =
                                          [](db::Connection& c, long long id) {
                                              sales::RicalcolaTotaliPreventivo(c, id, sales::LeggiOpzioniTotali(c));
                                          },
                                      .elenchi = {&form_DB->Table7, &form_DB->TableOpzioni, &form_DB->Table1}},
                        .sorgente = form_DB->Source16,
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

    // The tool bar (Annulla, Salva hidden, Aiuto, Stampa, St. Metà, Indietro), the customer and the lines.
    documento.collega({.barra = ToolBar2,
                       .parte = DBLookupComboBox2,
                       .cercaParte = spdTrova,
                       .nuovaParte = &SpeedButton1,
                       .schedaParte = &SpeedButton4,
                       .righe = {GroupBox1, &ToolBar1, spdEliminaDett, spdInserisciDett, nullptr, nullptr,
                                 spdArticoloNonArchivio, spdAvantiDett, SpeedButton5, SpeedButton7, DBGrid1},
                       .codice = &Edit2,
                       .caselle = {&DBCheckBox6, &DBCheckBox1}});
    SpeedButton3.onClick = [this] { documento.stampa(5); };
    SpeedButton6.onClick = [this] { documento.stampa(6); };

    sales::CollegaCampi(*this, preventivo(),
                        {{&Label1, &DBEdit2},
                         {&Label2, &DBEdit3},
                         {&Label3, &DBLookupComboBox2},
                         {&Label4, &DBEdit5},
                         {&Label5, &DBEdit4},
                         {&Label6, &DBEdit9},
                         {&Label7, &DBEdit8},
                         {&Label8, &DBEdit1},
                         {&Label9, &DBEdit6},
                         {&Label10, &DBText1},
                         {&Label11, &Edit2}});
    DBEdit6.bounds.width = 500;

    // The lines.
    DBGrid1.addColumn("Um", "Quantità", 60);
    DBGrid1.addColumn("Codice", "Codice", 90);
    DBGrid1.addColumn("Descrizione", "Descrizione", 300);
    DBGrid1.addColumn("Reparto", "Reparto", 90);
    DBGrid1.addColumn("ValoreUnitario", "Val. Unitario", 100);
    DBGrid1.addColumn("Sconto", "Sconto", 60);
    DBGrid1.addColumn("NumeroRiga", "N°Riga", 50);
    DBGrid1.addColumn("ValoreTotale", "Prezzo Finale", 90);
}

void TfrmPreventivi::showQuote(bool fresh) { documento.mostra(fresh); }

bool TfrmPreventivi::controlliSuperati() {
    preventivo().updateRecord();
    return documento.controlli(
        {{DBEdit2.text().empty(), &DBEdit2, "Attenzione manca il numero di preventivo"},
         {DBEdit3.text().empty(), &DBEdit3, "Attenzione manca la data del preventivo"},
         {DBLookupComboBox2.text().empty(), &DBLookupComboBox2, "Attenzione manca il cliente del preventivo"}},
        "Messaggio di errore");
}
