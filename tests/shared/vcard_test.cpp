/*
 * Checks the vCard writer and reader, both alone and against each other. A contact is a row of 48
 * text slots indexed by named constants; EsportaVCard turns one into text, and LeggiVCard and
 * ImportaVCard turn text or a file into a list of contacts. The writer is held to exact output,
 * while the reader must also accept the spellings of other programs. Tests that need files use a
 * fixture with its own temporary folder.
 */
#include "shared/vcard.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/os/files.h"
#include "platform/os/text_file.h"

namespace {

using C = ContattoVCard;

// Sets just the slots a test cares about; a slot given twice keeps the last value.
ContattoVCard contact(std::initializer_list<std::pair<int, std::string>> slots) {
    ContattoVCard c;
    for (const auto& [slot, value] : slots) c[slot] = value;
    return c;
}

TEST(VCardWriter, WritesOnlyTheSlotsThatAreSetInTheirOrder) {
    struct Case {
        const char* what;
        ContattoVCard contatto;
        std::string lines;  // between VERSION and END
    };
    // FN takes the organisation when there is one and otherwise given name plus family name. A
    // house number is put after "N°" within the street, and the mark is written even when street
    // or number is missing. The last case shows a \r\n turning into an escaped \n and a backslash
    // being doubled, so an END:VCARD line inside a note can't close the card.
    const Case cases[] = {
        {"organisation only", contact({{C::Organizzazione, "Marmi Bianchi"}}), "FN:Marmi Bianchi\nORG:Marmi Bianchi\n"},
        {"family and given name", contact({{C::Cognome, "Rossi"}, {C::Nome, "Mario"}}),
         "FN:Mario Rossi\nN:Rossi;Mario;;;\n"},
        {"semicolons become commas", contact({{C::Organizzazione, "Rossi; Figli"}, {C::Note, "a;b"}}),
         "FN:Rossi, Figli\nORG:Rossi, Figli\nNOTE:a,b\n"},
        {"home web address loses its separators", contact({{C::UrlCasa, "www.a,b;c.it"}, {C::UrlLavoro, "x;y"}}),
         "URL;HOME:www.abc.it\nURL;WORK:x,y\n"},
        {"street without number", contact({{C::ViaCasa, "Via Roma"}}), "ADR;HOME:;;Via Roma N°;;;\n"},
        {"town without street", contact({{C::LocalitaLavoro, "Forlì"}, {C::Indirizzo5Lavoro, "47121"}}),
         "ADR;WORK:;;;Forlì;47121;\n"},
        {"number without street", contact({{C::NumeroCasa, "3"}}), "ADR;HOME:;; N°3;;;\n"},
        {"line breaks and backslashes stay inside the value",
         contact({{C::Note, "riga uno\r\nriga due\nEND:VCARD\nUID:tumbrisoC1"}, {C::Etichetta, "C:\\dati"}}),
         "NOTE:riga uno\\nriga due\\nEND:VCARD\\nUID:tumbrisoC1\nLABEL:C:\\\\dati\n"},
    };
    // The text starts with an empty line, so cards can be joined one after the other.
    for (const Case& c : cases)
        EXPECT_EQ(EsportaVCard(c.contatto), "\nBEGIN:VCARD\nVERSION:4.0\n" + c.lines + "END:VCARD\n") << c.what;

    ContattoVCard full;
    // Each value carries its slot number, so two slots swapped by mistake show up in the text:
    // UID, for example, is slot 40 followed by slot 39.
    for (int k = 0; k < 48; ++k) full[k] = "v" + std::to_string(k);
    // The photo needs a real file name because the media type is taken from its extension.
    full[C::Foto] = "/foto/ritratto.jpg";
    EXPECT_EQ(EsportaVCard(full),
              "\nBEGIN:VCARD\nVERSION:4.0\n"
              "FN:v5\nN:v0;v1;v2;v3;v4\nCATEGORIES:v47\nURL;HOME:v26\nURL;WORK:v27\nORG:v5\nTITLE:v6\n"
              "PHOTO;MEDIATYPE=image/jpg:/foto/ritratto.jpg\n"
              "TEL;HOME;VOICE:v8\nTEL;HOME;VOICE:v9\nTEL;WORK;VOICE:v11\nTEL;WORK;VOICE:v12\n"
              "TEL;HOME;FAX;VOICE:v10\nTEL;WORK;FAX;VOICE:v13\nTEL;HOME;CELL;VOICE:v14\nTEL;HOME;CELL;VOICE:v15\n"
              "TEL;WORK;CELL;VOICE:v16\nTEL;WORK;CELL;VOICE:v17\n"
              "EMAIL;HOME;PREF;INTERNET:v18\nEMAIL;HOME;PREF;INTERNET:v19\nEMAIL;HOME;PREF;INTERNET:v20\n"
              "EMAIL;HOME;PREF;INTERNET:v21\nEMAIL;WORK;PREF;INTERNET:v22\nEMAIL;WORK;PREF;INTERNET:v23\n"
              "EMAIL;WORK;PREF;INTERNET:v24\nEMAIL;WORK;PREF;INTERNET:v25\n"
              "ADR;HOME:;;v28 N°v34;v32;v30;v36\nADR;WORK:;;v29 N°v35;v33;v31;v37\n"
              "UID:v40v39\nNOTE:v41\nROLE:v42\nGEO:geo:v46\nKEY:v45\nREV:v43T195243Z\nBDAY:v44T195243Z\nLABEL:v38\n"
              "END:VCARD\n");
}

class VCardFiles : public ::testing::Test {
protected:
    VCardFiles() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vcard-test-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        folder = pattern;
    }
    ~VCardFiles() override {
        std::error_code ignored;
        // Passing an error_code keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(folder, ignored);
    }
    // Writes the bytes exactly as given, so a test controls the line endings, byte order mark and
    // encoding that the reader meets.
    std::string file(const std::string& name, const std::string& bytes) {
        const std::string path = (folder / name).string();
        os::writeBinaryFile(path, bytes);
        return path;
    }
    std::filesystem::path folder;
};

