#pragma once
// What the cash-book print forms share: the situation forms (a period and one customer or supplier) and the
// month forms (a month, a year and the opening balance). The print-request builder reads these boxes by name.
#include <optional>
#include <string>

#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"

class SituazionePrimaNota : public ui::Form {
public:
    ui::ToolBar ToolBar1{this, "ToolBar1"};
    ui::SpeedButton SpeedButton4{&ToolBar1, "SpeedButton4"};
    ui::SpeedButton spdHelp{&ToolBar1, "spdHelp", "Aiuto"};
    ui::SpeedButton spdIndietro{&ToolBar1, "spdIndietro", "Indietro"};
    ui::Panel Panel1{this, "Panel1"};
    ui::Label Label1{&Panel1, "Label1", "Dalla data"};
    ui::MaskEdit maskDa{&Panel1, "maskDa", "!99/99/0000;1;_"};
    ui::Label Label2{&Panel1, "Label2", "Alla data"};
    ui::MaskEdit maskA{&Panel1, "maskA", "!99/99/0000;1;_"};
    ui::Label Label3{&Panel1, "Label3"};
    ui::DBLookupComboBox DBLookupComboBox2{&Panel1, "DBLookupComboBox2"};

    void spdHelpClick();
    void spdIndietroClick();

protected:
    // party: "Cliente" or "Fornitore", the label of the box that lists `list` by its Id, showing `shown`.
    SituazionePrimaNota(ui::Application& app, std::string name, const std::string& party, db::DataSource* list,
                        const std::string& shown, const std::string& printCaption);
    void stampa(int codice);
};

class StampaPrimaNotaMese : public ui::Form {
public:
    ui::ToolBar ToolBar1{this, "ToolBar1"};
    ui::SpeedButton SpeedButton6{&ToolBar1, "SpeedButton6"};
    ui::SpeedButton spdIndietro{&ToolBar1, "spdIndietro", "Indietro"};
    ui::Panel Panel1{this, "Panel1"};
    ui::Label Label1{&Panel1, "Label1", "Mese"};
    ui::DBLookupComboBox DBLookupComboBox2{&Panel1, "DBLookupComboBox2"};
    ui::Label Label2{&Panel1, "Label2", "Anno"};
    ui::Edit txtAnno{&Panel1, "txtAnno"};
    ui::Label Label3{&Panel1, "Label3", "Saldo Iniziale"};
    ui::Edit txtSaldoIniziale{&Panel1, "txtSaldoIniziale"};
    ui::Button Calcola{&Panel1, "Calcola", "Calcola"};

    void spdIndietroClick();
    // As the menu shows the form: this year, and "0" as opening balance.
    void preimposta();

protected:
    StampaPrimaNotaMese(ui::Application& app, std::string name, const std::string& printCaption);
    // Each check tells the user and focuses its box when it fails.
    bool meseScelto();
    bool annoScritto();
    bool saldoScritto();
    // The opening balance of the chosen month from `inizio`, of one bank's rows when one is given, written into
    // txtSaldoIniziale; a year that makes no date stops with a message and writes nothing.
    void scriviSaldo(double inizio, std::optional<long long> banca);
    void avviso(const std::string& testo, ui::Control& box);
};
