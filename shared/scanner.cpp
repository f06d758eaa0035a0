/*
 * Acquires an image from a SANE scanner and returns it as a 24-bit bitmap in memory.
 * AcquisisciImmagineTwain picks the device and shows the progress window, inside which ScansionaDa
 * forks a child process. The child runs the whole scan, converts the frames to RGB and then to a
 * bitmap, and sends the outcome through a pipe; the parent collects the bytes while asking whether
 * to go on. The service state and chosen device live in one static object. The child works on its
 * own copy of it, so only what passes through the pipe reaches the parent.
 */
#include "shared/scanner.h"

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/ui/application.h"
#include "shared/TfrmAcquisizione.h"
#include "shared/TfrmSceltaScanner.h"

namespace {

// For the life of the program: the service started, and the device chosen at the first acquisition.
struct StatoScanner {
    // Stays false when sane_init fails, so the next call tries again.
    bool caricato = false;
    // An empty name means that no device is chosen yet.
    DispositivoScanner dispositivo;
};
StatoScanner& stato() {
    static StatoScanner s;
    return s;
}

constexpr const char* avviso = "Messaggio di avviso";

std::string motivo(SANE_Status s) {
    switch (s) {
    case SANE_STATUS_DEVICE_BUSY: return "Lo scanner è occupato: forse lo sta usando un altro programma.";
    case SANE_STATUS_ACCESS_DENIED: return "Accesso allo scanner negato.";
    case SANE_STATUS_JAMMED: return "La carta si è inceppata nello scanner.";
    case SANE_STATUS_NO_DOCS: return "Nello scanner non c'è nessun documento.";
    case SANE_STATUS_COVER_OPEN: return "Il coperchio dello scanner è aperto.";
    case SANE_STATUS_IO_ERROR: return "Errore di comunicazione con lo scanner.";
    case SANE_STATUS_NO_MEM: return "Memoria insufficiente per l'acquisizione.";
    case SANE_STATUS_INVAL: return "Lo scanner ha rifiutato le impostazioni dell'acquisizione.";
    case SANE_STATUS_UNSUPPORTED: return "Operazione non supportata dallo scanner.";
    case SANE_STATUS_CANCELLED: return "Acquisizione annullata.";
    default: return std::string("Errore dello scanner: ") + sane_strstatus(s);
    }
}

// A cancellation sets its flag and gets the bare text; other failures get the "not succeeded"
// heading before the reason.
EsitoScansione fallita(SANE_Status s) {
    EsitoScansione e;
    e.annullata = s == SANE_STATUS_CANCELLED;
    e.errore = e.annullata ? motivo(s) : "Acquisizione non riuscita.\n" + motivo(s);
    return e;
}

EsitoScansione fallita(const std::string& testo) {
    EsitoScansione e;
    e.errore = "Acquisizione non riuscita.\n" + testo;
    return e;
}

// The device's resolution in dots per inch, 0 when it has no such option.
int risoluzione(SANE_Handle h) {
    // Option 0 holds the number of options, itself included, which is why the search starts at 1
    // and stops before quante.
    SANE_Int quante = 0;
    if (sane_control_option(h, 0, SANE_ACTION_GET_VALUE, &quante, nullptr) != SANE_STATUS_GOOD) return 0;
    for (SANE_Int i = 1; i < quante; ++i) {
        // The size check keeps out options holding more than one word, which would be written past
        // the end of valore.
        const SANE_Option_Descriptor* d = sane_get_option_descriptor(h, i);
        if (!d || !d->name || std::string(d->name) != SANE_NAME_SCAN_RESOLUTION || d->size != sizeof(SANE_Word))
            continue;
        SANE_Word valore = 0;
        if (sane_control_option(h, i, SANE_ACTION_GET_VALUE, &valore, nullptr) != SANE_STATUS_GOOD) return 0;
        if (d->type == SANE_TYPE_INT) return valore;
        // Fixed-point values carry 16 fractional bits: 300 dpi arrives as 19660800, which is 300 ×
        // 65536.
        if (d->type == SANE_TYPE_FIXED) return static_cast<int>(std::lround(SANE_UNFIX(valore)));
        return 0;
    }
    return 0;
}

// Sample `i` of a frame's row as 8 bits.
unsigned char campione(const unsigned char* riga, int i, int profondita, bool grigio) {
    switch (profondita) {
    case 1: {
        // Pixels are packed with the leftmost in the highest bit: pixel 10 is in byte 1, shifted
        // right by 5.
        const bool uno = (riga[i / 8] >> (7 - i % 8)) & 1;
        return (uno != grigio) ? 255 : 0;  // in a grey frame of one bit, 1 is black
    }
    case 16: {
        std::uint16_t v;
        std::memcpy(&v, riga + 2 * i, 2);  // the machine's own byte order
        // Keeps the high byte, so 0xABCD becomes 0xAB.
        return static_cast<unsigned char>(v >> 8);
    }
    default: return riga[i];
    }
}

// The device handle closed whatever happens.
struct Dispositivo {
    SANE_Handle h = nullptr;
    ~Dispositivo() {
        if (h) {
            // ScansioneCompleta returns from many places, some in the middle of a frame, so the
            // scan is cancelled before the handle is closed.
            sane_cancel(h);
            sane_close(h);
        }
    }
};

}  // namespace

