#pragma once
// The report program: it reads its workstation's print request from the archive, lays out the report named by
// the request (its definition in the program folder, or a plain table of the statement's columns), and either
// writes it into the export file or shows it in a preview from which the user prints it.
#include <iosfwd>
#include <string>

#include "apps/stampa/report_data.h"
#include "apps/stampa/report_layout.h"
#include "apps/stampa/report_output.h"
#include "platform/db/connection.h"
#include "platform/ui/application.h"

namespace stampa {

struct Ambiente {
    std::string cartella;      // the program folder, ending in '/': report definitions and the logo
    std::string nomeComputer;  // the workstation, as its requests name it
    std::string dataStampa;    // dd/mm/yyyy
};

// The request and its report laid out.
struct Lavoro {
    Richiesta richiesta;
    Documento documento;
};

// The archive named by percorso.txt in the program folder (its first line); archivio.mdb beside the program when
// the file is missing or blank. Nothing is written.
std::string PercorsoArchivio(const std::string& cartella);

// The options' folder for exported documents when it exists; empty otherwise (the archive without options too).
std::string CartellaEsportazione(db::Connection& archivio);

// The workstation's request; throws ErroreReport when there is none.
Richiesta RichiestaDellaPostazione(db::Connection& archivio, const Ambiente& ambiente);

// Lays out the request's report. Throws ErroreReport when the request names no report or no statement, a
// statement fails, or the definition is faulty.
Lavoro PreparaLavoro(db::Connection& archivio, const Richiesta& richiesta, const Ambiente& ambiente);

// Writes the export file of the request (PDF, the one format offered). Throws ErroreReport for another format,
// no file named, or a file that cannot be written.
void Esporta(const Lavoro& lavoro);

// Export mode from start to end: 0 when the file was written, else 1 with the reason written on `errori`.
int EseguiEsportazione(db::Connection& archivio, const Ambiente& ambiente, std::ostream& errori);

// Print mode: the preview of the report, from which the user prints; 0 when it was shown, else 1 after a
// message box with the reason.
int EseguiAnteprima(db::Connection& archivio, const Ambiente& ambiente, ui::Application& app, Stampante& stampante);

}  // namespace stampa
