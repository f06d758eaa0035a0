// Tidewell's article modes with 100,000 articles against a throwaway MariaDB server, each beside a floor doing
// the same work with bare statements in the same run: mode 5 beside one DELETE and one multi-row INSERT of the
// same rows read straight from SQLite; mode 2 beside one SELECT of the online articles and a bare prepared
// UPDATE per row in one SQLite transaction. The ratios are printed at the end.
//   build/bench/sync_bench [--rows=N]
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

#include "platform/db/connection.h"
#include "platform/db/workgroup.h"
#include "platform/os/secrets.h"
#include "shell/startup_files.h"
#include "support/archive_fixture.h"
#include "support/mariadb_server.h"
#include "sync/job.h"
#include "sync/online_db.h"
#include "sync/sql_values.h"

namespace {

// Set from --rows= in main before prepara runs, since it decides how many articles the archive is
// filled with; the closing report prints it too.
int righe = 100000;
std::unique_ptr<testing_support::MariaDbServer> server;
std::unique_ptr<testing_support::ArchiveFixture> archivio;
// Ends with a slash, because file names are appended to it directly and the jobs receive it as it
// stands.
std::string cartella;
// A floor is stored under its mode's name plus " floor"; main finds the two halves of a ratio by
// that suffix, so the names given to misura and the ones in main must agree.
std::map<std::string, double> migliori;  // best seconds per case

// Progress calls do nothing, so no drawing enters the timings. A message ends the whole process,
// because nobody is there to answer it and the time of an interrupted job would be no measure;
// std::exit still destroys the globals, archivio and server among them.
class Muto : public tidewell::Schermo {
public:
    void titolo(const std::string&) override {}
    void barra(int, int) override {}
    void posizione(int) override {}
    void avanza() override {}
    void messaggio(const std::string& testo, const std::string&) override {
        std::fprintf(stderr, "%s\n", testo.c_str());
        std::exit(1);
    }
};

void prepara() {
    // The process id keeps two runs at once out of each other's folder. XDG_CONFIG_HOME is pointed
    // here before anything else is set up, so that settings looked up through it come from this
    // folder and not from the user's own; main reads the variable again to delete the folder.
    const auto config = std::filesystem::temp_directory_path() / ("sync-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(config);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    server = std::make_unique<testing_support::MariaDbServer>();
    // Articoli starts empty and is filled by the first run of mode 5. Shop 1 and firm 1 must match
    // the PuntiVendita row written into the archive below, and the account must match both the
    // ditta row and the login in online().
    server->sql(
        "CREATE DATABASE negozi CHARACTER SET latin1; USE negozi;"
        "CREATE TABLE PuntiVendita (id int NOT NULL PRIMARY KEY, Descrizione varchar(100), DataUltimoUpload date, "
        "DataUltimoDownload date, Azienda_ID int) ENGINE=InnoDB;"
        "CREATE TABLE Articoli (id int NOT NULL auto_increment PRIMARY KEY, Azienda_ID int, Barre varchar(50), "
        "Codice varchar(50), Descrizione varchar(250), Prezzo double, Giacenza double, Fornitore varchar(100), "
        "PrezzoCompleto double, Sconto double, AliquotaIva double, Reparto varchar(50), Scaffale varchar(50), "
        "Annullato tinyint(1), QuaMinima double, Fornitore_ID int, PrezzoFornitore double, TipoColli varchar(50), "
        "NumColli double, Modello varchar(50), Iva_ID int, DataInserimento date, Immagine varchar(250), Note text, "
        "Barre2 varchar(50), Peso double, KEY (Azienda_ID)) ENGINE=InnoDB;"
        "CREATE TABLE Aziende (id int NOT NULL PRIMARY KEY, UltimoAggiornamento date) ENGINE=InnoDB;"
        "INSERT INTO PuntiVendita VALUES (1,'Centro','0000-00-00','0000-00-00',1); INSERT INTO Aziende VALUES (1,NULL);"
        "CREATE USER 'tidewell'@'%' IDENTIFIED BY 'segreta'; GRANT ALL ON negozi.* TO 'tidewell'@'%'");
    archivio = std::make_unique<testing_support::ArchiveFixture>();
    cartella = (archivio->folder() / "programma").string() + "/";
    std::filesystem::create_directories(cartella);
    std::ofstream(cartella + "percorso.txt") << archivio->archivePath() << "\r\n";
    // The server's port is known only once it runs, and the ditta row below holds host, database,
    // user and password but no port. Both streams are temporaries, closed at the end of their
    // statement, so the files are complete before a job reads them.
    std::ofstream(cartella + "tidewell.ini") << "Porta=" << server->port() << "\n";
    db::setWorkgroupAccount((archivio->folder() / "kyv.mdw").string(), "Admin", "");
    db::Connection c;
    c.connectionString = archivio->connectionString();
    c.open();
    // Emptied first, so that the row inserted next is the only one and the jobs can find no other
    // connection data.
    c.execute("delete from ditta");
    c.execute("insert into ditta (RagSoc, PrezziarCampoUnico, NomeHostOnline, NomeDbOnline, UtenteDbOnline, "
              "PasswordDbOnline) values ('Ditta', 'Codice', '127.0.0.1', 'negozi', 'tidewell', '" +
              os::protectSecret("segreta") + "')");
    c.execute("delete from opzioni");
    c.execute("insert into opzioni (UltimoUploadEffettuato) values (Null)");
    c.execute("insert into PuntiVendita (Id, predefinito, Descrizione, Azienda_ID) values (1, true, 'Centro', 1)");
    // The articles, through the archive's own connection (its triggers keep the references).
    c.beginTransaction();
    // Article 123 gets Barre 80123, Codice A123, Prezzo 24.5 (1 + 123 % 100, then .5) and Giacenza
    // 4 (123 % 7). Codice differs in each row, which the floor of mode 2 relies on to update by
    // it. The doubled apostrophes store a single one, so the texts sent online need escaping.
    for (int i = 0; i < righe; ++i) {
        const std::string n = std::to_string(i);
        c.execute("INSERT INTO prezziar (Barre, Codice, Descrizione, Prezzo, Giacenza, Fornitore, Reparto, Annullato, "
                  "Note, Peso) VALUES ('80" + n + "', 'A" + n + "', 'Articolo n° " + n + " l''ultimo', " +
                  std::to_string(1 + i % 100) + ".5, " + std::to_string(i % 7) +
                  ", 'Fornitore dell''articolo', 'Ferramenta', false, 'Una nota qualsiasi', 1.25)");
    }
    c.commit();
    c.close();
}

// Each registration runs one iteration, so the best of three is not found inside this loop but
// across calls, through migliori. The time is handed over by hand because the cases are registered
// with UseManualTime.
void misura(benchmark::State& state, const std::string& nome, const std::function<void()>& lavoro) {
    for (auto _ : state) {
        const auto inizio = std::chrono::steady_clock::now();
        lavoro();
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
        state.SetIterationTime(s);
        // emplace leaves an existing entry alone and returns it: runs of 0.410, 0.395 and 0.402 s
        // store the first, replace it with the second and ignore the third.
        auto [it, nuovo] = migliori.emplace(nome, s);
        if (!nuovo && s < it->second) it->second = s;
    }
}

// Runs the job in this process with the mode number as its one argument. An outcome other than
// Completato ends the program, so an incomplete run never enters migliori.
void modo(int n) {
    Muto muto;
    const auto stringa = [](const std::string& percorso) {
        return CostruisciStringaConnessione(percorso, LeggiAccountGruppoLavoro());
    };
    if (tidewell::EseguiLavoro(cartella, {std::to_string(n)}, muto, stringa) != tidewell::Esito::Completato) std::exit(1);
}

// One connection shared by the floors and opened at first use, which falls inside the timed work
// of the first floor run; later runs reuse it while it stays connected.
tidewell::DatabaseOnline& online() {
    static tidewell::DatabaseOnline db;
    if (!db.connesso() &&
        !db.connetti({"127.0.0.1", "tidewell", "segreta", "negozi", server->port(), false, {}})) {
        std::fprintf(stderr, "%s\n", db.errore().c_str());
        std::exit(1);
    }
    return db;
}

void BM_Modo5(benchmark::State& state) { misura(state, "modo 5", [] { modo(5); }); }

// The floor of mode 5: the same rows read with a bare statement and sent in one multi-row INSERT.
void BM_Modo5Floor(benchmark::State& state) {
    misura(state, "modo 5 floor", [] {
        sqlite3* db = nullptr;
        sqlite3_open(archivio->archivePath().c_str(), &db);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT Barre, Codice, Descrizione, Prezzo, Giacenza, Fornitore, Reparto, Note, Peso FROM "
                           "prezziar WHERE Annullato = 0",
                           -1, &st, nullptr);
        // A failed prepare leaves the statement null, so this one test catches a wrong statement
        // as well as an archive that could not be opened.
        if (!st) {
            std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
            std::exit(1);
        }
        auto& o = online();
        std::string insert = "INSERT INTO Articoli (Azienda_ID, Barre, Codice, Descrizione, Prezzo, Giacenza, "
                             "Fornitore, Reparto, Annullato, Note, Peso, DataInserimento) VALUES ";
        bool primo = true;
        // The text from SQLite is valid only until the next step, so it is turned into a string at
        // once. o.testo has to supply the quotes itself, since none are added around it below,
        // unlike the numbers; a null column becomes the bare word NULL.
        const auto testo = [&](int c) {
            const unsigned char* t = sqlite3_column_text(st, c);
            return t ? o.testo(reinterpret_cast<const char*>(t)) : std::string("NULL");
        };
        while (sqlite3_step(st) == SQLITE_ROW) {
            insert += primo ? "(" : ",(";
            primo = false;
            insert += "'1'," + testo(0) + "," + testo(1) + "," + testo(2) + ",'" +
                      tidewell::NumeroSql(sqlite3_column_double(st, 3)) + "','" +
                      tidewell::NumeroSql(sqlite3_column_double(st, 4)) + "'," + testo(5) + "," + testo(6) + ",'0'," +
                      testo(7) + ",'" + tidewell::NumeroSql(sqlite3_column_double(st, 8)) + "','0000-00-00')";
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
        // The DELETE comes before the INSERT because the table has no unique key on Codice, and a
        // second run would otherwise double the articles. The chain stops at the first statement
        // that fails, so errore() speaks of that one.
        if (!o.esegui("START TRANSACTION") || !o.esegui("DELETE FROM Articoli WHERE Azienda_ID = 1") ||
            !o.esegui(insert) || !o.esegui("COMMIT")) {
            std::fprintf(stderr, "%s\n", o.errore().c_str());
            std::exit(1);
        }
    });
}

void BM_Modo2(benchmark::State& state) { misura(state, "modo 2", [] { modo(2); }); }

// The floor of mode 2: one SELECT of the online articles, a bare prepared UPDATE per row in one transaction.
void BM_Modo2Floor(benchmark::State& state) {
    misura(state, "modo 2 floor", [] {
        const auto r = online().leggi("SELECT * FROM Articoli");
        if (!r) std::exit(1);
        sqlite3* db = nullptr;
        sqlite3_open(archivio->archivePath().c_str(), &db);
        // Without a surrounding transaction SQLite would commit after each UPDATE, and the floor
        // would measure mostly those commits.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db,
                           "UPDATE prezziar SET Barre = ?, Descrizione = ?, Prezzo = ?, Fornitore = ?, Reparto = ?, "
                           "Annullato = ?, Note = ?, Peso = ? WHERE Codice = ?",
                           -1, &st, nullptr);
        // Positions are looked up once, before the loop, and not per row. The result is
        // dereferenced unchecked, so each name must be a column of Articoli as prepara creates it.
        const auto pos = [&](const char* c) { return *r->posizione(c); };
        const size_t barre = pos("Barre"), codice = pos("Codice"), descrizione = pos("Descrizione"),
                     prezzo = pos("Prezzo"), fornitore = pos("Fornitore"), reparto = pos("Reparto"),
                     annullato = pos("Annullato"), note = pos("Note"), peso = pos("Peso");
        for (const auto& riga : r->righe) {
            // SQLITE_STATIC makes SQLite keep the pointer without copying, which holds because r
            // outlives the statement and is not changed meanwhile.
            const auto testo = [&](int i, size_t c) {
                if (riga[c])
                    sqlite3_bind_text(st, i, riga[c]->c_str(), -1, SQLITE_STATIC);
                else
                    sqlite3_bind_null(st, i);
            };
            testo(1, barre);
            testo(2, descrizione);
            // Online values arrive as text, so "24.5" is parsed to 24.5; a null price is written
            // as 0, whereas a null text stays null.
            sqlite3_bind_double(st, 3, riga[prezzo] ? std::strtod(riga[prezzo]->c_str(), nullptr) : 0);
            testo(4, fornitore);
            testo(5, reparto);
            sqlite3_bind_int(st, 6, riga[annullato] && *riga[annullato] == "1");
            testo(7, note);
            sqlite3_bind_double(st, 8, riga[peso] ? std::strtod(riga[peso]->c_str(), nullptr) : 0);
            testo(9, codice);
            sqlite3_step(st);
            // A statement must be reset before it can be bound again. Its old bindings survive the
            // reset, but all nine parameters are set anew for each row.
            sqlite3_reset(st);
        }
        // Finalized before the close, since sqlite3_close refuses while a statement is still open.
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    });
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--rows=", 7) == 0) righe = std::atoi(argv[i] + 7);
    benchmark::Initialize(&argc, argv);
    prepara();
    // Paired: each mode right beside its floor; mode 5 first, so that mode 2 finds the articles online.
    for (int giro = 0; giro < 3; ++giro) {
        // The round number keeps the names distinct, and a single iteration per entry makes mode
        // and floor alternate, so a change in the machine's load falls on both.
        benchmark::RegisterBenchmark(("Modo5/" + std::to_string(giro)).c_str(), BM_Modo5)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Modo5Floor/" + std::to_string(giro)).c_str(), BM_Modo5Floor)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
    }
    // The articles found online here are those left by the last floor of mode 5, which carry the
    // same Codice values as the archive.
    for (int giro = 0; giro < 3; ++giro) {
        benchmark::RegisterBenchmark(("Modo2/" + std::to_string(giro)).c_str(), BM_Modo2)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Modo2Floor/" + std::to_string(giro)).c_str(), BM_Modo2Floor)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\n%d articles, best of three runs each:\n", righe);
    for (const char* m : {"modo 5", "modo 2"}) {
        const double lavoro = migliori[m], floor = migliori[std::string(m) + " floor"];
        std::printf("  %s: %.0f ms, floor %.0f ms, ratio %.2f\n", m, lavoro * 1000, floor * 1000, lavoro / floor);
    }
    // The client connection is closed while its server still runs; the archive and the server go
    // afterwards.
    online().chiudi();
    archivio.reset();
    server.reset();
    std::filesystem::remove_all(std::getenv("XDG_CONFIG_HOME"));
    return 0;
}
