#include "toolbox/app/ToolBoxApp.h"

#include "FakeSpooler.h"
#include "QtPrinting.h"
#include "toolbox/app/InstanceGuard.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

namespace tavo::toolbox {
namespace {

using testing::FakeSpooler;
using testing::SpoolerState;

class NoSettings : public LanguageSettings {
public:
    bool OpenKey(const QString&) const override { return false; }
    std::optional<quint32> ReadDword(const QString&, const QString&) const override { return std::nullopt; }
};

// Records what the start-up asked of its windows.
class FakeWindows : public ToolBoxWindows {
public:
    std::optional<PrinterChoice> selection;
    int selectionRuns = 0;
    QList<PrinterChoice> mainWindows;
    std::function<void(ToolBoxApp&)> whileMainWindowRuns;

    std::optional<PrinterChoice> RunSelectPrinter(ToolBoxApp&) override {
        ++selectionRuns;
        return selection;
    }
    void RunMainWindow(ToolBoxApp& app, const PrinterChoice& choice) override {
        mainWindows.append(choice);
        if (whileMainWindowRuns) {
            whileMainWindowRuns(app);
        }
    }
    bool BringWindowForward(const QString&, const QString&) override { return false; }
    bool AskMainWindows(const QString&) override { return false; }
};

class FakeServices : public StartupServices {
public:
    QString programFolder;
    QString instanceFolder;
    bool platformSupported = true;
    quint16 systemLanguage = 1033;
    QList<int> dialogs = {DialogId::MainWindow, DialogId::SelectPrinter};
    QHash<QString, PrinterChoice> queues;
    std::shared_ptr<SpoolerState> spooler = std::make_shared<SpoolerState>();
    QList<int> messages;
    FakeWindows windows;

    ResourceLanguage Language() const override {
        return ResourceLanguage(systemLanguage, NoSettings(), {}, DialogCatalogue(dialogs));
    }
    QString ProgramFolder() const override { return programFolder; }
    QString InstanceFolder() const override { return instanceFolder; }
    bool PlatformSupported() const override { return platformSupported; }
    std::optional<PrinterChoice> ResolvePrinterQueue(const QString& name) const override {
        if (!queues.contains(name)) {
            return std::nullopt;
        }
        return queues.value(name);
    }
    std::unique_ptr<platform::Spooler> CreateSpooler() const override {
        return std::make_unique<FakeSpooler>(spooler);
    }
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
        QFile library(program_.filePath("libQVSNMP.so"));
        library.open(QIODevice::WriteOnly);
        services_.queues.insert("Office", PrinterChoice{"USB001", 1});
        services_.spooler->ports = {{"USB001", "USBMON.DLL"}};
        services_.spooler->printers = {{"Office", "USB001", platform::PrinterAttributeEnableBidi},
                                       {"Quiet", "USB001", 0}};
    }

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
        {"queue name keeps its case", [](FakeServices&) {}, {"/P:OFFICE"}, {7891}},
        {"no selection window", [](FakeServices& s) { s.dialogs = {DialogId::MainWindow}; }, {}, {7891}},
        {"no main window",
         [](FakeServices& s) { s.dialogs = {DialogId::SelectPrinter}; },
         {"/P:Office"},
         {7891}},
        {"selection cancelled", [](FakeServices& s) { s.windows.selection.reset(); }, {}, {}},
    };
    for (const Case& c : cases) {
        FakeServices services;
        services.programFolder = services_.programFolder;
        services.instanceFolder = services_.instanceFolder;
        services.queues = services_.queues;
        QFile(services.programFolder + "/libQVSNMP.so").open(QIODevice::WriteOnly);
        c.arrange(services);
        {
            ToolBoxApp app(services);
            EXPECT_EQ(app.Run(c.arguments), 0) << c.name;
        }
        EXPECT_EQ(services.messages, c.messages) << c.name;
        EXPECT_TRUE(services.windows.mainWindows.isEmpty()) << c.name;
    }
}

TEST_F(ToolBoxAppTest, CommandLinePrinterSkipsTheSelectionWindow) {
    Run({"/p:Office"});
    EXPECT_EQ(services_.windows.selectionRuns, 0);
    EXPECT_EQ(services_.windows.mainWindows, QList<PrinterChoice>({{"USB001", 1}}));
    EXPECT_TRUE(services_.messages.isEmpty());
}

TEST_F(ToolBoxAppTest, SelectionChoiceReachesTheMainWindowWithItsGuardsAndSpoolerState) {
    services_.systemLanguage = 1036;
    services_.windows.selection = PrinterChoice{"USB001", 1};
    services_.windows.whileMainWindowRuns = [this](ToolBoxApp& app) {
        EXPECT_EQ(app.InstanceTitle(), "Tavo P7315ex Color Laser Printer - USB001");
        EXPECT_EQ(app.SelectedType(), 1);
        EXPECT_EQ(app.HelpFilePath(), program_.path() + "/Help/WKB8RSF.chm");
        EXPECT_EQ(app.QueuesSwitched(), 1);
        EXPECT_EQ(services_.spooler->AttributesOf("Office"), 0u);
        // The selection guard is free again, the printer's is held.
        InstanceGuard selection("QVTOOLBOX::QVToolBox_SelectPrinter_7315ex_WndClass", guards_.path());
        EXPECT_EQ(selection.TryClaim(), InstanceGuard::Claim::Claimed);
        InstanceGuard printer("QVTOOLBOX::" + app.InstanceTitle(), guards_.path());
        EXPECT_EQ(printer.TryClaim(), InstanceGuard::Claim::HeldElsewhere);
    };
    Run({});
    ASSERT_EQ(services_.windows.mainWindows.size(), 1);
    EXPECT_EQ(services_.spooler->AttributesOf("Office"), platform::PrinterAttributeEnableBidi);
    EXPECT_EQ(services_.spooler->AttributesOf("Quiet"), 0u);
    InstanceGuard printer("QVTOOLBOX::Tavo P7315ex Color Laser Printer - USB001", guards_.path());
    EXPECT_EQ(printer.TryClaim(), InstanceGuard::Claim::Claimed) << "released at shutdown";
}

TEST_F(ToolBoxAppTest, AbnormalEndOfTheMainWindowStillRestoresTheQueues) {
    services_.windows.whileMainWindowRuns = [](ToolBoxApp&) { throw std::runtime_error("window failed"); };
    EXPECT_THROW(Run({"/P:Office"}), std::runtime_error);
    EXPECT_EQ(services_.spooler->AttributesOf("Office"), platform::PrinterAttributeEnableBidi);
}

TEST_F(ToolBoxAppTest, QuitRequestedDuringSelectionOpensNoMainWindow) {
    services_.windows.selection = PrinterChoice{"USB001", 1};
    ToolBoxApp app(services_);
    services_.windows.whileMainWindowRuns = nullptr;
    app.RequestQuit();
    app.Run({});
    EXPECT_TRUE(services_.windows.mainWindows.isEmpty());
}

} // namespace
} // namespace tavo::toolbox
