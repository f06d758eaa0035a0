#include "cemetery/TfrmDefuntiDettaglio.h"

#include <filesystem>
#include <stdexcept>
#include <string>

#include "cemetery/TfrmCategorieDefuntiDettaglio.h"
#include "cemetery/TfrmGrigliaCategorieDefunti.h"
#include "cemetery/deceased_rules.h"
#include "registries/TfrmComuniDett.h"
#include "registries/TfrmGrigliaComuni.h"
#include "registries/card_lookups.h"
#include "registries/colour_names.h"
#include "shared/form_services.h"
#include "shared/record_persistence.h"
#include "shared/text_helpers.h"

TfrmDefuntiDettaglio* frmDefuntiDettaglio = nullptr;

namespace {

db::Query& defunti() { return form_DB->TableDefunti; }

std::string idDefunto() { return std::to_string(defunti().fieldByName("Id").asLargeInt()); }

const char* const captionDuplicato = "Attenzione si è caricato un defunto già presente in archivio";

// The file of the current row's photo; empty when it has none.
std::string fileFoto() {
    if (!defunti().active() || defunti().isEmpty()) return {};
    return cemetery::photoFile(defunti().fieldByName("Immagine").asString(), RadiceDisco);
}

bool esiste(const std::string& file) {
    std::error_code errore;
    return !file.empty() && std::filesystem::is_regular_file(file, errore);
}

}  // namespace

