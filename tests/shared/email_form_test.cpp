/*
 * Drives the e-mail form through its buttons, with scripted dialogs from the test back end and a
 * local SMTP server that records what it receives. Tests write the SMTP settings into the opzioni
 * table, fill the form and click the send button, then compare the summary message with what
 * reached the server. They cover the list buttons, the checks made before any connection, delivery
 * to each recipient, partial failure and cancelling.
 */
#include "shared/TfrmEmail.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "data_module_fixture.h"
#include "platform/os/secrets.h"
#include "shared/text_helpers.h"
#include "shell/TfrmInsEmail.h"
#include "smtp_server_fixture.h"

namespace {

using ui::test::click;

// Shows the form on an open options table, with a test certificate authority and short timeouts.
// The base class is constructed first, so form_DB and app are ready when this constructor runs.
class EmailForm : public DataModuleTest {
protected:
    EmailForm() {
        ::setenv("XDG_CONFIG_HOME", (archive.folder() / "config").c_str(), 1);
        app.createForm(frmEmail);
        // The button that adds a recipient opens this second form modally, so it has to exist too.
        app.createForm(frmInsEmail);
        form_DB->TableOpzioni.open();
        frmEmail->FileCertificatiSmtp = certs.ca();
        frmEmail->AttesaConnessioneMs = 3000;
        frmEmail->AttesaRispostaMs = 3000;
        // The explicit length lets the content include a zero byte, which shows whether
        // attachments survive as binary data. The temporary stream closes at the end of the
        // statement, so the file is complete before a test attaches it.
        std::ofstream(attachment, std::ios::binary) << std::string("%PDF-1.4\n\x00\xff fine", 15);
        frmEmail->show();
    }

    // The text goes into the SQL as it stands, so callers must quote their values. The update
    // bypasses the open table, and requery makes the form see the new values.
    void setOptions(const std::string& assignments) {
        form_DB->Connessione.execute("update opzioni set " + assignments);
        form_DB->TableOpzioni.requery();
    }
    // The port is taken from the running server, so the server must be created first. The password
    // passes through DuplicaApici because it sits inside a quoted SQL literal, which the
    // apostrophe in Pàss'word would otherwise end.
    void serverOptions(const smtptest::Server& server, const std::string& storedPassword) {
        setOptions("SmtpHost = '127.0.0.1', SmtpPorta = " + std::to_string(server.port) +
                   ", SmtpMittenteEmail = 'ufficio@ditta.example', SmtpCriptato = true, SmtpCriptaggioTipo = 3, "
                   "SmtpAutenticazioneServer = true, SmtpUserName = 'utente.posta', SmtpPassword = '" +
                   DuplicaApici(storedPassword) + "'");
    }
    // BitBtn1Click empties the form first, so a second fill in the same test does not add to the
    // earlier recipients and attachments.
    void fill(const std::vector<std::string>& recipients) {
        frmEmail->BitBtn1Click();
        for (const std::string& r : recipients) frmEmail->txtDestinatario.addItem(r);
        frmEmail->txtAllegati.addItem(attachment);
        frmEmail->txtOggetto.setText("Preventivo numero 3 del : 02/05/2024");
        frmEmail->txtTesto.setText("Buongiorno,\nin allegato il preventivo.");
    }
    // The expected message has to be queued before the click, because the click runs the whole
    // send and shows the summary before it returns. The mask isolates the icon from the other
    // message flags.
    void expectSummary(const std::string& text, int icon) {
        backEnd.expectMessage(text, ui::IDOK, "Messaggio di Avviso");
        click(frmEmail->spdEmail);
        ASSERT_FALSE(backEnd.shownMessages().empty());
        EXPECT_EQ(backEnd.shownMessages().back().flags & ui::MB_ICON_MASK, icon);
    }

