/*
 * Drives the parts that document screens share: the tool bar, the customer or supplier on the
 * header, entry of lines by code, and the checks around saving. A declaration says which queries,
 * columns and messages apply, and a LatoParte says how customers and suppliers differ. collega
 * must run first, as it ties the controls to the handlers. The handlers write the choices to the
 * header query and mark the form as modified, while line work goes through righe.
 */
#include "documents/document_editor.h"

#include <optional>
#include <vector>

#include "documents/field_spec.h"
#include "shared/Tform_DB.h"
#include "shared/form_services.h"

namespace sales {

// The queries are reached through functions so that form_DB is read when a handler runs, not while
// this constant is being initialised, when the form may not exist yet.
const LatoParte kClienti{.elenco = []() -> db::Query& { return form_DB->Table7; },
                         .sorgente = []() -> db::DataSource& { return form_DB->Source7; },
                         .nominativo = "NominativoDocumenti",
                         .formElenco = "frmClienti",
                         .formScheda = "frmClientiDett",
                         .suggerimentoCerca = nullptr,
                         .suggerimentoNuovo = "Nuovo cliente",
                         .suggerimentoScheda = "Scheda del cliente"};

// Suppliers differ in behaviour too: their forms may be absent from the program, the choice list
// is filtered, the card opens even with no supplier on the header, and an empty choice clears the
// name.
const LatoParte kFornitori{.elenco = []() -> db::Query& { return form_DB->Table9; },
                           .sorgente = []() -> db::DataSource& { return form_DB->Source9; },
                           .nominativo = "Fornitore",
                           .formElenco = "Fornitori",
                           .formScheda = "frmFornitDett",
                           .suggerimentoCerca = "Cerca il fornitore",
                           .suggerimentoNuovo = "Nuovo fornitore",
                           .suggerimentoScheda = "Scheda del fornitore",
                           .filtroScelta = "Annullato = 0",
                           .formeFacoltative = true,
                           .schedaSenzaParte = true,
                           .sceltaVuotaSvuota = true};

// Members are initialised in the order of their declaration, so righe must be declared before d_:
// it reads d.documento, which has to happen before d is moved away.
EditorDocumento::EditorDocumento(ui::Form& form, DichiarazioneEditorDocumento d)
    : righe(form, d.documento), form_(form), d_(std::move(d)) {}

// The handlers set here capture this, so the editor must stay at its address for as long as the
// controls can fire.
void EditorDocumento::collega(const ControlliEditorDocumento& c) {
    collegaBarra(c.barra);
    collegaParte({c.parte, &c.cercaParte, c.nuovaParte, c.schedaParte});
    for (ui::DBCheckBox* casella : c.caselle) casella->onClick = [this] { form_.modified = true; };

    righe.collega(c.righe);
    // The code box is optional. The handler holds a reference to the control itself, not to the
    // parameter c, which ends with this call.
    if (c.codice)
        c.codice->onKeyDown = [this, &codice = *c.codice](ui::Key& key, ui::ShiftState) { tastoCodice(codice, key); };
}

void EditorDocumento::collegaBarra(listcard::CardToolBar& barra) {
    // Detaching the button and attaching it again makes it the last one added to the bar.
    barra.spdIndietro.setParent(nullptr);
    barra.spdIndietro.setParent(&barra);
    barra.spdAnnulla.hint = listcard::hintAnnulla;
    barra.spdSalva.hint = listcard::hintSalva;
    barra.spdIndietro.onClick = [this] { d_.salvataggio.back(); };
    barra.spdAnnulla.onClick = [this] { annulla(); };
    barra.spdHelp.onClick = [this] { listcard::pressHelpKey(form_); };
}

void EditorDocumento::collegaParte(const ControlliParte& c) {
    // Its lookup on the header: chosen, cleared with Backspace or Delete, with the kind's columns.
    const ParteDocumento& p = d_.parte;
    // The name goes in front of the key and the extra columns behind it: with name Cliente and key
    // Cliente_ID the list starts Cliente, Cliente_ID. A document without a name column starts at
    // the key.
    std::vector<const char*> colonne{p.chiave};
    if (p.nominativo) colonne.insert(colonne.begin(), p.nominativo);
    colonne.insert(colonne.end(), p.svuotaAnche.begin(), p.svuotaAnche.end());
    const Ricerca parte{.colonna = p.chiave, .lista = &p.lato->sorgente(), .chiave = "Id", .mostrata = p.mostrato};
    CollegaCampi(form_, d_.sorgente, {{nullptr, &c.parte, std::move(colonne), &parte}});
    c.parte.onClick = [this] { parteScelta(); };
    // A null text leaves the button's own hint alone, as for the customer search.
    const auto suggerisci = [](ui::SpeedButton& b, const char* testo) {
        if (!testo) return;
        b.hint = testo;
        b.showHint = true;
    };
    // Each of the three buttons may be missing from a screen; the lookup itself may not.
    if (c.cerca) {
        suggerisci(*c.cerca, p.lato->suggerimentoCerca);
        c.cerca->onClick = [this] { cercaParte(); };
    }
    if (c.nuova) {
        suggerisci(*c.nuova, p.lato->suggerimentoNuovo);
        c.nuova->onClick = [this] { nuovaParte(); };
    }
    if (c.scheda) {
        suggerisci(*c.scheda, p.lato->suggerimentoScheda);
        c.scheda->onClick = [this] { schedaParte(); };
    }
}

bool EditorDocumento::documentoPresente() const { return righe.documentoPresente(); }

long long EditorDocumento::id() const { return d_.documento.testata.fieldByName("Id").asLargeInt(); }

void EditorDocumento::mostra(bool nuovo) { righe.mostra(d_.salvataggio, pagine(), paginaTestata(), nuovo); }

bool EditorDocumento::controlli(std::initializer_list<ControlloTestata> c, const char* titolo) {
    return ControlliTestataSuperati(form_, pagine(), paginaTestata(), c, titolo);
}

void EditorDocumento::tastoCodice(ui::Edit& codice, ui::Key& key) {
    if (key == ui::Key::Enter) {
        // Enter is used up here, so it does not go on to act as an ordinary key in the form; F3 is
        // passed on unchanged.
        key = ui::Key::None;
        aggiungiPerCodice(codice);
    } else if (key == ui::Key::F3 && d_.trovaConF3) {
        trovaPerCodice(codice);
    }
}

// Finds a form by the service it offers. For required forms the result is never null, as it is the
// address of a reference; for optional ones it may be, and the user is told only when the caller
// asks for it. Callers test the pointer in both cases.
template <class Servizio>
Servizio* EditorDocumento::formaDellaParte(const char* nome, bool diceNonDisponibile) const {
    if (!d_.parte.lato->formeFacoltative) return &formOffering<Servizio>(form_.application(), nome);
    auto* forma = findFormOffering<Servizio>(form_.application(), nome);
    if (!forma && diceNonDisponibile) FunzioneNonDisponibile(form_.application());
    return forma;
}

void EditorDocumento::cercaParte() {
    if (!documentoPresente()) return;
    const LatoParte& lato = *d_.parte.lato;
    auto* elenco = formaDellaParte<RegistryList>(lato.formElenco, true);
    if (!elenco) return;
    // Set before the list opens, so that rows marked Annullato are not offered.
    if (lato.filtroScelta) lato.elenco().setFilter(lato.filtroScelta);
    // A row picked in the list goes through the same step as a choice in the lookup; when nothing
    // is picked the header stays as it was.
    if (elenco->pickRow()) parteScelta();
}

// Needs no open document, since nothing is written to the header here. Where the form is optional
// and absent, the button does nothing and shows no message.
void EditorDocumento::nuovaParte() {
    if (auto* elenco = formaDellaParte<RegistryList>(d_.parte.lato->formElenco, false)) elenco->addRow();
}

void EditorDocumento::aggiungiPerCodice(ui::Edit& codice) {
    if (!documentoPresente()) {
        // The message appears only for documents that declare one; for the others the key press is
        // simply ignored.
        if (d_.senzaDocumento) form_.application().messageBox(d_.senzaDocumento, d_.titoloSenzaDocumento, ui::MB_OK);
        return;
    }
    if (codice.text().empty()) return;
    const std::string testo = codice.text();
    const std::optional<long long> nuova =
        righe.aggiungiPerCodice(testo, d_.codiceNonTrovato, d_.titoloCodiceNonTrovato);
    // A code that was not found is always cleared. One that added a line is cleared too, unless
    // the document's lines are declared to keep it for the next entry.
    if (!nuova || !d_.documento.linee.codiceTenuto) codice.clear();
    // Totals normally follow a new line only; totaliAncheSenzaRiga asks for them after a failed
    // code as well.
    if (nuova || d_.totaliAncheSenzaRiga) righe.ricalcola();
}

void EditorDocumento::trovaPerCodice(ui::Edit& codice) {
    if (codice.text().empty()) return;
    TrovaRigaPerCodice(d_.documento.righe, codice.text());
}

// Copies the current row of the party list into the header. It runs both from the lookup's click
// and after a pick in the search list, so it relies on that query standing on the chosen row.
void EditorDocumento::parteScelta() {
    const ParteDocumento& p = d_.parte;
    db::Query& parte = p.lato->elenco();
    if (!documentoPresente() || !parte.active()) return;
    // An empty list and a row without a key both mean that nobody is chosen. Customers then leave
    // the header alone, while suppliers go on to clear the name.
    const bool nessuna = parte.isEmpty() || parte.fieldByName("Id").isNull();
    if (nessuna && !p.lato->sceltaVuotaSvuota) return;
    db::Query& t = d_.documento.testata;
    t.edit();
    if (nessuna) {
        if (p.nominativo) t.fieldByName(p.nominativo).clear();
        form_.modified = true;
        return;
    }
    t.fieldByName(p.chiave).setValue(parte.fieldByName("Id").value());
    if (p.nominativo) t.fieldByName(p.nominativo).setValue(parte.fieldByName(p.lato->nominativo).value());
    for (const auto& [colonna, dellaParte] : p.copie)
        t.fieldByName(colonna).setValue(parte.fieldByName(dellaParte).value());
    // Runs last, so the declaration's own step finds the key, name and copied columns already in
    // the header and can still change them.
    if (p.scelto) p.scelto(t, parte);
    form_.modified = true;
}

void EditorDocumento::schedaParte() {
    if (!documentoPresente()) return;
    const LatoParte& lato = *d_.parte.lato;
    // by its key: two parties may share a name
    const long long parte = d_.documento.testata.fieldByName(d_.parte.chiave).asLargeInt();
    // locate also moves the party list to that row, which is what the card then shows. A null or
    // zero key skips the search.
    const bool trovata = parte > 0 && lato.elenco().locate("Id", db::Value(parte));
    if (!trovata && !lato.schedaSenzaParte) return;
    if (auto* scheda = formaDellaParte<RegistryCard>(lato.formScheda, true)) scheda->showCard();
}

// The saving protocol must have been set up with its pages, because mostra and controlli both pass
// through here and the next function.
ui::PageControl& EditorDocumento::pagine() const { return *d_.salvataggio.pages(); }

ui::TabSheet& EditorDocumento::paginaTestata() const { return *d_.salvataggio.firstPage(); }

void EditorDocumento::stampa(int codice) { StampaDocumento(d_.documento.testata, codice); }

// Documents that declare how they are deleted from the list close through that function; the
// others use the plain cancel of a new document.
void EditorDocumento::annulla() {
    if (d_.documento.eliminaDallaLista)
        ChiudiDocumentoNuovo(form_, d_.salvataggio, d_.documento.lista, d_.documento.eliminaDallaLista);
    else
        AnnullaDocumentoNuovo(form_, d_.salvataggio, d_.documento.lista);
}

// Warns when the document's date does not fit the order of those already stored. It returns
// nothing, so the message informs the user but does not stop the caller.
void EditorDocumento::controllaData(DocumentoOrdinato tipo, const std::string& data, const std::string& numero,
                                    const std::string& serie) {
    // An untouched document is not checked, which spares the user a warning each time one is
    // merely opened and closed.
    if (!form_.modified) return;
    ControlloData k;
    k.tipo = tipo;
    k.data = data;
    k.numero = numero;
    k.serie = serie;
    db::Query& ditta = form_DB->Table12;
    if (!ditta.active()) ditta.open();
    // An empty company table counts as no multiple invoicing; the options below are read the same
    // way.
    k.fatturazioneMultipla = !ditta.isEmpty() && ditta.fieldByName("FatturazioneMultipla").asBoolean();
    // The credit note numbering option does not concern a Ddt, so the options table is not even
    // opened for one.
    if (tipo != DocumentoOrdinato::Ddt) {
        db::Query& opzioni = form_DB->TableOpzioni;
        if (!opzioni.active()) opzioni.open();
        k.numerazioneUnicaNoteCredito =
            !opzioni.isEmpty() && opzioni.fieldByName("NumerazioneUnicaNoteCredito").asBoolean();
    }
    if (const std::optional<std::string> avviso = ControllaDataPrecedente(form_DB->Connessione, k))
        form_.application().messageBox(*avviso, kTitoloAvvisoDataPrecedente, ui::MB_OK);
}

}  // namespace sales
