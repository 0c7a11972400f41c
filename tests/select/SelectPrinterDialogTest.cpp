// The printer selection window, offscreen: its layout in every language, keyboard and accessibility, its
// choice rules, and whole searches against simulated printers.
#include "toolbox/app/select/SelectPrinterDialog.h"

#include "../support/TestApplication.h"
#include "SimulatedSite.h"
#include "platform/ui/TextFit.h"
#include "support/AccessibleRoles.h"
#include "toolbox/app/SystemStartupServices.h"
#include "toolbox/app/ToolBoxApp.h"
#include "toolbox/app/select/SelectPrinterTemplates.h"
#include "toolbox/comm/snmp/SnmpClient.h"
#include "toolbox/res/ToolboxStrings.h"
#include "toolbox/ui/shell/LanguageTable.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

namespace tavo::toolbox {
namespace {

namespace Id = SelectControl;

// A search ends within the SNMP and USB time-outs; this only bounds a hang.
constexpr int SearchDeadlineMs = 60000;

// The Window constructor and each search fixture call this before building any widget, so an
// application object exists first.
QApplication& App() {
    return ::tavo::test::EnsureApplication();
}

// Gives the window its texts for one language; an id with no text shows as # plus the id, for
// example #42, so a missing text shows up in the clipping and naming checks instead of as an empty
// label.
ui::TextSource Texts(quint16 language) {
    // The string table is set up before the lookup closure is returned, so the first lookup finds
    // it.
    initToolboxStrings();
    return
        [language](int id) { return findToolboxText(language, id).value_or(QStringLiteral("#%1").arg(id)); };
}

// A window with its messages and help requests recorded instead of shown.
// Columns whose header or values are wider than the column, by index.
QList<int> CutColumns(const QTreeWidget* list) {
    QList<int> cut;
    // sizeHintForColumn is public in QAbstractItemView but protected in QTreeView, so the call
    // goes through the base pointer.
    const QAbstractItemView* view = list;
    for (int column = 0; column < list->columnCount(); ++column) {
        // A column counts as cut when its header or its widest value needs more than its width;
        // for example, a 120-pixel hint in a 100-pixel column.
        const int needed = std::max(list->header()->sectionSizeHint(column), view->sizeHintForColumn(column));
        if (needed > list->columnWidth(column))
            cut << column;
    }
    return cut;
}

// Builds the selection dialog with a test setup whose message and help callbacks record their
// arguments, so tests can check what the user would have seen.
struct Window {
    explicit Window(quint16 language = LanguageEnglish, QString helpFile = {}) {
        App();
        SelectPrinterSetup setup;
        setup.texts = Texts(language);
        setup.title = QStringLiteral("Tool Box - Tavo P7315ex Color Laser Printer");
        setup.helpFilePath = std::move(helpFile);
        // The callbacks capture this, so a Window must stay where it was built for as long as its
        // dialog lives.
        setup.message = [this](QWidget*, int id) { messages.append(id); };
        setup.openHelp = [this](const QString& path) { helpOpened.append(path); };
        dialog = std::make_unique<SelectPrinterDialog>(std::move(setup));
    }

    // Controls are reached by their template id, not by widget names.
    template <typename T> T* Get(int id) const { return dialog->Controls().Get<T>(id); }
    bool Enabled(int id) const { return dialog->Controls().Find(id)->isEnabled(); }

