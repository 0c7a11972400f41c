#pragma once

// A settings page in a stand-in pane, bound to a context on the simulated printer: shown, read, edited the
// way a user edits (only user edits count), applied; and the command lines the printer received.
#include "../page/PageTestSupport.h"
#include "../support/Screenshot.h"
#include "support/TextsFit.h"
#include "toolbox/pages/settings/SettingsPages.h"
#include "toolbox/ui/page/PageBase.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>

namespace tavo::toolbox::testing {

class SettingsPageFixture : public ::testing::Test {
protected:
    static constexpr double TimeScale = 0.01;

    void SetUp() override {
        App();
        Timing::setScale(TimeScale);
        sim = std::make_unique<test::PrinterSim>(test::PrinterSimOptions().withSnmp());
        ASSERT_TRUE(sim->isRunning()) << sim->error().toStdString();
        ::setenv("QVSNMP_PORT", QByteArray::number(sim->snmpPort()).constData(), 1);
        UseLanguage(1033);
    }
    void TearDown() override {
        mainWindow.reset();
        context.reset();
        Timing::setScale(1.0);
    }

    // A fresh context, main window and pane in a language.
    void UseLanguage(quint16 language) {
        mainWindow.reset();
        page = nullptr;
        boxes.clear();
        PageResources resources = PageResources::ForLanguage(language);
        resources.messageBox = [this](QWidget*, int textId, int, QMessageBox::Icon,
                                      QMessageBox::StandardButtons) {
            boxes.push_back(textId);
            return textId == 7852 ? restartAnswer : QMessageBox::Ok;
        };
        context = std::make_unique<PrinterContext>(resources);
        context->target = sim->address();
        context->connectionType = 2;
        mainWindow = std::make_unique<RecordingMainWindow>();
        pane = new RecordingPane(mainWindow.get());
        pane->setGeometry(0, 0, 600, 520);
        mainWindow->resize(600, 520);
        context->ownerWindow = mainWindow.get();
    }

    // Shows the page as the pane does and lets it read.
    void ShowAndRead(int dialogId) {
        if (page == nullptr)
            page = MakeSettingsPage(dialogId, pane);
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(page->Create(dialogId, pane, context.get()));
        page->setGeometry(0, 0, 600, 520);
        mainWindow->show();
        page->show();
        ASSERT_TRUE(page->AutoRead());
        WindowMessageEvent read(PageMessage::Read, 0, 0);
        QCoreApplication::sendEvent(page, &read);
        ASSERT_FALSE(page->ExchangeRunning());
        sim->clearLog();
    }

    template <class T> T* Control(int id) const { return page->Controls().Get<T>(id); }

    // The user picks an item of a combo by its keyword (or, with byText, its text).
    void Pick(int comboId, const QString& value, bool byText = false) {
        auto* combo = Control<QComboBox>(comboId);
        ASSERT_NE(combo, nullptr) << comboId;
        const int index =
            byText ? combo->findText(value) : combo->findData(value, Qt::UserRole, Qt::MatchFixedString);
        ASSERT_GE(index, 0) << comboId << " has no " << value.toStdString();
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    QString Shown(int comboId) const {
        auto* combo = Control<QComboBox>(comboId);
        return combo != nullptr ? combo->currentText() : QString();
    }
    void Click(int id) {
        auto* button = Control<QAbstractButton>(id);
        ASSERT_NE(button, nullptr) << id;
        button->click();
    }
    // Types into the parts of an address field as a user would ("" clears a part).
    void TypeAddress(int id, const QStringList& parts) {
        QWidget* field = page->Controls().Find(id);
        ASSERT_NE(field, nullptr);
        const QList<QLineEdit*> edits = field->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly);
        ASSERT_EQ(edits.size(), 4);
        for (int i = 0; i < 4; ++i) {
            edits[i]->clear();
            QTest::keyClicks(edits[i], parts.value(i));
        }
    }

    // The command lines of the jobs the printer received since the read, keep-alives and the read left out.
    QStringList SentLines() {
        QStringList lines;
        for (QByteArray request : sim->requests()) {
            request.replace("\x1b%-12345X", "");
            for (const QString& line :
                 QString::fromLatin1(request).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
                if (line.startsWith(QStringLiteral("@PJL")) &&
                    !line.startsWith(QStringLiteral("@PJL DINQUIRE")) &&
                    !line.startsWith(QStringLiteral("@PJL INFO")) && line != QStringLiteral("@PJL REBOOT"))
                    lines.append(line);
            }
        }
        return lines;
    }

    void SaveScreenshot(const QString& name) { ::tavo::test::SaveScreenshot(*page, name); }

    std::vector<int> boxes;
    QMessageBox::StandardButton restartAnswer = QMessageBox::No;
    std::unique_ptr<test::PrinterSim> sim;
    std::unique_ptr<PrinterContext> context;
    std::unique_ptr<RecordingMainWindow> mainWindow;
    RecordingPane* pane = nullptr;
    PageBase* page = nullptr;
};

inline constexpr quint16 kLanguages[] = {1030, 1031, 1033, 3082, 1036, 1040, 1043, 1044, 1053};

} // namespace tavo::toolbox::testing
