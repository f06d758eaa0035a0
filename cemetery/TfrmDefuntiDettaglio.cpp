/*
 * Runs the deceased's card on the current row of TableDefunti: editing, duplicate warnings, photo
 * and print. The constructor binds the fields and hands salvataggio its steps: controlliSuperati
 * as the check, preparaSalvataggio before the post, dopoSalvataggio after the save. Two flags
 * steer a save: NominativoModificato has the display names worked out again, and
 * DefuntoDaContratto, raised by the contract card, has the record linked to the current contract.
 * The duplicate searches run on leaving a field and only warn, without stopping the save.
 */
#include "cemetery/TfrmDefuntiDettaglio.h"

#include <filesystem>
#include <stdexcept>
#include <string>

#include "cemetery/deceased_rules.h"
#include "documents/field_spec.h"
#include "documents/header_checks.h"
#include "platform/os/datetime.h"
#include "platform/os/format.h"
#include "registries/colour_names.h"
#include "shared/form_services.h"
#include "shared/record_persistence.h"

TfrmDefuntiDettaglio* frmDefuntiDettaglio = nullptr;

namespace {

db::Query& defunti() { return form_DB->TableDefunti; }

long long idDefunto() { return defunti().fieldByName("Id").asLargeInt(); }

const char* const captionDuplicato = "Attenzione si è caricato un defunto già presente in archivio";

// The file of the current row's photo; empty when it has none.
std::string fileFoto() {
    if (!defunti().active() || defunti().isEmpty()) return {};
    return cemetery::photoFile(defunti().fieldByName("Immagine").asString(), RadiceDisco);
}

// The overload with an error code makes a path that cannot be reached answer false instead of
// throwing; an empty name is false as well.
bool esiste(const std::string& file) {
    std::error_code errore;
    return !file.empty() && std::filesystem::is_regular_file(file, errore);
}

}  // namespace

