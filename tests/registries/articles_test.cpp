// The article list, picker and card as a user drives them.
#include <gtest/gtest.h>

#include "platform/os/datetime.h"
#include "registries/TForm2.h"
#include "registries/TForm3.h"
#include "registries/TfrmCategoriePrezziarDett.h"
#include "registries/TfrmRepartiDett.h"
#include "registry_forms_fixture.h"

namespace {

using ui::test::click;
using ui::test::type;

// Goes in as the third argument of expectMessage, where other tests put "Messaggio di errore": it
// is the title of the duplicate warning. The code and the count are in the message text.
const char* const kDuplicato = "Attenzione si è caricato un articolo già presente in archivio";

// Fixture for the article forms. A test registers what the user will do on a modal form with
// onCard, onList or inRegister, then triggers the opening, and the script runs while that form is
// shown. Results are read in two ways: listed() gives the rows Table1 currently shows,
// storedArticles() and storedValue() query the archive again.
class Articles : public RegistryFormsTest {
protected:
    // The order of the inserts fixes the ids that the tests compare with: Rose rosse 1, Lapide in
    // marmo 2, Vaso vecchio 3; Fiori 1, Lapidi 2; Marmi 1, Vivai 2. Reordering the rows or putting
    // one in front breaks expectations such as "where id = 1".
    Articles() {
        // This is the standard rate a new article is expected to start from, shown on the card as
        // "Iva 22%".
        sql("update opzioni set Iva_Id = 1, AliquotaIva = 22");
        sql("insert into PrezziarCategorie (Descrizione) values ('Fiori'), ('Lapidi')");
        sql("insert into Reparti (Descrizione) values ('Marmi'), ('Vivai')");
        // The prices agree with the rate: 10 x 1.22 = 12.2, 500 x 1.22 = 610, 5 x 1.22 = 6.1. V1
        // is the cancelled article, so lists with and without cancelled rows differ by exactly
        // that one, and the doubled apostrophe stores the note as l'ultima.
        sql("insert into prezziar (Codice, Barre, Descrizione, Prezzo, PrezzoCompleto, Sconto, Iva_Id, AliquotaIva, "
            "Reparto, Reparto_id, categoria, categoria_id, Giacenza, Annullato, Note) values "
            "('R1', '800', 'Rose rosse', 10, 12.2, null, 1, 22, 'Vivai', 2, 'Fiori', 1, 40, false, 'l''ultima'), "
            "('L1', '801', 'Lapide in marmo', 500, 610, null, 1, 22, 'Marmi', 1, 'Lapidi', 2, 3, false, ''), "
            "('V1', null, 'Vaso vecchio', 5, 6.1, null, 1, 22, null, null, null, null, 0, true, '')");
        // Opened after the inserts, so the first read already finds the seeded rows.
        for (db::Query* q : {&form_DB->Table1, &form_DB->TableIva, &form_DB->TableReparti,
                             &form_DB->TableCategoriePrezziar, &form_DB->TableOpzioni, &form_DB->Table12,
                             &form_DB->TableContabilitaCercaConti})
            q->open();
    }
    // Writes past the open queries. A test that changes rows this way after the constructor has to
    // requery the table before the forms can show the change.
    void sql(const std::string& text) { form_DB->Connessione.execute(text); }
    // Sets which column identifies an article. A null campo is written as SQL null, while an empty
    // string is stored as an empty name; noCampoUnivoco set to true switches the identification
    // off even when a column is named.
    void setUnique(const char* campo, bool noCampoUnivoco = false) {
        sql(std::string("update ditta set PrezziarCampoUnico = ") + (campo ? "'" + DuplicaApiciTest(campo) + "'" : "null") +
            ", NoCampoUnivoco = " + (noCampoUnivoco ? "true" : "false"));
        // Table12 was opened by the constructor and still holds the earlier setting until it is
        // read again.
        form_DB->Table12.requery();
    }
    // Doubles each apostrophe so that the text arrives in the archive exactly as given: the ''
    // inside "Codice] = '' or 1=1 --" is sent as four apostrophes and stored as two.
    static std::string DuplicaApiciTest(std::string text) {
        std::string out;
        for (char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
        return out;
    }
    // Follows the filter and the order Table1 has at that moment, so it tells what the user sees
    // and not what exists.
    std::vector<std::string> listed() { return column(form_DB->Table1, "Descrizione"); }
    // A query of its own, untouched by the filter of the list: cancelled articles are counted here
    // too, which makes 3 the starting size.
    std::vector<std::string> storedArticles() {
        return stored("select * from prezziar order by Descrizione", "Descrizione");
    }
    // The query has to name its column v and should match one row: the first is returned, and
    // at(0) throws when there is none, which fails the test. The value comes back as text, with a
    // decimal comma as in "9,88".
    std::string storedValue(const std::string& sqlText) { return stored(sqlText, "v").at(0); }
    // Must be called before the click that shows the card, since that click returns after the card
    // has closed. The cast relies on "Form3" being the name of a TForm3. The action is copied, but
    // what it captures by reference has to live until the card is closed.
    void onCard(std::function<void(TForm3&)> action) {
        backEnd.onModal("Form3", [action](ui::Form& f) { action(static_cast<TForm3&>(f)); });
    }
    void onList(std::function<void(TForm2&)> action) {
        backEnd.onModal("Form2", [action](ui::Form& f) { action(static_cast<TForm2&>(f)); });
    }
    // The register, as the main window opens it; the list is left at the end of the action.
    void inRegister(std::function<void(TForm2&)> action) {
        // The script of the list ends with Indietro, so an action passed here must leave the list
        // open. An action that clicks Avanti or Aggiungi runs the card's script inside it, and
        // comes back here once the card is closed.
        onList([action](TForm2& f) {
            action(f);
            click(f.spdIndietro);
        });
        // Comes after onList because opening the register runs the script straight away.
        Form2->apriGestione();
    }
    // Moves the cursor of Table1, which decides the article that Avanti, Copia and Elimina work
    // on. The function returns void because ASSERT_TRUE requires it; a failed assertion leaves
    // this helper and not its caller.
    void locate(const std::string& descrizione) {
        ASSERT_TRUE(form_DB->Table1.locate("Descrizione", db::Value(descrizione)));
    }
};

// Looks at the forms without opening them, so the values are those they have at rest, outside the
// register and outside a choice.
TEST_F(Articles, ListAndCardLookAsDesigned) {
    auto& list = *Form2;
    EXPECT_EQ(list.caption(), "Articoli");
    EXPECT_EQ(list.helpContext, 1100);
    std::vector<std::string> buttons;
    // The captions are collected in the order of the toolbar's children, so a button that changes
    // place fails the comparison as much as one that changes its text.
    for (ui::Control* c : list.ToolBar1.children()) buttons.push_back(static_cast<ui::SpeedButton*>(c)->caption());
    EXPECT_EQ(buttons, (std::vector<std::string>{"Aiuto", "Ricarica", "Copia", "Indietro", "Elimina", "Aggiungi",
                                                 "Avanti"}));
    // Changing articles is off by default; the next test shows the same three buttons enabled
    // while the register is open.
    for (ui::SpeedButton* b : {&list.spdCopia, &list.spdElimina, &list.spdInserisci}) EXPECT_FALSE(b->enabled());
    EXPECT_EQ(list.spdCopia.hint, "effettua una copia del record attualmente selezionato....");
    std::vector<std::string> columns;
    // Field and title are joined so that one comparison covers the order of the columns, the field
    // behind each and its heading: PrezzoCompleto, for instance, has to appear as "Prezzo Ivato".
    for (const ui::GridColumn& c : list.DBGrid1.shownColumns()) columns.push_back(c.fieldName + ":" + c.title);
    EXPECT_EQ(columns, (std::vector<std::string>{"Codice:Codice", "Descrizione:Descrizione", "Prezzo:Val. Unitario",
                                                 "PrezzoCompleto:Prezzo Ivato", "Categoria:Categoria",
                                                 "Reparto:Reparto", "Note:Note"}));
    EXPECT_EQ(list.GroupBox1.caption, "Cerca Per:");
    EXPECT_EQ(list.Label3.caption(), "Categ.");
    EXPECT_EQ(list.Label3.focusControl, &list.Edit10);
    EXPECT_EQ(list.PopupMenu1.layoutName(), "Form2_Griglia");

    auto& card = *Form3;
    EXPECT_EQ(card.caption(), "Articoli");
    EXPECT_EQ(card.helpContext, 1150);
    EXPECT_EQ(card.TabSheet1.caption, "Generale   ");
    EXPECT_EQ(card.TabSheet2.caption, " Altro   ");
    // Not on screen, which is why the price test calls CalcoloClick directly instead of clicking.
    EXPECT_FALSE(card.Calcolo.visible());
    EXPECT_EQ(card.BitBtn1.hint, "Calcola il Valore Unitario");
    EXPECT_EQ(card.SpeedButton15.hint, "Cerca il tipo di Conto");
}

// GestioneArticoli, the three buttons and the filter of Table1 change together: apriGestione
// switches them on for the time the list is open and puts them back when it closes.
TEST_F(Articles, TheRegisterShowsCancelledArticlesAndAllowsChangesOnlyWhileOpen) {
    onList([this](TForm2& f) {
        EXPECT_TRUE(GestioneArticoli);
        for (ui::SpeedButton* b : {&f.spdCopia, &f.spdElimina, &f.spdInserisci}) EXPECT_TRUE(b->enabled());
        // Vaso vecchio is the cancelled article, present here because the register works without
        // the condition on Annullato.
        EXPECT_EQ(listed(), (std::vector<std::string>{"Lapide in marmo", "Rose rosse", "Vaso vecchio"}));
        // A search with every box empty keeps the cancelled articles too.
        click(f.BitBtn2);
        EXPECT_EQ(form_DB->Table1.filter(), "");
        // The search adds an asterisk to the text of a box, as "r" becoming 'r*' in the picker
        // test shows, so a typed one must not be followed by another.
        type(f.Edit2, "Vas*");
        click(f.BitBtn2);
        EXPECT_EQ(form_DB->Table1.filter(), "Descrizione like 'Vas*'");  // no second asterisk
        EXPECT_EQ(listed(), (std::vector<std::string>{"Vaso vecchio"}));
        click(f.spdIndietro);
    });
    Form2->apriGestione();
    EXPECT_FALSE(GestioneArticoli);
    for (ui::SpeedButton* b : {&Form2->spdCopia, &Form2->spdElimina, &Form2->spdInserisci}) EXPECT_FALSE(b->enabled());
    // The search for "Vas*" was still in force when the list closed. It has to give way to the
    // condition on cancelled rows, otherwise whoever uses Table1 next would get the leftovers of
    // the register.
    EXPECT_EQ(form_DB->Table1.filter(), "Annullato = 0");
    EXPECT_EQ(listed(), (std::vector<std::string>{"Lapide in marmo", "Rose rosse"}));
}

// The picker hands its result over in the global WhereArticoliScelti, as a condition on the ids,
// and its return value says whether something was chosen.
TEST_F(Articles, ThePickerNamesTheChosenRowsOrTheOneUnderTheCursor) {
    // The old value has to be replaced: were the new choice added to it, the comparison with
    // "where id = 1" would fail.
    WhereArticoliScelti = "where id = 99";  // a choice of an earlier document
    onList([this](TForm2& f) {
        EXPECT_EQ(listed(), (std::vector<std::string>{"Lapide in marmo", "Rose rosse"}));
        // The base filter first, the cancelled rows' condition last.
        type(f.Edit2, "r");
        type(f.Edit1, "R");
        // Enter in a search box works like the search button and leaves the focus in that box.
        ui::test::pressKey(f.Edit1, ui::Key::Enter);
        // The condition on cancelled rows stands twice because the caller's base filter happens to
        // be the same one: first the base, then the boxes, Descrizione before Codice, then the
        // condition of the search itself.
        EXPECT_EQ(form_DB->Table1.filter(),
                  "annullato = false and Descrizione like 'r*' and Codice like 'R*' and annullato = false");
        EXPECT_EQ(f.activeControl(), &f.Edit1);
        // Clears the search but keeps the base filter the caller passed in.
        click(f.BitBtn3);
        EXPECT_EQ(form_DB->Table1.filter(), "annullato = false");
        // Nothing marked: the row under the cursor.
        ui::test::clickRow(f.DBGrid1, 2);
        f.DBGrid1.clearSelection();
        click(f.spdAvanti);
    });
    EXPECT_TRUE(Form2->scegliArticoli("annullato = false", false));
    EXPECT_EQ(WhereArticoliScelti, "where id = 1");

    onList([](TForm2& f) {
        ui::test::clickRow(f.DBGrid1, 1);
        // With Ctrl the second row joins the first in the selection instead of replacing it.
        ui::test::clickRow(f.DBGrid1, 2, {.ctrl = true});
        click(f.spdAvanti);
    });
    EXPECT_TRUE(Form2->scegliArticoli("annullato = false", false));
    // Lapide in marmo, marked first, has id 2 and Rose rosse has id 1. The text is compared
    // character by character, including the missing space in "id =1", so tidying the way the
    // condition is built would fail here.
    EXPECT_EQ(WhereArticoliScelti, "where id = 2 or id =1");
    EXPECT_EQ(FiltroArticoli, "");

    // Indietro: nothing chosen.
    onList([](TForm2& f) { click(f.spdIndietro); });
    // Closing with Indietro has to be told apart from a choice by both the return value and
    // ArticoloScelto.
    EXPECT_FALSE(Form2->scegliArticoli("annullato = false", false));
    EXPECT_FALSE(ArticoloScelto);
}

// A new article is written to the archive first and then shown. Closing the card checks the
// required fields one after another and stops at the first that is missing, so the order of the
// messages is part of what is tested.
TEST_F(Articles, AggiungiStartsFromTheStandardRateAndIndietroChecksInOrder) {
    onCard([this](TForm3& card) {
        EXPECT_TRUE(card.ToolBar1.spdAnnulla.visible());
        EXPECT_EQ(card.DBLookupComboBox2.text(), "Iva 22%");
        EXPECT_EQ(form_DB->Table1.fieldByName("DataInserimento").asDateTime(), os::today());
        // The three seeded articles and the new one.
        EXPECT_EQ(storedArticles().size(), 4u);  // stored before the card shows it
        // A step fills one more field, names the message for the next gap and the control that
        // should get the focus. What earlier steps typed stays, so each step gets exactly one
        // check further.
        struct Step {
            std::function<void()> fill;
            const char* message;
            ui::Control* focus;
        };
        // The first step fills nothing and meets the check on the price with VAT. The rate does
        // not appear among the gaps because the new article already has it.
        const Step steps[] = {
            {[] {}, "Attenzione manca il Prezzo Ivato", &card.DBEdit6},
            {[&] { type(card.DBEdit6, "61"); }, "Attenzione manca il Valore Unitario", &card.DBEdit3},
            {[&] { type(card.DBEdit3, "50"); }, "Attenzione manca la Descrizione", &card.DBEdit2},
        };
        for (const Step& s : steps) {
            SCOPED_TRACE(s.message);
            s.fill();
            // The answer has to be waiting before the click, because the message comes up during
            // it.
            backEnd.expectMessage(s.message, ui::IDOK, "Messaggio di errore");
            click(card.ToolBar1.spdIndietro);
            EXPECT_TRUE(card.visible());
            // A refused close shows in three places: the card is still visible, failed is set and
            // the focus is on the field to fill.
            EXPECT_TRUE(card.salvataggio.failed);
            EXPECT_EQ(card.activeControl(), s.focus);
        }
        // The description was the last gap, so the next Indietro needs no message and closes the
        // card.
        type(card.DBEdit2, "Vaso nuovo");
        click(card.ToolBar1.spdIndietro);
    });
    inRegister([](TForm2& f) { click(f.spdInserisci); });
    EXPECT_FALSE(Form3->visible());
    // Adding an article also counts as choosing it: the condition names the new row, the fourth id
    // after the three seeded ones.
    EXPECT_EQ(WhereArticoliScelti, "where id = 4");
    // 50 x 1.22 = 61, so the figure typed first and the one worked out on leaving the unit price
    // agree.
    EXPECT_EQ(storedValue("select PrezzoCompleto as v from prezziar where Descrizione = 'Vaso nuovo'"), "61");
    // Leaving the unit price worked the price with VAT out of it.
    EXPECT_EQ(storedValue("select Prezzo as v from prezziar where Descrizione = 'Vaso nuovo'"), "50");
}

// Follows one article through the calculation in both directions. From unit price to price with
// VAT the rate is added and the discount taken off; on the way back only the rate is removed, so
// the two are not the inverse of each other when there is a discount.
TEST_F(Articles, PricesWithVatAndBackWithADiscount) {
    sql("update prezziar set Sconto = 10 where Codice = 'R1'");
    // The discount was written directly to the archive, so the card would still work without it if
    // Table1 were not read again.
    form_DB->Table1.requery();
    onCard([this](TForm3& card) {
        card.DBEdit3.clear();
        type(card.DBEdit3, "10");
        ui::test::focus(card.DBEdit2);  // leaving the unit price
        // 10 x 1.22 = 12.20, less 10% = 10.98.
        EXPECT_EQ(card.DBEdit6.text(), "10,98");
        EXPECT_TRUE(card.modified);
        click(card.BitBtn1);
        // 10.98 / 1.22 = 9.00 and not the 10 the calculation started from.
        EXPECT_EQ(card.DBEdit3.text(), "9,00");  // the discount is not undone
        // Another rate brings its percentage and the price again.
        ui::test::choose(card.DBLookupComboBox2, "Iva 10%");
        EXPECT_EQ(form_DB->Table1.fieldByName("AliquotaIva").asFloat(), 10);
        // It starts from the unit price of 9.00 now on the card: 9 x 1.10 = 9.90, less 10% = 8.91.
        EXPECT_EQ(card.DBEdit6.text(), "8,91");
        // Without a rate nothing is worked out, and the save stops at the rate.
        ui::test::pressKey(card.DBLookupComboBox2, ui::Key::Backspace);
        EXPECT_TRUE(form_DB->Table1.fieldByName("Iva_Id").isNull());
        EXPECT_TRUE(form_DB->Table1.fieldByName("AliquotaIva").isNull());
        card.CalcoloClick();
        // The earlier price stays as it was, neither emptied nor worked out with a rate of zero.
        EXPECT_EQ(card.DBEdit6.text(), "8,91");
        backEnd.expectMessage("Attenzione manca l'IVA", ui::IDOK, "Messaggio di errore");
        click(card.ToolBar1.spdIndietro);
        EXPECT_EQ(card.activeControl(), &card.DBLookupComboBox2);
        // Back from a price with VAT that is not there.
        type(card.DBEdit6, std::string(card.DBEdit6.text().size(), '\b'));
        ui::test::focus(card.DBEdit2);
        backEnd.expectMessage("Attenzione Inserire il Valore Ivato prima di calcolare il valore unitario", ui::IDOK,
                              "Messaggio di avviso");
        click(card.BitBtn1);
        // Choosing a rate works the price with VAT out again and so fills the field just emptied:
        // 9 x 1.22 = 10.98, less 10% = 9.882, stored as 9.88 below. Without it the close would
        // stop at the missing price.
        ui::test::choose(card.DBLookupComboBox2, "Iva 22%");
        click(card.ToolBar1.spdIndietro);
    });
    inRegister([this](TForm2& f) {
        locate("Rose rosse");
        click(f.spdAvanti);
    });
    EXPECT_EQ(storedValue("select PrezzoCompleto as v from prezziar where Codice = 'R1'"), "9,88");
    EXPECT_EQ(storedValue("select Prezzo as v from prezziar where Codice = 'R1'"), "9");
}

// The column that has to be unique is a setting of the company, so the same card is taken through
// four of them in turn: codes, barcodes, names that are no column, and no identifying column. The
// parts share one archive, and the code R2 given in the first is used again in the last.
TEST_F(Articles, TheDuplicateWarningFollowsTheCompanysColumn) {
    // Codes identify the articles: a code is required, and one another article has is warned on leaving it and
    // on saving, which keeps the card open.
    setUnique("Codice");
    onCard([this](TForm3& card) {
        card.DBEdit1.clear();
        backEnd.expectMessage("Attenzione manca il Codice", ui::IDOK, "Messaggio di errore");
        ui::test::rightClick(card.DBEdit1);
        click(card.ToolBar1.spdIndietro);
        type(card.DBEdit1, "L1");
        // Leaving the field speaks of "il codice" and saving of "il campo", so the two warnings
        // need different texts under the same title. The count is 1 because Lapide in marmo is the
        // one other article with L1.
        backEnd.expectMessage("Attenzione il codice L1 è già presente in altri 1 Record.", ui::IDOK, kDuplicato);
        ui::test::focus(card.DBEdit2);
        backEnd.expectMessage("Attenzione il campo L1 è già presente in altri 1 Record.", ui::IDOK, kDuplicato);
        click(card.ToolBar1.spdIndietro);
        EXPECT_TRUE(card.visible());
        click(card.ToolBar1.spdIndietro);  // nothing changed since: still open
        EXPECT_TRUE(card.visible());
        // The warning keeps the card open but does not hold back the row: L1 is already in the
        // archive at this point.
        EXPECT_EQ(storedValue("select Codice as v from prezziar where Descrizione = 'Rose rosse'"), "L1");
        card.DBEdit1.clear();
        // No article has R2, so neither leaving the field nor saving has something to warn about,
        // and the card closes.
        type(card.DBEdit1, "R2");
        click(card.ToolBar1.spdIndietro);
    });
    inRegister([this](TForm2& f) {
        locate("Rose rosse");
        click(f.spdAvanti);
    });
    EXPECT_FALSE(Form3->visible());

    // Barcodes identify them: no code needed, a barcode another article has keeps a new article open.
    setUnique("Barre");
    onCard([this](TForm3& card) {
        // Price with VAT, unit price and description are filled in so that the close gets past the
        // required fields and reaches the check on the barcode. No code is typed, and none is
        // asked for.
        type(card.DBEdit6, "1");
        type(card.DBEdit3, "1");
        type(card.DBEdit2, "Nastro");
        // The barcode is written to the record and not typed, so the warning can come from the
        // save and not from leaving a box. 801 belongs to Lapide in marmo.
        form_DB->Table1.fieldByName("Barre").setAsString("801");
        backEnd.expectMessage("Attenzione il campo 801 è già presente in altri 1 Record.", ui::IDOK, kDuplicato);
        click(card.ToolBar1.spdIndietro);
        EXPECT_TRUE(card.visible());
        // Annulla takes the row of the new article out of the archive again, which the count of 3
        // after the register confirms.
        click(card.ToolBar1.spdAnnulla);
    });
    inRegister([](TForm2& f) { click(f.spdInserisci); });
    EXPECT_EQ(storedArticles().size(), 3u);

    // A setting that names no column, or tries to say more than a name, is no column: nothing is counted.
    for (const char* campo : {"Codice] = '' or 1=1 --", "", "Taglia'; drop table prezziar; --"}) {
        SCOPED_TRACE(campo);
        setUnique(campo);
        onCard([](TForm3& card) {
            // Gives the card a change to save, so that closing it goes through the save.
            type(card.DBEdit9, "x");
            click(card.ToolBar1.spdIndietro);
        });
        inRegister([this](TForm2& f) {
            locate("Lapide in marmo");
            click(f.spdAvanti);
        });
        EXPECT_FALSE(Form3->visible());
    }
    // Without identifying column no code is asked for and nothing is warned.
    setUnique("Codice", true);
    onCard([](TForm3& card) {
        card.DBEdit1.clear();
        // R2 is already the code of Rose rosse. The same duplicate would be warned about if Codice
        // counted, so passing without a message shows that NoCampoUnivoco wins over the column
        // named.
        type(card.DBEdit1, "R2");
        ui::test::focus(card.DBEdit2);
        click(card.ToolBar1.spdIndietro);
    });
    inRegister([this](TForm2& f) {
        locate("Lapide in marmo");
        click(f.spdAvanti);
    });
    EXPECT_EQ(storedArticles().size(), 3u);
}

// The copy is posted before the card opens and the card is closed without touching it, so what is
// read afterwards is what Copia itself wrote.
TEST_F(Articles, CopiaMakesAStoredCopyWithoutTheStock) {
    onCard([](TForm3& card) {
        // Unlike a new article, a copy is not offered Annulla on the card.
        EXPECT_FALSE(card.ToolBar1.spdAnnulla.visible());
        EXPECT_EQ(card.DBEdit2.text(), "Rose rosse(COPIA)");
        click(card.ToolBar1.spdIndietro);
    });
    inRegister([this](TForm2& f) {
        locate("Rose rosse");
        click(f.spdCopia);
    });
    db::Query copia(&form_DB->Connessione);
    // The description is what tells the two rows apart, since the copy keeps the code R1.
    copia.sql.setText("select * from prezziar where Descrizione = 'Rose rosse(COPIA)'");
    copia.open();
    // ASSERT and not EXPECT: without exactly one row the fields read below would mean nothing.
    ASSERT_EQ(copia.recordCount(), 1);
    EXPECT_EQ(copia.fieldByName("Codice").asString(), "R1");
    EXPECT_EQ(copia.fieldByName("Prezzo").asFloat(), 10);
    EXPECT_EQ(copia.fieldByName("categoria_id").asInteger(), 1);
    EXPECT_EQ(copia.fieldByName("Reparto").asString(), "Vivai");
    // The apostrophe in the note has to survive the copying.
    EXPECT_EQ(copia.fieldByName("Note").asString(), "l'ultima");
    EXPECT_EQ(copia.fieldByName("Giacenza").asFloat(), 0);  // the stock stays with the original
    EXPECT_EQ(copia.fieldByName("ContabilitaContoFattureVendita_ID").asInteger(), 0);
    // The original has barcode 800; the copy starts without one.
    EXPECT_TRUE(copia.fieldByName("Barre").isNull());
    EXPECT_EQ(copia.fieldByName("DataInserimento").asDateTime(), os::today());
    // Both rows have the code R1, so the description is needed to read the original, whose stock
    // has to be the same 40 as before.
    EXPECT_EQ(storedValue("select Giacenza as v from prezziar where Codice = 'R1' and Descrizione = 'Rose rosse'"),
              "40");
}

// Covers the three outcomes of Elimina: confirmed but refused because of a reference, declined,
// and confirmed and carried out.
TEST_F(Articles, EliminaIsRefusedWhileADocumentLineUsesTheArticle) {
    sql("insert into fattura (Cliente_ID) values (null)");
    // Articolo_ID 1 is Rose rosse, the first article the fixture inserts. This line is what the
    // refusal names.
    sql("insert into fattdett (NumFatt, Articolo_ID, Descrizione) values (1, 1, 'Rose rosse')");
    const std::string question = "Sei sicuro di voler eliminare l'articolo";
    inRegister([&](TForm2& f) {
        locate("Rose rosse");
        backEnd.expectMessage(question, ui::IDYES, "Messaggio di avviso");
        // Second in the queue: the user confirms first, and the reference is reported after that.
        backEnd.expectMessage(
            "Impossibile eliminare: ci sono ancora righe di fatture che vi fanno riferimento (fattdett.Articolo_ID).");
        click(f.spdElimina);
        EXPECT_EQ(storedArticles().size(), 3u);
        locate("Lapide in marmo");
        backEnd.expectMessage(question, ui::IDNO, "Messaggio di avviso");
        click(f.spdElimina);
        // The refusal by IDNO leaves the cursor on Lapide in marmo, so the second click asks about
        // the same article without another locate.
        backEnd.expectMessage(question, ui::IDYES, "Messaggio di avviso");
        click(f.spdElimina);
    });
    EXPECT_EQ(storedArticles(), (std::vector<std::string>{"Rose rosse", "Vaso vecchio"}));
}

TEST_F(Articles, ContaRecordsTellsTheRowsShown) {
    inRegister([this](TForm2& f) {
        // Three and not two, because the register counts the cancelled article among the rows it
        // shows.
        backEnd.expectMessage("3", ui::IDOK, "Numero dei records");
        f.Contarecords1.userClick();
        // No code begins with "nessuno", so the search leaves the list empty, and the second count
        // must not bring up a message.
        type(f.Edit1, "nessuno");
        click(f.BitBtn2);
        f.Contarecords1.userClick();  // nothing on an empty list
    });
}

TEST_F(Articles, TheCardsButtonsOpenOrAddTheDepartmentAndTheCategoryAndPickAnAccount) {
    // This is only registered here. The account list and the accounts it needs are created further
    // down, before inRegister opens the card and runs it.
    onCard([this](TForm3& card) {
        // A script within a script: the department card opens on top of the article card, and has
        // to be registered before the button is clicked. It is expected to stand on the article's
        // own department.
        backEnd.onModal("frmRepartiDett", [](ui::Form& f) {
            EXPECT_EQ(form_DB->TableReparti.fieldByName("Descrizione").asString(), "Vivai");
            click(static_cast<TfrmRepartiDett&>(f).ToolBar1.spdIndietro);
        });
        click(card.SpeedButton4);
        backEnd.onModal("frmCategoriePrezziarDett", [](ui::Form& f) {
            EXPECT_EQ(form_DB->TableCategoriePrezziar.fieldByName("Descrizione").asString(), "Fiori");
            click(static_cast<TfrmCategoriePrezziarDett&>(f).ToolBar1.spdIndietro);
        });
        click(card.SpeedButton13);
        // A new department, then chosen in the lookup.
        backEnd.onModal("frmRepartiDett", [](ui::Form& f) {
            auto& r = static_cast<TfrmRepartiDett&>(f);
            EXPECT_TRUE(r.ToolBar1.spdAnnulla.visible());
            type(r.DBEdit2, "Ceramiche");
            click(r.ToolBar1.spdIndietro);
        });
        click(card.SpeedButton3);
        EXPECT_EQ(card.DBLookupComboBox5.text(), "Vivai");  // not given to the article
        // Choosing from the lookup writes the name and the id together, both of which are compared
        // at the end.
        ui::test::choose(card.DBLookupComboBox5, "Ceramiche");
        ui::test::choose(card.DBLookupComboBox10, "Lapidi");
        // The sales account from the account list in picker mode.
        card.PageControl1.userSelect(card.TabSheet2);
        backEnd.onModal("frmGrigliaContabilitaConti", [](ui::Form& picker) {
            // The controls of the account list are looked up by name because its class is not
            // included here; the casts rely on Edit3 being an edit box and spdAvanti a speed
            // button.
            ui::test::type(*static_cast<ui::Edit*>(ui::findControl(picker, "Edit3")), "Lap");
            click(*static_cast<ui::SpeedButton*>(ui::findControl(picker, "spdAvanti")));
        });
        click(card.SpeedButton14);
        // This is the account with ID 201, which has the same name as the category chosen above.
        EXPECT_EQ(card.DBLookupComboBox11.text(), "Lapidi");
        card.PageControl1.userSelect(card.TabSheet1);
        click(card.ToolBar1.spdIndietro);
    });
    programForms().create(app, {"frmGrigliaContabilitaConti"});
    // The group comes first because both accounts refer to it by its id.
    sql("insert into ContabilitaRaggruppamenti (Id, Descrizione) values (20, 'Vendite')");
    sql("insert into ContabilitaConti (ID, Descrizione, Raggruppamento_ID) values (200, 'Prestazioni', 20), "
        "(201, 'Lapidi', 20)");
    // The constructor opened this query before the accounts existed; without reading it again they
    // would be missing from what it offers.
    form_DB->TableContabilitaCercaConti.requery();
    inRegister([this](TForm2& f) {
        locate("Rose rosse");
        click(f.spdAvanti);
    });
    EXPECT_EQ(storedValue("select ContabilitaContoFattureVendita_ID as v from prezziar where Codice = 'R1'"), "201");
    EXPECT_EQ(storedValue("select Reparto as v from prezziar where Codice = 'R1'"), "Ceramiche");
    // The new department's id is assigned by the archive, so it is looked up by name instead of
    // being written here as a number.
    EXPECT_EQ(storedValue("select Reparto_id as v from prezziar where Codice = 'R1'"),
              storedValue("select Id as v from Reparti where Descrizione = 'Ceramiche'"));
    EXPECT_EQ(storedValue("select categoria as v from prezziar where Codice = 'R1'"), "Lapidi");
    EXPECT_EQ(storedValue("select categoria_id as v from prezziar where Codice = 'R1'"), "2");
}

// The way a document adds an article: the card opens directly, the register's flag stays off, and
// Annulla removes the row that was posted in advance. No script for the list is registered, as it
// should not appear.
TEST_F(Articles, ADocumentsNewArticleOpensTheCardWithoutTheList) {
    onCard([](TForm3& card) {
        EXPECT_TRUE(card.ToolBar1.spdAnnulla.visible());
        click(card.ToolBar1.spdAnnulla);
    });
    Form2->nuovoArticolo();
    EXPECT_FALSE(GestioneArticoli);
    EXPECT_EQ(storedArticles().size(), 3u);
    EXPECT_FALSE(Form2->visible());
}

}  // namespace
