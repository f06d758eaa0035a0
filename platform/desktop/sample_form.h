/*
 * Declares a form whose menus, tool bar, tabs and controls are plain members, built and destroyed
 * together with it. Each member receives the address of its parent, which may be the form, a menu,
 * a panel or a tab, and these links make up the tree. C++ builds members in the order of
 * declaration, so a parent has to stand above its children. The constructor body runs last and
 * fills in what the initialisers leave out.
 */
#pragma once
// A form with every control kind, to look at the desktop back end (the screenshot tool, the tests).
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/menu.h"

namespace desktop {

class SampleForm : public ui::Form {
public:
    // Hands the application to the base class together with the form name "frmEsempio".
    explicit SampleForm(ui::Application& app);

    // Passing this is possible here because the ui::Form base is complete before the first member
    // is built.
    ui::MainMenu MainMenu1{this, "MainMenu1"};
    ui::MenuItem mnuFile{&MainMenu1, "mnuFile", "&File"};
    // The shortcut is Ctrl+N: the key comes first, then the modifiers, of which only ctrl is set.
    ui::MenuItem mnuNuovo{&mnuFile, "mnuNuovo", "&Nuovo", {ui::Key::N, {.ctrl = true}}};
    ui::MenuItem mnuSep{&mnuFile, "mnuSep", "-"};
    ui::MenuItem mnuEsci{&mnuFile, "mnuEsci", "&Esci"};
    ui::MenuItem mnuAiuto{&MainMenu1, "mnuAiuto", "&Aiuto"};
    ui::MenuItem mnuGuida{&mnuAiuto, "mnuGuida", "&Guida"};
    // Its parent is the form, not the memo; the constructor ties the two together through
    // memNote.popupMenu.
    ui::PopupMenu PopupMenu1{this, "PopupMenu1"};
    ui::MenuItem mnuCopia{&PopupMenu1, "mnuCopia", "Copia"};

    ui::ToolBar ToolBar1{this, "ToolBar1"};
    ui::SpeedButton spdInserisci{&ToolBar1, "spdInserisci", "Aggiungi"};
    ui::SpeedButton spdElimina{&ToolBar1, "spdElimina", "Elimina"};
    ui::SpeedButton spdAggiorna{&ToolBar1, "spdAggiorna", "Ricarica"};
    ui::SpeedButton spdIndietro{&ToolBar1, "spdIndietro", "Indietro"};

    ui::StatusBar StatusBar1{this, "StatusBar1"};
    ui::Panel pnlPulsanti{this, "pnlPulsanti"};
    ui::Button btnOk{&pnlPulsanti, "btnOk", "OK"};
    ui::Button btnAnnulla{&pnlPulsanti, "btnAnnulla", "Annulla"};
    // Unlike btnOk and btnAnnulla, this button gets no modalResult from the constructor.
    ui::BitBtn btnAiuto{&pnlPulsanti, "btnAiuto", "Aiuto"};

    ui::PageControl pgcSchede{this, "pgcSchede"};
    ui::TabSheet tabDati{&pgcSchede, "tabDati", "Dati"};
    ui::TabSheet tabElenco{&pgcSchede, "tabElenco", "Elenco"};

    ui::GroupBox grpAnagrafica{&tabDati, "grpAnagrafica", "Anagrafica"};
    ui::Label lblNome{&grpAnagrafica, "lblNome", "N&ome"};
    ui::Edit txtNome{&grpAnagrafica, "txtNome", "Mario Rossi"};
    ui::Label lblPassword{&grpAnagrafica, "lblPassword", "Password"};
    ui::Edit txtPassword{&grpAnagrafica, "txtPassword", "segreta"};
    ui::Label lblImporto{&grpAnagrafica, "lblImporto", "Importo"};
    // Italian notation, with a dot for thousands and a comma for decimals; the constructor also
    // marks the field as numeric.
    ui::Edit txtImporto{&grpAnagrafica, "txtImporto", "1.250,00"};
    ui::Label lblData{&grpAnagrafica, "lblData", "Data"};
    ui::MaskEdit mskData{&grpAnagrafica, "mskData", "!99/99/0000;1;_"};
    ui::Label lblNascita{&grpAnagrafica, "lblNascita", "Nato il"};
    ui::DateTimePicker dtpNascita{&grpAnagrafica, "dtpNascita"};
    ui::Label lblProvincia{&grpAnagrafica, "lblProvincia", "Provincia"};
    ui::ComboBox cboProvincia{&grpAnagrafica, "cboProvincia"};
    ui::Label lblColore{&grpAnagrafica, "lblColore", "Colore"};
    ui::ColorBox clbColore{&grpAnagrafica, "clbColore"};
    ui::CheckBox chkAttivo{&grpAnagrafica, "chkAttivo", "Attivo"};
    ui::RadioButton rdbPrivato{&grpAnagrafica, "rdbPrivato", "Privato"};
    ui::RadioButton rdbDitta{&grpAnagrafica, "rdbDitta", "Ditta"};
    ui::RadioGroup rdgPagamento{&grpAnagrafica, "rdgPagamento", "Pagamento"};
    ui::Label lblNote{&grpAnagrafica, "lblNote", "&Note"};
    ui::Memo memNote{&grpAnagrafica, "memNote"};

    // Declared between the left group box and the right panel, the two areas it separates.
    ui::Splitter Splitter1{&tabDati, "Splitter1"};
    ui::Panel pnlDestra{&tabDati, "pnlDestra"};
    ui::Label lblMovimenti{&pnlDestra, "lblMovimenti", "Movimenti"};
    ui::StringGrid grdMovimenti{&pnlDestra, "grdMovimenti"};
    ui::Image imgLogo{&pnlDestra, "imgLogo"};
    ui::ListBox lstCategorie{&pnlDestra, "lstCategorie"};

    // These last controls sit on tabElenco, while the constructor makes tabDati the active page.
    ui::CheckListBox clbModuli{&tabElenco, "clbModuli"};
    ui::MonthCalendar calMese{&tabElenco, "calMese"};
    ui::RichEdit redTesto{&tabElenco, "redTesto"};
};

}  // namespace desktop
