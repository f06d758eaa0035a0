/*
 * Turns a numeric print code into a request for a separate print program: the report files, the
 * SQL statements for the report and its subreports, and a few flags. A static table describes the
 * codes; RichiestaPerCodice finds the row of the code, reads the current document or the print
 * form it depends on, and builds the statements. Tform_DB::ScriviRichiestaStampa replaces the
 * contents of TableTempStampa with that request in one transaction, and Button2Click then starts
 * the program, waiting for its result when a document is exported. The request must be committed
 * before the program starts. The code, the export mode and the workstation name are state set
 * outside these functions, and the VAT registers also read their dates from the shared
 * ModuloStampa.
 */
#include "shared/print_requests.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "platform/db/connection.h"
#include "platform/os/files.h"
#include "platform/os/process.h"
#include "platform/os/format.h"
#include "platform/os/system_info.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/form_table.h"
#include "shared/Tform_DB.h"
#include "shared/date_box.h"
#include "shared/text_helpers.h"

namespace {

// The key of the query's current row; 0 when the query is closed or has no row.
int idCorrente(db::Query& q) {
    if (!q.active() || q.isEmpty()) return 0;
    db::Field& id = q.fieldByName("ID");
    // A null key counts as no document, so RichiestaPerCodice treats a row that has no ID yet in
    // the same way as an empty query.
    return id.isNull() ? 0 : id.asInteger();
}

std::string testo(const std::string& valore) { return "'" + DuplicaApici(valore) + "'"; }
// Date literals are enclosed in #. The lower bound has no time, so it starts at midnight of the
// given day, while al closes the range at the last second of its day. Without that time, a row
// stamped at 15:30 on the final day would fall outside a <= comparison.
std::string dal(const std::string& data) { return "#" + DataPerSql(data) + "#"; }
std::string al(const std::string& data) { return "#" + DataPerSql(data) + " 23.59.59#"; }

// Conditions joined with " where " for the first and " and " for the others.
class Condizioni {
public:
    // The text stays empty until a first condition arrives, so a statement can append it without
    // asking whether there is one. A condition containing "or" would need its own parentheses,
    // because the pieces are joined with "and".
    void add(const std::string& c) { text_ += (text_.empty() ? " where " : " and ") + c; }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// The statement stops right after DataPagamento and its space. The table rows complete it with "Is
// Null" for what is still due or "Is Not Null" for what has been paid, and then add
// condizioneScadenzeClienti. The joins are nested, with one opening parenthesis for each join but
// the last, so an added join needs one more.
const std::string scadenzeClienti =
    "SELECT FatturaScadenze.*, fattura.Num, fattura.SerieFatturazione, fattura.Data AS DataDocumento, "
    "Clienti.NominativoDocumenti, Bank.Banca, ModPagamento.Descrizione AS ModalitaPagamento, "
    "ClientiCategoria.Descrizione AS Categoria FROM ((((FatturaScadenze LEFT JOIN fattura ON "
    "FatturaScadenze.Fattura_ID = fattura.Id) LEFT JOIN Clienti ON FatturaScadenze.Cliente_id = Clienti.ID) "
    "LEFT JOIN Bank ON FatturaScadenze.Banca_ID = Bank.Id) LEFT JOIN ModPagamento ON "
    "FatturaScadenze.ModPagamento_Id = ModPagamento.Id) LEFT JOIN ClientiCategoria ON "
    "Clienti.Categoria_ID = ClientiCategoria.Id WHERE FatturaScadenze.DataPagamento ";
// The supplier counterpart of scadenzeClienti, left unfinished at the same point: "Is Null" or "Is
// Not Null" and condizioneScadenzeFornitori must follow. It reads the registration number and date
// of the purchase in place of the invoice number and series.
const std::string scadenzeFornitori =
    "SELECT FatturaScadenze.*, fattura.NumeroCarico, fattura.DataRegistrazione, fattura.Data AS DataDocumento, "
    "Fornitor.Fornitore, Bank.Banca, ModPagamento.Descrizione AS ModalitaPagamento, "
    "FornitorCategoria.Descrizione AS Categoria FROM ((((FatturaScadenze LEFT JOIN fattura ON "
    "FatturaScadenze.Fattura_ID = fattura.Id) LEFT JOIN Fornitor ON FatturaScadenze.Fornitore_id = Fornitor.ID) "
    "LEFT JOIN Bank ON FatturaScadenze.Banca_ID = Bank.Id) LEFT JOIN ModPagamento ON "
    "FatturaScadenze.ModPagamento_Id = ModPagamento.Id) LEFT JOIN FornitorCategoria ON "
    "Fornitor.Categoria_ID = FornitorCategoria.Id WHERE FatturaScadenze.DataPagamento ";

// Customers and suppliers share the FatturaScadenze table and are told apart by Tipo: C and B
// belong to suppliers, the other values to customers. A row whose Tipo is null satisfies neither
// condition, since SQL comparisons with null are not true.
const std::string condizioneScadenzeClienti =
    " AND FatturaScadenze.Tipo <> 'C' AND FatturaScadenze.Tipo <> 'B' ORDER BY FatturaScadenze.DataScadenza";
// The parentheses are needed because AND binds tighter than OR. Without them the rows of type B
// would be listed whether paid or not.
const std::string condizioneScadenzeFornitori =
    " AND (FatturaScadenze.Tipo = 'C' or FatturaScadenze.Tipo = 'B') ORDER BY FatturaScadenze.DataScadenza";
// Lines by their number; lines sharing one (every new line is 1 while the lines are not numbered) as entered.
const std::string ordineRigheFattura = " order by fattdett.NumeroRiga, fattdett.IDX";

// What the printed documents read beside the lines' and the header's own columns, whose names the lines would
// hide: the header's date and notes, the customer's recipient code and street number, the nature of each line's
// VAT rate and the VAT of the line.
// The customer's code as the recipient code of the documents only when it is one (seven letters or digits);
// another code (a customer's own, a mail address) prints nothing there.
const std::string codiceDestinatario =
    "IIf(Clienti.Codice GLOB '[A-Za-z0-9][A-Za-z0-9][A-Za-z0-9][A-Za-z0-9][A-Za-z0-9][A-Za-z0-9][A-Za-z0-9]', "
    "Clienti.Codice, Null) AS CodiceDestinatario";

// Gives a piece of a select list without a comma at either end, so the caller writes the comma
// before it. The statement around it must join Iva and Clienti, besides the two tables whose names
// are passed. The line's VAT is a difference: a ValoreTotale of 122.00 and a TotaleImponibile of
// 100.00 give an ImpostaRiga of 22.00.
std::string colonneDocumento(const std::string& righe, const std::string& testata) {
    return "Iva.Pa_Natura_Codice AS Natura, " + testata + ".Data AS DataDocumento, " +
           testata + ".Note AS NoteDocumento, " + codiceDestinatario + ", Clienti.Numero AS "
           "NumeroCivico, (" + righe +
           ".ValoreTotale - " + righe + ".TotaleImponibile) AS ImpostaRiga";
}

// The instalments of one document, as the first subreport of invoices and credit notes. Both left
// joins keep an instalment that has no bank or no payment method; instalments with the same number
// are listed by due date.
std::string rateDocumento(int id) {
    return "SELECT FatturaScadenze.*, ModPagamento.Descrizione AS ModalitaPagamento, Bank.Banca FROM "
           "(FatturaScadenze LEFT JOIN ModPagamento ON FatturaScadenze.ModPagamento_Id = ModPagamento.Id) "
           "LEFT JOIN Bank ON FatturaScadenze.Banca_ID = Bank.Id WHERE FatturaScadenze.Fattura_ID = " +
           std::to_string(id) + " order by FatturaScadenze.Numero, FatturaScadenze.DataScadenza";
}

// Ends after the last join, without a condition, so that codes 9 to 11 can add just the order and
// codes 86 and 87 can put meseAnno first. The left joins matter here: a cash-book row may have a
// customer, a supplier or neither, and must still be listed.
const std::string primaNota =
    "SELECT finanzia.*, Clienti.NominativoDocumenti, Fornitor.Fornitore, ModPagamento.Descrizione AS "
    "ModalitaPagamento, Bank.Banca, TipologiaPrimaNota.Descrizione AS TipoPrimaNota, ContabilitaConti.Descrizione "
    "AS Conto FROM (((((finanzia LEFT JOIN Clienti ON finanzia.Cliente_id = Clienti.ID) LEFT JOIN Fornitor ON "
    "finanzia.Fornitore_id = Fornitor.ID) LEFT JOIN ModPagamento ON finanzia.ModPagamento_Id = ModPagamento.Id) "
    "LEFT JOIN Bank ON finanzia.Banca_ID = Bank.Id) LEFT JOIN TipologiaPrimaNota ON finanzia.Tipologia_ID = "
    "TipologiaPrimaNota.Id) LEFT JOIN ContabilitaConti ON finanzia.ContabilitaConti_ID = ContabilitaConti.ID";

// The leading space separates this from whatever comes before it. Rows are grouped by type before
// date, which is why the bank print, code 87, writes its own order instead.
const std::string ordinePrimaNota = " ORDER BY finanzia.Tipologia_ID,finanzia.Data, finanzia.Operazione";

// The month and year of the cash-book print forms.
std::string meseAnno(const DatiModuloStampa& m) {
    // Opens the WHERE clause, so a further condition is appended with "and", as code 87 does for
    // the bank. When no month was chosen, LeggiModuloPrimaNota leaves 0 here; no date has month 0,
    // and the statement selects no rows.
    return " WHERE Month(Finanzia.Data)=" + std::to_string(m.mese) + " AND Year(Finanzia.Data)=" + std::to_string(m.anno);
}

// Has neither condition nor order, which the codes add: 71 and 72 for one person, 73 for the whole
// staff. The inner join leaves out a cost whose person no longer exists.
const std::string costiPersonale =
    "SELECT PersonaleCosti.*, Personale.Personale FROM PersonaleCosti INNER JOIN Personale ON "
    "PersonaleCosti.Personale_ID = Personale.Id";
const std::string scadenzePersonale =
    "SELECT PersonaleScadenze.*, Personale.Personale FROM PersonaleScadenze INNER JOIN Personale ON "
    "PersonaleScadenze.Personale_ID = Personale.Id";
// Codes 102 and 103 complete this with a key or an order. Area and category are left joins, so a
// person recorded without them still appears.
const std::string defunti =
    "SELECT Defunti.*, AreeCimitero.Descrizione AS Area, CategoriaDefunti.Descrizione AS Categoria FROM "
    "(Defunti LEFT JOIN AreeCimitero ON Defunti.Area_Id = AreeCimitero.Id) LEFT JOIN CategoriaDefunti ON "
    "Defunti.Categoria_ID = CategoriaDefunti.ID";

// Serves two prints of the same contract: code 7 passes true and lists the lines still open, code
// 68 passes false and lists them all. The lines lead the inner join, so a contract without lines,
// or without open ones when soloAperte is set, gives no rows even though its header exists.
std::string contratto(int id, bool soloAperte) {
    return "SELECT ContrattiRighe.*, ContrattiTestata.Numero, ContrattiTestata.Data AS DataContratto, "
           "ContrattiTestata.NumeroRicevuta, ContrattiTestata.DataRicevuta, Clienti.*, Iva.Descrizione AS "
           "DescrizioneIva, " + colonneDocumento("ContrattiRighe", "ContrattiTestata") + " FROM ((ContrattiRighe INNER JOIN ContrattiTestata ON ContrattiRighe.Testata_ID = "
           "ContrattiTestata.Id) LEFT JOIN Clienti ON ContrattiTestata.Cliente_ID = Clienti.ID) LEFT JOIN Iva ON "
           "ContrattiRighe.Iva_Id = Iva.Id WHERE ContrattiTestata.Id = " +
           std::to_string(id) + (soloAperte ? " and ContrattiRighe.Chiuso=false" : "") +
           " Order by ContrattiRighe.NumeroRiga, ContrattiRighe.IDX";
}

// The deceased persons linked to a contract, used as the first subreport of codes 7 and 68. It
// takes the same contract key as the main statement, so the two stay in step.
std::string defuntiContratto(int id) {
    return "SELECT ContrattiDefunti.*, Defunti.* FROM ContrattiDefunti INNER JOIN Defunti ON "
           "ContrattiDefunti.Defunto_ID = Defunti.Id WHERE ContrattiDefunti.Testata_ID = " +
           std::to_string(id) + " order by Defunti.NominativoDocumenti";
}

// Code 5 passes conIva as true and code 6 as false. The extra join to Iva needs a third opening
// parenthesis before the lines and a closing one after the customer join, so the two conditional
// pieces must change together. The shared columns are written out here because colonneDocumento
// also reads a column of Iva, which the variant without VAT does not join.
std::string preventivo(int id, bool conIva) {
    return "SELECT PreventiRighe.*, PreventiTestata.Numero, PreventiTestata.Data AS DataPreventivo, "
           "PreventiTestata.TotImponibile, PreventiTestata.TotImposta, PreventiTestata.TotalePreventivo, "
           "PreventiTestata.RitenutaAcconto, PreventiTestata.ImportoMarcaBollo, prezziar.Codice AS CodiceArticolo, "
           "Clienti.*, PreventiTestata.Note AS NoteDocumento, Clienti.Numero AS NumeroCivico, "
           "(PreventiRighe.ValoreTotale - PreventiRighe.TotaleImponibile) AS ImpostaRiga" +
           std::string(conIva ? ", Iva.Descrizione AS DescrizioneIva, Iva.Pa_Natura_Codice AS Natura FROM (((" : " FROM ((") +
           "PreventiRighe INNER JOIN PreventiTestata ON PreventiRighe.Prev_ID = PreventiTestata.Id) LEFT JOIN "
           "prezziar ON PreventiRighe.Articolo_ID = prezziar.Id) LEFT JOIN Clienti ON PreventiTestata.Cliente_ID = "
           "Clienti.ID" +
           (conIva ? ") LEFT JOIN Iva ON PreventiRighe.Iva_Id = Iva.Id" : "") +
           " WHERE PreventiTestata.Id = " + std::to_string(id) + " Order by PreventiRighe.NumeroRiga, PreventiRighe.Id";
}

// Both arguments go into the statement as they are, so they must be SQL written in this program
// and not text typed by a user. WHERE and ORDER BY are written regardless, so neither may be
// empty. Codes 30, 32 and 33 use it.
std::string documentiVendita(const std::string& condizione, const std::string& ordine) {
    return "SELECT fattura.*, ModPagamento.Descrizione AS ModalitaPagamento, Bank.Banca, Clienti.NominativoDocumenti, "
           "ClientiCategoria.Descrizione AS Categoria FROM (((fattura LEFT JOIN ModPagamento ON "
           "fattura.ModPagamento_Id = ModPagamento.Id) LEFT JOIN Bank ON fattura.Banca_ID = Bank.Id) LEFT JOIN "
           "Clienti ON fattura.Cliente_ID = Clienti.ID) LEFT JOIN ClientiCategoria ON Clienti.Categoria_ID = "
           "ClientiCategoria.Id WHERE " +
           condizione + " ORDER BY " + ordine;
}

// The same frame as documentiVendita with the supplier and the supplier's category in place of the
// customer's. Codes 31, 54 and 55 use it, and the same rule holds for the two arguments.
std::string documentiAcquisto(const std::string& condizione, const std::string& ordine) {
    return "SELECT fattura.*, ModPagamento.Descrizione AS ModalitaPagamento, Bank.Banca, Fornitor.Fornitore AS "
           "NomeFornitore, FornitorCategoria.Descrizione AS Categoria FROM (((fattura LEFT JOIN ModPagamento ON "
           "fattura.ModPagamento_Id = ModPagamento.Id) LEFT JOIN Bank ON fattura.Banca_ID = Bank.Id) LEFT JOIN "
           "Fornitor ON fattura.Fornitore_ID = Fornitor.ID) LEFT JOIN FornitorCategoria ON Fornitor.Categoria_ID = "
           "FornitorCategoria.Id WHERE " +
           condizione + " ORDER BY " + ordine;
}

// One row per instalment: a document with three instalments appears three times with its own
// figures repeated, so summing those figures over the rows would count them three times. A
// document without instalments appears once with the instalment columns null. The customer and
// supplier variants must each add two joins and close two parentheses, because the text after them
// relies on that count.
std::string situazione(bool clienti) {
    return std::string("SELECT fattura.*, FatturaScadenze.Numero AS NumeroRata, FatturaScadenze.DataScadenza, "
                       "FatturaScadenze.Importo, FatturaScadenze.Pagato, FatturaScadenze.DataPagamento, ") +
           (clienti ? "Clienti.NominativoDocumenti, ClientiCategoria.Descrizione AS Categoria, "
                    : "Fornitor.Fornitore AS NomeFornitore, FornitorCategoria.Descrizione AS Categoria, ") +
           "Bank.Banca, ModPagamento.Descrizione AS ModalitaPagamento FROM ((((fattura LEFT JOIN FatturaScadenze ON "
           "fattura.Id = FatturaScadenze.Fattura_ID) LEFT JOIN " +
           (clienti ? "Clienti ON fattura.Cliente_ID = Clienti.ID) LEFT JOIN ClientiCategoria ON "
                      "Clienti.Categoria_ID = ClientiCategoria.Id)"
                    : "Fornitor ON fattura.Fornitore_ID = Fornitor.ID) LEFT JOIN FornitorCategoria ON "
                      "Fornitor.Categoria_ID = FornitorCategoria.Id)") +
           " LEFT JOIN Bank ON fattura.Banca_ID = Bank.Id) LEFT JOIN ModPagamento ON fattura.ModPagamento_Id = "
           "ModPagamento.Id WHERE fattura.Carico = " +
           (clienti ? "false ORDER BY fattura.Cliente, fattura.Data"
                    : "true ORDER BY fattura.Fornitore, fattura.DataRegistrazione");
}

// Adds to each row the account, its group and its class. The table must have the columns
// ContabilitaConti_ID and NomeComputer; the latter limits the rows to this workstation, since
// several workstations may keep their figures in the same table. An order, when given, must begin
// with a space; code 59 passes none.
std::string contoConGruppi(const std::string& tabella, const std::string& ordine) {
    return "SELECT " + tabella + ".*, ContabilitaConti.Descrizione AS Conto, ContabilitaRaggruppamenti.Descrizione "
           "AS Raggruppamento, ContabilitaClassi.Descrizione AS Classe FROM ((" + tabella +
           " LEFT JOIN ContabilitaConti ON " + tabella + ".ContabilitaConti_ID = ContabilitaConti.ID) LEFT JOIN "
           "ContabilitaRaggruppamenti ON ContabilitaConti.Raggruppamento_ID = ContabilitaRaggruppamenti.Id) LEFT "
           "JOIN ContabilitaClassi ON ContabilitaRaggruppamenti.Classe_ID = ContabilitaClassi.Id WHERE " + tabella +
           ".NomeComputer = " + testo(NomeComputerLocale) + ordine;
}

std::string registroIva(const std::string& registro, const std::string& campoData, const std::string& ordine) {
    // The dates come from the shared ModuloStampa and not from Contesto::modulo, which is filled
    // for codes 81 to 87. Both bounds are written into the statement without testing for an empty
    // date, so they must be set before a register is requested.
    const DatiModuloStampa& m = ModuloStampa;
    // The table of quarters has the name of the register followed by "Trimestre". It is joined on
    // the workstation as well as the quarter number; with the number alone, the quarters of two
    // workstations would each match and double the register rows.
    return "SELECT " + registro + ".*, " + registro + "Trimestre.Descrizione AS DescrizioneTrimestre, " + registro +
           "Trimestre.TotaleTrimestre, fattura.*, ModPagamento.Descrizione AS ModalitaPagamento, Iva.Descrizione AS "
           "DescrizioneIva, ContabilitaConti.Descrizione AS Conto FROM ((((" + registro + " LEFT JOIN " + registro +
           "Trimestre ON " + registro + ".TempTrimestreNumero = " + registro + "Trimestre.NumeroTrimestre AND " + registro +
           ".NomeComputer = " + registro + "Trimestre.NomeComputer) INNER "
           "JOIN fattura ON " + registro + ".Fattura_ID = fattura.Id) LEFT JOIN ModPagamento ON "
           "fattura.ModPagamento_Id = ModPagamento.Id) LEFT JOIN Iva ON " + registro + ".Iva_ID = Iva.Id) LEFT JOIN "
           "ContabilitaConti ON " + registro + ".ContabilitaConti_ID = ContabilitaConti.ID WHERE " + registro +
           ".NomeComputer = " + testo(NomeComputerLocale) + " AND fattura." + campoData + " >= " + dal(m.dataDa) +
           " AND fattura." + campoData + " <= " + al(m.dataA) + ordine;
}

// The register's figures per VAT rate and nature, over the same rows.
std::string riepilogoRegistro(const std::string& registro, const std::string& campoData) {
    // The nature takes part in the grouping, so two rates with the same description but different
    // natures give two lines. The date field and the bounds must match those passed to
    // registroIva, or the totals would cover other documents than the list does.
    const DatiModuloStampa& m = ModuloStampa;
    return "SELECT Iva.Descrizione AS DescrizioneIva, Iva.Pa_Natura_Codice AS Natura, Sum(" + registro +
           ".TotaleImponibile) AS TotaleImponibile, Sum(" + registro + ".TotaleImposta) AS TotaleImposta, Sum(" +
           registro + ".Totale) AS Totale FROM ((" + registro + " INNER JOIN " + registro + "Trimestre ON " +
           registro + ".TempTrimestreNumero = " + registro + "Trimestre.NumeroTrimestre AND " + registro +
           ".NomeComputer = " + registro + "Trimestre.NomeComputer) INNER JOIN fattura ON " + registro +
           ".Fattura_ID = fattura.Id) LEFT JOIN Iva ON " + registro + ".Iva_ID = Iva.Id WHERE " + registro +
           ".NomeComputer = " + testo(NomeComputerLocale) + " AND fattura." + campoData + " >= " + dal(m.dataDa) +
           " AND fattura." + campoData + " <= " + al(m.dataA) +
           " GROUP BY Iva.Descrizione, Iva.Pa_Natura_Codice ORDER BY Iva.Descrizione";
}

// Declared ahead of its definition so that the four register functions below can take it. They
// ignore the argument, but their signature must be that of Istruzione for the code table to name
// them directly.
struct Contesto;

std::string riepilogoAcquisti(const Contesto&) {
    return riepilogoRegistro("TempContabilitaRegistroAcquisti", "DataRegistrazione");
}
std::string riepilogoVendite(const Contesto&) { return riepilogoRegistro("TempContabilitaRegistroVendite", "Data"); }

// Purchases are selected by DataRegistrazione and sales by Data, here and in the matching
// summaries. A change of field in one of them must be made in the other too.
std::string registroAcquisti(const Contesto&) {
    return registroIva("TempContabilitaRegistroAcquisti", "DataRegistrazione",
                       " Order by fattura.ProgressivoCarico,fattura.DataRegistrazione");
}
std::string registroVendite(const Contesto&) {
    return registroIva("TempContabilitaRegistroVendite", "Data", " Order by fattura.num,fattura.Data");
}

// Codes 81 to 85: the documents of every customer (or supplier), and their cash-book rows, within the choices
// of the print form.
struct SituazionePrimaNota {
    // Two condition lists filled in step, one for the documents and one for the cash-book rows,
    // because the report and its subreport must cover the same subject and period. For customer 7
    // and no dates they read " where Clienti.ID = 7" and " where Finanzia.Cliente_id = 7". With
    // nothing chosen both stay empty.
    Condizioni documenti, movimenti;
    SituazionePrimaNota(const DatiModuloStampa& m, bool clienti) {
        // Supplier documents are dated by their registration, customer documents by their own
        // date. The cash-book rows have a single date, used for both.
        const std::string campoData = clienti ? "fattura.Data" : "fattura.DataRegistrazione";
        if (m.soggetto) {
            documenti.add((clienti ? "Clienti.ID = " : "Fornitor.ID = ") + std::to_string(*m.soggetto));
            movimenti.add((clienti ? "Finanzia.Cliente_id = " : "finanzia.Fornitore_id = ") +
                          std::to_string(*m.soggetto));
        }
        if (!m.dataDa.empty()) {
            documenti.add(campoData + " >= " + dal(m.dataDa));
            movimenti.add("finanzia.Data >= " + dal(m.dataDa));
        }
        if (!m.dataA.empty()) {
            documenti.add(campoData + " <= " + al(m.dataA));
            movimenti.add("finanzia.Data <= " + al(m.dataA));
        }
    }
};

// The right join keeps customers or suppliers that have no document, as long as no date is given.
// Once a date bound is set, their document date is null, the comparison is not true, and they drop
// out. Carico is not tested: what ties a document to the customer or the supplier is the key used
// in the join.
std::string documentiSituazione(const DatiModuloStampa& m, bool clienti) {
    return std::string("SELECT fattura.*, Bank.Banca, ModPagamento.Descrizione AS ModalitaPagamento, ") +
           (clienti ? "Clienti.*" : "Fornitor.*") +
           " FROM ((fattura LEFT JOIN Bank ON fattura.Banca_ID = Bank.Id) LEFT JOIN ModPagamento ON "
           "fattura.ModPagamento_Id = ModPagamento.Id) RIGHT JOIN " +
           (clienti ? "Clienti ON fattura.Cliente_ID = Clienti.ID" : "Fornitor ON fattura.Fornitore_ID = Fornitor.ID") +
           SituazionePrimaNota(m, clienti).documenti.text() +
           (clienti ? " ORDER BY Clienti.NominativoDocumenti,fattura.Data"
                    : " ORDER BY Fornitor.Fornitore,fattura.DataRegistrazione");
}

// The flag clienti matters here only when a subject was chosen, because it decides which key is
// compared. Without a subject the conditions are the dates alone, and the statement is the same
// for customers and suppliers.
std::string movimentiSituazione(const DatiModuloStampa& m, bool clienti) {
    return "SELECT finanzia.*, ModPagamento.Descrizione AS ModalitaPagamento FROM finanzia LEFT JOIN "
           "ModPagamento ON finanzia.ModPagamento_Id = ModPagamento.Id" +
           SituazionePrimaNota(m, clienti).movimenti.text() + " order by finanzia.Data";
}

// What a code's statements are built from.
struct Contesto {
    // A reference, so a Contesto must not outlive the data module. RichiestaPerCodice builds one
    // for a single call and drops it when the request is ready.
    Tform_DB& dm;
    int codice;
    int documento;  // the ID of the current row of the code's document query; 0 without one
    DatiModuloStampa modulo;  // what the cash-book print form of the code holds
    // Reads a yes-or-no option from the current row of TableOpzioni. The choices of report for
    // codes 4, 5 and 8 depend on it, so a changed option takes effect at the next request.
    bool opzione(const char* nome) const { return dm.TableOpzioni.fieldByName(nome).asBoolean(); }
};

using Istruzione = std::string (*)(const Contesto&);

// What a code that works on the current document does when there is none.
enum class SenzaDocumento {
    Zero,        // its statements take the number 0
    Interrompe,  // nothing is requested
    Vuota,       // the request carries no report file and no statement
    SenzaReport  // no report names; the statements take the number 0
};

// One row of the table of report codes: the codes from `da` to `a` produce the same request, except for the
// report file when the row names one for each code in turn, and for the company header.
struct VoceCodice {
    // Both ends belong to the range. voce returns the first row that contains the code, so ranges
    // must not overlap: a later row covering the same code would not be reached.
    int da, a;
    // With a single name the whole range shares it. With more, there must be one for each code
    // from da to a, since the position is codice - da and a missing entry makes the lookup throw.
    // It may be left empty when sceltaReport is given.
    std::vector<std::string> report = {};  // one file for the row, or one per code in turn
    std::string (*sceltaReport)(const Contesto&) = nullptr;  // a file chosen by the options instead
    bool soloOrizzontale = false;  // the file named is the landscape one and NomeReport is not written
    // A pointer to a member and not to a query, so one static table serves whichever Tform_DB is
    // passed; the query is found when a request is made. Null means that the code does not depend
    // on a current document.
    db::Query Tform_DB::*documento = nullptr;
    SenzaDocumento senzaDocumento = SenzaDocumento::Zero;
    // Must be set in each row: RichiestaPerCodice calls it without testing for null.
    Istruzione query = nullptr;
    // At most three are used, and their position decides the field they go to, from
    // QuerySottoreport1 to QuerySottoreport3.
    std::vector<Istruzione> sottoreport = {};
    bool filtro = true;
    // When null, the Parametro field is not written at all, which differs from writing an empty
    // text.
    std::string (*parametro)(const Contesto&) = nullptr;
    std::vector<int> senzaTestata = {};  // codes of the row printed without the company header
};

// Gives 0 when there is no current document. A condition such as "Clienti.ID = 0" keeps the
// statement well formed in that case.
std::string id(const Contesto& c) { return std::to_string(c.documento); }

// The table is built at the first call and kept for the life of the program. Its entries hold
// functions, not finished statements, so options, form contents and the workstation name are read
// again at each request. The named fields of a row must follow the order in which VoceCodice
// declares them, or the code does not compile.
const std::vector<VoceCodice>& tabellaCodici() {
    static const std::vector<VoceCodice> tabella = {
        {.da = 1, .a = 1, .report = {"Clienti.rpt"},
         .query = [](const Contesto&) -> std::string {
             return "SELECT Clienti.* FROM Clienti WHERE (((Clienti.Annullato)=0)) order by "
                    "Clienti.NominativoDocumenti";
         }},
        {.da = 2, .a = 2, .report = {"Servizi.rpt"},
         .query = [](const Contesto&) -> std::string {
             return "SELECT prezziar.* FROM prezziar WHERE prezziar.Annullato = false order by prezziar.Descrizione";
         }},
        {.da = 3, .a = 3, .report = {"Fornitori.rpt"},
         .query = [](const Contesto&) -> std::string {
             return "SELECT Fornitor.* FROM Fornitor WHERE Fornitor.Annullato = false order by Fornitor.Fornitore";
         }},
        {.da = 4, .a = 4,
         .sceltaReport = [](const Contesto& c) -> std::string {
             // The same statement feeds both layouts; the option changes the report file alone.
             return c.opzione("DocumentiRigaIvato") ? "NoteCredito.rpt" : "NoteCreditoNoRigaIva.rpt";
         },
         .documento = &Tform_DB::TableNotaCredito, .senzaDocumento = SenzaDocumento::Interrompe,
         .query = [](const Contesto& c) -> std::string {
             // The lines lead an inner join, so a credit note without lines gives no rows even
             // though its header exists. The other tables are left joins: a missing bank, rate or
             // article leaves its columns null and the line stays.
             return "SELECT NotaCreditoRighe.*, fattura.*, Bank.Banca, Iva.Descrizione AS DescrizioneIva, "
                    "ModPagamento.Descrizione AS ModalitaPagamento, Clienti.*, prezziar.Codice AS CodiceArticolo, "
                    "Bank.Iban AS IbanBanca, " + colonneDocumento("NotaCreditoRighe", "fattura") +
                    " FROM (((((NotaCreditoRighe INNER JOIN fattura ON NotaCreditoRighe.NotaCredito_ID = fattura.Id) "
                    "LEFT JOIN Bank ON fattura.Banca_ID = Bank.Id) LEFT JOIN Iva ON NotaCreditoRighe.Iva_Id = Iva.Id) "
                    "LEFT JOIN ModPagamento ON fattura.ModPagamento_Id = ModPagamento.Id) LEFT JOIN Clienti ON "
                    "fattura.Cliente_ID = Clienti.ID) LEFT JOIN prezziar ON NotaCreditoRighe.Articolo_ID = "
                    "prezziar.Id WHERE fattura.Id = " + id(c) + " Order by NotaCreditoRighe.NumeroRiga, NotaCreditoRighe.IDX";
         },
         .sottoreport = {[](const Contesto& c) { return rateDocumento(c.documento); },
                         [](const Contesto& c) -> std::string {
                             // The second subreport reads the lines of the same note again with
                             // their rate and nature. It selects by NotaCredito_ID, which the main
                             // statement joins to fattura.Id, so both cover the same lines.
                             return "SELECT NotaCreditoRighe.*, Iva.Descrizione AS DescrizioneIva, Iva.Iva, "
                                    "Iva.Pa_Natura_Codice AS Natura FROM "
                                    "NotaCreditoRighe LEFT JOIN Iva ON NotaCreditoRighe.Iva_Id = Iva.Id WHERE "
                                    "NotaCreditoRighe.NotaCredito_ID = " + id(c);
                         }},
         .filtro = false},
        {.da = 5, .a = 5,
         .sceltaReport = [](const Contesto& c) -> std::string {
             // This option is tested first: when it is off, DocumentiRigaIvato is not consulted.
             // Preventivi2.rpt is also the one name that NomeOrizzontale treats as an exception.
             if (!c.opzione("PrezzoPreventivo")) return "Preventivi2.rpt";
             return c.opzione("DocumentiRigaIvato") ? "Preventivi.rpt" : "PreventiviNoRigaIva.rpt";
         },
         .documento = &Tform_DB::Table16, .senzaDocumento = SenzaDocumento::Vuota,
         .query = [](const Contesto& c) { return preventivo(c.documento, true); }, .filtro = false},
        {.da = 6, .a = 6, .report = {"PreventiviMeta.rpt"}, .documento = &Tform_DB::Table16,
         .senzaDocumento = SenzaDocumento::SenzaReport,
         .query = [](const Contesto& c) { return preventivo(c.documento, false); }, .filtro = false},
        {.da = 7, .a = 7, .report = {"Ricevuta.rpt"}, .documento = &Tform_DB::TableContrattiTestata,
         .query = [](const Contesto& c) { return contratto(c.documento, true); },
         .sottoreport = {[](const Contesto& c) { return defuntiContratto(c.documento); }}, .filtro = false},
        {.da = 8, .a = 8,
         .sceltaReport = [](const Contesto& c) -> std::string {
             return c.opzione("DocumentiRigaIvato") ? "Fatture.rpt" : "FattureNoRigaIva.rpt";
         },
         .documento = &Tform_DB::Table3, .senzaDocumento = SenzaDocumento::Interrompe,
         .query = [](const Contesto& c) -> std::string {
             // The order of the joins matters for Comuni, which is reached through the person in
             // charge and so must come after Personale. Each join but the last has its opening
             // parenthesis before fattdett, and adding a table means adding one there too.
             return "SELECT fattdett.*, fattura.*, Bank.Banca, ModPagamento.Descrizione AS ModalitaPagamento, "
                    "Clienti.*, ClientiCategoria.Descrizione AS Categoria, FatturaAspetto.Descrizione AS Aspetto, "
                    "FatturaPorto.Descrizione AS Porto, Personale.Personale AS Incaricato, Comuni.Comune AS "
                    "ComuneIncaricato, Vettore.Descrizione AS NomeVettore, Iva.Descrizione AS DescrizioneIva, "
                    "prezziar.Codice AS CodiceArticolo, Bank.Iban AS IbanBanca, " +
                    colonneDocumento("fattdett", "fattura") +
                    " FROM (((((((((((fattdett INNER JOIN fattura ON "
                    "fattdett.NumFatt = fattura.Id) LEFT JOIN Bank ON fattura.Banca_ID = Bank.Id) LEFT JOIN "
                    "ModPagamento ON fattura.ModPagamento_Id = ModPagamento.Id) LEFT JOIN Clienti ON "
                    "fattura.Cliente_ID = Clienti.ID) LEFT JOIN ClientiCategoria ON Clienti.Categoria_ID = "
                    "ClientiCategoria.Id) LEFT JOIN FatturaAspetto ON fattura.Aspetto_ID = FatturaAspetto.Id) LEFT "
                    "JOIN FatturaPorto ON fattura.Porto_ID = FatturaPorto.ID) LEFT JOIN Personale ON "
                    "fattura.Personale_ID = Personale.Id) LEFT JOIN Comuni ON Personale.Comune_Id = Comuni.Id) LEFT "
                    "JOIN Vettore ON fattura.Vettore_ID = Vettore.Id) LEFT JOIN Iva ON fattdett.Iva_Id = Iva.Id) "
                    "LEFT JOIN prezziar ON fattdett.Articolo_ID = prezziar.Id WHERE fattura.Id = " + id(c) +
                    ordineRigheFattura;
         },
         .sottoreport = {[](const Contesto& c) { return rateDocumento(c.documento); },
                         [](const Contesto& c) -> std::string {
                             // Uses the same order as the main statement, so the subreport lists
                             // the lines in the sequence of the document.
                             return "SELECT fattdett.*, Iva.Descrizione AS DescrizioneIva, Iva.Iva, "
                                    "Iva.Pa_Natura_Codice AS Natura FROM fattdett "
                                    "LEFT JOIN Iva ON fattdett.Iva_Id = Iva.Id WHERE fattdett.NumFatt = " + id(c) +
                                    ordineRigheFattura;
                         }},
         .filtro = false},
        {.da = 9, .a = 11, .report = {"PrimaNota.rpt", "PrimaNotaClienti.rpt", "PrimaNotaFornitori.rpt"},
         .query = [](const Contesto&) { return primaNota + ordinePrimaNota; },
         .parametro = [](const Contesto& c) {
             // Codes 9 to 11 take the opening balance from the options, while codes 86 and 87 take
             // the one typed in their print form.
             return c.dm.TableOpzioni.fieldByName("SaldoInizialePrimaNota").asString();
         }},
        {.da = 12, .a = 12, .report = {"PagamentiMancanti.rpt"},
         .query = [](const Contesto&) -> std::string {
             // The rows were prepared for one workstation, so the name of this one is part of the
             // condition. Cancelled customers are left out here too.
             return "SELECT TempPagamentiMancanti.*, Clienti.* FROM TempPagamentiMancanti INNER JOIN Clienti ON "
                    "TempPagamentiMancanti.Cliente_ID = Clienti.ID WHERE Clienti.Annullato = false AND "
                    "TempPagamentiMancanti.NomeComputer = " + testo(NomeComputerLocale) +
                    " ORDER BY Clienti.NominativoDocumenti";
         }},
        {.da = 13, .a = 20, .report = {"Scadenziario.rpt"},
         .query = [](const Contesto&) { return scadenzeClienti + "Is Null" + condizioneScadenzeClienti; },
         .senzaTestata = {13, 14, 15, 18}},
        {.da = 21, .a = 21, .report = {"Pagamenti.rpt"},
         .query = [](const Contesto&) { return scadenzeClienti + "Is Not Null" + condizioneScadenzeClienti; }},
        {.da = 22, .a = 25, .report = {"PersonaleLan.rpt"}, .soloOrizzontale = true,
         .query = [](const Contesto&) -> std::string {
             return "SELECT Personale.*, Comuni.Comune, CategoriePersonale.Descrizione AS Categoria FROM (Personale "
                    "LEFT JOIN Comuni ON Personale.Comune_Id = Comuni.Id) LEFT JOIN CategoriePersonale ON "
                    "Personale.CategoriaPersonale_ID = CategoriePersonale.Id WHERE Personale.Annullato = false";
         },
         .senzaTestata = {23}},
        {.da = 26, .a = 28, .report = {"ChiusuraIvaMensile.rpt"},
         .query = [](const Contesto&) -> std::string {
             // Carico is tested first, so a row that has it set reads Acquisti whatever
             // Corrispettivi says; a row with neither reads Vendite. No year or month is set in
             // the statement: the rows of the recorded monthly closings are all selected.
             return "SELECT ContabilitaChiusuraIvaMensileRighe.*, ContabilitaChiusuraIvaMensile.Anno, "
                    "ContabilitaChiusuraIvaMensile.Mese, ContabilitaChiusuraIvaMensile.CreditoResiduoMesePassato, "
                    "ContabilitaChiusuraIvaMensile.TotaleIvaDebito, ContabilitaChiusuraIvaMensile.TotaleIvaCredito, "
                    "IIf(ContabilitaChiusuraIvaMensileRighe.Carico, 'Acquisti', "
                    "IIf(ContabilitaChiusuraIvaMensileRighe.Corrispettivi, 'Corrispettivi', 'Vendite')) AS Operazioni, "
                    "Mesi.Mese AS NomeMese, Iva.Descrizione AS DescrizioneIva "
                    "FROM ((ContabilitaChiusuraIvaMensileRighe INNER JOIN ContabilitaChiusuraIvaMensile ON "
                    "ContabilitaChiusuraIvaMensileRighe.ContabilitaChiusuraIvaMensile_ID = "
                    "ContabilitaChiusuraIvaMensile.Id) LEFT JOIN Mesi ON ContabilitaChiusuraIvaMensile.Mese = "
                    "Mesi.Numero) LEFT JOIN Iva ON ContabilitaChiusuraIvaMensileRighe.Iva_ID = Iva.Id ORDER BY "
                    "ContabilitaChiusuraIvaMensileRighe.Carico, ContabilitaChiusuraIvaMensileRighe.Corrispettivi";
         },
         .senzaTestata = {26}},
        {.da = 29, .a = 29, .report = {"ContabilitaSituazioneConto.rpt"},
         .query = [](const Contesto&) {
             // This table has its order written with the full column names, because the joined
             // account tables may have columns with the same names.
             return contoConGruppi("TempContabilitaConto",
                                   " ORDER BY TempContabilitaConto.DescrizioneTipologia, "
                                   "TempContabilitaConto.NumeroDocumento");
         },
         .filtro = false},
        {.da = 30, .a = 30, .report = {"FattureLista.rpt"},
         .query = [](const Contesto&) {
             // Two flags split the fattura table into four lists: Carico separates purchases from
             // sales and FattNota separates credit notes from the rest. Code 30 takes false and
             // false, code 31 true and false, codes 32 and 33 false and true, codes 54 and 55 true
             // and true.
             return documentiVendita("fattura.Carico = false AND fattura.FattNota = false",
                                     "fattura.Data, fattura.Num");
         }},
        {.da = 31, .a = 31, .report = {"CaricoLista.rpt"},
         .query = [](const Contesto&) {
             return documentiAcquisto("fattura.Carico = true AND fattura.FattNota = false",
                                      "fattura.Data, fattura.NumeroCarico");
         }},
        {.da = 32, .a = 33, .report = {"NoteCreditoLista.rpt"},
         .query = [](const Contesto&) {
             return documentiVendita("fattura.Carico = false AND fattura.FattNota = true", "fattura.Data, fattura.Num");
         }},
        {.da = 34, .a = 35, .report = {"PreventiviLista.rpt"},
         .query = [](const Contesto&) -> std::string {
             // Starts from the headers and not from the lines, so a quotation without lines is
             // listed, and the left join keeps one without a customer.
             return "SELECT PreventiTestata.*, Clienti.NominativoDocumenti FROM PreventiTestata LEFT JOIN Clienti ON "
                    "PreventiTestata.Cliente_ID = Clienti.ID ORDER BY PreventiTestata.Data, PreventiTestata.Numero";
         }},
        {.da = 36, .a = 42, .report = {"ScadenziarioFornitori.rpt"},
         .query = [](const Contesto&) { return scadenzeFornitori + "Is Null" + condizioneScadenzeFornitori; },
         .senzaTestata = {38, 40, 41}},
        {.da = 43, .a = 43, .report = {"PagamentiFornitori.rpt"},
         .query = [](const Contesto&) { return scadenzeFornitori + "Is Not Null" + condizioneScadenzeFornitori; }},
        {.da = 44, .a = 49, .report = {"PrivacyClienti.rpt"}, .documento = &Tform_DB::Table7,
         .query = [](const Contesto& c) { return "SELECT Clienti.* FROM Clienti WHERE Clienti.ID = " + id(c); },
         .filtro = false, .senzaTestata = {48}},
        {.da = 50, .a = 50, .report = {"PrivacyFornitori.rpt"}, .documento = &Tform_DB::Table9,
         .query = [](const Contesto& c) { return "SELECT Fornitor.* FROM Fornitor WHERE Fornitor.ID = " + id(c); },
         .filtro = false},
        {.da = 51, .a = 51, .report = {"PrivacyPersonale.rpt"}, .documento = &Tform_DB::TablePersonale,
         .query = [](const Contesto& c) {
             return "SELECT Personale.*, Comuni.Comune FROM Personale LEFT JOIN Comuni ON Personale.Comune_Id = "
                    "Comuni.Id WHERE Personale.Id = " + id(c);
         },
         .filtro = false},
        {.da = 52, .a = 53, .report = {"ArticoliFattureXReparto.rpt"},
         .query = [](const Contesto&) -> std::string {
             // Selects the lines of documents on both sides, since Carico is not tested; the inner
             // join drops a line that has no document.
             return "SELECT fattdett.*, fattura.Data AS DataDocumento FROM fattdett INNER JOIN fattura ON "
                    "fattdett.NumFatt = fattura.Id";
         }},
        {.da = 54, .a = 55, .report = {"NotaCreditoFornitoreLista.rpt"},
         .query = [](const Contesto&) {
             return documentiAcquisto("fattura.Carico = true AND fattura.FattNota = true",
                                      "fattura.Data, fattura.NumeroCarico");
         }},
        {.da = 56, .a = 56, .report = {"ContabilitaRegistroAcquisti.rpt"}, .query = registroAcquisti,
         .sottoreport = {riepilogoAcquisti, registroAcquisti, registroAcquisti}, .filtro = false},
        {.da = 57, .a = 57, .report = {"ContabilitaRegistroVendite.rpt"}, .query = registroVendite,
         .sottoreport = {riepilogoVendite, registroVendite, registroVendite}, .filtro = false},
        {.da = 58, .a = 58, .report = {"ChiusuraIva.rpt"},
         .query = [](const Contesto&) -> std::string {
             // The quarterly counterpart of codes 26 to 28, with the same rule: Carico decides
             // before Corrispettivi. The left join to ContabilitaTrimestri supplies the name of
             // the quarter and keeps the row when there is none.
             return "SELECT ContabilitaChiusuraIvaTrimestreRighe.*, ContabilitaChiusuraIvaTrimestre.Anno, "
                    "ContabilitaChiusuraIvaTrimestre.Trimestre, "
                    "ContabilitaChiusuraIvaTrimestre.CreditoResiduoTrimestrePassato, "
                    "ContabilitaChiusuraIvaTrimestre.TotaleIvaDebito, ContabilitaChiusuraIvaTrimestre.TotaleIvaCredito, "
                    "IIf(ContabilitaChiusuraIvaTrimestreRighe.Carico, 'Acquisti', "
                    "IIf(ContabilitaChiusuraIvaTrimestreRighe.Corrispettivi, 'Corrispettivi', 'Vendite')) AS "
                    "Operazioni, ContabilitaTrimestri.Descrizione AS DescrizioneTrimestre, Iva.Descrizione AS "
                    "DescrizioneIva FROM "
                    "((ContabilitaChiusuraIvaTrimestreRighe INNER JOIN ContabilitaChiusuraIvaTrimestre ON "
                    "ContabilitaChiusuraIvaTrimestreRighe.ContabilitaChiusuraIvaTrimestre_ID = "
                    "ContabilitaChiusuraIvaTrimestre.Id) LEFT JOIN ContabilitaTrimestri ON "
                    "ContabilitaChiusuraIvaTrimestre.Trimestre = ContabilitaTrimestri.Numero) LEFT JOIN Iva ON "
                    "ContabilitaChiusuraIvaTrimestreRighe.Iva_ID = Iva.Id ORDER BY Carico,Corrispettivi";
         }},
        {.da = 59, .a = 59, .report = {"Bilancio.rpt"},
         .query = [](const Contesto&) { return contoConGruppi("TempBilancio", ""); }},
        {.da = 60, .a = 62, .report = {"SituazioneClienti.rpt"},
         .query = [](const Contesto&) { return situazione(true); }},
        {.da = 63, .a = 63, .report = {"SituazioneFornitori.rpt"},
         .query = [](const Contesto&) { return situazione(false); }},
        {.da = 64, .a = 67, .report = {"FattureAcquistoXReparto.rpt"},
         .query = [](const Contesto&) -> std::string {
             return "SELECT Movimenti.*, fattura.Data AS DataDocumento FROM Movimenti INNER JOIN fattura ON "
                    "Movimenti.Fattura_ID = fattura.Id";
         }},
        {.da = 68, .a = 68, .report = {"Contratti.rpt"}, .documento = &Tform_DB::TableContrattiTestata,
         .senzaDocumento = SenzaDocumento::Interrompe,
         .query = [](const Contesto& c) { return contratto(c.documento, false); },
         .sottoreport = {[](const Contesto& c) { return defuntiContratto(c.documento); }}, .filtro = false},
        {.da = 69, .a = 69, .report = {"ContrattiLista.rpt"},
         .query = [](const Contesto&) -> std::string {
             // One row per contract. The category is reached through the customer, so that join
             // must come first; a contract without a customer keeps its row with a null category.
             return "SELECT ContrattiTestata.*, ClientiCategoria.Descrizione AS Categoria FROM (ContrattiTestata "
                    "LEFT JOIN Clienti ON ContrattiTestata.Cliente_ID = Clienti.ID) LEFT JOIN ClientiCategoria ON "
                    "Clienti.Categoria_ID = ClientiCategoria.Id ORDER BY ContrattiTestata.Data, "
                    "ContrattiTestata.Numero";
         }},
        {.da = 70, .a = 70, .report = {"ContrattiListaCompleta.rpt"},
         .query = [](const Contesto&) -> std::string {
             // One row per contract line, so the header columns repeat for each line and a
             // contract without lines is missing, while code 69 still lists it.
             return "SELECT ContrattiRighe.*, ContrattiTestata.Numero, ContrattiTestata.Data AS DataContratto, "
                    "ContrattiTestata.Cliente, ClientiCategoria.Descrizione AS Categoria FROM ((ContrattiRighe "
                    "INNER JOIN ContrattiTestata ON ContrattiRighe.Testata_ID = ContrattiTestata.Id) LEFT JOIN "
                    "Clienti ON ContrattiTestata.Cliente_ID = Clienti.ID) LEFT JOIN ClientiCategoria ON "
                    "Clienti.Categoria_ID = ClientiCategoria.Id ORDER BY ContrattiTestata.Data, "
                    "ContrattiTestata.Numero";
         }},
        {.da = 71, .a = 72, .report = {"PersonaleCostiLan.rpt"}, .soloOrizzontale = true,
         .documento = &Tform_DB::TablePersonale,
         .query = [](const Contesto& c) {
             // Limited to the current person. With no current row the key is 0 and the condition
             // is still written, so the print does not fall back to the costs of the whole staff,
             // which are code 73.
             return costiPersonale + " WHERE PersonaleCosti.Personale_ID = " + id(c) + " Order by Data";
         },
         .filtro = false},
        {.da = 73, .a = 73, .report = {"PersonaleCostiLan.rpt"}, .soloOrizzontale = true,
         .query = [](const Contesto&) { return costiPersonale + " Order by Personale,Data"; }},
        {.da = 74, .a = 74, .report = {"PersonaleScadenzeLan.rpt"}, .soloOrizzontale = true,
         .documento = &Tform_DB::TablePersonale,
         .query = [](const Contesto& c) {
             // The deadlines of the current person. As with the costs, a missing current row gives
             // key 0 and not the complete list of code 75.
             return scadenzePersonale + " WHERE PersonaleScadenze.Personale_ID = " + id(c) +
                    " Order by DataScadenza";
         },
         .filtro = false},
        {.da = 75, .a = 75, .report = {"PersonaleScadenzeLan.rpt"}, .soloOrizzontale = true,
         .query = [](const Contesto&) { return scadenzePersonale + " Order by Personale,DataScadenza"; }},
        {.da = 76, .a = 78,
         .report = {"PersonaleStipendiLan.rpt", "PersonaleStipendiMeseLan.rpt", "PersonaleStipendiDescrizioniLan.rpt"},
         .soloOrizzontale = true,
         .query = [](const Contesto&) -> std::string {
             // The newest year comes first, but the months inside it run forward, because desc
             // applies to Anno alone.
             return "SELECT PersonaleStipendi.*, Personale.Personale FROM PersonaleStipendi INNER JOIN Personale "
                    "ON PersonaleStipendi.Personale_ID = Personale.Id order by Anno desc, Mese, Personale";
         }},
        {.da = 79, .a = 79, .report = {"StoriaContabilita.rpt"},
         .query = [](const Contesto&) {
             // Rows are limited to this workstation and ordered by account, then by type of row,
             // then from the latest registration date to the earliest. The left joins keep a row
             // whose account has no group or class.
             return "SELECT tempStoriaContabilitaRighe.*, ContabilitaConti.Descrizione AS Conto, "
                    "ContabilitaRaggruppamenti.Descrizione AS Raggruppamento, ContabilitaClassi.Descrizione AS "
                    "Classe FROM ((tempStoriaContabilitaRighe LEFT JOIN ContabilitaConti ON "
                    "tempStoriaContabilitaRighe.ContabilitaConti_ID = ContabilitaConti.ID) LEFT JOIN "
                    "ContabilitaRaggruppamenti ON ContabilitaConti.Raggruppamento_ID = ContabilitaRaggruppamenti.Id) "
                    "LEFT JOIN ContabilitaClassi ON ContabilitaRaggruppamenti.Classe_ID = ContabilitaClassi.Id WHERE "
                    "tempStoriaContabilitaRighe.NomeComputer = " +
                    testo(NomeComputerLocale) +
                    " ORDER BY ContabilitaConti.Descrizione, tempStoriaContabilitaRighe.TipoRiga, "
                    "tempStoriaContabilitaRighe.DocumentoDataRegistrazione DESC, "
                    "tempStoriaContabilitaRighe.DocumentoNumeroRegistrazione";
         }},
        {.da = 80, .a = 80, .report = {"Calendario.rpt"},
         .query = [](const Contesto&) -> std::string {
             // No period is set here, so the calendar rows are all selected, by date and then by
             // person.
             return "SELECT Calendario.* FROM Calendario ORDER BY Calendario.Data, Calendario.Personale";
         }},
        {.da = 81, .a = 84, .report = {"PrimaNotaSituazioneClienti.rpt"},
         .query = [](const Contesto& c) { return documentiSituazione(c.modulo, true); },
         .sottoreport = {[](const Contesto& c) { return movimentiSituazione(c.modulo, true); }}, .filtro = false},
        {.da = 85, .a = 85, .report = {"PrimaNotaSituazioneFornitori.rpt"},
         .query = [](const Contesto& c) { return documentiSituazione(c.modulo, false); },
         .sottoreport = {[](const Contesto& c) { return movimentiSituazione(c.modulo, false); }}, .filtro = false},
        {.da = 86, .a = 86, .report = {"PrimaNotaMese.rpt"},
         .query = [](const Contesto& c) { return primaNota + meseAnno(c.modulo) + ordinePrimaNota; }, .filtro = false,
         .parametro = [](const Contesto& c) { return c.modulo.saldoIniziale; }},
        {.da = 87, .a = 87, .report = {"PrimaNotaBanca.rpt"},
         .query = [](const Contesto& c) {
             // The condition on the bank is joined with "and" because meseAnno has already opened
             // the WHERE clause. An unchosen bank arrives as 0. The rows follow the date without
             // being grouped by type, unlike the general cash book.
             return primaNota + meseAnno(c.modulo) + " and Finanzia.Banca_ID=" + std::to_string(c.modulo.banca) +
                    " ORDER BY finanzia.Data, finanzia.Operazione";
         },
         .filtro = false, .parametro = [](const Contesto& c) { return c.modulo.saldoIniziale; }},
        {.da = 88, .a = 89, .report = {"OrdiniClienti.rpt"}, .documento = &Tform_DB::TableOrdiniClientiTestata,
         .query = [](const Contesto& c) {
             // Orders with no current row use key 0, since this entry keeps the default for a
             // missing document. Lines with the same NumeroRiga are then ordered by their own key,
             // which keeps the sequence stable.
             return "SELECT OrdiniClientiRighe.*, OrdiniClientiTestata.Numero, OrdiniClientiTestata.Data AS "
                    "DataOrdine, OrdiniClientiTestata.TotaleOrdine, OrdiniClientiTestata.TotImponibile, "
                    "OrdiniClientiTestata.TotImposta, OrdiniClientiTestata.ImportoMarcaBollo, "
                    "OrdiniClientiTestata.NumeroInterno, OrdiniClientiTestata.CodiceCig, "
                    "OrdiniClientiTestata.CodiceCup, OrdiniClientiTestata.CodiceCommessaConvenzione, Clienti.*, "
                    "prezziar.Codice AS CodiceArticolo, Iva.Descrizione AS DescrizioneIva, " +
                    colonneDocumento("OrdiniClientiRighe", "OrdiniClientiTestata") + " FROM (((OrdiniClientiRighe INNER JOIN OrdiniClientiTestata "
                    "ON OrdiniClientiRighe.Ordine_ID = OrdiniClientiTestata.Id) LEFT JOIN Clienti ON "
                    "OrdiniClientiTestata.Cliente_ID = Clienti.ID) LEFT JOIN prezziar ON "
                    "OrdiniClientiRighe.Articolo_ID = prezziar.Id) LEFT JOIN Iva ON OrdiniClientiRighe.Iva_Id = "
                    "Iva.Id WHERE OrdiniClientiTestata.Id = " + id(c) +
                    " ORDER BY OrdiniClientiRighe.NumeroRiga, OrdiniClientiRighe.Id";
         },
         .filtro = false},
        {.da = 90, .a = 101, .report = {"Avvisi.rpt"},
         .query = [](const Contesto&) -> std::string {
             // Notices and customers are joined by the workstation alone, so each text is paired
             // with each chosen customer: one text and 30 customers give 30 rows, two texts would
             // give 60. Cancelled customers are not filtered out here.
             return "SELECT Clienti.*, TempAvvisi.Testo FROM (TempAvvisiClienti INNER JOIN Clienti ON "
                    "TempAvvisiClienti.Cliente_ID = Clienti.ID) INNER JOIN TempAvvisi ON "
                    "TempAvvisiClienti.NomeComputer = TempAvvisi.NomeComputer WHERE TempAvvisiClienti.NomeComputer = " +
                    testo(NomeComputerLocale) + " ORDER BY Clienti.NominativoDocumenti";
         },
         .filtro = false, .senzaTestata = {94}},
        {.da = 102, .a = 102, .report = {"DefuntiScheda.rpt"}, .documento = &Tform_DB::TableDefunti,
         .query = [](const Contesto& c) { return defunti + " WHERE Defunti.Id = " + id(c); }, .filtro = false},
        {.da = 103, .a = 103, .report = {"DefuntiElenco.rpt"},
         .query = [](const Contesto&) { return defunti + " order by NominativoVisualizzato"; }},
        {.da = 104, .a = 104, .report = {"ContrattiListaDefunti.rpt"},
         .query = [](const Contesto&) -> std::string {
             // One row for each person linked to a contract; a contract with nobody linked has no
             // row. The area is reached through Defunti, so that join must come before
             // AreeCimitero.
             return "SELECT ContrattiDefunti.*, ContrattiTestata.Numero, ContrattiTestata.Data AS DataContratto, "
                    "Clienti.NominativoDocumenti, ClientiCategoria.Descrizione AS Categoria, "
                    "AreeCimitero.Descrizione AS Area FROM ((((ContrattiDefunti INNER JOIN ContrattiTestata ON "
                    "ContrattiDefunti.Testata_ID = ContrattiTestata.Id) LEFT JOIN Clienti ON "
                    "ContrattiTestata.Cliente_ID = Clienti.ID) LEFT JOIN ClientiCategoria ON Clienti.Categoria_ID = "
                    "ClientiCategoria.Id) LEFT JOIN Defunti ON ContrattiDefunti.Defunto_ID = Defunti.Id) LEFT JOIN "
                    "AreeCimitero ON Defunti.Area_Id = AreeCimitero.Id ORDER BY ContrattiTestata.Data, "
                    "ContrattiTestata.Numero";
         }},
        // The delivery note and the voucher, each with its own code.
        {.da = 106, .a = 106, .report = {"Ddt.rpt"}, .documento = &Tform_DB::Table13,
         .senzaDocumento = SenzaDocumento::Interrompe,
         .query = [](const Contesto& c) -> std::string {
             // The columns are written out here instead of coming from colonneDocumento: the
             // nature is called NaturaIva and there is no ImpostaRiga. A report that reads these
             // names depends on them.
             return "SELECT DDTRighe.*, Ddt.*, Clienti.*, prezziar.Codice AS CodiceArticolo, Iva.Descrizione AS "
                    "DescrizioneIva, Iva.Pa_Natura_Codice AS NaturaIva, Personale.Personale AS Incaricato, "
                    "Vettore.Descrizione AS NomeVettore, Ddt.Data AS DataDocumento, Ddt.Note AS NoteDocumento, "
                    "Ddt.DestinazioneMerce AS Destinazione, " + codiceDestinatario + ", Clienti.Numero AS "
                    "NumeroCivico FROM "
                    "(((((DDTRighe INNER JOIN Ddt ON DDTRighe.DDT_ID = Ddt.ID) LEFT JOIN Clienti ON Ddt.Cliente_ID "
                    "= Clienti.ID) LEFT JOIN prezziar ON DDTRighe.Articolo_ID = prezziar.Id) LEFT JOIN Iva ON "
                    "DDTRighe.Iva_Id = Iva.Id) LEFT JOIN Personale ON Ddt.Personale_ID = Personale.Id) LEFT JOIN "
                    "Vettore ON Ddt.Vettore_ID = Vettore.Id WHERE Ddt.ID = " + id(c) +
                    " ORDER BY DDTRighe.NumeroRiga, DDTRighe.ID";
         },
         .filtro = false},
        {.da = 107, .a = 107, .report = {"Buoni.rpt"}, .documento = &Tform_DB::Table15,
         .senzaDocumento = SenzaDocumento::Interrompe,
         .query = [](const Contesto& c) -> std::string {
             // The header table here is TotaliCo, and it is the one that supplies DataDocumento
             // and NoteDocumento. Lines with the same number are ordered by description.
             return "SELECT Conti.*, TotaliCo.*, Clienti.*, prezziar.Codice AS CodiceArticolo, Iva.Descrizione AS "
                    "DescrizioneIva, " + colonneDocumento("Conti", "TotaliCo") +
                    " FROM (((Conti INNER JOIN TotaliCo ON Conti.Testata_ID = TotaliCo.Id) LEFT JOIN Clienti ON "
                    "TotaliCo.Cliente_Id = Clienti.ID) LEFT JOIN prezziar ON Conti.Articolo_ID = prezziar.Id) LEFT "
                    "JOIN Iva ON Conti.Iva_Id = Iva.Id WHERE TotaliCo.Id = " + id(c) +
                    " ORDER BY Conti.NumeroRiga, Conti.Descrizione";
         },
         .filtro = false},
    };
    // Returned by reference to the static table, which is why voce can hand out pointers to its
    // rows that remain valid.
    return tabella;
}

// Looks for the row whose range contains the code and returns null when there is none: 10 finds
// the row from 9 to 11, while 105 lies between two rows and finds nothing.
const VoceCodice* voce(int codice) {
    for (const VoceCodice& v : tabellaCodici())
        if (codice >= v.da && codice <= v.a) return &v;
    return nullptr;
}

}  // namespace

// Returns nothing in three cases: an unknown code, a missing document that stops the print, and a
// missing document whose row is marked Vuota. The flag interrompi is true in the second case
// alone, so the caller must look at it to tell a refusal from a request that simply has no report
// and no statement.
std::optional<RichiestaStampa> RichiestaPerCodice(Tform_DB& dm, int codice, bool& interrompi) {
    interrompi = false;
    const VoceCodice* v = voce(codice);
    if (!v) return std::nullopt;
    // The document key is read once, here, so the main statement and the subreports refer to the
    // same document. For codes 81 to 87 the print form is read as well; its error text is not
    // looked at here, because ScriviRichiestaStampa has already refused a form with errors.
    Contesto c{dm, codice, v->documento ? idCorrente(dm.*(v->documento)) : 0,
               codice >= 81 && codice <= 87 ? LeggiModuloPrimaNota(dm.application(), codice).dati : DatiModuloStampa{}};
    // True only for a code that needs a document and has none. A code without a document query
    // also has key 0, and must not be taken for one of these.
    const bool senzaDocumento = v->documento && c.documento == 0;
    if (senzaDocumento && v->senzaDocumento == SenzaDocumento::Interrompe) {
        interrompi = true;
        return std::nullopt;
    }
    if (senzaDocumento && v->senzaDocumento == SenzaDocumento::Vuota) return std::nullopt;

    RichiestaStampa r;
    if (!(senzaDocumento && v->senzaDocumento == SenzaDocumento::SenzaReport)) {
        // A chosen file comes first, then the single name of the row, then the name at the
        // position of the code: code 10 in the row from 9 to 11 takes index 1,
        // PrimaNotaClienti.rpt.
        const std::string file = v->sceltaReport ? v->sceltaReport(c)
                                 : v->report.size() == 1 ? v->report.front()
                                                         : v->report.at(static_cast<size_t>(codice - v->da));
        // A row marked soloOrizzontale already names the landscape file, so the name is taken as
        // it stands. Passing it through NomeOrizzontale would add a second "Lan".
        if (v->soloOrizzontale) {
            r.orizzontale = file;
            r.soloOrizzontale = true;
        } else {
            r.report = file;
            r.orizzontale = NomeOrizzontale(file);
        }
    }
    r.query = v->query(c);
    // Maps positions to the three separate fields of the request. The bound in the loop below
    // keeps a longer list from writing past this array; entries not supplied leave their fields
    // empty.
    std::string* sotto[] = {&r.sotto1, &r.sotto2, &r.sotto3};
    for (size_t i = 0; i < v->sottoreport.size() && i < 3; ++i) *sotto[i] = v->sottoreport[i](c);
    r.filtro = v->filtro;
    // Once assigned, the parameter counts as present even if its text is empty, and
    // ScriviRichiestaStampa then writes it.
    if (v->parametro) r.parametro = v->parametro(c);
    return r;
}

namespace {

// The print form of a cash-book code, by its instance name; null when the program has none.
ui::Form* moduloDelCodice(ui::Application& app, int codice) {
    // Sorts codes by upper bounds only, so it relies on receiving one from 81 to 87: a lower code
    // would be given the customers' form and a higher one the bank form.
    const char* nome = codice <= 84   ? "frmStampaPrimaNotaSituazioneClienti"
                       : codice == 85 ? "frmStampaPrimaNotaSituazioneFornitori"
                       : codice == 86 ? "frmPrimaNotaStampaMese"
                                      : "frmPrimaNotaStampaBanca";
    return app.findForm(nome);
}

// Gives null both when the form has no control of that name and when the control is of another
// class. The readers below treat the two cases alike, as a box that is not there.
template <class C>
C* casella(ui::Form& modulo, const char* nome) {
    return dynamic_cast<C*>(ui::findControl(modulo, nome));
}

// A lookup counts as chosen when it shows a text; its key, when it does.
std::optional<int> scelta(ui::Form& modulo, const char* nome) {
    auto* box = casella<ui::DBLookupComboBox>(modulo, nome);
    if (!box || box->text().empty()) return std::nullopt;
    return static_cast<int>(box->keyValue().asInteger());
}

// A date box counts as given when anything was typed in it; what was typed must then be a whole date.
bool leggiData(ui::Form& modulo, const char* nome, std::string& data, std::string& errore) {
    auto* box = casella<ui::MaskEdit>(modulo, nome);
    // A missing box and an empty one both succeed and leave data as it was, so the print has no
    // bound on that side. The result is false only together with a message in errore.
    if (!box) return true;
    const LetturaData letta = LeggiCasellaData(box->text());
    if (letta.stato == StatoData::Vuota) return true;
    if (letta.stato != StatoData::Completa) {
        errore = MessaggioDataErrata(letta);
        return false;
    }
    data = letta.testo;
    return true;
}

}  // namespace

// Reads the choices without showing a message: the caller finds the problem in errore and decides.
// When the form does not exist, the result holds default values and no error, so the print goes
// ahead without those choices.
LetturaModulo LeggiModuloPrimaNota(ui::Application& app, int codice) {
    LetturaModulo l;
    ui::Form* modulo = moduloDelCodice(app, codice);
    if (!modulo) return l;
    DatiModuloStampa& d = l.dati;
    if (codice <= 85) {
        d.soggetto = scelta(*modulo, "DBLookupComboBox2");
        // The second date is read only if the first was accepted, so errore keeps the message
        // about the first wrong box.
        if (leggiData(*modulo, "maskDa", d.dataDa, l.errore)) leggiData(*modulo, "maskA", d.dataA, l.errore);
        return l;
    }
    // The control name is the same as in the forms of codes 81 to 85, but there it holds the
    // customer or supplier and here the month. An unchosen month or bank becomes 0.
    d.mese = scelta(*modulo, "DBLookupComboBox2").value_or(0);
    if (codice == 87) d.banca = scelta(*modulo, "DBLookupComboBox4").value_or(0);
    if (auto* anno = casella<ui::Edit>(*modulo, "txtAnno")) {
        // Text that is not an integer gives no number: the year keeps its default and the message
        // goes into errore, which stops the request in ScriviRichiestaStampa. A missing box, on
        // the other hand, raises no error.
        const std::optional<int> n = os::strToInt(anno->text());
        if (n)
            d.anno = *n;
        else
            l.errore = "Attenzione l'anno " + anno->text() + " non è un numero intero";
    }
    // The balance is taken as typed, with no check that it is a number, and travels as text to the
    // Parametro field.
    if (auto* saldo = casella<ui::Edit>(*modulo, "txtSaldoIniziale")) d.saldoIniziale = saldo->text();
    return l;
}

// A code without a row in the table is printed with the header. Within a row the exceptions are
// listed code by code: 94 has no header, while 95, from the same row, has one.
bool CodiceConTestata(int codice) {
    const VoceCodice* v = voce(codice);
    return !v || std::find(v->senzaTestata.begin(), v->senzaTestata.end(), codice) == v->senzaTestata.end();
}

std::string NomeOrizzontale(const std::string& report) {
    if (report.empty()) return {};
    // This name takes "Lan" before its digit; the general rule below would give
    // Preventivi2Lan.rpt.
    if (report == "Preventivi2.rpt") return "PreventiviLan2.rpt";
    const auto punto = report.rfind('.');
    // Inserts "Lan" before the extension: Fatture.rpt becomes FattureLan.rpt. A name without a dot
    // is kept whole and gets ".rpt" as well, so Fatture gives the same result.
    return report.substr(0, punto) + "Lan" + (punto == std::string::npos ? ".rpt" : report.substr(punto));
}

namespace {

std::string senzaSpaziAiLati(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    // Text made only of blanks has no first character to start from and gives an empty string,
    // which Button2Click uses to detect that no reason was supplied.
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

void errore(ui::Application& app, const std::string& testo) {
    app.messageBox(testo, "Stampa", ui::MB_OK | ui::MB_ICONERROR);
}

}  // namespace

// Returns false after telling the user why nothing was requested, and true once the request is
// committed. A database failure comes out as an exception, after the rows on screen have been
// brought back in line with the table. The caller must not start the print program unless the
// result is true.
bool Tform_DB::ScriviRichiestaStampa() {
    // The request is worked out before the table is touched, so that nothing is left half written.
    if (CodiceStampa >= 81 && CodiceStampa <= 87) {
        // The form is read twice: here for its error message, and again in RichiestaPerCodice for
        // its values. This check has to come first, since the second reading ignores errors.
        const std::string errore = LeggiModuloPrimaNota(application(), CodiceStampa).errore;
        if (!errore.empty()) {
            application().messageBox(errore, "Messaggio di avviso!!", ui::MB_OK);
            return false;
        }
    }
    bool interrompi = false;
    // An empty result without interrompi is not a failure: the row is still written below, with
    // its flags but without a report or a statement.
    const auto richiesta = RichiestaPerCodice(*this, CodiceStampa, interrompi);
    if (interrompi) {
        application().messageBox("Nessun documento da stampare: salvare prima il documento.", "Messaggio di avviso",
                                 ui::MB_OK | ui::MB_ICONWARNING);
        return false;
    }
    const std::string cartella = os::programFolder();
    db::Query& stampa = TableTempStampa;
    try {
        // Declared inside the try block so that, when something throws, it is destroyed before the
        // handler runs. Without a commit the deletions are undone together with the new row, so a
        // failed request leaves the previous one in place.
        db::Transaction transazione(Connessione);
        // Brings the query up to date before the deletion, so that rows added since it was last
        // read are removed as well.
        stampa.refresh();
        // Deletes from the front until the query is empty, which leaves the row appended next as
        // the only one it shows.
        while (!stampa.isEmpty()) {
            stampa.first();
            stampa.deleteRecord();
        }
        stampa.append();
        stampa.fieldByName("NomeProgramma").setAsString("Quiescia");
        // Stays empty when there is no landscape report. The field is written in both cases,
        // unlike NomeReport, which is skipped when it has nothing to say.
        std::string orizzontale;
        if (richiesta) {
            if (!richiesta->orizzontale.empty()) orizzontale = cartella + richiesta->orizzontale;
            // The folder of the program is put before the bare file name. For a landscape-only
            // report NomeReport is left unwritten, and the name goes to NomeReportLandscape below.
            if (!richiesta->soloOrizzontale && !richiesta->report.empty())
                stampa.fieldByName("NomeReport").setAsString(cartella + richiesta->report);
            stampa.fieldByName("Query").setAsString(richiesta->query);
            // Subreport fields are written only when a statement exists, so the others keep the
            // value that a newly appended row has.
            if (!richiesta->sotto1.empty()) stampa.fieldByName("QuerySottoreport1").setAsString(richiesta->sotto1);
            if (!richiesta->sotto2.empty()) stampa.fieldByName("QuerySottoreport2").setAsString(richiesta->sotto2);
            if (!richiesta->sotto3.empty()) stampa.fieldByName("QuerySottoreport3").setAsString(richiesta->sotto3);
            stampa.fieldByName("Filtro").setAsBoolean(richiesta->filtro);
            if (richiesta->parametro) stampa.fieldByName("Parametro").setAsString(*richiesta->parametro);
        }
        // True in one case out of four: not exporting and with the StampanteDefault option off. An
        // export sets it to false whatever the option says.
        stampa.fieldByName("Setup").setAsBoolean(!ModalitaEsportazione &&
                                                 !TableOpzioni.fieldByName("StampanteDefault").asBoolean());
        stampa.fieldByName("NomeReportLandscape").setAsString(orizzontale);
        // Depends on the code alone, so it is written even when no request could be built; an
        // unknown code counts as having the header.
        stampa.fieldByName("PresenzaTestata").setAsBoolean(CodiceConTestata(CodiceStampa));
        stampa.fieldByName("NomeComputer").setAsString(NomeComputerLocale);
        // The target file and its type are recorded only for an export. Button2Click later looks
        // for the same FileDocumentoEsportato to decide whether the export worked, so the name
        // must not change between the two.
        if (ModalitaEsportazione) {
            stampa.fieldByName("Esportazione").setAsBoolean(true);
            stampa.fieldByName("FileEsportazione").setAsString(FileDocumentoEsportato);
            stampa.fieldByName("TipoEsportazione")
                .setAsInteger(TableOpzioni.fieldByName("TipoEsportazione").asInteger());
        }
        // The row must be posted before the commit; otherwise it would still be a pending edit
        // when the transaction closes.
        stampa.post();
        transazione.commit();
    } catch (...) {
        // The transaction is rolled back: the query must show the rows as they are again.
        if (stampa.active() && stampa.state() != db::DataSetState::Browse) stampa.cancel();
        // A failure of this refresh is dropped on purpose, so that the exception rethrown below is
        // the one that stopped the request and not a consequence of it.
        try {
            stampa.refresh();
        } catch (const std::exception&) {
        }
        throw;
    }
    return true;
}

// Writes the request and then runs the print program in one of two ways. A normal print is started
// and left on its own, so true means that the program was launched and not that paper came out. An
// export is waited for and checked, so true means that it ended with code 0 and that the file
// exists. Database exceptions from the first step pass through to the caller.
bool Tform_DB::Button2Click() {
    if (!ScriviRichiestaStampa()) return false;
    os::sleepMs(150);
    ui::Application& app = application();
    const std::string cartella = os::programFolder();
    const std::string programma = cartella + ProgrammaStampa;
    if (!ModalitaEsportazione) {
        try {
            // Started with no arguments, since what to print is in the table row just committed,
            // and with the program folder as its working folder.
            os::startProcess(programma, {}, cartella);
        } catch (const os::ProcessError&) {
            errore(app, "Impossibile avviare il programma di stampa:\n" + programma);
            return false;
        }
        return true;
    }
    os::ProcessResult esito;
    try {
        // Waits for the program to end, because both the exit code and the output file are
        // examined afterwards. The exception covers a program that could not be run; a program
        // that ran and failed is handled below through its exit code.
        esito = os::runAndWaitCapturingErrors(programma);
    } catch (const os::ProcessError&) {
        errore(app, "Impossibile avviare il programma di stampa:\n" + programma);
        return false;
    }
    // The text the program wrote to its error output becomes the reason shown, trimmed of the
    // blanks and line ends around it. If nothing is left, the message gives the exit code instead,
    // so the user does not see an empty reason.
    if (esito.exitCode != 0) {
        std::string motivo = senzaSpaziAiLati(esito.errorOutput);
        if (motivo.empty())
            motivo = "il programma di stampa è terminato con il codice " + std::to_string(esito.exitCode) + ".";
        errore(app, "Esportazione non riuscita:\n" + motivo);
        return false;
    }
    // An exit code of 0 is not taken as enough: the export counts as done only if the expected
    // file is there.
    if (!os::fileExists(FileDocumentoEsportato)) {
        errore(app, "Esportazione non riuscita:\nil file " + FileDocumentoEsportato + " non è stato scritto.");
        return false;
    }
    return true;
}
