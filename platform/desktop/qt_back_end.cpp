/*
 * Runs the form layer on Qt Widgets: a form gets one FormWindow, made on first use and kept in
 * windows_ until the form is destroyed. Changes to controls and focus are passed on to that
 * window, or dropped when there is none. Waiting is done by nested event loops, listed in loops_
 * with the form they wait for; hiding or destroying that form, or terminate(), makes them return.
 * An exception left in pending_ is thrown again once control is back from Qt.
 */
#include "platform/desktop/qt_back_end.h"

#include <clocale>

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QFileDialog>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTranslator>
#include <QUrl>

#include "platform/desktop/form_window.h"
#include "platform/os/files.h"
#include "platform/ui/application.h"

namespace desktop {

namespace {

// QApplication keeps references to argc and argv for as long as it lives, so these cannot be
// locals.
int argc = 1;
char programName[] = "suite";
char* argv[] = {programName, nullptr};

// "Descrizione|*.a;*.b|Tutti i file|*.*" as Qt writes it: "Descrizione (*.a *.b);;Tutti i file (*)".
QStringList nameFilters(const std::string& filter) {
    // The pieces are taken in pairs, description then patterns. A last piece without a partner is
    // dropped, and an empty filter gives an empty list.
    QStringList parts = qs(filter).split('|');
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1].split(';', Qt::SkipEmptyParts).join(' ');
        if (patterns == "*.*") patterns = "*";
        out << parts[i] + " (" + patterns + ")";
    }
    return out;
}

}  // namespace

QtBackEnd::QtBackEnd() {
    // An application object made elsewhere is used as it is, and the C locale is then left alone.
    if (!QApplication::instance()) {
        new QApplication(argc, argv);  // lives as long as the process
        // QApplication takes the user's locale for the C library too; the suite's numbers and dates are
        // formatted by its own code, and C functions must keep reading and writing the decimal point.
        std::setlocale(LC_NUMERIC, "C");
    }
    // Qt's own dialogs and buttons in Italian, once for the process.
    static const bool translated = [] {
        auto* qt = new QTranslator(QCoreApplication::instance());
        const bool loaded = qt->load(QLocale(QLocale::Italian, QLocale::Italy), "qtbase", "_",
                                     QLibraryInfo::path(QLibraryInfo::TranslationsPath));
        if (loaded) QCoreApplication::installTranslator(qt);
        return loaded;
    }();
    (void)translated;
}

QtBackEnd::~QtBackEnd() {
    // At the process's exit (a back end held in a static), Qt's own statics may be gone already: the windows
    // left are let go with the process instead of being taken apart.
    if (FormWindow::processEnding()) {
        for (auto& w : windows_) (void)w.second.release();
        (void)help_.release();
        return;
    }
    windows_.clear();
    if (cursorOverridden_) QApplication::restoreOverrideCursor();
}

FormWindow* QtBackEnd::find(const ui::Form* form) const {
    auto it = windows_.find(form);
    return it == windows_.end() ? nullptr : it->second.get();
}

FormWindow& QtBackEnd::window(ui::Form& form) {
    if (FormWindow* w = find(&form)) return *w;
    // The slot exists but is empty while the FormWindow constructor runs, so find() and all that
    // relies on it see no window until the constructor is done.
    auto& slot = windows_[&form];
    slot = std::make_unique<FormWindow>(*this, form);
    return *slot;
}

QWidget* QtBackEnd::widget(const ui::Control& control) const {
    FormWindow* w = control.form() ? find(control.form()) : nullptr;
    return w ? w->widget(control) : nullptr;
}

