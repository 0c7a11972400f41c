/*
 * Runs a cupsd whose configuration, state, spool and logs all live in a QTemporaryDir. Start finds
 * cupsd and lpadmin, picks a free loopback TCP port, and writes the serverbin folder, cupsd.conf
 * and cups-files.conf. It then launches cupsd in the foreground and polls its local socket until
 * connections succeed. AddQueue runs lpadmin against that socket. Stop, also run by the
 * destructor, terminates the process and kills it if it has not ended within ten seconds. Failures
 * are returned as text so tests can skip with the reason.
 */
#include "PrivateCupsd.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// 200 tries with a 100 ms pause each bound the wait at 20 s.
constexpr int ReadinessTries = 200; // 20 s at most; cupsd is usually ready within a second
constexpr int ReadinessPauseMs = 100;

// A loopback port nobody listens on right now.
int FreeLoopbackPort() {
    // Binding to port 0 lets the kernel pick a free port, which getsockname reads back. The result
    // is 0 when no socket can be created or bound, and Start treats 0 as failure.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) {
        return 0;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    ::close(fd);
    return port;
}

bool CanConnect(const QString& socketPath) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) {
        return false;
    }
    // The zero-initialised address leaves a terminating zero after the copied path. That is why a
    // path of sun_path's full size or more is refused without trying to connect.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(socketPath);
    if (path.size() >= static_cast<qsizetype>(sizeof address.sun_path)) {
        ::close(fd);
        return false;
    }
    std::copy(path.begin(), path.end(), address.sun_path);
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

bool WriteText(const QString& path, const QString& text) {
    QFile file(path);
    // True only when the file opened (WriteOnly truncates it) and every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size();
}

} // namespace

PrivateCupsd::~PrivateCupsd() {
    Stop();
}

// cupsd accepts a device URI only when a backend of its scheme is executable for it, and the system's usb
// backend is root's alone. Queues here never print, so every scheme gets a stand-in; the server's other
// helpers are the system's.
bool PrivateCupsd::PrepareServerBin() {
    // Helper folders are symbolic links to the system's CUPS helpers. Every scheme the tests use
    // gets a backend linked to /bin/true, so lpadmin accepts those device URIs and any job would
    // end without output. Linking fails if the target exists, so this runs once per folder.
    const QDir serverBin(dir_.filePath("serverbin"));
    if (!serverBin.mkpath("backend")) {
        return false;
    }
    for (const char* helpers : {"cgi-bin", "daemon", "driver", "filter", "monitor", "notifier"}) {
        const QString name = QString::fromLatin1(helpers);
        if (!QFile::link("/usr/lib/cups/" + name, serverBin.filePath(name))) {
            return false;
        }
    }
    for (const char* scheme : {"socket", "lpd", "usb", "ipp", "ipps", "http", "https", "dnssd", "parallel"}) {
        if (!QFile::link("/bin/true", serverBin.filePath("backend/" + QString::fromLatin1(scheme)))) {
            return false;
        }
    }
    return true;
}

bool PrivateCupsd::WriteConfiguration() {
    const QDir root(dir_.path());
    // The subfolders and serverbin must exist before cupsd starts, because the configuration
    // points its state, cache, spool, temporary files and logs into them.
    for (const char* sub : {"state", "cache", "spool", "tmp", "log"}) {
        if (!root.mkpath(QString::fromLatin1(sub))) {
            return false;
        }
    }
    if (!PrepareServerBin()) {
        return false;
    }
    // cupsd listens on the chosen loopback port and on the Unix socket. Authentication is off and
    // every location and operation is allowed, so lpadmin can add queues as an ordinary user.
    // Browsing and the web interface are off.
    const QString cupsd = QStringLiteral("Listen 127.0.0.1:%1\n"
                                         "Listen %2\n"
                                         "LogLevel warn\n"
                                         "Browsing No\n"
                                         "WebInterface No\n"
                                         "DefaultAuthType None\n"
                                         "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                         "<Policy default>\n"
                                         "  JobPrivateValues none\n"
                                         "  <Limit All>\n    Order allow,deny\n    Allow all\n  </Limit>\n"
                                         "</Policy>\n")
                              .arg(port_)
                              .arg(SocketPath());
    // Every writable path is under the temporary folder; only DataDir points to the system's
    // read-only CUPS data.
    QString files = QStringLiteral("ServerRoot %1\n"
                                   "StateDir %1/state\n"
                                   "CacheDir %1/cache\n"
                                   "RequestRoot %1/spool\n"
                                   "TempDir %1/tmp\n"
                                   "ErrorLog %1/log/error_log\n"
                                   "AccessLog %1/log/access_log\n"
                                   "PageLog %1/log/page_log\n"
                                   "Printcap %1/printcap\n"
                                   "ServerBin %1/serverbin\n"
                                   "DataDir /usr/share/cups\n")
                        .arg(dir_.path());
    // Only when running as root and an lp account exists; otherwise cupsd runs its helpers as the
    // current user.
    if (::geteuid() == 0 && ::getpwnam("lp") != nullptr) {
        files += QStringLiteral("User lp\nGroup lp\n"); // never run helpers as root
    }
    return WriteText(root.filePath("cupsd.conf"), cupsd) &&
           WriteText(root.filePath("cups-files.conf"), files);
}

