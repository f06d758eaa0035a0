/*
 * Fills an open archive with the rows that tests of the VAT books need, by writing plain insert
 * statements through one connection. basics() has to run first: it creates the rates and accounts
 * and keeps their ids in the public members, which the caller then puts into the lines of each
 * document. document() and taking() add the movements, and workedQuarter() combines them into one
 * quarter with known totals. Nothing is removed again, so every call adds to what the archive
 * already holds.
 */
#pragma once
// A small archive of documents for the VAT books: rates, accounts and a writer of documents with their lines, as
// the document screens store them.
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/query.h"

namespace vat_fixture {

// One line of a document. The discount is a percentage, and iva and conto are ids of a rate and of
// an account; 0 in either is stored as null, which makes a line without rate or account possible.
struct Line {
    double quantita, prezzo, sconto;
    long long iva;
    double aliquota;
    long long conto;
};

// The kind decides the flags of the document as well as the table its lines go to. The first two
// are stored with Carico true, and the two notes with FattNota true.
enum class Kind { Purchase, SupplierNote, Sale, CustomerNote };

class Archive {
public:
    // The connection is only borrowed and must outlive this object.
    explicit Archive(db::Connection& c) : c_(c) {}

    // Reads the first field of the first row and gives 0 when nothing is found, the same value
    // that a Line takes as "none".
    long long id(const std::string& sql) {
        db::Query q(&c_);
        q.sql.setText(sql);
        q.open();
        return q.isEmpty() ? 0 : q.fields(0).asLargeInt();
    }
    void exec(const std::string& sql) { c_.execute(sql); }

    // Rates 22, 10, 4, N2.1, N2.2 and N4 (exempt); three accounts A, B, C under one grouping and class.
    void basics() {
        // Each entry points to the member that receives its id, so the loop can insert a rate and
        // fill the member in one go. The descriptions must differ, as the id is looked up by them.
        const struct {
            const char* descrizione;
            double iva;
            const char* natura;
            long long* id;
        } rates[] = {{"Iva 22%", 22, "", &iva22},     {"Iva 10%", 10, "", &iva10},
                     {"Iva 4%", 4, "", &iva4},        {"Fuori campo N2.1", 0, "N2.1", &n21},
                     {"Non soggetta N2.2", 0, "N2.2", &n22}, {"Esente N4", 0, "N4", &n4}};
        for (const auto& r : rates) {
            exec("insert into Iva (Descrizione, Iva, Pa_Natura_Codice, Annullato) values ('" +
                 std::string(r.descrizione) + "', " + std::to_string(r.iva) + ", " +
                 (*r.natura ? "'" + std::string(r.natura) + "'" : std::string("null")) + ", false)");
            *r.id = id("select Id from Iva where Descrizione = '" + std::string(r.descrizione) + "'");
        }
        exec("insert into ContabilitaClassi (Descrizione) values ('Economico')");
        // The class, and below it the grouping, is read back without a condition. This holds only
        // while there is one of each, so basics() belongs on an archive without any and is called
        // once.
        exec("insert into ContabilitaRaggruppamenti (Descrizione, Classe_ID) values ('Gestione', " +
             std::to_string(id("select Id from ContabilitaClassi")) + ")");
        const long long g = id("select Id from ContabilitaRaggruppamenti");
        for (const char* a : {"Conto A", "Conto B", "Conto C"})
            exec("insert into ContabilitaConti (Descrizione, Raggruppamento_ID) values ('" + std::string(a) + "', " +
                 std::to_string(g) + ")");
        contoA = id("select ID from ContabilitaConti where Descrizione = 'Conto A'");
        contoB = id("select ID from ContabilitaConti where Descrizione = 'Conto B'");
        contoC = id("select ID from ContabilitaConti where Descrizione = 'Conto C'");
    }

