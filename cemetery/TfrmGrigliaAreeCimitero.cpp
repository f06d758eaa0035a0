#include "cemetery/TfrmGrigliaAreeCimitero.h"

#include "cemetery/TfrmAreeCimiteroDettaglio.h"
#include "cemetery/description_lists.h"
#include "shared/Tform_DB.h"

TfrmGrigliaAreeCimitero* frmGrigliaAreeCimitero = nullptr;

TfrmGrigliaAreeCimitero::TfrmGrigliaAreeCimitero(ui::Application& app)
    : ui::Form(app, "frmGrigliaAreeCimitero"),
      DBGrid1(this, "DBGrid1", &form_DB->SourceAreeCimitero),
      lista(*this, &ToolBar1, DBGrid1,
            cemetery::descriptionList(form_DB->TableAreeCimitero,
                                      [] { return &frmAreeCimiteroDettaglio->salvataggio; }, Edit1,
                                      "Sei sicuro di voler eliminare l'Area?")) {
    setCaption("Aree Cimitero");
    helpContext = 200;
    cemetery::arrangeDescriptionList(*this, ToolBar1, Panel1, Label1, Edit1, DBGrid1);
}
