#pragma once

// A settings page in a stand-in pane, bound to a context on the simulated printer: shown, read, edited the
// way a user edits (only user edits count), applied; and the command lines the printer received.
#include "../page/PageOnSimulator.h"
#include "support/TextsFit.h"
#include "toolbox/pages/settings/SettingsPages.h"
#include "toolbox/ui/page/PageBase.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>

namespace tavo::toolbox::testing {

class SettingsPageFixture : public PageOnSimulatorTest {
protected:
    SettingsPageFixture() : PageOnSimulatorTest(MakeSettingsPage, QSize(600, 520)) {}

    // Also a fresh printer when a test calls it again.
    void SetUp() override {
        mainWindow.reset();
        boxes.clear();
        PageOnSimulatorTest::SetUp();
        StartSimulator();
        context->ownerWindow = mainWindow.get();
    }

    // Only the restart question is answered with `restartAnswer`; every other box with OK.
    QMessageBox::StandardButton Answer(int textId) override {
        return textId == 7852 ? restartAnswer : QMessageBox::Ok;
    }

    // A fresh context, main window and pane in a language.
    void UseLanguage(quint16 language) {
        mainWindow.reset();
        boxes.clear();
        PageOnSimulatorTest::UseLanguage(language);
        MakePane();
        context->ownerWindow = mainWindow.get();
    }

    // Shows the page as the pane does and lets it read.
    void ShowAndRead(int dialogId) {
        ASSERT_NO_FATAL_FAILURE(ShowPage(dialogId));
        ASSERT_NO_FATAL_FAILURE(Read());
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

    QMessageBox::StandardButton restartAnswer = QMessageBox::No;
};

inline constexpr quint16 kLanguages[] = {1030, 1031, 1033, 3082, 1036, 1040, 1043, 1044, 1053};

} // namespace tavo::toolbox::testing
