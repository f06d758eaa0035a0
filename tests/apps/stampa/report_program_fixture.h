#pragma once
// A fixture archive with a company, customers, a supplier, an article and a document of each kind, the data
// module on it as Quiescia has it, and the report program's folder.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <QApplication>

#include "apps/stampa/stampa_program.h"
#include "platform/os/files.h"
#include "platform/os/process.h"
#include "platform/os/system_info.h"
#include "platform/os/text_file.h"
#include "shared/data_module_fixture.h"
#include "shared/print_requests.h"
#include "shared/text_helpers.h"

// The fonts and the drawing of the reports need Qt's application object (one with widgets, for the preview in a
// real window too); offscreen, no display.
inline void AssicuraQt() {
    static int argc = 1;
    static char nome[] = "test_apps_stampa";
    static char* argv[] = {nome, nullptr};
    if (QCoreApplication::instance()) return;
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    new QApplication(argc, argv);  // for the rest of the process
}

class ReportProgram : public DataModuleTest {
protected:
    ReportProgram() {
        AssicuraQt();
        NomeComputerLocale = NomeComputerDaUsare(os::computerName());
        CodiceStampa = 0;
        ModalitaEsportazione = false;
        ModuloStampa = {"01/01/2024", "31/12/2024", std::nullopt, 3, 2024, 1, "1.000,00"};
        form_DB->TableTempStampa.sql.setText("select * from TempStampa where NomeComputer ='" +
                                             DuplicaApici(NomeComputerLocale) + "'");
        form_DB->TableTempStampa.open();
        form_DB->TableOpzioni.open();
        for (const char* riga : righe) form_DB->Connessione.execute(std::string("insert into ") + riga);
        form_DB->Connessione.execute(
            "update ditta set RagSoc = 'Onoranze Bianchi s.r.l.', Via = 'Via Garibaldi', Numero = '12', Cap = "
            "'20121', Comune = 'Milano', Provincia = 'MI', PIva = '01234567890', Tel = '02 1234567'");
        for (auto* q : {&form_DB->Table3, &form_DB->TableNotaCredito, &form_DB->TableContrattiTestata,
                        &form_DB->Table7, &form_DB->Table9, &form_DB->TablePersonale, &form_DB->Table16,
                        &form_DB->TableOrdiniClientiTestata, &form_DB->TableDefunti})
            q->open();
        form_DB->Table7.locate("NominativoDocumenti", db::Value("Rossi Mario"));
        ambiente.cartella = std::string(TEST_SOURCE_DIR) + "/apps/stampa/reports/";
        ambiente.nomeComputer = NomeComputerLocale;
        ambiente.dataStampa = "05/03/2024";
    }
    ~ReportProgram() override { ModalitaEsportazione = false; }

    // The request the builder writes for the code, in export mode into the file.
    void richiestaEsportazione(int codice, const std::string& file) {
        CodiceStampa = codice;
        ModalitaEsportazione = true;
        FileDocumentoEsportato = file;
        ASSERT_TRUE(form_DB->ScriviRichiestaStampa());
        ModalitaEsportazione = false;
    }
    // The text of a PDF file, as pdftotext reads it with the layout kept.
    static std::string testoPdf(const std::string& pdf) {
        const std::string txt = pdf + ".txt";
        std::filesystem::remove(txt);
        EXPECT_EQ(os::runAndWait("pdftotext", {"-layout", pdf, txt}), 0) << pdf;
        return os::fileExists(txt) ? os::readTextFile(txt) : std::string();
    }

    const std::string cartella = os::programFolder();
    stampa::Ambiente ambiente;

