/*
 * Collects recipients, subject, text and attachments in a form and sends a separate message to
 * each recipient. A send copies the fields, reads the server settings once from the options table,
 * then loops over the recipients and gathers one result for each, from which the closing summary
 * is built. Everything runs in the click handler: the form stays responsive because messages are
 * dispatched during the loop. Two flags guard that: inCorso_ blocks closing and a second send,
 * annulla_ carries the request to stop.
 */
#include "shared/TfrmEmail.h"

#include <algorithm>
#include <stdexcept>

#include "platform/os/secrets.h"
#include "platform/ui/form_table.h"
#include "shared/Tform_DB.h"

TfrmEmail* frmEmail = nullptr;

namespace {

constexpr const char* avviso = "Messaggio di Avviso";

// Returns a copy, so later changes to the list don't reach it. Order and duplicates are kept: "a",
// "", "a" gives "a", "a", and as recipients these would get two messages.
std::vector<std::string> righeNonVuote(const ui::ListBox& lista) {
    std::vector<std::string> righe;
    for (const std::string& r : lista.items())
        if (!r.empty()) righe.push_back(r);
    return righe;
}

void eliminaSelezionata(ui::ListBox& lista) {
    // A negative index means that no row is selected, so there is nothing to delete.
    if (lista.count() == 0 || lista.itemIndex() < 0) return;
    lista.deleteItem(lista.itemIndex());
}

}  // namespace

TfrmEmail::TfrmEmail(ui::Application& app) : ui::Form(app, "frmEmail") {
    setCaption("Email");
    helpContext = 18100;
    clientWidth = 760;
    clientHeight = 560;
    position = ui::FormPosition::ScreenCenter;
    borderIcons = ui::BorderIcons::helpOnly();
    conventions = {.focusColour = true};

    ToolBar1.align = ui::Align::Top;
    spdEmail.hint = "Invia l'email";
    spdHelp.hint = "Aiuto";
    spdIndietro.hint = "Torna indietro";

    pnlDestinatari.align = ui::Align::Top;
    pnlDestinatari.bevelOuter = ui::Bevel::None;
    lblDestinatari.focusControl = &txtDestinatario;
    txtDestinatario.bounds.width = 480;
    txtDestinatario.bounds.height = 80;
    spdInserisciPiccolo.hint = "Aggiunge un destinatario";
    spdEliminaPiccolo.hint = "Elimina il destinatario selezionato";
    SpeedButton6.hint = "Elimina tutti i destinatari";
    lblOggetto.focusControl = &txtOggetto;
    txtOggetto.bounds.width = 640;
    lblAllegati.focusControl = &txtAllegati;
    txtAllegati.bounds.width = 480;
    txtAllegati.bounds.height = 80;
    SpeedButton5.hint = "Allega un file";
    SpeedButton4.hint = "Elimina l'allegato selezionato";
    SpeedButton3.hint = "Elimina tutti gli allegati";
    lblTesto.focusControl = &txtTesto;
    SpeedButton1.hint = "Aggiunge in fondo al testo il testo predefinito delle opzioni";
    BitBtn1.hint = "Svuota destinatari, oggetto, testo e allegati";
    for (ui::Control* c : std::initializer_list<ui::Control*>{
             &spdEmail, &spdHelp, &spdIndietro, &spdInserisciPiccolo, &spdEliminaPiccolo, &SpeedButton6,
             &SpeedButton5, &SpeedButton4, &SpeedButton3, &SpeedButton1, &BitBtn1})
        c->showHint = true;

    pnlInvio.align = ui::Align::Bottom;
    // Hidden until mostraInvio shows it for the length of a send.
    pnlInvio.setVisible(false);
    lblInvio.focusControl = &btnAnnullaInvio;
    btnAnnullaInvio.hint = "Ferma l'invio dei messaggi";

    txtTesto.align = ui::Align::Client;

    spdEmail.onClick = [this] { spdEmailClick(); };
    spdIndietro.onClick = [this] { spdIndietroClick(); };
    spdHelp.onClick = [this] { spdHelpClick(); };
    BitBtn1.onClick = [this] { BitBtn1Click(); };
    spdInserisciPiccolo.onClick = [this] { spdInserisciPiccoloClick(); };
    spdEliminaPiccolo.onClick = [this] { spdEliminaPiccoloClick(); };
    SpeedButton6.onClick = [this] { SpeedButton6Click(); };
    SpeedButton5.onClick = [this] { SpeedButton5Click(); };
    SpeedButton4.onClick = [this] { SpeedButton4Click(); };
    SpeedButton3.onClick = [this] { SpeedButton3Click(); };
    SpeedButton1.onClick = [this] { SpeedButton1Click(); };
    btnAnnullaInvio.onClick = [this] { btnAnnullaInvioClick(); };
    // Not closed while messages go out: the send would go on behind a closed window.
    onCloseQuery = [this](bool& puoChiudere) { puoChiudere = !inCorso_; };
}

