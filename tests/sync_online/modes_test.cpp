// The seven modes on the fixture's rows, each compared with what it must leave on both sides, and their
// failures half way.
#include "sync_online/online_fixture.h"

namespace tidewell_test {
namespace {

using tidewell::Esito;
using Righe = std::vector<std::string>;

class Modes : public TidewellOnline {
protected:
    // Unlike messaggio, this accepts any number of messages and gives "" for none, so it can
    // follow << after a mode that should have completed.
    static std::string esito(const PuntoVendita& p) {
        return p.registro.messaggi.empty() ? std::string() : p.registro.messaggi[0].first;
    }
    // Leaves out the auto_increment id, because replaced rows get new numbers. Values come as the
    // server writes them, "0.1" and "NULL", where righe on the archive gives "0,1" and "".
    static Righe giacenzaOnline() {
        return server().rows("select Quantita, PuntoVendita_ID, Barre, Codice, Descrizione, Prezzo from "
                             "negozi.Giacenza order by PuntoVendita_ID, Codice");
    }
    static Righe articoliOnline() {
        return server().rows("select Azienda_ID, Barre, Codice, Descrizione, Prezzo, Giacenza, Annullato, "
                             "Fornitore_ID, DataInserimento from negozi.Articoli order by Azienda_ID, Codice");
    }
};

TEST_F(Modes, Mode1DownloadsTheOtherPointsStockAndKeepsTheirIds) {
    PuntoVendita p(1);
    // A stale stock row that must disappear, and on the next line a point of sale whose old name
    // must be updated in place rather than doubled.
    p.sql("insert into giacenza (Quantita, PuntoVendita_ID, Codice) values (99, 2, 'VECCHIA')");
    p.sql("insert into PuntiVendita (Id, predefinito, Descrizione) values (2, false, 'Vecchio nome')");
    // The second round starts from the tables the first one filled and must end with the same
    // rows.
    for (int giro = 0; giro < 2; ++giro) {
        SCOPED_TRACE(giro);
        // Clears the counters and messages; without it avanzamenti would stand at 6 after the
        // second round instead of 3.
        p.registro = Registro();
        ASSERT_EQ(p.modo(1), Esito::Completato) << esito(p);
        // The online row of point 1, quantity 4, is absent: a point does not download its own
        // stock. Point 9 belongs to another company and its row comes all the same.
        EXPECT_EQ(p.righe("select Quantita, PuntoVendita_ID, Barre, Codice, Descrizione, Prezzo from giacenza "
                          "order by PuntoVendita_ID"),
                  (Righe{"2,5|2|800|A1|Vite|0,1", "7|3||A2|Dado|12,5", "1|9|900|X1|Altro|3"}));
        // Row 1 keeps the local name Qui and empty dates although online it is Centro with an
        // upload date. For the others 2019-04-11 becomes 11/04/2019 and 0000-00-00 becomes an
        // empty value.
        EXPECT_EQ(p.righe("select Id, predefinito, Descrizione, DataUltimoUpload, DataUltimoDownload, Azienda_ID "
                          "from PuntiVendita order by Id"),
                  (Righe{"1|True|Qui|||1", "2|False|Mare|11/04/2019||1", "3|False|Monti||05/03/2019|1",
                         "9|False|Altra ditta|||2"}));
        EXPECT_EQ(p.registro.massimo, 4);
        EXPECT_EQ(p.registro.avanzamenti, 3);
    }
}

TEST_F(Modes, Mode1FailingLeavesTheLocalTablesAsTheyWere) {
    struct Caso {
        std::string descrizione, guasto, messaggio;
    };
    // The last two cases turn the column into varchar first, so that it can hold text that is no
    // valid date or number: 30 February, and 1,5 with a decimal comma. They spoil rows of points 3
    // and 9, since point 1 does not download its own stock.
    const std::vector<Caso> casi = {
        {"points of sale table dropped", "DROP TABLE negozi.PuntiVendita", "Query n° 14 fallita; Errore:"},
        {"stock table dropped", "DROP TABLE negozi.Giacenza", "Query n° 3 fallita; Errore:"},
        {"a column renamed", "ALTER TABLE negozi.Giacenza CHANGE Prezzo Costo double",
         "Attenzione la tabella online Giacenza non ha la colonna Prezzo"},
        {"a bad date", "ALTER TABLE negozi.PuntiVendita MODIFY DataUltimoUpload varchar(20); UPDATE "
                       "negozi.PuntiVendita SET DataUltimoUpload = '2019-02-30' WHERE id = 3",
         "Attenzione la tabella online PuntiVendita contiene nella colonna DataUltimoUpload della riga 2 il valore "
         "\"2019-02-30\""},
        {"a bad number", "ALTER TABLE negozi.Giacenza MODIFY Quantita varchar(20); UPDATE negozi.Giacenza SET "
                         "Quantita = '1,5' WHERE PuntoVendita_ID = 9",
         "Attenzione la tabella online Giacenza contiene nella colonna Quantita"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.descrizione);
        // googletest calls SetUp once per test, but each case here drops or alters tables, so the
        // online database is rebuilt by hand before the next one.
        SetUp();
        PuntoVendita p(1);
        p.sql("insert into giacenza (Quantita, PuntoVendita_ID, Codice) values (99, 2, 'VECCHIA')");
        server().sql(c.guasto);
        EXPECT_EQ(p.modo(1), Esito::Fallito);
        EXPECT_EQ(esito(p).rfind(c.messaggio, 0), 0u) << esito(p);
        // VECCHIA survives only if the old stock is still there after the failure, whether the
        // fault lies in the first table read or in a later one.
        EXPECT_EQ(p.righe("select Codice from giacenza"), Righe{"VECCHIA"});
        EXPECT_EQ(p.righe("select Id from PuntiVendita"), Righe{"1"});
    }
}

TEST_F(Modes, Mode4ReplacesOnlyThisPointsStock) {
    PuntoVendita p(1);
    // Three articles to send and three to leave out: A4 is annulled, A5 has no stock and A6 is
    // below zero. The quotes in 80'1 and Dado d'oro test the quoting of texts, and the Null price
    // must arrive as NULL.
    p.sql("insert into prezziar (Barre, Codice, Descrizione, Prezzo, Giacenza, Annullato) values "
          "('800', 'A1', 'Vite', 0.1, 5, false), ('80''1', 'A2', 'Dado d''oro', Null, 2.5, false), "
          "('802', 'A3', 'Bullone', 2, 1, false), ('803', 'A4', 'Annullato', 2, 9, true), "
          "('804', 'A5', 'Finito', 2, 0, false), ('805', 'A6', 'Sotto zero', 2, -1, false)");
    ASSERT_EQ(p.modo(4), Esito::Completato) << esito(p);
    // The old row of point 1, quantity 4, has given way to three new ones, while the rows of
    // points 2, 3 and 9 are as the fixture wrote them.
    EXPECT_EQ(giacenzaOnline(), (Righe{"5|1|800|A1|Vite|0.1", "2.5|1|80'1|A2|Dado d'oro|NULL", "1|1|802|A3|Bullone|2",
                                       "2.5|2|800|A1|Vite|0.1", "7|3|NULL|A2|Dado|12.5", "1|9|900|X1|Altro|3"}));
    EXPECT_EQ(server().scalar("select DataUltimoUpload from negozi.PuntiVendita where id = 1"), oggiSql());
    // Point 2 keeps its date, so the stamp is limited to the point that uploads.
    EXPECT_EQ(server().scalar("select DataUltimoUpload from negozi.PuntiVendita where id = 2"), "2019-04-11");
    EXPECT_EQ(p.valore("select UltimoUploadEffettuato from opzioni"), oggiLocale());

    // A second point of sale uploads after it: each keeps the other's rows; an empty stock sends no rows.
    PuntoVendita mare(2);
    ASSERT_EQ(mare.modo(4), Esito::Completato) << esito(mare);
    EXPECT_EQ(giacenzaOnline(), (Righe{"5|1|800|A1|Vite|0.1", "2.5|1|80'1|A2|Dado d'oro|NULL", "1|1|802|A3|Bullone|2",
                                       "7|3|NULL|A2|Dado|12.5", "1|9|900|X1|Altro|3"}));
}

TEST_F(Modes, Mode4FailingHalfWayLeavesTheOnlineStock) {
    PuntoVendita p(1);
    p.sql("insert into prezziar (Codice, Descrizione, Giacenza, Annullato) values ('A9', 'Nuovo', 3, false)");
    const Righe prima = giacenzaOnline();
    // The delete and the insert are accepted, the date stamp is refused.
    server().sql("DROP TABLE negozi.PuntiVendita");
    EXPECT_EQ(p.modo(4), Esito::Fallito);
    EXPECT_EQ(esito(p).rfind("Query n° 10 fallita; Errore:", 0), 0u) << esito(p);
    // Equal to the snapshot only if the accepted delete and insert are rolled back; Giacenza is an
    // InnoDB table, so a transaction can undo them.
    EXPECT_EQ(giacenzaOnline(), prima);
    EXPECT_EQ(p.valore("select UltimoUploadEffettuato from opzioni"), "");
}

TEST_F(Modes, ATextOutsideLatin1IsRefusedBeforeAnythingIsWritten) {
    PuntoVendita p(1);
    // The first article can be sent and the second cannot: its four escaped bytes are the UTF-8
    // form of U+1F600. All rows must therefore be checked before the first write, or A1 would
    // already have changed the online tables.
    p.sql("insert into prezziar (Codice, Descrizione, Giacenza, Annullato) values ('A1', 'Vite', 3, false), "
          "('A2', 'Sorriso \xF0\x9F\x98\x80', 1, false)");
    const Righe giacenza = giacenzaOnline(), articoli = articoliOnline();
    for (int modo : {4, 5}) {
        SCOPED_TRACE(modo);
        p.registro = Registro();
        EXPECT_EQ(p.modo(modo), Esito::Fallito);
        EXPECT_NE(esito(p).find("Descrizione"), std::string::npos) << esito(p);
        EXPECT_NE(esito(p).find("U+1F600"), std::string::npos) << esito(p);
    }
    EXPECT_EQ(giacenzaOnline(), giacenza);
    EXPECT_EQ(articoliOnline(), articoli);
}

TEST_F(Modes, Mode5ReplacesThisCompanysArticlesInOneTransaction) {
    PuntoVendita p(1);
    // Jet reads #3/5/2019# as month/day/year, so B1 must arrive online as 2019-03-05. B3 is
    // annulled and must not be sent.
    p.sql("insert into prezziar (Barre, Codice, Descrizione, Prezzo, Giacenza, Annullato, Fornitore_ID, "
          "DataInserimento) values ('811', 'B1', 'Nuovo', 12.5, 4, false, 7, #3/5/2019#), "
          "('812', 'B2', 'Senza data', 1, 1, false, Null, Null), ('813', 'B3', 'Tolto', 1, 1, true, Null, Null)");
    ASSERT_EQ(p.modo(5), Esito::Completato) << esito(p);
    // A missing date is sent as 0000-00-00 while a missing supplier stays NULL. A1, A2 and A3 are
    // gone, and X1 stays because it belongs to company 2.
    EXPECT_EQ(articoliOnline(), (Righe{"1|811|B1|Nuovo|12.5|4|0|7|2019-03-05", "1|812|B2|Senza data|1|1|0|NULL|0000-00-00",
                                       "2|900|X1|Altro|3|1|0|NULL|2019-04-12"}));
    EXPECT_EQ(server().rows("select id, UltimoAggiornamento from negozi.Aziende order by id"),
              (Righe{"1|" + oggiSql(), "2|NULL"}));

    // Refused at its last statement: the article list stays as it was.
    SetUp();
    // Taken after SetUp, so the snapshot holds the fixture's articles and not those sent by the
    // run above.
    const Righe prima = articoliOnline();
    p.registro = Registro();
    server().sql("DROP TABLE negozi.Aziende");
    EXPECT_EQ(p.modo(5), Esito::Fallito);
    EXPECT_EQ(esito(p).rfind("Query n° 13 fallita; Errore:", 0), 0u) << esito(p);
    EXPECT_EQ(articoliOnline(), prima);

    // No local article: this company's list ends empty, without an empty insert.
    SetUp();
    PuntoVendita vuoto(1);
    ASSERT_EQ(vuoto.modo(5), Esito::Completato) << esito(vuoto);
    EXPECT_EQ(articoliOnline(), (Righe{"2|900|X1|Altro|3|1|0|NULL|2019-04-12"}));
}

TEST_F(Modes, Mode2UpdatesByKeyKeepsTheLocalStockAndNeverDoubles) {
    PuntoVendita p(1);
    // A1 differs from its online row in barcode, description, price, stock, note and date, so the
    // result shows which side wins for each. A3 is annulled here and active online.
    p.sql("insert into prezziar (Barre, Codice, Descrizione, Prezzo, Giacenza, Annullato, Note, DataInserimento) "
          "values ('000', 'A1', 'Vecchia vite', 0.05, 7, false, 'mia', #1/2/2019#), "
          "('702', 'A3', 'Bullone tolto', 1, 0, true, Null, #1/3/2019#)");
    // In the second round all four keys already exist locally, so a mode that inserted without
    // looking for the key would double the rows.
    for (int giro = 0; giro < 2; ++giro) {
        SCOPED_TRACE(giro);
        p.registro = Registro();
        ASSERT_EQ(p.modo(2), Esito::Completato) << esito(p);
        // A1 takes the online price 0,1 and note prima, but keeps its stock of 7 instead of 50 and
        // its own date. A2 is new: its stock stays empty, not 60, and its date is today. A3 is no
        // longer annulled. X1 is taken although it belongs to company 2.
        EXPECT_EQ(p.righe("select Barre, Codice, Descrizione, Prezzo, Giacenza, Annullato, Note, Fornitore_ID, "
                          "Iva_Id, DataInserimento from prezziar order by Codice"),
                  (Righe{"800|A1|Vite|0,1|7|False|prima|3|1|02/01/2019",
                         "801|A2|Dado|12,5||False|||1|" + oggiLocale(),
                         "802|A3|Bullone|2|0|False|||" "|03/01/2019",
                         "900|X1|Altro|3||False|||" "|" + oggiLocale()}));
    }
    EXPECT_EQ(server().scalar("select DataUltimoDownload from negozi.PuntiVendita where id = 1"), oggiSql());
    EXPECT_EQ(p.valore("select UltimoDownloadEffettuato from opzioni"), oggiLocale());
}

TEST_F(Modes, Mode2WithTheBarcodeAsKey) {
    PuntoVendita p(1);
    p.sql("update ditta set PrezziarCampoUnico = 'Barre'");
    p.sql("insert into prezziar (Barre, Codice, Descrizione, Giacenza, Annullato) values ('801', 'VECCHIO', 'x', 1, false)");
    ASSERT_EQ(p.modo(2), Esito::Completato) << esito(p);
    EXPECT_EQ(p.righe("select Barre, Codice, Giacenza from prezziar where Barre = '801'"), Righe{"801|A2|1"});
    // Barcode 801 is updated and three articles are added, which makes four. Matched by Codice,
    // VECCHIO would find no partner and five rows would remain.
    EXPECT_EQ(p.righe("select Barre from prezziar").size(), 4u);
}

TEST_F(Modes, Mode2FailingHalfWayLeavesTheLocalArticles) {
    PuntoVendita p(1);
    p.sql("insert into prezziar (Codice, Descrizione, Giacenza, Annullato) values ('A1', 'Vecchia vite', 7, false)");
    // The server goes away while the rows are being saved: the download date cannot be stamped.
    p.registro.allAvanzamento = [](int n) {
        // The callback runs inside the job's own call to avanza, after the counter has gone up, so
        // the server stops at the second step on every run, whatever the timing.
        if (n == 2) server().stop();
    };
    EXPECT_EQ(p.modo(2), Esito::Fallito);
    // This text has no space after n°, unlike the query failures of modes 1, 4 and 5, and the
    // comparison is exact.
    EXPECT_EQ(esito(p).rfind("Query n°5 fallita; Errore:", 0), 0u) << esito(p);
    EXPECT_EQ(p.righe("select Codice, Descrizione from prezziar"), Righe{"A1|Vecchia vite"});
    EXPECT_EQ(p.valore("select UltimoDownloadEffettuato from opzioni"), "");
    server();  // started again for the cases after this one
}

TEST_F(Modes, Mode3TakesTheArticlesInsertedSinceTheLastDownload) {
    PuntoVendita p(1);
    p.sql("update opzioni set UltimoDownloadEffettuato = #4/11/2019#");
    ASSERT_EQ(p.modo(3), Esito::Completato) << esito(p);
    // The stored date is 11 April. A2, inserted that very day, is taken, so the limit is
    // inclusive; A1, from 1 April, is left out.
    EXPECT_EQ(p.righe("select Codice from prezziar order by Codice"), (Righe{"A2", "A3", "X1"}));
    EXPECT_EQ(p.valore("select UltimoDownloadEffettuato from opzioni"), oggiLocale());

    // The constructor sets no download date, and without one mode 3 takes all four articles.
    PuntoVendita nuovo(2);
    ASSERT_EQ(nuovo.modo(3), Esito::Completato) << esito(nuovo);
    EXPECT_EQ(nuovo.righe("select Codice from prezziar").size(), 4u);
}

TEST_F(Modes, TextsRoundTripThroughTheOnlineDatabase) {
    // Quote, backtick, question mark, double quote, backslash and percent sign can all have a
    // meaning of their own in SQL, and the accented letters take two bytes in UTF-8 but one in
    // Latin-1.
    const std::string descrizione = "L'olio `extra` d'oliva: perché è così caro? \"Sì\" \\ 100%";
    PuntoVendita p(1);
    p.sql("insert into prezziar (Barre, Codice, Descrizione, Note, Giacenza, Annullato) values ('8''00', 'Ç1', '" +
          [&] {
              std::string s;
              // Doubles each single quote for the Jet literal. Working byte by byte is sound in
              // UTF-8, where no byte of a multi-byte letter equals the quote's code.
              for (char c : descrizione) s += c == '\'' ? std::string("''") : std::string(1, c);
              return s;
          }() +
          "', 'àèìòù €', 2, false)");
    // € is outside Latin-1: the note is refused by name, nothing is sent.
    EXPECT_EQ(p.modo(5), Esito::Fallito);
    EXPECT_NE(esito(p).find("Note"), std::string::npos) << esito(p);
    p.sql("update prezziar set Note = 'àèìòù ÿ'");
    p.registro = Registro();
    ASSERT_EQ(p.modo(5), Esito::Completato) << esito(p);
    EXPECT_EQ(server().scalar("select concat(Barre, '|', Codice, '|', Descrizione, '|', Note) from negozi.Articoli "
                              "where Azienda_ID = 1"),
              "8'00|Ç1|" + descrizione + "|àèìòù ÿ");
    // Seven characters give seven bytes, with 20 for the space and FF, the last Latin-1 code, for
    // ÿ. Text stored as UTF-8 bytes would begin with C3A0 instead of E0.
    EXPECT_EQ(server().scalar("select hex(Note) from negozi.Articoli where Azienda_ID = 1"), "E0E8ECF2F920FF");

    PuntoVendita altro(2);
    ASSERT_EQ(altro.modo(2), Esito::Completato) << esito(altro);
    EXPECT_EQ(altro.righe("select Barre, Codice, Descrizione, Note from prezziar where Codice = 'Ç1'"),
              Righe{"8'00|Ç1|" + descrizione + "|àèìòù ÿ"});
}

}  // namespace
}  // namespace tidewell_test
