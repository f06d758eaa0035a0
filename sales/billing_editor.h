#pragma once
// What the sales invoice and credit-note editors add to the shared document editor, declared once: the tool bar's
// Salva through the header's checks, prima nota and Esporta xml, what the customer brings (split payment, payment
// method, transmission format, withholding tax) and the instalments made again, the payment method and bank, the
// instalments, transport and attachments pages; the lines and their questions and warnings are the shared lines
// page's, on the kind's hooks. Each editor keeps one as a member, declares its kind and its controls, and keeps
// only what that kind alone does.
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "documents/document_editor.h"
#include "documents/document_pages.h"
#include "documents/field_spec.h"
#include "documents/line_tables.h"
#include "documents/numbering.h"
#include "documents/query_open.h"
#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "shared/list_card.h"

namespace db {
class Connection;
class DataSource;
}  // namespace db

namespace sales {

// The one row of a settings table, opened when a handler first needs it; a Yes/No column of the options.
db::Query& Aperta(db::Query& q);
bool Opzione(const char* colonna);

// What sets one kind of billing document apart.
struct TipoFatturazione {
    db::Query& testata;
    db::DataSource& sorgente;
    db::Query& righe;
    const TabellaRighe& tabella;
    const char* editorRighe;  // the line editor's instance name
    std::vector<ColonnaElenco> colonneRighe;  // the lines grid's columns, in their order
    const char* lista;        // the list's instance name, whose delete Annulla uses
    std::function<void(ui::Form& lista)> eliminaDallaLista;
    bool notaCredito = false;     // instalments, warnings, the cash book and the xml of a credit note
    int codiceStampa = 0;
    // The header's checks, in order, each told and back on the first page; true when all pass.
    std::function<bool()> controlli;
    // The totals from the stored lines into the header of that Id; what the totals have to say.
    std::function<std::string(db::Connection&, long long id, bool duplicaPrimaNota)> totali;
    // The queries of the document's own pages read for it before it is shown.
    std::function<void(long long id)> apri;
    // The lists the editor's pages show, opened before it is.
    std::vector<db::Query*> elenchi;
    const char* domandaEliminaRiga;  // the question before a line is deleted
    bool modificataDopoCalcolo = false;  // totals and instalments leave the document marked modified
    bool righeScelteInEditor = false;    // the articles chosen open the line editor on the last new line
    bool codiceTenuto = false;           // the code box keeps the code of a line added
    bool clienteSenzaFrecce = false;     // Enter, Up and Down in the customer lookup do nothing
};

// The controls the invoice and credit-note editors have alike (name, kind, caption, column, label), declared once.
// Each editor derives from it, declares its own pages and controls, and puts these into its pages with Disponi in
// its own order: the order of a parent's controls is its layout. Those of a group here come in this order unless
// the editor says otherwise.
struct ControlliComuniFatturazione {
    explicit ControlliComuniFatturazione(ui::Form& form);

    listcard::CardToolBar ToolBar1;
    ui::SpeedButton spdPrimaNota{&ToolBar1, "spdPrimaNota", "prima nota"};
    ui::SpeedButton spdFatturaElettronica{&ToolBar1, "spdFatturaElettronica", "Esporta xml"};
    ui::SpeedButton SpeedButton1{&ToolBar1, "SpeedButton1", "Stampa"};
    ui::PageControl PageControl1;