void TfrmEmail::spdIndietroClick() { close(); }

void TfrmEmail::spdHelpClick() { application().simulateKey(ui::Key::F1); }

void TfrmEmail::BitBtn1Click() {
    txtAllegati.clearItems();
    txtDestinatario.clearItems();
    txtOggetto.clear();
    txtTesto.clear();
}

void TfrmEmail::composeMail(const std::string& destinatario, const std::string& oggetto, const std::string& testo) {
    // Clears what an earlier message left, attachments included. Attachments added before this
    // call are therefore lost.
    BitBtn1Click();
    if (!destinatario.empty()) txtDestinatario.addItem(destinatario);
    txtOggetto.setText(oggetto);
    txtTesto.setText(testo);
    showModal();
}

void TfrmEmail::spdInserisciPiccoloClick() {
    // The address form belongs to the shell, above this folder: reached by its name.
    ui::Form* inserimento = application().findForm("frmInsEmail");
    auto* campo = inserimento ? dynamic_cast<ui::Edit*>(ui::findControl(*inserimento, "txtEmail")) : nullptr;
    if (!campo) throw std::logic_error("frmInsEmail non è stata creata");
    // The text of this field is the only answer read back after the form closes. Clearing it first
    // keeps the address of an earlier use from being added again when nothing is typed.
    campo->clear();
    inserimento->showModal();
    if (!campo->text().empty()) txtDestinatario.addItem(campo->text());
}

void TfrmEmail::spdEliminaPiccoloClick() { eliminaSelezionata(txtDestinatario); }

void TfrmEmail::SpeedButton6Click() { txtDestinatario.clearItems(); }

void TfrmEmail::SpeedButton5Click() {
    ui::FileDialog dialogo;
    dialogo.kind = ui::FileDialogKind::Open;
    dialogo.title = "Allega File";
    // The dialog gives no value when no file is chosen, and the list then stays as it is.
    if (const auto file = application().fileDialog(dialogo)) txtAllegati.addItem(*file);
}

void TfrmEmail::SpeedButton4Click() { eliminaSelezionata(txtAllegati); }

void TfrmEmail::SpeedButton3Click() { txtAllegati.clearItems(); }

void TfrmEmail::SpeedButton1Click() {
    // Appends to what is already written, so each click adds the default text once more.
    txtTesto.setText(txtTesto.text() + form_DB->TableOpzioni.fieldByName("EmailTestoDefault").asString());
}

// Only raises the flag. The send notices it at the next poll in InviaMail or before the next
// recipient in spdEmailClick.
void TfrmEmail::btnAnnullaInvioClick() { annulla_ = true; }

