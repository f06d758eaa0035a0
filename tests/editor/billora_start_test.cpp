// Billora's start: the argument guard, the archives found through percorso.txt, the update script of the
// invoice archive, and a first activation that fails.
#include <sqlite3.h>

#include "billora_fixture.h"
#include "editor/avvio.h"

namespace {

// This uses TEST and not TEST_F: it needs no archives, because CreaProgramma gets an empty
// argument list and must stop before opening one.
TEST(BilloraWithoutArgument, SaysItMustBeStartedByTheProgramAndOpensNothing) {
    ui::test::TestBackEnd backEnd;
    ui::Application app{backEnd};
    backEnd.expectMessage("Il programma deve essere lanciato dal software", ui::IDOK, "Messaggio di avviso");
    billora::CreaProgramma(app, {});
    EXPECT_TRUE(app.terminated());
    // Showing Form1 after the refusal must not run the first activation. The count of one message
    // below also covers this call: a second notice here would fail it.
    billora::Form1->show();
    EXPECT_FALSE(billora::Form1->primaAttivazione());
    EXPECT_FALSE(billora::form_DB->Connessione.connected());
    EXPECT_FALSE(billora::form_DB->connessioneStov.connected());
    EXPECT_EQ(backEnd.shownMessages().size(), 1u);
}

TEST_F(BilloraTest, AnyArgumentStartsOnTheArchivesOfPercorsoAndOpensTheQueries) {
    started();
    EXPECT_FALSE(app.terminated());
    EXPECT_TRUE(billora::form_DB->connessioneStov.connected());
    // The queries are walked in reopenOrder(), and the name is printed so that a closed one can be
    // told apart. TableCercaLinee is expected to stay closed after the start.
    for (db::Query* q : billora::form_DB->reopenOrder()) EXPECT_TRUE(q->active()) << q->name;
    EXPECT_FALSE(billora::form_DB->TableCercaLinee.active());
    EXPECT_EQ(billora::PercorsoDatabase, archive.archivePath());
    EXPECT_EQ(billora::PercorsoArchivioPa, folder() + "archivioPa.mdb");
    EXPECT_EQ(app.helpFile, folder() + "help-billora");
    // The list's layout is stored for this workstation at its first start.
    EXPECT_EQ(joined("select NomeGriglia from griglie"), "Form1");
    // A second activation runs nothing again.
    billora::Form1->show();
    // primaAttivazione() stays true once the first activation has run, while in the refused start
    // above it is still false.
    EXPECT_TRUE(billora::Form1->primaAttivazione());
}

TEST_F(BilloraTest, AFreshProgramFolderWithoutPercorsoOpensItsOwnArchives) {
    os::deleteFile(folder() + "percorso.txt");
    started();
    EXPECT_EQ(billora::PercorsoDatabase, folder() + "archivio.mdb");
    EXPECT_TRUE(billora::form_DB->TablePA_TipoDocumento.active());
    // Nothing in this test inserts these 19 document types, so they must already be in the archive
    // that the start opens.
    EXPECT_EQ(billora::form_DB->TablePA_TipoDocumento.recordCount(), 19);
    EXPECT_FALSE(os::fileExists(folder() + "percorso.txt"));
}

TEST_F(BilloraTest, PercorsoMissingOrBlankMeansTheProgramFolderAndIsNeverWritten) {
    // The empty text stands for a file that does not exist, the other for a file holding only
    // blanks and line ends.
    for (const char* contenuto : {"", " \r\n\r\n"}) {
        SCOPED_TRACE(contenuto);
        if (*contenuto)
            write("percorso.txt", contenuto);
        else
            os::deleteFile(folder() + "percorso.txt");
        const billora::PercorsiArchivi p = billora::LeggiPercorsiArchivi(folder());
        EXPECT_EQ(p.database, folder() + "archivio.mdb");
        EXPECT_EQ(p.archivioPa, folder() + "archivioPa.mdb");
    }
    // The loop ended on the blank file, so finding the same text shows that reading the paths did
    // not rewrite it.
    EXPECT_EQ(os::readTextFile(folder() + "percorso.txt"), " \r\n\r\n");
    write("percorso.txt", "C:\\Ditta\\Dati\\archivio.mdb\r\naltro\r\n");
    // Only the first line counts. Its folder is cut at the last backslash and archivioPa.mdb is
    // put beside archivio.mdb; the second line, altro, is ignored.
    EXPECT_EQ(billora::LeggiPercorsiArchivi(folder()).archivioPa, "C:\\Ditta\\Dati\\archivioPa.mdb");
    EXPECT_EQ(billora::LeggiPercorsiArchivi(folder()).database, "C:\\Ditta\\Dati\\archivio.mdb");
}

TEST_F(BilloraTest, MissingHelpIsToldAndTheStartGoesOn) {
    std::filesystem::remove_all(folder() + "help-billora");
    backEnd.expectMessage("File di Help non Trovato\n" + folder() + "help-billora");
    started();
}

TEST(UpdateScript, CutsAtSemicolonsOutsideQuotedTextAndSkipsBlankPieces) {
    // A line break after a semicolon stays with the next piece, as in "\r\nb", while a piece of
    // blanks alone is dropped. In 'l''uno;due' the doubled quote does not end the text, so the
    // semicolon after it does not cut.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"a;b", {"a", "b"}},
        {"a;\r\nb;\r\n", {"a", "\r\nb"}},
        {"insert into T values ('x;y');\r\n", {"insert into T values ('x;y')"}},
        {"update T set A = 'l''uno;due';b", {"update T set A = 'l''uno;due'", "b"}},
        {"update T set A = \"a;b\";", {"update T set A = \"a;b\""}},
        {" ;\r\n;", {}},
    };
    for (const auto& [testo, attese] : cases) {
        SCOPED_TRACE(testo);
        EXPECT_EQ(billora::IstruzioniScript(testo), attese);
    }
}

