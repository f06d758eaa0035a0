#pragma once
// Tidewell's only window: the step of the running mode and its progress. Its first activation runs the job,
// then the program ends by itself.
#include <string>
#include <vector>

#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "sync/job.h"

namespace tidewell {

class TForm1 : public ui::Form, public Schermo {
public:
    TForm1(ui::Application& app, std::string cartellaProgramma, std::vector<std::string> argomenti,
           StringaConnessione stringaConnessione);
    ui::Label lblOperazione{this, "lblOperazione", "lblOperazione"};
    ui::ProgressBar ProgressBar1{this, "ProgressBar1"};
    ui::Memo Memo1{this, "Memo1"};
    // The job, once; an error that is not one of its messages is shown in the standard error box and the
    // window stays until the user closes it.
    void FormActivate();
    bool eseguito() const { return eseguito_; }

    void titolo(const std::string& testo) override;
    void barra(int minimo, int massimo) override;
    void posizione(int valore) override;
    void avanza() override;
    void messaggio(const std::string& testo, const std::string& didascalia) override;

private:
    std::string cartella_;
    std::vector<std::string> argomenti_;
    StringaConnessione stringa_;
    bool eseguito_ = false;
};

}  // namespace tidewell
