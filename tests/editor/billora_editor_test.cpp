// The invoice list and the body editor: search, sort, a new invoice with its defaults, every tab filled and
// saved, each refused check, the copies from the main archive, the field help, and the delete of an invoice
// with rows in every child table.
#include <sqlite3.h>

#include "billora_fixture.h"
#include "editor/TfrmDescrizioneFunzionali.h"
#include "editor/TfrmGriglia_CessionarioCommittente.h"
#include "editor/body_checks.h"
#include "platform/os/datetime.h"

namespace {

using billora::form_DB;
using billora::Form1;
using billora::TfrmModifica_PA_Body;

// Drives the invoice list and the body editor as a user would, then compares the screen with the
// archive. A test seeds rows with sql(), calls started() to bring up the list and hands inEditor()
// the steps to run inside the editor. The later click on spdInserisci or spdModifica opens the
// window, runs those steps and returns once it has closed, so the order is always steps first,
// click second. Helpers find a control by its column name. corpo() is the query behind both
// windows and includes unsaved edits, while valore() reads the archive through its own connection.
db::Query& corpo() { return form_DB->TablePA_Body; }

// Adds the main archive's rows and a small vocabulary of user actions to the base fixture. The
// base destructor fails a test that leaves an expected message unshown, so each expectMessage
// below is also a check that the message appears.
class BilloraEditorTest : public BilloraTest {
protected:
    // Runs after the base constructor has created both archives and before started(), so the
    // program finds these rows when it opens them.
    void SetUp() override {
        const std::string m = "archivio.mdb";
        sql("insert into Clienti (NominativoVisualizzato, NominativoDocumenti, Cliente, Iva, Nome, Cognome, CodFiscale, "
            "PubblicaAmministrazione, Annullato) values ('Comune di Prova', 'Comune di Prova (doc)', 'Comune di "
            "Prova', '00123450011', '', '', '80012345678', true, false)", m);
        // The name shown and the name for documents differ on purpose: the tests pick "Rossi
        // Mario" in the list and expect "Mario Rossi" in the invoice, which tells the two columns
        // apart.
        sql("insert into Clienti (NominativoVisualizzato, NominativoDocumenti, Cliente, Iva, Nome, Cognome, CodFiscale, "
            "PubblicaAmministrazione, Annullato) values ('Rossi Mario', 'Mario Rossi', 'Rossi Mario', '01234560019', "
            "'Mario', 'Rossi', 'RSSMRA70A01H501U', false, false)", m);
        sql("insert into Clienti (NominativoVisualizzato, NominativoDocumenti, Cliente, Iva, PubblicaAmministrazione, "
            "Annullato) values ('Rossi Cessato', 'Rossi Cessato', 'Rossi Cessato', '01234569999', false, true)", m);
        // The doubled apostrophe is SQL quoting; the stored name is D'Amico Srl.
        sql("insert into Clienti (NominativoVisualizzato, NominativoDocumenti, Cliente, Iva, PubblicaAmministrazione, "
            "Annullato) values ('D''Amico Srl', 'D''Amico Srl', 'D''Amico Srl', '09999990019', false, false)", m);
        sql("insert into Personale (Personale, Cognome, Nome, Iva, IdPaese, CodFisc, Titolo, CodEORI, "
            "NumeroLicenzaGuida, Annullato) values ('Trasporti Veloci', 'Bianchi', 'Luca', '07777770011', 'IT', "
            "'BNCLCU80A01F205X', 'Sig', 'IT123456789012', 'LIC-9', false)", m);
        sql("insert into Personale (Personale, Cognome, Nome, Iva, Annullato) values ('Senza Dati', '', '', "
            "'01111110011', false)", m);
        // One municipality has a country number and the other has none. Choosing Zzborgo must
        // bring 10099, TO and IT into the delivery address.
        sql("insert into Comuni (Comune, Cap, Provincia, Nazione_ID) values ('Zzborgo', '10099', 'TO', 380)", m);
        sql("insert into Comuni (Comune, Cap, Provincia) values ('Zzvilla', '99999', 'AO')", m);
    }

