/*
 * Edits the current attachment row of the data module, either typed in or with its path picked
 * from a file dialog. The saving helper shows the form and calls back controlli, which decides
 * whether the row is acceptable. A row just added goes through mostraSuNuovaRiga, which differs
 * only in offering Annulla.
 */
#include "einvoice/TfrmModifica_Fattura_Allegati.h"

#include <sys/stat.h>

#include "shared/Tform_DB.h"

TfrmModifica_Fattura_Allegati* frmModifica_Fattura_Allegati = nullptr;

namespace {

// Only a regular file can be attached.
bool fileEsistente(const std::string& percorso) {
    // A path that cannot be examined counts as missing, and a folder is refused. stat follows
    // symbolic links, so a link to a regular file is accepted.
    struct stat st {};
    return ::stat(percorso.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

TfrmModifica_Fattura_Allegati::TfrmModifica_Fattura_Allegati(ui::Application& app)
    : ui::Form(app, "frmModifica_Fattura_Allegati"),
      DBEdit1(&Panel1, "DBEdit1", &form_DB->SourceFatturaAllegati, "NomeAttachment"),
      DBEdit5(&Panel1, "DBEdit5", &form_DB->SourceFatturaAllegati, "AlgoritmoCompressione"),
      DBEdit11(&Panel1, "DBEdit11", &form_DB->SourceFatturaAllegati, "FormatoAttachment"),
      DBEdit4(&Panel1, "DBEdit4", &form_DB->SourceFatturaAllegati, "DescrizioneAttachment"),
      DBEdit7(&Panel1, "DBEdit7", &form_DB->SourceFatturaAllegati, "PercorsoCompleto"),
      salvataggio(*this, ToolBar2,
                  {.query = form_DB->TableFatturaAllegati, .key = "ID", .body = &Panel1,
                   .check = [this] { return controlli(); }}) {
    setCaption("Allegati");
    helpContext = 600;
    Label1.focusControl = &DBEdit1;
    Label2.focusControl = &DBEdit5;
    Label3.focusControl = &DBEdit11;
    Label4.focusControl = &DBEdit4;
    Label5.focusControl = &DBEdit7;
    for (ui::Label* l : {&Label1, &Label5}) l->font.color = ui::clMaroon;
    clientWidth = 620;
    for (ui::Control* c : {&DBEdit1, &DBEdit4, &DBEdit7}) c->bounds.width = 400;
    Cerca.hint = "Cerca";
    ToolBar2.spdHelp.hint = "Guida in linea del programma";
    ToolBar2.spdHelp.showHint = true;
    Cerca.showHint = true;
    Cerca.onClick = [this] { CercaClick(); };
}

void TfrmModifica_Fattura_Allegati::mostraSuNuovaRiga() {
    ToolBar2.spdAnnulla.setVisible(true);
    // Annulla must be hidden again however show ends: left visible after an exception, it would
    // also be offered the next time the form opens on an existing row.
    try {
        salvataggio.show();
    } catch (...) {
        ToolBar2.spdAnnulla.setVisible(false);
        throw;
    }
    ToolBar2.spdAnnulla.setVisible(false);
}

void TfrmModifica_Fattura_Allegati::CercaClick() {
    const std::optional<std::string> file = application().fileDialog({.kind = ui::FileDialogKind::Open});
    // Cancelling the dialog leaves both the row and the modified flag untouched.
    if (!file) return;
    db::Query& q = form_DB->TableFatturaAllegati;
    // The row has to be in edit state before a field can be assigned. The path is set through the
    // query rather than typed, so the change is flagged by hand below.
    q.edit();
    q.fieldByName("PercorsoCompleto").setAsString(*file);
    modified = true;
}

// Stops at the first failure, with a message and the focus on the field at fault. A name with a
// folder as its path passes the first two checks and is refused by the third.
bool TfrmModifica_Fattura_Allegati::controlli() {
    auto rifiuta = [this](const char* messaggio, ui::DBEdit& campo) {
        application().messageBox(messaggio, "Messaggio di errore", ui::MB_OK);
        campo.setFocus();
        return false;
    };
    if (DBEdit1.text().empty()) return rifiuta("Attenzione manca il nome dell'allegato", DBEdit1);
    if (DBEdit7.text().empty()) return rifiuta("Attenzione manca il Percorso dell'allegato", DBEdit7);
    if (!fileEsistente(DBEdit7.text()))
        return rifiuta("Attenzione il File non risulta esistere nel percorso definito !", DBEdit7);
    return true;
}
