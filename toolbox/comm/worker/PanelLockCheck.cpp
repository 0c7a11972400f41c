// The worker's panel-lock check: ask whether the panel is locked, present the remembered password, and only
// when that fails ask the user.
#include "platform/Timing.h"
#include "toolbox/comm/transport/PrinterConnection.h"
#include "toolbox/comm/worker/CommWorker.h"
#include "toolbox/comm/worker/PanelPassword.h"

#include <chrono>

namespace tavo::toolbox {

using namespace std::chrono_literals;

namespace {

// The first reply item's value compared ignoring case; a reply without items matches nothing.
bool FirstValueIs(const PjlReplyItems& items, const char* expected) {
    return !items.isEmpty() && items.first().value.compare(QLatin1String(expected), Qt::CaseInsensitive) == 0;
}

} // namespace

int CommWorker::PanelLockCheck() {
    if (Flag(CommFlag::SkipPanelLock))
        return 0;
    if (const int answer = SendWhenReady(QLatin1String(PanelPassword::LockQuery), StatusOption::None);
        answer != 0)
        return answer;
    Advance();
    Timing::sleep(3000ms);
    if (ReadReplies(true) != ReplyRead::Parsed)
        return PanelLockUnanswered;
    Advance();
    // A read that parsed but produced no item is no answer either.
    if (ReplyItems().isEmpty())
        return PanelLockUnanswered;
    if (!FirstValueIs(ReplyItems(), PanelPassword::LockedValue))
        return 0;

    if (!request_.panelPassword.isEmpty()) {
        if (const std::optional<int> answer = PresentRememberedPassword())
            return *answer;
    }
    return AskForPassword();
}

// The check's answer, or nullopt when the printer did not accept the password and the user must be asked.
std::optional<int> CommWorker::PresentRememberedPassword() {
    const std::optional<QString> command = PanelPassword::PresentCommand(request_.panelPassword);
    if (!command)
        return std::nullopt;
    if (const int answer = SendWhenReady(*command, StatusOption::None); answer != 0)
        return answer;
    Timing::sleep(3000ms);
    if (ReadReplies(true) != ReplyRead::Parsed)
        return PanelLockUnanswered;
    if (FirstValueIs(ReplyItems(), PanelPassword::AcceptedValue))
        return 0;
    return std::nullopt;
}

int CommWorker::AskForPassword() {
    Advance();
    if (request_.passwordPrompt == nullptr)
        return PanelLockUnanswered;
    const std::optional<PasswordOutcome> outcome =
        request_.passwordPrompt->Ask(PanelLockSession{&connection_, &SendLock()});
    if (!outcome)
        return PanelLockUnanswered;
    Advance();
    if (outcome->accepted && !outcome->encodedPassword.isEmpty()) {
        request_.panelPassword = outcome->encodedPassword;
        return 0;
    }
    request_.panelPassword.clear();
    return PanelLockNoPassword;
}

} // namespace tavo::toolbox
