#include "platform/db/connection.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <strings.h>

#include "platform/db/archive_errors.h"
#include "platform/db/errors.h"
#include "platform/db/jet_sql.h"
#include "platform/db/query.h"
#include "platform/db/schema.h"
#include "platform/db/sqlite_functions.h"
#include "platform/db/statement_cache.h"
#include "platform/db/workgroup.h"

namespace db {
namespace {

constexpr int kBusyTimeoutMs = 10000;
// The pages of the archive kept in memory by each connection: SQLite's own 2 MiB. A firm's archive is far larger
// than any cache, and a screen reads its pages again from the kernel's file cache cheaply; every page kept here
// counts in the program's memory, whatever the archive's size.
constexpr int kCacheKiB = 2048;

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

void requireFile(const std::string& path) {
    std::error_code ec;
    // A NUL would cut the name short, and another file would be opened.
    if (path.empty() || path.find('\0') != std::string::npos || !std::filesystem::is_regular_file(path, ec))
        throw DatabaseError("Impossibile trovare il file '" + path + "'.");
}

}  // namespace

ConnectionSettings parseConnectionString(std::string_view text) {
    ConnectionSettings s;
    size_t i = 0;
    while (i < text.size()) {
        size_t eq = text.find('=', i), semi = text.find(';', i);
        if (eq == std::string_view::npos || (semi != std::string_view::npos && semi < eq)) {
            std::string_view item = trim(text.substr(i, semi == std::string_view::npos ? text.npos : semi - i));
            // The item is not shown: it may be a piece of a password.
            if (!item.empty()) throw DatabaseError("Elemento senza '=' nella stringa di connessione");
            if (semi == std::string_view::npos) break;
            i = semi + 1;
            continue;
        }
        std::string key = lower(std::string(trim(text.substr(i, eq - i))));
        if (key.empty()) throw DatabaseError("Elemento senza nome nella stringa di connessione");
        size_t j = eq + 1;
        while (j < text.size() && (text[j] == ' ' || text[j] == '\t')) ++j;
        std::string value;
        if (j < text.size() && (text[j] == '"' || text[j] == '\'')) {
            const char q = text[j++];
            for (;;) {
                if (j >= text.size())
                    throw DatabaseError("Virgolette non chiuse nella stringa di connessione: '" + key + "'");
                if (text[j] == q) {
                    if (j + 1 < text.size() && text[j + 1] == q) {
                        value += q;
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                value += text[j++];
            }
            size_t end = text.find(';', j);
            if (!trim(text.substr(j, end == text.npos ? text.npos : end - j)).empty())
                throw DatabaseError("Valore non valido nella stringa di connessione: '" + key + "'");
            i = end == text.npos ? text.size() : end + 1;
        } else {
            size_t end = text.find(';', j);
            value = std::string(trim(text.substr(j, end == text.npos ? text.npos : end - j)));
            i = end == text.npos ? text.size() : end + 1;
        }
        if (key == "provider") s.provider = value;
        else if (key == "data source") s.dataSource = value;
        else if (key == "user id") s.userId = value;
        else if (key == "password") s.password = value;
        else if (key == "jet oledb:system database") s.systemDatabase = value;
        s.options[key] = value;
    }
    return s;
}

std::string quoteConnectionValue(std::string_view value) {
    const bool plain = value.find_first_of(";\"'") == std::string_view::npos && trim(value).size() == value.size();
    if (plain) return std::string(value);
    std::string out = "\"";
    for (char c : value) {
        out += c;
        if (c == '"') out += '"';
    }
    return out + '"';
}

namespace {

// A statement that changes the tables: CREATE, ALTER or DROP first.
bool changesSchema(const char* sql) {
    while (std::isspace(static_cast<unsigned char>(*sql))) ++sql;
    for (const char* word : {"create", "alter", "drop"}) {
        const size_t n = std::strlen(word);
        if (strncasecmp(sql, word, n) == 0 && !std::isalnum(static_cast<unsigned char>(sql[n]))) return true;
    }
    return false;
}

}  // namespace

Connection::Connection() = default;

Connection::~Connection() {
    close();
    for (Query* q : queries_) q->connection_ = nullptr;
}

void Connection::open() {
    if (db_) return;
    ConnectionSettings s = parseConnectionString(connectionString);
    const std::string provider = lower(s.provider);
    if (provider != "microsoft.jet.oledb.4.0" && provider != "sqlite")
        throw DatabaseError("Provider non riconosciuto: '" + s.provider + "'");
    requireFile(s.dataSource);
    // A workgroup file that exists always decides. Without one, only the default account (Admin, no
    // password), which the file would not restrict anyway, may open the archive.
    if (!s.systemDatabase.empty()) {
        const bool defaultAccount = lower(s.userId) == "admin" && s.password.empty();
        if (!defaultAccount || std::filesystem::exists(s.systemDatabase)) {
            requireFile(s.systemDatabase);
            verifyWorkgroupLogin(s.systemDatabase, s.userId, s.password);
        }
    }
    // SQLite would take an empty file for an empty archive, and the user would meet missing tables instead.
    std::error_code ec;
    if (std::filesystem::file_size(s.dataSource, ec) == 0 && !ec)
        throw DatabaseError("Il file '" + s.dataSource +
                            "' è vuoto: non è un archivio. Scegliere l'archivio giusto o ripristinarne una copia.");
    sqlite3* h = nullptr;
    int rc = sqlite3_open_v2(s.dataSource.c_str(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(h, kBusyTimeoutMs);
        // No memory map: every mapped page a screen touched would stay in the program's memory.
        sqlite3_exec(h, ("PRAGMA cache_size = -" + std::to_string(kCacheKiB) + "; PRAGMA mmap_size = 0").c_str(),
                     nullptr, nullptr, nullptr);
        // Reading the schema tells a file that is not an archive at once.
        rc = sqlite3_exec(h, "PRAGMA foreign_keys = OFF; SELECT count(*) FROM sqlite_master", nullptr, nullptr,
                          nullptr);
    }
    if (rc != SQLITE_OK) {
        std::string message = archiveErrorMessage(h, s.dataSource);
        if (h && message == sqlite3_errmsg(h))
            message = "Impossibile aprire l'archivio '" + s.dataSource + "': " + message;
        sqlite3_close(h);
        throw DatabaseError(message);
    }
    // A file SQLite could open only for reading: every save would fail later, after the user's typing.
    if (sqlite3_db_readonly(h, "main") == 1) {
        sqlite3_close(h);
        throw DatabaseError("L'archivio '" + s.dataSource +
                            "' è di sola lettura: il programma non potrebbe salvarvi nulla. Rendere scrivibili il "
                            "file e la sua cartella (o chiedere a chi ne gestisce i permessi), poi riprovare.");
    }
    registerJetFunctions(h);
    recountSampledStatistics(h);
    openStatementCache(h);
    db_ = h;
    settings_ = std::move(s);
}

void Connection::close() {
    if (!db_) return;
    depth_ = 0;
    for (Query* q : std::vector<Query*>(queries_)) q->connectionClosing();
    closeStatementCache(db_);
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool Connection::connected() const { return db_ != nullptr; }

int Connection::execute(std::string_view jetSql) { return execute(jetSql, Parameters()); }

int Connection::execute(std::string_view jetSql, const Parameters& parameters) {
    if (!db_) throw DatabaseError("Connessione non aperta", std::string(jetSql));
    const BoundStatement bound = parameters.bindTo(std::string(jetSql));
    const std::string sql = translateJet(bound.jetSql);
    // The whole text, by its length: a statement must never end early where SQLite would stop reading.
    const char* tail = sql.data();
    const char* const end = sql.data() + sql.size();
    int changes = 0;
    while (tail < end) {
        sqlite3_stmt* st = nullptr;
        const char* from = tail;
        if (sqlite3_prepare_v2(db_, from, static_cast<int>(end - from), &st, &tail) != SQLITE_OK)
            throw DatabaseError(archiveErrorMessage(db_, settings_.dataSource), std::string(jetSql));
        if (!st) {
            if (tail == from) throw DatabaseError("Istruzione SQL non leggibile", std::string(jetSql));
            continue;  // only blanks or a ';' left
        }
        bindValues(st, bound.values);
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE) {
            std::string message = archiveErrorMessage(db_, settings_.dataSource);
            sqlite3_finalize(st);
            throw DatabaseError(message, std::string(jetSql));
        }
        sqlite3_finalize(st);
        if (changesSchema(from)) schemaChanged(db_);
        changes = sqlite3_changes(db_);
    }
    return changes;
}

long long Connection::lastInsertId() const { return db_ ? sqlite3_last_insert_rowid(db_) : 0; }

namespace {

std::string savepointName(int depth) { return "livello" + std::to_string(depth); }

void run(sqlite3* h, const std::string& sql) {
    if (sqlite3_exec(h, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
        throw DatabaseError(archiveErrorMessage(h), sql);
}

}  // namespace

void Connection::beginTransaction() {
    if (!db_) throw DatabaseError("Connessione non aperta");
    run(db_, depth_ == 0 ? "BEGIN IMMEDIATE" : "SAVEPOINT " + savepointName(depth_));
    ++depth_;
}

void Connection::commit() {
    if (!db_ || depth_ == 0) throw DatabaseError("Nessuna transazione aperta");
    // Some failures (a full disk, an I/O error) make SQLite roll the whole transaction back by itself.
    if (sqlite3_get_autocommit(db_)) {
        depth_ = 0;
        throw DatabaseError("La transazione è stata annullata dall'archivio: nessuna modifica è stata salvata");
    }
    --depth_;
    if (depth_ == 0) {
        if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            const std::string message = archiveErrorMessage(db_);
            if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            throw DatabaseError(message, "COMMIT");
        }
    } else {
        run(db_, "RELEASE " + savepointName(depth_));
    }
}

void Connection::rollback() {
    if (!db_ || depth_ == 0) throw DatabaseError("Nessuna transazione aperta");
    --depth_;
    if (sqlite3_get_autocommit(db_)) {
        depth_ = 0;  // already rolled back by SQLite
        return;
    }
    if (depth_ == 0) {
        run(db_, "ROLLBACK");
    } else {
        const std::string name = savepointName(depth_);
        run(db_, "ROLLBACK TO " + name);
        run(db_, "RELEASE " + name);
    }
}

Transaction::Transaction(Connection& connection) : connection_(connection) {
    connection_.beginTransaction();
    depth_ = connection_.transactionDepth();
}

Transaction::~Transaction() {
    // Only the level this object opened, and only while it is still the innermost one.
    if (open_ && connection_.transactionDepth() == depth_) {
        try {
            connection_.rollback();
        } catch (...) {
        }
    }
}

void Transaction::commit() {
    if (!open_) throw DatabaseError("Transazione già chiusa");
    open_ = false;
    connection_.commit();
}

void Connection::attach(Query* q) {
    if (std::find(queries_.begin(), queries_.end(), q) == queries_.end()) queries_.push_back(q);
}

void Connection::detach(Query* q) { queries_.erase(std::remove(queries_.begin(), queries_.end(), q), queries_.end()); }

}  // namespace db