TfrmDefuntiDettaglio::TfrmDefuntiDettaglio(ui::Application& app)
    : ui::Form(app, "frmDefuntiDettaglio"),
      salvataggio(*this, ToolBar1,
                  {.query = defunti(),
                   .body = &PageControl1,
                   .check = [this] { return controlliSuperati(); },
                   .beforeShow =
                       [this] {
                           PageControl1.setActivePageIndex(0);
                           // The colour box is bound to no field, so its colour is loaded here at
                           // each showing and written back in preparaSalvataggio.
                           mostraColore();
                       },
                   .beforePost = [this] { preparaSalvataggio(); },
                   .afterSave = [this] { dopoSalvataggio(); },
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

    // A lookup's choice marks the card modified (the category brings its colour, a municipality its name),
    // Backspace or Delete empties it; beside the category and the municipalities, their card and a new one.
    using sales::Ricerca;
    const Ricerca categoria{"Categoria_ID", &form_DB->SourceCategoriaDefunti, "ID", "Descrizione",
                            {{"ColoreCategoria", "ColoreCategoria"}}, &SpeedButton1, "frmCategorieDefuntiDettaglio",
                            &SpeedButton2, "frmGrigliaCategorieDefunti", true};
    const Ricerca area{"Area_Id", &form_DB->SourceAreeCimitero, "Id", "Descrizione"};
    const Ricerca paeseNascita{"IdPaese_Nascita", &form_DB->SourceNazioni, "SIGLA", "DENOMINAZ"};
    // The pair gives the deceased's field and the lookup column copied into it: choosing a
    // municipality stores its Id in LuogoNascita_Id and its Comune as text in LuogoNascita.
    // Countries and area store the key alone.
    const Ricerca luogoNascita{"LuogoNascita_Id", &form_DB->Source8, "Id", "Comune", {{"LuogoNascita", "Comune"}},
                               &SpeedButton3, "frmComuniDett", &SpeedButton4, "frmGrigliaComuni"};
    const Ricerca paeseMorte{"IdPaese_Morte", &form_DB->SourceNazioni, "SIGLA", "DENOMINAZ"};
    const Ricerca luogoMorte{"LuogoMorte_id", &form_DB->Source8, "Id", "Comune", {{"LuogoMorte", "Comune"}},
                             &SpeedButton5, "frmComuniDett", &SpeedButton6, "frmGrigliaComuni"};
    sales::CollegaCampi(*this, form_DB->SourceDefunti,
                        {{&Label1, {&DBEdit1, "Cognome"}},
                         {&Label2, {&DBEdit2, "Nome"}},
                         {&Label3, {&DBEdit3, "Codice"}},
                         {&Label4, &DBLookupComboBox1, {"Categoria_ID"}, &categoria},
                         {&Label5, {&DBEdit4, "Posizione"}},
                         {&Label6, {&DBEdit5, "CodFiscale"}},
                         {&Label7, {&DBEdit6, "Note"}},
                         {&Label8, {&DBComboBox1, "Sesso"}, {"Sesso"}},
                         {&Label9, &DBLookupComboBox2, {"Area_Id"}, &area},
                         {&Label10, &ColorBox1},
                         {&Label11, &DBLookupComboBox3, {"IdPaese_Nascita"}, &paeseNascita},
                         {&Label12, &DBLookupComboBox4, {"LuogoNascita_Id", "LuogoNascita"}, &luogoNascita},
                         {&Label13, {&DBEdit7, "DataNascita"}},
                         {&Label14, &DBLookupComboBox5, {"IdPaese_Morte"}, &paeseMorte},
                         {&Label15, &DBLookupComboBox6, {"LuogoMorte_id", "LuogoMorte"}, &luogoMorte},
                         {&Label16, {&DBEdit8, "DataMorte"}},
                         {&Label17, {&DBEdit9, "Immagine"}}});
    GroupBox1.color = ui::clSkyBlue;
    GroupBox2.color = ui::clSilver;
    // The two groups at the foot of the page, birth above death.
    for (ui::GroupBox* g : {&GroupBox1, &GroupBox2}) g->align = ui::Align::Bottom;
    // Among controls aligned to the bottom the order of the children decides the stacking, and
    // joining the page again moves GroupBox1 in that order.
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
    // The two buttons are hidden, yet their work still runs from the events wired below: leaving a
    // field starts the duplicate search, a change of file name shows the photo.
    btnUnivoco.setVisible(false);
    btnImmagine.setVisible(false);

    DBComboBox1.style = ui::ComboStyle::DropDownList;
    for (const char* sesso : {"M", "F"}) DBComboBox1.addItem(sesso);
    DBComboBox1.onClick = [this] { modified = true; };
    registries::nameStandardColours(ColorBox1);
    ColorBox1.setSelected(ui::clWhite);
    ColorBox1.onClick = ColorBox1.onChange = [this] {
        if (defunti().active() && !defunti().isEmpty()) modified = true;
    };

    // A left click marks the card modified; in the fields of the display names, and typing there, the names too.
    for (ui::DBEdit* d : {&DBEdit1, &DBEdit2, &DBEdit3, &DBEdit4, &DBEdit5, &DBEdit6, &DBEdit7, &DBEdit8, &DBEdit9}) {
        // These are the four fields deceasedNames works from in preparaSalvataggio; a field added
        // there has to be added here too, or editing it alone would leave the stored names as they
        // were.
        const bool nome = d == &DBEdit1 || d == &DBEdit2 || d == &DBEdit5 || d == &DBEdit7;
        if (nome) d->onKeyPress = [this](char32_t&) { NominativoModificato = true; };
        d->onMouseDown = [this, nome](ui::MouseButton button, ui::ShiftState, int, int) {
            if (button != ui::MouseButton::Left) return;
            NominativoModificato = NominativoModificato || nome;
            modified = true;
        };
    }
    DBEdit5.onExit = [this] { DBEdit5Exit(); };
    // The duplicate search needs these four, and they can be filled in any order, so leaving each
    // one tries again.
    for (ui::Control* c : std::initializer_list<ui::Control*>{&DBEdit1, &DBEdit2, &DBEdit7, &DBLookupComboBox4})
        c->onExit = [this] { btnUnivocoClick(); };
    btnUnivoco.onClick = [this] { btnUnivocoClick(); };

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

// A stored number of 1 or more is used as the colour itself, 255 becoming colour 255; 0, a
// negative number or a closed table gives white.
void TfrmDefuntiDettaglio::mostraColore() {
    const int colore = defunti().active() ? defunti().fieldByName("NumeroColore").asInteger() : 0;
    ColorBox1.setSelected(colore >= 1 ? static_cast<ui::Color>(colore) : ui::clWhite);
}

// Stops at the first empty field, surname before name, and returns false to refuse the save. The
// page is changed before setFocus because a control on a hidden page cannot take the focus.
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

// The colour is written at each save, the two names only when a field they come from was touched,
// so otherwise the stored ones remain. The link comes last because collegaAlContratto copies
// NominativoVisualizzato, which has to be up to date by then.
void TfrmDefuntiDettaglio::preparaSalvataggio() {
    db::Query& defunto = defunti();
    defunto.edit();
    defunto.fieldByName("NumeroColore").setAsInteger(static_cast<int>(ColorBox1.selected()));
    if (NominativoModificato) {
        const cemetery::DeceasedNames nomi =
            cemetery::deceasedNames(DBEdit1.text(), DBEdit2.text(), DBEdit5.text(), DBEdit7.text());
        defunto.fieldByName("NominativoDocumenti").setAsString(nomi.documenti);
        defunto.fieldByName("NominativoVisualizzato").setAsString(nomi.visualizzato);
    }
    if (DefuntoDaContratto) collegaAlContratto();
}

// DefuntoDaContratto is lowered before the test on legami, so that even with that query closed the
// next deceased saved is not linked to the contract.
void TfrmDefuntiDettaglio::dopoSalvataggio() {
    NominativoModificato = false;
    if (!DefuntoDaContratto) return;
    DefuntoDaContratto = false;
    db::Query& legami = form_DB->TableContrattiDefunti;
    if (!legami.active()) return;
    // The link was posted through another query, so this one has to read again before it can stand
    // on the new row.
    legami.requery();
    legami.locate("Defunto_ID", db::Value(defunti().fieldByName("Id").asLargeInt()));
}

// The link goes to the contract the header query stands on, so that query must not move while the
// card is open; with no contract nothing is written. This runs before the deceased's own post, so
// the Id must already be in the record.
void TfrmDefuntiDettaglio::collegaAlContratto() {
    db::Query& contratti = form_DB->TableContrattiTestata;
    if (!contratti.active() || contratti.isEmpty()) return;
    db::Query legame(&form_DB->Connessione);
    // Selecting on IdX = 0 gives a result with the table's columns to append to, without loading
    // the existing links.
    legame.sql.setText("select * from ContrattiDefunti where IdX = 0");
    legame.open();
    legame.append();
    legame.fieldByName("Testata_ID").setValue(contratti.fieldByName("ID").value());
    legame.fieldByName("Defunto_ID").setValue(defunti().fieldByName("Id").value());
    legame.fieldByName("Defunto").setValue(defunti().fieldByName("NominativoVisualizzato").value());
    legame.post();
}

// An empty code is skipped, as it says nothing about a duplicate. The search leaves out this
// record's Id, so the count is of the others: with the code here and on two more records, the
// message says 2.
void TfrmDefuntiDettaglio::DBEdit5Exit() {
    const std::string codice = DBEdit5.text();
    if (codice.empty() || !defunti().active() || defunti().isEmpty()) return;
    db::Query altri(&form_DB->Connessione);
    altri.sql.setText("select CodFiscale from Defunti where Id <> :defunto and CodFiscale = :codice");
    altri.bind("defunto", idDefunto()).bind("codice", codice);
    altri.open();
    if (altri.isEmpty()) return;
    application().messageBox("Attenzione il codice fiscale" + altri.fieldByName("CodFiscale").asString() +
                                 " è già presente in altri " + std::to_string(altri.recordCount()) + " Record.",
                             captionDuplicato, ui::MB_OK);
}

// Looks for other records with the same surname, name, birth date and birthplace. It is called on
// leaving each of those fields, so it returns quietly until the four are filled in and the date is
// complete.
void TfrmDefuntiDettaglio::btnUnivocoClick() {
    const std::string cognome = DBEdit1.text();
    const std::string nome = DBEdit2.text();
    const std::string nascita = DBEdit7.text();
    if (cognome.empty() || nome.empty() || !cemetery::completeDate(nascita) || DBLookupComboBox4.text().empty())
        return;
    if (!defunti().active() || defunti().isEmpty()) return;
    db::Query altri(&form_DB->Connessione);
    altri.sql.setText("select Id from Defunti where Id <> :defunto and Cognome = :cognome and Nome = :nome and "
                      "DataNascita = :nascita and LuogoNascita_Id = :luogo");
    altri.bind("defunto", idDefunto()).bind("cognome", cognome).bind("nome", nome);
    // The completeDate test above must stay ahead of this line, which dereferences the parsed
    // date.
    altri.bind("nascita", os::dateOf(*os::strToDate(nascita)));
    altri.bind("luogo", defunti().fieldByName("LuogoNascita_Id").asLargeInt());
    altri.open();
    if (altri.isEmpty()) return;
    application().messageBox("Attenzione il defunto " + cognome + " " + nome + " nato a:" +
                                 defunti().fieldByName("LuogoNascita").asString() + " il " + nascita +
                                 " è già presente in altri " + std::to_string(altri.recordCount()) + " Record.",
                             captionDuplicato, ui::MB_OK);
}

// The picture is cleared first, so that the previous row's photo does not stay on a row with none.
// An empty file name gives no message; a missing file and one that fails to load end in the same
// one.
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

// A missing file ends quietly here, since mostraFoto is where it is reported. The path is stored
// in PercorsoImmagine before the viewer is called.
void TfrmDefuntiDettaglio::Image1DblClick() {
    if (!defunti().active() || defunti().isEmpty() || defunti().fieldByName("Immagine").asString().empty()) return;
    const std::string file = fileFoto();
    if (!esiste(file)) return;
    PercorsoImmagine = file;
    formOffering<PictureViewer>(application(), "frmImmagine").showPicture(file);
}

// With no current row the button does nothing.
void TfrmDefuntiDettaglio::spdStampaClick() {
    if (!defunti().active() || defunti().isEmpty()) return;
    sales::StampaCodice(102);
}
