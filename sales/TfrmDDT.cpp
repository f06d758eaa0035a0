#include "sales/TfrmDDT.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

#include "documents/document_totals.h"
#include "documents/numbering.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "registries/TForm2.h"
#include "registries/TfrmClienti.h"
#include "registries/card_lookups.h"
#include "sales/ddt_voucher_lines.h"
#include "shared/Tform_DB.h"
#include "shared/form_services.h"
#include "shared/record_persistence.h"

TfrmDDT* frmDDT = nullptr;

namespace {

db::Query& ddt() { return form_DB->Table13; }
bool ddtPresente() { return ddt().active() && !ddt().isEmpty(); }

db::Query& aperta(db::Query& q) {
    if (!q.active()) q.open();
    return q;
}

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
                   .pages = &PageControl1,
                   .firstPage = &TabSheet1,
                   .saveFirst =
                       [this] {
                           if (modified) spdSalvaClick();
                           return !salvataggio.failed;
                       }}),
      righe(*this, {.testata = ddt(),
                    .righe = form_DB->TableDDTRighe,
                    .linee = {.tabella = sales::RigheDdt(), .editor = "frmModificaDDTRighe"},
                    .lista = "frmGrigliaDDT",
                    .totali =
                        [](db::Connection& c, long long id) {
                            sales::RicalcolaTotaliDDT(c, id, sales::LeggiOpzioniTotali(c));
                        },
                    .elenchi = {&form_DB->Table7, &form_DB->TableSerieFatturazione, &form_DB->TablePersonale,
                                &form_DB->TableVettore, &form_DB->TableOpzioni, &form_DB->Table12,
                                &form_DB->TableIva}}) {
    setCaption("Documenti di Trasporto");
    helpContext = 3100;
    clientWidth = 1111;
    clientHeight = 686;

    // The tool bar: Annulla, Salva (hidden), Aiuto, Stampa, Indietro.
    ToolBar2.spdIndietro.setParent(nullptr);
    ToolBar2.spdIndietro.setParent(&ToolBar2);
    ToolBar2.spdSalva.onClick = [this] { spdSalvaClick(); };
    ToolBar2.spdIndietro.onClick = [this] { spdIndietroClick(); };
    ToolBar2.spdAnnulla.onClick = [this] { spdAnnullaClick(); };
    SpeedButton1.onClick = [this] { SpeedButton1Click(); };

    const std::pair<ui::Label*, ui::Control*> labelled[] = {
        {&Label1, &DBEdit1},   {&Label2, &DBEdit2},      {&Label3, &DBEdit3},   {&Label4, &DBSerie},
        {&Label5, &DBLookupComboBox1}, {&Label6, &DBMemo2}, {&Label7, &DBLookupComboBox4},
        {&Label8, &DBLookupComboBox2}, {&Label9, &DBEdit15}, {&Label10, &DBEdit14}, {&Label11, &DBEdit16},
        {&Label12, &DBEdit8},  {&Label13, &DBEdit4},     {&Label14, &TotImp},   {&Label15, &TotImposta},
        {&Label16, &TotFattura}, {&Label17, &Edit2}};
    for (const auto& [label, control] : labelled) label->focusControl = control;
    // The header's tab order: "Fatturato" first, the goods' box after the transport type.
    int ordine = 0;
    for (ui::Control* c : std::initializer_list<ui::Control*>{&DBCheckBox1, &DBEdit1, &DBEdit2, &DBEdit3, &DBSerie,
                                                             &DBLookupComboBox1, &spdTrova, &DBMemo2,
                                                             &DBLookupComboBox4, &DBLookupComboBox2, &GroupBox2,
                                                             &DBEdit8, &DBEdit4, &TotImp, &TotImposta, &TotFattura})
        c->tabOrder = ordine++;
    DBCheckBox1.valueChecked = "True";
    DBCheckBox1.valueUnchecked = "False";
    DBCheckBox1.onClick = [this] { modified = true; };
    DBMemo2.bounds.width = 400;
    DBMemo2.bounds.height = 60;
    DBEdit4.bounds.width = 400;

    registries::bindLookup(DBSerie, form_DB->Source13, "SerieFatturazione", form_DB->SourceSerieFatturazione, "Serie",
                           "Serie");
    registries::bindLookup(DBLookupComboBox1, form_DB->Source13, "Cliente_ID", form_DB->Source7, "Id",
                           "NominativoVisualizzato");
    registries::bindLookup(DBLookupComboBox4, form_DB->Source13, "Personale_ID", form_DB->SourcePersonale, "Id",
                           "Personale");
    registries::bindLookup(DBLookupComboBox2, form_DB->Source13, "Vettore_ID", form_DB->SourceVettore, "Id",
                           "Descrizione");
    DBLookupComboBox1.onClick = [this] { DBLookupComboBox1Click(); };
    spdTrova.onClick = [this] { spdTrovaClick(); };
    // Backspace or Delete in a lookup empties what it shows.
    const auto svuota = [this](ui::DBLookupComboBox& box, std::initializer_list<const char*> colonne) {
        box.onKeyDown = [this, &box, c = std::vector<const char*>(colonne)](ui::Key& key, ui::ShiftState) {
            if (key != ui::Key::Backspace && key != ui::Key::Delete) return;
            key = ui::Key::None;
            if (!ddtPresente()) return;
            box.clearValue();
            ddt().edit();
            for (const char* colonna : c) ddt().fieldByName(colonna).clear();
            modified = true;
        };
    };
    svuota(DBLookupComboBox1, {"Cliente_ID", "Cliente"});
    svuota(DBLookupComboBox4, {"Personale_ID"});
    svuota(DBLookupComboBox2, {"Vettore_ID"});
    svuota(DBSerie, {"SerieFatturazione"});
    for (ui::DBLookupComboBox* box : {&DBLookupComboBox4, &DBLookupComboBox2, &DBSerie})
        box->onClick = [this] { modified = true; };
    DBSerie.onExit = [this] { ControllaDataDDTPrecedente(); };

    // Righe
    righe.collega({GroupBox1, ToolBar1, spdEliminaDett, spdInserisciDett, &SpeedButton3, &SpeedButton25,
                   spdArticoloNonArchivio, spdAvantiDett, SpeedButton4, SpeedButton7, DBGrid1});
    Edit2.onKeyDown = [this](ui::Key& key, ui::ShiftState) { Edit2KeyDown(key); };
    DBGrid1.addColumn("Um", "Quantità", 60);
    DBGrid1.addColumn("Codice", "Codice", 90);
    DBGrid1.addColumn("Descrizione", "Descrizione", 400);
    DBGrid1.addColumn("ValoreTotale", "ValoreTotale", 90);
    DBGrid1.addColumn("NumeroRiga", "N°Riga", 50);
    DBGrid1.addColumn("Note", "Note", 200);
}

