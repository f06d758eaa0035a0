/*
 * Prepares an archive with known records and drives the invoice and credit-note editors on it for
 * the export tests. The constructor creates the program's forms, connects form_DB, inserts the
 * rows and only then opens the tables the editors look things up in. A test adds its document with
 * SQL and names it by Id; the fixture moves the document's table to that row, registers a script
 * and shows the editor modally. The export helpers use the same path, queueing the answers to the
 * dialogs before the click. Outcomes are read back with plain SQL or from the file written in
 * cartella.
 */
#include "einvoice/export_fixture.h"

#include <cmath>
#include <cstdlib>
#include <ctime>

#include "platform/os/datetime.h"
#include "platform/ui/test_db.h"

namespace einvoicetest {

Esportazione::Esportazione() {
    app.createForm(mainWindow);
    // form_DB comes first because the other forms are built on its tables.
    std::vector<std::string> names{"form_DB"};
    for (const auto& part : {registries::forms(), accounting::forms(), sales::forms(), einvoice::forms()})
        for (const ui::FormEntry& e : part) names.push_back(e.name);
    programForms().create(app, names);
    form_DB->Connessione.connectionString = archive.connectionString();
    form_DB->Connessione.open();
    // Lies inside the archive's own folder and starts empty, so a test can check that nothing was
    // written.
    cartella = archive.folder() / "uscita";
    std::filesystem::create_directories(cartella);
    exec("update ditta set RagSoc = 'Onoranze Quiete Srl', PIva = '01234567897', CodFisc = '01234567897', "
         "IdPaese = 'IT', RegimeFiscale = 'RF01', Via = 'Via Roma', Numero = '1', Cap = '12051', Comune = 'Alba', "
         "Provincia = 'CN', Tel = '0173123456', Email = 'info@quiete.it', FatturaAnno = true, "
         "FatturazioneMultipla = false");
    exec("insert into Clienti (Id, Cliente, NominativoVisualizzato, NominativoDocumenti, Iva, CodFiscale, IdPaese, "
         "Via, Numero, Cap, Citta, Provincia, Codice, Pec, PubblicaAmministrazione, CodiceUnivocoUfficio, "
         "Annullato) values "
         "(1, 'Fiori Bianchi Snc', 'Fiori Bianchi', 'Fiori Bianchi Snc', '12345678903', '12345678903', 'IT', "
         "'Via Po', '5', '10121', 'Torino', 'TO', 'ABC1234', '', false, '', false)");
    // The codes cover ordinary rates and zero rates. A zero rate needs a nature code in the
    // exported file, and 106 lacks it on purpose.
    exec("insert into Iva (Id, Descrizione, Iva, Pa_Natura_Codice) values (101, 'Iva 22%', 22, ''), "
         "(102, 'Iva 10%', 10, ''), (103, 'Iva 4%', 4, ''), (104, 'Esente art. 10', 0, 'N4'), "
         "(105, 'Non soggetta', 0, 'N2.2'), (106, 'Esente senza natura', 0, '')");
    // Method 3 has no electronic payment code, for tests of that gap.
    exec("insert into ModPagamento (Id, Descrizione, NumeroScadenze, PA_ModalitaPagamento_Codice) values "
         "(1, 'Rimessa diretta', 0, 'MP01'), (2, 'Bonifico 12 rate', 12, 'MP05'), (3, 'Contanti', 0, '')");
    // The doubled quote is SQL's way of writing one apostrophe inside a string.
    exec("insert into Bank (ID, Banca, Beneficiario, Iban, Annullato) values "
         "(1, 'Banca d''Alba', 'Onoranze Quiete Srl', 'IT60X0542811101000000123456', false)");
    // Opened after the inserts, so the tables already contain these rows. Rows that a test adds
    // later need a requery.
    for (db::Query* q : {&form_DB->Table1, &form_DB->Table2, &form_DB->Table5, &form_DB->Table7, &form_DB->Table8,
                         &form_DB->Table12, &form_DB->TableModPaga, &form_DB->TableOpzioni, &form_DB->TablePorto,
                         &form_DB->TableAspetto, &form_DB->TableGriglie, &form_DB->TableIva,
                         &form_DB->TableReparti, &form_DB->TableNazioni, &form_DB->TableCategoriaClienti,
                         &form_DB->TableTempStampa, &form_DB->TablePersonalizzazioni})
        q->open();
    mainWindow->show();
}

Esportazione::~Esportazione() {
    EXPECT_TRUE(backEnd.unmet().empty()) << (backEnd.unmet().empty() ? "" : backEnd.unmet().front());
}

// Returns the first row with its columns joined by a bar, so two columns holding 7 and FPR12 give
// 7|FPR12. The text (none) marks an empty result and keeps it apart from a row whose value is
// empty.
std::string Esportazione::valore(const std::string& sql) {
    db::Query q(&form_DB->Connessione);
    q.sql.setText(sql);
    q.open();
    if (q.isEmpty()) return "(none)";
    std::string row;
    for (int i = 0; i < q.fieldCount(); ++i) row += (i ? "|" : "") + q.fields(i).asString();
    return row;
}

void Esportazione::fattura(long long id, const std::function<void(TForm7&)>& script) {
    db::Query& f = form_DB->Table3;
    if (!f.active()) f.open();
    // The document may have been inserted or changed with SQL since the table was opened, and
    // locate would miss it without this.
    f.requery();
    // The editor shows the table's current row, so the move must succeed first. A failed ASSERT
    // leaves only this function: the test that called it goes on, with no editor shown.
    ASSERT_TRUE(f.locate("Id", db::Value(id)));
    backEnd.onModal("Form7", [script](ui::Form& form) {
        auto& e = static_cast<TForm7&>(form);
        script(e);
        // A script may have closed the editor itself. Otherwise it is closed here, so that
        // showInvoice can return.
        if (e.visible()) ui::test::click(e.ToolBar1.spdIndietro);
    });
    Form7->showInvoice(false);
}

// Same steps as fattura, on the credit notes' own table and editor.
void Esportazione::notaCredito(long long id, const std::function<void(TfrmNotaCredito&)>& script) {
    db::Query& n = form_DB->TableNotaCredito;
    if (!n.active()) n.open();
    n.requery();
    ASSERT_TRUE(n.locate("Id", db::Value(id)));
    backEnd.onModal("frmNotaCredito", [script](ui::Form& form) {
        auto& e = static_cast<TfrmNotaCredito&>(form);
        script(e);
        if (e.visible()) ui::test::click(e.ToolBar1.spdIndietro);
    });
    frmNotaCredito->showCreditNote(false);
}

// The returned path is the one given to the save dialog. It does not prove that the file exists: a
// failed export shows up as a failed expectation.
std::string Esportazione::esportaFattura(long long id, const std::string& nome) {
    const std::string percorso = (cartella / nome).string();
    // Capturing by reference is valid because fattura returns only after the script has run.
    fattura(id, [&](TForm7& e) {
        backEnd.expectSaveDialog(percorso);
        backEnd.expectMessage("Fattura esportata con successo !", ui::IDOK, "Messaggio di avviso");
        ui::test::click(e.spdFatturaElettronica);
    });
    return percorso;
}

std::string Esportazione::esportaNotaCredito(long long id, const std::string& nome) {
    const std::string percorso = (cartella / nome).string();
    notaCredito(id, [&](TfrmNotaCredito& e) {
        backEnd.expectSaveDialog(percorso);
        backEnd.expectMessage("Nota di credito esportata con successo !", ui::IDOK, "Messaggio di avviso");
        ui::test::click(e.spdFatturaElettronica);
    });
    return percorso;
}

}  // namespace einvoicetest
