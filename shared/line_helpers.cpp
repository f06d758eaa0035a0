/*
 * Fills new document lines from the article and customer rows, and moves the stock of articles
 * when line quantities change. For a new line the two rows are read first, a function over plain
 * values settles price, discount, VAT and account, and the result is written into the caller's row
 * and saved. Stock changes all end in one UPDATE that adds a signed amount, after which the open
 * article queries are read again. The functions that take no connection work on form_DB, which
 * must exist before they are called.
 */
#include "shared/line_helpers.h"

#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/os/format.h"
#include "shared/Tform_DB.h"
#include "shared/money.h"
#include "shared/record_persistence.h"
#include "shared/text_helpers.h"

namespace {

// Keeps an empty column apart from a stored 0. For the customer's discount this matters: an empty
// one leaves the article's discount standing, while a 0 replaces it.
std::optional<double> numero(db::Query& q, const char* colonna) {
    db::Field& f = q.fieldByName(colonna);
    if (f.isNull()) return std::nullopt;
    return f.asFloat();
}

// An empty column reads as 0, which the callers here take as "no account" or "no article".
int intero(db::Query& q, const char* colonna) {
    db::Field& f = q.fieldByName(colonna);
    return f.isNull() ? 0 : f.asInteger();
}

// Shows the stock the archive now holds, unless the query is being edited (its pending change is the user's).
void rileggi(db::Query& q) {
    if (q.active() && q.state() == db::DataSetState::Browse) q.refresh();
}

}  // namespace

ValoriRiga ValoriRigaDaArticolo(const std::optional<ArticoloPerRiga>& articolo, std::optional<double> scontoCliente,
                                const ContiPredefiniti& conti, int tipoDocumento) {
    ValoriRiga v;
    // An unknown article gives zeros, with conto and reparto unset; CompilaRigaDaArticolo still
    // writes and saves such a line.
    if (!articolo) return v;
    const ArticoloPerRiga& a = *articolo;
    // The article's own account wins over the options: 12 on the article and 30 in the options
    // give 12, while 0 on the article gives 30. For the other document kinds conto stays unset and
    // its column is not written.
    if (tipoDocumento == tipo_documento::FatturaVendita)
        v.conto = a.contoFattureVendita > 0 ? a.contoFattureVendita : conti.fattureVendita;
    else if (tipoDocumento == tipo_documento::NotaCreditoCliente)
        v.conto = a.contoNoteCreditoVendita > 0 ? a.contoNoteCreditoVendita : conti.noteCreditoVendita;
    if (tipoDocumento != tipo_documento::Ddt) v.reparto = a.reparto;
    if (a.sconto) v.sconto = *a.sconto;
    // The customer's discount replaces the article's, even when it is 0, unless the article imposes its own.
    if (!a.prezzoImposto && scontoCliente) v.sconto = *scontoCliente;
    if (a.prezzo) v.prezzo = *a.prezzo;
    if (a.aliquotaIva) v.aliquotaIva = *a.aliquotaIva;
    if (a.ivaId) v.ivaId = *a.ivaId;
    // Comes last because the total depends on the discount settled between article and customer
    // above.
    v.totale = CalcolaTotaleRiga(1, 1, v.prezzo, v.aliquotaIva, v.sconto, 0, 0, 0);
    return v;
}

std::optional<ArticoloPerRiga> LeggiArticoloPerRiga(db::Connection& c, long long idArticolo) {
    db::Query articoli(&c);
    articoli.sql.setText("SELECT * FROM prezziar where Id = :articolo");
    articoli.bind("articolo", idArticolo);
    articoli.open();
    if (articoli.isEmpty()) return std::nullopt;
    ArticoloPerRiga a;
    a.prezzo = numero(articoli, "Prezzo");
    a.aliquotaIva = numero(articoli, "AliquotaIva");
    a.sconto = numero(articoli, "Sconto");
    if (!articoli.fieldByName("Iva_Id").isNull()) a.ivaId = articoli.fieldByName("Iva_Id").asInteger();
    a.prezzoImposto = articoli.fieldByName("PrezzoImposto").asBoolean();
    a.reparto = articoli.fieldByName("Reparto").asString();
    a.contoFattureVendita = intero(articoli, "ContabilitaContoFattureVendita_ID");
    a.contoNoteCreditoVendita = intero(articoli, "ContabilitaContoNoteCreditoVendita_ID");
    return a;
}

std::optional<double> LeggiScontoCliente(db::Connection& c, long long idCliente) {
    db::Query clienti(&c);
    clienti.sql.setText("SELECT * FROM Clienti where Id = :cliente");
    clienti.bind("cliente", idCliente);
    clienti.open();
    return clienti.isEmpty() ? std::nullopt : numero(clienti, "Sconto");
}

