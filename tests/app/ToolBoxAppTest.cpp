/*
 * Drives ToolBoxApp::Run in-process, with fake services and windows in place of a desktop and a
 * print spooler. FakeServices supplies the folders, language, dialog list and a case-insensitive
 * queue resolver, creates FakeSpoolers over one shared state, and records the message ids it is
 * asked to show. FakeWindows records the selection runs and main-window choices, and can run a
 * callback inside either window to inspect or disturb the app mid-run. The fixture creates an
 * empty libQVSNMP.so in a temporary program folder and two queues on USB001, one with bidi. Tests
 * cover start failures, a printer given on the command line, the state while the main window runs,
 * restore after an exception, and quit requests.
 */
#include "toolbox/app/ToolBoxApp.h"

#include "QtPrinting.h"
#include "support/FakeSpooler.h"
#include "support/NoSettings.h"
#include "toolbox/app/InstanceGuard.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

namespace tavo::toolbox {
namespace {

using testing_support::FakeSpooler;
using testing_support::NoSettings;
using testing_support::SpoolerState;

// Records what the start-up asked of its windows.
class FakeWindows : public ToolBoxWindows {
public:
    // Returned by RunSelectPrinter. When empty, as by default, the selection counts as cancelled.
    std::optional<PrinterChoice> selection;
    int selectionRuns = 0;
    QList<PrinterChoice> mainWindows;
    // These callbacks run inside the window calls while Run is still in progress, so they see the
    // app's state at that point.
    std::function<void(ToolBoxApp&)> whileMainWindowRuns;
    std::function<void(ToolBoxApp&)> whileSelectionRuns;

    std::optional<PrinterChoice> RunSelectPrinter(ToolBoxApp& app) override {
        ++selectionRuns;
        if (whileSelectionRuns) {
            whileSelectionRuns(app);
        }
        return selection;
    }
    void RunMainWindow(ToolBoxApp& app, const PrinterChoice& choice) override {
        mainWindows.append(choice);
        if (whileMainWindowRuns) {
            whileMainWindowRuns(app);
        }
    }
    // Both return false, so the app sees no other instance answering.
    bool BringWindowForward(const QString&, const QString&) override { return false; }
    bool AskMainWindows(const QString&) override { return false; }
};

class FakeServices : public StartupServices {
public:
    QString programFolder;
    QString instanceFolder;
    bool platformSupported = true;
    quint16 systemLanguage = 1033;
    // Both dialogs by default. Dropping either makes the matching start path show 7891.
    QList<int> dialogs = {DialogId::MainWindow, DialogId::SelectPrinter};
    QHash<QString, PrinterChoice> queues;
    // mutable because the resolver is const but must record each name it was asked for.
    mutable QStringList askedQueues;
    std::shared_ptr<SpoolerState> spooler = std::make_shared<SpoolerState>();
    QList<int> messages;
    FakeWindows windows;

    ResourceLanguage Language() const override {
        return ResourceLanguage(systemLanguage, NoSettings(), {}, DialogCatalogue(dialogs));
    }
    QString ProgramFolder() const override { return programFolder; }
    QString InstanceFolder() const override { return instanceFolder; }
    bool PlatformSupported() const override { return platformSupported; }
    // Spooler printer names ignore case, as the product's resolver does.
    std::optional<PrinterChoice> ResolvePrinterQueue(const QString& name) const override {
        askedQueues.append(name);
        for (auto it = queues.cbegin(); it != queues.cend(); ++it) {
            if (it.key().compare(name, Qt::CaseInsensitive) == 0) {
                return it.value();
            }
        }
        return std::nullopt;
    }
    // Every spooler created shares the one SpoolerState, so tests see each write the app makes.
    std::unique_ptr<platform::Spooler> CreateSpooler() const override {
        return std::make_unique<FakeSpooler>(spooler);
    }
    // An empty lookup is enough here, because these tests use only USB targets.
    NetworkPortLookup PortLookup(const platform::Spooler&) const override { return {}; }
    void ShowMessage(const ResourceLanguage&, int textId) override { messages.append(textId); }
    void Trace(const QString&) override {}
    ToolBoxWindows& Windows() override { return windows; }
};

class ToolBoxAppTest : public ::testing::Test {
protected:
    ToolBoxAppTest() {
        services_.programFolder = program_.path();
        services_.instanceFolder = guards_.path();
        // Opening for writing creates an empty file. The tests expect no 7860 with it present, so
        // its presence alone is what the start-up check needs here.
        QFile library(program_.filePath("libQVSNMP.so"));
        library.open(QIODevice::WriteOnly);
        services_.queues.insert("Office", PrinterChoice{"USB001", 1});
        services_.spooler->ports = {{"USB001", "USBMON.DLL"}};
        services_.spooler->printers = {{"Office", "USB001", platform::PrinterAttributeEnableBidi},
                                       {"Quiet", "USB001", 0}};
    }

