// "Esporta xml" of the body editor: an invoice with every block built through the detail windows, its summary made
// by "Crea automaticamente", exported, valid against the schema and holding the figures worked out here; and the
// stops: what the exchange system would refuse is named by block and field before anything is written.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "billora_fixture.h"
#include "editor/body_xml.h"
#include "editor/child_blocks.h"
#include "editor/detail_forms.h"
#include "platform/os/datetime.h"
#include "support/fatturapa_file.h"

namespace {

using billora::FinestraBlocco;
using billora::form_DB;
using billora::Form1;
using billora::TfrmModifica_PA_Body;
using fatturapatest::FileXml;
using V = std::vector<std::pair<std::string, db::Value>>;

// The table of the invoice lines. It serves both as the name by which the editor finds the block
// and as the table name in the SQL of the stopped export.
const std::string L = "PA_FE_Body_DatiBeniServizi_DettaglioLinee";

// Drives the real editor with a scripted back end. Windows are modal, so the steps for a window
// must be registered before the click that opens it and run inside that click. The helpers nest in
// the same way: editor, block window, then the window of a sub-row.
class BodyExportTest : public BilloraTest {
protected:
    // Both rows go into the main archive before started() is called. The customer's code has ten
    // characters and a certified address is filled in as well; the export must write the first
    // seven, ABC1234, and leave the address out.
    BodyExportTest() {
        principale("update ditta set RagSoc = 'Onoranze Quiete Srl', PIva = '01234567897', CodFisc = '01234567897', "
                   "IdPaese = 'IT', RegimeFiscale = 'RF01', Via = 'Via Roma', Numero = '1', Cap = '12051', "
                   "Comune = 'Alba', Provincia = 'CN', Tel = '0173123456', Email = 'info@quiete.it', Contatti = true");
        principale("insert into Clienti (ID, Codice, Cliente, NominativoVisualizzato, NominativoDocumenti, Iva, "
                   "CodFiscale, IdPaese, Via, Numero, Cap, Citta, Provincia, Pec, PubblicaAmministrazione, "
                   "CodiceUnivocoUfficio) values (1, 'ABC1234XYZ', 'Fiori Bianchi Snc', 'Fiori Bianchi', "
                   "'Fiori Bianchi Snc', '12345678903', '12345678903', 'IT', 'Via Po', '5', '10121', 'Torino', 'TO', "
                   "'fiori@pec.it', false, '')");
    }

    // sql() takes an archive by its file name, so the folder is cut from the full path of the main
    // archive.
    void principale(const std::string& s) { sql(s, std::filesystem::path(archive.archivePath()).filename().string()); }

    // One invoice (customer 1, format FPR12), opened in the editor for the steps.
    void inInvoice(std::function<void(TfrmModifica_PA_Body&)> steps) {
        // The invoice is inserted by SQL. The date literal puts the month first, so it is 5 March.
        // The total is worked out by hand: 198.64 + 43.70 + 37.50 + 3.75 + 50 + 80 = 413.59, plus
        // the stamp of 2.00, gives 415.59.
        sql("insert into PA_FE_Body (CessionarioCommittente_ID, CessionarioCommittente, "
            "DatiTrasmissione_FormatoTrasmissione, DatiTrasmissione_ProgressivoInvio, DatiGenerali_TipoDocumento, "
            "DatiGenerali_Divisa, DatiGenerali_Data, DatiGenerali_Numero, ImportoTotaleDocumento) values "
            "(1, 'Fiori Bianchi Snc', 'FPR12', '7', 'TD01', 'EUR', #3/5/2025#, '15', 415.59)");
        // These run after the invoice row, so they can refer to its id 1, and before the start, so
        // the editor finds them when it opens.
        for (const std::string& s : before) sql(s);
        started();
        backEnd.onModal("frmModifica_PA_Body", [steps](ui::Form& f) {
            auto& e = static_cast<TfrmModifica_PA_Body&>(f);
            steps(e);
            // A successful export closes the editor by itself. After any other steps it is closed
            // here, so that the modal call, and with it the click below, can return.
            if (e.visible()) e.close();
        });
        ui::test::click(Form1->spdModifica);
    }
    // Brings up the page the button is on before clicking it. The walk goes from the button up
    // through its parents and activates each tab sheet it meets, so a button anywhere inside a
    // page is reached.
    static void press(TfrmModifica_PA_Body& e, ui::Control& bottone) {
        for (ui::Control* c = &bottone; c; c = c->parent())
            if (auto* tab = dynamic_cast<ui::TabSheet*>(c)) e.PageControl1.setActivePage(tab);
        ui::test::click(bottone);
    }
    // The window's row given the values as if typed, then Indietro, which must save it and close.
    static void compila(FinestraBlocco& f, const V& valori) {
        db::Query& q = f.riga();
        // A row just added is already being inserted, and only a row at rest is put into edit.
        if (q.state() == db::DataSetState::Browse) q.edit();
        for (const auto& [c, v] : valori) q.fieldByName(c).setValue(v);
        // The values go in through the dataset and not through the controls, so the window is told
        // by hand that something was modified.
        f.DettaglioModificato = true;
        f.spdIndietroClick();
        EXPECT_FALSE(f.DettaglioNonValido) << f.name();
        // A refused save has already failed the test, but the window must still close or the modal
        // call would not return. The row is cancelled and both flags cleared first, so that
        // close() has nothing left to save or refuse.
        if (f.DettaglioNonValido) {
            q.cancel();
            f.DettaglioNonValido = f.DettaglioModificato = false;
            f.close();
        }
    }
    // A new row of a block of the editor, through its window.
    void aggiungi(TfrmModifica_PA_Body& e, const std::string& tabella, const std::string& finestra,
                  std::function<void(FinestraBlocco&)> passi) {
        // The steps are copied into the handler, which runs later, inside press(). The cast is to
        // a reference, so a window that is not a FinestraBlocco throws instead of giving a null
        // pointer.
        backEnd.onModal(finestra, [passi](ui::Form& w) { passi(dynamic_cast<FinestraBlocco&>(w)); });
        press(e, e.blocco(tabella).aggiungi);
        // The handler is taken away at once. The steps often capture local variables by reference
        // and must not be run by a later window of the same name.
        backEnd.onModal(finestra, {});
    }
    // The short form, for a block without rows of its own: fill the row, save and close.
    void aggiungi(TfrmModifica_PA_Body& e, const std::string& tabella, const std::string& finestra, const V& valori) {
        aggiungi(e, tabella, finestra, [valori](FinestraBlocco& f) { compila(f, valori); });
    }
    // A row of a window's own rows, through its window.
    void sottoRiga(FinestraBlocco& f, const std::string& finestra, const V& valori) {
        // Registered under the sub-row's window name while the parent window is still open, so two
        // modal windows are active one inside the other.
        backEnd.onModal(finestra, [valori](ui::Form& w) { compila(dynamic_cast<FinestraBlocco&>(w), valori); });
        // The sets of sub-rows are searched by the name of their detail window. That name must be
        // one the window has, since finding it is the loop's only way out.
        for (std::size_t i = 0;; ++i)
            if (f.sottoRighe(i).dettaglio == finestra) {
                f.aggiungiSottoRiga(f.sottoRighe(i));
                break;
            }
        backEnd.onModal(finestra, {});
    }
    // A reference block with its document and the lines it refers to.
    void riferimento(TfrmModifica_PA_Body& e, const std::string& blocco, const V& valori, std::vector<int> linee) {
        // The window's name is derived from the table's: PA_FE_Body_DatiContratto gives
        // frmModifica_PA_Body_DatiContratto, and the window for its line numbers adds _Dettaglio.
        const std::string finestra = "frmModifica_PA_Body_" + blocco.substr(std::string("PA_FE_Body_").size());
        aggiungi(e, blocco, finestra, [&](FinestraBlocco& f) {
            // The line numbers go in first because compila() closes the window. An empty list adds
            // no sub-row.
            for (int n : linee) sottoRiga(f, finestra + "_Dettaglio", {{"RiferimentoNumeroLinea", n}});
            compila(f, valori);
        });
    }
    // A date, with hour and minute where the field needs them, as for the pick-up time of the
    // transport.
    static db::Value giorno(int y, int m, int d, int h = 0, int min = 0) {
        return db::Value(os::encodeDateTime(y, m, d, h, min, 0));
    }

