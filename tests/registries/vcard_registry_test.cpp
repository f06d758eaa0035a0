/*
 * Checks how contacts travel between the archive and vCard text. Two tests need no database: one
 * turns a card's UID into a row key, the other builds the SQL condition by which a card finds its
 * row. The fixture's tests then use a real archive: rows are inserted, exported as cards, parsed
 * with LeggiVCard and imported again, and compared with what they were. A card is matched by its
 * UID when that is valid for the registry and by name otherwise; the action number decides what
 * happens to a contact already present.
 */
#include "registries/vcard_registry.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>

#include "support/archive_fixture.h"

namespace {

using registries::Anagrafica;
using C = ContattoVCard;

TEST(VCardKeys, OnlyAWholeNumberNamesARow) {
    // What follows the prefix must be digits to the end, so 1 or 1=1 gives no key rather than 1. C
    // belongs to customers and f to suppliers, capitals make no difference in TUMBRISOC42, and a
    // bare number is taken too. The last number, 1234567890123456789, would fit a long long but is
    // still expected to be refused.
    const std::tuple<const char*, Anagrafica, std::optional<long long>> cases[] = {
        {"tumbrisoC42", Anagrafica::Clienti, 42},
        {"TUMBRISOC42", Anagrafica::Clienti, 42},
        {"tumbrisoC0042", Anagrafica::Clienti, 42},
        {"42", Anagrafica::Clienti, 42},
        {"tumbrisof7", Anagrafica::Fornitori, 7},
        {"tumbrisof7", Anagrafica::Clienti, std::nullopt},
        {"tumbrisoC7", Anagrafica::Fornitori, std::nullopt},
        {"tumbrisoC1 or 1=1", Anagrafica::Clienti, std::nullopt},
        {"tumbrisoC1) or (1=1", Anagrafica::Clienti, std::nullopt},
        {"tumbrisoC-1", Anagrafica::Clienti, std::nullopt},
        {"tumbrisoC", Anagrafica::Clienti, std::nullopt},
        {"urn:uuid:4fbe8971-0bc3-424c-9c26-36c3e1eff6b1", Anagrafica::Clienti, std::nullopt},
        {"tumbrisoC1234567890123456789", Anagrafica::Clienti, std::nullopt},
    };
    for (const auto& [uid, who, key] : cases) EXPECT_EQ(registries::ChiaveDaUid(uid, who), key) << uid;
}

ContattoVCard contact(std::initializer_list<std::pair<int, std::string>> slots) {
    ContattoVCard c;
    for (const auto& [slot, value] : slots) c[slot] = value;
    return c;
}

TEST(VCardKeys, TheConditionThatFindsAContactsRow) {
    using registries::CondizioneSql;
    // The first usable key wins: the UID, then for customers the organization, then family and
    // first name. A family name alone also requires Nome and Cliente to be empty, or Rossi would
    // match Mario Rossi's row. A customer with just a first name gets no condition, even with a
    // good UID. A supplier goes by family and first name joined, Marmi D'Italia plus Srl, and an
    // organization alone is not enough. Names travel as parameters, so their apostrophes need no
    // doubling.
    const std::tuple<Anagrafica, ContattoVCard, std::optional<CondizioneSql>> cases[] = {
        {Anagrafica::Clienti, contact({{C::Uid, "tumbrisoC42"}, {C::Organizzazione, "Acme"}}), CondizioneSql{"Id = 42"}},
        {Anagrafica::Clienti, contact({{C::Uid, "tumbrisoC1 or 1=1"}, {C::Organizzazione, "Acme"}}),
         CondizioneSql{"Cliente = :t1", {"Acme"}}},
        {Anagrafica::Clienti, contact({{C::Organizzazione, "L'Arte del Marmo"}, {C::Cognome, "Rossi"}}),
         CondizioneSql{"Cliente = :t1", {"L'Arte del Marmo"}}},
        {Anagrafica::Clienti, contact({{C::Cognome, "D'Angelo"}, {C::Nome, "Maria"}}),
         CondizioneSql{"Cognome = :t1 and Nome = :t2", {"D'Angelo", "Maria"}}},
        {Anagrafica::Clienti, contact({{C::Cognome, "Rossi"}}),
         CondizioneSql{"Cognome = :t1 and (Nome is null or Nome = '') and (Cliente is null or Cliente = '')", {"Rossi"}}},
        {Anagrafica::Clienti, contact({{C::Nome, "Mario"}, {C::Uid, "tumbrisoC3"}}), std::nullopt},
        {Anagrafica::Fornitori, contact({{C::Uid, "tumbrisof3"}, {C::Cognome, "Marmi"}}), CondizioneSql{"Id = 3"}},
        {Anagrafica::Fornitori, contact({{C::Cognome, "Marmi D'Italia"}, {C::Nome, "Srl"}}),
         CondizioneSql{"Fornitore = :t1", {"Marmi D'Italia Srl"}}},
        {Anagrafica::Fornitori, contact({{C::Cognome, "Marmi"}}), CondizioneSql{"Fornitore = :t1", {"Marmi"}}},
        {Anagrafica::Fornitori, contact({{C::Organizzazione, "Marmi"}}), std::nullopt},
    };
    for (const auto& [who, c, condition] : cases)
        EXPECT_EQ(registries::CondizioneCorrispondenza(who, c), condition) << (condition ? condition->testo : "none");
}

class VCardRegistry : public ::testing::Test {
protected:
    VCardRegistry() {
        connection.connectionString = archive.connectionString();
        connection.open();
    }
    long long insert(const std::string& sql) {
        connection.execute(sql);
        // The last id belongs to the connection, so it is read straight after the insert, before
        // another one can replace it.
        return connection.lastInsertId();
    }
    // The columns of a row, by name.
    std::map<std::string, std::string> row(const std::string& table, long long id) {
        db::Query q(&connection);
        q.sql.setText("select * from " + table + " where Id = " + std::to_string(id));
        q.open();
        std::map<std::string, std::string> out;
        if (q.isEmpty()) return out;
        for (const std::string& name : q.fieldNames()) out[name] = q.fieldByName(name).asString();
        return out;
    }
    int count(const std::string& table) {
        db::Query q(&connection);
        q.sql.setText("select count(*) as n from " + table);
        q.open();
        return q.fieldByName("n").asInteger();
    }
    registries::RiepilogoImportazione import(Anagrafica who, const std::string& text, int action,
                                             const registries::SaltaContatto& skip = {}) {
        // Action 0 asks skip about a contact already there, 1 leaves it alone without asking, 2
        // updates it without asking; that is why the imports with 2 can do without a function.
        return registries::ImportaContatti(connection, who, LeggiVCard(text), action, skip);
    }
    static void expectSummary(const registries::RiepilogoImportazione& r, int added, int updated, int skipped) {
        EXPECT_EQ(r.aggiunti, added);
        EXPECT_EQ(r.aggiornati, updated);
        EXPECT_EQ(r.saltati, skipped);
    }

