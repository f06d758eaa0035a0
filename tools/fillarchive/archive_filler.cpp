/*
 * Copies an archive and fills the copy with generated customers, invoices, instalments and invoice
 * lines. fillCopy drives the work: it drops the indexes and count triggers of the four filled
 * tables, writes the customers, then the documents that refer to them, and puts back what it
 * dropped before counting and analysing. Archive holds the SQLite connection and its prepared
 * statements, and Row binds one record's values by position. A single random generator passes
 * through both fill functions, so an extra draw anywhere changes the data that follows.
 */
#include "tools/fillarchive/archive_filler.h"

#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/db/schema.h"
#include "platform/db/sqlite_functions.h"
#include "platform/os/datetime.h"

namespace fillarchive {
namespace {

// A pick takes one draw whatever the length of the list, so adding a surname changes the names
// that come out but not the other columns. The apostrophe in D'Angelo needs no escaping because
// values are bound, not pasted into the SQL.
const char* const kSurnames[] = {"Rossi",   "Russo",   "Ferrari", "Esposito", "Bianchi", "Romano",  "Colombo",
                                 "Ricci",   "Marino",  "Greco",   "Bruno",    "Gallo",   "Conti",   "De Luca",
                                 "Mancini", "Costa",   "Giordano", "Rizzo",   "Lombardi", "Moretti", "Barbieri",
                                 "Fontana", "Santoro", "Mariani", "Rinaldi",  "Caruso",  "Ferrara", "Galli",
                                 "Martini", "Leone",   "Longo",   "Gentile",  "Martinelli", "Vitale", "Lombardo",
                                 "Serra",   "Coppola", "De Santis", "D'Angelo", "Marchetti", "Parisi", "Villa"};
const char* const kNames[] = {"Mario", "Giulia", "Luca", "Francesca", "Marco", "Chiara", "Andrea", "Sara",
                              "Paolo", "Anna",   "Giuseppe", "Elena", "Roberto", "Laura", "Stefano", "Rosa"};
// Name, province and cap are picked together as one row, so they agree with each other. The cap is
// text because some begin with zero, such as 00100.
const struct Town {
    const char* name;
    const char* province;
    const char* cap;
} kTowns[] = {{"Roma", "RM", "00100"},      {"Milano", "MI", "20100"},    {"Napoli", "NA", "80100"},
              {"Torino", "TO", "10100"},    {"Palermo", "PA", "90100"},   {"Genova", "GE", "16100"},
              {"Bologna", "BO", "40100"},   {"Firenze", "FI", "50100"},   {"Bari", "BA", "70100"},
              {"Catania", "CT", "95100"},   {"Forlì", "FC", "47121"},     {"Città di Castello", "PG", "06012"},
              {"Cesena", "FC", "47521"},    {"Rimini", "RN", "47921"},    {"Ravenna", "RA", "48121"},
              {"Perugia", "PG", "06121"},   {"L'Aquila", "AQ", "67100"},  {"Pesaro", "PU", "61121"},
              {"Ancona", "AN", "60121"},    {"Verona", "VR", "37121"},    {"Padova", "PD", "35121"},
              {"Trieste", "TS", "34121"},   {"Brescia", "BS", "25121"},   {"Parma", "PR", "43121"},
              {"Modena", "MO", "41121"},    {"Reggio Emilia", "RE", "42121"}, {"Livorno", "LI", "57121"},
              {"Cagliari", "CA", "09121"},  {"Foggia", "FG", "71121"},    {"Salerno", "SA", "84121"}};
const char* const kArticles[] = {"Lapide in marmo", "Cofano in noce", "Trasporto salma", "Fiori composizione",
                                 "Lumino votivo", "Epigrafe incisa", "Servizio funebre", "Pratiche comunali"};

// Owns the connection and the statements made through prepare. Failures of exec, prepare and step
// become std::runtime_error carrying SQLite's message.
class Archive {
public:
    // Opened without the create flag, so a wrong path is an error and does not leave a new empty
    // database behind.
    explicit Archive(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open " + path + ": " + sqlite3_errmsg(db_));
        db::registerJetFunctions(db_);  // the text columns' collation, which their indexes need
    }
    // The statements go first: sqlite3_close refuses to close a connection that still has
    // unfinalized ones.
    ~Archive() {
        for (sqlite3_stmt* st : statements_) sqlite3_finalize(st);
        sqlite3_close(db_);
    }
    void exec(const std::string& sql) {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            // Copied into a string before the next line frees SQLite's buffer. The message can be
            // null, hence the second source.
            const std::string why = message ? message : sqlite3_errmsg(db_);
            sqlite3_free(message);
            throw std::runtime_error(why + " in " + sql.substr(0, 200));
        }
    }
    // The returned statement stays owned by this Archive: callers reuse it but must not finalize
    // it.
    sqlite3_stmt* prepare(const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + " in " + sql);
        statements_.push_back(st);
        return st;
    }
    // Gathers the first column of the whole result before returning, so a caller can loop over the
    // names and drop those same objects. The column must not be NULL, since its pointer goes
    // straight into a std::string; this is one reason the index queries ask for sql IS NOT NULL.
    std::vector<std::string> column(const std::string& sql) {
        sqlite3_stmt* st = prepare(sql);
        std::vector<std::string> out;
        while (sqlite3_step(st) == SQLITE_ROW) out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        // Ends the read; a SELECT left open would block a later DROP.
        sqlite3_reset(st);
        return out;
    }
    // For statements that return no rows. Reset makes the statement ready for the next record, and
    // clearing the bindings turns a value left unbound next time into NULL instead of the previous
    // record's.
    void step(sqlite3_stmt* st) {
        if (sqlite3_step(st) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }

private:
    sqlite3* db_ = nullptr;
    std::vector<sqlite3_stmt*> statements_;
};

// Binds the values in order.
class Row {
public:
    explicit Row(sqlite3_stmt* st) : st_(st) {}
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once. Most callers pass temporaries that are
    // gone before the statement is stepped.
    Row& text(const std::string& s) {
        sqlite3_bind_text(st_, ++i_, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Row& integer(long long v) {
        sqlite3_bind_int64(st_, ++i_, v);
        return *this;
    }
    Row& real(double v) {
        sqlite3_bind_double(st_, ++i_, v);
        return *this;
    }
    Row& date(os::DateTime d) { return text(os::toIso(d)); }
    // Uses up a position like the other binders, so the values after it still meet their columns.
    Row& null() {
        sqlite3_bind_null(st_, ++i_);
        return *this;
    }

private:
    sqlite3_stmt* st_;
    // Raised before each bind because SQLite numbers parameters from 1. A record therefore needs a
    // new Row.
    int i_ = 0;
};

// For table t and columns a, b this gives INSERT INTO t (a, b) VALUES (?, ?). Names go in
// unquoted, so they must be plain identifiers.
std::string insert(const std::string& table, const std::vector<std::string>& columns) {
    std::string names, marks;
    for (const std::string& c : columns) {
        names += (names.empty() ? "" : ", ") + c;
        marks += marks.empty() ? "?" : ", ?";
    }
    return "INSERT INTO " + table + " (" + names + ") VALUES (" + marks + ")";
}

// Built as text so that leading zeros stay; takes n draws.
std::string digits(std::mt19937& rng, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>('0' + rng() % 10);
    return s;
}

// Rounds to two decimals by adding a half and cutting off: 12.346 becomes 1235.1, then 1235, then
// 12.35. The cut goes towards zero, so this is right only for amounts not below zero, which is
// what the callers pass.
double cents(double v) { return static_cast<double>(static_cast<long long>(v * 100 + 0.5)) / 100; }

void fillCustomers(Archive& a, int count, std::mt19937& rng, std::vector<std::string>& names) {
    // The order of this list is the order of the Row chain below. A column added, removed or moved
    // here needs the same change there, as nothing but position ties them.
    sqlite3_stmt* st = a.prepare(insert(
        "Clienti", {"Codice", "NominativoVisualizzato", "NominativoDocumenti", "Cliente", "Cognome", "Nome", "IdPaese",
                    "Iva", "CodFiscale", "Telefono", "Fax", "Cellulare", "EMail", "Pec", "Via", "Numero", "Citta", "Cap",
                    "Provincia", "Sede_Nazione", "Note", "Categoria_ID", "NumeroColore", "Pagamento_ID", "Sconto",
                    "SaldoInizioAnno", "DataNascita", "Comune_id", "Annullato", "PrivacyFirmata", "ScissionePagamenti",
                    "PubblicaAmministrazione"}));
    names.reserve(count);
    for (int i = 1; i <= count; ++i) {
        const std::string surname = kSurnames[rng() % std::size(kSurnames)];
        const std::string name = kNames[rng() % std::size(kNames)];
        // About one customer in five. The flag keeps the record consistent: a firm has no Nome,
        // gets a numeric CodFiscale and a Pec address, and only a firm can be marked
        // PubblicaAmministrazione, one in twenty of them.
        const bool firm = rng() % 5 == 0;
        // The closing number keeps names distinct, since 42 surnames and 16 names give only 672
        // pairs: Rossi Mario 7, or Rossi Srl 7 for a firm.
        const std::string shown = firm ? surname + " " + (rng() % 2 ? "Srl" : "& C. Snc") + " " + std::to_string(i)
                                       : surname + " " + name + " " + std::to_string(i);
        const Town& town = kTowns[rng() % std::size(kTowns)];
        Row(st)
            .text(std::to_string(i))
            .text(shown)
            .text(shown)
            .text(shown)
            .text(surname)
            .text(firm ? "" : name)
            .text("IT")
            .text(digits(rng, 11))
            .text(firm ? digits(rng, 11) : "RSSMRA80A01H501U")
            .text("0" + digits(rng, 2) + " " + digits(rng, 6))
            .text(rng() % 4 ? "" : "0" + digits(rng, 2) + " " + digits(rng, 6))
            .text("3" + digits(rng, 2) + " " + digits(rng, 7))
            .text("cliente" + std::to_string(i) + "@esempio.it")
            .text(firm ? "cliente" + std::to_string(i) + "@pec.esempio.it" : "")
            .text("Via Garibaldi")
            .text(std::to_string(1 + rng() % 200))
            .text(town.name)
            .text(town.cap)
            .text(town.province)
            .text("IT")
            .text(rng() % 10 ? "" : "Paga a 30 giorni; chiamare prima della consegna.")
            .integer(1 + rng() % 8)
            .integer(16777215)
            .integer(1 + rng() % 5)
            .real(rng() % 4 ? 0 : 5)
            .real(0)
            .date(os::DateTime(20000.0 + rng() % 20000))
            .integer(1 + rng() % 7896)
            .integer(rng() % 50 == 0)
            .integer(rng() % 2)
            .integer(0)
            .integer(firm && rng() % 20 == 0);
        a.step(st);
        // Customer i ends up at names[i - 1]; fillDocuments counts on this to write a matching
        // number and name.
        names.push_back(shown);
    }
}

// Invoices in date order over ten years, to today; each with one instalment and its lines.
void fillDocuments(Archive& a, const Sizes& sizes, const std::vector<std::string>& customers, std::mt19937& rng) {
    // The three statements are prepared once and reused for each record. Their column lists match
    // the binds below by position, as in fillCustomers.
    sqlite3_stmt* invoice = a.prepare(insert(
        "fattura", {"Data", "Num", "Cliente_ID", "Cliente", "Banca_ID", "ModPagamento_Id", "TotImponibile", "TotImposta",
                    "TotFattura", "NonNumerare", "Carico", "FattNota", "Storico", "Annullato", "Fornitore_ID",
                    "Fornitore", "NumeroCarico", "ProgressivoCarico", "DataRegistrazione", "DatiGenerali_Divisa"}));
    sqlite3_stmt* instalment = a.prepare(insert(
        "FatturaScadenze", {"Fattura_ID", "Tipo", "Numero", "Operazione", "DataScadenza", "Importo", "Pagato",
                            "DataPagamento", "ModPagamento_Id", "Banca_ID", "Cliente_id", "Fornitore_id", "Annullato"}));
    sqlite3_stmt* line = a.prepare(insert(
        "fattdett", {"Descrizione", "NumFatt", "NumeroRiga", "Data", "Codice", "Um", "ValoreUnitario", "Sconto",
                     "AliquotaIva", "Iva_Id", "TotaleImponibile", "ValoreTotale", "TipoRiga", "Storico", "Annullato"}));
    const os::DateTime today = os::today();
    const int year = os::decode(today).year;
    // Nine years back from 1 January of the current year makes ten calendar years, the last one
    // partial: in 2024 the first day is 1 January 2015.
    const double first = os::encodeDate(year - 9, 1, 1).value, span = today.value - first;
    const double historyEnd = os::encodeDate(year, 1, 1).value;
    std::vector<int> numbers(4, 0);  // per kind, within the year
    int numberYear = year - 9, progressive = 0;
    for (int i = 1; i <= sizes.invoices; ++i) {
        // Spreads the invoices evenly: with 10 over 3650 days, the first falls on day 0, the
        // second on day 365, the last on day 3285. The floor keeps whole days, and an hour from 9
        // to 16 is added as a fraction of a day. Days never go backwards, though hours within one
        // day may.
        const os::DateTime date(std::floor(first + span * (i - 1) / std::max(1, sizes.invoices)) + (9 + rng() % 8) / 24.0);
        const int y = os::decode(date).year;
        // Numbering restarts with each year. One comparison is enough because the dates come in
        // year order.
        if (y != numberYear) {
            numberYear = y;
            std::fill(numbers.begin(), numbers.end(), 0);
            progressive = 0;
        }
        const int r = static_cast<int>(rng() % 100);
        // Out of 100 draws: 0 to 74 are sales, 75 to 79 credit notes, 80 to 96 purchases and 97 to
        // 99 supplier credits.
        const int kind = r < 75 ? 0 : r < 80 ? 1 : r < 97 ? 2 : 3;  // sale, credit note, purchase, supplier credit
        const bool purchase = kind >= 2, credit = kind == 1 || kind == 3;
        // From 1 to the number of customers, or 0 when there are none, which also avoids a
        // remainder by zero. Purchases draw one too but do not store it.
        const int customer = customers.empty() ? 0 : 1 + static_cast<int>(rng() % customers.size());
        // Net runs from 20.00 to 2019.99. Tax is rounded by itself, so the total is the sum of two
        // amounts already in cents: 100.00 gives 22.00 and 122.00.
        const double net = cents(20 + (rng() % 200000) / 100.0), tax = cents(net * 0.22);
        const os::DateTime registered(date.value + 3);
        // A purchase is judged by its registration, three days after its date: one dated 30
        // December last year is registered on 2 January and is not yet history, while a sale of
        // that day is.
        const bool history = (purchase ? registered.value : date.value) < historyEnd;
        Row row(invoice);
        // Each kind has its own series. The increment happens here, and the instalment's
        // description reads the same number later.
        row.date(date).integer(++numbers[kind]);
        // Both branches bind two values, and the supplier branches below five each, to keep the
        // later columns in place.
        if (purchase) row.null().null();
        else row.integer(customer).text(customers.empty() ? "" : customers[customer - 1]);
        row.integer(1 + rng() % 3).integer(1 + rng() % 5).real(net).real(tax).real(net + tax).integer(0);
        row.integer(purchase).integer(credit).integer(history).integer(0);
        const int supplier = 1 + static_cast<int>(rng() % 300);
        if (purchase)
            row.integer(supplier)
                .text("Fornitore " + std::to_string(supplier))
                .text(std::to_string(100 + rng() % 9000))
                .integer(++progressive)
                .date(registered);
        else
            row.null().null().null().null().null();
        row.text("EUR");
        a.step(invoice);

        const os::DateTime due(std::floor(date.value) + 30);
        // Paid once the due date is more than 30 days past, so roughly when the invoice is over 60
        // days old. If today is day 1000, an invoice of day 930 is due on 960 and paid; one of day
        // 940 is due on 970 and still open.
        const bool paid = due.value < today.value - 30;
        Row rate(instalment);
        // Instalments and lines refer to their invoice by the loop counter, not by an id read
        // back, so the i-th invoice inserted must receive id i.
        rate.integer(i)
            .text(kind == 0 ? "F" : kind == 1 ? "N" : kind == 2 ? "C" : "B")
            .integer(1)
            .text(std::string(credit ? "Nota di credito" : "Fattura") + " n. " + std::to_string(numbers[kind]))
            .date(due)
            .real(net + tax)
            .integer(paid);
        if (paid) rate.date(due);
        else rate.null();
        rate.integer(1 + rng() % 5).integer(1 + rng() % 3);
        if (purchase) rate.null().integer(supplier);
        else rate.integer(customer).null();
        rate.integer(0);
        a.step(instalment);

        for (int k = 1; k <= sizes.linesEach; ++k) {
            // Lines draw their own quantity, 1 to 5, and price, 10.00 to 509.99, independently of
            // the invoice's net. Three at 12.50 store 37.50 and, with tax, 45.75.
            const double quantity = 1 + rng() % 5, price = cents(10 + (rng() % 50000) / 100.0);
            Row(line)
                .text(kArticles[rng() % std::size(kArticles)])
                .integer(i)
                .integer(k)
                .date(date)
                .text("ART" + std::to_string(rng() % 500))
                .real(quantity)
                .real(price)
                .real(0)
                .real(22)
                .integer(1)
                .real(cents(quantity * price))
                .real(cents(quantity * price * 1.22))
                .text("A")
                .integer(history)
                .integer(0);
            a.step(line);
        }
    }
}

}  // namespace

void fillCopy(const std::string& source, const std::string& target, const Sizes& sizes) {
    namespace fs = std::filesystem;
    // Checked before anything is copied. A run that fails later leaves its target on disk, so that
    // file has to be removed before trying again.
    if (fs::exists(target)) throw std::runtime_error(target + " exists already");
    fs::copy_file(source, target);
    Archive a(target);
    // A copy for trying: no journal needed while it is filled.
    a.exec("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA cache_size = -262144");
    a.exec("BEGIN");
    // Rows first, indexes after: each index is then made in one sort.
    const std::string tables = "('Clienti', 'fattura', 'FatturaScadenze', 'fattdett')";
    // The CREATE texts must be read before the drops, which erase them from sqlite_master. Indexes
    // with NULL sql are those SQLite makes itself for UNIQUE and PRIMARY KEY; they cannot be
    // dropped and stay in use.
    const std::vector<std::string> indexes =
        a.column("SELECT sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL AND tbl_name IN " + tables);
    for (const std::string& name :
         a.column("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL AND tbl_name IN " + tables))
        a.exec("DROP INDEX \"" + name + "\"");
    // The kept counts likewise: counted once at the end instead of one write per row.
    const std::string countTriggers = " FROM sqlite_master WHERE type = 'trigger' AND substr(name, 1, " +
                                      std::to_string(std::strlen(db::kCountTriggerPrefix)) + ") = '" +
                                      db::kCountTriggerPrefix + "' AND tbl_name IN " + tables;
    // Saved before dropping, like the index texts. Only triggers whose name starts with the prefix
    // are taken; others on these tables stay and fire during the fill.
    const std::vector<std::string> triggers = a.column("SELECT sql" + countTriggers);
    for (const std::string& name : a.column("SELECT name" + countTriggers)) a.exec("DROP TRIGGER \"" + name + "\"");
    // A fixed seed, so that repeated runs of the same build with the same sizes draw the same
    // customers. Invoice dates still move with today's date.
    std::mt19937 rng(20240305);
    std::vector<std::string> customers;
    fillCustomers(a, sizes.customers, rng, customers);
    fillDocuments(a, sizes, customers, rng);
    // Has to come before ANALYZE, which gathers statistics for the indexes that exist at that
    // moment.
    for (const std::string& sql : indexes) a.exec(sql);
    // Only after the last row is in, otherwise the triggers would run for each insert.
    for (const std::string& sql : triggers) a.exec(sql);
    const std::string counts = db::kCountsTable;
    // Looked up first because preparing a SELECT on a table that does not exist throws.
    if (!a.column("SELECT name FROM sqlite_master WHERE type = 'table' AND name = '" + counts + "'").empty()) {
        // The three lists are read separately in the same order, so position i means the same
        // record in each. This relies on name being distinct.
        const std::vector<std::string> names = a.column("SELECT name FROM " + counts + " ORDER BY name");
        const std::vector<std::string> counted = a.column("SELECT tbl FROM " + counts + " ORDER BY name");
        const std::vector<std::string> conditions = a.column("SELECT condition FROM " + counts + " ORDER BY name");
        for (size_t i = 0; i < names.size(); ++i)
            a.exec("UPDATE " + counts + " SET n = (SELECT count(*) FROM \"" + counted[i] + "\" WHERE " +
                   conditions[i] + ") WHERE name = '" + names[i] + "'");
    }
    // Counted in full: statistics from a sample make each value of a Yes/No column seem to hold a few rows.
    a.exec("ANALYZE");
    a.exec(std::string("CREATE TABLE IF NOT EXISTS ") + db::kStatisticsTable + " (counted TEXT)");
    a.exec("COMMIT");
}

}  // namespace fillarchive