    // A document dated (and registered) on the day (m/d/yyyy with an optional time), with its lines.
    long long document(Kind kind, const std::string& data, const std::vector<Line>& lines, bool split = false,
                       const std::string& registrata = "") {
        const bool carico = kind == Kind::Purchase || kind == Kind::SupplierNote;
        const bool nota = kind == Kind::SupplierNote || kind == Kind::CustomerNote;
        // One running number serves all four kinds, so the first purchase and a sale after it get
        // 1 and 2, not 1 each.
        const int n = ++numero_;
        // The registration date falls back to the document's date and is written only for the
        // supplier's side; for sales and customer notes it is null even if registrata is given.
        exec("insert into fattura (Num, Data, DataRegistrazione, ProgressivoCarico, NumeroCarico, Fornitore, "
             "Cliente, Carico, FattNota, ScissionePagamenti, Storico) values (" +
             std::to_string(n) + ", #" + data + "#, " + (carico ? "#" + (registrata.empty() ? data : registrata) + "#" : "null") +
             ", " + std::to_string(n) + ", 'F" + std::to_string(n) + "', 'Marmi Srl', 'Rossi Mario', " +
             (carico ? "true" : "false") + ", " + (nota ? "true" : "false") + ", " + (split ? "true" : "false") +
             ", false)");
        // The highest ID is taken as the row just inserted, which needs ascending ids and no other
        // writer in between.
        const long long doc = id("select max(ID) from fattura");
        const char* table = kind == Kind::Purchase       ? "Movimenti"
                            : kind == Kind::SupplierNote ? "NotaCreditoCaricoRighe"
                            : kind == Kind::Sale         ? "fattdett"
                                                         : "NotaCreditoRighe";
        // The two kinds of credit note share the key name though their lines lie in different
        // tables.
        const char* key = kind == Kind::Purchase ? "Fattura_ID" : kind == Kind::Sale ? "NumFatt" : "NotaCredito_ID";
        int riga = 0;
        for (const Line& l : lines) {
            // Net amount after the discount: 2 x 60 less 10 % gives 120 x 0.9 = 108. It is stored
            // unrounded by this code, apart from the six decimals of std::to_string.
            const double netto = l.quantita * l.prezzo * (1 - l.sconto / 100);
            ++riga;
            exec(std::string("insert into ") + table + " (" + key +
                 ", NumeroRiga, Descrizione, Um, ValoreUnitario, Sconto, Iva_ID, AliquotaIva, TotaleImponibile, "
                 "ContabilitaConti_ID) values (" +
                 std::to_string(doc) + ", " + std::to_string(riga) + ", 'Riga " + std::to_string(riga) + "', " +
                 std::to_string(l.quantita) + ", " + std::to_string(l.prezzo) + ", " + std::to_string(l.sconto) +
                 ", " + (l.iva ? std::to_string(l.iva) : std::string("null")) + ", " + std::to_string(l.aliquota) +
                 ", " + std::to_string(netto) + ", " + (l.conto ? std::to_string(l.conto) : std::string("null")) +
                 ")");
        }
        return doc;
    }
    // A taking of the cash book.
    void taking(const std::string& data, double entrata, long long iva, double aliquota, double uscita = 0) {
        // The amount is stored as given, VAT included: 122 at 22 % stands for 100 net and 22 tax.
        exec("insert into finanzia (Data, Operazione, Entrata, Uscita, Corrispettivi, Iva_Id, AliquotaIva) values (#" +
             data + "#, 'Corrispettivi', " + std::to_string(entrata) + ", " + std::to_string(uscita) + ", true, " +
             std::to_string(iva) + ", " + std::to_string(aliquota) + ")");
    }

    // The worked quarter (first quarter of 2024), all at 22 % on account A:
    //   purchases 200 + 44, a supplier credit note 50 + 11    -> purchase row 150 / 33
    //   sales 2 x 60 less 10 % = 108 + 23.76, a customer credit note 45 + 9.90 -> sales row 63 / 13.86
    //   takings 122 gross                                     -> takings row 100 / 22
    //   debit 13.86 + 22 = 35.86, credit 33.00
    void workedQuarter() {
        // The ids come from the members, so without basics() before it these lines would be stored
        // with neither rate nor account.
        document(Kind::Purchase, "1/15/2024", {{1, 200, 0, iva22, 22, contoA}});
        document(Kind::SupplierNote, "2/10/2024", {{1, 50, 0, iva22, 22, contoA}});
        document(Kind::Sale, "2/20/2024", {{2, 60, 10, iva22, 22, contoA}});
        document(Kind::CustomerNote, "3/5/2024", {{1, 45, 0, iva22, 22, contoA}});
        // The evening hour on the last day checks that the end of the quarter includes the whole
        // of 31 March.
        taking("3/31/2024 18:30:00", 122, iva22, 22);
    }

    // All of these are 0 until basics() has run.
    long long iva22 = 0, iva10 = 0, iva4 = 0, n21 = 0, n22 = 0, n4 = 0;
    long long contoA = 0, contoB = 0, contoC = 0;

private:
    db::Connection& c_;
    int numero_ = 0;
};

}  // namespace vat_fixture
