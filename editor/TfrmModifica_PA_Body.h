#pragma once
// The body editor: the header of the current invoice of the list, on ten tabs with the grids of its repeated
// blocks; the customer, carrier and delivery-municipality copies; the checks of a save.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"

namespace billora {

struct CorpoMostrato;

// Annulla (only for an invoice just created), Aiuto, Salva (hidden: Indietro saves), Indietro, Esporta xml.
struct BarraCorpo : ui::ToolBar {
    explicit BarraCorpo(ui::Control* parent);
    ui::SpeedButton spdAnnulla{this, "spdAnnulla", "Annulla"};
    ui::SpeedButton spdHelp{this, "spdHelp", "Aiuto"};
    ui::SpeedButton spdSalva{this, "spdSalva", "Salva"};
    ui::SpeedButton spdIndietro{this, "spdIndietro", "Indietro"};
    ui::SpeedButton spdFatturaElettronica{this, "spdFatturaElettronica", "Esporta xml"};
};

// A repeated block of the invoice on a tab: its grid, with the delete, add and modify buttons above it.
struct BloccoCorpo {
    BloccoCorpo(ui::Control* parent, const std::string& titolo, int numero);
    ui::GroupBox gruppo;
    ui::SpeedButton elimina;
    ui::SpeedButton aggiungi;
    ui::SpeedButton modifica;
    ui::DBGrid griglia;
};

class TfrmModifica_PA_Body : public ui::Form {
public:
    explicit TfrmModifica_PA_Body(ui::Application& app);

    BarraCorpo ToolBar1{this};
    ui::PageControl PageControl1{this, "PageControl1"};
    ui::TabSheet tabDatiGenerali{&PageControl1, "tabDatiGenerali", "Dati Generali"};
    ui::TabSheet tabDettaglioLinee{&PageControl1, "tabDettaglioLinee", "Dettaglio Linee"};
    ui::TabSheet tabDatiRiepilogo{&PageControl1, "tabDatiRiepilogo", "Dati Riepilogo"};
    ui::TabSheet tabDatiPagamento{&PageControl1, "tabDatiPagamento", "Dati pagamento"};
    ui::TabSheet tabDDT{&PageControl1, "tabDDT", "DDT"};
    ui::TabSheet tabTrasporto{&PageControl1, "tabTrasporto", "Trasporto"};
    ui::TabSheet tabOrdini{&PageControl1, "tabOrdini", "Ordini - Convenzioni"};
    ui::TabSheet tabAltro{&PageControl1, "tabAltro", "Altro"};
    ui::TabSheet tabSAL{&PageControl1, "tabSAL", "SAL"};
    ui::TabSheet tabAllegati{&PageControl1, "tabAllegati", "Allegati"};

    ui::Panel pnlGenerali{&tabDatiGenerali, "pnlGenerali"};
    ui::GroupBox grpBollo{&tabDatiGenerali, "grpBollo", "Dati Bollo"};
    // The four blocks of the first tab, two by two under the header.
    ui::Panel pnlBlocchi{&tabDatiGenerali, "pnlBlocchi"};
    ui::Panel pnlBlocchiSinistra{&pnlBlocchi, "pnlBlocchiSinistra"};
    ui::Panel pnlBlocchiDestra{&pnlBlocchi, "pnlBlocchiDestra"};
    ui::Panel pnlTrasporto{&tabTrasporto, "pnlTrasporto"};
    ui::GroupBox grpVettore{&tabTrasporto, "grpVettore", "Vettore"};
    ui::GroupBox grpTrasporto{&tabTrasporto, "grpTrasporto", "Trasporto"};
    ui::GroupBox grpResa{&tabTrasporto, "grpResa", "Indirizzo Resa"};
    ui::GroupBox grpFatturaPrincipale{&tabAltro, "grpFatturaPrincipale", "Fattura principale"};
    ui::GroupBox grpVeicoli{&tabAltro, "grpVeicoli", "Dati Veicoli"};
    ui::Button btnCreaRiepilogo;

    // The unsaved changes of the invoice (the form's `modified`), and the last save refused.
    bool& CorpoModificato = modified;
    bool CorpoNonValido = false;

    // The control bound to a column of the invoice, and the help button beside it (null when it has none).
    ui::Control* controllo(const std::string& colonna) const;
    ui::SpeedButton* aiuto(const std::string& colonna) const;
    ui::SpeedButton* SpeedButton95 = nullptr;  // "Cerca" beside the customer
    BloccoCorpo& blocco(const std::string& tabella) const;

    void FormActivate();
    void spdSalvaClick();
    void spdIndietroClick();
    void spdAnnullaClick();
    // A "?" button: the description of the field's FatturaPA element.
    void SpeedButton17Click(ui::SpeedButton& bottone);
    void SpeedButton95Click();
    void DBLookupComboBox2Click();
    void DBLookupComboBox4Click();
    void DBLookupComboBox9Click();
    // "Crea automaticamente": the VAT summary rebuilt from the stored lines and pension-fund rows.
    void Button1Click();
    // "Esporta xml": the invoice as stored written as one FatturaPA file, then marked exported.
    void spdFatturaElettronicaClick();

private:
    ui::Control& campo(ui::Control& dove, const char* etichetta, const char* colonna, const char* codiceAiuto,
                       int lunghezzaMassima = 0);
    ui::DBLookupComboBox& elenco(ui::Control& dove, const char* nome, const char* etichetta, const char* colonna,
                                 db::DataSource& lista, const char* chiave, const char* mostrata,
                                 const char* codiceAiuto, std::vector<std::string> daSvuotare = {});
    ui::DBCheckBox& casella(ui::Control& dove, const char* colonna, const char* titolo);
    void bottoneAiuto(ui::Control& dove, const char* colonna, const char* codice);
    BloccoCorpo& aggiungiBlocco(ui::Control& dove, const char* titolo, int numero, const char* tabella,
                                db::DataSource& sorgente,
                                std::vector<std::pair<const char*, const char*>> colonne, bool ordina = true);
    std::string mostrato(const std::string& colonna) const;
    bool spuntato(const std::string& colonna) const;
    CorpoMostrato corpoMostrato() const;
    void cliente();

    std::vector<std::unique_ptr<ui::Control>> controlli_;
    std::vector<std::unique_ptr<BloccoCorpo>> blocchi_;
    std::map<std::string, ui::Control*> perColonna_;
    std::map<std::string, ui::SpeedButton*> aiuti_;
    std::map<std::string, BloccoCorpo*> perTabella_;
    int etichette_ = 0, campi_ = 0, bottoni_ = 0;
};

extern TfrmModifica_PA_Body* frmModifica_PA_Body;

}  // namespace billora