    // Extra SQL a test wants run before the program starts; it must be filled in before
    // inInvoice() is called.
    std::vector<std::string> before;
};

// The blocks are entered in an order that matters: lines and pension fund first, then the summary
// computed from them, then the payments, and last the header fields, which are left unsaved for
// the export to save. The file is then read back and checked against the schema and against
// figures worked out here.
TEST_F(BodyExportTest, AnInvoiceWithEveryBlockBuiltInItsWindowsIsExportedValidWithTheFiguresWorkedOutByHand) {
    const std::string allegato = folder() + "preventivo.pdf";
    // Eight bytes are enough: the export copies the content as it is, and these give the short
    // base64 text JVBERi0xLjQ= expected below.
    write("preventivo.pdf", "%PDF-1.4");
    const std::string uscita = folder() + "fattura.xml";
    inInvoice([&](TfrmModifica_PA_Body& e) {
        // Five lines: 2 x (100 less 10) = 180 and 1 x (10.90 plus 0.10) = 11 at 22 %, 3 x 12.50 = 37.50 at 10 %,
        // 50 without quantity out of the field of VAT (N1) and 80 exempt (N4).
        const struct {
            // The fields of the line itself, followed by its discounts, article codes and other
            // data, each list going through its own window. A field given as db::Value() is
            // emptied, as the quantity of the fourth line is.
            V campi;
            std::vector<V> sconti;
            std::vector<V> codici;
            std::vector<V> altri;
        } linee[] = {
            {{{"Descrizione", "Cofano in rovere"}, {"Quantita", 2.0}, {"UnitaMisura", "PZ"}, {"PrezzoUnitario", 100.0},
              {"AliquotaIva", 22.0}, {"Ritenuta", "si"}, {"DataInizioPeriodo", giorno(2025, 3, 1)},
              {"DataFinePeriodo", giorno(2025, 3, 4)}},
             {{{"Tipo", "SC"}, {"Percentuale", 10.0}, {"Importo", 10.0}}},
             {{{"CodiceTipo", "EAN"}, {"CodiceValore", "8001234567890"}}, {{"CodiceTipo", "INTERNO"}, {"CodiceValore", "COF-01"}}},
             {{{"TipoDato", "LOTTO"}, {"RiferimentoTesto", "L-2025"}, {"RiferimentoNumero", 3.0},
               {"RiferimentoData", giorno(2025, 2, 28)}}}},
            {{{"Descrizione", "Trasporto salma"}, {"PrezzoUnitario", 10.9}, {"AliquotaIva", 22.0}},
             {{{"Tipo", "MG"}, {"Importo", 0.1}}},
             {},
             {}},
            {{{"Descrizione", "Servizio fotografico"}, {"Quantita", 3.0}, {"PrezzoUnitario", 12.5}, {"AliquotaIva", 10.0},
              {"PrezzoTotale", 37.5}},
             {},
             {},
             {}},
            {{{"Descrizione", "Diritti comunali"}, {"Quantita", db::Value()}, {"PrezzoUnitario", 50.0},
              {"PrezzoTotale", 50.0}, {"AliquotaIva", 0.0}, {"Natura", "N1"}},
             {},
             {},
             {}},
            {{{"Descrizione", "Servizi cimiteriali"}, {"PrezzoUnitario", 80.0}, {"PrezzoTotale", 80.0},
              {"AliquotaIva", 0.0}, {"Natura", "N4"}},
             {},
             {},
             {}},
        };
        // NumeroLinea is not among the values given. The references further down use 1 to 4, so
        // the order of this array is also the numbering of the lines.
        for (const auto& l : linee)
            aggiungi(e, L, "frmModifica_PA_Body_DatiBeniServizi_DettaglioLinee", [&](FinestraBlocco& f) {
                // Sub-rows come before the line's own fields: the total is computed from the
                // discounts, and compila() closes the window at the end.
                for (const V& s : l.sconti) sottoRiga(f, "frmModifica_PA_Body_DatiBeniServizi_DettaglioLinee_Sconti", s);
                for (const V& c : l.codici) sottoRiga(f, "frmModifica_PA_Body_DatiBeniServizi_DettaglioLinee_Codici", c);
                for (const V& a : l.altri) sottoRiga(f, "frmModifica_PA_Body_DatiBeniServizi_DettaglioLinee_Altro", a);
                db::Query& q = f.riga();
                // The row is put into edit here and not by compila(), because the price and
                // quantity must be in it before the total is computed.
                q.edit();
                for (const auto& [c, v] : l.campi) q.fieldByName(c).setValue(v);
                // Only the first two lines have their total computed; the others give PrezzoTotale
                // themselves. The second line gives no quantity, and the file is expected to show
                // 1.00: (10.90 + 0.10) x 1 = 11.00.
                if (!l.sconti.empty())
                    static_cast<billora::TfrmModifica_PA_Body_DatiBeniServizi_DettaglioLinee&>(f).CalcolaPrezzoTotale();
                // No values are left to set; this call only saves the row and closes the window.
                compila(f, {});
            });
        // The pension fund: 4 % of 180 + 11 = 7.64 at 22 %; the withholding: 20 % of 191 = 38.20.
        aggiungi(e, "PA_FE_Body_DatiCassaPrevidenziale", "frmModifica_PA_Body_CassaPrevidenziale",
                 V{{"TipoCassa", "TC22"}, {"AlCassa", 4.0}, {"ImportoContributoCassa", 7.64}, {"ImponibileCassa", 191.0},
                   {"AliquotaIva", 22.0}});
        // A withholding needs a line subject to it, which is why the first line has Ritenuta "si".
        // The base is 180 + 11 = 191: without the pension contribution.
        aggiungi(e, "PA_FE_Body_DatiRitenuta", "frmModifica_PA_Body_DatiRitenuta",
                 V{{"TipoRitenuta", "RT02"}, {"ImportoRitenuta", 38.2}, {"AliquotaRitenuta", 20.0},
                   {"CausalePagamento", "A"}});
        // Only a percentage is given, which is enough: a discount is refused when percentage and
        // amount are both missing.
        aggiungi(e, "PA_FE_Body_ScontoMaggiorazione", "frmModifica_PA_Body_ScontoMaggiorazione",
                 V{{"Tipo", "SC"}, {"Percentuale", 0.5}});
        aggiungi(e, "PA_FE_Body_Causali", "frmModifica_PA_Body_Causali", V{{"Descrizione", "Servizio funebre completo"}});
        riferimento(e, "PA_FE_Body_DatiOrdineAcquisto",
                    {{"IdDocumento", "OA-1"}, {"Data", giorno(2025, 2, 20)}, {"NumItem", "3"}, {"CodiceCIG", "Z123456789"}},
                    {1, 2});
        riferimento(e, "PA_FE_Body_DatiContratto", {{"IdDocumento", "C-7"}, {"CodiceCUP", "CUP0001"}}, {1});
        // This reference names no line, while the others point at lines that exist. A number the
        // invoice does not have would stop the export.
        riferimento(e, "PA_FE_Body_DatiConvenzione",
                    {{"IdDocumento", "CONV-2"}, {"CodiceCommessaConvenzione", "COMM-9"}}, {});
        riferimento(e, "PA_FE_Body_DatiRicezione", {{"IdDocumento", "RIC-4"}}, {3});
        riferimento(e, "PA_FE_Body_DatiFattureCollegate", {{"IdDocumento", "F-12"}, {"Data", giorno(2025, 1, 10)}}, {4});
        aggiungi(e, "PA_FE_Body_DatiSAL", "frmModifica_PA_Body_DatiSAL", V{{"RiferimentoFase", 2}});
        // The transport document keeps its line numbers in a window of its own, but its fields are
        // NumeroDDT and DataDDT, so it cannot go through riferimento() with the usual IdDocumento
        // alone.
        aggiungi(e, "PA_FE_Body_DatiDDT", "frmModifica_PA_Body_DatiDDT", [&](FinestraBlocco& f) {
            for (int n : {1, 2}) sottoRiga(f, "frmModifica_PA_Body_DatiDDT_Dettaglio", {{"RiferimentoNumeroLinea", n}});
            compila(f, {{"NumeroDDT", "DDT-9"}, {"DataDDT", giorno(2025, 3, 4)}});
        });
        aggiungi(e, "PA_FE_Body_Allegati", "frmModifica_PA_Body_Allegati",
                 V{{"NomeAttachment", "preventivo.pdf"}, {"FormatoAttachment", "PDF"},
                   {"DescrizioneAttachment", "Preventivo firmato"}, {"PercorsoCompleto", allegato}});

        // "Crea automaticamente": 180 + 11 + 7.64 = 198.64 at 22 % (43.70), 37.50 at 10 % (3.75), 50 N1, 80 N4.
        backEnd.expectMessage("Sei sicuro di voler creare automaticamente i dati di riepilogo? La procedura "
                              "cancellerà tutti i dati di riepilogo !",
                              ui::IDYES);
        // The question is queued before the click because it is answered inside it. The summary
        // adds up lines and pension fund, so both must be complete by now: 198.64 x 22 % =
        // 43.7008, written as 43.70.
        press(e, e.btnCreaRiepilogo);

        // Two payments: 200 + 177.39 in instalments (415.59 less the 38.20 withheld), the second with a foreign
        // IBAN; and an advance of 50.
        aggiungi(e, "PA_FE_Body_DatiPagamento", "frmModifica_PA_Body_DatiPagamento", [&](FinestraBlocco& f) {
            sottoRiga(f, "frmModifica_PA_Body_DatiPagamento_Dettaglio",
                      {{"ModalitaPagamento", "MP05"}, {"ImportoPagamento", 200.0},
                       {"DataScadenzaPagamento", giorno(2025, 4, 5)}, {"IstitutoFinanziario", "Banca d'Alba"},
                       {"Iban", "IT60X0542811101000000123456"}, {"Beneficiario", "Onoranze Quiete Srl"}});
            // This instalment gives a reference date and 30 days in place of a due date. The
            // bank's name is emptied on purpose, which also overwrites anything a new row may
            // already hold there.
            sottoRiga(f, "frmModifica_PA_Body_DatiPagamento_Dettaglio",
                      {{"ModalitaPagamento", "MP05"}, {"ImportoPagamento", 177.39},
                       {"DataRiferimentoTerminiPagamento", giorno(2025, 3, 5)}, {"GiorniTerminiPagamento", 30},
                       {"Iban", "DE89370400440532013000"}, {"Bic", "DEUTDEFF"}, {"IstitutoFinanziario", db::Value()}});
            compila(f, {{"CondizioniPagamento", "TP01"}});
        });
        aggiungi(e, "PA_FE_Body_DatiPagamento", "frmModifica_PA_Body_DatiPagamento", [&](FinestraBlocco& f) {
            sottoRiga(f, "frmModifica_PA_Body_DatiPagamento_Dettaglio",
                      {{"ModalitaPagamento", "MP01"}, {"ImportoPagamento", 50.0}, {"Iban", db::Value()},
                       {"IstitutoFinanziario", db::Value()}});
            compila(f, {{"CondizioniPagamento", "TP03"}});
        });

        // The header's own blocks, typed and not saved: the export saves them first.
        db::Query& corpo = form_DB->TablePA_Body;
        // The header row is opened for editing here and stays so: the total distance read back
        // from the archive after the export shows that the export saved it.
        corpo.edit();
        // Two values are not written as typed: Art73 "si" becomes "SI", and the carrier's title is
        // left out because a company name is given.
        const V testata = {{"DatiGenerali_DatiBollo", true},
                           {"DatiGenerali_DatiBollo_BolloVirtuale", "SI"},
                           {"DatiGenerali_DatiBollo_ImportoBollo", 2.0},
                           {"Art73", "si"},
                           {"DatiTrasporto", true},
                           {"DatiAnagraficiVettore", true},
                           {"Vettore_IdPaese", "IT"},
                           {"Vettore_IdCodice", "09876543210"},
                           {"Vettore_Denominazione", "Trasporti Langhe Srl"},
                           {"Vettore_Titolo", "Dott."},
                           {"MezzoTrasporto", "Furgone"},
                           {"NumeroColli", 3},
                           {"PesoLordo", 12.5},
                           {"DataOraRitiro", giorno(2025, 3, 5, 14, 30)},
                           {"IndirizzoResa", true},
                           {"Resa_Indirizzo", "Via dei Tigli"},
                           {"Resa_NumeroCivico", "4"},
                           {"Resa_CAP", "12051"},
                           {"Resa_Comune", "Alba"},
                           {"Resa_Provincia", "CN"},
                           {"Resa_Nazione", "IT"},
                           {"FatturaPrincipale", true},
                           {"NumeroFatturaPrincipale", "FP-1"},
                           {"DataFatturaPrincipale", giorno(2025, 2, 1)},
                           {"DatiVeicoli", true},
                           {"DatiVeicoli_Data", giorno(2024, 1, 10)},
                           {"DatiVeicoli_TotalePercorso", "12000"}};
        for (const auto& [c, v] : testata) corpo.fieldByName(c).setValue(v);
        // Set by hand, since the fields were filled through the dataset; it tells the editor that
        // there is something to save.
        e.modified = true;

        // uscita does not exist yet, so no question about overwriting is queued between the dialog
        // and the closing message.
        backEnd.expectSaveDialog(uscita);
        backEnd.expectMessage("Fattura esportata con successo ! ", ui::IDOK, "Messaggio di avviso");
        ui::test::click(e.ToolBar1.spdFatturaElettronica);
        // A successful export closes the editor without any click on Indietro.
        EXPECT_FALSE(e.visible());
    });
    // The steps ran inside a handler, so a message or dialog that never came is noticed only here.
    // The front() in the message is read only when the list is not empty.
    ASSERT_TRUE(backEnd.unmet().empty()) << backEnd.unmet().front();
    // An ASSERT, because back() on an empty list is undefined.
    ASSERT_FALSE(backEnd.shownDialogs().empty());
    EXPECT_EQ(backEnd.shownDialogs().back().title, "Scegli il file xml");
    EXPECT_EQ(backEnd.shownDialogs().back().filter, "Archivi Xml|*.xml");
    // Esportato reads as 1 once the file is written. The distance shows that the header fields,
    // typed but not saved, reached the table too.
    EXPECT_EQ(joined("select Esportato || '/' || DatiVeicoli_TotalePercorso from PA_FE_Body"), "1/12000");

    // One line after the declaration, the version first on the qualified root.
    const std::string testo = os::readTextFile(uscita);
    // rfind with position 0 tests for a prefix: it looks only at the start of the text instead of
    // searching the whole file.
    EXPECT_EQ(testo.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<p:FatturaElettronica versione=\"FPR12\" xmlns:p=", 0),
              0u)
        << testo.substr(0, 200);
    // The search starts three characters after the "?>", past the line end of the declaration. The
    // next line end must then be the last character, so the whole invoice is on one line.
    EXPECT_EQ(testo.find("\n", testo.find("?>") + 3), testo.size() - 1);
    // The closing tag has 23 characters and the line end makes 24.
    EXPECT_EQ(testo.substr(testo.size() - 24), "</p:FatturaElettronica>\n");
    FileXml f(uscita);
    ASSERT_TRUE(f.letto());
    const std::vector<std::string> errori = f.errori();
    // The streamed front() is evaluated only on failure, when the list has at least one entry.
    EXPECT_TRUE(errori.empty()) << errori.front();
    fatturapatest::ControlliDiContenuto(f);