// flags carries the icon, the set of buttons and the default button at once. Each Choice ties a Qt
// button to its caption and result code, so the answer is found by looking up the button pressed.
int QtBackEnd::messageBox(const std::string& text, const std::string& caption, int flags) {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(qs(caption));
    box.setText(qs(text));
    switch (flags & ui::MB_ICON_MASK) {
        case ui::MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
        case ui::MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
        case ui::MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
        case ui::MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
        default: break;
    }
    struct Choice {
        QMessageBox::StandardButton button;
        const char* text;
        int result;
    };
    static const Choice ok{QMessageBox::Ok, "OK", ui::IDOK}, cancel{QMessageBox::Cancel, "Annulla", ui::IDCANCEL},
        abort{QMessageBox::Abort, "Interrompi", ui::IDABORT}, retry{QMessageBox::Retry, "Riprova", ui::IDRETRY},
        ignore{QMessageBox::Ignore, "Ignora", ui::IDIGNORE}, yes{QMessageBox::Yes, "Sì", ui::IDYES},
        no{QMessageBox::No, "No", ui::IDNO};
    std::vector<Choice> choices;
    switch (flags & ui::MB_BUTTONS_MASK) {
        case ui::MB_OKCANCEL: choices = {ok, cancel}; break;
        case ui::MB_ABORTRETRYIGNORE: choices = {abort, retry, ignore}; break;
        case ui::MB_YESNOCANCEL: choices = {yes, no, cancel}; break;
        case ui::MB_YESNO: choices = {yes, no}; break;
        case ui::MB_RETRYCANCEL: choices = {retry, cancel}; break;
        default: choices = {ok}; break;
    }
    for (const Choice& c : choices) box.addButton(c.button)->setText(QString::fromUtf8(c.text));
    // Held to the last button: MB_YESNO with MB_DEFBUTTON3 asks for index 2 of two buttons and
    // gets 1, which is No.
    const size_t defaultIndex = (flags & ui::MB_DEFBUTTON3) ? 2 : (flags & ui::MB_DEFBUTTON2) ? 1 : 0;
    box.setDefaultButton(choices[std::min(defaultIndex, choices.size() - 1)].button);
    box.exec();
    const QMessageBox::StandardButton pressed = box.standardButton(box.clickedButton());
    for (const Choice& c : choices)
        if (c.button == pressed) return c.result;
    // Closed without a button: Cancel where there is one, else the only button.
    for (const Choice& c : choices)
        if (c.result == ui::IDCANCEL) return c.result;
    // A lone OK counts as pressed. Yes/No and Abort/Retry/Ignore have no Cancel button yet can
    // still give IDCANCEL here, so callers must expect it.
    return choices.size() == 1 ? choices[0].result : ui::IDCANCEL;
}

// No value means the user cancelled; an empty string means an empty text was confirmed.
std::optional<std::string> QtBackEnd::inputBox(const std::string& caption, const std::string& prompt,
                                               const std::string& defaultText) {
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(qs(caption));
    dialog.setLabelText(qs(prompt));
    dialog.setTextValue(qs(defaultText));
    dialog.setOkButtonText("OK");
    dialog.setCancelButtonText("Annulla");
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue().toStdString();
}