    // Testata
    ui::DBEdit DBEdit1{nullptr, "DBEdit1"};
    ui::DBEdit DBEdit2{nullptr, "DBEdit2"};
    ui::Label Label4{nullptr, "Label4", "Cliente"};
    ui::SpeedButton spdTrova{nullptr, "spdTrova", "?"};
    ui::SpeedButton SpeedButton2{nullptr, "SpeedButton2", "..."};
    ui::SpeedButton SpeedButton4{nullptr, "SpeedButton4", "+"};
    ui::Label Label5{nullptr, "Label5", "Totale Imponibile"};
    ui::DBEdit DBEdit3{nullptr, "DBEdit3"};
    ui::Label Label6{nullptr, "Label6", "Totale Imposta"};
    ui::DBEdit DBEdit4{nullptr, "DBEdit4"};
    ui::Label Label7{nullptr, "Label7", "Ritenuta d'acconto"};
    ui::DBEdit DBEdit6{nullptr, "DBEdit6"};
    ui::DBEdit DBEdit5{nullptr, "DBEdit5"};
    ui::Label Label9{nullptr, "Label9", "Importo Bollo"};
    ui::DBEdit DBEdit8{nullptr, "DBEdit8"};
    ui::Label Label10{nullptr, "Label10", "ID marca da bollo"};
    ui::DBEdit DBEdit7{nullptr, "DBEdit7"};
    ui::Label Label11{nullptr, "Label11", "Tramissione Num. Interno"};
    ui::DBEdit DBEdit9{nullptr, "DBEdit9"};
    ui::Label Label12{nullptr, "Label12", "Progressivo Trasmissione"};
    ui::DBEdit DBEdit10{nullptr, "DBEdit10"};
    ui::DBCheckBox DBCheckBox1{nullptr, "DBCheckBox1", "Virtuale"};
    ui::DBCheckBox DBCheckBox2{nullptr, "DBCheckBox2", "Non Numerare"};
    ui::DBCheckBox DBCheckBox3{nullptr, "DBCheckBox3", "Esp. Xml"};
    ui::GroupBox GroupBox1{nullptr, "GroupBox1", "Pagamenti"};
    ui::Label Label13{&GroupBox1, "Label13", "Banca"};
    ui::DBLookupComboBox DBLookupComboBox4{&GroupBox1, "DBLookupComboBox4"};
    ui::Label Label14{&GroupBox1, "Label14", "Modalità Pagamento"};
    ui::DBLookupComboBox DBLookupComboBox6{&GroupBox1, "DBLookupComboBox6"};
    ui::Panel Panel1{&GroupBox1, "Panel1"};
    ui::SpeedButton spdInserisciPiccolo{&Panel1, "spdInserisciPiccolo", "+"};
    ui::SpeedButton spdModificaPiccolo{&Panel1, "spdModificaPiccolo", "..."};
    ui::SpeedButton spdEliminaPiccolo{&Panel1, "spdEliminaPiccolo", "-"};
    ui::DBGrid DBGrid3{&GroupBox1, "DBGrid3"};

    // Righe
    ui::GroupBox GroupBox2{nullptr, "GroupBox2"};
    ui::SpeedButton spdInserisciDett{&GroupBox2, "spdInserisciDett", "Aggiungi"};
    ui::SpeedButton spdArticoloNonArchivio{&GroupBox2, "spdArticoloNonArchivio", "Articolo non in archivio"};
    ui::SpeedButton spdAvantiDett{&GroupBox2, "spdAvantiDett", "Modifica"};
    ui::SpeedButton spdEliminaDett{&GroupBox2, "spdEliminaDett", "Elimina"};
    ui::Label Label15{&GroupBox2, "Label15", "Codice"};
    ui::Edit Edit1{&GroupBox2, "Edit1"};
    ui::SpeedButton SpeedButton13{&GroupBox2, "SpeedButton13", "..."};
    ui::SpeedButton SpeedButton14{&GroupBox2, "SpeedButton14", "+"};

    // Accompagnatoria
    ui::GroupBox GroupBox6{nullptr, "GroupBox6"};
    ui::DBEdit DBEdit11{&GroupBox6, "DBEdit11"};
    ui::DBLookupComboBox DBLookupComboBox7{&GroupBox6, "DBLookupComboBox7"};
    ui::SpeedButton SpeedButton8{&GroupBox6, "SpeedButton8", "..."};
    ui::SpeedButton SpeedButton7{&GroupBox6, "SpeedButton7", "+"};
    ui::DBLookupComboBox DBLookupComboBox8{&GroupBox6, "DBLookupComboBox8"};
    ui::SpeedButton SpeedButton9{&GroupBox6, "SpeedButton9", "+"};
    ui::DBLookupComboBox DBLookupComboBox9{&GroupBox6, "DBLookupComboBox9"};
    ui::DBLookupComboBox DBLookupComboBox10{&GroupBox6, "DBLookupComboBox10"};
    ui::DBEdit DBEdit12{&GroupBox6, "DBEdit12"};
    ui::DBCheckBox DBCheckBox4{&GroupBox6, "DBCheckBox4", "Includi in xml"};

    // Allegati
    ui::GroupBox GroupBox11{nullptr, "GroupBox11"};
    ui::SpeedButton spdInserisciAllegato{&GroupBox11, "spdInserisciAllegato", "Aggiungi"};
    ui::SpeedButton spdModificaAllegato{&GroupBox11, "spdModificaAllegato", "Modifica"};
    ui::SpeedButton spdEliminaAllegato{&GroupBox11, "spdEliminaAllegato", "Elimina"};
    ui::DBGrid DBGrid4{&GroupBox11, "DBGrid4"};