TfrmDefuntiDettaglio::TfrmDefuntiDettaglio(ui::Application& app)
    : ui::Form(app, "frmDefuntiDettaglio"),
      DBEdit1(&TabSheet1, "DBEdit1", &form_DB->SourceDefunti, "Cognome"),
      DBEdit2(&TabSheet1, "DBEdit2", &form_DB->SourceDefunti, "Nome"),
      DBEdit3(&TabSheet1, "DBEdit3", &form_DB->SourceDefunti, "Codice"),
      DBEdit4(&TabSheet1, "DBEdit4", &form_DB->SourceDefunti, "Posizione"),
      DBEdit5(&TabSheet1, "DBEdit5", &form_DB->SourceDefunti, "CodFiscale"),
      DBEdit6(&TabSheet1, "DBEdit6", &form_DB->SourceDefunti, "Note"),
      DBComboBox1(&TabSheet1, "DBComboBox1", &form_DB->SourceDefunti, "Sesso"),
      DBEdit7(&GroupBox1, "DBEdit7", &form_DB->SourceDefunti, "DataNascita"),
      DBEdit8(&GroupBox2, "DBEdit8", &form_DB->SourceDefunti, "DataMorte"),
      DBEdit9(&TabSheet2, "DBEdit9", &form_DB->SourceDefunti, "Immagine"),
      salvataggio(*this, ToolBar1,
                  {.query = defunti(),
                   .body = &PageControl1,
                   .check = [this] { return controlliSuperati(); },
                   .beforeShow =
                       [this] {
                           PageControl1.setActivePageIndex(0);
                           mostraColore();
                       },
                   .beforePost =
                       [this] {
                           preparaSalvataggio();
                           if (DefuntoDaContratto) collegaAlContratto();
                       },
                   .afterSave =
                       [this] {
                           NominativoModificato = false;
                           if (DefuntoDaContratto) {
                               DefuntoDaContratto = false;
                               db::Query& legami = form_DB->TableContrattiDefunti;
                               if (legami.active()) {
                                   legami.requery();
                                   legami.locate("Defunto_ID", db::Value(defunti().fieldByName("Id").asLargeInt()));
                               }
                           }
                       },
                   .onCancel = [] { DefuntoDaContratto = false; }}) {
    setCaption("Defunti");
    helpContext = 400;
    clientWidth = 820;
    clientHeight = 560;
    StatusBar1.align = ui::Align::Bottom;
    PageControl1.align = ui::Align::Client;
    // Stampa scheda before Indietro.
    ToolBar1.spdIndietro.setParent(nullptr);
    ToolBar1.spdIndietro.setParent(&ToolBar1);
    ToolBar1.spdSalva.setCaption("salva");
    spdStampa.hint = "Stampa Privacy";
    spdStampa.showHint = true;

    const std::pair<ui::Label*, ui::Control*> labelled[] = {
        {&Label1, &DBEdit1},           {&Label2, &DBEdit2},           {&Label3, &DBEdit3},
        {&Label4, &DBLookupComboBox1}, {&Label5, &DBEdit4},           {&Label6, &DBEdit5},
        {&Label7, &DBEdit6},           {&Label8, &DBComboBox1},       {&Label9, &DBLookupComboBox2},
        {&Label10, &ColorBox1},        {&Label11, &DBLookupComboBox3}, {&Label12, &DBLookupComboBox4},
        {&Label13, &DBEdit7},          {&Label14, &DBLookupComboBox5}, {&Label15, &DBLookupComboBox6},
        {&Label16, &DBEdit8},          {&Label17, &DBEdit9}};
    for (const auto& [label, control] : labelled) label->focusControl = control;
    GroupBox1.color = ui::clSkyBlue;
    GroupBox2.color = ui::clSilver;
    // The two groups at the foot of the page, birth above death.
    for (ui::GroupBox* g : {&GroupBox1, &GroupBox2}) g->align = ui::Align::Bottom;
    GroupBox1.setParent(nullptr);
    GroupBox1.setParent(&TabSheet1);
    DBEdit9.tabStop = false;
    DBEdit9.bounds.width = 520;
    Image1.center = Image1.proportional = Image1.stretch = true;
    Image1.bounds.width = 480;
    Image1.bounds.height = 360;
    OpenPictureDialog1.settings.kind = ui::FileDialogKind::OpenPicture;
    OpenPictureDialog1.settings.title = "Foto del defunto";
    OpenPictureDialog1.fileMustExist = true;
    btnUnivoco.setVisible(false);
    btnImmagine.setVisible(false);

    DBComboBox1.style = ui::ComboStyle::DropDownList;
    DBComboBox1.addItem("M");
    DBComboBox1.addItem("F");
    registries::nameStandardColours(ColorBox1);
    ColorBox1.setSelected(ui::clWhite);

    const auto bind = [](ui::DBLookupComboBox& box, const char* field, db::DataSource& list, const char* key,
                         const char* shown) {
        registries::bindLookup(box, form_DB->SourceDefunti, field, list, key, shown);
    };
    bind(DBLookupComboBox1, "Categoria_ID", form_DB->SourceCategoriaDefunti, "ID", "Descrizione");
    bind(DBLookupComboBox2, "Area_Id", form_DB->SourceAreeCimitero, "Id", "Descrizione");
    bind(DBLookupComboBox3, "IdPaese_Nascita", form_DB->SourceNazioni, "SIGLA", "DENOMINAZ");
    bind(DBLookupComboBox4, "LuogoNascita_Id", form_DB->Source8, "Id", "Comune");
    bind(DBLookupComboBox5, "IdPaese_Morte", form_DB->SourceNazioni, "SIGLA", "DENOMINAZ");
    bind(DBLookupComboBox6, "LuogoMorte_id", form_DB->Source8, "Id", "Comune");

    // A choice marks the card modified; the category brings its colour, a municipality its name.
    for (ui::DBLookupComboBox* box : {&DBLookupComboBox2, &DBLookupComboBox3, &DBLookupComboBox5})
        box->onClick = [this] { modified = true; };
    DBComboBox1.onClick = [this] { modified = true; };
    DBLookupComboBox1.onClick = [this] {
        modified = true;
        defunti().edit();
        defunti().fieldByName("ColoreCategoria").setValue(
            form_DB->TableCategoriaDefunti.fieldByName("ColoreCategoria").value());
    };
    for (auto [box, column] :
         {std::pair{&DBLookupComboBox4, "LuogoNascita"}, std::pair{&DBLookupComboBox6, "LuogoMorte"}})
        box->onClick = [this, column = column] {
            defunti().edit();
            defunti().fieldByName(column).setValue(form_DB->Table8.fieldByName("Comune").value());
            modified = true;
        };

    // Backspace or Delete empties the box's column (and a municipality's name with it).
    const std::pair<ui::DBLookupComboBox*, const char*> clearing[] = {
        {&DBLookupComboBox1, nullptr}, {&DBLookupComboBox2, nullptr},      {&DBLookupComboBox3, nullptr},
        {&DBLookupComboBox5, nullptr}, {&DBLookupComboBox4, "LuogoNascita"}, {&DBLookupComboBox6, "LuogoMorte"}};
    for (const auto& [box, also] : clearing)
        box->onKeyDown = [this, box = box, also = also](ui::Key& key, ui::ShiftState) {
            if (key != ui::Key::Backspace && key != ui::Key::Delete) return;
            box->clearValue();
            if (also) defunti().fieldByName(also).clear();
            modified = true;
        };
    DBComboBox1.onKeyDown = [this](ui::Key& key, ui::ShiftState) {
        if (key != ui::Key::Backspace && key != ui::Key::Delete) return;
        defunti().edit();
        defunti().fieldByName("Sesso").clear();
        modified = true;
    };
    ColorBox1.onClick = ColorBox1.onChange = [this] {
        if (defunti().active() && !defunti().isEmpty()) modified = true;
    };

    // The fields of the display names.
    for (ui::DBEdit* name : {&DBEdit1, &DBEdit2, &DBEdit5, &DBEdit7}) {
        name->onKeyPress = [this](char32_t&) { NominativoModificato = true; };
        name->onMouseDown = [this](ui::MouseButton button, ui::ShiftState, int, int) {
            if (button == ui::MouseButton::Left) {
                NominativoModificato = true;
                modified = true;
            }
        };
    }
    for (ui::DBEdit* edit : {&DBEdit3, &DBEdit4, &DBEdit6, &DBEdit8, &DBEdit9})
        edit->onMouseDown = [this](ui::MouseButton button, ui::ShiftState, int, int) {
            if (button == ui::MouseButton::Left) modified = true;
        };
    DBEdit5.onExit = [this] { DBEdit5Exit(); };
    for (ui::Control* c : std::initializer_list<ui::Control*>{&DBEdit1, &DBEdit2, &DBEdit7, &DBLookupComboBox4})
        c->onExit = [this] { btnUnivocoClick(); };
    btnUnivoco.onClick = [this] { btnUnivocoClick(); };

    // The category's card, a new category; a municipality's card, a new municipality.
    SpeedButton1.onClick = [] {
        const long long categoria = defunti().fieldByName("Categoria_ID").asLargeInt();
        if (categoria < 1) return;
        db::Query& categorie = form_DB->TableCategoriaDefunti;
        if (!categorie.locate("ID", db::Value(categoria))) return;
        frmCategorieDefuntiDettaglio->salvataggio.show();
        categorie.requery();
    };
    SpeedButton2.onClick = [] {
        frmGrigliaCategorieDefunti->lista.insert();
        form_DB->TableCategoriaDefunti.requery();
    };
    for (auto [open, column] : {std::pair{&SpeedButton3, "LuogoNascita_Id"}, std::pair{&SpeedButton5, "LuogoMorte_id"}})
        open->onClick = [column = column] {
            const long long comune = defunti().fieldByName(column).asLargeInt();
            if (comune < 1) return;
            if (form_DB->Table8.locate("Id", db::Value(comune))) frmComuniDett->showModal();
        };
    SpeedButton4.onClick = SpeedButton6.onClick = [] { frmGrigliaComuni->lista.insert(); };

    PageControl1.onChange = [this] {
        if (PageControl1.activePage() == &TabSheet2) mostraFoto();
    };
    DBEdit9.onChange = [this] { mostraFoto(); };
    btnImmagine.onClick = [this] { mostraFoto(); };
    btnPrendiFoto.onClick = [this] { btnPrendiFotoClick(); };
    Image1.onDblClick = [this] { Image1DblClick(); };
    spdStampa.onClick = [this] { spdStampaClick(); };
    onHide = [this] { PageControl1.setActivePageIndex(0); };
}

