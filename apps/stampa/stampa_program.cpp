/*
 * Turns the print request stored for one workstation into a laid-out document, then sends it to a
 * PDF file or to a preview window. Both ways share one path: RichiestaDellaPostazione fetches the
 * request, PreparaLavoro runs its statements and lays out the pages, and the resulting Lavoro
 * carries request and document together to the output step. These steps report failure by
 * throwing, and the two Esegui functions turn the exception into a message and the exit code 1.
 */
#include "apps/stampa/stampa_program.h"

#include <ostream>

#include "apps/stampa/TfrmAnteprima.h"
#include "platform/db/query.h"
#include "platform/os/files.h"
#include "platform/os/text_file.h"

namespace stampa {
namespace {

// The last part of a path written with either kind of separator.
std::string nomeDelFile(const std::string& percorso) {
    const auto barra = percorso.find_last_of("/\\");
    // The + 1 skips the separator itself: "stampe/fattura.rpt" gives "fattura.rpt", while a path
    // ending in a separator gives an empty name, which PreparaLavoro rejects.
    return barra == std::string::npos ? percorso : percorso.substr(barra + 1);
}

void mostraErrore(ui::Application& app, const std::string& testo) {
    app.messageBox(testo, "Stampa", ui::MB_OK | ui::MB_ICONERROR);
}

}  // namespace

std::string PercorsoArchivio(const std::string& cartella) {
    const std::string file = cartella + "percorso.txt";
    if (os::fileExists(file)) {
        std::string riga = os::readTextFile(file);
        // With no line break, find returns npos and substr keeps the whole text. A Windows line
        // ending leaves a '\r' behind, dropped next because it would become part of the path.
        riga = riga.substr(0, riga.find('\n'));
        if (!riga.empty() && riga.back() == '\r') riga.pop_back();
        if (riga.find_first_not_of(" \t") != std::string::npos) return riga;
    }
    return cartella + "archivio.mdb";
}

std::string CartellaEsportazione(db::Connection& archivio) {
    try {
        db::Query opzioni(&archivio);
        opzioni.sql.setText("select CartellaEsportazioneDocumenti from opzioni");
        opzioni.open();
        const std::string cartella = opzioni.isEmpty() ? std::string()
                                                       : opzioni.fieldByName("CartellaEsportazioneDocumenti").asString();
        return !cartella.empty() && os::folderExists(cartella) ? cartella : std::string();
    } catch (const std::exception&) {
        return {};
    }
}

Richiesta RichiestaDellaPostazione(db::Connection& archivio, const Ambiente& ambiente) {
    auto richiesta = LeggiRichiesta(archivio, ambiente.nomeComputer);
    if (!richiesta)
        throw ErroreReport("Nessuna richiesta di stampa per la postazione " + ambiente.nomeComputer +
                           ": il programma di stampa si avvia dalle stampe di Quiescia.");
    return *richiesta;
}

Lavoro PreparaLavoro(db::Connection& archivio, const Richiesta& richiesta, const Ambiente& ambiente) {
    // The landscape name counts only when the other one is empty; the flag then forces a sideways
    // page both for a definition read from file and for the plain table.
    const bool soloOrizzontale = richiesta.nomeReport.empty();
    const std::string nome = nomeDelFile(soloOrizzontale ? richiesta.nomeReportLandscape : richiesta.nomeReport);
    if (nome.empty()) throw ErroreReport("La richiesta di stampa non indica alcun report da stampare.");
    // Statement 0 is required. Statements 1 to 3 may be empty, and their places in dati.fonti are
    // then left as built, so source i still belongs to statement i.
    if (richiesta.istruzioni[0].empty())
        throw ErroreReport("La richiesta di stampa del report " + nome + " non contiene l'istruzione dei dati.");

    DatiReport dati;
    dati.richiesta = richiesta;
    dati.dataStampa = ambiente.dataStampa;
    for (size_t i = 0; i < 4; ++i)
        if (!richiesta.istruzioni[i].empty()) dati.fonti[i] = EseguiIstruzione(archivio, richiesta.istruzioni[i]);
    dati.ditta = LeggiDitta(archivio);
    const std::string logo = ambiente.cartella + "LogoStov.bmp";
    if (os::fileExists(logo)) dati.logo.load(QString::fromStdString(logo));

    // Only definitions of the program folder are read, whatever folder the request names.
    const std::string file = ambiente.cartella + nome;
    DefinizioneReport definizione;
    // The ending is matched in lower case only. The table fallback needs the data already fetched,
    // so the statements have to run before this choice.
    if (nome.ends_with(".rpt") && os::fileExists(file)) {
        definizione = LeggiDefinizione(os::readTextFile(file), nome);
        if (soloOrizzontale) definizione.orizzontale = true;
    } else {
        definizione = DefinizioneTabellare(TitoloDelReport(nome), dati, soloOrizzontale);
    }
    Lavoro lavoro;
    lavoro.richiesta = richiesta;
    lavoro.documento = Impagina(definizione, dati, nome);
    return lavoro;
}

void Esporta(const Lavoro& lavoro) {
    const Richiesta& r = lavoro.richiesta;
    // 1 is the PDF row of the export formats; a request without a format gets PDF too.
    if (r.tipoEsportazione != 0 && r.tipoEsportazione != 1)
        throw ErroreReport("Il formato di esportazione " + std::to_string(r.tipoEsportazione) +
                           " non è disponibile: il programma di stampa esporta in PDF.");
    if (r.fileEsportazione.empty()) throw ErroreReport("La richiesta di esportazione non indica il file da scrivere.");
    EsportaPdf(lavoro.documento, r.fileEsportazione);
}

int EseguiEsportazione(db::Connection& archivio, const Ambiente& ambiente, std::ostream& errori) {
    try {
        Esporta(PreparaLavoro(archivio, RichiestaDellaPostazione(archivio, ambiente), ambiente));
        return 0;
    } catch (const std::exception& e) {
        errori << e.what() << '\n';
        return 1;
    }
}

int EseguiAnteprima(db::Connection& archivio, const Ambiente& ambiente, ui::Application& app, Stampante& stampante) {
    // Declared outside the try because the preview uses it afterwards; an exception thrown by the
    // preview itself is not caught here and reaches the caller.
    Lavoro lavoro;
    try {
        const Richiesta richiesta = RichiestaDellaPostazione(archivio, ambiente);
        lavoro = PreparaLavoro(archivio, richiesta, ambiente);
    } catch (const std::exception& e) {
        mostraErrore(app, e.what());
        return 1;
    }
    app.createForm(frmAnteprima).Mostra(lavoro.documento, stampante, lavoro.richiesta.setup);
    return 0;
}

}  // namespace stampa