    // The path prefixes build on each other: b is the body, g its general data, d the document
    // inside them. The schema qualifies only the root element, so p: appears nowhere else in the
    // paths.
    const std::string h = "/p:FatturaElettronica/FatturaElettronicaHeader/";
    const std::string b = "/p:FatturaElettronica/FatturaElettronicaBody/";
    const std::string g = b + "DatiGenerali/";
    const std::string d = g + "DatiGeneraliDocumento/";
    const std::string linee = b + "DatiBeniServizi/DettaglioLinee";
    const std::string riep = b + "DatiBeniServizi/DatiRiepilogo";
    const std::string pag = b + "DatiPagamento";
    // A path written as "count(...)" expects a number of elements; any other path expects the text
    // of one element. The loops below tell them apart by that prefix.
    const struct {
        std::string xpath, atteso;
    } attesi[] = {
        {h + "DatiTrasmissione/IdTrasmittente/IdCodice", "01234567897"},
        {h + "DatiTrasmissione/ProgressivoInvio", "7"},
        {h + "DatiTrasmissione/CodiceDestinatario", "ABC1234"},
        {"count(" + h + "DatiTrasmissione/PECDestinatario)", "0"},
        {h + "DatiTrasmissione/ContattiTrasmittente/Email", "info@quiete.it"},
        {h + "CedentePrestatore/Sede/CAP", "12051"},
        {h + "CessionarioCommittente/DatiAnagrafici/Anagrafica/Denominazione", "Fiori Bianchi Snc"},
        {d + "Data", "2025-03-05"},
        {d + "DatiRitenuta/ImportoRitenuta", "38.20"},
        {d + "DatiRitenuta/CausalePagamento", "A"},
        {d + "DatiBollo/ImportoBollo", "2.00"},
        {d + "DatiCassaPrevidenziale/AlCassa", "4.00"},
        {d + "DatiCassaPrevidenziale/ImportoContributoCassa", "7.64"},
        {d + "DatiCassaPrevidenziale/ImponibileCassa", "191.00"},
        {d + "ScontoMaggiorazione/Percentuale", "0.50"},
        {d + "ImportoTotaleDocumento", "415.59"},
        {d + "Causale", "Servizio funebre completo"},
        {d + "Art73", "SI"},
        {g + "DatiOrdineAcquisto/CodiceCIG", "Z123456789"},
        {g + "DatiContratto/RiferimentoNumeroLinea", "1"},
        {g + "DatiConvenzione/CodiceCommessaConvenzione", "COMM-9"},
        {g + "DatiRicezione/RiferimentoNumeroLinea", "3"},
        {g + "DatiFattureCollegate/Data", "2025-01-10"},
        {g + "DatiSAL/RiferimentoFase", "2"},
        {g + "DatiDDT/DataDDT", "2025-03-04"},
        {g + "DatiDDT/RiferimentoNumeroLinea[2]", "2"},
        {g + "DatiTrasporto/DatiAnagraficiVettore/Anagrafica/Denominazione", "Trasporti Langhe Srl"},
        {"count(" + g + "DatiTrasporto/DatiAnagraficiVettore/Anagrafica/Titolo)", "0"},
        {g + "DatiTrasporto/PesoLordo", "12.50"},
        {g + "DatiTrasporto/NumeroColli", "3"},
        {g + "DatiTrasporto/DataOraRitiro", "2025-03-05T14:30:00"},
        {g + "DatiTrasporto/IndirizzoResa/Comune", "Alba"},
        {g + "FatturaPrincipale/NumeroFatturaPrincipale", "FP-1"},
        {"count(" + linee + ")", "5"},
        {linee + "[1]/CodiceArticolo[2]/CodiceValore", "COF-01"},
        {linee + "[1]/Quantita", "2.00"},
        {linee + "[1]/PrezzoUnitario", "100.00"},
        {linee + "[1]/ScontoMaggiorazione/Importo", "10.00"},
        {linee + "[1]/PrezzoTotale", "180.00"},
        {linee + "[1]/Ritenuta", "SI"},
        {linee + "[1]/AltriDatiGestionali/RiferimentoNumero", "3.00"},
        {linee + "[1]/DataFinePeriodo", "2025-03-04"},
        {linee + "[2]/Quantita", "1.00"},
        {linee + "[2]/PrezzoUnitario", "10.90"},
        {linee + "[2]/ScontoMaggiorazione/Tipo", "MG"},
        {linee + "[2]/PrezzoTotale", "11.00"},
        {linee + "[3]/AliquotaIVA", "10.00"},
        {"count(" + linee + "[4]/Quantita)", "0"},
        {linee + "[4]/Natura", "N1"},
        {linee + "[5]/Natura", "N4"},
        {"count(" + riep + ")", "4"},
        {riep + "[AliquotaIVA='22.00']/ImponibileImporto", "198.64"},
        {riep + "[AliquotaIVA='22.00']/Imposta", "43.70"},
        {riep + "[AliquotaIVA='22.00']/EsigibilitaIVA", "I"},
        {riep + "[AliquotaIVA='10.00']/ImponibileImporto", "37.50"},
        {riep + "[AliquotaIVA='10.00']/Imposta", "3.75"},
        {riep + "[Natura='N1']/ImponibileImporto", "50.00"},
        {riep + "[Natura='N4']/ImponibileImporto", "80.00"},
        {riep + "[Natura='N4']/Imposta", "0.00"},
        {b + "DatiVeicoli/Data", "2024-01-10"},
        {b + "DatiVeicoli/TotalePercorso", "12000"},
        {"count(" + pag + ")", "2"},
        {pag + "[CondizioniPagamento='TP01']/DettaglioPagamento[1]/ImportoPagamento", "200.00"},
        {pag + "[CondizioniPagamento='TP01']/DettaglioPagamento[1]/IBAN", "IT60X0542811101000000123456"},
        {pag + "[CondizioniPagamento='TP01']/DettaglioPagamento[2]/ImportoPagamento", "177.39"},
        {pag + "[CondizioniPagamento='TP01']/DettaglioPagamento[2]/GiorniTerminiPagamento", "30"},
        {pag + "[CondizioniPagamento='TP01']/DettaglioPagamento[2]/IBAN", "DE89370400440532013000"},
        {pag + "[CondizioniPagamento='TP01']/DettaglioPagamento[2]/BIC", "DEUTDEFF"},
        {pag + "[CondizioniPagamento='TP03']/DettaglioPagamento/ModalitaPagamento", "MP01"},
        {b + "Allegati/NomeAttachment", "preventivo.pdf"},
        {b + "Allegati/FormatoAttachment", "PDF"},
        {b + "Allegati/Attachment", "JVBERi0xLjQ="},
    };
    // First pass: texts only. Entries that ask for a count are skipped and left to the second
    // pass.
    for (const auto& a : attesi) {
        if (a.xpath.rfind("count(", 0) == 0) continue;
        EXPECT_EQ(f.testo(a.xpath), a.atteso) << a.xpath;
    }
    // "count(" has 6 characters and the closing bracket one more, so substr(6, size - 7) leaves
    // the bare path for conta(). Absence is checked this way as well, with a count of 0.
    for (const auto& a : attesi)
        if (a.xpath.rfind("count(", 0) == 0)
            EXPECT_EQ(std::to_string(f.conta(a.xpath.substr(6, a.xpath.size() - 7))), a.atteso) << a.xpath;
    EXPECT_EQ(f.testi(g + "DatiOrdineAcquisto/RiferimentoNumeroLinea"), (std::vector<std::string>{"1", "2"}));
    // The order of the blocks is the schema's.
    EXPECT_EQ(f.figli(b.substr(0, b.size() - 1)),
              (std::vector<std::string>{"DatiGenerali", "DatiBeniServizi", "DatiVeicoli", "DatiPagamento",
                                        "DatiPagamento", "Allegati"}));
}

}  // namespace

