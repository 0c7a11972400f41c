#pragma once

#include <functional>

namespace tavo::toolbox {

// Answers of ConfirmLeavePage.
namespace LeaveAnswer {
inline constexpr int NoChanges = 0; // nothing unapplied: leave without a question
inline constexpr int Discard = 1;   // the user let the changes go
inline constexpr int Stay = 2;      // the user keeps the page
} // namespace LeaveAnswer

// Whether the navigation list may move its selection away from the shown page. One user action changes the
// list several times (the old row loses its selection, then its focus, ...); the guard asks once per action
// and answers the other changes of that action the same way.
class LeaveGuard {
public:
    // A change of the list. Changes that keep the selected row selected and focused pass at once; otherwise
    // confirm() is asked (a LeaveAnswer) unless this action has asked already. True: the change may happen.
    bool AllowChange(bool losesSelectionOrFocus, const std::function<int()>& confirm);
    // A click ended: the next change belongs to a new action.
    void OnClick();
    // A key was pressed in the list: its change asks again.
    void OnKeyDown();
    // A page was shown.
    void OnPageShown() { count_ = 0; }

    int Count() const { return count_; }
    int LastAnswer() const { return lastAnswer_; }

private:
    int lastAnswer_ = LeaveAnswer::NoChanges;
    int count_ = 0;
};

} // namespace tavo::toolbox
