// The invoice editor in a real (offscreen) window, driven by clicks on its tab bar: a page the header refuses is
// not left showing, and once the user mends the cause the next click shows it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QAbstractButton>
#include <QComboBox>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include <string>
#include <vector>

#include "accounting/forms.h"
#include "platform/desktop/qt_back_end.h"
#include "platform/ui/application.h"
#include "registries/forms.h"
#include "sales/TForm7.h"
#include "sales/forms.h"
#include "shared/Tform_DB.h"
#include "shell/quiescia_program.h"
#include "support/archive_fixture.h"

namespace {

struct MainWindow : ui::Form {
    explicit MainWindow(ui::Application& app) : ui::Form(app, "Form1") {}
};

// A press and release of the left button on the tab's middle, as a user clicks it.
void clickTab(QTabWidget* tabs, int index) {
    QTabBar* bar = tabs->tabBar();
    const QPointF at = bar->tabRect(index).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, bar->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, bar->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(bar, &press);
    QApplication::sendEvent(bar, &release);
    QApplication::processEvents();
    QApplication::processEvents();  // the tab bar's own change, then the form's answer to it
}

TEST(InvoiceTabsOnTheDesktop, ARefusedTabIsLeftAndOpensOnceItsCauseIsMended) {
    testing_support::ArchiveFixture archive;
    desktop::QtBackEnd backEnd;
    ui::Application app(backEnd);
    MainWindow* mainWindow = nullptr;
    app.createForm(mainWindow);
    std::vector<std::string> names{"form_DB"};
    for (const auto& part : {registries::forms(), accounting::forms(), sales::forms()})
        for (const ui::FormEntry& e : part) names.push_back(e.name);
    programForms().create(app, names);
    form_DB->Connessione.connectionString = archive.connectionString();
    form_DB->Connessione.open();
    db::Connection& c = form_DB->Connessione;
    c.execute("insert into Clienti (Id, Cliente, NominativoVisualizzato, NominativoDocumenti, Iva, Pagamento_ID, "
              "PubblicaAmministrazione, ScissionePagamenti, Annullato) values "
              "(1, 'Rossi', 'Rossi Mario', 'Mario Rossi', '01234567897', 4, false, false, false)");
    c.execute("insert into ModPagamento (Id, Descrizione, NumeroScadenze, GG1Scadenza, GG2Scadenza) values "
              "(4, 'Rimessa 30', 1, 30, 0)");
    c.execute("insert into fattura (Id, Num, Data, Cliente_ID, Cliente, ModPagamento_Id, TotImponibile, TotImposta, "
              "TotFattura, Carico, FattNota, Storico) values "
              "(10, 5, #3/10/2024#, 1, 'Mario Rossi', null, 0, 0, 0, false, false, false)");
    for (db::Query* q : {&form_DB->Table1, &form_DB->Table2, &form_DB->Table5, &form_DB->Table7, &form_DB->Table8,
                         &form_DB->Table12, &form_DB->TableModPaga, &form_DB->TableOpzioni, &form_DB->TablePorto,
                         &form_DB->TableAspetto, &form_DB->TableGriglie, &form_DB->TableIva, &form_DB->TableReparti,
                         &form_DB->TableNazioni, &form_DB->TableCategoriaClienti, &form_DB->TableTempStampa,
                         &form_DB->TablePersonalizzazioni})
        q->open();
    mainWindow->show();

    // Every message box is read and answered with its first button, so that nothing waits for a user.
    std::vector<std::string> messages;
    QTimer answering;
    QObject::connect(&answering, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            messages.push_back(box->text().toStdString());
            box->buttons().front()->click();
        }
    });
    answering.start(20);

    bool ran = false;
    QTimer::singleShot(0, [&] {
        TForm7& e = *Form7;
        auto* tabs = qobject_cast<QTabWidget*>(backEnd.widget(e.PageControl1));
        ASSERT_NE(tabs, nullptr);
        ASSERT_EQ(tabs->tabText(1), "Righe");

        clickTab(tabs, 1);
        EXPECT_EQ(messages, std::vector<std::string>{"Attenzione manca la Modalità di pagamento"});
        EXPECT_EQ(e.PageControl1.activePage(), &e.TabSheet1);
        EXPECT_EQ(tabs->currentIndex(), 0);
        EXPECT_EQ(tabs->tabBar()->currentIndex(), 0);  // the tab bar does not stay on the refused tab
        EXPECT_EQ(tabs->currentWidget(), backEnd.widget(e.TabSheet1));

        // The payment method chosen in its box mends the refusal: the next click shows the lines.
        auto* metodo = qobject_cast<QComboBox*>(backEnd.widget(e.DBLookupComboBox6));
        ASSERT_NE(metodo, nullptr);
        const int rimessa = metodo->findText("Rimessa 30");
        ASSERT_GE(rimessa, 0);
        emit metodo->activated(rimessa);
        QApplication::processEvents();
        clickTab(tabs, 1);
        EXPECT_EQ(messages.size(), 1u);
        EXPECT_EQ(e.PageControl1.activePage(), &e.TabSheet2);
        EXPECT_EQ(tabs->currentIndex(), 1);
        EXPECT_EQ(tabs->currentWidget(), backEnd.widget(e.TabSheet2));
        QWidget* righe = backEnd.widget(e.GroupBox2);
        ASSERT_NE(righe, nullptr);
        EXPECT_TRUE(righe->isVisible());
        ran = true;
        e.close();
    });
    db::Query& fatture = form_DB->Table3;
    if (!fatture.active()) fatture.open();
    ASSERT_TRUE(fatture.locate("Id", db::Value(10)));
    Form7->showInvoice(true);
    answering.stop();
    EXPECT_TRUE(ran);
    EXPECT_EQ(messages.size(), 1u) << (messages.empty() ? "" : messages.back());
}

}  // namespace
