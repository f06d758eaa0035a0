#pragma once
// The job of Tidewell: started with a mode (1 to 7) by the warehouse program, it connects the archive of this
// point of sale and the firm's online database, moves what the mode says between them and stamps the day of
// the last completed job in opzioni.
//
// Nothing is lost on a failure: a mode that empties and refills a table does it in one transaction on the side
// it changes, reads and checks everything it will write before it deletes anything, and a mode that cannot be
// undone (tickets on a table without transactions) says what it left online.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/os/datetime.h"

namespace tidewell {

inline constexpr const char* kAvviso = "Messaggio di avviso";
inline constexpr const char* kErrore = "Messaggio di errore";

// What the job shows while it works: the window, or a recorder in the tests.
class Schermo {
public:
    virtual ~Schermo() = default;
    virtual void titolo(const std::string& testo) = 0;
    virtual void barra(int minimo, int massimo) = 0;
    virtual void posizione(int valore) = 0;
    virtual void avanza() = 0;
    virtual void messaggio(const std::string& testo, const std::string& didascalia) = 0;
};

enum class Esito { Completato, Fallito };

// The settings of this installation for the online database, in tidewell.ini in the program folder
// (Chiave=valore, one a line): Porta (the server's port; the client library's default when missing),
// TLS ("obbligatorio" refuses a server without it; otherwise TLS is used whenever the server offers it)
// and CertificatoCA (a file of certificates the server's must be signed by).
struct Impostazioni {
    unsigned porta = 0;
    bool tlsObbligatorio = false;
    std::string certificatoCa;
};
Impostazioni LeggiImpostazioni(const std::string& cartellaProgramma);

// The whole job. cartellaProgramma ends with '/'; it holds percorso.txt and tidewell.ini. The failures the job
// reports in a message end it as Fallito; any other error (the archive cannot be opened, a local table refuses a
// row) is thrown after every change of the running mode has been undone.
// stringaConnessione gives the connection string of the archive at a path, with the installation's workgroup
// account (the program's own, as the other programs of the suite build it).
using StringaConnessione = std::function<std::string(const std::string& percorsoArchivio)>;
Esito EseguiLavoro(const std::string& cartellaProgramma, const std::vector<std::string>& argomenti, Schermo& schermo,
                   const StringaConnessione& stringaConnessione);

// The step titles of the modes 1 to 7.
const std::string& TitoloModo(int modo);

}  // namespace tidewell