    // Shows the window and waits until its initial search reached it.
    bool ShowAndSearch() {
        dialog->show();
        return WaitForSearches(1);
    }
    // A search counts as done only when the completed count has reached the target and no search
    // is running; qWaitFor processes events meanwhile, so the outcome can reach the window.
    bool WaitForSearches(int count) {
        return QTest::qWaitFor([&] { return dialog->CompletedSearches() >= count && !dialog->IsSearching(); },
                               SearchDeadlineMs);
    }
    // Rows are sorted, so the comparison does not depend on the order in which the printers
    // answered.
    QList<QStringList> Rows(int listId) const {
        QList<QStringList> rows;
        const auto* list = Get<QTreeWidget>(listId);
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < list->columnCount(); ++column)
                cells << list->topLevelItem(row)->text(column);
            rows << cells;
        }
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    QList<int> messages;
    QStringList helpOpened;
    std::unique_ptr<SelectPrinterDialog> dialog;
};

// Builds the window again for each supported language and checks both the window and its searching
// dialog: no clipped text, a non-blank accessible name and the right role on every control,
// columns that fit, and every control inside the window.
TEST(SelectPrinterDialogTest, TextsFitAndEveryControlIsNamedInAllLanguages) {
    for (const quint16 language : SupportedLanguages) {
        SCOPED_TRACE(language);
        Window window(language);
        // The searching dialog is a separate window, so it is checked on its own.
        const std::vector<ui::ClippedText> clipped = ui::FindClippedTexts(*window.dialog);
        EXPECT_TRUE(clipped.empty()) << ui::DescribeClippedTexts(clipped).toStdString();
        const std::vector<ui::ClippedText> searchingClipped =
            ui::FindClippedTexts(*window.dialog->Searching());
        EXPECT_TRUE(searchingClipped.empty()) << ui::DescribeClippedTexts(searchingClipped).toStdString();
        for (const int id : window.dialog->Controls().Ids()) {
            EXPECT_FALSE(window.dialog->Controls().Find(id)->accessibleName().trimmed().isEmpty())
                << "control " << id;
        }
        // Radio buttons are heard as radio buttons, every other kind by its own role.
        EXPECT_TRUE(test::RolesAndNamesRight(*window.dialog));
        EXPECT_TRUE(test::RolesAndNamesRight(*window.dialog->Searching()));
        // No search runs in this test, so the lists are empty and the column check covers the
        // headers.
        for (const int listId : {Id::NetworkList, Id::UsbList})
            EXPECT_TRUE(CutColumns(window.Get<QTreeWidget>(listId)).isEmpty()) << "list " << listId;
        // Nothing overlaps after the texts grew: every control stays inside the window.
        for (const int id : window.dialog->Controls().Ids()) {
            const QRect geometry = window.dialog->Controls().Find(id)->geometry();
            EXPECT_TRUE(window.dialog->rect().contains(geometry)) << "control " << id << " leaves the window";
        }
    }
}

TEST(SelectPrinterDialogTest, KeyboardReachesEveryChoiceInOrder) {
    Window window;
    window.dialog->show(); // no events are processed, so the initial search does not start
    // The focus chain, from the connection kind onwards, as the template orders the controls.
    const QList<int> expected{Id::NetworkConnection,
                              Id::FoundNetworkPrinters,
                              Id::NetworkList,
                              Id::Refresh,
                              Id::TypedAddressChoice,
                              Id::AddressEdit,
                              Id::UsbConnection,
                              Id::UsbList,
                              Id::Search,
                              Id::Ok,
                              Id::Close,
                              Id::Help};
    // The walk starts at the first radio button and follows nextInFocusChain. Each expected
    // control is recorded the first time it is reached. The walk stops after 40 steps, so a chain
    // that never reaches some control ends the loop instead of running forever.
    QList<int> chain;
    QWidget* widget = window.Get<QWidget>(Id::NetworkConnection);
    for (int step = 0; step < 40 && chain.size() < expected.size(); ++step) {
        for (const int id : expected) {
            if (window.dialog->Controls().Find(id) == widget && !chain.contains(id))
                chain << id;
        }
        widget = widget->nextInFocusChain();
    }
    EXPECT_EQ(chain, expected);
    // Mnemonics of the two radio groups and the buttons are all there.
    for (const int id : {Id::NetworkConnection, Id::UsbConnection, Id::FoundNetworkPrinters,
                         Id::TypedAddressChoice, Id::Refresh, Id::Search, Id::Close, Id::Help}) {
        // The mnemonic is the & in the control's text.
        EXPECT_TRUE(ui::ControlTextOf(window.dialog->Controls().Find(id)).contains(u'&')) << "control " << id;
    }
}

// Ok depends on whether the active choice has something to pick: text in the edit, or a selected
// printer in a list; with no search run, the lists give nothing.
TEST(SelectPrinterDialogTest, RadioChoicesEnableTheirControlsAndOk) {
    Window window;
    auto* typed = window.Get<QRadioButton>(Id::TypedAddressChoice);
    auto* found = window.Get<QRadioButton>(Id::FoundNetworkPrinters);
    auto* usb = window.Get<QRadioButton>(Id::UsbConnection);
    auto* network = window.Get<QRadioButton>(Id::NetworkConnection);
    auto* edit = window.Get<QLineEdit>(Id::AddressEdit);
    struct Step {
        const char* what;
        std::function<void()> act;
        QList<int> enabled;
        QList<int> disabled;
    };
    // The steps run in order, each from the state the previous one left. Returning to the network
    // restores the typed-address choice, and the "h" still in the edit keeps Ok enabled.
    const Step steps[] = {
        {"start",
         [] {},
         {Id::FoundNetworkPrinters, Id::NetworkList, Id::Refresh},
         {Id::AddressEdit, Id::UsbList, Id::Search, Id::UsbListLabel, Id::Ok}},
        {"typed address", [&] { typed->click(); }, {Id::AddressEdit}, {Id::NetworkList, Id::Refresh, Id::Ok}},
        {"text typed", [&] { QTest::keyClicks(edit, "10.0.0.5"); }, {Id::Ok}, {}},
        {"text removed", [&] { edit->clear(); }, {}, {Id::Ok}},
        {"text again", [&] { QTest::keyClicks(edit, "h"); }, {Id::Ok}, {}},
        {"usb",
         [&] { usb->click(); },
         {Id::UsbList, Id::Search, Id::UsbListLabel},
         {Id::FoundNetworkPrinters, Id::TypedAddressChoice, Id::NetworkList, Id::Refresh, Id::AddressEdit,
          Id::Ok}},
        {"network again keeps the typed choice",
         [&] { network->click(); },
         {Id::AddressEdit, Id::Ok},
         {Id::UsbList, Id::NetworkList}},
        {"found printers, none listed",
         [&] { found->click(); },
         {Id::NetworkList, Id::Refresh},
         {Id::AddressEdit, Id::Ok}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        for (const int id : step.enabled)
            EXPECT_TRUE(window.Enabled(id)) << "control " << id;
        for (const int id : step.disabled)
            EXPECT_FALSE(window.Enabled(id)) << "control " << id;
    }
}

// The Help button and F1 both open the file, so two opens are expected; a path that does not exist
// gives the cannot-find message and opens nothing.
TEST(SelectPrinterDialogTest, HelpOpensTheFileOrSaysItIsMissing) {
    // QTemporaryFile::open creates the file on disk, which makes the path exist.
    QTemporaryFile help;
    ASSERT_TRUE(help.open());
    Window present(LanguageEnglish, help.fileName());
    present.Get<QPushButton>(Id::Help)->click();
    QTest::keyClick(present.dialog.get(), Qt::Key_F1);
    EXPECT_EQ(present.helpOpened, QStringList({help.fileName(), help.fileName()}));
    EXPECT_TRUE(present.messages.isEmpty());

    // The .gone suffix names a file that is never created.
    Window missing(LanguageEnglish, help.fileName() + ".gone");
    missing.Get<QPushButton>(Id::Help)->click();
    EXPECT_TRUE(missing.helpOpened.isEmpty());
    EXPECT_EQ(missing.messages, QList<int>({SelectText::CannotFindFile}));
}

// With searchingTemplatePresent false, the window is expected to close itself as rejected once
// shown, with no search left running and no choice.
TEST(SelectPrinterDialogTest, WithoutItsSearchingDialogTheWindowEndsAsCancelled) {
    App();
    SelectPrinterSetup setup;
    setup.texts = Texts(LanguageEnglish);
    setup.searchingTemplatePresent = false;
    SelectPrinterDialog dialog(setup);
    dialog.show();
    // The window closes itself from the event loop, so the test waits for it to become invisible
    // rather than checking right after show.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, SearchDeadlineMs));
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.IsSearching());
    EXPECT_FALSE(dialog.Choice().has_value());
}

class SelectPrinterSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        // Puts the SNMP client's version state at -1 before each search test, so no state from an
        // earlier test carries into these searches.
        SnmpClient::SetVersionState(-1);
    }
};

