// The panes' controls follow a window that a translation made wider than its templates: frames, lines and
// texts that reach the right margin keep it, buttons at the right stay at the right. Offscreen; set
// TAVO_SCREENSHOT_DIR to keep the English and German windows.
#include "WindowEnvironment.h"
#include "statuswindow/interpret/TextSource.h"
#include "statuswindow/window/PaneLayout.h"
#include "statuswindow/window/PaneTemplates.h"
#include "statuswindow/window/StatusMainWindow.h"
#include "support/Screenshot.h"
#include "support/TextsFit.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavo::statuswindow;

namespace {

constexpr int Panes[] = {153, 154, 155, 156, 157, 158};

// Right margins of every width follower, by pane and control, in one language's window.
using Margins = std::map<std::pair<int, int>, int>;

class PaneWidth : public tavo::test::WindowEnvironment {
protected:
    void SetUp() override {
        WindowEnvironment::SetUp();
        tavo::test::SetAvailablePrinter(fake);
    }

    std::unique_ptr<StatusMainWindow> openWindow(int language) {
        auto context = std::make_unique<StatusWindowContext>();
        context->printerName = QStringLiteral("Office P7315ex");
        context->texts = StatusWindowTexts(language);
        auto window = std::make_unique<StatusMainWindow>(std::move(context));
        StatusWindowContext& ctx = window->context();
        ctx.status =
            std::make_unique<StatusController>(*window, fake.entryPoints(), window->handle(), ctx.printerName,
                                               QStringLiteral("anna"), interpretedStatusCode);
        ctx.status->client().setPollingMutexPath(folder.filePath(QStringLiteral("lock")));
        EXPECT_EQ(ctx.status->openSession(), 0u);
        window->buildPanes();
        window->show();
        QApplication::processEvents();
        return window;
    }

    // Every pane shown once, so each has been laid out at its final width.
    static Margins marginsOf(StatusMainWindow& window) {
        Margins margins;
        for (const int mode : {0, 2, 6}) {
            window.setAdviceMode(mode);
            for (const int tab : {0, 1}) {
                window.selectTab(tab);
                QApplication::processEvents();
                for (const int paneId : Panes) {
                    const StatusPane* pane = window.pane(paneId);
                    if (!pane->isVisible())
                        continue;
                    const WidthFollowers& followers = widthFollowers(paneId);
                    for (const auto* ids : {&followers.grow, &followers.move}) {
                        for (const int id : *ids) {
                            const QWidget* control = window.control(paneId, id);
                            margins[{paneId, id}] = pane->width() - (control->x() + control->width());
                        }
                    }
                }
            }
        }
        window.setAdviceMode(0);
        window.selectTab(0);
        return margins;
    }

    static void screenshot(StatusMainWindow& window, const QString& file) {
        QApplication::processEvents();
        tavo::test::SaveScreenshot(window, file);
    }

    QTemporaryDir folder;
    tavo::test::FakeManager fake;
};

TEST_F(PaneWidth, AWindowWidenedByItsButtonsKeepsTheTemplatesRightMargins) {
    int englishWidth = 0;
    Margins english;
    {
        auto window = openWindow(1033);
        englishWidth = window->pane(158)->width();
        english = marginsOf(*window);
        screenshot(*window, QStringLiteral("panes-en.png"));
    }
    auto german = openWindow(1031);
    ASSERT_GT(german->pane(158)->width(), englishWidth) << "the German buttons no longer widen the window";
    const Margins widened = marginsOf(*german);
    ASSERT_EQ(widened.size(), english.size());
    for (const auto& [control, margin] : english) {
        EXPECT_NEAR(widened.at(control), margin, 1)
            << "pane " << control.first << " control " << control.second << ": right margin "
            << widened.at(control) << " px in German, " << margin << " px in English";
    }
    EXPECT_EQ(widened.at({158, 0}), 0) << "the button bar's line spans the bar";

    // The picture that replaces the toner group stays centred on the widened pane.
    german->setAdviceMode(6);
    QApplication::processEvents();
    const StatusPane* status = german->pane(153);
    const int paneMiddle = status->mapTo(german.get(), status->rect().center()).x();
    EXPECT_NEAR(german->picture()->geometry().center().x(), paneMiddle, 2);
    screenshot(*german, QStringLiteral("panes-de-error.png"));
    german->setAdviceMode(2);
    QApplication::processEvents();
    screenshot(*german, QStringLiteral("panes-de-ordering.png"));
    german->setAdviceMode(0);
    german->selectTab(1);
    screenshot(*german, QStringLiteral("panes-de-consumables.png"));
    german->selectTab(0);
    screenshot(*german, QStringLiteral("panes-de.png"));
}

// Every state text of the toner, drum and waste toner box rows, in every language, on both tabs.
TEST_F(PaneWidth, EveryConsumableStateTextFitsInEveryLanguage) {
    struct States {
        std::uint8_t toner; // OK, Check Cartridge, Replace, Low, Not Supported, Unknown
        std::uint8_t drum;  // OK, Check Cartridge, Replace, Life Almost Reached, Remove Tape, Unknown
        std::uint8_t waste; // OK, Check Cartridge, Replace, Almost Full
    };
    constexpr States states[] = {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {6, 5, 3}, {99, 99, 0}};
    for (const int language : {1033, 1036, 1040, 1031, 3082, 1030, 1043, 1044, 1053}) {
        for (const States& s : states) {
            fake.values[u"ErrSupplies"] = {s.toner, s.toner, s.toner, s.toner};
            fake.values[u"ErrSupplies2"] = {s.drum, s.drum, s.drum, s.drum};
            fake.values[u"ErrConsumables"] = tavo::test::dwordBytes(s.waste);
            auto window = openWindow(language);
            for (const int tab : {0, 1}) {
                window->selectTab(tab);
                QApplication::processEvents();
                EXPECT_TRUE(tavo::test::TextsFit(*window))
                    << "language " << language << ", toner state " << int(s.toner) << ", tab " << tab;
            }
        }
    }
}

TEST(PaneWidthRule, ControlsGrowOrMoveByTheExtraWidthOnly) {
    const QRect placed(10, 20, 100, 14);
    EXPECT_EQ(followPaneWidth(placed, 30, false), QRect(10, 20, 130, 14));
    EXPECT_EQ(followPaneWidth(placed, 30, true), QRect(40, 20, 100, 14));
    EXPECT_EQ(followPaneWidth(placed, 0, false), placed);
    EXPECT_EQ(followPaneWidth(placed, -20, true), placed); // never narrower than the template
}

TEST(PaneWidthRule, FollowersReachTheRightMarginInTheirTemplates) {
    constexpr int MarginDlu = 10; // the group box's title sits inside its frame
    for (const int paneId : Panes) {
        const tavo::ui::DialogTemplate& dialog = paneTemplate(paneId);
        const WidthFollowers& followers = widthFollowers(paneId);
        for (const auto* ids : {&followers.grow, &followers.move}) {
            for (const int id : *ids) {
                const auto found = std::find_if(dialog.controls.begin(), dialog.controls.end(),
                                                [id](const auto& control) { return control.id == id; });
                ASSERT_NE(found, dialog.controls.end()) << "pane " << paneId << " has no control " << id;
                EXPECT_LE(dialog.cx - (found->x + found->cx), MarginDlu)
                    << "pane " << paneId << " control " << id;
            }
        }
    }
}

} // namespace
