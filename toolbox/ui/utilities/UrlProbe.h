#pragma once

#include <QString>
#include <chrono>

namespace tavo::toolbox {

// How a web address answered a probe.
enum class ProbeResult {
    Good,          // HTTP status 200 or 300..399
    Bad,           // any other status, or a failure other than the two below
    CannotConnect, // nothing accepted the connection (leaves the address alone)
    TimedOut,      // no answer within the limit; the request was aborted (leaves the address alone)
};

// The probe's limit: the page opens whether or not the printer answered by then.
inline constexpr std::chrono::milliseconds UrlProbeLimit{3000};

// Requests the address once (HEAD-less GET, no cache, the desktop's proxy settings) and classifies the
// answer; returns by the limit at the latest. Runs its own event loop, so it may be called on any thread
// that does not already run one for other work it must keep serving (the GUI thread stays responsive).
ProbeResult ProbeUrl(const QString& url, std::chrono::milliseconds limit = UrlProbeLimit);

// The address to open after a probe: only when switching is allowed, a bad answer turns "http://" into
// "https://" and a good one turns "https://" into "http://". Anything else is returned unchanged.
QString AdjustScheme(const QString& url, ProbeResult result, bool allowSwitch);

} // namespace tavo::toolbox
