#pragma once
// The choosers of a new document's series (invoice, credit note, delivery note): a lookup of the series bound to
// the new row's SerieFatturazione, "....." opening the series registry, Indietro.
#include <string>

#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"

namespace sales {

class SceltaSerie : public ui::Form {
public:
    SceltaSerie(ui::Application& app, std::string name, std::string caption, db::DataSource& documento);

    ui::ToolBar ToolBar1{this, "ToolBar1"};
    ui::SpeedButton spdIndietro{&ToolBar1, "spdIndietro", "Indietro"};
    ui::Panel Panel1{this, "Panel1"};
    ui::Label Label1{&Panel1, "Label1", "Serie"};
    ui::DBLookupComboBox DBLookupComboBox1{&Panel1, "DBLookupComboBox1"};
    ui::SpeedButton Button1{&Panel1, "Button1", "....."};

    // The registry of the series, on the document's series when it has one.
    void Button1Click();

private:
    db::DataSource& documento_;
};

}  // namespace sales

class TfrmSceltaSerieFatturazione : public sales::SceltaSerie {
public:
    explicit TfrmSceltaSerieFatturazione(ui::Application& app);
};
class TfrmSceltaFatturazioneNotaCr : public sales::SceltaSerie {
public:
    explicit TfrmSceltaFatturazioneNotaCr(ui::Application& app);
};
class TfrmSceltaSerieDdt : public sales::SceltaSerie {
public:
    explicit TfrmSceltaSerieDdt(ui::Application& app);
};

extern TfrmSceltaSerieFatturazione* frmSceltaSerieFatturazione;
extern TfrmSceltaFatturazioneNotaCr* frmSceltaFatturazioneNotaCr;
extern TfrmSceltaSerieDdt* frmSceltaSerieDdt;