namespace {

using billora::CorpoFattura;
using billora::Riga;

// Builds a row in memory from column names and values, so the tests of the file need neither an
// archive nor a window.
Riga riga(const V& valori) {
    Riga r;
    for (const auto& [c, v] : valori) r.imposta(c, v);
    return r;
}

// The smallest invoice the exchange system takes: one line of 2 x 10 at 22 % and its summary.
CorpoFattura minima() {
    // The base of the tests below. It must pass on its own, since each case changes a copy of it
    // and blames the outcome on that change. Columns not named here stay unset, which is not the
    // same as empty or zero.
    CorpoFattura c;
    c.corpo = riga({{"DatiTrasmissione_FormatoTrasmissione", "FPR12"}, {"DatiTrasmissione_ProgressivoInvio", "1"},
                    {"DatiGenerali_TipoDocumento", "TD01"}, {"DatiGenerali_Divisa", "EUR"},
                    {"DatiGenerali_Data", db::Value(os::encodeDate(2025, 3, 5))}, {"DatiGenerali_Numero", "1"}});
    // Contatti is not set, so no contact block is written, even if a case fills in the telephone.
    c.ditta = riga({{"IdPaese", "IT"}, {"PIva", "01234567897"}, {"RagSoc", "Onoranze Quiete Srl"},
                    {"RegimeFiscale", "RF01"}, {"Via", "Via Roma"}, {"CAP", "12051"}, {"Comune", "Alba"}});
    // A private customer with a code of exactly seven characters, as the format FPR12 requires,
    // and with a VAT number, so no tax code is needed.
    c.cliente = riga({{"Codice", "ABC1234"}, {"Cliente", "Fiori Bianchi Snc"}, {"Iva", "12345678903"},
                      {"IdPaese", "IT"}, {"Via", "Via Po"}, {"Cap", "10121"}, {"Citta", "Torino"}});
    // The three empty lists are the line's own discounts, codes and other data.
    c.linee.push_back({riga({{"NumeroLinea", 1}, {"Descrizione", "Cofano"}, {"Quantita", 2.0}, {"PrezzoUnitario", 10.0},
                             {"PrezzoTotale", 20.0}, {"AliquotaIva", 22.0}}),
                       {}, {}, {}});
    // The summary agrees with the line: 20.00 taxable at 22 % gives 4.40. A case that alters one
    // side without the other is refused for the disagreement.
    c.riepiloghi.push_back(riga({{"AliquotaIva", 22.0}, {"ImponibileImporto", 20.0}, {"Imposta", 4.4},
                                 {"EsigibilitaIva", "I"}}));
    return c;
}

// Joins the problems into one text with a line end after each. An expected text ending in a line
// end can thus be compared with the whole report, and one without it is searched for inside.
std::string problemi(const billora::FileCorpo& f) {
    std::string s;
    for (const auto& p : f.problemi) s += p.testo + "\n";
    return s;
}

// Each case spoils the smallest invoice in one way and expects no document and a problem naming
// field and block. The block carries a key where it can repeat, such as the line number, the tax
// rate, or the payment's condition with the amount of the instalment.
TEST(BodyFile, WhatTheExchangeSystemWouldRefuseIsNamedByBlockAndFieldAndNothingIsWritten) {
    // The process id keeps runs at the same time out of each other's folder. The inner folder
    // serves the case of a folder given as attachment.
    const std::string cartella = ::testing::TempDir() + "corpo_" + std::to_string(::getpid());
    std::filesystem::create_directories(cartella + "/cartella");
    {
        // Creates an empty file. The inner scope closes it before its size is set below.
        std::ofstream grande(cartella + "/grande.pdf", std::ios::binary);
    }
    // 3.75 MB and one byte: a third more once encoded passes the 5 MB.
    std::filesystem::resize_file(cartella + "/grande.pdf", 3750001);
    // An atteso ending in a line end must be the whole report. Otherwise it only has to occur in
    // it, because one change can cause several problems.
    const struct {
        const char* caso;
        std::function<void(CorpoFattura&)> modifica;
        std::string atteso;
    } casi[] = {
        {"line total", [](CorpoFattura& c) { c.linee[0].riga.imposta("PrezzoTotale", 21.0); },
         "«Prezzo totale» (Dettaglio Linee, linea 1) è 21.00 ma il prezzo unitario, con sconti e maggiorazioni, per la "
         "quantità dà 20.00"},
        {"discount by percentage",
         [](CorpoFattura& c) { c.linee[0].sconti.push_back(riga({{"Tipo", "SC"}, {"Percentuale", 10.0}})); },
         "«Prezzo totale» (Dettaglio Linee, linea 1) è 20.00 ma il prezzo unitario, con sconti e maggiorazioni, per la "
         "quantità dà 18.00"},
        {"tax", [](CorpoFattura& c) { c.riepiloghi[0].imposta("Imposta", 4.42); },
         "«Imposta» (Dati Riepilogo 22.00) è 4.42 ma l'imponibile per l'aliquota dà 4.40"},
        {"summary against lines",
         [](CorpoFattura& c) {
             // The tax is raised together with the taxable amount: 22.00 x 22 % = 4.84. The check
             // of the tax therefore passes, and what fails is the sum of the lines, still 20.00.
             c.riepiloghi[0].imposta("ImponibileImporto", 22.0);
             c.riepiloghi[0].imposta("Imposta", 4.84);
         },
         "«Imponibile importo» (Dati Riepilogo 22.00) è 22.00 ma le linee e i contributi di questa aliquota e natura "
         "danno 20.00"},
        {"a rate without summary",
         [](CorpoFattura& c) {
             // The contribution is 4 % of 20 = 0.80, but at 10 %, a rate for which the invoice has
             // no summary row.
             c.casse.push_back(riga({{"TipoCassa", "TC22"}, {"AlCassa", 4.0}, {"ImportoContributoCassa", 0.8},
                                     {"AliquotaIva", 10.0}}));
         },
         "«Aliquota IVA» (Dati Riepilogo 10.00) manca"},
        {"nature on a rate", [](CorpoFattura& c) { c.linee[0].riga.imposta("Natura", "N4"); },
         "«Natura» (Dettaglio Linee, linea 1) va lasciata vuota: l'aliquota IVA non è a zero"},
        {"zero rate without nature",
         [](CorpoFattura& c) {
             c.linee[0].riga.imposta("AliquotaIva", 0.0);
             // The summary is moved to the zero rate and given its nature, so that the missing
             // nature is the line's alone.
             c.riepiloghi[0] = riga({{"AliquotaIva", 0.0}, {"Natura", "N4"}, {"ImponibileImporto", 20.0}, {"Imposta", 0.0}});
         },
         "«Natura» (Dettaglio Linee, linea 1) è vuota: un'aliquota IVA a zero vuole la natura dell'operazione"},
        {"public administration's code by the private format",
         [](CorpoFattura& c) {
             // The office code has six characters. That suits FPA12, but the format is still
             // FPR12, which wants seven; the next case turns this round.
             c.cliente->imposta("PubblicaAmministrazione", true);
             c.cliente->imposta("CodiceUnivocoUfficio", "UFABCD");
         },
         "«Codice Univoco Ufficio» (Cliente) «UFABCD» deve essere di 7 lettere maiuscole o cifre per il formato FPR12"},
        {"private code by the public format",
         [](CorpoFattura& c) { c.corpo.imposta("DatiTrasmissione_FormatoTrasmissione", "FPA12"); },
         "«Codice destinatario» (Cliente) «ABC1234» deve essere di 6 lettere maiuscole o cifre per il formato FPA12"},
        {"a reference to no line",
         [](CorpoFattura& c) {
             c.ddt.push_back({riga({{"NumeroDDT", "D1"}, {"DataDDT", db::Value(os::encodeDate(2025, 3, 1))}}),
                              {riga({{"RiferimentoNumeroLinea", 7}})}});
         },
         "«Riferimento numero linea» (DDT D1) indica la linea 7, che la fattura non ha"},
        {"an unknown code",
         [](CorpoFattura& c) {
             // The admitted codes come from this map. minima() leaves it empty and still passes
             // with TD01, so a list that is not filled refuses nothing; the case needs it to have
             // TD99 refused.
             c.codici["TipoDocumento"] = {"TD01", "TD04"};
             c.corpo.imposta("DatiGenerali_TipoDocumento", "TD99");
         },
         "«Tipo Documento» (Dati Generali) «TD99» non è un codice ammesso"},
        {"an empty required element", [](CorpoFattura& c) { c.corpo.imposta("DatiGenerali_Numero", ""); },
         "«Numero» (Dati Generali) è vuoto"},
        {"payment days",
         [](CorpoFattura& c) {
             // 1000 is one above the largest number of days admitted. The amount, 20.00 + 4.40 =
             // 24.40, also appears in the problem to tell which instalment is meant.
             c.pagamenti.push_back({riga({{"CondizioniPagamento", "TP02"}}),
                                    {riga({{"ModalitaPagamento", "MP05"}, {"GiorniTerminiPagamento", 1000},
                                           {"ImportoPagamento", 24.4}})}});
         },
         "«Giorni termini pagamento» (Dati pagamento TP02, rata 24.40) deve essere un numero da 0 a 999"},
        // Required by the schema though the row may leave it empty; a BIC the form lets through by its length.
        {"withholding without its reason",
         [](CorpoFattura& c) {
             // The reason is not set at all. The line is not subject to a withholding either, so
             // that problem may stand beside this one, and the text is searched for instead of
             // compared whole.
             c.ritenute.push_back(riga({{"TipoRitenuta", "RT02"}, {"ImportoRitenuta", 4.0}, {"AliquotaRitenuta", 20.0}}));
         },
         "«Causale pagamento» (Dati Ritenuta RT02) è vuoto"},
        {"a withholding without a line subject to it",
         [](CorpoFattura& c) {
             // Here the withholding is complete with its reason; what is missing is a line or
             // contribution with Ritenuta SI.
             c.ritenute.push_back(riga({{"TipoRitenuta", "RT02"}, {"ImportoRitenuta", 4.0}, {"AliquotaRitenuta", 20.0},
                                        {"CausalePagamento", "A"}}));
         },
         "«Ritenuta» (Dettaglio Linee) non è SI su nessuna linea né contributo"},
        {"a line subject to a withholding the invoice lacks",
         [](CorpoFattura& c) { c.linee[0].riga.imposta("Ritenuta", "SI"); },
         "«Tipo ritenuta» (Dati Ritenuta) manca: una linea o un contributo ha Ritenuta SI"},
        {"a discount without percentage or amount",
         [](CorpoFattura& c) { c.linee[0].sconti.push_back(riga({{"Tipo", "SC"}})); },
         "«Percentuale» (Dettaglio Linee, linea 1) e l'importo sono vuoti"},
        {"a percentage over 100",
         [](CorpoFattura& c) {
             // 100.005 is just over the limit. An amount of zero is given, so the problem cannot
             // be the missing percentage and amount of the case above.
             c.linee[0].sconti.push_back(riga({{"Tipo", "SC"}, {"Percentuale", 100.005}, {"Importo", 0.0}}));
         },
         "«Percentuale» (Dettaglio Linee, linea 1) deve essere una percentuale da 0 a 100"},
        {"a BIC of nine characters",
         [](CorpoFattura& c) {
             // Small letters are not the fault: a later test has bcititmmxxx accepted and written
             // in capitals. The length is, since a BIC has 8 or 11 characters.
             c.pagamenti.push_back({riga({{"CondizioniPagamento", "TP02"}}),
                                    {riga({{"ModalitaPagamento", "MP05"}, {"ImportoPagamento", 24.4}, {"Bic", "bcitit2mx"}})}});
         },
         "«BIC» (Dati pagamento TP02, rata 24.40) non è un codice BIC"},
        {"a currency in small letters", [](CorpoFattura& c) { c.corpo.imposta("DatiGenerali_Divisa", "eur"); },
         "«Divisa» (Dati Generali) deve essere il codice di tre lettere della valuta (EUR)"},
        {"a date before 1970",
         [](CorpoFattura& c) { c.corpo.imposta("DatiGenerali_Data", db::Value(os::encodeDate(1969, 12, 31))); },
         "«Data» (Dati Generali) deve essere dal 1970 in poi"},
        {"a folder as attachment",
         [&](CorpoFattura& c) {
             // The path exists, so the message is not the one for an attachment that has gone:
             // something there must also be a file.
             c.allegati.push_back(riga({{"NomeAttachment", "cartella"}, {"PercorsoCompleto", cartella + "/cartella"}}));
         },
         "«Percorso» (Allegato «cartella») non è un file"},
        {"an attachment over 5 MB",
         [&](CorpoFattura& c) {
             // Base64 turns 3 bytes into 4 characters: 3,750,000 bytes would give exactly
             // 5,000,000, and the one byte more starts another group of four, for 5,000,004.
             c.allegati.push_back(riga({{"NomeAttachment", "grande.pdf"}, {"PercorsoCompleto", cartella + "/grande.pdf"}}));
         },
         "«Percorso» (Allegato «grande.pdf») porta il file della fattura oltre i 5 MB che il sistema di interscambio "
         "accetta"},
        // The stops of their own come alone, whatever else is wrong.
        {"customer gone",
         [](CorpoFattura& c) {
             // The line total is spoilt as well, yet the report must hold only the missing
             // customer: this stop comes before the checks of the fields.
             c.cliente.reset();
             c.linee[0].riga.imposta("PrezzoTotale", 21.0);
         },
         "Non e' possibile trovare il cliente legato alla fattura!\n"},
        {"no lines", [](CorpoFattura& c) { c.linee.clear(); },
         "Attenzione mancano le Righe di dettaglio della fattura! Prego inserirle\n"},
        {"no summary", [](CorpoFattura& c) { c.riepiloghi.clear(); },
         "Attenzione mancano le Righe di riepilogo della fattura! Prego inserirle\n"},
        {"attachment gone",
         [&](CorpoFattura& c) {
             // The empty number would be a problem of its own; it must not appear beside the
             // missing file.
             c.allegati.push_back(riga({{"NomeAttachment", "via.pdf"}, {"PercorsoCompleto", cartella + "/via.pdf"}}));
             c.corpo.imposta("DatiGenerali_Numero", "");
         },
         "Attenzione non è più presente il file allegato : " + cartella + "/via.pdf\n"},
    };
    // If the base did not pass, each refusal below would prove nothing. This is an ASSERT, so the
    // cases are not even tried in that event.
    ASSERT_TRUE(billora::ScriviCorpo(minima()).documento) << problemi(billora::ScriviCorpo(minima()));
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.caso);
        // Each case gets a fresh invoice, so changes do not add up from one to the next.
        CorpoFattura c = minima();
        caso.modifica(c);
        const billora::FileCorpo f = billora::ScriviCorpo(c);
        EXPECT_FALSE(f.documento);
        // The last character chooses the comparison: a line end means the report must be exactly
        // this, anything else that it must contain this.
        if (caso.atteso.back() == '\n')
            EXPECT_EQ(problemi(f), caso.atteso);
        else
            EXPECT_NE(problemi(f).find(caso.atteso), std::string::npos) << problemi(f);
    }
    std::filesystem::remove_all(cartella);
}

