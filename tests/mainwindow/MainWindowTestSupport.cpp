/*
 * Helpers behind the main window tests. MakeWindow builds a window whose message boxes and help
 * opening go to the fixture: each box's text id is recorded in boxes and answered with answer, and
 * each help path is recorded in opened. Pages are either ChangeablePage, which logs every message
 * it handles, or EmptyPage; the status probe is either the printer one or ScriptedProbe, driven by
 * a shared ProbeScript. SetUp shortens all timing and TearDown restores it.
 */
#include "MainWindowTestSupport.h"

#include "toolbox/ui/main/EmptyPage.h"

#include <thread>

namespace tavo::toolbox::testing {

// The template carries the id the page was made for and two controls, a focus sink and an Apply
// button, so tests can turn on unapplied changes.
ChangeablePage::ChangeablePage(int dialogId, QWidget* parent)
    : PageBase(parent), template_{
                            dialogId,
                            220,
                            120,
                            0,
                            {},
                            9,
                            {
                                {PageControl::FocusSink, ui::ControlKind::Static, 0, 0, 0, 1, 1},
                                {PageControl::Apply, ui::ControlKind::PushButton, 7445, 10, 90, 120, 14},
                            }} {}

// Only its own id resolves; any other id gives nullptr.
const ui::DialogTemplate* ChangeablePage::FindTemplate(int templateId) const {
    return templateId == template_.id ? &template_ : nullptr;
}

// Logs each message before PageBase handles it, so tests can check what reached the shown page.
void ChangeablePage::HandleMessage(int message, quintptr wParam, qintptr lParam) {
    messages.push_back(message);
    PageBase::HandleMessage(message, wParam, lParam);
}

StatusProbeFactory ScriptedProbe(std::shared_ptr<ProbeScript> script) {
    return [script](const QString&, int) -> StatusRefresher::Probe {
        // Each probe run counts itself in calls, then waits in 2 ms steps while hold is set,
        // stopping early when cancelled, and returns the current textId.
        return [script](const std::atomic<bool>& cancelled, const std::function<void(int)>&) {
            ++script->calls;
            while (script->hold.load() && !cancelled.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            return script->textId.load();
        };
    };
}

void MainWindowTest::SetUp() {
    App();
    // Scales timers to a hundredth so the window's timed steps finish quickly; TearDown puts the
    // scale back for later tests.
    Timing::setScale(0.01);
}

void MainWindowTest::TearDown() {
    Timing::setScale(1.0);
}

std::unique_ptr<MainWindow> MainWindowTest::MakeWindow(int connectionType, quint16 language,
                                                       bool changeable) {
    MainWindowSetup setup;
    setup.resources = PageResources::ForLanguage(language);
    // Every message box goes through here: its text id is logged, onBox runs while the question is
    // up, and answer is returned.
    setup.resources.messageBox = [this](QWidget*, int textId, int, QMessageBox::Icon,
                                        QMessageBox::StandardButtons) {
        boxes.push_back(textId);
        if (onBox)
            onBox();
        return answer;
    };
    // Read when the window is built, so a test must set helpFile before MakeWindow.
    setup.helpFilePath = helpFile;
    setup.instanceTitle = QStringLiteral("Tavo P7315ex Color Laser Printer - 127.0.0.1");
    setup.openHelp = [this](const QString& path) {
        opened.push_back(path);
        return true;
    };
    if (changeable) {
        setup.pages = [](int dialogId, QWidget* pane) -> PageBase* {
            return new ChangeablePage(dialogId, pane);
        };
    } else {
        // The window's own behaviour, without pages that talk to a printer.
        setup.pages = [](int dialogId, QWidget* pane) -> PageBase* { return new EmptyPage(dialogId, pane); };
    }
    setup.statusProbe = printerProbe ? PrinterStatusProbe() : ScriptedProbe(probe);
    // A set target overrides the default name picked by connection type.
    QString printer = target;
    if (printer.isEmpty())
        printer = connectionType == 2 ? QStringLiteral("127.0.0.1") : QStringLiteral("USB001");
    auto window = std::make_unique<MainWindow>(std::move(setup), printer, connectionType);
    // An invalid window fails the test but is still returned.
    EXPECT_TRUE(window->Valid());
    return window;
}

void MainWindowTest::Show(MainWindow& window) {
    window.show();
    // Lets queued events run so the page and layout are in place before the test looks.
    QApplication::processEvents();
}

} // namespace tavo::toolbox::testing
