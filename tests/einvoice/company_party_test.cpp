// The editors of the company's fiscal representative and intermediary: their checks, and how a user leaves them.
#include <gtest/gtest.h>

#include <string>

#include "einvoice/TfrmModificaRappresentanteFiscale.h"
#include "einvoice/TfrmModificaTerzoIntermediario.h"
#include "einvoice/company_party.h"
#include "platform/ui/application.h"
#include "platform/ui/test_back_end.h"
#include "platform/ui/test_db.h"
#include "shared/Tform_DB.h"
#include "shell/quiescia_program.h"
#include "support/archive_fixture.h"

namespace {

using einvoice::CampoSoggetto;
using einvoice::ControllaSoggetto;
using einvoice::DatiSoggetto;

// Table of single changes to one acceptable record. ControllaSoggetto returns the first refusal it
// finds, as a message and the field it concerns, or an empty result when it accepts. The last case
// breaks two rules at once and expects the message about the VAT number, which fixes the order of
// the checks.
TEST(CompanyPartyChecks, TheFirstFailingCheckIsTold) {
    // Accepted as it stands, also for the representative, so a refusal in the table comes from the
    // change its own case makes. The empty fields are optional: their length checks apply once
    // something is filled in.
    const DatiSoggetto completo{"01234567890", "Italia", "", "Studio Bianchi", "", "", "", ""};
    struct Case {
        const char* nome;
        DatiSoggetto dati;
        bool rappresentante;
        const char* messaggio;  // nullptr: accepted
        CampoSoggetto campo;
    };
    // Takes a fresh copy for each call, so the changes of one case never reach the next one or
    // completo itself.
    auto con = [&](auto modifica) {
        DatiSoggetto d = completo;
        modifica(d);
        return d;
    };
    // The limits are tested from both sides: a tax code of 10 characters is refused and one of 11
    // accepted, 1 and 2 for the title, 12 and 13 for the EORI code. The accented title is one
    // letter in two bytes and must be refused, so the length is counted in characters and not with
    // size(). A missing name is refused with CampoSoggetto::Nessuno, because either the company
    // name or a personal name would satisfy it and no single field is at fault.
    const Case cases[] = {
        {"complete", completo, true, nullptr, CampoSoggetto::Nessuno},
        {"no VAT number", con([](DatiSoggetto& d) { d.partitaIva.clear(); }), true,
         "Attenzione manca la Partita Iva", CampoSoggetto::PartitaIva},
        {"intermediary without VAT number nor country",
         con([](DatiSoggetto& d) { d.partitaIva.clear(), d.nazione.clear(); }), false, nullptr,
         CampoSoggetto::Nessuno},
        {"no country", con([](DatiSoggetto& d) { d.nazione.clear(); }), true, "Attenzione manca la Nazione",
         CampoSoggetto::Nazione},
        {"intermediary with VAT number and no country", con([](DatiSoggetto& d) { d.nazione.clear(); }), false,
         "Attenzione manca la Nazione", CampoSoggetto::Nazione},
        {"no name at all", con([](DatiSoggetto& d) { d.denominazione.clear(); }), true,
         "Attenzione manca la Ragione sociale oppure Nome e Cognome", CampoSoggetto::Nessuno},
        {"a first name alone",
         con([](DatiSoggetto& d) { d.denominazione.clear(), d.nome = "Anna"; }), true, nullptr,
         CampoSoggetto::Nessuno},
        {"a surname alone", con([](DatiSoggetto& d) { d.denominazione.clear(), d.cognome = "Neri"; }), true, nullptr,
         CampoSoggetto::Nessuno},
        {"tax code of 10", con([](DatiSoggetto& d) { d.codiceFiscale = "RSSMRA80A0"; }), true,
         "Attenzione il Codice fiscale deve essere di almeno 11 caratteri", CampoSoggetto::CodiceFiscale},
        {"tax code of 11", con([](DatiSoggetto& d) { d.codiceFiscale = "01234567890"; }), true, nullptr,
         CampoSoggetto::Nessuno},
        {"title of 1", con([](DatiSoggetto& d) { d.titolo = "D"; }), true,
         "Attenzione il Titolo deve essere di almeno 2 caratteri", CampoSoggetto::Titolo},
        {"title of 1 accented letter (two bytes)", con([](DatiSoggetto& d) { d.titolo = "É"; }), true,
         "Attenzione il Titolo deve essere di almeno 2 caratteri", CampoSoggetto::Titolo},
        {"title of 2", con([](DatiSoggetto& d) { d.titolo = "Dr"; }), true, nullptr, CampoSoggetto::Nessuno},
        {"EORI of 12", con([](DatiSoggetto& d) { d.eori = "IT1234567890"; }), true,
         "Attenzione il codice EORI deve essere di almeno 13 caratteri", CampoSoggetto::Eori},
        {"EORI of 13", con([](DatiSoggetto& d) { d.eori = "IT12345678901"; }), true, nullptr,
         CampoSoggetto::Nessuno},
        {"the VAT number is told before a short tax code",
         con([](DatiSoggetto& d) { d.partitaIva.clear(), d.codiceFiscale = "X"; }), true,
         "Attenzione manca la Partita Iva", CampoSoggetto::PartitaIva},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nome);
        const auto rifiuto = ControllaSoggetto(c.dati, c.rappresentante);
        // A null message means that the record must pass. The text after << is evaluated only when
        // the expectation fails, that is when rifiuto holds a value, so reading through it is
        // valid there.
        if (!c.messaggio) {
            EXPECT_FALSE(rifiuto) << rifiuto->messaggio;
            continue;
        }
        // ASSERT and not EXPECT, because the next two lines read through rifiuto. A failure here
        // ends the whole test, and the cases after this one are not run.
        ASSERT_TRUE(rifiuto);
        EXPECT_EQ(rifiuto->messaggio, c.messaggio);
        EXPECT_EQ(rifiuto->campo, c.campo);
    }
}