// Checks how numbers are written and that an attachment becomes text in the document, with no work
// file left beside it.
TEST(BodyFile, AmountsAreRoundedToTheSchemasDecimalsAndTheAttachmentIsEncodedInMemory) {
    const std::string cartella = ::testing::TempDir() + "corpo_importi_" + std::to_string(::getpid());
    std::filesystem::create_directories(cartella);
    {
        // The inner scope closes the file, so its bytes are on disk before the export reads them.
        std::ofstream a(cartella + "/nota.txt", std::ios::binary);
        a << "Ciao!";
    }
    CorpoFattura c = minima();
    // 3 x 1.23456 = 3.70368; the total of the document 1,234,567.895 keeps its cents, rounded up.
    c.linee[0].riga = riga({{"NumeroLinea", 1}, {"Descrizione", "Fiori"}, {"Quantita", 3.0},
                            {"PrezzoUnitario", 1.23456}, {"PrezzoTotale", 3.70368}, {"AliquotaIva", 22.0}});
    // The line total is 3.70368 and the summary says 3.705: a difference below a cent is accepted.
    // The amounts are then written with two decimals, 3.705 as 3.71 and 0.815 as 0.82.
    c.riepiloghi[0] = riga({{"AliquotaIva", 22.0}, {"ImponibileImporto", 3.705}, {"Imposta", 0.815}});
    c.corpo.imposta("ImportoTotaleDocumento", 1234567.895);
    // Halves are rounded away from zero on both sides: -0.005 becomes -0.01, as 1234567.895
    // becomes 1234567.90.
    c.corpo.imposta("Arrotondamento", -0.005);
    c.allegati.push_back(riga({{"NomeAttachment", "nota.txt"}, {"PercorsoCompleto", cartella + "/nota.txt"}}));
    // A text that looks like the root stays text.
    c.causali = {riga({{"Descrizione", "<FatturaElettronica versione=\"x\">"}})};
    const billora::FileCorpo f = billora::ScriviCorpo(c);
    ASSERT_TRUE(f.documento) << problemi(f);
    // The text is parsed from memory; ScriviCorpo returns the document and writes no file itself.
    FileXml x(FileXml::Testo{f.documento->testo()});
    const std::vector<std::string> errori = x.errori();
    EXPECT_TRUE(errori.empty()) << errori.front();
    const std::string b = "/p:FatturaElettronica/FatturaElettronicaBody/";
    EXPECT_EQ(x.testo(b + "DatiGenerali/DatiGeneraliDocumento/ImportoTotaleDocumento"), "1234567.90");
    EXPECT_EQ(x.testo(b + "DatiGenerali/DatiGeneraliDocumento/Arrotondamento"), "-0.01");
    // A unit price keeps the decimals it has, here five, because cutting it to 1.23 would no
    // longer give the line's total. The quantity below has none and is filled up to two.
    EXPECT_EQ(x.testo(b + "DatiBeniServizi/DettaglioLinee/PrezzoUnitario"), "1.23456");
    EXPECT_EQ(x.testo(b + "DatiBeniServizi/DettaglioLinee/Quantita"), "3.00");
    EXPECT_EQ(x.testo(b + "DatiBeniServizi/DatiRiepilogo/ImponibileImporto"), "3.71");
    EXPECT_EQ(x.testo(b + "DatiBeniServizi/DatiRiepilogo/Imposta"), "0.82");
    // Five bytes give two groups of four characters, the second filled up with one equals sign.
    EXPECT_EQ(x.testo(b + "Allegati/Attachment"), "Q2lhbyE=");
    EXPECT_EQ(x.testo(b + "DatiGenerali/DatiGeneraliDocumento/Causale"), "<FatturaElettronica versione=\"x\">");
    // The first "<p:" in the text must be the root with versione as its first attribute. The
    // reason for payment that looks like a root must not have been altered or taken for it.
    EXPECT_EQ(f.documento->testo().find("<p:FatturaElettronica versione=\"FPR12\""), f.documento->testo().find("<p:"));
    EXPECT_EQ(x.testo("/p:FatturaElettronica/FatturaElettronicaHeader/DatiTrasmissione/CodiceDestinatario"), "ABC1234");
    // No file of this name may be left in the attachment's folder by the encoding.
    EXPECT_FALSE(std::filesystem::exists(cartella + "/Allegato.kyv"));
    std::filesystem::remove_all(cartella);
}