    smtptest::Certificates certs;
    // Must stay declared after certs, since members are initialised in that order and the path
    // comes from it.
    const std::string attachment = certs.path("Preventivo_3_2024.pdf");
};

TEST_F(EmailForm, CaptionHelpAndTheButtonsBesideTheLists) {
    EXPECT_EQ(frmEmail->caption(), "Email");
    EXPECT_EQ(frmEmail->helpContext, 18100);
    EXPECT_EQ(frmEmail->spdEmail.caption(), "Invia");
    EXPECT_EQ(frmEmail->spdEmail.hint, "Invia l'email");
    EXPECT_EQ(frmEmail->spdIndietro.caption(), "Indietro");
    EXPECT_EQ(frmEmail->spdHelp.caption(), "Aiuto");
    EXPECT_EQ(frmEmail->BitBtn1.caption(), "Azzera");
    EXPECT_EQ(frmEmail->SpeedButton3.hint, "Elimina tutti gli allegati");
    EXPECT_FALSE(frmEmail->pnlInvio.visible());

    // Recipients: one typed in the address form, an empty one ignored, the selected one removed, all emptied.
    for (const std::string typed : {"mario@example.it", "", "luigi@example.it"}) {
        // The handler runs inside the click below, so capturing the loop variable by reference is
        // valid. The check for an empty box on each opening shows that the previous address is not
        // kept.
        backEnd.onModal("frmInsEmail", [&](ui::Form&) {
            EXPECT_EQ(frmInsEmail->txtEmail.text(), "");
            if (!typed.empty()) ui::test::type(frmInsEmail->txtEmail, typed);
            click(frmInsEmail->spdIndietro);
        });
        click(frmEmail->spdInserisciPiccolo);
    }
    EXPECT_EQ(frmEmail->txtDestinatario.items(), (std::vector<std::string>{"mario@example.it", "luigi@example.it"}));
    frmEmail->txtDestinatario.userChoose(0);
    click(frmEmail->spdEliminaPiccolo);
    EXPECT_EQ(frmEmail->txtDestinatario.items(), std::vector<std::string>{"luigi@example.it"});
    click(frmEmail->SpeedButton6);
    EXPECT_TRUE(frmEmail->txtDestinatario.items().empty());
    // The list is empty here, so the click must do nothing, without a message or an error.
    click(frmEmail->spdEliminaPiccolo);  // nothing to remove

    // Attachments: the file chosen in "Allega File", none on Cancel, the selected one removed, all emptied.
    backEnd.expectOpenDialog("/tmp/a.pdf");
    click(frmEmail->SpeedButton5);
    // nullopt plays the user pressing Cancel, which must leave the attachment list as it was.
    backEnd.expectOpenDialog(std::nullopt);
    click(frmEmail->SpeedButton5);
    backEnd.expectOpenDialog("/tmp/b.xml");
    click(frmEmail->SpeedButton5);
    EXPECT_EQ(backEnd.shownDialogs().back().title, "Allega File");
    EXPECT_EQ(frmEmail->txtAllegati.items(), (std::vector<std::string>{"/tmp/a.pdf", "/tmp/b.xml"}));
    frmEmail->txtAllegati.userChoose(1);
    click(frmEmail->SpeedButton4);
    EXPECT_EQ(frmEmail->txtAllegati.items(), std::vector<std::string>{"/tmp/a.pdf"});
    click(frmEmail->SpeedButton3);
    EXPECT_TRUE(frmEmail->txtAllegati.items().empty());
    click(frmEmail->SpeedButton4);

    // The default text goes at the end, without a separator.
    setOptions("EmailTestoDefault = 'Cordiali saluti'");
    frmEmail->txtTesto.setText("Grazie.");
    click(frmEmail->SpeedButton1);
    EXPECT_EQ(frmEmail->txtTesto.text(), "Grazie.Cordiali saluti");

    fill({"a@example.it"});
    click(frmEmail->BitBtn1);
    EXPECT_TRUE(frmEmail->txtDestinatario.items().empty());
    EXPECT_TRUE(frmEmail->txtAllegati.items().empty());
    EXPECT_EQ(frmEmail->txtOggetto.text(), "");
    EXPECT_EQ(frmEmail->txtTesto.text(), "");

    app.helpFile = "/opt/aiuto";
    click(frmEmail->spdHelp);
    ASSERT_FALSE(backEnd.helpRequests().empty());
    EXPECT_EQ(backEnd.helpRequests().back().context, 18100);
}

TEST_F(EmailForm, NothingIsTriedWithoutRecipientServerOrSender) {
    struct Case {
        std::vector<std::string> recipients;
        std::string options;
        std::string message;
    };
    // The rows follow the order of the checks: recipient, host, sender, then the stored password.
    // Options persist from one row to the next, so each row sets both host and sender again.
    const Case cases[] = {
        {{}, "SmtpHost = 'smtp.example', SmtpMittenteEmail = 'u@example.it'", "Manca il destinatario"},
        {{"", ""}, "SmtpHost = 'smtp.example', SmtpMittenteEmail = 'u@example.it'", "Manca il destinatario"},
        {{"a@example.it", "b@example.it"}, "SmtpHost = '', SmtpMittenteEmail = 'u@example.it'",
         "Per inviare email è necessario impostare l' Host SMTP tra le opzioni del programma !"},
        {{"a@example.it", "b@example.it"}, "SmtpHost = 'smtp.example', SmtpMittenteEmail = null",
         "Per inviare email è necessario impostare il mittente delle email tra le opzioni del programma !"},
        {{"a@example.it"}, "SmtpHost = 'smtp.example', SmtpMittenteEmail = 'u@example.it', "
                           "SmtpAutenticazioneServer = true, SmtpPassword = 'enc1:AAAAbbbbCCCC'",
         "La password del server SMTP salvata nelle opzioni non può essere letta su questo computer: inserirla di "
         "nuovo tra le opzioni del programma !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        setOptions(c.options);
        fill(c.recipients);
        // Drops the messages of the earlier rows, so that the count of one below belongs to this
        // click alone. Two recipients must not produce the same complaint twice.
        backEnd.clearRecords();
        backEnd.expectMessage(c.message, ui::IDOK, "Messaggio di Avviso");
        click(frmEmail->spdEmail);
        EXPECT_EQ(backEnd.shownMessages().size(), 1u);  // once, and no summary
        EXPECT_TRUE(backEnd.unmet().empty());
    }
}

TEST_F(EmailForm, EachRecipientGetsAMessageOfItsOwnWithEveryAttachment) {
    smtptest::Server server(certs, {.mode = "starttls", .user = "utente.posta", .password = "Pàss'word"});
    serverOptions(server, os::protectSecret("Pàss'word"));
    // The empty entry is skipped silently: three list items give two messages and a summary
    // without warnings.
    fill({"mario@example.it", "", "luigi@example.it"});
    expectSummary("Termine Invio Messaggi !", ui::MB_ICONINFORMATION);
    const auto received = server.received();
    ASSERT_EQ(received.size(), 2u);
    const char* expected[] = {"mario@example.it", "luigi@example.it"};
    for (int i = 0; i < 2; ++i) {
        // A single envelope address per message means that no recipient sees the others.
        EXPECT_EQ(received[i].rcpt, std::vector<std::string>{expected[i]});
        EXPECT_EQ(received[i].to, expected[i]);
        EXPECT_TRUE(received[i].tls);
        EXPECT_EQ(received[i].auth, "LOGIN utente.posta");
        EXPECT_EQ(received[i].subject, "Preventivo numero 3 del : 02/05/2024");
        // The line break typed as \n travels as CRLF, the line ending that SMTP requires.
        EXPECT_EQ(received[i].text, "Buongiorno,\r\nin allegato il preventivo.");
        ASSERT_EQ(received[i].attachments.size(), 1u);
        EXPECT_EQ(received[i].attachments[0].bytes, os::readBinaryFile(attachment));
        EXPECT_EQ(received[i].attachments[0].contentType, "application/pdf");
    }
    EXPECT_EQ(frmEmail->cursor, ui::Cursor::Default);
    EXPECT_EQ(backEnd.cursor, ui::Cursor::Default);

    // A password kept in clear by an older version is used as it is.
    serverOptions(server, "Pàss'word");
    fill({"anna@example.it"});
    expectSummary("Termine Invio Messaggi !", ui::MB_ICONINFORMATION);
    // The server keeps its records across sends, so the two earlier messages plus this one make
    // three.
    EXPECT_EQ(server.received().size(), 3u);
}

TEST_F(EmailForm, TheSummaryNamesEveryAddressThatWasNotServedAndWhy) {
    smtptest::Server server(certs, {.mode = "starttls", .user = "utente.posta", .password = "giusta",
                                    .refuse = "nessuno@example.it"});
    serverOptions(server, os::protectSecret("giusta"));
    // The refused address comes first and the malformed one last, so the summary shows that a
    // failure does not stop the rest. Failures are listed in recipient order, and the count is out
    // of all three.
    fill({"nessuno@example.it", "mario@example.it", "non valido"});
    expectSummary("Messaggi inviati: 1 su 3.\n\n"
                  "Messaggio Non inviato a : nessuno@example.it\n"
                  "Il server SMTP ha rifiutato il messaggio (risposta del server: 550 5.1.1 <nessuno@example.it>: "
                  "Recipient address rejected: User unknown)\n\n"
                  "Messaggio Non inviato a : non valido\n"
                  "Indirizzo del destinatario non valido: non valido",
                  ui::MB_ICONWARNING);
    const auto received = server.received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].rcpt, std::vector<std::string>{"mario@example.it"});

