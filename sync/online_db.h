#pragma once
// The connection to the firm's online MySQL database, through the MariaDB client library: compressed protocol,
// TLS when the server offers it (required when asked), text in UTF-8 on the wire (the server keeps it in its
// tables' Latin-1), every result fetched whole.
#include <map>
#include <optional>
#include <string>
#include <vector>

struct st_mysql;

namespace tidewell {

struct ParametriOnline {
    std::string host;
    std::string utente;
    std::string password;
    std::string database;
    unsigned porta = 0;         // 0: the client library's default port
    bool tlsObbligatorio = false;
    std::string certificatoCa;  // when set, the server's certificate is checked against it
};

// One result, every column as text or NULL.
struct Risultato {
    std::vector<std::string> colonne;
    std::vector<std::vector<std::optional<std::string>>> righe;
    // The position of a column by name (case-insensitive); nullopt when the result has none.
    std::optional<size_t> posizione(const std::string& nome) const;
};

class DatabaseOnline {
public:
    DatabaseOnline();
    ~DatabaseOnline();
    DatabaseOnline(const DatabaseOnline&) = delete;
    DatabaseOnline& operator=(const DatabaseOnline&) = delete;

    // False with errore() set when the server cannot be reached or refuses the login.
    bool connetti(const ParametriOnline& parametri);
    bool connesso() const { return connesso_; }
    // Runs one statement; false with errore() set when the server refuses it.
    bool esegui(const std::string& sql);
    // Runs a statement that returns rows; nothing, with errore() set, when it is refused.
    std::optional<Risultato> leggi(const std::string& sql);
    // The value between apostrophes, escaped for this connection.
    std::string testo(const std::string& valore) const;
    const std::string& errore() const { return errore_; }
    // ROLLBACK, keeping the error of the statement that failed before it.
    void annulla();
    // Whether the connection runs over TLS.
    bool cifrata() const;
    void chiudi();

private:
    bool fallito();
    st_mysql* mysql_ = nullptr;
    bool connesso_ = false;
    std::string errore_;
};

// START TRANSACTION for the length of a scope: ROLLBACK unless commit() was accepted. On a table without
// transactions (MyISAM) each statement stands on its own whatever this does.
class TransazioneOnline {
public:
    explicit TransazioneOnline(DatabaseOnline& db);
    ~TransazioneOnline();
    bool aperta() const { return aperta_; }
    bool commit();

private:
    DatabaseOnline& db_;
    bool aperta_ = false;
};

}  // namespace tidewell
