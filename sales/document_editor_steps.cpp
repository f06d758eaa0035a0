#include "sales/document_editor_steps.h"

#include "accounting/TfrmScadenziarioDettaglio.h"
#include "einvoice/TfrmModifica_Fattura_Allegati.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/os/datetime.h"
#include "registries/TForm2.h"
#include "sales/header_checks.h"
#include "shared/Tform_DB.h"
#include "shared/form_services.h"
#include "shared/list_card.h"
#include "shared/record_persistence.h"

namespace sales {

namespace {

db::Query& scadenze() { return form_DB->TableFatturaScadenze; }
db::Query& allegati() { return form_DB->TableFatturaAllegati; }
bool conRighe(db::Query& q) { return q.active() && !q.isEmpty(); }

}  // namespace

void AggiungiScadenza(db::Query& testata, const char* tipo) {
    if (!conRighe(testata)) return;
    db::Query& s = scadenze();
    s.setFilter("");
    const int numero = s.recordCount() + 1;
    const bool inserita = listcard::insertRow(s, "Id", [&testata, numero, tipo](db::Query& q) {
        q.fieldByName("Numero").setAsInteger(numero);
        q.fieldByName("Fattura_ID").setValue(testata.fieldByName("Id").value());
        q.fieldByName("DataScadenza").setAsDateTime(os::today());
        q.fieldByName("Tipo").setAsString(tipo);
        q.fieldByName("Pagato").setAsBoolean(false);
        for (const char* c : {"ModPagamento_Id", "Banca_ID"})
            q.fieldByName(c).setAsInteger(testata.fieldByName(c).asInteger());
        q.fieldByName("Cliente_id").setAsInteger(testata.fieldByName("Cliente_ID").asInteger());
        q.fieldByName("Importo").setAsFloat(0);
    });
    if (!inserita) return;
    frmScadenziarioDettaglio->modoCliente(true);
    frmScadenziarioDettaglio->salvataggio.showOnNewRow();
}

void ModificaScadenza() {
    if (!conRighe(scadenze())) return;
    frmScadenziarioDettaglio->modoCliente(true);
    frmScadenziarioDettaglio->salvataggio.show();
}

void EliminaScadenza(ui::Application& app, bool duplicaPrimaNota) {
    db::Query& s = scadenze();
    if (!conRighe(s)) return;
    if (app.messageBox("Sei sicuro di voler eliminare il Record?", "Messaggio di avviso",
                       ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES)
        return;
    db::Connection& c = form_DB->Connessione;
    db::Transaction t(c);
    if (duplicaPrimaNota)
        c.execute("delete from finanzia where FatturaScadenze_Id = " + std::to_string(s.fieldByName("Id").asLargeInt()));
    EliminaRecord(s, "Id");
    t.commit();
}

void AggiungiAllegato(ui::Application& app, db::Query& testata) {
    if (!conRighe(testata)) return;
    if (!frmModifica_Fattura_Allegati) return FunzioneNonDisponibile(app);
    const db::Value documento = testata.fieldByName("Id").value();
    if (!listcard::insertRow(allegati(), "Id",
                             [&documento](db::Query& q) { q.fieldByName("Fattura_Id").setValue(documento); }))
        return;
    frmModifica_Fattura_Allegati->mostraSuNuovaRiga();
}

void ModificaAllegato(ui::Application& app) {
    if (!conRighe(allegati())) return;
    if (!frmModifica_Fattura_Allegati) return FunzioneNonDisponibile(app);
    frmModifica_Fattura_Allegati->salvataggio.show();
}

void EliminaAllegato(ui::Application& app) {
    if (!conRighe(allegati())) return;
    if (app.messageBox("Sei sicuro di voler eliminare il Record dell'Allegato ?", "Messaggio di avviso",
                       ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES)
        return;
    EliminaRecord(allegati(), "ID");
}

std::vector<long long> AggiungiArticoliScelti(const TabellaRighe& t, db::Query& testata) {
    const char* const nonAnnullati = "annullato = false";
    form_DB->Table1.setFilter(nonAnnullati);
    const bool scelti = Form2->scegliArticoli(nonAnnullati, false);
    std::vector<long long> nuove;
    if (scelti) {
        db::Connection& c = form_DB->Connessione;
        try {
            const std::vector<long long> articoli = ArticoliScelti(c, WhereArticoliScelti, form_DB->Table1.sort());
            nuove = AggiungiRigheDaArticoli(c, t, DocumentoCorrente(testata), articoli, LeggiOpzioniRighe(c),
                                            os::today());
        } catch (const db::DatabaseError& e) {
            SegnalaSalvataggioFallito(e);
        }
    }
    Form2->BitBtn3Click();
    form_DB->Table1.setFilter(nonAnnullati);
    return nuove;
}

std::optional<long long> AggiungiArticoloPerCodice(ui::Application& app, const TabellaRighe& t, db::Query& testata,
                                                   const std::string& codice) {
    db::Connection& c = form_DB->Connessione;
    std::optional<long long> nuova;
    try {
        nuova = AggiungiRigaDaCodice(c, t, DocumentoCorrente(testata), codice, LeggiOpzioniRighe(c), os::today());
    } catch (const RigaNonAggiunta& e) {
        app.messageBox(e.what(), "Messaggio di avviso", ui::MB_OK);
    } catch (const db::DatabaseError& e) {
        SegnalaSalvataggioFallito(e);
    }
    form_DB->Table1.setFilter("annullato = false");
    return nuova;
}

std::optional<long long> AggiungiArticoloLibero(const TabellaRighe& t, db::Query& testata) {
    db::Connection& c = form_DB->Connessione;
    try {
        return AggiungiRigaLibera(c, t, DocumentoCorrente(testata), LeggiOpzioniRighe(c), os::today());
    } catch (const db::DatabaseError& e) {
        SegnalaSalvataggioFallito(e);
        return std::nullopt;
    }
}

void EliminaSenzaChiedere(const std::function<void()>& elimina) {
    EliminaSenzaConferma = true;
    try {
        elimina();
    } catch (...) {
        EliminaSenzaConferma = false;
        throw;
    }
    EliminaSenzaConferma = false;
}

void AnnullaDocumentoNuovo(ui::Form& editor, listcard::CardSaving& salvataggio, const char* lista,
                           const std::function<void(ui::Form& lista)>& elimina) {
    ui::Application& app = editor.application();
    ui::Form* elenco = app.findForm(lista);
    if (!elenco) return FunzioneNonDisponibile(app);
    editor.modified = false;
    salvataggio.failed = false;
    if (salvataggio.query().state() != db::DataSetState::Browse) salvataggio.query().cancel();
    EliminaSenzaChiedere([&] { elimina(*elenco); });
    editor.close();
}

bool ControlliTestataSuperati(ui::Form& form, ui::PageControl& pagine, ui::TabSheet& prima,
                              const std::vector<ControlloTestata>& controlli, const char* titolo) {
    for (const ControlloTestata& c : controlli) {
        if (!c.manca) continue;
        form.application().messageBox(c.messaggio, titolo, ui::MB_OK);
        pagine.setActivePage(&prima);
        c.campo->setFocus();
        return false;
    }
    return true;
}

bool SalvaTestataDocumento(ui::Form& editor, listcard::CardSaving& salvataggio, bool senzaControlli,
                           const std::function<bool()>& controlli) {
    if (!senzaControlli) {
        salvataggio.failed = false;
        if (!controlli()) {
            salvataggio.failed = true;
            return false;
        }
    }
    db::Query& testata = salvataggio.query();
    if (!editor.modified || !testata.active() || testata.isEmpty()) return !salvataggio.failed;
    // Without the checks the refused mark stays as the last checked save left it.
    const bool rifiutata = salvataggio.failed;
    salvataggio.store();
    if (senzaControlli && !salvataggio.failed) salvataggio.failed = rifiutata;
    return !salvataggio.failed;
}

}  // namespace sales
