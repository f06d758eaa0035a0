// The rejection codes of the exchange system: the rows every archive comes with, the list that searches them and
// the viewer of one code.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "apps/common/archive_schema.h"
#include "einvoice/TfrmDettaglioErroriFatturazioneElettronica.h"
#include "einvoice/TfrmGrigliaErroriFatturazioneElettronica.h"
#include "einvoice/export_fixture.h"
#include "platform/db/reference_data.h"
#include "platform/db/schema.h"
#include "platform/ui/test_back_end.h"

namespace {

using ui::test::click;
using ui::test::type;

// Starts at -1 so that the header does not count, and -1 is also the result when the file cannot
// be opened. It counts physical lines, so it equals the number of records only while no field
// contains a line break.
int righeDelCsv() {
    std::ifstream in(TEST_SOURCE_DIR "/data/reference/PA_Errori.csv");
    int n = -1;  // the header
    for (std::string riga; std::getline(in, riga);) ++n;
    return n;
}

class CodiciScarto : public einvoicetest::Esportazione {
protected:
    // The query is opened here because codici() walks it from the first row. The list form filters
    // this same query, so codici() returns what the current filter lets through, and each call
    // moves the shared cursor.
    CodiciScarto() { form_DB->TableErroriScartoFatturazioneElettronica.open(); }
    std::vector<std::string> codici() {
        std::vector<std::string> out;
        db::Query& q = form_DB->TableErroriScartoFatturazioneElettronica;
        for (q.first(); !q.eof(); q.next()) out.push_back(q.fieldByName("Codice").asString());
        return out;
    }
};

TEST_F(CodiciScarto, EveryNewArchiveHoldsThePublishedCodesWithOurTexts) {
    // Stops the test when the file is missing or nearly empty. With a header alone, an empty table
    // would match it at 0 and the next check would pass.
    ASSERT_GT(righeDelCsv(), 40);
    EXPECT_EQ(valore("select count(*) from PA_Errori"), std::to_string(righeDelCsv()));
    EXPECT_EQ(valore("select Titolo from PA_Errori where Codice = '00423'"),
              "2.2.1.11 <PrezzoTotale> non calcolato secondo le regole definite nelle specifiche tecniche");
    // Null and the empty string are tested separately, since comparing null with '' is not true in
    // SQL.
    EXPECT_EQ(valore("select count(*) from PA_Errori where Descrizione is null or Suggerimenti is null or "
                     "Descrizione = '' or Suggerimenti = ''"),
              "0");
}

TEST_F(CodiciScarto, AnUpgradeFillsAnEmptyListAndLeavesAFilledOneAlone) {
    db::SchemaRegistry schema;
    apps::declareMainArchive(schema);
    // The registry must hold the reference rows before the upgrade, which takes the archive by
    // path and has no other source for them here.
    db::loadReferenceRows(schema, TEST_SOURCE_DIR "/data/reference");
    exec("delete from PA_Errori");
    form_DB->Connessione.close();
    db::upgradeArchive(archive.archivePath(), schema);
    // The second run meets the list just filled by the first. If it added the rows again, the
    // count below would exceed the lines of the CSV.
    db::upgradeArchive(archive.archivePath(), schema);
    form_DB->Connessione.open();
    EXPECT_EQ(valore("select count(*) from PA_Errori"), std::to_string(righeDelCsv()));
}

TEST_F(CodiciScarto, TheListSearchesByCodeAndTitleAndAvantiShowsTheCode) {
    auto& lista = *frmGrigliaErroriFatturazioneElettronica;
    EXPECT_EQ(lista.caption(), "Elenco Errori scarto fatturazione elettronica");
    EXPECT_EQ(lista.helpContext, 23200);
    std::vector<std::string> titoli;
    for (const ui::GridColumn& c : lista.DBGrid1.shownColumns()) titoli.push_back(c.title);
    EXPECT_EQ(titoli, (std::vector<std::string>{"Codice", "Titolo", "Descrizione", "Suggerimenti"}));
    // The handler must be registered before lista.open() below, because its checks run while the
    // list is shown.
    backEnd.onModal("frmGrigliaErroriFatturazioneElettronica", [&](ui::Form&) {
        EXPECT_FALSE(lista.ToolBar1.spdInserisci.visible());
        EXPECT_FALSE(lista.ToolBar1.spdElimina.visible());
        // The typed text is matched as a prefix: 0042 becomes '0042*' and leaves nine codes, with
        // no 00426 among them. The title typed next is joined with "and", which narrows the nine
        // to 00423.
        type(lista.Edit2, "0042");
        EXPECT_EQ(form_DB->TableErroriScartoFatturazioneElettronica.filter(), "Codice like '0042*'");
        EXPECT_EQ(codici(), (std::vector<std::string>{"00420", "00421", "00422", "00423", "00424", "00425",
                                                      "00427", "00428", "00429"}));
        type(lista.Edit4, "2.2.1.11 <Prezzo");
        EXPECT_EQ(form_DB->TableErroriScartoFatturazioneElettronica.filter(),
                  "Codice like '0042*' and Titolo like '2.2.1.11 <Prezzo*'");
        EXPECT_EQ(codici(), (std::vector<std::string>{"00423"}));
        // Registered inside the list's handler and before the click on Avanti, which opens the
        // viewer. Its spdIndietro hands control back to the list.
        backEnd.onModal("frmDettaglioErroriFatturazioneElettronica", [&](ui::Form& f) {
            auto& v = static_cast<TfrmDettaglioErroriFatturazioneElettronica&>(f);
            EXPECT_EQ(v.caption(), "Errore Fatturazione Elettronica");
            EXPECT_EQ(v.helpContext, 23300);
            EXPECT_EQ(v.DBEdit1.text(), "00423");
            EXPECT_TRUE(v.DBMemo2.readOnly);
            EXPECT_NE(v.DBMemo3.text().find("ricalcolarla"), std::string::npos);
            click(v.spdIndietro);
        });
        click(lista.ToolBar1.spdAvanti);
        // An apostrophe is doubled; nothing found, Avanti does nothing.
        type(lista.Edit4, "'");
        EXPECT_EQ(codici(), std::vector<std::string>{});
        click(lista.ToolBar1.spdAvanti);
        click(lista.ToolBar1.spdIndietro);
    });
    lista.lista.open();
    // Each comparison adds 0 or 1. A total of 1 shows that the first Avanti opened the viewer and
    // the one on the empty list did not.
    int viste = 0;
    for (const ui::test::ShownForm& f : backEnd.shownForms())
        viste += f.name == "frmDettaglioErroriFatturazioneElettronica";
    EXPECT_EQ(viste, 1);
}

}  // namespace
