#include "platform/db/statement_cache.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace db {
namespace {

// Idle statements kept per connection; beyond this every idle one is let go (a screen uses far fewer).
constexpr size_t kMostIdle = 256;

struct Cache {
    sqlite3* db = nullptr;
    std::unordered_map<std::string, std::vector<sqlite3_stmt*>> idle;
    size_t idleCount = 0;
    int schemaVersion = -1;
    unsigned int dataVersion = 0;
    std::unordered_map<std::string, std::vector<TableColumnInfo>> tables;  // by name in lower case
    std::unordered_map<std::string, std::shared_ptr<const void>> described;  // by statement text

    sqlite3_stmt* version = nullptr;  // PRAGMA schema_version
    // Statements taken, by the schema they were taken under: one given back after the schema changed is let go.
    uint64_t generation = 0;
    std::unordered_map<sqlite3_stmt*, uint64_t> taken;

    ~Cache() {
        dropIdle();
        sqlite3_finalize(version);
    }
    // The archive's schema now; a change lets go of what was kept of the one before (a statement prepared
    // before a column was added would still describe the old columns until its first step).
    void checkSchema() {
        // The file's data version moves with every commit, of this connection or another: only then can the
        // schema have changed.
        unsigned int data = 0;
        const bool known = sqlite3_file_control(db, "main", SQLITE_FCNTL_DATA_VERSION, &data) == SQLITE_OK;
        if (known && schemaVersion >= 0 && data == dataVersion) return;
        dataVersion = data;
        if (!version && sqlite3_prepare_v2(db, "PRAGMA schema_version", -1, &version, nullptr) != SQLITE_OK) {
            sqlite3_finalize(version);
            version = nullptr;
            dropIdle();
            tables.clear();
            described.clear();
            return;
        }
        int now = -1;
        if (sqlite3_step(version) == SQLITE_ROW) now = sqlite3_column_int(version, 0);
        sqlite3_reset(version);
        if (now == schemaVersion && now >= 0) return;
        dropIdle();
        tables.clear();
        described.clear();
        schemaVersion = now;
    }
    void dropIdle() {
        ++generation;
        for (auto& [text, list] : idle)
            for (sqlite3_stmt* st : list) sqlite3_finalize(st);
        idle.clear();
        idleCount = 0;
    }
};

std::mutex cachesLock;
std::unordered_map<sqlite3*, std::unique_ptr<Cache>>& caches() {
    static std::unordered_map<sqlite3*, std::unique_ptr<Cache>> all;
    return all;
}

Cache* cacheOf(sqlite3* db) {
    std::lock_guard lock(cachesLock);
    auto it = caches().find(db);
    return it == caches().end() ? nullptr : it->second.get();
}

std::string lowerName(const std::string& s) {
    std::string out = s;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::vector<TableColumnInfo> readTableColumns(sqlite3* db, const std::string& table) {
    std::vector<TableColumnInfo> out;
    std::string quoted = "\"";
    for (char c : table) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, ("PRAGMA table_info(" + quoted + "\")").c_str(), -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return out;
    }
    while (sqlite3_step(st) == SQLITE_ROW) {
        TableColumnInfo c;
        c.name = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        if (const unsigned char* t = sqlite3_column_text(st, 2)) c.type = reinterpret_cast<const char*>(t);
        if (const unsigned char* d = sqlite3_column_text(st, 4)) {
            c.defaultText = reinterpret_cast<const char*>(d);
            c.hasDefault = true;
        }
        c.primaryKey = sqlite3_column_int(st, 5);
        out.push_back(std::move(c));
    }
    sqlite3_finalize(st);
    return out;
}

}  // namespace

sqlite3_stmt* takeStatement(sqlite3* db, const std::string& sql) {
    if (Cache* cache = cacheOf(db)) {
        auto it = cache->idle.find(sql);
        if (it != cache->idle.end() && !it->second.empty()) cache->checkSchema();
        it = cache->idle.find(sql);
        if (it != cache->idle.end() && !it->second.empty()) {
            sqlite3_stmt* st = it->second.back();
            it->second.pop_back();
            --cache->idleCount;
            cache->taken[st] = cache->generation;
            return st;
        }
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return nullptr;
    }
    if (Cache* cache = cacheOf(db); cache && st) cache->taken[st] = cache->generation;
    return st;
}

void releaseStatement(sqlite3_stmt* st) {
    if (!st) return;
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    Cache* cache = cacheOf(sqlite3_db_handle(st));
    const char* text = sqlite3_sql(st);
    bool current = false;
    if (cache) {
        auto it = cache->taken.find(st);
        current = it != cache->taken.end() && it->second == cache->generation;
        if (it != cache->taken.end()) cache->taken.erase(it);
    }
    if (!cache || !text || !current) {
        sqlite3_finalize(st);
        return;
    }
    if (cache->idleCount >= kMostIdle) cache->dropIdle();
    cache->idle[text].push_back(st);
    ++cache->idleCount;
}

const std::vector<TableColumnInfo>& tableColumns(sqlite3* db, const std::string& table) {
    Cache* cache = cacheOf(db);
    if (!cache) {
        thread_local std::vector<TableColumnInfo> uncached;
        uncached = readTableColumns(db, table);
        return uncached;
    }
    // Another workstation (or this one) may have changed the tables since they were read.
    cache->checkSchema();
    const std::string key = lowerName(table);
    auto it = cache->tables.find(key);
    if (it == cache->tables.end()) it = cache->tables.emplace(key, readTableColumns(db, table)).first;
    return it->second;
}

std::shared_ptr<const void> describedStatement(sqlite3* db, const std::string& sql) {
    Cache* cache = cacheOf(db);
    if (!cache) return nullptr;
    cache->checkSchema();
    auto it = cache->described.find(sql);
    return it == cache->described.end() ? nullptr : it->second;
}

void keepDescription(sqlite3* db, const std::string& sql, std::shared_ptr<const void> description) {
    Cache* cache = cacheOf(db);
    if (!cache) return;
    // A few hundred statements at most on a screen: beyond, the oldest texts are not worth sorting out.
    if (cache->described.size() >= 4 * kMostIdle) cache->described.clear();
    cache->described[sql] = std::move(description);
}

void schemaChanged(sqlite3* db) {
    if (Cache* cache = cacheOf(db)) {
        cache->dropIdle();
        cache->tables.clear();
        cache->described.clear();
        cache->schemaVersion = -1;
    }
}

void openStatementCache(sqlite3* db) {
    auto cache = std::make_unique<Cache>();
    cache->db = db;
    std::lock_guard lock(cachesLock);
    caches()[db] = std::move(cache);
}

void closeStatementCache(sqlite3* db) {
    std::unique_ptr<Cache> gone;
    {
        std::lock_guard lock(cachesLock);
        auto it = caches().find(db);
        if (it == caches().end()) return;
        gone = std::move(it->second);
        caches().erase(it);
    }
}

}  // namespace db
