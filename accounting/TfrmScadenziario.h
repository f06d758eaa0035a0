#pragma once
// The due-date list: the instalments of one of four selections (unpaid or paid, of customers or of suppliers),
// overdue ones in red, narrowed by the filters; an instalment opens on the instalment card to be paid, or is
// deleted with its cash-book rows.
#include "accounting/instalments.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "shared/list_card.h"

class TfrmScadenziario : public ui::Form {
public:
    explicit TfrmScadenziario(ui::Application& app);

    listcard::ListToolBar ToolBar1{this};
    ui::GroupBox GroupBox1{this, "GroupBox1", "Filtri"};
    ui::Label Label1{&GroupBox1, "Label1", "Dalla Scadenza"};
    ui::MaskEdit maskDaScadenza{&GroupBox1, "maskDaScadenza", "!99/99/0000;1;_"};
    ui::Label Label2{&GroupBox1, "Label2", "alla Scadenza"};
    ui::MaskEdit maskAScadenza{&GroupBox1, "maskAScadenza", "!99/99/0000;1;_"};
    ui::Label Label3{&GroupBox1, "Label3", "Cliente"};
    ui::Edit txtCliente{&GroupBox1, "txtCliente"};
    ui::Label Label4{&GroupBox1, "Label4", "Fornitore"};
    ui::Edit txtFornitore{&GroupBox1, "txtFornitore"};
    ui::Label Label5{&GroupBox1, "Label5", "Mod. Pagamento"};
    ui::Edit Edit1{&GroupBox1, "Edit1"};
    ui::Label Label6{&GroupBox1, "Label6", "Dettagli"};
    ui::Edit Edit2{&GroupBox1, "Edit2"};
    ui::Label Label7{&GroupBox1, "Label7", "Iban"};
    ui::Edit Edit3{&GroupBox1, "Edit3"};
    ui::Label Label8{&GroupBox1, "Label8", "N° Docum."};
    ui::Edit Edit4{&GroupBox1, "Edit4"};
    ui::Label Label9{&GroupBox1, "Label9", "Serie Doc."};
    ui::Edit Edit5{&GroupBox1, "Edit5"};
    ui::BitBtn BitBtn2{&GroupBox1, "BitBtn2", "cerca"};
    ui::BitBtn BitBtn3{&GroupBox1, "BitBtn3", "reset"};
    ui::Button btnRequery{&GroupBox1, "btnRequery", "REquery"};
    ui::DBGrid DBGrid1;
    listcard::LayoutMenu PopupMenu1{this, DBGrid1, "frmScadenziario_Griglia"};
    // Elimina (the instalment with its cash-book rows under the option), Ricarica, the sort.
    listcard::ListProtocol lista;

    // What the main window's due-date buttons do: the selection's statement on the due-date query, the list
    // reset, its caption, the side's name column shown and the other hidden, the instalment card on that side;
    // the list modally; afterwards the query's filter emptied.
    void apri(accounting::DueDateSelection selezione);

    void BitBtn2Click();
    void BitBtn3Click();
    void spdAvantiClick();
    // TableFatturaScadenze on the current instalment alone.
    void btnRequeryClick();
    void spdEliminaClick();
};

extern TfrmScadenziario* frmScadenziario;