struct MainWindow : ui::Form {
    explicit MainWindow(ui::Application& app) : ui::Form(app, "Form1") {}
};
// Filled by createForm in the fixture's constructor, so each test gets the window of its own
// application.
MainWindow* mainWindow = nullptr;

// Runs the two editors on an archive of its own for each test. The editors work on the company's
// row through form_DB->Table12, while the tests read the outcome from the database with stored().
class CompanyPartyEditors : public ::testing::Test {
protected:
    CompanyPartyEditors() {
        app.createForm(mainWindow);
        // form_DB has to exist before the next lines, which set up its connection and open its
        // tables.
        programForms().create(app, {"form_DB", "frmModificaRappresentanteFiscale", "frmModificaTerzoIntermediario"});
        form_DB->Connessione.connectionString = archive.connectionString();
        form_DB->Connessione.open();
        form_DB->Table12.open();
        // The country list is filled from this table: the user picks a name such as Francia and
        // the company's row receives the code FR.
        form_DB->TableNazioni.open();
        mainWindow->show();
    }
    // Fails the test when a message that was queued with expectMessage has not been shown by the
    // end.
    ~CompanyPartyEditors() override { EXPECT_TRUE(backEnd.unmet().empty()) << backEnd.unmet().front(); }

    // Reads with a query of its own instead of through Table12, so an edit that is still pending
    // there does not show up and the result is what was really posted. A null comes back as an
    // empty string and a yes/no column as True or False. The column name goes into the SQL as it
    // is and must be a plain identifier.
    std::string stored(const std::string& column) {
        db::Query q(&form_DB->Connessione);
        q.sql.setText("select " + column + " as v from ditta");
        q.open();
        return q.fieldByName("v").asString();
    }

    // The order of these members matters. app takes backEnd when it is constructed, so backEnd
    // must be declared first. Destruction runs in reverse, so the application goes before the back
    // end and the archive that it uses.
    testing_support::ArchiveFixture archive;
    ui::test::TestBackEnd backEnd;
    ui::Application app{backEnd};
};

TEST_F(CompanyPartyEditors, WithIncludiClearedWhatWasTypedIsStoredWithoutChecks) {
    // The script has to be registered before showModal, which does not return until the form is
    // closed. The script plays the user while the form is open.
    backEnd.onModal("frmModificaRappresentanteFiscale", [](ui::Form& f) {
        auto& e = static_cast<TfrmModificaRappresentanteFiscale&>(f);
        ui::test::type(e.DBEdit6, "D");  // a title too short, not checked
        ui::test::click(e.spdIndietro);
    });
    frmModificaRappresentanteFiscale->showModal();
    EXPECT_FALSE(frmModificaRappresentanteFiscale->visible());
    // The table of checks refuses a title of one letter. Here it is stored because the flag in the
    // next line is off, and the checks apply only when it is on.
    EXPECT_EQ(stored("RappresentanteFiscale_DatiAnagrafici_Titolo"), "D");
    EXPECT_EQ(stored("RappresentanteFiscale"), "False");
}