TEST_F(SelectPrinterSearchTest, ListsExactlyTheRightPrintersAndSaysBusyOncePerSearch) {
    test::SimulatedSite site;
    ASSERT_TRUE(site.Error().isEmpty()) << site.Error().toStdString();
    // The held USB device answers as busy, which should produce one in-use message for each search
    // that looks at USB.
    ASSERT_TRUE(site.HoldBusyDevice());
    Window window;
    // The initial search starts when the window is shown and fills both lists.
    ASSERT_TRUE(window.ShowAndSearch()) << "the initial search did not end";

    EXPECT_EQ(window.Rows(Id::NetworkList),
              (QList<QStringList>{{"TavoP7315-10000A", "IP_dual/IP_v6", site.DualIpv4() + "/::1"},
                                  {"TavoP7315-20000B", "Office", site.Plain()}}));
    EXPECT_EQ(window.Rows(Id::UsbList),
              (QList<QStringList>{{test::SimulatedSite::UsbSerial(), "P7315ex Color Laser"}}));
    EXPECT_TRUE(CutColumns(window.Get<QTreeWidget>(Id::NetworkList)).isEmpty())
        << "every found value is readable";
    EXPECT_EQ(window.messages, QList<int>({SelectText::UsbPrinterInUse}));
    EXPECT_TRUE(window.Get<QRadioButton>(Id::NetworkConnection)->isChecked());
    EXPECT_TRUE(window.Enabled(Id::Ok)) << "the first found printer is selected";
    // The searching dialog must be hidden again once the search is over.
    EXPECT_FALSE(window.dialog->Searching()->isVisible());

    // A network refresh does not look at USB; a USB search says busy once more.
    window.Get<QPushButton>(Id::Refresh)->click();
    ASSERT_TRUE(window.WaitForSearches(2));
    // Still one message: the refresh did not look at USB.
    EXPECT_EQ(window.messages.size(), 1);
    window.Get<QRadioButton>(Id::UsbConnection)->click();
    window.Get<QPushButton>(Id::Search)->click();
    ASSERT_TRUE(window.WaitForSearches(3));
    EXPECT_EQ(window.messages, QList<int>({SelectText::UsbPrinterInUse, SelectText::UsbPrinterInUse}));

    // Choosing the printer listed with two addresses connects to its IPv4 address.
    window.Get<QRadioButton>(Id::NetworkConnection)->click();
    auto* list = window.Get<QTreeWidget>(Id::NetworkList);
    // Column 1 is the ports column; the dual printer is the only row with this joined port text.
    const QList<QTreeWidgetItem*> dual = list->findItems("IP_dual/IP_v6", Qt::MatchExactly, 1);
    ASSERT_EQ(dual.size(), 1);
    list->setCurrentItem(dual.first());
    window.Get<QPushButton>(Id::Ok)->click();
    EXPECT_EQ(window.dialog->result(), QDialog::Accepted);
    // The address column holds both addresses, but the choice carries only the IPv4 one, with the
    // network target type.
    EXPECT_EQ(window.dialog->Choice(), (PrinterChoice{site.DualIpv4(), TargetTypeNetwork}));
}

