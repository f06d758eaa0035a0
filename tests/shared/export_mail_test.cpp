/*
 * Checks how a document is exported to a file and handed to the e-mail form.
 * FileEsportazioneDocumento builds the path from the options, then EsportaEInviaDocumento runs a
 * report program and opens the form with the file attached. A small shell script takes the
 * program's place, so a test decides whether the file gets written.
 */
#include "shared/export_mail.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data_module_fixture.h"
#include "platform/os/files.h"
#include "platform/os/system_info.h"
#include "shared/TfrmEmail.h"

namespace {

// Works in the real program folder, so the script and the exported file are removed when a test
// ends; the script is also removed at the start in case an interrupted run left one.
class ExportAndMail : public DataModuleTest {
protected:
    ExportAndMail() {
        app.createForm(frmEmail);
        form_DB->TableOpzioni.open();
        NomeComputerLocale = "PC1";
        form_DB->TableTempStampa.sql.setText("select * from TempStampa where NomeComputer ='PC1'");
        form_DB->TableTempStampa.open();
        // Dates between # signs are read month first: this is 5 March 2024, as the 05/03/2024 in
        // the mail subject confirms.
        form_DB->Connessione.execute("insert into fattura (Num, Data) values (7, #3/5/2024#)");
        form_DB->Table3.open();
        std::filesystem::remove(program);
    }
    ~ExportAndMail() override {
        std::filesystem::remove(program);
        std::filesystem::remove(folder + "Fattura_7_2024.pdf");
    }
    void setOption(const std::string& assignment) {
        form_DB->Connessione.execute("update opzioni set " + assignment);
        form_DB->TableOpzioni.requery();
    }
    // A stand-in report program that writes `content` to the file the test expects, or nothing.
    void reportProgram(const std::string& content) {
        {
            // The inner block closes the script before it is made executable and run; an unclosed
            // file could be incomplete or refuse to start. The content is both a printf format and
            // a single-quoted shell word, so it must contain no percent sign or apostrophe.
            std::ofstream script(program);
            script << "#!/bin/sh\n";
            if (!content.empty()) script << "printf '" << content << "' > \"$(dirname \"$0\")/Fattura_7_2024.pdf\"\n";
        }
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    }

    const std::string folder = os::programFolder();
    const std::string program = folder + "Stampa";
};

TEST_F(ExportAndMail, TheFileGoesToTheExportFolderWhenItExists) {
    const std::string exportFolder = archive.folder().string() + "/documenti";
    std::filesystem::create_directory(exportFolder);
    struct Case {
        std::string folder;
        std::string extension;
        std::string file;
    };
    // A final slash on the folder is optional, and a folder that does not exist falls back to the
    // program folder. An empty extension becomes pdf, and dots and slashes are dropped from it, so
    // "../../x/pdf" gives "xpdf" and cannot change the folder.
    const Case cases[] = {
        {exportFolder + "/", "pdf", exportFolder + "/Fattura_7_2024.pdf"},
        {exportFolder, "pdf", exportFolder + "/Fattura_7_2024.pdf"},
        {exportFolder + "/manca/", "pdf", folder + "Fattura_7_2024.pdf"},
        {"", "doc", folder + "Fattura_7_2024.doc"},
        {"", "", folder + "Fattura_7_2024.pdf"},  // a new archive's options name no format
        {exportFolder + "/", "../../x/pdf", exportFolder + "/Fattura_7_2024.xpdf"},
    };
    for (const Case& c : cases) {
        setOption("CartellaEsportazioneDocumenti = '" + c.folder + "', EstensioneEsportazione = '" + c.extension +
                  "'");
        EXPECT_EQ(FileEsportazioneDocumento("Fattura_", "7", 2024), c.file) << c.folder;
    }
}

TEST_F(ExportAndMail, TheExportedFileIsTheOneAttachmentOfTheEmail) {
    form_DB->Connessione.execute("insert into Clienti (Cliente, EMail) values ('Rossi', 'rossi@example.it')");
    db::Query id(&form_DB->Connessione);
    id.sql.setText("select max(Id) as n from Clienti");
    id.open();
    const long long customer = id.fieldByName("n").asInteger();
    EXPECT_EQ(EmailCliente(customer), "rossi@example.it");
    // The highest Id plus one belongs to no customer, so the lookup must return an empty text.
    EXPECT_EQ(EmailCliente(customer + 1), "");

    const std::string file = folder + "Fattura_7_2024.pdf";
    // An older export with the same name, so that reading "nuovo" later proves the file was
    // rewritten.
    std::ofstream(file) << "vecchio";
    frmEmail->txtDestinatario.addItem("di prima@example.it");
    frmEmail->txtTesto.setText("testo di prima");
    reportProgram("nuovo");
    bool shown = false;
    backEnd.onModal("frmEmail", [&](ui::Form& f) {
        shown = true;
        // Export mode must already be off while the form is open, not just after the call returns.
        EXPECT_FALSE(ModalitaEsportazione);
        EXPECT_EQ(frmEmail->txtDestinatario.items(), std::vector<std::string>{"rossi@example.it"});
        EXPECT_EQ(frmEmail->txtAllegati.items(), std::vector<std::string>{file});
        EXPECT_EQ(frmEmail->txtOggetto.text(), "Fattura numero7 del : 05/03/2024");
        EXPECT_EQ(frmEmail->txtTesto.text(), "");
        f.close();
    });
    EsportaEInviaDocumento(8, file, "Fattura numero7 del : 05/03/2024", EmailCliente(customer));
    EXPECT_TRUE(shown);
    EXPECT_EQ(os::readBinaryFile(file), "nuovo");
    EXPECT_EQ(CodiceStampa, 8);
    EXPECT_EQ(FileDocumentoEsportato, file);

    // A report program that writes nothing: no e-mail, and the earlier file is not sent in its place.
    reportProgram("");
    // An empty handler replaces the earlier one, whose checks must not run again.
    backEnd.onModal("frmEmail", {});
    backEnd.expectMessage("Esportazione non riuscita:\nil file " + file + " non è stato scritto.", ui::IDOK, "Stampa");
    EsportaEInviaDocumento(8, file, "Fattura numero7 del : 05/03/2024", "");
    // The previous export is gone although the script wrote nothing, so the old file is deleted
    // before the report program runs. That is how a missing file reveals a failed export.
    EXPECT_FALSE(os::fileExists(file));
    EXPECT_FALSE(ModalitaEsportazione);
}

}  // namespace