std::string MotivoScansioneNonRiuscita(int statoServizio) {
    return fallita(static_cast<SANE_Status>(statoServizio)).errore;
}

// Can be called before any use of the service: after the first success it returns at once.
bool CaricaTwain() {
    StatoScanner& s = stato();
    if (s.caricato) return true;
    SANE_Int versione = 0;
    s.caricato = sane_init(&versione, nullptr) == SANE_STATUS_GOOD;
    return s.caricato;
}

void ScaricaTwain() {
    StatoScanner& s = stato();
    if (s.caricato) sane_exit();
    // Forgets the chosen device too, so a later acquisition starts the service again and looks for
    // a device anew.
    s = {};
}

// The result is empty both when no device is found and when the service fails; callers cannot tell
// the two apart.
std::vector<DispositivoScanner> ElencoScanner() {
    std::vector<DispositivoScanner> elenco;
    const SANE_Device** dispositivi = nullptr;
    // SANE_FALSE asks for network devices as well as local ones. The array belongs to SANE, so
    // names and descriptions are copied into strings.
    if (!CaricaTwain() || sane_get_devices(&dispositivi, SANE_FALSE) != SANE_STATUS_GOOD || !dispositivi)
        return elenco;
    for (int i = 0; dispositivi[i]; ++i) {
        const SANE_Device& d = *dispositivi[i];
        std::string descrizione = std::string(d.vendor ? d.vendor : "") + " " + (d.model ? d.model : "");
        descrizione += std::string(" (") + d.name + ")";
        elenco.push_back({d.name, descrizione});
    }
    return elenco;
}

// Builds a 40-byte bitmap header followed directly by the pixels, with no file header in front.
// The rgb buffer must hold larghezza × altezza × 3 bytes, rows from the top and without padding.
std::vector<unsigned char> BitmapDaRgb(int larghezza, int altezza, const std::vector<unsigned char>& rgb,
                                       int puntiPerPollice) {
    // Bitmap rows take a multiple of 4 bytes: 5 pixels are 15 bytes, padded to 16.
    const std::uint32_t passo = (static_cast<std::uint32_t>(larghezza) * 3 + 3) / 4 * 4;
    // The zero fill also provides the row padding and the last header fields, which are not
    // written below.
    std::vector<unsigned char> dib(40 + static_cast<size_t>(passo) * altezza, 0);
    // Writes the lowest byte first, as the bitmap format wants, whatever the byte order of the
    // machine.
    auto scrivi = [&](size_t at, std::uint32_t v, int byte) {
        for (int k = 0; k < byte; ++k) dib[at + k] = static_cast<unsigned char>(v >> (8 * k));
    };
    // 300 dpi gives 11811 points per metre; an unknown resolution, 0, stays 0.
    const auto puntiPerMetro = static_cast<std::uint32_t>(std::lround(puntiPerPollice / 0.0254));
    scrivi(0, 40, 4);
    scrivi(4, static_cast<std::uint32_t>(larghezza), 4);
    scrivi(8, static_cast<std::uint32_t>(altezza), 4);
    scrivi(12, 1, 2);
    scrivi(14, 24, 2);
    scrivi(16, 0, 4);
    scrivi(20, passo * static_cast<std::uint32_t>(altezza), 4);
    scrivi(24, puntiPerMetro, 4);
    scrivi(28, puntiPerMetro, 4);
    for (int y = 0; y < altezza; ++y) {
        const unsigned char* da = rgb.data() + static_cast<size_t>(y) * larghezza * 3;
        // A positive height means rows stored from the bottom up, so the top row of the image goes
        // last in the buffer.
        unsigned char* a = dib.data() + 40 + static_cast<size_t>(altezza - 1 - y) * passo;
        for (int x = 0; x < larghezza; ++x) {
            // Bitmap pixels are stored as blue, green, red, hence the swap of the outer two bytes.
            a[3 * x] = da[3 * x + 2];
            a[3 * x + 1] = da[3 * x + 1];
            a[3 * x + 2] = da[3 * x];
        }
    }
    return dib;
}

