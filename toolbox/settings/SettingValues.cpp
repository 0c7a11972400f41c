/*
 * Walks every state the page holds, either to ask whether any written flag is set or to clear all
 * of them.
 */
#include "toolbox/settings/SettingValues.h"

#include <algorithm>

namespace tavo::toolbox {

bool SettingValues::AnyWritten() const {
    return std::any_of(states_.cbegin(), states_.cend(),
                       [](const SettingState& state) { return state.changed; });
}

void SettingValues::ClearWritten() {
    for (SettingState& state : states_)
        state.changed = false;
}

} // namespace tavo::toolbox