TEST_F(SelectPrinterSearchTest, OnlyUsbPrintersFoundSwitchesToUsbAndChoosesByPort) {
    test::SimulatedSite site({.network = false, .usb = true});
    ASSERT_TRUE(site.Error().isEmpty()) << site.Error().toStdString();
    Window window;
    ASSERT_TRUE(window.ShowAndSearch());
    EXPECT_TRUE(window.Rows(Id::NetworkList).isEmpty());
    // With no network printer found, the window turns to USB by itself and disables the network
    // list.
    EXPECT_TRUE(window.Get<QRadioButton>(Id::UsbConnection)->isChecked());
    EXPECT_FALSE(window.Enabled(Id::NetworkList));
    EXPECT_TRUE(window.Enabled(Id::Ok));
    EXPECT_TRUE(window.messages.isEmpty());
    // Both USB printers carry the default serial but one; the first row is USB001's.
    auto* list = window.Get<QTreeWidget>(Id::UsbList);
    ASSERT_EQ(list->topLevelItemCount(), 2);
    // value(0) gives nullptr instead of reading out of range when no row matches.
    list->setCurrentItem(list->findItems(test::SimulatedSite::UsbSerial(), Qt::MatchExactly, 0).value(0));
    // Return in the list acts like Ok: the dialog accepts, and the choice names the USB port
    // rather than the serial number.
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(window.dialog->result(), QDialog::Accepted);
    EXPECT_EQ(window.dialog->Choice(), (PrinterChoice{"USB001", TargetTypeUsb}));
}

