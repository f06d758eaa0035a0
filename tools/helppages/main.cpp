// Writes the help pages of Quiescia and of Billora into a program folder: each whole program is created
// headlessly, as the tests create it, and each form's declaration gives its page.
#include <cstdio>
#include <exception>
#include <string>

#include "platform/ui/application.h"
#include "platform/ui/test_back_end.h"
#include "editor/billora_program.h"
#include "shell/help_pages.h"
#include "shell/quiescia_program.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PROGRAM_FOLDER\n", argv[0]);
        return 2;
    }
    try {
        // No window is shown and no archive is opened: creating the forms is all it takes.
        ui::test::TestBackEnd backEnd;
        ui::Application app(backEnd);
        app.printerSource = [] { return std::vector<std::string>{}; };
        CreaProgramma(app);
        ScriviPagineAiuto(programForms(), CartellaAiuto(std::string(argv[1]) + "/"));
        {
            ui::test::TestBackEnd billoraBackEnd;
            ui::Application billora(billoraBackEnd);
            billora::CreaProgramma(billora, {"7"});
            ScriviPagineAiuto(billora::programForms(), billora::CartellaAiuto(std::string(argv[1]) + "/"), "Billora");
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
