#include "editor/detail_forms.h"

#include "shared/list_card.h"

namespace billora {

FinestraBlocco::FinestraBlocco(ui::Application& app, const char* nome, const char* titolo, int contestoAiuto)
    : ui::Form(app, nome) {
    setCaption(titolo);
    helpContext = contestoAiuto;
    position = ui::FormPosition::ScreenCenter;
    borderIcons = ui::BorderIcons::helpOnly();
    clientWidth = 520;
    clientHeight = 320;
    ToolBar1.align = ui::Align::Top;
    spdAnnulla.hint = listcard::hintAnnulla;
    spdHelp.hint = "Guida in linea del programma";
    spdSalva.hint = listcard::hintSalva;
    spdAnnulla.setVisible(false);
    spdSalva.setVisible(false);
    spdHelp.setVisible(contestoAiuto != 0);
    spdHelp.onClick = [this] { listcard::pressHelpKey(*this); };
    spdIndietro.onClick = [this] { close(); };
}

TfrmModifica_PA_Body_CassaPrevidenziale* frmModifica_PA_Body_CassaPrevidenziale = nullptr;
TfrmModifica_PA_Body_ScontoMaggiorazione* frmModifica_PA_Body_ScontoMaggiorazione = nullptr;
TfrmModifica_PA_Body_DatiOrdineAcquisto* frmModifica_PA_Body_DatiOrdineAcquisto = nullptr;
TfrmModifica_PA_Body_DatiOrdineAcquisto_Dettaglio* frmModifica_PA_Body_DatiOrdineAcquisto_Dettaglio = nullptr;
TfrmModifica_PA_Body_DatiContratto* frmModifica_PA_Body_DatiContratto = nullptr;
TfrmModifica_PA_Body_DatiContratto_Dettaglio* frmModifica_PA_Body_DatiContratto_Dettaglio = nullptr;
TfrmModifica_PA_Body_DatiConvenzione* frmModifica_PA_Body_DatiConvenzione = nullptr;
TfrmModifica_PA_Body_DatiConvenzione_Dettaglio* frmModifica_PA_Body_DatiConvenzione_Dettaglio = nullptr;
TfrmModifica_PA_Body_DatiRicezione* frmModifica_PA_Body_DatiRicezione = nullptr;
TfrmModifica_PA_Body_DatiRicezione_Dettaglio* frmModifica_PA_Body_DatiRicezione_Dettaglio = nullptr;
TfrmModifica_PA_Body_DatiFattureCollegate* frmModifica_PA_Body_DatiFattureCollegate = nullptr;
TfrmModifica_PA_Body_DatiFattureCollegate_Dettaglio* frmModifica_PA_Body_DatiFattureCollegate_Dettaglio = nullptr;
TfrmModifica_PA_Body_DatiSAL* frmModifica_PA_Body_DatiSAL = nullptr;
TfrmModifica_PA_Body_DatiDDT* frmModifica_PA_Body_DatiDDT = nullptr;
TfrmModifica_PA_Body_DatiDDT_Dettaglio* frmModifica_PA_Body_DatiDDT_Dettaglio = nullptr;
TfrmModifica_PA_Body_DatiBeniServizi_DettaglioLinee* frmModifica_PA_Body_DatiBeniServizi_DettaglioLinee = nullptr;
TfrmModifica_PA_Body_DatiBeniServizi_DettaglioLinee_Codici* frmModifica_PA_Body_DatiBeniServizi_DettaglioLinee_Codici = nullptr;
TfrmModifica_PA_Body_DatiBeniServizi_DettaglioLinee_Sconti* frmModifica_PA_Body_DatiBeniServizi_DettaglioLinee_Sconti = nullptr;
TfrmModifica_PA_Body_DatiBeniServizi_DettaglioLinee_Altro* frmModifica_PA_Body_DatiBeniServizi_DettaglioLinee_Altro = nullptr;
TfrmModifica_PA_Body_DatiRiepilogo* frmModifica_PA_Body_DatiRiepilogo = nullptr;
TfrmModifica_PA_Body_DatiPagamento* frmModifica_PA_Body_DatiPagamento = nullptr;
TfrmModifica_PA_Body_DatiPagamento_Dettaglio* frmModifica_PA_Body_DatiPagamento_Dettaglio = nullptr;
TfrmModifica_PA_Body_Allegati* frmModifica_PA_Body_Allegati = nullptr;
TfrmModifica_PA_Body_Causali* frmModifica_PA_Body_Causali = nullptr;
TfrmModifica_PA_Body_DatiRitenuta* frmModifica_PA_Body_DatiRitenuta = nullptr;

}  // namespace billora
