/*
 * Builds the invoice body editor and carries its data between the screen, the open record and the
 * exported XML. Helper methods create the bound fields and file them by column name, and the
 * repeated blocks by table name, so checks and handlers find them by string. Choosing a customer,
 * carrier or municipality copies columns from that list's current row into the body record. A save
 * validates what is shown and reports failure through CorpoNonValido, which Indietro and the
 * export read before going on; modified decides whether they save at all.
 */
#include "editor/TfrmModifica_PA_Body.h"

#include <filesystem>
#include <stdexcept>

#include "editor/TForm1.h"
#include "editor/TfrmDescrizioneFunzionali.h"
#include "editor/TfrmGriglia_CessionarioCommittente.h"
#include "editor/Tform_DB.h"
#include "editor/body_checks.h"
#include "editor/body_xml.h"
#include "editor/child_blocks.h"
#include "shared/form_services.h"
#include "shared/list_card.h"
#include "shared/record_persistence.h"
#include "shared/text_helpers.h"
#include "shared/xml_file_choice.h"

namespace billora {

TfrmModifica_PA_Body* frmModifica_PA_Body = nullptr;

namespace {

db::Query& corpo() { return form_DB->TablePA_Body; }

// The columns the carrier's choice copies from the staff row, and the municipality's from its row.
const std::pair<const char*, const char*> copiaVettore[] = {
    {"IdPaese", "Vettore_IdPaese"},   {"Iva", "Vettore_IdCodice"},     {"CodFisc", "Vettore_CodiceFiscale"},
    {"Personale", "Vettore_Denominazione"}, {"Nome", "Vettore_Nome"}, {"Cognome", "Vettore_Cognome"},
    {"Titolo", "Vettore_Titolo"},     {"CodEORI", "Vettore_CodEORI"}, {"NumeroLicenzaGuida", "Vettore_NumeroLicenzaGuida"},
};

}  // namespace

BarraCorpo::BarraCorpo(ui::Control* parent) : ui::ToolBar(parent, "ToolBar1") {
    align = ui::Align::Top;
    spdAnnulla.hint = listcard::hintAnnulla;
    spdHelp.hint = "Guida in linea del programma";
    spdSalva.hint = listcard::hintSalva;
    spdFatturaElettronica.hint = "Fattura Elettronica";
    for (ui::SpeedButton* b : {&spdAnnulla, &spdHelp, &spdSalva, &spdFatturaElettronica}) b->showHint = true;
    spdAnnulla.setVisible(false);
    spdSalva.setVisible(false);
}

// numero is a suffix that keeps the control names apart: block 12 gets grpBlocco12, spdElimina12
// and DBGrid12. The grid is read-only, so rows are edited outside it, through the buttons. The
// height of 120 is a start value that the form replaces according to how many blocks share a tab.
BloccoCorpo::BloccoCorpo(ui::Control* parent, const std::string& titolo, int numero)
    : gruppo(parent, "grpBlocco" + std::to_string(numero), titolo),
      elimina(&gruppo, "spdElimina" + std::to_string(numero), "Elimina"),
      aggiungi(&gruppo, "spdAggiungi" + std::to_string(numero), "Aggiungi"),
      modifica(&gruppo, "spdModifica" + std::to_string(numero), "Modifica"),
      griglia(&gruppo, "DBGrid" + std::to_string(numero)) {
    elimina.hint = listcard::hintElimina;
    aggiungi.hint = listcard::hintAggiungi;
    modifica.hint = "Modifica il record corrente";
    for (ui::SpeedButton* b : {&elimina, &aggiungi, &modifica}) b->showHint = true;
    griglia.readOnly = true;
    griglia.bounds.height = 120;
}

// The order of the steps matters. Fields come first, because the choice handlers are attached
// through controllo(), which throws for a column not yet registered. The blocks come before the
// loop over BlocchiCorpo() for the same reason: blocco() throws for an unknown table, so a new
// definition there needs its aggiungiBlocco call here. form_DB must exist already, since the
// controls are bound to its sources.
TfrmModifica_PA_Body::TfrmModifica_PA_Body(ui::Application& app)
    : ui::Form(app, "frmModifica_PA_Body"),
      btnCreaRiepilogo(&tabDatiRiepilogo, "btnCreaRiepilogo", "Crea automaticamente") {
    setCaption("Corpo della fattura");
    helpContext = 200;
    position = ui::FormPosition::ScreenCenter;
    borderIcons = ui::BorderIcons::helpOnly();
    conventions = {.focusColour = true, .arrowKeys = true, .marksModified = true};
    clientWidth = 1000;
    clientHeight = 780;
    PageControl1.align = ui::Align::Client;
    PageControl1.multiLine = true;
    pnlBlocchi.align = ui::Align::Bottom;
    pnlBlocchi.bounds.height = 320;
    pnlBlocchiSinistra.align = ui::Align::Left;
    pnlBlocchiSinistra.bounds.width = 490;
    pnlBlocchiDestra.align = ui::Align::Client;
    for (ui::Panel* p : {&pnlBlocchi, &pnlBlocchiSinistra, &pnlBlocchiDestra}) p->bevelOuter = ui::Bevel::None;

    db::DataSource* s = nullptr;
    // Dati Generali.
    s = &form_DB->SourcePA_TipoDocumento;
    elenco(pnlGenerali, "DBLookupComboBox1", "Tipo Documento", "DatiGenerali_TipoDocumento", *s, "Codice",
           "Descrizione", "2.1.1.1");
    elenco(pnlGenerali, "DBLookupComboBox3", "Divisa", "DatiGenerali_Divisa", form_DB->SourcePA_Divise, "Codice",
           "Descrizione", "2.1.1.2");
    campo(pnlGenerali, "Data", "DatiGenerali_Data", "2.1.1.3");
    campo(pnlGenerali, "Numero", "DatiGenerali_Numero", "2.1.1.4");
    campo(pnlGenerali, "Totale Documento", "ImportoTotaleDocumento", "2.1.1.9", 15);
    campo(pnlGenerali, "Arrotondamento", "Arrotondamento", "2.1.1.10", 15);
    auto& progressivo = static_cast<ui::DBEdit&>(campo(pnlGenerali, "Progressivo Invio",
                                                       "DatiTrasmissione_ProgressivoInvio", "1.1.2"));
    // No help code is passed, so elenco adds no "?" button; it is made by hand below, once "Cerca"
    // exists. The last argument names the two columns that DBLookupComboBox2Click fills from the
    // customer's row, so Delete empties them together with the ID.
    auto& cliente = elenco(pnlGenerali, "DBLookupComboBox2", "Cliente", "CessionarioCommittente_ID",
                           form_DB->SourcePA_CessionarioCommittente, "ID", "NominativoVisualizzato", nullptr,
                           {"CessionarioCommittente", "DatiTrasmissione_FormatoTrasmissione"});
    cliente.dropDownRows = 15;
    cliente.bounds.width = 240;
    auto cerca = std::make_unique<ui::SpeedButton>(&pnlGenerali, "SpeedButton95", "Cerca");
    SpeedButton95 = cerca.get();
    SpeedButton95->hint = "Cerca il cliente";
    SpeedButton95->showHint = true;
    SpeedButton95->onClick = [this] { SpeedButton95Click(); };
    controlli_.push_back(std::move(cerca));
    bottoneAiuto(pnlGenerali, "CessionarioCommittente_ID", "1.4");
    auto& art73 = campo(pnlGenerali, "Art.73", "Art73", "2.1.1.12");
    art73.hint = "L'unico valore possibile e' SI";
    art73.showHint = true;
    casella(pnlGenerali, "Esportato", "Esportato");
    casella(grpBollo, "DatiGenerali_DatiBollo", "Includi");
    campo(grpBollo, "Virtuale", "DatiGenerali_DatiBollo_BolloVirtuale", "2.1.1.6.1");
    campo(grpBollo, "Importo", "DatiGenerali_DatiBollo_ImportoBollo", "2.1.1.6.2", 15);

    // Trasporto.
    casella(pnlTrasporto, "DatiTrasporto", "Includi");
    casella(grpVettore, "DatiAnagraficiVettore", "Includi");
    // Taken from copiaVettore and not written out again, so the columns Delete empties are the
    // same nine that DBLookupComboBox4Click fills.
    std::vector<std::string> copiati;
    for (auto [da, a] : copiaVettore) copiati.push_back(a);
    elenco(grpVettore, "DBLookupComboBox4", "Vettore", "Vettore_ID", form_DB->SourceVettori, "Id", "Nominativo",
           "2.1.9.1", copiati);
    elenco(grpVettore, "DBLookupComboBox5", "Nazione", "Vettore_IdPaese", form_DB->SourceNazioni, "SIGLA",
           "DENOMINAZ", "2.1.9.1.1.1");
    campo(grpVettore, "P.Iva", "Vettore_IdCodice", "2.1.9.1.1.2");
    campo(grpVettore, "Codice Fiscale", "Vettore_CodiceFiscale", "2.1.9.1.2");
    campo(grpVettore, "Rag. Sociale", "Vettore_Denominazione", "2.1.9.1.3.1");
    campo(grpVettore, "Nome", "Vettore_Nome", "2.1.9.1.3.2");
    campo(grpVettore, "Cognome", "Vettore_Cognome", "2.1.9.1.3.3");
    campo(grpVettore, "Titolo", "Vettore_Titolo", "2.1.9.1.3.4");
    campo(grpVettore, "Cod. Eori", "Vettore_CodEORI", "2.1.9.1.3.5");
    campo(grpVettore, "N° Lic. guida", "Vettore_NumeroLicenzaGuida", "2.1.9.1.4");
    campo(grpTrasporto, "Mezzo", "MezzoTrasporto", "2.1.9.2");
    campo(grpTrasporto, "Causale", "CausaleTrasporto", "2.1.9.3");
    campo(grpTrasporto, "Numero Colli", "NumeroColli", "2.1.9.4", 4);
    campo(grpTrasporto, "Descrizione", "Descrizione", "2.1.9.5");
    campo(grpTrasporto, "U. Misura Peso", "UnitaMisuraPeso", "2.1.9.6");
    campo(grpTrasporto, "Peso Lordo", "PesoLordo", "2.1.9.7", 7);
    campo(grpTrasporto, "Netto", "PesoNetto", "2.1.9.8", 7);
    campo(grpTrasporto, "Data ora ritiro", "DataOraRitiro", "2.1.9.9");
    campo(grpTrasporto, "Data inizio trasp.", "DataInizioTrasporto", "2.1.9.10");
    elenco(grpTrasporto, "DBLookupComboBox6", "Tipo resa", "TipoResa", form_DB->SourcePA_TipoResa, "Codice", "Codice",
           "2.1.9.11");
    campo(grpTrasporto, "Data ora cons.", "DataOraConsegna", "2.1.9.13");
    casella(grpResa, "IndirizzoResa", "Includi");
    campo(grpResa, "Indirizzo", "Resa_Indirizzo", "2.1.9.12.1");
    campo(grpResa, "N° Civico", "Resa_NumeroCivico", "2.1.9.12.2");
    campo(grpResa, "CAP", "Resa_CAP", "2.1.9.12.3");
    elenco(grpResa, "DBLookupComboBox9", "Comune", "Resa_Comune", form_DB->SourceComuni, "Comune", "Comune",
           "2.1.9.12.4", {"Resa_CAP", "Resa_Provincia", "Resa_Nazione"});
    elenco(grpResa, "DBLookupComboBox7", "Provincia", "Resa_Provincia", form_DB->SourceProvince, "PROVINCIA",
           "CAPOLUOGO", "2.1.9.12.5");
    elenco(grpResa, "DBLookupComboBox8", "Nazione", "Resa_Nazione", form_DB->SourceNazioni, "SIGLA", "DENOMINAZ",
           "2.1.9.12.6");

    // Altro.
    casella(grpFatturaPrincipale, "FatturaPrincipale", "Includi");
    campo(grpFatturaPrincipale, "Numero", "NumeroFatturaPrincipale", "2.1.10.1");
    campo(grpFatturaPrincipale, "Data", "DataFatturaPrincipale", "2.1.10.2");
    casella(grpVeicoli, "DatiVeicoli", "Includi");
    campo(grpVeicoli, "Data immatric.", "DatiVeicoli_Data", "2.3.1");
    campo(grpVeicoli, "totale percorso", "DatiVeicoli_TotalePercorso", "2.3.2");

    // Replaces the onClick that elenco installed, which only set modified, so each copy method has
    // to set modified itself. The controls are looked up by column, which requires elenco to have
    // run for all three.
    auto scelta = [this](const char* colonna, void (TfrmModifica_PA_Body::*copia)()) {
        controllo(colonna)->onClick = [this, copia] { (this->*copia)(); };
    };
    scelta("CessionarioCommittente_ID", &TfrmModifica_PA_Body::DBLookupComboBox2Click);
    scelta("Vettore_ID", &TfrmModifica_PA_Body::DBLookupComboBox4Click);
    scelta("Resa_Comune", &TfrmModifica_PA_Body::DBLookupComboBox9Click);

    // "Progressivo Invio" keeps none of the conventions but the right mouse button; typing in it marks the
    // invoice changed too, so that Indietro saves what was typed.
    progressivo.followsConventions = false;
    progressivo.onKeyPress = [this](char32_t&) { modified = true; };
    progressivo.onMouseDown = [this](ui::MouseButton b, ui::ShiftState, int, int) {
        if (b == ui::MouseButton::Right) modified = true;
    };

    // The repeated blocks.
    using C = std::vector<std::pair<const char*, const char*>>;
    // One column list serves the five reference blocks on tabOrdini. An empty title makes
    // aggiungiBlocco use the column name as the heading, so "NumItem" appears as it is.
    const C riferimenti = {{"IdDocumento", ""},      {"Data", ""},      {"NumItem", ""},
                           {"CodiceCommessaConvenzione", "Codice Commessa-Convenzione"},
                           {"CodiceCUP", ""},        {"CodiceCIG", ""}};
    aggiungiBlocco(pnlBlocchiSinistra, "Sconto Maggiorazione", 1, "PA_FE_Body_ScontoMaggiorazione",
                   form_DB->SourcePA_FE_Body_ScontoMaggiorazione, C{{"Tipo", ""}, {"Percentuale", ""}, {"Importo", ""}});
    aggiungiBlocco(pnlBlocchiSinistra, "Dati Cassa Previdenziale", 2, "PA_FE_Body_DatiCassaPrevidenziale",
                   form_DB->SourcePA_FE_Body_DatiCassaPrevidenziale,
                   C{{"TipoCassa", "Tipo"}, {"AlCassa", "Aliquota"}, {"ImportoContributoCassa", "Importo"},
                     {"AliquotaIva", "Aliquota Iva"}, {"ImponibileCassa", "Imponibile"}});
    aggiungiBlocco(pnlBlocchiDestra, "Causali", 14, "PA_FE_Body_Causali", form_DB->SourcePA_FE_Body_Causale,
                   C{{"Descrizione", "Causale"}});
    aggiungiBlocco(pnlBlocchiDestra, "Dati Ritenute", 15, "PA_FE_Body_DatiRitenuta",
                   form_DB->SourcePA_FE_Body_DatiRitenuta,
                   C{{"TipoRitenuta", "Tipo"}, {"ImportoRitenuta", "Importo"}, {"AliquotaRitenuta", "Aliquota"},
                     {"CausalePagamento", "Causale"}});
    aggiungiBlocco(tabDettaglioLinee, "Dettaglio Linee", 12, "PA_FE_Body_DatiBeniServizi_DettaglioLinee",
                   form_DB->SourcePA_FE_Body_DatiBeniServizi_DettaglioLinee,
                   C{{"NumeroLinea", "Num. Linea"}, {"Descrizione", ""}, {"Quantita", ""},
                     {"UnitaMisura", "Unita Misura"}, {"PrezzoUnitario", "Prezzo Unitario"}, {"PrezzoTotale", ""}});
    aggiungiBlocco(tabDatiRiepilogo, "Dati Riepilogo", 10, "PA_FE_Body_DatiBeniServizi_DatiRiepilogo",
                   form_DB->SourcePA_FE_Body_DatiBeniServizi_DatiRiepilogo,
                   C{{"AliquotaIva", "Aliquota Iva"}, {"Natura", ""}, {"ImponibileImporto", "Imponibile Importo"},
                     {"Imposta", ""}});
    aggiungiBlocco(tabDatiPagamento, "Dati pagamento", 11, "PA_FE_Body_DatiPagamento",
                   form_DB->SourcePA_FE_Body_DatiPagamento, C{{"Id", ""}, {"CondizioniPagamento", ""}});
    aggiungiBlocco(tabDDT, "DDT", 9, "PA_FE_Body_DatiDDT", form_DB->SourcePA_FE_Body_DatiDDT,
                   C{{"NumeroDDT", "Numero DDT"}, {"DataDDT", ""}});
    aggiungiBlocco(tabOrdini, "Ordini di acquisto", 3, "PA_FE_Body_DatiOrdineAcquisto",
                   form_DB->SourcePA_FE_Body_DatiOrdineAcquisto, riferimenti);
    aggiungiBlocco(tabOrdini, "Contratti", 4, "PA_FE_Body_DatiContratto", form_DB->SourcePA_FE_Body_DatiContratto,
                   riferimenti);
    aggiungiBlocco(tabOrdini, "Convenzioni", 5, "PA_FE_Body_DatiConvenzione",
                   form_DB->SourcePA_FE_Body_DatiConvenzione, riferimenti);
    aggiungiBlocco(tabOrdini, "Ricezione", 6, "PA_FE_Body_DatiRicezione", form_DB->SourcePA_FE_Body_DatiRicezione,
                   riferimenti);
    aggiungiBlocco(tabOrdini, "Fatture collegate", 7, "PA_FE_Body_DatiFattureCollegate",
                   form_DB->SourcePA_FE_Body_DatiFattureCollegate, riferimenti);
    aggiungiBlocco(tabSAL, "SAL", 8, "PA_FE_Body_DatiSAL", form_DB->SourcePA_FE_Body_DatiSAL,
                   C{{"RiferimentoFase", "Riferimento Fase"}}, false);
    aggiungiBlocco(tabAllegati, "Allegati", 13, "PA_FE_Body_Allegati", form_DB->SourcePA_FE_Body_Allegati,
                   C{{"NomeAttachment", "Nome"}, {"DescrizioneAttachment", "Descrizione"},
                     {"PercorsoCompleto", "Percorso"}});
    // The four blocks of the first tab share it with the header, the five references share theirs.
    for (const char* condiviso : {"PA_FE_Body_ScontoMaggiorazione", "PA_FE_Body_DatiCassaPrevidenziale",
                                  "PA_FE_Body_Causali", "PA_FE_Body_DatiRitenuta", "PA_FE_Body_DatiOrdineAcquisto",
                                  "PA_FE_Body_DatiContratto", "PA_FE_Body_DatiConvenzione", "PA_FE_Body_DatiRicezione",
                                  "PA_FE_Body_DatiFattureCollegate"})
        blocco(condiviso).griglia.bounds.height = 72;
    // A block alone on its tab takes the tab's height.
    for (const char* solo : {"PA_FE_Body_DatiBeniServizi_DettaglioLinee", "PA_FE_Body_DatiBeniServizi_DatiRiepilogo",
                             "PA_FE_Body_DatiPagamento", "PA_FE_Body_DatiDDT", "PA_FE_Body_DatiSAL",
                             "PA_FE_Body_Allegati"})
        blocco(solo).griglia.bounds.height = 420;
    // Swaps the placeholder handlers of aggiungiBlocco for the working ones. The lambdas keep the
    // address of the definition, not a copy, so the list BlocchiCorpo() returns has to outlive the
    // form.
    for (const DefinizioneBlocco& d : BlocchiCorpo()) {
        BloccoCorpo& b = blocco(d.tabella);
        const DefinizioneBlocco* def = &d;
        b.elimina.onClick = [this, def] { EliminaRigaBlocco(application(), *def, true); };
        b.aggiungi.onClick = [this, def] { AggiungiRigaBlocco(application(), *def); };
        b.modifica.onClick = [this, def] { ModificaRigaBlocco(application(), *def); };
        // Cleared first because aggiungiBlocco left a placeholder here: a block without doppioClic
        // does nothing on a double click instead of announcing an unavailable function.
        b.griglia.onDblClick = nullptr;
        if (d.doppioClic) b.griglia.onDblClick = [this, def] { ModificaRigaBlocco(application(), *def); };
        if (d.ordinabile)
            b.griglia.onTitleClick = [def](ui::GridColumn& colonna) {
                // A click on the Descrizione heading of the detail lines leaves the sort as it is.
                // Descrizione columns of other tables still sort, since the table name has to
                // match as well.
                if (std::string(def->tabella) == "PA_FE_Body_DatiBeniServizi_DettaglioLinee" &&
                    colonna.fieldName == "Descrizione")
                    return;
                db::Query& q = form_DB->*(def->query);
                q.setSort(OrdinamentoDopoClic(q.sort(), colonna.fieldName));
            };
    }
    btnCreaRiepilogo.onClick = [this] { Button1Click(); };
    ToolBar1.spdFatturaElettronica.onClick = [this] { spdFatturaElettronicaClick(); };

    ToolBar1.spdHelp.onClick = [this] { listcard::pressHelpKey(*this); };
    ToolBar1.spdSalva.onClick = [this] { spdSalvaClick(); };
    ToolBar1.spdIndietro.onClick = [this] { spdIndietroClick(); };
    ToolBar1.spdAnnulla.onClick = [this] { spdAnnullaClick(); };
    onActivate = [this] { FormActivate(); };
    PageControl1.setActivePageIndex(0);
}

// Creates a label and an edit bound to one column of the body. A lunghezzaMassima of 0 leaves the
// edit's length limit alone, and a null codiceAiuto adds no help button. The returned reference
// stays good because controlli_ takes over the pointer and the object does not move. A second
// control for the same column would replace the first in perColonna_.
ui::Control& TfrmModifica_PA_Body::campo(ui::Control& dove, const char* etichetta, const char* colonna,
                                          const char* codiceAiuto, int lunghezzaMassima) {
    auto label = std::make_unique<ui::Label>(&dove, "Label" + std::to_string(++etichette_), etichetta);
    auto edit = std::make_unique<ui::DBEdit>(&dove, "DBEdit" + std::to_string(++campi_), &form_DB->SourcePA_FE_Body,
                                             colonna);
    label->focusControl = edit.get();
    if (lunghezzaMassima > 0) edit->maxLength = lunghezzaMassima;
    ui::DBEdit& e = *edit;
    perColonna_[colonna] = edit.get();
    controlli_.push_back(std::move(label));
    controlli_.push_back(std::move(edit));
    if (codiceAiuto) bottoneAiuto(dove, colonna, codiceAiuto);
    return e;
}

// Binds a body column to a list: chiave is the list column whose value is stored, mostrata the one
// the user reads, so the document type stores Codice and displays Descrizione. The key handler
// holds its own copy of daSvuotare, because it runs long after this call has returned. The onClick
// set here is a default, which the constructor replaces for the three lists that copy data.
ui::DBLookupComboBox& TfrmModifica_PA_Body::elenco(ui::Control& dove, const char* nome, const char* etichetta,
                                                   const char* colonna, db::DataSource& lista, const char* chiave,
                                                   const char* mostrata, const char* codiceAiuto,
                                                   std::vector<std::string> daSvuotare) {
    auto label = std::make_unique<ui::Label>(&dove, "Label" + std::to_string(++etichette_), etichetta);
    auto box = std::make_unique<ui::DBLookupComboBox>(&dove, nome);
    ui::DBLookupComboBox& b = *box;
    label->focusControl = &b;
    b.setDataSource(&form_DB->SourcePA_FE_Body);
    b.setDataField(colonna);
    b.keyField = chiave;
    b.listField = mostrata;
    b.setListSource(&lista);
    b.bounds.width = 240;
    // The lookups keep Enter and the arrows for their lists: their colour and the modified flag are set here.
    b.followsConventions = false;
    b.onEnter = [&b] { b.color = ui::clAqua; };
    b.onExit = [&b] { b.color = ui::clWhite; };
    b.onKeyPress = [this](char32_t&) { modified = true; };
    b.onClick = [this] { modified = true; };
    // Backspace or Delete empties the column, and what was copied from the row it named.
    b.onKeyDown = [this, &b, daSvuotare](ui::Key& key, ui::ShiftState) {
        if (key != ui::Key::Backspace && key != ui::Key::Delete) return;
        b.clearValue();
        // The row goes into edit before the copied columns are cleared, the same order the copy
        // methods keep. For the customer this empties the name and the transmission format; a list
        // with no such columns clears only its own.
        corpo().edit();
        for (const std::string& c : daSvuotare) corpo().fieldByName(c).clear();
        modified = true;
    };
    perColonna_[colonna] = &b;
    controlli_.push_back(std::move(label));
    controlli_.push_back(std::move(box));
    if (codiceAiuto) bottoneAiuto(dove, colonna, codiceAiuto);
    return b;
}

ui::DBCheckBox& TfrmModifica_PA_Body::casella(ui::Control& dove, const char* colonna, const char* titolo) {
    auto check = std::make_unique<ui::DBCheckBox>(&dove, std::string("DBCheckBox") + colonna,
                                                  &form_DB->SourcePA_FE_Body, colonna, titolo);
    ui::DBCheckBox& c = *check;
    // Every box marks the invoice changed, "Dati Bollo" and "Esportato" as well: a tick is a change to save.
    c.onClick = [this] { modified = true; };
    perColonna_[colonna] = &c;
    controlli_.push_back(std::move(check));
    return c;
}

// The hint is data as well as a tooltip: SpeedButton17Click reads the code back from it, so
// rewording a hint would break the search for its description. The button is no Tab stop, which
// lets Tab lead from field to field. The handler refers to the button itself, which keeps its
// address while its owning pointer moves into controlli_.
void TfrmModifica_PA_Body::bottoneAiuto(ui::Control& dove, const char* colonna, const char* codice) {
    auto b = std::make_unique<ui::SpeedButton>(&dove, "SpeedButton" + std::to_string(++bottoni_) + "_Aiuto", "?");
    b->hint = codice;
    b->tabStop = false;
    ui::SpeedButton& bottone = *b;
    b->onClick = [this, &bottone] { SpeedButton17Click(bottone); };
    aiuti_[colonna] = b.get();
    controlli_.push_back(std::move(b));
}

// Builds one block and registers it under its table name; blocchi_ owns it and perTabella_ merely
// points to it. The buttons and the double click start with a call to FunzioneNonDisponibile,
// which stays in force for a block that has no entry in BlocchiCorpo(). With ordina false, as for
// SAL, the title clicks are left unset here.
BloccoCorpo& TfrmModifica_PA_Body::aggiungiBlocco(ui::Control& dove, const char* titolo, int numero,
                                                   const char* tabella, db::DataSource& sorgente,
                                                   std::vector<std::pair<const char*, const char*>> colonne,
                                                   bool ordina) {
    auto blocco = std::make_unique<BloccoCorpo>(&dove, titolo, numero);
    BloccoCorpo& b = *blocco;
    b.griglia.setDataSource(&sorgente);
    // The width follows the column name and not its title: the Causali column Descrizione, titled
    // "Causale", gets 260 and so does DescrizioneAttachment, while NumeroLinea gets 90.
    for (auto [colonna, titoloColonna] : colonne)
        b.griglia.addColumn(colonna, *titoloColonna ? titoloColonna : colonna,
                            std::string_view(colonna).find("Descrizione") != std::string_view::npos ? 260 : 90);
    if (ordina) listcard::sortOnTitleClick(b.griglia);
    for (ui::SpeedButton* bottone : {&b.elimina, &b.aggiungi, &b.modifica})
        bottone->onClick = [this] { FunzioneNonDisponibile(application()); };
    b.griglia.onDblClick = [this] { FunzioneNonDisponibile(application()); };
    perTabella_[tabella] = &b;
    blocchi_.push_back(std::move(blocco));
    return b;
}

// Throws for a column with no control, so callers use the result without a null test. aiuto()
// returns null instead, because a field without a help button is normal.
ui::Control* TfrmModifica_PA_Body::controllo(const std::string& colonna) const {
    const auto it = perColonna_.find(colonna);
    if (it == perColonna_.end()) throw std::logic_error("Nessun campo per la colonna " + colonna);
    return it->second;
}

ui::SpeedButton* TfrmModifica_PA_Body::aiuto(const std::string& colonna) const {
    const auto it = aiuti_.find(colonna);
    return it == aiuti_.end() ? nullptr : it->second;
}

BloccoCorpo& TfrmModifica_PA_Body::blocco(const std::string& tabella) const {
    const auto it = perTabella_.find(tabella);
    if (it == perTabella_.end()) throw std::logic_error("Nessun blocco per la tabella " + tabella);
    return *it->second;
}

// Reads the control and not the record, so the checks see text that has not reached the record
// yet. A control that is neither a lookup nor a text control gives an empty string; an unknown
// column throws through controllo().
std::string TfrmModifica_PA_Body::mostrato(const std::string& colonna) const {
    ui::Control* c = controllo(colonna);
    if (auto* box = dynamic_cast<ui::DBLookupComboBox*>(c)) return box->text();
    if (auto* text = dynamic_cast<ui::TextControl*>(c)) return text->text();
    return {};
}

bool TfrmModifica_PA_Body::spuntato(const std::string& colonna) const {
    auto* c = dynamic_cast<ui::CheckBox*>(controllo(colonna));
    return c && c->checked();
}

// Gathers what ControllaCorpo works on, so its rules deal with plain values and not with controls.
// The tick of a section travels beside the texts of that section. Every column named here must
// have been registered by the constructor: controllo() throws otherwise, and no save could get
// past this point.
CorpoMostrato TfrmModifica_PA_Body::corpoMostrato() const {
    CorpoMostrato c;
    c.tipoDocumento = mostrato("DatiGenerali_TipoDocumento");
    c.divisa = mostrato("DatiGenerali_Divisa");
    c.progressivoInvio = mostrato("DatiTrasmissione_ProgressivoInvio");
    c.cliente = mostrato("CessionarioCommittente_ID");
    c.data = mostrato("DatiGenerali_Data");
    c.numero = mostrato("DatiGenerali_Numero");
    c.art73 = mostrato("Art73");
    c.bollo = spuntato("DatiGenerali_DatiBollo");
    c.bolloVirtuale = mostrato("DatiGenerali_DatiBollo_BolloVirtuale");
    c.trasporto = spuntato("DatiTrasporto");
    c.vettore = spuntato("DatiAnagraficiVettore");
    c.vettoreNazione = mostrato("Vettore_IdPaese");
    c.vettorePartitaIva = mostrato("Vettore_IdCodice");
    c.vettoreDenominazione = mostrato("Vettore_Denominazione");
    c.vettoreNome = mostrato("Vettore_Nome");
    c.vettoreCognome = mostrato("Vettore_Cognome");
    c.vettoreCodiceFiscale = mostrato("Vettore_CodiceFiscale");
    c.vettoreTitolo = mostrato("Vettore_Titolo");
    c.vettoreEori = mostrato("Vettore_CodEORI");
    c.resa = spuntato("IndirizzoResa");
    c.resaIndirizzo = mostrato("Resa_Indirizzo");
    c.resaCap = mostrato("Resa_CAP");
    c.resaComune = mostrato("Resa_Comune");
    c.resaNazione = mostrato("Resa_Nazione");
    c.fatturaPrincipale = spuntato("FatturaPrincipale");
    c.numeroPrincipale = mostrato("NumeroFatturaPrincipale");
    c.dataPrincipale = mostrato("DataFatturaPrincipale");
    c.veicoli = spuntato("DatiVeicoli");
    c.dataImmatricolazione = mostrato("DatiVeicoli_Data");
    c.totalePercorso = mostrato("DatiVeicoli_TotalePercorso");
    return c;
}

// The conversion is tied to a position, index 1 of the lines query, so reordering that query's
// columns would move it to another one. The count test keeps the index in range. Setting the
// handler on each activation covers a table that was opened after the form was built.
void TfrmModifica_PA_Body::FormActivate() {
    db::Query& linee = form_DB->TablePA_FE_Body_DatiBeniServizi_DettaglioLinee;
    if (linee.active() && linee.fieldCount() > 1)
        linee.fields(1).onGetText = [](db::Field& f, std::string& testo, bool mostra) {
            form_DB->ConvertiMemo(f, testo, mostra);
        };
}

// Runs in stages: field rules, the two questions about empty blocks, then the write. It returns
// nothing, so CorpoNonValido is the result: lowered on entry, raised at each exit that stopped the
// save, and to be read right after the call. modified is cleared only at the very end, so after a
// refused save the next Indietro tries again.
void TfrmModifica_PA_Body::spdSalvaClick() {
    CorpoNonValido = false;
    ui::Application& app = application();
    if (const auto fallito = ControllaCorpo(corpoMostrato())) {
        app.messageBox(fallito->messaggio, "Messaggio di errore", ui::MB_OK | ui::MB_ICONERROR);
        CorpoNonValido = true;
        // The page is turned before the focus is set, so the field is on the visible page when it
        // receives it. A rule not tied to a single field leaves colonna empty, and then only the
        // page changes.
        PageControl1.setActivePageIndex(fallito->pagina);
        if (!fallito->colonna.empty()) controllo(fallito->colonna)->setFocus();
        return;
    }
    // isEmpty() is tested first, so the question appears only for an invoice without lines. Any
    // answer but Yes stops the save and opens the lines' tab; Yes goes on to the summary test, so
    // an invoice lacking both is asked about twice.
    if (form_DB->TablePA_FE_Body_DatiBeniServizi_DettaglioLinee.isEmpty() &&
        app.messageBox("Attenzione Non sono presenti Linee di dettaglio ! Non si potrà creare il file di esportazione "
                       "senza nessuna linea! Si vuole proseguire lo stesso ?",
                       "Messaggio di avviso", ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES) {
        CorpoNonValido = true;
        PageControl1.setActivePage(&tabDettaglioLinee);
        return;
    }
    if (form_DB->TablePA_FE_Body_DatiBeniServizi_DatiRiepilogo.isEmpty() &&
        app.messageBox("Attenzione Non sono presenti i dati di riepilogo ! Non si potrà creare il file di "
                       "esportazione senza nessuna linea di riepilogo! Si vuole proseguire lo stesso ?",
                       "Messaggio di avviso", ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES) {
        CorpoNonValido = true;
        PageControl1.setActivePage(&tabDatiRiepilogo);
        return;
    }
    // A row the archive refuses stays on screen as typed, with the reason.
    if (!SalvaRecord(corpo(), "id")) {
        CorpoNonValido = true;
        return;
    }
    modified = false;
}

// An unchanged invoice closes at once, without any check. A changed one has to get through the
// save, and otherwise the window stays open.
void TfrmModifica_PA_Body::spdIndietroClick() {
    if (modified) {
        spdSalvaClick();
        if (CorpoNonValido) return;
    }
    close();
}

// cancel() is called only if the record is out of Browse, that is with a change pending. modified
// is cleared before the window closes, so the dropped input no longer counts as something to save.
void TfrmModifica_PA_Body::spdAnnullaClick() {
    // What was typed goes with the invoice: nothing of it is written first.
    if (corpo().state() != db::DataSetState::Browse) corpo().cancel();
    modified = false;
    Form1->eliminaFattura(false);
    close();
}

void TfrmModifica_PA_Body::SpeedButton17Click(ui::SpeedButton& bottone) {
    db::Query& descrizioni = form_DB->TablePA_DescrizioniFunzionali;
    descrizioni.setFiltered(true);
    descrizioni.setFilter("Codice='" + DuplicaApici(bottone.hint) + "'");
    frmDescrizioneFunzionali->show();
}

// Picker and editor share the customers table, so the choice travels as its current row. The flag
// is lowered first, so leaving the picker with Indietro counts as no choice. The row is copied
// before the closing Button1Click(), because that changes the filter and may move the current row.
// The filter removed here comes back when the picker is shown, as its onShow builds it anew.
void TfrmModifica_PA_Body::SpeedButton95Click() {
    CessionarioScelto = false;
    frmGriglia_CessionarioCommittente->Button1Click();
    form_DB->TablePA_CessionarioCommittente.setFilter("");
    frmGriglia_CessionarioCommittente->showModal();
    if (CessionarioScelto) {
        // The picker's choice is written as a choice in the list would write it.
        const db::Value id = form_DB->TablePA_CessionarioCommittente.fieldByName("ID").value();
        if (!form_DB->TablePA_CessionarioCommittente.fieldByName("NominativoVisualizzato").isNull()) {
            corpo().edit();
            corpo().fieldByName("CessionarioCommittente_ID").setValue(id);
        }
        DBLookupComboBox2Click();
    }
    CessionarioScelto = false;
    frmGriglia_CessionarioCommittente->Button1Click();
}

// Serves both a choice in the list and one made in the picker, each time from the current row of
// the customers table. An empty table or a null display name changes nothing, not even modified.
// The ID is written along with the name and the format, so the three agree.
void TfrmModifica_PA_Body::DBLookupComboBox2Click() {
    db::Query& clienti = form_DB->TablePA_CessionarioCommittente;
    if (clienti.isEmpty() || clienti.fieldByName("NominativoVisualizzato").isNull()) return;
    corpo().edit();
    corpo().fieldByName("CessionarioCommittente_ID").setValue(clienti.fieldByName("ID").value());
    corpo().fieldByName("CessionarioCommittente").setAsString(clienti.fieldByName("NominativoDocumenti").asString());
    // FPA12 is the FatturaPA format code for public administrations, FPR12 the one for private
    // parties. Button1Click() later hands this value to RicostruisciRiepilogo.
    corpo().fieldByName("DatiTrasmissione_FormatoTrasmissione")
        .setAsString(clienti.fieldByName("PubblicaAmministrazione").asBoolean() ? "FPA12" : "FPR12");
    modified = true;
}

// The body keeps its own copy of the carrier's data, so the fields beside the list can be changed
// without touching the staff row. Each pair reads source, then target: Personale goes to
// Vettore_Denominazione. Vettore_ID is not written here but left to the list's own binding.
void TfrmModifica_PA_Body::DBLookupComboBox4Click() {
    db::Query& vettori = form_DB->TableVettori;
    if (vettori.isEmpty() || vettori.fieldByName("ID").isNull()) return;
    corpo().edit();
    for (auto [da, a] : copiaVettore) corpo().fieldByName(a).setAsString(vettori.fieldByName(da).asString());
    modified = true;
}

void TfrmModifica_PA_Body::DBLookupComboBox9Click() {
    db::Query& comuni = form_DB->TableComuni;
    if (comuni.isEmpty() || comuni.fieldByName("ID").isNull()) return;
    corpo().edit();
    corpo().fieldByName("Resa_CAP").setAsString(comuni.fieldByName("CAP").asString());
    corpo().fieldByName("Resa_Provincia").setAsString(comuni.fieldByName("Provincia").asString());
    db::Query& nazioni = form_DB->TableNazioni;
    const db::Field& nazione = comuni.fieldByName("Nazione_ID");
    // The null test comes first, so locate() runs only with a real Nazione_ID. On success it has
    // moved TableNazioni to the matching row, from which SIGLA is read straight after. With no
    // country, or one not found, the result is "IT".
    const bool trovata = !nazione.isNull() && nazioni.locate("Id", nazione.value());
    corpo().fieldByName("Resa_Nazione").setAsString(trovata ? nazioni.fieldByName("SIGLA").asString() : "IT");
    modified = true;
}

// Has RicostruisciRiepilogo redo this invoice's summary directly on the connection, then reloads
// the grid's query. Without lines it returns with no message. The work bypasses the query, so a
// pending edit there is cancelled first, and its rows are out of date until requery().
void TfrmModifica_PA_Body::Button1Click() {
    db::Query& linee = form_DB->TablePA_FE_Body_DatiBeniServizi_DettaglioLinee;
    if (linee.isEmpty()) return;
    if (application().messageBox("Sei sicuro di voler creare automaticamente i dati di riepilogo? La procedura "
                                 "cancellerà tutti i dati di riepilogo !",
                                 "Messaggio di avviso", ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES)
        return;
    db::Query& riepilogo = form_DB->TablePA_FE_Body_DatiBeniServizi_DatiRiepilogo;
    if (riepilogo.state() == db::DataSetState::Edit || riepilogo.state() == db::DataSetState::Insert)
        riepilogo.cancel();
    try {
        RicostruisciRiepilogo(form_DB->Connessione, corpo().fieldByName("Id").value().asInteger(),
                              corpo().fieldByName("DatiTrasmissione_FormatoTrasmissione").asString());
    } catch (...) {
        // The grid is reloaded on failure too, so it shows what the database now holds, and the
        // exception then goes on to the caller.
        riepilogo.requery();
        throw;
    }
    riepilogo.requery();
}

// Each step can end the export, and their order keeps the mark truthful: save, read back, choose
// the file, build, write, and only then set Esportato. Leaving at any earlier point sets no mark.
// An unmodified invoice skips the save and its checks, but ScriviCorpo still reports the problems
// it finds.
void TfrmModifica_PA_Body::spdFatturaElettronicaClick() {
    ui::Application& app = application();
    const char* avviso = "Messaggio di avviso";
    db::Query& body = corpo();
    if (!body.active() || body.isEmpty()) {
        app.messageBox("Inserire il corpo della fattura prima di poter procedere!", avviso, ui::MB_OK);
        return;
    }
    // The file is written from the invoice as stored: what was typed is saved first, with the save's checks.
    if (modified) {
        spdSalvaClick();
        if (CorpoNonValido) return;
    }
    const std::optional<CorpoFattura> c =
        LeggiCorpo(form_DB->Connessione, form_DB->connessioneStov, body.fieldByName("Id").value().asInteger());
    if (!c) return;

    db::Query& opzioni = form_DB->TableOpzioni;
    if (!opzioni.active()) opzioni.open();
    // Asked before the document is built, with a name proposed by NomeFileCorpo. An empty result
    // means that no file was chosen, and the export ends with none written.
    const std::optional<std::string> scelto = shared::ScegliFileXml(app, opzioni, NomeFileCorpo(c->ditta, c->corpo));
    if (!scelto) return;

    if (c->cliente) {
        db::Query& clienti = form_DB->TablePA_CessionarioCommittente;
        if (clienti.active()) clienti.locate("ID", db::Value(c->cliente->intero("ID")));
    }
    const FileCorpo file = ScriviCorpo(*c);
    if (!file.documento) {
        // A single blocking problem is shown by its own text. Everything else gets the list: two
        // problems give the heading followed by two lines beginning with "- ", and one problem
        // that is not blocking gives the heading and one line.
        if (file.problemi.size() == 1 && file.problemi.front().bloccante) {
            app.messageBox(file.problemi.front().testo, avviso, ui::MB_OK);
            return;
        }
        std::string testo = "Il file della fattura elettronica non è stato scritto: il sistema di interscambio lo "
                            "scarterebbe. Correggere:";
        for (const ProblemaCorpo& p : file.problemi) testo += "\n- " + p.testo;
        app.messageBox(testo, "Messaggio di errore", ui::MB_OK);
        return;
    }
    // salva returns an error text on failure and nothing on success. After a failure the editor
    // stays open and Esportato is not set.
    if (auto errore = file.documento->salva(*scelto)) {
        app.messageBox(*errore + "\nLa fattura non è stata segnata come esportata.", "Messaggio di errore", ui::MB_OK);
        return;
    }
    // Marked only now that the file is there, and nothing but the mark: every change was saved above.
    body.edit();
    body.fieldByName("Esportato").setAsBoolean(true);
    // The success message and the closing follow only if the mark itself was stored.
    if (!SalvaRecord(body, "id")) return;
    modified = false;
    app.messageBox("Fattura esportata con successo ! ", avviso, ui::MB_OK);
    close();
}

}  // namespace billora
