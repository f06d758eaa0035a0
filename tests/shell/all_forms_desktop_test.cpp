// Every form of the program, created by the program's own creation function and drawn in a real window
// offscreen at its designed size, reads well: nothing overlaps, each label beside the field it names, nothing
// cut off.
#include <gtest/gtest.h>

#include <QImage>
#include <QMenuBar>

#include "platform/desktop/form_window.h"
#include "platform/desktop/layout_check.h"
#include "platform/desktop/qt_back_end.h"
#include "platform/desktop/screenshot.h"
#include "shell/quiescia_program.h"

namespace {

TEST(EveryFormOnTheDesktop, ReadsWithoutOverlapsAndWithEachLabelBesideItsField) {
    desktop::QtBackEnd backEnd;
    ui::Application app(backEnd);
    app.printerSource = [] { return std::vector<std::string>{"Stampa su file (PDF)"}; };
    CreaProgramma(app);
    int checked = 0;
    for (const ui::FormEntry& entry : programForms().entries()) {
        ui::Form* form = entry.instance();
        ASSERT_NE(form, nullptr) << entry.name;
        for (const std::string& fault : desktop::layoutFaults(*form)) ADD_FAILURE() << fault;
        // At the size the form was designed with (under its menu bar).
        const QImage image = desktop::renderForm(*form);
        auto* menu = backEnd.window(*form).window().findChild<QMenuBar*>();
        const int width = form->clientWidth > 0 ? form->clientWidth : form->bounds.width;
        const int height = form->clientHeight > 0 ? form->clientHeight : form->bounds.height;
        if (width > 0) {
            EXPECT_EQ(image.width(), width) << entry.name;
        }
        if (height > 0) {
            EXPECT_EQ(image.height(), height + (menu ? menu->height() : 0)) << entry.name;
        }
        ++checked;
    }
    EXPECT_EQ(checked, static_cast<int>(programForms().entries().size()));
}

}  // namespace
