#include "sales/billing_editor.h"

#include <optional>
#include <utility>

#include "accounting/TCassaDettaglio.h"
#include "documents/document_services.h"
#include "documents/header_checks.h"
#include "documents/instalments.h"
#include "documents/lines_page.h"
#include "einvoice/export_run.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "registries/card_lookups.h"
#include "sales/document_editor_steps.h"
#include "shared/Tform_DB.h"
#include "shared/form_services.h"
#include "shared/line_helpers.h"
#include "shared/record_persistence.h"

namespace sales {

namespace {

db::Query& scadenze() { return form_DB->TableFatturaScadenze; }

void errore(ui::Application& app, const std::string& testo) {
    app.messageBox(testo, "Messaggio di errore", ui::MB_OK | ui::MB_ICONERROR);
}

// Backspace or Delete: the lookup emptied and the document modified, then `dopo` on a document.
void svuotabile(ui::DBLookupComboBox& box, ui::Form& form, std::function<bool()> presente,
                std::function<void()> dopo = {}) {
    box.onKeyDown = [&box, &form, presente = std::move(presente), dopo = std::move(dopo)](ui::Key& key,
                                                                                           ui::ShiftState) {
        if (key != ui::Key::Backspace && key != ui::Key::Delete) return;
        key = ui::Key::None;
        box.clearValue();
        form.modified = true;
        if (dopo && presente()) dopo();
    };
}

}  // namespace

ControlliComuniFatturazione::ControlliComuniFatturazione(ui::Form& form, db::DataSource& testata)
    : ToolBar1(&form),
      PageControl1(&form, "PageControl1"),
      DBEdit1(nullptr, "DBEdit1", &testata, "Data"),
      DBEdit2(nullptr, "DBEdit2", &testata, "Num"),
      DBEdit3(nullptr, "DBEdit3", &testata, "TotImponibile"),
      DBEdit4(nullptr, "DBEdit4", &testata, "TotImposta"),
      DBEdit6(nullptr, "DBEdit6", &testata, "RitenutaAcconto"),
      DBEdit5(nullptr, "DBEdit5", &testata, "TotFattura"),
      DBEdit8(nullptr, "DBEdit8", &testata, "ImportoMarcaBollo"),
      DBEdit7(nullptr, "DBEdit7", &testata, "IdMarcaBollo"),
      DBEdit9(nullptr, "DBEdit9", &testata, "DatiTrasmissione_NumeroInterno"),
      DBEdit10(nullptr, "DBEdit10", &testata, "DatiTrasmissione_ProgressivoInvio"),
      DBCheckBox1(nullptr, "DBCheckBox1", &testata, "MarcaBolloVirtuale", "Virtuale"),
      DBCheckBox2(nullptr, "DBCheckBox2", &testata, "NonNumerare", "Non Numerare"),
      DBCheckBox3(nullptr, "DBCheckBox3", &testata, "EsportatoXml", "Esp. Xml"),
      DBEdit11(&GroupBox6, "DBEdit11", &testata, "Colli"),
      DBEdit12(&GroupBox6, "DBEdit12", &testata, "datatrasporto"),
      DBCheckBox4(&GroupBox6, "DBCheckBox4", &testata, "DatiAnagraficiVettore", "Includi in xml"),
      DBEdit13(&GroupBox10, "DBEdit13", &testata, "Causale"),
      DBEdit14(&GroupBox10, "DBEdit14", &testata, "Note"),
      DBCheckBox5(&GroupBox10, "DBCheckBox5", &testata, "ScissionePagamenti", "Scissione pagamenti"),
      DBCheckBox8(&GroupBox10, "DBCheckBox8", &testata, "RitAccontoAziende", "Rit. Acconto") {
    DBGrid3.setDataSource(&form_DB->SourceFatturaScadenze);
    DBGrid4.setDataSource(&form_DB->SourceFatturaAllegati);
    // The labels both have, each naming its field.
    for (auto [etichetta, campo] : std::initializer_list<std::pair<ui::Label*, ui::Control*>>{
             {&Label5, &DBEdit3},
             {&Label6, &DBEdit4},
             {&Label7, &DBEdit6},
             {&Label9, &DBEdit8},
             {&Label10, &DBEdit7},
             {&Label11, &DBEdit9},
             {&Label12, &DBEdit10},
             {&Label13, &DBLookupComboBox4},
             {&Label14, &DBLookupComboBox6},
             {&Label15, &Edit1}})
        etichetta->focusControl = campo;
}

db::Query& Aperta(db::Query& q) {
    if (!q.active()) q.open();
    return q;
}
bool Opzione(const char* colonna) {
    db::Query& o = Aperta(form_DB->TableOpzioni);
    return !o.isEmpty() && o.fieldByName(colonna).asBoolean();
}

void ApriSu(db::Query& q, const std::string& sql) {
    q.close();
    q.setFilter("");
    q.sql.setText(sql);
    q.open();
}

EditorFatturazione::EditorFatturazione(ui::Form& form, listcard::CardSaving& salvataggio, ui::PageControl& pagine,
                                       ui::TabSheet& testata, TipoFatturazione tipo)
    : form_(form), salvataggio_(salvataggio), pagine_(pagine), testata_(testata), t_(std::move(tipo)) {}

void EditorFatturazione::collega(const ControlliFatturazione& c,
                                 std::initializer_list<ui::DBLookupComboBox*> semplici) {
    codice_ = &c.codice;
    data_ = &c.data;
    numero_ = &c.numero;
    progressivo_ = &c.progressivo;
    banca_ = &c.banca;
    serie_ = c.serieScritta;

    // The tool bar: Annulla, Salva (hidden), Aiuto, prima nota, Esporta xml, Stampa, Indietro.
    c.barra.spdIndietro.setParent(nullptr);
    c.barra.spdIndietro.setParent(&c.barra);
    c.primaNota.hint = "Visualizza in prima nota";
    c.esportaXml.hint = "Fattura Elettronica";
    for (ui::SpeedButton* b : {&c.primaNota, &c.esportaXml}) b->showHint = true;
    c.totali.setVisible(false);
    c.barra.spdSalva.onClick = [this] { salva(); };
    c.barra.spdIndietro.onClick = [this] { indietro(); };
    c.barra.spdAnnulla.onClick = [this] { annulla(); };
    c.primaNota.onClick = [this] { primaNota(); };
    c.esportaXml.onClick = [this] { esportaXml(); };
    c.stampa.onClick = [this] { stampa(); };
    c.totali.onClick = [this] { ricalcola(); };

    const auto bind = [this](ui::DBLookupComboBox& box, const char* field, db::DataSource& list, const char* key,
                             const char* shown) { registries::bindLookup(box, t_.sorgente, field, list, key, shown); };
    bind(c.cliente, "Cliente_ID", form_DB->Source7, "Id", "NominativoVisualizzato");
    bind(c.banca, "Banca_ID", form_DB->Source5, "ID", "Banca");
    bind(c.modalita, "ModPagamento_Id", form_DB->SourceModPaga, "Id", "Descrizione");
    bind(c.porto, "Porto_ID", form_DB->SourcePorto, "ID", "Descrizione");
    bind(c.aspetto, "Aspetto_ID", form_DB->SourceAspetto, "Id", "Descrizione");
    bind(c.vettore, "Personale_ID", form_DB->SourcePersonale, "ID", "Personale");
    bind(c.tipoTrasporto, "Vettore_ID", form_DB->SourceVettore, "ID", "Descrizione");
    for (ui::GroupBox* g : {&c.gruppoRighe, &c.gruppoTrasporto, &c.gruppoAllegati, &c.gruppoAltro})
        g->align = ui::Align::Client;
    c.causale.bounds.width = c.note.bounds.width = 600;
    for (ui::DBEdit* importo : c.importi) importo->money = true;
    for (ui::DBCheckBox* casella : c.caselle) {
        casella->followsConventions = false;
        casella->onClick = [this] { form_.modified = true; };
    }

    // The instalments.
    c.scadenze.readOnly = true;
    c.scadenze.hint = c.suggerimentoScadenze;
    c.scadenze.showHint = true;
    c.scadenze.addColumn("Operazione", "Operazione", 330);
    c.scadenze.addColumn("DataScadenza", "Data Scadenza", 100);
    c.scadenze.addColumn("Importo", "Importo", 90).money = true;
    c.scadenze.bounds.height = c.altezzaScadenze;
    c.scadenze.onDrawColumnCell = [](int, const ui::GridColumn&, ui::CellStyle& style) {
        if (!scadenze().fieldByName("DataPagamento").isNull()) style.background = ui::clAqua;
        style.font.color = ui::clBlack;
    };
    c.scadenze.onDblClick = [this] { ModificaScadenza(form_.application()); };
    c.pannelloScadenze.bevelOuter = ui::Bevel::None;
    c.aggiungiScadenza.hint = "Aggiungi una scadenza";
    c.modificaScadenza.hint = "Modifica o paga la scadenza";
    c.eliminaScadenza.hint = "Elimina la scadenza";
    for (ui::SpeedButton* b : {&c.aggiungiScadenza, &c.modificaScadenza, &c.eliminaScadenza}) b->showHint = true;
    c.aggiungiScadenza.onClick = [this] { AggiungiScadenza(form_.application(), t_.testata, t_.notaCredito ? "N" : "F"); };
    c.modificaScadenza.onClick = [this] { ModificaScadenza(form_.application()); };
    c.eliminaScadenza.onClick = [this] { EliminaScadenza(form_.application(), duplicaPrimaNota()); };

    // The attachments.
    c.allegati.readOnly = true;
    c.allegati.addColumn("NomeAttachment", "Nome", 200);
    c.allegati.addColumn("DescrizioneAttachment", "Descrizione", 300);
    c.allegati.addColumn("PercorsoCompleto", "Percorso", 300);
    c.allegati.align = ui::Align::Client;
    c.allegati.onDblClick = [this] { ModificaAllegato(form_.application()); };
    for (ui::DBGrid* g : {&c.scadenze, &c.allegati}) listcard::sortOnTitleClick(*g);
    c.aggiungiAllegato.onClick = [this] {
        if (presente()) AggiungiAllegato(form_.application(), t_.testata);
    };
    c.modificaAllegato.onClick = [this] { ModificaAllegato(form_.application()); };
    c.eliminaAllegato.onClick = [this] { EliminaAllegato(form_.application()); };

    // The lines.
    c.righe.readOnly = true;
    c.righe.align = ui::Align::Client;
    c.righe.onDblClick = [this] { modificaRiga(false); };
    c.righe.onTitleClick = [this](ui::GridColumn& column) {
        if (column.fieldName == "Descrizione") return;
        t_.righe.setSort(listcard::toggledSort(t_.righe.sort(), column.fieldName));
    };
    c.eliminaRiga.hint = listcard::hintElimina;
    c.aggiungiRiga.hint = listcard::hintAggiungi;
    c.rigaLibera.hint = "Inserisci un articolo non codificato nel tariffario";
    c.modificaRiga.hint = listcard::hintSalva;
    for (ui::SpeedButton* b : {&c.eliminaRiga, &c.aggiungiRiga, &c.rigaLibera, &c.modificaRiga}) b->showHint = true;
    c.aggiungiRiga.onClick = [this] { aggiungiDaArticoli(); };
    c.rigaLibera.onClick = [this] { aggiungiRigaLibera(); };
    c.modificaRiga.onClick = [this] { modificaRiga(false); };
    c.eliminaRiga.onClick = [this] { eliminaRiga(true); };
    c.schedaArticolo.onClick = [this] { schedaArticolo(); };
    c.nuovoArticolo.onClick = [this] { formOffering<ArticlePicker>(form_.application(), "Form2").newArticle(); };
    c.codice.onKeyDown = [this](ui::Key& key, ui::ShiftState) { tastoCodice(key); };

    // The lookups: a choice marks the document modified; Backspace or Delete clears the column.
    const auto presenza = [this] { return presente(); };
    c.cliente.onClick = [this] { clienteScelto(); };
    c.modalita.onClick = [this] { generaScadenze(true); };
    c.banca.onClick = [this] { bancaScelta(); };
    std::vector<ui::DBLookupComboBox*> soloModifica(semplici);
    for (ui::DBLookupComboBox* box : {&c.porto, &c.aspetto, &c.vettore, &c.tipoTrasporto}) soloModifica.push_back(box);
    for (ui::DBLookupComboBox* box : soloModifica) {
        box->onClick = [this] { form_.modified = true; };
        svuotabile(*box, form_, presenza);
    }
    svuotabile(c.cliente, form_, presenza, [this] {
        db::Query& t = t_.testata;
        t.edit();
        for (const char* colonna : {"Cliente", "DatiTrasmissione_FormatoTrasmissione", "ScissionePagamenti"})
            t.fieldByName(colonna).clear();
    });
    if (t_.clienteSenzaFrecce) {
        auto svuota = std::move(c.cliente.onKeyDown);
        c.cliente.onKeyDown = [svuota](ui::Key& key, ui::ShiftState s) {
            if (key == ui::Key::Enter || key == ui::Key::Up || key == ui::Key::Down) {
                key = ui::Key::None;
                return;
            }
            svuota(key, s);
        };
    }
    svuotabile(c.banca, form_, presenza, [this] { AggiornaBancaScadenze(0, static_cast<int>(id())); });
    // The payment method emptied: the instalments still owed go; the paid ones stay, with their payments.
    svuotabile(c.modalita, form_, presenza, [this] {
        const int rimaste = EliminaScadenzeNonPagate(form_DB->Connessione, id());
        if (scadenze().active()) scadenze().requery();
        if (rimaste > 0) avvisa(AvvisoRatePagateMantenute(rimaste, t_.notaCredito));
    });

    // The buttons beside the lookups.
    c.cercaCliente.onClick = [this] { cercaCliente(); };
    c.schedaCliente.onClick = [this] { schedaCliente(); };
    c.nuovoCliente.onClick = [this] { formOffering<RegistryList>(form_.application(), "frmClienti").addRow(); };
    // A new carriage term or goods appearance: the editor shown on its new row, then the list read again.
    const auto nuovoSu = [this](const char* editor, db::Query& q) {
        formOffering<RecordEditor>(form_.application(), editor).addRecord();
        q.requery();
    };
    c.nuovoPorto.onClick = [nuovoSu] { nuovoSu("frmPorto", form_DB->TablePorto); };
    c.nuovoAspetto.onClick = [nuovoSu] { nuovoSu("frmAspetto", form_DB->TableAspetto); };
    const auto schedaSu = [this](const char* editor, db::Query& q, const char* colonna, const char* chiave) {
        const long long riga = t_.testata.fieldByName(colonna).asLargeInt();
        if (riga < 1 || !q.locate(chiave, db::Value(riga))) return;
        formOffering<RecordEditor>(form_.application(), editor).showRecord();
    };
    c.schedaPorto.onClick = [schedaSu] { schedaSu("frmPorto", form_DB->TablePorto, "Porto_ID", "ID"); };
    c.schedaAspetto.onClick = [schedaSu] { schedaSu("frmAspetto", form_DB->TableAspetto, "Aspetto_ID", "Id"); };
    // The carrier: a new staff member, or the card of the one the document names.
    c.nuovoVettore.onClick = [this] {
        if (StaffRegister* r = registroPersonale(form_.application())) r->addStaffMember();
    };
    c.schedaVettore.onClick = [this] {
        if (StaffRegister* r = registroPersonale(form_.application()))
            r->showStaffCard(t_.testata.fieldByName("Personale_ID").asLargeInt());
    };

    // Date order.
    for (ui::Control* campo : std::initializer_list<ui::Control*>{&c.data, &c.numero, &c.serie})
        campo->onExit = [this] { controllaData(); };
}

bool EditorFatturazione::presente() const { return t_.testata.active() && !t_.testata.isEmpty(); }

long long EditorFatturazione::id() const { return t_.testata.fieldByName("Id").asLargeInt(); }

bool EditorFatturazione::duplicaPrimaNota() const { return Opzione("DuplicaFatturazioneInPrimaNota"); }

void EditorFatturazione::avvisa(const std::string& testo) {
    form_.application().messageBox(testo, "Messaggio di avviso", ui::MB_OK | ui::MB_ICONWARNING);
}

void EditorFatturazione::mostra(bool nuovo, std::initializer_list<db::Query*> elenchi) {
    if (!presente()) return;
    const std::string documento = std::to_string(id());
    form_DB->Table1.setFilter("Annullato = false");
    pagine_.setActivePage(&testata_);
    for (db::Query* q : elenchi) Aperta(*q);
    ApriSu(t_.righe, "select * from " + t_.tabella.tabella + " where " + t_.tabella.documento + " = " + documento +
                         " order by NumeroRiga");
    // The grid shows the description's first characters.
    t_.righe.fieldByName("Descrizione").onGetText = [](db::Field& f, std::string& text, bool display) {
        form_DB->ConvertiMemo(f, text, display);
    };
    ApriSu(scadenze(),
           "select * from FatturaScadenze where Fattura_ID = " + documento + " order by DataScadenza, Numero");
    ApriSu(form_DB->TableFatturaAllegati,
           "select * from Fattura_Allegati where Fattura_Id = " + documento + " order by NomeAttachment");
    if (t_.apri) t_.apri(id());
    salvataggio_.failed = false;
    senzaControlli = false;
    if (nuovo) {
        salvataggio_.showOnNewRow();
    } else {
        form_.modified = false;
        salvataggio_.show();
    }
    pagine_.setActivePage(&testata_);
    form_DB->Table1.setFilter("Annullato = false");
}

void EditorFatturazione::salva() { SalvaTestataDocumento(form_, salvataggio_, senzaControlli, t_.controlli); }

void EditorFatturazione::indietro() {
    if (form_.modified) salva();
    if (!salvataggio_.failed) form_.close();
}

void EditorFatturazione::annulla() { ChiudiDocumentoNuovo(form_, salvataggio_, t_.lista, t_.eliminaDallaLista); }

bool EditorFatturazione::registra() { return presente() && SalvaRecord(t_.testata, "Id"); }

void EditorFatturazione::rileggi() {
    t_.testata.refresh();
    if (scadenze().active()) scadenze().requery();
}

void EditorFatturazione::primaNota() {
    if (!presente() || !duplicaPrimaNota() || t_.testata.fieldByName("Finanzia_id").asLargeInt() <= 0) return;
    TCassaDettaglio::selezionaRiga(std::string("Select * from finanzia where Tipo='") + (t_.notaCredito ? "2" : "1") +
                                   "' and Fattura_Id = " + std::to_string(id()));
    CassaDettaglio->mostra(false);
}

void EditorFatturazione::esportaXml() {
    einvoice::EsportaFatturaElettronica({.editor = form_,
                                         .testata = t_.testata,
                                         .righe = t_.righe,
                                         .progressivo = *progressivo_,
                                         .pagine = pagine_,
                                         .primaPagina = testata_,
                                         .salva = [this] { salva(); },
                                         .salvataggioRifiutato = [this] { return salvataggio_.failed; },
                                         .notaCredito = t_.notaCredito});
}

void EditorFatturazione::stampa() { StampaDocumento(t_.testata, t_.codiceStampa); }

void EditorFatturazione::ricalcola() {
    if (!presente()) return;
    db::Query& righe = t_.righe;
    // The stored lines are counted; a line the line editor refused stays pending as typed, never posted here.
    std::optional<db::Value> riga;
    if (righe.active() && !righe.isEmpty() && righe.state() == db::DataSetState::Browse)
        riga = righe.fieldByName(t_.tabella.chiave).value();
    if (!registra()) return;
    std::string avviso;
    try {
        avviso = t_.totali(form_DB->Connessione, id(), duplicaPrimaNota());
    } catch (const db::DatabaseError& e) {
        errore(form_.application(), std::string("I totali non sono stati calcolati:\n") + e.what());
        return;
    }
    rileggi();
    if (t_.modificataDopoCalcolo) form_.modified = true;
    if (riga && righe.active()) righe.locate(t_.tabella.chiave, *riga);
    if (!avviso.empty()) avvisa(avviso);
}

void EditorFatturazione::clienteScelto() {
    db::Query& cliente = form_DB->Table7;
    if (!presente() || !cliente.active() || cliente.isEmpty()) return;
    db::Query& t = t_.testata;
    t.edit();
    t.fieldByName("Cliente").setValue(cliente.fieldByName("NominativoDocumenti").value());
    t.fieldByName("Cliente_ID").setValue(cliente.fieldByName("ID").value());
    t.fieldByName("ScissionePagamenti").setAsBoolean(cliente.fieldByName("ScissionePagamenti").asBoolean());
    if (const long long pagamento = cliente.fieldByName("Pagamento_ID").asLargeInt(); pagamento > 0)
        t.fieldByName("ModPagamento_Id").setValue(db::Value(pagamento));
    t.fieldByName("DatiTrasmissione_FormatoTrasmissione")
        .setAsString(cliente.fieldByName("PubblicaAmministrazione").asBoolean() ? "FPA12" : "FPR12");
    if (Opzione("RitenutaAcconto"))
        t.fieldByName("RitAccontoAziende").setAsBoolean(!cliente.fieldByName("Iva").asString().empty());
    generaScadenze(true);
    form_.modified = true;
}

void EditorFatturazione::cercaCliente() {
    if (!formOffering<RegistryList>(form_.application(), "frmClienti").pickRow()) return;
    clienteScelto();
}

void EditorFatturazione::schedaCliente() {
    const long long cliente = t_.testata.fieldByName("Cliente_ID").asLargeInt();
    if (cliente < 1 || !form_DB->Table7.locate("Id", db::Value(cliente))) return;
    formOffering<RegistryCard>(form_.application(), "frmClientiDett").showCard();
}

void EditorFatturazione::generaScadenze(bool avvisaSenzaModalita) {
    if (!presente()) return;
    // The instalments are made from the stored document: it is stored first, without the checks.
    form_.modified = true;
    senzaControlli = true;
    salva();
    senzaControlli = false;
    if (form_.modified) return;  // the archive refused the header, and said why
    try {
        const EsitoScadenze esito = GeneraScadenzeEPrimaNotaFattura(form_DB->Connessione, id(), ModoScadenze::Rigenera,
                                                                    duplicaPrimaNota(), t_.notaCredito);
        rileggi();
        if (!esito.avviso.empty()) avvisa(esito.avviso);
    } catch (const DocumentoNonCalcolabile& e) {
        rileggi();
        if (avvisaSenzaModalita || t_.testata.fieldByName("ModPagamento_Id").asLargeInt() > 0) avvisa(e.what());
    } catch (const db::DatabaseError& e) {
        rileggi();
        errore(form_.application(), std::string("Le scadenze non sono state generate:\n") + e.what());
    }
    if (t_.modificataDopoCalcolo) form_.modified = true;
}

void EditorFatturazione::bancaScelta() {
    if (!presente()) return;
    AggiornaBancaScadenze(banca_->keyValue().asInteger(), static_cast<int>(id()));
    form_.modified = true;
}

void EditorFatturazione::controllaData() {
    if (!form_.modified) return;
    ControlloData k;
    k.tipo = t_.notaCredito ? DocumentoOrdinato::NotaCredito : DocumentoOrdinato::Fattura;
    k.data = data_->text();
    k.numero = numero_->text();
    k.serie = serie_();
    db::Query& ditta = Aperta(form_DB->Table12);
    k.fatturazioneMultipla = !ditta.isEmpty() && ditta.fieldByName("FatturazioneMultipla").asBoolean();
    k.numerazioneUnicaNoteCredito = Opzione("NumerazioneUnicaNoteCredito");
    if (const std::optional<std::string> avviso = ControllaDataPrecedente(form_DB->Connessione, k))
        form_.application().messageBox(*avviso, kTitoloAvvisoDataPrecedente, ui::MB_OK);
}

// Lines

void EditorFatturazione::rileggiRighe(std::optional<long long> riga) {
    t_.righe.requery();
    if (riga) t_.righe.locate(t_.tabella.chiave, db::Value(*riga));
}

void EditorFatturazione::aggiungiDaArticoli() {
    if (!presente()) return;
    const std::vector<long long> nuove = AggiungiArticoliScelti(t_.tabella, t_.testata);
    if (nuove.empty()) return;
    rileggiRighe(nuove.back());
    if (t_.righeScelteInEditor)
        modificaRiga(true);
    else
        ricalcola();
}

void EditorFatturazione::aggiungiPerCodice() {
    const std::optional<long long> nuova =
        AggiungiArticoloPerCodice(form_.application(), t_.tabella, t_.testata, codice_->text());
    if (!nuova || !t_.codiceTenuto) codice_->clear();
    if (!nuova) return;
    rileggiRighe(nuova);
    ricalcola();
}

void EditorFatturazione::tastoCodice(ui::Key& key) {
    if (codice_->text().empty() || !presente()) return;
    if (key == ui::Key::Enter) {
        key = ui::Key::None;
        aggiungiPerCodice();
    } else if (key == ui::Key::F3) {
        TrovaRigaPerCodice(t_.righe, codice_->text());
    }
}

void EditorFatturazione::aggiungiRigaLibera() {
    if (!presente()) return;
    const std::optional<long long> nuova = AggiungiArticoloLibero(t_.tabella, t_.testata);
    if (!nuova) return;
    rileggiRighe(nuova);
    modificaRiga(true);
}

void EditorFatturazione::modificaRiga(bool nuova) {
    if (!nuova && (!t_.righe.active() || t_.righe.isEmpty())) return;
    auto* editor = dynamic_cast<DocumentLineEditor*>(form_.application().findForm(t_.editorRighe));
    if (!editor) {
        // Without the line editor a new line is counted at once.
        if (nuova) ricalcola();
        return FunzioneNonDisponibile(form_.application());
    }
    editor->editLine(nuova);
}

void EditorFatturazione::eliminaRiga(bool chiedi) {
    db::Query& r = t_.righe;
    if (!r.active() || r.isEmpty()) return;
    if (chiedi) {
        if (!presente()) return;
        if (form_.application().messageBox(t_.domandaEliminaRiga, "Messaggio di avviso",
                                           ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES)
            return;
    }
    try {
        EliminaRigaCorrente(r, t_.tabella);
    } catch (const db::DatabaseError& e) {
        errore(form_.application(), std::string("La riga non è stata eliminata:\n") + e.what());
        return;
    }
    if (t_.tabella.importazioniFattura && form_DB->TableContrattiRighe.active())
        form_DB->TableContrattiRighe.requery();
    ricalcola();
}

void EditorFatturazione::schedaArticolo() { SchedaArticoloDellaRiga(form_.application(), t_.righe); }

}  // namespace sales