TEST_F(BilloraTest, AGoodUpdateScriptRunsWholeAndGoes) {
    // Three statements: the second has a semicolon inside its text, and the last has none to close
    // it but must run all the same.
    write("SQLAggio_sem.sql",
          "create table Prova (Id counter, Testo text(50));\r\ninsert into Prova (Testo) values ('uno;due');\r\n"
          "insert into Prova (Testo) values ('tre')\r\n");
    started();
    // The file goes once the script has run, so the next start does not run it again.
    EXPECT_FALSE(os::fileExists(folder() + "SQLAggio_sem.sql"));
    EXPECT_EQ(joined("select Testo from Prova order by Id"), "uno;due,tre");
    EXPECT_TRUE(billora::form_DB->Connessione.connected());
    EXPECT_TRUE(billora::form_DB->TablePA_Body.active());
    EXPECT_EQ(billora::form_DB->Memo1.text(), "");
}

TEST_F(BilloraTest, AnUpdateScriptFailingHalfWayLeavesNothingKeepsTheFileAndEndsTheProgram) {
    // The first statement is valid and the second names a table that does not exist. ZZZ must
    // therefore be gone afterwards, which holds only if the whole script is undone together.
    const std::string script = "insert into PA_TipoResa (Codice, Descrizione) values ('ZZZ', 'prova');\r\n"
                               "insert into TabellaAssente (Codice) values ('x');\r\n";
    write("SQLAggio_sem.sql", script);
    backEnd.expectMessage("Impossibile avviare il programma:\nL'aggiornamento dell'archivio " + folder() +
                              "SQLAggio_sem.sql non e' stato eseguito: l'istruzione 2 e' stata rifiutata.\n"
                              "insert into TabellaAssente (Codice) values ('x')\nno such table: TabellaAssente",
                          ui::IDOK, "Messaggio di errore");
    start();
    EXPECT_EQ(joined("select Codice from PA_TipoResa where Codice = 'ZZZ'"), "");
    EXPECT_EQ(os::readTextFile(folder() + "SQLAggio_sem.sql"), script);
    EXPECT_TRUE(app.terminated());
    EXPECT_FALSE(billora::form_DB->Connessione.connected());
    EXPECT_FALSE(billora::form_DB->connessioneStov.connected());
}

TEST_F(BilloraTest, AMissingArchiveIsToldWithItsReasonAndTheProgramEndsCleanly) {
    // The path names archivio.mdb in a folder that does not exist, yet the message names
    // archivioPa.mdb: the invoice archive, derived from the same folder, is the one reported.
    write("percorso.txt", folder() + "altrove/archivio.mdb\r\n");
    backEnd.expectMessage("Impossibile avviare il programma:\nImpossibile trovare il file '" + folder() +
                              "altrove/archivioPa.mdb'.",
                          ui::IDOK, "Messaggio di errore");
    start();
    EXPECT_TRUE(app.terminated());
    EXPECT_FALSE(billora::form_DB->Connessione.connected());
    for (db::Query* q : billora::form_DB->queries()) EXPECT_FALSE(q->active()) << q->name;
}

}  // namespace