    // The editor as the list shows it, with the steps of the test.
    void inEditor(std::function<void(TfrmModifica_PA_Body&)> steps) {
        // The steps are captured by value because they run later, when a click opens the window
        // and this function has already returned. The downcast relies on the form name: a handler
        // registered under another name would receive another type.
        backEnd.onModal("frmModifica_PA_Body", [steps](ui::Form& f) { steps(static_cast<TfrmModifica_PA_Body&>(f)); });
    }
    template <class C>
    static C& campo(TfrmModifica_PA_Body& e, const std::string& colonna) {
        // The column must have a control on the form, since the pointer is dereferenced at once. A
        // control of another type makes the reference cast throw std::bad_cast, which fails the
        // test instead of acting on the wrong kind of field.
        return dynamic_cast<C&>(*e.controllo(colonna));
    }
    // Replaces the whole content of a field: shows its tab, empties the old value, then types the
    // new one. An empty text means "leave the field empty", and then nothing is typed.
    static void scrivi(TfrmModifica_PA_Body& e, const std::string& colonna, const std::string& testo) {
        auto& edit = campo<ui::DBEdit>(e, colonna);
        if (ui::Control* c = edit.parent())
            for (; c; c = c->parent())
                if (auto* tab = dynamic_cast<ui::TabSheet*>(c)) e.PageControl1.setActivePage(tab);
        // Clearing goes through the record, not the keyboard. Changing "00009" to "00010" clears
        // first because the box has text; "12/A" in a new invoice is typed straight into the empty
        // box; "" clears and stops there.
        if (testo.empty() || !edit.text().empty()) {
            corpo().edit();
            corpo().fieldByName(colonna).clear();
        }
        if (!testo.empty()) ui::test::type(edit, testo);
    }
    // Climbs from the control to the form and activates the tab sheet met on the way, so that the
    // control is on the page in front before a test acts on it, as it would be for a user.
    static void pagina(TfrmModifica_PA_Body& e, const std::string& colonna) {
        for (ui::Control* c = e.controllo(colonna); c; c = c->parent())
            if (auto* tab = dynamic_cast<ui::TabSheet*>(c)) e.PageControl1.setActivePage(tab);
    }
    // Chooses by the text the list shows, which need not be the value stored: "Dollaro USA" is
    // saved as USD.
    static void scegli(TfrmModifica_PA_Body& e, const std::string& colonna, const std::string& voce) {
        pagina(e, colonna);
        campo<ui::DBLookupComboBox>(e, colonna).userChoose(voce);
    }
    // A click toggles the box, so this ticks it only if it was clear. Calling it twice on one
    // column would undo the first call.
    static void spunta(TfrmModifica_PA_Body& e, const std::string& colonna) {
        pagina(e, colonna);
        ui::test::click(campo<ui::DBCheckBox>(e, colonna));
    }
    // The header fields every save needs, typed in.
    static void intestazione(TfrmModifica_PA_Body& e) {
        // A new invoice already has its document type, currency and date, so these three are what
        // remains. The customer choice also fills in the customer's name and the transmission
        // format.
        scrivi(e, "DatiTrasmissione_ProgressivoInvio", "00001");
        scrivi(e, "DatiGenerali_Numero", "12/A");
        scegli(e, "CessionarioCommittente_ID", "Rossi Mario");
    }
    // There is no where clause: with several invoices the values come back joined by commas, so
    // tests use this with one invoice at most. An empty result can mean no invoice at all or a
    // single one with an empty value.
    std::string valore(const std::string& colonna) {
        return joined("select " + colonna + " from PA_FE_Body");
    }
};

// The type and number boxes narrow the list together. "TD0" finds three invoices by the start of
// the type, "TD01" with "2" leaves just number 22, and "td04" with "A*" shows that case is ignored
// and the star accepted. "A'" checks that an apostrophe does not break the filter, and the final
// empty pair that the full list returns.
TEST_F(BilloraEditorTest, TheListSearchesByTypeAndNumberAndSortsOnTitles) {
    sql("insert into PA_FE_Body (DatiGenerali_TipoDocumento, DatiGenerali_Numero) values ('TD01', '1')");
    sql("insert into PA_FE_Body (DatiGenerali_TipoDocumento, DatiGenerali_Numero) values ('TD04', 'A''1')");
    sql("insert into PA_FE_Body (DatiGenerali_TipoDocumento, DatiGenerali_Numero) values ('TD01', '22')");
    started();
    const struct {
        const char* tipo;
        const char* numero;
        int righe;
    } cases[] = {{"TD0", "", 3}, {"TD01", "", 2}, {"*", "", 3}, {"", "A'", 1}, {"TD01", "2", 1}, {"td04", "A*", 1},
                 {"", "", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tipo) + " / " + c.numero);
        // The list is filtered as soon as a box changes, so between these two lines the new type
        // is combined with the number of the previous case. The count is meaningful only after
        // both.
        Form1->Edit2.setText(c.tipo);
        Form1->Edit3.setText(c.numero);
        EXPECT_EQ(corpo().recordCount(), c.righe);
    }
    // The direction alternates from one click to the next, whichever title is clicked. Title 3
    // gives ascending, descending, ascending; title 1 then gives descending, although it had not
    // been sorted before.
    Form1->DBGrid1.userTitleClick(3);  // Numero
    EXPECT_EQ(corpo().sort(), "DatiGenerali_Numero ASC");
    Form1->DBGrid1.userTitleClick(3);
    EXPECT_EQ(corpo().sort(), "DatiGenerali_Numero DESC");
    Form1->DBGrid1.userTitleClick(3);
    Form1->DBGrid1.userTitleClick(1);  // another title after an ascending sort
    EXPECT_EQ(corpo().sort(), "DatiGenerali_TipoDocumento DESC");
}

