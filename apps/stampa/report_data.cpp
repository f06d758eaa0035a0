/*
 * Reads from the archive what a report needs: the workstation's request, the rows of a statement
 * and the company's data. Rows are gathered into a Tabella, which the caller keeps after the query
 * that filled it is gone. The request comes first, because it carries the statements that
 * EseguiIstruzione is given later. A database error on opening is rethrown as ErroreReport, except
 * for the company's data, which a report can do without.
 */
#include "apps/stampa/report_data.h"

#include <algorithm>
#include <cctype>

#include "apps/stampa/report_format.h"
#include "platform/db/errors.h"
#include "platform/db/query.h"

namespace stampa {
namespace {

// The first word of a statement, past blanks and opening brackets, in upper case.
std::string primaParola(const std::string& istruzione) {
    // Stops at the first character that is not a letter, so "(select*" gives "SELECT", while a
    // text starting with a digit or a quote gives an empty word.
    size_t i = 0;
    while (i < istruzione.size() && (std::isspace(static_cast<unsigned char>(istruzione[i])) || istruzione[i] == '('))
        ++i;
    std::string parola;
    while (i < istruzione.size() && std::isalpha(static_cast<unsigned char>(istruzione[i])))
        parola += static_cast<char>(std::toupper(static_cast<unsigned char>(istruzione[i++])));
    return parola;
}

// Column names, types and the values of a row are filled in the same field order, so one index
// serves the three vectors.
Tabella leggiTutto(db::Query& q) {
    Tabella t;
    const int n = q.fieldCount();
    for (int i = 0; i < n; ++i) {
        t.colonne.push_back(q.fields(i).fieldName());
        t.tipi.push_back(q.fields(i).jetType());
    }
    for (q.first(); !q.eof(); q.next()) {
        std::vector<db::Value> riga;
        riga.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) riga.push_back(q.fields(i).value());
        t.righe.push_back(std::move(riga));
    }
    return t;
}

}  // namespace

int Tabella::indice(std::string_view nome) const {
    // The lengths are compared first because std::equal takes its count from nome and would read
    // past the end of a shorter column name.
    for (size_t i = 0; i < colonne.size(); ++i)
        if (colonne[i].size() == nome.size() &&
            std::equal(nome.begin(), nome.end(), colonne[i].begin(),
                       [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) ==
                                                   std::tolower(static_cast<unsigned char>(b)); }))
            return static_cast<int>(i);
    return -1;
}

std::optional<Richiesta> LeggiRichiesta(db::Connection& archivio, const std::string& nomeComputer) {
    db::Query q(&archivio);
    // The computer name is bound as a parameter, so a quote in it cannot break the statement.
    q.sql.setText("select * from TempStampa where NomeComputer = :computer");
    q.bind("computer", nomeComputer);
    try {
        q.open();
    } catch (const db::DatabaseError& e) {
        throw ErroreReport("Impossibile leggere la richiesta di stampa: " + std::string(e.what()));
    }
    if (q.isEmpty()) return std::nullopt;
    q.last();  // the builder keeps one row per workstation; should there be more, the last one written
    Richiesta r;
    r.nomeReport = q.fieldByName("NomeReport").asString();
    r.nomeReportLandscape = q.fieldByName("NomeReportLandscape").asString();
    const char* colonne[] = {"Query", "QuerySottoreport1", "QuerySottoreport2", "QuerySottoreport3"};
    for (size_t i = 0; i < 4; ++i) r.istruzioni[i] = q.fieldByName(colonne[i]).asString();
    r.filtro = q.fieldByName("Filtro").asBoolean();
    r.setup = q.fieldByName("Setup").asBoolean();
    r.presenzaTestata = q.fieldByName("PresenzaTestata").asBoolean();
    r.esportazione = q.fieldByName("Esportazione").asBoolean();
    r.parametro = q.fieldByName("Parametro").asString();
    r.fileEsportazione = q.fieldByName("FileEsportazione").asString();
    r.tipoEsportazione = q.fieldByName("TipoEsportazione").asInteger();
    return r;
}

Tabella EseguiIstruzione(db::Connection& archivio, const std::string& istruzione) {
    // Checked before a query exists, so a refused statement does not reach the database. Only the
    // first word counts: one opening with TRANSFORM is refused too.
    if (primaParola(istruzione) != "SELECT")
        throw ErroreReport("L'istruzione del report non è una selezione di dati e non viene eseguita:\n" +
                           istruzione);
    db::Query q(&archivio);
    q.sql.setText(istruzione);
    try {
        q.open();
        // The rows are read inside the try, so a database error halfway through them also carries
        // the statement.
        return leggiTutto(q);
    } catch (const db::DatabaseError& e) {
        throw ErroreReport("Impossibile eseguire l'istruzione del report: " + std::string(e.what()) + "\n\n" +
                           istruzione);
    }
}

Tabella LeggiDitta(db::Connection& archivio) {
    db::Query q(&archivio);
    q.sql.setText("select * from ditta");
    try {
        q.open();
        return leggiTutto(q);
    } catch (const db::DatabaseError&) {
        return {};  // the header goes without the company's data
    }
}

}  // namespace stampa