// The cases change the company or customer row and look at the header only. Every file must still
// pass the schema and the content checks, so each case has to be a complete, valid invoice.
TEST(BodyFile, TheHeaderFollowsTheCompanyAndTheCustomerRows) {
    const std::string t = "/p:FatturaElettronica/FatturaElettronicaHeader/DatiTrasmissione/";
    const std::string ced = "/p:FatturaElettronica/FatturaElettronicaHeader/CedentePrestatore/";
    const std::string ces = "/p:FatturaElettronica/FatturaElettronicaHeader/CessionarioCommittente/";
    const std::string hdr = "/p:FatturaElettronica/FatturaElettronicaHeader";
    using Attesi = std::vector<std::pair<std::string, std::string>>;
    // In the expected values "(none)" means that the element is not there, while an empty text
    // means that it is there without content. The two contact cases differ in just this.
    const struct {
        const char* caso;
        std::function<void(CorpoFattura&)> modifica;
        Attesi attesi;
    } casi[] = {
        {"a code of ten characters, and a certified address not used",
         [](CorpoFattura& c) {
             // Only the first seven characters are used. As there is a code, the certified address
             // stays out of the file.
             c.cliente->imposta("Codice", "ABC1234XYZ");
             c.cliente->imposta("Pec", "fiori@pec.it");
         },
         {{t + "CodiceDestinatario", "ABC1234"}, {t + "PECDestinatario", "(none)"}}},
        {"no code: zeros and the certified address",
         [](CorpoFattura& c) {
             // With an empty code seven zeros are written, and the certified address is what tells
             // where to deliver. It is written in this case because the code is missing.
             c.cliente->imposta("Codice", "");
             c.cliente->imposta("Pec", "fiori@pec.it");
         },
         {{t + "CodiceDestinatario", "0000000"}, {t + "PECDestinatario", "fiori@pec.it"}}},
        {"a public administration",
         [](CorpoFattura& c) {
             // The format has to change together with the customer: the office code has six
             // characters, and FPA12 is the format that takes six. The certified address is again
             // left out.
             c.corpo.imposta("DatiTrasmissione_FormatoTrasmissione", "FPA12");
             c.cliente->imposta("PubblicaAmministrazione", true);
             c.cliente->imposta("CodiceUnivocoUfficio", "UFABCD");
             c.cliente->imposta("Pec", "ente@pec.it");
         },
         {{t + "CodiceDestinatario", "UFABCD"}, {t + "PECDestinatario", "(none)"}, {"/p:FatturaElettronica/@versione", "FPA12"}}},
        {"the sender by its tax code",
         [](CorpoFattura& c) {
             // The flag changes the sender's identifier only: it becomes the tax code, in
             // capitals. The seller's VAT number stays where it was.
             c.ditta.imposta("Trasmissione_CodFisc", true);
             c.ditta.imposta("CodFisc", "rssmra80a01h501u");
         },
         {{t + "IdTrasmittente/IdCodice", "RSSMRA80A01H501U"}, {ced + "DatiAnagrafici/IdFiscaleIVA/IdCodice", "01234567897"},
          {ced + "DatiAnagrafici/CodiceFiscale", "RSSMRA80A01H501U"}}},
        {"contacts off", [](CorpoFattura& c) { c.ditta.imposta("Tel", "0173123456"); },
         {{t + "ContattiTrasmittente", "(none)"}, {ced + "Contatti", "(none)"}}},
        {"contacts on and empty", [](CorpoFattura& c) { c.ditta.imposta("Contatti", true); },
         {{t + "ContattiTrasmittente", ""}, {ced + "Contatti", ""}}},
        {"a person as seller, with the register and the REA",
         [](CorpoFattura& c) {
             // The company name must be emptied first: while there is one, it is written in place
             // of the person's name, as the case of the title shows.
             c.ditta.imposta("RagSoc", "");
             c.ditta.imposta("Nome", "Mario");
             c.ditta.imposta("Cognome", "Rossi");
             c.ditta.imposta("CodEori", "IT01234567897X");
             c.ditta.imposta("DataIscrizioneAlbo", db::Value(os::encodeDate(2019, 3, 5)));
             // The flag brings in the whole register block. The single-member field is not set, so
             // its element is left out and not written empty.
             c.ditta.imposta("Iscrizione_REA", true);
             c.ditta.imposta("Iscrizione_REA_Ufficio", "CN");
             c.ditta.imposta("Iscrizione_REA_NumeroREA", "123456");
             c.ditta.imposta("Iscrizione_REA_CapitaleSociale", 10000.0);
             c.ditta.imposta("Iscrizione_REA_StatoLiquidazione", "LN");
         },
         {{ced + "DatiAnagrafici/Anagrafica/Nome", "Mario"}, {ced + "DatiAnagrafici/Anagrafica/CodEORI", "IT01234567897X"},
          {ced + "DatiAnagrafici/Anagrafica/Denominazione", "(none)"}, {ced + "DatiAnagrafici/DataIscrizioneAlbo", "2019-03-05"},
          {ced + "IscrizioneREA/CapitaleSociale", "10000.00"}, {ced + "IscrizioneREA/SocioUnico", "(none)"},
          {ced + "IscrizioneREA/StatoLiquidazione", "LN"}}},
        {"a company name wins over the title", [](CorpoFattura& c) { c.ditta.imposta("Titolo", "Dott."); },
         {{ced + "DatiAnagrafici/Anagrafica/Denominazione", "Onoranze Quiete Srl"}, {ced + "DatiAnagrafici/Anagrafica/Titolo", "(none)"}}},
        {"a foreign customer without VAT number",
         [](CorpoFattura& c) {
             // Without a VAT number, a foreign customer is identified by the tax code, in the case
             // it was typed in: abc12345678. The tax code's own element has it in capitals. The
             // next case shows that an Italian customer gets no VAT element at all.
             c.cliente->imposta("Iva", "");
             c.cliente->imposta("IdPaese", "FR");
             c.cliente->imposta("CodFiscale", "abc12345678");
             c.cliente->imposta("Cap", "75001");
             c.cliente->imposta("Citta", "Paris");
         },
         {{ces + "DatiAnagrafici/IdFiscaleIVA/IdPaese", "FR"}, {ces + "DatiAnagrafici/IdFiscaleIVA/IdCodice", "abc12345678"},
          {ces + "DatiAnagrafici/CodiceFiscale", "ABC12345678"}, {ces + "Sede/Nazione", "FR"}}},
        {"an Italian customer without VAT number",
         [](CorpoFattura& c) {
             c.cliente->imposta("Iva", "");
             c.cliente->imposta("CodFiscale", "rssmra80a01h501u");
         },
         {{ces + "DatiAnagrafici/IdFiscaleIVA", "(none)"}, {ces + "DatiAnagrafici/CodiceFiscale", "RSSMRA80A01H501U"}}},
        {"the customer's representative last, the intermediary and the issuer",
         [](CorpoFattura& c) {
             // The columns that start with StabileOrganizzazione or RappresentanteFiscale each
             // come with a flag of the bare name; the loop sets flag and values alike, so the
             // order in the list does not matter.
             for (const auto& [k, v] : V{{"StabileOrganizzazione", true}, {"StabileOrganizzazione_Indirizzo", "Rue 1"},
                                         {"StabileOrganizzazione_CAP", "10121"}, {"StabileOrganizzazione_Comune", "Torino"},
                                         {"StabileOrganizzazione_Nazione", "IT"}, {"RappresentanteFiscale", true},
                                         {"RappresentanteFiscale_Nazione", "IT"}, {"RappresentanteFiscale_IdCodice", "09876543210"},
                                         {"RappresentanteFiscale_Nome", "Anna"}, {"RappresentanteFiscale_Cognome", "Bianchi"}})
                 c.cliente->imposta(k, v);
             // The intermediary has a tax code but no VAT number, so its VAT element is expected
             // to be missing.
             c.ditta.imposta("TerzoIntermediarioOSoggettoEmittente", true);
             c.ditta.imposta("TerzoIntermediarioOSoggettoEmittente_Denominazione", "Studio Conti");
             c.ditta.imposta("TerzoIntermediarioOSoggettoEmittente_CodiceFiscale", "09876543210");
             c.ditta.imposta("SoggettoEmittente", "TZ");
         },
         {{ces + "RappresentanteFiscale/Nome", "Anna"}, {ces + "RappresentanteFiscale/IdFiscaleIVA/IdCodice", "09876543210"},
          {hdr + "/TerzoIntermediarioOSoggettoEmittente/DatiAnagrafici/IdFiscaleIVA", "(none)"},
          {hdr + "/TerzoIntermediarioOSoggettoEmittente/DatiAnagrafici/Anagrafica/Denominazione", "Studio Conti"},
          {hdr + "/SoggettoEmittente", "TZ"}}},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.caso);
        CorpoFattura c = minima();
        caso.modifica(c);
        const billora::FileCorpo f = billora::ScriviCorpo(c);
        // An ASSERT, because the lines after it dereference the document.
        ASSERT_TRUE(f.documento) << problemi(f);
        FileXml x(FileXml::Testo{f.documento->testo()});
        const std::vector<std::string> errori = x.errori();
        EXPECT_TRUE(errori.empty()) << errori.front();
        fatturapatest::ControlliDiContenuto(x);
        for (const auto& [xpath, atteso] : caso.attesi) EXPECT_EQ(x.testo(xpath), atteso) << xpath;
        // The order of the blocks is checked for one case only, chosen by the start of its name: a
        // renamed case would silently skip these two checks.
        if (std::string(caso.caso).rfind("the customer's", 0) == 0) {
            EXPECT_EQ(x.figli(hdr + "/CessionarioCommittente"),
                      (std::vector<std::string>{"DatiAnagrafici", "Sede", "StabileOrganizzazione", "RappresentanteFiscale"}));
            EXPECT_EQ(x.figli(hdr), (std::vector<std::string>{"DatiTrasmissione", "CedentePrestatore", "CessionarioCommittente",
                                                              "TerzoIntermediarioOSoggettoEmittente", "SoggettoEmittente"}));
        }
    }
}

