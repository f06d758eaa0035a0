#pragma once
// One attachment of a sales invoice or credit note: the current row of the data module's TableFatturaAllegati,
// which the document editors keep on the attachments of the open document. Indietro saves what was touched once
// the name and an existing file are given; Annulla, shown only for a row just added, throws that row away.
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "shared/form_services.h"
#include "shared/list_card.h"

class TfrmModifica_Fattura_Allegati : public ui::Form, public AttachmentCard {
public:
    explicit TfrmModifica_Fattura_Allegati(ui::Application& app);

    listcard::CardToolBar ToolBar2{this};
    ui::Panel Panel1{this, "Panel1"};
    ui::Label Label1{&Panel1, "Label1", "Nome allegato"};
    ui::DBEdit DBEdit1;
    ui::Label Label2{&Panel1, "Label2", "Algoritmo compressione"};
    ui::DBEdit DBEdit5;
    ui::Label Label3{&Panel1, "Label3", "Formato"};
    ui::DBEdit DBEdit11;
    ui::Label Label4{&Panel1, "Label4", "Descrizione"};
    ui::DBEdit DBEdit4;
    ui::Label Label5{&Panel1, "Label5", "Percorso"};
    ui::DBEdit DBEdit7;
    ui::SpeedButton Cerca{&Panel1, "Cerca", "Cerca"};

    // Indietro, Annulla; the form's `modified` is AllegatoModificato, `salvataggio.failed` AllegatoNonValido.
    listcard::CardSaving salvataggio;

    // The form on a row just added, with Annulla; the row counts as changed only once the user touches it, so that
    // Indietro keeps an untouched row as it is.
    void mostraSuNuovaRiga();
    // AttachmentCard
    void showAttachment(bool nuovo) override { nuovo ? mostraSuNuovaRiga() : salvataggio.show(); }
    // The file chosen in the open dialog becomes the path.
    void CercaClick();

private:
    bool controlli();
};

extern TfrmModifica_Fattura_Allegati* frmModifica_Fattura_Allegati;
