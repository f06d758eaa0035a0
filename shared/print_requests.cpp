#include "shared/print_requests.h"

#include <filesystem>

#include "platform/os/files.h"
#include "platform/os/process.h"
#include "platform/os/system_info.h"
#include "shared/Tform_DB.h"
#include "shared/text_helpers.h"

namespace {

using Richiesta = RichiestaStampa;

int idCorrente(db::Query& q) {
    db::Field& id = q.fieldByName("ID");
    return id.isNull() ? 0 : id.asInteger();
}

std::string nomeOrizzontale(const std::string& report) {
    if (report == "Preventivi2.rpt") return "PreventiviLan2.rpt";
    return report.substr(0, report.size() - 4) + "Lan.rpt";
}

std::string testo(const std::string& valore) { return "'" + DuplicaApici(valore) + "'"; }
std::string dal(const std::string& data) { return "#" + DataPerSql(data) + "#"; }
std::string al(const std::string& data) { return "#" + DataPerSql(data) + " 23.59.59#"; }

// Conditions joined with " where " for the first and " and " for the others.
class Condizioni {
public:
    void add(const std::string& c) { text_ += (text_.empty() ? " where " : " and ") + c; }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

const std::string scadenzeClienti =
    "SELECT FatturaScadenze.*, fattura.Num, fattura.SerieFatturazione, fattura.Data AS DataDocumento, "
    "Clienti.NominativoDocumenti, Bank.Banca, ModPagamento.Descrizione AS ModalitaPagamento, "
    "ClientiCategoria.Descrizione AS Categoria FROM ((((FatturaScadenze LEFT JOIN fattura ON "
    "FatturaScadenze.Fattura_ID = fattura.Id) LEFT JOIN Clienti ON FatturaScadenze.Cliente_id = Clienti.ID) "
    "LEFT JOIN Bank ON FatturaScadenze.Banca_ID = Bank.Id) LEFT JOIN ModPagamento ON "
    "FatturaScadenze.ModPagamento_Id = ModPagamento.Id) LEFT JOIN ClientiCategoria ON "
    "Clienti.Categoria_ID = ClientiCategoria.Id WHERE FatturaScadenze.DataPagamento ";
const std::string scadenzeFornitori =
    "SELECT FatturaScadenze.*, fattura.NumeroCarico, fattura.DataRegistrazione, fattura.Data AS DataDocumento, "
    "Fornitor.Fornitore, Bank.Banca, ModPagamento.Descrizione AS ModalitaPagamento, "
    "FornitorCategoria.Descrizione AS Categoria FROM ((((FatturaScadenze LEFT JOIN fattura ON "
    "FatturaScadenze.Fattura_ID = fattura.Id) LEFT JOIN Fornitor ON FatturaScadenze.Fornitore_id = Fornitor.ID) "
    "LEFT JOIN Bank ON FatturaScadenze.Banca_ID = Bank.Id) LEFT JOIN ModPagamento ON "
    "FatturaScadenze.ModPagamento_Id = ModPagamento.Id) LEFT JOIN FornitorCategoria ON "
    "Fornitor.Categoria_ID = FornitorCategoria.Id WHERE FatturaScadenze.DataPagamento ";

std::string rateDocumento(int id) {
    return "SELECT FatturaScadenze.*, ModPagamento.Descrizione AS ModalitaPagamento, Bank.Banca FROM "
           "(FatturaScadenze LEFT JOIN ModPagamento ON FatturaScadenze.ModPagamento_Id = ModPagamento.Id) "
           "LEFT JOIN Bank ON FatturaScadenze.Banca_ID = Bank.Id WHERE FatturaScadenze.Fattura_ID = " +
           std::to_string(id) + " order by FatturaScadenze.Numero, FatturaScadenze.DataScadenza";
}

const std::string primaNota =
    "SELECT finanzia.*, Clienti.NominativoDocumenti, Fornitor.Fornitore, ModPagamento.Descrizione AS "
    "ModalitaPagamento, Bank.Banca, TipologiaPrimaNota.Descrizione AS TipoPrimaNota, ContabilitaConti.Descrizione "
    "AS Conto FROM (((((finanzia LEFT JOIN Clienti ON finanzia.Cliente_id = Clienti.ID) LEFT JOIN Fornitor ON "
    "finanzia.Fornitore_id = Fornitor.ID) LEFT JOIN ModPagamento ON finanzia.ModPagamento_Id = ModPagamento.Id) "
    "LEFT JOIN Bank ON finanzia.Banca_ID = Bank.Id) LEFT JOIN TipologiaPrimaNota ON finanzia.Tipologia_ID = "
    "TipologiaPrimaNota.Id) LEFT JOIN ContabilitaConti ON finanzia.ContabilitaConti_ID = ContabilitaConti.ID";

const std::string ordinePrimaNota = " ORDER BY finanzia.Tipologia_ID,finanzia.Data, finanzia.Operazione";

std::string contratto(int id, bool soloAperte) {
    return "SELECT ContrattiRighe.*, ContrattiTestata.Numero, ContrattiTestata.Data AS DataContratto, "
           "ContrattiTestata.NumeroRicevuta, ContrattiTestata.DataRicevuta, Clienti.*, Iva.Descrizione AS "
           "DescrizioneIva FROM ((ContrattiRighe INNER JOIN ContrattiTestata ON ContrattiRighe.Testata_ID = "
           "ContrattiTestata.Id) LEFT JOIN Clienti ON ContrattiTestata.Cliente_ID = Clienti.ID) LEFT JOIN Iva ON "
           "ContrattiRighe.Iva_Id = Iva.Id WHERE ContrattiTestata.Id = " +
           std::to_string(id) + (soloAperte ? " and ContrattiRighe.Chiuso=false" : "") +
           " Order by ContrattiRighe.NumeroRiga, ContrattiRighe.Descrizione";
}

std::string defuntiContratto(int id) {
    return "SELECT ContrattiDefunti.*, Defunti.* FROM ContrattiDefunti INNER JOIN Defunti ON "
           "ContrattiDefunti.Defunto_ID = Defunti.Id WHERE ContrattiDefunti.Testata_ID = " +
           std::to_string(id) + " order by Defunti.NominativoDocumenti";
}

std::string preventivo(int id, bool conIva) {
    return "SELECT PreventiRighe.*, PreventiTestata.Numero, PreventiTestata.Data AS DataPreventivo, "
           "PreventiTestata.TotImponibile, PreventiTestata.TotImposta, PreventiTestata.TotalePreventivo, "
           "prezziar.Codice AS CodiceArticolo, Clienti.*" +
           std::string(conIva ? ", Iva.Descrizione AS DescrizioneIva FROM (((" : " FROM ((") +
           "PreventiRighe INNER JOIN PreventiTestata ON PreventiRighe.Prev_ID = PreventiTestata.Id) LEFT JOIN "
           "prezziar ON PreventiRighe.Articolo_ID = prezziar.Id) LEFT JOIN Clienti ON PreventiTestata.Cliente_ID = "
           "Clienti.ID" +
           (conIva ? ") LEFT JOIN Iva ON PreventiRighe.Iva_Id = Iva.Id" : "") +
           " WHERE PreventiTestata.Id = " + std::to_string(id) + " Order by PreventiRighe.NumeroRiga";
}

std::string documentiVendita(const std::string& condizione, const std::string& ordine) {
    return "SELECT fattura.*, ModPagamento.Descrizione AS ModalitaPagamento, Bank.Banca, Clienti.NominativoDocumenti, "
           "ClientiCategoria.Descrizione AS Categoria FROM (((fattura LEFT JOIN ModPagamento ON "
           "fattura.ModPagamento_Id = ModPagamento.Id) LEFT JOIN Bank ON fattura.Banca_ID = Bank.Id) LEFT JOIN "
           "Clienti ON fattura.Cliente_ID = Clienti.ID) LEFT JOIN ClientiCategoria ON Clienti.Categoria_ID = "
           "ClientiCategoria.Id WHERE " +
           condizione + " ORDER BY " + ordine;
}

std::string documentiAcquisto(const std::string& condizione, const std::string& ordine) {
    return "SELECT fattura.*, ModPagamento.Descrizione AS ModalitaPagamento, Bank.Banca, Fornitor.Fornitore AS "
           "NomeFornitore, FornitorCategoria.Descrizione AS Categoria FROM (((fattura LEFT JOIN ModPagamento ON "
           "fattura.ModPagamento_Id = ModPagamento.Id) LEFT JOIN Bank ON fattura.Banca_ID = Bank.Id) LEFT JOIN "
           "Fornitor ON fattura.Fornitore_ID = Fornitor.ID) LEFT JOIN FornitorCategoria ON Fornitor.Categoria_ID = "
           "FornitorCategoria.Id WHERE " +
           condizione + " ORDER BY " + ordine;
}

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

std::string contoConGruppi(const std::string& tabella, const std::string& ordine) {
    return "SELECT " + tabella + ".*, ContabilitaConti.Descrizione AS Conto, ContabilitaRaggruppamenti.Descrizione "
           "AS Raggruppamento, ContabilitaClassi.Descrizione AS Classe FROM ((" + tabella +
           " LEFT JOIN ContabilitaConti ON " + tabella + ".ContabilitaConti_ID = ContabilitaConti.ID) LEFT JOIN "
           "ContabilitaRaggruppamenti ON ContabilitaConti.Raggruppamento_ID = ContabilitaRaggruppamenti.Id) LEFT "
           "JOIN ContabilitaClassi ON ContabilitaRaggruppamenti.Classe_ID = ContabilitaClassi.Id WHERE " + tabella +
           ".NomeComputer = " + testo(NomeComputerLocale) + ordine;
}

std::string registroIva(const std::string& registro, const std::string& campoData, const std::string& ordine) {
    const DatiModuloStampa& m = ModuloStampa;
    return "SELECT " + registro + ".*, " + registro + "Trimestre.Descrizione AS DescrizioneTrimestre, " + registro +
           "Trimestre.TotaleTrimestre, fattura.*, ModPagamento.Descrizione AS ModalitaPagamento, Iva.Descrizione AS "
           "DescrizioneIva, ContabilitaConti.Descrizione AS Conto FROM ((((" + registro + " LEFT JOIN " + registro +
           "Trimestre ON " + registro + ".TempTrimestreNumero = " + registro + "Trimestre.NumeroTrimestre) INNER "
           "JOIN fattura ON " + registro + ".Fattura_ID = fattura.Id) LEFT JOIN ModPagamento ON "
           "fattura.ModPagamento_Id = ModPagamento.Id) LEFT JOIN Iva ON " + registro + ".Iva_ID = Iva.Id) LEFT JOIN "
           "ContabilitaConti ON " + registro + ".ContabilitaConti_ID = ContabilitaConti.ID WHERE " + registro +
           ".NomeComputer = " + testo(NomeComputerLocale) + " AND fattura." + campoData + " >= " + dal(m.dataDa) +
           " AND fattura." + campoData + " <= " + al(m.dataA) + ordine;
}

// Codes 81 to 85: the documents of every customer (or supplier) with their cash-book rows.
void situazionePrimaNota(Richiesta& r, bool clienti) {
    const DatiModuloStampa& m = ModuloStampa;
    const std::string campoData = clienti ? "fattura.Data" : "fattura.DataRegistrazione";
    Condizioni documenti, movimenti;
    if (m.soggetto) {
        documenti.add((clienti ? "Clienti.ID = " : "Fornitor.ID = ") + std::to_string(*m.soggetto));
        movimenti.add((clienti ? "Finanzia.Cliente_id = " : "finanzia.Fornitore_id = ") + std::to_string(*m.soggetto));
    }
    if (!m.dataDa.empty()) {
        documenti.add(campoData + " >= " + dal(m.dataDa));
        movimenti.add("finanzia.Data >= " + dal(m.dataDa));
    }
    if (!m.dataA.empty()) {
        documenti.add(campoData + " <= " + al(m.dataA));
        movimenti.add("finanzia.Data <= " + al(m.dataA));
    }
    r.query = std::string("SELECT fattura.*, Bank.Banca, ModPagamento.Descrizione AS ModalitaPagamento, ") +
              (clienti ? "Clienti.*" : "Fornitor.*") +
              " FROM ((fattura LEFT JOIN Bank ON fattura.Banca_ID = Bank.Id) LEFT JOIN ModPagamento ON "
              "fattura.ModPagamento_Id = ModPagamento.Id) RIGHT JOIN " +
              (clienti ? "Clienti ON fattura.Cliente_ID = Clienti.ID"
                       : "Fornitor ON fattura.Fornitore_ID = Fornitor.ID") +
              documenti.text() +
              (clienti ? " ORDER BY Clienti.NominativoDocumenti,fattura.Data"
                       : " ORDER BY Fornitor.Fornitore,fattura.DataRegistrazione");
    r.sotto1 = "SELECT finanzia.*, ModPagamento.Descrizione AS ModalitaPagamento FROM finanzia LEFT JOIN "
               "ModPagamento ON finanzia.ModPagamento_Id = ModPagamento.Id" +
               movimenti.text() + " order by finanzia.Data";
}

}  // namespace

std::optional<RichiestaStampa> RichiestaPerCodice(Tform_DB& dm, int codice, bool& interrompi) {
    db::Query& opzioni = dm.TableOpzioni;
    const bool rigaIvato = opzioni.fieldByName("DocumentiRigaIvato").asBoolean();
    const DatiModuloStampa& m = ModuloStampa;
    Richiesta r;
    r.filtro = true;
    auto tra = [codice](int da, int a) { return codice >= da && codice <= a; };
    if (codice == 1) {
        r.report = "Clienti.rpt";
        r.query = "SELECT Clienti.* FROM Clienti WHERE (((Clienti.Annullato)=0)) order by Clienti.NominativoDocumenti";
    } else if (codice == 2) {
        r.report = "Servizi.rpt";
        r.query = "SELECT prezziar.* FROM prezziar WHERE prezziar.Annullato = false order by prezziar.Descrizione";
    } else if (codice == 3) {
        r.report = "Fornitori.rpt";
        r.query = "SELECT Fornitor.* FROM Fornitor WHERE Fornitor.Annullato = false order by Fornitor.Fornitore";
    } else if (codice == 4) {
        const int id = idCorrente(dm.TableNotaCredito);
        if (id == 0) return interrompi = true, std::nullopt;
        r.report = rigaIvato ? "NoteCredito.rpt" : "NoteCreditoNoRigaIva.rpt";
        r.filtro = false;
        r.query = "SELECT NotaCreditoRighe.*, fattura.*, Bank.Banca, Iva.Descrizione AS DescrizioneIva, "
                  "ModPagamento.Descrizione AS ModalitaPagamento, Clienti.*, prezziar.Codice AS CodiceArticolo FROM "
                  "(((((NotaCreditoRighe INNER JOIN fattura ON NotaCreditoRighe.NotaCredito_ID = fattura.Id) LEFT "
                  "JOIN Bank ON fattura.Banca_ID = Bank.Id) LEFT JOIN Iva ON NotaCreditoRighe.Iva_Id = Iva.Id) LEFT "
                  "JOIN ModPagamento ON fattura.ModPagamento_Id = ModPagamento.Id) LEFT JOIN Clienti ON "
                  "fattura.Cliente_ID = Clienti.ID) LEFT JOIN prezziar ON NotaCreditoRighe.Articolo_ID = prezziar.Id "
                  "WHERE fattura.Id = " + std::to_string(id) + " Order by NotaCreditoRighe.NumeroRiga";
        r.sotto1 = rateDocumento(id);
        r.sotto2 = "SELECT NotaCreditoRighe.*, Iva.Descrizione AS DescrizioneIva, Iva.Iva FROM NotaCreditoRighe LEFT "
                   "JOIN Iva ON NotaCreditoRighe.Iva_Id = Iva.Id WHERE NotaCreditoRighe.NotaCredito_ID = " +
                   std::to_string(id);
    } else if (codice == 5) {
        const int id = idCorrente(dm.Table16);
        if (id == 0) return std::nullopt;
        const bool prezzo = opzioni.fieldByName("PrezzoPreventivo").asBoolean();
        r.report = !prezzo ? "Preventivi2.rpt" : !rigaIvato ? "PreventiviNoRigaIva.rpt" : "Preventivi.rpt";
        r.filtro = false;
        r.query = preventivo(id, true);
    } else if (codice == 6) {
        const int id = idCorrente(dm.Table16);
        if (id != 0) r.report = "PreventiviMeta.rpt";
        r.filtro = false;
        r.query = preventivo(id, false);
    } else if (codice == 7 || codice == 68) {
        const int id = idCorrente(dm.TableContrattiTestata);
        if (codice == 68 && id == 0) return interrompi = true, std::nullopt;
        r.report = codice == 7 ? "Ricevuta.rpt" : "Contratti.rpt";
        r.filtro = false;
        r.query = contratto(id, codice == 7);
        r.sotto1 = defuntiContratto(id);
    } else if (codice == 8) {
        const int id = idCorrente(dm.Table3);
        if (id == 0) return interrompi = true, std::nullopt;
        r.report = rigaIvato ? "Fatture.rpt" : "FattureNoRigaIva.rpt";
        r.filtro = false;
        const std::string ordine = " order by fattdett.NumeroRiga,fattdett.TipoRiga, fattdett.Descrizione";
        r.query = "SELECT fattdett.*, fattura.*, Bank.Banca, ModPagamento.Descrizione AS ModalitaPagamento, "
                  "Clienti.*, ClientiCategoria.Descrizione AS Categoria, FatturaAspetto.Descrizione AS Aspetto, "
                  "FatturaPorto.Descrizione AS Porto, Personale.Personale AS Incaricato, Comuni.Comune AS "
                  "ComuneIncaricato, Vettore.Descrizione AS NomeVettore, Iva.Descrizione AS DescrizioneIva, "
                  "prezziar.Codice AS CodiceArticolo FROM (((((((((((fattdett INNER JOIN fattura ON fattdett.NumFatt = "
                  "fattura.Id) LEFT JOIN Bank ON fattura.Banca_ID = Bank.Id) LEFT JOIN ModPagamento ON "
                  "fattura.ModPagamento_Id = ModPagamento.Id) LEFT JOIN Clienti ON fattura.Cliente_ID = Clienti.ID) "
                  "LEFT JOIN ClientiCategoria ON Clienti.Categoria_ID = ClientiCategoria.Id) LEFT JOIN FatturaAspetto "
                  "ON fattura.Aspetto_ID = FatturaAspetto.Id) LEFT JOIN FatturaPorto ON fattura.Porto_ID = "
                  "FatturaPorto.ID) LEFT JOIN Personale ON fattura.Personale_ID = Personale.Id) LEFT JOIN Comuni ON "
                  "Personale.Comune_Id = Comuni.Id) LEFT JOIN Vettore ON fattura.Vettore_ID = Vettore.Id) LEFT JOIN "
                  "Iva ON fattdett.Iva_Id = Iva.Id) LEFT JOIN prezziar ON fattdett.Articolo_ID = prezziar.Id WHERE "
                  "fattura.Id = " + std::to_string(id) + ordine;
        r.sotto1 = rateDocumento(id);
        r.sotto2 = "SELECT fattdett.*, Iva.Descrizione AS DescrizioneIva, Iva.Iva FROM fattdett LEFT JOIN Iva ON "
                   "fattdett.Iva_Id = Iva.Id WHERE fattdett.NumFatt = " + std::to_string(id) + ordine;
    } else if (tra(9, 11)) {
        r.report = codice == 9 ? "PrimaNota.rpt" : codice == 10 ? "PrimaNotaClienti.rpt" : "PrimaNotaFornitori.rpt";
        r.query = primaNota + ordinePrimaNota;
        r.parametro = opzioni.fieldByName("SaldoInizialePrimaNota").asString();
    } else if (codice == 12) {
        r.report = "PagamentiMancanti.rpt";
        r.query = "SELECT TempPagamentiMancanti.*, Clienti.* FROM TempPagamentiMancanti INNER JOIN Clienti ON "
                  "TempPagamentiMancanti.Cliente_ID = Clienti.ID WHERE Clienti.Annullato = false ORDER BY "
                  "Clienti.NominativoDocumenti";
    } else if (tra(13, 20) || codice == 21) {
        r.report = codice == 21 ? "Pagamenti.rpt" : "Scadenziario.rpt";
        r.query = scadenzeClienti + (codice == 21 ? "Is Not Null" : "Is Null") +
                  " AND FatturaScadenze.Tipo <> 'C' AND FatturaScadenze.Tipo <> 'B' ORDER BY "
                  "FatturaScadenze.DataScadenza";
    } else if (tra(22, 25)) {
        r.orizzontale = "PersonaleLan.rpt";
        r.soloOrizzontale = true;
        r.query = "SELECT Personale.*, Comuni.Comune, CategoriePersonale.Descrizione AS Categoria FROM (Personale "
                  "LEFT JOIN Comuni ON Personale.Comune_Id = Comuni.Id) LEFT JOIN CategoriePersonale ON "
                  "Personale.CategoriaPersonale_ID = CategoriePersonale.Id WHERE Personale.Annullato = false";
    } else if (tra(26, 28)) {
        r.report = "ChiusuraIvaMensile.rpt";
        r.query = "SELECT ContabilitaChiusuraIvaMensileRighe.*, ContabilitaChiusuraIvaMensile.Anno, "
                  "ContabilitaChiusuraIvaMensile.Mese, Mesi.Mese AS NomeMese, Iva.Descrizione AS DescrizioneIva FROM "
                  "((ContabilitaChiusuraIvaMensileRighe INNER JOIN ContabilitaChiusuraIvaMensile ON "
                  "ContabilitaChiusuraIvaMensileRighe.ContabilitaChiusuraIvaMensile_ID = "
                  "ContabilitaChiusuraIvaMensile.Id) LEFT JOIN Mesi ON ContabilitaChiusuraIvaMensile.Mese = "
                  "Mesi.Numero) LEFT JOIN Iva ON ContabilitaChiusuraIvaMensileRighe.Iva_ID = Iva.Id ORDER BY "
                  "ContabilitaChiusuraIvaMensileRighe.Carico, ContabilitaChiusuraIvaMensileRighe.Corrispettivi";
    } else if (codice == 29) {
        r.report = "ContabilitaSituazioneConto.rpt";
        r.filtro = false;
        r.query = contoConGruppi("TempContabilitaConto",
                                 " ORDER BY TempContabilitaConto.DescrizioneTipologia, "
                                 "TempContabilitaConto.NumeroDocumento");
    } else if (codice == 30) {
        r.report = "FattureLista.rpt";
        r.query = documentiVendita("fattura.Carico = false AND fattura.FattNota = false", "fattura.Data, fattura.Num");
    } else if (codice == 31) {
        r.report = "CaricoLista.rpt";
        r.query = documentiAcquisto("fattura.Carico = true AND fattura.FattNota = false",
                                    "fattura.Data, fattura.NumeroCarico");
    } else if (tra(32, 33)) {
        r.report = "NoteCreditoLista.rpt";
        r.query = documentiVendita("fattura.Carico = false AND fattura.FattNota = true", "fattura.Data, fattura.Num");
    } else if (tra(34, 35)) {
        r.report = "PreventiviLista.rpt";
        r.query = "SELECT PreventiTestata.*, Clienti.NominativoDocumenti FROM PreventiTestata LEFT JOIN Clienti ON "
                  "PreventiTestata.Cliente_ID = Clienti.ID ORDER BY PreventiTestata.Data, PreventiTestata.Numero";
    } else if (tra(36, 43)) {
        r.report = codice == 43 ? "PagamentiFornitori.rpt" : "ScadenziarioFornitori.rpt";
        r.query = scadenzeFornitori + (codice == 43 ? "Is Not Null" : "Is Null") +
                  " AND (FatturaScadenze.Tipo = 'C' or FatturaScadenze.Tipo = 'B') ORDER BY "
                  "FatturaScadenze.DataScadenza";
    } else if (tra(44, 49)) {
        r.report = "PrivacyClienti.rpt";
        r.filtro = false;
        r.query = "SELECT Clienti.* FROM Clienti WHERE Clienti.ID = " + std::to_string(idCorrente(dm.Table7));
    } else if (codice == 50) {
        r.report = "PrivacyFornitori.rpt";
        r.filtro = false;
        r.query = "SELECT Fornitor.* FROM Fornitor WHERE Fornitor.ID = " + std::to_string(idCorrente(dm.Table9));
    } else if (codice == 51) {
        r.report = "PrivacyPersonale.rpt";
        r.filtro = false;
        r.query = "SELECT Personale.*, Comuni.Comune FROM Personale LEFT JOIN Comuni ON Personale.Comune_Id = "
                  "Comuni.Id WHERE Personale.Id = " + std::to_string(idCorrente(dm.TablePersonale));
    } else if (tra(52, 53)) {
        r.report = "ArticoliFattureXReparto.rpt";
        r.query = "SELECT fattdett.*, fattura.Data AS DataDocumento FROM fattdett INNER JOIN fattura ON "
                  "fattdett.NumFatt = fattura.Id";
    } else if (tra(54, 55)) {
        r.report = "NotaCreditoFornitoreLista.rpt";
        r.query = documentiAcquisto("fattura.Carico = true AND fattura.FattNota = true",
                                    "fattura.Data, fattura.NumeroCarico");
    } else if (codice == 56 || codice == 57) {
        r.report = codice == 56 ? "ContabilitaRegistroAcquisti.rpt" : "ContabilitaRegistroVendite.rpt";
        r.filtro = false;
        r.query = codice == 56 ? registroIva("TempContabilitaRegistroAcquisti", "DataRegistrazione",
                                             " Order by fattura.ProgressivoCarico,fattura.DataRegistrazione")
                               : registroIva("TempContabilitaRegistroVendite", "Data",
                                             " Order by fattura.num,fattura.Data");
        r.sotto1 = r.sotto2 = r.sotto3 = r.query;
    } else if (codice == 58) {
        r.report = "ChiusuraIva.rpt";
        r.query = "SELECT ContabilitaChiusuraIvaTrimestreRighe.*, ContabilitaTrimestri.Descrizione AS "
                  "DescrizioneTrimestre, Iva.Descrizione AS DescrizioneIva FROM ((ContabilitaChiusuraIvaTrimestreRighe "
                  "INNER JOIN ContabilitaChiusuraIvaTrimestre ON "
                  "ContabilitaChiusuraIvaTrimestreRighe.ContabilitaChiusuraIvaTrimestre_ID = "
                  "ContabilitaChiusuraIvaTrimestre.Id) LEFT JOIN ContabilitaTrimestri ON "
                  "ContabilitaChiusuraIvaTrimestre.Trimestre = ContabilitaTrimestri.Numero) LEFT JOIN Iva ON "
                  "ContabilitaChiusuraIvaTrimestreRighe.Iva_ID = Iva.Id ORDER BY Carico,Corrispettivi";
    } else if (codice == 59) {
        r.report = "Bilancio.rpt";
        r.query = contoConGruppi("TempBilancio", "");
    } else if (tra(60, 62)) {
        r.report = "SituazioneClienti.rpt";
        r.query = situazione(true);
    } else if (codice == 63) {
        r.report = "SituazioneFornitori.rpt";
        r.query = situazione(false);
    } else if (tra(64, 67)) {
        r.report = "FattureAcquistoXReparto.rpt";
        r.query = "SELECT Movimenti.*, fattura.Data AS DataDocumento FROM Movimenti INNER JOIN fattura ON "
                  "Movimenti.Fattura_ID = fattura.Id";
    } else if (codice == 69) {
        r.report = "ContrattiLista.rpt";
        r.query = "SELECT ContrattiTestata.*, ClientiCategoria.Descrizione AS Categoria FROM (ContrattiTestata LEFT "
                  "JOIN Clienti ON ContrattiTestata.Cliente_ID = Clienti.ID) LEFT JOIN ClientiCategoria ON "
                  "Clienti.Categoria_ID = ClientiCategoria.Id ORDER BY ContrattiTestata.Data, ContrattiTestata.Numero";
    } else if (codice == 70) {
        r.report = "ContrattiListaCompleta.rpt";
        r.query = "SELECT ContrattiRighe.*, ContrattiTestata.Numero, ContrattiTestata.Data AS DataContratto, "
                  "ContrattiTestata.Cliente, ClientiCategoria.Descrizione AS Categoria FROM ((ContrattiRighe INNER "
                  "JOIN ContrattiTestata ON ContrattiRighe.Testata_ID = ContrattiTestata.Id) LEFT JOIN Clienti ON "
                  "ContrattiTestata.Cliente_ID = Clienti.ID) LEFT JOIN ClientiCategoria ON Clienti.Categoria_ID = "
                  "ClientiCategoria.Id ORDER BY ContrattiTestata.Data, ContrattiTestata.Numero";
    } else if (tra(71, 73)) {
        r.orizzontale = "PersonaleCostiLan.rpt";
        r.soloOrizzontale = true;
        r.filtro = codice == 73;
        r.query = "SELECT PersonaleCosti.*, Personale.Personale FROM PersonaleCosti INNER JOIN Personale ON "
                  "PersonaleCosti.Personale_ID = Personale.Id" +
                  (codice == 73 ? std::string(" Order by Personale,Data")
                                : " WHERE PersonaleCosti.Personale_ID = " +
                                      std::to_string(idCorrente(dm.TablePersonale)) + " Order by Data");
    } else if (tra(74, 75)) {
        r.orizzontale = "PersonaleScadenzeLan.rpt";
        r.soloOrizzontale = true;
        r.filtro = codice == 75;
        r.query = "SELECT PersonaleScadenze.*, Personale.Personale FROM PersonaleScadenze INNER JOIN Personale ON "
                  "PersonaleScadenze.Personale_ID = Personale.Id" +
                  (codice == 75 ? std::string(" Order by Personale,DataScadenza")
                                : " WHERE PersonaleScadenze.Personale_ID = " +
                                      std::to_string(idCorrente(dm.TablePersonale)) + " Order by DataScadenza");
    } else if (tra(76, 78)) {
        r.orizzontale = codice == 76   ? "PersonaleStipendiLan.rpt"
                        : codice == 77 ? "PersonaleStipendiMeseLan.rpt"
                                       : "PersonaleStipendiDescrizioniLan.rpt";
        r.soloOrizzontale = true;
        r.query = "SELECT PersonaleStipendi.*, Personale.Personale FROM PersonaleStipendi INNER JOIN Personale ON "
                  "PersonaleStipendi.Personale_ID = Personale.Id order by Anno desc, Mese, Personale";
    } else if (codice == 79) {
        r.report = "StoriaContabilita.rpt";
        r.query = "SELECT tempStoriaContabilitaRighe.*, ContabilitaConti.Descrizione AS Conto, "
                  "ContabilitaRaggruppamenti.Descrizione AS Raggruppamento, ContabilitaClassi.Descrizione AS Classe "
                  "FROM (((tempStoriaContabilitaTestata INNER JOIN tempStoriaContabilitaRighe ON "
                  "tempStoriaContabilitaTestata.ContabilitaConti_ID = tempStoriaContabilitaRighe.ContabilitaConti_ID) "
                  "LEFT JOIN ContabilitaConti ON tempStoriaContabilitaTestata.ContabilitaConti_ID = "
                  "ContabilitaConti.ID) LEFT JOIN ContabilitaRaggruppamenti ON ContabilitaConti.Raggruppamento_ID = "
                  "ContabilitaRaggruppamenti.Id) LEFT JOIN ContabilitaClassi ON ContabilitaRaggruppamenti.Classe_ID = "
                  "ContabilitaClassi.Id WHERE tempStoriaContabilitaTestata.NomeComputer = " +
                  testo(NomeComputerLocale) +
                  " ORDER BY ContabilitaConti.Descrizione, tempStoriaContabilitaRighe.TipoRiga, "
                  "tempStoriaContabilitaRighe.DocumentoDataRegistrazione DESC, "
                  "tempStoriaContabilitaRighe.DocumentoNumeroRegistrazione";
    } else if (codice == 80) {
        r.report = "Calendario.rpt";
        r.query = "SELECT Calendario.* FROM Calendario ORDER BY Calendario.Data, Calendario.Personale";
    } else if (tra(81, 85)) {
        r.report = codice == 85 ? "PrimaNotaSituazioneFornitori.rpt" : "PrimaNotaSituazioneClienti.rpt";
        r.filtro = false;
        situazionePrimaNota(r, codice != 85);
    } else if (codice == 86 || codice == 87) {
        r.report = codice == 86 ? "PrimaNotaMese.rpt" : "PrimaNotaBanca.rpt";
        r.filtro = false;
        r.query = primaNota + " WHERE Month(Finanzia.Data)=" + std::to_string(m.mese) +
                  " AND Year(Finanzia.Data)=" + std::to_string(m.anno) +
                  (codice == 87 ? " and Finanzia.Banca_ID=" + std::to_string(m.banca) +
                                      " ORDER BY finanzia.Data, finanzia.Operazione"
                                : ordinePrimaNota);
        r.parametro = m.saldoIniziale;
    } else if (tra(88, 89)) {
        r.report = "OrdiniClienti.rpt";
        r.filtro = false;
        r.query = "SELECT OrdiniClientiRighe.*, OrdiniClientiTestata.Numero, OrdiniClientiTestata.Data AS DataOrdine, "
                  "OrdiniClientiTestata.TotaleOrdine, Clienti.*, prezziar.Codice AS CodiceArticolo, Iva.Descrizione "
                  "AS DescrizioneIva FROM (((OrdiniClientiRighe INNER JOIN OrdiniClientiTestata ON "
                  "OrdiniClientiRighe.Ordine_ID = OrdiniClientiTestata.Id) LEFT JOIN Clienti ON "
                  "OrdiniClientiTestata.Cliente_ID = Clienti.ID) LEFT JOIN prezziar ON OrdiniClientiRighe.Articolo_ID "
                  "= prezziar.Id) LEFT JOIN Iva ON OrdiniClientiRighe.Iva_Id = Iva.Id WHERE "
                  "OrdiniClientiTestata.Id = " +
                  std::to_string(idCorrente(dm.TableOrdiniClientiTestata)) +
                  " ORDER BY OrdiniClientiRighe.NumeroRiga, OrdiniClientiRighe.Descrizione";
    } else if (tra(90, 101)) {
        r.report = "Avvisi.rpt";
        r.filtro = false;
        r.query = "SELECT Clienti.*, TempAvvisi.Testo FROM (TempAvvisiClienti INNER JOIN Clienti ON "
                  "TempAvvisiClienti.Cliente_ID = Clienti.ID) INNER JOIN TempAvvisi ON TempAvvisiClienti.NomeComputer "
                  "= TempAvvisi.NomeComputer ORDER BY Clienti.NominativoDocumenti";
    } else if (codice == 102 || codice == 103) {
        r.report = codice == 102 ? "DefuntiScheda.rpt" : "DefuntiElenco.rpt";
        r.filtro = codice == 103;
        r.query = "SELECT Defunti.*, AreeCimitero.Descrizione AS Area, CategoriaDefunti.Descrizione AS Categoria FROM "
                  "(Defunti LEFT JOIN AreeCimitero ON Defunti.Area_Id = AreeCimitero.Id) LEFT JOIN CategoriaDefunti ON "
                  "Defunti.Categoria_ID = CategoriaDefunti.ID" +
                  (codice == 102 ? " WHERE Defunti.Id = " + std::to_string(idCorrente(dm.TableDefunti))
                                 : std::string(" order by NominativoVisualizzato"));
    } else if (codice == 104) {
        r.report = "ContrattiListaDefunti.rpt";
        r.query = "SELECT ContrattiDefunti.*, ContrattiTestata.Numero, ContrattiTestata.Data AS DataContratto, "
                  "Clienti.NominativoDocumenti, ClientiCategoria.Descrizione AS Categoria, AreeCimitero.Descrizione "
                  "AS Area FROM ((((ContrattiDefunti INNER JOIN ContrattiTestata ON ContrattiDefunti.Testata_ID = "
                  "ContrattiTestata.Id) LEFT JOIN Clienti ON ContrattiTestata.Cliente_ID = Clienti.ID) LEFT JOIN "
                  "ClientiCategoria ON Clienti.Categoria_ID = ClientiCategoria.Id) LEFT JOIN Defunti ON "
                  "ContrattiDefunti.Defunto_ID = Defunti.Id) LEFT JOIN AreeCimitero ON Defunti.Area_Id = "
                  "AreeCimitero.Id ORDER BY ContrattiTestata.Data, ContrattiTestata.Numero";
    } else {
        return std::nullopt;
    }
    return r;
}

namespace {

bool senzaTestata(int codice) {
    for (int c : {13, 14, 15, 18, 23, 26, 38, 40, 41, 48, 94})
        if (codice == c) return true;
    return false;
}

}  // namespace

void Tform_DB::Button2Click() {
    db::Query& stampa = TableTempStampa;
    stampa.refresh();
    while (!stampa.isEmpty()) {
        stampa.first();
        stampa.deleteRecord();
    }
    stampa.append();
    stampa.fieldByName("NomeProgramma").setAsString("Quiescia");
    const std::string cartella = os::programFolder();
    std::string orizzontale;

    bool interrompi = false;
    const auto richiesta = RichiestaPerCodice(*this, CodiceStampa, interrompi);
    if (interrompi) {
        stampa.cancel();
        return;
    }
    if (richiesta) {
        orizzontale = cartella + (richiesta->orizzontale.empty() ? nomeOrizzontale(richiesta->report)
                                                                 : richiesta->orizzontale);
        if (!richiesta->soloOrizzontale) stampa.fieldByName("NomeReport").setAsString(cartella + richiesta->report);
        stampa.fieldByName("Query").setAsString(richiesta->query);
        if (!richiesta->sotto1.empty()) stampa.fieldByName("QuerySottoreport1").setAsString(richiesta->sotto1);
        if (!richiesta->sotto2.empty()) stampa.fieldByName("QuerySottoreport2").setAsString(richiesta->sotto2);
        if (!richiesta->sotto3.empty()) stampa.fieldByName("QuerySottoreport3").setAsString(richiesta->sotto3);
        stampa.fieldByName("Filtro").setAsBoolean(richiesta->filtro);
        if (richiesta->parametro) stampa.fieldByName("Parametro").setAsString(*richiesta->parametro);
    }

    stampa.fieldByName("Setup").setAsBoolean(!ModalitaEsportazione &&
                                             !TableOpzioni.fieldByName("StampanteDefault").asBoolean());
    stampa.fieldByName("NomeReportLandscape").setAsString(orizzontale);
    stampa.fieldByName("PresenzaTestata").setAsBoolean(!senzaTestata(CodiceStampa));
    stampa.fieldByName("NomeComputer").setAsString(NomeComputerLocale);
    if (ModalitaEsportazione) {
        stampa.fieldByName("Esportazione").setAsBoolean(true);
        stampa.fieldByName("FileEsportazione").setAsString(FileDocumentoEsportato);
        stampa.fieldByName("TipoEsportazione").setAsInteger(TableOpzioni.fieldByName("TipoEsportazione").asInteger());
    }
    stampa.post();
    os::sleepMs(150);

    const std::string programma = cartella + ProgrammaStampa;
    bool avviato = std::filesystem::exists(programma);
    try {
        if (avviato && ModalitaEsportazione)
            os::runAndWait(programma);
        else if (avviato)
            os::startProcess(programma, {}, cartella);
    } catch (const os::ProcessError&) {
        avviato = false;
    }
    if (!avviato)
        application().messageBox("Impossibile avviare il programma di stampa:\n" + programma, "Stampa",
                                 ui::MB_OK | ui::MB_ICONERROR);
}
