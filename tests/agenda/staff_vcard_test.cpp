// The staff's vCard exchange: export of the chosen members and import back, matched by the UID's number or by
// the name, with accents and hostile identifiers.
#include <gtest/gtest.h>

#include <filesystem>

#include "agenda/staff_vcard.h"
#include "agenda_forms_fixture.h"
#include "platform/os/text_file.h"

namespace {

using ui::test::click;

// Seeds one member with something in nearly every exported field, accents and a semicolon in the
// note included, and one with just a name holding an apostrophe. The first takes his town's key
// from the Comuni table, so the export can find town and postal code through it.
class StaffVCard : public AgendaFormsTest {
protected:
    StaffVCard() {
        sql("update Comuni set CAP = '40100' where Comune = 'Bologna'");
        sql("insert into Personale (Personale, Tel, Cell, Email, Indirizzo, Numero, Note, IdPaese, Annullato, "
            "Comune_Id) select 'Niccolò Ferrè', '051 1', '333 1', 'nicco@example.it', 'Via Università', '3', "
            "'Più ore; turno di notte', 'IT', false, ID from Comuni where Comune = 'Bologna'");
        sql("insert into Personale (Personale, IdPaese, Annullato) values ('Anna D''Amico', 'IT', false)");
        form_DB->TablePersonale.requery();
        frmGrigliaPersonale->show();
    }
    // A test that never wrote this path does no harm here: removing a file that does not exist
    // just returns false.
    ~StaffVCard() override { std::filesystem::remove(file); }
    // Finds the key through the shared staff table and leaves it standing on that member. The
    // check is an EXPECT because ASSERT cannot be used in a function that returns a value.
    long long idOf(const std::string& name) {
        db::Query& q = form_DB->TablePersonale;
        EXPECT_TRUE(q.locate("Personale", db::Value(name)));
        return q.fieldByName("Id").asLargeInt();
    }
    // Without an extension on purpose: the export has to add .vcf to the name given in the dialog.
    const std::string file = archive.folder().string() + "/personale";
};

TEST_F(StaffVCard, ChosenMembersGoToAUtf8FileAndComeBackOntoTheSameRows) {
    const long long nicco = idOf("Niccolò Ferrè");
    auto& grid = frmGrigliaPersonale->DBGrid1;
    backEnd.expectMessage("Attenzione devi selezionare i contatti da Esportare", ui::IDOK, "Messaggio di errore");
    click(frmGrigliaPersonale->btEsportaVCard);
    // Selects by row number, so the key is first turned into its position in the table as
    // currently sorted.
    grid.userClickRow(form_DB->TablePersonale.recNoOf("Id", db::Value(static_cast<int>(nicco))));
    backEnd.expectSaveDialog(file);
    click(frmGrigliaPersonale->btEsportaVCard);
    const std::string text = os::readTextFile(file + ".vcf");
    EXPECT_NE(text.find("N:Niccolò Ferrè;;;;"), std::string::npos) << text;
    // Street and number travel as one text, "Via Università N°3", and the import has to split them
    // at that mark.
    EXPECT_NE(text.find("ADR;HOME:;;Via Università N°3;Bologna;40100;"), std::string::npos) << text;
    EXPECT_NE(text.find("UID:tumbrisoP" + std::to_string(nicco)), std::string::npos) << text;
    // A semicolon separates fields in a vCard, so the one in the note is written as a comma. It
    // does not turn back on import, and the final check expects the comma.
    EXPECT_NE(text.find("NOTE:Più ore, turno di notte"), std::string::npos) << text;

    // Renamed since, the member is found by his UID and overwritten where the card has a value; the street and its
    // number come apart again.
    sql("update Personale set Personale = 'Nicco', Tel = null where Id = " + std::to_string(nicco));
    // Value 2 overwrites a member already present without asking. The options table is read again
    // because the update went around it.
    sql("update opzioni set AzioneImportazioneVCard = 2");
    form_DB->TableOpzioni.requery();
    backEnd.expectOpenDialog(file + ".vcf");
    backEnd.expectMessage(agenda::TestoRiepilogoPersonale({.aggiunti = 0, .aggiornati = 1, .saltati = 0}), ui::IDOK,
                          "Messaggio di avviso");
    click(frmGrigliaPersonale->btImportaVCard);
    EXPECT_EQ(rows("select Personale, Tel, Email, Indirizzo, Numero, Note from Personale where Id = " +
                   std::to_string(nicco)),
              "Niccolò Ferrè|051 1|nicco@example.it|Via Università|3|Più ore, turno di notte");
    // Still two members: the card landed on the existing row although the name no longer matched.
    EXPECT_EQ(rows("select count(*) from Personale"), "2");
}

// Calls the import directly, without dialogs, with the question replaced by a function. Option 1
// skips, option 0 asks, and an answer of true means skip.
TEST_F(StaffVCard, TheOptionSkipsAsksOrOverwritesAMemberAlreadyThere) {
    const long long anna = idOf("Anna D'Amico");
    ContattoVCard c;
    c[ContattoVCard::Cognome] = "Anna D'Amico";
    c[ContattoVCard::TelefonoCasa1] = "011 9";
    c[ContattoVCard::Uid] = "TUMBRISOP" + std::to_string(anna);  // the prefix in any case
    auto& conn = form_DB->Connessione;
    std::vector<std::string> asked;
    // Builds an answerer that notes every question before giving its fixed reply, so the test can
    // count how often the user was disturbed.
    const auto ask = [&asked](bool skip) {
        return [&asked, skip](const std::string& q) {
            asked.push_back(q);
            return skip;
        };
    };
    EXPECT_EQ(agenda::ImportaPersonale(conn, {c}, 1, ask(false)).saltati, 1);
    EXPECT_EQ(agenda::ImportaPersonale(conn, {c}, 0, ask(true)).saltati, 1);
    EXPECT_EQ(rows("select count(*) from Personale where Tel is not null"), "1");  // only Niccolò's
    EXPECT_EQ(agenda::ImportaPersonale(conn, {c}, 0, ask(false)).aggiornati, 1);
    // Two questions for three imports: option 1 decided without asking.
    EXPECT_EQ(asked, std::vector<std::string>(2, "Il Personale :Anna D'Amico  e' già presente in archivio: Come "
                                                 "si vuole procedere ? Salto il Personale ?"));
    EXPECT_EQ(rows("select Tel from Personale where Id = " + std::to_string(anna)), "011 9");
}

TEST_F(StaffVCard, HostileIdentifiersAndNamesChangeNothingButTheirOwnRow) {
    // Five cards, each with its own trap. "1 or 1=1" is not a plain number, so it must not match
    // member 1. The quotes and the delete are only text. Anna comes without a UID and is found by
    // name. One card has no surname. The last number exceeds 64 bits and falls back to the name.
    const std::string cards =
        "BEGIN:VCARD\nVERSION:4.0\nN:O'Brien;Seán;;;\nUID:tumbrisoP1 or 1=1\nEND:VCARD\n"
        "BEGIN:VCARD\nVERSION:4.0\nN:Rossi'); delete from Personale; --;;;;\nUID:x' or '1'='1\nEND:VCARD\n"
        "BEGIN:VCARD\nVERSION:4.0\nN:Anna D'Amico;;;;\nTEL;HOME;VOICE:02 5\nEND:VCARD\n"
        "BEGIN:VCARD\nVERSION:4.0\nN:;Senza cognome;;;\nEND:VCARD\n"
        "BEGIN:VCARD\nVERSION:4.0\nN:Numero;;;;\nUID:tumbrisoP99999999999999999999\nEND:VCARD\n";
    os::writeTextFile(file, cards);
    sql("update opzioni set AzioneImportazioneVCard = 2");
    form_DB->TableOpzioni.requery();
    backEnd.expectOpenDialog(file);
    // O'Brien, Rossi and Numero are added and Anna is updated. The card without a surname appears
    // in none of the three counts.
    backEnd.expectMessage(agenda::TestoRiepilogoPersonale({.aggiunti = 3, .aggiornati = 1, .saltati = 0}), ui::IDOK,
                          "Messaggio di avviso");
    click(frmGrigliaPersonale->btImportaVCard);
    // The semicolons in the second name split it into fields: surname "Rossi')" and first name "
    // delete from Personale". Joined by a space, they give the double space seen here.
    EXPECT_EQ(rows("select Personale, IdPaese, Annullato from Personale order by Id"),
              "Niccolò Ferrè|IT|False;Anna D'Amico|IT|False;O'Brien Seán|IT|False;"
              "Rossi')  delete from Personale|IT|False;Numero|IT|False");
    EXPECT_EQ(rows("select Tel from Personale where Personale = 'Anna D''Amico'"), "02 5");
    // The list shows every member once the import is done.
    EXPECT_EQ(form_DB->TablePersonale.recordCount(), 5);
}

}  // namespace
