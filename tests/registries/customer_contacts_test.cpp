// The customer list's e-mail and vCard buttons as a user drives them.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

#include "platform/os/files.h"
#include "platform/os/text_file.h"
#include "registries/TfrmClienti.h"
#include "registry_forms_fixture.h"
#include "shared/TfrmEmail.h"
#include "shared/vcard.h"

namespace {

using ui::test::click;
using ui::test::clickRow;

// Gives each test three customers, one of them cancelled, a list filtered to the other two, and a
// temporary folder for vCard files. Answers to messages, file dialogs and the e-mail form are
// registered with backEnd before the click that needs them, and the results are then read from the
// database, the folder or the list's query.
class CustomerContacts : public RegistryFormsTest {
protected:
    CustomerContacts() {
        programForms().create(app, {"frmEmail"});
        form_DB->Connessione.execute(
            "insert into Clienti (NominativoVisualizzato, NominativoDocumenti, Cliente, EMail, Telefono, Citta, "
            "Annullato) values "
            "('Bianchi Srl', 'Bianchi Srl', 'Bianchi Srl', 'bianchi@example.it', '051 1', 'Bologna', false), "
            "('Città Nuova', 'Città Nuova', 'Città Nuova', '', '0543 2', 'Forlì', false), "
            "('Verdi Spa', 'Verdi Spa', 'Verdi Spa', 'verdi@example.it', '02 3', 'Milano', true)");
        // The queries are opened after the insert so that their rows include the seeded customers.
        // The filter then leaves Verdi Spa out of the list while it stays in the table, which the
        // import test relies on.
        for (db::Query* q : {&form_DB->Table7, &form_DB->TableCategoriaClienti, &form_DB->TableOpzioni}) q->open();
        form_DB->Table7.setFilter("Annullato = 0");
        frmClienti->show();
        std::string pattern = (std::filesystem::temp_directory_path() / "contacts-XXXXXX").string();
        // mkdtemp writes the final name over the X characters in place, so it needs the string's
        // own writable buffer, and the folder is taken from the string only after it has
        // succeeded.
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        folder = pattern;
    }
    ~CustomerContacts() override {
        std::error_code ignored;
        // The overload with an error code reports a failed removal there instead of throwing a
        // filesystem error, which would end the program if it left a destructor.
        std::filesystem::remove_all(folder, ignored);
    }
    // The text goes into the statement as it is, and with no condition it applies to every row of
    // the options. The requery makes the already open TableOpzioni read the new value.
    void setOption(const std::string& assignment) {
        form_DB->Connessione.execute("update opzioni set " + assignment);
        form_DB->TableOpzioni.requery();
    }
    std::string path(const std::string& name) const { return (folder / name).string(); }

