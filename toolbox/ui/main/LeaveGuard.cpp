/*
 * Gates navigation-list changes on one leave question. lastAnswer_ is reused while count_ is
 * positive, so one user action asks only once.
 */
#include "toolbox/ui/main/LeaveGuard.h"

namespace tavo::toolbox {

bool LeaveGuard::AllowChange(bool losesSelectionOrFocus, const std::function<int()>& confirm) {
    if (!losesSelectionOrFocus)
        return true;
    if (count_ <= 0)
        lastAnswer_ = confirm();
    bool allowed = true;
    if (lastAnswer_ == LeaveAnswer::Stay) {
        allowed = false;
        ++count_;
    }
    // Two refusals end the action, so the third leaving change asks again.
    if (count_ > 1)
        count_ = 0;
    return allowed;
}

void LeaveGuard::OnClick() {
    count_ = 0;
    lastAnswer_ = LeaveAnswer::NoChanges;
}

void LeaveGuard::OnKeyDown() {
    count_ = -1;
}

} // namespace tavo::toolbox
