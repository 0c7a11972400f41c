#pragma once

// The main window offscreen with recorded message boxes, a scripted status line and pages that can hold
// unapplied changes.
#include "../support/TestApplication.h"
#include "platform/Timing.h"
#include "toolbox/ui/main/MainWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace tavo::toolbox::testing {

inline QApplication& App() {
    return ::tavo::test::EnsureApplication();
}

// Runs the event loop until done() or the deadline; false on the deadline.
inline bool ProcessUntil(const std::function<bool()>& done, int deadlineMs = 30000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > deadlineMs)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// A page with an Apply button, so it can hold unapplied changes; it records the private messages it gets.
class ChangeablePage : public PageBase {
    Q_OBJECT
public:
    ChangeablePage(int dialogId, QWidget* parent);
    std::vector<int> messages;

protected:
    const ui::DialogTemplate* FindTemplate(int templateId) const override;
    void HandleMessage(int message, quintptr wParam, qintptr lParam) override;

private:
    ui::DialogTemplate template_;
};

// What the status line's probe answers; shared with the status thread.
struct ProbeScript {
    std::atomic<int> textId{7765};
    std::atomic<int> calls{0};
    std::atomic<bool> hold{false}; // the probe waits while set (until cancelled)
};

StatusProbeFactory ScriptedProbe(std::shared_ptr<ProbeScript> script);

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A main window for a printer of this connection type; changeable pages unless told otherwise.
    std::unique_ptr<MainWindow> MakeWindow(int connectionType, quint16 language = 1033,
                                           bool changeable = true);
    // Shown and laid out.
    void Show(MainWindow& window);

    std::vector<int> boxes;
    QMessageBox::StandardButton answer = QMessageBox::Cancel;
    std::function<void()> onBox; // called while a message box is up
    std::shared_ptr<ProbeScript> probe = std::make_shared<ProbeScript>();
    bool printerProbe = false; // the status line reads the real printer instead of the script
    QString target;            // the printer's target; empty: a made-up one of the connection type
    QString helpFile;
    std::vector<QString> opened;
};

} // namespace tavo::toolbox::testing
