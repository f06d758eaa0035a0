#pragma once
// The e-mail form: the callers fill recipients, subject, text and attachments and show it; Invia sends one
// message to each recipient through the SMTP server of the options, and tells at the end what went out.
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "shared/form_services.h"
#include "shared/smtp_mail.h"

class TfrmEmail : public ui::Form, public MailComposer {
public:
    explicit TfrmEmail(ui::Application& app);

    ui::ToolBar ToolBar1{this, "ToolBar1"};
    ui::SpeedButton spdEmail{&ToolBar1, "spdEmail", "Invia"};
    ui::SpeedButton spdHelp{&ToolBar1, "spdHelp", "Aiuto"};
    ui::SpeedButton spdIndietro{&ToolBar1, "spdIndietro", "Indietro"};

    ui::Panel pnlDestinatari{this, "pnlDestinatari"};
    ui::Label lblDestinatari{&pnlDestinatari, "lblDestinatari", "Destinatari"};
    ui::ListBox txtDestinatario{&pnlDestinatari, "txtDestinatario"};
    ui::SpeedButton spdInserisciPiccolo{&pnlDestinatari, "spdInserisciPiccolo", "Aggiungi"};
    ui::SpeedButton spdEliminaPiccolo{&pnlDestinatari, "spdEliminaPiccolo", "Elimina"};
    ui::SpeedButton SpeedButton6{&pnlDestinatari, "SpeedButton6", "Svuota"};
    ui::Label lblOggetto{&pnlDestinatari, "lblOggetto", "Oggetto"};
    ui::Edit txtOggetto{&pnlDestinatari, "txtOggetto"};
    ui::Label lblAllegati{&pnlDestinatari, "lblAllegati", "Allegati"};
    ui::ListBox txtAllegati{&pnlDestinatari, "txtAllegati"};
    ui::SpeedButton SpeedButton5{&pnlDestinatari, "SpeedButton5", "Allega"};
    ui::SpeedButton SpeedButton4{&pnlDestinatari, "SpeedButton4", "Elimina"};
    ui::SpeedButton SpeedButton3{&pnlDestinatari, "SpeedButton3", "Svuota"};
    ui::Label lblTesto{&pnlDestinatari, "lblTesto", "Testo"};
    ui::SpeedButton SpeedButton1{&pnlDestinatari, "SpeedButton1", "Testo predefinito"};
    ui::BitBtn BitBtn1{&pnlDestinatari, "BitBtn1", "Azzera"};

    // Shown while the messages go out: whom the current one is for, and a way to stop.
    ui::Panel pnlInvio{this, "pnlInvio"};
    ui::Label lblInvio{&pnlInvio, "lblInvio"};
    ui::Button btnAnnullaInvio{&pnlInvio, "btnAnnullaInvio", "Annulla"};

    ui::RichEdit txtTesto{this, "txtTesto"};

    // A file of trusted certificate authorities for the mail server, in place of the system's; empty for the
    // system's. The certificate is checked either way.
    std::string FileCertificatiSmtp;
    int AttesaConnessioneMs = 30000;
    int AttesaRispostaMs = 60000;

    void spdEmailClick();
    void spdIndietroClick();
    void spdHelpClick();
    void BitBtn1Click();
    void spdInserisciPiccoloClick();
    void spdEliminaPiccoloClick();
    void SpeedButton6Click();
    void SpeedButton5Click();
    void SpeedButton4Click();
    void SpeedButton3Click();
    void SpeedButton1Click();
    void btnAnnullaInvioClick();

    // The server settings of the options, the password in clear; nothing, after telling the user why, when
    // something needed is missing or the stored password cannot be read.
    std::optional<ImpostazioniSmtp> ImpostazioniDaOpzioni();
    // One message to the recipients with every attachment; the result says whether it went out and, if not, why.
    EsitoInvio InviaMail(const ImpostazioniSmtp& impostazioni, const std::vector<std::string>& destinatari,
                         const std::vector<std::string>& allegati, const std::string& oggetto,
                         const std::string& testo);
    bool invioInCorso() const { return inCorso_; }

    // MailComposer
    void composeMail(const std::string& destinatario, const std::string& oggetto, const std::string& testo) override;

private:
    void mostraInvio(bool inCorso);
    bool inCorso_ = false;
    bool annulla_ = false;
};

extern TfrmEmail* frmEmail;

// The summary after the messages went out (or were stopped): "Termine Invio Messaggi !" when every one did, else
// how many did and each address that was not served, with the reason.
struct EsitoDestinatario {
    std::string indirizzo;
    EsitoInvio esito;
};
std::string RiepilogoInvio(const std::vector<EsitoDestinatario>& esiti);
