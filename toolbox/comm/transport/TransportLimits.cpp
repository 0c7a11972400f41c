#include "toolbox/comm/transport/TransportLimits.h"

#include "platform/Timing.h"

#include <QtGlobal>
#include <algorithm>

namespace tavo::toolbox::TransportLimits {
namespace {

using std::chrono::milliseconds;

constexpr int MaxSettingMs = 3600000;
constexpr milliseconds Floor{1000};

milliseconds Setting(const char* name, int fallbackMs) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return milliseconds{ok && value > 0 ? std::min(value, MaxSettingMs) : fallbackMs};
}

// Scaled with the protocol's waits, but never so short that a busy machine's scheduling alone trips it.
milliseconds ScaledBound(const char* name, int fallbackMs) {
    return std::max(Floor, Timing::scaled(Setting(name, fallbackMs)));
}

} // namespace

milliseconds ReplyDeadline() {
    return ScaledBound("TAVO_REPLY_DEADLINE_MS", 30000);
}

milliseconds SendStallTimeout() {
    return ScaledBound("TAVO_SEND_TIMEOUT_MS", 30000);
}

milliseconds ConnectTimeout() {
    return Setting("TAVO_CONNECT_TIMEOUT_MS", 21000);
}

} // namespace tavo::toolbox::TransportLimits
