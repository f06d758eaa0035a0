// The job's frame: its start checks, the connection to the online database and the closing stamp.
#include <filesystem>

#include "platform/ui/test_back_end.h"
#include "sync/TForm1.h"
#include "sync_online/online_fixture.h"

namespace tidewell_test {
namespace {

using tidewell::Esito;

// Adds no members; it gives these cases their own suite name, while the inherited SetUp rebuilds
// the online database before the body of a case runs.
class Frame : public TidewellOnline {};

TEST_F(Frame, StartChecksStopBeforeAnythingIsOpened) {
    struct Caso {
        std::vector<std::string> argomenti;
        bool senzaPercorso;
        std::string messaggio, didascalia;
    };
    // The first case passes a valid mode, so the missing percorso.txt alone can stop it. The
    // others keep the file and vary the arguments: none at all, "8", which is one past the seven
    // modes, and "uno", which is not a number.
    const std::vector<Caso> casi = {
        {{"1"}, true,
         "Attenzione E' assente il file di configurazione percorso.txt, prego lanciare Stovara per ricrearlo",
         "Messaggio di avviso"},
        {{}, false, "Attenzione il programma deve essere lanciato da Stovara", "Messaggio di avviso"},
        {{"8"}, false,
         "Parametri non validi per il programma Tidewell, prego lanciare Stovara per poter lavorare correttamente",
         "Messaggio di errore"},
        {{"uno"}, false,
         "Parametri non validi per il programma Tidewell, prego lanciare Stovara per poter lavorare correttamente",
         "Messaggio di errore"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.messaggio);
        PuntoVendita p(1);
        if (c.senzaPercorso) std::filesystem::remove(p.cartella + "percorso.txt");
        // The online settings are wrong too: none of these cases gets as far as connecting.
        p.impostazioni("Porta=1\n");
        EXPECT_EQ(p.esegui(c.argomenti), Esito::Fallito);
        // The next two lines index messaggi[0], so a wrong count must end the test here rather
        // than read past an empty vector.
        ASSERT_EQ(p.registro.messaggi.size(), 1u);
        EXPECT_EQ(p.registro.messaggi[0].first, c.messaggio);
        EXPECT_EQ(p.registro.messaggi[0].second, c.didascalia);
        // valore returns "" for Null and for no row alike. The constructor inserted a row holding
        // Null, so "" here means the stamp was not written.
        EXPECT_EQ(p.valore("select UltimoUploadEffettuato from opzioni"), "");
    }
}

TEST_F(Frame, MissingCompanySettingsAreNamed) {
    struct Caso {
        std::string sql, messaggio;
    };
    // Null and two texts share this message. Both texts start with Codice, a real column, so a
    // check that compared just the beginning of the setting would let them through.
    const std::string campoUnico = "Contattare l'assistenza, errore nella definizione del Campo Unico";
    const std::vector<Caso> casi = {
        {"update ditta set PrezziarCampoUnico = Null", campoUnico},
        // Only a column of prezziar names the key; nothing of the text reaches a statement.
        {"update ditta set PrezziarCampoUnico = 'Codice = Codice; drop table prezziar'", campoUnico},
        {"update ditta set PrezziarCampoUnico = 'Codice`) or 1=1 --'", campoUnico},
        {"update ditta set NomeDbOnline = Null",
         "Attenzione E' necessario impostare la variabile NomeDbOnline per poter continuare. Prego contattare "
         "l'assistenza"},
        {"update ditta set UtenteDbOnline = Null",
         "Attenzione E' necessario impostare la variabile UtenteOnline per poter continuare. Prego contattare "
         "l'assistenza"},
        {"update ditta set NomeHostOnline = Null",
         "Attenzione E' necessario impostare la variabile NomeHostOnline per poter continuare. Prego contattare "
         "l'assistenza"},
        {"delete from PuntiVendita", "Attenzione Punto Vendita non impostato"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.sql);
        PuntoVendita p(1);
        // Gives mode 2 a local article to spoil. A run that went through would also bring A2, A3
        // and X1 from the fixture's online rows, so finding A1 alone shows that it stopped early.
        p.sql("insert into prezziar (Codice, Descrizione, Giacenza, Annullato) values ('A1', 'Vite', 3, false)");
        p.sql(c.sql);
        EXPECT_EQ(p.modo(2), Esito::Fallito);
        EXPECT_EQ(messaggio(p), c.messaggio);
        EXPECT_EQ(p.righe("select Codice from prezziar"), std::vector<std::string>{"A1"});
    }
    // SetUp ran once for the whole test, so the four articles it inserted must outlast all seven
    // cases.
    EXPECT_EQ(server().scalar("select count(*) from negozi.Articoli"), "4");
}

TEST_F(Frame, ConnectionFailuresShowTheServersReasonAndNeverThePassword) {
    const std::string prefisso = "Attenzione Non ci si può connettere al Database OnLine: Errore:";
    struct Caso {
        std::string descrizione, sql, impostazioni, parola;
    };
    // The first case overwrites the stored password with plain text, where the constructor had put
    // it through os::protectSecret. The other two leave the archive alone and change the settings
    // file.
    const std::vector<Caso> casi = {
        {"wrong password", "update ditta set PasswordDbOnline = 'sbagliata-ma-in-chiaro'", "", "Access denied"},
        {"unreachable host", "", "Porta=1\n", "Can't connect"},
        {"TLS required, the server offers none", "", "TLS=obbligatorio\n", "SSL"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.descrizione);
        PuntoVendita p(1);
        if (!c.sql.empty()) p.sql(c.sql);
        // impostazioni replaces the whole file, so the server's port has to be written again: the
        // TLS case becomes "Porta=<port>" followed by "TLS=obbligatorio". Text that already starts
        // with Porta goes in unchanged, and an empty text keeps the constructor's file.
        if (!c.impostazioni.empty())
            p.impostazioni((c.impostazioni.rfind("Porta", 0) == 0 ? "" : "Porta=" + std::to_string(server().port()) +
                                                                              "\n") +
                           c.impostazioni);
        EXPECT_EQ(p.modo(4), Esito::Fallito);
        ASSERT_EQ(p.registro.messaggi.size(), 1u);
        const std::string testo = messaggio(p);
        // rfind with position 0 can match at the very start and nowhere else, so this is a
        // starts-with test.
        EXPECT_EQ(testo.rfind(prefisso, 0), 0u) << testo;
        EXPECT_NE(testo.find(c.parola), std::string::npos) << testo;
        // "segreta" is the password the fixture stores and "sbagliata" begins the one set by the
        // first case. Both are searched for in each case, so neither may show up in the text.
        EXPECT_EQ(testo.find("segreta"), std::string::npos);
        EXPECT_EQ(testo.find("sbagliata"), std::string::npos);
        EXPECT_EQ(p.registro.messaggi[0].second, "Messaggio di errore");
    }
}

TEST_F(Frame, ACompletedModeStampsTheLastUploadAndAFailedOneDoesNot) {
    PuntoVendita p(1);
    // The text after << is evaluated when the comparison fails. The test for an empty list is
    // needed because messaggio itself reports a failure unless exactly one message was shown.
    EXPECT_EQ(p.modo(1), Esito::Completato) << (p.registro.messaggi.empty() ? "" : messaggio(p));
    EXPECT_TRUE(p.registro.messaggi.empty());
    EXPECT_EQ(p.registro.titoli, std::vector<std::string>{"Scaricamento delle Giacenze di tutti i punti Vendita"});
    EXPECT_EQ(p.valore("select UltimoUploadEffettuato from opzioni"), oggiLocale());

    // A second archive has its own opzioni row, still Null, so the stamp just written for the
    // first one cannot be mistaken for this one's.
    PuntoVendita altro(2);
    server().sql("DROP TABLE negozi.PuntiVendita");
    EXPECT_EQ(altro.modo(1), Esito::Fallito);
    EXPECT_EQ(messaggio(altro).rfind("Query n° 14 fallita; Errore:", 0), 0u) << messaggio(altro);
    EXPECT_EQ(altro.valore("select UltimoUploadEffettuato from opzioni"), "");
}

TEST_F(Frame, ModesSixAndSevenCreateTheTicketTablesOnce) {
    PuntoVendita p(1);
    EXPECT_EQ(p.modo(7), Esito::Completato) << (p.registro.messaggi.empty() ? "" : messaggio(p));
    EXPECT_EQ(server().rows("select id, Descrizione from negozi.Assistenza_StatoServizio order by id"),
              (std::vector<std::string>{"1|Accettazione", "2|Attesa di Lavorazione", "3|In lavorazione",
                                        "4|Lavorato e pronto per la consegna"}));
    server().sql("INSERT INTO negozi.Assistenza_StatoServizio (Descrizione) VALUES ('Altro')");
    // The insert gave no id, so 5 shows that the table numbers its rows itself, going on from the
    // four that mode 7 created.
    EXPECT_EQ(server().scalar("select max(id) from negozi.Assistenza_StatoServizio"), "5");
    EXPECT_EQ(p.modo(6), Esito::Completato);
    // Still five after mode 6: creating the table afresh would leave 4, and inserting the four
    // states again would give 9.
    EXPECT_EQ(server().scalar("select count(*) from negozi.Assistenza_StatoServizio"), "5");
    // MyISAM has no transactions, so ticket rows already written stay online when a later
    // statement is refused.
    EXPECT_EQ(server().scalar("select engine from information_schema.tables where table_schema = 'negozi' and "
                              "table_name = 'assistenza'"),
              "MyISAM");
}

}  // namespace
}  // namespace tidewell_test