// The first table holds bodies that must be written and stay valid, the second, further down,
// those that must be refused. Together they draw the line between a row that is left out, a zero
// that is written and a value that stops the export.
TEST(BodyFile, TheBodyWritesEachRowAsStoredWhereTheSchemaTakesIt) {
    // Paths end in a slash so that an element's name can be added directly.
    const std::string d = "/p:FatturaElettronica/FatturaElettronicaBody/DatiGenerali/DatiGeneraliDocumento/";
    const std::string g = "/p:FatturaElettronica/FatturaElettronicaBody/DatiGenerali/";
    const std::string l = "/p:FatturaElettronica/FatturaElettronicaBody/DatiBeniServizi/DettaglioLinee/";
    const std::string r = "/p:FatturaElettronica/FatturaElettronicaBody/DatiBeniServizi/DatiRiepilogo/";
    const std::string b = "/p:FatturaElettronica/FatturaElettronicaBody/";
    using Attesi = std::vector<std::pair<std::string, std::string>>;
    const struct {
        const char* caso;
        std::function<void(CorpoFattura&)> modifica;
        Attesi attesi;
    } casi[] = {
        {"nothing but the document", [](CorpoFattura&) {},
         {{d + "ImportoTotaleDocumento", "(none)"}, {g + "DatiTrasporto", "(none)"}, {b + "DatiVeicoli", "(none)"},
          {b + "DatiPagamento", "(none)"}, {b + "Allegati", "(none)"}, {r + "EsigibilitaIVA", "I"}}},
        {"rows without their type give nothing; stored zeros are written",
         [](CorpoFattura& c) {
             // A withholding without its type is left out, in spite of its amount of 5. It does
             // not count as a withholding either: the line is not subject to one and the invoice
             // still passes.
             c.ritenute.push_back(riga({{"TipoRitenuta", ""}, {"ImportoRitenuta", 5.0}}));
             c.casse.push_back(riga({{"TipoCassa", ""}, {"ImportoContributoCassa", 5.0}}));
             // With a type, zeros are values like others and are written as 0.00. The row after it
             // has an amount but no type, and gives nothing.
             c.sconti.push_back(riga({{"Tipo", "SC"}, {"Percentuale", 0.0}, {"Importo", 0.0}}));
             c.sconti.push_back(riga({{"Tipo", ""}, {"Importo", 3.0}}));
             // A zero that is set is written, while in the first case the total is not set and its
             // element is missing.
             c.corpo.imposta("ImportoTotaleDocumento", 0.0);
             c.corpo.imposta("Arrotondamento", 0.0);
         },
         {{d + "DatiRitenuta", "(none)"}, {d + "DatiCassaPrevidenziale", "(none)"}, {d + "ScontoMaggiorazione/Importo", "0.00"},
          {d + "ScontoMaggiorazione/Percentuale", "0.00"}, {d + "ImportoTotaleDocumento", "0.00"}, {d + "Arrotondamento", "0.00"}}},
        {"the reasons in their order and Art73 last",
         [](CorpoFattura& c) {
             // Two reasons in the order of the rows; the second is read by its position.
             c.causali = {riga({{"Descrizione", "Prima"}}), riga({{"Descrizione", "Seconda"}})};
             c.corpo.imposta("Art73", "si");
         },
         {{d + "Causale[2]", "Seconda"}, {d + "Art73", "SI"}}},
        {"an empty transport block",
         [](CorpoFattura& c) { c.corpo.imposta("DatiTrasporto", true); },
         {{g + "DatiTrasporto", ""}}},
        {"a line's codes, discounts and other data without their key give nothing",
         [](CorpoFattura& c) {
             billora::LineaCorpo& x = c.linee[0];
             // The middle code has a type but no value and is dropped, so two of the three remain.
             x.codici = {riga({{"CodiceTipo", "EAN"}, {"CodiceValore", "1"}}), riga({{"CodiceTipo", "SKU"}, {"CodiceValore", ""}}),
                         riga({{"CodiceTipo", "INT"}, {"CodiceValore", "3"}})};
             x.sconti = {riga({{"Tipo", ""}, {"Importo", 1.0}})};
             x.altri = {riga({{"TipoDato", ""}, {"RiferimentoTesto", "x"}})};
             x.riga.imposta("Ritenuta", "si");
             // Needed because the line is now subject to a withholding: an invoice with such a
             // line and no withholding is refused. The amount is zero to agree with the zero line.
             c.ritenute.push_back(riga({{"TipoRitenuta", "RT02"}, {"ImportoRitenuta", 0.0}, {"AliquotaRitenuta", 20.0},
                                        {"CausalePagamento", "A"}}));
             // Quantity and total go to zero together, since 0 x 10.00 = 0.00, and the summary is
             // replaced to match. A zero quantity is written, not left out like an empty one.
             x.riga.imposta("Quantita", 0.0);
             x.riga.imposta("PrezzoTotale", 0.0);
             c.riepiloghi[0] = riga({{"AliquotaIva", 22.0}, {"ImponibileImporto", 0.0}, {"Imposta", 0.0}});
         },
         {{"count(" + l + "CodiceArticolo)", "2"}, {l + "ScontoMaggiorazione", "(none)"}, {l + "AltriDatiGestionali", "(none)"},
          {l + "Ritenuta", "SI"}, {l + "Quantita", "0.00"}, {r + "EsigibilitaIVA", "(none)"}}},
        {"vehicles and a payment",
         [](CorpoFattura& c) {
             c.corpo.imposta("DatiVeicoli", true);
             c.corpo.imposta("DatiVeicoli_Data", db::Value(os::encodeDate(2024, 1, 10)));
             c.corpo.imposta("DatiVeicoli_TotalePercorso", "500");
             // Zero days is the lowest number admitted and must be written, not taken for empty.
             // The BIC of eleven characters comes out in capitals.
             c.pagamenti.push_back({riga({{"CondizioniPagamento", "TP02"}}),
                                    {riga({{"ModalitaPagamento", "MP05"}, {"GiorniTerminiPagamento", 0},
                                           {"ImportoPagamento", 24.4}, {"Abi", "05428"}, {"Cab", "11101"},
                                           {"Bic", "bcititmmxxx"}})}});
         },
         {{b + "DatiVeicoli/TotalePercorso", "500"}, {b + "DatiPagamento/DettaglioPagamento/GiorniTerminiPagamento", "0"},
          {b + "DatiPagamento/DettaglioPagamento/CAB", "11101"}, {b + "DatiPagamento/DettaglioPagamento/BIC", "BCITITMMXXX"}}},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.caso);
        CorpoFattura c = minima();
        caso.modifica(c);
        const billora::FileCorpo f = billora::ScriviCorpo(c);
        ASSERT_TRUE(f.documento) << problemi(f);
        FileXml x(FileXml::Testo{f.documento->testo()});
        const std::vector<std::string> errori = x.errori();
        EXPECT_TRUE(errori.empty()) << errori.front();
        for (const auto& [xpath, atteso] : caso.attesi) {
            // As in the export test, a path within "count(...)" asks for a number of elements and
            // loses the wrapper before it is used.
            if (xpath.rfind("count(", 0) == 0)
                EXPECT_EQ(std::to_string(x.conta(xpath.substr(6, xpath.size() - 7))), atteso) << xpath;
            else
                EXPECT_EQ(x.testo(xpath), atteso) << xpath;
        }
    }
    // What the schema cannot carry is named, never cut: five digits for a line, a postal code of three, no parcels.
    const struct {
        // No name is needed here: the expected problem also serves to trace the case.
        std::function<void(CorpoFattura&)> modifica;
        const char* atteso;
    } rifiutati[] = {
        {[](CorpoFattura& c) { c.ordini.push_back({riga({{"IdDocumento", "O1"}}), {riga({{"RiferimentoNumeroLinea", 12345}})}}); },
         "«Riferimento numero linea» (Ordine d'acquisto O1) deve essere un numero da 1 a 9999"},
        {[](CorpoFattura& c) {
             c.corpo.imposta("DatiTrasporto", true);
             // The rest of the address is filled in, so that the three-digit postal code is what
             // the report has to name.
             c.corpo.imposta("IndirizzoResa", true);
             for (const auto& [k, v] : V{{"Resa_Indirizzo", "Via X"}, {"Resa_CAP", "123"}, {"Resa_Comune", "Alba"}, {"Resa_Nazione", "IT"}})
                 c.corpo.imposta(k, v);
         },
         "«CAP» (Indirizzo Resa) deve essere di cinque cifre"},
        {[](CorpoFattura& c) {
             c.corpo.imposta("DatiTrasporto", true);
             // Unlike amounts, a number of parcels set to zero is refused: the range starts at 1.
             c.corpo.imposta("NumeroColli", 0);
         },
         "«Numero Colli» (Trasporto) deve essere un numero da 1 a 9999"},
        {[](CorpoFattura& c) { c.causali = {riga({{"Descrizione", ""}})}; }, "«Descrizione» (Causale) è vuoto"},
        {[](CorpoFattura& c) { c.pagamenti.push_back({riga({{"CondizioniPagamento", "TP02"}}), {}}); },
         "«Dettaglio pagamento» (Dati pagamento TP02) manca: il pagamento vuole almeno una rata"},
        {[](CorpoFattura& c) {
             // The distance is given but not the date of registration, which the vehicle block
             // cannot do without once its flag is on.
             c.corpo.imposta("DatiVeicoli", true);
             c.corpo.imposta("DatiVeicoli_TotalePercorso", "500");
         },
         "«Data immatricolazione» (Dati Veicoli) è vuota"},
    };
    for (const auto& caso : rifiutati) {
        SCOPED_TRACE(caso.atteso);
        CorpoFattura c = minima();
        caso.modifica(c);
        const billora::FileCorpo f = billora::ScriviCorpo(c);
        EXPECT_FALSE(f.documento);
        EXPECT_NE(problemi(f).find(caso.atteso), std::string::npos) << problemi(f);
    }
}

TEST(BodyFile, TheFileNameAndTheRecipientCode) {
    // The name is country, identifier, an underscore and five characters of the progressive
    // number: 7 is filled up with zeros on the left to 00007.
    EXPECT_EQ(billora::NomeFileCorpo(riga({{"IdPaese", "IT"}, {"PIva", "01234567897"}}),
                                     riga({{"DatiTrasmissione_ProgressivoInvio", "7"}})),
              "IT01234567897_00007.xml");
    // With the flag on, the tax code takes the place of the VAT number, in capitals. A progressive
    // number longer than five keeps its first five characters, so ABCDEFG gives ABCDE.
    EXPECT_EQ(billora::NomeFileCorpo(riga({{"IdPaese", "IT"}, {"Trasmissione_CodFisc", true}, {"CodFisc", "rssmra80a01h501u"}}),
                                     riga({{"DatiTrasmissione_ProgressivoInvio", "ABCDEFG"}})),
              "ITRSSMRA80A01H501U_ABCDE.xml");
    // A missing progressive number is filled up like a short one and gives five zeros.
    EXPECT_EQ(billora::NomeFileCorpo(riga({{"IdPaese", "IT"}, {"PIva", "01234567897"}}), riga({})),
              "IT01234567897_00000.xml");
    EXPECT_EQ(billora::CodiceDestinatarioCorpo(riga({{"Codice", "ABC1234XYZ"}})), "ABC1234");
    EXPECT_EQ(billora::CodiceDestinatarioCorpo(riga({{"Codice", ""}})), "0000000");
    // For a public administration the office code wins, even though the customer also has a
    // private code.
    EXPECT_EQ(billora::CodiceDestinatarioCorpo(
                  riga({{"PubblicaAmministrazione", true}, {"CodiceUnivocoUfficio", "UFABCD"}, {"Codice", "ABC1234"}})),
              "UFABCD");
}