    static constexpr const char* righe[] = {
        "Clienti (NominativoDocumenti, NominativoVisualizzato, CodFiscale, Via, Numero, Cap, Citta, Provincia, "
        "Telefono, Annullato) values ('Rossi Mario', 'Rossi Mario', 'RSSMRA70A01F205X', 'Via Roma', '5', '20100', "
        "'Milano', 'MI', '02 555 1234', false)",
        "Clienti (NominativoDocumenti, NominativoVisualizzato, Iva, Citta, Annullato) values ('Verdi Lucia', "
        "'Verdi Lucia', '09876543210', 'Pavia', false)",
        "Clienti (NominativoDocumenti, NominativoVisualizzato, Annullato) values ('Neri Franco', 'Neri Franco', true)",
        "Fornitor (Fornitore, Iva, Comune, Annullato) values ('Marmi Carrara s.p.a.', '11122233344', 'Carrara', "
        "false)",
        "prezziar (Codice, Descrizione, Reparto, Prezzo, AliquotaIva, Giacenza, Annullato) values ('LAP01', "
        "'Lapide in marmo', 'Marmi', 1234.5, 22, 3, false)",
        "fattura (Num, Data, Cliente_ID, Cliente, TotImponibile, TotImposta, TotFattura, Carico, FattNota, Storico) "
        "values (7, #3/5/2024#, 1, 'Rossi Mario', 1234.5, 271.59, 1506.09, false, false, false)",
        "fattura (Num, Data, Cliente_ID, Cliente, TotImponibile, TotImposta, TotFattura, Carico, FattNota, Storico) "
        "values (2, #3/9/2024#, 2, 'Verdi Lucia', 100, 22, 122, false, true, false)",
        "fattdett (NumFatt, NumeroRiga, Descrizione, Codice, Um, ValoreUnitario, TotaleImponibile, ValoreTotale, "
        "AliquotaIva, Reparto, TipoRiga) values (1, 1, 'Lapide in marmo', 'LAP01', 1, 1234.5, 1234.5, 1506.09, 22, "
        "'Marmi', 'N')",
        "PreventiTestata (Numero, Data, Cliente_ID, Cliente, TotImponibile, TotImposta, TotalePreventivo, Storico) "
        "values (3, #2/20/2024#, 1, 'Rossi Mario', 500, 110, 610, false)",
        "ContrattiTestata (Numero, Data, Cliente_ID, Cliente, Storico) values (4, #1/15/2024#, 1, 'Rossi Mario', "
        "false)",
        "ContrattiRighe (Testata_ID, NumeroRiga, Descrizione, Um, ValoreUnitario, ValoreTotale) values (1, 1, "
        "'Concessione loculo', 1, 2500, 2500)",
        "Defunti (Cognome, Nome, NominativoDocumenti, NominativoVisualizzato, DataMorte) values ('Bianchi', 'Carlo', "
        "'Bianchi Carlo', 'Bianchi Carlo', #1/10/2024#)",
        "ContrattiDefunti (Testata_ID, Defunto_ID, Defunto) values (1, 1, 'Bianchi Carlo')",
        "Personale (Personale, Annullato) values ('Gialli Paolo', false)",
        "OrdiniClientiTestata (Numero, Data, Cliente_ID, Storico) values (1, #3/1/2024#, 1, false)",
        "Calendario (Data, DataAvviso, Cliente, TipologiaCalendario, Note, Conclusa, Storico) values "
        "(#3/12/2024 10:30:00#, #3/11/2024#, 'Rossi Mario', 'Ricorrenza', 'Messa di trigesimo', false, false)",
    };
};

// The report program and its definitions in this test program's folder, on the fixture archive, as an
// installation lays them out; the builder starts it as Quiescia does.
class ReportProgramFolder : public ReportProgram {
protected:
    ReportProgramFolder() {
        namespace fs = std::filesystem;
        fs::copy_file(fs::path(TEST_PROGRAM_DIR) / "Stampa", cartella + "Stampa", fs::copy_options::overwrite_existing);
        for (const auto& f : fs::directory_iterator(ambiente.cartella))
            fs::copy_file(f.path(), cartella + f.path().filename().string(), fs::copy_options::overwrite_existing);
        os::writeTextFile(cartella + "percorso.txt", archive.archivePath() + "\r\n", os::TextEncoding::Utf8);
    }
    ~ReportProgramFolder() override {
        std::filesystem::remove(cartella + "Stampa");
        std::filesystem::remove(cartella + "percorso.txt");
    }
    // Exports the code's report through the builder and the report program; the text of the PDF.
    std::string esporta(int codice) {
        const std::string pdf = cartella + "codice" + std::to_string(codice) + ".pdf";
        std::filesystem::remove(pdf);
        CodiceStampa = codice;
        ModalitaEsportazione = true;
        FileDocumentoEsportato = pdf;
        EXPECT_TRUE(form_DB->Button2Click());
        ModalitaEsportazione = false;
        return testoPdf(pdf);
    }
};