    // Altro
    ui::GroupBox GroupBox10{nullptr, "GroupBox10"};
    ui::DBEdit DBEdit13{&GroupBox10, "DBEdit13"};
    ui::DBEdit DBEdit14{&GroupBox10, "DBEdit14"};
    ui::DBCheckBox DBCheckBox5{&GroupBox10, "DBCheckBox5", "Scissione pagamenti"};
    ui::DBCheckBox DBCheckBox8{&GroupBox10, "DBCheckBox8", "Rit. Acconto"};
};

// The labels of the fields both editors have, each editor declaring them among its own controls.
struct EtichetteComuni {
    ui::Label& data;
    ui::Label& numero;
    ui::Label& totale;
    ui::Label& colli;
    ui::Label& dataTrasporto;
    ui::Label& causale;
    ui::Label& note;
    ui::Label& porto;
    ui::Label& aspetto;
    ui::Label& vettore;
    ui::Label& tipoTrasporto;
};

// The controls both editors have.
struct ControlliFatturazione {
    listcard::CardToolBar& barra;
    ui::SpeedButton& primaNota;
    ui::SpeedButton& esportaXml;
    ui::SpeedButton& stampa;
    ui::SpeedButton& totali;  // hidden: the totals follow every change of the lines
    // Testata
    ui::DBEdit& data;
    ui::DBEdit& numero;
    ui::Control& serie;
    std::function<std::string()> serieScritta;
    ui::DBLookupComboBox& cliente;
    ui::SpeedButton& cercaCliente;
    ui::SpeedButton& schedaCliente;
    ui::SpeedButton& nuovoCliente;
    ui::DBEdit& progressivo;
    std::vector<ui::DBEdit*> importi;  // shown as money
    std::vector<ui::DBCheckBox*> caselle;
    // Pagamenti
    ui::DBLookupComboBox& banca;
    ui::DBLookupComboBox& modalita;
    ui::SpeedButton* schedaModalita;  // the card of the payment method, where the editor has one
    ui::SpeedButton* nuovaModalita;   // a new payment method, where the editor has one
    ui::Panel& pannelloScadenze;
    ui::SpeedButton& aggiungiScadenza;
    ui::SpeedButton& modificaScadenza;
    ui::SpeedButton& eliminaScadenza;
    ui::DBGrid& scadenze;
    const char* suggerimentoScadenze;
    int altezzaScadenze;
    // Righe
    ui::GroupBox& gruppoRighe;
    ui::SpeedButton& aggiungiRiga;
    ui::SpeedButton& rigaLibera;
    ui::SpeedButton& modificaRiga;
    ui::SpeedButton& eliminaRiga;
    ui::Edit& codice;
    ui::SpeedButton& schedaArticolo;
    ui::SpeedButton& nuovoArticolo;
    ui::DBGrid& righe;
    // Accompagnatoria
    ui::GroupBox& gruppoTrasporto;
    ui::DBLookupComboBox& porto;
    ui::SpeedButton& nuovoPorto;
    ui::SpeedButton& schedaPorto;
    ui::DBLookupComboBox& aspetto;
    ui::SpeedButton& nuovoAspetto;
    ui::SpeedButton& schedaAspetto;
    ui::DBLookupComboBox& vettore;  // the carrier, one of the staff
    ui::SpeedButton& nuovoVettore;
    ui::SpeedButton& schedaVettore;
    ui::DBLookupComboBox& tipoTrasporto;
    // Allegati
    ui::GroupBox& gruppoAllegati;
    ui::SpeedButton& aggiungiAllegato;
    ui::SpeedButton& modificaAllegato;
    ui::SpeedButton& eliminaAllegato;
    ui::DBGrid& allegati;
    // Altro
    ui::GroupBox& gruppoAltro;
    ui::DBEdit& causale;
    ui::DBEdit& note;
    // The shared fields, each bound with its column and its label in one row.
    ControlliComuniFatturazione& comuni;
    EtichetteComuni etichette;
};

// What each editor names apart; ControlliPerNome takes the rest from the controls both have.
struct ControlliPropri {
    ui::SpeedButton& totali;
    ui::Control& serie;
    std::function<std::string()> serieScritta;
    ui::DBLookupComboBox& cliente;
    std::vector<ui::DBCheckBox*> caselle;
    const char* suggerimentoScadenze;
    int altezzaScadenze;
    ui::DBGrid& righe;
    ui::SpeedButton& schedaAspetto;
    ui::SpeedButton& nuovoVettore;
    ui::SpeedButton& schedaVettore;
    ui::SpeedButton* schedaModalita = nullptr;
    ui::SpeedButton* nuovaModalita = nullptr;
    EtichetteComuni etichette;
};

inline ControlliFatturazione ControlliPerNome(ControlliComuniFatturazione& e, const ControlliPropri& p) {
    return {.barra = e.ToolBar1, .primaNota = e.spdPrimaNota, .esportaXml = e.spdFatturaElettronica,
            .stampa = e.SpeedButton1, .totali = p.totali, .data = e.DBEdit1, .numero = e.DBEdit2, .serie = p.serie,
            .serieScritta = p.serieScritta, .cliente = p.cliente, .cercaCliente = e.spdTrova,
            .schedaCliente = e.SpeedButton2, .nuovoCliente = e.SpeedButton4, .progressivo = e.DBEdit10,
            .importi = {&e.DBEdit3, &e.DBEdit4, &e.DBEdit5}, .caselle = p.caselle, .banca = e.DBLookupComboBox4,
            .modalita = e.DBLookupComboBox6, .schedaModalita = p.schedaModalita,
            .nuovaModalita = p.nuovaModalita, .pannelloScadenze = e.Panel1, .aggiungiScadenza = e.spdInserisciPiccolo,
            .modificaScadenza = e.spdModificaPiccolo, .eliminaScadenza = e.spdEliminaPiccolo, .scadenze = e.DBGrid3,
            .suggerimentoScadenze = p.suggerimentoScadenze, .altezzaScadenze = p.altezzaScadenze,
            .gruppoRighe = e.GroupBox2, .aggiungiRiga = e.spdInserisciDett, .rigaLibera = e.spdArticoloNonArchivio,
            .modificaRiga = e.spdAvantiDett, .eliminaRiga = e.spdEliminaDett, .codice = e.Edit1,
            .schedaArticolo = e.SpeedButton13, .nuovoArticolo = e.SpeedButton14, .righe = p.righe,
            .gruppoTrasporto = e.GroupBox6, .porto = e.DBLookupComboBox7, .nuovoPorto = e.SpeedButton7,
            .schedaPorto = e.SpeedButton8, .aspetto = e.DBLookupComboBox8, .nuovoAspetto = e.SpeedButton9,
            .schedaAspetto = p.schedaAspetto, .vettore = e.DBLookupComboBox9, .nuovoVettore = p.nuovoVettore,
            .schedaVettore = p.schedaVettore, .tipoTrasporto = e.DBLookupComboBox10, .gruppoAllegati = e.GroupBox11,
            .aggiungiAllegato = e.spdInserisciAllegato, .modificaAllegato = e.spdModificaAllegato,
            .eliminaAllegato = e.spdEliminaAllegato, .allegati = e.DBGrid4, .gruppoAltro = e.GroupBox10,
            .causale = e.DBEdit13, .note = e.DBEdit14, .comuni = e, .etichette = p.etichette};
}

// The invoice and credit-note editor: the shared document editor (documents/document_editor.h) declared for the
// kind, with what only billing documents add around it.
class EditorFatturazione {
public:
    EditorFatturazione(ui::Form& form, listcard::CardSaving& salvataggio, ui::PageControl& pagine,
                       ui::TabSheet& testata, TipoFatturazione tipo);

