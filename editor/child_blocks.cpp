/*
 * Drives the add, modify and delete steps for the repeated blocks of an invoice from one table of
 * definitions, so a block differs from the next by its data and not by its code. The definitions
 * hold pointers to members of the data module, which become real queries through the global
 * form_DB when a step runs. The steps therefore act on whatever row those queries stand on, and
 * the invoice is the current row of TablePA_Body. An add commits its row first and then goes
 * through the modify step to open the detail window. Line numbering, reference clean-up and the
 * VAT summary work on a connection and an invoice key passed in.
 */
#include "editor/child_blocks.h"

#include <cmath>
#include <map>
#include <stdexcept>
#include <tuple>

#include "editor/Tform_DB.h"
#include "editor/detail_forms.h"
#include "platform/db/connection.h"
#include "platform/os/datetime.h"
#include "platform/ui/application.h"
#include "shared/money.h"
#include "shared/record_defaults.h"
#include "shared/record_persistence.h"

namespace billora {

namespace {

// The three tables of a line's own rows (codes, discounts, other data) share this key column. The
// modify and delete steps put it into their SQL, so it must match the column name exactly.
const char* const lineaChiave = "PA_FE_Body_DatiBeniServizi_DettaglioLinee_Id";

// The blocks whose rows point at invoice lines by number.
const char* const conRiferimenti[] = {"PA_FE_Body_DatiOrdineAcquisto", "PA_FE_Body_DatiContratto",
                                      "PA_FE_Body_DatiConvenzione",    "PA_FE_Body_DatiRicezione",
                                      "PA_FE_Body_DatiFattureCollegate", "PA_FE_Body_DatiDDT"};

void oggi(db::Query& riga, const char* colonna) { riga.fieldByName(colonna).setValue(db::Value(os::today())); }

// The parent key is derived from the table name: "PA_FE_Body_DatiDDT_Riferimenti" loses its suffix
// and becomes "PA_FE_Body_DatiDDT_Id". The name passed in must therefore end in "_Riferimenti",
// and the rows are read in line-number order.
RigheFiglie riferimenti(const char* tabella, db::Query Tform_DB::*query) {
    const std::string t = tabella;
    return {query, t, t.substr(0, t.size() - std::string("_Riferimenti").size()) + "_Id", "RiferimentoNumeroLinea"};
}

// A flag that a block does not set keeps the default of the struct. The name in `dettaglio` must
// be the one findForm knows: with another name the add still stores its row, but no window opens.
std::vector<DefinizioneBlocco> definizioni() {
    using T = Tform_DB;
    // Five document blocks differ only in names and queries, so one builder makes them: each has
    // one table of line references, starts with today's date in "Data" and opens its window
    // already marked as modified.
    auto documento = [](const char* tabella, db::Query T::*q, const char* domanda, const char* figlia,
                        db::Query T::*qf, const char* dettaglio) {
        DefinizioneBlocco b{tabella, q, domanda, {riferimenti(figlia, qf)}};
        b.segnaModificato = true;
        b.predefiniti = [](db::Query& r, db::Query&) { oggi(r, "Data"); };
        b.dettaglio = dettaglio;
        return b;
    };
    std::vector<DefinizioneBlocco> v;
    {
        DefinizioneBlocco b{"PA_FE_Body_ScontoMaggiorazione", &T::TablePA_FE_Body_ScontoMaggiorazione,
                            "Sei sicuro di voler eliminare il Record dello Sconto - Maggiorazione ?"};
        b.togliFiltro = b.segnaModificato = true;
        b.predefiniti = [](db::Query& r, db::Query&) { r.fieldByName("Percentuale").setAsFloat(0); };
        b.dettaglio = "frmModifica_PA_Body_ScontoMaggiorazione";
        v.push_back(b);
    }
    {
        DefinizioneBlocco b{"PA_FE_Body_DatiCassaPrevidenziale", &T::TablePA_FE_Body_DatiCassaPrevidenziale,
                            "Sei sicuro di voler eliminare il Record della cassa previdenziale ?"};
        // With personalizzazioni set, the add step runs the installation's defaults after the zero
        // given here, so they can replace it.
        b.togliFiltro = b.segnaModificato = b.personalizzazioni = true;
        b.predefiniti = [](db::Query& r, db::Query&) { r.fieldByName("AlCassa").setAsFloat(0); };
        b.dettaglio = "frmModifica_PA_Body_CassaPrevidenziale";
        v.push_back(b);
    }
    {
        DefinizioneBlocco b{"PA_FE_Body_Causali", &T::TablePA_FE_Body_Causale,
                            "Sei sicuro di voler eliminare il Record della causale ?"};
        b.togliFiltro = b.segnaModificato = true;
        b.dettaglio = "frmModifica_PA_Body_Causali";
        b.ordinabile = false;  // the grid sorts its own query
        v.push_back(b);
    }
    {
        DefinizioneBlocco b{"PA_FE_Body_DatiRitenuta", &T::TablePA_FE_Body_DatiRitenuta,
                            "Sei sicuro di voler eliminare il Record della ritenuta ?"};
        b.togliFiltro = b.segnaModificato = b.personalizzazioni = true;
        b.predefiniti = [](db::Query& r, db::Query&) { r.fieldByName("ImportoRitenuta").setAsFloat(0); };
        b.dettaglio = "frmModifica_PA_Body_DatiRitenuta";
        b.doppioClic = false;
        v.push_back(b);
    }
    {
        // These three child tables are reloaded when the line is opened and emptied when it is
        // deleted. A new child table of the line has to be listed here, or its rows would stay
        // behind after a delete.
        DefinizioneBlocco b{"PA_FE_Body_DatiBeniServizi_DettaglioLinee",
                            &T::TablePA_FE_Body_DatiBeniServizi_DettaglioLinee,
                            "Sei sicuro di voler eliminare il Record del dettaglio ?",
                            {{&T::TablePA_FE_Body_DatiBeniServizi_DettaglioLinee_Altro,
                              "PA_FE_Body_DatiBeniServizi_DettaglioLinee_Altro", lineaChiave, "TipoDato"},
                             {&T::TablePA_FE_Body_DatiBeniServizi_DettaglioLinee_Codici,
                              "PA_FE_Body_DatiBeniServizi_DettaglioLinee_Codici", lineaChiave, "CodiceTipo"},
                             {&T::TablePA_FE_Body_DatiBeniServizi_DettaglioLinee_Sconto,
                              "PA_FE_Body_DatiBeniServizi_DettaglioLinee_Sconto", lineaChiave, "Tipo"}}};
        // The line number is set by the add step itself, in the transaction that reads the highest.
        b.predefiniti = [](db::Query& r, db::Query&) { r.fieldByName("Quantita").setAsFloat(1); };
        b.dettaglio = "frmModifica_PA_Body_DatiBeniServizi_DettaglioLinee";
        v.push_back(b);
    }
    {
        DefinizioneBlocco b{"PA_FE_Body_DatiBeniServizi_DatiRiepilogo",
                            &T::TablePA_FE_Body_DatiBeniServizi_DatiRiepilogo,
                            "Sei sicuro di voler eliminare il Record del riepilogo ?"};
        // The default depends on the invoice and not on the row: format FPA12 (public
        // administration) starts with "S", split payment, and the others with "I", immediate.
        // RicostruisciRiepilogo makes the same choice, so the two must change together.
        b.predefiniti = [](db::Query& r, db::Query& corpo) {
            const bool pa = corpo.fieldByName("DatiTrasmissione_FormatoTrasmissione").asString() == "FPA12";
            r.fieldByName("EsigibilitaIva").setAsString(pa ? "S" : "I");
        };
        b.dettaglio = "frmModifica_PA_Body_DatiRiepilogo";
        v.push_back(b);
    }
    {
        DefinizioneBlocco b{"PA_FE_Body_DatiPagamento", &T::TablePA_FE_Body_DatiPagamento,
                            "Sei sicuro di voler eliminare il Record del pagamento ?",
                            {{&T::TablePA_FE_Body_DatiPagamento_Dettaglio, "PA_FE_Body_DatiPagamento_Dettaglio",
                              "PA_FE_Body_DatiPagamento_Id", "DataScadenzaPagamento"}}};
        // TP02 is the FatturaPA code for payment in full.
        b.predefiniti = [](db::Query& r, db::Query&) { r.fieldByName("CondizioniPagamento").setAsString("TP02"); };
        b.dettaglio = "frmModifica_PA_Body_DatiPagamento";
        v.push_back(b);
    }
    {
        // Built apart from the other document blocks because its date column is "DataDDT" and its
        // window is not marked as modified for a new row.
        DefinizioneBlocco b{"PA_FE_Body_DatiDDT", &T::TablePA_FE_Body_DatiDDT,
                            "Sei sicuro di voler eliminare il Record dei DDT ?",
                            {riferimenti("PA_FE_Body_DatiDDT_Riferimenti", &T::TablePA_FE_Body_DatiDDT_Riferimenti)}};
        b.predefiniti = [](db::Query& r, db::Query&) { oggi(r, "DataDDT"); };
        b.dettaglio = "frmModifica_PA_Body_DatiDDT";
        v.push_back(b);
    }
    v.push_back(documento("PA_FE_Body_DatiOrdineAcquisto", &T::TablePA_FE_Body_DatiOrdineAcquisto,
                          "Sei sicuro di voler eliminare il Record dell' Ordine di acquisto ?",
                          "PA_FE_Body_DatiOrdineAcquisto_Riferimenti", &T::TablePA_FE_Body_DatiOrdineAcquisto_Riferimenti,
                          "frmModifica_PA_Body_DatiOrdineAcquisto"));
    v.push_back(documento("PA_FE_Body_DatiContratto", &T::TablePA_FE_Body_DatiContratto,
                          "Sei sicuro di voler eliminare il Record del contratto ?",
                          "PA_FE_Body_DatiContratto_Riferimenti", &T::TablePA_FE_Body_DatiContratto_Riferimenti,
                          "frmModifica_PA_Body_DatiContratto"));
    v.push_back(documento("PA_FE_Body_DatiConvenzione", &T::TablePA_FE_Body_DatiConvenzione,
                          "Sei sicuro di voler eliminare il Record della Convenzione ?",
                          "PA_FE_Body_DatiConvenzione_Riferimenti", &T::TablePA_FE_Body_DatiConvenzione_Riferimenti,
                          "frmModifica_PA_Body_DatiConvenzione"));
    v.push_back(documento("PA_FE_Body_DatiRicezione", &T::TablePA_FE_Body_DatiRicezione,
                          "Sei sicuro di voler eliminare il Record della Ricezione ?",
                          "PA_FE_Body_DatiRicezione_Riferimenti", &T::TablePA_FE_Body_DatiRicezione_Riferimenti,
                          "frmModifica_PA_Body_DatiRicezione"));
    v.push_back(documento("PA_FE_Body_DatiFattureCollegate", &T::TablePA_FE_Body_DatiFattureCollegate,
                          "Sei sicuro di voler eliminare il Record delle Fatture Collegate ?",
                          "PA_FE_Body_DatiFattureCollegate_Riferimenti",
                          &T::TablePA_FE_Body_DatiFattureCollegate_Riferimenti,
                          "frmModifica_PA_Body_DatiFattureCollegate"));
    {
        DefinizioneBlocco b{"PA_FE_Body_DatiSAL", &T::TablePA_FE_Body_DatiSAL,
                            "Sei sicuro di voler eliminare il Record dei Dati Sal ?"};
        b.dettaglio = "frmModifica_PA_Body_DatiSAL";
        b.ordinabile = false;
        v.push_back(b);
    }
    {
        DefinizioneBlocco b{"PA_FE_Body_Allegati", &T::TablePA_FE_Body_Allegati,
                            "Sei sicuro di voler eliminare il Record dell'Allegato ?"};
        b.dettaglio = "frmModifica_PA_Body_Allegati";
        v.push_back(b);
    }
    return v;
}

// The member pointer is resolved at each call, so the definitions can be built before the data
// module exists, but form_DB must be set before a step runs.
db::Query& query(db::Query Tform_DB::*q) { return form_DB->*q; }
long long idCorpo() { return form_DB->TablePA_Body.fieldByName("Id").value().asInteger(); }
long long idRiga(db::Query& q) { return q.fieldByName("Id").value().asInteger(); }

}  // namespace

// Built once, at the first call, and kept until the program ends, so references to its elements
// stay valid.
const std::vector<DefinizioneBlocco>& BlocchiCorpo() {
    static const std::vector<DefinizioneBlocco> blocchi = definizioni();
    return blocchi;
}

// An unknown table name is a programming error and throws, so callers never get an empty
// definition.
const DefinizioneBlocco& BloccoDi(const std::string& tabella) {
    for (const DefinizioneBlocco& b : BlocchiCorpo())
        if (tabella == b.tabella) return b;
    throw std::logic_error("Blocco sconosciuto: " + tabella);
}

int ProssimoNumeroLinea(db::Connection& connessione, long long id) {
    db::Query q(&connessione);
    q.sql.setText("SELECT max(NumeroLinea) as Nume from PA_FE_Body_DatiBeniServizi_DettaglioLinee where PA_FE_Body_Id ="
                  + std::to_string(id));
    q.open();
    if (q.isEmpty()) return 1;
    const db::Field& n = q.fieldByName("Nume");
    return (n.isNull() ? 0 : static_cast<int>(n.value().asInteger())) + 1;
}

void EliminaRiferimentiLinea(db::Connection& connessione, long long id, long long numeroLinea) {
    for (const char* padre : conRiferimenti) {
        const std::string p = padre;
        // A reference row carries the Id of its parent row and not that of the invoice. The
        // subquery keeps the delete inside this invoice, since other invoices use the same line
        // numbers.
        connessione.execute("Delete * from " + p + "_Riferimenti where RiferimentoNumeroLinea = " +
                            std::to_string(numeroLinea) + " and " + p + "_Id in (select Id from " + p +
                            " where PA_FE_Body_Id = " + std::to_string(id) + ")");
    }
}

bool AggiungiRigaBlocco(ui::Application&, const DefinizioneBlocco& b) {
    db::Query& q = query(b.query);
    db::Query& corpo = form_DB->TablePA_Body;
    db::Connection& connessione = form_DB->Connessione;
    if (b.togliFiltro) q.setFiltered(false);
    // A row still being edited is stored before the transaction opens, so it stays stored even if
    // the new row fails.
    if (q.state() == db::DataSetState::Edit || q.state() == db::DataSetState::Insert) q.post();
    const bool linea = std::string(b.tabella) == "PA_FE_Body_DatiBeniServizi_DettaglioLinee";
    // The line's number is read and taken in one transaction: a second workstation waits for it.
    db::Transaction t(connessione);
    q.append();
    q.fieldByName("PA_FE_Body_Id").setValue(corpo.fieldByName("Id").value());
    if (linea) q.fieldByName("NumeroLinea").setAsInteger(ProssimoNumeroLinea(connessione, idCorpo()));
    // The order matters: the block's defaults come first, and the installation's defaults after
    // them have the last word. Not every block has defaults, and calling an empty std::function
    // would throw.
    if (b.predefiniti) b.predefiniti(q, corpo);
    if (b.personalizzazioni) ApplicaPersonalizzazioni(b.tabella, q, form_DB->TablePersonalizzazioni);
    // When the save fails, the half-filled row is taken out of the query so that the grid does not
    // stay in insert state, and the transaction is left without a commit.
    if (!SalvaNuovoRecord(q, "Id")) {
        if (q.state() == db::DataSetState::Insert) q.cancel();
        return false;
    }
    // The commit comes before the window opens. Otherwise the line numbers would stay locked for
    // other workstations as long as the user keeps the window open.
    t.commit();
    auto* dettaglio = dynamic_cast<FinestraBlocco*>(form_DB->application().findForm(b.dettaglio));
    // The row is already stored here, so a missing window still counts as a successful add.
    if (!dettaglio) return true;
    if (b.segnaModificato) dettaglio->modified = true;
    // The cancel button shows only while a new row is open. It is hidden again on both ways out,
    // also when the modify step throws, because the same window serves existing rows.
    dettaglio->spdAnnulla.setVisible(true);
    try {
        ModificaRigaBlocco(form_DB->application(), b);
    } catch (...) {
        dettaglio->spdAnnulla.setVisible(false);
        throw;
    }
    dettaglio->spdAnnulla.setVisible(false);
    return true;
}

void ModificaRigaBlocco(ui::Application&, const DefinizioneBlocco& b) {
    db::Query& q = query(b.query);
    if (q.isEmpty()) return;
    // The child queries are shared by all the rows of the block, so they are pointed at the
    // current row at each opening. For a payment with Id 12 the condition becomes
    // "PA_FE_Body_DatiPagamento_Id = 12", sorted by due date.
    for (const RigheFiglie& f : b.figlie) {
        db::Query& figlie = query(f.query);
        figlie.setFiltered(false);
        figlie.close();
        figlie.sql.setText("select * from " + f.tabella + " where " + f.chiavePadre + " = " +
                           std::to_string(idRiga(q)) + " order by " + f.ordine);
        figlie.open();
    }
    ui::Form* dettaglio = form_DB->application().findForm(b.dettaglio);
    if (!dettaglio) return;
    // The line opens on its article codes.
    if (auto* linea = dynamic_cast<TfrmModifica_PA_Body_DatiBeniServizi_DettaglioLinee*>(dettaglio))
        linea->PageControl1.setActivePageIndex(0);
    dettaglio->showModal();
}

void EliminaRigaBlocco(ui::Application& app, const DefinizioneBlocco& b, bool chiedi) {
    db::Query& q = query(b.query);
    // The question is skipped only for a block with child tables and `chiedi` false. A block
    // without them, such as the attachments, asks even when `chiedi` is false.
    const bool senzaDomanda = !b.figlie.empty() && !chiedi;
    if (!senzaDomanda) {
        if (q.isEmpty()) return;
        if (app.messageBox(b.domanda, "Messaggio di avviso", ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES) return;
    }
    // Needed for the path without a question, which has not yet checked for an empty query.
    if (q.isEmpty()) return;
    db::Connection& connessione = form_DB->Connessione;
    const long long id = idRiga(q);
    // The row goes with its own rows, and a line with the references to its number, or nothing goes.
    db::Transaction t(connessione);
    for (const RigheFiglie& f : b.figlie)
        connessione.execute("Delete * from " + f.tabella + " where " + f.chiavePadre + " = " +
                            std::to_string(id));
    // The line number must be read while the row still exists, so the references go before the
    // line itself. A line without a number can have no references to clear.
    if (std::string(b.tabella) == "PA_FE_Body_DatiBeniServizi_DettaglioLinee" &&
        !q.fieldByName("NumeroLinea").isNull())
        EliminaRiferimentiLinea(connessione, idCorpo(), q.fieldByName("NumeroLinea").value().asInteger());
    EliminaRecord(q, "ID");
    t.commit();
}

std::string OrdinamentoDopoClic(const std::string& ordineAttuale, const std::string& colonna) {
    // Only the last three characters count, not the column: after "Data ASC" a click on "Importo"
    // gives "Importo DESC". An empty order gives ascending, and the length test keeps size() - 3
    // from wrapping below zero.
    const bool ascendente = ordineAttuale.size() >= 3 && ordineAttuale.compare(ordineAttuale.size() - 3, 3, "ASC") == 0;
    return colonna + (ascendente ? " DESC" : " ASC");
}

int RicostruisciRiepilogo(db::Connection& connessione, long long id, const std::string& formato) {
    // Rates by their hundredths, so that 22, 22.0 and "22,00" are one rate; natures count on zero rates only.
    using Chiave = std::tuple<long long, std::string>;
    // The map is sorted by rate and then by nature, and the summary rows are written in that
    // order. Sums stay unrounded until they are written.
    std::map<Chiave, double> basi;
    auto somma = [&](const std::string& tabella, const char* importo) {
        db::Query q(&connessione);
        q.sql.setText("select AliquotaIva, Natura, " + std::string(importo) + " from " + tabella +
                      " where PA_FE_Body_Id = " + std::to_string(id));
        for (q.open(); !q.eof(); q.next()) {
            const double aliquota = q.fieldByName("AliquotaIva").isNull() ? 0 : q.fieldByName("AliquotaIva").asFloat();
            // A whole number makes a dependable map key where a double would not: 22 becomes 2200.
            // A null rate counts as 0, and so is split by nature like the other zero rates.
            const long long centesimi = ArrotondaIntero(aliquota * 100);
            const std::string natura = centesimi == 0 ? q.fieldByName("Natura").asString() : std::string();
            basi[{centesimi, natura}] += q.fieldByName(importo).isNull() ? 0 : q.fieldByName(importo).asFloat();
        }
    };
    // The old summary is deleted and the new one written under one commit, so a failure on the way
    // does not leave the invoice with half a summary.
    db::Transaction t(connessione);
    connessione.execute("Delete * from PA_FE_Body_DatiBeniServizi_DatiRiepilogo where PA_FE_Body_Id = " +
                        std::to_string(id));
    // Lines and pension-fund contributions add up in the same groups: lines of 100 and 50 and a
    // contribution of 6, each at 22, make one base of 156.
    somma("PA_FE_Body_DatiBeniServizi_DettaglioLinee", "PrezzoTotale");
    somma("PA_FE_Body_DatiCassaPrevidenziale", "ImportoContributoCassa");
    db::Query riepilogo(&connessione);
    riepilogo.sql.setText("select * from PA_FE_Body_DatiBeniServizi_DatiRiepilogo where PA_FE_Body_Id = " +
                          std::to_string(id));
    riepilogo.open();
    int fatte = 0;
    for (const auto& [chiave, base] : basi) {
        // A group whose rounded total is zero or negative gets no row, for example 100 and -100 at
        // the same rate. The returned count leaves it out too.
        if (!(ArrotondaEuro(base) > 0)) continue;
        const double aliquota = static_cast<double>(std::get<0>(chiave)) / 100;
        riepilogo.append();
        riepilogo.fieldByName("PA_FE_Body_Id").setValue(db::Value(id));
        riepilogo.fieldByName("EsigibilitaIva").setAsString(formato == "FPA12" ? "S" : "I");
        riepilogo.fieldByName("AliquotaIva").setAsFloat(aliquota);
        riepilogo.fieldByName("ImponibileImporto").setAsFloat(ArrotondaEuro(base));
        // The tax comes from the unrounded base, so rounding happens once: 22 * (156 * 0.01) gives
        // 34.32.
        riepilogo.fieldByName("Imposta").setAsFloat(ArrotondaEuro(aliquota * (base * 0.01)));
        // On other rates the field stays unset, since the grouping dropped the nature there.
        if (std::get<0>(chiave) == 0) riepilogo.fieldByName("Natura").setAsString(std::get<1>(chiave));
        riepilogo.post();
        ++fatte;
    }
    t.commit();
    return fatte;
}

}  // namespace billora
