// The worker behind its real windows, offscreen: the progress window's verdict and the password dialog, with
// message boxes intercepted.
#include "DialogTestSupport.h"
#include "WorkerTestSupport.h"
#include "toolbox/comm/dialogs/PasswordDialog.h"
#include "toolbox/comm/dialogs/ProgressDialog.h"
#include "toolbox/comm/worker/PanelPassword.h"
#include "toolbox/res/ToolboxStrings.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <deque>

namespace tavo::toolbox::testing {
namespace {

using dialogtest::App;
using dialogtest::EnglishTexts;

// Drives the real dialogs over the simulated printer. shown_ collects every message id the windows
// would have displayed, and forwarded_ collects every code the progress window handed to its
// owner.
class WorkerDialogsTest : public SimulatedPrinterTest {
protected:
    void SetUp() override {
        // The application must exist before the simulated printer fixture sets up, because the
        // dialogs are widgets and need it.
        App();
        SimulatedPrinterTest::SetUp();
    }

    // Runs the request behind a progress window the way a page does; returns the window's verdict.
    int RunBehindProgress(CommRequest& request, const QString& command, quint32 flags, quint32 option = 0) {
        ProgressDialog progress(EnglishTexts(), sink_);
        progress.SetOwnerFailure([this](int code) { forwarded_.push_back(code); });
        // The worker reports its steps through the window's worker side, not through the window
        // itself.
        request.progress = &progress.WorkerSide();
        request.SetConnection(&Connection(), Target(), Type());
        request.SetCommand(command, option, flags, 0, QString());
        // Shown before the worker starts: its wait for the window is scaled down with every other wait.
        progress.show();
        EXPECT_TRUE(request.Start());
        // Runs the window's event loop until the window reaches its verdict. The same loop also
        // serves the password dialog and the typist timer.
        const int verdict = progress.exec();
        // Called after exec, so the worker's result is collected only once the window has closed;
        // the verdict and the result are checked separately.
        result_ = request.Wait();
        return verdict;
    }

    // Types into the password dialog whenever it is idle: one entry per turn, then OK.
    void TypePasswords(std::deque<QString> entries) {
        // Parented to the application, so it keeps firing after this function returns; it removes
        // itself once every entry has been typed.
        auto* typist = new QTimer(&App());
        QObject::connect(typist, &QTimer::timeout, typist, [typist, entries = std::move(entries)]() mutable {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<PasswordDialog*>(widget);
                // A hidden or busy dialog is skipped, so each entry waits until the dialog is idle
                // again; this keeps it to one entry per turn.
                if (dialog == nullptr || !dialog->isVisible() || dialog->IsBusy() || entries.empty())
                    continue;
                dialog->Controls().Get<QLineEdit>(PasswordDialog::PasswordControl)->setText(entries.front());
                entries.pop_front();
                dialog->Controls().Get<QPushButton>(PasswordDialog::OkButton)->click();
            }
            // With no entries left, the timer is queued for deletion; an empty list deletes it at
            // the first tick.
            if (entries.empty())
                typist->deleteLater();
        });
        typist->start(1);
    }