// The checks stop at the first problem, so the user sees one message at a time. An empty result
// has already been explained to the user, which is why the caller just returns.
std::optional<ImpostazioniSmtp> TfrmEmail::ImpostazioniDaOpzioni() {
    db::Query& opzioni = form_DB->TableOpzioni;
    ImpostazioniSmtp s;
    s.host = opzioni.fieldByName("SmtpHost").asString();
    if (s.host.empty()) {
        application().messageBox(
            "Per inviare email è necessario impostare l' Host SMTP tra le opzioni del programma !", avviso, ui::MB_OK);
        return std::nullopt;
    }
    s.mittente = opzioni.fieldByName("SmtpMittenteEmail").asString();
    if (s.mittente.empty()) {
        application().messageBox(
            "Per inviare email è necessario impostare il mittente delle email tra le opzioni del programma !", avviso,
            ui::MB_OK);
        return std::nullopt;
    }
    s.porta = opzioni.fieldByName("SmtpPorta").asInteger();
    s.criptato = opzioni.fieldByName("SmtpCriptato").asBoolean();
    s.tipoCriptaggio = opzioni.fieldByName("SmtpCriptaggioTipo").asInteger();
    s.autenticazione = opzioni.fieldByName("SmtpAutenticazioneServer").asBoolean();
    // User and password are read only when the server wants authentication, so an unreadable
    // stored password doesn't block sending without it.
    if (s.autenticazione) {
        s.utente = opzioni.fieldByName("SmtpUserName").asString();
        const std::string salvata = opzioni.fieldByName("SmtpPassword").asString();
        if (!os::isProtectedSecret(salvata)) {
            s.password = salvata;  // kept in clear by an older version; the options encrypt it at their next save
        } else {
            std::optional<std::string> chiara;
            std::string motivo;
            try {
                chiara = os::unprotectSecret(salvata);
            } catch (const std::runtime_error& e) {
                motivo = std::string("\n") + e.what();
            }
            // Reached with no value in two ways: unprotectSecret returned nothing, or it threw a
            // runtime_error, whose text is then in motivo. A password that decrypts to an empty
            // string still counts as read.
            if (!chiara) {
                application().messageBox("La password del server SMTP salvata nelle opzioni non può essere letta su "
                                         "questo computer: inserirla di nuovo tra le opzioni del programma !" +
                                             motivo,
                                         avviso, ui::MB_OK | ui::MB_ICONWARNING);
                return std::nullopt;
            }
            s.password = *chiara;
        }
    }
    // These three come from the form's own fields, not from the options table, and are copied at
    // each call, so a change applies from the next send.
    s.fileCertificati = FileCertificatiSmtp;
    s.attesaConnessioneMs = AttesaConnessioneMs;
    s.attesaRispostaMs = AttesaRispostaMs;
    return s;
}

EsitoInvio TfrmEmail::InviaMail(const ImpostazioniSmtp& impostazioni, const std::vector<std::string>& destinatari,
                                const std::vector<std::string>& allegati, const std::string& oggetto,
                                const std::string& testo) {
    MessaggioEmail messaggio;
    for (const std::string& d : destinatari)
        if (!d.empty()) messaggio.destinatari.push_back(d);
    // Repeats the check of spdEmailClick because this method can also be called directly. Here the
    // problem goes into the result instead of a message box.
    if (messaggio.destinatari.empty()) {
        EsitoInvio nessuno;
        nessuno.errore = "Manca il destinatario";
        return nessuno;
    }
    for (const std::string& a : allegati)
        if (!a.empty()) messaggio.allegati.push_back(a);
    messaggio.oggetto = oggetto;
    messaggio.testo = testo;
    // Polled by the SMTP code during the send. Messages are dispatched before the flag is read, so
    // a click on Annulla already waiting counts in this same poll.
    return InviaMessaggioSmtp(impostazioni, messaggio, [this] {
        application().processMessages();
        return !annulla_;
    });
}