namespace {

// The scan itself, start to end, in the calling process.
EsitoScansione ScansioneCompleta(const std::string& nome) {
    // In the child started by ScansionaDa this returns at once, because the copied state already
    // says the service is loaded.
    if (!CaricaTwain()) return fallita("Il servizio di acquisizione delle immagini non è disponibile.");
    Dispositivo dispositivo;
    SANE_Status s = sane_open(nome.c_str(), &dispositivo.h);
    if (s != SANE_STATUS_GOOD) {
        // Nothing was opened, so the destructor must find a null handle and leave it alone.
        dispositivo.h = nullptr;
        // On opening, SANE_STATUS_INVAL means that the device name is not valid. It is reported
        // apart so that the caller can drop the remembered device.
        if (s != SANE_STATUS_INVAL) return fallita(s);
        EsitoScansione e = fallita("Lo scanner " + nome + " non è disponibile.");
        e.dispositivoAssente = true;
        return e;
    }
    const int dpi = risoluzione(dispositivo.h);

    int larghezza = 0, altezza = 0;
    std::vector<unsigned char> rgb;
    bool ultimo = false;
    std::vector<unsigned char> blocco(64 * 1024);
    // One turn for each frame. Grey and interleaved colour normally need one; a device that sends
    // red, green and blue separately needs three, with last_frame set on the final one.
    while (!ultimo) {
        if ((s = sane_start(dispositivo.h)) != SANE_STATUS_GOOD) return fallita(s);
        // Read after sane_start, when the parameters are exact for the frame under way; before it
        // they are only an estimate.
        SANE_Parameters p{};
        if ((s = sane_get_parameters(dispositivo.h, &p)) != SANE_STATUS_GOOD) return fallita(s);
        const bool grigio = p.format == SANE_FRAME_GRAY;
        const bool interlacciato = p.format == SANE_FRAME_RGB;
        const bool piano = p.format == SANE_FRAME_RED || p.format == SANE_FRAME_GREEN || p.format == SANE_FRAME_BLUE;
        if ((!grigio && !interlacciato && !piano) || (p.depth != 1 && p.depth != 8 && p.depth != 16) ||
            p.pixels_per_line <= 0 || p.bytes_per_line <= 0)
            return fallita("Lo scanner invia le immagini in un formato non gestito.");

        // The frame's bytes; a hand scanner tells its number of lines only at the end.
        std::vector<unsigned char> dati;
        while (true) {
            SANE_Int letti = 0;
            s = sane_read(dispositivo.h, blocco.data(), static_cast<SANE_Int>(blocco.size()), &letti);
            if (s == SANE_STATUS_EOF) break;
            if (s != SANE_STATUS_GOOD) return fallita(s);
            // A read may return fewer bytes than the block holds, so just the first letti are
            // kept.
            dati.insert(dati.end(), blocco.begin(), blocco.begin() + letti);
        }
        // The height comes from the bytes received, not from the announced number of lines. An
        // incomplete last line is dropped: 1000 bytes at 300 per line give 3 rows.
        const int righe = static_cast<int>(dati.size() / static_cast<size_t>(p.bytes_per_line));
        if (righe == 0) return fallita("Lo scanner non ha inviato nessuna immagine.");
        // The first frame fixes the size and allocates the image; later frames add their channel
        // to the same pixels and must match that size.
        if (larghezza == 0) {
            larghezza = p.pixels_per_line;
            altezza = righe;
            rgb.assign(static_cast<size_t>(larghezza) * altezza * 3, 0);
        } else if (larghezza != p.pixels_per_line || altezza != righe) {
            return fallita("Le passate del colore hanno misure diverse.");
        }
        // Has a meaning for separate colour frames alone; the other formats do not use it.
        const int canale = p.format == SANE_FRAME_RED ? 0 : p.format == SANE_FRAME_GREEN ? 1 : 2;
        for (int y = 0; y < altezza; ++y) {
            // Source rows advance by bytes_per_line, which may include padding, while rows of rgb
            // are tightly packed.
            const unsigned char* riga = dati.data() + static_cast<size_t>(y) * p.bytes_per_line;
            unsigned char* a = rgb.data() + static_cast<size_t>(y) * larghezza * 3;
            for (int x = 0; x < larghezza; ++x) {
                if (grigio) {
                    a[3 * x] = a[3 * x + 1] = a[3 * x + 2] = campione(riga, x, p.depth, true);
                } else if (interlacciato) {
                    for (int c = 0; c < 3; ++c) a[3 * x + c] = campione(riga, 3 * x + c, p.depth, false);
                } else {
                    a[3 * x + canale] = campione(riga, x, p.depth, false);
                }
            }
        }
        ultimo = p.last_frame != SANE_FALSE;
    }
    EsitoScansione e;
    e.immagine = BitmapDaRgb(larghezza, altezza, rgb, dpi);
    return e;
}

// A pipe may accept part of the data at a time, so writing goes on from where it stopped, also
// after an interrupting signal.
bool scriviTutto(int fd, const void* dati, size_t quanti) {
    const char* p = static_cast<const char*>(dati);
    while (quanti > 0) {
        const ssize_t n = ::write(fd, p, quanti);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        quanti -= static_cast<size_t>(n);
    }
    return true;
}

// The outcome as the scanning process hands it over: two flags, the text, the image, each length first.
void inviaEsito(int fd, const EsitoScansione& e) {
    const unsigned char flag[2] = {e.annullata, e.dispositivoAssente};
    // Fixed 64-bit lengths in the machine's own byte order, which suits both ends since they are
    // the same program on the same machine.
    const std::uint64_t lunghezze[2] = {e.errore.size(), e.immagine.size()};
    if (scriviTutto(fd, flag, sizeof flag) && scriviTutto(fd, lunghezze, sizeof lunghezze) &&
        scriviTutto(fd, e.errore.data(), e.errore.size()))
        scriviTutto(fd, e.immagine.data(), e.immagine.size());
}

// Inverse of inviaEsito. It accepts the bytes only if they are complete, and leaves e untouched
// otherwise.
bool leggiEsito(const std::vector<unsigned char>& b, EsitoScansione& e) {
    constexpr size_t testa = 2 + 2 * sizeof(std::uint64_t);
    if (b.size() < testa) return false;
    std::uint64_t lunghezze[2];
    std::memcpy(lunghezze, b.data() + 2, sizeof lunghezze);
    // The lengths are compared by subtracting, so a huge value cannot wrap around in a sum, and
    // the first test protects the subtraction in the second. The header takes 18 bytes: with 118
    // received and a text of 20, the image must be exactly 80.
    if (lunghezze[0] > b.size() - testa || lunghezze[1] != b.size() - testa - lunghezze[0]) return false;
    e.annullata = b[0] != 0;
    e.dispositivoAssente = b[1] != 0;
    e.errore.assign(b.begin() + testa, b.begin() + static_cast<std::ptrdiff_t>(testa + lunghezze[0]));
    e.immagine.assign(b.begin() + static_cast<std::ptrdiff_t>(testa + lunghezze[0]), b.end());
    return true;
}

}  // namespace