    std::vector<int> shown_;
    std::vector<int> forwarded_;
    MessageSink sink_ = [this](QWidget*, int id) { shown_.push_back(id); };
    // Placeholder until Wait stores the job's own result.
    int result_ = -100;
};

TEST_F(WorkerDialogsTest, BusyUsbPrinterShowsTheInUseMessage) {
    StartPrinter(true, false);
    // Status 0x116 with option 0x08 is the pair WorkerJobTest also expects to end a USB job as
    // busy.
    ASSERT_TRUE(sim_->command(QStringLiteral("status 0x116")));
    CommRequest request;
    EXPECT_EQ(RunBehindProgress(request, QStringLiteral("@PJL INFO IWAENVIRONMENT\r\n"),
                                CommFlag::SendCommand | CommFlag::ReadReply, 0x08),
              QDialog::Rejected);
    EXPECT_EQ(result_, CommResult::UsbBusy);
    // The window shows the in-use message itself and forwards nothing to its owner.
    EXPECT_EQ(shown_, std::vector<int>{TextId::UsbPrinterInUse});
    EXPECT_TRUE(forwarded_.empty());
}

TEST_F(WorkerDialogsTest, SuccessClosesSilently) {
    StartPrinter(true, false);
    RecordingNotify notify;
    CommRequest request;
    request.notify = &notify;
    // On success the window closes Accepted without any message, and the page still gets its one
    // reply.
    EXPECT_EQ(RunBehindProgress(request, QStringLiteral("@PJL INFO IWADEVICE\r\n"), 0x25), QDialog::Accepted);
    EXPECT_EQ(result_, CommResult::Success);
    EXPECT_TRUE(shown_.empty());
    EXPECT_EQ(notify.replies.size(), 1u);
}

// Each row: what the user types, one entry per OK; the job's result; the messages; what is remembered.
TEST_F(WorkerDialogsTest, PasswordDialogOnALockedPanel) {
    // The encoding of the panel password set below, which the request should remember after a
    // success.
    const QString right = *PanelPassword::Encode(QStringLiteral("1234"));
    // Entries shorter than four digits are rejected like wrong ones. The third failure shows
    // AuthenticationFailed instead of InvalidPassword and ends the job with NoPassword, with
    // nothing remembered.
    const struct {
        const char* name;
        std::deque<QString> typed;
        int result;
        std::vector<int> messages;
        QString remembered;
    } cases[] = {
        {"three short passwords",
         {QStringLiteral("123"), QStringLiteral("12"), QStringLiteral("1")},
         CommResult::NoPassword,
         {TextId::InvalidPassword, TextId::InvalidPassword, TextId::AuthenticationFailed},
         QString()},
        {"right at once", {QStringLiteral("1234")}, CommResult::Success, {}, right},
        {"wrong, then right",
         {QStringLiteral("9999"), QStringLiteral("1234")},
         CommResult::Success,
         {TextId::InvalidPassword},
         right},
        {"wrong three times",
         {QStringLiteral("9999"), QStringLiteral("0000"), QStringLiteral("4321")},
         CommResult::NoPassword,
         {TextId::InvalidPassword, TextId::InvalidPassword, TextId::AuthenticationFailed},
         QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shown_.clear();
        // Each row starts a fresh USB printer whose panel is locked with 1234.
        StartPrinter(true, false);
        ASSERT_TRUE(sim_->command(QStringLiteral("panel-password 1234")));
        ASSERT_TRUE(sim_->command(QStringLiteral("panel-lock on")));
        DialogPasswordPrompt prompt(nullptr, EnglishTexts(), sink_);
        CommRequest request;
        request.passwordPrompt = &prompt;
        TypePasswords(c.typed);
        const int verdict = RunBehindProgress(request, QStringLiteral("@PJL DEFAULT POWERSAVETIME=45\r\n"),
                                              CommFlag::SendCommand);
        // The progress window accepts only when the job succeeded.
        EXPECT_EQ(verdict, c.result == CommResult::Success ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(result_, c.result);
        EXPECT_EQ(shown_, c.messages);
        EXPECT_EQ(request.panelPassword, c.remembered);
        // The command itself reaches the printer only after a password was accepted.
        EXPECT_EQ(sim_->requests().join().contains("POWERSAVETIME=45"), c.result == CommResult::Success);
        // The password travels encoded only: every entry of four digits reached the printer encoded, none
        // as typed.
        const QRegularExpression presented(QStringLiteral("PNLENCRYPTPWD=\"([^\"]*)\""));
        QStringList values;
        for (const QByteArray& sent : sim_->requests()) {
            const QRegularExpressionMatch match = presented.match(QString::fromLatin1(sent));
            if (match.hasMatch())
                values.append(match.captured(1));
        }
        for (const QString& typed : c.typed) {
            EXPECT_FALSE(values.contains(typed)) << typed.toStdString();
            // Short entries need not reach the printer at all; only four-digit ones must appear,
            // and only in encoded form.
            if (typed.size() == 4) {
                EXPECT_TRUE(values.contains(*PanelPassword::Encode(typed))) << typed.toStdString();
            }
        }
    }
}

} // namespace
} // namespace tavo::toolbox::testing