TEST_F(BilloraEditorTest, TheListsLayoutIsKeptPerWorkstationAndResetToItsDefault) {
    started();
    ui::DBGrid& grid = Form1->DBGrid1;
    grid.column(0).width = 120;
    // Besides checking the default width, the reset gives the rest of the test a known set of
    // columns to remove one from.
    ui::test::click(Form1->PopupMenu1.ResetGriglia1);
    EXPECT_EQ(grid.column(0).width, 296);
    // The menu item removes the selected column, so the selection has to come first.
    grid.selectedIndex = 4;  // Progress. Invio
    ui::test::click(Form1->PopupMenu1.EliminaColonna1);
    EXPECT_EQ(grid.columnCount(), 5);
    ui::test::click(Form1->PopupMenu1.SalvaGriglia1);
    // The layout is stored as field names in column order, each followed by a bar, the last one
    // included. The removed column is missing from the text.
    EXPECT_EQ(joined("select CampiUtente from griglie where NomeGriglia = 'Form1'"),
              "CessionarioCommittente|DatiGenerali_TipoDocumento|DatiGenerali_Data|DatiGenerali_Numero|"
              "ImportoTotaleDocumento|");
}

TEST_F(BilloraEditorTest, OnAnEmptyListAvantiAndEliminaDoNothing) {
    started();
    ui::test::click(Form1->spdModifica);
    ui::test::click(Form1->spdElimina);
    // No message at all means that the delete button did not even ask for confirmation. The form
    // count allows for the list itself but not for an editor opened on no record.
    EXPECT_TRUE(backEnd.shownMessages().empty());
    EXPECT_TRUE(backEnd.shownForms().size() <= 1u);
}