    // The app is destroyed when Run returns, so anything it releases on destruction is done before
    // the caller's checks.
    int Run(const QStringList& arguments) {
        ToolBoxApp app(services_);
        return app.Run(arguments);
    }

    int argc_ = 1;
    char name_[8] = "test";
    char* argv_[1] = {name_};
    QCoreApplication application_{argc_, argv_};
    QTemporaryDir program_;
    QTemporaryDir guards_;
    FakeServices services_;
};

TEST_F(ToolBoxAppTest, StartFailuresShowTheirMessageAndOpenNoWindow) {
    struct Case {
        const char* name;
        std::function<void(FakeServices&)> arrange;
        QStringList arguments;
        QList<int> messages;
    };
    const Case cases[] = {
        {"unsupported platform", [](FakeServices& s) { s.platformSupported = false; }, {}, {7859}},
        {"no network search library",
         [](FakeServices& s) { QFile::remove(s.programFolder + "/libQVSNMP.so"); },
         {},
         {7860}},
        {"unknown queue", [](FakeServices&) {}, {"/P:Nowhere"}, {7891}},
        {"no selection window", [](FakeServices& s) { s.dialogs = {DialogId::MainWindow}; }, {}, {7891}},
        {"no main window",
         [](FakeServices& s) { s.dialogs = {DialogId::SelectPrinter}; },
         {"/P:Office"},
         {7891}},
        {"selection cancelled", [](FakeServices& s) { s.windows.selection.reset(); }, {}, {}},
    };
    for (const Case& c : cases) {
        // Fresh services for each case, so one case's arrange does not leak into the next. The
        // spooler state is new as well.
        FakeServices services;
        services.programFolder = services_.programFolder;
        services.instanceFolder = services_.instanceFolder;
        services.queues = services_.queues;
        // Recreated because an earlier case deletes the library.
        QFile(services.programFolder + "/libQVSNMP.so").open(QIODevice::WriteOnly);
        c.arrange(services);
        {
            // The inner scope ends the app before its messages and windows are checked.
            ToolBoxApp app(services);
            app.Run(c.arguments);
        }
        EXPECT_EQ(services.messages, c.messages) << c.name;
        EXPECT_TRUE(services.windows.mainWindows.isEmpty()) << c.name;
    }
}

// The name goes to the spooler's resolver as typed; the rules for its case are the resolver's.
TEST_F(ToolBoxAppTest, CommandLinePrinterSkipsTheSelectionWindow) {
    // OFFICE still resolves because the fake resolver ignores case. The check below confirms the
    // app passes the name exactly as typed.
    for (const QString& name : {QStringLiteral("Office"), QStringLiteral("OFFICE")}) {
        SCOPED_TRACE(name.toStdString());
        services_.askedQueues.clear();
        services_.windows.mainWindows.clear();
        Run({"/p:" + name});
        EXPECT_EQ(services_.askedQueues, QStringList{name});
        EXPECT_EQ(services_.windows.selectionRuns, 0);
        EXPECT_EQ(services_.windows.mainWindows, QList<PrinterChoice>({{"USB001", 1}}));
        EXPECT_TRUE(services_.messages.isEmpty());
    }
}

TEST_F(ToolBoxAppTest, SelectionChoiceReachesTheMainWindowWithItsGuardsAndSpoolerState) {
    // With language 1036 the help file must be WKB8RSF.html, checked inside the main window below.
    services_.systemLanguage = 1036;
    services_.windows.selection = PrinterChoice{"USB001", 1};
    services_.windows.whileMainWindowRuns = [this](ToolBoxApp& app) {
        EXPECT_EQ(app.InstanceTitle(), "Tavo P7315ex Color Laser Printer - USB001");
        EXPECT_EQ(app.SelectedType(), 1);
        EXPECT_EQ(app.HelpFilePath(), program_.path() + "/Help/WKB8RSF.html");
        // Only one queue is switched: Office has bidi, and Quiet on the same port has none.
        EXPECT_EQ(app.QueuesSwitched(), 1);
        EXPECT_EQ(services_.spooler->AttributesOf("Office"), 0u);
        // The selection guard is free again, the printer's is held.
        InstanceGuard selection("QVTOOLBOX::QVToolBox_SelectPrinter_7315ex_WndClass", guards_.path());
        // Claiming the selection guard succeeds, so the app must have released it before opening
        // the main window.
        EXPECT_EQ(selection.TryClaim(), InstanceGuard::Claim::Claimed);
        InstanceGuard printer("QVTOOLBOX::" + app.InstanceTitle(), guards_.path());
        EXPECT_EQ(printer.TryClaim(), InstanceGuard::Claim::HeldElsewhere);
    };
    Run({});
    ASSERT_EQ(services_.windows.mainWindows.size(), 1);
    EXPECT_EQ(services_.spooler->AttributesOf("Office"), platform::PrinterAttributeEnableBidi);
    EXPECT_EQ(services_.spooler->AttributesOf("Quiet"), 0u);
    InstanceGuard printer("QVTOOLBOX::Tavo P7315ex Color Laser Printer - USB001", guards_.path());
    // Claiming now succeeds, so the printer's guard was released when Run ended.
    EXPECT_EQ(printer.TryClaim(), InstanceGuard::Claim::Claimed) << "released at shutdown";
}

TEST_F(ToolBoxAppTest, AbnormalEndOfTheMainWindowStillRestoresTheQueues) {
    // The exception leaves Run and reaches EXPECT_THROW, yet unwinding must still give Office its
    // bidi back.
    services_.windows.whileMainWindowRuns = [](ToolBoxApp&) { throw std::runtime_error("window failed"); };
    EXPECT_THROW(Run({"/P:Office"}), std::runtime_error);
    EXPECT_EQ(services_.spooler->AttributesOf("Office"), platform::PrinterAttributeEnableBidi);
}

// A quit request (the session ends) before or during the selection window opens no main window and leaves
// the queues alone.
TEST_F(ToolBoxAppTest, QuitRequestedDuringSelectionOpensNoMainWindow) {
    const struct {
        const char* name;
        bool beforeRun;
        int selectionRuns;
    } cases[] = {
        {"before the selection window", true, 0},
        {"while the selection window runs", false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeServices services;
        services.programFolder = services_.programFolder;
        services.instanceFolder = services_.instanceFolder;
        // Shares the fixture's spooler state, so attributeWrites shows whether any queue was
        // written.
        services.spooler = services_.spooler;
        services.windows.selection = PrinterChoice{"USB001", 1};
        // In the before-Run case the selection window never runs, so this callback does not fire
        // and selectionRuns stays 0.
        services.windows.whileSelectionRuns = [](ToolBoxApp& app) { app.RequestQuit(); };
        ToolBoxApp app(services);
        if (c.beforeRun) {
            app.RequestQuit();
        }
        app.Run({});
        EXPECT_EQ(services.windows.selectionRuns, c.selectionRuns);
        EXPECT_TRUE(services.windows.mainWindows.isEmpty());
        EXPECT_TRUE(services.spooler->attributeWrites.isEmpty()) << "the queues were not touched";
    }
}

} // namespace
} // namespace tavo::toolbox