TEST_F(CompanyPartyEditors, ARefusedSaveKeepsTheFormOpenUntilTheFieldIsCorrected) {
    // Counts the modal runs. A final value of 1 proves that the refusals kept the same run open
    // and did not close and reopen the form.
    int shown = 0;
    backEnd.onModal("frmModificaRappresentanteFiscale", [&](ui::Form& f) {
        auto& e = static_cast<TfrmModificaRappresentanteFiscale&>(f);
        ++shown;
        // Ticks the flag that is stored as RappresentanteFiscale, which turns the checks on for
        // the clicks below.
        ui::test::click(e.DBCheckBox2);
        // With a name already typed, the VAT number and the country are what is still missing, and
        // they are reported in that order.
        ui::test::type(e.DBEdit3, "Studio Verdi");
        // Queued before the click, because the message is shown and answered while the click is
        // being handled.
        backEnd.expectMessage("Attenzione manca la Partita Iva", ui::IDOK, "Messaggio di errore");
        ui::test::click(e.spdIndietro);
        EXPECT_TRUE(e.visible());
        // The field named by the refusal becomes the active control, so the user can correct it at
        // once.
        EXPECT_EQ(e.activeControl(), &e.DBEdit1);
        ui::test::type(e.DBEdit1, "01234567890");
        backEnd.expectMessage("Attenzione manca la Nazione", ui::IDOK, "Messaggio di errore");
        ui::test::click(e.spdIndietro);
        EXPECT_EQ(e.activeControl(), &e.DBLookupComboBox3);
        ui::test::choose(e.DBLookupComboBox3, "Francia");
        ui::test::click(e.spdIndietro);
    });
    frmModificaRappresentanteFiscale->showModal();
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(frmModificaRappresentanteFiscale->visible());
    EXPECT_EQ(stored("RappresentanteFiscale"), "True");
    EXPECT_EQ(stored("RappresentanteFiscale_DatiAnagrafici_IdCodice"), "01234567890");
    EXPECT_EQ(stored("RappresentanteFiscale_DatiAnagrafici_IdPaese"), "FR");
    EXPECT_EQ(stored("RappresentanteFiscale_DatiAnagrafici_Denominazione"), "Studio Verdi");
}

TEST_F(CompanyPartyEditors, BackspaceInTheCountryListEmptiesItAndCountsAsAChange) {
    // The starting values go through Table12 itself, so the row that the editor shows already
    // holds them and no requery is needed.
    form_DB->Table12.edit();
    form_DB->Table12.fieldByName("TerzoIntermediarioOSoggettoEmittente").setAsBoolean(true);
    form_DB->Table12.fieldByName("TerzoIntermediarioOSoggettoEmittente_IdPaese").setAsString("IT");
    form_DB->Table12.fieldByName("TerzoIntermediarioOSoggettoEmittente_IdCodice").setAsString("01234567890");
    form_DB->Table12.fieldByName("TerzoIntermediarioOSoggettoEmittente_Denominazione").setAsString("Centro Servizi");
    form_DB->Table12.post();
    backEnd.onModal("frmModificaTerzoIntermediario", [&](ui::Form& f) {
        auto& e = static_cast<TfrmModificaTerzoIntermediario&>(f);
        EXPECT_EQ(e.caption(), "Terzo Intermediario");
        ui::test::pressKey(e.DBLookupComboBox3, ui::Key::Backspace);
        // Backspace empties the whole choice to null at once, whatever the length of the country's
        // name, and must set modified. Without that flag, leaving would skip both the check and
        // the save.
        EXPECT_TRUE(form_DB->Table12.fieldByName("TerzoIntermediarioOSoggettoEmittente_IdPaese").isNull());
        EXPECT_TRUE(e.modified);
        // The VAT number is still filled in, and that makes the country mandatory for the
        // intermediary too.
        backEnd.expectMessage("Attenzione manca la Nazione", ui::IDOK, "Messaggio di errore");
        ui::test::click(e.spdIndietro);
        // Without its VAT number the intermediary needs no country.
        ui::test::focus(e.DBEdit1);
        while (!e.DBEdit1.text().empty()) ui::test::pressKey(e.DBEdit1, ui::Key::Backspace);
        ui::test::click(e.spdIndietro);
    });
    frmModificaTerzoIntermediario->showModal();
    EXPECT_FALSE(frmModificaTerzoIntermediario->visible());
    EXPECT_EQ(stored("TerzoIntermediarioOSoggettoEmittente_IdCodice"), "");
    EXPECT_EQ(stored("TerzoIntermediarioOSoggettoEmittente_IdPaese"), "");
}

TEST_F(CompanyPartyEditors, IndietroWithoutChangesStoresNothing) {
    // Leaves an edit pending in Table12 before the editor opens, without touching the editor's
    // modified flag.
    form_DB->Table12.edit();
    form_DB->Table12.fieldByName("RappresentanteFiscale_DatiAnagrafici_Nome").setAsString("in sospeso");
    backEnd.onModal("frmModificaRappresentanteFiscale",
                    [](ui::Form& f) { ui::test::click(static_cast<TfrmModificaRappresentanteFiscale&>(f).spdIndietro); });
    frmModificaRappresentanteFiscale->showModal();
    // The pending text must not reach the archive: with no change made in the editor, Indietro
    // does not post the row.
    EXPECT_EQ(stored("RappresentanteFiscale_DatiAnagrafici_Nome"), "");
}

}  // namespace