namespace tidewell_test {
namespace {

TEST_F(Frame, TheWindowRunsTheJobOnceAndEndsTheProgram) {
    PuntoVendita p(1);
    {
        ui::test::TestBackEnd backEnd;
        ui::Application app(backEnd);
        tidewell::TForm1 form1(app, p.cartella, {"4"}, PuntoVendita::stringa);
        app.setMainForm(&form1);
        // The caption is still the label's own name, so constructing the form has not started the
        // job.
        EXPECT_EQ(form1.lblOperazione.caption(), "lblOperazione");
        form1.show();
        EXPECT_TRUE(backEnd.shownMessages().empty());
        EXPECT_TRUE(app.terminated());
        EXPECT_EQ(form1.lblOperazione.caption(), "Invio delle Giacenze di questo punto Vendita");
        EXPECT_EQ(form1.ProgressBar1.position(), form1.ProgressBar1.maximum());
    }
    {
        ui::test::TestBackEnd backEnd;
        ui::Application app(backEnd);
        tidewell::TForm1 form1(app, p.cartella, {}, PuntoVendita::stringa);
        backEnd.expectMessage("Attenzione il programma deve essere lanciato da Stovara", ui::IDOK,
                              std::string("Messaggio di avviso"));
        form1.show();
        // Activates the form a second time. The message count must stay at 1, which shows that
        // another activation does not start the job again.
        ui::test::activate(form1);
        EXPECT_EQ(backEnd.shownMessages().size(), 1u);
        EXPECT_TRUE(app.terminated());
    }
}

}  // namespace
}  // namespace tidewell_test
