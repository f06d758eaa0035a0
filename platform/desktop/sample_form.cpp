/*
 * Fills a form with fixed Italian sample data, so that its controls have something to draw. The
 * controls are members of the form and already exist when the constructor body starts; the body
 * goes on to set their layout, links and contents. The logo is drawn in memory and handed over as
 * PNG bytes, so no picture file is needed at run time.
 */
#include "platform/desktop/sample_form.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

namespace desktop {

namespace {

// A small logo drawn and encoded as PNG, as a picture file would hold it.
std::vector<unsigned char> logo() {
    QImage image(96, 64, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the fill has to come before the text.
    image.fill(QColor(0x1F, 0x4E, 0x79));
    QPainter p(&image);
    p.setPen(Qt::white);
    p.setFont(QFont(p.font().family(), 14, QFont::Bold));
    p.drawText(image.rect(), Qt::AlignCenter, "Logo");
    // The painter must let go of the image before it is encoded below.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return {bytes.begin(), bytes.end()};
}

}  // namespace

SampleForm::SampleForm(ui::Application& app) : ui::Form(app, "frmEsempio") {
    setCaption("Scheda cliente");
    clientWidth = 820;
    clientHeight = 600;
    mainMenu = &MainMenu1;
    // Designated initialisers have to keep the order in which the fields are declared.
    conventions = {.focusColour = true, .arrowKeys = true};

    StatusBar1.panels = {{"Pronto", 200}, {"Record 1 di 3", 150}};
    pnlPulsanti.align = ui::Align::Bottom;
    pnlPulsanti.bounds.height = 44;
    pnlPulsanti.bevelOuter = ui::Bevel::None;
    btnOk.modalResult = ui::mrOk;
    btnAnnulla.modalResult = ui::mrCancel;

    pgcSchede.align = ui::Align::Client;
    pgcSchede.setActivePage(&tabDati);

    lblNome.focusControl = &txtNome;
    lblPassword.focusControl = &txtPassword;
    lblImporto.focusControl = &txtImporto;
    lblData.focusControl = &mskData;
    lblNascita.focusControl = &dtpNascita;
    lblProvincia.focusControl = &cboProvincia;
    lblColore.focusControl = &clbColore;
    lblNote.focusControl = &memNote;
    // The group box starts with 400 of the form's 820 client width; pnlDestra, aligned to Client
    // further down, is meant for the rest of the page.
    grpAnagrafica.align = ui::Align::Left;
    grpAnagrafica.bounds.width = 400;
    txtPassword.passwordChar = '*';
    txtImporto.numeric = true;
    txtImporto.alignment = ui::TextAlign::Right;
    mskData.setText("21/12/2026");
    // 14/05/1970 becomes serial 25702, the number of days since 30/12/1899.
    dtpNascita.setDateTime(os::encodeDate(1970, 5, 14));
    cboProvincia.setItems({"Bologna", "Ferrara", "Modena", "Parma"});
    cboProvincia.style = ui::ComboStyle::DropDownList;
    // The index counts from 0 in the items set above, so this picks Bologna.
    cboProvincia.setItemIndex(0);
    clbColore.setSelected(ui::clSkyBlue);
    chkAttivo.setChecked(true);
    rdbPrivato.setChecked(true);
    rdgPagamento.setItems({"Contanti", "Bonifico", "Ri.Ba."});
    rdgPagamento.columns = 3;
    rdgPagamento.setItemIndex(1);
    memNote.setLines({"Cliente dal 2019.", "Preferisce essere contattato al mattino."});
    memNote.popupMenu = &PopupMenu1;

    pnlDestra.align = ui::Align::Client;
    pnlDestra.bevelOuter = ui::Bevel::None;
    grdMovimenti.setColCount(4);
    grdMovimenti.setRowCount(4);
    grdMovimenti.colWidths = {80, 150, 80, 60};
    grdMovimenti.rowSelect = true;
    const char* rows[][4] = {{"Data", "Descrizione", "Importo", "Stato"},
                             {"02/12/2026", "Fattura n. 118", "1.250,00", "Pagata"},
                             {"09/12/2026", "Nota di credito n. 7", "-120,00", "Aperta"},
                             {"16/12/2026", "Fattura n. 131", "845,50", "Aperta"}};
    // The array is indexed row first but setCell takes the column first: rows[1][2], "1.250,00",
    // goes to column 2 of row 1. Row 0 holds the headings. Both limits must match the array and
    // the grid's counts.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) grdMovimenti.setCell(c, r, rows[r][c]);
    imgLogo.picture.loadFromBytes(logo());
    lstCategorie.setItems({"Privati", "Aziende", "Enti pubblici"});
    lstCategorie.setItemIndex(1);

    clbModuli.setItems({"Anagrafiche", "Fatturazione", "Contabilità", "Scadenzario"});
    clbModuli.setChecked(0, true);
    // Modules 0 and 1 are ticked and the other two left alone, so the list shows both states.
    clbModuli.setChecked(1, true);
    redTesto.setText("Testo formattato della scheda.");
}

}  // namespace desktop