TEST_F(VCardFiles, ACardWrittenAndReadBackKeepsItsSlots) {
    // Several slots change form on the way out and must come back as they were: street and number
    // are joined by "N°" and split again, the birthday gains and loses a time, the position a
    // "geo:" prefix, and the line break in the label its escape.
    ContattoVCard c = contact({{C::Cognome, "Dell'Acqua"},
                               {C::Nome, "Niccolò"},
                               {C::Organizzazione, "Onoranze Funebri Città di Forlì"},
                               {C::Foto, "/foto/x.png"},
                               {C::TelefonoCasa1, "0543 123456"},
                               {C::TelefonoCasa2, "0543 654321"},
                               {C::TelefonoLavoro1, "051 111"},
                               {C::FaxCasa, "0543 999"},
                               {C::CellulareCasa1, "333 1234567"},
                               {C::CellulareCasa2, "347 7654321"},
                               {C::EmailCasa1, "niccolo@example.it"},
                               {C::EmailLavoro1, "ufficio@example.it"},
                               {C::UrlCasa, "www.onoranze.it"},
                               {C::ViaCasa, "Via Antonio Gramsci"},
                               {C::NumeroCasa, "12/b"},
                               {C::LocalitaCasa, "Forlì"},
                               {C::Indirizzo5Casa, "47121"},
                               {C::ViaLavoro, "Piazza Saffi"},
                               {C::LocalitaLavoro, "Cesena"},
                               {C::Etichetta, "Consegna al magazzino\nretro"},
                               {C::Uid, "tumbrisoC42"},
                               {C::Note, "Pagamento; 30 gg"},
                               {C::Compleanno, "1970-05-12"},
                               {C::Geo, "44.22,12.04"},
                               {C::Categorie, "Imprese è"}});
    const std::string path = (folder / "uno.vcf").string();
    // Two cards in one file also check that no slot of the first leaks into the second, which has
    // only an organisation.
    os::writeTextFile(path, EsportaVCard(c) + EsportaVCard(contact({{C::Organizzazione, "Seconda"}})));
    const std::vector<ContattoVCard> read = ImportaVCard(path);
    ASSERT_EQ(read.size(), 2u);
    ContattoVCard expected = c;
    expected[C::Foto] = "";  // the photo line carries parameters: not read back
    // The writer turned the semicolon into a comma, and the reader has no way to know it.
    expected[C::Note] = "Pagamento, 30 gg";
    EXPECT_EQ(read[0], expected);
    EXPECT_EQ(read[1], contact({{C::Organizzazione, "Seconda"}}));
    // Written again, the card is the same text: nothing grows at each exchange.
    EXPECT_EQ(EsportaVCard(read[0]), EsportaVCard(expected));
}

