/*
 * Checks mail sending in two stages: first the steps that need no network, which choose the
 * connection, the content type, the valid addresses and the header encoding, then whole sends to a
 * local test server. A send test takes settings and a message from the fixture, starts a server in
 * a given mode and compares the returned result with what the server recorded. Failures come back
 * as a result with an error text, and the refusal tests also check that the server received no
 * message.
 */
#include "shared/smtp_mail.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "smtp_server_fixture.h"

namespace {

// Settings on the left, the connection expected from them on the right. protocolChoice varies
// between the rows to show that it has no effect on the plan.
struct PlanCase {
    bool encrypted;
    int port;
    int protocolChoice;
    std::string url;
    bool implicitTls;
    bool starttls;
};

TEST(SmtpPlan, ProtectionFollowsThePortAndNeverAnOldProtocol) {
    // Port 0 becomes 25. With encryption, 465 gives smtps and TLS from the start, while 587, 25
    // and 2525 stay on smtp and require STARTTLS. Without encryption even 465 is a plain
    // connection: the port alone does not turn protection on.
    const PlanCase cases[] = {
        {false, 0, 1, "smtp://mail.example:25", false, false},
        {false, 587, 1, "smtp://mail.example:587", false, false},
        {false, 465, 1, "smtp://mail.example:465", false, false},
        {true, 465, 0, "smtps://mail.example:465", true, false},
        {true, 465, 3, "smtps://mail.example:465", true, false},
        {true, 587, 2, "smtp://mail.example:587", false, true},
        {true, 0, 1, "smtp://mail.example:25", false, true},
        {true, 2525, 9, "smtp://mail.example:2525", false, true},
    };
    for (const PlanCase& c : cases) {
        ImpostazioniSmtp s;
        s.host = "mail.example";
        s.porta = c.port;
        s.criptato = c.encrypted;
        s.tipoCriptaggio = c.protocolChoice;
        const PianoConnessione p = PianificaConnessione(s);
        EXPECT_EQ(p.url, c.url);
        EXPECT_EQ(p.tlsImplicito, c.implicitTls) << c.url;
        EXPECT_EQ(p.starttlsRichiesto, c.starttls) << c.url;
    }
}

TEST(SmtpContent, AttachmentsCarryTheTypeOfTheirFile) {
    // The last extension of the file name decides, in capitals or not, so .xml.p7m counts as p7m.
    // A leading dot does not begin an extension, and a dot in a folder's name is not looked at;
    // those files get the general binary type.
    const std::pair<const char*, const char*> cases[] = {
        {"/tmp/Fattura_12_2024.pdf", "application/pdf"},
        {"/tmp/IT01234567890_00001.xml", "application/xml"},
        {"/tmp/IT01234567890_00001.xml.p7m", "application/pkcs7-mime"},
        {"/tmp/foto.JPG", "image/jpeg"},
        {"/tmp/logo.png", "image/png"},
        {"/tmp/note.txt", "text/plain"},
        {"/tmp/listino.xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
        {"/tmp/contatti.vcf", "text/vcard"},
        {"/tmp/senza_estensione", "application/octet-stream"},
        {"/tmp/.nascosto", "application/octet-stream"},
        {"/tmp/cartella.pdf/dati.bin", "application/octet-stream"},
    };
    for (const auto& [file, type] : cases) EXPECT_EQ(TipoContenuto(file), type) << file;
}

TEST(SmtpContent, AddressesThatWouldChangeTheHeadersAreRefused) {
    // A valid address is a bare one, with a single at sign and text on both sides. Line breaks
    // could start another header, and commas, semicolons or angle brackets could change who the
    // recipients are.
    const std::pair<const char*, bool> cases[] = {
        {"mario.rossi@example.it", true},
        {"a+b@sub.example.it", true},
        {"", false},
        {"mario.rossi", false},
        {"@example.it", false},
        {"mario@", false},
        {"a@b@example.it", false},
        {"mario rossi@example.it", false},
        {"mario@example.it\r\nBcc: spia@example.org", false},
        {"Mario <mario@example.it>", false},
        {"mario@example.it, luigi@example.it", false},
        {"mario@example.it;", false},
    };
    for (const auto& [address, valid] : cases) EXPECT_EQ(IndirizzoEmailValido(address), valid) << address;
}

// Decodes "=?UTF-8?B?...?=" words (folded with CR LF and a blank) back to their text.
std::string decodeWords(const std::string& header) {
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t p = 0;
    while ((p = header.find("=?UTF-8?B?", p)) != std::string::npos) {
        // The opening mark is 10 characters long, so start is the first character of the encoded
        // text.
        const size_t start = p + 10, end = header.find("?=", start);
        // Each word is a base64 text of its own, so the bit buffer starts empty again; bits left
        // over before the padding are dropped.
        unsigned bits = 0;
        int count = 0;
        for (size_t i = start; i < end && header[i] != '='; ++i) {
            // Each character adds 6 bits and a byte leaves as soon as 8 are present. Four
            // characters give three bytes: 12 bits after the second leave 4, 10 after the third
            // leave 2, 8 after the fourth leave none. Bits already used stay above the rest and
            // are masked off by 0xFF.
            bits = (bits << 6) | static_cast<unsigned>(alphabet.find(header[i]));
            count += 6;
            if (count >= 8) {
                count -= 8;
                out += static_cast<char>((bits >> count) & 0xFF);
            }
        }
        p = end + 2;
    }
    return out;
}

TEST(SmtpContent, SubjectsWithAccentsGoOutAsEncodedWordsOfWholeCharacters) {
    EXPECT_EQ(CodificaIntestazione("Fattura numero 12 del : 03/05/2024"), "Fattura numero 12 del : 03/05/2024");
    // CR and LF each become a blank, so the injected Bcc remains part of the subject and cannot
    // begin a header.
    EXPECT_EQ(CodificaIntestazione("riga uno\r\nBcc: spia@example.org"), "riga uno  Bcc: spia@example.org");
    const std::string subject = "Perché la fattura n° 12 è già pagata — città di Forlì, qualità €€€ ";
    // Doubled, the subject is too long for one encoded word, which forces the folding checked
    // below.
    const std::string encoded = CodificaIntestazione(subject + subject);
    EXPECT_EQ(decodeWords(encoded), subject + subject);
    size_t start = 0;
    while (start < encoded.size()) {
        // The last line has no fold after it: find then returns npos, min turns that into the
        // length, and the loop ends. A fold is three characters, CR, LF and a blank, hence the
        // step of 3 from its start to the next word.
        const size_t end = std::min(encoded.find("\r\n ", start), encoded.size());
        // An encoded word may be at most 75 characters long, its opening and closing marks
        // included.
        EXPECT_LE(end - start, 75u);
        EXPECT_EQ(encoded.compare(start, 10, "=?UTF-8?B?"), 0);
        start = end + 3;
    }
}

class SmtpSend : public ::testing::Test {
protected:
    SmtpSend() {
        std::ofstream(attachmentPdf, std::ios::binary) << pdfBytes;
        std::ofstream(attachmentCsv, std::ios::binary) << csvBytes;
    }

    // Trusts the test authority and keeps the waits short, so that a stuck send ends in seconds.
    // Login is left to the tests that need it.
    ImpostazioniSmtp settingsFor(const smtptest::Server& server, bool encrypted) const {
        ImpostazioniSmtp s;
        s.host = "127.0.0.1";
        s.porta = server.port;
        s.mittente = "ufficio@ditta.example";
        s.criptato = encrypted;
        s.tipoCriptaggio = 0;  // "SSLv2": TLS 1.2 or newer all the same
        s.fileCertificati = certs.ca();
        s.attesaConnessioneMs = 3000;
        s.attesaRispostaMs = 3000;
        return s;
    }
    // The body has bare line feeds, which must arrive as CR LF; expectDelivered compares with the
    // converted text. Subject, body and one file name carry accents, so each of them needs
    // encoding on the way.
    MessaggioEmail message() const {
        return {{"cliente@example.it"}, {attachmentPdf, attachmentCsv}, "Fattura n° 7 — perché è già qui",
                "Gentile cliente,\nin allegato la fattura di città e qualità.\nCordiali saluti"};
    }
    // Implicit TLS is chosen for port 465; the test server listens elsewhere.
    static PianoConnessione implicitOn(int port) {
        ImpostazioniSmtp s;
        s.host = "127.0.0.1";
        s.porta = 465;
        s.criptato = true;
        PianoConnessione p = PianificaConnessione(s);
        // Only the address and the port are replaced; the TLS choice made for 465 stays in the
        // plan.
        p.url = "smtps://127.0.0.1:" + std::to_string(port);
        p.porta = port;
        return p;
    }

    // Members are initialised in the order declared, and the attachment paths are built from
    // certs, so it has to stay above them.
    smtptest::Certificates certs;
    const std::string attachmentPdf = certs.path("Fattura_7_2024.pdf");
    const std::string attachmentCsv = certs.path("righe è.csv");
    // Every byte of the literal, the zero among them, and no more.
    static constexpr char kPdf[] = "%PDF-1.4\n\x00\x01\x02\xff\xfe binary \r\n\r\n.\r\n";
    // Without the explicit length the text would stop at its first zero byte, just after the first
    // line; the subtracted 1 is the literal's closing zero.
    const std::string pdfBytes = std::string(kPdf, sizeof kPdf - 1) + "%%EOF";
    // A line with only a dot ends a message in SMTP. Both attachments contain one, so content cut
    // short there would show up, and this one also ends without a line break, which must not be
    // added.
    const std::string csvBytes = "Articolo;Quantità\r\nLapide;1\r\n.\r\nFine";
};

void expectDelivered(const smtptest::Received& r, bool tls, const std::string& pdf,
                     const std::string& csv, const std::string& csvName) {
    EXPECT_EQ(r.mailFrom, "ufficio@ditta.example");
    EXPECT_EQ(r.rcpt, std::vector<std::string>{"cliente@example.it"});
    EXPECT_EQ(r.from, "ufficio@ditta.example");
    EXPECT_EQ(r.to, "cliente@example.it");
    EXPECT_EQ(r.tls, tls);
    EXPECT_EQ(r.auth, "LOGIN utente.posta");
    EXPECT_EQ(r.subject, "Fattura n° 7 — perché è già qui");
    EXPECT_EQ(r.text, "Gentile cliente,\r\nin allegato la fattura di città e qualità.\r\nCordiali saluti");
    EXPECT_EQ(r.textCharset, "utf-8");
    // Fatal, because the lines below index both attachments; it leaves only this function, not the
    // calling test.
    ASSERT_EQ(r.attachments.size(), 2u);
    EXPECT_EQ(r.attachments[0].fileName, "Fattura_7_2024.pdf");
    EXPECT_EQ(r.attachments[0].contentType, "application/pdf");
    EXPECT_EQ(r.attachments[0].bytes, pdf);
    EXPECT_EQ(r.attachments[1].fileName, csvName);
    EXPECT_EQ(r.attachments[1].contentType, "text/csv");
    EXPECT_EQ(r.attachments[1].bytes, csv);
}

TEST_F(SmtpSend, EachSecurityModeDeliversTheMessageIntact) {
    struct Mode {
        const char* server;
        bool encrypted;
        bool implicit;
    };
    for (const Mode m : {Mode{"plain", false, false}, Mode{"implicit", true, true}, Mode{"starttls", true, false}}) {
        SCOPED_TRACE(m.server);
        // The password holds a blank and an accented letter, so the login succeeds only if it
        // reaches the server with its encoding intact.
        smtptest::Server server(certs, {.mode = m.server, .user = "utente.posta", .password = "Segreta è 1!"});
        ImpostazioniSmtp s = settingsFor(server, m.encrypted);
        s.autenticazione = true;
        s.utente = "utente.posta";
        s.password = "Segreta è 1!";
        // Implicit TLS needs the ready-made plan: from the settings alone, the server's port with
        // encryption on would lead to STARTTLS.
        const EsitoInvio esito = m.implicit ? InviaMessaggioSmtp(s, implicitOn(server.port), message())
                                            : InviaMessaggioSmtp(s, message());
        ASSERT_TRUE(esito.inviato) << esito.errore;
        const auto received = server.received();
        ASSERT_EQ(received.size(), 1u);
        expectDelivered(received[0], m.encrypted, pdfBytes, csvBytes, "righe è.csv");
    }
}

TEST_F(SmtpSend, RefusalsAreFailuresWithTheServersWords) {
    struct Case {
        const char* what;
        smtptest::ServerOptions server;
        std::string password;
        std::string recipient;
        std::string message;
    };
    const Case cases[] = {
        {"wrong password", {.mode = "starttls", .user = "utente.posta", .password = "giusta"}, "sbagliata",
         "cliente@example.it", "Il server SMTP ha rifiutato il nome utente o la password (risposta del server: 535"},
        {"refused recipient", {.mode = "starttls", .user = "utente.posta", .password = "giusta", .refuse = "nessuno@example.it"},
         "giusta", "nessuno@example.it",
         "Il server SMTP ha rifiutato il messaggio (risposta del server: 550 5.1.1 <nessuno@example.it>: Recipient "
         "address rejected: User unknown)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        smtptest::Server server(certs, c.server);
        ImpostazioniSmtp s = settingsFor(server, true);
        s.autenticazione = true;
        s.utente = "utente.posta";
        s.password = c.password;
        MessaggioEmail m = message();
        m.destinatari = {c.recipient};
        const EsitoInvio esito = InviaMessaggioSmtp(s, m);
        EXPECT_FALSE(esito.inviato);
        // Searched for rather than compared whole, because the text expected for the wrong
        // password stops at the code 535 and the server's own words follow it.
        EXPECT_NE(esito.errore.find(c.message), std::string::npos) << esito.errore;
        // The error is meant to be shown, so the password must not be repeated in it.
        EXPECT_EQ(esito.errore.find(c.password), std::string::npos);
        EXPECT_TRUE(server.received().empty());
    }
}

TEST_F(SmtpSend, NoMessageLeavesWithoutAVerifiedProtectedConnection) {
    struct Case {
        const char* what;
        smtptest::ServerOptions server;
        bool trustTestAuthority;
        std::string message;
    };
    // In each case encryption is asked for and cannot be had as required: not offered, signed by
    // an unknown authority, or issued for another host. The send must then fail instead of going
    // on in clear or with an unverified server.
    const Case cases[] = {
        {"server without STARTTLS", {.mode = "plain"}, true, "non offre la connessione protetta"},
        {"certificate of an unknown authority", {.mode = "starttls"}, false, "certificato del server SMTP"},
        {"certificate of another host", {.mode = "starttls", .certificate = "other"}, true,
         "certificato del server SMTP non è valido o non appartiene a 127.0.0.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        smtptest::Server server(certs, c.server);
        ImpostazioniSmtp s = settingsFor(server, true);
        // The server still presents the same certificate; without this file its authority is no
        // longer known to the client.
        if (!c.trustTestAuthority) s.fileCertificati.clear();
        const EsitoInvio esito = InviaMessaggioSmtp(s, message());
        EXPECT_FALSE(esito.inviato);
        EXPECT_NE(esito.errore.find(c.message), std::string::npos) << esito.errore;
        EXPECT_TRUE(server.received().empty());
    }
}

TEST_F(SmtpSend, ASilentServerTimesOutAndASendCanBeStopped) {
    smtptest::Server server(certs, {.mode = "silent"});
    ImpostazioniSmtp s = settingsFor(server, false);
    s.attesaRispostaMs = 1000;
    const auto start = std::chrono::steady_clock::now();
    EsitoInvio esito = InviaMessaggioSmtp(s, message());
    // The wait for an answer is one second; the wide limit allows for a slow machine and still
    // catches a send that hangs.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_FALSE(esito.inviato);
    EXPECT_NE(esito.errore.find("non risponde"), std::string::npos) << esito.errore;

    // With a minute to wait, a timeout cannot be what ends the second send; the callback has to.
    s.attesaRispostaMs = 60000;
    int polls = 0;
    // True lets the send go on. The first two calls return true and the third false, and a count
    // of exactly 3 shows that it is not asked again after the stop.
    esito = InviaMessaggioSmtp(s, message(), [&] { return ++polls < 3; });
    EXPECT_FALSE(esito.inviato);
    EXPECT_TRUE(esito.annullato);
    EXPECT_EQ(polls, 3);
    EXPECT_EQ(esito.errore, "Invio annullato");
}

TEST_F(SmtpSend, BadInputFailsBeforeAnyConnection) {
    // This server would accept a message, so the empty list at the end shows that none of the bad
    // inputs got through.
    smtptest::Server server(certs, {.mode = "plain"});
    struct Case {
        const char* what;
        std::function<void(ImpostazioniSmtp&, MessaggioEmail&)> change;
        std::string message;
    };
    const Case cases[] = {
        {"missing attachment", [&](auto&, auto& m) { m.allegati.push_back(certs.path("manca.pdf")); },
         "Allegato non trovato o non leggibile: " + certs.path("manca.pdf")},
        {"attachment that is a folder", [&](auto&, auto& m) { m.allegati.push_back(certs.folder.string()); },
         "Allegato non trovato o non leggibile: "},
        {"recipient with a header", [](auto&, auto& m) { m.destinatari = {"a@example.it\r\nBcc: b@example.it"}; },
         "Indirizzo del destinatario non valido: "},
        {"sender", [](auto& s, auto&) { s.mittente = "ufficio"; }, "Indirizzo del mittente non valido: ufficio"},
        {"host with a path", [](auto& s, auto&) { s.host = "127.0.0.1/x?y"; }, "Nome del server SMTP non valido"},
        {"no recipient", [](auto&, auto& m) { m.destinatari.clear(); }, "Manca il destinatario"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ImpostazioniSmtp s = settingsFor(server, false);
        MessaggioEmail m = message();
        // Every case starts from valid settings and a valid message and spoils one thing, so the
        // error can only come from that change.
        c.change(s, m);
        const EsitoInvio esito = InviaMessaggioSmtp(s, m);
        EXPECT_FALSE(esito.inviato);
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the error begins with the expected text; the rest, such as the path of the folder, may
        // vary.
        EXPECT_EQ(esito.errore.rfind(c.message, 0), 0u) << esito.errore;
    }
    EXPECT_TRUE(server.received().empty());
}

}  // namespace