TEST_F(SelectPrinterSearchTest, TypedAddressIsAcceptedOnlyForTheSupportedPrinter) {
    test::SimulatedSite site({.network = true, .usb = false});
    ASSERT_TRUE(site.Error().isEmpty()) << site.Error().toStdString();
    Window window;
    ASSERT_TRUE(window.ShowAndSearch());
    window.Get<QRadioButton>(Id::TypedAddressChoice)->click();
    auto* edit = window.Get<QLineEdit>(Id::AddressEdit);
    // Three refusals: a URL-shaped text, a printer of another model, and blank text. Each gives
    // one printer-not-found message and leaves no choice, with the window and Ok still usable for
    // another try.
    for (const QString& bad : {"http://" + site.Plain(), site.OtherModel(), QString("   ")}) {
        SCOPED_TRACE(bad.toStdString());
        window.messages.clear();
        // setText replaces the previous attempt completely, so each case checks only its own text.
        edit->setText(bad);
        window.Get<QPushButton>(Id::Ok)->click();
        EXPECT_EQ(window.messages, QList<int>({SelectText::PrinterNotFound}));
        EXPECT_FALSE(window.dialog->Choice().has_value());
        EXPECT_TRUE(window.dialog->isVisible()) << "the window stays open";
        EXPECT_TRUE(window.Enabled(Id::Ok));
        EXPECT_FALSE(window.dialog->Searching()->isVisible());
    }
    window.messages.clear();
    // A supported printer's address is accepted without a message and becomes the network choice.
    edit->setText(site.Plain());
    window.Get<QPushButton>(Id::Ok)->click();
    EXPECT_TRUE(window.messages.isEmpty());
    EXPECT_EQ(window.dialog->result(), QDialog::Accepted);
    EXPECT_EQ(window.dialog->Choice(), (PrinterChoice{site.Plain(), TargetTypeNetwork}));
}

TEST_F(SelectPrinterSearchTest, SecondStartIsRefusedAndClosingMidSearchEndsTheThread) {
    test::SimulatedSite site;
    ASSERT_TRUE(site.Error().isEmpty()) << site.Error().toStdString();
    Window window;
    bool sawSearching = false;
    // While the searching dialog runs: press Refresh and Search again, then close the window under it.
    QTimer poll;
    // The 5 ms timer fires from whatever event loop is running, so it acts while the search is
    // under way; it stops itself the first time it sees a running search, so its actions happen
    // only once.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // The null check covers ticks that arrive after the dialog has been destroyed.
        if (!window.dialog || !window.dialog->IsSearching())
            return;
        poll.stop();
        sawSearching = window.dialog->Searching()->isVisible();
        window.Get<QPushButton>(Id::Refresh)->click();
        window.Get<QPushButton>(Id::Search)->click();
        // The count still reads 0 after both clicks, so neither click completed a search while the
        // first one ran.
        EXPECT_EQ(window.dialog->CompletedSearches(), 0);
        // Destroying the window from inside the timer, while its search runs, is the case under
        // test.
        window.dialog.reset();
    });
    poll.start(5);
    window.dialog->show();
    // Waits until the timer has destroyed the window.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.dialog == nullptr; }, SearchDeadlineMs));
    EXPECT_TRUE(sawSearching);
    // The window's end stopped and joined its thread: no outcome arrives later, nothing is shown.
    QApplication::processEvents();
    EXPECT_TRUE(window.messages.isEmpty());
}

TEST_F(SelectPrinterSearchTest, ProgramEndingDuringASearchLeavesTheWindowUsable) {
    test::SimulatedSite site({.network = true, .usb = false});
    ASSERT_TRUE(site.Error().isEmpty()) << site.Error().toStdString();
    Window window;
    bool exited = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Acts only once a search is running and its searching dialog is on screen.
        if (window.dialog->IsSearching() && window.dialog->Searching()->isVisible()) {
            poll.stop();
            exited = true;
            QCoreApplication::exit(0); // as a termination signal does: every running loop is left
        }
    });
    poll.start(5);
    window.dialog->show();
    // The program's main loop, left by the exit with every loop above it; the deadline only bounds a hang.
    QTimer deadline;
    deadline.setSingleShot(true);
    // If no running search is ever seen, the deadline leaves the loop with code 1, so the test
    // fails at the exited check instead of hanging.
    QObject::connect(&deadline, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    deadline.start(SearchDeadlineMs);
    // exec returns after exit is called, either by the poll or by the deadline.
    QCoreApplication::exec();
    deadline.stop();
    ASSERT_TRUE(exited) << "no search was seen running";
    // After the forced exit, the window must have dropped its search: nothing running, nothing
    // completed, and no searching dialog on screen.
    EXPECT_FALSE(window.dialog->IsSearching());
    EXPECT_EQ(window.dialog->CompletedSearches(), 0);
    EXPECT_FALSE(window.dialog->Searching()->isVisible());
    // The next search runs normally.
    window.Get<QPushButton>(Id::Refresh)->click();
    // The refresh finds the two supported network printers, so searching still works after the
    // exit.
    ASSERT_TRUE(window.WaitForSearches(1));
    EXPECT_EQ(window.Rows(Id::NetworkList).size(), 2);
}

