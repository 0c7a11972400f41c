// The password dialog's own request may still be in its closing readiness wait when the user answers the
// dialog again (Cancel, or another password). The GUI thread must stay responsive meanwhile: the printer here
// stops answering status reads right after the password went, and only a probe queued on the GUI thread
// after the user's action lets it answer again. A watchdog answers after a deadline, so a GUI thread that
// waits for the worker makes the test fail instead of hanging.
#include "DialogTestSupport.h"
#include "FakeUsbPrinter.h"
#include "toolbox/comm/dialogs/PasswordDialog.h"
#include "toolbox/res/ToolboxStrings.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <condition_variable>
#include <gtest/gtest.h>
#include <thread>

namespace tavo::toolbox::testing {
namespace {

using namespace std::chrono_literals;

enum class Answer { Cancel, TypeAgain };

struct Outcome {
    std::vector<std::string> log;
    int result = -100;
    bool guiRanWhileWorkerWaited = false;
    bool watchdogFired = false;
    std::vector<int> shown;
};

// The watchdog: releases the printer's held status reads after the deadline unless told to stand down.
class Watchdog {
public:
    explicit Watchdog(FakeUsbPrinterState& state)
        : thread_([this, &state] {
              std::unique_lock lock(mutex_);
              if (!done_changed_.wait_for(lock, 30s, [this] { return done_; })) {
                  fired_ = true;
                  lock.unlock();
                  state.ReleaseIds();
              }
          }) {}
    ~Watchdog() {
        {
            const std::lock_guard lock(mutex_);
            done_ = true;
        }
        done_changed_.notify_all();
        thread_.join();
    }
    bool Fired() {
        const std::lock_guard lock(mutex_);
        return fired_;
    }

private:
    std::mutex mutex_;
    std::condition_variable done_changed_;
    bool done_ = false;
    bool fired_ = false;
    std::thread thread_;
};

void Type(PasswordDialog& dialog, const QString& digits) {
    dialog.Controls().Get<QLineEdit>(PasswordDialog::PasswordControl)->setText(digits);
    dialog.Controls().Get<QPushButton>(PasswordDialog::OkButton)->click();
}

Outcome RunLockedJob(Answer answer) {
    dialogtest::App();
    FakeUsbPrinter printer;
    const std::shared_ptr<FakeUsbPrinterState> state = printer.state;
    state->answer = [](const QByteArray& line) -> QByteArray {
        if (line == "@PJL DINQUIRE IWAPANELLOCK")
            return "ON";
        if (line.startsWith("@PJL IWAPWD"))
            return "RESULT=NG";
        return {};
    };
    state->holdIdsAfter = "IWAPWD";

    Outcome outcome;
    Watchdog watchdog(*state);
    // Queued on the GUI thread right after the user's action: it runs only if the GUI thread is free.
    const auto probe = [&outcome, state] {
        QTimer::singleShot(0, [&outcome, state] {
            {
                const std::lock_guard lock(state->mutex);
                outcome.guiRanWhileWorkerWaited = state->holdIds;
            }
            state->ReleaseIds();
        });
    };
    int rejections = 0;
    MessageSink sink = [&](QWidget* parent, int id) {
        outcome.shown.push_back(id);
        auto* dialog = qobject_cast<PasswordDialog*>(parent);
        if (id != TextId::InvalidPassword || dialog == nullptr)
            return;
        if (++rejections > 1) {
            QTimer::singleShot(0, dialog, [dialog] {
                dialog->Controls().Get<QPushButton>(PasswordDialog::CancelButton)->click();
            });
            return;
        }
        // The user answers while the dialog's worker waits in its closing status read.
        auto* user = new QTimer(dialog);
        QObject::connect(user, &QTimer::timeout, dialog, [&, state, user, dialog] {
            {
                const std::lock_guard lock(state->mutex);
                if (state->heldReads == 0)
                    return;
            }
            user->stop();
            if (answer == Answer::TypeAgain)
                Type(*dialog, QStringLiteral("5678"));
            else
                dialog->Controls().Get<QPushButton>(PasswordDialog::CancelButton)->click();
            probe();
        });
        user->start(1);
    };

    DialogPasswordPrompt prompt(nullptr, dialogtest::EnglishTexts(), sink);
    CommRequest request;
    request.passwordPrompt = &prompt;
    request.SetConnection(&printer.connection, FakeUsbPrinter::Target(), PrinterConnection::TypeUsb);
    request.SetCommand(QStringLiteral("@PJL DEFAULT POWERSAVETIME=45\r\n"), 0, CommFlag::SendCommand, 0,
                       QString());
    // Types the first password as soon as the dialog shows.
    QTimer typist;
    QObject::connect(&typist, &QTimer::timeout, &typist, [&typist] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<PasswordDialog*>(widget);
            if (dialog != nullptr && dialog->isVisible() && !dialog->IsBusy()) {
                typist.stop();
                Type(*dialog, QStringLiteral("9999"));
            }
        }
    });
    typist.start(1);
    EXPECT_TRUE(request.Start());
    const auto deadline = std::chrono::steady_clock::now() + 90s;
    while (!request.IsFinished() && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(request.IsFinished()) << "the job did not end";
    outcome.result = request.Wait();
    outcome.watchdogFired = watchdog.Fired();
    outcome.log = state->Log();
    return outcome;
}

TEST(PasswordCancelTest, GuiStaysResponsiveWhileTheDialogsWorkerFinishes) {
    const struct {
        const char* name;
        Answer answer;
        std::vector<int> shown;
    } cases[] = {
        {"Cancel after a rejected password", Answer::Cancel, {TextId::InvalidPassword}},
        {"another password after a rejected one",
         Answer::TypeAgain,
         {TextId::InvalidPassword, TextId::InvalidPassword}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = RunLockedJob(c.answer);
        std::string log;
        for (const std::string& entry : outcome.log)
            log += entry + "\n";
        EXPECT_TRUE(outcome.guiRanWhileWorkerWaited) << "the GUI thread waited for the dialog's worker\n"
                                                     << log;
        EXPECT_FALSE(outcome.watchdogFired);
        EXPECT_EQ(outcome.result, CommResult::NoPassword);
        EXPECT_EQ(outcome.shown, c.shown);
    }
}

} // namespace
} // namespace tavo::toolbox::testing
