#pragma once
// The tests of Tidewell against a real MariaDB server: one server for the whole test program, a fresh online
// database and a fresh archive of one point of sale for each case.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "support/archive_fixture.h"
#include "support/mariadb_server.h"
#include "sync/job.h"

namespace tidewell_test {

testing_support::MariaDbServer& server();

// What the job showed.
class Registro : public tidewell::Schermo {
public:
    void titolo(const std::string& t) override { titoli.push_back(t); }
    void barra(int minimo, int massimo) override {
        this->minimo = minimo;
        this->massimo = massimo;
        valore = minimo;
    }
    void posizione(int v) override { valore = v; }
    void avanza() override {
        ++valore;
        ++avanzamenti;
        if (allAvanzamento) allAvanzamento(avanzamenti);
    }
    void messaggio(const std::string& testo, const std::string& didascalia) override {
        messaggi.push_back({testo, didascalia});
    }
    std::vector<std::string> titoli;
    std::vector<std::pair<std::string, std::string>> messaggi;
    int minimo = 0, massimo = 0, valore = 0, avanzamenti = 0;
    std::function<void(int)> allAvanzamento;
};

// The archive of one point of sale, set up for the online database of the fixture.
class PuntoVendita {
public:
    explicit PuntoVendita(long long id);
    ~PuntoVendita();
    // Jet statements on the archive.
    void sql(const std::string& jet);
    // Rows of a Jet statement, values as the archive shows them ("" for NULL), separated by '|'.
    std::vector<std::string> righe(const std::string& jet);
    std::string valore(const std::string& jet);
    tidewell::Esito esegui(const std::vector<std::string>& argomenti);
    // The archive's connection string as the program builds it.
    static std::string stringa(const std::string& percorso);
    tidewell::Esito modo(int n) { return esegui({std::to_string(n)}); }
    void impostazioni(const std::string& testo);

    testing_support::ArchiveFixture archivio;
    std::string cartella;  // the program folder, with '/'
    Registro registro;
    db::Connection connessione;
};

class TidewellOnline : public ::testing::Test {
protected:
    void SetUp() override;
    // The only message the job showed, with its caption.
    static std::string messaggio(const PuntoVendita& p);
    std::string oggiSql() const;
    std::string oggiLocale() const;
};

}  // namespace tidewell_test