TEST_F(VCardFiles, CardsOfAnotherProgramAreRead) {
    // Long filler between the two cards: text outside a card must be skipped, whatever its length.
    const std::string far(6000, 'x');
    // A byte order mark, lower-case begin and end, folded lines, escaped commas and semicolons,
    // and TYPE= parameters must all be understood. Unknown properties, a line without a colon and
    // a telephone with neither HOME nor WORK must do no harm.
    const std::string text =
        "\xEF\xBB\xBF"
        "begin:vcard\r\n"
        "VERSION:4.0\r\n"
        "N:Bianchi;Anna Maria;;Dott.ssa;\r\n"
        "FN:Anna Maria Bianchi\r\n"
        "ORG:Bianchi\\, Verdi & C.\\; ufficio\r\n"
        "NOTE:Una nota lunga che l'altro programma ha ripiegato su pi\r\n"
        " ù righe\\, con una virgola\\nsu due righe\r\n"
        "ADR;TYPE=HOME:;;Via dei Mille\\, 5;Bologna;40121;;Italia\r\n"
        "TEL;TYPE=HOME,VOICE:051 1\r\n"
        "TEL;HOME;VOICE:051 2\r\n"
        "TEL;HOME;VOICE:051 3\r\n"
        "TEL;HOME;CELL:333 1\r\n"
        "TEL;HOME;CELL:333 2\r\n"
        "TEL;HOME;CELL:333 3\r\n"
        "tel;home;voice:ignorato\r\n"
        "TEL;VOICE:senza casa ne lavoro\r\n"
        "EMAIL;TYPE=WORK:anna@example.it\r\n"
        "X-ALTRO:ignorato\r\n"
        "riga senza due punti\r\n"
        "BDAY:19800315T000000\r\n"
        "end:vcard\r\n" +
        far +
        "\r\nBEGIN:VCARD\r\nVERSION:3.0\r\nFN:Lontana\r\nORG:Lontana\r\nEND:VCARD\r\n";
    const std::vector<ContattoVCard> read = ImportaVCard(file("altro.vcf", text));
    ASSERT_EQ(read.size(), 2u);
    const ContattoVCard& c = read[0];
    EXPECT_EQ(c[C::Cognome], "Bianchi");
    EXPECT_EQ(c[C::Nome], "Anna Maria");
    EXPECT_EQ(c[C::PrefissoNome], "Dott.ssa");
    // An escaped semicolon is part of the value, not a separator, and comes back as a plain
    // semicolon.
    EXPECT_EQ(c[C::Organizzazione], "Bianchi, Verdi & C.; ufficio");
    // Unfolding removes the line break and the one space after it, so "pi" and "ù" join into
    // "più".
    EXPECT_EQ(c[C::Note], "Una nota lunga che l'altro programma ha ripiegato su più righe, con una virgola\nsu due righe");
    // With no "N°" in the street, the number stays part of it.
    EXPECT_EQ(c[C::ViaCasa], "Via dei Mille, 5");
    EXPECT_EQ(c[C::LocalitaCasa], "Bologna");
    EXPECT_EQ(c[C::Indirizzo5Casa], "40121");
    EXPECT_EQ(c[C::Indirizzo6Casa], "");
    EXPECT_EQ(c[C::TelefonoCasa1], "051 1");
    // The lower-case "tel" line comes later and would have replaced this value had it been read;
    // only the begin and end lines are matched in any case here.
    EXPECT_EQ(c[C::TelefonoCasa2], "051 3");  // a third one overwrites the second
    EXPECT_EQ(c[C::CellulareCasa1], "333 1");
    EXPECT_EQ(c[C::CellulareCasa2], "333 3");
    EXPECT_EQ(c[C::EmailLavoro1], "anna@example.it");
    // The time from the T onwards is dropped, while the date keeps the form it had in the file.
    EXPECT_EQ(c[C::Compleanno], "19800315");
    // Windows line endings must not leave a carriage return at the end of a value.
    for (int k = 0; k < 48; ++k) EXPECT_EQ(c[k].find('\r'), std::string::npos) << k;
    EXPECT_EQ(read[1][C::Organizzazione], "Lontana");
}