std::optional<std::string> QtBackEnd::fileDialog(const ui::FileDialog& d) {
    QFileDialog dialog(QApplication::activeWindow(), qs(d.title), qs(d.initialDir));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const bool save = d.kind == ui::FileDialogKind::Save || d.kind == ui::FileDialogKind::SavePicture;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    QStringList filters = nameFilters(d.filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // filterIndex counts from 1: 2 picks filters[1], while 0 or a number past the end leaves
        // the dialog's own choice.
        if (d.filterIndex >= 1 && d.filterIndex <= filters.size()) dialog.selectNameFilter(filters[d.filterIndex - 1]);
    }
    if (!d.defaultExt.empty()) dialog.setDefaultSuffix(qs(d.defaultExt));
    if (!d.fileName.empty()) dialog.selectFile(qs(d.fileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

std::optional<std::string> QtBackEnd::folderDialog(const std::string& title, const std::string& initialDir) {
    QFileDialog dialog(QApplication::activeWindow(), qs(title), qs(initialDir));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

void QtBackEnd::setClipboardText(const std::string& text) { QGuiApplication::clipboard()->setText(qs(text)); }

std::string QtBackEnd::clipboardText() { return QGuiApplication::clipboard()->text().toStdString(); }

// With a folder, context 12 opens 12.html if it exists. One browser window, made at the first
// call, serves the later ones too, and a page that is not found is reported inside it.
void QtBackEnd::showHelp(const std::string& helpFile, int context) {
    // The help is a folder of pages, one for each context (its index for a context without one), or one file.
    std::string page = helpFile;
    if (os::folderExists(helpFile)) {
        const std::string folder = helpFile.ends_with('/') ? helpFile : helpFile + "/";
        page = folder + std::to_string(context) + ".html";
        if (!os::fileExists(page)) page = folder + "index.html";
    }
    if (!help_) {
        help_ = std::make_unique<QTextBrowser>();
        help_->setWindowTitle("Guida");
        help_->setOpenExternalLinks(true);
        help_->resize(720, 560);
    }
    if (!helpFile.empty() && os::fileExists(page)) {
        help_->setSource(QUrl::fromLocalFile(qs(page)));
    } else {
        help_->setSource(QUrl());
        // The path becomes part of the HTML, so it is escaped: an & or < in a folder name must
        // show as itself.
        help_->setHtml("<h2>Guida non disponibile</h2><p>La pagina della guida non si trova: " +
                       qs(page.empty() ? std::string("nessun file della guida") : page).toHtmlEscaped() + "</p>");
    }
    help_->show();
    help_->raise();
    help_->activateWindow();
}

QTextBrowser* QtBackEnd::helpWindow() const { return help_.get(); }

void QtBackEnd::formShown(ui::Form& form, bool modal) {
    FormWindow& w = window(form);
    w.refreshAll();
    QWidget& top = w.window();
    // Set before showing, because Qt applies a change of modality to a visible window only once it
    // is hidden and shown again.
    top.setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
    // Centred on the main form if that is visible, else on the free part of the screen. On a free
    // area of 1920x1080 the centre is (959,539), so an 800x600 window goes to (559,239). A
    // designed position of (0,0) counts as none, and the window is not moved.
    if (form.position != ui::FormPosition::Designed) {
        QWidget* over = form.position == ui::FormPosition::MainFormCenter && form.application().mainForm()
                            ? widget(*form.application().mainForm())
                            : nullptr;
        QRect around =
            over && over->window()->isVisible() ? over->window()->geometry() : top.screen()->availableGeometry();
        top.move(around.center() - QPoint(top.width() / 2, top.height() / 2));
    } else if (form.bounds.left || form.bounds.top) {
        top.move(form.bounds.left, form.bounds.top);
    }
    switch (form.windowState) {
        case ui::WindowState::Maximized: top.showMaximized(); break;
        case ui::WindowState::Minimized: top.showMinimized(); break;
        case ui::WindowState::Normal: top.show(); break;
    }
    w.focus(form.activeControl());
    // A window opens at its top, whatever it was scrolled to when last shown or where its focus lies.
    if (QScrollArea* scroll = w.scrollArea()) scroll->verticalScrollBar()->setValue(0);
}

void QtBackEnd::formHidden(ui::Form& form) {
    if (FormWindow::processEnding()) return;
    if (FormWindow* w = find(&form)) {
        w->hiding = true;
        w->window().hide();
        w->hiding = false;
    }
    // Comes after the hiding, so a runModal() that wakes up finds the window already hidden when
    // it looks at inModal() again.
    quitLoops(&form);
}

void QtBackEnd::formDestroyed(ui::Form& form) {
    // Its window goes with it, while Qt is whole; a later form at the same address gets a window of its own.
    quitLoops(&form);
    windows_.erase(&form);
}

// Blocks until this loop is quit. It is taken off loops_ before a pending exception is thrown, so
// the list keeps no pointer to a dead local, and the exchange clears pending_ so that the
// exception is thrown once.
void QtBackEnd::loop(const ui::Form* form) {
    QEventLoop loop;
    loops_.emplace_back(form, &loop);
    loop.exec();
    std::erase_if(loops_, [&](auto& l) { return l.second == &loop; });
    if (pending_) std::rethrow_exception(std::exchange(pending_, nullptr));
}

// The end of a loop is only a reason to look again: a new one starts while the form is still modal
// and nothing has terminated.
void QtBackEnd::runModal(ui::Form& form) {
    while (form.inModal() && !terminated_ && !form.application().terminated()) loop(&form);
}

// This loop is listed under a null form, which the hiding of a form does not match; terminate()
// ends it.
void QtBackEnd::run() {
    if (!terminated_) loop(nullptr);
}

// A null form means all loops. quit() only asks a loop to return, and loop() removes the entry
// itself, so the list does not change during this iteration. An outer loop gets control back only
// after those nested in it have returned.
void QtBackEnd::quitLoops(const ui::Form* form) {
    for (auto& [f, l] : loops_)
        if (!form || f == form) l->quit();
}

void QtBackEnd::processMessages() {
    QCoreApplication::processEvents();
    if (pending_) std::rethrow_exception(std::exchange(pending_, nullptr));
}

void QtBackEnd::terminate() {
    // Set before the loops are quit, so that runModal() does not start another.
    terminated_ = true;
    quitLoops(nullptr);
}

// At the process's exit the widgets are no longer kept in step: what they would draw with may be gone.
void QtBackEnd::focusChanged(ui::Form& form, ui::Control* control) {
    if (FormWindow::processEnding()) return;
    if (FormWindow* w = find(&form)) w->focus(control);
}

void QtBackEnd::controlChanged(ui::Control& control) {
    if (FormWindow::processEnding()) return;
    if (FormWindow* w = control.form() ? find(control.form()) : nullptr) w->refresh(control);
}

// Qt stacks override cursors, so this keeps at most one there: the first special cursor is set,
// later ones change it and Default takes it off. HourGlass, then another shape, then Default make
// set, change, restore. Shapes other than HourGlass and Default all give the pointing hand.
void QtBackEnd::cursorChanged(ui::Cursor cursor) {
    if (cursor == ui::Cursor::Default) {
        if (cursorOverridden_) QApplication::restoreOverrideCursor();
        cursorOverridden_ = false;
        return;
    }
    const QCursor shape(cursor == ui::Cursor::HourGlass ? Qt::WaitCursor : Qt::PointingHandCursor);
    if (cursorOverridden_)
        QApplication::changeOverrideCursor(shape);
    else
        QApplication::setOverrideCursor(shape);
    cursorOverridden_ = true;
}

void QtBackEnd::bringToFront() {
    if (QWidget* w = QApplication::activeWindow()) {
        w->raise();
        w->activateWindow();
    }
}

}  // namespace desktop