// The scan runs in a process of its own, and Annulla ends that process. Stopping a scan inside the program
// would cancel the scanner service's reading thread at any point of its work, and a thread cancelled while it
// held the loader's lock leaves every later thread or library load of the program waiting for ever.
EsitoScansione ScansionaDa(const std::string& nome, const std::function<bool()>& prosegui) {
    // Loading before the fork lets a missing service be reported without starting a process, and
    // keeps the service loaded in the parent for later scans.
    if (!CaricaTwain()) return fallita("Il servizio di acquisizione delle immagini non è disponibile.");
    int canale[2];
    // O_CLOEXEC keeps both ends out of programs started meanwhile; one that held the writing end
    // would keep the pipe from ever reporting its end.
    if (::pipe2(canale, O_CLOEXEC) != 0) return fallita(SANE_STATUS_NO_MEM);
    const pid_t figlio = ::fork();
    if (figlio < 0) {
        ::close(canale[0]);
        ::close(canale[1]);
        return fallita(SANE_STATUS_NO_MEM);
    }
    // The child scans, sends the outcome and leaves with _exit, which skips the exit handlers and
    // static destructors inherited from the parent.
    if (figlio == 0) {
        ::close(canale[0]);
        inviaEsito(canale[1], ScansioneCompleta(nome));
        ::_exit(0);
    }
    ::close(canale[1]);
    // The parent's writing end is closed by now; while it stayed open, read could not report the
    // end of the data when the child finishes.
    std::vector<unsigned char> ricevuti;
    std::vector<unsigned char> blocco(64 * 1024);
    bool annullata = false;
    while (true) {
        // An empty prosegui means a scan that cannot be stopped. Otherwise it is asked on every
        // turn, so also while data is flowing.
        if (prosegui && !prosegui()) {
            annullata = true;
            ::kill(figlio, SIGKILL);
            break;
        }
        pollfd attesa{canale[0], POLLIN, 0};
        // Waits at most 50 ms, so that prosegui is asked again soon even when the scanner sends
        // nothing.
        const int pronti = ::poll(&attesa, 1, 50);
        if (pronti < 0 && errno != EINTR) break;
        if (pronti <= 0) continue;
        const ssize_t n = ::read(canale[0], blocco.data(), blocco.size());
        if (n < 0 && errno == EINTR) continue;
        // Zero means that the child has closed its end, by finishing or by dying; leggiEsito then
        // decides whether the outcome is whole.
        if (n <= 0) break;
        ricevuti.insert(ricevuti.end(), blocco.begin(), blocco.begin() + n);
    }
    ::close(canale[0]);
    // The reading end is closed before this wait: a child still blocked on a full pipe then gets a
    // write failure and can end, instead of both waiting for each other. The wait itself removes
    // the ended child from the process table.
    int stato = 0;
    while (::waitpid(figlio, &stato, 0) < 0 && errno == EINTR) {
    }
    // Comes before the decoding, since a killed child leaves an incomplete outcome that would be
    // reported as an interrupted process.
    if (annullata) return fallita(SANE_STATUS_CANCELLED);
    EsitoScansione e;
    if (!leggiEsito(ricevuti, e)) return fallita("Il processo di acquisizione si è interrotto.");
    return e;
}

