#pragma once

#include "toolbox/ui/utilities/UrlProbe.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <thread>

namespace tavo::toolbox {

// A program and its arguments, started without a shell.
struct LaunchCommand {
    QString program;
    QStringList arguments;
};

// Opens a web page with the desktop's handler for it (xdg-open): the address goes as one argument, never
// through a shell. Before that the address is probed (3 s at most) and, when switching is allowed, moved
// between http and https by the answer. Which browser opens and how it comes forward is the desktop's
// business; the time-outs of the browser-window watch are accepted for the callers' sake and have no effect.
class BrowserLauncher {
public:
    // Starts a command detached; true when it started. Replaced in tests.
    using Starter = std::function<bool(const LaunchCommand& command)>;
    using Prober = std::function<ProbeResult(const QString& url)>;

    BrowserLauncher();
    BrowserLauncher(Starter starter, Prober prober);
    ~BrowserLauncher(); // waits for a Start() thread

    BrowserLauncher(const BrowserLauncher&) = delete;
    BrowserLauncher& operator=(const BrowserLauncher&) = delete;

    // Remembers the address (and the address up to its first "?") for Run or Start.
    void Open(const QString& url, int titleTimeoutMs = -1, int windowTimeoutMs = 10);
    void SetAllowSchemeSwitch(bool allow) { allowSwitch_ = allow; }

    // Probes, then starts the handler; false when the address is not a web address or nothing started.
    bool Run();
    // Run on a thread of its own; the result is dropped (the window that asked does not wait).
    void Start();

    QString Url() const { return url_; }
    QString UrlWithoutQuery() const;

    // The command that opens url: xdg-open with the address as its only argument. Empty program when the
    // address is not an absolute http, https or file address, or holds control characters (it could
    // otherwise be taken as an option or split by the handler).
    static LaunchCommand CommandFor(const QString& url);

private:
    bool Launch(QString url, bool allowSwitch) const;

    Starter starter_;
    Prober prober_;
    QString url_;
    bool allowSwitch_ = false;
    std::thread thread_;
};

} // namespace tavo::toolbox
