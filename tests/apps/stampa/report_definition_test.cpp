/*
 * Feeds report definitions written as strings to LeggiDefinizione and compares the parsed
 * structure, or the message of the exception, with the expected one. CampiUsati then lists the
 * database fields a definition takes from one source: 0 is the main query, 1 to 3 the sub-reports.
 * The last test joins both with real statements: it asks the request builder for a code's report
 * name and SQL, parses that report's file, runs the SQL on the fixture archive and looks for the
 * used fields among the returned columns. Rows, open data sets and options must be ready before
 * the builder is called.
 */
#include "apps/stampa/report_definition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "apps/stampa/report_data.h"
#include "platform/os/text_file.h"
#include "shared/data_module_fixture.h"
#include "shared/print_requests.h"

namespace {

using stampa::TipoSezione;

TEST(ReportDefinition, ReadsTheHeaderAndTheSections) {
    // The text opens with a UTF-8 byte order mark and a # remark, holds an empty line and ends one
    // line with CR LF. None of these may leak into the values: titolo is still recognised, and
    // conteggio must come out as "Fatture" without the carriage return.
    const auto d = stampa::LeggiDefinizione(
        "\xEF\xBB\xBF# prova\n"
        "titolo: Elenco fatture\n"
        "orientamento: orizzontale\n"
        "corpo: 8,5\n"
        "\n"
        "[elenco]\n"
        "fonte: sottoreport2\n"
        "ordina: Reparto, Data\n"
        "gruppo: Reparto | Reparto: {Reparto}\n"
        "colonna: Numero | {Num}[/{Serie}] | 9\n"
        "colonna: Totale | TotFattura | 12 | euro | destra\n"
        "totale: TotFattura\n"
        "conteggio: Fatture\r\n"
        "[scheda]\n"
        "riga: Data | Data | data\n"
        "tutte: si\n"
        "[firme]\n"
        "firma: Firma\n",
        "Prova.rpt");
    EXPECT_EQ(d.titolo, "Elenco fatture");
    EXPECT_TRUE(d.orizzontale);
    EXPECT_DOUBLE_EQ(d.corpo, 8.5);
    ASSERT_EQ(d.sezioni.size(), 3u);
    const auto& e = d.sezioni[0];
    EXPECT_EQ(e.tipo, TipoSezione::Elenco);
    // sottoreport2 becomes the number 2, the same number that CampiUsati takes below to pick the
    // source.
    EXPECT_EQ(e.fonte, 2);
    EXPECT_EQ(e.ordina, (std::vector<std::string>{"Reparto", "Data"}));
    EXPECT_EQ(e.gruppo, "Reparto");
    ASSERT_EQ(e.colonne.size(), 2u);
    // A value with braces is kept as a template and leaves campo empty; here it mixes two fields.
    // The bare name TotFattura fills campo instead and, joined with its euro format, becomes the
    // template "{TotFattura:euro}".
    EXPECT_EQ(e.colonne[0].campo, "");
    EXPECT_EQ(e.colonne[0].modello, "{Num}[/{Serie}]");
    EXPECT_EQ(e.colonne[1].campo, "TotFattura");
    EXPECT_EQ(e.colonne[1].modello, "{TotFattura:euro}");
    EXPECT_EQ(e.colonne[1].allineamento, stampa::Allineamento::Destra);
    // A total is tied to a column through campo: TotFattura is the campo of the second column. The
    // fault cases below refuse a total whose name is no column's field.
    EXPECT_EQ(e.totali, (std::vector<std::string>{"TotFattura"}));
    EXPECT_EQ(e.conteggio, "Fatture");
    EXPECT_TRUE(d.sezioni[1].tutte);
    EXPECT_EQ(d.sezioni[1].colonne[0].modello, "{Data:data}");
    EXPECT_EQ(d.sezioni[2].testi, (std::vector<std::string>{"Firma"}));
    // The order is columns first, then ordina, then gruppo with its heading. Duplicates stay in
    // the list: Reparto comes once from the sort, once as the group key and once from {Reparto}.
    // TotFattura appears once although totale names it too.
    EXPECT_EQ(stampa::CampiUsati(d, 2), (std::vector<std::string>{"Num", "Serie", "TotFattura", "Reparto", "Data",
                                                                  "Reparto", "Reparto"}));
    // [scheda] has no fonte line, so its field counts for source 0. The text of firma is not a
    // field and adds nothing.
    EXPECT_EQ(stampa::CampiUsati(d, 0), (std::vector<std::string>{"Data"}));
}

TEST(ReportDefinition, ReadsTheBlocksTheTotalsAndTheVatSummaryOfADocument) {
    const auto d = stampa::LeggiDefinizione(
        "titolo: Fattura\n"
        "[riquadri]\n"
        "riquadro: Documento\n"
        "evidenza: Fattura n. {Num}\n"
        "riquadro: Spettabile | 1,5\n"
        "riga: [P. IVA {Iva}]\n"
        "[totali]\n"
        "riga: Totale IVA | TotImposta | euro\n"
        "evidenza: Totale | TotFattura | euro\n"
        "[riepilogo-iva]\n"
        "fonte: sottoreport2\n"
        "titolo: Riepilogo IVA\n",
        "Prova.rpt");
    ASSERT_EQ(d.sezioni.size(), 3u);
    const auto& r = d.sezioni[0];
    EXPECT_EQ(r.tipo, TipoSezione::Riquadri);
    ASSERT_EQ(r.riquadri.size(), 2u);
    EXPECT_EQ(r.riquadri[0].titolo, "Documento");
    // The width after the bar is optional and takes a decimal comma, so "1,5" is read as 1.5.
    EXPECT_DOUBLE_EQ(r.riquadri[1].larghezza, 1.5);
    ASSERT_EQ(r.riquadri[0].righe.size(), 1u);
    EXPECT_TRUE(r.riquadri[0].righe[0].evidenza);
    EXPECT_FALSE(r.riquadri[1].righe[0].evidenza);
    const auto& t = d.sezioni[1];
    EXPECT_EQ(t.tipo, TipoSezione::Totali);
    // A totals section keeps its lines in colonne, as a list does, and not in riquadri; riga and
    // evidenza both add one and differ in the evidenza flag.
    ASSERT_EQ(t.colonne.size(), 2u);
    EXPECT_EQ(t.colonne[0].modello, "{TotImposta:euro}");
    EXPECT_FALSE(t.colonne[0].evidenza);
    EXPECT_TRUE(t.colonne[1].evidenza);
    EXPECT_EQ(d.sezioni[2].tipo, TipoSezione::RiepilogoIva);
    // The two sections without fonte are put together in document order. Iva is listed although it
    // stands in an optional part that may be left out of the printed text.
    EXPECT_EQ(stampa::CampiUsati(d, 0), (std::vector<std::string>{"Num", "Iva", "TotImposta", "TotFattura"}));
    // The VAT summary names no fields in its text: they come from the fixed list
    // CampiRiepilogoIva, and count for the source given by its fonte line.
    EXPECT_EQ(stampa::CampiUsati(d, 2), stampa::CampiRiepilogoIva);
}

TEST(ReportDefinition, FaultsNameTheFileAndTheLine) {
    struct Case {
        const char* testo;
        // A fragment to be found in the exception's text, not the whole of it. Lines count from 1
        // and include the title and the section heading, so in "titolo: x\n[elenco]\ncolonna: A |
        // B\n" the bad column is riga 3. A missing title has no line to point at, so its message
        // gives the file name alone.
        const char* messaggio;
    } cases[] = {
        {"orientamento: verticale\n", "Prova.rpt: manca il titolo"},
        {"titolo: x\n[pagina]\n", "riga 2: sezione sconosciuta \"[pagina]\""},
        {"titolo: x\ncolore: rosso\n", "riga 2: voce sconosciuta \"colore\""},
        {"titolo: x\n[elenco]\ncolonna: A | B\n", "riga 3: colonna: titolo | valore | larghezza"},
        {"titolo: x\n[elenco]\ncolonna: A | B | largo\n", "riga 3: larghezza non valida \"largo\""},
        {"titolo: x\n[elenco]\ncolonna: A | B | 3 | valuta\n", "riga 3: formato sconosciuto \"valuta\""},
        {"titolo: x\n[elenco]\ncolonna: A | {B | 3\n", "riga 3: Manca la \"}\""},
        {"titolo: x\n[elenco]\ntotale: Importo\n", "riga 3: \"totale\" di \"Importo\", che non è il campo"},
        {"titolo: x\n[scheda]\ncolonna: A | B | 3\n", "riga 3: voce \"colonna\" fuori posto"},
        {"titolo: x\n[elenco]\nfonte: secondaria\n", "riga 3: fonte"},
        {"titolo: x\nper-riga: forse\n", "riga 2: atteso \"si\" o \"no\""},
        {"titolo: x\ncorpo: 40\n", "riga 2: corpo del testo da 5 a 20 punti"},
        {"titolo: x\n[testo]\nsenza due punti\n", "riga 3: manca \":\""},
        {"titolo: x\n[riquadri]\nriga: {Num}\n", "riga 3: \"riga\" prima del primo \"riquadro\""},
        {"titolo: x\n[riquadri]\nriquadro: A | zero\n", "riga 3: larghezza non valida \"zero\""},
        {"titolo: x\n[riquadri]\nriquadro: A\nevidenza: {Num\n", "riga 4: Manca la \"}\""},
        {"titolo: x\n[totali]\nriga: Totale\n", "riga 3: riga: etichetta | valore"},
        {"titolo: x\n[riepilogo-iva]\ncolonna: A | B | 3\n", "riga 3: voce \"colonna\" fuori posto"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.testo);
        // ErroreReport is the one exception caught; another type would leave the loop and fail the
        // test. A text accepted by mistake reaches ADD_FAILURE, which is not fatal, so the
        // remaining cases still run.
        try {
            stampa::LeggiDefinizione(c.testo, "Prova.rpt");
            ADD_FAILURE() << "no error";
        } catch (const stampa::ErroreReport& e) {
            EXPECT_NE(std::string(e.what()).find(c.messaggio), std::string::npos) << e.what();
            // Checked separately because the fragments after the first case do not contain the
            // file name.
            EXPECT_NE(std::string(e.what()).find("Prova.rpt"), std::string::npos);
        }
    }
    // 50.000 "[" one inside the other: the definition is refused with its message, the program goes on.
    try {
        // Column templates are checked while the definition is read, so the nesting limit already
        // acts here, before there is any data to print.
        stampa::LeggiDefinizione("titolo: x\n[elenco]\ncolonna: A | " + std::string(50000, '[') + "{B} | 3\n",
                                 "Prova.rpt");
        ADD_FAILURE() << "no error";
    } catch (const stampa::ErroreReport& e) {
        EXPECT_NE(std::string(e.what()).find("riga 3: Troppe parti tra \"[\" e \"]\""), std::string::npos)
            << std::string(e.what()).substr(0, 300);
        // The message must not repeat the 50,000-character template it complains about.
        EXPECT_LT(std::string(e.what()).size(), 400u);
    }
}

// Every definition the program folder gets belongs to a report code and names only fields that the code's
// statements return.
class ShippedDefinitions : public DataModuleTest {};

TEST_F(ShippedDefinitions, NameOnlyFieldsOfTheirCodesStatements) {
    form_DB->TableOpzioni.open();
    ModuloStampa = {"01/03/2024", "31/03/2024", 1, 3, 2024, 1, ""};
    // Each string is the tail of an insert statement. fattura gets two rows, one with FattNota
    // false and one with it true.
    for (const char* riga : {"fattura (Num, FattNota) values (1, false)", "fattura (Num, FattNota) values (2, true)", "PreventiTestata (Numero) values (1)",
                             "ContrattiTestata (Numero) values (1)", "Clienti (NominativoDocumenti) values ('A')",
                             "Fornitor (Fornitore) values ('B')", "Personale (Personale) values ('C')",
                             "OrdiniClientiTestata (Numero) values (1)", "Defunti (Cognome) values ('D')",
                             "Ddt (Numero, Storico) values (1, false)", "TotaliCo (Numero, Storico) values (1, false)",
                             "OrdiniTestata (Numero, Storico) values (1, false)"})
        form_DB->Connessione.execute(std::string("insert into ") + riga);
    // Opened after the inserts, so that the rows are there when the data sets load.
    for (auto* q : {&form_DB->Table3, &form_DB->TableNotaCredito, &form_DB->TableContrattiTestata, &form_DB->Table7, &form_DB->Table9,
                    &form_DB->TablePersonale, &form_DB->Table16, &form_DB->TableOrdiniClientiTestata,
                    &form_DB->TableDefunti, &form_DB->Table13, &form_DB->Table15, &form_DB->TableOrdiniTestata})
        q->open();

    const std::filesystem::path cartella = std::filesystem::path(TEST_SOURCE_DIR) / "apps/stampa/reports";
    // A set, since several codes and several option rounds can lead to the same file.
    std::set<std::string> usate;
    // Every report file each code chooses by the options.
    for (const char* opzioni : {"DocumentiRigaIvato = true, PrezzoPreventivo = true",
                                "DocumentiRigaIvato = false, PrezzoPreventivo = true",
                                "DocumentiRigaIvato = true, PrezzoPreventivo = false"})
    for (int codice = 1; codice <= 110; ++codice) {
        if (codice == 105 || codice == 108 || codice == 109) continue;  // no report
        // The update goes through the connection and not through the open data set, so
        // TableOpzioni has to be refreshed before the request is built, or it could still show the
        // options of the previous round.
        form_DB->Connessione.execute(std::string("update opzioni set ") + opzioni);
        form_DB->TableOpzioni.refresh();
        bool interrompi = false;
        const auto r = RichiestaPerCodice(*form_DB, codice, interrompi);
        // Fatal, because r is dereferenced just below.
        ASSERT_TRUE(r) << codice;
        const std::string nome = r->report.empty() ? r->orizzontale : r->report;
        const auto file = cartella / nome;
        // A code may have no definition in the folder: it is passed over and its name does not
        // enter usate. The opposite case, a file without a code, fails in the last loop.
        if (!std::filesystem::exists(file)) continue;
        SCOPED_TRACE(nome + " for code " + std::to_string(codice));
        usate.insert(nome);
        const auto d = stampa::LeggiDefinizione(os::readTextFile(file.string()), nome);
        // The position in the array is the source number of the definitions: 0 is the main query,
        // 2 the statement that sottoreport2 reads.
        const std::string* istruzioni[] = {&r->query, &r->sotto1, &r->sotto2, &r->sotto3};
        for (int fonte = 0; fonte < 4; ++fonte) {
            // An empty list means the definition does not use this source, so its statement may be
            // empty and is not run.
            const std::vector<std::string> campi = stampa::CampiUsati(d, fonte);
            if (campi.empty()) continue;
            ASSERT_FALSE(istruzioni[fonte]->empty()) << "the definition reads sub-report " << fonte;
            const stampa::Tabella t = stampa::EseguiIstruzione(form_DB->Connessione, *istruzioni[fonte]);
            // A negative index means that the statement returns no such column. The check is not
            // fatal, so one run reports all the missing fields of a report.
            for (const std::string& campo : campi) EXPECT_GE(t.indice(campo), 0) << campo;
        }
    }
    // Must come after all the option rounds, since a file may be chosen under just one of the
    // settings.
    for (const auto& f : std::filesystem::directory_iterator(cartella))
        EXPECT_TRUE(usate.count(f.path().filename().string())) << f.path() << " belongs to no report code";
}

}  // namespace