// Returns an empty vector when there is no image; the user has been told why by then, so callers
// need no message of their own.
std::vector<unsigned char> AcquisisciImmagineTwain(ui::Form& finestra) {
    ui::Application& app = finestra.application();
    StatoScanner& s = stato();
    if (!CaricaTwain()) {
        app.messageBox("Il servizio di acquisizione delle immagini (SANE) non è disponibile.", avviso,
                       ui::MB_OK | ui::MB_ICONWARNING);
        return {};
    }
    // The choice is made once and kept for later acquisitions, until the device is reported absent
    // or ScaricaTwain clears it.
    if (s.dispositivo.nome.empty()) {
        const std::vector<DispositivoScanner> elenco = ElencoScanner();
        if (elenco.empty()) {
            app.messageBox("Nessuno scanner disponibile: controllare che sia acceso, collegato e installato.", avviso,
                           ui::MB_OK | ui::MB_ICONWARNING);
            return {};
        }
        // A single device is taken without asking.
        int scelto = 0;
        if (elenco.size() > 1) {
            TfrmSceltaScanner scelta(app);
            std::vector<std::string> descrizioni;
            for (const DispositivoScanner& d : elenco) descrizioni.push_back(d.descrizione);
            scelto = scelta.scegli(descrizioni);
            if (scelto < 0) {
                app.messageBox("Acquisizione annullata.", avviso, ui::MB_OK);
                return {};
            }
        }
        s.dispositivo = elenco[static_cast<size_t>(scelto)];
    }

    EsitoScansione esito;
    TfrmAcquisizione acquisizione(app);
    // The work is handed to the progress window, which supplies prosegui. The outcome is stored
    // through the captured reference and read right after esegui returns, so the work must be over
    // by then.
    acquisizione.esegui(s.dispositivo.descrizione, [&](const std::function<bool()>& prosegui) {
        esito = ScansionaDa(s.dispositivo.nome, prosegui);
    });
    if (!esito.errore.empty())
        app.messageBox(esito.errore, avviso, ui::MB_OK | (esito.annullata ? 0 : ui::MB_ICONWARNING));
    // A device that went away is offered to be chosen again next time.
    if (esito.dispositivoAssente) s.dispositivo = {};
    return esito.immagine;
}
