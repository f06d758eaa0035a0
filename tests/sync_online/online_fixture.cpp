/*
 * Runs one MariaDB server for the whole test program and gives the cases their data on both sides.
 * A global environment sets the configuration folder and starts the server, TidewellOnline::SetUp
 * then rebuilds the online database, and a PuntoVendita builds a local archive whose company row
 * and settings file point to that server. From there esegui runs the job on the archive's folder
 * and collects what it shows in registro, while righe and valore read the archive back. The server
 * is shared state: a case may stop it or drop its tables, and the next call to server() or SetUp
 * puts them back.
 */
#include "sync_online/online_fixture.h"

#include <cstdlib>
#include <fstream>

#include "platform/db/query.h"
#include "platform/db/workgroup.h"
#include "platform/os/datetime.h"
#include "platform/os/format.h"
#include "platform/os/secrets.h"
#include "shell/startup_files.h"
#include "sync/sql_values.h"

namespace tidewell_test {
namespace {

// Null until the environment's SetUp has run; tests reach it through server(), which checks for
// that.
std::unique_ptr<testing_support::MariaDbServer> theServer;

class ServerEnvironment : public ::testing::Environment {
public:
    // The process id in the folder name keeps test programs running at the same time apart. The
    // variable has to be set before an archive is built, since its constructor protects a password
    // and stores the workgroup account.
    void SetUp() override {
        // The key of the protected passwords and the workgroup account, the program's own for this run.
        const auto config = std::filesystem::temp_directory_path() / ("tidewell-config-" + std::to_string(::getpid()));
        std::filesystem::create_directories(config);
        ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        theServer = std::make_unique<testing_support::MariaDbServer>();
    }
    void TearDown() override {
        theServer.reset();
        // Passing an error_code keeps remove_all from throwing, so a folder that cannot be removed
        // does not fail the run.
        std::error_code ignored;
        std::filesystem::remove_all(std::getenv("XDG_CONFIG_HOME"), ignored);
    }
};

// Registered during static initialisation, before the tests start. googletest takes ownership of
// the environment, so it is not deleted here.
const auto* const registered = ::testing::AddGlobalTestEnvironment(new ServerEnvironment);

}  // namespace

testing_support::MariaDbServer& server() {
    if (!theServer) throw std::runtime_error("the MariaDB test server did not start");
    // Restarts a server that a case has stopped, so calling this right after stop() brings it
    // back.
    if (!theServer->running()) theServer->start();
    return *theServer;
}

// May also be called in the middle of a test, as it drops the whole database first. The account is
// kept outside that database and survives the drop, hence IF NOT EXISTS. The ticket tables are not
// created here: modes 6 and 7 make them.
void TidewellOnline::SetUp() {
    server().sql(
        "DROP DATABASE IF EXISTS negozi; CREATE DATABASE negozi CHARACTER SET latin1; USE negozi;"
        "CREATE TABLE PuntiVendita (id int NOT NULL PRIMARY KEY, Descrizione varchar(100), DataUltimoUpload date, "
        "DataUltimoDownload date, Azienda_ID int) ENGINE=InnoDB;"
        "CREATE TABLE Giacenza (id int NOT NULL auto_increment PRIMARY KEY, Quantita double, PuntoVendita_ID int, "
        "Barre varchar(50), Codice varchar(50), Descrizione varchar(250), Prezzo double) ENGINE=InnoDB;"
        "CREATE TABLE Articoli (id int NOT NULL auto_increment PRIMARY KEY, Azienda_ID int, Barre varchar(50), "
        "Codice varchar(50), Descrizione varchar(250), Prezzo double, Giacenza double, Fornitore varchar(100), "
        "PrezzoCompleto double, Sconto double, AliquotaIva double, Reparto varchar(50), Scaffale varchar(50), "
        "Annullato tinyint(1), QuaMinima double, Fornitore_ID int, PrezzoFornitore double, TipoColli varchar(50), "
        "NumColli double, Modello varchar(50), Iva_ID int, DataInserimento date, Immagine varchar(250), Note text, "
        "Barre2 varchar(50), Peso double) ENGINE=InnoDB;"
        "CREATE TABLE Aziende (id int NOT NULL PRIMARY KEY, UltimoAggiornamento date) ENGINE=InnoDB;"
        "INSERT INTO PuntiVendita VALUES (1,'Centro','2019-04-01','0000-00-00',1),(2,'Mare','2019-04-11',"
        "'0000-00-00',1),(3,'Monti','0000-00-00','2019-03-05',1),(9,'Altra ditta','0000-00-00','0000-00-00',2);"
        "INSERT INTO Giacenza (Quantita, PuntoVendita_ID, Barre, Codice, Descrizione, Prezzo) VALUES "
        "(4,1,'800','A1','Vite',0.1),(2.5,2,'800','A1','Vite',0.1),(7,3,NULL,'A2','Dado',12.5),"
        "(1,9,'900','X1','Altro',3);"
        "INSERT INTO Articoli (Azienda_ID, Barre, Codice, Descrizione, Prezzo, Giacenza, Annullato, Fornitore_ID, "
        "Iva_ID, DataInserimento, Note) VALUES "
        "(1,'800','A1','Vite',0.1,50,0,3,1,'2019-04-01','prima'),"
        "(1,'801','A2','Dado',12.50,60,0,NULL,1,'2019-04-11',NULL),"
        "(1,'802','A3','Bullone',2,70,0,NULL,NULL,'2019-04-12',NULL),"
        "(2,'900','X1','Altro',3,1,0,NULL,NULL,'2019-04-12',NULL);"
        "INSERT INTO Aziende VALUES (1,NULL),(2,NULL);"
        "CREATE USER IF NOT EXISTS 'tidewell'@'%' IDENTIFIED BY 'segreta';"
        "GRANT ALL ON negozi.* TO 'tidewell'@'%'");
}

// Reports a failure and returns "" when the count is not one, so the caller goes on without
// indexing an empty list.
std::string TidewellOnline::messaggio(const PuntoVendita& p) {
    if (p.registro.messaggi.size() != 1) {
        ADD_FAILURE() << p.registro.messaggi.size() << " messages shown";
        return {};
    }
    return p.registro.messaggi[0].first;
}

// Uses the job's own date format, for values read from the server; oggiLocale matches the form in
// which righe shows dates.
std::string TidewellOnline::oggiSql() const { return tidewell::FormattaDataSql(os::today()); }
std::string TidewellOnline::oggiLocale() const { return os::dateToStr(os::today()); }

// The folder must exist before the two files are written into it, and server() must be up to tell
// its port. Several archives can live side by side in one test, told apart online by id.
PuntoVendita::PuntoVendita(long long id) {
    cartella = (archivio.folder() / "programma").string() + "/";
    std::filesystem::create_directories(cartella);
    std::ofstream(cartella + "percorso.txt") << archivio.archivePath() << "\r\n";
    impostazioni("Porta=" + std::to_string(server().port()) + "\n");
    db::setWorkgroupAccount((archivio.folder() / "kyv.mdw").string(), "Admin", "");
    connessione.connectionString = archivio.connectionString();
    connessione.open();
    sql("delete from ditta");
    // The password goes in protected, while the account on the server has it in plain form; the
    // job has to turn one into the other to connect.
    sql("insert into ditta (RagSoc, PrezziarCampoUnico, NomeHostOnline, NomeDbOnline, UtenteDbOnline, "
        "PasswordDbOnline) values ('Ditta', 'Codice', '127.0.0.1', 'negozi', 'tidewell', '" +
        os::protectSecret("segreta") + "')");
    sql("delete from opzioni");
    // The row must exist even with nothing in it, because an update of the stamp would change
    // nothing in an empty table.
    sql("insert into opzioni (UltimoUploadEffettuato) values (Null)");
    sql("insert into PuntiVendita (Id, predefinito, Descrizione, Azienda_ID) values (" + std::to_string(id) +
        ", true, 'Qui', 1)");
}

// The body runs before the members are destroyed, so the connection closes while archivio still
// exists.
PuntoVendita::~PuntoVendita() { connessione.close(); }

// Replaces the whole file, so callers that still need the port must write it again. The temporary
// stream closes at the end of the statement, and the job then finds the full text.
void PuntoVendita::impostazioni(const std::string& testo) { std::ofstream(cartella + "tidewell.ini") << testo; }

void PuntoVendita::sql(const std::string& jet) { connessione.execute(jet); }

std::vector<std::string> PuntoVendita::righe(const std::string& jet) {
    db::Query q(&connessione);
    q.sql.setText(jet);
    q.open();
    std::vector<std::string> out;
    for (q.first(); !q.eof(); q.next()) {
        std::string riga;
        // The separator goes before each field but the first, so a row of one field has none: 1,
        // Null, 7 gives "1||7".
        for (int i = 0; i < q.fieldCount(); ++i) riga += (i ? "|" : "") + q.fields(i).asString();
        out.push_back(riga);
    }
    return out;
}

std::string PuntoVendita::valore(const std::string& jet) {
    const auto r = righe(jet);
    // Gives the whole first row, or "" when there is none, which looks the same as a single Null.
    return r.empty() ? std::string() : r.front();
}

tidewell::Esito PuntoVendita::esegui(const std::vector<std::string>& argomenti) {
    // registro is not cleared here: a test that runs several modes on one archive resets it
    // between runs, or old messages and counts would remain.
    return tidewell::EseguiLavoro(cartella, argomenti, registro, stringa);
}

std::string PuntoVendita::stringa(const std::string& percorso) {
    return CostruisciStringaConnessione(percorso, LeggiAccountGruppoLavoro());
}

}  // namespace tidewell_test
