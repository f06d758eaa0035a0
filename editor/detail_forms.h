#pragma once
// The detail windows of the invoice's repeated blocks, one per child table, on one pattern: the fields of the
// current row of the block's query with their "?" help, the save checks run by Indietro, Annulla for a new row,
// and, for the blocks that have them, the grid of the row's own rows.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/data_source.h"
#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"

namespace billora {

class Tform_DB;

class FinestraBlocco : public ui::Form {
public:
    // `bloccoCorpo`: the body editor's block whose delete takes a new row with its own rows; null for a row
    // deleted alone.
    FinestraBlocco(ui::Application& app, const char* nome, const char* titolo, int contestoAiuto,
                   db::Query Tform_DB::*query, const char* bloccoCorpo = nullptr);
    ui::ToolBar ToolBar1{this, "ToolBar1"};
    ui::SpeedButton spdAnnulla{&ToolBar1, "spdAnnulla", "Annulla"};
    ui::SpeedButton spdHelp{&ToolBar1, "spdHelp", "Aiuto"};
    ui::SpeedButton spdSalva{&ToolBar1, "spdSalva", "Salva"};
    ui::SpeedButton spdIndietro{&ToolBar1, "spdIndietro", "Indietro"};
    ui::Panel pnlCampi{this, "pnlCampi"};

    bool& DettaglioModificato = modified;
    bool DettaglioNonValido = false;

    db::Query& riga() const;
    ui::Control* controllo(const std::string& colonna) const;
    ui::SpeedButton* aiuto(const std::string& colonna) const;
    // The text the field shows (a lookup whose value is not in its list shows nothing).
    std::string mostrato(const std::string& colonna) const;

    void spdSalvaClick();
    void spdIndietroClick();
    void spdAnnullaClick();

