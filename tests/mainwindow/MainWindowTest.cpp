// The main window and the navigation pane offscreen: tab and list guards, exit question, list rules, help,
// instance probe, keyboard relay and size.
#include "MainWindowTestSupport.h"
#include "platform/strings/StringTables.h"
#include "support/AccessibleRoles.h"
#include "support/TextsFit.h"
#include "toolbox/ui/main/MainWindowSize.h"
#include "toolbox/ui/shell/WindowMessage.h"

#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace tavo::toolbox::testing {
namespace {

std::vector<int> ListedTexts(const NavigationPane& pane) {
    std::vector<int> texts;
    for (const NavigationEntry& entry : pane.ListedEntries())
        texts.push_back(entry.textId);
    return texts;
}

void ClickRow(QTreeWidget& list, int row) {
    const QRect rect = list.visualItemRect(list.topLevelItem(row));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rect.center());
}

TEST_F(MainWindowTest, TabChangeWithUnappliedChangesAsksAndCancelKeepsTabAndPage) {
    auto window = MakeWindow(2);
    Show(*window);
    NavigationPane* pane = window->Pane();
    PageBase* shown = pane->CurrentPage();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->TemplateId(), 103);
    shown->EnableApplyButtons(true);

    answer = QMessageBox::Cancel;
    window->Tabs()->setCurrentIndex(1);
    EXPECT_EQ(boxes, std::vector<int>{7825});
    EXPECT_EQ(window->Tabs()->currentIndex(), 0);
    EXPECT_EQ(pane->CurrentPage(), shown);
    EXPECT_TRUE(shown->HasUnappliedChanges());
    EXPECT_EQ(ListedTexts(*pane), (std::vector<int>{7006, 7007, 7008, 7009, 7010, 7013}));

    answer = QMessageBox::Ok;
    window->Tabs()->setCurrentIndex(1);
    EXPECT_EQ(boxes, (std::vector<int>{7825, 7825}));
    EXPECT_EQ(window->Tabs()->currentIndex(), 1);
    ASSERT_NE(pane->CurrentPage(), nullptr);
    EXPECT_EQ(pane->CurrentPage()->TemplateId(), 109);
    EXPECT_FALSE(shown->HasWindow()) << "the old page's window goes";

    // Without changes the tab changes without a question.
    window->Tabs()->setCurrentIndex(2);
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_EQ(pane->CurrentPage()->TemplateId(), 124);
}