QString PrivateCupsd::Start() {
    const QString cupsd = QStandardPaths::findExecutable(QStringLiteral("cupsd"), {"/usr/sbin", "/sbin"});
    const QString lpadmin = QStandardPaths::findExecutable(QStringLiteral("lpadmin"), {"/usr/sbin", "/sbin"});
    if (cupsd.isEmpty() || lpadmin.isEmpty()) {
        return QStringLiteral("cupsd or lpadmin is not installed (Debian packages cups, cups-client)");
    }
    if (!dir_.isValid()) {
        return QStringLiteral("no temporary folder");
    }
    port_ = FreeLoopbackPort();
    if (port_ == 0 || !WriteConfiguration()) {
        return QStringLiteral("cannot prepare the server's folder or port");
    }
    // Output and errors are merged so a startup failure can report everything cupsd printed in one
    // read.
    process_ = std::make_unique<QProcess>();
    process_->setProcessChannelMode(QProcess::MergedChannels);
    // -f keeps cupsd in the foreground so QProcess owns the server process itself; -c and -s
    // select the two files just written.
    process_->start(cupsd, {"-f", "-c", dir_.filePath("cupsd.conf"), "-s", dir_.filePath("cups-files.conf")});
    if (!process_->waitForStarted() || !WaitUntilServing()) {
        // The output is read before Stop resets process_, and the start of the error log is
        // appended to it.
        const QString output = QString::fromLocal8Bit(process_->readAll());
        Stop();
        return QStringLiteral("cupsd did not come up: ") + output + ErrorLog();
    }
    return {};
}

bool PrivateCupsd::WaitUntilServing() {
    for (int i = 0; i < ReadinessTries; ++i) {
        // Gives up at once when cupsd has exited instead of polling for the full 20 s.
        if (process_->state() != QProcess::Running) {
            return false;
        }
        if (CanConnect(SocketPath())) {
            return true;
        }
        QThread::msleep(ReadinessPauseMs);
    }
    return false;
}

void PrivateCupsd::Stop() {
    // Does nothing when not started or already stopped, so the destructor may run it again after
    // TearDown.
    if (!process_) {
        return;
    }
    if (process_->state() != QProcess::NotRunning) {
        process_->terminate();
        if (!process_->waitForFinished(10000)) {
            process_->kill();
            process_->waitForFinished();
        }
    }
    process_.reset();
}

QString PrivateCupsd::AddQueue(const QString& name, const QString& deviceUri) const {
    QProcess lpadmin;
    lpadmin.setProcessChannelMode(QProcess::MergedChannels);
    // -E after -p enables the queue and lets it accept jobs, and -m raw adds it without a driver.
    // The lpadmin path is looked up again on each call.
    lpadmin.start(QStandardPaths::findExecutable(QStringLiteral("lpadmin"), {"/usr/sbin", "/sbin"}),
                  {"-h", SocketPath(), "-p", name, "-E", "-v", deviceUri, "-m", "raw"});
    // Timeouts, crashes and non-zero exit codes all count as failure.
    if (!lpadmin.waitForFinished(30000) || lpadmin.exitStatus() != QProcess::NormalExit ||
        lpadmin.exitCode() != 0) {
        return QStringLiteral("lpadmin failed for %1: %2")
            .arg(name, QString::fromLocal8Bit(lpadmin.readAll()));
    }
    return {};
}

QString PrivateCupsd::ErrorLog() const {
    QFile log(dir_.filePath("log/error_log"));
    // At most the first 4096 bytes, enough to explain a failed start; an unreadable log gives an
    // empty string.
    return log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.read(4096)) : QString();
}
