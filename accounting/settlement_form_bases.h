#pragma once
// What the quarterly and the monthly VAT settlement share: the card of one period with its pages of rows, and
// the list of the periods. The twins differ by their queries, the period column and a few texts (Tipo).
#include <functional>
#include <string>

#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "shared/list_card.h"

struct TipoChiusura {
    bool mensile = false;
    db::Query& testata;
    db::DataSource& sorgenteTestata;
    db::Query& righe;
    db::DataSource& sorgenteRighe;
    db::Query& righeNonSoggette;
    db::DataSource& sorgenteNonSoggette;
    std::string periodo;     // Trimestre or Mese
    std::string riportato;   // the carried credit's column
    std::string chiave;      // the rows' settlement column
    std::string tabellaRighe, tabellaNonSoggette;
};
TipoChiusura TipoTrimestrale();
TipoChiusura TipoMensile();

class SchedaChiusuraIva : public ui::Form {
public:
    listcard::CardToolBar ToolBar1{this};
    ui::PageControl PageControl1{this, "PageControl1"};
    ui::TabSheet TabSheet1{&PageControl1, "TabSheet1", "Generale   "};
    ui::Label Label1{&TabSheet1, "Label1", "Anno"};
    ui::DBEdit DBEdit2;
    ui::Label Label2{&TabSheet1, "Label2"};
    ui::DBLookupComboBox DBLookupComboBox10{&TabSheet1, "DBLookupComboBox10"};
    ui::Label Label3{&TabSheet1, "Label3", "Credito Precedente"};
    ui::DBEdit DBEdit11;
    ui::GroupBox GroupBox1{&TabSheet1, "GroupBox1", "Totali"};
    ui::Label Label4{&GroupBox1, "Label4", "Debito"};
    ui::DBEdit DBEdit8;
    ui::Label Label5{&GroupBox1, "Label5", "Credito"};
    ui::DBEdit DBEdit9;
    ui::SpeedButton SpeedButton3{&TabSheet1, "SpeedButton3", "Calcola"};
    ui::SpeedButton SpeedButton1{&TabSheet1, "SpeedButton1", "NonSoggetta"};
    // Pages of purchases, sales, takings, then those not subject to VAT.
    ui::TabSheet TabSheet2{&PageControl1, "TabSheet2", "  Acquisti  "};
    ui::Label Label6{&TabSheet2, "Label6", "Imponibile"};
    ui::DBEdit DBEdit1;
    ui::Label Label7{&TabSheet2, "Label7", "Iva"};
    ui::DBEdit DBEdit4;
    ui::DBGrid DBGrid1;
    ui::TabSheet TabSheet3{&PageControl1, "TabSheet3", "  Vendite  "};
    ui::Label Label8{&TabSheet3, "Label8", "Imponibile"};
    ui::DBEdit DBEdit3;
    ui::Label Label9{&TabSheet3, "Label9", "Iva"};
    ui::DBEdit DBEdit5;
    ui::DBGrid DBGrid2;
    ui::TabSheet TabSheet4{&PageControl1, "TabSheet4"};
    ui::Label Label10{&TabSheet4, "Label10", "Imponibile"};
    ui::DBEdit DBEdit6;
    ui::Label Label11{&TabSheet4, "Label11", "Iva"};
    ui::DBEdit DBEdit7;
    ui::DBGrid DBGrid3;
    ui::TabSheet TabSheet5{&PageControl1, "TabSheet5"};
    ui::Label Label12{&TabSheet5, "Label12", "Imponibile"};
    ui::DBEdit DBEdit10;
    ui::DBGrid DBGrid4;
    ui::TabSheet TabSheet6{&PageControl1, "TabSheet6"};
    ui::Label Label13{&TabSheet6, "Label13", "Imponibile"};
    ui::DBEdit DBEdit12;
    ui::DBGrid DBGrid5;
    ui::TabSheet TabSheet7{&PageControl1, "TabSheet7", "Corrisp. non sogg."};
    ui::Label Label14{&TabSheet7, "Label14", "Imponibile"};
    ui::DBEdit DBEdit13;
    ui::DBGrid DBGrid6;
    listcard::LayoutMenu PopupMenu1;
    listcard::LayoutMenu PopupMenu2;
    listcard::LayoutMenu PopupMenu3;

    // Salva, Indietro, Annulla (the new period deleted through the list without a question).
    listcard::CardSaving salvataggio;

    // Calcola: the settlement of the period rebuilt from the documents and the cash book, in one transaction.
    void SpeedButton3Click();
    // The rows of the page shown.
    void PageControl1Change();
    // The two row queries on the current period alone.
    void apriRighe();

    const TipoChiusura tipo;

protected:
    SchedaChiusuraIva(ui::Application& app, std::string name, TipoChiusura tipo);

private:
    bool controlli();
    void avviso(const std::string& testo, const char* caption, ui::Control& campo);
};

class ListaChiusureIva : public ui::Form {
public:
    listcard::ListToolBar ToolBar1{this};
    ui::Panel Panel1{this, "Panel1"};
    ui::Label Label1{&Panel1, "Label1", "Ricerca Per anno"};
    ui::Edit Edit1{&Panel1, "Edit1"};
    ui::Button btnRequery{&Panel1, "btnRequery", "REquery"};
    ui::DBGrid DBGrid2;
    listcard::LayoutMenu PopupMenu1;
    listcard::ListProtocol lista;

    // The next period after the latest one, with the credit it carries; the card then opens on it.
    void spdInserisciClick();
    // The period and all its rows, in one transaction.
    void spdEliminaClick();
    void btnRequeryClick();
    void Edit1Change();

    const TipoChiusura tipo;

protected:
    ListaChiusureIva(ui::Application& app, std::string name, TipoChiusura tipo,
                     std::function<SchedaChiusuraIva*()> scheda, std::string domanda);

private:
    std::function<SchedaChiusuraIva*()> scheda_;
};