    // Declared before connection, so it is destroyed after it: the connection is gone before the
    // archive it points to.
    testing_support::ArchiveFixture archive;
    db::Connection connection;
};

TEST_F(VCardRegistry, CustomersComeBackUnchangedFromTheirCards) {
    const long long category = insert("insert into ClientiCategoria (Descrizione) values ('Imprese funebri è')");
    db::Query forli(&connection);
    forli.sql.setText("select Id from Comuni where Comune = 'Forlì'");
    forli.open();
    ASSERT_FALSE(forli.isEmpty());
    // A customer with many columns filled and some awkward values: an apostrophe, accents, a slash
    // in the house number and a line break in the last field. They have to survive being written
    // to text and read back.
    const long long rossi = insert(
        "insert into Clienti (Cliente, Cognome, Nome, NominativoDocumenti, NominativoVisualizzato, Categoria_ID, "
        "Telefono, Cellulare, EMail, Citta, Comune_Id, Via, Numero, Cap, Internet, Fax, Note, DestinazioneMerce) "
        "values ('Onoranze Città di Forlì', 'Dell''Acqua', 'Niccolò', 'Onoranze Città di Forlì', "
        "'Onoranze Città di Forlì', " + std::to_string(category) + ", '0543 123456', '333 1234567', "
        "'niccolo@example.it', 'Forlì', " + forli.fieldByName("Id").asString() + ", 'Via Gramsci', '12/b', '47121', "
        "'www.onoranze.it', '0543 999', 'Pagamento a 30 giorni', 'Magazzino sul retro\nseconda porta')");
    const long long bianchi = insert(
        "insert into Clienti (Cognome, Nome, NominativoDocumenti, NominativoVisualizzato, Telefono, Via) values "
        "('Bianchi', 'Anna', 'Bianchi Anna', 'Bianchi Anna', '051 1', 'Via dei Mille')");
    const auto before = std::make_pair(row("Clienti", rossi), row("Clienti", bianchi));

    // Id 999 does not exist and is passed over: three ids, two cards.
    const std::string cards = registries::EsportaAnagrafica(connection, Anagrafica::Clienti, {bianchi, 999, rossi});
    EXPECT_EQ(LeggiVCard(cards).size(), 2u);
    EXPECT_NE(cards.find("UID:tumbrisoC" + std::to_string(rossi) + "\n"), std::string::npos);
    // Street and house number share one part of the address, joined by N°. The row comparison
    // below therefore also proves that the import takes them apart again into Via Gramsci and
    // 12/b.
    EXPECT_NE(cards.find("ADR;HOME:;;Via Gramsci N°12/b;Forlì;47121;\n"), std::string::npos);

    // Into the same archive: each card finds its own row by its UID; nothing changes, twice over.
    for (int round = 0; round < 2; ++round) {
        expectSummary(import(Anagrafica::Clienti, cards, 2), 0, 2, 0);
        // The second round imports over what the first wrote, so a value that shifted a little at
        // each pass would show up here. Both cards count as updated although no value differs.
        EXPECT_EQ(std::make_pair(row("Clienti", rossi), row("Clienti", bianchi)), before);
    }
    EXPECT_EQ(count("Clienti"), 2);
    EXPECT_EQ(count("ClientiCategoria"), 1);

    // Into an archive without them: new rows with the same values, the category linked, the town found.
    connection.execute("delete from Clienti");
    // The ids in the UIDs no longer match a row, so the cards are added. The category survived the
    // deletion and must be linked again by its description, which the comparison of Categoria_ID
    // checks.
    expectSummary(import(Anagrafica::Clienti, cards, 2), 2, 0, 0);
    db::Query added(&connection);
    added.sql.setText("select Id from Clienti order by Cognome");
    added.open();
    ASSERT_EQ(added.recordCount(), 2);
    std::map<std::string, std::string> first = row("Clienti", added.fieldByName("Id").asInteger());
    added.next();
    std::map<std::string, std::string> second = row("Clienti", added.fieldByName("Id").asInteger());
    // New rows may get other ids. The map is case sensitive, so the key has to be spelt ID, as the
    // table's field is; another spelling would erase nothing.
    for (auto* m : {&first, &second}) m->erase("ID");
    // By Cognome, Bianchi comes ahead of Dell'Acqua, while the saved pair holds rossi first, so
    // the expected rows are taken crosswise.
    auto expectedFirst = before.second, expectedSecond = before.first;
    expectedFirst.erase("ID");
    expectedSecond.erase("ID");
    EXPECT_EQ(first, expectedFirst);
    EXPECT_EQ(second, expectedSecond);
}

TEST_F(VCardRegistry, SuppliersComeBackUnchangedFromTheirCards) {
    const long long category = insert("insert into FornitorCategoria (Descrizione) values ('Marmisti')");
    const long long marmi = insert(
        "insert into Fornitor (Fornitore, Categoria_ID, Telefono, Cellulare, Email, Comune, Comune_Id, Via, Numero, "
        "Cap, Internet, Fax, Note) select 'Marmi Apuani d''Italia', " + std::to_string(category) +
        ", '0585 1', '348 1', 'ordini@marmi.example', 'Carrara', Id, 'Via Aurelia', '7', '54033', "
        "'www.marmi.example', '0585 2', 'Consegna in 10 giorni' from Comuni where Comune = 'Carrara'");
    const auto before = row("Fornitor", marmi);
    const std::string cards = registries::EsportaAnagrafica(connection, Anagrafica::Fornitori, {marmi});
    EXPECT_NE(cards.find("N:Marmi Apuani d'Italia;;;;\n"), std::string::npos);
    EXPECT_NE(cards.find("UID:tumbrisof" + std::to_string(marmi) + "\n"), std::string::npos);
    expectSummary(import(Anagrafica::Fornitori, cards, 2), 0, 1, 0);
    EXPECT_EQ(row("Fornitor", marmi), before);

    // Without its UID the supplier is found by its name.
    std::string byName = cards;
    // Cuts from UID: through its line break, hence the + 1: 15 characters for UID:tumbrisof7.
    byName.erase(byName.find("UID:"), byName.find('\n', byName.find("UID:")) - byName.find("UID:") + 1);
    expectSummary(import(Anagrafica::Fornitori, byName, 2), 0, 1, 0);
    EXPECT_EQ(row("Fornitor", marmi), before);
    EXPECT_EQ(count("Fornitor"), 1);
}

TEST_F(VCardRegistry, HostileCardsChangeNothingTheyShouldNot) {
    const long long uno = insert("insert into Clienti (Cliente, NominativoVisualizzato, Note) values ('Uno', 'Uno', 'n1')");
    const long long due = insert(
        "insert into Clienti (Cognome, Nome, NominativoVisualizzato, Note) values ('Rossi', 'Mario', 'Rossi Mario', 'n2')");
    const auto before = std::make_pair(row("Clienti", uno), row("Clienti", due));
    // The first two cards have UIDs that are no key, so they go by organization, find nothing and
    // are added. The third has just a family name and must not settle on Rossi Mario. The fourth
    // has a valid UID but no name and is skipped. The fifth is stored as a customer with an odd
    // name. Four added to the two rows make six.
    const std::string cards =
        "BEGIN:VCARD\nUID:tumbrisoC" + std::to_string(uno) + " or 1=1\nORG:Nuova\nNOTE:x\nEND:VCARD\n"
        "BEGIN:VCARD\nUID:tumbrisoC1) or (Id > 0\nORG:Altra\nNOTE:y\nEND:VCARD\n"
        "BEGIN:VCARD\nN:Rossi;;;;\nNOTE:solo cognome\nEND:VCARD\n"
        "BEGIN:VCARD\nNOTE:senza nome\nUID:tumbrisoC" + std::to_string(due) + "\nEND:VCARD\n"
        "BEGIN:VCARD\nORG:'; delete from Clienti; --\nEND:VCARD\n";
    expectSummary(import(Anagrafica::Clienti, cards, 2), 4, 0, 1);
    EXPECT_EQ(std::make_pair(row("Clienti", uno), row("Clienti", due)), before);
    EXPECT_EQ(count("Clienti"), 6);

    // A family name alone now finds the row it made, and only that one.
    expectSummary(import(Anagrafica::Clienti, "BEGIN:VCARD\nN:Rossi;;;;\nNOTE:di nuovo\nEND:VCARD\n", 2), 0, 1, 0);
    EXPECT_EQ(std::make_pair(row("Clienti", uno), row("Clienti", due)), before);
    EXPECT_EQ(count("Clienti"), 6);
}

TEST_F(VCardRegistry, TheOptionDecidesWhatHappensToAContactAlreadyThere) {
    insert("insert into Clienti (Cliente, NominativoVisualizzato, Telefono) values ('Acme', 'Acme', '1')");
    const std::string card = "BEGIN:VCARD\nORG:Acme\nTEL;HOME;VOICE:2\nEND:VCARD\n";
    auto phone = [&] {
        db::Query q(&connection);
        q.sql.setText("select Telefono from Clienti where Cliente = 'Acme'");
        q.open();
        return q.fieldByName("Telefono").asString();
    };
    std::vector<std::string> asked;
    auto answer = [&](bool skip) {
        // The flag is copied because it is a parameter of answer, gone once that returns; asked
        // lives in the test and can be shared by reference.
        return [&asked, skip](const std::string& question) {
            asked.push_back(question);
            return skip;
        };
    };
    expectSummary(import(Anagrafica::Clienti, card, 1, answer(false)), 0, 0, 1);
    EXPECT_TRUE(asked.empty());
    expectSummary(import(Anagrafica::Clienti, card, 0, answer(true)), 0, 0, 1);
    EXPECT_EQ(phone(), "1");
    expectSummary(import(Anagrafica::Clienti, card, 0, answer(false)), 0, 1, 0);
    EXPECT_EQ(phone(), "2");
    EXPECT_EQ(asked, (std::vector<std::string>(2, "Il Cliente :Acme e' già presente in archivio: Come si vuole "
                                                  "procedere ? Salto il Cliente ?")));

    // Two cards of one new contact in a file: the second finds the row the first adds.
    asked.clear();
    expectSummary(import(Anagrafica::Clienti,
                         "BEGIN:VCARD\nN:Verdi;Anna;;;\nTEL;HOME;VOICE:5\nEND:VCARD\n"
                         "BEGIN:VCARD\nN:Verdi;Anna;;;\nTEL;HOME;CELL;VOICE:6\nEND:VCARD\n",
                         0, answer(false)),
                  1, 1, 0);
    EXPECT_EQ(asked, std::vector<std::string>{"Il Cliente :Verdi Anna e' già presente in archivio: Come si vuole "
                                              "procedere ? Salto il Cliente ?"});
    db::Query verdi(&connection);
    verdi.sql.setText("select * from Clienti where Cognome = 'Verdi'");
    verdi.open();
    ASSERT_EQ(verdi.recordCount(), 1);
    // The second card has no home number, and the 5 from the first stays: a property that is
    // absent does not empty its column.
    EXPECT_EQ(verdi.fieldByName("Telefono").asString(), "5");
    EXPECT_EQ(verdi.fieldByName("Cellulare").asString(), "6");
    EXPECT_EQ(verdi.fieldByName("NominativoVisualizzato").asString(), "Verdi Anna");

    // Family and first name are joined by a space even when the first name is empty, hence the two
    // spaces before e'.
    EXPECT_EQ(registries::DomandaGiaPresente(Anagrafica::Fornitori, contact({{C::Cognome, "Marmi"}})),
              "Il Fornitore :Marmi  e' già presente in archivio: Come si vuole procedere ? Salto il Fornitore ?");
}

TEST_F(VCardRegistry, AnErrorPartWayLeavesTheArchiveAsItWas) {
    insert("insert into Clienti (Cliente, NominativoVisualizzato) values ('Acme', 'Acme')");
    // Makes the database itself refuse the third card. In SQLite raise(abort) undoes just the
    // failing statement, so the work done for the earlier cards has to be undone by rolling back
    // the whole import.
    ASSERT_EQ(sqlite3_exec(connection.handle(),
                           "create trigger rifiuta before insert on Clienti when new.Cliente = 'Rifiutata' "
                           "begin select raise(abort, 'riga rifiutata'); end",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // The first card updates a row and the second adds one, and both bring a new category, so
    // there are changes of each kind to take back when the third fails.
    const std::string cards =
        "BEGIN:VCARD\nORG:Acme\nTEL;HOME;VOICE:9\nCATEGORIES:Nuova categoria\nEND:VCARD\n"
        "BEGIN:VCARD\nORG:Buona\nCATEGORIES:Altra categoria\nEND:VCARD\n"
        "BEGIN:VCARD\nORG:Rifiutata\nEND:VCARD\n";
    EXPECT_THROW(import(Anagrafica::Clienti, cards, 2), std::exception);
    EXPECT_EQ(count("Clienti"), 1);
    EXPECT_EQ(count("ClientiCategoria"), 0);
    db::Query acme(&connection);
    acme.sql.setText("select Telefono from Clienti where Cliente = 'Acme'");
    acme.open();
    EXPECT_TRUE(acme.fieldByName("Telefono").isNull());
    // A transaction left open would swallow whatever is written next on this connection.
    EXPECT_EQ(connection.transactionDepth(), 0);
}

}  // namespace
