/*
 * Builds a temporary SQLite file from table declarations and answers questions about it over one
 * raw connection. The constructor fills the registry, creates the file in a new folder and then
 * opens it; the destructor closes the connection and removes the folder. prepares, preparesJet and
 * exec return error text, while scalar, tableNames and columnNames go through Statement, which
 * throws when the SQL does not compile.
 */
#include "support/declared_archive.h"

#include <stdexcept>
#include <unistd.h>
#include <utility>

#include "platform/db/jet_sql.h"
#include "platform/db/sqlite_functions.h"

namespace testing_support {
namespace {

// A prepared statement that finalizes itself.
class Statement {
public:
    Statement(sqlite3* db, const std::string& sql) {
        // On failure SQLite leaves st_ null, so nothing leaks although the destructor does not run
        // after this throw.
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st_, nullptr) != SQLITE_OK)
            throw std::runtime_error(sql + ": " + sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(st_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return st_; }

private:
    sqlite3_stmt* st_ = nullptr;
};

}  // namespace

DeclaredArchive::DeclaredArchive(Declare declare, std::vector<db::TableDef> standIns, const std::string& fileName) {
    declare(schema_);
    for (db::TableDef& table : standIns) schema_.add(std::move(table));
    std::string pattern = (std::filesystem::temp_directory_path() / "archivio-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    folder_ = pattern;
    const std::string path = (folder_ / fileName).string();
    db::createArchive(path, schema_);
    // Without SQLITE_OPEN_CREATE a missing file is an error rather than a new empty database. The
    // destructor does not run when the constructor throws, so the handle and the folder are
    // released here.
    if (sqlite3_open_v2(path.c_str(), &handle_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(handle_);
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        throw std::runtime_error("cannot open " + path);
    }
    // SQL functions belong to one connection, so statements that use them prepare on this handle
    // only after this call.
    db::registerJetFunctions(handle_);
}

DeclaredArchive::~DeclaredArchive() {
    sqlite3_close(handle_);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

std::string DeclaredArchive::prepares(const std::string& sql) const {
    sqlite3_stmt* st = nullptr;
    const int rc = sqlite3_prepare_v2(handle_, sql.c_str(), -1, &st, nullptr);
    // The message is copied before the finalize, since later calls on the connection may overwrite
    // it.
    std::string error = rc == SQLITE_OK ? "" : sqlite3_errmsg(handle_);
    sqlite3_finalize(st);
    return error;
}

std::string DeclaredArchive::preparesJet(const std::string& jet) const {
    std::string sql;
    try {
        sql = db::translateJet(jet);
    } catch (const std::exception& e) {
        return e.what();
    }
    return prepares(sql);
}

std::string DeclaredArchive::exec(const std::string& sql) const {
    return sqlite3_exec(handle_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK ? "" : sqlite3_errmsg(handle_);
}

std::string DeclaredArchive::scalar(const std::string& sql) const {
    const Statement st(handle_, sql);
    if (sqlite3_step(st.get()) != SQLITE_ROW || !sqlite3_column_text(st.get(), 0)) return "";
    return reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
}

std::set<std::string> DeclaredArchive::tableNames() const {
    const Statement st(handle_, "SELECT name FROM sqlite_master WHERE type = 'table'");
    std::set<std::string> names;
    while (sqlite3_step(st.get()) == SQLITE_ROW)
        names.insert(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0)));
    return names;
}

std::vector<std::string> DeclaredArchive::columnNames(const std::string& table) const {
    // The statement is never stepped: its column names are known once it is prepared, so an empty
    // table works too.
    const Statement st(handle_, "select * from " + table);
    std::vector<std::string> names;
    for (int i = 0; i < sqlite3_column_count(st.get()); ++i) names.emplace_back(sqlite3_column_name(st.get(), i));
    return names;
}

}  // namespace testing_support
