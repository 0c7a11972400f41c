#pragma once

// The windows a page lives in, stood in for offscreen: a main window that counts close requests, a navigation
// pane that records the private messages it is posted, and a printer context with recorded message boxes.
#include "../support/TestApplication.h"
#include "../values/QtPrinting.h"
#include "TestPage.h"
#include "platform/Timing.h"
#include "support/PrinterSim.h"
#include "toolbox/ui/page/PrinterContext.h"
#include "toolbox/ui/shell/WindowMessage.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace tavo::toolbox::testing {

inline QApplication& App() {
    return ::tavo::test::EnsureApplication();
}

class RecordingMainWindow : public QWidget {
public:
    int closeRequests = 0;

protected:
    void closeEvent(QCloseEvent* event) override {
        ++closeRequests;
        event->ignore();
    }
};

class RecordingPane : public QWidget {
public:
    using QWidget::QWidget;
    struct Message {
        int message;
        quintptr wParam;
        qintptr lParam;
        friend bool operator==(const Message&, const Message&) = default;
    };
    std::vector<Message> messages;

protected:
    bool event(QEvent* event) override {
        if (event->type() == WindowMessageEvent::EventType()) {
            const auto* message = static_cast<WindowMessageEvent*>(event);
            messages.push_back({message->Message(), message->WParam(), message->LParam()});
            return true;
        }
        return QWidget::event(event);
    }
};

// Runs the event loop until done() or the deadline; false on the deadline.
inline bool ProcessUntil(const std::function<bool()>& done, int deadlineMs = 60000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > deadlineMs)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

class PageTest : public ::testing::Test {
protected:
    static constexpr double TimeScale = 0.01;

    void SetUp() override {
        App();
        Timing::setScale(TimeScale);
        PageResources resources = PageResources::ForLanguage(1033);
        resources.messageBox = [this](QWidget*, int textId, int, QMessageBox::Icon,
                                      QMessageBox::StandardButtons) {
            boxes.push_back(textId);
            return boxAnswer;
        };
        context = std::make_unique<PrinterContext>(resources);
        mainWindow = std::make_unique<RecordingMainWindow>();
        pane = new RecordingPane(mainWindow.get());
        pane->setGeometry(0, 0, 640, 300);
        page = new TestPage(pane);
        mainWindow->resize(640, 300);
    }
    void TearDown() override {
        mainWindow.reset();
        context.reset();
        Timing::setScale(1.0);
    }

    // The simulated printer on its own loopback address, reached over the network (its device ID by SNMP).
    test::PrinterSim& StartPrinter() {
        sim = std::make_unique<test::PrinterSim>(test::PrinterSimOptions().withSnmp());
        EXPECT_TRUE(sim->isRunning()) << sim->error().toStdString();
        ::setenv("QVSNMP_PORT", QByteArray::number(sim->snmpPort()).constData(), 1);
        context->target = sim->address();
        context->connectionType = 2;
        return *sim;
    }

    // Shows the page the way the pane does: created, sized, shown.
    void ShowPage(int viewHeight = 300) {
        ASSERT_TRUE(page->Create(TestTemplateId, pane, context.get()));
        page->setGeometry(0, 0, 640, viewHeight);
        mainWindow->show();
        page->show();
    }

    // Keyboard focus needs an active window, offscreen too.
    bool ActivateMainWindow() {
        mainWindow->activateWindow();
        return QTest::qWaitForWindowActive(mainWindow.get());
    }

    // Requests the printer received, keep-alives left out.
    QList<QByteArray> Requests() { return sim->requestsWithoutKeepAlives(); }
    int CountSent(const QByteArray& line) {
        int count = 0;
        for (const QByteArray& request : Requests())
            count += request.contains(line) ? 1 : 0;
        return count;
    }

    std::vector<int> boxes;
    QMessageBox::StandardButton boxAnswer = QMessageBox::Ok;
    std::unique_ptr<PrinterContext> context;
    std::unique_ptr<RecordingMainWindow> mainWindow;
    RecordingPane* pane = nullptr;
    TestPage* page = nullptr;
    std::unique_ptr<test::PrinterSim> sim;
};

} // namespace tavo::toolbox::testing
