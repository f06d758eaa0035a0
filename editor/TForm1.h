#pragma once
// Billora's main window: the list of the invoices of the invoice archive (search, sort, layout, new invoice,
// open, delete, exit, help). Its first activation connects the two archives and opens the queries.
#include <string>
#include <vector>

#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/menu.h"

namespace billora {

// The grid's layout commands, on the workstation's layouts of the invoice archive.
struct MenuGriglia : ui::PopupMenu {
    MenuGriglia(ui::Form* form, ui::DBGrid& grid, std::string nome);
    ui::MenuItem SalvaGriglia1{this, "SalvaGriglia1", "Salva Griglia"};
    ui::MenuItem EliminaColonna1{this, "EliminaColonna1", "Elimina Colonna"};
    ui::MenuItem ResetGriglia1{this, "ResetGriglia1", "Reset Griglia"};

private:
    ui::DBGrid& grid_;
    std::string nome_;
};

// The program's command line, set before the forms are created.
inline std::vector<std::string> ArgomentiProgramma;

class TForm1 : public ui::Form {
public:
    explicit TForm1(ui::Application& app);

    ui::ToolBar ToolBar1{this, "ToolBar1"};
    ui::SpeedButton spdHelp{&ToolBar1, "spdHelp", "Aiuto"};
    ui::SpeedButton spdElimina{&ToolBar1, "spdElimina", "Elimina"};
    ui::SpeedButton spdInserisci{&ToolBar1, "spdInserisci", "Aggiungi"};
    ui::SpeedButton spdModifica{&ToolBar1, "spdModifica", "Avanti"};
    ui::Panel Panel1{this, "Panel1"};
    ui::Label Label1{&Panel1, "Label1", "Cerca Per:"};
    ui::Label Label2{&Panel1, "Label2", "Tipo Doc."};
    ui::Edit Edit2{&Panel1, "Edit2"};
    ui::Label Label3{&Panel1, "Label3", "Numero"};
    ui::Edit Edit3{&Panel1, "Edit3"};
    ui::Button btnEsci{&Panel1, "btnEsci", "Esci"};
    ui::Button cmdConnessione{&Panel1, "cmdConnessione", "Connessione"};
    ui::Button btnRequery{&Panel1, "btnRequery", "REquery"};
    ui::Memo Memo1{&Panel1, "Memo1"};
    ui::DBGrid DBGrid1;
    MenuGriglia PopupMenu1;

    std::string CartellaProgramma;

    // The grid on the data module's invoices, once the data module exists (it is created after this window).
    void CollegaDati();
    // Without an argument the program was not started by the main program: it says so and ends.
    void FormCreate();
    // The first activation: paths, help, connections, update script, queries, the list's layout.
    void FormActivate();
    // Closes the queries and opens them again.
    void cmdConnessioneClick();
    // The first-level child queries of the current invoice.
    void btnRequeryClick();
    void Edit2Change();
    void spdInserisciClick();
    void spdModificaClick();
    // The current invoice deleted whole, after the question when `chiedi` (Elimina asks; the invoice editor's
    // Annulla does not).
    void eliminaFattura(bool chiedi);
    void btnEsciClick();

    bool primaAttivazione() const { return PrimaAttivazione; }

private:
    void avvio();
    // Closes both archives and ends the program.
    void termina();
    bool ArgomentoPresente = false;
    bool PrimaAttivazione = false;
};

extern TForm1* Form1;

// The tables of an invoice's rows, in the order the delete empties them.
const std::vector<std::string>& TabelleFiglie();

}  // namespace billora
