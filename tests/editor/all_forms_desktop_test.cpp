// Every window of Billora, created as the program creates it and drawn in a real window offscreen at its
// designed size, reads well: nothing overlaps, each label beside the field it names, nothing cut off; and so does
// every page of the body editor.
#include <gtest/gtest.h>

#include <QImage>

#include "editor/TfrmModifica_PA_Body.h"
#include "editor/billora_program.h"
#include "platform/desktop/layout_check.h"
#include "platform/desktop/qt_back_end.h"
#include "platform/desktop/screenshot.h"

namespace {

TEST(EveryBilloraFormOnTheDesktop, ReadsWithoutOverlapsAndWithEachLabelBesideItsField) {
    desktop::QtBackEnd backEnd;
    ui::Application app(backEnd);
    billora::CreaProgramma(app, {"--screenshot"});
    int checked = 0;
    for (const ui::FormEntry& entry : billora::programForms().entries()) {
        ui::Form* form = entry.instance();
        ASSERT_NE(form, nullptr) << entry.name;
        for (const std::string& fault : desktop::layoutFaults(*form)) ADD_FAILURE() << fault;
        const QImage image = desktop::renderForm(*form);
        if (form->clientWidth > 0) {
            EXPECT_EQ(image.width(), form->clientWidth) << entry.name;
        }
        ++checked;
    }
    EXPECT_EQ(checked, 33);
    auto& editor = *billora::frmModifica_PA_Body;
    for (int page = 0; page < editor.PageControl1.pageCount(); ++page) {
        SCOPED_TRACE(page);
        editor.PageControl1.setActivePageIndex(page);
        for (const std::string& fault : desktop::layoutFaults(editor)) ADD_FAILURE() << fault;
    }
}

}  // namespace
