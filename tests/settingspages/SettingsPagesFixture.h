#pragma once

// A navigation pane with one settings page on a context bound to the simulated printer, and the user's hands:
// pick a choice, click a box, type, set the clock, press Apply.
#include "../page/PageTestSupport.h"
#include "support/TextsFit.h"
#include "toolbox/pages/settings/SettingsPages.h"
#include "toolbox/ui/page/PageBase.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QLineEdit>
#include <QTimer>
#include <deque>

namespace tavo::toolbox::testing {

class SettingsPagesTest : public ::testing::Test {
public:
    static constexpr double TimeScale = 0.01;

    void SetUp() override {
        App();
        Timing::setScale(TimeScale);
        UseLanguage(1033);
        mainWindow = std::make_unique<RecordingMainWindow>();
        pane = new RecordingPane(mainWindow.get());
        pane->setGeometry(0, 0, 640, 480);
        mainWindow->resize(640, 480);
    }
    void TearDown() override {
        mainWindow.reset();
        context.reset();
        Timing::setScale(1.0);
    }

    void UseLanguage(quint16 language) {
        PageResources resources = PageResources::ForLanguage(language);
        resources.messageBox = [this](QWidget*, int textId, int, QMessageBox::Icon,
                                      QMessageBox::StandardButtons) {
            boxes.push_back(textId);
            if (answers.empty())
                return QMessageBox::Ok;
            const QMessageBox::StandardButton answer = answers.front();
            answers.pop_front();
            return answer;
        };
        const QString target = context ? context->target : QString();
        context = std::make_unique<PrinterContext>(resources);
        context->target = target;
        context->connectionType = 2;
    }

    // A fresh simulated printer in its factory state, reached over the network.
    void StartPrinter() {
        ClosePage();
        sim.reset();
        sim = std::make_unique<test::PrinterSim>(test::PrinterSimOptions().withSnmp());
        ASSERT_TRUE(sim->isRunning()) << sim->error().toStdString();
        ::setenv("QVSNMP_PORT", QByteArray::number(sim->snmpPort()).constData(), 1);
        context->target = sim->address();
        context->connectionType = 2;
        context->options.clear();
        context->defaultCountry.clear();
    }

    void ShowPage(int dialogId) {
        if (page == nullptr)
            page = MakeSettingsPage(dialogId, pane);
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(page->Create(dialogId, pane, context.get()));
        page->setGeometry(0, 0, 640, 480);
        mainWindow->show();
        page->show();
    }
    void ClosePage() {
        delete page;
        page = nullptr;
    }

    // The pane's request to read; the read runs behind its modal progress window, so it has ended here.
    void Read() {
        WindowMessageEvent read(PageMessage::Read, 0, 0);
        QCoreApplication::sendEvent(page, &read);
        ASSERT_FALSE(page->ExchangeRunning());
    }

    QWidget* Control(int id) const { return page->Controls().Find(id); }
    QString Keyword(int comboId) const {
        const auto* combo = page->Controls().Get<QComboBox>(comboId);
        return combo != nullptr ? combo->currentData().toString() : QString();
    }
    bool ApplyEnabled() const { return Control(PageControl::Apply)->isEnabled(); }

    // The user's edits, as the controls report them.
    void Pick(int comboId, const QString& keyword) {
        auto* combo = page->Controls().Get<QComboBox>(comboId);
        ASSERT_NE(combo, nullptr) << comboId;
        const int index = combo->findData(keyword);
        ASSERT_GE(index, 0) << keyword.toStdString();
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    void Click(int buttonId) {
        auto* button = page->Controls().Get<QAbstractButton>(buttonId);
        ASSERT_NE(button, nullptr) << buttonId;
        button->click();
    }
    void Type(int editId, const QString& text) {
        auto* edit = page->Controls().Get<QLineEdit>(editId);
        ASSERT_NE(edit, nullptr) << editId;
        edit->setText(text);
        emit edit->textEdited(text);
    }
    void SetDate(const QDate& date) { page->Controls().Get<QDateTimeEdit>(2267)->setDate(date); }
    void ClickApply() {
        if (auto* apply = page->Controls().Get<QAbstractButton>(PageControl::Apply))
            apply->click();
    }

    // Requests the printer received, keep-alives left out, and the PJL lines of one.
    QList<QByteArray> Requests() {
        QList<QByteArray> requests;
        for (const QByteArray& request : sim->requests()) {
            if (request != test::PrinterSim::frame({}))
                requests.append(request);
        }
        return requests;
    }
    // The lines of the jobs sent from request number `from` on, without the panel-lock check before a job
    // and the restart after one.
    QStringList JobLines(qsizetype from) {
        const QList<QByteArray> requests = Requests();
        QStringList lines;
        for (qsizetype i = from; i < requests.size(); ++i)
            lines += Lines(requests[i]);
        lines.removeAll(QStringLiteral("@PJL DINQUIRE IWAPANELLOCK"));
        lines.removeAll(QStringLiteral("@PJL REBOOT"));
        return lines;
    }
    // Whether a request from number `from` on restarted the printer.
    bool Restarted(qsizetype from) {
        const QList<QByteArray> requests = Requests();
        for (qsizetype i = from; i < requests.size(); ++i) {
            if (Lines(requests[i]).contains(QStringLiteral("@PJL REBOOT")))
                return true;
        }
        return false;
    }
    static QStringList Lines(const QByteArray& request) {
        QStringList lines;
        for (const QByteArray& line : request.split('\n')) {
            const qsizetype at = line.indexOf("@PJL");
            if (at >= 0)
                lines.append(QString::fromLatin1(line.mid(at)).trimmed());
        }
        return lines;
    }

    std::vector<int> boxes;
    std::deque<QMessageBox::StandardButton> answers;
    std::unique_ptr<PrinterContext> context;
    std::unique_ptr<RecordingMainWindow> mainWindow;
    RecordingPane* pane = nullptr;
    PageBase* page = nullptr;
    std::unique_ptr<test::PrinterSim> sim;
};

} // namespace tavo::toolbox::testing
