// Modes 6 and 7: the repair tickets of each point of sale online, kept apart from the others'.
#include "sync_online/online_fixture.h"

namespace tidewell_test {
namespace {

using tidewell::Esito;
using Righe = std::vector<std::string>;

class Tickets : public TidewellOnline {
protected:
    // Accepts any number of messages, so it can explain a failed run without adding a failure of
    // its own as messaggio does.
    static std::string esito(const PuntoVendita& p) {
        return p.registro.messaggi.empty() ? std::string() : p.registro.messaggi[0].first;
    }
    // Ordered by point and then ticket, because two points use the same ticket numbers and ID
    // alone would not fix the order.
    static Righe online() {
        return server().rows("select PuntoVendita_ID, ID, Articolo, Cliente_ID, Guasto, DataConsegnaNegozio, "
                             "DataConsegnaCliente, ValoreTotale, Garanzia, StatoUso, Assistenza_StatoServizio_id "
                             "from negozi.assistenza order by PuntoVendita_ID, ID");
    }
    // Gives a point two tickets with the same IDs at each point. Ticket 1 is unsent and filled in,
    // with a quote, backticks and a delivery time; ticket 2 is marked as sent and mostly Null.
    // That difference separates mode 6, which sends both, from mode 7, which looks at the flag.
    static void schede(PuntoVendita& p, const std::string& prefisso) {
        p.sql("insert into Assistenza (ID, Articolo, Cliente_ID, Guasto, DataConsegnaNegozio, DataConsegnaCliente, "
              "ValoreTotale, Garanzia, Assistenza_StatoServizio_id, trasferito_Online) values "
              "(1, '" + prefisso + " radio', Null, 'Non si accende, l''antenna `rotta`', #3/5/2019#, "
              "#3/6/2019 15:30:00#, 12.5, true, 2, false), "
              "(2, '" + prefisso + " tv', 7, Null, Null, Null, Null, false, Null, true)");
        // The tickets inserted above name no state of use. With this row, ticket 1 is expected
        // online as Usato and ticket 2 as NULL.
        p.sql("insert into StatoUso (Id, Descrizione) values (1, 'Usato')");
    }
};

TEST_F(Tickets, Mode6ReplacesOnlyThisPointsTickets) {
    PuntoVendita centro(1), mare(2);
    schede(centro, "Centro");
    schede(mare, "Mare");
    ASSERT_EQ(centro.modo(6), Esito::Completato) << esito(centro);
    ASSERT_EQ(mare.modo(6), Esito::Completato) << esito(mare);
    EXPECT_EQ(centro.registro.titoli, Righe{"Invio dei prodotti in asisstenza"});
    // The delivery at 15:30 arrives as 00:00:00, so the day alone is sent. True becomes 1, and
    // each Null stays NULL rather than turning into 0 or an empty text.
    const Righe attese = {
        "1|1|Centro radio|NULL|Non si accende, l'antenna `rotta`|2019-03-05 00:00:00|2019-03-06 00:00:00|12.5|1|Usato|2",
        "1|2|Centro tv|7|NULL|NULL|NULL|NULL|0|NULL|NULL",
        "2|1|Mare radio|NULL|Non si accende, l'antenna `rotta`|2019-03-05 00:00:00|2019-03-06 00:00:00|12.5|1|Usato|2",
        "2|2|Mare tv|7|NULL|NULL|NULL|NULL|0|NULL|NULL"};
    EXPECT_EQ(online(), attese);
    // Ticket 1 started as unsent, so its flag was set by the run; ticket 2 had it from the start
    // and was sent all the same.
    EXPECT_EQ(centro.righe("select ID, trasferito_Online from Assistenza order by ID"), (Righe{"1|True", "2|True"}));

    // A ticket removed here goes from this point's tickets only.
    centro.sql("delete from Assistenza where ID = 2");
    centro.registro = Registro();
    ASSERT_EQ(centro.modo(6), Esito::Completato) << esito(centro);
    // attese[1] was ticket 2 of this point. attese[3] has the same ID at the other point and must
    // remain.
    EXPECT_EQ(online(), (Righe{attese[0], attese[2], attese[3]}));

    // With no ticket left, this point's online tickets go and the mode completes.
    centro.sql("delete from Assistenza");
    centro.registro = Registro();
    ASSERT_EQ(centro.modo(6), Esito::Completato) << esito(centro);
    EXPECT_EQ(online(), (Righe{attese[2], attese[3]}));
}

TEST_F(Tickets, Mode6RefusedHalfWaySaysWhatItLeftOnline) {
    PuntoVendita p(1);
    schede(p, "Centro");
    // The 300 characters make ticket 3 the one the server refuses, after two good tickets and
    // before a fourth that is never reached.
    p.sql("insert into Assistenza (ID, Articolo, trasferito_Online) values (3, '" + std::string(300, 'x') + "', false)");
    p.sql("insert into Assistenza (ID, Articolo, trasferito_Online) values (4, 'Dopo', false)");
    EXPECT_EQ(p.modo(6), Esito::Fallito);
    const std::string testo = esito(p);
    EXPECT_EQ(testo.rfind("Query n° 11 fallita; Errore:", 0), 0u) << testo;
    // Two of four stay online because the ticket table is MyISAM and cannot roll them back; the
    // message has to say so, as the user cannot tell otherwise.
    EXPECT_NE(testo.find("Online restano 2 schede di assistenza di questo punto vendita su 4"), std::string::npos)
        << testo;
    EXPECT_EQ(server().rows("select ID from negozi.assistenza order by ID"), (Righe{"1", "2"}));
    // The flags agree with what is online: ticket 1 has turned True, while 3 and 4 stay False and
    // can be sent later.
    EXPECT_EQ(p.righe("select ID, trasferito_Online from Assistenza order by ID"),
              (Righe{"1|True", "2|True", "3|False", "4|False"}));
}

TEST_F(Tickets, Mode6RefusesATextOutsideLatin1BeforeDeleting) {
    PuntoVendita p(1);
    schede(p, "Centro");
    // Puts both tickets online first, so that a delete made before the text check would show up in
    // the final comparison.
    ASSERT_EQ(p.modo(6), Esito::Completato) << esito(p);
    const Righe prima = online();
    // The four escaped bytes are the UTF-8 form of U+1F4A5. They are in ticket 2, so checking just
    // the first ticket before deleting would not be enough.
    p.sql("update Assistenza set Guasto = 'Schermo \xF0\x9F\x92\xA5' where ID = 2");
    p.registro = Registro();
    EXPECT_EQ(p.modo(6), Esito::Fallito);
    EXPECT_NE(esito(p).find("la scheda di assistenza 2"), std::string::npos) << esito(p);
    EXPECT_NE(esito(p).find("U+1F4A5"), std::string::npos) << esito(p);
    EXPECT_EQ(online(), prima);
}

TEST_F(Tickets, Mode7InsertsOrUpdatesThisPointsUnsentTickets) {
    PuntoVendita centro(1), mare(2);
    schede(centro, "Centro");
    schede(mare, "Mare");
    // The other point sends first, so ticket 1 of this one meets an online row with the same ID
    // and must be added beside it, not written over it.
    ASSERT_EQ(mare.modo(7), Esito::Completato) << esito(mare);
    ASSERT_EQ(centro.modo(7), Esito::Completato) << esito(centro);
    // Only ticket 1 was unsent at each point.
    EXPECT_EQ(server().rows("select PuntoVendita_ID, ID, Articolo from negozi.assistenza order by PuntoVendita_ID, ID"),
              (Righe{"1|1|Centro radio", "2|1|Mare radio"}));
    EXPECT_EQ(centro.righe("select ID from Assistenza where trasferito_Online = true order by ID"), (Righe{"1", "2"}));

    // Ticket 1 is already online and must be updated, with the Null clearing the old fault text.
    // Ticket 2, unmarked on the next statement, has not been online yet and must be inserted.
    centro.sql("update Assistenza set Articolo = 'Centro radio rifatta', Guasto = Null, trasferito_Online = false "
               "where ID = 1");
    centro.sql("update Assistenza set trasferito_Online = false where ID = 2");
    centro.registro = Registro();
    ASSERT_EQ(centro.modo(7), Esito::Completato) << esito(centro);
    // One step for the update and one for the insert.
    EXPECT_EQ(centro.registro.avanzamenti, 2);
    EXPECT_EQ(server().rows("select PuntoVendita_ID, ID, Articolo, Guasto from negozi.assistenza order by "
                            "PuntoVendita_ID, ID"),
              (Righe{"1|1|Centro radio rifatta|NULL", "1|2|Centro tv|NULL",
                     "2|1|Mare radio|Non si accende, l'antenna `rotta`"}));

    // Nothing left to send: no statement, the mode completes.
    centro.registro = Registro();
    ASSERT_EQ(centro.modo(7), Esito::Completato) << esito(centro);
    EXPECT_EQ(centro.registro.avanzamenti, 0);
}

TEST_F(Tickets, AnOlderTicketTableGetsThePointOfSale) {
    // In this older form the key is ID alone and there is no column for the point of sale. Its
    // ticket 1 has the same number as the first local ticket, so the mode must add the column and
    // widen the key, or the two rows could not stand together.
    server().sql(
        "CREATE TABLE negozi.assistenza (ID int(10) unsigned NOT NULL default 0,Articolo varchar(250) default NULL, "
        "Codice varchar(50) default NULL, Cliente_ID int(10) unsigned default NULL, Guasto varchar(250) default NULL,"
        "NoteTecniche varchar(250) default NULL,Note varchar(250) default NULL,DataConsegnaNegozio datetime default "
        "NULL,DataConsegnaCliente datetime default NULL,ValoreTotale double default NULL, Garanzia tinyint(1) default "
        "NULL,StatoUso varchar(50) default NULL,Assistenza_StatoServizio_id int(10) unsigned default NULL, PRIMARY "
        "KEY  (ID)) ENGINE=MyISAM DEFAULT CHARSET=latin1;"
        "INSERT INTO negozi.assistenza (ID, Articolo) VALUES (1, 'Di prima')");
    PuntoVendita p(1);
    schede(p, "Centro");
    ASSERT_EQ(p.modo(6), Esito::Completato) << esito(p);
    // The old row gets point 0, which is not this point's id, so the replacement of point 1's
    // tickets leaves it in place beside the two new rows.
    EXPECT_EQ(server().rows("select PuntoVendita_ID, ID, Articolo from negozi.assistenza order by PuntoVendita_ID, ID"),
              (Righe{"0|1|Di prima", "1|1|Centro radio", "1|2|Centro tv"}));
}

}  // namespace
}  // namespace tidewell_test
