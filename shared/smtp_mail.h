#pragma once
// Sending one e-mail message through an SMTP server (libcurl): the connection's security, the login, the MIME
// message with its attachments, time-outs, and the server's own words when it refuses.
#include <functional>
#include <string>
#include <vector>

// The server settings of one send, as the options keep them, the password already in clear.
struct ImpostazioniSmtp {
    std::string host;
    int porta = 0;  // 0: 25
    std::string mittente;
    bool criptato = false;
    // The stored choice of the options' combo (0 SSLv2, 1 SSLv23, 2 SSLv3, 3 TLSv1). Whatever it says, the
    // protected connection is TLS 1.2 or newer: the older protocols are broken.
    int tipoCriptaggio = 1;
    bool autenticazione = false;
    std::string utente;
    std::string password;
    // A file of trusted certificate authorities in place of the system's; the certificate and the host name are
    // checked in either case.
    std::string fileCertificati;
    int attesaConnessioneMs = 30000;
    // The longest wait for an answer of the server, also for a stalled transfer.
    int attesaRispostaMs = 60000;
};

struct MessaggioEmail {
    std::vector<std::string> destinatari;
    std::vector<std::string> allegati;  // full paths
    std::string oggetto;
    std::string testo;
};

struct EsitoInvio {
    bool inviato = false;
    bool annullato = false;
    // What went wrong, in Italian, with the server's last answer when it gave one.
    std::string errore;
};

// How the connection is made: implicit TLS on port 465, STARTTLS required on any other port, plain text when
// the settings ask for no protection.
struct PianoConnessione {
    std::string url;
    int porta = 25;
    bool tlsImplicito = false;
    bool starttlsRichiesto = false;
};
PianoConnessione PianificaConnessione(const ImpostazioniSmtp& impostazioni);

// The content type of an attachment by its file's extension; application/octet-stream when unknown.
std::string TipoContenuto(const std::string& file);
// A header text as RFC 2047 encoded words when it is not plain ASCII; line breaks become blanks.
std::string CodificaIntestazione(const std::string& testo);
// A bare address (local@domain) with no blanks, controls or characters that would change the message's headers.
bool IndirizzoEmailValido(const std::string& indirizzo);

// Called about every 50 ms while the message goes out; returning false stops the send.
using ProseguiInvio = std::function<bool()>;

// Connects, logs in when asked, sends one message to all its recipients and disconnects. Nothing is written
// anywhere about the exchange; the password never leaves the login.
EsitoInvio InviaMessaggioSmtp(const ImpostazioniSmtp& impostazioni, const MessaggioEmail& messaggio,
                              const ProseguiInvio& prosegui = {});
// The same over a connection already planned.
EsitoInvio InviaMessaggioSmtp(const ImpostazioniSmtp& impostazioni, const PianoConnessione& piano,
                              const MessaggioEmail& messaggio, const ProseguiInvio& prosegui = {});