// The leave question comes while the old tab still shows: a refused change never shows the new tab, not
// even for a moment, and an accepted one changes it once, without a second question.
TEST_F(MainWindowTest, TabChangeAsksBeforeTheTabBarMoves) {
    struct Case {
        const char* name;
        std::function<void(QTabBar&)> act;
    };
    const Case cases[] = {
        {"click",
         [](QTabBar& tabs) { QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(1).center()); }},
        {"right key", [](QTabBar& tabs) { QTest::keyClick(&tabs, Qt::Key_Right); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        auto window = MakeWindow(2);
        Show(*window);
        QTabBar* tabs = window->Tabs();
        PageBase* shown = window->Pane()->CurrentPage();
        ASSERT_NE(shown, nullptr);
        shown->EnableApplyButtons(true);
        std::vector<int> seenTabs; // what the tab bar showed while the question was up
        onBox = [&] { seenTabs.push_back(tabs->currentIndex()); };
        std::vector<int> changes;
        QObject::connect(tabs, &QTabBar::currentChanged, tabs, [&](int tab) { changes.push_back(tab); });

        answer = QMessageBox::Cancel;
        c.act(*tabs);
        EXPECT_EQ(boxes, std::vector<int>{7825});
        EXPECT_EQ(seenTabs, std::vector<int>{0});
        EXPECT_TRUE(changes.empty()) << "the tab bar moved and moved back";
        EXPECT_EQ(tabs->currentIndex(), 0);
        EXPECT_EQ(window->Pane()->CurrentPage(), shown);

        answer = QMessageBox::Ok;
        c.act(*tabs);
        EXPECT_EQ(boxes, (std::vector<int>{7825, 7825})) << "one question per change";
        EXPECT_EQ(seenTabs, (std::vector<int>{0, 0}));
        EXPECT_EQ(changes, std::vector<int>{1});
        EXPECT_EQ(tabs->currentIndex(), 1);
        ASSERT_NE(window->Pane()->CurrentPage(), nullptr);
        EXPECT_EQ(window->Pane()->CurrentPage()->TemplateId(), 109);
        onBox = nullptr;
    }
}

// The pane and its pages go before the printer context they point to. The context alone holds the token,
// so the token's life is the context's.
TEST_F(MainWindowTest, PaneAndPagesGoBeforeThePrinterContext) {
    auto window = MakeWindow(2);
    Show(*window);
    auto token = std::make_shared<int>(0);
    const std::weak_ptr<int> contextAlive = token;
    window->Context().resources.hasTemplate = [token = std::move(token)](int) { return true; };
    ASSERT_FALSE(contextAlive.expired());

    std::vector<std::pair<std::string, bool>> gone; // object and whether the context was still there
    const auto watch = [&](QObject* object, const std::string& name) {
        QObject::connect(object, &QObject::destroyed,
                         [&gone, &contextAlive, name] { gone.emplace_back(name, !contextAlive.expired()); });
    };
    watch(window->Pane(), "pane");
    watch(window->Pane()->CurrentPage(), "page");
    window.reset();

    EXPECT_TRUE(contextAlive.expired());
    // A widget says it goes before its children do.
    const std::vector<std::pair<std::string, bool>> expected{{"pane", true}, {"page", true}};
    EXPECT_EQ(gone, expected);
}

TEST_F(MainWindowTest, ListSelectionWithUnappliedChangesAsksOncePerAction) {
    auto window = MakeWindow(2);
    Show(*window);
    NavigationPane* pane = window->Pane();
    QTreeWidget* list = pane->List();
    PageBase* shown = pane->CurrentPage();
    shown->EnableApplyButtons(true);

    answer = QMessageBox::Cancel;
    ClickRow(*list, 2);
    EXPECT_EQ(boxes, std::vector<int>{7825}) << "one question for one click";
    EXPECT_EQ(pane->SelectedRow(), 0);
    EXPECT_EQ(pane->CurrentPage(), shown);

    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(boxes.size(), 2u) << "a key asks again";
    EXPECT_EQ(pane->SelectedRow(), 0);
    EXPECT_EQ(pane->CurrentPage(), shown);

    answer = QMessageBox::Ok;
    ClickRow(*list, 2);
    EXPECT_EQ(boxes.size(), 3u);
    EXPECT_EQ(pane->SelectedRow(), 2);
    ASSERT_NE(pane->CurrentPage(), nullptr);
    EXPECT_EQ(pane->CurrentPage()->TemplateId(), 105);
    const auto* title = pane->Controls().Get<QLabel>(PaneControl::Title);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), pane->Text(7008));
}

TEST_F(MainWindowTest, EscapeAndCloseAskTheExitQuestionAndEnterIsIgnored) {
    auto window = MakeWindow(2);
    Show(*window);

    answer = QMessageBox::Cancel;
    QTest::keyClick(window.get(), Qt::Key_Return);
    QTest::keyClick(window->Pane()->List(), Qt::Key_Enter);
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(window->isVisible());

    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_EQ(boxes, std::vector<int>{7835});
    EXPECT_TRUE(window->isVisible());

    // Escape inside a page reaches the same question.
    QTest::keyClick(window->Pane()->CurrentPage(), Qt::Key_Escape);
    ASSERT_TRUE(ProcessUntil([&] { return boxes.size() == 2; })) << "no exit question from the page";
    EXPECT_EQ(boxes.back(), 7835);
    EXPECT_TRUE(window->isVisible());

    // The question is asked even with unapplied changes, and OK closes at once.
    window->Pane()->CurrentPage()->EnableApplyButtons(true);
    answer = QMessageBox::Ok;
    EXPECT_TRUE(window->close());
    EXPECT_EQ(boxes.back(), 7835);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->Pane()->Status()->Running());
}

