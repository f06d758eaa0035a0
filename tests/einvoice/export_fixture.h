#pragma once
// The invoice and credit-note editors on a fresh archive with a company, customers, VAT codes, payment methods and
// a bank; the files they write are read with support/fatturapa_file.h.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "accounting/forms.h"
#include "einvoice/forms.h"
#include "fatturapa/document.h"
#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/test_back_end.h"
#include "registries/forms.h"
#include "sales/TForm7.h"
#include "sales/TfrmNotaCredito.h"
#include "sales/forms.h"
#include "shared/Tform_DB.h"
#include "shell/quiescia_program.h"
#include "support/archive_fixture.h"
#include "support/fatturapa_file.h"

namespace einvoicetest {

using fatturapatest::cartellaSchema;
using fatturapatest::ControlliDiContenuto;
using fatturapatest::FileXml;

class Esportazione : public ::testing::Test {
public:
    struct MainWindow : ui::Form {
        explicit MainWindow(ui::Application& app) : ui::Form(app, "Form1") {}
    };

    Esportazione();
    ~Esportazione() override;

    void exec(const std::string& jet) { form_DB->Connessione.execute(jet); }
    std::string valore(const std::string& sql);
    void opzione(const std::string& assegnamenti) {
        exec("update opzioni set " + assegnamenti);
        form_DB->TableOpzioni.requery();
    }

    // The invoice's editor as its list opens it, with the script acting while it is shown; Indietro closes it.
    void fattura(long long id, const std::function<void(TForm7&)>& script);
    void notaCredito(long long id, const std::function<void(TfrmNotaCredito&)>& script);
    // "Esporta xml" of the invoice clicked, the save dialog answered with the file, the success awaited.
    std::string esportaFattura(long long id, const std::string& nome = "fattura.xml");
    std::string esportaNotaCredito(long long id, const std::string& nome = "nota.xml");

    testing_support::ArchiveFixture archive;
    MainWindow* mainWindow = nullptr;
    ui::test::TestBackEnd backEnd;
    ui::Application app{backEnd};
    std::filesystem::path cartella;
};

}  // namespace einvoicetest
