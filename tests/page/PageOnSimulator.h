#pragma once

// One real page in a stand-in navigation pane, on a printer context bound to the simulated printer: made,
// created, shown and read the way the pane does it; the message boxes it asks recorded and answered.
#include "../support/Screenshot.h"
#include "PageTestSupport.h"
#include "toolbox/ui/page/PageBase.h"

#include <QAbstractButton>
#include <deque>
#include <utility>

namespace tavo::toolbox::testing {

// Public, so that tables of cases can drive a fixture through a free function.
class PageOnSimulatorTest : public ::testing::Test {
public:
    static constexpr double TimeScale = 0.01;
    using PageMaker = PageBase* (*)(int dialogId, QWidget* pane);

    void SetUp() override {
        App();
        Timing::setScale(TimeScale);
        UseLanguage(1033);
        MakePane();
    }
    void TearDown() override {
        mainWindow.reset();
        context.reset();
        Timing::setScale(1.0);
    }

    // The user's answer to a message box: from `answers` in order, then `boxAnswer`.
    virtual QMessageBox::StandardButton Answer(int /*textId*/) {
        if (answers.empty())
            return boxAnswer;
        const QMessageBox::StandardButton answer = answers.front();
        answers.pop_front();
        return answer;
    }

    // A fresh context in a language, bound to the printer the one before was bound to; every message box
    // it shows is recorded in `boxes`.
    void UseLanguage(quint16 language) {
        PageResources resources = PageResources::ForLanguage(language);
        resources.messageBox = [this](QWidget*, int textId, int, QMessageBox::Icon,
                                      QMessageBox::StandardButtons) {
            boxes.push_back(textId);
            return Answer(textId);
        };
        const QString target = context ? context->target : QString();
        context = std::make_unique<PrinterContext>(resources);
        context->target = target;
        context->connectionType = 2;
    }

    // A fresh main window and pane; the page before goes with them.
    void MakePane() {
        page = nullptr;
        mainWindow = std::make_unique<RecordingMainWindow>();
        pane = new RecordingPane(mainWindow.get());
        pane->setGeometry(QRect(QPoint(0, 0), paneSize));
        mainWindow->resize(paneSize);
    }

    // A fresh simulated printer, reached over the network (its device ID by SNMP).
    void StartSimulator(test::PrinterSimOptions options = test::PrinterSimOptions().withSnmp()) {
        sim.reset();
        sim = std::make_unique<test::PrinterSim>(std::move(options));
        ASSERT_TRUE(sim->isRunning()) << sim->error().toStdString();
        ::setenv("QVSNMP_PORT", QByteArray::number(sim->snmpPort()).constData(), 1);
        context->target = sim->address();
        context->connectionType = 2;
    }

    // Creates and shows the page the way the pane does (made on the first call, created again on each).
    void ShowPage(int dialogId) {
        if (page == nullptr)
            page = makePage(dialogId, pane);
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(page->Create(dialogId, pane, context.get()));
        page->setGeometry(QRect(QPoint(0, 0), paneSize));
        mainWindow->show();
        page->show();
    }

    // The pane's request to read; the page's read runs behind its modal progress window, so it has ended
    // when the request returns.
    void RequestRead() {
        WindowMessageEvent read(PageMessage::Read, 0, 0);
        QCoreApplication::sendEvent(page, &read);
        ASSERT_FALSE(page->ExchangeRunning());
    }
    // The same for a page that reads on its own when shown.
    void Read() {
        ASSERT_TRUE(page->AutoRead());
        RequestRead();
    }

    // The user clicks a button of the page.
    void Click(int buttonId) {
        auto* button = page->Controls().Get<QAbstractButton>(buttonId);
        ASSERT_NE(button, nullptr) << buttonId;
        button->click();
    }

    // Requests the printer received, keep-alives left out.
    QList<QByteArray> Requests() { return sim->requestsWithoutKeepAlives(); }

    void SaveScreenshot(const QString& name) { ::tavo::test::SaveScreenshot(*page, name); }

protected:
    PageOnSimulatorTest(PageMaker maker, QSize size) : makePage(maker), paneSize(size) {}

public:
    const PageMaker makePage;
    const QSize paneSize;
    std::vector<int> boxes;
    std::deque<QMessageBox::StandardButton> answers;
    QMessageBox::StandardButton boxAnswer = QMessageBox::Ok;
    std::unique_ptr<PrinterContext> context;
    std::unique_ptr<RecordingMainWindow> mainWindow;
    RecordingPane* pane = nullptr;
    PageBase* page = nullptr;
    std::unique_ptr<test::PrinterSim> sim;
};

} // namespace tavo::toolbox::testing
