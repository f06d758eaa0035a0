// The program's form table: the forms in the program's creation order, created, reached and let go through it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/application.h"
#include "platform/ui/test_back_end.h"
#include "shell/quiescia_program.h"

namespace {

// The program's creation order, every class of the program in its place.
const std::vector<std::string> creationOrder{
        "TForm1", "Tform_DB", "TfrmDitta", "TfrmPreventivi", "TfrmRealizzazione", "TfrmDDT", "TForm7",
        "TfrmNotaCredito", "TfrmConto", "TForm2", "TForm3", "TFornitori", "TfrmFornitDett", "TfrmClientiDett",
        "TfrmClienti", "TAnaBanca", "TCassaDettaglio", "TForm5", "TfrmGrigliaFatture", "TfrmOrdini",
        "TfrmScadenziario", "TfrmCarico", "TfrmGrigliaBanche", "TfrmGrigliaPersonale", "TfrmPersonaleDettaglio",
        "TfrmOpzioni", "TfrmGrigliaComuni", "TfrmComuniDett", "TfrmReparti", "TfrmRepartiDett", "TfrmModPagam",
        "TfrmModPagamDett", "TfrmGrigliaPreventivi", "TfrmGrigliaDDT", "TfrmGrigliaNoteCredito", "TfrmGrigliaConti",
        "TfrmGrigliaCarico", "TfrmGrigliaOrdini", "TfrmPorto", "TfrmAspetto", "TfrmCategorieClienti",
        "TfrmCategorieFornitori", "TfrmEmail", "TfrmInsEmail", "TfrmStampaPrimNota", "TfrmStampaScadenziario",
        "TfrmScadenziarioDettaglio", "TfrmSceltaSerieFatturazione", "TfrmSerieFatturazione",
        "TfrmSceltaFatturazioneNotaCr", "TfrmPass", "TfrmModificaCaricoRighe", "TfrmModificaCommesse",
        "TfrmModificaFatture", "TfrmModificaPreventiviRighe", "TfrmModificaDDTRighe", "TfrmModificaOrdiniRighe",
        "TfrmTrovaCap", "TfrmCategoriePrezziar", "TfrmCategoriePrezziarDett", "TfrmCategorieClienti_Griglia",
        "TfrmCategorieFornitori_Griglia", "TfrmGrigliaContabilitaRaggruppamenti", "TfrmGrigliaContabilitaClassi",
        "TfrmGrigliaContabilitaConti", "TfrmContabilitaConti", "TfrmContabilitaRaggruppamentiDettaglio",
        "TfrmContabilitaClassiDettaglio", "TfrmGrigliaNoteCreditoFornitori", "TfrmNotaCreditoFornitore",
        "TfrmModificaNotaCreditoFornitoreRighe", "TfrmTrovaFattura", "TfrmModificaNotaCreditoRighe",
        "TfrmStampaContabilita", "TfrmGrigliaContabilitaChiusuraIva", "TfrmContabilitaChiusuraIva",
        "TfrmIndirizziEmail", "TfrmPromemoriaScadenze", "TfrmGrigliaIva", "TfrmModificaIva", "TfrmGrigliaContratti",
        "TfrmContrattiDettaglio", "TfrmModificaContratti", "TfrmStoriaContabilita",
        "TfrmGrigliaTipologieCalendario", "TfrmTipologiaCalendario", "TfrmCalendario", "TfrmGrigliaCalendario",
        "TfrmTrovaRegCassa", "TfrmArchivioContabilita", "TfrmStampaPrimaNotaSituazioneClienti",
        "TfrmStampaPrimaNotaSituazioneFornitori", "TfrmTrovaFatturaAcquisto", "TfrmPrimaNotaStampaBanca",
        "TfrmPrimaNotaStampaMese", "TfrmStampaSituazioneConto", "TfrmGrigliaOrdiniClienti", "TfrmOrdiniClienti",
        "TfrmModificaOrdiniClientiRighe", "TfrmImmagine", "TfrmSceltaSerieDdt", "TfrmPagaFatture",
        "TfrmPagaFattureModPagamento", "TfrmContabilitaChiusuraIvaMensile",
        "TfrmGrigliaContabilitaChiusuraIvaMensile", "TfrmTrovaPA", "TfrmModificaRappresentanteFiscale",
        "TfrmModificaTerzoIntermediario", "TfrmPersonaleCosti", "TfrmPersonaleScadenze", "TfrmPersonaleStipendi",
        "TfrmGrigliaTipologieCostiPersonale", "TfrmTipologiaCostiPersonaleDettaglio", "TfrmTipoDocumenti",
        "TfrmGrigliaTipoDocumenti", "TfrmCategoriePersonaleDettaglio", "TfrmGrigliaCategoriePersonale",
        "TfrmGrigliaTipologieScadenzePersonale", "TfrmTipologiaScadenzaPersonale", "TfrmStampaPersonale",
        "TfrmArchivioTipologie", "TfrmDettaglioErroriFatturazioneElettronica",
        "TfrmGrigliaErroriFatturazioneElettronica", "TfrmAvvisi", "TfrmAvvisiClienti_Campi",
        "TfrmAvvisiClienti_Filtri", "TfrmAvvisiClienti_Griglia", "TfrmGrigliaAvvisi",
        "TfrmCodificheDecodificheFiles", "TfrmModifica_Fattura_Allegati", "TfrmGrigliaDefunti",
        "TfrmGrigliaCategorieDefunti", "TfrmCategorieDefuntiDettaglio", "TfrmGrigliaAreeCimitero",
        "TfrmAreeCimiteroDettaglio", "TfrmDefuntiDettaglio", "TfrmGrigliaRicercheVeloci"};

// Each entry's position must be the 1-based place of its class in creationOrder, and the entries
// must follow one another in that same order. Positions count the whole list, so a form absent
// from the table leaves a gap and moves no other: TfrmDitta stays at 3 even without Tform_DB.
TEST(ProgramForms, EveryFormStandsWhereTheCreationOrderPutsIt) {
    std::vector<std::string> listed, expected;
    for (const ui::FormEntry& e : programForms().entries()) {
        // Entries carry the name of the instance and creationOrder that of the class, which differ
        // by the leading T: Form1 is looked for as TForm1.
        listed.push_back("T" + e.name);
        // Both bounds end the test on failure, because position - 1 is then used as an index and
        // would read outside the vector with 0 or a number past its end.
        ASSERT_GE(e.position, 1) << e.name;
        ASSERT_LE(e.position, static_cast<int>(creationOrder.size())) << e.name;
        EXPECT_EQ(creationOrder[e.position - 1], "T" + e.name) << "position " << e.position;
    }
    // The order filtered to the forms that exist.
    for (const std::string& c : creationOrder)
        if (std::find(listed.begin(), listed.end(), c) != listed.end()) expected.push_back(c);
    // Catches what the single positions cannot: entries with right positions listed out of turn,
    // or one listed twice, since expected takes each class once.
    EXPECT_EQ(listed, expected);
    // An empty table would pass everything above, so a few forms are asked for by name.
    for (const char* present : {"TForm1", "Tform_DB", "TfrmCodificheDecodificheFiles", "TfrmTrovaRegCassa"})
        EXPECT_NE(std::find(listed.begin(), listed.end(), present), listed.end()) << present;
}

// Creates the whole program inside a block, so that the end of the block destroys the application
// before the globals are looked at.
TEST(ProgramForms, TheProgramCreatesEveryFormOnceAndItsEndLeavesNoGlobalBehind) {
    {
        ui::test::TestBackEnd backEnd;
        ui::Application app{backEnd};
        // Set before CreaProgramma, so that a form asking for the printers while it is created
        // already gets this one name.
        app.printerSource = [] { return std::vector<std::string>{"Stampa su file (PDF)"}; };
        CreaProgramma(app);
        // An extra form, made twice or outside the table, shows in the count; the loop over the
        // entries could not see it.
        ASSERT_EQ(app.forms().size(), programForms().entries().size());
        for (const ui::FormEntry& e : programForms().entries()) {
            SCOPED_TRACE(e.name);
            ui::Form* f = e.instance();
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->name(), e.name);
            // A form is reached through its global variable, through the table by name and through
            // the application by name. All three must give the same object, or code using one way
            // would work on a different window from code using another.
            EXPECT_EQ(programForms().instance(e.name), f);
            EXPECT_EQ(app.findForm(e.name), f);
        }
        EXPECT_EQ(app.mainForm(), programForms().instance("Form1"));
    }
    // The table outlives the application, so its entries can still be asked. A global left set
    // would point to a destroyed form, which later code in this process could mistake for a live
    // one.
    for (const ui::FormEntry& e : programForms().entries()) EXPECT_EQ(e.instance(), nullptr) << e.name;
}

}  // namespace
