/*
 * Sends one e-mail over SMTP with libcurl and turns the outcome into an Italian message for the
 * user. InviaMessaggioSmtp checks host, addresses and attachments before it opens a connection,
 * then sets up one easy handle, builds the headers and the MIME parts, and drives the transfer
 * through a multi handle so that the caller can be asked between steps whether to go on. Two local
 * variables link that loop with libcurl's callbacks: the stop flag, which the progress callback
 * reads, and the server's last refusal, which the debug callback writes. When the send fails,
 * descriviErrore combines the libcurl code with that refusal.
 */
#include "shared/smtp_mail.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string_view>

#include "shared/base64_tool.h"
#include "shared/text_helpers.h"

namespace {

// Goes through unsigned char because std::tolower is undefined for the negative values a plain
// char may hold.
std::string minuscolo(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// True for an empty text too, so the encoders below hand it back unchanged.
bool soloAscii(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The length of the UTF-8 sequence that starts with this byte (1 for a stray byte).
size_t lunghezzaUtf8(unsigned char b) { return b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1; }

// A host name or an IP address: nothing that could change the URL it goes into.
bool hostValido(const std::string& host) {
    // A name may hold letters, digits, '-', '.' and '_'; a colon passes only inside the brackets
    // of an IPv6 address. "mail.example.org:25" is therefore refused: the port comes from the
    // settings, not from the host.
    if (host.empty() || host.size() > 253) return false;
    if (host.front() == '[' && host.back() == ']')
        return std::all_of(host.begin() + 1, host.end() - 1,
                           [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.'; });
    return std::all_of(host.begin(), host.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_';
    });
}

// RFC 5322 date of now, in English whatever the locale.
std::string dataMessaggio() {
    static const char* giorni[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* mesi[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t adesso = std::time(nullptr);
    std::tm locale{};
    localtime_r(&adesso, &locale);
    // tm_gmtoff is in seconds east of UTC. The sign is printed apart from the absolute value:
    // -12600 seconds give -210 minutes, so '-', 210 / 60 = 3 and 210 % 60 = 30, written "-0330".
    const long scarto = locale.tm_gmtoff / 60;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s, %02d %s %04d %02d:%02d:%02d %c%02ld%02ld", giorni[locale.tm_wday],
                  locale.tm_mday, mesi[locale.tm_mon], locale.tm_year + 1900, locale.tm_hour, locale.tm_min,
                  locale.tm_sec, scarto < 0 ? '-' : '+', std::labs(scarto) / 60, std::labs(scarto) % 60);
    return buffer;
}

// Line breaks of the text as CR LF, the form a message's body takes on the wire.
std::string righeCrLf(const std::string& testo) {
    std::string out;
    for (size_t i = 0; i < testo.size(); ++i) {
        if (testo[i] == '\r') {
            out += "\r\n";
            // Skips the LF of a CR LF pair, which would otherwise come out as a second line break.
            // "a\r\nb\nc" becomes "a\r\nb\r\nc".
            if (i + 1 < testo.size() && testo[i + 1] == '\n') ++i;
        } else if (testo[i] == '\n') {
            out += "\r\n";
        } else {
            out += testo[i];
        }
    }
    return out;
}

// A file name in one encoded word when it is not plain ASCII (a parameter value cannot be folded).
std::string parolaCodificata(const std::string& testo) {
    if (soloAscii(testo)) return testo;
    return "=?UTF-8?B?" + CodificaBase64(testo) + "?=";
}

// Ends the transfer from inside libcurl once the user stopped it: the connection is then dropped without the
// QUIT exchange that would wait for a server that may never answer.
int controllaAnnullo(void* annullato, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // Any value but 0 makes libcurl end the transfer with CURLE_ABORTED_BY_CALLBACK. The flag
    // belongs to InviaMessaggioSmtp, which sets it in its loop.
    return *static_cast<bool*>(annullato) ? 1 : 0;
}

// Must run before the first handle is created; call_once keeps two sends on different threads from
// initialising libcurl together.
void inizializzaCurl() {
    static std::once_flag fatto;
    std::call_once(fatto, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// With these deleters the early returns and exceptions of a send release the libcurl objects too.
// unique_ptr doesn't call them on null.
struct LiberaEasy {
    void operator()(CURL* h) const { curl_easy_cleanup(h); }
};
struct LiberaMulti {
    void operator()(CURLM* m) const { curl_multi_cleanup(m); }
};
struct LiberaMime {
    void operator()(curl_mime* m) const { curl_mime_free(m); }
};
struct LiberaLista {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
using Lista = std::unique_ptr<curl_slist, LiberaLista>;

// Appends a copy of the line. On failure the old list is still owned by `lista` and is freed as
// the exception unwinds.
void aggiungi(Lista& lista, const std::string& riga) {
    curl_slist* nuova = curl_slist_append(lista.get(), riga.c_str());
    if (!nuova) throw std::bad_alloc();
    // For a list that isn't empty, curl_slist_append returns the same head; without the release,
    // reset would free the list just extended.
    lista.release();
    lista.reset(nuova);
}

// The server's last refusal (a 4xx or 5xx answer): the reason of a failure in its own words. The client's lines
// (the login among them) are never looked at.
int ascoltaServer(CURL*, curl_infotype tipo, char* dati, size_t lunghezza, void* utente) {
    if (tipo != CURLINFO_HEADER_IN || lunghezza == 0 || (dati[0] != '4' && dati[0] != '5')) return 0;
    // libcurl doesn't end this data with a zero, so the length must be given. A later refusal
    // replaces an earlier one.
    std::string riga(dati, lunghezza);
    while (!riga.empty() && (riga.back() == '\r' || riga.back() == '\n')) riga.pop_back();
    *static_cast<std::string*>(utente) = riga;
    return 0;
}

// Picks the user's text for a failed transfer; the server's own words are added by the caller.
std::string descriviErrore(CURLcode codice, const PianoConnessione& piano, const ImpostazioniSmtp& imp,
                           const char* dettaglio, const std::string& rifiuto) {
    const std::string server = imp.host + ":" + std::to_string(piano.porta);
    // A recorded refusal explains more than a generic send or receive error, so it goes first.
    // Login, time-out and user stop keep their own texts, since a 4xx or 5xx answer seen earlier
    // in the session need not be their cause.
    if (!rifiuto.empty() && codice != CURLE_LOGIN_DENIED && codice != CURLE_OPERATION_TIMEDOUT &&
        codice != CURLE_ABORTED_BY_CALLBACK)
        return "Il server SMTP ha rifiutato il messaggio";
    switch (codice) {
    case CURLE_COULDNT_RESOLVE_HOST: return "Server SMTP non trovato: " + imp.host;
    case CURLE_COULDNT_CONNECT: return "Impossibile collegarsi al server SMTP " + server;
    case CURLE_OPERATION_TIMEDOUT: return "Il server SMTP " + server + " non risponde (tempo di attesa scaduto)";
    case CURLE_LOGIN_DENIED: return "Il server SMTP ha rifiutato il nome utente o la password";
    case CURLE_PEER_FAILED_VERIFICATION:
        return "Il certificato del server SMTP non è valido o non appartiene a " + imp.host;
    case CURLE_SSL_CONNECT_ERROR: return "Connessione protetta con il server SMTP non riuscita";
    case CURLE_USE_SSL_FAILED: return "Il server SMTP non offre la connessione protetta (STARTTLS)";
    case CURLE_SSL_CACERT_BADFILE: return "File dei certificati non leggibile: " + imp.fileCertificati;
    case CURLE_READ_ERROR: return "Lettura di un allegato non riuscita";
    case CURLE_ABORTED_BY_CALLBACK: return "Invio annullato";
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING: return "Il collegamento con il server SMTP si è interrotto";
    default: break;
    }
    std::string testo = "Errore nell'invio del messaggio";
    // The error buffer starts empty, so an empty one means that libcurl left no detail and the
    // code's general text is used.
    if (dettaglio && *dettaglio) testo += std::string(": ") + dettaglio;
    else testo += std::string(": ") + curl_easy_strerror(codice);
    return testo;
}

}  // namespace

PianoConnessione PianificaConnessione(const ImpostazioniSmtp& imp) {
    PianoConnessione piano;
    piano.porta = imp.porta > 0 ? imp.porta : 25;
    piano.tlsImplicito = imp.criptato && piano.porta == 465;
    piano.starttlsRichiesto = imp.criptato && !piano.tlsImplicito;
    piano.url = (piano.tlsImplicito ? "smtps://" : "smtp://") + imp.host + ":" + std::to_string(piano.porta);
    return piano;
}

std::string TipoContenuto(const std::string& file) {
    static const std::pair<const char*, const char*> tipi[] = {
        {"pdf", "application/pdf"},
        {"xml", "application/xml"},
        {"p7m", "application/pkcs7-mime"},
        {"zip", "application/zip"},
        {"gz", "application/gzip"},
        {"7z", "application/x-7z-compressed"},
        {"rar", "application/vnd.rar"},
        {"rtf", "application/rtf"},
        {"doc", "application/msword"},
        {"docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
        {"xls", "application/vnd.ms-excel"},
        {"xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
        {"ppt", "application/vnd.ms-powerpoint"},
        {"pptx", "application/vnd.openxmlformats-officedocument.presentationml.presentation"},
        {"odt", "application/vnd.oasis.opendocument.text"},
        {"ods", "application/vnd.oasis.opendocument.spreadsheet"},
        {"odp", "application/vnd.oasis.opendocument.presentation"},
        {"txt", "text/plain"},
        {"csv", "text/csv"},
        {"htm", "text/html"},
        {"html", "text/html"},
        {"ics", "text/calendar"},
        {"vcf", "text/vcard"},
        {"eml", "message/rfc822"},
        {"jpg", "image/jpeg"},
        {"jpeg", "image/jpeg"},
        {"png", "image/png"},
        {"gif", "image/gif"},
        {"bmp", "image/bmp"},
        {"tif", "image/tiff"},
        {"tiff", "image/tiff"},
        {"svg", "image/svg+xml"},
        {"webp", "image/webp"},
        {"mp3", "audio/mpeg"},
        {"wav", "audio/wav"},
        {"mp4", "video/mp4"},
        {"avi", "video/x-msvideo"},
    };
    // Only the last path component is searched, so a dot in a folder name doesn't count.
    const std::string nome = std::filesystem::path(file).filename().string();
    const auto punto = nome.rfind('.');
    // No dot, or just a leading one as in ".profile", means no extension. "fattura.xml.P7M" is
    // looked up as "p7m", the part after the last dot in lower case.
    if (punto == std::string::npos || punto == 0) return "application/octet-stream";
    const std::string estensione = minuscolo(nome.substr(punto + 1));
    for (const auto& [e, tipo] : tipi)
        if (estensione == e) return tipo;
    return "application/octet-stream";
}

std::string CodificaIntestazione(const std::string& testo) {
    std::string pulito;
    // A line break left in the text would end this header and start another one.
    for (char c : testo) pulito += (c == '\r' || c == '\n') ? ' ' : c;
    if (soloAscii(pulito)) return pulito;
    // Encoded words of at most 75 characters, each holding whole characters.
    const size_t massimoByte = 45;
    std::string out;
    size_t i = 0;
    while (i < pulito.size()) {
        size_t fine = i;
        while (fine < pulito.size()) {
            const size_t n = lunghezzaUtf8(static_cast<unsigned char>(pulito[fine]));
            // Stops before a character that would not fit whole: after 44 bytes a two-byte "è"
            // would reach 46, so it opens the next word. `fine > i` guarantees that each word
            // takes at least one character and the outer loop advances.
            if (fine + n - i > massimoByte && fine > i) break;
            fine += n;
        }
        // A sequence cut off at the end of the text can push `fine` past it.
        fine = std::min(fine, pulito.size());
        // Folds the header between words; readers drop the white space between adjacent encoded
        // words, so none is added to the text.
        if (!out.empty()) out += "\r\n ";
        out += "=?UTF-8?B?" + CodificaBase64(pulito.substr(i, fine - i)) + "?=";
        i = fine;
    }
    return out;
}

// Brackets, commas and the like are refused because the address is later put between "<" and ">"
// and joined with commas in the To header. Bytes from 0x80 up are accepted.
bool IndirizzoEmailValido(const std::string& indirizzo) {
    if (indirizzo.empty() || indirizzo.size() > 254) return false;
    const auto chiocciola = indirizzo.rfind('@');
    if (chiocciola == std::string::npos || chiocciola == 0 || chiocciola + 1 == indirizzo.size()) return false;
    for (char c : indirizzo) {
        const auto b = static_cast<unsigned char>(c);
        if (b <= 0x20 || b == 0x7F) return false;
        if (std::string_view("<>()[],;:\\\"").find(c) != std::string_view::npos) return false;
    }
    // First and last '@' must be the same one: "a@b@c" has them at 1 and 3 and is refused.
    return indirizzo.find('@') == chiocciola;
}

EsitoInvio InviaMessaggioSmtp(const ImpostazioniSmtp& imp, const MessaggioEmail& messaggio,
                              const ProseguiInvio& prosegui) {
    return InviaMessaggioSmtp(imp, PianificaConnessione(imp), messaggio, prosegui);
}

// The connection follows `piano`, while the host check, the login and the error texts use `imp`,
// so both must describe the same server. The first failed check returns at once with its reason in
// `errore`.
EsitoInvio InviaMessaggioSmtp(const ImpostazioniSmtp& imp, const PianoConnessione& piano,
                              const MessaggioEmail& messaggio, const ProseguiInvio& prosegui) {
    EsitoInvio esito;
    if (!hostValido(imp.host)) {
        esito.errore = "Nome del server SMTP non valido: " + imp.host;
        return esito;
    }
    if (!IndirizzoEmailValido(imp.mittente)) {
        esito.errore = "Indirizzo del mittente non valido: " + imp.mittente;
        return esito;
    }
    if (messaggio.destinatari.empty()) {
        esito.errore = "Manca il destinatario";
        return esito;
    }
    for (const std::string& d : messaggio.destinatari)
        if (!IndirizzoEmailValido(d)) {
            esito.errore = "Indirizzo del destinatario non valido: " + d;
            return esito;
        }
    for (const std::string& a : messaggio.allegati) {
        std::ifstream prova(a, std::ios::binary);
        // Opening the file isn't enough, since on Linux a stream can also open a folder.
        if (a.empty() || !std::filesystem::is_regular_file(a) || !prova) {
            esito.errore = "Allegato non trovato o non leggibile: " + a;
            return esito;
        }
    }

    inizializzaCurl();
    std::unique_ptr<CURL, LiberaEasy> easy(curl_easy_init());
    std::unique_ptr<CURLM, LiberaMulti> multi(curl_multi_init());
    if (!easy || !multi) {
        esito.errore = "Impossibile preparare l'invio del messaggio";
        return esito;
    }
    CURL* h = easy.get();
    char dettaglio[CURL_ERROR_SIZE] = {};
    std::string rifiuto;

    curl_easy_setopt(h, CURLOPT_URL, piano.url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, dettaglio);
    curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, ascoltaServer);
    curl_easy_setopt(h, CURLOPT_DEBUGDATA, &rifiuto);
    // libcurl calls the debug function only in verbose mode; with ascoltaServer installed the
    // trace goes there instead of to standard error.
    curl_easy_setopt(h, CURLOPT_VERBOSE, 1L);
    bool annullato = false;
    // The progress callback, and with it the user's stop, works only while NOPROGRESS is 0.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, controllaAnnullo);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &annullato);

    // CURLUSESSL_ALL makes the send fail when the server has no STARTTLS, rather than go on in
    // clear. Implicit TLS needs nothing here, as the smtps scheme already asks for it.
    curl_easy_setopt(h, CURLOPT_USE_SSL, static_cast<long>(piano.starttlsRichiesto ? CURLUSESSL_ALL : CURLUSESSL_NONE));
    curl_easy_setopt(h, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!imp.fileCertificati.empty()) curl_easy_setopt(h, CURLOPT_CAINFO, imp.fileCertificati.c_str());

    if (imp.autenticazione) {
        curl_easy_setopt(h, CURLOPT_USERNAME, imp.utente.c_str());
        curl_easy_setopt(h, CURLOPT_PASSWORD, imp.password.c_str());
        curl_easy_setopt(h, CURLOPT_LOGIN_OPTIONS, "AUTH=LOGIN");
    }

    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::max(1, imp.attesaConnessioneMs)));
    // Rounds up to whole seconds: 1500 ms give 2499 / 1000 = 2. The minimum of 1 matters because
    // libcurl reads 0 as "use the default" or "no limit".
    const long attesaSecondi = std::max(1L, static_cast<long>((imp.attesaRispostaMs + 999) / 1000));
    curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, attesaSecondi);
    // Less than one byte per second for that long counts as a stalled transfer and ends as a
    // time-out.
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, attesaSecondi);

    const std::string mittente = "<" + imp.mittente + ">";
    curl_easy_setopt(h, CURLOPT_MAIL_FROM, mittente.c_str());
    // These are the envelope's recipients, to whom the server delivers; the To header below is
    // only what the reader sees. libcurl keeps a pointer to a list, not a copy, so both lists must
    // outlive the transfer.
    Lista destinatari;
    for (const std::string& d : messaggio.destinatari) aggiungi(destinatari, "<" + d + ">");
    curl_easy_setopt(h, CURLOPT_MAIL_RCPT, destinatari.get());

    Lista intestazioni;
    aggiungi(intestazioni, "Date: " + dataMessaggio());
    aggiungi(intestazioni, "From: " + imp.mittente);
    std::string a;
    for (const std::string& d : messaggio.destinatari) a += (a.empty() ? "" : ", ") + d;
    aggiungi(intestazioni, "To: " + a);
    aggiungi(intestazioni, "Subject: " + CodificaIntestazione(messaggio.oggetto));
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, intestazioni.get());

    std::unique_ptr<curl_mime, LiberaMime> mime(curl_mime_init(h));
    // Quoted-printable text takes only CR LF as a line break, so the conversion has to come before
    // the encoder.
    const std::string testo = righeCrLf(messaggio.testo);
    curl_mimepart* parte = curl_mime_addpart(mime.get());
    curl_mime_data(parte, testo.data(), testo.size());
    curl_mime_type(parte, "text/plain; charset=UTF-8");
    curl_mime_encoder(parte, "quoted-printable");
    for (const std::string& allegato : messaggio.allegati) {
        parte = curl_mime_addpart(mime.get());
        // The file is read during the transfer, not here. This call also sets the part's file
        // name, so curl_mime_filename must come after it to put the encoded name in its place.
        curl_mime_filedata(parte, allegato.c_str());
        const std::string nome = parolaCodificata(std::filesystem::path(allegato).filename().string());
        curl_mime_filename(parte, nome.c_str());
        curl_mime_type(parte, TipoContenuto(allegato).c_str());
        curl_mime_encoder(parte, "base64");
    }
    curl_easy_setopt(h, CURLOPT_MIMEPOST, mime.get());

    curl_multi_add_handle(multi.get(), h);
    CURLcode risultato = CURLE_OK;
    bool finito = false;
    // Each turn lets libcurl work, collects the final result if there is one, waits up to 50 ms
    // for network activity and then asks `prosegui`.
    while (!finito) {
        int attivi = 0;
        if (curl_multi_perform(multi.get(), &attivi) != CURLM_OK) {
            risultato = CURLE_FAILED_INIT;
            break;
        }
        int rimasti = 0;
        while (CURLMsg* m = curl_multi_info_read(multi.get(), &rimasti))
            if (m->msg == CURLMSG_DONE) {
                risultato = m->data.result;
                finito = true;
            }
        if (finito || attivi == 0) break;
        curl_multi_poll(multi.get(), nullptr, 0, 50, nullptr);
        if (!annullato && prosegui && !prosegui()) {
            // The loop doesn't end here: the next curl_multi_perform lets controllaAnnullo see the
            // flag and libcurl closes the transfer itself. `prosegui` isn't asked again after it
            // has said no.
            annullato = true;
            esito.annullato = true;
            curl_multi_wakeup(multi.get());
        }
    }
    // The easy handle must leave the multi handle before either is destroyed.
    curl_multi_remove_handle(multi.get(), h);

    if (risultato == CURLE_OK && finito) {
        esito.inviato = true;
        // A stop that came too late doesn't count: the server has already taken the message.
        esito.annullato = false;
        return esito;
    }
    esito.errore = descriviErrore(risultato, piano, imp, dettaglio, rifiuto);
    // Login and time-out errors get the server's answer here too; after a user stop it would only
    // confuse.
    if (!esito.annullato && !rifiuto.empty()) esito.errore += " (risposta del server: " + rifiuto + ")";
    return esito;
}