void TfrmDefuntiDettaglio::mostraColore() {
    const int colore = defunti().active() ? defunti().fieldByName("NumeroColore").asInteger() : 0;
    ColorBox1.setSelected(colore >= 1 ? static_cast<ui::Color>(colore) : ui::clWhite);
}

bool TfrmDefuntiDettaglio::controlliSuperati() {
    for (auto [edit, message] : {std::pair{&DBEdit1, "Attenzione manca il cognome"},
                                 std::pair{&DBEdit2, "Attenzione manca il nome"}}) {
        if (!edit->text().empty()) continue;
        application().messageBox(message, "Messaggio di errore", ui::MB_OK);
        PageControl1.setActivePage(&TabSheet1);
        edit->setFocus();
        return false;
    }
    return true;
}

void TfrmDefuntiDettaglio::preparaSalvataggio() {
    db::Query& defunto = defunti();
    defunto.edit();
    defunto.fieldByName("NumeroColore").setAsInteger(static_cast<int>(ColorBox1.selected()));
    if (!NominativoModificato) return;
    const cemetery::DeceasedNames nomi =
        cemetery::deceasedNames(DBEdit1.text(), DBEdit2.text(), DBEdit5.text(), DBEdit7.text());
    defunto.fieldByName("NominativoDocumenti").setAsString(nomi.documenti);
    defunto.fieldByName("NominativoVisualizzato").setAsString(nomi.visualizzato);
}