// Cancelling has to remove more than unsaved typing: the invoice has its Id while it is being
// edited, and child rows can already refer to it.
TEST_F(BilloraEditorTest, ANewInvoiceHasItsDefaultsAndAnnullaLeavesNoTrace) {
    started();
    inEditor([this](TfrmModifica_PA_Body& e) {
        // Annulla is offered for a new invoice only; the test that reopens a saved one finds it
        // hidden.
        EXPECT_TRUE(e.ToolBar1.spdAnnulla.visible());
        EXPECT_EQ(e.PageControl1.activePageIndex(), 0);
        EXPECT_EQ(corpo().fieldByName("DatiGenerali_TipoDocumento").asString(), "TD01");
        EXPECT_EQ(corpo().fieldByName("DatiGenerali_Divisa").asString(), "EUR");
        EXPECT_EQ(corpo().fieldByName("DatiGenerali_Data").asDateTime(), os::today());
        for (const char* flag : {"DatiTrasporto", "DatiAnagraficiVettore", "FatturaPrincipale", "IndirizzoResa"})
            EXPECT_FALSE(corpo().fieldByName(flag).asBoolean()) << flag;
        // The field holds the code TD01 while the box shows its description, which also proves
        // that the reference rows were loaded.
        EXPECT_EQ(campo<ui::DBLookupComboBox>(e, "DatiGenerali_TipoDocumento").text(), "Fattura");
        // Rows added to its blocks meanwhile go with it.
        const std::string id = corpo().fieldByName("Id").asString();
        // Both rows are written through another connection while the editor is open, one in a
        // direct block of the invoice and one in the codes of its detail lines, so that the
        // cleanup is tried at both depths.
        sql("insert into PA_FE_Body_Causali (PA_FE_Body_Id, Descrizione) values (" + id + ", 'x')");
        sql("insert into PA_FE_Body_DatiBeniServizi_DettaglioLinee_Codici (PA_FE_Body_Id) values (" + id + ")");
        // Leaves a typed change pending, so that Annulla has something to throw away. It must do
        // so without a question.
        scrivi(e, "DatiGenerali_Numero", "99");
        ui::test::click(e.ToolBar1.spdAnnulla);
    });
    ui::test::click(Form1->spdInserisci);
    EXPECT_TRUE(backEnd.shownMessages().empty());
    EXPECT_FALSE(billora::frmModifica_PA_Body->ToolBar1.spdAnnulla.visible());
    EXPECT_EQ(valore("Id"), "");
    EXPECT_EQ(joined("select Id from PA_FE_Body_Causali"), "");
    EXPECT_EQ(joined("select Id from PA_FE_Body_DatiBeniServizi_DettaglioLinee_Codici"), "");
    EXPECT_EQ(corpo().recordCount(), 0);
}

// Fills the blocks through the screen, saves, reads the columns back from the archive and opens
// the invoice once more.
TEST_F(BilloraEditorTest, EveryTabFilledIsSavedAfterTheTwoQuestionsAndReadsBack) {
    started();
    inEditor([this](TfrmModifica_PA_Body& e) {
        intestazione(e);
        scegli(e, "DatiGenerali_Divisa", "Dollaro USA");
        scrivi(e, "ImportoTotaleDocumento", "122,5");
        // Lower case is accepted here and saved as typed. The virtual stamp field below is
        // stricter and takes SI in capitals only, as the refused checks show.
        scrivi(e, "Art73", "si");
        spunta(e, "DatiGenerali_DatiBollo");
        scrivi(e, "DatiGenerali_DatiBollo_BolloVirtuale", "SI");
        scrivi(e, "DatiGenerali_DatiBollo_ImportoBollo", "2");
        spunta(e, "DatiTrasporto");
        spunta(e, "DatiAnagraficiVettore");
        // The list shows the company name, then surname and first name. The choice copies the
        // carrier's data into the invoice, which is why the licence number LIC-9 is found there
        // later without having been typed.
        scegli(e, "Vettore_ID", "Trasporti Veloci - Bianchi Luca");
        scrivi(e, "MezzoTrasporto", "Furgone");
        scrivi(e, "NumeroColli", "3");
        scegli(e, "TipoResa", "EXW");
        spunta(e, "IndirizzoResa");
        scrivi(e, "Resa_Indirizzo", "Via Roma");
        scrivi(e, "Resa_NumeroCivico", "1");
        scegli(e, "Resa_Comune", "Zzborgo");
        spunta(e, "FatturaPrincipale");
        scrivi(e, "NumeroFatturaPrincipale", "7");
        scrivi(e, "DataFatturaPrincipale", "01/12/2026");
        spunta(e, "DatiVeicoli");
        scrivi(e, "DatiVeicoli_Data", "02/01/2020");
        scrivi(e, "DatiVeicoli_TotalePercorso", "12000");
        // Both answers have to be queued before the click that raises the questions, in the order
        // they come: first the missing detail lines, then the missing summary. Yes to both lets
        // the save go on.
        backEnd.expectMessage("Attenzione Non sono presenti Linee di dettaglio ! Non si potrà creare il file di "
                              "esportazione senza nessuna linea! Si vuole proseguire lo stesso ?",
                              ui::IDYES, "Messaggio di avviso");
        backEnd.expectMessage("Attenzione Non sono presenti i dati di riepilogo ! Non si potrà creare il file di "
                              "esportazione senza nessuna linea di riepilogo! Si vuole proseguire lo stesso ?",
                              ui::IDYES, "Messaggio di avviso");
        ui::test::click(e.ToolBar1.spdIndietro);
        EXPECT_FALSE(e.CorpoModificato);
    });
    ui::test::click(Form1->spdInserisci);
    EXPECT_EQ(valore("DatiGenerali_Numero"), "12/A");
    EXPECT_EQ(valore("DatiTrasmissione_ProgressivoInvio"), "00001");
    // The name for documents is stored, not the one picked from the list.
    EXPECT_EQ(valore("CessionarioCommittente"), "Mario Rossi");
    EXPECT_EQ(valore("DatiTrasmissione_FormatoTrasmissione"), "FPR12");
    EXPECT_EQ(valore("DatiGenerali_Divisa"), "USD");
    EXPECT_EQ(valore("Art73"), "si");
    EXPECT_EQ(valore("Vettore_Denominazione"), "Trasporti Veloci");
    EXPECT_EQ(valore("Vettore_NumeroLicenzaGuida"), "LIC-9");
    EXPECT_EQ(valore("TipoResa"), "EXW");
    // None of the three was typed: they come from Zzborgo, whose country number 380 becomes the
    // code IT.
    EXPECT_EQ(valore("Resa_CAP") + " " + valore("Resa_Provincia") + " " + valore("Resa_Nazione"), "10099 TO IT");
    EXPECT_EQ(valore("DatiVeicoli_TotalePercorso"), "12000");
    EXPECT_EQ(valore("NumeroColli"), "3");
    EXPECT_EQ(valore("DatiGenerali_DatiBollo"), "True");

    // Opened again and left untouched: no check, no question, nothing written.
    inEditor([](TfrmModifica_PA_Body& e) {
        // The invoice still has no detail or summary rows, so a check on leaving would raise both
        // questions again. None is expected because nothing was changed.
        EXPECT_EQ(campo<ui::DBEdit>(e, "DatiGenerali_Numero").text(), "12/A");
        EXPECT_EQ(campo<ui::DBLookupComboBox>(e, "CessionarioCommittente_ID").text(), "Rossi Mario");
        EXPECT_FALSE(e.ToolBar1.spdAnnulla.visible());
        ui::test::click(e.ToolBar1.spdIndietro);
    });
    ui::test::click(Form1->spdModifica);
}