// Called in pairs around a send. Since messages are dispatched meanwhile, the fields and buttons
// that could change or restart it are disabled; help and Annulla are left out of the list and keep
// working.
void TfrmEmail::mostraInvio(bool inCorso) {
    inCorso_ = inCorso;
    pnlInvio.setVisible(inCorso);
    for (ui::Control* c : std::initializer_list<ui::Control*>{
             &spdEmail, &spdIndietro, &BitBtn1, &spdInserisciPiccolo, &spdEliminaPiccolo, &SpeedButton6,
             &SpeedButton5, &SpeedButton4, &SpeedButton3, &SpeedButton1, &txtDestinatario, &txtAllegati,
             &txtOggetto, &txtTesto})
        c->setEnabled(!inCorso);
    cursor = inCorso ? ui::Cursor::HourGlass : ui::Cursor::Default;
    application().setCursor(cursor);
}

void TfrmEmail::spdEmailClick() {
    // A click dispatched while the loop below is running would otherwise start a second send
    // inside the first.
    if (inCorso_) return;
    const std::vector<std::string> destinatari = righeNonVuote(txtDestinatario);
    if (destinatari.empty()) {
        application().messageBox("Manca il destinatario", avviso, ui::MB_OK);
        return;
    }
    // Read once before the loop, so every recipient is served with the same settings.
    const std::optional<ImpostazioniSmtp> impostazioni = ImpostazioniDaOpzioni();
    if (!impostazioni) return;
    const std::vector<std::string> allegati = righeNonVuote(txtAllegati);
    const std::string oggetto = txtOggetto.text();
    const std::string testo = txtTesto.text();

    // Cleared before the loop: a stop left from the previous send would mark every recipient as
    // cancelled.
    annulla_ = false;
    mostraInvio(true);
    std::vector<EsitoDestinatario> esiti;
    try {
        for (size_t i = 0; i < destinatari.size(); ++i) {
            EsitoDestinatario e{destinatari[i], {}};
            // After a stop the loop goes on without sending, so that each recipient still has a
            // result. With three recipients and a stop during the second, the third gets "Invio
            // annullato" and the summary still counts out of 3.
            if (annulla_) {
                e.esito.annullato = true;
                e.esito.errore = "Invio annullato";
            } else {
                lblInvio.setCaption("Invio del messaggio a " + destinatari[i] + " (" + std::to_string(i + 1) +
                                    " di " + std::to_string(destinatari.size()) + ")");
                // Lets the new caption appear. A click on Annulla handled here comes after the
                // check above, so it is seen by the poll in InviaMail.
                application().processMessages();
                e.esito = InviaMail(*impostazioni, {destinatari[i]}, allegati, oggetto, testo);
            }
            esiti.push_back(e);
        }
    } catch (...) {
        // Without this an exception would leave the fields disabled and the form impossible to
        // close, as onCloseQuery reads inCorso_. The exception then goes on to the caller and no
        // summary is shown.
        mostraInvio(false);
        throw;
    }
    // Comes before the summary, so the normal cursor and the enabled controls are back when the
    // message box opens.
    mostraInvio(false);
    const bool tutti = std::all_of(esiti.begin(), esiti.end(), [](const auto& e) { return e.esito.inviato; });
    application().messageBox(RiepilogoInvio(esiti), avviso,
                             ui::MB_OK | (tutti ? ui::MB_ICONINFORMATION : ui::MB_ICONWARNING));
}

std::string RiepilogoInvio(const std::vector<EsitoDestinatario>& esiti) {
    size_t inviati = 0;
    for (const EsitoDestinatario& e : esiti) inviati += e.esito.inviato ? 1 : 0;
    // An empty list also ends here, as 0 equals 0; spdEmailClick never passes one.
    if (inviati == esiti.size()) return "Termine Invio Messaggi !";
    // With three results and one failure this starts "Messaggi inviati: 2 su 3.", followed by a
    // paragraph with the failed address and its error.
    std::string testo = "Messaggi inviati: " + std::to_string(inviati) + " su " + std::to_string(esiti.size()) + ".";
    for (const EsitoDestinatario& e : esiti)
        if (!e.esito.inviato) testo += "\n\nMessaggio Non inviato a : " + e.indirizzo + "\n" + e.esito.errore;
    return testo;
}
