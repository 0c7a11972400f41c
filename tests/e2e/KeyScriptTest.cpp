// The key script of runs without a person: which names it takes, and that it types nothing while another
// window of the program is up (a progress window is shown before it runs modally, so the modal stack alone
// would not tell).
#include "toolbox/ui/shell/KeyScript.h"

#include "../support/TestApplication.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavo::toolbox {
namespace {

QApplication& App() {
    return ::tavo::test::EnsureApplication();
}

template <typename Condition> bool ProcessUntil(Condition condition, int deadlineMs = 20000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > deadlineMs)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

TEST(KeyScriptTest, TakesSingleKeysOnly) {
    EXPECT_EQ(ParseKeyScript("Tab  Down Shift+Tab Space F13"),
              QStringList({"Tab", "Down", "Shift+Tab", "Space", "F13"}));
    EXPECT_TRUE(ParseKeyScript("Tab Bogus").isEmpty());
    EXPECT_TRUE(ParseKeyScript("Ctrl+A,Ctrl+B").isEmpty()) << "two keys in one name";
    EXPECT_TRUE(ParseKeyScript("").isEmpty());
}

TEST(KeyScriptTest, WaitsWhileAnotherWindowIsUpThenTypesIntoTheFocusedControl) {
    App();
    QTemporaryDir folder;
    const QString trace = folder.filePath("trace");
    qputenv("TAVO_STARTUP_LOG", trace.toUtf8());
    qputenv("TAVO_KEY_SCRIPT", "Space");
    qputenv("TAVO_KEY_PAUSE_MS", "50");

    QDialog window;
    auto* button = new QPushButton("Go", &window);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    window.setWindowModality(Qt::ApplicationModal); // as the main window runs
    window.show();
    button->setFocus();
    // Shown as the page framework shows its progress window: a plain show, modal only later.
    QDialog progress(&window);
    progress.show();
    StartKeyScript(window);

    QElapsedTimer held;
    held.start();
    ASSERT_TRUE(ProcessUntil([&] { return held.elapsed() > 500; }));
    EXPECT_EQ(clicks, 0) << "a key was typed while the progress window was up";
    progress.hide();
    ASSERT_TRUE(ProcessUntil([&] { return clicks == 1; })) << "the key never came";
    ASSERT_TRUE(ProcessUntil([&] {
        QFile file(trace);
        return file.open(QIODevice::ReadOnly) && file.readAll().contains("keys-done");
    }));
    QFile file(trace);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "key 1 Space\nkeys-done\n");
    EXPECT_EQ(clicks, 1);

    qunsetenv("TAVO_STARTUP_LOG");
    qunsetenv("TAVO_KEY_SCRIPT");
    qunsetenv("TAVO_KEY_PAUSE_MS");
}

} // namespace
} // namespace tavo::toolbox
