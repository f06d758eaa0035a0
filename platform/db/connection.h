#pragma once
// A connection to an archive, opened from a Jet/ADO connection string:
//   Provider=Microsoft.Jet.OLEDB.4.0;User ID=…;Password=…;Data Source=<archive>;Mode=Share Deny None;
//   Jet OLEDB:System database=<folder>/kyv.mdw;…
// The Jet provider selects the SQLite driver; the workgroup account is checked against the workgroup file.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace db {

struct ConnectionSettings {
    std::string provider;
    std::string dataSource;      // the archive file
    std::string userId;
    std::string password;
    std::string systemDatabase;  // the workgroup file
    std::map<std::string, std::string> options;  // every item, key in lower case, as written
};

// Splits "Key=Value;Key2=Value2"; values may be quoted with " or '. Throws DatabaseError on a malformed item.
ConnectionSettings parseConnectionString(std::string_view text);
// A value as an item of a connection string, so that parseConnectionString gives it back as it is: quoted
// with " (doubled inside) when it holds ";", a quote, or blanks at either end; otherwise unchanged.
//   "Data Source=" + quoteConnectionValue(path)
std::string quoteConnectionValue(std::string_view value);

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    std::string connectionString;
    bool loginPrompt = false;

    // Opens the archive named by the connection string. Throws DatabaseError with a clear message when the
    // provider is unknown, the archive or the workgroup file is missing, or the account is refused.
    void open();
    void close();
    bool connected() const;

    // Runs one Jet statement that returns no rows; returns the rows affected.
    int execute(std::string_view jetSql);
    // … with the values of its parameters bound to it (platform/db/parameters.h).
    int execute(std::string_view jetSql, const class Parameters& parameters);
    // The key of this connection's last inserted row (what "SELECT @@IDENTITY" reads).
    long long lastInsertId() const;

    // Transactions. The outermost begin takes the archive's write lock at once, so that two workstations never
    // read the same last number and both write it; a begin inside it opens a part that a rollback undoes alone.
    // Each begin is ended by one commit or one rollback, innermost first. Queries keep the rows they read: after
    // a rollback, requery what must show the archive again. Closing the connection rolls back what is open.
    void beginTransaction();
    void commit();
    void rollback();
    int transactionDepth() const { return depth_; }

    // For the driver and the queries of this layer.
    sqlite3* handle() const { return db_; }
    const ConnectionSettings& settings() const { return settings_; }

    // Queries register themselves so that closing the connection closes them.
    void attach(class Query* q);
    void detach(class Query* q);

private:
    sqlite3* db_ = nullptr;
    ConnectionSettings settings_;
    std::vector<class Query*> queries_;
    int depth_ = 0;
};

// A transaction for the length of a scope: rolled back when the scope is left without commit(), an exception
// included.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Connection& connection_;
    int depth_;
    bool open_ = true;
};

}  // namespace db
