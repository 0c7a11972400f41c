#pragma once

// A navigation pane with one settings page on a context bound to the simulated printer, and the user's hands:
// pick a choice, click a box, type, set the clock, press Apply.
#include "../page/PageOnSimulator.h"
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

class SettingsPagesTest : public PageOnSimulatorTest {
public:
    SettingsPagesTest() : PageOnSimulatorTest(MakeSettingsPage, QSize(640, 480)) {}

    // A fresh simulated printer in its factory state, reached over the network.
    void StartPrinter() {
        ClosePage();
        ASSERT_NO_FATAL_FAILURE(StartSimulator());
        context->options.clear();
        context->defaultCountry.clear();
    }

    void ClosePage() {
        delete page;
        page = nullptr;
    }

    // The pane's request to read, without asking whether the page reads on its own.
    void Read() { RequestRead(); }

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
};

} // namespace tavo::toolbox::testing