// Each check refuses with its message, on the tab and field of the fault, and keeps what was typed.
TEST_F(BilloraEditorTest, EachRefusedCheckShowsItsFieldAndKeepsTheTyping) {
    // Each case starts from a valid header and breaks one rule. The page and the field say where
    // the editor must take the user after the message.
    const struct {
        std::function<void(TfrmModifica_PA_Body&)> fault;
        const char* messaggio;
        int pagina;
        const char* fuoco;  // "" when no field gets the focus
    } cases[] = {
        {[](auto& e) { campo<ui::DBLookupComboBox>(e, "DatiGenerali_TipoDocumento").clearValue(); },
         "Attenzione manca il tipo di documento", 0, "DatiGenerali_TipoDocumento"},
        {[](auto& e) { scrivi(e, "DatiTrasmissione_ProgressivoInvio", ""); }, "Attenzione manca il progressivo di invio",
         0, "DatiTrasmissione_ProgressivoInvio"},
        {[](auto& e) { scrivi(e, "Art73", "NO"); },
         "Attenzione il solo valore per l'Art.73 e' di SI altrimenti lasciare vuoto!", 0, "Art73"},
        {[](auto& e) {
             spunta(e, "DatiGenerali_DatiBollo");
             scrivi(e, "DatiGenerali_DatiBollo_BolloVirtuale", "si");
         },
         "Attenzione Il Bollo Virtuale deve essere impostato a SI", 0, "DatiGenerali_DatiBollo_BolloVirtuale"},
        {[](auto& e) {
             // A carrier code without a country is enough to be refused; the next case supplies
             // the country and so reaches the following check, the missing name.
             spunta(e, "DatiTrasporto");
             spunta(e, "DatiAnagraficiVettore");
             scrivi(e, "Vettore_IdCodice", "123");
         },
         "Attenzione manca la Nazionalità del vettore", 5, "Vettore_IdPaese"},
        {[](auto& e) {
             spunta(e, "DatiTrasporto");
             spunta(e, "DatiAnagraficiVettore");
             scegli(e, "Vettore_IdPaese", "Italia");
             scrivi(e, "Vettore_IdCodice", "123");
         },
         "Attenzione manca la Ragione sociale oppure Nome e Cognome del Vettore", 5, ""},
        {[](auto& e) {
             // Starts from a complete carrier so that the tax code is the one thing wrong: the
             // copied 16 characters are replaced by 10, one short of the minimum of 11.
             spunta(e, "DatiTrasporto");
             spunta(e, "DatiAnagraficiVettore");
             scegli(e, "Vettore_ID", "Trasporti Veloci - Bianchi Luca");
             scrivi(e, "Vettore_CodiceFiscale", "1234567890");
         },
         "Attenzione il Codice fiscale deve essere di almeno 11 caratteri", 5, "Vettore_CodiceFiscale"},
        {[](auto& e) {
             // One character is below the minimum of 2. The next case gives a full post code, so
             // the check passes on to the missing municipality.
             spunta(e, "IndirizzoResa");
             scrivi(e, "Resa_Indirizzo", "Via Po");
             scrivi(e, "Resa_CAP", "1");
         },
         "Attenzione il CAP della Resa deve essere di almeno 2 caratteri", 5, "Resa_CAP"},
        {[](auto& e) {
             spunta(e, "IndirizzoResa");
             scrivi(e, "Resa_Indirizzo", "Via Po");
             scrivi(e, "Resa_CAP", "10100");
         },
         "Attenzione manca il Comune della Resa", 5, "Resa_Comune"},
        {[](auto& e) { spunta(e, "FatturaPrincipale"); }, "Attenzione manca il numero di fattura principale", 7,
         "NumeroFatturaPrincipale"},
        {[](auto& e) {
             spunta(e, "DatiVeicoli");
             scrivi(e, "DatiVeicoli_Data", "01/01/2021");
         },
         "Attenzione manca il totale percorso dal veicolo", 7, "DatiVeicoli_TotalePercorso"},
    };
    started();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.messaggio);
        // Capturing the loop variable by reference is sound because the click at the end of the
        // same turn runs these steps before the loop moves on.
        inEditor([&](TfrmModifica_PA_Body& e) {
            // The header must come before the fault: one case empties the sending number that is
            // typed here.
            intestazione(e);
            c.fault(e);
            backEnd.expectMessage(c.messaggio, ui::IDOK, "Messaggio di errore");
            ui::test::click(e.ToolBar1.spdIndietro);
            // The refused editor is still open, so the lines after this inspect it as the user
            // would find it.
            EXPECT_TRUE(e.inModal());
            EXPECT_TRUE(e.CorpoNonValido);
            EXPECT_EQ(e.PageControl1.activePageIndex(), c.pagina);
            if (*c.fuoco) {
                EXPECT_EQ(e.activeControl(), e.controllo(c.fuoco));
            }
            EXPECT_EQ(campo<ui::DBEdit>(e, "DatiGenerali_Numero").text(), "12/A");
            // Leaves through Annulla, which drops the new invoice. Without it the table would not
            // be empty for the check below and for the next case.
            ui::test::click(e.ToolBar1.spdAnnulla);
        });
        ui::test::click(Form1->spdInserisci);
        EXPECT_EQ(valore("Id"), "");
    }
}

