#include "sales/TfrmOrdiniClienti.h"

#include <initializer_list>
#include <utility>

#include "registries/TForm2.h"
#include "registries/TfrmClienti.h"
#include "registries/card_lookups.h"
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
      documento(*this, {.tipo = sales::DocumentoVendita::OrdineCliente,
                        .testata = ordine(),
                        .righe = form_DB->TableOrdiniClientiRighe,
                        .tabella = sales::RigheOrdineCliente(),
                        .editorRighe = "frmModificaOrdiniClientiRighe",
                        .lista = "frmGrigliaOrdiniClienti",
                        .codiceNonTrovato = "Codice non trovato!!!",
                        .titoloCodiceNonTrovato = "Errore di ricerca"}) {
    setCaption("Ordini Clienti");
    helpContext = 13500;
    clientWidth = 900;
    clientHeight = 560;

    // The tool bar: Annulla, Salva (hidden), Aiuto, Stampa, Indietro.
    ToolBar2.spdIndietro.setParent(nullptr);
    ToolBar2.spdIndietro.setParent(&ToolBar2);
    ToolBar2.spdAnnulla.hint = listcard::hintAnnulla;
    ToolBar2.spdSalva.hint = listcard::hintSalva;
    ToolBar2.spdIndietro.onClick = [this] { spdIndietroClick(); };
    ToolBar2.spdAnnulla.onClick = [this] { spdAnnullaClick(); };
    ToolBar2.spdHelp.onClick = [this] { listcard::pressHelpKey(*this); };
    SpeedButton2.onClick = [this] { documento.stampa(89); };

    const std::pair<ui::Label*, ui::Control*> etichette[] = {
        {&Label1, &DBEdit2},   {&Label2, &DBEdit6},  {&Label3, &DBEdit1},   {&Label4, &DBLookupComboBox1},
        {&Label5, &DBEdit7},   {&Label6, &DBEdit8},  {&Label7, &DBEdit9},   {&Label8, &DBEdit10},
        {&Label9, &DBEdit5},   {&Label10, &DBEdit4}, {&Label11, &DBEdit11}, {&Label12, &DBEdit3},
        {&Label13, &Edit1}};
    for (const auto& [etichetta, campo] : etichette) etichetta->focusControl = campo;
    DBEdit10.bounds.width = 500;
    DBEdit9.bounds.width = 300;

    registries::bindLookup(DBLookupComboBox1, form_DB->SourceOrdiniClientiTestata, "Cliente_ID", form_DB->Source7,
                           "Id", "NominativoVisualizzato");
    DBLookupComboBox1.onClick = [this] { DBLookupComboBox1Click(); };
    DBLookupComboBox1.onKeyDown = [this](ui::Key& key, ui::ShiftState) {
        modified = true;
        if (key != ui::Key::Backspace && key != ui::Key::Delete) return;
        key = ui::Key::None;
        if (!documento.documentoPresente()) return;
        DBLookupComboBox1.clearValue();
        ordine().edit();
        ordine().fieldByName("Cliente").clear();
        ordine().fieldByName("Cliente_ID").clear();
    };
    spdTrova.onClick = [this] { spdTrovaClick(); };
    SpeedButton1.onClick = [this] { documento.schedaCliente(); };
    SpeedButton3.onClick = [] { frmClienti->lista.insert(); };
    DBCheckBox1.onClick = [this] { modified = true; };

    // Righe.
    GroupBox1.align = ui::Align::Client;
    ToolBar1.align = ui::Align::Top;
    spdEliminaDett.hint = listcard::hintElimina;
    spdInserisciDett.hint = listcard::hintAggiungi;
    spdArticoloNonArchivio.hint = "Inserisci un articolo non codificato nel tariffario";
    spdAvantiDett.hint = listcard::hintSalva;
    SpeedButton4.hint = "Scheda dell'articolo della riga";
    SpeedButton7.hint = "Nuovo articolo";
    for (ui::SpeedButton* b :
         {&spdEliminaDett, &spdInserisciDett, &spdArticoloNonArchivio, &spdAvantiDett, &SpeedButton4, &SpeedButton7})
        b->showHint = true;
    spdEliminaDett.onClick = [this] { documento.eliminaRiga(); };
    spdInserisciDett.onClick = [this] { documento.inserisciArticoli(); };
    spdArticoloNonArchivio.onClick = [this] { documento.rigaLibera(); };
    spdAvantiDett.onClick = [this] { documento.modificaRiga(); };
    SpeedButton4.onClick = [this] { documento.schedaArticolo(); };
    SpeedButton7.onClick = [] { Form2->nuovoArticolo(); };
    Edit1.onKeyDown = [this](ui::Key& key, ui::ShiftState) { Edit1KeyDown(key); };

    PopupMenu1.SalvaGriglia1.caption = "Salva la Griglia";
    DBGrid2.readOnly = true;
    DBGrid2.addColumn("Codice", "Codice", 90);
    DBGrid2.addColumn("Descrizione", "Descrizione", 300);
    DBGrid2.addColumn("Um", "Quantità", 60);
    DBGrid2.addColumn("ValoreUnitario", "Val. Unitario", 90);
    DBGrid2.addColumn("Sconto", "Sconto", 60);
    DBGrid2.addColumn("AliquotaIva", "Iva", 50);
    DBGrid2.addColumn("NumeroRiga", "N°Riga", 50);
    DBGrid2.addColumn("ValoreTotale", "Prezzo Totale", 90);
    DBGrid2.align = ui::Align::Client;
    DBGrid2.onDblClick = [this] { documento.modificaRiga(); };
    listcard::sortOnTitleClick(DBGrid2);
}