    // Same server, wrong password: the login is refused, so the number of received messages stays
    // at one.
    serverOptions(server, os::protectSecret("sbagliata"));
    fill({"mario@example.it"});
    expectSummary("Messaggi inviati: 0 su 1.\n\n"
                  "Messaggio Non inviato a : mario@example.it\n"
                  "Il server SMTP ha rifiutato il nome utente o la password (risposta del server: 535 5.7.8 "
                  "Authentication credentials invalid)",
                  ui::MB_ICONWARNING);
    EXPECT_EQ(server.received().size(), 1u);
}

TEST_F(EmailForm, AnnullaStopsASendThatDoesNotEnd) {
    smtptest::Server server(certs, {.mode = "silent"});
    serverOptions(server, "x");
    // Far longer than the test should take, so that the cancel button and not the timeout ends the
    // wait.
    frmEmail->AttesaRispostaMs = 60000;
    fill({"mario@example.it", "luigi@example.it"});
    std::string shown;
    int calls = 0;
    // Called repeatedly while the send waits. The first three calls do nothing, so the send is
    // well under way when the state is checked and the cancel button clicked. During that time the
    // form must refuse to close and its send button must be disabled.
    backEnd.onProcessMessages = [&] {
        if (++calls < 4) return;
        EXPECT_TRUE(frmEmail->pnlInvio.showing());
        EXPECT_FALSE(frmEmail->spdEmail.enabled());
        EXPECT_FALSE(frmEmail->close());
        EXPECT_EQ(frmEmail->cursor, ui::Cursor::HourGlass);
        shown = frmEmail->lblInvio.caption();
        click(frmEmail->btnAnnullaInvio);
    };
    expectSummary("Messaggi inviati: 0 su 2.\n\n"
                  "Messaggio Non inviato a : mario@example.it\nInvio annullato\n\n"
                  "Messaggio Non inviato a : luigi@example.it\nInvio annullato",
                  ui::MB_ICONWARNING);
    // The lambda refers to local variables, while backEnd belongs to the fixture and outlives
    // them.
    backEnd.onProcessMessages = nullptr;
    // The caption still names the first of two addresses, and the summary marks both as cancelled:
    // one click ends the whole batch, not just the current message.
    EXPECT_EQ(shown, "Invio del messaggio a mario@example.it (1 di 2)");
    EXPECT_FALSE(frmEmail->pnlInvio.visible());
    EXPECT_TRUE(frmEmail->spdEmail.enabled());
    EXPECT_EQ(frmEmail->cursor, ui::Cursor::Default);
    EXPECT_TRUE(server.received().empty());
}

}  // namespace
