// The progress window's handling of the worker's messages, offscreen, with message boxes intercepted.
#include "toolbox/comm/dialogs/ProgressDialog.h"

#include "DialogTestSupport.h"
#include "platform/Timing.h"
#include "toolbox/comm/worker/CommFlags.h"
#include "toolbox/res/ToolboxStrings.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <gtest/gtest.h>

namespace tavo::toolbox {
namespace {

using dialogtest::App;
using dialogtest::EnglishTexts;

// Every test shares one dialog built with the English table; its message sink only records ids in
// shown, so no message box ever opens.
class ProgressDialogTest : public ::testing::Test {
protected:
    // Timing's waits run at a hundredth of their length during each test, and TearDown restores
    // the real scale so later tests are unaffected.
    void SetUp() override { Timing::setScale(0.01); }
    void TearDown() override { Timing::setScale(1.0); }

    // Declared before dialog, so the offscreen application exists before the dialog member is
    // constructed.
    QApplication& app = App();
    ProgressDialog dialog{EnglishTexts(), [this](QWidget*, int id) { shown.push_back(id); }};
    std::vector<int> shown;
};

TEST_F(ProgressDialogTest, ResultChoosesMessageOwnerAndOutcome) {
    // Each row gives the worker's result code, the messages the window shows itself, the codes it
    // hands to its owner instead, and the verdict exec returns; 5, 9 and -1 go to the owner
    // silently, while 4 ends rejected with neither.
    const struct {
        int result;
        std::vector<int> messages;
        std::vector<int> forwarded;
        int dialogResult;
    } cases[] = {
        {0, {}, {}, QDialog::Accepted},
        {1, {TextId::CommunicationFailed}, {}, QDialog::Rejected},
        {2, {TextId::CommunicationFailed}, {}, QDialog::Rejected},
        {3, {TextId::CommunicationFailed}, {}, QDialog::Rejected},
        {4, {}, {}, QDialog::Rejected},
        {5, {}, {5}, QDialog::Rejected},
        {8, {TextId::UsbPrinterInUse}, {}, QDialog::Rejected},
        {9, {}, {9}, QDialog::Rejected},
        {-1, {}, {-1}, QDialog::Rejected},
    };
    for (const auto& c : cases) {
        std::vector<int> messages;
        std::vector<int> forwarded;
        ProgressDialog progress(EnglishTexts(), [&](QWidget*, int id) { messages.push_back(id); });
        progress.SetOwnerFailure([&](int code) { forwarded.push_back(code); });
        progress.Start(8, 0);
        // End comes before exec, so exec is expected to return at once with the verdict End chose.
        progress.End(c.result, 0);
        EXPECT_EQ(progress.exec(), c.dialogResult) << c.result;
        EXPECT_EQ(messages, c.messages) << c.result;
        EXPECT_EQ(forwarded, c.forwarded) << c.result;
        // Whatever the result, the bar ends at the total of 8 given to Start.
        EXPECT_EQ(progress.Controls().Get<QProgressBar>(ProgressDialog::BarControl)->value(), 8);
    }
}

TEST_F(ProgressDialogTest, StepsMoveTheBarAndTextsComeFromTheTable) {
    EXPECT_EQ(dialog.Controls().Get<QLabel>(ProgressDialog::TextControl)->text(),
              QStringLiteral("Communication to printer."));
    dialog.Start(8, 0);
    dialog.Advance(1, 0);
    // Advance adds its step to the position (1 + 2 = 3), and a nonzero text id replaces the
    // label's text.
    dialog.Advance(2, TextId::CommunicationFailed);
    EXPECT_EQ(dialog.Position(), 3);
    EXPECT_EQ(dialog.Controls().Get<QProgressBar>(ProgressDialog::BarControl)->value(), 3);
    EXPECT_EQ(dialog.Text(), QStringLiteral("Communication to printer failed."));
    // A new Start resets the position to 0 and restores the default text.
    dialog.Start(4, 0);
    EXPECT_EQ(dialog.Position(), 0);
    EXPECT_EQ(dialog.Text(), QStringLiteral("Communication to printer."));
}

TEST_F(ProgressDialogTest, EnterEscapeAndCloseDoNotEndIt) {
    bool stillOpen = false;
    // Queued with delay 0, so it runs inside exec's event loop while the dialog is showing.
    QTimer::singleShot(0, &dialog, [&] {
        for (const int key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(&dialog, &press);
        }
        dialog.close();
        stillOpen = dialog.isVisible();
        // Only End closes it: exec then returns Accepted, and Success shows no message.
        dialog.End(CommResult::Success, 0);
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(shown.empty());
}

} // namespace
} // namespace tavo::toolbox