void TfrmOrdiniClienti::showOrder(bool fresh) {
    if (!documento.documentoPresente()) return;
    for (db::Query* q : {&form_DB->Table7, &form_DB->TableOpzioni, &form_DB->Table1})
        if (!q->active()) q->open();
    documento.leggiRighe();
    PageControl1.setActivePage(&TabSheet1);
    salvataggio.failed = false;
    if (fresh) {
        salvataggio.showOnNewRow();
    } else {
        modified = false;
        salvataggio.show();
    }
    PageControl1.setActivePage(&TabSheet1);
}

bool TfrmOrdiniClienti::controlliSuperati() {
    ordine().updateRecord();
    const std::pair<bool, std::pair<ui::Control*, const char*>> controlli[] = {
        {DBEdit2.text().empty(), {&DBEdit2, "Attenzione: è necessario salvare il numero di Ordine!!!"}},
        {DBEdit6.text().empty(), {&DBEdit6, "Attenzione: è necessario salvare il numero interno di Ordine!!!"}},
        {DBEdit1.text().empty(), {&DBEdit1, "Attenzione: è necessario salvare la data di Ordine!!!"}},
        {DBLookupComboBox1.text().empty(), {&DBLookupComboBox1, "Attenzione: è necessario salvare il Cliente!!!"}},
    };
    for (const auto& [manca, dove] : controlli) {
        if (!manca) continue;
        application().messageBox(dove.second, "Messaggio di Avviso!!", ui::MB_OK);
        PageControl1.setActivePage(&TabSheet1);
        dove.first->setFocus();
        return false;
    }
    return true;
}

void TfrmOrdiniClienti::spdIndietroClick() { salvataggio.back(); }

void TfrmOrdiniClienti::spdAnnullaClick() {
    salvataggio.failed = false;
    documento.annulla();
}

void TfrmOrdiniClienti::spdTrovaClick() {
    if (!documento.documentoPresente() || !frmClienti->lista.pick()) return;
    DBLookupComboBox1Click();
}

void TfrmOrdiniClienti::Edit1KeyDown(ui::Key& key) {
    if (key == ui::Key::Enter) {
        key = ui::Key::None;
        documento.aggiungiPerCodice(Edit1);
    } else if (key == ui::Key::F3) {
        documento.trovaPerCodice(Edit1);
    }
}