TEST_F(MainWindowTest, ListEntriesFollowPrinterTypeRemovalAndIpv6) {
    {
        auto usb = MakeWindow(1);
        Show(*usb);
        usb->Tabs()->setCurrentIndex(1);
        EXPECT_EQ(ListedTexts(*usb->Pane()), (std::vector<int>{7017, 7019, 7010, 7013, 7009}));
    }
    auto window = MakeWindow(2);
    Show(*window);
    NavigationPane* pane = window->Pane();
    window->Tabs()->setCurrentIndex(1);
    ASSERT_EQ(ListedTexts(*pane), (std::vector<int>{7017, 7019, 7010, 7013, 7009, 7021}));

    // Removing the selected last entry selects the new last one and shows its page.
    ClickRow(*pane->List(), 5);
    ASSERT_EQ(pane->SelectedRow(), 5);
    PostPageMessage(pane, PageMessage::RemoveEntry, EntryText::NetworkSettings);
    ASSERT_TRUE(ProcessUntil([&] { return pane->ListedEntries().size() == 5; }));
    EXPECT_EQ(pane->SelectedRow(), 4);
    EXPECT_EQ(pane->CurrentPage()->TemplateId(), 117);

    // Putting it back puts it at its place; a second insertion changes nothing.
    PostPageMessage(pane, PageMessage::RestoreEntry, EntryText::NetworkSettings);
    PostPageMessage(pane, PageMessage::RestoreEntry, EntryText::NetworkSettings);
    ASSERT_TRUE(ProcessUntil([&] { return pane->ListedEntries().size() == 6; }));
    QApplication::processEvents();
    EXPECT_EQ(ListedTexts(*pane), (std::vector<int>{7017, 7019, 7010, 7013, 7009, 7021}));

    // IPv6 reported: "TCP/IP Settings" goes from tab 1 and stays gone across tab changes.
    window->Context().tcpipEntryHidden = true;
    PostPageMessage(pane, PageMessage::RemoveEntry, EntryText::TcpIpSettings);
    ASSERT_TRUE(ProcessUntil([&] { return pane->ListedEntries().size() == 5; }));
    window->Tabs()->setCurrentIndex(0);
    EXPECT_EQ(ListedTexts(*pane).size(), 6u) << "the report page keeps its entry";
    window->Tabs()->setCurrentIndex(1);
    EXPECT_EQ(ListedTexts(*pane), (std::vector<int>{7017, 7019, 7010, 7013, 7021}));
    window->Context().tcpipEntryHidden = false;
    PostPageMessage(pane, PageMessage::RestoreEntry, EntryText::TcpIpSettings);
    ASSERT_TRUE(ProcessUntil([&] { return pane->ListedEntries().size() == 6; }));
    EXPECT_EQ(ListedTexts(*pane), (std::vector<int>{7017, 7019, 7010, 7013, 7009, 7021}));
}

