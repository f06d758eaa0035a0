#include "documents/document_editor.h"

#include <optional>
#include <vector>

#include "documents/field_spec.h"
#include "shared/Tform_DB.h"
#include "shared/form_services.h"

namespace sales {

EditorDocumento::EditorDocumento(ui::Form& form, DichiarazioneEditorDocumento d)
    : righe(form, d.documento), form_(form), d_(std::move(d)) {}

void EditorDocumento::collega(const ControlliEditorDocumento& c) {
    c.barra.spdIndietro.setParent(nullptr);
    c.barra.spdIndietro.setParent(&c.barra);
    c.barra.spdAnnulla.hint = listcard::hintAnnulla;
    c.barra.spdSalva.hint = listcard::hintSalva;
    c.barra.spdIndietro.onClick = [this] { d_.salvataggio.back(); };
    c.barra.spdAnnulla.onClick = [this] { annulla(); };
    c.barra.spdHelp.onClick = [this] { listcard::pressHelpKey(form_); };

    // The customer: its lookup on the header, chosen, cleared with Backspace or Delete, searched, added, its card.
    std::vector<const char*> colonne{d_.cliente.chiave};
    if (d_.cliente.nominativo) colonne.insert(colonne.begin(), d_.cliente.nominativo);
    colonne.insert(colonne.end(), d_.cliente.svuotaAnche.begin(), d_.cliente.svuotaAnche.end());
    const Ricerca cliente{.colonna = d_.cliente.chiave, .lista = &form_DB->Source7, .chiave = "Id",
                          .mostrata = d_.cliente.mostrato};
    CollegaCampi(form_, d_.sorgente, {{nullptr, &c.cliente, std::move(colonne), &cliente}});
    c.cliente.onClick = [this] { clienteScelto(); };
    c.cercaCliente.onClick = [this] { cercaCliente(); };
    if (c.nuovoCliente) {
        c.nuovoCliente->hint = "Nuovo cliente";
        c.nuovoCliente->showHint = true;
        c.nuovoCliente->onClick = [this] { formOffering<RegistryList>(form_.application(), "frmClienti").addRow(); };
    }
    if (c.schedaCliente) {
        c.schedaCliente->hint = "Scheda del cliente";
        c.schedaCliente->showHint = true;
        c.schedaCliente->onClick = [this] { schedaCliente(); };
    }

    for (ui::DBCheckBox* casella : c.caselle) casella->onClick = [this] { form_.modified = true; };

    righe.collega(c.righe);
    if (c.codice)
        c.codice->onKeyDown = [this, &codice = *c.codice](ui::Key& key, ui::ShiftState) { tastoCodice(codice, key); };
}

bool EditorDocumento::documentoPresente() const { return righe.documentoPresente(); }

long long EditorDocumento::id() const { return d_.documento.testata.fieldByName("Id").asLargeInt(); }

void EditorDocumento::mostra(bool nuovo) { righe.mostra(d_.salvataggio, pagine(), paginaTestata(), nuovo); }

bool EditorDocumento::controlli(std::initializer_list<ControlloTestata> c, const char* titolo) {
    return ControlliTestataSuperati(form_, pagine(), paginaTestata(), c, titolo);
}

void EditorDocumento::tastoCodice(ui::Edit& codice, ui::Key& key) {
    if (key == ui::Key::Enter) {
        key = ui::Key::None;
        aggiungiPerCodice(codice);
    } else if (key == ui::Key::F3 && d_.trovaConF3) {
        trovaPerCodice(codice);
    }
}

void EditorDocumento::cercaCliente() {
    if (!documentoPresente() || !formOffering<RegistryList>(form_.application(), "frmClienti").pickRow()) return;
    clienteScelto();
}

void EditorDocumento::aggiungiPerCodice(ui::Edit& codice) {
    if (!documentoPresente()) {
        if (d_.senzaDocumento) form_.application().messageBox(d_.senzaDocumento, d_.titoloSenzaDocumento, ui::MB_OK);
        return;
    }
    if (codice.text().empty()) return;
    const std::string testo = codice.text();
    const std::optional<long long> nuova =
        righe.aggiungiPerCodice(testo, d_.codiceNonTrovato, d_.titoloCodiceNonTrovato);
    if (!nuova || !d_.documento.linee.codiceTenuto) codice.clear();
    if (nuova || d_.totaliAncheSenzaRiga) righe.ricalcola();
}

void EditorDocumento::trovaPerCodice(ui::Edit& codice) {
    if (codice.text().empty()) return;
    TrovaRigaPerCodice(d_.documento.righe, codice.text());
}

void EditorDocumento::clienteScelto() {
    db::Query& cliente = form_DB->Table7;
    if (!documentoPresente() || !cliente.active() || cliente.isEmpty() || cliente.fieldByName("ID").isNull()) return;
    db::Query& t = d_.documento.testata;
    t.edit();
    t.fieldByName(d_.cliente.chiave).setValue(cliente.fieldByName("ID").value());
    if (d_.cliente.nominativo)
        t.fieldByName(d_.cliente.nominativo).setValue(cliente.fieldByName("NominativoDocumenti").value());
    for (const auto& [colonna, delCliente] : d_.cliente.copie)
        t.fieldByName(colonna).setValue(cliente.fieldByName(delCliente).value());
    if (d_.cliente.scelto) d_.cliente.scelto(t, cliente);
    form_.modified = true;
}

void EditorDocumento::schedaCliente() {
    if (!documentoPresente()) return;
    const long long cliente = d_.documento.testata.fieldByName(d_.cliente.chiave).asLargeInt();
    if (cliente < 1 || !form_DB->Table7.locate("Id", db::Value(cliente))) return;
    formOffering<RegistryCard>(form_.application(), "frmClientiDett").showCard();
}

ui::PageControl& EditorDocumento::pagine() const { return *d_.salvataggio.pages(); }

ui::TabSheet& EditorDocumento::paginaTestata() const { return *d_.salvataggio.firstPage(); }

void EditorDocumento::stampa(int codice) { StampaDocumento(d_.documento.testata, codice); }

void EditorDocumento::annulla() {
    if (d_.documento.eliminaDallaLista)
        ChiudiDocumentoNuovo(form_, d_.salvataggio, d_.documento.lista, d_.documento.eliminaDallaLista);
    else
        AnnullaDocumentoNuovo(form_, d_.salvataggio, d_.documento.lista);
}

void EditorDocumento::controllaData(DocumentoOrdinato tipo, const std::string& data, const std::string& numero,
                                    const std::string& serie) {
    if (!form_.modified) return;
    ControlloData k;
    k.tipo = tipo;
    k.data = data;
    k.numero = numero;
    k.serie = serie;
    db::Query& ditta = form_DB->Table12;
    if (!ditta.active()) ditta.open();
    k.fatturazioneMultipla = !ditta.isEmpty() && ditta.fieldByName("FatturazioneMultipla").asBoolean();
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
