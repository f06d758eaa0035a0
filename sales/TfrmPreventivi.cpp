#include "sales/TfrmPreventivi.h"

#include <initializer_list>
#include <utility>

#include "registries/TForm2.h"
#include "registries/TfrmClienti.h"
#include "registries/card_lookups.h"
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
      documento(*this, {.tipo = sales::DocumentoVendita::Preventivo,
                        .testata = preventivo(),
                        .righe = form_DB->Table11,
                        .tabella = sales::RighePreventivo(),
                        .editorRighe = "frmModificaPreventiviRighe",
                        .lista = "frmGrigliaPreventivi",
                        .codiceNonTrovato = sales::kCodiceNonInArchivio,
                        .titoloCodiceNonTrovato = "Messaggio di avviso"}) {
    setCaption("Preventivi");
    helpContext = 2100;
    clientWidth = 900;
    clientHeight = 560;

    // The tool bar: Annulla, Salva (hidden), Aiuto, Stampa, St. Metà, Indietro.
    ToolBar2.spdIndietro.setParent(nullptr);
    ToolBar2.spdIndietro.setParent(&ToolBar2);
    ToolBar2.spdAnnulla.hint = listcard::hintAnnulla;
    ToolBar2.spdSalva.hint = listcard::hintSalva;
    ToolBar2.spdIndietro.onClick = [this] { spdIndietroClick(); };
    ToolBar2.spdAnnulla.onClick = [this] { spdAnnullaClick(); };
    ToolBar2.spdHelp.onClick = [this] { listcard::pressHelpKey(*this); };
    SpeedButton3.onClick = [this] { documento.stampa(5); };
    SpeedButton6.onClick = [this] { documento.stampa(6); };

    const std::pair<ui::Label*, ui::Control*> etichette[] = {
        {&Label1, &DBEdit2}, {&Label2, &DBEdit3}, {&Label3, &DBLookupComboBox2}, {&Label4, &DBEdit5},
        {&Label5, &DBEdit4}, {&Label6, &DBEdit9}, {&Label7, &DBEdit8},           {&Label8, &DBEdit1},
        {&Label9, &DBEdit6}, {&Label10, &DBText1}, {&Label11, &Edit2}};
    for (const auto& [etichetta, campo] : etichette) etichetta->focusControl = campo;
    DBEdit6.bounds.width = 500;

    // The customer: chosen, cleared with Backspace or Delete, searched, added, its card.
    registries::bindLookup(DBLookupComboBox2, form_DB->Source16, "Cliente_ID", form_DB->Source7, "Id",
                           "NominativoVisualizzato");
    DBLookupComboBox2.onClick = [this] { DBLookupComboBox2Click(); };
    DBLookupComboBox2.onKeyDown = [this](ui::Key& key, ui::ShiftState) {
        if (key != ui::Key::Backspace && key != ui::Key::Delete) return;
        key = ui::Key::None;
        if (!documento.documentoPresente()) return;
        DBLookupComboBox2.clearValue();
        preventivo().edit();
        preventivo().fieldByName("Cliente").clear();
        preventivo().fieldByName("Cliente_ID").clear();
        modified = true;
    };
    spdTrova.onClick = [this] { spdTrovaClick(); };
    SpeedButton1.onClick = [] { frmClienti->lista.insert(); };
    SpeedButton4.onClick = [this] { documento.schedaCliente(); };
    for (ui::DBCheckBox* c : {&DBCheckBox6, &DBCheckBox1}) c->onClick = [this] { modified = true; };

    // Righe.
    GroupBox1.align = ui::Align::Client;
    ToolBar1.align = ui::Align::Top;
    spdEliminaDett.hint = listcard::hintElimina;
    spdInserisciDett.hint = listcard::hintAggiungi;
    spdArticoloNonArchivio.hint = "Inserisci un articolo non codificato nel tariffario";
    spdAvantiDett.hint = listcard::hintSalva;
    SpeedButton5.hint = "Scheda dell'articolo della riga";
    SpeedButton7.hint = "Nuovo articolo";
    for (ui::SpeedButton* b :
         {&spdEliminaDett, &spdInserisciDett, &spdArticoloNonArchivio, &spdAvantiDett, &SpeedButton5, &SpeedButton7})
        b->showHint = true;
    spdEliminaDett.onClick = [this] { documento.eliminaRiga(); };
    spdInserisciDett.onClick = [this] { documento.inserisciArticoli(); };
    spdArticoloNonArchivio.onClick = [this] { documento.rigaLibera(); };
    spdAvantiDett.onClick = [this] { documento.modificaRiga(); };
    SpeedButton5.onClick = [this] { documento.schedaArticolo(); };
    SpeedButton7.onClick = [] { Form2->nuovoArticolo(); };
    Edit2.onKeyDown = [this](ui::Key& key, ui::ShiftState) { Edit2KeyDown(key); };

    DBGrid1.readOnly = true;
    DBGrid1.addColumn("Um", "Quantità", 60);
    DBGrid1.addColumn("Codice", "Codice", 90);
    DBGrid1.addColumn("Descrizione", "Descrizione", 300);
    DBGrid1.addColumn("Reparto", "Reparto", 90);
    DBGrid1.addColumn("ValoreUnitario", "Val. Unitario", 90);
    DBGrid1.addColumn("Sconto", "Sconto", 60);
    DBGrid1.addColumn("NumeroRiga", "N°Riga", 50);
    DBGrid1.addColumn("ValoreTotale", "Prezzo Finale", 90);
    DBGrid1.align = ui::Align::Client;
    DBGrid1.onDblClick = [this] { documento.modificaRiga(); };
    DBGrid1.onTitleClick = [](ui::GridColumn& column) {
        if (column.fieldName == "Descrizione") return;
        db::Query& righe = form_DB->Table11;
        righe.setSort(listcard::toggledSort(righe.sort(), column.fieldName));
    };
}

