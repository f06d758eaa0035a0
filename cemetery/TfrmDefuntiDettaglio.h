#pragma once
// The card of one deceased person: the current row of the deceased query, with the photo and the record sheet.

#include "platform/ui/application.h"
#include "platform/ui/controls.h"
#include "platform/ui/db_controls.h"
#include "shared/Tform_DB.h"
#include "shared/list_card.h"

class TfrmDefuntiDettaglio : public ui::Form {
public:
    explicit TfrmDefuntiDettaglio(ui::Application& app);

    listcard::CardToolBar ToolBar1{this};
    ui::SpeedButton spdStampa{&ToolBar1, "spdStampa", "Stampa scheda"};
    ui::StatusBar StatusBar1{this, "StatusBar1"};
    ui::PageControl PageControl1{this, "PageControl1"};
    ui::TabSheet TabSheet1{&PageControl1, "TabSheet1", "  Defunto  "};
    ui::TabSheet TabSheet2{&PageControl1, "TabSheet2", "  Foto  "};

    ui::Label Label1{&TabSheet1, "Label1", "Cognome"};
    ui::DBEdit DBEdit1{&TabSheet1, "DBEdit1"};
    ui::Label Label2{&TabSheet1, "Label2", "Nome"};
    ui::DBEdit DBEdit2{&TabSheet1, "DBEdit2"};
    ui::Label Label3{&TabSheet1, "Label3", "Codice"};
    ui::DBEdit DBEdit3{&TabSheet1, "DBEdit3"};
    ui::Label Label4{&TabSheet1, "Label4", "Categoria"};
    ui::DBLookupComboBox DBLookupComboBox1{&TabSheet1, "DBLookupComboBox1"};
    ui::SpeedButton SpeedButton1{&TabSheet1, "SpeedButton1", "..."};
    ui::SpeedButton SpeedButton2{&TabSheet1, "SpeedButton2", "+"};
    ui::Label Label5{&TabSheet1, "Label5", "Posizione"};
    ui::DBEdit DBEdit4{&TabSheet1, "DBEdit4"};
    ui::Label Label6{&TabSheet1, "Label6", "Codice Fiscale"};
    ui::DBEdit DBEdit5{&TabSheet1, "DBEdit5"};
    ui::Label Label7{&TabSheet1, "Label7", "Note"};
    ui::DBEdit DBEdit6{&TabSheet1, "DBEdit6"};
    ui::Label Label8{&TabSheet1, "Label8", "Sesso"};
    ui::DBComboBox DBComboBox1{&TabSheet1, "DBComboBox1"};
    ui::Label Label9{&TabSheet1, "Label9", "Area cimitero"};
    ui::DBLookupComboBox DBLookupComboBox2{&TabSheet1, "DBLookupComboBox2"};
    ui::Label Label10{&TabSheet1, "Label10", "Colore visualizzazione"};
    ui::ColorBox ColorBox1{&TabSheet1, "ColorBox1"};
    ui::GroupBox GroupBox1{&TabSheet1, "GroupBox1", "Nascita"};
    ui::Label Label11{&GroupBox1, "Label11", "Nazione"};
    ui::DBLookupComboBox DBLookupComboBox3{&GroupBox1, "DBLookupComboBox3"};
    ui::Label Label12{&GroupBox1, "Label12", "Comune"};
    ui::DBLookupComboBox DBLookupComboBox4{&GroupBox1, "DBLookupComboBox4"};
    ui::SpeedButton SpeedButton3{&GroupBox1, "SpeedButton3", "..."};
    ui::SpeedButton SpeedButton4{&GroupBox1, "SpeedButton4", "+"};
    ui::Label Label13{&GroupBox1, "Label13", "Data"};
    ui::DBEdit DBEdit7{&GroupBox1, "DBEdit7"};
    ui::GroupBox GroupBox2{&TabSheet1, "GroupBox2", "Morte"};
    ui::Label Label14{&GroupBox2, "Label14", "Nazione"};
    ui::DBLookupComboBox DBLookupComboBox5{&GroupBox2, "DBLookupComboBox5"};
    ui::Label Label15{&GroupBox2, "Label15", "Comune"};
    ui::DBLookupComboBox DBLookupComboBox6{&GroupBox2, "DBLookupComboBox6"};
    ui::SpeedButton SpeedButton5{&GroupBox2, "SpeedButton5", "..."};
    ui::SpeedButton SpeedButton6{&GroupBox2, "SpeedButton6", "+"};
    ui::Label Label16{&GroupBox2, "Label16", "Data"};
    ui::DBEdit DBEdit8{&GroupBox2, "DBEdit8"};
    ui::Button btnUnivoco{&TabSheet1, "btnUnivoco", "Verifica univoco"};

    ui::Label Label17{&TabSheet2, "Label17", "Percorso"};
    ui::DBEdit DBEdit9{&TabSheet2, "DBEdit9"};
    ui::Button btnPrendiFoto{&TabSheet2, "btnPrendiFoto", "Prendi Foto"};
    ui::Button btnImmagine{&TabSheet2, "btnImmagine", "Immagine"};
    ui::Image Image1{&TabSheet2, "Image1"};
    PictureDialog OpenPictureDialog1;

    // Salva, Indietro, Annulla; `salvataggio.failed` is the save-failed mark, the form's `modified` the modified
    // mark.
    listcard::CardSaving salvataggio;
    // A name field was typed into: the save builds the two display names again.
    bool NominativoModificato = false;

    // The colour box on the current row's colour (white when it has none).
    void mostraColore();
    // Leaving the tax code: the warning when other deceased have it.
    void DBEdit5Exit();
    // "Verifica univoco": the warning when another deceased has the surname, name, birth date and birthplace.
    void btnUnivocoClick();
    // The photo of the current row in the picture; the message when its file is missing and the card is open.
    void mostraFoto();
    void btnPrendiFotoClick();
    // The photo in the picture viewer.
    void Image1DblClick();
    // The record sheet of the current deceased.
    void spdStampaClick();

private:
    bool controlliSuperati();
    // The colour, the display names when typed into and the link to the contract that asked for the deceased.
    void preparaSalvataggio();
    // The contract's deceased read again on the new one.
    void dopoSalvataggio();
    void collegaAlContratto();
};

extern TfrmDefuntiDettaglio* frmDefuntiDettaglio;
// Set by the contract card before it asks the deceased list for a new deceased: the save links it to the
// contract that is current in TableContrattiTestata.
inline bool DefuntoDaContratto = false;