// Four attempts in one editor, each stopped at a later point: the save's checks, the overwrite
// question, the checks of the file, the missing customer. What was on disk and the export mark
// must be the same after all of them.
TEST_F(BodyExportTest, AStoppedExportLeavesTheChosenFileAndTheMarkAsTheyWere) {
    const std::string uscita = folder() + "fattura.xml";
    write("fattura.xml", "vecchio");
    // The line's total is 21 where 2 x 10 gives 20. Inserted by SQL, it does not go through the
    // line's window. The summary is right, so the line is the only thing to report.
    before = {"insert into " + L + " (PA_FE_Body_Id, NumeroLinea, Descrizione, Quantita, PrezzoUnitario, PrezzoTotale, "
              "AliquotaIva) values (1, 1, 'Cofano', 2, 10, 21, 22)",
              "insert into PA_FE_Body_DatiBeniServizi_DatiRiepilogo (PA_FE_Body_Id, AliquotaIva, ImponibileImporto, "
              "Imposta, EsigibilitaIva) values (1, 22, 20, 4.4, 'I')"};
    inInvoice([&](TfrmModifica_PA_Body& e) {
        // What was typed is saved first, with the save's checks: a refused save asks for no file.
        form_DB->TablePA_Body.edit();
        form_DB->TablePA_Body.fieldByName("Art73").setAsString("NO");
        e.modified = true;
        backEnd.expectMessage("Attenzione il solo valore per l'Art.73 e' di SI altrimenti lasciare vuoto!", ui::IDOK,
                              "Messaggio di errore");
        ui::test::click(e.ToolBar1.spdFatturaElettronica);
        // Emptied again, as the same check would otherwise stop the next clicks before they reach
        // the dialog.
        form_DB->TablePA_Body.fieldByName("Art73").setAsString("");
        // No to the overwrite question: nothing.
        backEnd.expectSaveDialog(uscita);
        backEnd.expectMessage("Il file e' gia' presente ! Sovrascriverlo ?", ui::IDNO, "Messaggio di avviso");
        ui::test::click(e.ToolBar1.spdFatturaElettronica);
        // Yes, and the line's total disagrees: the block and field are named.
        backEnd.expectSaveDialog(uscita);
        backEnd.expectMessage("Il file e' gia' presente ! Sovrascriverlo ?", ui::IDYES, "Messaggio di avviso");
        // The file is complete in memory and found wrong before the chosen one is touched, so a
        // yes to overwriting does not cost the old file.
        backEnd.expectMessage("Il file della fattura elettronica non è stato scritto: il sistema di interscambio lo "
                              "scarterebbe. Correggere:\n- «Prezzo totale» (Dettaglio Linee, linea 1) è 21.00 ma il "
                              "prezzo unitario, con sconti e maggiorazioni, per la quantità dà 20.00",
                              ui::IDOK, "Messaggio di errore");
        ui::test::click(e.ToolBar1.spdFatturaElettronica);
        // The customer deleted from the main archive: told after the dialog.
        principale("delete from Clienti where ID = 1");
        // A new name, so there is no overwrite question. The invoice still has its wrong total,
        // but the missing customer is the only thing told.
        backEnd.expectSaveDialog(folder() + "altra.xml");
        backEnd.expectMessage("Non e' possibile trovare il cliente legato alla fattura!", ui::IDOK, "Messaggio di avviso");
        ui::test::click(e.ToolBar1.spdFatturaElettronica);
        // After a stopped export the editor stays open; inInvoice() closes it afterwards.
        EXPECT_TRUE(e.visible());
    });
    EXPECT_EQ(os::readTextFile(uscita), "vecchio");
    EXPECT_FALSE(std::filesystem::exists(folder() + "altra.xml"));
    EXPECT_EQ(joined("select count(*) from PA_FE_Body where Esportato = true"), "0");
}

// Every element of the seller's block filled: the file as it is written, byte for byte.
TEST(BodyFile, TheSellersWholeBlockIsWrittenByteForByte) {
    // The comparison covers what the path checks cannot: order of the elements, attributes,
    // spacing and line ends. A deliberate change in the writer's layout has to be repeated in the
    // text below.
    CorpoFattura c = minima();
    // The tax code is set without the flag that makes it the sender's identifier, so the
    // transmission data keep the VAT number and the tax code appears, in capitals, only among the
    // seller's data.
    for (const auto& [col, v] :
         V{{"CodFisc", "rssmra80a01h501u"}, {"AlboProfessionale", "Albo dei periti"}, {"ProvinciaAlbo", "CN"},
           {"NumeroIscrizioneAlbo", "A-77"}, {"DataIscrizioneAlbo", db::Value(os::encodeDate(2001, 3, 5))},
           {"Numero", "12/B"}, {"Provincia", "CN"}, {"StabileOrganizzazione", true},
           {"StabileOrganizzazione_Indirizzo", "Via Nizza"}, {"StabileOrganizzazione_NumeroCivico", "2"},
           {"StabileOrganizzazione_CAP", "10125"}, {"StabileOrganizzazione_Comune", "Torino"},
           {"StabileOrganizzazione_Provincia", "TO"}, {"StabileOrganizzazione_Nazione", "IT"},
           {"Iscrizione_REA", true}, {"Iscrizione_REA_Ufficio", "CN"}, {"Iscrizione_REA_NumeroREA", "123456"},
           {"Iscrizione_REA_CapitaleSociale", 10000.505}, {"Iscrizione_REA_SocioUnico", "SM"},
           {"Iscrizione_REA_StatoLiquidazione", "LN"}, {"Contatti", true}, {"Tel", "0173123456"},
           {"Fax", "0173654321"}, {"Email", "info@quiete.it"}, {"RiferimentoAmministrazione", "AMM-1"}})
        c.ditta.imposta(col, v);
    const billora::FileCorpo f = billora::ScriviCorpo(c);
    ASSERT_TRUE(f.documento) << problemi(f);
    // The schema is checked first, so that the text below is known to be a valid invoice and not
    // just an unchanged one.
    EXPECT_EQ(FileXml(FileXml::Testo{f.documento->testo()}).errori(), std::vector<std::string>{});
    // Some values to look for: the capital 10000.505 is written as 10000.51, the fax number
    // appears in the seller's contacts but not in the sender's, and the customer, having no tax
    // code, gets no element for it.
    EXPECT_EQ(f.documento->testo(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
              "\n<p:FatturaElettronica versione=\"FPR12\""
              " xmlns:p=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2\""
              " xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\""
              " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
              " xsi:schemaLocation=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2"
              " fatturaordinaria_v1.2.1.xsd \">"
              "<FatturaElettronicaHeader><DatiTrasmissione><IdTrasmittente><IdPaese>IT</IdPaese><IdCodice>"
              "01234567897</IdCodice></IdTrasmittente><ProgressivoInvio>1</ProgressivoInvio>"
              "<FormatoTrasmissione>FPR12</FormatoTrasmissione><CodiceDestinatario>ABC1234</CodiceDestinatario>"
              "<ContattiTrasmittente><Telefono>0173123456</Telefono><Email>info@quiete.it</Email>"
              "</ContattiTrasmittente></DatiTrasmissione><CedentePrestatore><DatiAnagrafici><IdFiscaleIVA>"
              "<IdPaese>IT</IdPaese><IdCodice>01234567897</IdCodice></IdFiscaleIVA><CodiceFiscale>"
              "RSSMRA80A01H501U</CodiceFiscale><Anagrafica><Denominazione>Onoranze Quiete Srl</Denominazione>"
              "</Anagrafica><AlboProfessionale>Albo dei periti</AlboProfessionale><ProvinciaAlbo>"
              "CN</ProvinciaAlbo><NumeroIscrizioneAlbo>A-77</NumeroIscrizioneAlbo><DataIscrizioneAlbo>"
              "2001-03-05</DataIscrizioneAlbo><RegimeFiscale>RF01</RegimeFiscale></DatiAnagrafici><Sede>"
              "<Indirizzo>Via Roma</Indirizzo><NumeroCivico>12/B</NumeroCivico><CAP>12051</CAP><Comune>"
              "Alba</Comune><Provincia>CN</Provincia><Nazione>IT</Nazione></Sede><StabileOrganizzazione>"
              "<Indirizzo>Via Nizza</Indirizzo><NumeroCivico>2</NumeroCivico><CAP>10125</CAP><Comune>"
              "Torino</Comune><Provincia>TO</Provincia><Nazione>IT</Nazione></StabileOrganizzazione>"
              "<IscrizioneREA><Ufficio>CN</Ufficio><NumeroREA>123456</NumeroREA><CapitaleSociale>"
              "10000.51</CapitaleSociale><SocioUnico>SM</SocioUnico><StatoLiquidazione>LN</StatoLiquidazione>"
              "</IscrizioneREA><Contatti><Telefono>0173123456</Telefono><Fax>0173654321</Fax><Email>"
              "info@quiete.it</Email></Contatti><RiferimentoAmministrazione>AMM-1</RiferimentoAmministrazione>"
              "</CedentePrestatore><CessionarioCommittente><DatiAnagrafici><IdFiscaleIVA><IdPaese>IT</IdPaese>"
              "<IdCodice>12345678903</IdCodice></IdFiscaleIVA><Anagrafica><Denominazione>"
              "Fiori Bianchi Snc</Denominazione></Anagrafica></DatiAnagrafici><Sede><Indirizzo>"
              "Via Po</Indirizzo><CAP>10121</CAP><Comune>Torino</Comune><Nazione>IT</Nazione></Sede>"
              "</CessionarioCommittente></FatturaElettronicaHeader><FatturaElettronicaBody><DatiGenerali>"
              "<DatiGeneraliDocumento><TipoDocumento>TD01</TipoDocumento><Divisa>EUR</Divisa><Data>"
              "2025-03-05</Data><Numero>1</Numero></DatiGeneraliDocumento></DatiGenerali><DatiBeniServizi>"
              "<DettaglioLinee><NumeroLinea>1</NumeroLinea><Descrizione>Cofano</Descrizione><Quantita>"
              "2.00</Quantita><PrezzoUnitario>10.00</PrezzoUnitario><PrezzoTotale>20.00</PrezzoTotale>"
              "<AliquotaIVA>22.00</AliquotaIVA></DettaglioLinee><DatiRiepilogo><AliquotaIVA>22.00</AliquotaIVA>"
              "<ImponibileImporto>20.00</ImponibileImporto><Imposta>4.40</Imposta><EsigibilitaIVA>"
              "I</EsigibilitaIVA></DatiRiepilogo></DatiBeniServizi></FatturaElettronicaBody>"
              "</p:FatturaElettronica>\n");
}

}  // namespace
