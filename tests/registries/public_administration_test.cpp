// The office search of the public administrations, from the customer card's "Cerca P.A.", as a user drives it.
#include <gtest/gtest.h>

#include "registries/TfrmClienti.h"
#include "registries/TfrmClientiDett.h"
#include "registries/TfrmTrovaPA.h"
#include "registry_forms_fixture.h"

namespace {

using ui::test::click;
using ui::test::type;

const char* const kAvviso = "Messaggio di avviso";
const char* const kDomandaCarta =
    "Attenzione la ricerca del cliente della pubblica amministrazione potrebbe sovrascrivere i dati di questo "
    "cliente ! Vuoi proseguire ?";
const char* const kDomandaCopia =
    "Posso sovrascrivere i dati della PA scelta con quelli del Cliente ? Vuoi proseguire ?";

// Holds two offices, one customer and one invoice. The tests work two modal forms deep: the onCard
// action runs while the customer card is open, and within it onSearch queues what happens on the
// search form that the card's button opens once its question is answered with yes.
class PublicAdministration : public RegistryFormsTest {
protected:
    PublicAdministration() {
        // Makes the office's name and address longer than the 80 and 60 characters the copy keeps,
        // so the cutting shows.
        const std::string lungo(90, 'x');
        form_DB->Connessione.execute(
            "insert into PA_Amministrazioni_FatturaElettronica (DescrizionePA, DescrizioneUfficio, codice_univoco, "
            "cf, cap, indirizzo, tipologia_istat, Comune_Id) select 'Comune di Sant''Agata ' || '" + lungo +
            "', 'Ufficio 100% tributi', 'UF1234', '00112233445', '40019', 'Via Roma 1 ' || '" + lungo +
            "', 'Comuni', Id from Comuni where Comune = 'Bologna'");
        // "Ufficio 1000 tributi" is there for the percent sign: were it read as a wildcard, "100%"
        // would find both offices instead of UF1234 alone. The municipality's Id is taken from
        // Comuni by name, so no number is fixed here.
        form_DB->Connessione.execute(
            "insert into PA_Amministrazioni_FatturaElettronica (DescrizionePA, DescrizioneUfficio, codice_univoco, "
            "cf, tipologia_istat, Comune_Id) select 'Azienda sanitaria', 'Ufficio 1000 tributi', 'UF9999', '0022', "
            "'Aziende', Id from Comuni where Comune = 'Modena'");
        // The customer's values differ from the office's, and the public administration flag
        // starts as false, so a copied value can be told from one left alone.
        form_DB->Connessione.execute(
            "insert into Clienti (NominativoVisualizzato, NominativoDocumenti, Cliente, Cognome, Nome, Iva, Codice, "
            "Provincia, IdPaese, Sede_Nazione, Citta, Cap, Via, PubblicaAmministrazione) values ('Rossi Mario', "
            "'Rossi Mario', '', 'Rossi', 'Mario', '01234567897', '1', 'FE', 'IT', 'IT', 'Ferrara', '44121', 'Via Po', "
            "false)");
        // Tied to customer 1, the same Id that storedValue reads.
        form_DB->Connessione.execute(
            "insert into fattura (Cliente_ID, Cliente, DatiTrasmissione_FormatoTrasmissione) values (1, 'Rossi Mario', "
            "'FPR12')");
        for (db::Query* q : {&form_DB->Table7, &form_DB->TableCategoriaClienti, &form_DB->TableModPaga}) q->open();
        frmClienti->show();
    }
    void onCard(std::function<void(TfrmClientiDett&)> action) {
        backEnd.onModal("frmClientiDett", [action](ui::Form& f) { action(static_cast<TfrmClientiDett&>(f)); });
    }
    void onSearch(std::function<void(TfrmTrovaPA&)> action) {
        backEnd.onModal("frmTrovaPA", [action](ui::Form& f) { action(static_cast<TfrmTrovaPA&>(f)); });
    }
    // Returns the marker "(chiusa)" for a closed query, so that it is not confused with an open
    // one that found nothing, which gives an empty list. The walk leaves the query past its last
    // row; do not call this where the current row still matters.
    static std::vector<std::string> codes() {
        std::vector<std::string> out;
        db::Query& q = form_DB->TablePA_fatturazioneElettronica;
        if (!q.active()) return {"(chiusa)"};
        for (q.first(); !q.eof(); q.next()) out.push_back(q.fieldByName("codice_univoco").asString());
        return out;
    }
    // Values are compared as text, a true flag as "True". With no customer 1 the call to at
    // throws.
    std::string storedValue(const std::string& column) {
        return stored("select " + column + " as v from Clienti where ID = 1", "v").at(0);
    }
};

TEST_F(PublicAdministration, TheSearchLooksAsDesigned) {
    auto& f = *frmTrovaPA;
    EXPECT_EQ(f.caption(), "Trova Pubblica Amministrazione");
    EXPECT_EQ(f.helpContext, 22700);
    EXPECT_EQ(f.GroupBox1.caption, "Cerca");
    // Pairs each label with the control it leads to, since the numbers do not follow the order on
    // the form: Ufficio goes to Edit4 and Cod. univoco to Edit3. Every label in the box needs a
    // focus control, as the pointer is used unchecked.
    std::vector<std::string> labels;
    for (ui::Control* c : f.GroupBox1.children())
        if (auto* l = dynamic_cast<ui::Label*>(c)) labels.push_back(l->caption() + ">" + l->focusControl->name());
    EXPECT_EQ(labels, (std::vector<std::string>{"Comune>Edit1", "Desc. PA>Edit2", "Ufficio>Edit4",
                                                "Cod. univoco>Edit3", "Provincia>Edit6", "Cod. fiscale>Edit5",
                                                "Indirizzo>Edit7", "Tipologia>Edit8"}));
    std::vector<std::string> columns;
    for (const ui::GridColumn& c : f.DBGrid1.shownColumns()) columns.push_back(c.fieldName + ":" + c.title);
    EXPECT_EQ(columns, (std::vector<std::string>{"Comune:Comune", "DescrizionePA:Descrizione P.A. ",
                                                 "DescrizioneUfficio:Ufficio", "codice_univoco:Cod.Univoco",
                                                 "tipologia_istat:Tipologia", "indirizzo:Indirizzo", "cf:cod.fiscale",
                                                 "Provincia:Prov."}));
    EXPECT_EQ(f.PopupMenu1.layoutName(), "frmTrovaPA");
}

TEST_F(PublicAdministration, CriteriaAreSearchedAsTypedAndEnterKeepsTheFocus) {
    onCard([this](TfrmClientiDett& card) {
        // No: nothing opens.
        backEnd.expectMessage(kDomandaCarta, ui::IDNO, kAvviso);
        click(card.spdCercaPa);
        onSearch([this](TfrmTrovaPA& f) {
            // The form opens with its query closed, so nothing is listed before a search.
            EXPECT_EQ(codes(), (std::vector<std::string>{"(chiusa)"}));
            // With all the boxes empty the search stops at a message instead of listing every
            // office.
            backEnd.expectMessage("Attenzione ! E' necessario inserire i criteri di ricerca !", ui::IDOK, kAvviso);
            click(f.BitBtn2);
            // Lower case and from the middle of the name: the text still finds "Comune di
            // Sant'Agata", and its apostrophe is taken literally.
            type(f.Edit2, "sant'agata");
            ui::test::focus(f.Edit2);
            // Enter searches just as BitBtn2 does, without moving the focus on from the box.
            ui::test::pressKey(f.Edit2, ui::Key::Enter);
            EXPECT_EQ(f.activeControl(), &f.Edit2);
            EXPECT_EQ(codes(), (std::vector<std::string>{"UF1234"}));
            // Clears the boxes and closes the query as well, so no old result stays behind.
            click(f.BitBtn3);
            EXPECT_EQ(f.Edit2.text(), "");
            EXPECT_EQ(codes(), (std::vector<std::string>{"(chiusa)"}));
            // "%" is a character like any other; "*" stands for any run.
            type(f.Edit4, "100%");
            click(f.BitBtn2);
            EXPECT_EQ(codes(), (std::vector<std::string>{"UF1234"}));
            f.Edit4.clear();
            type(f.Edit4, "ufficio*tributi");
            // Both offices match "ufficio*tributi"; the province leaves only the one in Bologna,
            // which shows that the criteria must all hold together.
            type(f.Edit6, "BO");
            click(f.BitBtn2);
            EXPECT_EQ(codes(), (std::vector<std::string>{"UF1234"}));
            // Avanti without a row to copy does nothing.
            click(f.BitBtn3);
            // The reset has just closed the query, so there is no current office and no question
            // to answer either.
            click(f.spdAvanti);
            click(f.spdIndietro);
        });
        backEnd.expectMessage(kDomandaCarta, ui::IDYES, kAvviso);
        // The search action queued above runs inside this click, once the question has been
        // answered with yes.
        click(card.spdCercaPa);
        // Leaving the search closes its query, even when nothing was chosen.
        EXPECT_FALSE(form_DB->TablePA_fatturazioneElettronica.active());
        click(card.ToolBar1.spdIndietro);
    });
    // This click opens the card and runs everything queued above; only afterwards can the stored
    // row be checked.
    click(frmClienti->ToolBar1.spdAvanti);
    EXPECT_EQ(storedValue("Cognome"), "Rossi");
}

TEST_F(PublicAdministration, AvantiCopiesTheOfficeIntoTheCustomer) {
    onCard([this](TfrmClientiDett& card) {
        onSearch([this](TfrmTrovaPA& f) {
            // The beginning of the municipality's name is enough. Only UF1234 is in Bologna, so it
            // is the row that gets copied.
            type(f.Edit1, "bolog");
            click(f.BitBtn2);
            // No: the search stays open and the customer as it was.
            backEnd.expectMessage(kDomandaCopia, ui::IDNO, kAvviso);
            click(f.spdAvanti);
            EXPECT_TRUE(f.visible());
            EXPECT_EQ(storedValue("NominativoVisualizzato"), "Rossi Mario");
            backEnd.expectMessage(kDomandaCopia, ui::IDYES, kAvviso);
            // A double click on the grid goes the same way as Avanti: question, copy, close.
            ui::test::dblClick(f.DBGrid1);
            EXPECT_FALSE(f.visible());
        });
        backEnd.expectMessage(kDomandaCarta, ui::IDYES, kAvviso);
        click(card.spdCercaPa);
        // The card shows the copied name before it is saved. The 22 characters compared are the 21
        // up to the space after "Agata" and the first x.
        EXPECT_EQ(card.DBEdit1.text().substr(0, 22), "Comune di Sant'Agata x");
        click(card.ToolBar1.spdIndietro);
    });
    click(frmClienti->ToolBar1.spdAvanti);
    // 21 characters of text and 59 x make 80, out of the 111 stored for the office.
    const std::string nome = "Comune di Sant'Agata " + std::string(59, 'x');  // the first 80 characters
    for (const char* column : {"Cliente", "NominativoDocumenti", "NominativoVisualizzato"})
        EXPECT_EQ(storedValue(column), nome) << column;
    // "Via Roma 1 " takes 11 characters, which leaves room for 49 of the 90 x.
    EXPECT_EQ(storedValue("Via"), "Via Roma 1 " + std::string(49, 'x'));  // the first 60
    EXPECT_EQ(storedValue("Citta"), "Bologna");
    EXPECT_EQ(storedValue("Cap"), "40019");
    EXPECT_EQ(storedValue("CodFiscale"), "00112233445");
    EXPECT_EQ(storedValue("CodiceUnivocoUfficio"), "UF1234");
    EXPECT_EQ(storedValue("DestinazioneMerce"), "Ufficio 100% tributi");
    EXPECT_EQ(storedValue("PubblicaAmministrazione"), "True");
    // The rest is the customer's as it was: province, surname, VAT number, code; the invoices keep their format.
    EXPECT_EQ(storedValue("Provincia"), "FE");
    EXPECT_EQ(storedValue("Cognome"), "Rossi");
    EXPECT_EQ(storedValue("Iva"), "01234567897");
    EXPECT_EQ(storedValue("Codice"), "1");
    EXPECT_EQ(stored("select DatiTrasmissione_FormatoTrasmissione as v from fattura", "v").at(0), "FPR12");
    // The municipality is copied by Id as well as by name, so the two stay in agreement.
    EXPECT_EQ(stored("select Comune_id as v from Clienti", "v").at(0),
              stored("select Id as v from Comuni where Comune = 'Bologna'", "v").at(0));
}

}  // namespace