    std::filesystem::path folder;
};

TEST_F(CustomerContacts, WithoutASelectionNothingIsSentOrWritten) {
    EXPECT_EQ(frmClienti->btImportaVCard.hint, "Importa in archivio i Dati di una VCard");
    EXPECT_EQ(frmClienti->btEsportaVCard.hint, "Esporta i record selezionati in Vcard");
    backEnd.expectMessage("Attenzione devi selezionare i contatti da copiare le email", ui::IDOK,
                          "Messaggio di errore");
    click(frmClienti->spdEmail);
    backEnd.expectMessage("Attenzione devi selezionare i contatti da Esportare", ui::IDOK, "Messaggio di errore");
    click(frmClienti->btEsportaVCard);
    // Both buttons stop at their message: no file dialog may have been opened.
    EXPECT_TRUE(backEnd.shownDialogs().empty());
}

TEST_F(CustomerContacts, InviaEmailFillsTheFormWithTheSelectedAddresses) {
    // Old content in each field shows that opening the form from the list replaces what was there
    // and does not add to it.
    frmEmail->txtAllegati.addItem("/tmp/vecchio.pdf");
    frmEmail->txtOggetto.setText("vecchio");
    frmEmail->txtTesto.setText("vecchio");
    frmEmail->txtDestinatario.addItem("vecchio@example.it");
    // The list shows Bianchi Srl, Città Nuova; the cancelled one is filtered out.
    clickRow(frmClienti->DBGrid1, 2);
    // Both rows are now selected, but Città Nuova has an empty address, so a single recipient is
    // expected.
    clickRow(frmClienti->DBGrid1, 1, {.ctrl = true});
    // The checks on the form sit inside the action. Without this flag the test would pass them
    // silently if the form never opened.
    bool shown = false;
    backEnd.onModal("frmEmail", [&](ui::Form& f) {
        shown = true;
        EXPECT_EQ(frmEmail->txtDestinatario.items(), std::vector<std::string>{"bianchi@example.it"});
        EXPECT_TRUE(frmEmail->txtAllegati.items().empty());
        EXPECT_EQ(frmEmail->txtOggetto.text(), "");
        EXPECT_EQ(frmEmail->txtTesto.text(), "");
        f.close();
    });
    click(frmClienti->spdEmail);
    EXPECT_TRUE(shown);
    EXPECT_EQ(form_DB->Table7.fieldByName("NominativoVisualizzato").asString(), "Bianchi Srl");
}

TEST_F(CustomerContacts, EsportaWritesTheSelectedCustomersAsOneFile) {
    clickRow(frmClienti->DBGrid1, 2);
    clickRow(frmClienti->DBGrid1, 1, {.ctrl = true});
    // A dismissed dialog must leave the folder empty. The later paths cover the extension:
    // "clienti" becomes clienti.vcf, while "altri.txt" keeps its own.
    backEnd.expectSaveDialog(std::nullopt);
    click(frmClienti->btEsportaVCard);
    EXPECT_TRUE(std::filesystem::is_empty(folder));

    backEnd.expectSaveDialog(path("clienti"));
    click(frmClienti->btEsportaVCard);
    EXPECT_EQ(backEnd.shownDialogs().back().filter, "Vcard|*.vcf");
    const std::vector<ContattoVCard> cards = ImportaVCard(path("clienti.vcf"));
    ASSERT_EQ(cards.size(), 2u);
    // The cards follow the order of the clicks, not that of the list: row 2 was selected first.
    EXPECT_EQ(cards[0][ContattoVCard::Organizzazione], "Città Nuova");
    EXPECT_EQ(cards[0][ContattoVCard::LocalitaCasa], "Forlì");
    EXPECT_EQ(cards[1][ContattoVCard::Organizzazione], "Bianchi Srl");
    EXPECT_NE(os::readBinaryFile(path("clienti.vcf")).find("FN:Citt\xC3\xA0 Nuova"), std::string::npos);
    EXPECT_EQ(form_DB->Table7.fieldByName("NominativoVisualizzato").asString(), "Bianchi Srl");

    backEnd.expectSaveDialog(path("altri.txt"));
    click(frmClienti->btEsportaVCard);
    EXPECT_TRUE(os::fileExists(path("altri.txt")));
}

TEST_F(CustomerContacts, ImportaAsksAboutCustomersAlreadyThereAndTellsWhatItDid) {
    setOption("AzioneImportazioneVCard = 0");
    // Four outcomes in one file: Bianchi Srl exists and the answer No updates it, Verdi Spa exists
    // although the list hides it and Yes skips it, Neri Paola is new, and the card without a name
    // is skipped with no question. That makes 1 added, 1 updated and 2 skipped.
    os::writeTextFile(path("nuovi.vcf"),
                      "BEGIN:VCARD\r\nVERSION:4.0\r\nORG:Bianchi Srl\r\nTEL;HOME;VOICE:051 99\r\nEND:VCARD\r\n"
                      "BEGIN:VCARD\r\nVERSION:4.0\r\nORG:Verdi Spa\r\nTEL;HOME;VOICE:02 99\r\nEND:VCARD\r\n"
                      "BEGIN:VCARD\r\nVERSION:4.0\r\nN:Neri;Paola;;;\r\nCATEGORIES:Privati\r\nEND:VCARD\r\n"
                      "BEGIN:VCARD\r\nVERSION:4.0\r\nNOTE:senza nome\r\nEND:VCARD\r\n");
    backEnd.expectOpenDialog(path("nuovi.vcf"));
    backEnd.expectMessage("Il Cliente :Bianchi Srl e' già presente in archivio: Come si vuole procedere ? Salto il "
                          "Cliente ?",
                          ui::IDNO, "Messaggio di avviso");
    backEnd.expectMessage("Il Cliente :Verdi Spa e' già presente in archivio: Come si vuole procedere ? Salto il "
                          "Cliente ?",
                          ui::IDYES, "Messaggio di avviso");
    backEnd.expectMessage("Importazione terminata.\nContatti aggiunti: 1\nContatti aggiornati: 1\nContatti saltati: 2",
                          ui::IDOK, "Messaggio di avviso");
    click(frmClienti->btImportaVCard);
    EXPECT_EQ(backEnd.shownDialogs().back().filter, "Vcard|*.vcf");
    // The list shows every customer again, the cancelled one and the new one too.
    EXPECT_EQ(form_DB->Table7.filter(), "");
    EXPECT_EQ(column(form_DB->Table7, "NominativoVisualizzato"),
              (std::vector<std::string>{"Bianchi Srl", "Città Nuova", "Neri Paola", "Verdi Spa"}));
    EXPECT_EQ(column(form_DB->Table7, "Telefono"), (std::vector<std::string>{"051 99", "0543 2", "", "02 3"}));
    // The category named in the new customer's card did not exist in this fixture, so the import
    // has created it.
    EXPECT_EQ(column(form_DB->TableCategoriaClienti, "Descrizione"), std::vector<std::string>{"Privati"});
    EXPECT_EQ(backEnd.cursor, ui::Cursor::Default);

    backEnd.expectOpenDialog(std::nullopt);
    click(frmClienti->btImportaVCard);
}

TEST_F(CustomerContacts, AnImportThatFailsLeavesEveryCustomerAsItWas) {
    // With this value the customer already present raises no question, unlike the value 0 of the
    // previous test; the only message expected is the one about the failure.
    setOption("AzioneImportazioneVCard = 2");
    // The trigger makes the database refuse the second card, after the first has had its turn to
    // update Bianchi Srl. Its text is expected as the last line of the message.
    ASSERT_EQ(sqlite3_exec(form_DB->Connessione.handle(),
                           "create trigger rifiuta before insert on Clienti when new.Cliente = 'Rifiutata' "
                           "begin select raise(abort, 'riga rifiutata'); end",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    os::writeTextFile(path("errore.vcf"), "BEGIN:VCARD\nORG:Bianchi Srl\nTEL;HOME;VOICE:051 99\nEND:VCARD\n"
                                          "BEGIN:VCARD\nORG:Rifiutata\nEND:VCARD\n");
    backEnd.expectOpenDialog(path("errore.vcf"));
    backEnd.expectMessage("Importazione non riuscita: nessun contatto è stato importato.\nriga rifiutata", ui::IDOK,
                          "Messaggio di errore");
    click(frmClienti->btImportaVCard);
    // Bianchi Srl must still have 051 1 and not the 051 99 of the first card, so the import has to
    // be undone as a whole.
    EXPECT_EQ(stored("select Telefono from Clienti order by NominativoVisualizzato", "Telefono"),
              (std::vector<std::string>{"051 1", "0543 2", "02 3"}));
}

}  // namespace