    // The grid of a row's own rows, with its add, delete and modify buttons.
    struct SottoRighe {
        SottoRighe(ui::Control* parent, const std::string& titolo, int numero);
        ui::GroupBox gruppo;
        ui::SpeedButton aggiungi, elimina, modifica;
        ui::DBGrid griglia;
        db::Query Tform_DB::*query = nullptr;
        std::string colonnaPadre, dettaglio, domanda;
        std::function<void(db::Query&)> predefiniti;
    };
    SottoRighe& sottoRighe(std::size_t i) { return *sotto_.at(i); }
    void aggiungiSottoRiga(SottoRighe& s);
    void modificaSottoRiga(SottoRighe& s);
    void eliminaSottoRiga(SottoRighe& s);

protected:
    ui::DBEdit& campo(const char* etichetta, const char* colonna, const char* codiceAiuto, int lunghezza = 0,
                      ui::Control* dove = nullptr);
    ui::DBMemo& memo(const char* etichetta, const char* colonna, const char* codiceAiuto, int lunghezza);
    ui::DBLookupComboBox& elenco(const char* etichetta, const char* colonna, db::DataSource& lista,
                                 const char* chiave, const char* mostrata, const char* codiceAiuto,
                                 std::vector<std::string> daSvuotare = {});
    ui::SpeedButton& bottone(const char* nome, const char* testo);
    SottoRighe& sotto(const std::string& titolo, db::Query Tform_DB::*query, db::DataSource& sorgente,
                      std::vector<std::pair<const char*, const char*>> colonne, const char* colonnaPadre,
                      const char* dettaglio, const char* domanda, bool ordinabile, ui::Control* dove = nullptr);
    // A field that must not be empty, in the order of the checks.
    void obbligatorio(const char* colonna, const char* messaggio) { obbligatori_.push_back({colonna, messaggio}); }
    // The checks of a save: false after the first refusal, which says why and shows the field.
    virtual bool controlla();
    virtual void salvaRiga();
    bool obbligatoriPresenti();
    bool rifiuta(const std::string& messaggio, const std::string& colonna);
    bool vuoto(const std::string& colonna) const { return mostrato(colonna).empty(); }

private:
    void bottoneAiuto(ui::Control& dove, const char* colonna, const char* codice);
    db::Query Tform_DB::*query_;
    const char* bloccoCorpo_;
    std::unique_ptr<db::DataSource> sorgente_;
    std::vector<std::pair<std::string, std::string>> obbligatori_;
    std::vector<std::unique_ptr<ui::Control>> controlli_;
    std::vector<std::unique_ptr<SottoRighe>> sotto_;
    std::vector<std::pair<std::string, ui::Control*>> perColonna_;
    std::vector<std::pair<std::string, ui::SpeedButton*>> aiuti_;
    int etichette_ = 0, campi_ = 0, bottoni_ = 0;
};

// The line number a reference names, when it is one the file can carry (1 to 9999).
bool NumeroLineaValido(const std::string& testo);
// An IBAN as the FatturaPA schema takes it: two letters, two digits, 11 to 30 letters or digits.
bool IbanValido(const std::string& iban);
// The amount a new payment detail proposes: the summary's taxable amounts, with their VAT unless split, plus the
// stamp, less the withholdings, rounded to cents; the document total when the summary comes to nothing.
struct RigaRiepilogo {
    std::string esigibilita;
    double imponibile = 0, imposta = 0;
};
double ImportoPagamentoProposto(const std::vector<RigaRiepilogo>& riepilogo, bool bollo, double importoBollo,
                                double ritenute, double totaleDocumento);
// The line total of F2: quantity times unit price, less the "SC" amounts per unit and plus the others.
struct ScontoRiga {
    std::string tipo;
    double importo = 0;
};
std::optional<double> PrezzoTotaleRiga(double quantita, double prezzoUnitario, const std::vector<ScontoRiga>& sconti);

class TfrmModifica_PA_Body_CassaPrevidenziale : public FinestraBlocco {
public:
    explicit TfrmModifica_PA_Body_CassaPrevidenziale(ui::Application& app);
    bool controlla() override;
    void salvaRiga() override;
    bool naturaDaTogliere_ = false;
};
extern TfrmModifica_PA_Body_CassaPrevidenziale* frmModifica_PA_Body_CassaPrevidenziale;

class TfrmModifica_PA_Body_ScontoMaggiorazione : public FinestraBlocco {
public:
    explicit TfrmModifica_PA_Body_ScontoMaggiorazione(ui::Application& app);
};
extern TfrmModifica_PA_Body_ScontoMaggiorazione* frmModifica_PA_Body_ScontoMaggiorazione;

class TfrmModifica_PA_Body_DatiOrdineAcquisto : public FinestraBlocco {
public:
    explicit TfrmModifica_PA_Body_DatiOrdineAcquisto(ui::Application& app);
};
extern TfrmModifica_PA_Body_DatiOrdineAcquisto* frmModifica_PA_Body_DatiOrdineAcquisto;

class TfrmModifica_PA_Body_DatiOrdineAcquisto_Dettaglio : public FinestraBlocco {
public:
    explicit TfrmModifica_PA_Body_DatiOrdineAcquisto_Dettaglio(ui::Application& app);
    bool controlla() override;
};
extern TfrmModifica_PA_Body_DatiOrdineAcquisto_Dettaglio* frmModifica_PA_Body_DatiOrdineAcquisto_Dettaglio;

class TfrmModifica_PA_Body_DatiContratto : public FinestraBlocco {
public:
    explicit TfrmModifica_PA_Body_DatiContratto(ui::Application& app);
};
extern TfrmModifica_PA_Body_DatiContratto* frmModifica_PA_Body_DatiContratto;

class TfrmModifica_PA_Body_DatiContratto_Dettaglio : public FinestraBlocco {
public:
    explicit TfrmModifica_PA_Body_DatiContratto_Dettaglio(ui::Application& app);
    bool controlla() override;
};
extern TfrmModifica_PA_Body_DatiContratto_Dettaglio* frmModifica_PA_Body_DatiContratto_Dettaglio;

class TfrmModifica_PA_Body_DatiConvenzione : public FinestraBlocco {
public:
    explicit TfrmModifica_PA_Body_DatiConvenzione(ui::Application& app);
};
extern TfrmModifica_PA_Body_DatiConvenzione* frmModifica_PA_Body_DatiConvenzione;

class TfrmModifica_PA_Body_DatiConvenzione_Dettaglio : public FinestraBlocco {
public:
    explicit TfrmModifica_PA_Body_DatiConvenzione_Dettaglio(ui::Application& app);
    bool controlla() override;
};
extern TfrmModifica_PA_Body_DatiConvenzione_Dettaglio* frmModifica_PA_Body_DatiConvenzione_Dettaglio;

class TfrmModifica_PA_Body_DatiRicezione : public FinestraBlocco {
public:
    explicit TfrmModifica_PA_Body_DatiRicezione(ui::Application& app);
};
extern TfrmModifica_PA_Body_DatiRicezione* frmModifica_PA_Body_DatiRicezione;

class TfrmModifica_PA_Body_DatiRicezione_Dettaglio : public FinestraBlocco {
public:
    explicit TfrmModifica_PA_Body_DatiRicezione_Dettaglio(ui::Application& app);
    bool controlla() override;
};
extern TfrmModifica_PA_Body_DatiRicezione_Dettaglio* frmModifica_PA_Body_DatiRicezione_Dettaglio;

class TfrmModifica_PA_Body_DatiFattureCollegate : public FinestraBlocco {
public:
    explicit TfrmModifica_PA_Body_DatiFattureCollegate(ui::Application& app);
};
extern TfrmModifica_PA_Body_DatiFattureCollegate* frmModifica_PA_Body_DatiFattureCollegate;

class TfrmModifica_PA_Body_DatiFattureCollegate_Dettaglio : public FinestraBlocco {
public:
    explicit TfrmModifica_PA_Body_DatiFattureCollegate_Dettaglio(ui::Application& app);
    bool controlla() override;
};
extern TfrmModifica_PA_Body_DatiFattureCollegate_Dettaglio* frmModifica_PA_Body_DatiFattureCollegate_Dettaglio;

class TfrmModifica_PA_Body_DatiSAL : public FinestraBlocco {
public:
    explicit TfrmModifica_PA_Body_DatiSAL(ui::Application& app);
};
extern TfrmModifica_PA_Body_DatiSAL* frmModifica_PA_Body_DatiSAL;

class TfrmModifica_PA_Body_DatiDDT : public FinestraBlocco {
public:
    explicit TfrmModifica_PA_Body_DatiDDT(ui::Application& app);
};
extern TfrmModifica_PA_Body_DatiDDT* frmModifica_PA_Body_DatiDDT;

class TfrmModifica_PA_Body_DatiDDT_Dettaglio : public FinestraBlocco {
public:
    explicit TfrmModifica_PA_Body_DatiDDT_Dettaglio(ui::Application& app);
    bool controlla() override;
};
extern TfrmModifica_PA_Body_DatiDDT_Dettaglio* frmModifica_PA_Body_DatiDDT_Dettaglio;

class TfrmModifica_PA_Body_DatiBeniServizi_DettaglioLinee : public FinestraBlocco {
public:
    explicit TfrmModifica_PA_Body_DatiBeniServizi_DettaglioLinee(ui::Application& app);
    ui::PageControl PageControl1{this, "PageControl1"};
    ui::TabSheet tabCodici{&PageControl1, "tabCodici", "Codici articoli"};
    ui::TabSheet tabSconti{&PageControl1, "tabSconti", "   Sconti - Maggiorazioni   "};
    ui::TabSheet tabAltro{&PageControl1, "tabAltro", "   Altri dati Gestionali   "};
    bool controlla() override;
    void salvaRiga() override;
    // F2: the total from quantity, unit price and the line's discounts.
    void CalcolaPrezzoTotale();
    bool naturaDaTogliere_ = false;
};
extern TfrmModifica_PA_Body_DatiBeniServizi_DettaglioLinee* frmModifica_PA_Body_DatiBeniServizi_DettaglioLinee;

class TfrmModifica_PA_Body_DatiBeniServizi_DettaglioLinee_Codici : public FinestraBlocco {
public:
    explicit TfrmModifica_PA_Body_DatiBeniServizi_DettaglioLinee_Codici(ui::Application& app);
};
extern TfrmModifica_PA_Body_DatiBeniServizi_DettaglioLinee_Codici* frmModifica_PA_Body_DatiBeniServizi_DettaglioLinee_Codici;

class TfrmModifica_PA_Body_DatiBeniServizi_DettaglioLinee_Sconti : public FinestraBlocco {
public:
    explicit TfrmModifica_PA_Body_DatiBeniServizi_DettaglioLinee_Sconti(ui::Application& app);
};
extern TfrmModifica_PA_Body_DatiBeniServizi_DettaglioLinee_Sconti* frmModifica_PA_Body_DatiBeniServizi_DettaglioLinee_Sconti;

class TfrmModifica_PA_Body_DatiBeniServizi_DettaglioLinee_Altro : public FinestraBlocco {
public:
    explicit TfrmModifica_PA_Body_DatiBeniServizi_DettaglioLinee_Altro(ui::Application& app);
};
extern TfrmModifica_PA_Body_DatiBeniServizi_DettaglioLinee_Altro* frmModifica_PA_Body_DatiBeniServizi_DettaglioLinee_Altro;

class TfrmModifica_PA_Body_DatiRiepilogo : public FinestraBlocco {
public:
    explicit TfrmModifica_PA_Body_DatiRiepilogo(ui::Application& app);
    ui::Button Button1;
    // "calcola": the tax of the row from its taxable amount and rate.
    void Button1Click();
    bool controlla() override;
};
extern TfrmModifica_PA_Body_DatiRiepilogo* frmModifica_PA_Body_DatiRiepilogo;

class TfrmModifica_PA_Body_DatiPagamento : public FinestraBlocco {
public:
    explicit TfrmModifica_PA_Body_DatiPagamento(ui::Application& app);
    // A new detail with the firm's bank and the amount still to be paid.
    void SpeedButton14Click();
    bool controlla() override;
};
extern TfrmModifica_PA_Body_DatiPagamento* frmModifica_PA_Body_DatiPagamento;

class TfrmModifica_PA_Body_DatiPagamento_Dettaglio : public FinestraBlocco {
public:
    explicit TfrmModifica_PA_Body_DatiPagamento_Dettaglio(ui::Application& app);
    // The chosen bank's name and IBAN.
    void DBLookupComboBox2Click();
    bool controlla() override;
};
extern TfrmModifica_PA_Body_DatiPagamento_Dettaglio* frmModifica_PA_Body_DatiPagamento_Dettaglio;

class TfrmModifica_PA_Body_Allegati : public FinestraBlocco {
public:
    explicit TfrmModifica_PA_Body_Allegati(ui::Application& app);
    bool controlla() override;
};
extern TfrmModifica_PA_Body_Allegati* frmModifica_PA_Body_Allegati;

class TfrmModifica_PA_Body_Causali : public FinestraBlocco {
public:
    explicit TfrmModifica_PA_Body_Causali(ui::Application& app);
};
extern TfrmModifica_PA_Body_Causali* frmModifica_PA_Body_Causali;

class TfrmModifica_PA_Body_DatiRitenuta : public FinestraBlocco {
public:
    explicit TfrmModifica_PA_Body_DatiRitenuta(ui::Application& app);
    ui::SpeedButton* CercaCausale = nullptr;
    void CercaCausaleClick();
    bool controlla() override;
};
extern TfrmModifica_PA_Body_DatiRitenuta* frmModifica_PA_Body_DatiRitenuta;

}  // namespace billora