TEST_F(BilloraEditorTest, ANoToTheQuestionKeepsTheEditorOpenOnItsTab) {
    started();
    inEditor([this](TfrmModifica_PA_Body& e) {
        intestazione(e);
        // Only the first question gets an answer: a No ends the save there, before the question
        // about the summary.
        backEnd.expectMessage("Attenzione Non sono presenti Linee di dettaglio ! Non si potrà creare il file di "
                              "esportazione senza nessuna linea! Si vuole proseguire lo stesso ?",
                              ui::IDNO);
        ui::test::click(e.ToolBar1.spdIndietro);
        EXPECT_TRUE(e.inModal());
        EXPECT_EQ(e.PageControl1.activePage(), &e.tabDettaglioLinee);
        ui::test::click(e.ToolBar1.spdAnnulla);
    });
    ui::test::click(Form1->spdInserisci);
}

// Ticking "Dati Bollo" or "Esportato", or typing in "Progressivo Invio", is a change that Indietro saves.
TEST_F(BilloraEditorTest, EveryChangeOfTheHeaderIsSavedByIndietro) {
    // Holds the header values the checks ask for, including SI for the virtual stamp, so that
    // ticking the stamp box in the second case is not refused.
    sql("insert into PA_FE_Body (DatiGenerali_TipoDocumento, DatiGenerali_Divisa, DatiGenerali_Data, "
        "DatiGenerali_Numero, DatiTrasmissione_ProgressivoInvio, CessionarioCommittente_ID, "
        "DatiGenerali_DatiBollo_BolloVirtuale) values ('TD01', 'EUR', #12/1/2026#, '5', '00009', 2, 'SI')");
    // One detail line and one summary row for invoice 1 keep the two questions about missing rows
    // from coming up.
    sql("insert into PA_FE_Body_DatiBeniServizi_DettaglioLinee (PA_FE_Body_Id) values (1)");
    sql("insert into PA_FE_Body_DatiBeniServizi_DatiRiepilogo (PA_FE_Body_Id) values (1)");
    started();
    const struct {
        std::function<void(TfrmModifica_PA_Body&)> change;
        const char* colonna;
        const char* atteso;
    } cases[] = {
        {[](auto& e) { spunta(e, "Esportato"); }, "Esportato", "True"},
        {[](auto& e) { spunta(e, "DatiGenerali_DatiBollo"); }, "DatiGenerali_DatiBollo", "True"},
        {[](auto& e) { scrivi(e, "DatiTrasmissione_ProgressivoInvio", "00010"); }, "DatiTrasmissione_ProgressivoInvio",
         "00010"},
    };
    // The cases share one invoice and add up: the sending number is changed with both boxes
    // already ticked.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colonna);
        inEditor([&](TfrmModifica_PA_Body& e) {
            c.change(e);
            // The flag has to be set by the change itself, before any save, because Indietro uses
            // it to tell an edited invoice from an untouched one.
            EXPECT_TRUE(e.CorpoModificato);
            ui::test::click(e.ToolBar1.spdIndietro);
            EXPECT_FALSE(e.inModal());
        });
        ui::test::click(Form1->spdModifica);
        EXPECT_EQ(valore(c.colonna), c.atteso);
    }
}

