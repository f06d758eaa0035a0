// The options window as a user works it, from the main window's "Opzioni": values saved and read back, passwords
// kept hashed or encrypted, the logo, the standard rate given to every article, the folders, refused saves.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "picture_fixture.h"
#include "platform/db/connection.h"
#include "platform/os/password_hash.h"
#include "platform/os/secrets.h"
#include "platform/os/system_info.h"
#include "shared/scanner.h"
#include "platform/ui/test_db.h"
#include "shell/TfrmOpzioni.h"
#include "startup_fixture.h"

namespace {

using ui::test::choose;
using ui::test::click;
using ui::test::type;

// Works the options window as a user would, then reads the archive to see what was stored. Most
// tests go through options(), which scripts the modal window, opens it from the main window and
// returns when the steps have closed it with spdIndietro. That button also saves, so the checks on
// stored columns mostly follow the call, and a second call shows what the window reads back.
// Several tests change the archive with sql() and then requery the form_DB table concerned before
// opening the window. Refusals by the archive are produced with triggers set through native().
class OptionsTest : public StartupTest {
protected:
    OptionsTest() {
        // Both rows go in before start(), so the payment and rate lookups can offer them without a
        // requery.
        sql("insert into ModPagamento (Descrizione, Annullato) values ('Bonifico 30 gg', false)");
        sql("insert into Iva (Descrizione, Iva) values ('Ordinaria 22', 22)");
        start();
    }
    // The options window, opened from the main window, worked by `steps`, which must leave it.
    void options(const std::function<void(TfrmOpzioni&)>& steps) {
        // Registered before the click, because the modal window runs the script while click() is
        // still in progress. The cast relies on the form named frmOpzioni being a TfrmOpzioni.
        backEnd.onModal("frmOpzioni", [&](ui::Form& f) { steps(static_cast<TfrmOpzioni&>(f)); });
        Form1->pgcBarra.userSelect(Form1->tabAttivita);
        click(Form1->btnAttivitaOpzioni);
        // The script above holds a reference to steps, which is valid only during this call, so it
        // is replaced with an empty one before returning.
        backEnd.onModal("frmOpzioni", {});
    }
    // Reads through a connection of its own, so the bytes are those in the archive and not a copy
    // held by the window or by an open table of form_DB.
    db::Blob storedLogo() {
        db::Connection c;
        c.connectionString = archive.connectionString();
        c.open();
        db::Query q(&c);
        q.sql.setText("select Logo from ditta");
        q.open();
        return q.fieldByName("Logo").asBlob();
    }
    // A statement straight to the archive engine (a trigger standing for a refusing archive).
    void native(const std::string& statement) {
        // A failed ASSERT_EQ returns from this helper only: the failure is recorded, but the
        // calling test goes on.
        ASSERT_EQ(sqlite3_exec(form_DB->Connessione.handle(), statement.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    static void tab(TfrmOpzioni& o, ui::TabSheet& t) { o.PageControl1.userSelect(t); }
    // Taking the prefix from position 0 is valid even when the content is shorter than n, so a
    // truncated file gives a failed comparison and not an exception.
    std::string fileStart(const std::string& file, size_t n) { return os::readBinaryFile(file).substr(0, n); }
};

TEST_F(OptionsTest, ValuesAreSavedAndReadBack) {
    // Only foto is created. The folder sparita, chosen further down, is never made, so the folder
    // dialog is tried with an existing answer and with a missing one.
    std::filesystem::create_directory(folder() + "foto");
    options([&](TfrmOpzioni& o) {
        EXPECT_EQ(o.caption(), "Opzioni");
        EXPECT_EQ(o.PageControl1.activePage(), &o.tabGenerale);
        // The start tabs are the main window's, in its order; an empty column shows the first item.
        ASSERT_EQ(o.ComboBox1.count(), Form1->pgcBarra.pageCount());
        EXPECT_EQ(o.ComboBox1.items()[6], Form1->tabScadenziario.caption);
        EXPECT_EQ(o.ComboBox1.itemIndex(), 0);
        EXPECT_EQ(o.cmbSmtpCriptaggioTipo.items(), (std::vector<std::string>{"SSLv2", "SSLv23", "SSLv3", "TLSv1"}));
        choose(o.ComboBox1, Form1->tabScadenziario.caption);
        choose(o.DBLookupComboBox19, "Bonifico 30 gg");
        type(o.DBEdit2, "Segreta 1");
        backEnd.expectFolderDialog(folder() + "foto");
        click(o.SpeedButton2);
        // The dialog answers without a final slash and the field gains one; CartellaImmagini is
        // expected to be stored in that form too.
        EXPECT_EQ(o.DBEdit1.text(), folder() + "foto/");
        tab(o, o.tabEmail);
        choose(o.cmbSmtpCriptaggioTipo, "TLSv1");
        type(o.DBEdit27, "posta-123");
        type(o.DBEdit24, "smtp.esempio.it");
        tab(o, o.tabContabilita);
        choose(o.DBLookupComboBox21, "Ordinaria 22");
        // A folder that is gone when the dialog closes stores nothing.
        tab(o, o.tabAltro);
        backEnd.expectFolderDialog(folder() + "sparita");
        click(o.SpeedButton20);
        EXPECT_EQ(o.DBEdit23.text(), "");
        click(o.spdIndietro);
    });
    EXPECT_FALSE(frmOpzioni->visible());
    // Combo choices are stored as positions counted from zero: tabScadenziario is item 6, and
    // TLSv1, the fourth entry, gives 3. AzioneImportazioneVCard was not touched by the steps and
    // is still stored as 0.
    EXPECT_EQ(scalar("select TabIniziale from opzioni"), "6");
    EXPECT_EQ(scalar("select SmtpCriptaggioTipo from opzioni"), "3");
    EXPECT_EQ(scalar("select AzioneImportazioneVCard from opzioni"), "0");
    EXPECT_EQ(scalar("select ModPagamento_Id from opzioni"), scalar("select Id from ModPagamento"));
    // One choice in the rate lookup fills two columns: the Id of the chosen row and, in
    // AliquotaIva, its percentage of 22.
    EXPECT_EQ(scalar("select Iva_Id from opzioni"), scalar("select Id from Iva where Descrizione = 'Ordinaria 22'"));
    EXPECT_EQ(scalar("select AliquotaIva from opzioni"), "22");
    EXPECT_EQ(scalar("select SmtpHost from opzioni"), "smtp.esempio.it");
    EXPECT_EQ(scalar("select CartellaImmagini from opzioni"), folder() + "foto/");
    // Neither password is kept in clear.
    const std::string hash = scalar("select PasswordAmministratore from opzioni");
    EXPECT_TRUE(os::verifyPassword(hash, "Segreta 1"));
    EXPECT_EQ(hash.find("Segreta"), std::string::npos);
    // This password must come back as typed, as the second visit shows in DBEdit27, so it is
    // encrypted reversibly, whereas the administrator's is hashed and can only be verified.
    const std::string smtp = scalar("select SmtpPassword from opzioni");
    EXPECT_TRUE(os::isProtectedSecret(smtp));
    EXPECT_EQ(os::unprotectSecret(smtp), "posta-123");

    options([&](TfrmOpzioni& o) {
        EXPECT_EQ(o.ComboBox1.itemIndex(), 6);
        EXPECT_EQ(o.cmbSmtpCriptaggioTipo.itemIndex(), 3);
        EXPECT_EQ(o.DBEdit27.text(), "posta-123");
        EXPECT_EQ(o.DBEdit2.passwordChar, U'*');
        EXPECT_EQ(o.DBEdit27.passwordChar, U'*');
        // The field must not hold the hash itself. The comparison after this visit then shows that
        // leaving the field untouched does not hash the password anew.
        EXPECT_NE(o.DBEdit2.text(), hash);
        EXPECT_EQ(o.DBLookupComboBox19.text(), "Bonifico 30 gg");
        click(o.spdIndietro);
    });
    // Leaving again keeps the same password.
    EXPECT_EQ(scalar("select PasswordAmministratore from opzioni"), hash);
}

TEST_F(OptionsTest, TheExportFormatAndTheStandardRateAreCopiedAndClearedWithTheirCompanionColumn) {
    sql("insert into TipoEsportazioniCrystalReport (Numero, Descrizione, Estensione, Attivo) "
        "values (31, 'Documento PDF', 'pdf', true)");
    sql("insert into Bank (Banca, Annullato) values ('Banca del Borgo', false)");
    // The export format and the bank were inserted after start(), so the tables behind their
    // lookups are read again before the window offers them.
    form_DB->TableTipoEsportazioniCrystalReport.requery();
    form_DB->Table5.requery();
    options([&](TfrmOpzioni& o) {
        tab(o, o.tabAltro);
        choose(o.DBLookupComboBox18, "Documento PDF");
        click(o.spdIndietro);
    });
    // The choice stores the Numero of the row, 31, and copies its Estensione beside it, so both
    // columns must follow the same row.
    EXPECT_EQ(scalar("select TipoEsportazione from opzioni"), "31");
    EXPECT_EQ(scalar("select EstensioneEsportazione from opzioni"), "pdf");
    options([&](TfrmOpzioni& o) {
        tab(o, o.tabAltro);
        // Clearing is tried in two situations: Backspace empties a format stored by the previous
        // visit, Delete empties a rate chosen a moment before and not yet saved.
        ui::test::pressKey(o.DBLookupComboBox18, ui::Key::Backspace);
        tab(o, o.tabContabilita);
        choose(o.DBLookupComboBox21, "Ordinaria 22");
        ui::test::pressKey(o.DBLookupComboBox21, ui::Key::Delete);
        // Enter moves on from the bank lookup.
        choose(o.DBLookupComboBox24, "Banca del Borgo");
        ui::test::pressKey(o.DBLookupComboBox24, ui::Key::Enter);
        EXPECT_NE(o.activeControl(), &o.DBLookupComboBox24);
        click(o.spdIndietro);
    });
    // A single row meeting all four conditions shows that each key cleared the companion column
    // too: a leftover pdf or 22 would make the count 0.
    EXPECT_EQ(scalar("select count(*) from opzioni where TipoEsportazione is null and EstensioneEsportazione is null "
                     "and Iva_Id is null and AliquotaIva is null"),
              "1");
    EXPECT_EQ(scalar("select Bank_ID from opzioni"), scalar("select Id from Bank where Banca = 'Banca del Borgo'"));
}

// Kept apart from OptionsTest, whose constructor already calls start(): here the module has to be
// switched off before the program starts.
class OptionsWithoutAccountingTest : public StartupTest {};

TEST_F(OptionsWithoutAccountingTest, TheDefaultAccountsStayHiddenWithoutTheAccountingModule) {
    sql("update ApplicazioneModuli set Contabilita = false");
    start();
    backEnd.onModal("frmOpzioni", [&](ui::Form& f) {
        auto& o = static_cast<TfrmOpzioni&>(f);
        EXPECT_FALSE(o.GroupBox1.visible());
        click(o.spdIndietro);
    });
    Form1->pgcBarra.userSelect(Form1->tabAttivita);
    click(Form1->btnAttivitaOpzioni);
}

TEST_F(OptionsTest, PasswordsKeptInClearByAnOlderVersionAreProtectedAtTheNextSave) {
    // Plain text is written straight into the columns and neither field is edited afterwards, so
    // the protection found at the end can come only from the save.
    sql("update opzioni set PasswordAmministratore = 'chiara', SmtpPassword = 'vecchia'");
    form_DB->TableOpzioni.requery();
    options([&](TfrmOpzioni& o) {
        // A stored value that is not a protected secret is shown as it stands, which lets it be
        // encrypted on leaving without being typed again.
        EXPECT_EQ(o.DBEdit27.text(), "vecchia");
        click(o.spdIndietro);
    });
    EXPECT_TRUE(os::verifyPassword(scalar("select PasswordAmministratore from opzioni"), "chiara"));
    EXPECT_EQ(os::unprotectSecret(scalar("select SmtpPassword from opzioni")), "vecchia");
}

TEST_F(OptionsTest, EmptyingThePasswordFieldRemovesThePassword) {
    sql("update opzioni set PasswordAmministratore = '" + os::hashPassword("x") + "'");
    form_DB->TableOpzioni.requery();
    // The field need not show as many characters as the password has, so Backspace is pressed
    // until the text is empty and not a fixed number of times.
    options([&](TfrmOpzioni& o) {
        while (!o.DBEdit2.text().empty()) ui::test::pressKey(o.DBEdit2, ui::Key::Backspace);
        click(o.spdIndietro);
    });
    EXPECT_EQ(scalar("select PasswordAmministratore from opzioni"), "");
}

TEST_F(OptionsTest, AnEmptyOptionsTableGetsItsRowAtTheFirstIndietro) {
    sql("delete from opzioni");
    form_DB->TableOpzioni.requery();
    options([&](TfrmOpzioni& o) { click(o.spdIndietro); });
    EXPECT_EQ(scalar("select count(*) from opzioni"), "1");
    // Nothing was chosen in this visit, yet the new row gets 0, the position of the first start
    // tab.
    EXPECT_EQ(scalar("select TabIniziale from opzioni"), "0");
}

TEST_F(OptionsTest, ALogoLoadedFromAPngIsKeptAsABitmapAndSavedAsJpegOrBitmap) {
    const std::string png = folder() + "logo.png";
    // Of the 40 columns the left 20 are red and the others blue, so exchanged colour channels or a
    // mirrored picture would show up when the pixels are compared.
    scriviPng(png, rossoBlu(40, 20));
    options([&](TfrmOpzioni& o) {
        tab(o, o.tabLogo);
        backEnd.expectOpenPictureDialog(png);
        click(o.Button6);
        EXPECT_FALSE(o.DBImage1.picture.empty());
        // A name ending in ".jpg" or ".jpeg" gets a JPEG; any other a bitmap.
        for (const char* name : {"uscita.jpg", "uscita.JPEG", "uscita.bmp", "uscita.img"}) {
            // The answer is queued just before the click that uses it. Among the names,
            // uscita.JPEG shows that upper or lower case makes no difference, and uscita.img that
            // an unknown ending falls back to a bitmap.
            backEnd.expectSavePictureDialog(folder() + name);
            click(o.Button8);
        }
        click(o.spdIndietro);
    });
    const db::Blob logo = storedLogo();
    // Ends the test here if the logo is too short, since the next line reads its first two bytes.
    ASSERT_GT(logo.size(), 2u);
    EXPECT_EQ(std::string(logo.begin(), logo.begin() + 2), "BM");
    const auto letto = logo::DaBitmap(logo);
    ASSERT_TRUE(letto);
    // PNG and bitmap both keep pixels without loss, so an exact match can be asked. The JPEG
    // copies are lossy and are checked by their opening bytes alone.
    EXPECT_EQ(letto->rgb, rossoBlu(40, 20).rgb);
    // A JPEG file begins with FF D8 and a Windows bitmap with BM, so two bytes tell the format
    // really written, whatever the file is called.
    EXPECT_EQ(fileStart(folder() + "uscita.jpg", 2), "\xFF\xD8");
    EXPECT_EQ(fileStart(folder() + "uscita.JPEG", 2), "\xFF\xD8");
    EXPECT_EQ(fileStart(folder() + "uscita.bmp", 2), "BM");
    EXPECT_EQ(fileStart(folder() + "uscita.img", 2), "BM");

    options([&](TfrmOpzioni& o) {
        tab(o, o.tabLogo);
        // A file of another kind loads nothing; Cancella empties the logo.
        backEnd.expectOpenPictureDialog(folder() + "logo.gif");
        click(o.Button6);
        // This is still the logo stored by the first visit: a file that cannot be loaded must not
        // empty the picture.
        EXPECT_FALSE(o.DBImage1.picture.empty());
        click(o.Button9);
        EXPECT_TRUE(o.DBImage1.picture.empty());
        // Nothing to save: no dialog.
        click(o.Button8);
        click(o.spdIndietro);
    });
    EXPECT_TRUE(storedLogo().empty());
}

TEST_F(OptionsTest, AScannedLogoIsFittedIntoTheLogoBox) {
    // SANE's own test device, alone: 490 x 150 pixels.
    const std::filesystem::path sane = os::programFolder() + "sane-logo";
    std::filesystem::create_directories(sane);
    ::setenv("SANE_CONFIG_DIR", sane.c_str(), 1);
    // SANE loads the backends named in this file; listing only the test one keeps scanners
    // attached to the machine out of the run.
    std::ofstream(sane / "dll.conf") << "test\n";
    // At 254 dots per inch a millimetre is 10 pixels, so an area of 49 by 15 mm gives the 490 by
    // 150 pixels of the scan.
    std::ofstream(sane / "test.conf") << "number_of_devices 1\nresolution 254\nbr_x 49\nbr_y 15\nmode Color\n";
    ScaricaTwain();
    options([&](TfrmOpzioni& o) {
        tab(o, o.tabLogo);
        click(o.Button7);
        click(o.spdIndietro);
    });
    ScaricaTwain();
    const auto logo = logo::DaBitmap(storedLogo());
    ASSERT_TRUE(logo);
    // Wider than the box's proportions: the width fills it, the height follows (827 / (490 / 150), truncated).
    EXPECT_EQ(logo->larghezza, 827);
    // 490 / 150 is about 3.267, and 827 divided by it about 253.16, so truncation leaves 253.
    EXPECT_EQ(logo->altezza, 253);
}

TEST_F(OptionsTest, TheLogoEditorAndTheFoldersOpenThroughTheDesktop) {
    std::filesystem::create_directory(folder() + "fatture");
    std::vector<std::string> opened;
    options([&](TfrmOpzioni& o) {
        // Records the path instead of handing it to the desktop, so no outside program starts and
        // the order of the openings can be checked at the end.
        o.apriConDesktop = [&](const std::string& p) { opened.push_back(p); };
        tab(o, o.tabLogo);
        click(o.btnModificaLogo);
        tab(o, o.tabGenerale);
        backEnd.expectMessage("Attenzione manca la Cartella dele immagini", ui::IDOK, "Messaggio di errore");
        click(o.SpeedButton5);
        tab(o, o.tabAltro);
        backEnd.expectMessage("Attenzione manca la Cartella di Lavoro", ui::IDOK, "Messaggio di errore");
        click(o.SpeedButton19);
        tab(o, o.tabGenerale);
        // Typed but never created: an empty field and a folder that is gone each have their own
        // message, and neither leads to an opening.
        type(o.DBEdit1, folder() + "persa/");
        backEnd.expectMessage("la Cartella: " + folder() + "persa/ non esiste più o non è raggiungibile!!!", ui::IDOK,
                              "Messaggio di errore");
        click(o.SpeedButton5);
        tab(o, o.tabFatturaElettronica);
        // The folder was made at the top of the test, and its path is taken from the field as
        // typed, before the options are saved.
        type(o.DBEdit14, folder() + "fatture/");
        click(o.SpeedButton21);
        click(o.spdIndietro);
    });
    // Only the logo and the invoice folder were opened, in that order; the three clicks answered
    // by a message added nothing.
    EXPECT_EQ(opened, (std::vector<std::string>{folder() + "LogoStov.bmp", folder() + "fatture/"}));
}

TEST_F(OptionsTest, DefaultAccountsComeFromTheAccountPicker) {
    sql("insert into ContabilitaRaggruppamenti (Id, Descrizione) values (10, 'Acquisti')");
    sql("insert into ContabilitaConti (ID, Descrizione, Raggruppamento_ID) values (100, 'Merci', 10), "
        "(101, 'Servizi', 10)");
    form_DB->TableContabilitaCercaConti.requery();
    options([&](TfrmOpzioni& o) {
        tab(o, o.tabContabilita);
        // Each entry of conti ties a column of opzioni to its lookup and its search button. The
        // size is checked first because the lines below read entry 0.
        ASSERT_EQ(o.conti.size(), 12u);
        EXPECT_EQ(o.conti[0].colonna, "conto_ID_Predefinito_su_FattureAcquisto_Merce");
        EXPECT_EQ(o.conti[0].Lookup.name(), "DBLookupComboBox11");
        EXPECT_EQ(o.conti[0].Cerca.hint, "Cerca il tipo di Conto");
        // The picker is a second modal window opened from inside the first, so its script must be
        // in place before Cerca is clicked. Its controls are found by name, without needing its
        // class.
        backEnd.onModal("frmGrigliaContabilitaConti", [](ui::Form& picker) {
            ui::test::type(*static_cast<ui::Edit*>(ui::findControl(picker, "Edit3")), "Serv");
            click(*static_cast<ui::SpeedButton*>(ui::findControl(picker, "spdAvanti")));
        });
        click(o.conti[0].Cerca);
        EXPECT_EQ(o.conti[0].Lookup.text(), "Servizi");
        // The message is expected only while the application has no form of this name; when there
        // is one, the button is not tried here.
        if (!app.findForm("frmSerieFatturazione")) {
            backEnd.expectMessage("Funzione non ancora disponibile", ui::IDOK,
                                  "Messaggio di avviso");
            click(o.Button3);
        }
        click(o.spdIndietro);
    });
    // 101 is the ID given to Servizi above: the column keeps the account's key, not the text shown
    // in the lookup.
    EXPECT_EQ(scalar("select conto_ID_Predefinito_su_FattureAcquisto_Merce from opzioni"), "101");
}

TEST_F(OptionsTest, TheStandardRateGoesToEveryArticleOnlyOnceSavedAndConfirmed) {
    // Three kinds of article: Cofano with prices and discounts, Fiori with a price of 0 and no
    // supplier value, and Vecchio, which is cancelled and must be neither counted nor changed.
    sql("insert into prezziar (Descrizione, Prezzo, Sconto, Fornitore_ValoreUnitario, Fornitore_Sconto1, Annullato) "
        "values ('Cofano', 100, 10, 80, 50, false)");
    sql("insert into prezziar (Descrizione, Prezzo, Annullato) values ('Fiori', 0, false)");
    sql("insert into prezziar (Descrizione, Prezzo, Annullato) values ('Vecchio', 50, true)");
    form_DB->Table1.requery();
    const std::string iva = scalar("select Id from Iva where Descrizione = 'Ordinaria 22'");
    options([&](TfrmOpzioni& o) {
        // Chosen but not saved: nothing is copied.
        tab(o, o.tabContabilita);
        choose(o.DBLookupComboBox21, "Ordinaria 22");
        backEnd.expectMessage("Attenzione manca l'aliquota Iva standard salvata nelle opzioni: sceglierla, salvare "
                              "le opzioni e riprovare.",
                              ui::IDOK, "Messaggio di errore");
        click(o.Button1);
        click(o.spdIndietro);
    });
    EXPECT_EQ(scalar("select count(*) from prezziar where Iva_Id = " + iva), "0");
    // Leaving the first visit saved the rate, so now the button asks its question. It is answered
    // No and then Yes; seeing the same count of 2 again is what the second expectation requires.
    options([&](TfrmOpzioni& o) {
        const std::string domanda =
            "Attenzione verranno cambiati 2 articoli con l'aliquota Iva standard del 22%: proseguire?";
        tab(o, o.tabContabilita);
        backEnd.expectMessage(domanda, ui::IDNO, "Messaggio di avviso");
        click(o.Button1);
        backEnd.expectMessage(domanda, ui::IDYES, "Messaggio di avviso");
        backEnd.expectMessage("Articoli cambiati con successo !", ui::IDOK, "Messaggio di avviso");
        click(o.Button1);
        click(o.spdIndietro);
    });
    // Cofano costs 100 less 10%, so 90, and with 22% added 109.8. Decimals and rows are both
    // divided by commas, so the text reads 109,8 then 0 for Fiori and nothing for Vecchio.
    EXPECT_EQ(joined("select PrezzoCompleto from prezziar order by Descrizione"), "109,8,0,");
    // The same sum on the supplier's side: 80 less 50% is 40, and with 22% added 48.8. Fiori has
    // no supplier value and gets 0.
    EXPECT_EQ(joined("select PrezzoFornitore from prezziar order by Descrizione"), "48,8,0,");
    EXPECT_EQ(joined("select Iva_Id from prezziar order by Descrizione"), iva + "," + iva + ",");
    EXPECT_EQ(joined("select Fornitore_AliquotaIva from prezziar order by Descrizione"), "22,22,");
}

TEST_F(OptionsTest, AnArticleTheArchiveRefusesLeavesEveryArticleAsItWas) {
    sql("insert into prezziar (Descrizione, Prezzo, Annullato) values ('Primo', 10, false)");
    sql("insert into prezziar (Descrizione, Prezzo, Annullato) values ('Secondo', 20, false)");
    sql("update opzioni set Iva_Id = 1, AliquotaIva = 10");
    // In SQLite this abort undoes only the statement that fired it. If Primo was already updated
    // when Secondo is refused, its change has to be rolled back separately.
    native("create trigger blocca before update on prezziar when old.Descrizione = 'Secondo' "
        "begin select raise(abort, 'articolo bloccato'); end");
    form_DB->Table1.requery();
    options([&](TfrmOpzioni& o) {
        tab(o, o.tabContabilita);
        backEnd.expectMessage("Attenzione verranno cambiati 2 articoli con l'aliquota Iva standard del 10%: "
                              "proseguire?",
                              ui::IDYES, "Messaggio di avviso");
        backEnd.expectMessage("Gli articoli non sono stati cambiati:\narticolo bloccato", ui::IDOK,
                              "Messaggio di errore");
        click(o.Button1);
        click(o.spdIndietro);
    });
    // Either column being filled would count, so 0 shows that Primo too has neither the new rate
    // nor a computed price.
    EXPECT_EQ(scalar("select count(*) from prezziar where Iva_Id = 1 or PrezzoCompleto is not null"), "0");
}

TEST_F(OptionsTest, ARefusedSaveKeepsTheWindowOpenWithWhatWasTyped) {
    // Counts the passage through the first refusal: checks inside a modal script would pass
    // unnoticed if the script never ran.
    int refused = 0;
    options([&](TfrmOpzioni& o) {
        choose(o.ComboBox1, Form1->tabStampe.caption);
        tab(o, o.tabContabilita);
        type(o.DBEdit28, "cento");
        backEnd.expectMessage("Il record non è stato salvato:\n'cento' non è un valore numerico valido", ui::IDOK,
                              "Messaggio di errore");
        click(o.spdIndietro);
        EXPECT_TRUE(o.visible());
        EXPECT_EQ(o.DBEdit28.text(), "cento");
        ++refused;
        // The company row refused too: the options row is not stored without it.
        native("create trigger blocca before update on ditta begin select raise(abort, 'ditta bloccata'); end");
        while (!o.DBEdit28.text().empty()) ui::test::pressKey(o.DBEdit28, ui::Key::Backspace);
        type(o.DBEdit28, "150");
        click(o.DBCheckBox12);  // the company row changes too
        backEnd.expectMessage("Il record non è stato salvato:\nditta bloccata", ui::IDOK, "Messaggio di errore");
        click(o.spdIndietro);
        EXPECT_TRUE(o.visible());
        // The options now hold a valid 150 and a new start tab, but none of it may be stored while
        // the ditta row fails: the two rows are saved together or not at all.
        EXPECT_EQ(scalar("select TabIniziale from opzioni"), "");
        // Nothing is typed again after the trigger is dropped, so the last click can succeed only
        // if the refused save kept the pending edits of both rows.
        native("drop trigger blocca");
        click(o.spdIndietro);
    });
    EXPECT_EQ(refused, 1);
    EXPECT_FALSE(frmOpzioni->visible());
    EXPECT_EQ(scalar("select TabIniziale from opzioni"), "4");
    EXPECT_EQ(scalar("select SaldoInizialePrimaNota from opzioni"), "150");
}

}  // namespace
