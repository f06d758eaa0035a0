/*
 * Runs statements over one MySQL handle and turns the replies into plain C++ values; a failure is
 * told by the return value, with its text kept in errore_. connetti must succeed before esegui or
 * leggi send anything, and testo needs the handle too, because escaping depends on the
 * connection's character set. TransazioneOnline keeps only a reference, so it must end before the
 * connection object does; leaving its scope without a commit rolls the work back.
 */
#include "sync/online_db.h"

#include <mysql.h>

#include <strings.h>

namespace tidewell {

// With two columns of the same name, as a join can give, the first one wins.
std::optional<size_t> Risultato::posizione(const std::string& nome) const {
    for (size_t i = 0; i < colonne.size(); ++i)
        if (strcasecmp(colonne[i].c_str(), nome.c_str()) == 0) return i;
    return std::nullopt;
}

DatabaseOnline::DatabaseOnline() = default;

DatabaseOnline::~DatabaseOnline() { chiudi(); }

// The text is copied at once because the next call on the handle replaces it. Returning false lets
// a caller report and leave in one statement.
bool DatabaseOnline::fallito() {
    errore_ = mysql_ ? mysql_error(mysql_) : "libreria client non inizializzata";
    return false;
}

bool DatabaseOnline::connetti(const ParametriOnline& p) {
    // A second connetti would otherwise leak the handle of the first.
    chiudi();
    mysql_ = mysql_init(nullptr);
    if (!mysql_) {
        errore_ = "memoria insufficiente per la libreria client";
        return false;
    }
    // Options count only between mysql_init and mysql_real_connect, so they must stay above the
    // connect call.
    mysql_options(mysql_, MYSQL_OPT_COMPRESS, nullptr);
    mysql_options(mysql_, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    const unsigned int attesa = 15;
    mysql_options(mysql_, MYSQL_OPT_CONNECT_TIMEOUT, &attesa);
    // TLS is used whenever the server offers it; refused without it only when the setting says so.
    mysql_ssl_set(mysql_, nullptr, nullptr, p.certificatoCa.empty() ? nullptr : p.certificatoCa.c_str(), nullptr,
                  nullptr);
    // Required: the server must offer TLS with a certificate that checks out (against CertificatoCA, else the
    // system's authorities), before the password is sent.
    if (p.tlsObbligatorio || !p.certificatoCa.empty()) {
        const my_bool si = 1;
        mysql_optionsv(mysql_, MYSQL_OPT_SSL_VERIFY_SERVER_CERT, &si);
    }
    if (!mysql_real_connect(mysql_, p.host.c_str(), p.utente.c_str(), p.password.c_str(), p.database.c_str(),
                            p.porta, nullptr, 0))
        return fallito();
    // Set only after the login: a refused connection leaves mysql_ allocated, for fallito to read,
    // until chiudi or the next connetti frees it.
    connesso_ = true;
    return true;
}

bool DatabaseOnline::esegui(const std::string& sql) {
    if (!connesso_) {
        errore_ = "non connesso al database online";
        return false;
    }
    if (mysql_real_query(mysql_, sql.data(), sql.size()) != 0) return fallito();
    // A statement that returns rows anyway has them released.
    if (MYSQL_RES* r = mysql_store_result(mysql_)) mysql_free_result(r);
    return true;
}

std::optional<Risultato> DatabaseOnline::leggi(const std::string& sql) {
    if (!connesso_) {
        errore_ = "non connesso al database online";
        return std::nullopt;
    }
    if (mysql_real_query(mysql_, sql.data(), sql.size()) != 0) {
        fallito();
        return std::nullopt;
    }
    MYSQL_RES* r = mysql_store_result(mysql_);
    if (!r) {
        // No result set has two meanings: with a field count of 0 the statement returns no rows by
        // nature and gives an empty Risultato; otherwise fetching the rows failed.
        if (mysql_field_count(mysql_) != 0) {
            fallito();
            return std::nullopt;
        }
        return Risultato{};
    }
    Risultato risultato;
    const unsigned n = mysql_num_fields(r);
    MYSQL_FIELD* campi = mysql_fetch_fields(r);
    for (unsigned i = 0; i < n; ++i) risultato.colonne.emplace_back(campi[i].name);
    risultato.righe.reserve(mysql_num_rows(r));
    while (MYSQL_ROW riga = mysql_fetch_row(r)) {
        // The lengths hold for the current row only, and they keep values containing zero bytes
        // whole.
        unsigned long* lunghezze = mysql_fetch_lengths(r);
        auto& valori = risultato.righe.emplace_back();
        valori.reserve(n);
        for (unsigned i = 0; i < n; ++i) {
            if (riga[i])
                valori.emplace_back(std::string(riga[i], lunghezze[i]));
            else
                valori.emplace_back(std::nullopt);
        }
    }
    mysql_free_result(r);
    return risultato;
}

std::string DatabaseOnline::testo(const std::string& valore) const {
    // Worst case, each byte becomes two, plus the terminator: a'b has 3 bytes, so 7 are reserved,
    // 4 are used, and the quotes make 6.
    std::string fuori(valore.size() * 2 + 1, '\0');
    const unsigned long n = mysql_real_escape_string(mysql_, fuori.data(), valore.data(), valore.size());
    fuori.resize(n);
    return "'" + fuori + "'";
}

void DatabaseOnline::annulla() {
    // The error of the statement that failed is what the user must read, not this one's.
    const std::string errore = errore_;
    esegui("ROLLBACK");
    errore_ = errore;
}

bool DatabaseOnline::cifrata() const { return connesso_ && mysql_get_ssl_cipher(mysql_) != nullptr; }

void DatabaseOnline::chiudi() {
    if (mysql_) mysql_close(mysql_);
    mysql_ = nullptr;
    connesso_ = false;
}

// When the server refuses the start, aperta_ stays false: commit then returns false and the
// destructor sends nothing.
TransazioneOnline::TransazioneOnline(DatabaseOnline& db) : db_(db) { aperta_ = db_.esegui("START TRANSACTION"); }

TransazioneOnline::~TransazioneOnline() {
    if (!aperta_) return;
    db_.annulla();
}

bool TransazioneOnline::commit() {
    if (!aperta_) return false;
    aperta_ = false;
    return db_.esegui("COMMIT");
}

}  // namespace tidewell