    // Every control above wired to the operations below.
    void collega(const ControlliFatturazione& c);

    bool presente() const;
    long long id() const;
    // Shown modally on the first page, its lists opened and its lines, instalments and attachments read.
    void mostra(bool nuovo);

    // The header's checks (unless senzaControlli), then the header stored when modified.
    void salva();
    bool senzaControlli = false;
    void indietro();
    // The header stored without the checks; false when the archive refused it.
    bool registra();
    // The header read again from the archive, with its instalments.
    void rileggi();
    void primaNota();
    void esportaXml();
    // The totals from the stored lines, the current line kept; what they have to say is told.
    void ricalcola();

    // The instalments made again from the stored document; `avvisaSenzaModalita`: a missing method is said.
    void generaScadenze(bool avvisaSenzaModalita);
    void bancaScelta();
    // The date-order warning, on leaving the date, the number or the series.
    void controllaData();

    // The lines read again, on the line of that key when given.
    void rileggiRighe(std::optional<long long> riga);
    // The current line deleted, after the question when `chiedi`, then the totals.
    void eliminaRiga(bool chiedi);

    bool duplicaPrimaNota() const;

private:
    DichiarazioneEditorDocumento dichiarazione();
    // The shared frame (tool bar, customer, lines, code, check boxes) and the tool bar's own buttons.
    void collegaBarra(const ControlliFatturazione& c);
    // The lookups of the header and the transport page, with the buttons beside them.
    void collegaRicerche(const ControlliFatturazione& c);
    void avvisa(const std::string& testo);

    ui::Form& form_;
    listcard::CardSaving& salvataggio_;
    ui::PageControl& pagine_;
    ui::TabSheet& testata_;
    TipoFatturazione t_;
    EditorDocumento documento_;
    PaginaScadenze scadenze_;
    PaginaAllegati allegati_;
    ui::DBEdit* data_ = nullptr;
    ui::DBEdit* numero_ = nullptr;
    ui::DBEdit* progressivo_ = nullptr;
    ui::DBLookupComboBox* banca_ = nullptr;
    std::function<std::string()> serie_;
};

}  // namespace sales
