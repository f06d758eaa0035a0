#pragma once
// What the report program reads from the archive: its workstation's print request, the rows of the request's
// statements, and the company's data for the page header.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/jet_types.h"
#include "platform/db/value.h"

namespace stampa {

// The rows of one statement.
struct Tabella {
    std::vector<std::string> colonne;
    std::vector<std::optional<db::JetType>> tipi;
    std::vector<std::vector<db::Value>> righe;
    // The position of a column (first of that name, whatever the case); -1 when there is none.
    int indice(std::string_view nome) const;
};

// This workstation's row of TempStampa.
struct Richiesta {
    std::string nomeReport, nomeReportLandscape;
    std::array<std::string, 4> istruzioni;  // Query, then the three sub-reports
    bool filtro = false, setup = false, presenzaTestata = false, esportazione = false;
    std::string parametro, fileEsportazione;
    int tipoEsportazione = 0;
};

// The request whose NomeComputer is the workstation's name; nullopt when there is none.
std::optional<Richiesta> LeggiRichiesta(db::Connection& archivio, const std::string& nomeComputer);

// Runs a statement of a request (Jet SQL, through the dataset layer) and reads its rows. Only statements that
// read data are run. Throws ErroreReport with the database's message and the statement.
Tabella EseguiIstruzione(db::Connection& archivio, const std::string& istruzione);

// The company's row of ditta; an empty table when it has none.
Tabella LeggiDitta(db::Connection& archivio);

}  // namespace stampa