void TfrmDefuntiDettaglio::collegaAlContratto() {
    db::Query& contratti = form_DB->TableContrattiTestata;
    if (!contratti.active() || contratti.isEmpty()) return;
    db::Query legame(&form_DB->Connessione);
    legame.sql.setText("select * from ContrattiDefunti where IdX = 0");
    legame.open();
    legame.append();
    legame.fieldByName("Testata_ID").setValue(contratti.fieldByName("ID").value());
    legame.fieldByName("Defunto_ID").setValue(defunti().fieldByName("Id").value());
    legame.fieldByName("Defunto").setValue(defunti().fieldByName("NominativoVisualizzato").value());
    legame.post();
}

void TfrmDefuntiDettaglio::DBEdit5Exit() {
    const std::string codice = DBEdit5.text();
    if (codice.empty() || !defunti().active() || defunti().isEmpty()) return;
    db::Query altri(&form_DB->Connessione);
    altri.sql.setText("select CodFiscale from Defunti where Id <> " + idDefunto() + " and CodFiscale = :codice");
    altri.bind("codice", codice);
    altri.open();
    if (altri.isEmpty()) return;
    application().messageBox("Attenzione il codice fiscale" + altri.fieldByName("CodFiscale").asString() +
                                 " è già presente in altri " + std::to_string(altri.recordCount()) + " Record.",
                             captionDuplicato, ui::MB_OK);
}

void TfrmDefuntiDettaglio::btnUnivocoClick() {
    const std::string cognome = DBEdit1.text();
    const std::string nome = DBEdit2.text();
    const std::string nascita = DBEdit7.text();
    if (cognome.empty() || nome.empty() || !cemetery::completeDate(nascita) || DBLookupComboBox4.text().empty())
        return;
    if (!defunti().active() || defunti().isEmpty()) return;
    db::Query altri(&form_DB->Connessione);
    altri.sql.setText("select Id from Defunti where Id <> " + idDefunto() +
                      " and Cognome = :cognome and Nome = :nome and DataNascita = #" + DataPerSql(nascita) +
                      "# and LuogoNascita_Id = :luogo");
    altri.bind("cognome", cognome).bind("nome", nome);
    altri.bind("luogo", defunti().fieldByName("LuogoNascita_Id").asLargeInt());
    altri.open();
    if (altri.isEmpty()) return;
    application().messageBox("Attenzione il defunto " + cognome + " " + nome + " nato a:" +
                                 defunti().fieldByName("LuogoNascita").asString() + " il " + nascita +
                                 " è già presente in altri " + std::to_string(altri.recordCount()) + " Record.",
                             captionDuplicato, ui::MB_OK);
}

void TfrmDefuntiDettaglio::mostraFoto() {
    Image1.picture.clear();
    if (!defunti().active() || defunti().isEmpty() || defunti().fieldByName("Immagine").asString().empty()) return;
    const std::string file = fileFoto();
    if (esiste(file)) {
        try {
            Image1.picture.loadFromFile(file);
            return;
        } catch (const std::runtime_error&) {
        }
    }
    // Browsing the list moves the row under a closed card: only an open card tells.
    if (visible()) application().messageBox("Attenzione", "L'immagine non esiste", ui::MB_OK);
}

void TfrmDefuntiDettaglio::btnPrendiFotoClick() {
    if (OpenPictureDialog1.execute(application()) && !OpenPictureDialog1.settings.fileName.empty()) {
        defunti().edit();
        defunti().fieldByName("Immagine").setAsString(OpenPictureDialog1.settings.fileName);
        modified = true;
    }
    mostraFoto();
}

void TfrmDefuntiDettaglio::Image1DblClick() {
    if (!defunti().active() || defunti().isEmpty() || defunti().fieldByName("Immagine").asString().empty()) return;
    const std::string file = fileFoto();
    if (!esiste(file)) return;
    PercorsoImmagine = file;
    formOffering<PictureViewer>(application(), "frmImmagine").showPicture(file);
}

void TfrmDefuntiDettaglio::spdStampaClick() {
    if (!defunti().active() || defunti().isEmpty()) return;
    CodiceStampa = 102;
    form_DB->Button2Click();
}