TEST_F(BilloraEditorTest, ARowTheArchiveRefusesStaysOnScreenWithTheReason) {
    sql("insert into PA_FE_Body (DatiGenerali_TipoDocumento, DatiGenerali_Divisa, DatiGenerali_Data, "
        "DatiGenerali_Numero, DatiTrasmissione_ProgressivoInvio, CessionarioCommittente_ID) values ('TD01', 'EUR', "
        "#12/1/2026#, '5', '00009', 2)");
    sql("insert into PA_FE_Body_DatiBeniServizi_DettaglioLinee (PA_FE_Body_Id) values (1)");
    sql("insert into PA_FE_Body_DatiBeniServizi_DatiRiepilogo (PA_FE_Body_Id) values (1)");
    started();
    {
        // The archive is an SQLite file despite its extension, so a trigger can make it refuse
        // updates. RAISE(ABORT) undoes the statement and passes its text on as the error. The
        // trigger concerns updates of this table alone, and is added after the rows are in place.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((folder() + "archivioPa.mdb").c_str(), &db), SQLITE_OK);
        sqlite3_exec(db, "CREATE TRIGGER rifiuta BEFORE UPDATE ON PA_FE_Body BEGIN SELECT RAISE(ABORT, 'archivio "
                         "in sola lettura'); END;", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    inEditor([this](TfrmModifica_PA_Body& e) {
        scrivi(e, "DatiGenerali_Numero", "6");
        ui::test::click(e.ToolBar1.spdIndietro);
        // A failed write counts as a failed check: the window stays open, the record is marked not
        // valid and the typed 6 is still there.
        EXPECT_TRUE(e.inModal());
        EXPECT_TRUE(e.CorpoNonValido);
        EXPECT_EQ(campo<ui::DBEdit>(e, "DatiGenerali_Numero").text(), "6");
        e.close();
    });
    // Registered after the steps but still in time, since they run only at the click below. The
    // trigger's text must appear after the program's own first line.
    backEnd.expectMessage("Il record non è stato salvato:\narchivio in sola lettura", ui::IDOK, "Messaggio di errore");
    ui::test::click(Form1->spdModifica);
    EXPECT_EQ(valore("DatiGenerali_Numero"), "5");
}

}  // namespace
