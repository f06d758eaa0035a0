#include "shell/quiescia_program.h"

#include "accounting/TfrmPromemoriaScadenze.h"
#include "platform/os/printers.h"
#include "registries/TAnaBanca.h"
#include "registries/TfrmAspetto.h"
#include "registries/TfrmCategorieClienti.h"
#include "registries/TfrmCategorieClienti_Griglia.h"
#include "registries/TfrmCategorieFornitori.h"
#include "registries/TfrmCategorieFornitori_Griglia.h"
#include "registries/TfrmCategoriePrezziar.h"
#include "registries/TfrmCategoriePrezziarDett.h"
#include "registries/TfrmClienti.h"
#include "registries/TfrmClientiDett.h"
#include "registries/TfrmComuniDett.h"
#include "registries/TfrmGrigliaBanche.h"
#include "registries/TfrmGrigliaComuni.h"
#include "registries/TfrmGrigliaIva.h"
#include "registries/TfrmModPagam.h"
#include "registries/TfrmModPagamDett.h"
#include "registries/TfrmModificaIva.h"
#include "registries/TfrmPorto.h"
#include "registries/TfrmReparti.h"
#include "registries/TfrmRepartiDett.h"
#include "registries/TfrmTrovaCap.h"
#include "shared/TfrmEmail.h"
#include "shared/Tform_DB.h"
#include "shell/TForm1.h"
#include "shell/TfrmImmagine.h"
#include "shell/TfrmIndirizziEmail.h"
#include "shell/TfrmInsEmail.h"
#include "shell/TfrmPass.h"
#include "shell/TfrmRealizzazione.h"

void CreaProgramma(ui::Application& app) {
    app.title = "Quiescia";
    if (!app.printerSource) app.printerSource = os::printerNames;
    app.createForm(Form1);
    // The splash window, made before it, is not the main window.
    app.setMainForm(Form1);
    app.createForm(form_DB);
    app.createForm(frmRealizzazione);
    app.createForm(frmClientiDett);
    app.createForm(frmClienti);
    app.createForm(AnaBanca);
    app.createForm(frmGrigliaBanche);
    app.createForm(frmGrigliaComuni);
    app.createForm(frmComuniDett);
    app.createForm(frmReparti);
    app.createForm(frmRepartiDett);
    app.createForm(frmModPagam);
    app.createForm(frmModPagamDett);
    app.createForm(frmPorto);
    app.createForm(frmAspetto);
    app.createForm(frmCategorieClienti);
    app.createForm(frmCategorieFornitori);
    app.createForm(frmEmail);
    app.createForm(frmInsEmail);
    app.createForm(frmPass);
    app.createForm(frmTrovaCap);
    app.createForm(frmCategoriePrezziar);
    app.createForm(frmCategoriePrezziarDett);
    app.createForm(frmCategorieClienti_Griglia);
    app.createForm(frmCategorieFornitori_Griglia);
    app.createForm(frmIndirizziEmail);
    app.createForm(frmPromemoriaScadenze);
    app.createForm(frmGrigliaIva);
    app.createForm(frmModificaIva);
    app.createForm(frmImmagine);
}

bool IstanzaUnica(ui::Application& app, os::SingleInstance& istanza) {
    if (istanza.tryAcquire("Quiescia")) return true;
    app.messageBox("Quiescia e' già in esecuzione", "Messaggio di Avviso !", ui::MB_OK);
    return false;
}