TEST_F(MainWindowTest, HelpOpensTheFileOrSaysItIsMissing) {
    {
        helpFile = QStringLiteral("/nonexistent/help/toolbox.chm");
        auto window = MakeWindow(2);
        Show(*window);
        QTest::keyClick(window.get(), Qt::Key_F1);
        EXPECT_EQ(boxes, std::vector<int>{7836});
        EXPECT_TRUE(opened.empty());
        EXPECT_TRUE(window->isVisible());
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    helpFile = dir.filePath(QStringLiteral("toolbox.htm"));
    QFile file(helpFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    boxes.clear();
    auto window = MakeWindow(2);
    Show(*window);
    QTest::keyClick(window->Pane()->List(), Qt::Key_F1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.back(), helpFile);

    // A click on the link, and on its icon left of it.
    QWidget* link = window->Controls().Find(MainControl::HelpLink);
    QWidget* band = window->Controls().Find(MainControl::Band);
    ASSERT_NE(link, nullptr);
    QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
    const QRect region = window->HelpRegion();
    const QPoint onIcon = band->mapFrom(window.get(), QPoint(region.left() + 8, region.center().y()));
    QTest::mouseClick(band, Qt::LeftButton, {}, onIcon);
    EXPECT_EQ(opened.size(), 3u);
    QTest::mouseClick(band, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(opened.size(), 3u) << "the band away from the link opens nothing";
    EXPECT_TRUE(boxes.empty());
}

TEST_F(MainWindowTest, AnswersTheInstanceProbeAndRelaysKeyboardActivity) {
    auto window = MakeWindow(2);
    Show(*window);
    struct Case {
        QString title;
        qint64 result;
    };
    for (const Case& c : {Case{QStringLiteral("tavo p7315ex color laser printer - 127.0.0.1"), 1},
                          Case{QStringLiteral("Tavo P7315ex Color Laser Printer - 127.0.0.2"), 0}}) {
        WindowMessageEvent probeEvent(PageMessage::InstanceProbe, 0, 0, c.title);
        QApplication::sendEvent(window.get(), &probeEvent);
        EXPECT_EQ(probeEvent.Result(), c.result) << c.title.toStdString();
    }

    auto* page = qobject_cast<ChangeablePage*>(window->Pane()->CurrentPage());
    ASSERT_NE(page, nullptr);
    page->messages.clear();
    PostPageMessage(window.get(), PageMessage::KeyboardActivity, PageMessage::ScrollToFocus, 0);
    ASSERT_TRUE(ProcessUntil([&] { return !page->messages.empty(); })) << "the shown page got nothing";
    EXPECT_EQ(page->messages.front(), PageMessage::ScrollToFocus);
}

TEST_F(MainWindowTest, WindowWidthIsFixedAndHeightFollowsTheScreen) {
    auto window = MakeWindow(2);
    Show(*window);
    const QScreen* screen = window->screen();
    ASSERT_NE(screen, nullptr);
    // The offscreen screen: 96 dpi, where the window is 770 wide and at most 600 high.
    ASSERT_EQ(qRound(screen->logicalDotsPerInchX()), 96);
    EXPECT_EQ(window->frameGeometry().width(), 770);
    EXPECT_EQ(window->minimumWidth(), window->maximumWidth());
    EXPECT_EQ(window->frameGeometry().height(), std::min(600, screen->availableGeometry().height()));
    // The pane fills the tab area and the page sits right of the list, above the status line.
    NavigationPane* pane = window->Pane();
    EXPECT_GT(pane->width(), window->width() - 10);
    const QWidget* page = pane->CurrentPage();
    const QWidget* separator = pane->Controls().Find(PaneControl::Separator);
    EXPECT_GT(page->x(), pane->List()->geometry().right());
    EXPECT_LE(page->geometry().bottom(), separator->y());
    EXPECT_GT(page->height(), 100);
}

// Every language's texts fit on every tab. With TAVO_SCREENSHOT_DIR set, each tab is saved there as a PNG.
TEST_F(MainWindowTest, TextsFitOnEveryTabInEveryLanguage) {
    const QString screenshots = qEnvironmentVariable("TAVO_SCREENSHOT_DIR");
    for (const StringLanguage& language : stringLanguages) {
        auto window = MakeWindow(2, static_cast<quint16>(language.languageId), false);
        window->Context().serviceTag = QStringLiteral("Service Tag: 7QX2K31\r\n");
        PostPageMessage(window->Pane(), PageMessage::ServiceTagChanged);
        Show(*window);
        for (int tab = 0; tab < TabCount; ++tab) {
            window->Tabs()->setCurrentIndex(tab);
            QApplication::processEvents();
            EXPECT_TRUE(test::TextsFit(*window)) << language.fileStem << " tab " << tab;
            EXPECT_TRUE(test::RolesAndNamesRight(*window)) << language.fileStem << " tab " << tab;
            for (int row = 0; row < window->Tabs()->count(); ++row) {
                EXPECT_FALSE(window->Tabs()->tabRect(row).isEmpty());
                EXPECT_LE(window->Tabs()->tabRect(row).right(), window->width()) << language.fileStem;
            }
            if (!screenshots.isEmpty()) {
                const QString file =
                    QStringLiteral("%1/main-%2-tab%3.png").arg(screenshots).arg(language.fileStem).arg(tab);
                EXPECT_TRUE(window->grab().save(file)) << file.toStdString();
            }
        }
    }
}

} // namespace
} // namespace tavo::toolbox::testing

namespace tavo::toolbox::testing {
namespace {

// Every page object stands in the accessibility tree with its scroll bar, shown or not yet: each is named,
// and so is the page shown.
TEST_F(MainWindowTest, EveryPagesScrollBarIsNamedShownOrNot) {
    auto window = MakeWindow(2);
    Show(*window);
    int pages = 0;
    for (const PageBase* page : window->findChildren<PageBase*>()) {
        if (page == window->Pane())
            continue;
        ++pages;
        EXPECT_EQ(page->ScrollBar()->accessibleName(), "Page scroll bar") << "page " << pages;
    }
    EXPECT_GE(pages, 14);
    // The page shown is named, after its title or else its entry.
    ASSERT_NE(window->Pane()->CurrentPage(), nullptr);
    EXPECT_FALSE(window->Pane()->CurrentPage()->accessibleName().isEmpty());
}

} // namespace
} // namespace tavo::toolbox::testing
