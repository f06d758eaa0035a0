/*
 * Checks the rules that turn an article into a document line and keep its stock in step with the
 * line. The first tests call functions on plain values: discount, price, VAT, account, date filter
 * and the sign of a movement. The LineHelpers tests work on an archive through the shared queries
 * of form_DB, with Table1 as the article list and Table4 as the document's lines. The stock tests
 * insert an article, call the helper and read the table back through a separate query.
 */
#include "shared/line_helpers.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "data_module_fixture.h"
#include "platform/db/errors.h"

namespace {

// An article of price 100 at 22% VAT, with the given discounts.
ArticoloPerRiga articolo(std::optional<double> sconto = std::nullopt, bool prezzoImposto = false) {
    ArticoloPerRiga a;
    a.prezzo = 100;
    a.aliquotaIva = 22;
    a.ivaId = 3;
    a.sconto = sconto;
    a.prezzoImposto = prezzoImposto;
    a.reparto = "Marmi";
    return a;
}

TEST(LineFromArticle, DiscountsPriceAndVat) {
    // Totals are price less discount plus VAT: 100 less 5% is 95, and 95 * 1.22 gives 115.9; with
    // 10% it is 90 * 1.22 = 109.8.
    struct Case {
        const char* name;
        std::optional<ArticoloPerRiga> articolo;
        // Empty means the customer has no discount of their own, which leaves the article's in
        // force; 0 is a real value and replaces it.
        std::optional<double> scontoCliente;
        double sconto, prezzo, totale;
        int ivaId;
    } cases[] = {
        {"no discount", articolo(), std::nullopt, 0, 100, 122, 3},
        {"the customer's discount replaces the article's", articolo(10), 5, 5, 100, 115.9, 3},
        {"an imposed price keeps the article's discount", articolo(10, true), 5, 10, 100, 109.8, 3},
        {"a customer discount of 0 still replaces", articolo(10), 0, 0, 100, 122, 3},
        {"no customer discount keeps the article's", articolo(10), std::nullopt, 10, 100, 109.8, 3},
        {"no such article", std::nullopt, 5, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Preventivo takes no account, so the default accounts can stay empty and the cases depend
        // on discount and price alone.
        const ValoriRiga v = ValoriRigaDaArticolo(c.articolo, c.scontoCliente, {}, tipo_documento::Preventivo);
        EXPECT_DOUBLE_EQ(v.sconto, c.sconto);
        EXPECT_DOUBLE_EQ(v.prezzo, c.prezzo);
        EXPECT_DOUBLE_EQ(v.totale, c.totale);
        EXPECT_EQ(v.ivaId, c.ivaId);
    }
}

TEST(LineFromArticle, AccountAndDepartmentByDocumentKind) {
    ArticoloPerRiga conConto = articolo();
    conConto.contoFattureVendita = 41;
    conConto.contoNoteCreditoVendita = 42;
    // 11 is the default for sale invoices and 12 for customer credit notes; the article's own 41
    // and 42 come before them.
    const ContiPredefiniti conti{11, 12};
    struct Case {
        int tipo;
        ArticoloPerRiga articolo;
        std::optional<int> conto;
        bool reparto;
    } cases[] = {
        {tipo_documento::FatturaVendita, articolo(), 11, true},   // the option's default account
        {tipo_documento::FatturaVendita, conConto, 41, true},
        {tipo_documento::NotaCreditoCliente, articolo(), 12, true},
        {tipo_documento::NotaCreditoCliente, conConto, 42, true},
        {tipo_documento::Preventivo, conConto, std::nullopt, true},  // the account is left as it was
        {tipo_documento::Contratto, conConto, std::nullopt, true},
        {tipo_documento::Ddt, conConto, std::nullopt, false},  // delivery notes take no department
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tipo);
        const ValoriRiga v = ValoriRigaDaArticolo(c.articolo, std::nullopt, conti, c.tipo);
        EXPECT_EQ(v.conto, c.conto);
        EXPECT_EQ(v.reparto.has_value(), c.reparto);
        if (c.reparto) {
            EXPECT_EQ(*v.reparto, "Marmi");
        }
    }
    EXPECT_FALSE(ValoriRigaDaArticolo(std::nullopt, std::nullopt, conti, tipo_documento::FatturaVendita).conto);
}

TEST(DateFilter, ClauseOfTheRangeAndWhetherTheYearsDiffer) {
    struct Case {
        // Dates arrive as day/month/year and leave as month/day/year without leading zeros:
        // 05/03/2024 becomes 3/5/2024. The upper bound carries 23.59.59 so that records later on
        // the last day are still inside the range.
        const char *da, *a;
        bool registrazione;
        const char* clausola;
        bool anniDiversi;
    } cases[] = {
        {"05/03/2024", "31/12/2025", false, "WHERE Data >= #3/5/2024# AND Data <= #12/31/2025 23.59.59#", true},
        {"01/01/2024", "31/01/2024", false, "WHERE Data >= #1/1/2024# AND Data <= #1/31/2024 23.59.59#", false},
        {"01/10/2023", "09/02/2024", true,
         "WHERE DataRegistrazione >= #10/1/2023# AND DataRegistrazione <=#2/9/2024 23.59.59#", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clausola);
        // Starts at the opposite of the expected value, so the check fails if the function does
        // not write it.
        bool anniDiversi = !c.anniDiversi;
        EXPECT_EQ(CreaFiltroDate(c.da, c.a, anniDiversi, c.registrazione), c.clausola);
        EXPECT_EQ(anniDiversi, c.anniDiversi);
    }
    bool anniDiversi = false;
    // A day that does not exist, an empty text and a blank date mask are refused at either end of
    // the range.
    for (const char* sbagliata : {"31/02/2024", "", "  /  /    "}) {
        SCOPED_TRACE(sbagliata);
        EXPECT_THROW(CreaFiltroDate(sbagliata, "01/01/2024", anniDiversi, false), db::ConversionError);
        EXPECT_THROW(CreaFiltroDate("01/01/2024", sbagliata, anniDiversi, false), db::ConversionError);
    }
}

TEST(StockRules, LinesOfTypeNMoveStockOutOrIn) {
    for (const char* tipo : {"N", "n"}) EXPECT_TRUE(MuoveGiacenza(tipo));
    // The type must be the single letter N in either case; NN shows that a longer text starting
    // with it does not count.
    for (const char* tipo : {"D", "", "NN", "T"}) EXPECT_FALSE(MuoveGiacenza(tipo));
    // The direction gives the sign and the quantity the size, so a negative quantity going out
    // comes back in.
    EXPECT_DOUBLE_EQ(MovimentoGiacenza(GiacenzaInUscita, 3), -3);
    EXPECT_DOUBLE_EQ(MovimentoGiacenza(GiacenzaInEntrata, 3), 3);
    EXPECT_DOUBLE_EQ(MovimentoGiacenza(GiacenzaInUscita, -2.5), 2.5);  // a quantity taken back
}

// The data module on an archive with articles, as the document screens find it.
class LineHelpers : public DataModuleTest {
protected:
    LineHelpers() {
        form_DB->TableOpzioni.open();
        // Hides cancelled articles, which is why some tests below cannot find theirs in the list.
        form_DB->Table1.setFilter("Annullato = false");
    }
    // The values are pasted in as SQL text and must follow the column order of the insert, with
    // strings already quoted.
    int addArticle(const std::string& values) {
        form_DB->Connessione.execute("insert into prezziar (Descrizione, Annullato, Giacenza, Prezzo, AliquotaIva, "
                                     "Iva_Id, Sconto, PrezzoImposto, Reparto) values (" + values + ")");
        return static_cast<int>(form_DB->Connessione.lastInsertId());
    }
    // Reads the table through a fresh query, past any rows Table1 still holds; an empty optional
    // stands for a null stock.
    std::optional<double> stock(int id) {
        db::Query q(&form_DB->Connessione);
        q.sql.setText("select Giacenza from prezziar where Id = " + std::to_string(id));
        q.open();
        db::Field& f = q.fieldByName("Giacenza");
        return f.isNull() ? std::nullopt : std::optional<double>(f.asFloat());
    }
    // An invoice line of the article with the quantity, as the line editor leaves it after the edit.
    db::Query& lineOf(int article, double quantity, const char* type = "N") {
        form_DB->Connessione.execute("insert into fattdett (NumFatt, Articolo_ID, Um, TipoRiga) values (1, " +
                                     std::to_string(article) + ", " + std::to_string(quantity) + ", '" + type + "')");
        // The line is returned in the shared Table4, so a second call replaces the line the first
        // one gave.
        db::Query& righe = form_DB->Table4;
        righe.sql.setText("select * from fattdett where IDX = " + std::to_string(form_DB->Connessione.lastInsertId()));
        righe.open();
        return righe;
    }
};

TEST_F(LineHelpers, ALineFromAnArticleIsFilledAndSaved) {
    // The article has a discount of 10 and the customer one of 5; the line ends with 5 and a total
    // of 115.9, as in the plain-value case.
    const int id = addArticle("'Lapide', false, 0, 100, 22, 3, 10, false, 'Marmi'");
    form_DB->Connessione.execute("insert into Clienti (NominativoDocumenti, Sconto) values ('Rossi Anna', 5)");
    const int cliente = static_cast<int>(form_DB->Connessione.lastInsertId());
    form_DB->Connessione.execute("update opzioni set conto_ID_Predefinito_su_FattureVendita_Merce = 11");
    form_DB->TableOpzioni.requery();
    form_DB->Table1.setFilter("Descrizione like 'Lap*'");
    db::Query& righe = form_DB->Table4;
    righe.sql.setText("select * from fattdett where NumFatt = 1");
    righe.open();
    righe.append();
    righe.fieldByName("NumFatt").setAsInteger(1);
    EXPECT_EQ(CompilaRigaDaArticolo(id, cliente, righe, "IDX", tipo_documento::FatturaVendita), 0);

    // Browse means the appended row was posted by the helper; the test makes no post of its own.
    EXPECT_EQ(righe.state(), db::DataSetState::Browse);
    ASSERT_EQ(righe.recordCount(), 1);
    EXPECT_GT(righe.fieldByName("IDX").asInteger(), 0);
    EXPECT_DOUBLE_EQ(righe.fieldByName("Um").asFloat(), 1);
    EXPECT_EQ(righe.fieldByName("TipoRiga").asString(), "N");
    EXPECT_DOUBLE_EQ(righe.fieldByName("Sconto").asFloat(), 5);
    EXPECT_DOUBLE_EQ(righe.fieldByName("ValoreUnitario").asFloat(), 100);
    EXPECT_DOUBLE_EQ(righe.fieldByName("TotaleImponibile").asFloat(), 100);
    EXPECT_DOUBLE_EQ(righe.fieldByName("ValoreTotale").asFloat(), 115.9);
    EXPECT_EQ(righe.fieldByName("Iva_Id").asInteger(), 3);
    EXPECT_EQ(righe.fieldByName("ContabilitaConti_ID").asInteger(), 11);
    EXPECT_EQ(righe.fieldByName("Reparto").asString(), "Marmi");
    EXPECT_EQ(form_DB->Table1.filter(), "annullato = false");  // the picker's search is gone
}

TEST_F(LineHelpers, ALineOfAMissingArticleIsSavedEmpty) {
    db::Query& righe = form_DB->Table4;
    righe.sql.setText("select * from fattdett where NumFatt = 1");
    righe.open();
    righe.append();
    righe.fieldByName("NumFatt").setAsInteger(1);
    // 999 matches no article and 0 no customer: type N and quantity 1 are set anyway, while
    // account and department stay null.
    EXPECT_EQ(CompilaRigaDaArticolo(999, 0, righe, "IDX", tipo_documento::FatturaVendita), 0);
    ASSERT_EQ(righe.recordCount(), 1);
    EXPECT_EQ(righe.fieldByName("TipoRiga").asString(), "N");
    EXPECT_DOUBLE_EQ(righe.fieldByName("Um").asFloat(), 1);
    EXPECT_DOUBLE_EQ(righe.fieldByName("ValoreTotale").asFloat(), 0);
    EXPECT_TRUE(righe.fieldByName("ContabilitaConti_ID").isNull());
    EXPECT_TRUE(righe.fieldByName("Reparto").isNull());
}

TEST_F(LineHelpers, AnEditedQuantityMovesTheStockByTheDifference) {
    struct Case {
        const char* name;
        int direzione;
        // The movement is new minus previous quantity: from 2 to 5 going out takes 3 from 10 and
        // leaves 7, and from 5 to 2 gives 3 back and leaves 13.
        double precedente, nuova;
        const char* tipo;
        std::optional<double> prima, dopo;
        // The value the helper returns: true where the stock is written, false where the
        // difference is 0 or the type moves nothing.
        bool mossa;
    } cases[] = {
        {"goods out", GiacenzaInUscita, 2, 5, "N", 10, 7, true},
        {"goods in", GiacenzaInEntrata, 2, 5, "N", 10, 13, true},
        {"quantity lowered", GiacenzaInUscita, 5, 2, "n", 10, 13, true},
        {"same quantity", GiacenzaInUscita, 5, 5, "N", 10, 10, false},
        {"a line that moves no stock", GiacenzaInUscita, 2, 5, "D", 10, 10, false},
        {"an empty stock counts as 0", GiacenzaInEntrata, 0, 3, "N", std::nullopt, 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int id = addArticle("'Lapide', false, " + (c.prima ? std::to_string(*c.prima) : "null") +
                                  ", 100, 22, 3, 0, false, ''");
        db::Query& articoli = form_DB->Table1;
        // The article was inserted without going through the list, so the list is read again
        // before locate can find it.
        articoli.requery();
        ASSERT_TRUE(articoli.locate("Id", id));
        db::Query& riga = lineOf(id, c.nuova, c.tipo);
        EXPECT_EQ(AggiornaGiacenzaRiga(riga, articoli, c.direzione, c.precedente), c.mossa);
        // The table and the list are checked apart: the list must show the new stock and still
        // stand on the same article.
        EXPECT_EQ(stock(id), c.dopo);
        EXPECT_EQ(articoli.state(), db::DataSetState::Browse);
        EXPECT_EQ(articoli.fieldByName("Id").asInteger(), id);
        if (c.dopo) {
            EXPECT_DOUBLE_EQ(articoli.fieldByName("Giacenza").asFloat(), *c.dopo);
        }
    }
}

TEST_F(LineHelpers, AnotherWorkstationsMovementIsKept) {
    const int id = addArticle("'Lapide', false, 10, 100, 22, 3, 0, false, ''");
    db::Query& articoli = form_DB->Table1;
    articoli.open();
    ASSERT_TRUE(articoli.locate("Id", id));
    // Meanwhile another workstation takes 4 out of stock on the same archive.
    db::Connection altra;
    altra.connectionString = archive.connectionString();
    altra.open();
    altra.execute("update prezziar set Giacenza = 6 where Id = " + std::to_string(id));
    // The list was read while the stock was 10. The line grows by 2, from 1 to 3, and the result
    // is 6 - 2 = 4; taking 2 from the list's value would give 8 and lose the other movement.
    AggiornaGiacenzaRiga(lineOf(id, 3), articoli, GiacenzaInUscita, 1);
    EXPECT_EQ(stock(id), 4);
}

TEST_F(LineHelpers, TheLinesArticleMovesEvenWhenTheListShowsAnother) {
    const int nascosto = addArticle("'Vaso', true, 10, 100, 22, 3, 0, false, ''");  // cancelled: filtered out
    const int mostrato = addArticle("'Lapide', false, 10, 100, 22, 3, 0, false, ''");
    db::Query& articoli = form_DB->Table1;
    articoli.open();
    ASSERT_FALSE(articoli.locate("Id", nascosto));
    ASSERT_TRUE(articoli.locate("Id", mostrato));
    // The article comes from the line and not from the list's current row: the hidden one goes
    // from 10 to 8, the shown one keeps 10.
    EXPECT_TRUE(AggiornaGiacenzaRiga(lineOf(nascosto, 3), articoli, GiacenzaInUscita, 1));
    EXPECT_EQ(stock(nascosto), 8);
    EXPECT_EQ(stock(mostrato), 10);
}

TEST_F(LineHelpers, AWholeQuantityMovesTheStock) {
    struct Case {
        const char* name;
        bool annullato;
        int direzione;
        const char* tipo;
        double quantita;
        // 1 when the stock moved and 0 when it did not, which includes an id that is not in the
        // archive.
        int risultato;
        double dopo;
    } cases[] = {
        {"a line deleted from an invoice", false, GiacenzaInEntrata, "N", 2, 1, 12},
        {"a line imported into an invoice", false, GiacenzaInUscita, "n", 2, 1, 8},
        {"quantity 0 moves nothing", false, GiacenzaInEntrata, "N", 0, 0, 10},
        {"a line that moves no stock", false, GiacenzaInEntrata, "D", 2, 0, 10},
        {"a cancelled article still moves", true, GiacenzaInUscita, "N", 1.5, 1, 8.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int id = addArticle(std::string("'Lapide', ") + (c.annullato ? "true" : "false") +
                                  ", 10, 100, 22, 3, 0, false, ''");
        db::Query& articoli = form_DB->Table1;
        articoli.requery();
        EXPECT_EQ(AggiornaGiacenzaArticolo(id, c.direzione, c.tipo, c.quantita), c.risultato);
        EXPECT_EQ(stock(id), c.dopo);
        EXPECT_EQ(articoli.state(), db::DataSetState::Browse);
        // A cancelled article is filtered out of Table1, so its stock can be checked in the table
        // alone.
        if (!c.annullato) {
            ASSERT_TRUE(articoli.locate("Id", id));
            EXPECT_DOUBLE_EQ(articoli.fieldByName("Giacenza").asFloat(), c.dopo);
        }
    }
    EXPECT_EQ(AggiornaGiacenzaArticolo(9999, GiacenzaInUscita, "N", 1), 0);  // no such article
}

TEST_F(LineHelpers, TheDocumentsInstalmentsTakeItsNewBank) {
    form_DB->Connessione.execute("insert into FatturaScadenze (Fattura_ID, Numero, Banca_ID) values (1, 1, 2)");
    form_DB->Connessione.execute("insert into FatturaScadenze (Fattura_ID, Numero, Banca_ID) values (1, 2, 2)");
    // An instalment of another document, which must keep bank 2.
    form_DB->Connessione.execute("insert into FatturaScadenze (Fattura_ID, Numero, Banca_ID) values (2, 1, 2)");
    db::Query& rate = form_DB->TableFatturaScadenze;
    // The query is open before the change, so the loop below also checks that its rows show the
    // new bank.
    rate.sql.setText("select * from FatturaScadenze where Fattura_ID = 1 order by Numero");
    rate.open();
    AggiornaBancaScadenze(5, 1);
    for (rate.first(); !rate.eof(); rate.next()) EXPECT_EQ(rate.fieldByName("Banca_ID").asInteger(), 5);
    db::Query altra(&form_DB->Connessione);
    altra.sql.setText("select Banca_ID from FatturaScadenze where Fattura_ID = 2");
    altra.open();
    EXPECT_EQ(altra.fieldByName("Banca_ID").asInteger(), 2);
}

}  // namespace
