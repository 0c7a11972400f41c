/*
 * Drives the main window offscreen with the shipped help: for every page in PageTopics it selects
 * the tab and row, waits for the page, presses F1 and checks that exactly one path opens, that it
 * names the page's topic in the help's folder and that the file exists. OpenHelp on the window
 * then opens the start file, and no message box comes up.
 */
#include "MainWindowTestSupport.h"
#include "toolbox/ui/shell/HelpPath.h"

#include <QFileInfo>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>

namespace tavo::toolbox::testing {
namespace {

// Where a page sits (tab, list row), the template id its page must show, and the topic file F1
// should open.
struct PageTopic {
    int tab;
    int row;
    int dialogId;
    const char* topic;
};

// Every page of the three tabs with the help topic F1 opens on it.
constexpr PageTopic PageTopics[] = {
    {0, 0, 103, "printer-information.html"},
    {0, 1, 104, "menu-settings.html"},
    {0, 2, 105, "reports.html"},
    {0, 3, 106, "tcpip-report.html"},
    {0, 4, 134, "tray-report.html"},
    {0, 5, 135, "panel-language-report.html"},
    {1, 0, 109, "system-settings.html"},
    {1, 1, 139, "maintenance.html"},
    {1, 2, 119, "tray-settings.html"},
    {1, 3, 140, "panel-language.html"},
    {1, 4, 117, "tcpip-settings.html"},
    {1, 5, 118, "network-settings.html"},
    {2, 0, 124, "chart-print.html"},
    {2, 1, 127, "environment-sensor.html"},
};

TEST_F(MainWindowTest, F1OnEachPageOpensThatPagesTopicAndTheLinkTheStartPage) {
    // The help as it ships, in German.
    helpFile = QStringLiteral(TAVO_HELP_DIR "/WKB8RSG.html");
    auto window = MakeWindow(2, 1031, false);
    Show(*window);
    NavigationPane* pane = window->Pane();
    for (const PageTopic& page : PageTopics) {
        window->Tabs()->setCurrentIndex(page.tab);
        pane->List()->setCurrentItem(pane->List()->topLevelItem(page.row));
        // Page creation goes through the event loop, so the test waits until the page with this
        // template is current.
        ASSERT_TRUE(ProcessUntil([&] {
            return pane->CurrentPage() != nullptr && pane->CurrentPage()->TemplateId() == page.dialogId;
        })) << page.dialogId;
        // Cleared for each page so the size check counts only this F1.
        opened.clear();
        QTest::keyClick(pane->CurrentPage(), Qt::Key_F1);
        ASSERT_EQ(opened.size(), 1u) << page.dialogId;
        EXPECT_EQ(opened.back(), QStringLiteral(TAVO_HELP_DIR "/WKB8RSG/") + QLatin1String(page.topic));
        EXPECT_TRUE(QFileInfo(opened.back()).isFile()) << page.topic;
    }
    opened.clear();
    window->OpenHelp();
    EXPECT_EQ(opened, std::vector<QString>{helpFile});
    EXPECT_TRUE(boxes.empty());
}

} // namespace
} // namespace tavo::toolbox::testing