// The end of a card is a line of its own: "END:VCARD" inside a value, in any case, is only text.
TEST(VCardReader, EndOfCardInsideAValueIsText) {
    // The first card ends at "End:VCard  ", where neither mixed case nor trailing blanks matter.
    // In the second, the END:VCARD after the leading space continues the empty note. The third is
    // never closed.
    const std::vector<ContattoVCard> read = LeggiVCard(
        "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Anna Bianchi\r\nNOTE:copiare fino a END:VCARD e poi end:vcard\r\n"
        "ORG:Bianchi\r\nEMAIL;TYPE=WORK:anna@example.it\r\nEnd:VCard  \r\n"
        "BEGIN:VCARD\r\nNOTE:\r\n END:VCARD ripiegato\r\nORG:Verdi\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nORG:Senza fine\r\n");
    // The card without an end is left out, not returned half filled.
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0][C::Note], "copiare fino a END:VCARD e poi end:vcard");
    EXPECT_EQ(read[0][C::Organizzazione], "Bianchi");
    EXPECT_EQ(read[0][C::EmailLavoro1], "anna@example.it");
    EXPECT_EQ(read[1][C::Note], "END:VCARD ripiegato");  // a folded line belongs to the value before it
    EXPECT_EQ(read[1][C::Organizzazione], "Verdi");
}

// 20,000 cards are read one by one, each whole (the reading does not start over on what is left).
TEST(VCardReader, ManyCardsAreEachRead) {
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += "BEGIN:VCARD\nVERSION:4.0\nORG:Ditta " + std::to_string(i) + "\nNOTE:nota\nEND:VCARD\n";
    const std::vector<ContattoVCard> read = LeggiVCard(text);
    // The count together with the first and last names shows that no card is lost and that the
    // order of the file is kept.
    ASSERT_EQ(read.size(), 20000u);
    EXPECT_EQ(read.front()[C::Organizzazione], "Ditta 0");
    EXPECT_EQ(read.back()[C::Organizzazione], "Ditta 19999");
}

TEST_F(VCardFiles, OlderFilesOfOneBytePerCharacterAndMissingFiles) {
    // E0 and EC followed by plain letters or a line break are not valid UTF-8, so the file has to
    // be read as one byte per character for the accents to come out right.
    const std::vector<ContattoVCard> read =
        ImportaVCard(file("vecchio.vcf", "\nBEGIN:VCARD\nVERSION:4.0\nORG:Citt\xE0 di Forl\xEC\nEND:VCARD\n"));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0][C::Organizzazione], "Città di Forlì");
    // A missing file gives an empty list and no exception, just like a file without cards.
    EXPECT_TRUE(ImportaVCard((folder / "manca.vcf").string()).empty());
    EXPECT_TRUE(ImportaVCard(file("vuoto.vcf", "nessuna scheda qui")).empty());
}

}  // namespace
