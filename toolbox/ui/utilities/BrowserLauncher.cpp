/*
 * Opens an address remembered by Open with the desktop's handler. Run and Start both go through
 * Launch. For http and https, Launch first lets the prober answer and AdjustScheme possibly switch
 * the scheme. CommandFor then checks the address and builds the xdg-open command, and the starter
 * runs it. Start runs this on one background thread at a time, joining the previous one first, and
 * the destructor joins the last.
 */
#include "toolbox/ui/utilities/BrowserLauncher.h"

#include <QProcess>
#include <QUrl>

namespace tavo::toolbox {

namespace {

bool StartDetached(const LaunchCommand& command) {
    return QProcess::startDetached(command.program, command.arguments);
}

bool HasControlCharacters(const QString& text) {
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control)
            return true;
    return false;
}

} // namespace

BrowserLauncher::BrowserLauncher()
    : BrowserLauncher(StartDetached, [](const QString& url) { return ProbeUrl(url); }) {}

BrowserLauncher::BrowserLauncher(Starter starter, Prober prober)
    : starter_(std::move(starter)), prober_(std::move(prober)) {}

BrowserLauncher::~BrowserLauncher() {
    // Destroying a joinable std::thread calls std::terminate, so the last Start must be joined
    // here.
    if (thread_.joinable())
        thread_.join();
}

void BrowserLauncher::Open(const QString& url, int /*titleTimeoutMs*/, int /*windowTimeoutMs*/) {
    url_ = url;
}

QString BrowserLauncher::UrlWithoutQuery() const {
    const qsizetype question = url_.indexOf(u'?');
    return question < 0 ? url_ : url_.left(question);
}

LaunchCommand BrowserLauncher::CommandFor(const QString& url) {
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    const bool web = scheme == QLatin1String("http") || scheme == QLatin1String("https");
    const bool file = scheme == QLatin1String("file");
    // The text must itself start with its scheme, so the handler can never read it as an option.
    if (!parsed.isValid() || (!web && !file) || !url.startsWith(scheme + u':', Qt::CaseInsensitive) ||
        HasControlCharacters(url) || (web && parsed.host().isEmpty()))
        return {};
    return {QStringLiteral("xdg-open"), {url}};
}

bool BrowserLauncher::Run() {
    return Launch(url_, allowSwitch_);
}

bool BrowserLauncher::Launch(QString url, bool allowSwitch) const {
    // Only http and https addresses are probed; file addresses go straight to CommandFor.
    if (url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
        url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        url = AdjustScheme(url, prober_(url), allowSwitch);
    const LaunchCommand command = CommandFor(url);
    if (command.program.isEmpty())
        return false;
    return starter_(command);
}

void BrowserLauncher::Start() {
    // Assigning to a still-joinable std::thread calls std::terminate, so the previous thread is
    // joined first.
    if (thread_.joinable())
        thread_.join();
    // The thread works on its own copies, so the window may Open the next address meanwhile.
    thread_ = std::thread([this, url = url_, allowSwitch = allowSwitch_] { Launch(url, allowSwitch); });
}

} // namespace tavo::toolbox