void TfrmDDT::showDeliveryNote(bool fresh) {
    righe.mostra(salvataggio, PageControl1, TabSheet1, fresh);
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

void TfrmDDT::spdSalvaClick() {
    salvataggio.failed = false;
    if (!controlliSuperati()) {
        salvataggio.failed = true;
        return;
    }
    if (modified && ddtPresente()) salvataggio.store();
}

void TfrmDDT::spdIndietroClick() {
    if (modified) spdSalvaClick();
    if (!salvataggio.failed) close();
}

void TfrmDDT::spdAnnullaClick() { sales::AnnullaDocumentoNuovo(*this, salvataggio, "frmGrigliaDDT"); }

void TfrmDDT::SpeedButton1Click() { sales::StampaDocumento(ddt(), 106); }

void TfrmDDT::RicalcolaTotaliDDT() { righe.ricalcola(); }

void TfrmDDT::DBLookupComboBox1Click() {
    db::Query& cliente = form_DB->Table7;
    if (!ddtPresente() || !cliente.active() || cliente.isEmpty()) return;
    db::Query& d = ddt();
    d.edit();
    d.fieldByName("DestinazioneMerce").setValue(cliente.fieldByName("DestinazioneMerce").value());
    d.fieldByName("Cliente").setValue(cliente.fieldByName("NominativoDocumenti").value());
    d.fieldByName("Cliente_ID").setValue(cliente.fieldByName("Id").value());
    modified = true;
}

void TfrmDDT::spdTrovaClick() {
    if (!frmClienti->lista.pick()) return;
    DBLookupComboBox1Click();
}

void TfrmDDT::ControllaDataDDTPrecedente() {
    if (!modified) return;
    sales::ControlloData k;
    k.tipo = sales::DocumentoOrdinato::Ddt;
    k.data = DBEdit2.text();
    k.numero = DBEdit1.text();
    k.serie = DBSerie.text();
    db::Query& ditta = aperta(form_DB->Table12);
    k.fatturazioneMultipla = !ditta.isEmpty() && ditta.fieldByName("FatturazioneMultipla").asBoolean();
    if (const std::optional<std::string> avviso = sales::ControllaDataPrecedente(form_DB->Connessione, k))
        application().messageBox(*avviso, sales::kTitoloAvvisoDataPrecedente, ui::MB_OK);
}

void TfrmDDT::Edit2KeyDown(ui::Key& key) {
    if (key != ui::Key::Enter || Edit2.text().empty() || !righe.documentoPresente()) return;
    key = ui::Key::None;
    const std::string codice = Edit2.text();
    Edit2.clear();
    righe.aggiungiPerCodice(codice, sales::kCodiceNonInArchivio, "Messaggio di avviso");
    RicalcolaTotaliDDT();
}