void TfrmPreventivi::showQuote(bool fresh) {
    if (!documento.documentoPresente()) return;
    for (db::Query* q : {&form_DB->Table7, &form_DB->TableOpzioni, &form_DB->Table1})
        if (!q->active()) q->open();
    documento.leggiRighe();
    // The grid shows the description's first characters.
    form_DB->Table11.fieldByName("Descrizione").onGetText = [](db::Field& f, std::string& text, bool display) {
        form_DB->ConvertiMemo(f, text, display);
    };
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

bool TfrmPreventivi::controlliSuperati() {
    preventivo().updateRecord();
    const std::pair<bool, std::pair<ui::Control*, const char*>> controlli[] = {
        {DBEdit2.text().empty(), {&DBEdit2, "Attenzione manca il numero di preventivo"}},
        {DBEdit3.text().empty(), {&DBEdit3, "Attenzione manca la data del preventivo"}},
        {DBLookupComboBox2.text().empty(), {&DBLookupComboBox2, "Attenzione manca il cliente del preventivo"}},
    };
    for (const auto& [manca, dove] : controlli) {
        if (!manca) continue;
        application().messageBox(dove.second, "Messaggio di errore", ui::MB_OK);
        PageControl1.setActivePage(&TabSheet1);
        dove.first->setFocus();
        return false;
    }
    return true;
}

void TfrmPreventivi::spdIndietroClick() { salvataggio.back(); }

void TfrmPreventivi::spdAnnullaClick() {
    salvataggio.failed = false;
    documento.annulla();
}

void TfrmPreventivi::spdTrovaClick() {
    if (!documento.documentoPresente() || !frmClienti->lista.pick()) return;
    DBLookupComboBox2Click();
}

void TfrmPreventivi::Edit2KeyDown(ui::Key& key) {
    if (key == ui::Key::Enter) {
        key = ui::Key::None;
        documento.aggiungiPerCodice(Edit2);
    } else if (key == ui::Key::F3) {
        documento.trovaPerCodice(Edit2);
    }
}
