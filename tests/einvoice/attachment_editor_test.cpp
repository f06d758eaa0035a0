// The attachment editor as the invoice and credit-note editors open it: Aggiungi on a fresh row with Annulla,
// Modifica on the current row, the checks of Indietro, Cerca.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "einvoice/TfrmModifica_Fattura_Allegati.h"
#include "einvoice/export_fixture.h"
#include "platform/ui/test_back_end.h"

namespace {

namespace fs = std::filesystem;
using ui::test::click;
using ui::test::type;

// Sets up an invoice with key 50 and a credit note with key 60 in the same table, told apart by
// FattNota, and a real file to attach. The two keys show later which document an attachment was
// added to.
class EditorAllegati : public einvoicetest::Esportazione {
protected:
    EditorAllegati() {
        exec("insert into fattura (Id, Num, Data, Cliente_ID, Cliente, ModPagamento_Id, Carico, FattNota, Storico, "
             "DatiTrasmissione_ProgressivoInvio, DatiTrasmissione_FormatoTrasmissione) values "
             "(50, 7, #3/10/2024#, 1, 'Fiori Bianchi Snc', 1, false, false, false, '42', 'FPR12'), "
             "(60, 2, #3/20/2024#, 1, 'Fiori Bianchi Snc', 1, false, true, false, '43', 'FPR12')");
        file = archive.folder() / "preventivo.pdf";
        std::ofstream(file) << "%PDF";
    }
    // Puts the number of attachments before the fields of the newest one, as in 1:50|foto.jpg|
    // followed by the path. Without rows it gives 0:(none), so one comparison covers both count
    // and content.
    std::string allegati() {
        return valore("select count(*) from Fattura_Allegati") + ":" +
               valore("select Fattura_Id, NomeAttachment, PercorsoCompleto from Fattura_Allegati order by ID desc");
    }
    fs::path file;
};

TEST_F(EditorAllegati, AggiungiGivesAFreshRowThatIndietroSavesOnceNameAndExistingFileAreThere) {
    fattura(50, [&](TForm7& e) {
        e.PageControl1.userSelect(e.TabSheet5);
        backEnd.onModal("frmModifica_Fattura_Allegati", [&](ui::Form& f) {
            auto& a = static_cast<TfrmModifica_Fattura_Allegati&>(f);
            EXPECT_EQ(a.caption(), "Allegati");
            EXPECT_EQ(a.helpContext, 600);
            // A fresh row offers Annulla in place of Salva. The maroon labels are those of the
            // name and path, the two fields that the checks require.
            EXPECT_TRUE(a.ToolBar2.spdAnnulla.visible());
            EXPECT_FALSE(a.ToolBar2.spdSalva.visible());
            EXPECT_EQ(a.Label1.font.color, ui::clMaroon);
            EXPECT_EQ(a.Label5.font.color, ui::clMaroon);
            EXPECT_EQ(a.Label2.font.color, ui::clWindowText);
            // The name is typed first so that the missing path is what Indietro complains about.
            type(a.DBEdit1, "preventivo.pdf");
            backEnd.expectMessage("Attenzione manca il Percorso dell'allegato", ui::IDOK, "Messaggio di errore");
            click(a.ToolBar2.spdIndietro);
            EXPECT_TRUE(a.visible());
            // After the refusal the window stays open and the focus moves to the path, the field
            // that has to be corrected.
            EXPECT_EQ(a.activeControl(), &a.DBEdit7);
            type(a.DBEdit7, "/non/esiste.pdf");
            backEnd.expectMessage("Attenzione il File non risulta esistere nel percorso definito !", ui::IDOK,
                                  "Messaggio di errore");
            click(a.ToolBar2.spdIndietro);
            EXPECT_TRUE(a.visible());
            // A folder is not a file to attach.
            backEnd.expectOpenDialog(archive.folder().string());
            click(a.Cerca);
            backEnd.expectMessage("Attenzione il File non risulta esistere nel percorso definito !", ui::IDOK,
                                  "Messaggio di errore");
            click(a.ToolBar2.spdIndietro);
            // Cerca fills the path only.
            backEnd.expectOpenDialog(file.string());
            click(a.Cerca);
            EXPECT_EQ(a.DBEdit7.text(), file.string());
            EXPECT_EQ(a.DBEdit1.text(), "preventivo.pdf");
            click(a.ToolBar2.spdIndietro);
            EXPECT_FALSE(a.visible());
        });
        click(e.spdInserisciAllegato);
        // The form object outlives its closing and is used again, so Annulla has to be hidden once
        // more; otherwise Modifica would offer it on a stored row.
        EXPECT_FALSE(frmModifica_Fattura_Allegati->ToolBar2.spdAnnulla.visible());
    });
    EXPECT_EQ(allegati(), "1:50|preventivo.pdf|" + file.string());
}

TEST_F(EditorAllegati, AnnullaThrowsTheFreshRowAwayAndModificaNeverOffersIt) {
    fattura(50, [&](TForm7& e) {
        e.PageControl1.userSelect(e.TabSheet5);
        // Nothing to change on an empty list.
        click(e.spdModificaAllegato);
        // No window handler is registered before the click on Modifica above, since on an empty
        // list it must not open the editor.
        backEnd.onModal("frmModifica_Fattura_Allegati", [&](ui::Form& f) {
            auto& a = static_cast<TfrmModifica_Fattura_Allegati&>(f);
            type(a.DBEdit1, "x");
            backEnd.expectMessage("Attenzione manca il Percorso dell'allegato", ui::IDOK, "Messaggio di errore");
            click(a.ToolBar2.spdIndietro);
            // Annulla has to work even after a refused save, when the row already holds a typed
            // name: the row goes and the count is back to 0.
            click(a.ToolBar2.spdAnnulla);
        });
        click(e.spdInserisciAllegato);
        EXPECT_EQ(allegati(), "0:(none)");
        // Indietro with nothing typed keeps the fresh row as it is.
        backEnd.onModal("frmModifica_Fattura_Allegati", [&](ui::Form& f) {
            // With nothing typed the checks for name and path do not run, so the window closes
            // without a message and the row is stored with both fields empty.
            click(static_cast<TfrmModifica_Fattura_Allegati&>(f).ToolBar2.spdIndietro);
        });
        click(e.spdInserisciAllegato);
        EXPECT_EQ(allegati(), "1:50||");
        backEnd.onModal("frmModifica_Fattura_Allegati", [&](ui::Form& f) {
            auto& a = static_cast<TfrmModifica_Fattura_Allegati&>(f);
            // The row exists already, so there is no Annulla. Filling in both fields lets Indietro
            // save over the empty row, and the count stays at 1.
            EXPECT_FALSE(a.ToolBar2.spdAnnulla.visible());
            type(a.DBEdit1, "foto.jpg");
            type(a.DBEdit7, file.string());
            click(a.ToolBar2.spdIndietro);
        });
        click(e.spdModificaAllegato);
    });
    EXPECT_EQ(allegati(), "1:50|foto.jpg|" + file.string());
}

TEST_F(EditorAllegati, TheCreditNoteAddsItsOwnAttachments) {
    // The credit note opens the same attachment window from its own page. The saved row must carry
    // key 60, which shows that the window takes the document from its caller.
    notaCredito(60, [&](TfrmNotaCredito& e) {
        e.PageControl1.userSelect(e.TabSheet4);
        backEnd.onModal("frmModifica_Fattura_Allegati", [&](ui::Form& f) {
            auto& a = static_cast<TfrmModifica_Fattura_Allegati&>(f);
            type(a.DBEdit1, "reso.pdf");
            backEnd.expectOpenDialog(file.string());
            click(a.Cerca);
            click(a.ToolBar2.spdIndietro);
        });
        click(e.spdInserisciAllegato);
    });
    EXPECT_EQ(allegati(), "1:60|reso.pdf|" + file.string());
}

}  // namespace
