#pragma once
// The detail windows of the invoice's repeated blocks, one per child table. Created with the program, each with
// its caption, help context and tool bar; the body editor does not open them yet.
#include "platform/ui/application.h"
#include "platform/ui/controls.h"

namespace billora {

class FinestraBlocco : public ui::Form {
public:
    FinestraBlocco(ui::Application& app, const char* nome, const char* titolo, int contestoAiuto);
    ui::ToolBar ToolBar1{this, "ToolBar1"};
    ui::SpeedButton spdAnnulla{&ToolBar1, "spdAnnulla", "Annulla"};
    ui::SpeedButton spdHelp{&ToolBar1, "spdHelp", "Aiuto"};
    ui::SpeedButton spdSalva{&ToolBar1, "spdSalva", "Salva"};
    ui::SpeedButton spdIndietro{&ToolBar1, "spdIndietro", "Indietro"};
};

class TfrmModifica_PA_Body_CassaPrevidenziale : public FinestraBlocco {
public:
    explicit TfrmModifica_PA_Body_CassaPrevidenziale(ui::Application& app) : FinestraBlocco(app, "frmModifica_PA_Body_CassaPrevidenziale", "Cassa Previdenziale", 400) {}
};
extern TfrmModifica_PA_Body_CassaPrevidenziale* frmModifica_PA_Body_CassaPrevidenziale;

class TfrmModifica_PA_Body_ScontoMaggiorazione : public FinestraBlocco {
public:
    explicit TfrmModifica_PA_Body_ScontoMaggiorazione(ui::Application& app) : FinestraBlocco(app, "frmModifica_PA_Body_ScontoMaggiorazione", "Sconto Maggiorazione", 500) {}
};
extern TfrmModifica_PA_Body_ScontoMaggiorazione* frmModifica_PA_Body_ScontoMaggiorazione;

class TfrmModifica_PA_Body_DatiOrdineAcquisto : public FinestraBlocco {
public:
    explicit TfrmModifica_PA_Body_DatiOrdineAcquisto(ui::Application& app) : FinestraBlocco(app, "frmModifica_PA_Body_DatiOrdineAcquisto", "Ordini Acquisto", 700) {}
};
extern TfrmModifica_PA_Body_DatiOrdineAcquisto* frmModifica_PA_Body_DatiOrdineAcquisto;

class TfrmModifica_PA_Body_DatiOrdineAcquisto_Dettaglio : public FinestraBlocco {
public:
    explicit TfrmModifica_PA_Body_DatiOrdineAcquisto_Dettaglio(ui::Application& app) : FinestraBlocco(app, "frmModifica_PA_Body_DatiOrdineAcquisto_Dettaglio", "Ordine di acquisto - Dettagli", 0) {}
};
extern TfrmModifica_PA_Body_DatiOrdineAcquisto_Dettaglio* frmModifica_PA_Body_DatiOrdineAcquisto_Dettaglio;

class TfrmModifica_PA_Body_DatiContratto : public FinestraBlocco {
public:
    explicit TfrmModifica_PA_Body_DatiContratto(ui::Application& app) : FinestraBlocco(app, "frmModifica_PA_Body_DatiContratto", "Dati Contratto", 700) {}
};
extern TfrmModifica_PA_Body_DatiContratto* frmModifica_PA_Body_DatiContratto;

class TfrmModifica_PA_Body_DatiContratto_Dettaglio : public FinestraBlocco {
public:
    explicit TfrmModifica_PA_Body_DatiContratto_Dettaglio(ui::Application& app) : FinestraBlocco(app, "frmModifica_PA_Body_DatiContratto_Dettaglio", "Contratto - Riferimento numero linea", 0) {}
};
extern TfrmModifica_PA_Body_DatiContratto_Dettaglio* frmModifica_PA_Body_DatiContratto_Dettaglio;

class TfrmModifica_PA_Body_DatiConvenzione : public FinestraBlocco {
public:
    explicit TfrmModifica_PA_Body_DatiConvenzione(ui::Application& app) : FinestraBlocco(app, "frmModifica_PA_Body_DatiConvenzione", "Convenzione", 700) {}
};
extern TfrmModifica_PA_Body_DatiConvenzione* frmModifica_PA_Body_DatiConvenzione;

class TfrmModifica_PA_Body_DatiConvenzione_Dettaglio : public FinestraBlocco {
public:
    explicit TfrmModifica_PA_Body_DatiConvenzione_Dettaglio(ui::Application& app) : FinestraBlocco(app, "frmModifica_PA_Body_DatiConvenzione_Dettaglio", "Convenzione Riferimento Numero Linea", 0) {}
};
extern TfrmModifica_PA_Body_DatiConvenzione_Dettaglio* frmModifica_PA_Body_DatiConvenzione_Dettaglio;

class TfrmModifica_PA_Body_DatiRicezione : public FinestraBlocco {
public:
    explicit TfrmModifica_PA_Body_DatiRicezione(ui::Application& app) : FinestraBlocco(app, "frmModifica_PA_Body_DatiRicezione", "Ricezione", 700) {}
};
extern TfrmModifica_PA_Body_DatiRicezione* frmModifica_PA_Body_DatiRicezione;

class TfrmModifica_PA_Body_DatiRicezione_Dettaglio : public FinestraBlocco {
public:
    explicit TfrmModifica_PA_Body_DatiRicezione_Dettaglio(ui::Application& app) : FinestraBlocco(app, "frmModifica_PA_Body_DatiRicezione_Dettaglio", "Ricezione - Riferimento Numero Linea", 0) {}
};
extern TfrmModifica_PA_Body_DatiRicezione_Dettaglio* frmModifica_PA_Body_DatiRicezione_Dettaglio;

class TfrmModifica_PA_Body_DatiFattureCollegate : public FinestraBlocco {
public:
    explicit TfrmModifica_PA_Body_DatiFattureCollegate(ui::Application& app) : FinestraBlocco(app, "frmModifica_PA_Body_DatiFattureCollegate", "Dati Fatture collegate", 700) {}
};
extern TfrmModifica_PA_Body_DatiFattureCollegate* frmModifica_PA_Body_DatiFattureCollegate;

class TfrmModifica_PA_Body_DatiFattureCollegate_Dettaglio : public FinestraBlocco {
public:
    explicit TfrmModifica_PA_Body_DatiFattureCollegate_Dettaglio(ui::Application& app) : FinestraBlocco(app, "frmModifica_PA_Body_DatiFattureCollegate_Dettaglio", "Fatture Collegate - Riferimento Numero Linea", 0) {}
};
extern TfrmModifica_PA_Body_DatiFattureCollegate_Dettaglio* frmModifica_PA_Body_DatiFattureCollegate_Dettaglio;

class TfrmModifica_PA_Body_DatiSAL : public FinestraBlocco {
public:
    explicit TfrmModifica_PA_Body_DatiSAL(ui::Application& app) : FinestraBlocco(app, "frmModifica_PA_Body_DatiSAL", "Dati SAL", 800) {}
};
extern TfrmModifica_PA_Body_DatiSAL* frmModifica_PA_Body_DatiSAL;

class TfrmModifica_PA_Body_DatiDDT : public FinestraBlocco {
public:
    explicit TfrmModifica_PA_Body_DatiDDT(ui::Application& app) : FinestraBlocco(app, "frmModifica_PA_Body_DatiDDT", "DDT", 900) {}
};
extern TfrmModifica_PA_Body_DatiDDT* frmModifica_PA_Body_DatiDDT;

class TfrmModifica_PA_Body_DatiDDT_Dettaglio : public FinestraBlocco {
public:
    explicit TfrmModifica_PA_Body_DatiDDT_Dettaglio(ui::Application& app) : FinestraBlocco(app, "frmModifica_PA_Body_DatiDDT_Dettaglio", "DDT - Riferimento Linea", 0) {}
};
extern TfrmModifica_PA_Body_DatiDDT_Dettaglio* frmModifica_PA_Body_DatiDDT_Dettaglio;

class TfrmModifica_PA_Body_DatiBeniServizi_DettaglioLinee : public FinestraBlocco {
public:
    explicit TfrmModifica_PA_Body_DatiBeniServizi_DettaglioLinee(ui::Application& app) : FinestraBlocco(app, "frmModifica_PA_Body_DatiBeniServizi_DettaglioLinee", "Linee fattura", 1200) {}
};
extern TfrmModifica_PA_Body_DatiBeniServizi_DettaglioLinee* frmModifica_PA_Body_DatiBeniServizi_DettaglioLinee;

class TfrmModifica_PA_Body_DatiBeniServizi_DettaglioLinee_Codici : public FinestraBlocco {
public:
    explicit TfrmModifica_PA_Body_DatiBeniServizi_DettaglioLinee_Codici(ui::Application& app) : FinestraBlocco(app, "frmModifica_PA_Body_DatiBeniServizi_DettaglioLinee_Codici", "Linee - Codici articoli", 0) {}
};
extern TfrmModifica_PA_Body_DatiBeniServizi_DettaglioLinee_Codici* frmModifica_PA_Body_DatiBeniServizi_DettaglioLinee_Codici;

class TfrmModifica_PA_Body_DatiBeniServizi_DettaglioLinee_Sconti : public FinestraBlocco {
public:
    explicit TfrmModifica_PA_Body_DatiBeniServizi_DettaglioLinee_Sconti(ui::Application& app) : FinestraBlocco(app, "frmModifica_PA_Body_DatiBeniServizi_DettaglioLinee_Sconti", "Sconti - Maggiorazioni", 0) {}
};
extern TfrmModifica_PA_Body_DatiBeniServizi_DettaglioLinee_Sconti* frmModifica_PA_Body_DatiBeniServizi_DettaglioLinee_Sconti;

class TfrmModifica_PA_Body_DatiBeniServizi_DettaglioLinee_Altro : public FinestraBlocco {
public:
    explicit TfrmModifica_PA_Body_DatiBeniServizi_DettaglioLinee_Altro(ui::Application& app) : FinestraBlocco(app, "frmModifica_PA_Body_DatiBeniServizi_DettaglioLinee_Altro", "Linee - Altri dati", 0) {}
};
extern TfrmModifica_PA_Body_DatiBeniServizi_DettaglioLinee_Altro* frmModifica_PA_Body_DatiBeniServizi_DettaglioLinee_Altro;

class TfrmModifica_PA_Body_DatiRiepilogo : public FinestraBlocco {
public:
    explicit TfrmModifica_PA_Body_DatiRiepilogo(ui::Application& app) : FinestraBlocco(app, "frmModifica_PA_Body_DatiRiepilogo", "Dati riepilogo", 1300) {}
};
extern TfrmModifica_PA_Body_DatiRiepilogo* frmModifica_PA_Body_DatiRiepilogo;

class TfrmModifica_PA_Body_DatiPagamento : public FinestraBlocco {
public:
    explicit TfrmModifica_PA_Body_DatiPagamento(ui::Application& app) : FinestraBlocco(app, "frmModifica_PA_Body_DatiPagamento", "Dati pagamento", 1400) {}
};
extern TfrmModifica_PA_Body_DatiPagamento* frmModifica_PA_Body_DatiPagamento;

class TfrmModifica_PA_Body_DatiPagamento_Dettaglio : public FinestraBlocco {
public:
    explicit TfrmModifica_PA_Body_DatiPagamento_Dettaglio(ui::Application& app) : FinestraBlocco(app, "frmModifica_PA_Body_DatiPagamento_Dettaglio", "Dettagli Pagamento", 1500) {}
};
extern TfrmModifica_PA_Body_DatiPagamento_Dettaglio* frmModifica_PA_Body_DatiPagamento_Dettaglio;

class TfrmModifica_PA_Body_Allegati : public FinestraBlocco {
public:
    explicit TfrmModifica_PA_Body_Allegati(ui::Application& app) : FinestraBlocco(app, "frmModifica_PA_Body_Allegati", "Allegati", 1600) {}
};
extern TfrmModifica_PA_Body_Allegati* frmModifica_PA_Body_Allegati;

class TfrmModifica_PA_Body_Causali : public FinestraBlocco {
public:
    explicit TfrmModifica_PA_Body_Causali(ui::Application& app) : FinestraBlocco(app, "frmModifica_PA_Body_Causali", "Causale", 600) {}
};
extern TfrmModifica_PA_Body_Causali* frmModifica_PA_Body_Causali;

class TfrmModifica_PA_Body_DatiRitenuta : public FinestraBlocco {
public:
    explicit TfrmModifica_PA_Body_DatiRitenuta(ui::Application& app) : FinestraBlocco(app, "frmModifica_PA_Body_DatiRitenuta", "Dati Ritenuta", 0) {}
};
extern TfrmModifica_PA_Body_DatiRitenuta* frmModifica_PA_Body_DatiRitenuta;

}  // namespace billora
