#pragma once
// The instalment card: the current row of the data module's TableFatturaScadenze, whoever put it there (the
// due-date list, the reminder, the document editors). Saving a paid instalment writes its cash-book row with it
// while the option keeps payments in the cash book; saving it unpaid removes that row.
#include <functional>
#include <string>

#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "shared/form_services.h"
#include "shared/list_card.h"

class TfrmScadenziarioDettaglio : public ui::Form, public InstalmentCard {
public:
    explicit TfrmScadenziarioDettaglio(ui::Application& app);

    listcard::CardToolBar ToolBar1{this};
    ui::SpeedButton spdPrimaNota{&ToolBar1, "spdPrimaNota", "prima nota"};
    ui::Panel Panel1{this, "Panel1"};
    ui::Label Label1{&Panel1, "Label1", "N° Rata"};
    ui::DBEdit DBEdit1;
    ui::Label Label3{&Panel1, "Label3", "Descrizione Operazione"};
    ui::DBEdit DBEdit2;
    ui::Label Label4{&Panel1, "Label4", "Data Scadenza"};
    ui::DBEdit DBEdit3;
    ui::Label Label2{&Panel1, "Label2", "Cliente"};
    ui::DBLookupComboBox LookClienti{&Panel1, "LookClienti"};
    ui::DBLookupComboBox LookFornitori{&Panel1, "LookFornitori"};
    ui::Label Label5{&Panel1, "Label5", "Importo Totale"};
    ui::DBEdit DBEdit4;
    ui::Label Label6{&Panel1, "Label6", "Note"};
    ui::DBEdit DBEdit5;
    ui::Label Label7{&Panel1, "Label7", "Data Pagamento effettuato"};
    ui::DBEdit DBEdit6;
    ui::Button Button1{&Panel1, "Button1", "Oggi"};
    ui::Label Label8{&Panel1, "Label8", "Dettagli pagamento"};
    ui::DBEdit DBEdit7;
    ui::Label Label9{&Panel1, "Label9", "Modalità di pagamento"};
    ui::DBLookupComboBox DBLookupComboBox1{&Panel1, "DBLookupComboBox1"};
    ui::Label Label10{&Panel1, "Label10", "Banca"};
    ui::DBLookupComboBox DBLookupComboBox4{&Panel1, "DBLookupComboBox4"};
    ui::Label Label11{&Panel1, "Label11", "File"};
    ui::DBEdit DBEdit8;
    ui::SpeedButton SpeedButton15{&Panel1, "SpeedButton15", "..."};
    ui::Button Button7{&Panel1, "Button7", "Vedi"};

    // Salva, Indietro, Annulla (the instalment a document has just added deleted, with its cash-book rows, without
    // a question). `modified` is ScadenzaModificata, `salvataggio.failed` ScadenzaNonValida.
    listcard::CardSaving salvataggio;

    // The side of the instalment: "Cliente" with the customer box, or "Fornitore" with the supplier box.
    void modoCliente(bool cliente);
    // InstalmentCard
    void showInstalment(bool cliente, bool nuova) override {
        modoCliente(cliente);
        nuova ? salvataggio.showOnNewRow() : salvataggio.show();
    }

    void spdPrimaNotaClick();
    void Button1Click();
    void SpeedButton15Click();
    void Button7Click();

    // Opens a file with the desktop's default program.
    std::function<void(const std::string&)> apriFile;

private:
    bool campiPresenti();
};

extern TfrmScadenziarioDettaglio* frmScadenziarioDettaglio;
