#pragma once
// The five small type tables of staff and calendar (staff categories, identity-document types, calendar types,
// staff cost and deadline types): one list and one card each, all of one family. A member states its table's
// query, captions, messages and the few details it has of its own; the family does the rest.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "shared/list_card.h"

namespace agenda {

// What one member of the family is.
struct TipoTabella {
    db::Query& query;
    db::DataSource& source;
    std::string captionLista;
    std::string captionScheda;
    int helpContext;
    std::string domandaElimina;
    // Caption of the card's message on a missing description.
    std::string captionErrore;
    bool listaMassimizzata = true;
    // Layout name of the grid's "Salva Griglia", for the one list that has it.
    std::string nomeGriglia;
    bool schedaConAiuto = true;
    // The card moves the focus on Enter, Down and Up.
    bool schedaFrecce = true;
    // The rows of other tables that hold the entry's Id, cleared when it is deleted ("table.column").
    std::vector<std::pair<std::string, std::string>> riferimentiId;
};

class SchedaTipologia;

// The list: a grid of the descriptions, the search box, the tool bar.
class ListaTipologia : public ui::Form {
public:
    ListaTipologia(ui::Application& app, std::string name, TipoTabella tipo,
                   std::function<SchedaTipologia*()> scheda);

    const TipoTabella tipo;
    listcard::ListToolBar ToolBar1{this};
    ui::Panel Panel1{this, "Panel1"};
    ui::Label Label1{&Panel1, "Label1", "Ricerca Per Descrizione"};
    ui::Edit Edit1{&Panel1, "Edit1"};
    ui::DBGrid DBGrid1;
    ui::PopupMenu PopupMenu1{this, "PopupMenu1"};
    ui::MenuItem SalvaGriglia1{&PopupMenu1, "SalvaGriglia1", "Salva Griglia"};
    // Search, Avanti, Aggiungi (also the quick add of the staff, cost, deadline and appointment cards:
    // lista.insert()), Elimina, Ricarica; open() for the launcher.
    listcard::ListProtocol lista;

    void SalvaGriglia1Click();

};

// The card: the one description of an entry.
class SchedaTipologia : public ui::Form {
public:
    SchedaTipologia(ui::Application& app, std::string name, TipoTabella tipo);

    const TipoTabella tipo;
    listcard::CardToolBar ToolBar1{this};
    ui::Panel Panel1{this, "Panel1"};
    ui::Label Label1{&Panel1, "Label1", "Descrizione"};
    ui::DBEdit DBEdit1;
    // Salva, Indietro, Annulla; `salvataggio.failed` is the save-refused flag, `modified` the unsaved-changes flag.
    listcard::CardSaving salvataggio;
};

// The members, on the data module's queries.
TipoTabella categoriePersonale();
TipoTabella tipoDocumenti();
TipoTabella tipologieCalendario();
TipoTabella tipologieCostiPersonale();
TipoTabella tipologieScadenzePersonale();

}  // namespace agenda

class TfrmCategoriePersonaleDettaglio : public agenda::SchedaTipologia {
public:
    explicit TfrmCategoriePersonaleDettaglio(ui::Application& app);
};
class TfrmGrigliaCategoriePersonale : public agenda::ListaTipologia {
public:
    explicit TfrmGrigliaCategoriePersonale(ui::Application& app);
};
class TfrmTipoDocumenti : public agenda::SchedaTipologia {
public:
    explicit TfrmTipoDocumenti(ui::Application& app);
};
class TfrmGrigliaTipoDocumenti : public agenda::ListaTipologia {
public:
    explicit TfrmGrigliaTipoDocumenti(ui::Application& app);
};
class TfrmTipologiaCalendario : public agenda::SchedaTipologia {
public:
    explicit TfrmTipologiaCalendario(ui::Application& app);
};
class TfrmGrigliaTipologieCalendario : public agenda::ListaTipologia {
public:
    explicit TfrmGrigliaTipologieCalendario(ui::Application& app);
};
class TfrmTipologiaCostiPersonaleDettaglio : public agenda::SchedaTipologia {
public:
    explicit TfrmTipologiaCostiPersonaleDettaglio(ui::Application& app);
};
class TfrmGrigliaTipologieCostiPersonale : public agenda::ListaTipologia {
public:
    explicit TfrmGrigliaTipologieCostiPersonale(ui::Application& app);
};
class TfrmTipologiaScadenzaPersonale : public agenda::SchedaTipologia {
public:
    explicit TfrmTipologiaScadenzaPersonale(ui::Application& app);
};
class TfrmGrigliaTipologieScadenzePersonale : public agenda::ListaTipologia {
public:
    explicit TfrmGrigliaTipologieScadenzePersonale(ui::Application& app);
};

extern TfrmCategoriePersonaleDettaglio* frmCategoriePersonaleDettaglio;
extern TfrmGrigliaCategoriePersonale* frmGrigliaCategoriePersonale;
extern TfrmTipoDocumenti* frmTipoDocumenti;
extern TfrmGrigliaTipoDocumenti* frmGrigliaTipoDocumenti;
extern TfrmTipologiaCalendario* frmTipologiaCalendario;
extern TfrmGrigliaTipologieCalendario* frmGrigliaTipologieCalendario;
extern TfrmTipologiaCostiPersonaleDettaglio* frmTipologiaCostiPersonaleDettaglio;
extern TfrmGrigliaTipologieCostiPersonale* frmGrigliaTipologieCostiPersonale;
extern TfrmTipologiaScadenzaPersonale* frmTipologiaScadenzaPersonale;
extern TfrmGrigliaTipologieScadenzePersonale* frmGrigliaTipologieScadenzePersonale;