TEST_F(SelectPrinterSearchTest, StartUpRunsTheWindowAndHandsTheChoiceToTheMainWindow) {
    test::SimulatedSite site({.network = true, .usb = false});
    ASSERT_TRUE(site.Error().isEmpty()) << site.Error().toStdString();
    QTemporaryDir folder;
    // Every file the program writes goes into the temporary folder: the registry, the instance
    // guards, the start-up trace and the message log.
    qputenv("TAVO_REGISTRY_ROOT", QFile::encodeName(folder.filePath("registry")));
    qputenv("TAVO_INSTANCE_DIR", QFile::encodeName(folder.filePath("guards")));
    qputenv("TAVO_STARTUP_LOG", QFile::encodeName(folder.filePath("trace")));
    qputenv("TAVO_MESSAGE_LOG", QFile::encodeName(folder.filePath("messages")));
    // Both variables are unset so the run does not depend on values from the environment.
    qunsetenv("TAVO_SELECT_TARGET");
    qunsetenv("TAVO_AUTOCLOSE_MS");
    // Qt quits by default when its last window closes, so this keeps the program from quitting
    // between the selection window closing and the main window opening.
    QApplication::setQuitOnLastWindowClosed(false);

    // The person: once the first search is in, choose the printer on the port "Office"; then close the main
    // window that opens for it.
    SystemStartupServices services;
    ToolBoxApp program(services);
    // The timer plays the user: every 10 ms it looks through the top-level windows and acts on
    // whichever one is ready.
    QTimer person;
    QElapsedTimer waited;
    waited.start();
    QObject::connect(&person, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* selection = qobject_cast<SelectPrinterDialog*>(window);
            // It waits until the first search has finished, so the list is filled before it
            // chooses.
            if (selection && selection->isVisible() && selection->CompletedSearches() == 1 &&
                !selection->IsSearching()) {
                auto* list = selection->Controls().Get<QTreeWidget>(Id::NetworkList);
                // Picks the row whose ports column reads Office.
                list->setCurrentItem(list->findItems("Office", Qt::MatchExactly, 1).value(0));
                selection->Controls().Get<QPushButton>(Id::Ok)->click();
                return;
            }
            auto* main = qobject_cast<QDialog*>(window);
            // The main window is recognised by the start of its object name, and rejecting it
            // closes it so Run can return.
            if (main && main->isVisible() && main->objectName().startsWith(MainWindowClass)) {
                main->reject();
                return;
            }
        }
        // Past the deadline the program is asked to quit, so a stuck run ends and the trace checks
        // below fail.
        if (waited.elapsed() > SearchDeadlineMs)
            program.RequestQuit();
    });
    person.start(10);
    // Run blocks until the program ends, while the timer keeps firing inside its event loops.
    program.Run({});
    person.stop();

    QFile trace(folder.filePath("trace"));
    ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
    const QString lines = QString::fromUtf8(trace.readAll());
    // The trace must record the selection step and then a main window for the chosen printer's
    // address, followed by a 2, checked as it stands.
    EXPECT_TRUE(lines.contains("select-printer")) << lines.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("main-window %1 2").arg(site.Plain()))) << lines.toStdString();
    // The message log must not exist: the run is expected to show no message at all.
    EXPECT_FALSE(QFile::exists(folder.filePath("messages")));
    // These variables point into the folder that is about to be removed, so they are cleared for
    // later tests.
    for (const char* name :
         {"TAVO_REGISTRY_ROOT", "TAVO_INSTANCE_DIR", "TAVO_STARTUP_LOG", "TAVO_MESSAGE_LOG"})
        qunsetenv(name);
}

} // namespace
} // namespace tavo::toolbox