int CompilaRigaDaArticolo(int idArticolo, int idCliente, db::Query& righe, const std::string& campoChiave,
                          int tipoDocumento) {
    const std::optional<ArticoloPerRiga> articolo = LeggiArticoloPerRiga(form_DB->Connessione, idArticolo);
    const std::optional<double> scontoCliente = LeggiScontoCliente(form_DB->Connessione, idCliente);
    db::Query& opzioni = form_DB->TableOpzioni;
    ContiPredefiniti conti;
    // With the options table closed or empty both default accounts stay 0.
    if (opzioni.active() && !opzioni.isEmpty()) {
        conti.fattureVendita = intero(opzioni, "conto_ID_Predefinito_su_FattureVendita_Merce");
        conti.noteCreditoVendita = intero(opzioni, "conto_ID_Predefinito_su_NoteCreditoVendita_Merce");
    }
    const ValoriRiga v = ValoriRigaDaArticolo(articolo, scontoCliente, conti, tipoDocumento);

    righe.edit();
    // An unset account or department leaves the row's column as it is; the columns after these two
    // are written in every case.
    if (v.conto) righe.fieldByName("ContabilitaConti_ID").setAsInteger(*v.conto);
    if (v.reparto) righe.fieldByName("Reparto").setAsString(*v.reparto);
    righe.fieldByName("Sconto").setAsFloat(v.sconto);
    righe.fieldByName("Um").setAsFloat(1);
    righe.fieldByName("TipoRiga").setAsString("N");
    righe.fieldByName("AliquotaIva").setAsFloat(v.aliquotaIva);
    righe.fieldByName("Iva_Id").setAsInteger(v.ivaId);
    righe.fieldByName("ValoreUnitario").setAsFloat(v.prezzo);
    righe.fieldByName("TotaleImponibile").setAsFloat(v.prezzo);
    righe.fieldByName("ValoreTotale").setAsFloat(v.totale);
    // The outcome is kept instead of returned at once, so that the article list's filter is put
    // back after a refused save too.
    const bool salvata = SalvaNuovoRecord(righe, campoChiave);

    // Clears a search the article picker left on the article list.
    form_DB->Table1.setFilter("annullato = false");
    return salvata ? 0 : -1;
}

void AggiornaBancaScadenze(int idBanca, int idDocumento) {
    form_DB->Connessione.execute("update FatturaScadenze set Banca_ID = :banca where Fattura_ID = :documento",
                                 {{"banca", idBanca}, {"documento", idDocumento}});
    // The UPDATE goes past the open instalments query, which would go on showing the old bank
    // without this.
    if (form_DB->TableFatturaScadenze.active()) form_DB->TableFatturaScadenze.refresh();
}

std::string CreaFiltroDate(const std::string& da, const std::string& a, bool& anniDiversi, bool dataRegistrazione) {
    const std::string inizio = DataPerSql(da);
    const std::string fine = DataPerSql(a);
    // The parsed dates are dereferenced here, so both texts must be valid dates by this point; the
    // DataPerSql calls above have to stay first.
    anniDiversi = os::decode(*os::strToDate(da)).year != os::decode(*os::strToDate(a)).year;
    // The upper bound carries the last second of the day so that rows stored with a time are
    // found: 18:30 on the final day is still inside the range.
    if (dataRegistrazione)
        return "WHERE DataRegistrazione >= #" + inizio + "# AND DataRegistrazione <=#" + fine + " 23.59.59#";
    return "WHERE Data >= #" + inizio + "# AND Data <= #" + fine + " 23.59.59#";
}

bool MuoveGiacenza(const std::string& tipoRiga) { return tipoRiga == "N" || tipoRiga == "n"; }

// A quantity of 3 gives -3 for goods out and 3 otherwise; any direction but GiacenzaInUscita
// counts as goods in.
double MovimentoGiacenza(int direzione, double quantita) {
    return direzione == GiacenzaInUscita ? -quantita : quantita;
}

bool SpostaGiacenza(int idArticolo, double variazione) {
    return SpostaGiacenza(form_DB->Connessione, idArticolo, variazione);
}

bool SpostaGiacenza(db::Connection& c, long long idArticolo, double variazione) {
    // The database does the sum, so no stock value read earlier is written back. An empty stock
    // and a change of -3 end at -3; the count of rows changed tells whether the article was found.
    return c.execute("UPDATE prezziar SET Giacenza = Nz(Giacenza, 0) + (:variazione) WHERE Id = :articolo",
                     {{"variazione", variazione}, {"articolo", idArticolo}}) > 0;
}

// Only the difference is moved. An outgoing line edited from 2 to 5 changes the stock by -3, and
// one edited back from 5 to 2 by +3.
bool AggiornaGiacenzaRiga(db::Query& riga, db::Query& articolo, int direzione, double quantitaPrecedente) {
    if (!MuoveGiacenza(riga.fieldByName("TipoRiga").asString())) return false;
    // A line imported from a contract row never moves stock: the contract row already took it.
    if (const db::Field* contratto = riga.findField("ContrattoRiga_ID"); contratto && contratto->asLargeInt() > 0)
        return false;
    const double quantita = riga.fieldByName("Um").asFloat();
    if (quantita == quantitaPrecedente) return false;
    // Not every line query needs to have this column; without it, or when it is empty, the current
    // row of the article query names the article.
    db::Field* articoloRiga = riga.findField("Articolo_ID");
    int id = articoloRiga && !articoloRiga->isNull() ? articoloRiga->asInteger() : 0;
    if (id <= 0 && articolo.active() && !articolo.isEmpty()) id = intero(articolo, "Id");
    if (id <= 0 || !SpostaGiacenza(id, MovimentoGiacenza(direzione, quantita - quantitaPrecedente))) return false;
    rileggi(articolo);
    // The caller may pass Table1 itself as the article query; it is then read again only once.
    if (&articolo != &form_DB->Table1) rileggi(form_DB->Table1);
    return true;
}

// The line itself is not passed in, so the contract test of AggiornaGiacenzaRiga is not made here
// and is up to the caller.
int AggiornaGiacenzaArticolo(int idArticolo, int direzione, const std::string& tipoRiga, double quantita) {
    if (!MuoveGiacenza(tipoRiga) || quantita == 0) return 0;
    if (!SpostaGiacenza(idArticolo, MovimentoGiacenza(direzione, quantita))) return 0;
    rileggi(form_DB->Table1);
    return 1;
}
